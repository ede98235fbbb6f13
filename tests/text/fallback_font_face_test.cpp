/*
 * Checks how a face finds glyphs for characters its own font lacks. fallbackGlyph on a sized face
 * builds a fallback face the first time it needs one, and that fallback asks the operating system
 * for a font and keeps each one it opened. The driver holds the fallbacks in fallbackCache under a
 * text key of family, size, width and style, so faces with equal keys share one. Glyphs are
 * compared by pointer and by the face they came from.
 */
#include "text/fallback_font_face.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "text/sized_font_face.h"

namespace zd {
namespace {

constexpr int32_t kArabicAlef = 0x0627;  // in DejaVu Sans, not in Liberation Sans
constexpr int32_t kArabicBeh = 0x0628;
constexpr int32_t kNowhere = 0x10FFFD;   // no font has it

// Size and width enter the key in tenths, cut and not rounded: 10.55 gives 105. NaN becomes 0 and
// a value below the int range stops at -2147483648, so odd sizes still give a valid key.
TEST(FallbackFontFace, CacheKeys) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(fallbackCacheKey("DejaVu Sans", 12, 10.55, 6), "DejaVu Sans_120_105_6");
  EXPECT_EQ(fallbackCacheKey("", 7.5, 7.5, 0), "_75_75_0");
  EXPECT_EQ(fallbackCacheKey(nullptr, nan, -1e300, 2), "_0_-2147483648_2");
}

class FallbackTest : public ::testing::Test {
 protected:
  // One value serves as size and width, so both numbers in the key are equal. A failed open stays
  // null through the cast, and the tests assert on it before use.
  LibTTFSizedFontFace* open(const char* name, int32_t style = 0, double size = 12) {
    return static_cast<LibTTFSizedFontFace*>(driver.openFace(name, 0, style, size, size));
  }
  LibTTFFontDriver driver{nullptr, ZUDORI_TEST_FONTS};
};

TEST_F(FallbackTest, MissingCharactersComeFromTheOperatingSystem) {
  LibTTFSizedFontFace* face = open("LiberationSans-Regular.ttf");
  ASSERT_NE(face, nullptr);
  // renderGlyph looks in the face's own font alone; this null is what makes the next call a real
  // fallback.
  ASSERT_EQ(face->renderGlyph(kArabicAlef, 1), nullptr);
  FontGlyph* alef = face->fallbackGlyph(kArabicAlef, 1);
  ASSERT_NE(alef, nullptr);
  ASSERT_NE(alef->face, face);
  EXPECT_STREQ(alef->face->getFamilyName(), "DejaVu Sans");
  // Size 12 is 16 pixels here, a ratio of 4 to 3: the other font is opened at the size of the
  // asking face.
  EXPECT_EQ(alef->face->getPixelSize(), 16);
  ASSERT_NE(face->fallback, nullptr);
  // Counted first because operator[] would insert an empty entry for a missing key.
  ASSERT_EQ(driver.fallbackCache.count("Liberation Sans_120_120_0"), 1u);
  EXPECT_EQ(driver.fallbackCache["Liberation Sans_120_120_0"].get(), face->fallback);

  EXPECT_EQ(face->fallbackGlyph(kArabicAlef, 1), alef);
  // Both calls returned the same glyph, and each added a reference.
  EXPECT_EQ(alef->refCount, 2);
  // The font found before serves the next character without a new lookup.
  auto* fallback = static_cast<OSFallbackFontFace*>(face->fallback);
  ASSERT_EQ(fallback->faces.size(), 1u);
  FontGlyph* beh = face->fallbackGlyph(kArabicBeh, 1);
  ASSERT_NE(beh, nullptr);
  EXPECT_EQ(beh->face, alef->face);
  EXPECT_EQ(fallback->faces.size(), 1u);
}

TEST_F(FallbackTest, NoFontAnywhereGivesTheMissingGlyphBox) {
  LibTTFSizedFontFace* face = open("LiberationSans-Regular.ttf");
  ASSERT_NE(face, nullptr);
  FontGlyph* box = face->fallbackGlyph(kNowhere, 1);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box, face->renderGlyph(0, 1));
  EXPECT_EQ(box->face, face);
  EXPECT_GT(box->rows, 0);
}

