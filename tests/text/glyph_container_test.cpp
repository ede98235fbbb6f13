// The glyph container: release and deletion under the text lock, and the
// scaled copy the raster replay draws (positions snapped, sizes rounded,
// one scaled face per run of records, glyphs rendered again).
#include "text/glyph_container_impl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "fake_font.h"
#include "text/font_driver.h"
#include "text/font_face.h"

namespace zd {
namespace {

using test::FakeFace;

// A record of face rendering c (through face's fallback when the face has
// no glyph of its own), holding its references as the run builder does.
GlyphRecord glyphRecord(FakeFace& face, uint32_t c) {
  GlyphRecord r;
  r.character = c;
  r.face = &face;
  face.addRef();
  r.glyph = face.renderGlyph(static_cast<int32_t>(c), 2);
  if (!r.glyph) r.glyph = face.fallbackGlyph(static_cast<int32_t>(c), 2);
  r.textAACode = 2;
  r.ascent = face.ascent;
  r.descent = face.descent;
  r.belowBaseline = face.lineSpacing - face.ascent;
  return r;
}

GlyphRecord advanceRecord(int32_t advance, int32_t advanceTo) {
  GlyphRecord r;
  r.character = 0xFFFF;
  r.xOffset = advance;
  r.yOffset = advanceTo;
  return r;
}

TEST(SnapScaled, PullsValuesWithinATenthOntoTheWholePixel) {
  struct Case {
    double v, scale, want;
  };
  const Case cases[] = {
      {3.2, 2, 6.4 - 0.0000001},  // no whole number within 0.1
      {3.03, 2, 6},               // 6.06 lies 0.06 above 6
      {2.96, 2, 6},               // 5.92 lies 0.08 below 6
      {3.05, 1, 3},               // exactly a tenth above (less 1e-7)
      {2.5, 3, 7.5 - 0.0000001},
      {4, 1.5, 6},                // whole results lean down onto themselves
      {-1.02, 1, -1},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(snapScaled(c.v, c.scale), c.want) << c.v << " x " << c.scale;
  EXPECT_TRUE(std::isnan(snapScaled(std::numeric_limits<double>::quiet_NaN(), 2)));
  EXPECT_TRUE(std::isinf(snapScaled(1e308, 1e10)));
}

TEST(GlyphContainer, ScaledCopySnapsPositionsAndRoundsSizesDown) {
  FakeFace face;
  face.advances = {{'a', 10}};
  auto* c = new GlyphContainerImpl();
  const double xs[] = {3.2, 3.03};
  for (double x : xs) {
    GlyphRecord r = glyphRecord(face, 'a');
    r.x = x;
    r.y = -1.5;
    r.x2 = x + 10;
    r.y2 = -30.02;
    c->records.push_back(r);
  }
  c->records[0].underline = 1;
  c->records[1].underline = 3;
  c->records[0].color = 0x123456;
  c->records[1].bgColor = 0x00FF00;
  c->records[1].xOffset = 2;
  c->records[1].yOffset = -3;

  auto* copy = static_cast<GlyphContainerImpl*>(c->scaledCopy(1.5, 0, 2));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(textMutex.holders(), 0);
  ASSERT_EQ(copy->getGlyphCount(), 2);
  EXPECT_EQ(copy->refCount, 1);
  EXPECT_EQ(copy->getTag(), 0);
  const GlyphRecord& a = *copy->getGlyph(0);
  const GlyphRecord& b = *copy->getGlyph(1);
  EXPECT_DOUBLE_EQ(a.x, 4.8 - 0.0000001);
  EXPECT_DOUBLE_EQ(b.x, 4.545 - 0.0000001);
  EXPECT_DOUBLE_EQ(a.y, -2.25 - 0.0000001);
  EXPECT_DOUBLE_EQ(a.x2, 19.8 - 0.0000001);
  EXPECT_DOUBLE_EQ(a.y2, -45);  // -45.03 snaps up
  EXPECT_EQ(a.underline, 1);    // 1.5 falls to 1
  EXPECT_EQ(b.underline, 4);    // 4.5 falls to 4
  EXPECT_EQ(b.xOffset, 3);
  EXPECT_EQ(b.yOffset, -5);     // -4.5 falls to the lower whole number too
  EXPECT_EQ(a.color, 0x123456u);
  EXPECT_EQ(b.bgColor, 0x00FF00u);
  EXPECT_EQ(a.character, 'a');
  EXPECT_EQ(a.textAACode, 2);

  // One scaled face for the run; each record holds a reference to it and
  // to a glyph it rendered again at its size.
  ASSERT_EQ(face.scaledCalls, 1);
  EXPECT_EQ(face.scales[0], 1.5);
  FakeFace* scaled = face.scaledFaces[0].get();
  EXPECT_EQ(scaled->refs, 2);
  EXPECT_EQ(a.face, scaled);
  ASSERT_NE(a.glyph, nullptr);
  EXPECT_EQ(a.glyph->face, scaled);
  EXPECT_DOUBLE_EQ(a.glyph->advance, 15);
  EXPECT_EQ(a.ascent, 15);
  EXPECT_EQ(a.descent, 4);
  EXPECT_EQ(a.belowBaseline, 22 - 15);

  copy->release();
  EXPECT_EQ(scaled->refs, 0);
  EXPECT_EQ(face.glyphRefs(), 2);  // the source records' own
  c->release();
  EXPECT_EQ(face.refs, 0);
  EXPECT_EQ(face.glyphRefs(), 0);
  EXPECT_EQ(textMutex.holders(), 0);
  // Scaling, and the releases of the deletions, ran under the text lock.
  EXPECT_EQ(face.unlocked(), 0);
}

TEST(GlyphContainer, ScaledCopyAsksForOneScaledFacePerRunOfTheGlyphsFace) {
  FakeFace a;
  FakeFace b;
  FakeFace other;  // renders nothing itself: its glyphs come from b
  a.advances = {{'x', 5}};
  b.advances = {{'y', 6}, {0xFEF3, 7}};
  other.fallback = &b;
  auto* c = new GlyphContainerImpl();
  for (int i = 0; i < 3; ++i) c->records.push_back(glyphRecord(a, 'x'));
  c->records.push_back(glyphRecord(other, 'y'));  // rendered by b
  GlyphRecord shaped = glyphRecord(b, 'y');
  shaped.character = 0x0644;  // shown in its contextual form
  shaped.shapedCharacter = 0xFEF3;
  c->records.push_back(shaped);
  c->records.push_back(advanceRecord(7, 5));
  c->records.push_back(glyphRecord(a, 'x'));

  auto* copy = static_cast<GlyphContainerImpl*>(c->scaledCopy(2, 0, c->getGlyphCount()));
  ASSERT_EQ(copy->getGlyphCount(), 7);
  // a for records 0-2, b for 3-4 (the glyph's face, not the record's), a
  // again after the advance record broke the run.
  EXPECT_EQ(a.scaledCalls, 2);
  EXPECT_EQ(b.scaledCalls, 1);
  EXPECT_EQ(other.scaledCalls, 0);
  FakeFace* a2 = a.scaledFaces[0].get();
  FakeFace* b2 = b.scaledFaces[0].get();
  EXPECT_EQ(a2->refs, 3);
  EXPECT_EQ(b2->refs, 2);
  EXPECT_EQ(a.scaledFaces[1]->refs, 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(copy->records[static_cast<size_t>(i)].face, a2);
  EXPECT_EQ(copy->records[3].face, b2);
  ASSERT_NE(copy->records[3].glyph, nullptr);
  EXPECT_DOUBLE_EQ(copy->records[3].glyph->advance, 12);
  // The contextual form is what is rendered again.
  ASSERT_NE(copy->records[4].glyph, nullptr);
  EXPECT_DOUBLE_EQ(copy->records[4].glyph->advance, 14);
  EXPECT_EQ(copy->records[4].character, 0x0644u);
  EXPECT_EQ(copy->records[4].shapedCharacter, 0xFEF3u);

  // The advance record keeps no glyph nor face and doubles its two values.
  const GlyphRecord& adv = copy->records[5];
  EXPECT_EQ(adv.character, 0xFFFFu);
  EXPECT_EQ(adv.glyph, nullptr);
  EXPECT_EQ(adv.face, nullptr);
  EXPECT_EQ(adv.xOffset, 14);
  EXPECT_EQ(adv.yOffset, 10);
  EXPECT_EQ(adv.ascent, 0);
  EXPECT_EQ(adv.belowBaseline, 0);

  copy->release();
  EXPECT_EQ(a.scaledRefs() + b.scaledRefs(), 0);
  c->release();
  EXPECT_EQ(a.refs + b.refs + other.refs, 0);
  EXPECT_EQ(a.unlocked() + b.unlocked() + other.unlocked(), 0);
  EXPECT_EQ(a.glyphRefs() + b.glyphRefs(), 0);
}

TEST(GlyphContainer, ScaledCopyOfAGlyphTheScaledFaceCannotRenderKeepsNone) {
  FakeFace face;
  face.advances = {{'q', 4}};
  auto* c = new GlyphContainerImpl();
  c->records.push_back(glyphRecord(face, 'q'));
  face.advances.clear();  // the scaled face will not have it either
  auto* copy = static_cast<GlyphContainerImpl*>(c->scaledCopy(3, 0, 1));
  ASSERT_EQ(copy->getGlyphCount(), 1);
  EXPECT_EQ(copy->records[0].glyph, nullptr);
  EXPECT_EQ(copy->records[0].face, face.scaledFaces[0].get());
  copy->release();
  c->release();
  EXPECT_EQ(face.scaledRefs() + face.refs + face.glyphRefs(), 0);
}

TEST(GlyphContainer, ScaledCopyCutsItsRangeAndSurvivesHostileScales) {
  FakeFace face;
  face.advances = {{'a', 10}};
  auto* c = new GlyphContainerImpl();
  c->records.push_back(glyphRecord(face, 'a'));
  c->records.push_back(advanceRecord(INT32_MAX, INT32_MIN));
  c->records[0].underline = 2;
  c->records[0].x = 1e300;

  auto* cut = c->scaledCopy(1, -5, 99);
  EXPECT_EQ(cut->getGlyphCount(), 2);
  cut->release();
  auto* none = c->scaledCopy(1, 1, 1);
  EXPECT_EQ(none->getGlyphCount(), 0);
  none->release();

  struct Case {
    double scale;
    int32_t underline, advance, advanceTo;
  };
  const Case cases[] = {
      {1e300, INT32_MAX, INT32_MAX, INT32_MIN},
      {-1e300, INT32_MIN, INT32_MIN, INT32_MAX},
      {std::numeric_limits<double>::quiet_NaN(), 0, 0, 0},
      {std::numeric_limits<double>::infinity(), INT32_MAX, INT32_MAX, INT32_MIN},
  };
  for (const Case& k : cases) {
    auto* copy = static_cast<GlyphContainerImpl*>(c->scaledCopy(k.scale, 0, 2));
    ASSERT_EQ(copy->getGlyphCount(), 2);
    EXPECT_EQ(copy->records[0].underline, k.underline) << k.scale;
    EXPECT_EQ(copy->records[1].xOffset, k.advance) << k.scale;
    EXPECT_EQ(copy->records[1].yOffset, k.advanceTo) << k.scale;
    copy->release();
  }
  c->release();
  EXPECT_EQ(face.scaledRefs() + face.refs + face.glyphRefs(), 0);
}

TEST(GlyphContainer, TheLastReleaseDeletesAndReleaseLockedLeavesTheLockAlone) {
  FakeFace face;
  face.advances = {{'a', 10}, {'b', 11}};
  auto* c = new GlyphContainerImpl();
  c->records.push_back(glyphRecord(face, 'a'));
  c->records.push_back(glyphRecord(face, 'b'));
  c->records.push_back(advanceRecord(3, 0));
  EXPECT_EQ(c->getGlyph(2), &c->records[2]);
  EXPECT_EQ(c->getGlyph(3), nullptr);
  EXPECT_EQ(c->getGlyph(-1), nullptr);
  c->setTag(42);
  EXPECT_EQ(c->getTag(), 42);

  c->addRef();
  c->addRef();
  c->release();
  EXPECT_EQ(face.refs, 2);
  textMutex.lock();
  c->releaseLocked();  // would deadlock if it locked
  EXPECT_EQ(face.refs, 2);
  c->releaseLocked();  // the last: deleted under the caller's lock
  EXPECT_EQ(textMutex.holders(), 1);
  textMutex.unlock();
  EXPECT_EQ(face.refs, 0);
  EXPECT_EQ(face.glyphRefs(), 0);
}

}  // namespace
}  // namespace zd
