/*
 * Checks how a font name becomes an opened FreeType face. parseFontName splits off style and face
 * index, and openFontByName then answers from the driver's caches or goes through resources,
 * direct paths, folders and the OS service. Successes and failures are both kept in faceCache,
 * while aliasCache leads from a family and style to a file. The tests read these caches directly,
 * or compare the report of a diagnostic lookup, whose line order shows the order of the tries.
 * Resources and the lookup clock belong to the process, so tests that set them also clear them.
 */
#include "text/font_lookup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/resources.h"
#include "core/stream.h"
#include "text/os_font_service.h"
#include "text/sfnt_builder.h"

#include FT_TRUETYPE_TABLES_H

namespace zd {
namespace {

namespace fs = std::filesystem;

const std::string kFonts = std::string(ZUDORI_TEST_FONTS) + "/";

// Keeps the part after the last '/', since the folder from which the OS service takes a font is
// not fixed.
std::string baseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Builds the expected report line for one failed path; strerror supplies the text so that it
// matches the platform's wording.
std::string notFound(const std::string& path, int error) {
  return "Searching for " + path + " - " + std::strerror(error) + " [err code = " +
         std::to_string(error) + "]\n";
}

// What a lookup with diagnostics writes.
std::string diagnose(LibTTFFontDriver& driver, const char* name, int32_t faceIndex = 0) {
  qor::ostrstream out;
  // With an output stream the lookup returns null even when the font opens. The outcome is in the
  // text alone, and the caches neither answer it nor hide a failure.
  EXPECT_EQ(resolveFontFileName(&driver, name, faceIndex, &out, 10, 10), nullptr);
  const char* text = out.text();
  return text ? text : "";
}

class TempDir {
 public:
  TempDir() {
    // mkdtemp writes the chosen name over the X characters, so the pattern must be a writable
    // array. The slash added below lets tests append file names directly.
    char pattern[] = "/tmp/zd_lookup_XXXXXX";
    path = mkdtemp(pattern);
    path += "/";
  }
  ~TempDir() {
    // The overload with an error code does not throw for a failed removal, which matters in a
    // destructor.
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  std::string path;
};

// Style words are taken from the end, then the index after the last '|'. Bold is 2 and italic 4,
// so both make 6. Something must remain as the name: "Bold" alone stays a name, and "Bold Italic"
// is the name "Bold" in italic.
TEST(FontLookup, ParsesStyleWordsAndFaceIndex) {
  struct Case {
    const char* text;
    int32_t faceIndex;
    const char* name;
    int32_t index;
    int32_t style;
  };
  // Just one blank before a style word goes with it, so "Arial  bold" leaves "Arial ". The index
  // follows C notation: 0x1 is 1 and 010 is 8. Large values stop at INT32_MAX, while -1 passes
  // through for the lookup to refuse. For "couri.ttf bold" the italic of the file name joins the
  // bold of the word: 4 and 2 give 6.
  const Case cases[] = {
      {"Arial Bold Italic", 0, "Arial", 0, 6},
      {"Arial italic BOLD", 0, "Arial", 0, 6},
      {"Bold", 0, "Bold", 0, 0},
      {"Bold Italic", 0, "Bold", 0, 4},
      {"Arial  bold", 0, "Arial ", 0, 2},
      {"Arial\tbold \t ", 0, "Arial", 0, 2},
      {"Arial Bolder", 0, "Arial Bolder", 0, 0},
      {"fonts/a.ttc|2", 0, "fonts/a.ttc", 2, 0},
      {"x.ttc|0x1", 0, "x.ttc", 1, 0},
      {"x.ttc|010", 0, "x.ttc", 8, 0},
      {"x.ttc|1|3", 0, "x.ttc|1", 3, 0},
      {"x.ttc|2 bold", 0, "x.ttc", 2, 2},
      {"|5", 7, "|5", 7, 0},           // a '|' as first character is part of the name
      {"x.ttc|-1", 0, "x.ttc", -1, 0},
      {"x.ttc|99999999999", 0, "x.ttc", INT32_MAX, 0},
      {"plain", 3, "plain", 3, 0},
      // The Windows file names, only with face index 0 and no path.
      {"arialbi.ttf", 0, "Arial", 0, 6},
      {"ARIAL.TTF", 0, "Arial", 0, 0},
      {"timesbd.ttf", 0, "Times New Roman", 0, 2},
      {"couri.ttf bold", 0, "Courier New", 0, 6},
      {"arialbi.ttf|1", 0, "arialbi.ttf", 1, 0},
      {"arial.ttf", 2, "arial.ttf", 2, 0},
      {"fonts/arial.ttf", 0, "fonts/arial.ttf", 0, 0},
      {"@arial.ttf", 0, "@arial.ttf", 0, 0},
      {"", 0, "", 0, 0},
  };
  for (const Case& c : cases) {
    const ParsedFontName p = parseFontName(c.text, c.faceIndex);
    EXPECT_EQ(p.name, c.name) << c.text;
    EXPECT_EQ(p.faceIndex, c.index) << c.text;
    EXPECT_EQ(p.style, c.style) << c.text;
  }
  // A name is cut at 1023 characters, so two names that differ only beyond that are the same font.
  const std::string longName(3000, 'n');
  EXPECT_EQ(parseFontName(longName.c_str(), 0).name.size(), 1023u);
}

TEST(FontLookup, PassOrderFollowsTheDot) {
  LibTTFFontDriver driver("", ZUDORI_TEST_FONTS);
  // arialbi.ttf is the family Arial, bold italic: the OS service first,
  // which has bold (no bold italic) Liberation Sans for it.
  EXPECT_EQ(diagnose(driver, "arialbi.ttf"),
            "Successfully opened as OS font: [FT] Liberation Sans Bold\n");
  // With a face index the file name stays, and the directories come first.
  EXPECT_EQ(diagnose(driver, "arialbi.ttf|1"),
            notFound(kFonts + "arialbi.ttf", ENOENT) + "Failed to open as OS font\n");
  // A slash inside the name does not make it a direct path; it is appended to each search folder.
  // Only the leading slash in the next test's names skips the folders.
  EXPECT_EQ(diagnose(driver, "fonts/a.ttc|2"),
            notFound(kFonts + "fonts/a.ttc", ENOENT) + "Failed to open as OS font\n");
  // No '.': the OS service first.
  EXPECT_EQ(diagnose(driver, "Unknown Family"),
            "Failed to open as OS font\n" + notFound(kFonts + "Unknown Family", ENOENT));
}

TEST(FontLookup, PathsAreOpenedDirectly) {
  LibTTFFontDriver driver("", ZUDORI_TEST_FONTS);
  const std::string path = kFonts + "LiberationSerif-Regular.ttf";
  EXPECT_EQ(diagnose(driver, path.c_str()), "Successfully opened " + path + "\n");
  // Never searched in the directories nor asked of the OS.
  EXPECT_EQ(diagnose(driver, "/nowhere/LiberationSerif-Regular.ttf"),
            notFound("/nowhere/LiberationSerif-Regular.ttf", ENOENT));
  LibTTFFontFile* file = openFontByName(&driver, path.c_str(), 0, 0, nullptr);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->name, path);
  // No OS style took part in finding this file, so the field is 0; a face found through the OS
  // service carries the style there.
  EXPECT_EQ(file->osStyleOrTime, 0);
  EXPECT_EQ(file->driver, &driver);
  EXPECT_STREQ(file->face->family_name, "Liberation Serif");
  // The second lookup must return the same record, not an equal one, because the driver owns a
  // single record for each file and face index.
  EXPECT_EQ(openFontByName(&driver, path.c_str(), 0, 0, nullptr), file);
  ASSERT_EQ(driver.faceCache.count(FontKey{path, 0}), 1u);
}

TEST(FontLookup, FamiliesThroughTheOSService) {
  LibTTFFontDriver driver("", ZUDORI_TEST_FONTS);
  // A family takes two steps: the alias cache leads from name and style to a file, and the face
  // cache from file and face index to the record. The style is in the alias key because bold and
  // regular are different files.
  LibTTFFontFile* bold = openFontByName(&driver, "Liberation Sans", 0, kStyleBold, nullptr);
  ASSERT_NE(bold, nullptr);
  EXPECT_EQ(baseName(bold->name), "LiberationSans-Bold.ttf");
  EXPECT_EQ(bold->osStyleOrTime, kStyleBold);
  EXPECT_EQ(bold->faceIndex, 0);
  const FontAlias& alias = driver.aliasCache.at(FontKey{"Liberation Sans", kStyleBold});
  EXPECT_EQ(alias.fileName, bold->name);
  // Stored under the file, not under the requested name.
  EXPECT_EQ(driver.faceCache.at(FontKey{bold->name, 0}).get(), bold);
  EXPECT_EQ(driver.faceCache.count(FontKey{"Liberation Sans", 0}), 0u);

  // Arial by its stand-in; a second name for the same font shares its record.
  LibTTFFontFile* regular = openFontByName(&driver, "Liberation Sans", 0, 0, nullptr);
  // Three names, the family, Arial and the PostScript name, must end at one record. Separate
  // records would open the same file several times.
  LibTTFFontFile* arial = openFontByName(&driver, "Arial", 0, 0, nullptr);
  ASSERT_NE(arial, nullptr);
  EXPECT_EQ(arial, regular);
  EXPECT_EQ(baseName(arial->name), "LiberationSans-Regular.ttf");
  LibTTFFontFile* byPostScript = openFontByName(&driver, "LiberationSans", 0, 0, nullptr);
  EXPECT_EQ(byPostScript, regular);

  // fontconfig would guess some font for these; the lookup finds none.
  EXPECT_EQ(openFontByName(&driver, "Nonexistent Family", 0, 0, nullptr), nullptr);
  EXPECT_EQ(openFontByName(&driver, "Helvetica", 0, kStyleBold, nullptr), nullptr);
  // A failure is stored too, as a record with a null face, under the requested name since there is
  // no file to name it by.
  ASSERT_EQ(driver.faceCache.count(FontKey{"Nonexistent Family", 0}), 1u);
  EXPECT_EQ(driver.faceCache.at(FontKey{"Nonexistent Family", 0})->face, nullptr);
}

TEST(FontLookup, AliasCacheAnswersTheSecondLookup) {
  LibTTFFontDriver driver("", ZUDORI_TEST_FONTS);
  LibTTFFontFile* first = openFontByName(&driver, "Liberation Mono", 0, 0, nullptr);
  ASSERT_NE(first, nullptr);
  // Point the alias at another opened file: an answer from the cache, not
  // from a new query, returns that file.
  const std::string other = kFonts + "DejaVuSans.ttf";
  LibTTFFontFile* dejaVu = openFontByName(&driver, other.c_str(), 0, 0, nullptr);
  ASSERT_NE(dejaVu, nullptr);
  driver.aliasCache[FontKey{"Liberation Mono", 0}] = FontAlias{other, 0};
  // The capitals reach the same alias, since keys ignore ASCII case. A new query would return the
  // Liberation Mono record instead.
  EXPECT_EQ(openFontByName(&driver, "LIBERATION MONO", 0, 0, nullptr), dejaVu);
  // Another style is another alias key.
  EXPECT_EQ(openFontByName(&driver, "Liberation Mono", 0, kStyleItalic, nullptr), first);
}

// Read at each call of fakeClock, so a test moves the lookup's time by assigning to it. The unit
// is seconds.
int64_t fakeNow = 1000000;
int64_t fakeClock() { return fakeNow; }

// The miss at 1000000 is recorded before the file is copied in, so the nulls that follow can come
// only from the record. It holds while the clock is less than 10 seconds away in either direction:
// offsets 0, 9 and -9 still fail, and at exactly 10 the folder is searched again.
TEST(FontLookup, FailuresAreRememberedForTenSeconds) {
  TempDir dir;
  LibTTFFontDriver driver("", dir.path.c_str());
  setFontLookupClock(fakeClock);
  EXPECT_EQ(openFontByName(&driver, "late.ttf", 0, 0, nullptr), nullptr);
  fs::copy_file(kFonts + "LiberationMono-Regular.ttf", dir.path + "late.ttf");
  for (int64_t offset : {0, 9, -9}) {
    fakeNow = 1000000 + offset;
    EXPECT_EQ(openFontByName(&driver, "late.ttf", 0, 0, nullptr), nullptr) << offset;
  }
  // Diagnostics ignore the record.
  EXPECT_EQ(diagnose(driver, "late.ttf"), "Successfully opened " + dir.path + "late.ttf\n");
  fakeNow = 1000000 + 10;
  LibTTFFontFile* file = openFontByName(&driver, "late.ttf", 0, 0, nullptr);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->name, dir.path + "late.ttf");
  // The record is replaced by the face; a moved-back clock changes nothing now.
  fakeNow = 0;
  EXPECT_EQ(openFontByName(&driver, "late.ttf", 0, 0, nullptr), file);
  // The clock serves every driver in the process, so a fake one left in place would freeze time
  // for later tests.
  setFontLookupClock(nullptr);
}

// FreeType gives negative indices a meaning of their own, as a query about the file and not a face
// to use, so they are refused before it is called. The refusal comes before the caches as well: no
// failure record is left behind, and the empty faceCache shows it.
TEST(FontLookup, NegativeFaceIndexFindsNothing) {
  LibTTFFontDriver driver("", ZUDORI_TEST_FONTS);
  const std::string path = kFonts + "LiberationSans-Regular.ttf";
  EXPECT_EQ(openFontByName(&driver, path.c_str(), -1, 0, nullptr), nullptr);
  EXPECT_EQ(openFontByName(&driver, "LiberationSans-Regular.ttf", -2, 0, nullptr), nullptr);
  EXPECT_EQ(openFontFile(&driver, path.c_str(), -1, nullptr), nullptr);
  // The report says why nothing was searched.
  EXPECT_EQ(diagnose(driver, (path + "|-1").c_str()), "Face index -1 refused for " + path + "\n");
  EXPECT_EQ(diagnose(driver, "LiberationSans-Regular.ttf", -1),
            "Face index -1 refused for LiberationSans-Regular.ttf\n");
  EXPECT_TRUE(driver.faceCache.empty());
  // An index past the int range is clamped, not wrapped to -1.
  EXPECT_EQ(diagnose(driver, (path + "|0xFFFFFFFF").c_str()),
            "Error loading " + path + "[FT err code = " +
                std::to_string(FT_Err_Invalid_Argument) + "]\n");
}

// The kind of file is checked before it is opened. Anything that is neither a regular file nor a
// folder reports EINVAL, and a folder reports EISDIR.
TEST(FontLookup, OnlyRegularFilesAreOpened) {
  TempDir dir;
  ASSERT_EQ(mkfifo((dir.path + "fifo.ttf").c_str(), 0600), 0);
  fs::create_directory(dir.path + "folder.ttf");
  LibTTFFontDriver driver("", dir.path.c_str());
  // Opening the FIFO would wait for a writer forever.
  EXPECT_EQ(openFontByName(&driver, "fifo.ttf", 0, 0, nullptr), nullptr);
  EXPECT_EQ(openFontByName(&driver, "folder.ttf", 0, 0, nullptr), nullptr);
  const std::string fifo = dir.path + "fifo.ttf";
  EXPECT_EQ(diagnose(driver, fifo.c_str()), notFound(fifo, EINVAL));
  // A directory is searched as one, not opened as a font.
  EXPECT_EQ(diagnose(driver, "folder.ttf"),
            notFound(dir.path + "folder.ttf", EISDIR) +
                notFound(dir.path + "folder.ttf/folder.ttf", ENOENT) +
                "Failed to open as OS font\n");
  // A link to a font is a regular file.
  fs::create_symlink(kFonts + "LiberationMono-Regular.ttf", dir.path + "link.ttf");
  EXPECT_NE(openFontByName(&driver, "link.ttf", 0, 0, nullptr), nullptr);
}

// The search folder itself is depth 0, so a file in 1/2/3/4/5 is still reached and one in 5/6 is
// not. The limit bounds the time spent in a large tree, and skipping linked folders keeps a link
// to a parent from causing a loop.
TEST(FontLookup, DirectoriesAreSearchedFiveLevelsDeep) {
  TempDir dir;
  const std::string five = dir.path + "1/2/3/4/5/";
  fs::create_directories(five + "6");
  fs::copy_file(kFonts + "LiberationMono-Regular.ttf", five + "deep.ttf");
  fs::copy_file(kFonts + "LiberationMono-Regular.ttf", five + "6/deeper.ttf");
  // Linked directories are not followed.
  fs::create_directory_symlink(ZUDORI_TEST_FONTS, dir.path + "linked");
  LibTTFFontDriver driver("", dir.path.c_str());
  LibTTFFontFile* deep = openFontByName(&driver, "deep.ttf", 0, 0, nullptr);
  ASSERT_NE(deep, nullptr);
  EXPECT_EQ(deep->name, five + "deep.ttf");
  EXPECT_EQ(openFontByName(&driver, "deeper.ttf", 0, 0, nullptr), nullptr);
  EXPECT_EQ(openFontByName(&driver, "LiberationSerif-Regular.ttf", 0, 0, nullptr), nullptr);

  std::string found;
  // With the limit raised to 6 the deeper file is found. The scan bypasses the caches and returns
  // a bare face, which the caller must close.
  FT_Face face = scanFontDirectory(&driver, dir.path, "deeper.ttf", 0, 6, found, nullptr);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(found, five + "6/deeper.ttf");
  FT_Done_Face(face);
  EXPECT_EQ(scanFontDirectory(&driver, dir.path, "deep.ttf", 0, 4, found, nullptr), nullptr);
  EXPECT_EQ(scanFontDirectory(&driver, dir.path + "missing/", "deep.ttf", 0, 5, found, nullptr),
            nullptr);
  // The path is written even when nothing opens: it holds the last file tried, which a report can
  // then name.
  EXPECT_EQ(found, dir.path + "missing/deep.ttf");
}

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FontLookup, ResourcesAreOpenedFromTheirBytes) {
  const std::string bytes = fileBytes(kFonts + "LiberationSerif-Regular.ttf");
  // A file that cannot be read gives an empty string, so this stops the test before an empty
  // resource is registered.
  ASSERT_GT(bytes.size(), 1000u);
  // Resources are registered without the "@/" that marks them in a font name.
  setResource("lookup_test_font", ByteBlock(static_cast<int32_t>(bytes.size()), bytes.data()));
  const char garbage[] = "not a font at all";
  setResource("lookup_test_bad", ByteBlock(sizeof garbage, garbage));
  LibTTFFontDriver driver("", ZUDORI_TEST_FONTS);

  LibTTFFontFile* file = openFontByName(&driver, "@/lookup_test_font", 0, 0, nullptr);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->name, "@/lookup_test_font");
  EXPECT_STREQ(file->face->family_name, "Liberation Serif");
  // The face has its own copy: the registered bytes may go.
  setResource("lookup_test_font", ByteBlock());
  // FreeType reads glyph data from memory only when a glyph is loaded, so rendering after the
  // removal would touch freed bytes if the face still pointed at the registered ones. The size
  // must be set before a glyph can load.
  ASSERT_EQ(FT_Set_Pixel_Sizes(file->face, 0, 16), 0);
  EXPECT_EQ(FT_Load_Char(file->face, 'g', FT_LOAD_RENDER), 0);

  EXPECT_EQ(openFontByName(&driver, "@/lookup_test_bad", 0, 0, nullptr), nullptr);
  // Registered bytes that are no font give the line of a file not found, while a name that is not
  // registered gives the resource error. The second report appears although the opened face is
  // still cached.
  EXPECT_EQ(diagnose(driver, "@/lookup_test_bad"), notFound("@/lookup_test_bad", ENOENT));
  EXPECT_EQ(diagnose(driver, "@/lookup_test_font"),
            "Error opening global resource @/lookup_test_font\n");
  setResource("lookup_test_bad", ByteBlock());
}

