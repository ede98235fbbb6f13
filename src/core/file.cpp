#include "core/file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <new>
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
// Links followed before a chain is taken for a loop, as the kernel counts.
constexpr int kMaxLinkHops = 40;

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

// The folder part of a name, as the kernel would look it up.
std::string folderOf(const std::string& name) {
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

// The target a symbolic link holds; empty when it cannot be read.
std::string linkTarget(const std::string& link) {
  std::string target(PATH_MAX, '\0');
  const ssize_t n = ::readlink(link.c_str(), target.data(), target.size());
  if (n <= 0 || static_cast<size_t>(n) >= target.size()) return {};
  target.resize(static_cast<size_t>(n));
  return target;
}

// The name at which a file would be created for path, a symbolic link (or a
// chain of them) that leads nowhere: its last target, read against the
// folder of the link that holds it, as the kernel reads it. Empty when the
// chain ends somewhere after all (it changed meanwhile) or does not end.
std::string danglingTarget(const std::string& path) {
  std::string name = path;
  for (int hops = 0; hops < kMaxLinkHops; ++hops) {
    struct stat info {};
    if (::lstat(name.c_str(), &info) != 0) return errno == ENOENT ? name : std::string();
    if (!S_ISLNK(info.st_mode)) return {};
    const std::string target = linkTarget(name);
    if (target.empty()) return {};
    const size_t slash = name.rfind('/');
    name = target[0] == '/' || slash == std::string::npos ? target
                                                           : name.substr(0, slash + 1) + target;
  }
  return {};
}

// Whether a file is on the mount of its folder. A file mounted over another
// (a bind mount of one file, as containers are given) cannot be renamed
// over, and may even be on the same device as its folder. Where the kernel
// tells no mount (before Linux 5.8, or statx refused) the devices decide.
bool sameMount(const std::string& file, const struct stat& fileInfo, const std::string& folder,
               const struct stat& folderInfo) {
  struct statx x {}, y {};
  if (::statx(AT_FDCWD, file.c_str(), AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &x) == 0 &&
      ::statx(AT_FDCWD, folder.c_str(), 0, STATX_MNT_ID, &y) == 0 &&
      (x.stx_mask & y.stx_mask & STATX_MNT_ID) != 0)
    return x.stx_mnt_id == y.stx_mnt_id;
  return fileInfo.st_dev == folderInfo.st_dev;
}

// The name under which the regular file at path (info, links followed) can
// be replaced by renaming a new file over it, so that nothing but its bytes
// changes for anyone who reaches it; empty when it cannot. A symbolic link
// is followed to the file it leads to; the name must still reach that file
// (a link into /proc/self/fd to a file that was deleted does not), on the
// mount of its folder, and the folder must let the caller rename over it: a
// sticky folder lets only the file's or the folder's owner do that.
std::string replaceableName(const char* path, const struct stat& info) {
  if (!S_ISREG(info.st_mode) || info.st_nlink != 1) return {};
  struct stat named {};
  if (::lstat(path, &named) != 0) return {};
  std::string name = path;
  if (S_ISLNK(named.st_mode)) {
    char* target = ::realpath(path, nullptr);
    // Out of memory is a failure, not a reason to write in place.
    if (!target && errno == ENOMEM) throw std::bad_alloc();
    if (!target) return {};
    name = target;
    std::free(target);
    if (::lstat(name.c_str(), &named) != 0) return {};
  }
  if (named.st_dev != info.st_dev || named.st_ino != info.st_ino) return {};
  const std::string folder = folderOf(name);
  struct stat holder {};
  if (::stat(folder.c_str(), &holder) != 0) return {};
  if (!sameMount(name, named, folder, holder)) return {};
  const uid_t self = ::geteuid();
  if ((holder.st_mode & S_ISVTX) && self != 0 && self != info.st_uid && self != holder.st_uid)
    return {};
  return name;
}

// Gives a new file the owner, group and permissions of the file it is to
// replace; false when they cannot all be had.
bool takeOwnerAndMode(int fd, const struct stat& info) {
  struct stat made {};
  if (::fstat(fd, &made) != 0) return false;
  // Changing the owner may clear permission bits: set them after.
  if ((made.st_uid != info.st_uid || made.st_gid != info.st_gid) &&
      ::fchown(fd, info.st_uid, info.st_gid) != 0)
    return false;
  return ::fchmod(fd, info.st_mode & 0777) == 0;
}

// Opens path as fopen("wb") does: the file itself is truncated and written.
bool openInPlace(const char* path, OutputFile& file) {
  file.handle = openFile(path, "wb");
  return file.handle != nullptr;
}

}  // namespace

FILE* openFile(const char* path, const char* mode) {
  if (!path || !mode) return nullptr;
  return std::fopen(path, mode);
}

bool openOutputFile(const char* path, OutputFile& file) {
  file = OutputFile();
  if (!path || !*path) return false;
  // Links are followed by the kernel first, so that a link it would not
  // follow (fs.protected_symlinks) is refused here as an open refuses it.
  struct stat info {};
  const bool exists = ::stat(path, &info) == 0;
  std::string destination;
  if (exists) {
    // An ordinary open refuses a file the caller may not write, and renaming
    // over it would not: such a file is left to fopen, which refuses it.
    if (S_ISREG(info.st_mode) && ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0)
      destination = replaceableName(path, info);
  } else if (errno == ENOENT) {
    struct stat named {};
    if (::lstat(path, &named) == 0)
      destination = S_ISLNK(named.st_mode) ? danglingTarget(path) : std::string();
    else if (errno == ENOENT)
      destination = path;
  }
  if (destination.empty()) return openInPlace(path, file);
  std::string temporary;
  const int fd = createTemporary(destination, temporary);
  // A folder that takes no new file, or a name too long to take the
  // temporary's additions, may still take the write in place.
  if (fd < 0) return openInPlace(path, file);
  if (exists && !takeOwnerAndMode(fd, info)) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return openInPlace(path, file);
  }
  FILE* handle = ::fdopen(fd, "wb");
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
