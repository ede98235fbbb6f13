#include "core/resources.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "core/settings.h"

namespace zd {

namespace {

using ByteRegistry = std::map<std::string, ByteBlock>;
using ImageRegistry = std::map<std::string, ImageResource*>;

// Both guarded by settingsMutex. Made by initResourceRegistries, or on first
// use by a call that comes before it.
ByteRegistry* byteRegistry = nullptr;
ImageRegistry* imageRegistry = nullptr;

// Atomic only so that a reader racing a setter is not undefined; setting the
// loader still belongs before concurrent use.
std::atomic<ResourceLoader> resourceLoader{nullptr};

// Made on first use; destroyed at exit before the registries are emptied.
std::string& fontSearchPath() {
  static std::string path;
  return path;
}

// Needs settingsMutex held.
void makeRegistries() {
  if (!byteRegistry) byteRegistry = new ByteRegistry;
  if (!imageRegistry) imageRegistry = new ImageRegistry;
}

// The allocation function handed to the loader; its blocks are freed with free().
void* allocateForLoader(int32_t size) {
  return size < 0 ? nullptr : std::malloc(static_cast<size_t>(size));
}

// Something inside this library's own image, for dladdr.
const char libraryAnchor = 0;

std::string computeLibraryDirectory() {
  Dl_info info{};
  if (!dladdr(&libraryAnchor, &info) || !info.dli_fname || !*info.dli_fname) return "./fonts";
  const std::string file = info.dli_fname;
  const size_t slash = file.rfind('/');
  return (slash == std::string::npos ? std::string(".") : file.substr(0, slash)) + "/fonts";
}

template <class Char>
const Char* afterResourcePrefix(const Char* path) {
  return path && path[0] == Char('@') && path[1] == Char('/') ? path + 2 : nullptr;
}

}  // namespace

void setFontSearchPath(const char* path) { fontSearchPath() = path ? path : ""; }

const char* getFontSearchPath() { return fontSearchPath().c_str(); }

const char* getLibraryDirectory() {
  static const std::string directory = computeLibraryDirectory();
  return directory.c_str();
}

void setResourceLoader(ResourceLoader loader) { resourceLoader.store(loader, std::memory_order_release); }

ResourceLoader getResourceLoader() { return resourceLoader.load(std::memory_order_acquire); }

void setResource(const char* name, ByteBlock block) {
  if (!name || !*name) return;
  CountedLock hold(settingsMutex);
  makeRegistries();
  if (block.len != 0 && block.data)
    (*byteRegistry)[name] = block;
  else
    byteRegistry->erase(name);
}

void setResource2(const char* name, ImageResource* surface) {
  if (!name || !*name) return;
  // The replaced surface gives its reference back after the lock is released:
  // that may delete it, and its destruction must not run under settingsMutex.
  ImageResource* replaced = nullptr;
  {
    CountedLock hold(settingsMutex);
    makeRegistries();
    if (surface) {
      ImageResource*& slot = (*imageRegistry)[name];
      if (slot == surface) return;
      surface->addRef();
      replaced = slot;
      slot = surface;
    } else if (auto it = imageRegistry->find(name); it != imageRegistry->end()) {
      replaced = it->second;
      imageRegistry->erase(it);
    }
  }
  if (replaced) replaced->release();
}

ImageResource* getImageResource(const char* name) {
  if (!name || !*name) return nullptr;
  CountedLock hold(settingsMutex);
  if (!imageRegistry) return nullptr;
  auto it = imageRegistry->find(name);
  return it == imageRegistry->end() ? nullptr : it->second;
}

const char* resourceName(const char* path) { return afterResourcePrefix(path); }

const wchar_t* resourceNameW(const wchar_t* path) { return afterResourcePrefix(path); }

ByteBlock findResource(const char* name) {
  if (!name) return {};
  bool found = false;
  ByteBlock entry;
  if (*name) {
    CountedLock hold(settingsMutex);
    if (byteRegistry) {
      if (auto it = byteRegistry->find(name); it != byteRegistry->end()) {
        found = true;
        entry = it->second;
      }
    }
  }

  // The registered bytes are copied, and the loader called, with no lock held.
  if (found) {
    if (entry.len < 1) return {};
    char* copy = static_cast<char*>(std::malloc(static_cast<size_t>(entry.len)));
    if (!copy) return {};
    std::memcpy(copy, entry.data, static_cast<size_t>(entry.len));
    return {entry.len, copy};
  }

  const ResourceLoader loader = getResourceLoader();
  if (!loader) return {};
  char* data = nullptr;
  int32_t length = 0;
  if (!loader(name, allocateForLoader, &data, &length)) return {};
  // An answer without bytes is no answer; whatever it allocated is ours to free.
  if (!data || length <= 0) {
    std::free(data);
    return {};
  }
  return {length, data};
}

void initResourceRegistries() {
  settingsMutex.init();
  CountedLock hold(settingsMutex);
  makeRegistries();
}

void releaseImageResources() {
  ImageRegistry released;
  {
    CountedLock hold(settingsMutex);
    if (imageRegistry) released.swap(*imageRegistry);
  }
  // As in setResource2: references are given back outside the lock.
  for (auto& entry : released) entry.second->release();
}

void shutdownResourceRegistries() {
  ByteRegistry* bytes = nullptr;
  ImageRegistry* images = nullptr;
  {
    CountedLock hold(settingsMutex);
    bytes = byteRegistry;
    images = imageRegistry;
    byteRegistry = nullptr;
    imageRegistry = nullptr;
  }
  // Surfaces give their references back outside the lock, as in setResource2.
  if (images) {
    for (auto& entry : *images) entry.second->release();
    delete images;
  }
  delete bytes;  // the callers' bytes are theirs
  settingsMutex.destroy();
}

}  // namespace zd