// A font whose only character map is Apple Roman gets that one selected.
TEST(FontLookup, FaceWithoutUnicodeMapTakesAppleRoman) {
  LibTTFFontDriver driver("", ZUDORI_TEST_FONTS);
  FT_Face original = nullptr;
  ASSERT_EQ(FT_New_Face(driver.library, (kFonts + "LiberationSans-Regular.ttf").c_str(), 0,
                        &original),
            0);
  const FT_UInt glyphA = FT_Get_Char_Index(original, 'A');
  ASSERT_GT(glyphA, 0u);
  // A format 0 map has one byte for each character, so the glyph number must fit in a byte.
  ASSERT_LT(glyphA, 256u);
  std::vector<SfntTable> tables;
  for (uint32_t tag : kOSFontTableTags) {
    SfntTable t;
    t.tag = tag;
    if (tag == sfntTag('c', 'm', 'a', 'p')) {
      // One subtable: platform 1 (Macintosh), encoding 0 (Roman), format 0.
      t.bytes = {0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 12, 0, 0, 1, 6, 0, 0};
      // The cmap header and its one record take 12 bytes. The subtable takes 262: 6 of header and
      // 256 glyph numbers, the same 262 as in its length bytes 1, 6. The glyph numbers therefore
      // start at 18, and 'A' (65) is byte 83.
      t.bytes.resize(12 + 262, 0);
      t.bytes[18 + 'A'] = static_cast<uint8_t>(glyphA);
    } else {
      FT_ULong length = 0;
      // With no buffer this call only returns the table's length. Tables the font lacks are left
      // out of the copy.
      if (FT_Load_Sfnt_Table(original, tag, 0, nullptr, &length) != 0 || length == 0) continue;
      t.bytes.resize(length);
      ASSERT_EQ(FT_Load_Sfnt_Table(original, tag, 0, t.bytes.data(), &length), 0);
    }
    tables.push_back(std::move(t));
  }
  FT_Done_Face(original);
  const std::vector<uint8_t> font = buildSfnt(tables);
  setResource("lookup_test_roman",
              ByteBlock(static_cast<int32_t>(font.size()), reinterpret_cast<const char*>(font.data())));
  FT_Face face = openFontFile(&driver, "@/lookup_test_roman", 0, nullptr);
  setResource("lookup_test_roman", ByteBlock());
  ASSERT_NE(face, nullptr);
  ASSERT_NE(face->charmap, nullptr);
  EXPECT_EQ(face->charmap->encoding, FT_ENCODING_APPLE_ROMAN);
  EXPECT_EQ(FT_Get_Char_Index(face, 'A'), glyphA);
  FT_Done_Face(face);
}

