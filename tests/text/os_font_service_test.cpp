#include "text/os_font_service.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "draw/draw_area.h"
#include "text/font_file.h"
#include "text/sfnt_builder.h"

namespace zd {
namespace {

const std::string kFonts = ZUDORI_TEST_FONTS;

std::string baseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct Found {
  bool ok = false;
  std::string file;
  int32_t index = -1;
  int32_t style = -1;
  std::string postScriptName;
};

Found lookUp(const char* family, int32_t style) {
  Found f;
  OSFont* font = createOSFont(family, style);
  if (!font) return f;
  f.ok = true;
  f.file = baseName(osFontFilePath(font, &f.index));
  f.style = osFontStyle(font);
  f.postScriptName = osFontPostScriptName(font);
  releaseOSFont(font);
  return f;
}

TEST(OSFontService, FamiliesTraitsAndAliases) {
  struct Case {
    const char* family;
    int32_t style;
    const char* file;  // null: not found
    int32_t foundStyle;
  };
  const Case cases[] = {
      {"Liberation Sans", 0, "LiberationSans-Regular.ttf", 0},
      {"liberation SANS", 0, "LiberationSans-Regular.ttf", 0},
      {"Liberation Sans", kStyleBold, "LiberationSans-Bold.ttf", kStyleBold},
      {"Liberation Sans", kStyleItalic, "LiberationSans-Italic.ttf", kStyleItalic},
      // No bold italic: the next trait set that exists, bold.
      {"Liberation Sans", kStyleBold | kStyleItalic, "LiberationSans-Bold.ttf", kStyleBold},
      // No bold serif: the plain font.
      {"Liberation Serif", kStyleBold, "LiberationSerif-Regular.ttf", 0},
      {"Arial", 0, "LiberationSans-Regular.ttf", 0},
      {"arial", kStyleItalic, "LiberationSans-Italic.ttf", kStyleItalic},
      {"Times New Roman", 0, "LiberationSerif-Regular.ttf", 0},
      {"Courier New", 0, "LiberationMono-Regular.ttf", 0},
      {"DejaVu Sans", 0, "DejaVuSans.ttf", 0},
      // By PostScript name, whatever style is asked.
      {"LiberationSans-Bold", 0, "LiberationSans-Bold.ttf", kStyleBold},
      // fontconfig would offer its best guess for these; they are not found.
      {"Nonexistent Family", 0, nullptr, 0},
      {"Liberation", 0, nullptr, 0},
      {"Helvetica", 0, nullptr, 0},
      {"", 0, nullptr, 0},
      {"Liberation Sans\xff\xfe", 0, nullptr, 0},  // not UTF-8
  };
  for (const Case& c : cases) {
    const Found f = lookUp(c.family, c.style);
    if (!c.file) {
      EXPECT_FALSE(f.ok) << c.family << " gave " << f.file;
      continue;
    }
    ASSERT_TRUE(f.ok) << c.family;
    EXPECT_EQ(f.file, c.file) << c.family << " " << c.style;
    EXPECT_EQ(f.style, c.foundStyle) << c.family << " " << c.style;
    EXPECT_EQ(f.index, 0) << c.family;
  }
  EXPECT_EQ(lookUp("Liberation Sans", kStyleBold).postScriptName, "LiberationSans-Bold");
  EXPECT_EQ(createOSFont(nullptr, 0), nullptr);
}

TEST(OSFontService, FilePathIsTheFixture) {
  OSFont* font = createOSFont("Liberation Mono", 0);
  ASSERT_NE(font, nullptr);
  int32_t index = -1;
  char* real = realpath((kFonts + "/LiberationMono-Regular.ttf").c_str(), nullptr);
  ASSERT_NE(real, nullptr);
  char* served = realpath(osFontFilePath(font, &index).c_str(), nullptr);
  ASSERT_NE(served, nullptr);
  EXPECT_STREQ(served, real);
  std::free(real);
  std::free(served);
  releaseOSFont(font);
}

std::vector<uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(b[at]) << 24 | static_cast<uint32_t>(b[at + 1]) << 16 |
         static_cast<uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

// The table as the file's own directory gives it.
std::vector<uint8_t> tableByHand(const std::vector<uint8_t>& file, uint32_t tag) {
  const uint32_t n = static_cast<uint32_t>(file[4]) << 8 | file[5];
  for (uint32_t i = 0; i < n; ++i) {
    const size_t e = 12 + 16 * i;
    if (u32(file, e) == tag) {
      const uint32_t off = u32(file, e + 8), len = u32(file, e + 12);
      return {file.begin() + off, file.begin() + off + len};
    }
  }
  return {};
}

TEST(OSFontService, TablesOfAFont) {
  OSFont* font = createOSFont("Liberation Sans", 0);
  ASSERT_NE(font, nullptr);
  const std::vector<uint8_t> file = fileBytes(kFonts + "/LiberationSans-Regular.ttf");
  ASSERT_GT(file.size(), 1000u);
  for (uint32_t tag : {sfntTag('h', 'e', 'a', 'd'), sfntTag('n', 'a', 'm', 'e'),
                       sfntTag('c', 'm', 'a', 'p')}) {
    std::vector<uint8_t> table;
    ASSERT_TRUE(osFontTable(font, tag, table)) << tag;
    EXPECT_EQ(table, tableByHand(file, tag)) << tag;
  }
  std::vector<uint8_t> table = {1, 2, 3};
  EXPECT_FALSE(osFontTable(font, sfntTag('z', 'z', 'z', 'z'), table));
  EXPECT_TRUE(table.empty());
  releaseOSFont(font);
}

class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/zd_osfont_XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
  std::string path;
};

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v >> 24);
  b[at + 1] = static_cast<uint8_t>(v >> 16);
  b[at + 2] = static_cast<uint8_t>(v >> 8);
  b[at + 3] = static_cast<uint8_t>(v);
}

