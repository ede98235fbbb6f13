/*
 * Checks a font face built from a semicolon-separated list of names. The first font opens at
 * creation, and later names wait in pending until a character is missing from the faces already
 * open. The tests read the face's own fields beside its results, because a lookup changes them:
 * renderGlyph can move names out of pending and add to faces.
 */
#include "text/multi_font_face.h"

#include <gtest/gtest.h>

#include <string>

#include "text/sized_font_face.h"

namespace zd {
namespace {

constexpr int32_t kArabicAlef = 0x0627;  // in DejaVu Sans, not in Liberation Sans

// Matches any part of the file name, so a leading directory does not matter. A null face gives
// false, which fails the expectation instead of crashing.
bool fromFile(FontFace* face, const char* fileName) {
  return face && std::string(face->getFileName()).find(fileName) != std::string::npos;
}

// TearDown runs before the members are destroyed, so the driver outlives the face released there.
// Only the face in made is covered; a test releases any other face it creates.
class MultiFontFaceTest : public ::testing::Test {
 protected:
  // Call it once per test: a second call overwrites made, and the earlier face would lose its
  // release.
  MultiFontFace* list(const char* names, double size = 12) {
    FontFace* face = createMultiFontFace(&driver, names, 0, size, size);
    made = static_cast<MultiFontFace*>(face);
    return made;
  }
  void TearDown() override {
    if (made) made->release();
  }

  LibTTFFontDriver driver{nullptr, ZUDORI_TEST_FONTS};
  MultiFontFace* made = nullptr;
};

TEST_F(MultiFontFaceTest, LaterFontsOpenOnlyForMissingCharacters) {
  MultiFontFace* face = list("LiberationSans-Regular.ttf;DejaVuSans.ttf");
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->refCount, 1);
  ASSERT_EQ(face->faces.size(), 1u);
  FontFace* first = face->faces[0];
  EXPECT_TRUE(fromFile(first, "LiberationSans-Regular.ttf"));
  EXPECT_EQ(face->ascent, first->ascent);
  EXPECT_EQ(face->descent, first->descent);
  EXPECT_EQ(face->lineSpacing, first->lineSpacing);
  EXPECT_STREQ(face->getFamilyName(), "Liberation Sans");
  // Pixels are 4/3 of the size, so 12 gives 16.
  EXPECT_EQ(face->getPixelSize(), 16);

  FontGlyph* a = face->renderGlyph('A', 1);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->face, first);
  EXPECT_EQ(face->faces.size(), 1u);  // B never opened

  FontGlyph* alef = face->renderGlyph(kArabicAlef, 1);
  ASSERT_NE(alef, nullptr);
  ASSERT_EQ(face->faces.size(), 2u);
  EXPECT_EQ(alef->face, face->faces[1]);
  EXPECT_TRUE(fromFile(alef->face, "DejaVuSans.ttf"));
  EXPECT_TRUE(face->pending.empty());

  // A character none has: null once the list is used up; the fallback is
  // the first face's.
  EXPECT_EQ(face->renderGlyph(0x10FFFD, 1), nullptr);
  FontGlyph* box = face->fallbackGlyph(0x10FFFD, 1);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->face, first);
}

TEST_F(MultiFontFaceTest, OptionalNamesStandInOnlyForFailedNames) {
  // The first name opens, so the optional one is dropped from pending unopened and the alef stays
  // missing.
  MultiFontFace* face = list("LiberationSans-Regular.ttf; ?DejaVuSans.ttf");
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->renderGlyph(kArabicAlef, 1), nullptr);
  EXPECT_EQ(face->faces.size(), 1u);
  EXPECT_TRUE(face->pending.empty());

  // First in the list, an optional name is what opens.
  MultiFontFace* leading = static_cast<MultiFontFace*>(
      createMultiFontFace(&driver, " \t?DejaVuSans.ttf;LiberationSans-Regular.ttf", 0, 12, 12));
  ASSERT_NE(leading, nullptr);
  EXPECT_TRUE(fromFile(leading->faces[0], "DejaVuSans.ttf"));
  leading->release();
}

