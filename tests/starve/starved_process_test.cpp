// A process that runs out of address space while it makes its charts: a
// child of the test, under RLIMIT_AS at its size plus a few MB, builds or
// draws a small chart of each kind. Every call must answer (no signal ends
// the child), nothing may be printed, no font cache may be written, and once
// the limit is lifted the child must draw the same PNG as a child that never
// ran short.
//
// Each child runs with a font configuration of its own: FONTCONFIG_FILE
// names a fonts.conf with a cache folder of its own, and HOME and
// XDG_CACHE_HOME lie in the test's folder too, so that a cache written by a
// starved fontconfig can only land there. Its font folder holds hundreds of
// links to the test fonts, so that its cache runs to megabytes as a desktop
// system's does: a fontconfig that cannot map such a cache rescans the folder
// with what memory is left and writes the poorer cache over it.
//
// The library is not built with AddressSanitizer here: ASan reserves
// terabytes of address space and aborts where operator new would throw.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "out_of_memory/chart_kinds.h"
#include "support/temp_dir.h"
#include "zudori/zudori.h"

namespace {

namespace fs = std::filesystem;
using zdtest::ChartKind;
using zdtest::ChartUnderTest;

constexpr int kPng = 0;
constexpr rlim_t kMB = rlim_t{1} << 20;
// The room left above the process's size, in MB.
constexpr int kHeadroomsMB[] = {0, 1, 2, 4, 8, 16, 64};
constexpr int kLinksPerFont = 300;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Run as root, the children run as nobody: fontconfig's built-in fallback
// configuration, which it takes when it cannot read FONTCONFIG_FILE (as when
// memory runs out), names the machine's cache folder, which nobody may not
// write.
struct ChildUser {
  uid_t user = 0;
  gid_t group = 0;

  ChildUser() {
    if (geteuid() != 0) return;
    const passwd* nobody = getpwnam("nobody");
    user = nobody ? nobody->pw_uid : 65534;
    group = nobody ? nobody->pw_gid : 65534;
  }
  // Hands the folder and everything in it to the children's user.
  void own(const std::string& folder) const {
    if (user == 0) return;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      (void)lchown(it->path().c_str(), user, group);
    (void)chown(folder.c_str(), user, group);
  }
  [[nodiscard]] bool become() const {
    return user == 0 || (setgroups(0, nullptr) == 0 && setgid(group) == 0 && setuid(user) == 0);
  }
};

// The font folder every test shares: kLinksPerFont links to each test font,
// and the cache fontconfig made of it.
struct FontFolder {
  zd::test::TempDir dir{"starvefonts"};
  std::vector<std::pair<std::string, std::string>> cacheFiles;  // name, bytes

  FontFolder() {
    fs::create_directories(fonts());
    for (const char* font : {"DejaVuSans.ttf", "LiberationMono-Regular.ttf",
                             "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
                             "LiberationSans-Regular.ttf", "LiberationSerif-Regular.ttf"}) {
      for (int i = 0; i < kLinksPerFont; ++i) {
        std::error_code ec;
        fs::create_symlink(std::string(ZUDORI_TEST_FONTS) + "/" + font,
                           fonts() + "/" + std::to_string(i) + "-" + font, ec);
      }
    }
    ChildUser().own(dir.path());
  }
  [[nodiscard]] std::string fonts() const { return dir.file("fonts"); }
  [[nodiscard]] uint64_t cacheBytes() const {
    uint64_t total = 0;
    for (const auto& [name, bytes] : cacheFiles) total += bytes.size();
    return total;
  }
};

// The font configuration of one test: the shared font folder, and a cache
// folder (a copy of the shared cache), a home and a user cache folder
// inside the test's own folder.
class FontSandbox {
 public:
  explicit FontSandbox(const FontFolder& folder) : dir_("starve") {
    fs::create_directories(cache());
    fs::create_directories(home() + "/.cache");
    for (const auto& [name, bytes] : folder.cacheFiles) writeFile(cache() + "/" + name, bytes);
    writeFile(config(),
              "<?xml version=\"1.0\"?>\n"
              "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
              "<fontconfig>\n"
              "  <dir>" + folder.fonts() + "</dir>\n"
              "  <cachedir>" + cache() + "</cachedir>\n"
              "</fontconfig>\n");
    user_.own(dir_.path());
  }