// Offsets and lengths in the file are checked; collections are followed to
// their face; only regular files are read.
TEST(OSFontService, ReadSfntTableIsBoundsChecked) {
  TempDir dir;
  SfntTable head;
  head.tag = sfntTag('h', 'e', 'a', 'd');
  head.bytes = {1, 2, 3, 4, 5, 6};
  SfntTable name;
  name.tag = sfntTag('n', 'a', 'm', 'e');
  name.bytes = {7, 8, 9};
  const std::vector<uint8_t> font = buildSfnt({head, name});
  std::vector<uint8_t> table;

  writeFile(dir.path + "/good.ttf", font);
  ASSERT_TRUE(readSfntTable((dir.path + "/good.ttf").c_str(), 0, name.tag, table));
  EXPECT_EQ(table, name.bytes);
  EXPECT_FALSE(readSfntTable((dir.path + "/good.ttf").c_str(), 1, name.tag, table));
  EXPECT_FALSE(readSfntTable((dir.path + "/good.ttf").c_str(), -1, name.tag, table));

  // Length past the end of the file.
  std::vector<uint8_t> bad = font;
  put32(bad, 12 + 16 + 12, 1000);
  writeFile(dir.path + "/long.ttf", bad);
  EXPECT_FALSE(readSfntTable((dir.path + "/long.ttf").c_str(), 0, name.tag, table));
  // Offset near 2^32: offset + length must not wrap.
  bad = font;
  put32(bad, 12 + 16 + 8, 0xFFFFFFFEu);
  writeFile(dir.path + "/wrap.ttf", bad);
  EXPECT_FALSE(readSfntTable((dir.path + "/wrap.ttf").c_str(), 0, name.tag, table));
  // More directory entries than the file holds.
  bad = font;
  bad[5] = 200;
  writeFile(dir.path + "/many.ttf", bad);
  EXPECT_FALSE(readSfntTable((dir.path + "/many.ttf").c_str(), 0, sfntTag('z', 'z', 'z', 'z'),
                             table));
  // A truncated header.
  writeFile(dir.path + "/short.ttf", {0, 1, 0});
  EXPECT_FALSE(readSfntTable((dir.path + "/short.ttf").c_str(), 0, head.tag, table));

  // A collection of two faces: header, two offsets, then the font twice.
  std::vector<uint8_t> ttc(20, 0);
  put32(ttc, 0, 0x74746366u);
  put32(ttc, 4, 0x00010000u);
  put32(ttc, 8, 2);
  put32(ttc, 12, 20);
  SfntTable other = name;
  other.bytes = {42};
  const std::vector<uint8_t> second = buildSfnt({head, other});
  put32(ttc, 16, static_cast<uint32_t>(20 + font.size()));
  // Table offsets in a collection count from the file's start.
  std::vector<uint8_t> first = font, two = second;
  for (size_t i = 0; i < 2; ++i) {
    put32(first, 12 + 16 * i + 8, u32(first, 12 + 16 * i + 8) + 20);
    put32(two, 12 + 16 * i + 8, u32(two, 12 + 16 * i + 8) + 20 + static_cast<uint32_t>(font.size()));
  }
  ttc.insert(ttc.end(), first.begin(), first.end());
  ttc.insert(ttc.end(), two.begin(), two.end());
  writeFile(dir.path + "/pair.ttc", ttc);
  ASSERT_TRUE(readSfntTable((dir.path + "/pair.ttc").c_str(), 1, name.tag, table));
  EXPECT_EQ(table, other.bytes);
  ASSERT_TRUE(readSfntTable((dir.path + "/pair.ttc").c_str(), 0, name.tag, table));
  EXPECT_EQ(table, name.bytes);
  EXPECT_FALSE(readSfntTable((dir.path + "/pair.ttc").c_str(), 2, name.tag, table));

  // A FIFO is refused at once instead of waiting for a writer.
  ASSERT_EQ(mkfifo((dir.path + "/fifo.ttf").c_str(), 0600), 0);
  EXPECT_FALSE(readSfntTable((dir.path + "/fifo.ttf").c_str(), 0, name.tag, table));
  EXPECT_FALSE(readSfntTable(dir.path.c_str(), 0, name.tag, table));
}

