// CFF subsets: the INDEX and DICT codec as byte layouts, the rebuilt table's
// structure on small hand-made fonts, damaged tables (no subset), and a real
// OpenType font whose subsets fontTools and ttx must read back with the kept
// glyphs drawing as in the source.
#include "vector/cff_subset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "vector/cff_subset_fixture.h"

namespace zd {
namespace {

using test::CffBytes;
using test::CffFixtureOptions;
using test::makeCffFixture;

// -- helpers -----------------------------------------------------------------

std::string cffOutputPath(const std::string& name) {
  // GoogleTest reports a current test only while one is running, so this works inside a test body
  // and not in a static initialiser. The suite and test names in the path keep tests from
  // overwriting each other's files; within one test the caller's name must do that.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(ZUDORI_TEST_OUTPUT) + "/" + info->test_suite_name() + "." + info->name() + "." + name;
}

// Binary mode keeps the bytes as they are on platforms that translate line ends.
void writeBytes(const std::string& path, const CffBytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty vector rather than an error, so callers that need
// the content check its size.
CffBytes readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies the piece, so the result can be compared or kept after the table it came from is gone.
CffBytes bytesOf(const CffPiece& piece) { return {piece.bytes(), piece.bytes() + piece.size()}; }

// n bytes of table from offset (fewer where it ends).
CffBytes bytesAt(const CffBytes& table, int64_t offset, size_t n) {
  // Both ends are clamped to the table, so a wrong offset gives a short or empty result and a
  // failed comparison instead of a read past the end. A negative offset turns into a huge size_t
  // and clamps to the end too.
  const auto from = std::min(static_cast<size_t>(offset), table.size());
  return {table.begin() + static_cast<long>(from), table.begin() + static_cast<long>(std::min(from + n, table.size()))};
}

// The map has one entry for each 16-bit glyph id, and -1 marks a glyph as unused. Glyph 0 need not
// be listed: the tests expect it to be kept even for an empty list.
std::vector<int32_t> usedOnly(std::initializer_list<int32_t> glyphs) {
  std::vector<int32_t> used(65536, -1);
  for (const int32_t g : glyphs) used[static_cast<size_t>(g)] = 0x41;
  return used;
}

// The operators of a DICT written by the library (integers in the five-byte
// form), in order.
std::vector<int32_t> cffOperators(const CffBytes& dict) {
  // Operands are skipped by their prefix and whatever is left counts as an operator. The short
  // integer forms (28 and 32 to 254) would be taken for operators here, so a DICT from the fixture
  // must not be passed in.
  std::vector<int32_t> ops;
  for (size_t i = 0; i < dict.size();) {
    if (dict[i] == 29) {
      // The prefix and four value bytes.
      i += 5;
    } else if (dict[i] == 30) {
      // For 30 1A 25 FF the loop passes 1A and 25, stops on FF, and the step after it lands on the
      // operator. Either half of a byte can hold the end nibble.
      ++i;  // past the prefix, then past the byte with the end nibble
      while (i < dict.size() && (dict[i] & 0xF) != 0xF && (dict[i] >> 4) != 0xF) ++i;
      ++i;
    } else if (dict[i] == 12) {
      // Two-byte operators are numbered 3072 (12 * 256) plus the second byte, so 12 30 becomes
      // 3102. A DICT cut after the 12 throws from at() instead of reading on.
      ops.push_back(3072 + dict.at(i + 1));
      i += 2;
    } else {
      ops.push_back(dict[i]);
      i += 1;
    }
  }
  return ops;
}

// The subset's structures, read back with the library's INDEX and DICT
// readers (whose byte layouts the codec tests fix).
struct CffView {
  // A view of the caller's vector, which therefore has to outlive the CffView.
  std::span<const uint8_t> table;
  CffIndex names, strings, charStrings;
  CffDict top;
  std::vector<uint8_t> topDictBytes;
  // The offset of the first byte behind the Top DICT INDEX. Nothing the Top DICT points to may
  // start before it.
  size_t afterTopIndex = 0;
};

// Each value() throws when the structure cannot be read, which GoogleTest reports as a failure of
// the running test, so callers need no check of their own.
CffView viewCff(const CffBytes& table) {
  CffView v;
  v.table = table;
  const std::span<const uint8_t> all(table);
  // The Name INDEX starts at hdrSize, the third header byte, and not at a fixed 4.
  const uint32_t hdr = table.at(2);
  v.names = parseCffIndex(all.subspan(hdr)).value();
  // CFF stores no offsets for the Name, Top DICT and String INDEXes. They follow each other
  // directly, so each one has to be measured to find the next.
  const size_t topAt = hdr + cffIndexSize(all.subspan(hdr)).value();
  const CffIndex top = parseCffIndex(all.subspan(topAt)).value();
  // The bytes are stored in the view before they are parsed, because real operands point into the
  // bytes they were read from. Moving the view keeps the vector's buffer and so these pointers; a
  // copy of the view would still point into the first one's buffer.
  v.topDictBytes = bytesOf(top.at(0));
  v.top = parseCffDict(v.topDictBytes).value();
  v.afterTopIndex = topAt + cffIndexSize(all.subspan(topAt)).value();
  v.strings = parseCffIndex(all.subspan(v.afterTopIndex)).value();
  // The CharStrings offset counts from the start of the table, not from the end of the header or
  // the Top DICT.
  v.charStrings = parseCffIndex(all.subspan(static_cast<size_t>(cffDictInt(v.top, kCffCharStrings)))).value();
  return v;
}

// A Python 3 that has fontTools (install-deps installs python3-fonttools
// for the system interpreter, which a pyenv or venv on PATH may not see).
std::string pythonWithFontTools() {
  // The system interpreter is tried first, then whatever PATH finds. An empty result means that
  // neither can import fontTools.
  for (const char* python : {"/usr/bin/python3", "python3"}) {
    const std::string probe = std::string(python) + " -c 'import fontTools' >/dev/null 2>&1";
    // The shell's status is 0 only if the import worked; a missing interpreter fails the same way
    // as a missing module.
    if (std::system(probe.c_str()) == 0) return python;
  }
  return {};
}

// fontTools reads source and subset; see cff_subset_check.py.
void expectFontToolsAgrees(const CffBytes& source, const CffBytes& subset, const std::string& kept,
                           const std::string& form, const std::string& suffix) {
  const std::string python = pythonWithFontTools();
  // A failed ASSERT leaves only this helper, so the calling test runs on after it.
  ASSERT_FALSE(python.empty()) << "fontTools is missing (scripts/install-deps.sh installs it)";
  // The suffix separates the files of several calls in one test, such as one for each subset form.
  // The FreeSans test also relies on the name "subset" plus suffix to find the wrapped font again.
  const std::string sourcePath = cffOutputPath("source" + suffix);
  const std::string subsetPath = cffOutputPath("subset" + suffix);
  writeBytes(sourcePath, source);
  writeBytes(subsetPath, subset);
  const std::string script = std::string(ZUDORI_TEST_FIXTURES) + "/../vector/cff_subset_check.py";
  const std::string log = cffOutputPath("check" + suffix + ".log");
  // Paths and the glyph list are quoted for the shell; form is a single plain word. Both output
  // streams go to the log, so that the script's complaint can be shown below.
  const std::string command = python + " '" + script + "' '" + sourcePath + "' '" + subsetPath + "' '" + kept +
                              "' " + form + " >'" + log + "' 2>&1";
  const int status = std::system(command.c_str());
  const CffBytes text = readBytes(log);
  EXPECT_EQ(status, 0) << std::string(text.begin(), text.end());
}

// -- INDEX -----------------------------------------------------------------

TEST(CffIndexTest, WritesTheSmallestOffSizeThatHoldsTheLastOffset) {
  // The cases sit on both sides of each step: 254 bytes end at offset 255 and still fit offSize 1,
  // while 255 bytes end at 256 and need 2.
  struct Case {
    size_t elementBytes;
    uint8_t offSize;
  };
  // last offset = 1 + bytes: 255 fits one byte, 256 needs two, 65536 three.
  for (const Case c : {Case{254, 1}, Case{255, 2}, Case{65534, 2}, Case{65535, 3}}) {
    CffIndex index(1);
    const CffBytes element(c.elementBytes, 0xAB);
    // The index entry only points at element, which has to stay alive until the INDEX is written.
    index[0].length = static_cast<uint32_t>(element.size());
    index[0].data = element.data();
    CffBytes out;
    writeCffIndex(index, out);
    // Two count bytes, one offSize byte, two offsets (one more than there are elements) and the
    // data. For 254 bytes that is 3 + 2 + 254 = 259.
    ASSERT_EQ(out.size(), 3 + 2u * c.offSize + c.elementBytes) << c.elementBytes;
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 1);
    EXPECT_EQ(out[2], c.offSize) << c.elementBytes;
    uint32_t last = 0;
    // The last offset is the second of the two, so it starts at byte 3 + offSize. With 255 bytes
    // of data, bytes 5 and 6 hold 1 and 0, which is 256.
    for (int i = 0; i < c.offSize; ++i) last = last << 8 | out[3u + c.offSize + i];
    EXPECT_EQ(last, c.elementBytes + 1);
    // Read back, it is the same element.
    const auto back = parseCffIndex(out);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 1u);
    EXPECT_EQ(bytesOf((*back)[0]), element);
  }
  // An empty INDEX is its count alone, with neither an offSize nor an offset.
  CffBytes empty;
  writeCffIndex({}, empty);
  EXPECT_EQ(empty, (CffBytes{0, 0}));
}

TEST(CffIndexTest, ReadsElementsAndRejectsDamagedIndexes) {
  struct Case {
    const char* what;
    CffBytes bytes;
    std::optional<uint32_t> size;  // none: rejected
    size_t count;
  };
  // The size is 3 + (count + 1) * offSize + data, so the first case gives 3 + 3 + 3 = 9. A count
  // of 0 gives 2 and leaves the byte behind it alone. In the damaged cases, count 3 needs four
  // offsets where only two follow, a last offset of 5 claims four data bytes where there are two,
  // and 65535 elements would need 262144 bytes of offsets.
  const std::vector<Case> cases = {
      {"two elements", {0, 2, 1, 1, 3, 4, 'a', 'b', 'c'}, 9, 2},
      {"offSize 2", {0, 1, 2, 0, 1, 0, 3, 'x', 'y'}, 9, 1},
      {"offSize 4", {0, 1, 4, 0, 0, 0, 1, 0, 0, 0, 2, 'z'}, 12, 1},
      {"empty element", {0, 2, 1, 1, 1, 2, 'q'}, 7, 2},
      {"count 0", {0, 0, 0xEE}, 2, 0},
      {"offSize 0", {0, 1, 0, 1, 2, 'a'}, std::nullopt, 0},
      {"offSize 5", {0, 1, 5, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 'a'}, std::nullopt, 0},
      {"descending offsets", {0, 2, 1, 1, 3, 2, 'a', 'b'}, std::nullopt, 0},
      {"first offset 0", {0, 1, 1, 0, 1, 'a'}, std::nullopt, 0},
      {"data past the end", {0, 1, 1, 1, 5, 'a', 'b'}, std::nullopt, 0},
      {"offsets past the end", {0, 3, 1, 1, 2}, std::nullopt, 0},
      {"no offSize", {0, 1}, std::nullopt, 0},
      {"one byte", {0}, std::nullopt, 0},
      {"count 65535 in a few bytes", {0xFF, 0xFF, 4, 0, 0, 0, 1}, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    // cffIndexSize and parseCffIndex must accept the same inputs, because a reader steps over an
    // INDEX by the one and reads its elements by the other.
    EXPECT_EQ(cffIndexSize(c.bytes), c.size) << c.what;
    const auto index = parseCffIndex(c.bytes);
    EXPECT_EQ(index.has_value(), c.size.has_value()) << c.what;
    if (index) {
      EXPECT_EQ(index->size(), c.count) << c.what;
    }
  }
  // The offsets 1, 3 and 4 count from the byte before the data, which gives lengths 2 and 1.
  const auto two = parseCffIndex(cases[0].bytes);
  EXPECT_EQ(bytesOf((*two)[0]), (CffBytes{'a', 'b'}));
  EXPECT_EQ(bytesOf((*two)[1]), (CffBytes{'c'}));
}

// -- DICT ------------------------------------------------------------------

TEST(CffDictTest, ReadsEveryOperandForm) {
  // The key is the operator plus 65536 times the position of the operand, counted from 0. The
  // third operand of 12 30 is thus found at 2 * 65536 + 3102.
  struct Case {
    const char* what;
    CffBytes bytes;
    int32_t key;
    int32_t value;
  };
  // The two-byte forms cover 108 to 1131 and their negatives: 250 255 is (250 - 247) * 256 + 255 +
  // 108 = 1131. The 28 form is sign-extended from 16 bits. In the last two cases the second use of
  // operator 18 has one operand (11), so it replaces the first operand and leaves the 2 at the
  // second position.
  const std::vector<Case> cases = {
      {"one byte 100", {239, 17}, 17, 100},
      {"one byte -107", {32, 17}, 17, -107},
      {"247 form", {247, 0, 17}, 17, 108},
      {"250 form", {250, 255, 17}, 17, 1131},
      {"251 form", {251, 0, 17}, 17, -108},
      {"254 form", {254, 255, 17}, 17, -1131},
      {"28 form", {28, 0x80, 0x00, 17}, 17, -32768},
      {"29 form", {29, 0x7F, 0xFF, 0xFF, 0xFF, 17}, 17, INT32_MAX},
      {"second operand", {139, 140, 18}, 65536 + 18, 1},
      {"two-byte operator", {139, 140, 141, 12, 30}, 2 * 65536 + 3102, 2},
      {"operator 12 255", {140, 12, 255}, 3072 + 255, 1},
      {"last occurrence wins", {140, 141, 18, 150, 18}, 18, 11},
      {"earlier operands stay", {140, 141, 18, 150, 18}, 65536 + 18, 2},
  };
  for (const Case& c : cases) {
    const auto dict = parseCffDict(c.bytes);
    ASSERT_TRUE(dict) << c.what;
    ASSERT_TRUE(dict->contains(c.key)) << c.what;
    EXPECT_EQ(cffDictInt(*dict, c.key), c.value) << c.what;
  }
  // A real: its value counts its bytes after the prefix, up to the end nibble.
  const CffBytes real{30, 0x1A, 0x25, 0xFF, 12, 9};
  const auto dict = parseCffDict(real);
  ASSERT_TRUE(dict);
  const CffOperand& operand = dict->at(3072 + 9);
  // The bytes 1A, 25 and FF make three. For a real, value is this length and not the number, so a
  // reader has to look at real first.
  EXPECT_EQ(operand.value, 3);
  // The operand points into the parsed bytes instead of copying them. A CffDict that holds reals
  // is therefore usable only as long as those bytes live.
  EXPECT_EQ(operand.real, real.data() + 1);
  // An operator with nothing on the stack stores nothing.
  EXPECT_TRUE(parseCffDict(CffBytes{17})->empty());
}

TEST(CffDictTest, RejectsOperandsPastTheDictAndLongStacks) {
  // 48 operands are the most that a DICT operator may have. Each 139 is the operand 0, and the 7
  // at the end is the operator that takes them.
  CffBytes fortyEight(48, 139), fortyNine(49, 139), hundred(100, 139);
  fortyEight.push_back(7), fortyNine.push_back(7), hundred.push_back(7);
  EXPECT_TRUE(parseCffDict(fortyEight));
  EXPECT_FALSE(parseCffDict(fortyNine));
  EXPECT_FALSE(parseCffDict(hundred));
  // Each entry stops before its last operand or operator is complete: 28 needs two more bytes, 29
  // four, 247 and 254 one, and 12 its second byte.
  const std::vector<std::pair<const char*, CffBytes>> bad = {
      {"unterminated real", {30, 0x12, 0x34}},
      {"real cut before its end byte", {30}},
      {"cut 28", {28, 1}},
      {"cut 29", {29, 0, 0, 0}},
      {"cut 247", {247}},
      {"cut 254", {254}},
      {"cut two-byte operator", {139, 12}},
  };
  for (const auto& [what, bytes] : bad) EXPECT_FALSE(parseCffDict(bytes)) << what;
  // The real's end must lie inside the DICT's own bytes, not after them.
  const CffBytes longer{30, 0x12, 0x3F, 17};
  // The closing byte 3F lies in the buffer but just outside the span, so a scan bounded by the
  // buffer instead of the span would wrongly accept this.
  EXPECT_FALSE(parseCffDict(std::span(longer).first(2)));
  // With 3F inside, the DICT is complete. An operand at the end without an operator is no error.
  EXPECT_TRUE(parseCffDict(std::span(longer).first(3)));
}

TEST(CffDictTest, WritesIntegersInFiveBytesAndRealsAsTheyCame) {
  const CffBytes source{239, 17, 30, 0x1A, 0x25, 0xFF, 12, 9};
  const CffDict dict = parseCffDict(source).value();
  CffBytes out;
  // The source holds 100 as the single byte 239. It is written in the five-byte form, so an
  // integer's width does not depend on its value.
  writeCffDictOperator(dict, out, 17);
  EXPECT_EQ(out, (CffBytes{29, 0, 0, 0, 100, 17}));
  out.clear();
  writeCffDictOperator(dict, out, 3072 + 9);
  EXPECT_EQ(out, (CffBytes{30, 0x1A, 0x25, 0xFF, 12, 9}));
  out.clear();
  // An operator that the DICT does not hold writes nothing, not even the operator byte.
  writeCffDictOperator(dict, out, 18);
  EXPECT_TRUE(out.empty());

  // SyntheticBase and ROS first, then ascending, each operator once.
  const CffBytes cid{139, 17, 140, 141, 142, 12, 30, 143, 12, 20, 144, 5};
  out.clear();
  // The source order is 17, ROS, 12 20, 5, so the expected bytes show a real reordering. ROS keeps
  // its three operands in their own order.
  writeCffDict(parseCffDict(cid).value(), out);
  const CffBytes expected{29, 0, 0, 0, 4, 12, 20,                                       // SyntheticBase
                          29, 0, 0, 0, 1, 29, 0, 0, 0, 2, 29, 0, 0, 0, 3, 12, 30,     // ROS
                          29, 0, 0, 0, 5, 5,                                          // FontBBox
                          29, 0, 0, 0, 0, 17};                                        // CharStrings
  EXPECT_EQ(out, expected);
}

TEST(CffDictTest, RealsReadAsTruncatedIntegers) {
  struct Case {
    CffBytes nibbles;  // after the 30 prefix
    int32_t value;
  };
  // The nibble A is the decimal point, B an exponent, C a negative exponent and E a minus sign. E2
  // A5 FF thus reads as -2.5 and is cut towards zero to -2, not down to -3. Exponents beyond the
  // range of int32_t end at its limits instead of overflowing.
  const std::vector<Case> cases = {
      {{0x1A, 0x5F}, 1},                    // 1.5
      {{0xE2, 0xA5, 0xFF}, -2},             // -2.5
      {{0x1B, 0x3F}, 1000},                 // 1E3
      {{0x5C, 0x1F}, 0},                    // 5e-1
      {{0x1B, 0x99, 0xFF}, INT32_MAX},      // 1E99
      {{0xE1, 0xB9, 0x9F}, INT32_MIN},      // -1E99
      {{0x12, 0x3D, 0x45, 0xFF}, 123},      // 0xD ends the number too
      {{0xFF}, 0},                          // nothing
  };
  for (const Case& c : cases) {
    CffBytes bytes{30};
    bytes.insert(bytes.end(), c.nibbles.begin(), c.nibbles.end());
    // The operator gives the real a key; an operand without one is not stored.
    bytes.push_back(17);
    const auto dict = parseCffDict(bytes);
    ASSERT_TRUE(dict);
    EXPECT_EQ(cffDictInt(*dict, 17), c.value) << static_cast<int>(c.nibbles[0]);
  }
}

// -- subset of a name-keyed font ---------------------------------------------

TEST(CffSubsetTest, GlyphThreeOfFiveKeepsGlyphsZeroAndThree) {
  // Glyph 3 is the one that calls the local subroutine, so its charstring survives in a usable
  // form only if the subroutines come along.
  const auto fixture = makeCffFixture();
  const auto subset = buildCffSubset(fixture.bytes, usedOnly({3}), CffSubsetForm::Source);
  ASSERT_TRUE(subset);
  const CffView v = viewCff(*subset);
  // The number of glyphs does not shrink, so glyph ids stay valid. A dropped glyph becomes the
  // single byte 14 (endchar).
  ASSERT_EQ(v.charStrings.size(), 5u);
  for (size_t k = 0; k < 5; ++k) {
    const CffBytes expected = k == 0 || k == 3 ? fixture.charStrings[k] : CffBytes{14};
    EXPECT_EQ(bytesOf(v.charStrings[k]), expected) << k;
  }
  // charset: format 2, one range from 1 covering the other four glyphs.
  const auto charsetAt = static_cast<size_t>(cffDictInt(v.top, kCffCharset));
  // The last two bytes are nLeft, the glyphs after the first of the range: 1 + 3 covers glyphs 1
  // to 4, and glyph 0 is never listed in a charset. The source numbered glyph k as k + 1; here the
  // id equals the glyph's index.
  EXPECT_EQ(bytesAt(*subset, charsetAt, 5),
            (CffBytes{2, 0, 1, 0, 3}));
  // Identity-H needs no Encoding.
  EXPECT_FALSE(v.top.contains(kCffEncoding));
  // Every offset in the Top DICT points past it, inside the table.
  for (const int32_t key : {kCffCharset, kCffCharStrings, kCffPrivateOffset}) {
    EXPECT_GE(static_cast<size_t>(cffDictInt(v.top, key)), v.afterTopIndex) << key;
    EXPECT_LT(static_cast<size_t>(cffDictInt(v.top, key)), subset->size()) << key;
  }
  // The Private DICT is followed directly by its local subroutines, and its
  // Subrs operand is its own length.
  const int32_t privateSize = cffDictInt(v.top, kCffPrivate);
  // The Private operator takes the size first and the offset second, which is why the two have
  // separate keys.
  const int32_t privateAt = cffDictInt(v.top, kCffPrivateOffset);
  const CffDict priv =
      parseCffDict(std::span(*subset).subspan(static_cast<size_t>(privateAt), static_cast<size_t>(privateSize)))
          .value();
  // Subrs counts from the start of the Private DICT. The source's DICT has 19 bytes, but the 500
  // alone grows from two bytes to five in the subset, so the old operand cannot be copied.
  EXPECT_EQ(cffDictInt(priv, kCffSubrs), privateSize);
  EXPECT_EQ(cffDictInt(priv, 20), 500);
  // The INDEX is copied whole, used or not. The charstring names its subroutine by number (-107
  // plus the bias 107 is 0), so removing or moving entries would change what it calls.
  const CffBytes subrs = bytesAt(*subset, privateAt + privateSize, fixture.subrs.size());
  EXPECT_EQ(subrs, fixture.subrs);
  // The Private DICT's real BlueScale keeps its bytes.
  EXPECT_EQ(std::string(priv.at(3072 + 9).real, priv.at(3072 + 9).real + 5), "\x0A\x03\x96\x25\xFF");
  // The name and strings are the source's.
  EXPECT_EQ(bytesOf(v.names.at(0)), test::cffText("FixtureSans"));
  EXPECT_EQ(v.strings.size(), 1u);
  // The subroutines are the last structure, and no bytes are left over behind them.
  EXPECT_EQ(subset->size(), static_cast<size_t>(privateAt + privateSize) + fixture.subrs.size());
  expectFontToolsAgrees(fixture.bytes, *subset, "3", "same", ".cff");
}

// The CidKeyed form moves the Private DICT out of the Top DICT into a new Font DICT and adds ROS,
// CIDCount, FDSelect and FDArray. The charstrings of the kept glyphs are not touched.
TEST(CffSubsetTest, NameKeyedFontTurnsCidKeyed) {
  const auto fixture = makeCffFixture();
  const auto subset = buildCffSubset(fixture.bytes, usedOnly({1, 3}), CffSubsetForm::CidKeyed);
  ASSERT_TRUE(subset);
  const CffView v = viewCff(*subset);
  // ROS leads the Top DICT, once, naming the two strings added at the end
  // of the String INDEX.
  const CffBytes rosStart{29, 0, 0, 0x01, 0x88, 29, 0, 0, 0x01, 0x89, 29, 0, 0, 0, 0, 12, 30};
  ASSERT_GE(v.topDictBytes.size(), rosStart.size());
  // A font's own strings are numbered from 391, after the standard ones. The source has one, so
  // the added strings get 392 (0x188) and 393 (0x189). Three five-byte operands and a two-byte
  // operator make 17 bytes.
  EXPECT_EQ(CffBytes(v.topDictBytes.begin(), v.topDictBytes.begin() + 17), rosStart);  // SIDs 392, 393
  const std::vector<int32_t> ops = cffOperators(v.topDictBytes);
  EXPECT_EQ(std::count(ops.begin(), ops.end(), kCffRos), 1);
  ASSERT_EQ(v.strings.size(), 3u);
  EXPECT_EQ(bytesOf(v.strings[1]), test::cffText("Adobe"));
  EXPECT_EQ(bytesOf(v.strings[2]), test::cffText("Identity"));
  // The ids run from 0 to 4, so the count equals the number of glyphs.
  EXPECT_EQ(cffDictInt(v.top, kCffCidCount), 5);
  EXPECT_FALSE(v.top.contains(kCffPrivate));
  EXPECT_FALSE(v.top.contains(kCffEncoding));
  // FDSelect: every glyph in Font DICT 0.
  const auto fdSelectAt = static_cast<size_t>(cffDictInt(v.top, kCffFdSelect));
  // Format 3 with one range: first glyph 0, Font DICT 0, then the sentinel 5, which is the number
  // of glyphs and closes the range.
  EXPECT_EQ(bytesAt(*subset, fdSelectAt, 8),
            (CffBytes{3, 0, 1, 0, 0, 0, 0, 5}));
  // One Font DICT holding the Private DICT, its subroutines right behind.
  const CffIndex fdArray =
      parseCffIndex(std::span(*subset).subspan(static_cast<size_t>(cffDictInt(v.top, kCffFdArray)))).value();
  ASSERT_EQ(fdArray.size(), 1u);
  // The bytes parsed here are a temporary that ends with this statement. Only integer operands may
  // be read from fd afterwards, since a real would point into it.
  const CffDict fd = parseCffDict(bytesOf(fdArray[0])).value();
  const int32_t privateSize = cffDictInt(fd, kCffPrivate);
  const int32_t privateAt = cffDictInt(fd, kCffPrivateOffset);
  const CffDict priv =
      parseCffDict(std::span(*subset).subspan(static_cast<size_t>(privateAt), static_cast<size_t>(privateSize)))
          .value();
  EXPECT_EQ(cffDictInt(priv, kCffSubrs), privateSize);
  EXPECT_EQ(bytesOf(v.charStrings[3]), fixture.charStrings[3]);
  EXPECT_EQ(bytesOf(v.charStrings[2]), CffBytes{14});
  expectFontToolsAgrees(fixture.bytes, *subset, "1,3", "cid", ".cff");
}

// -- subset of a CID-keyed font ----------------------------------------------

TEST(CffSubsetTest, CidKeyedFontKeepsItsFontDictsAndFdSelect) {
  // In this fixture glyph 3 belongs to Font DICT 1, the only one with subroutines, so the subset
  // has to get the second Private DICT right.
  CffFixtureOptions options;
  options.cidKeyed = true;
  const auto fixture = makeCffFixture(options);
  // The source is CID-keyed already, so both forms must give the same structure.
  for (const CffSubsetForm form : {CffSubsetForm::Source, CffSubsetForm::CidKeyed}) {
    const auto subset = buildCffSubset(fixture.bytes, usedOnly({3}), form);
    ASSERT_TRUE(subset);
    const CffView v = viewCff(*subset);
    // ROS first, held once; the strings are the source's.
    const std::vector<int32_t> ops = cffOperators(v.topDictBytes);
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops[0], kCffRos);
    EXPECT_EQ(std::count(ops.begin(), ops.end(), kCffRos), 1);
    // The source already has its ROS strings, so none are added.
    EXPECT_EQ(v.strings.size(), 3u);
    // FDSelect copied as it was.
    const auto fdSelectAt = static_cast<size_t>(cffDictInt(v.top, kCffFdSelect));
    // The two ranges are glyphs 0 to 2 in Font DICT 0 and 3 to 4 in Font DICT 1, with the sentinel
    // 5. A plain copy is right only because the subset keeps every glyph index.
    EXPECT_EQ(bytesAt(*subset, fdSelectAt, 11),
              (CffBytes{3, 0, 2, 0, 0, 0, 0, 3, 1, 0, 5}));
    // Font DICT 1's Private DICT is followed by its subroutines.
    const CffIndex fdArray =
        parseCffIndex(std::span(*subset).subspan(static_cast<size_t>(cffDictInt(v.top, kCffFdArray)))).value();
    ASSERT_EQ(fdArray.size(), 2u);
    const CffDict fd1 = parseCffDict(bytesOf(fdArray[1])).value();
    // 393 is the third of the font's own strings (391 + 2). It would name another string if the
    // String INDEX were reordered.
    EXPECT_EQ(cffDictInt(fd1, 3072 + 38), 393);  // FontName kept
    const int32_t privateSize = cffDictInt(fd1, kCffPrivate);
    const int32_t privateAt = cffDictInt(fd1, kCffPrivateOffset);
    const CffDict priv = parseCffDict(std::span(*subset).subspan(static_cast<size_t>(privateAt),
                                                                static_cast<size_t>(privateSize)))
                             .value();
    EXPECT_EQ(cffDictInt(priv, kCffSubrs), privateSize);
    const CffBytes subrs = bytesAt(*subset, privateAt + privateSize, fixture.subrs.size());
    EXPECT_EQ(subrs, fixture.subrs);
    expectFontToolsAgrees(fixture.bytes, *subset, "3", "cid", form == CffSubsetForm::Source ? ".source.cff" : ".cid.cff");
  }
}

// -- Top DICT edge cases ---------------------------------------------------

TEST(CffSubsetTest, TopDictWithoutCharsetGetsOneAndWithoutCharStringsGivesNone) {
  CffFixtureOptions noCharset;
  noCharset.charset = false;
  const auto fixture = makeCffFixture(noCharset);
  const auto subset = buildCffSubset(fixture.bytes, usedOnly({2}), CffSubsetForm::Source);
  ASSERT_TRUE(subset);
  const CffView v = viewCff(*subset);
  ASSERT_TRUE(v.top.contains(kCffCharset));
  const auto charsetAt = static_cast<size_t>(cffDictInt(v.top, kCffCharset));
  EXPECT_GE(charsetAt, v.afterTopIndex);
  // The first byte is the charset's format. A format 2 charset is written even though the source
  // has none to take over.
  EXPECT_EQ((*subset)[charsetAt], 2);
  // fontTools reads no font without a charset: the fixture with one has
  // the same glyphs.
  expectFontToolsAgrees(makeCffFixture().bytes, *subset, "2", "same", ".cff");

  // The charset can be made up from the number of glyphs, but without CharStrings there is nothing
  // to draw and no count to work from.
  CffFixtureOptions noCharStrings;
  noCharStrings.charStrings = false;
  EXPECT_FALSE(buildCffSubset(makeCffFixture(noCharStrings).bytes, usedOnly({2}), CffSubsetForm::Source));
}

TEST(CffSubsetTest, OneGlyphFontWritesARangeOfNLeftZero) {
  CffFixtureOptions one;
  one.glyphs = 1;
  const auto fixture = makeCffFixture(one);
  // No glyph is marked as used, and glyph 0 is still expected with its source charstring.
  const auto subset = buildCffSubset(fixture.bytes, usedOnly({}), CffSubsetForm::Source);
  ASSERT_TRUE(subset);
  const CffView v = viewCff(*subset);
  ASSERT_EQ(v.charStrings.size(), 1u);
  EXPECT_EQ(bytesOf(v.charStrings[0]), fixture.charStrings[0]);
  const auto charsetAt = static_cast<size_t>(cffDictInt(v.top, kCffCharset));
  // nLeft is the number of glyphs less two, which is 3 for five glyphs but would be -1 here and
  // wrap to 65535 in the unsigned field. It stops at 0, so the range names one glyph more than the
  // font has.
  EXPECT_EQ(bytesAt(*subset, charsetAt, 5),
            (CffBytes{2, 0, 1, 0, 0}));
}

TEST(CffSubsetTest, RealOffsetOperandsBecomeIntegersBeforeTheLayout) {
  CffFixtureOptions real;
  // The fixture's real always takes four bytes, so its Top DICT has the same length whatever the
  // offset is, and the offsets worked out beforehand stay right.
  real.realCharStringsOffset = true;
  const auto fixture = makeCffFixture(real);
  const auto subset = buildCffSubset(fixture.bytes, usedOnly({4}), CffSubsetForm::Source);
  ASSERT_TRUE(subset);
  const CffView v = viewCff(*subset);
  // A null real marks an integer operand. Copying the source's real would have kept the old
  // offset, which no longer fits the new layout.
  EXPECT_FALSE(v.top.at(kCffCharStrings).real);
  ASSERT_EQ(v.charStrings.size(), 5u);
  EXPECT_EQ(bytesOf(v.charStrings[4]), fixture.charStrings[4]);
  // fontTools reads no font with a real offset: the fixture with integers
  // has the same glyphs.
  expectFontToolsAgrees(makeCffFixture().bytes, *subset, "4", "same", ".cff");
}

// A second pass must find nothing left to change. For example, turning a name-keyed font CID-keyed
// adds two strings, and doing it again must leave three strings, not five.
TEST(CffSubsetTest, SubsetOfASubsetIsTheSameTable) {
  for (const bool cid : {false, true}) {
    CffFixtureOptions options;
    options.cidKeyed = cid;
    const auto fixture = makeCffFixture(options);
    for (const CffSubsetForm form : {CffSubsetForm::Source, CffSubsetForm::CidKeyed}) {
      const auto once = buildCffSubset(fixture.bytes, usedOnly({1, 4}), form);
      ASSERT_TRUE(once);
      // Both sides are optionals, so a second pass that gives no subset fails here as well.
      EXPECT_EQ(buildCffSubset(*once, usedOnly({1, 4}), form), once) << cid;
    }
  }
}

// -- damaged tables --------------------------------------------------------

TEST(CffSubsetTest, DamagedTablesGiveNoSubset) {
  // Damage comes either from the fixture's options or from patch, which edits the finished bytes.
  // The patches are plain function pointers, so their lambdas cannot capture anything; nullptr
  // means that the options did the work.
  struct Case {
    const char* what;
    CffFixtureOptions options;
    void (*patch)(CffBytes&);
  };
  auto with = [](auto set) {
    CffFixtureOptions o;
    set(o);
    return o;
  };
  // Far above the limit of 48. Put in front of the Top DICT's own entries, the operands pile up
  // before the first operator.
  CffBytes hundredOperands(100, 139);
  hundredOperands.push_back(13);  // UniqueID
  const std::vector<Case> cases = {
      {"CharStrings offSize 0", with([](CffFixtureOptions& o) { o.charStringsOffSize = 0; }), nullptr},
      {"CharStrings offSize 5", with([](CffFixtureOptions& o) { o.charStringsOffSize = 5; }), nullptr},
      {"descending CharStrings offsets", with([](CffFixtureOptions& o) { o.descendingCharStrings = true; }), nullptr},
      {"100 operands", with([&](CffFixtureOptions& o) { o.topPrefix = hundredOperands; }), nullptr},
      {"unterminated real in Private",
       with([](CffFixtureOptions& o) { o.privateSuffix = {30, 0x12, 0x34}; }), nullptr},
      {"Subrs -1", with([](CffFixtureOptions& o) { o.subrs = -1; }), nullptr},
      {"Subrs past the table", with([](CffFixtureOptions& o) { o.subrs = 100000; }), nullptr},
      {"Private past the table", with([](CffFixtureOptions& o) { o.privateOffset = 100000; }), nullptr},
      {"Private offset -5", with([](CffFixtureOptions& o) { o.privateOffset = -5; }), nullptr},
      {"FDSelect past the table",
       with([](CffFixtureOptions& o) { o.cidKeyed = true, o.fdSelectOffset = 100000; }), nullptr},
      {"FDSelect format 1", with([](CffFixtureOptions& o) { o.cidKeyed = true; }),
       [](CffBytes& b) {
         // The first byte 3 followed by 0 2 0 0 0 0 3 1 is the FDSelect.
         const CffBytes start{3, 0, 2, 0, 0, 0, 0, 3, 1};
         // If the pattern were not found, the table would stay whole, a subset would be built and
         // the case would fail, so a changed fixture cannot go unnoticed.
         auto at = std::search(b.begin(), b.end(), start.begin(), start.end());
         if (at != b.end()) *at = 1;
       }},
      {"hdrSize past the table", {}, [](CffBytes& b) { b[2] = 255, b.resize(200); }},
      {"hdrSize 3", {}, [](CffBytes& b) { b[2] = 3; }},
      {"major version 2", {}, [](CffBytes& b) { b[0] = 2; }},
      {"Name INDEX of two fonts", {}, [](CffBytes& b) { b[4] = 0, b[5] = 2; }},
  };
  for (const Case& c : cases) {
    // Each case starts from a freshly built table, so damage does not carry over to the next one.
    // The patches address it by position: byte 0 is the major version, byte 2 hdrSize, and bytes 4
    // and 5 the count of the Name INDEX.
    CffBytes bytes = makeCffFixture(c.options).bytes;
    if (c.patch) c.patch(bytes);
    for (const CffSubsetForm form : {CffSubsetForm::Source, CffSubsetForm::CidKeyed}) {
      EXPECT_FALSE(buildCffSubset(bytes, usedOnly({1, 3}), form)) << c.what;
    }
  }
}

TEST(CffSubsetTest, EveryTruncationGivesNoSubset) {
  for (const bool cid : {false, true}) {
    CffFixtureOptions options;
    options.cidKeyed = cid;
    const CffBytes bytes = makeCffFixture(options).bytes;
    // Without this check the loop below would also pass if the whole table were refused for some
    // other reason.
    ASSERT_TRUE(buildCffSubset(bytes, usedOnly({3}), CffSubsetForm::CidKeyed));
    // The last structure ends where the table does, so every shorter table
    // cuts something the subset needs. Each cut is copied to a buffer of its
    // own length, so that a read past it is a sanitizer report.
    for (size_t n = 0; n < bytes.size(); ++n) {
      const CffBytes cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
      EXPECT_FALSE(buildCffSubset(cut, usedOnly({3}), CffSubsetForm::CidKeyed)) << cid << " " << n;
    }
  }
}

// A CID-keyed table of two glyphs whose fdCount Font DICTs all point into
// one region of repeated "Subrs" entries: with sameSize each takes the same
// Private DICT, else Font DICT i takes the first i + 1 entries, so that the
// Private DICTs overlap and their total size grows with the square of the
// count. The subroutines (subrsCount of them) follow the region.
CffBytes cffSharedPrivateTable(int fdCount, bool sameSize, int subrsCount) {
  using test::cffAppend, test::cffLong, test::cffOp, test::cffFixtureIndex;
  // The Top DICT names the offsets of structures that come after it. Its five-byte operands fix
  // its length, so it is built once with zeros to be measured and again with the real values.
  const CffBytes names = cffFixtureIndex({test::cffText("Shared")});
  const CffBytes strings = cffFixtureIndex({test::cffText("Adobe"), test::cffText("Identity")});
  const CffBytes gsubrs = cffFixtureIndex({});
  const CffBytes charStrings = cffFixtureIndex({test::cffFixtureGlyph(0, false), test::cffFixtureGlyph(1, false)});
  // Format 0 with one byte for each of the two glyphs, both in Font DICT 0. The other Font DICTs
  // are used by no glyph.
  const CffBytes fdSelect{0, 0, 0};
  auto top = [&](int32_t charStringsAt, int32_t fdSelectAt, int32_t fdArrayAt) {
    CffBytes t;
    cffAppend(t, cffLong(391)), cffAppend(t, cffLong(392)), cffAppend(t, cffLong(0)), cffAppend(t, cffOp(3102));
    cffAppend(t, cffLong(charStringsAt)), t.push_back(17);
    cffAppend(t, cffLong(fdSelectAt)), cffAppend(t, cffOp(3072 + 37));
    cffAppend(t, cffLong(fdArrayAt)), cffAppend(t, cffOp(3072 + 36));
    return cffFixtureIndex({t}, 2);
  };
  const auto charStringsAt = static_cast<int32_t>(4 + names.size() + top(0, 0, 0).size() + strings.size() + gsubrs.size());
  const auto fdSelectAt = charStringsAt + static_cast<int32_t>(charStrings.size());
  const int32_t regionAt = fdSelectAt + static_cast<int32_t>(fdSelect.size());
  const int32_t entries = sameSize ? 1 : fdCount;
  // Each entry has six bytes: a five-byte integer and the operator 19.
  const int32_t subrsAt = regionAt + 6 * entries;
  CffBytes region;
  // Every Private DICT starts at regionAt, so the same distance is right in all entries, and any
  // number of leading entries forms a DICT that leads to the same subroutines.
  for (int32_t i = 0; i < entries; ++i) cffAppend(region, cffLong(subrsAt - regionAt)), region.push_back(19);
  // Each of the up to 20000 subroutines has four bytes, so the last offset can reach 80001, which
  // does not fit in two bytes.
  const CffBytes subrs = cffFixtureIndex(std::vector<CffBytes>(static_cast<size_t>(subrsCount), test::cffFixtureSubr()), 4);
  std::vector<CffBytes> fds;
  for (int i = 0; i < fdCount; ++i) {
    CffBytes fd;
    // The sizes are 6, 12, 18 and so on, or 6 throughout with sameSize. The offset is the same in
    // both cases, so only the size tells overlapping Private DICTs apart.
    cffAppend(fd, cffLong(sameSize ? 6 : 6 * (i + 1))), cffAppend(fd, cffLong(regionAt)), fd.push_back(18);
    fds.push_back(fd);
  }
  const auto fdArrayAt = subrsAt + static_cast<int32_t>(subrs.size());
  CffBytes table{1, 0, 4, 4};
  // The order of these appends has to match the offsets worked out above; nothing else ties the
  // two together.
  cffAppend(table, names), cffAppend(table, top(charStringsAt, fdSelectAt, fdArrayAt));
  cffAppend(table, strings), cffAppend(table, gsubrs), cffAppend(table, charStrings), cffAppend(table, fdSelect);
  cffAppend(table, region), cffAppend(table, subrs), cffAppend(table, cffFixtureIndex(fds, 4));
  return table;
}

TEST(CffSubsetTest, FontDictsSharingAPrivateDictKeepSharingIt) {
  const CffBytes table = cffSharedPrivateTable(3000, true, 5000);
  const auto subset = buildCffSubset(table, usedOnly({1}), CffSubsetForm::CidKeyed);
  ASSERT_TRUE(subset);
  // One copy of the Private DICT and its 5,000 subroutines, not 3,000.
  EXPECT_LT(subset->size(), table.size() + 3000 * 16);
  const CffView v = viewCff(*subset);
  const CffIndex fdArray =
      parseCffIndex(std::span(*subset).subspan(static_cast<size_t>(cffDictInt(v.top, kCffFdArray)))).value();
  ASSERT_EQ(fdArray.size(), 3000u);
  const CffDict first = parseCffDict(bytesOf(fdArray.front())).value();
  const CffDict last = parseCffDict(bytesOf(fdArray.back())).value();
  // Comparing the first and the last Font DICT shows that the sharing spans the whole array and
  // not just neighbours.
  EXPECT_EQ(cffDictInt(first, kCffPrivateOffset), cffDictInt(last, kCffPrivateOffset));
  EXPECT_EQ(cffDictInt(first, kCffPrivate), cffDictInt(last, kCffPrivate));
  const int32_t privateEnd = cffDictInt(first, kCffPrivateOffset) + cffDictInt(first, kCffPrivate);
  // With offSize 4 this is 3 + 5001 * 4 + 5000 * 4 = 40007 bytes. The last offset, 20001, would
  // fit in two bytes, so an equal size also shows that the INDEX was copied and not rewritten with
  // the smallest offSize.
  const size_t subrsSize = test::cffFixtureIndex(std::vector<CffBytes>(5000, test::cffFixtureSubr()), 4).size();
  EXPECT_EQ(cffIndexSize(std::span(*subset).subspan(static_cast<size_t>(privateEnd))), subrsSize);
}

TEST(CffSubsetTest, OverlappingPrivateDictsStopBeforeTheWorkGrowsWithTheirSquare) {
  // 3,000 overlapping Private DICTs of 6 to 18,000 bytes: 27 million bytes
  // to parse and 3,000 copies of the subroutines, from a table of 60 kB.
  const CffBytes overlapping = cffSharedPrivateTable(3000, false, 1);
  EXPECT_FALSE(buildCffSubset(overlapping, usedOnly({1}), CffSubsetForm::Source));
  // 100 Private DICTs, each bringing a copy of 160 kB of subroutines along,
  // stop at the size bound.
  const CffBytes copies = cffSharedPrivateTable(100, false, 20000);
  // The copies would add up to about 16 MB from a source that holds the subroutines once.
  EXPECT_FALSE(buildCffSubset(copies, usedOnly({1}), CffSubsetForm::Source));
  // The same tables with a few Font DICTs are sound.
  EXPECT_TRUE(buildCffSubset(cffSharedPrivateTable(10, false, 1), usedOnly({1}), CffSubsetForm::Source));
  // Overlap alone is no reason to refuse a table: two copies of the large INDEX, about 320 kB,
  // still pass.
  EXPECT_TRUE(buildCffSubset(cffSharedPrivateTable(2, false, 20000), usedOnly({1}), CffSubsetForm::Source));
}

// -- a real font -----------------------------------------------------------

struct SfntTable {
  // The fields are in the order of a record in the font's table directory. The offset counts from
  // the start of the file, and the length leaves out padding.
  uint32_t tag, checksum, offset, length;
};

// Reads at most four bytes, the width of the result. at() throws on a font that ends too early.
uint32_t bigEndian(const CffBytes& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | b.at(at + static_cast<size_t>(i));
  return v;
}

std::vector<SfntTable> sfntTables(const CffBytes& font) {
  std::vector<SfntTable> tables;
  // The number of tables is at byte 4. The records start behind the 12-byte header and take 16
  // bytes each, so the second one is at 28.
  const uint32_t count = bigEndian(font, 4, 2);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t at = 12 + 16 * size_t{i};
    tables.push_back({bigEndian(font, at, 4), bigEndian(font, at + 4, 4), bigEndian(font, at + 8, 4),
                      bigEndian(font, at + 12, 4)});
  }
  return tables;
}

