/*
 * Checks the font driver from its folder list to the faces it hands out. The search path, the
 * FONTPATH variable and the home folder are turned into an ordered list of folders, which lookups
 * by file name then walk. testFont writes a report of its tries and leaves the caches alone, while
 * getFont and openFace return counted faces that the caller releases. Several tests change
 * environment variables or the process's single driver, so they share state beyond their own
 * objects.
 */
#include "text/font_driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/resources.h"
#include "text/font_face.h"
#include "text/font_file.h"
#include "text/sized_font_face.h"

namespace zd {
namespace {

using Dirs = std::vector<std::string>;

// Rebuilds the expected system folders from the HOME of the machine that runs the test. An unset
// or empty HOME adds no third folder, and a HOME that ends in '/' gets no second slash.
Dirs systemFolders() {
  Dirs d = {"/usr/share/fonts/", "/usr/local/share/fonts/"};
  const char* home = std::getenv("HOME");
  if (home && *home) d.push_back(std::string(home) + (std::string(home).back() == '/' ? "" : "/") +
                                 ".local/share/fonts/");
  return d;
}

Dirs concat(std::initializer_list<Dirs> parts) {
  Dirs out;
  for (const Dirs& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(FontDriver, DirectoryListFromSearchPath) {
  struct Case {
    const char* path;
    Dirs expected;
  };
  // Each entry gets a closing '/' unless it already ends in a slash or backslash. Empty entries
  // vanish, but repeated ones stay. In "a:b;c" the ':' comes before the last ';', so "a:b" is one
  // folder; in "a;b:c" it comes after it and splits.
  const Case cases[] = {
      {"a:b;c", {"a:b/", "c/"}},
      {"a;b:c", {"a/", "b/", "c/"}},
      {"a:b", {"a/", "b/"}},
      {"a;;b", {"a/", "b/"}},
      {"a\\;b/", {"a\\", "b/"}},
      {";:;", {":/"}},  // ':' separates only after the last ';'
      {";;", {}},
      {"/x/y", {"/x/y/"}},
      {"a;a", {"a/", "a/"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(buildFontDirectories(c.path, "/lib/fonts", "/fp"), c.expected) << c.path;
  }
}

// A null or empty path gives the default list, and %PATH% puts that same list in the middle of
// other entries. The order is the FONTPATH entries, an empty entry, the system folders if FONTPATH
// gave none, then the library's font folder.
TEST(FontDriver, DirectoryListDefaultsAndPathMarker) {
  struct Case {
    const char* path;
    const char* fontPath;
    Dirs expected;
  };
  const Dirs sys = systemFolders();
  const Case cases[] = {
      {"x;%PATH%;y", "", concat({{"x/", ""}, sys, {"/lib/fonts/", "y/"}})},
      {"x;%PATH%;y", "/f1;/f2", {"x/", "/f1/", "/f2/", "", "/lib/fonts/", "y/"}},
      // Only the character right after the marker is skipped, and only a separator.
      {"%PATH%zz", "/f", {"/f/", "", "/lib/fonts/", "zz/"}},
      {"%PATH%::b", "/f", {"/f/", "", "/lib/fonts/", "b/"}},
      // Only the first marker is replaced.
      {"%PATH%;%PATH%", "/f", {"/f/", "", "/lib/fonts/", "%PATH%/"}},
      {"", "/fp", {"/fp/", "", "/lib/fonts/"}},
      {nullptr, "/fp:/fq", {"/fp/", "/fq/", "", "/lib/fonts/"}},
      // FONTPATH with only separators gives no entry: the system folders come in.
      {nullptr, "::", concat({{""}, sys, {"/lib/fonts/"}})},
      {nullptr, ";;", concat({{""}, sys, {"/lib/fonts/"}})},
      {nullptr, nullptr, concat({{""}, sys, {"/lib/fonts/"}})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(buildFontDirectories(c.path, "/lib/fonts", c.fontPath), c.expected)
        << (c.path ? c.path : "(null)") << " / " << (c.fontPath ? c.fontPath : "(null)");
  }
  // A null library folder adds no entry, so the list ends with the system folders.
  EXPECT_EQ(buildFontDirectories(nullptr, nullptr, nullptr), concat({{""}, sys}));
}

TEST(FontDriver, DirectoryListHomeFolder) {
  // Copied into a string because setenv may invalidate the pointer getenv returned. If HOME was
  // unset it ends up empty, which the folder list treats the same way.
  const std::string saved = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(buildFontDirectories(nullptr, "", ""),
            Dirs({"", "/usr/share/fonts/", "/usr/local/share/fonts/",
                  "/home/someone/.local/share/fonts/"}));
  setenv("HOME", "", 1);
  EXPECT_EQ(buildFontDirectories(nullptr, "", ""),
            Dirs({"", "/usr/share/fonts/", "/usr/local/share/fonts/"}));
  unsetenv("HOME");
  EXPECT_EQ(buildFontDirectories(nullptr, "", ""),
            Dirs({"", "/usr/share/fonts/", "/usr/local/share/fonts/"}));
  setenv("HOME", saved.c_str(), 1);
}

// FONTPATH counts only when no search path is given: the second driver gets "mine/" alone although
// the variable is still set. The variable is emptied at the end so that later drivers in this
// process get no folders from it.
TEST(FontDriver, ConstructorReadsFontPathVariable) {
  setenv("FONTPATH", "/one;/two", 1);
  LibTTFFontDriver driver("/lib/fonts", nullptr);
  ASSERT_NE(driver.library, nullptr);
  EXPECT_EQ(driver.directories, Dirs({"/one/", "/two/", "", "/lib/fonts/"}));
  LibTTFFontDriver withPath("/lib/fonts", "mine");
  EXPECT_EQ(withPath.directories, Dirs({"mine/"}));
  setenv("FONTPATH", "", 1);
}

TEST(FontDriver, KeysIgnoreAsciiCaseThenCompareIndex) {
  // The index decides only between equal names: {"ab", 5} comes before {"B", 0} because 'a' sorts
  // before 'b'. Keys that differ in case alone must be equivalent in both directions, or the map
  // would store one font twice.
  const FontKeyLess less;
  EXPECT_FALSE(less({"Arial", 0}, {"ARIAL", 0}));
  EXPECT_FALSE(less({"ARIAL", 0}, {"arial", 0}));
  EXPECT_TRUE(less({"arial", 0}, {"ARIAL", 1}));
  EXPECT_TRUE(less({"ab", 5}, {"B", 0}));
  EXPECT_TRUE(less({"a", 9}, {"ab", 0}));
  // Folded to lower case, as strcasecmp does: 'Z' is 'z' (0x7A), after '_' (0x5F).
  EXPECT_TRUE(less({"_", 0}, {"Z", 0}));
  EXPECT_FALSE(less({"Z", 0}, {"_", 0}));
  std::map<FontKey, int, FontKeyLess> map;
  // The second assignment hits the first key and overwrites 1 with 2; the third has another index
  // and makes the second entry.
  map[{"Liberation Sans", 0}] = 1;
  map[{"liberation sans", 0}] = 2;
  map[{"liberation sans", 1}] = 3;
  EXPECT_EQ(map.size(), 2u);
  EXPECT_EQ((map[{"LIBERATION SANS", 0}]), 2);
}

std::string report(LibTTFFontDriver& driver, const char* name, int32_t faceIndex = 0,
                   int32_t length = 2048) {
  // The buffer is one byte longer than the length passed on, and that last byte must keep its '#'.
  std::vector<char> buffer(static_cast<size_t>(length) + 1, '#');
  EXPECT_TRUE(driver.testFont(name, faceIndex, buffer.data(), length, 10, 10));
  EXPECT_EQ(buffer[static_cast<size_t>(length)], '#');  // nothing past the buffer
  return buffer.data();
}

const std::string kFonts = std::string(ZUDORI_TEST_FONTS) + "/";

// The report has one line for each failed try and stops at the first success. A name with an
// extension goes through the folders before the OS service, so "nosuch.ttf" shows the file error
// first and the OS failure after it.
TEST(FontDriver, TestFontReportsEveryTry) {
  LibTTFFontDriver driver("", ZUDORI_TEST_FONTS);
  EXPECT_EQ(report(driver, "LiberationSans-Regular.ttf"),
            "Successfully opened " + kFonts + "LiberationSans-Regular.ttf\n");
  // Leading blanks and tabs are dropped before the lookup, so the reported path has none.
  EXPECT_EQ(report(driver, "  \tLiberationMono-Regular.ttf"),
            "Successfully opened " + kFonts + "LiberationMono-Regular.ttf\n");
  EXPECT_EQ(report(driver, "nosuch.ttf"),
            "Searching for " + kFonts + "nosuch.ttf - " + std::strerror(ENOENT) +
                " [err code = " + std::to_string(ENOENT) + "]\nFailed to open as OS font\n");
  // A family: the OS service first.
  EXPECT_EQ(report(driver, "Liberation Sans Bold"),
            "Successfully opened as OS font: [FT] Liberation Sans Bold\n");
  EXPECT_EQ(report(driver, "Liberation Sans italic"),
            "Successfully opened as OS font: [FT] Liberation Sans Italic\n");
  // Null and blank names try the default font, Arial through its stand-in.
  const std::string arial = "Successfully opened as OS font: [FT] Liberation Sans\n";
  EXPECT_EQ(report(driver, nullptr), arial);
  EXPECT_EQ(report(driver, " \t "), arial);
  // A resource name is tried as a resource alone: no folder line and no OS line follows.
  EXPECT_EQ(report(driver, "@/no-such-resource"),
            "Error opening global resource @/no-such-resource\n");
  // A face index the file does not have: FreeType's error for a file that exists.
  EXPECT_EQ(report(driver, "LiberationSans-Regular.ttf|3"),
            "Error loading " + kFonts + "LiberationSans-Regular.ttf[FT err code = " +
                std::to_string(FT_Err_Invalid_Argument) + "]\n" +
                "Failed to open as OS font\n");
  // Diagnostics leave the caches as they were.
  EXPECT_TRUE(driver.faceCache.empty());
  EXPECT_TRUE(driver.aliasCache.empty());
}

// A negative index ends the test before any search, even for x.ttc, which is not looked for.
// testFont then returns false, unlike an ordinary failure to find a font, where it returns true
// with the report filled in.
TEST(FontDriver, TestFontFailsForARefusedFaceIndex) {
  LibTTFFontDriver driver("", ZUDORI_TEST_FONTS);
  struct Case {
    const char* name;
    int32_t faceIndex;
    const char* report;
  };
  // An index below the int range is clamped, so -99999999999 is reported as -2147483648. In
  // "Liberation Sans|-1 bold" the style word is cut off before the index is read.
  const Case cases[] = {
      {"x.ttc|-1", 0, "Face index -1 refused for x.ttc\n"},
      {"LiberationSans-Regular.ttf|-1", 0,
       "Face index -1 refused for LiberationSans-Regular.ttf\n"},
      {"LiberationSans-Regular.ttf", -3, "Face index -3 refused for LiberationSans-Regular.ttf\n"},
      {"LiberationSans-Regular.ttf|-99999999999", 0,
       "Face index -2147483648 refused for LiberationSans-Regular.ttf\n"},
      {"Liberation Sans|-1 bold", 0, "Face index -1 refused for Liberation Sans\n"},
  };
  for (const Case& c : cases) {
    // The longest report here has 62 characters and fits in 64 bytes with its terminator.
    std::vector<char> buffer(64, '#');
    EXPECT_FALSE(driver.testFont(c.name, c.faceIndex, buffer.data(), 64, 10, 10)) << c.name;
    EXPECT_STREQ(buffer.data(), c.report);
  }
  // A face index given with the name wins over the argument.
  EXPECT_EQ(report(driver, "LiberationSans-Regular.ttf|0", -1),
            "Successfully opened " + kFonts + "LiberationSans-Regular.ttf\n");
  EXPECT_TRUE(driver.faceCache.empty());
}

// The length includes the terminating zero: 11 leaves room for 10 characters, 1 for an empty
// string, and the full size loses just the final newline. Zero or a negative length returns false
// and writes nothing, not even a terminator.
TEST(FontDriver, TestFontCutsToTheBuffer) {
  LibTTFFontDriver driver("", ZUDORI_TEST_FONTS);
  const std::string full = "Successfully opened " + kFonts + "LiberationSans-Regular.ttf\n";
  EXPECT_EQ(report(driver, "LiberationSans-Regular.ttf", 0, 11), full.substr(0, 10));
  EXPECT_EQ(report(driver, "LiberationSans-Regular.ttf", 0, 1), "");
  EXPECT_EQ(report(driver, "LiberationSans-Regular.ttf", 0, static_cast<int32_t>(full.size())),
            full.substr(0, full.size() - 1));
  char untouched[4] = {'a', 'b', 'c', 0};
  EXPECT_FALSE(driver.testFont("LiberationSans-Regular.ttf", 0, untouched, 0, 10, 10));
  EXPECT_FALSE(driver.testFont("LiberationSans-Regular.ttf", 0, untouched, -5, 10, 10));
  EXPECT_STREQ(untouched, "abc");
}

TEST(FontDriver, GetFontAndOpenFace) {
  LibTTFFontDriver driver("", ZUDORI_TEST_FONTS);
  FontFace* blank = driver.getFont("   ", 0, 10, 10);
  ASSERT_NE(blank, nullptr);
  EXPECT_STREQ(blank->getFamilyName(), "Liberation Sans");  // arial.ttf's stand-in
  // getFont falls back to the default font for an unknown name, so its answer has the same file as
  // the one for a blank name.
  FontFace* missing = driver.getFont("no such font", 0, 10, 10);
  ASSERT_NE(missing, nullptr);
  EXPECT_STREQ(missing->getFileName(), blank->getFileName());
  FontFace* mono = driver.getFont("  LiberationMono-Regular.ttf", 0, 10, 10);
  ASSERT_NE(mono, nullptr);
  EXPECT_EQ(std::string(mono->getFileName()), kFonts + "LiberationMono-Regular.ttf");
  // Names in a list are separated by ';', and the answer here is the family named first.
  FontFace* list = driver.getFont("Liberation Serif;DejaVu Sans", 0, 10, 10);
  ASSERT_NE(list, nullptr);
  EXPECT_STREQ(list->getFamilyName(), "Liberation Serif");
  list->release();
  // openFace takes the name as it is: no style words, no default font.
  EXPECT_EQ(driver.openFace("Liberation Sans Bold", 0, 0, 10, 10), nullptr);
  EXPECT_EQ(driver.openFace("no such font", 0, 0, 10, 10), nullptr);
  FontFace* bold = driver.openFace("LiberationSans-Bold", 0, 0, 10, 10);
  ASSERT_NE(bold, nullptr);
  EXPECT_TRUE(bold->isBold());
  for (FontFace* f : {blank, missing, mono, bold}) f->release();
}

// Labels ask for the same font again and again; each answer must still be
// the face that call alone would get, with a reference of its own.
TEST(FontDriver, RepeatedLookupsAnswerEachCallsOwnFace) {
  struct Ask {
    const char* name;
    int32_t faceIndex;
    double size;
    double width;
  };
  // Neighbouring entries mostly differ in one thing: size, width, a leading blank, the file or a
  // style word. An answer remembered under too few of these would return the wrong face. The later
  // repeats check that asks in between did not disturb earlier answers.
  const Ask asks[] = {
      {"LiberationMono-Regular.ttf", 0, 10, 10}, {"LiberationMono-Regular.ttf", 0, 10, 10},
      {"LiberationMono-Regular.ttf", 0, 12, 12}, {"LiberationMono-Regular.ttf", 0, 12, 10},
      {" LiberationMono-Regular.ttf", 0, 12, 10}, {"LiberationSans-Regular.ttf", 0, 12, 10},
      {"LiberationSans-Regular.ttf bold", 0, 12, 10}, {"no such font", 0, 12, 10},
      {"LiberationMono-Regular.ttf", 0, 10, 10}, {"no such font", 0, 12, 10},
      {"LiberationSans-Regular.ttf", 0, 12, 10},
  };
  LibTTFFontDriver driver("", ZUDORI_TEST_FONTS);
  std::vector<FontFace*> held;
  for (const Ask& a : asks) {
    SCOPED_TRACE(std::string(a.name) + " " + std::to_string(a.size) + "/" +
                 std::to_string(a.width));
    // A new driver for each ask has no earlier lookups to draw on, so its face is the reference.
    // Pointers of two drivers cannot match, so file name, size, width and style are compared.
    LibTTFFontDriver alone("", ZUDORI_TEST_FONTS);
    auto* expected = static_cast<LibTTFSizedFontFace*>(
        alone.getFont(a.name, a.faceIndex, a.size, a.width));
    auto* got =
        static_cast<LibTTFSizedFontFace*>(driver.getFont(a.name, a.faceIndex, a.size, a.width));
    ASSERT_NE(expected, nullptr);
    ASSERT_NE(got, nullptr);
    EXPECT_STREQ(got->getFileName(), expected->getFileName());
    EXPECT_EQ(got->size, expected->size);
    EXPECT_EQ(got->width, expected->width);
    EXPECT_EQ(got->style, expected->style);
    expected->release();
    held.push_back(got);
  }
  // Every answer counted its reference: the first face was asked three times.
  EXPECT_EQ(held[0], held[1]);
  EXPECT_EQ(held[0], held[8]);
  EXPECT_EQ(static_cast<LibTTFSizedFontFace*>(held[0])->refCount, 3);
  for (FontFace* f : held) f->release();
  // The count is read after the last release, so the driver must keep a face alive at zero
  // references.
  EXPECT_EQ(static_cast<LibTTFSizedFontFace*>(held[0])->refCount, 0);
}

// The process's driver is made once, from the search path of that moment.
TEST(FontDriver, SingletonIsNeverRebuilt) {
  setFontSearchPath(ZUDORI_TEST_FONTS);
  textMutex.lock();
  auto* first = dynamic_cast<LibTTFFontDriver*>(fontDriver());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->directories, Dirs({kFonts}));
  textMutex.unlock();
  setFontSearchPath("/elsewhere");
  textMutex.lock();
  EXPECT_EQ(fontDriver(), first);
  EXPECT_EQ(first->directories, Dirs({kFonts}));
  textMutex.unlock();
}

}  // namespace
}  // namespace zd
