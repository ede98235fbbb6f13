#include "core/file.h"

#include <sys/stat.h>

#include <cstdlib>

#include "core/resources.h"

namespace zd {

namespace {

// Slack allocated beyond a file's size, and the most read beyond it (a file
// that grew since its size was taken is cut there).
constexpr int64_t kReadSlack = 256;
constexpr int64_t kReadOver = 128;

}  // namespace

FILE* openFile(const char* path, const char* mode) {
  if (!path || !mode) return nullptr;
  return std::fopen(path, mode);
}

ByteBlock readRegularFile(const char* path, int32_t limit) {
  if (!path || !*path) return {};
  struct stat info {};
  if (::stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return {};
  FILE* file = openFile(path, "rb");
  if (!file) return {};
  char* buffer = nullptr;
  int64_t got = 0;
  // The file may have been replaced since it was looked at: check the opened
  // one again before reading.
  struct stat opened {};
  if (::fstat(::fileno(file), &opened) == 0 && S_ISREG(opened.st_mode) &&
      std::fseek(file, 0, SEEK_END) == 0) {
    const int64_t size = static_cast<int64_t>(std::ftell(file));
    // Lengths travel as 32-bit signed counts: a file whose buffer (with its
    // slack) would not fit is refused whatever the limit.
    const bool fits = size > 0 && size <= int64_t{INT32_MAX} - kReadSlack &&
                      (limit < 1 || size <= limit);
    if (fits && std::fseek(file, 0, SEEK_SET) == 0) {
      buffer = static_cast<char*>(std::malloc(static_cast<size_t>(size + kReadSlack)));
      if (buffer) got = static_cast<int64_t>(
                      std::fread(buffer, 1, static_cast<size_t>(size + kReadOver), file));
    }
  }
  std::fclose(file);
  if (got < 1) {
    std::free(buffer);
    return {};
  }
  return {static_cast<int32_t>(got), buffer};
}

ByteBlock readNamedBytes(const char* name, int32_t limit) {
  if (!name || !*name) return {};
  if (const char* resource = resourceName(name)) return findResource(resource);
  return readRegularFile(name, limit);
}

}  // namespace zd
