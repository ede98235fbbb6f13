// Output files: written beside their destination and put in its place only
// when finished, with the permissions an ordinary create would give or those
// of the file replaced; links followed; whatever a rename cannot replace
// with only its bytes changed written in place, as fopen("wb") writes it.
#include "core/file.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace zd {
namespace {

namespace fs = std::filesystem;

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

mode_t modeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

// Opens path, writes text and finishes with keep.
bool writeOutput(const std::string& path, const std::string& text, bool keep) {
  OutputFile file;
  if (!openOutputFile(path.c_str(), file)) return false;
  std::fputs(text.c_str(), file.handle);
  return finishOutputFile(file, keep);
}

class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(old_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t old_;
};

TEST(OutputFile, ANewFileGetsTheModeOfAnOrdinaryCreate) {
  test::TempDir dir("output_file");
  for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}}) {
    SCOPED_TRACE(mask);
    ScopedUmask umask(mask);
    const std::string path = dir.file("new.png");
    fs::remove(path);
    ASSERT_TRUE(writeOutput(path, "new bytes", true));
    EXPECT_EQ(fileBytes(path), "new bytes");
    EXPECT_EQ(modeOf(path), 0666 & ~mask);
    EXPECT_EQ(test::filesIn(dir.path()), std::vector<std::string>{"new.png"});
  }
}

TEST(OutputFile, AReplacedFileKeepsItsMode) {
  test::TempDir dir("output_file");
  ScopedUmask umask(022);
  const std::string path = dir.file("private.pdf");
  writeBytes(path, "older");
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  ASSERT_TRUE(writeOutput(path, "newer", true));
  EXPECT_EQ(fileBytes(path), "newer");
  EXPECT_EQ(modeOf(path), mode_t{0600});
}

TEST(OutputFile, AnOutputNotKeptLeavesTheFolderAsItWas) {
  test::TempDir dir("output_file");
  const std::string older = dir.file("older.svg");
  writeBytes(older, "older bytes");
  EXPECT_FALSE(writeOutput(older, "half written", false));
  EXPECT_EQ(fileBytes(older), "older bytes");
  EXPECT_FALSE(writeOutput(dir.file("none.svg"), "half written", false));
  EXPECT_EQ(test::filesIn(dir.path()), std::vector<std::string>{"older.svg"});
}

TEST(OutputFile, TheTemporaryFileIsANewNameInTheSameFolder) {
  test::TempDir dir("output_file");
  const std::string path = dir.file("chart.png");
  OutputFile first, second;
  ASSERT_TRUE(openOutputFile(path.c_str(), first));
  ASSERT_TRUE(openOutputFile(path.c_str(), second));
  EXPECT_NE(first.temporary, second.temporary);
  for (const OutputFile* f : {&first, &second}) {
    EXPECT_EQ(fs::path(f->temporary).parent_path(), fs::path(dir.path()));
    EXPECT_TRUE(fs::is_regular_file(f->temporary));
    EXPECT_EQ(f->destination, path);
  }
  // Nothing at the path until one is finished.
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(finishOutputFile(first, true));
  EXPECT_FALSE(finishOutputFile(second, false));
  EXPECT_EQ(test::filesIn(dir.path()), std::vector<std::string>{"chart.png"});
}

TEST(OutputFile, ALinkIsFollowedAndStays) {
  test::TempDir dir("output_file");
  fs::create_directory(dir.file("real"));
  const std::string target = dir.file("real/chart.png");
  const std::string link = dir.file("chart.png");
  writeBytes(target, "older");
  fs::create_symlink("real/chart.png", link);
  ASSERT_TRUE(writeOutput(link, "newer", true));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fileBytes(target), "newer");
  EXPECT_EQ(test::filesIn(dir.file("real")), std::vector<std::string>{"chart.png"});

  // A link into a folder that does not exist: fopen makes nothing there,
  // and neither does the writer.
  const std::string dangling = dir.file("dangling.png");
  fs::create_symlink("missing/chart.png", dangling);
  EXPECT_FALSE(writeOutput(dangling, "bytes", true));
  EXPECT_EQ(test::filesIn(dir.path()),
            (std::vector<std::string>{"chart.png", "dangling.png", "real"}));
}

