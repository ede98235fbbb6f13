// DrawArea - fonts, resources and named objects: the font-name resolution,
// byte and image resource lookups (the surface's own first, then the
// library's), the named objects the text engine keeps on the surface, the
// registered images markup refers to by number, and the library-wide
// registration of surfaces with their PNG copies, from which each area makes
// the private copies it draws.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/resources.h"
#include "draw/draw_area_impl.h"

namespace zd {

namespace {

// (0, null) for nothing to copy; otherwise a malloc'd copy the caller frees.
ByteBlock mallocCopy(const char* data, size_t length) {
  if (!data || length == 0 || length > static_cast<size_t>(INT32_MAX)) return {};
  char* copy = static_cast<char*>(std::malloc(length));
  if (!copy) return {};
  std::memcpy(copy, data, length);
  return {static_cast<int32_t>(length), copy};
}

// The PNG copy of a surface registered with the library, and the serial of
// its registration, which tells an area whether the copy it drew from is
// still the current one.
struct LibraryImage {
  std::vector<char> png;
  uint64_t serial = 0;
};

// The PNG copies of the surfaces registered with the library, by name. Kept
// apart from the core registry (which cannot encode) under a lock of their
// own; a lookup copies the bytes out under it, so a registration replacing
// an entry never frees bytes in use. Text layout looks copies up with
// textMutex held, so nothing that may take textMutex (giving a surface's
// reference back may free laid-out text) runs under this lock.
struct LibraryImages {
  std::mutex lock;
  std::map<std::string, LibraryImage> entries;
  uint64_t lastSerial = 0;
};

LibraryImages& libraryImages() {
  static LibraryImages images;
  return images;
}

ByteBlock libraryImagePng(const char* name) {
  LibraryImages& images = libraryImages();
  std::lock_guard<std::mutex> hold(images.lock);
  auto it = images.entries.find(name);
  if (it == images.entries.end()) return {};
  return mallocCopy(it->second.png.data(), it->second.png.size());
}

// Whether a PNG copy is registered under name; if so, its serial, and its
// bytes (malloc'd, for the caller to free) unless the serial is the known
// one.
bool libraryImageSince(const char* name, uint64_t known, uint64_t& serial, ByteBlock& png) {
  LibraryImages& images = libraryImages();
  std::lock_guard<std::mutex> hold(images.lock);
  auto it = images.entries.find(name);
  if (it == images.entries.end()) return false;
  serial = it->second.serial;
  if (serial != known) png = mallocCopy(it->second.png.data(), it->second.png.size());
  return true;
}

// atoi's reading (leading white space, a sign, digits) without its undefined
// behaviour on overflow: the value saturates.
int64_t readLeadingInt(const char* p) {
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  int64_t n = 0;
  for (; *p >= '0' && *p <= '9'; ++p)
    if (n < INT64_MAX / 16) n = n * 10 + (*p - '0');
  return negative ? -n : n;
}

}  // namespace

// --- fonts ---------------------------------------------------------------------

const char* DrawAreaImpl::resolveFontName(const char* name) {
  auto entry = [this](size_t i) -> const char* {
    if (i < fontTable_.size()) return fontTable_[i].c_str();
    return fontTable_.empty() ? "" : fontTable_[0].c_str();
  };
  if (!name || !*name || std::strcmp(name, "normal") == 0) return entry(0);
  if (std::strchr(name, '.')) return name;
  // Each test sees the text the one before produced, so an entry that is
  // itself a style name is resolved again.
  const char* text = name;
  if (std::strcmp(text, "bold") == 0) text = entry(1);
  if (std::strcmp(text, "italic") == 0) text = entry(2);
  if (std::strcmp(text, "boldItalic") == 0) text = entry(3);
  if (std::strncmp(text, "font", 4) == 0) {
    const int64_t n = readLeadingInt(text + 4);
    if (n == 0 && text[4] != '0') return text;
    if (n < 0) return entry(0);
    return entry(static_cast<uint64_t>(n) < fontTable_.size() ? static_cast<size_t>(n) : 0);
  }
  return text;
}

// --- byte and image resources ---------------------------------------------------

ByteBlock DrawAreaImpl::findByteResource(const char* name) {
  if (!name || !*name) return {};
  auto it = byteResources_.find(name);
  if (it == byteResources_.end()) return findResource(name);
  const ByteBlock bytes = it->second;
  if (bytes.len < 1 || !bytes.data) return {};
  return mallocCopy(bytes.data, static_cast<size_t>(bytes.len));
}

void DrawAreaImpl::setResource2(const char* name, DrawArea* area) {
  if (!name || !*name) return;
  if (area) {
    // The new reference first, so that storing the surface already there
    // cannot let its count reach 0.
    area->addRef();
    DrawArea*& slot = imageResources_[name];
    DrawArea* replaced = slot;
    slot = area;
    if (replaced) replaced->release();
    return;
  }
  auto it = imageResources_.find(name);
  if (it == imageResources_.end()) return;
  DrawArea* removed = it->second;
  imageResources_.erase(it);
  if (removed) removed->release();
}

DrawArea* DrawAreaImpl::findImageResource(const char* name) {
  if (!name || !*name) return nullptr;
  auto it = imageResources_.find(name);
  if (it != imageResources_.end()) return it->second;
  return libraryImageCopy(name);
}

DrawArea* DrawAreaImpl::libraryImageCopy(const char* name) {
  // A surface registered with the library is shared by every thread, and
  // drawing it changes it (a replay builds its canvas and lends it options):
  // this area draws a copy of its own instead, decoded from the PNG made at
  // registration, as load("@/name") reads it.
  auto it = libraryImageCopies_.find(name);
  const uint64_t known = it != libraryImageCopies_.end() ? it->second.serial : 0;
  uint64_t serial = 0;
  ByteBlock png;
  if (!libraryImageSince(name, known, serial, png)) return nullptr;
  if (it != libraryImageCopies_.end() && serial == known) return it->second.copy;
  DrawArea* copy = create();
  const bool loaded = copy->load2(png, 0);
  std::free(const_cast<char*>(png.data));
  if (!loaded) {
    copy->release();
    return nullptr;
  }
  if (it != libraryImageCopies_.end()) {
    // Texts and records made before the registration changed may still show
    // the old copy: it stays alive with the area.
    retiredImageCopies_.push_back(it->second.copy);
    it->second = {serial, copy};
  } else {
    libraryImageCopies_.emplace(name, LibraryImageCopy{serial, copy});
  }
  return copy;
}

ByteBlock DrawAreaImpl::imageResourcePng(const char* name) {
  if (!name || !*name) return {};
  auto it = imageResources_.find(name);
  if (it != imageResources_.end() && it->second) {
    // The area's own surfaces are used on its thread: encoded now.
    const ByteBlock png = it->second->outPNG3();
    if (png.len < 1 || !png.data) return {};
    return mallocCopy(png.data, static_cast<size_t>(png.len));
  }
  return libraryImagePng(name);
}

void setLibraryImageResource(const char* name, DrawArea* area) {
  if (!name || !*name) return;
  // Encoded on the caller's thread, which owns the surface now; later lookups
  // from other threads read only the copy.
  std::vector<char> png;
  if (area) {
    const ByteBlock encoded = area->outPNG3();
    if (encoded.len > 0 && encoded.data) png.assign(encoded.data, encoded.data + encoded.len);
  }
  LibraryImages& images = libraryImages();
  // The surface replaced keeps an extra reference until the lock is given
  // up: its last release may free laid-out text, which takes textMutex.
  ImageResource* replaced = nullptr;
  {
    // One lock over both registries keeps a name's surface and its copy
    // paired when two threads register under it at once.
    std::lock_guard<std::mutex> hold(images.lock);
    replaced = getImageResource(name);
    if (replaced) replaced->addRef();
    setResource2(name, area);
    if (area && !png.empty())
      images.entries[name] = {std::move(png), ++images.lastSerial};
    else
      images.entries.erase(name);
  }
  if (replaced) replaced->release();
}

// --- named objects and registered images -------------------------------------------

ImageResource* DrawAreaImpl::findNamedObject(const char* name) {
  if (!name) return nullptr;
  for (auto& named : namedObjects_)
    if (named.first == name) return named.second;
  return nullptr;
}

void DrawAreaImpl::addNamedObject(const char* name, ImageResource* object) {
  if (!name || !object) return;
  namedObjects_.emplace_back(name, object);
}

int32_t DrawAreaImpl::registerImage(DrawArea* area) {
  registeredImages_.push_back(area);
  return static_cast<int32_t>(registeredImages_.size() - 1);
}

DrawArea* DrawAreaImpl::getRegisteredImage(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= registeredImages_.size()) return nullptr;
  return registeredImages_[static_cast<size_t>(index)];
}

}  // namespace zd