TEST_F(MultiFontFaceTest, UnknownAndBlankNamesOpenTheDefaultFont) {
  // The default font stands in for the unknown name and counts as its success, so the optional
  // name is still skipped.
  MultiFontFace* face = list("no-such-font-anywhere.ttf;?DejaVuSans.ttf");
  ASSERT_NE(face, nullptr);
  ASSERT_EQ(face->faces.size(), 1u);
  EXPECT_TRUE(fromFile(face->faces[0], "LiberationSans-Regular.ttf"));
  EXPECT_EQ(face->renderGlyph(kArabicAlef, 1), nullptr);  // ?B not used
  EXPECT_EQ(face->faces.size(), 1u);

  MultiFontFace* blank =
      static_cast<MultiFontFace*>(createMultiFontFace(&driver, " ;\t", 0, 12, 12));
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(blank->renderGlyph(kArabicAlef, 1), nullptr);
  // Both blank names resolve to the default font: one at creation, the other when the alef is
  // missing. The same pointer is then listed twice.
  ASSERT_EQ(blank->faces.size(), 2u);
  EXPECT_TRUE(fromFile(blank->faces[0], "LiberationSans-Regular.ttf"));
  EXPECT_EQ(blank->faces[1], blank->faces[0]);
  blank->release();

  MultiFontFace* none =
      static_cast<MultiFontFace*>(createMultiFontFace(&driver, nullptr, 0, 12, 12));
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->names, "Arial");
  EXPECT_TRUE(fromFile(none->faces[0], "LiberationSans-Regular.ttf"));
  none->release();
}

TEST_F(MultiFontFaceTest, NoListFaceWithoutAnyFont) {
  // Without a driver not even the default font can open, so the result is null rather than a face
  // with an empty list.
  EXPECT_EQ(createMultiFontFace(nullptr, "a;b", 0, 12, 12), nullptr);
}

TEST_F(MultiFontFaceTest, ScaledListsReopenFromTheFirstName) {
  MultiFontFace* face = list("LiberationSans-Regular.ttf;DejaVuSans.ttf");
  ASSERT_NE(face, nullptr);
  // Opens the second font first, so that the single face in the scaled list shows it starts over.
  ASSERT_NE(face->renderGlyph(kArabicAlef, 1), nullptr);
  ASSERT_EQ(face->faces.size(), 2u);

  auto* scaled = static_cast<MultiFontFace*>(face->createScaledFace(1.5));
  ASSERT_NE(scaled, nullptr);
  ASSERT_NE(scaled, face);
  EXPECT_EQ(scaled->refCount, 1);
  // 12 * 1.5 = 18, and 18 * 4/3 = 24 pixels.
  EXPECT_EQ(scaled->size, 18);
  EXPECT_EQ(scaled->getPixelSize(), 24);
  ASSERT_EQ(scaled->faces.size(), 1u);
  EXPECT_TRUE(fromFile(scaled->faces[0], "LiberationSans-Regular.ttf"));
  FontGlyph* alef = scaled->renderGlyph(kArabicAlef, 1);
  ASSERT_NE(alef, nullptr);
  // A font opened later must use the scaled size too.
  EXPECT_EQ(alef->face->getPixelSize(), 24);
  scaled->release();
}

TEST_F(MultiFontFaceTest, ReferencesKeepTheListFaceAlive) {
  MultiFontFace* face = list("LiberationSans-Regular.ttf;DejaVuSans.ttf");
  ASSERT_NE(face, nullptr);
  // The count goes from 1 to 2 and back, leaving the last reference for TearDown.
  face->addRef();
  face->release();
  // Still alive (ASan would report a use after free otherwise).
  EXPECT_NE(face->renderGlyph('x', 1), nullptr);
  EXPECT_EQ(face->refCount, 1);
}

}  // namespace
}  // namespace zd