  [[nodiscard]] const std::string& path() const { return dir_.path(); }
  [[nodiscard]] std::string file(const std::string& name) const { return dir_.file(name); }
  [[nodiscard]] std::string config() const { return dir_.file("fonts.conf"); }
  [[nodiscard]] std::string cache() const { return dir_.file("cache"); }
  [[nodiscard]] std::string home() const { return dir_.file("home"); }

  // In a child, before its first library call: fontconfig, the font path
  // and the user's folders all point into the sandbox.
  [[nodiscard]] bool enter() const {
    if (!user_.become()) return false;
    setenv("FONTCONFIG_FILE", config().c_str(), 1);
    setenv("FONTPATH", "", 1);
    setenv("HOME", home().c_str(), 1);
    setenv("XDG_CACHE_HOME", (home() + "/.cache").c_str(), 1);
    return true;
  }

 private:
  zd::test::TempDir dir_;
  ChildUser user_;
};

// What folders hold, each file with what a write or a replacement changes.
using Listing = std::map<std::string, std::string>;

Listing listing(const std::vector<std::string>& folders) {
  Listing files;
  for (const std::string& folder : folders) {
    std::error_code ec;
    if (!fs::exists(folder, ec)) {
      files[folder] = "(absent)";
      continue;
    }
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      struct stat info {};
      if (lstat(it->path().c_str(), &info) != 0) continue;
      files[it->path().string()] =
          std::to_string(info.st_ino) + " " + std::to_string(info.st_size) + " " +
          std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) +
          " " + std::to_string(info.st_ctim.tv_sec) + "." + std::to_string(info.st_ctim.tv_nsec);
    }
  }
  return files;
}

// The files added, removed or changed between two listings, one a line.
std::string changes(const Listing& before, const Listing& after) {
  std::string lines;
  for (const auto& [name, state] : before) {
    const auto now = after.find(name);
    if (now == after.end()) lines += "removed " + name + "\n";
    else if (now->second != state) lines += "changed " + name + "\n";
  }
  for (const auto& [name, state] : after)
    if (!before.count(name)) lines += "added " + name + "\n";
  return lines;
}

// Every folder a fontconfig of a child could write a cache into: the
// sandbox's, the font folders, and the machine's and the user's.
std::vector<std::string> cacheFolders(const FontSandbox& sandbox, const FontFolder& folder) {
  std::vector<std::string> folders = {sandbox.cache(), sandbox.home(), folder.fonts(),
                                      ZUDORI_TEST_FONTS, "/var/cache/fontconfig"};
  if (const passwd* user = getpwuid(getuid()); user && user->pw_dir)
    folders.push_back(std::string(user->pw_dir) + "/.cache/fontconfig");
  if (const char* home = std::getenv("HOME"))
    folders.push_back(std::string(home) + "/.cache/fontconfig");
  return folders;
}