constexpr uint32_t kTagCff = 0x43464620;  // "CFF "

uint32_t sfntChecksum(const CffBytes& data) {
  uint32_t sum = 0;
  for (size_t i = 0; i < data.size(); i += 4) {
    uint32_t word = 0;
    // A last word that is cut short is filled with zeros, so five bytes count as two words. The
    // sum wraps at 32 bits, as the OpenType checksum is defined.
    for (size_t j = 0; j < 4; ++j) word = word << 8 | (i + j < data.size() ? data[i + j] : 0);
    sum += word;
  }
  return sum;
}

// An OpenType file with the source's tables, "CFF " replaced by cff.
CffBytes wrapOpenType(const CffBytes& font, const CffBytes& cff) {
  const std::vector<SfntTable> tables = sfntTables(font);
  CffBytes out{'O', 'T', 'T', 'O'};
  const auto n = static_cast<uint32_t>(tables.size());
  // The header's search fields need the largest power of two that is not above the number of
  // tables. For ten tables that is 8 with log 3, which gives 128, 3 and 32.
  uint32_t power = 1, log = 0;
  while (power * 2 <= n) power *= 2, ++log;
  test::cffFixturePut(out, n, 2), test::cffFixturePut(out, 16 * power, 2);
  test::cffFixturePut(out, log, 2), test::cffFixturePut(out, 16 * (n - power), 2);
  CffBytes data;
  // The data starts behind the directory, whose size follows from the number of tables. That is
  // why offsets can be written before the data is complete.
  const size_t dataStart = 12 + 16 * size_t{n};
  for (const SfntTable& t : tables) {
    const CffBytes body = t.tag == kTagCff ? cff
                                           : CffBytes(font.begin() + t.offset, font.begin() + t.offset + t.length);
    test::cffFixturePut(out, t.tag, 4);
    // Only the replaced table needs a new checksum; the other bodies are copied and keep theirs.
    test::cffFixturePut(out, t.tag == kTagCff ? sfntChecksum(body) : t.checksum, 4);
    // data is padded to a multiple of four after each table, and dataStart is such a multiple too,
    // so every table begins on a four-byte boundary.
    test::cffFixturePut(out, static_cast<uint32_t>(dataStart + data.size()), 4);
    // The length without the padding that follows.
    test::cffFixturePut(out, static_cast<uint32_t>(body.size()), 4);
    data.insert(data.end(), body.begin(), body.end());
    while (data.size() % 4) data.push_back(0);
  }
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

TEST(CffSubsetTest, FreeSansSubsetsReadBackInFontToolsAndTtx) {
  const CffBytes font = readBytes(std::string(ZUDORI_TEST_FONTS) + "/FreeSans.otf");
  // A missing file reads as empty, so this stops the test before the directory is parsed.
  ASSERT_GT(font.size(), 1000u) << "tests/fixtures/fonts/FreeSans.otf is missing";
  CffBytes cff;
  for (const SfntTable& t : sfntTables(font)) {
    if (t.tag == kTagCff) cff.assign(font.begin() + t.offset, font.begin() + t.offset + t.length);
  }
  ASSERT_FALSE(cff.empty());

  // Ten glyphs spread over the font, a few of which call subroutines.
  const std::vector<int32_t> kept{1, 2, 36, 37, 68, 100, 500, 1000, 3000, 6000};
  std::vector<int32_t> used(65536, -1);
  std::string keptText;
  // The entries hold the glyph's own id here, where usedOnly puts one fixed value; a used glyph is
  // one whose entry is not -1. The list for the script ends in a comma.
  for (const int32_t g : kept) used[static_cast<size_t>(g)] = g, keptText += std::to_string(g) + ",";

  // These are the reference charstrings. Only cff has to stay alive for them, not the view they
  // are taken from.
  const CffIndex sourceGlyphs = viewCff(cff).charStrings;
  for (const CffSubsetForm form : {CffSubsetForm::Source, CffSubsetForm::CidKeyed}) {
    const bool cid = form == CffSubsetForm::CidKeyed;
    const auto subset = buildCffSubset(cff, used, form);
    ASSERT_TRUE(subset);
    EXPECT_LT(subset->size(), cff.size());
    const CffView v = viewCff(*subset);
    ASSERT_EQ(v.charStrings.size(), sourceGlyphs.size());
    const std::set<int32_t> keptSet(kept.begin(), kept.end());
    for (size_t g = 0; g < v.charStrings.size(); ++g) {
      const bool keep = g == 0 || keptSet.contains(static_cast<int32_t>(g));
      // ASSERT stops at the first wrong glyph; EXPECT could print thousands of failures for one
      // shifted INDEX.
      ASSERT_EQ(bytesOf(v.charStrings[g]), keep ? bytesOf(sourceGlyphs[g]) : CffBytes{14}) << g;
    }
    const std::string suffix = cid ? ".cid" : ".source";
    // fontTools opens the fixtures as bare CFF tables, but here the source is a complete OpenType
    // file, so the subset is wrapped in one as well.
    expectFontToolsAgrees(font, wrapOpenType(font, *subset), keptText, cid ? "cid" : "same", suffix + ".otf");
    if (!cid) {
      // ttx dumps the wrapped font's CFF table without complaint.
      const std::string otf = cffOutputPath("subset" + suffix + ".otf");
      // The .otf that ttx reads was written by expectFontToolsAgrees just above, so this block has
      // to come after that call and use the same suffix.
      const std::string ttx = cffOutputPath("subset" + suffix + ".ttx");
      const std::string log = cffOutputPath("ttx" + suffix + ".log");
      const std::string command = "ttx -q -t 'CFF ' -o '" + ttx + "' '" + otf + "' >'" + log + "' 2>&1";
      EXPECT_EQ(std::system(command.c_str()), 0);
      const CffBytes text = readBytes(log);
      // The log is searched as well as the status, so an error that ttx only prints is caught too.
      EXPECT_EQ(std::string(text.begin(), text.end()).find("ERROR"), std::string::npos);
      const CffBytes dump = readBytes(ttx);
      EXPECT_NE(std::string(dump.begin(), dump.end()).find("<CharStrings>"), std::string::npos);
    }
  }

  // Every glyph used: every charstring is the source's.
  std::vector<int32_t> all(65536, 0x41);
  // The map marks all 65536 ids, more than the font has glyphs. The count below shows that the
  // extra entries add none.
  const auto whole = buildCffSubset(cff, all, CffSubsetForm::CidKeyed);
  ASSERT_TRUE(whole);
  const CffView v = viewCff(*whole);
  ASSERT_EQ(v.charStrings.size(), sourceGlyphs.size());
  for (size_t g = 0; g < v.charStrings.size(); ++g) ASSERT_EQ(bytesOf(v.charStrings[g]), bytesOf(sourceGlyphs[g])) << g;
}

}  // namespace
}  // namespace zd