TEST(OutputFile, WhatCannotBeReplacedIsWrittenInPlaceOrRefused) {
  OutputFile device;
  ASSERT_TRUE(openOutputFile("/dev/null", device));
  EXPECT_TRUE(device.temporary.empty());
  std::fputs("gone", device.handle);
  EXPECT_TRUE(finishOutputFile(device, true));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  test::TempDir dir("output_file");
  OutputFile file;
  for (const std::string& path : {dir.file("missing/x.png"), dir.path(), std::string()}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(openOutputFile(path.c_str(), file));
    EXPECT_EQ(file.handle, nullptr);
  }
  EXPECT_FALSE(openOutputFile(nullptr, file));
  EXPECT_TRUE(test::filesIn(dir.path()).empty());
}

// The user and group of "nobody": the other user when the tests run as root.
constexpr uid_t kNobody = 65534;

bool isRoot() { return ::geteuid() == 0; }

struct Owner {
  uid_t uid = 0;
  gid_t gid = 0;
  bool operator==(const Owner&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Owner& o) {
    return out << o.uid << ":" << o.gid;
  }
};

Owner ownerOf(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? Owner{info.st_uid, info.st_gid} : Owner{};
}

// The exit code of body run in a child process; -1 when the child could not
// be started or did not end normally (a crash, a sanitizer report).
int exitCodeInChild(const std::function<int()>& body) {
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) ::_exit(body());
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The step's answer in a child process that gave up root for nobody (user
// and group 65534): 1 for true, 0 for false, -1 when the child could not
// give it up or did not end normally.
int answerAsNobody(const std::function<bool()>& step) {
  const int code = exitCodeInChild([&] {
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return 2;
    return step() ? 1 : 0;
  });
  return code <= 1 ? code : -1;
}

std::string makeFolder(const std::string& path, mode_t mode) {
  fs::create_directory(path);
  ::chmod(path.c_str(), mode);
  return path;
}

// A file at path holding "older bytes" with the given mode.
std::string makeFile(const std::string& path, mode_t mode) {
  writeBytes(path, "older bytes");
  ::chmod(path.c_str(), mode);
  return path;
}

// What a case of the table below is made of: the path written, and every
// name that must then read the new bytes (the path among them).
struct Fixture {
  std::string path;
  std::vector<std::string> names;
};

struct WriteCase {
  const char* what;
  // Written by nobody when the tests run as root, so that the fixture is
  // another user's.
  bool asOtherUser;
  // Makes the fixture in a folder; an empty path when it cannot be made
  // here (it needs root).
  Fixture (*make)(const std::string& folder);
  // What else must hold once written; may be null.
  void (*check)(const std::string& folder);
};

// Paths that fopen("wb") writes but no rename in their folder can replace
// with only their bytes changed: each answers true, its names read the new
// bytes, and no temporary file is left beside any of them.
const WriteCase kInPlaceCases[] = {
    {"a writable file in a folder the writer may not write", true,
     [](const std::string& folder) {
       const std::string locked = makeFolder(folder + "/locked", 0755);
       const std::string path = makeFile(locked + "/chart.png", 0666);
       // Without root the folder is made unwritable for its owner too.
       if (!isRoot()) ::chmod(locked.c_str(), 0555);
       return Fixture{path, {path}};
     },
     [](const std::string& folder) { ::chmod((folder + "/locked").c_str(), 0755); }},
    {"another user's writable file in a sticky folder", true,
     [](const std::string& folder) {
       if (!isRoot()) return Fixture{};
       const std::string sticky = makeFolder(folder + "/sticky", 01777);
       const std::string path = makeFile(sticky + "/chart.png", 0666);
       return Fixture{path, {path}};
     },
     nullptr},
    {"another user's writable file in a folder anyone may write", true,
     [](const std::string& folder) {
       if (!isRoot()) return Fixture{};
       const std::string shared = makeFolder(folder + "/shared", 0777);
       const std::string path = makeFile(shared + "/chart.png", 0666);
       return Fixture{path, {path}};
     },
     // A replacement would have been nobody's.
     [](const std::string& folder) {
       EXPECT_EQ(ownerOf(folder + "/shared/chart.png"), (Owner{0, 0}));
     }},
    {"a file with two names", false,
     [](const std::string& folder) {
       const std::string path = makeFile(folder + "/chart.png", 0644);
       fs::create_hard_link(path, folder + "/same.png");
       return Fixture{path, {path, folder + "/same.png"}};
     },
     nullptr},
    {"a path of 4,080 bytes", false,
     [](const std::string& folder) {
       // The temporary name would be 22 bytes longer, past PATH_MAX.
       constexpr size_t kLength = 4080;
       const std::string name = "/chart.png";
       std::string nested = folder;
       while (nested.size() + name.size() < kLength) {
         const size_t room = kLength - name.size() - nested.size() - 1;
         nested += "/" + std::string(std::min<size_t>(room, 200), 'd');
         fs::create_directory(nested);
       }
       const std::string path = makeFile(nested + name, 0644);
       EXPECT_EQ(path.size(), kLength);
       return Fixture{path, {path}};
     },
     nullptr},
};