// rebuildOSFont makes a font file from the tables of an OS font, keeps the bytes in osFontData and
// registers them as a resource. Both requests lead to Liberation Sans, so they must give one name
// and one entry. The inner block ends the driver's life before the last check, and the name is
// kept outside it.
TEST(FontLookup, RebuiltFontsAreRegisteredAndShared) {
  std::string registered;
  {
    LibTTFFontDriver driver("", ZUDORI_TEST_FONTS);
    OSFont* sans = createOSFont("Liberation Sans", 0);
    OSFont* arial = createOSFont("Arial", 0);
    ASSERT_NE(sans, nullptr);
    ASSERT_NE(arial, nullptr);
    std::string first, second;
    FT_Face a = rebuildOSFont(&driver, sans, &first);
    ASSERT_NE(a, nullptr);
    FT_Face b = rebuildOSFont(&driver, arial, &second);
    ASSERT_NE(b, nullptr);
    // rfind from position 0 matches at the start alone, so this tests the prefix.
    EXPECT_EQ(first.rfind("@/_OSFont_", 0), 0u);
    EXPECT_EQ(second, first);
    EXPECT_EQ(driver.osFontData.size(), 1u);
    EXPECT_STREQ(a->family_name, "Liberation Sans");
    EXPECT_EQ(FT_Get_Char_Index(a, 'Q'), FT_Get_Char_Index(b, 'Q'));
    FT_Done_Face(a);
    FT_Done_Face(b);
    // The registered resource is the rebuilt file, and it opens by that name.
    const OSFontBytes& data = driver.osFontData.at(first);
    // The 2 skips "@/", since the resource table knows the bare name. The returned bytes are a
    // copy that the caller frees, and the length is compared first so that memcmp stays within
    // both blocks.
    const ByteBlock found = findResource(first.c_str() + 2);
    ASSERT_EQ(found.len, data.length);
    EXPECT_EQ(std::memcmp(found.data, data.bytes.get(), static_cast<size_t>(data.length)), 0);
    std::free(const_cast<char*>(found.data));
    LibTTFFontFile* file = openFontByName(&driver, first.c_str(), 0, 0, nullptr);
    ASSERT_NE(file, nullptr);
    EXPECT_STREQ(file->face->family_name, "Liberation Sans");
    // Another font is another file.
    OSFont* mono = createOSFont("Liberation Mono", 0);
    std::string third;
    FT_Face c = rebuildOSFont(&driver, mono, &third);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(third, first);
    // Faces from rebuildOSFont belong to the caller and are closed while driver.library still
    // exists.
    FT_Done_Face(c);
    releaseOSFont(mono);
    releaseOSFont(sans);
    releaseOSFont(arial);
    registered = first;
  }
  // The driver's bytes go with it, and so does their registration.
  const ByteBlock gone = findResource(registered.c_str() + 2);
  EXPECT_TRUE(gone.empty());
}

}  // namespace
}  // namespace zd