// A bold file and a regular file made bold both carry style 2, so both reach the key ending in _2.
// The plain face has style 0 and gets another fallback.
TEST_F(FallbackTest, FacesOfOneFamilySizeAndStyleShareTheirFallback) {
  LibTTFSizedFontFace* realBold = open("LiberationSans-Bold.ttf");
  LibTTFSizedFontFace* syntheticBold = open("LiberationSans-Regular.ttf", kStyleBold);
  LibTTFSizedFontFace* plain = open("LiberationSans-Regular.ttf");
  ASSERT_NE(realBold, nullptr);
  ASSERT_NE(syntheticBold, nullptr);
  ASSERT_NE(plain, nullptr);
  ASSERT_TRUE(syntheticBold->isSyntheticBold());
  ASSERT_FALSE(realBold->isSyntheticBold());
  ASSERT_NE(realBold->fallbackGlyph(kArabicAlef, 1), nullptr);
  ASSERT_NE(syntheticBold->fallbackGlyph(kArabicAlef, 1), nullptr);
  ASSERT_NE(plain->fallbackGlyph(kArabicAlef, 1), nullptr);
  EXPECT_EQ(driver.fallbackCache.count("Liberation Sans_120_120_2"), 1u);
  EXPECT_NE(realBold->fallback, nullptr);
  EXPECT_EQ(realBold->fallback, syntheticBold->fallback);
  EXPECT_NE(plain->fallback, realBold->fallback);
}

TEST_F(FallbackTest, FallbackFacesRememberTheFontsTheyOpened) {
  OSFont* base = createOSFont("Liberation Sans", 0);
  ASSERT_NE(base, nullptr);
  OSFallbackFontFace fallback(&driver, base, 12, 12, 0);
  // A miss leaves faces empty, so the list holds just the fonts that supplied a glyph.
  EXPECT_EQ(fallback.renderGlyph(kNowhere, 1), nullptr);
  EXPECT_TRUE(fallback.faces.empty());
  FontGlyph* alef = fallback.renderGlyph(kArabicAlef, 1);
  ASSERT_NE(alef, nullptr);
  ASSERT_EQ(fallback.faces.size(), 1u);
  EXPECT_EQ(alef->face, fallback.faces[0]);
  EXPECT_EQ(fallback.renderGlyph(kNowhere, 1), nullptr);
  EXPECT_EQ(fallback.faces.size(), 1u);
}

// A text of characters no font has must not ask the service once per
// character (each question ranks every font it knows); the characters the
// fonts do have still come from the service as before.
TEST_F(FallbackTest, CharactersNoFontHasCostNoQuery) {
  LibTTFSizedFontFace* face = open("LiberationSans-Regular.ttf");
  ASSERT_NE(face, nullptr);
  FontGlyph* box = face->renderGlyph(0, 1);
  ASSERT_NE(box, nullptr);
  // The counter is not tied to this driver, so the test compares differences. 300 characters in
  // two rounds make 600 misses and no query; alef then costs exactly one.
  const uint64_t before = osFontQueryCount();
  for (int32_t round = 0; round < 2; ++round) {
    for (int32_t c = 0x4E00; c < 0x4E00 + 300; ++c) {
      ASSERT_EQ(face->fallbackGlyph(c, 1), box) << c;
    }
  }
  EXPECT_EQ(osFontQueryCount(), before);
  FontGlyph* alef = face->fallbackGlyph(kArabicAlef, 1);
  ASSERT_NE(alef, nullptr);
  EXPECT_STREQ(alef->face->getFamilyName(), "DejaVu Sans");
  EXPECT_EQ(osFontQueryCount(), before + 1);
}

}  // namespace
}  // namespace zd
