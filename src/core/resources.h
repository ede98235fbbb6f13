// Process-wide configuration of where fonts and named resources come from: the
// font search path, the library's own font directory, the caller's resource
// loader, and the registries of byte runs and drawing surfaces that file names
// beginning with "@/" refer to.
//
// The search path and the loader are set without a lock: they belong before
// the library is used from several threads. The registries are guarded by
// settingsMutex (core/settings.h); no caller code runs while it is held.
#pragma once

#include <cstdint>
#include <cwchar>

#include "core/value_array.h"

namespace zd {

// A drawing surface registered by name. The surface type implements it; the
// image registry holds one reference to each surface it stores.
class ImageResource {
 public:
  virtual void addRef() = 0;
  virtual void release() = 0;

 protected:
  virtual ~ImageResource() = default;
};

// The caller's loader for names nothing has registered: given the name (without
// "@/") and an allocation function, it stores bytes it obtained from that
// function in *data and their count in *length, and answers true.
using ResourceLoader = bool (*)(const char* name, void* (*allocate)(int32_t size), char** data,
                                int32_t* length);

// Stores a copy of the search path; null stores the empty text. Read once, when
// the font driver is created at the first text layout.
void setFontSearchPath(const char* path);
// The current search path; empty when never set, never null. Valid until the
// next setFontSearchPath.
[[nodiscard]] const char* getFontSearchPath();

// The directory of the file holding the library's code, followed by "/fonts";
// computed at the first call and kept. When the file cannot be named, "./fonts".
[[nodiscard]] const char* getLibraryDirectory();

// Stores the loader; null removes it.
void setResourceLoader(ResourceLoader loader);
// The loader last stored; null when none was.
[[nodiscard]] ResourceLoader getResourceLoader();

// Registers the caller's bytes under `name` (given without "@/"). The bytes are
// not copied and must stay valid until the entry is replaced or removed. A
// length of 0 or null data removes the entry; a null or empty name does nothing.
void setResource(const char* name, ByteBlock block);

// Registers a surface under `name`, taking one reference to it and giving back
// the reference of the surface it replaces; null removes the entry. Storing the
// surface already registered changes nothing.
void setResource2(const char* name, ImageResource* surface);

// The surface registered under `name`, or null. No reference is added: the
// surface stays the registry's.
[[nodiscard]] ImageResource* getImageResource(const char* name);

// For a path beginning with "@/", the resource name after it; otherwise null.
[[nodiscard]] const char* resourceName(const char* path);
[[nodiscard]] const wchar_t* resourceNameW(const wchar_t* path);

// The bytes of a named resource: from the byte registry, else from the loader.
// The caller owns the returned bytes and frees them with free(); (0, null) when
// nothing was found. An entry registered with a negative length is found but
// yields nothing, without asking the loader.
[[nodiscard]] ByteBlock findResource(const char* name);

// Called by the library's start-up and exit routines: init creates
// settingsMutex and the registries; shutdown empties the image registry (each
// surface giving its reference back), then the byte registry, then destroys
// settingsMutex.
void initResourceRegistries();
void shutdownResourceRegistries();
// Gives back the library's references to the registered surfaces and empties
// the image registry, which stays usable. The exit sequence does this first:
// a surface's recording may hold laid-out text, which must go while the font
// machinery it refers to still exists.
void releaseImageResources();

}  // namespace zd
