// Font selection of the PDF device: faces whose file can be read are
// embedded, through the process-wide cache; the rest fall back to the
// standard fonts. The written documents are handed to pdffonts, pdftotext,
// ttx, qpdf and ghostscript.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "core/resources.h"
#include "vector/file_face.h"
#include "vector/font_bytes.h"
#include "vector/pdf_embedded_font.h"
#include "vector/pdf_font_cache.h"
#include "vector/pdf_test_support.h"
#include "vector/svg_test_support.h"

namespace zd::test {
namespace {

// Gives each test a directory of its own under the output root. It outlives the run, so tests must
// expect files from an earlier one. It may be called just from inside a test, as
// current_test_info() is null elsewhere.
std::string testDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string dir = std::string(ZUDORI_TEST_OUTPUT) + "/" + info->test_suite_name() + "." + info->name();
  std::filesystem::create_directories(dir);
  return dir;
}

// The rows of pdffonts' report for an embedded subset of the font named:
// six capitals and "+" before the name, then the type and "yes" for
// embedded, subset and ToUnicode.
int pdffontsRows(const std::string& report, const std::string& name, const std::string& type) {
  std::istringstream lines(report);
  std::string line;
  int rows = 0;
  while (std::getline(lines, line)) {
    const std::string l = squeezed(line);
    // The length check comes first so that index 6 exists and a character follows the "+".
    // Headings and fonts without a tag drop out here.
    if (l.size() < 8 || l[6] != '+') continue;
    bool tag = true;
    for (int i = 0; i < 6; ++i) tag = tag && l[static_cast<size_t>(i)] >= 'A' && l[static_cast<size_t>(i)] <= 'Z';
    // The space after the name makes it match whole, so "LiberationSans" does not also count
    // "LiberationSans-Bold".
    if (tag && l.compare(7, name.size() + 1, name + " ") == 0 &&
        l.find(" " + type + " Identity-H yes yes yes ") != std::string::npos)
      ++rows;
  }
  return rows;
}

// Time in seconds for the font cache, set by hand so that no test has to wait. It is a global
// because the clock is passed as a plain function, which cannot capture a variable.
int64_t fakeNow = 0;
int64_t fakeClock() { return fakeNow; }

TEST(PdfFontSelection, EmbeddedGlyphCodes) {
  PdfDevice d;
  FileFace face(fixtureFont("DejaVuSans.ttf"));
  LineOfGlyphs g(&face);
  // 'A', a character the font lacks, and one past U+FFFF whose low 16 bits
  // are 'A' again: neither may take glyph 36.
  g.add(U"A\u4E2D\U00010041");
  d->text(&g, 0, g.getGlyphCount(), 10, 20, 0xFF0000);
  // DejaVu's A is 1401 units of 2048 (684 thousandths): the layout's 7
  // pixels at 12 pixels are 583, so an adjustment of 101 follows it.
  EXPECT_EQ(d.content(), "q 1 0 0 rg BT 1 0 0 1 10 -20 Tm  /F0 12 Tf [<0024> 101 <00000000>] TJ ET Q ");
}

TEST(PdfFontSelection, CharactersPastFFFFCopyBackAsSurrogatePairs) {
  // A font mapping 'A' through its Windows Unicode map and U+1F600 through
  // its full-repertoire map.
  auto t = plainFontTables(10);
  // In format 4 a delta is added modulo 65536: 0x41 + 0xFFC4 gives glyph 5. In format 12 the third
  // number is the glyph of the first character, so U+1F600 is glyph 7. Both maps agree on 'A', so
  // it does not matter which one answers for it.
  replaceTable(t, sfntTag('c', 'm', 'a', 'p'),
               cmapTable({{0x00030001u, format4({{0x41, 0x41, 0xFFC4, 0}, {0xFFFF, 0xFFFF, 1, 0}})},
                          {0x0003000Au, format12({{0x41, 0x41, 5}, {0x1F600, 0x1F600, 7}})}}));
  const Bytes font = buildSfnt(t);
  setResource("surrogates.ttf", ByteBlock(static_cast<int32_t>(font.size()), reinterpret_cast<const char*>(font.data())));
  PdfDevice d;
  // The "@/" prefix names a resource set in memory instead of a file on disk.
  FileFace face("@/surrogates.ttf");
  LineOfGlyphs g(&face);
  g.add(U"A\U0001F600\U0001F601");
  d->text(&g, 0, g.getGlyphCount(), 10, 20, 0x000000);
  EXPECT_NE(d.content().find("[<0005"), std::string::npos) << d.content();
  // U+1F601 is not mapped: glyph 0, never the glyph of its low 16 bits.
  EXPECT_NE(d.content().find("<0007> -83 <0000>]"), std::string::npos) << d.content();
  const std::string doc = d.doc();
  // Resources are shared by the whole process, so this one is emptied, but not before the document
  // has been written.
  setResource("surrogates.ttf", ByteBlock());
  const std::string readable = readablePdf(doc, "PdfFontSelection.Surrogates.pdf");
  EXPECT_NE(readable.find("<0007> <D83DDE00>"), std::string::npos);
  EXPECT_NE(readable.find("<0005> <0041>"), std::string::npos);
  // This reads the file stored by readablePdf, so that call has to stay ahead of it.
  const std::string text = runTool("pdftotext '" + pdfOutputPath("PdfFontSelection.Surrogates.pdf") + "' -");
  EXPECT_NE(text.find("A\U0001F600"), std::string::npos) << text;
}

TEST(PdfFontSelection, SyntheticStylesAreTwoFontsOfOneFile) {
  PdfDevice d;
  const std::string file = fixtureFont("LiberationSans-Regular.ttf");
  FileFace regular(file), bold(file, pdf::kSyntheticBold), italic(file, pdf::kSyntheticItalic);
  // The regular face comes round a second time at the end. It must find its font again, which is
  // why four texts give three programs below.
  for (FileFace* f : {&regular, &bold, &italic, &regular}) {
    LineOfGlyphs g(f);
    g.add(U"Ab");
    d->text(&g, 0, 2, 0, 0, 0x000000);
  }
  const std::string c = d.content();
  EXPECT_NE(c.find("BT 1 0 0 1 0 0 Tm  /F0 12 Tf"), std::string::npos) << c;
  // Rendering mode 2 fills and also strokes the outlines, which thickens the regular glyphs into a
  // bold.
  EXPECT_NE(c.find("BT 1 0 0 1 0 0 Tm 2 Tr /F1 12 Tf"), std::string::npos) << c;
  // The 0.25 in the text matrix shifts points right by a quarter of their height, which slants
  // upright glyphs.
  EXPECT_NE(c.find("BT 1 0 0.25 1 0 0 Tm  /F2 12 Tf"), std::string::npos) << c;
  const std::string doc = d.doc();
  // Three subsets, each with its own program.
  size_t programs = 0;
  // Every embedded font has one descriptor with this key, so counting the key counts the programs.
  // The search resumes one character on, or it would find the same place forever.
  for (size_t at = doc.find("/FontFile2"); at != std::string::npos; at = doc.find("/FontFile2", at + 1)) ++programs;
  EXPECT_EQ(programs, 3u);
  const std::string path = pdfOutputPath("PdfFontSelection.SyntheticStyles.pdf");
  checkPdf(doc, "PdfFontSelection.SyntheticStyles.pdf");
  const std::string fonts = runTool("pdffonts '" + path + "'");
  // All three rows show the same font name, because a synthetic style changes how glyphs are drawn
  // and not the file they come from.
  EXPECT_EQ(pdffontsRows(fonts, "LiberationSans", "CID TrueType"), 3) << fonts;
}

TEST(PdfFontSelection, FileNamesKeepTheirCase) {
  const std::string dir = testDir();
  // The two names differ in case alone, so this needs a file system that tells them apart.
  // Otherwise the second copy would replace the first. Overwriting is allowed because the
  // directory remains from earlier runs.
  std::filesystem::copy_file(fixtureFont("LiberationMono-Regular.ttf"), dir + "/A.ttf",
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(fixtureFont("LiberationSerif-Regular.ttf"), dir + "/a.ttf",
                             std::filesystem::copy_options::overwrite_existing);
  PdfDevice d;
  FileFace upper(dir + "/A.ttf"), lower(dir + "/a.ttf");
  for (FileFace* f : {&upper, &lower}) {
    LineOfGlyphs g(f);
    g.add(U"x");
    d->text(&g, 0, 1, 0, 0, 0x000000);
  }
  const std::string doc = d.doc();
  // A cache key folded to one case would return the first font for both faces, and one of these
  // names would be absent.
  EXPECT_NE(doc.find("+LiberationMono "), std::string::npos);
  EXPECT_NE(doc.find("+LiberationSerif "), std::string::npos);
}

TEST(PdfFontSelection, FailedLoadsAreRetriedAfterTenSeconds) {
  const std::string path = testDir() + "/late.ttf";
  // A copy left by an earlier run would make the first load succeed, and copy_file below would
  // refuse to replace it.
  std::filesystem::remove(path);
  fakeNow = 5000;
  pdf::setPdfFontCacheClock(fakeClock);
  // Each call uses a new device, so what carries over from one call to the next is the
  // process-wide cache. The result tells which font the document got: a Type0 font means embedded,
  // Helvetica means the fallback.
  const auto baseFont = [&] {
    PdfDevice d;
    FileFace face(path);
    LineOfGlyphs g(&face);
    g.add(U"A");
    d->text(&g, 0, 1, 0, 0, 0x000000);
    const std::string doc = d.doc();
    return doc.find("/Subtype/Type0") != std::string::npos ? "embedded"
           : doc.find("/BaseFont /Helvetica ") != std::string::npos ? "standard" : "none";
  };
  EXPECT_STREQ(baseFont(), "standard");
  std::filesystem::copy_file(fixtureFont("LiberationSans-Bold.ttf"), path);
  // The load failed at 5000. At 5009 nine seconds have passed and the failure still holds although
  // the file now exists. At 5010 the ten seconds are full and the file is tried again.
  fakeNow = 5009;
  EXPECT_STREQ(baseFont(), "standard");  // no second attempt within 10 seconds
  fakeNow = 5010;
  EXPECT_STREQ(baseFont(), "embedded");
  // Loaded once: removing the file changes nothing.
  std::filesystem::remove(path);
  fakeNow = 9000;
  EXPECT_STREQ(baseFont(), "embedded");
  // The clock belongs to the whole process, so later tests would run on the frozen time if it were
  // not reset.
  pdf::setPdfFontCacheClock(nullptr);
}

TEST(PdfFontSelection, UnusableFilesFallBackToStandardFonts) {
  const std::string dir = testDir();
  const std::string truncated = dir + "/truncated.ttf";
  {
    const std::string bytes = readBytes(fixtureFont("DejaVuSans.ttf"));
    // The first 300 bytes keep a genuine start of file while nearly all the table data is gone, so
    // the failure has to be noticed after the file was opened.
    writeBytes(truncated, bytes.substr(0, 300));
  }
  // A cut file, a directory, a path that does not exist and no name at all. None of them may stop
  // the document from being written.
  const std::string cases[] = {truncated, dir, dir + "/missing.ttf", ""};
  for (const std::string& file : cases) {
    PdfDevice d;
    // Bold is asked for so that the fallback can be seen to keep the style: the result must be
    // Helvetica-Bold, not plain Helvetica.
    FileFace face(file, pdf::kSyntheticBold);
    LineOfGlyphs g(&face);
    g.add(U"Q");
    d->text(&g, 0, 1, 0, 0, 0x000000);
    const std::string doc = d.doc();
    EXPECT_NE(doc.find("/BaseFont /Helvetica-Bold "), std::string::npos) << file;
  }
}

TEST(PdfFontSelection, ToolsReadTheEmbeddedFonts) {
  PdfDevice d(600, 200);
  FileFace sans(fixtureFont("DejaVuSans.ttf"), 0, 16), serif(fixtureFont("LiberationSerif-Regular.ttf"), 0, 16);
  LineOfGlyphs a(&sans);
  // Latin and Greek letters in one line show that text is carried by glyph numbers and the
  // ToUnicode map, not by a one-byte encoding.
  a.add(U"Caf\u00E9 \u03A9\u03BC\u03AD\u03B3\u03B1");
  d->text(&a, 0, a.getGlyphCount(), 20, 40, 0x000000);
  LineOfGlyphs b(&serif);
  b.add(U"Serif text");
  d->text(&b, 0, b.getGlyphCount(), 20, 100, 0x203080);
  const std::string doc = d.doc();
  const std::string name = "PdfFontSelection.Tools.pdf";
  // Besides checking the document this leaves it on disk, where all the tools below read it.
  checkPdf(doc, name);
  const std::string path = pdfOutputPath(name);
  const std::string fonts = runTool("pdffonts '" + path + "'");
  EXPECT_EQ(pdffontsRows(fonts, "DejaVuSans", "CID TrueType"), 1) << fonts;
  EXPECT_EQ(pdffontsRows(fonts, "LiberationSerif", "CID TrueType"), 1) << fonts;
  const std::string text = runTool("pdftotext '" + path + "' -");
  EXPECT_NE(text.find("Caf\u00E9 \u03A9\u03BC\u03AD\u03B3\u03B1"), std::string::npos) << text;
  // Every glyph sits where the layout put it (7 pixels apart), so the narrow
  // letters of this line stand apart and may be read as words of their own.
  std::string joined = text;
  joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
  EXPECT_NE(joined.find("Seriftext"), std::string::npos) << text;
  // The first font program read by ttx.
  const size_t at = doc.find("/FontFile2 ");
  // The position is used as a pointer offset next, so a document without a font program must end
  // the test here.
  ASSERT_NE(at, std::string::npos);
  // "/FontFile2 " has 11 characters, so the object number starts right after it, and atoi stops at
  // the space that follows.
  const std::string object = std::to_string(std::atoi(doc.c_str() + at + 11));
  const std::string program = path + ".ttf";
  int status = -1;
  // The filtered data is the stream after decompression, which for /FontFile2 is a complete
  // TrueType file that ttx can open by itself.
  runTool("qpdf --show-object=" + object + " --filtered-stream-data '" + path + "' > '" + program + "'", &status);
  EXPECT_EQ(status, 0);
  const std::string ttx = runTool("ttx -q -o - '" + program + "'", &status);
  EXPECT_EQ(status, 0) << ttx.substr(0, 2000);
  // Reaching the outline table in the dump shows that the subset still has its glyphs in a form an
  // independent reader accepts.
  EXPECT_NE(ttx.find("<glyf>"), std::string::npos);
  EXPECT_EQ(ttx.find("ERROR"), std::string::npos) << ttx.substr(0, 2000);
}

TEST(PdfFontSelection, CffFontsAreCidKeyedType0C) {
  PdfDevice d(500, 120);
  FileFace face(fixtureFont("FreeSans.otf"), 0, 16);
  LineOfGlyphs g(&face);
  g.add(U"Sphinx éΩ");
  d->text(&g, 0, g.getGlyphCount(), 20, 40, 0x000000);
  // The same file in a synthetic style, so that CFF fonts too are shown to give one subset for
  // each style: two rows in the pdffonts report.
  FileFace italic(fixtureFont("FreeSans.otf"), pdf::kSyntheticItalic, 16);
  LineOfGlyphs h(&italic);
  h.add(U"slanted");
  d->text(&h, 0, h.getGlyphCount(), 20, 80, 0x000000);
  const std::string doc = d.doc();
  // CFF outlines need a CIDFontType0 font with the program under /FontFile3. /FontFile2 is for
  // TrueType, so it must not occur anywhere.
  EXPECT_NE(doc.find("/Subtype/CIDFontType0 "), std::string::npos);
  EXPECT_NE(doc.find("/Subtype/CIDFontType0C"), std::string::npos);
  EXPECT_NE(doc.find("/FontFile3 "), std::string::npos);
  EXPECT_EQ(doc.find("/FontFile2 "), std::string::npos);
  EXPECT_EQ(doc.compare(0, 9, "%PDF-1.4\n"), 0);
  const std::string name = "PdfFontSelection.Cff.pdf";
  checkPdf(doc, name);
  const std::string path = pdfOutputPath(name);
  const std::string fonts = runTool("pdffonts '" + path + "'");
  EXPECT_EQ(pdffontsRows(fonts, "FreeSans", "CID Type 0C"), 2) << fonts;
  const std::string text = runTool("pdftotext '" + path + "' -");
  std::string joined = text;
  // The layout's even spacing can make pdftotext see gaps between narrow letters, so spaces are
  // removed before comparing.
  joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
  EXPECT_NE(joined.find("Sphinx\u00E9\u03A9"), std::string::npos) << text;
  EXPECT_NE(joined.find("slanted"), std::string::npos) << text;
  // Poppler draws the program without a word about it.
  int status = -1;
  const std::string render = runTool("pdftoppm -r 36 -png '" + path + "' '" + path + "'", &status);
  EXPECT_EQ(status, 0);
  // Leaving out the first letter finds both "Error" and "error". The exit status alone would not
  // do, as a renderer can report a bad font and still finish.
  EXPECT_EQ(render.find("rror"), std::string::npos) << render;
}

TEST(PdfFontSelection, ProgramsAreKeptPerGlyphSet) {
  // Documents of the same glyphs share one kept program; other glyphs get
  // their own. Five sets: more than the file keeps, so the first is made
  // again at the end and must still be the same bytes.
  const std::string file = fixtureFont("LiberationSans-Italic.ttf");
  // Writes a whole document for the text and cuts out its font program, from /Length1 to the end
  // of the stream. The object number lies before the cut, so the comparison covers just the font's
  // own dictionary and bytes.
  const auto program = [&](const std::u32string& text) {
    PdfDevice d;
    FileFace face(file);
    LineOfGlyphs g(&face);
    g.add(text);
    d->text(&g, 0, g.getGlyphCount(), 0, 20, 0x000000);
    const std::string doc = d.doc();
    const size_t from = doc.find("/Length1");
    return from == std::string::npos ? std::string() : doc.substr(from, doc.find("endstream", from) - from);
  };
  const std::string first = program(U"Ab");
  // Without this check two failed lookups would both be empty and count as equal.
  ASSERT_FALSE(first.empty());
  // The same two glyphs in the other order are the same set, so the order of the text must not
  // reach the program.
  EXPECT_EQ(program(U"bA"), first);
  EXPECT_NE(program(U"Ac"), first);
  for (const std::u32string t : {U"x", U"y", U"z", U"w"}) EXPECT_NE(program(t), first);
  // After the sets in between, this has to match byte for byte, whether the program was still kept
  // or built anew. Subsetting therefore must not depend on anything but the font and its glyphs.
  EXPECT_EQ(program(U"Ab"), first);
}

TEST(PdfFontSelection, DamagedCffTablesGiveADescriptorWithoutProgram) {
  const std::string source = readBytes(fixtureFont("FreeSans.otf"));
  // The good file is parsed once to find where its CFF table starts, so the damage below goes to
  // exact bytes and leaves the rest of the font valid.
  auto parsed = pdf::parsePdfFontFile(Bytes(source.begin(), source.end()), 0);
  ASSERT_TRUE(parsed);
  const pdf::FontTable* cff = pdf::findTable(*parsed, pdf::fontTag("CFF "));
  ASSERT_TRUE(cff);
  const size_t at = cff->offset;
  // Byte 2 of the CFF header is the header's size, and the name index begins right after the
  // header. The cast keeps a value above 127 from turning negative where char is signed.
  const size_t nameIndex = at + static_cast<uint8_t>(source[at + 2]);
  // An index starts with a two-byte count, so its offset size is at +2 and must be 1 to 4. The
  // values 0 and 5 lie just outside on either side. A header size of 255 sends the reader to a
  // wrong place for the name index.
  const struct {
    const char* what;
    size_t offset;
    char value;
  } cases[] = {{"offSize0", nameIndex + 2, 0}, {"offSize5", nameIndex + 2, 5}, {"hdrSize", at + 2, '\xFF'}};
  for (const auto& c : cases) {
    std::string bytes = source;
    bytes[c.offset] = c.value;
    // Each case has its own resource name. The font cache lasts for the whole process, so a shared
    // name could bring back the font of an earlier case.
    const std::string resource = std::string("damaged_cff_") + c.what;
    setResource(resource.c_str(), ByteBlock(static_cast<int32_t>(bytes.size()), bytes.data()));
    PdfDevice d;
    FileFace face("@/" + resource);
    LineOfGlyphs g(&face);
    g.add(U"Damaged");
    d->text(&g, 0, g.getGlyphCount(), 0, 20, 0x000000);
    const std::string doc = d.doc();
    // Emptied once the document is complete and ahead of the checks, so the damaged data does not
    // stay behind for other tests.
    setResource(resource.c_str(), ByteBlock());
    // The name has no subset tag because no program goes with it, the same rule as for fonts that
    // forbid embedding.
    EXPECT_NE(doc.find("/Type/FontDescriptor /FontName /FreeSans "), std::string::npos) << c.what;
    EXPECT_EQ(doc.find("/FontFile3"), std::string::npos) << c.what;
    // The document must still be valid for the outside tools. The case name in the file name keeps
    // all three results apart on disk.
    checkPdf(doc, std::string("PdfFontSelection.DamagedCff.") + c.what + ".pdf");
  }
}

}  // namespace
}  // namespace zd::test