// The address space the process has mapped, read without allocating.
rlim_t addressSpace() {
  char text[128] = {};
  const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  const ssize_t n = read(fd, text, sizeof text - 1);
  close(fd);
  if (n <= 0) return 0;
  return static_cast<rlim_t>(std::strtoull(text, nullptr, 10)) *
         static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// The soft limit of the address space set to the process's size plus
// headroom; the hard limit stays, so that the limit can be lifted again.
class AddressSpaceLimit {
 public:
  explicit AddressSpaceLimit(int headroomMB) {
    getrlimit(RLIMIT_AS, &saved_);
    rlimit limited = saved_;
    limited.rlim_cur = addressSpace() + static_cast<rlim_t>(headroomMB) * kMB;
    if (saved_.rlim_max != RLIM_INFINITY && limited.rlim_cur > saved_.rlim_max)
      limited.rlim_cur = saved_.rlim_max;
    armed_ = setrlimit(RLIMIT_AS, &limited) == 0;
  }
  ~AddressSpaceLimit() { lift(); }
  AddressSpaceLimit(const AddressSpaceLimit&) = delete;
  AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

  [[nodiscard]] bool armed() const { return armed_; }
  void lift() {
    if (armed_) setrlimit(RLIMIT_AS, &saved_);
    armed_ = false;
  }

 private:
  rlimit saved_{};
  bool armed_ = false;
};

std::string png(CBaseChart* chart) {
  const char* data = nullptr;
  int length = 0;
  if (!chart || !CBaseChart_makeChart2(chart, kPng, &data, &length) || !data) return "";
  return std::string(data, static_cast<size_t>(length));
}

// The calls a web server makes for one chart: the image and its map.
void serve(CBaseChart* chart) {
  if (!chart) return;
  (void)png(chart);
  (void)CBaseChart_getHTMLImageMap(chart, "chart.html", "", "", 0, 0);
}

std::string pngOfNewChart(const ChartKind& kind) {
  ChartUnderTest chart;
  zdtest::buildChart(kind, chart);
  return png(chart.chart);
}

// How a child ended, and what it reported and printed.
struct ChildResult {
  int status = -1;
  std::string report;
  std::string printed;
};

// Runs body in a child process whose standard output and error go to a
// file; body's result is the child's report, empty when all went well.
ChildResult runChild(const FontSandbox& sandbox, const std::function<std::string()>& body) {
  const std::string reportFile = sandbox.file("report.txt");
  const std::string printedFile = sandbox.file("printed.txt");
  fs::remove(reportFile);
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int sink = open(printedFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (sink < 0 || dup2(sink, 1) < 0 || dup2(sink, 2) < 0 || !sandbox.enter()) _exit(90);
    const std::string report = body();
    if (!report.empty()) writeFile(reportFile, report);
    std::fflush(nullptr);
    _exit(report.empty() ? 0 : 1);
  }
  ChildResult result;
  if (pid < 0) {
    result.report = std::string("fork failed: ") + std::strerror(errno);
    return result;
  }
  while (waitpid(pid, &result.status, 0) < 0 && errno == EINTR) {
  }
  result.report = readFile(reportFile);
  result.printed = readFile(printedFile);
  return result;
}

bool exitedWell(const ChildResult& child) {
  return WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0;
}

std::string describe(int status) {
  if (WIFSIGNALED(status)) return std::string("killed by ") + strsignal(WTERMSIG(status));
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  return "status " + std::to_string(status);
}

// A PNG that should equal the clean one: when it does not, the child keeps
// it in the sandbox for the test to show, and reports the difference.
std::string compare(const FontSandbox& sandbox, const std::string& got, const std::string& want,
                    const std::string& what) {
  if (got == want) return "";
  writeFile(sandbox.file(what + ".png"), got);
  return what + ": the PNG differs from a clean process's (" + std::to_string(got.size()) +
         " bytes, not " + std::to_string(want.size()) + ")\n";
}

// The PNGs the children kept, and the clean one, into the test output folder.
void keepPictures(const FontSandbox& sandbox, const std::string& want) {
  const std::string out = std::string(ZUDORI_TEST_OUTPUT) + "/starve_";
  for (const std::string& name : zd::test::filesIn(sandbox.path())) {
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".png") != 0 || name == "clean.png")
      continue;
    writeFile(out + name, readFile(sandbox.file(name)));
    writeFile(out + name.substr(0, name.size() - 4) + "_want.png", want);
  }
}

const ChartKind& kindNamed(const std::string& name) {
  if (const ChartKind* kind = zdtest::findChartKind(name)) return *kind;
  ADD_FAILURE() << "no chart kind " << name;
  return zdtest::chartKinds().front();
}

class StarvedProcess : public ::testing::TestWithParam<std::string> {
 public:
  // The shared font folder, and its cache as a child that draws a text makes
  // it with memory to spare.
  static void SetUpTestSuite() {
    folder_ = std::make_unique<FontFolder>();
    FontSandbox maker(*folder_);
    const ChildResult made = runChild(maker, [] {
      if (access(ZUDORI_TEST_FONTS "/LiberationSans-Regular.ttf", R_OK) != 0)
        return std::string("the test fonts cannot be read\n");
      CDrawArea* area = CDrawArea_create();
      CDrawArea_setSize(area, 40, 20, 0xFFFFFF);
      CDrawArea_text(area, "Hx", "arial.ttf", 10, 2, 2, 0x000000);
      const char* data = nullptr;
      int length = 0;
      const bool drawn = CDrawArea_outPNG2(area, &data, &length);
      CDrawArea_destroy(area);
      return std::string(drawn ? "" : "no PNG\n");
    });
    if (!exitedWell(made)) {
      ADD_FAILURE() << "the font cache was not made: " << describe(made.status) << " "
                    << made.report;
    }
    for (const std::string& name : zd::test::filesIn(maker.cache()))
      folder_->cacheFiles.emplace_back(name, readFile(maker.cache() + "/" + name));
  }
  static void TearDownTestSuite() { folder_.reset(); }