TEST(OutputFile, WhatARenameCannotReplaceIsWrittenInPlace) {
  for (const WriteCase& c : kInPlaceCases) {
    SCOPED_TRACE(c.what);
    // In /tmp, which nobody can reach wherever the build lies.
    test::TempDir dir("zudori_output_file", "/tmp");
    ASSERT_FALSE(dir.path().empty());
    ::chmod(dir.path().c_str(), 0755);
    const Fixture fixture = c.make(dir.path());
    if (fixture.path.empty()) {
      std::printf("skipped without root: %s\n", c.what);
      continue;
    }
    const auto write = [&] { return writeOutput(fixture.path, "new bytes", true); };
    EXPECT_EQ(c.asOtherUser && isRoot() ? answerAsNobody(write) : int{write()}, 1);
    for (const std::string& name : fixture.names) {
      EXPECT_EQ(fileBytes(name), "new bytes") << name;
      for (const std::string& entry : test::filesIn(fs::path(name).parent_path()))
        EXPECT_FALSE(entry.ends_with(".tmp")) << entry;
    }
    if (c.check) c.check(dir.path());
  }
}

TEST(OutputFile, AReplacedFileKeepsItsOwnerAndGroup) {
  if (!isRoot()) GTEST_SKIP() << "needs root to give the file to another user";
  test::TempDir dir("output_file");
  const std::string path = makeFile(dir.file("theirs.png"), 0640);
  ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
  OutputFile file;
  ASSERT_TRUE(openOutputFile(path.c_str(), file));
  EXPECT_FALSE(file.temporary.empty());  // root can keep both: replaced
  std::fputs("new bytes", file.handle);
  ASSERT_TRUE(finishOutputFile(file, true));
  EXPECT_EQ(fileBytes(path), "new bytes");
  EXPECT_EQ(ownerOf(path), (Owner{kNobody, kNobody}));
  EXPECT_EQ(modeOf(path), mode_t{0640});
}

// A file mounted over another, as containers are given single files: the
// same device as its folder, but no rename replaces it.
TEST(OutputFile, AFileMountedOverAnotherIsWrittenInPlace) {
  test::TempDir dir("output_file");
  const std::string source = makeFile(dir.file("source.png"), 0644);
  const std::string mounted = makeFile(dir.file("mounted.png"), 0644);
  constexpr int kNoMount = 3;
  // The mount lives in the child's own mount namespace and ends with it.
  const int code = exitCodeInChild([&] {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(source.c_str(), mounted.c_str(), nullptr, MS_BIND, nullptr) != 0)
      return kNoMount;
    return writeOutput(mounted, "new bytes", true) ? 1 : 0;
  });
  if (code == kNoMount) GTEST_SKIP() << "no mount namespace of its own to be had";
  EXPECT_EQ(code, 1);
  EXPECT_EQ(fileBytes(source), "new bytes");
  EXPECT_EQ(fileBytes(mounted), "older bytes");
  EXPECT_EQ(test::filesIn(dir.path()), (std::vector<std::string>{"mounted.png", "source.png"}));
}

TEST(OutputFile, AChainOfLinksThatLeadsNowhereMakesItsLastTarget) {
  test::TempDir dir("output_file");
  fs::create_directory(dir.file("real"));
  // Each target is read against the folder of the link that holds it.
  const std::string link = dir.file("chart.png");
  fs::create_symlink("real/hop.png", link);
  fs::create_symlink("chart.png", dir.file("real/hop.png"));
  ASSERT_TRUE(writeOutput(link, "new bytes", true));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::is_symlink(dir.file("real/hop.png")));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.file("real/chart.png"))));
  EXPECT_EQ(fileBytes(link), "new bytes");
  EXPECT_EQ(test::filesIn(dir.file("real")), (std::vector<std::string>{"chart.png", "hop.png"}));
  EXPECT_EQ(test::filesIn(dir.path()), (std::vector<std::string>{"chart.png", "real"}));
}

}  // namespace
}  // namespace zd