TEST(OSFontService, FontForCharacter) {
  OSFont* base = createOSFont("Liberation Sans", 0);
  ASSERT_NE(base, nullptr);
  struct Case {
    uint32_t character;
    const char* file;
  };
  const Case cases[] = {{'A', "LiberationSans-Regular.ttf"},
                        {0x05D0, "LiberationSans-Regular.ttf"},  // Hebrew: base has it
                        {0x0E81, "DejaVuSans.ttf"},   // Lao (FreeSans.otf has Armenian)
                        {0x0627, "DejaVuSans.ttf"},   // Arabic alef
                        {0x0905, nullptr},   // Devanagari: only the hidden FreeSans.otf
                        {0x4E00, nullptr},   // CJK: no test font
                        {0x10FFFD, nullptr}};
  for (const Case& c : cases) {
    EXPECT_EQ(osFontsCoverCharacter(c.character), c.file != nullptr) << c.character;
    OSFont* found = osFontForCharacter(base, c.character);
    if (!c.file) {
      EXPECT_EQ(found, nullptr) << c.character;
      continue;
    }
    ASSERT_NE(found, nullptr) << c.character;
    int32_t index = 0;
    EXPECT_EQ(baseName(osFontFilePath(found, &index)), c.file) << c.character;
    // The fallback reopens it by this name.
    OSFont* again = createOSFont(osFontPostScriptName(found).c_str(), 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(baseName(osFontFilePath(again, &index)), c.file);
    releaseOSFont(again);
    releaseOSFont(found);
  }
  OSFont* bold = createOSFont("Liberation Sans", kStyleBold);
  OSFont* found = osFontForCharacter(bold, 'A');
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(osFontStyle(found), kStyleBold);
  releaseOSFont(found);
  releaseOSFont(bold);
  releaseOSFont(base);
}

// The service reads its configuration when the first drawing surface is
// made, before a program's data can take the memory fontconfig needs to
// start, and not at the first query: a FONTCONFIG_FILE that names no fonts
// from then on is not read.
TEST(OSFontService, IsSetUpWhenTheFirstSurfaceIsMade) {
  const std::string noFonts = std::string(ZUDORI_TEST_OUTPUT) + "/no_fonts.conf";
  std::ofstream(noFonts) << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" ZUDORI_TEST_OUTPUT
                            "/no_fonts_cache</cachedir></fontconfig>\n";
  // In a child, whose service starts anew whatever this process did before.
  const pid_t pid = fork();
  if (pid == 0) {
    shutdownOSFontService();
    DrawArea* surface = createDrawArea();
    setenv("FONTCONFIG_FILE", noFonts.c_str(), 1);
    OSFont* font = createOSFont("Liberation Sans", 0);
    _exit(surface && font ? 0 : 1);
  }
  ASSERT_GT(pid, 0);
  int status = -1;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the service read FONTCONFIG_FILE after the first surface was made";
}

}  // namespace
}  // namespace zd
