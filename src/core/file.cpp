#include "core/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>

#include "core/resources.h"

namespace zd {

namespace {

// Slack allocated beyond a file's size, and the most read beyond it (a file
// that grew since its size was taken is cut there).
constexpr int64_t kReadSlack = 256;
constexpr int64_t kReadOver = 128;

// A temporary name keeps at most this much of the destination's own name,
// so that it stays within the longest name a folder holds.
constexpr size_t kKeptNameBytes = 64;
// Random characters in a temporary name, and the names tried before giving
// up (another name is tried only when one already exists).
constexpr int kRandomChars = 16;
constexpr int kNameTries = 32;

// Random characters for a temporary name. The exclusive create makes any
// name safe; the kernel's randomness makes it unpredictable, and a mix of
// clock, process and counter stands in where that is not to be had.
std::string randomChars() {
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz234567";
  unsigned char bytes[kRandomChars];
  if (::getentropy(bytes, sizeof bytes) != 0) {
    static std::atomic<uint64_t> counter{0};
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    uint64_t x = static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(now.tv_sec) << 30) ^
                 (static_cast<uint64_t>(::getpid()) << 40) ^ counter.fetch_add(1);
    for (unsigned char& b : bytes) {
      // splitmix64 steps
      x += 0x9E3779B97F4A7C15u;
      uint64_t z = x;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
      b = static_cast<unsigned char>(z ^ (z >> 31));
    }
  }
  std::string out;
  for (const unsigned char b : bytes) out += kAlphabet[b & 31];
  return out;
}

// Creates a new file beside destination under an unused name; its
// descriptor, or -1 with the name cleared.
int createTemporary(const std::string& destination, std::string& name) {
  const size_t slash = destination.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : destination.substr(0, slash + 1);
  const std::string base =
      (slash == std::string::npos ? destination : destination.substr(slash + 1))
          .substr(0, kKeptNameBytes);
  for (int i = 0; i < kNameTries; ++i) {
    name = folder + "." + base + "." + randomChars() + ".tmp";
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  name.clear();
  return -1;
}

}  // namespace

FILE* openFile(const char* path, const char* mode) {
  if (!path || !mode) return nullptr;
  return std::fopen(path, mode);
}

bool openOutputFile(const char* path, OutputFile& file) {
  file = OutputFile();
  if (!path || !*path) return false;
  std::string destination = path;
  struct stat info {};
  const bool exists = ::lstat(path, &info) == 0;
  if (!exists && errno != ENOENT) return false;
  if (exists && S_ISLNK(info.st_mode)) {
    // Replace what the link leads to, not the link. A link that leads
    // nowhere is refused: there is no folder it names for certain.
    char* target = ::realpath(path, nullptr);
    if (!target) return false;
    destination = target;
    std::free(target);
    if (::stat(destination.c_str(), &info) != 0) return false;
  }
  if (exists && !S_ISREG(info.st_mode)) {
    file.handle = openFile(path, "wb");
    return file.handle != nullptr;
  }
  // An ordinary open refuses a file the caller may not write; renaming over
  // it would not.
  if (exists && ::faccessat(AT_FDCWD, destination.c_str(), W_OK, AT_EACCESS) != 0) return false;
  std::string temporary;
  const int fd = createTemporary(destination, temporary);
  if (fd < 0) return false;
  // The replacement keeps the permissions of the file it replaces: a private
  // file stays private.
  FILE* handle = nullptr;
  if (!exists || ::fchmod(fd, info.st_mode & 0777) == 0) handle = ::fdopen(fd, "wb");
  if (!handle) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return false;
  }
  file.handle = handle;
  file.temporary = std::move(temporary);
  file.destination = std::move(destination);
  return true;
}

bool finishOutputFile(OutputFile& file, bool keep) {
  bool ok = keep && file.handle;
  if (file.handle) {
    // fclose flushes too, but its result does not tell a refused write from
    // a failed close: check both.
    if (std::fflush(file.handle) != 0 || std::ferror(file.handle)) ok = false;
    if (std::fclose(file.handle) != 0) ok = false;
  }
  if (!file.temporary.empty()) {
    if (ok && std::rename(file.temporary.c_str(), file.destination.c_str()) != 0) ok = false;
    if (!ok) ::unlink(file.temporary.c_str());
  }
  file = OutputFile();
  return ok;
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
