// Output files: written beside their destination and put in its place only
// when finished, with the permissions an ordinary create would give or those
// of the file replaced; links followed, devices written in place.
#include "core/file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

  // A link that leads nowhere names no folder for certain: refused.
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

}  // namespace
}  // namespace zd