 protected:
  // The test's sandbox and the PNG of a child that never runs short.
  void SetUp() override {
    ASSERT_GT(folder_->cacheBytes(), 2 * kMB) << "the shared font cache is missing or small";
    sandbox_ = std::make_unique<FontSandbox>(*folder_);
    const std::string cleanFile = sandbox_->file("clean.png");
    const ChildResult clean = runChild(*sandbox_, [&] {
      writeFile(cleanFile, pngOfNewChart(kind()));
      return std::string();
    });
    ASSERT_TRUE(exitedWell(clean)) << describe(clean.status) << " " << clean.report;
    EXPECT_EQ(clean.printed, "");
    want_ = readFile(cleanFile);
    ASSERT_GT(want_.size(), 100u);
  }

  const ChartKind& kind() const { return kindNamed(GetParam()); }

  // body(headroom, tag) run in a child at each headroom in turn: the child
  // must end by itself, print nothing, leave every cache folder as it was
  // and report nothing (body's report).
  void runStarved(const char* what,
                  const std::function<std::string(int, const std::string&)>& body) {
    const Listing before = listing(cacheFolders(*sandbox_, *folder_));
    for (const int headroom : kHeadroomsMB) {
      const std::string tag = kind().name + "_" + std::to_string(headroom) + "MB";
      const ChildResult child = runChild(*sandbox_, [&] { return body(headroom, tag); });
      const std::string where = std::string(what) + ", " + std::to_string(headroom) + " MB left";
      EXPECT_TRUE(WIFEXITED(child.status)) << where << ": " << describe(child.status);
      EXPECT_EQ(child.report, "") << where;
      if (!child.report.empty()) keepPictures(*sandbox_, want_);
      EXPECT_EQ(child.printed, "") << where;
      EXPECT_EQ(changes(before, listing(cacheFolders(*sandbox_, *folder_))), "")
          << where << ": a font cache was written";
      if (::testing::Test::HasFailure()) return;
    }
  }

  static std::unique_ptr<FontFolder> folder_;
  std::unique_ptr<FontSandbox> sandbox_;
  std::string want_;
};

std::unique_ptr<FontFolder> StarvedProcess::folder_;

TEST_P(StarvedProcess, AnswersWritesNoFontCacheAndDrawsANewChartOnceMemoryIsBack) {
  // A server: the library is loaded and the chart built from its data; then
  // the chart is drawn, and another one built and drawn, with only the
  // headroom left. Once memory is back a new chart draws as in a process
  // that never ran short.
  runStarved("chart built, then starved", [&](int headroom, const std::string& tag) {
    ChartUnderTest chart;
    zdtest::buildChart(kind(), chart);
    AddressSpaceLimit limit(headroom);
    if (!limit.armed()) return std::string("setrlimit failed\n");
    serve(chart.chart);
    {
      ChartUnderTest another;
      zdtest::buildChart(kind(), another);
      serve(another.chart);
    }
    limit.lift();
    return compare(*sandbox_, pngOfNewChart(kind()), want_, tag + "_new_chart");
  });
  // A program that reads its data first: the library's first call comes
  // when the headroom is all that is left.
  runStarved("starved from the first call", [&](int headroom, const std::string& tag) {
    AddressSpaceLimit limit(headroom);
    if (!limit.armed()) return std::string("setrlimit failed\n");
    {
      ChartUnderTest chart;
      zdtest::buildChart(kind(), chart);
      serve(chart.chart);
    }
    limit.lift();
    return compare(*sandbox_, pngOfNewChart(kind()), want_, tag + "_first_call_starved");
  });
}

TEST_P(StarvedProcess, AChartDrawnShortDrawsAgainAsOneThatNeverRanShort) {
  runStarved("chart built, then starved", [&](int headroom, const std::string& tag) {
    ChartUnderTest chart;
    zdtest::buildChart(kind(), chart);
    AddressSpaceLimit limit(headroom);
    if (!limit.armed()) return std::string("setrlimit failed\n");
    serve(chart.chart);
    limit.lift();
    return compare(*sandbox_, png(chart.chart), want_, tag + "_drawn_again");
  });
}

std::vector<std::string> kindNames() {
  std::vector<std::string> names;
  for (const ChartKind& kind : zdtest::chartKinds()) names.push_back(kind.name);
  return names;
}

std::string caseName(const ::testing::TestParamInfo<std::string>& param) { return param.param; }

INSTANTIATE_TEST_SUITE_P(Kinds, StarvedProcess, ::testing::ValuesIn(kindNames()), caseName);

}  // namespace
