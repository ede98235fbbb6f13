/*
 * Exercises a canvas of packed 32-bit pixels: sizing, clipping, colour resolution, blending, super
 * pixels and the dynamic layer. Colours tagged 0xFFFE are ids, which resolveColor turns into plain
 * colours by asking registered brushes. A pixel covered by two colours or by sixteen samples holds
 * a marker naming a pool record until it is settled, for instance by commitSuperPixels.
 * initDynamicLayer marks a state that restoreDynamicLayer brings back once. The small brushes
 * defined here make lookups observable, and the tests read the canvas's fields and pool counts
 * directly.
 */
#include "raster/draw_bmp_impl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace zd {
namespace {

// The stored form of a pixel without colour: full transparency with the channel bits cleared.
constexpr uint32_t kNone = 0xFF000000u;
// n has to fit in 16 bits; a larger one would alter the tag above the index, and dyn(0x10000)
// would already carry the tag 0xFFFF.
constexpr uint32_t dyn(uint32_t n) { return 0xFFFE0000u | n; }

// A colour that tells where it was asked: green = x, blue = y (opaque).
class PositionBrush : public ColorBrush {
 public:
  uint32_t colorAt(int32_t x, int32_t y) override {
    // Each coordinate keeps its low byte, so x = 256 would read as 0 instead of spilling into the
    // next channel.
    return static_cast<uint32_t>((x & 0xFF) << 8 | (y & 0xFF));
  }
};

// Answers with a fixed value, which may be another dynamic colour.
class ValueBrush : public ColorBrush {
 public:
  // The counter is borrowed and has to outlive the brush, because the destructor adds one to it.
  // That lets a test see the moment a canvas lets go of a brush.
  explicit ValueBrush(uint32_t v, int* deaths = nullptr) : value(v), deaths_(deaths) {}
  ~ValueBrush() override {
    if (deaths_ != nullptr) ++*deaths_;
  }
  uint32_t colorAt(int32_t, int32_t) override { return value; }
  uint32_t value;

 private:
  int* deaths_;
};

// Resolves a colour through its canvas, as brushes built on a base colour do.
class NestingBrush : public ColorBrush {
 public:
  // The canvas is borrowed. The tests register this brush in the very canvas it points to, so
  // colorAt re-enters resolveColor on the same object.
  NestingBrush(DrawBMP* canvas, uint32_t base) : canvas_(canvas), base_(base) {}
  uint32_t colorAt(int32_t x, int32_t y) override { return canvas_->resolveColor(base_, x, y); }

 private:
  DrawBMP* canvas_;
  uint32_t base_;
};

// The first setSize paints the whole canvas with bg, so tests start from known pixels. A size that
// is refused leaves the canvas at 1 x 1.
std::unique_ptr<DrawBMPImpl> makeCanvas(int32_t w, int32_t h, uint32_t bg) {
  auto canvas = std::make_unique<DrawBMPImpl>(nullptr, nullptr);
  canvas->setSize(w, h, bg);
  return canvas;
}

// --- construction and size -------------------------------------------------------

TEST(Canvas, StartsAsOnePixelOfNoColour) {
  // The factory returns a raw interface pointer, which is given back through destroy() and not
  // held in a smart pointer.
  DrawBMP* canvas = createDrawBMP(nullptr, nullptr);
  EXPECT_EQ(canvas->getWidth(), 1);
  EXPECT_EQ(canvas->getHeight(), 1);
  const ValueArray<uint32_t> px = canvas->getPixels();
  ASSERT_EQ(px.size(), 1);
  EXPECT_EQ(px[0], kNone);
  EXPECT_EQ(canvas->getPixel(0, 0), kNone);
  canvas->destroy();
}

TEST(Canvas, SizesBelowOneBecomeOne) {
  auto canvas = makeCanvas(0, -5, 0x00123456u);
  EXPECT_EQ(canvas->getWidth(), 1);
  EXPECT_EQ(canvas->getHeight(), 1);
  EXPECT_EQ(canvas->getPixel(0, 0), 0x00123456u);
}

TEST(Canvas, FirstSizePaintsTheBackground) {
  struct Case {
    uint32_t bg;
    uint32_t stored;
    bool transparent;
  };
  // A partly transparent colour is stored as it is, while a fully transparent one loses its
  // channel bits: 0xFF123456 becomes 0xFF000000. An id that no brush answers ends the same way and
  // also counts as a transparent background.
  const Case cases[] = {
      {0x00FFFFFFu, 0x00FFFFFFu, false},
      {0x80FF0000u, 0x80FF0000u, true},
      {0xFF123456u, kNone, true},
      {0xFFFFFFFFu, kNone, true},
      {dyn(3), kNone, true},  // no brush at index 3
  };
  for (const Case& c : cases) {
    auto canvas = makeCanvas(200, 100, c.bg);
    ASSERT_EQ(canvas->getWidth(), 200);
    ASSERT_EQ(canvas->getHeight(), 100);
    for (uint32_t p : canvas->pixels) ASSERT_EQ(p, c.stored) << std::hex << c.bg;
    EXPECT_EQ(canvas->bgTransparent, c.transparent) << std::hex << c.bg;
    // The field keeps the argument as passed, even where the pixels hold a normalised or resolved
    // value.
    EXPECT_EQ(canvas->bgColor, c.bg);
  }
}

TEST(Canvas, FirstSizeWithABrushPaintsItsColours) {
  auto canvas = std::make_unique<DrawBMPImpl>(nullptr, nullptr);
  // The brush has to be registered before setSize, since painting the first background is what
  // asks it for colours.
  canvas->registerBrush(dyn(3), std::make_unique<PositionBrush>());
  canvas->setSize(200, 100, dyn(3));
  EXPECT_FALSE(canvas->bgTransparent);
  for (int32_t y : {0, 37, 99}) {
    for (int32_t x : {0, 5, 199}) {
      EXPECT_EQ(canvas->getPixel(x, y), static_cast<uint32_t>((x & 0xFF) << 8 | y));
    }
  }
}

TEST(Canvas, GrowingKeepsContentAndPaintsNewPixelsWithoutBlending) {
  auto canvas = makeCanvas(100, 50, 0x000000FFu);
  canvas->pixel(99, 49, 0x00FF0000u);
  canvas->pixel(3, 4, 0x0000FF00u);
  // A second setSize keeps old pixels at their coordinates and uses the colour for the added
  // strips alone: columns 100 to 119 and rows 50 to 59. The strips hold 0x80FFFF00 unchanged
  // because there is nothing beneath to blend with.
  canvas->setSize(120, 60, 0x80FFFF00u);
  ASSERT_EQ(canvas->getWidth(), 120);
  ASSERT_EQ(canvas->getHeight(), 60);
  EXPECT_EQ(canvas->getPixel(99, 49), 0x00FF0000u);
  EXPECT_EQ(canvas->getPixel(3, 4), 0x0000FF00u);
  EXPECT_EQ(canvas->getPixel(0, 0), 0x000000FFu);
  for (int32_t y = 0; y < 60; ++y) {
    for (int32_t x = 0; x < 120; ++x) {
      if (x >= 100 || y >= 50) {
        ASSERT_EQ(canvas->getPixel(x, y), 0x80FFFF00u) << x << "," << y;
      }
    }
  }
  // The old background state stays; the clip covers the new size.
  EXPECT_FALSE(canvas->bgTransparent);
  EXPECT_EQ(canvas->clipRect.right, 119);
  EXPECT_EQ(canvas->clipRect.bottom, 59);
}

TEST(Canvas, ShrinkingKeepsTheOverlap) {
  auto canvas = makeCanvas(10, 10, 0x00000000u);
  canvas->pixel(2, 3, 0x00FFFFFFu);
  canvas->setSize(4, 5, 0x00FF0000u);
  ASSERT_EQ(canvas->pixels.size(), 20u);
  EXPECT_EQ(canvas->getPixel(2, 3), 0x00FFFFFFu);
  // The last pixel of the overlap still has its old value and not the new background 0x00FF0000.
  EXPECT_EQ(canvas->getPixel(3, 4), 0x00000000u);
  // Column 4 existed before the shrink and now lies outside, so the answer for outside positions
  // comes back.
  EXPECT_EQ(canvas->getPixel(4, 0), 0xFFFFFFFFu);
}

TEST(Canvas, SizeCapIsCheckedInSixtyFourBits) {
  // The cap is inclusive: 16384 x 16384 is 2^28 pixels and passes, one more row does not.
  EXPECT_TRUE(DrawBMPImpl::sizeAllowed(16384, 16384));
  EXPECT_FALSE(DrawBMPImpl::sizeAllowed(16384, 16385));
  EXPECT_FALSE(DrawBMPImpl::sizeAllowed(INT32_MAX, INT32_MAX));
  // 65536 x 65536 wraps to 0 in 32 bits.
  EXPECT_FALSE(DrawBMPImpl::sizeAllowed(65536, 65536));

  auto canvas = makeCanvas(10, 10, 0x00123456u);
  canvas->pixel(1, 1, 0x00FFFFFFu);
  const std::vector<uint32_t> before = canvas->pixels;
  // The products go wrong in different ways: 65536 x 65536 wraps to 0 in 32 bits, INT32_MAX x 2
  // wraps to -2 in signed 32 bits, and 2^20 x 2^10 = 2^30 fits but exceeds the cap. A refusal has
  // to leave size, pixels and background colour as they were.
  const std::pair<int32_t, int32_t> refused[] = {
      {65536, 65536}, {INT32_MAX, 2}, {1 << 20, 1 << 10}};
  for (auto [w, h] : refused) {
    canvas->setSize(w, h, 0x00FF0000u);
    EXPECT_EQ(canvas->getWidth(), 10);
    EXPECT_EQ(canvas->getHeight(), 10);
    EXPECT_EQ(canvas->pixels, before);
    EXPECT_EQ(canvas->bgColor, 0x00123456u);
    EXPECT_FALSE(canvas->growKeepingContent(w, h, 0));
    EXPECT_FALSE(canvas->replacePixels(std::vector<uint32_t>(4), w, h));
  }
  // A fresh canvas refuses the first size just the same and stays 1 x 1.
  auto fresh = makeCanvas(INT32_MAX, INT32_MAX, 0x00FF0000u);
  EXPECT_EQ(fresh->getWidth(), 1);
  EXPECT_EQ(fresh->getPixel(0, 0), kNone);
}

TEST(Canvas, ReplacedPixelsNeverHoldMarkersOrIds) {
  auto canvas = makeCanvas(4, 4, 0);
  // The vector must hold exactly width x height values, so five for a 2 x 2 canvas are refused.
  EXPECT_FALSE(canvas->replacePixels(std::vector<uint32_t>(5), 2, 2));
  // An id and a super pixel marker coming from outside would later be taken for live references,
  // so both become no colour. 0x7F000000 stays, as its top byte is not 0xFF.
  ASSERT_TRUE(canvas->replacePixels({0x00010203u, dyn(1), 0xFF800005u, 0x7F000000u}, 2, 2));
  EXPECT_EQ(canvas->pixels, (std::vector<uint32_t>{0x00010203u, kNone, kNone, 0x7F000000u}));
  EXPECT_EQ(canvas->clipRect.right, 1);
  EXPECT_EQ(canvas->clipRect.bottom, 1);
}

TEST(Canvas, LoadStreamThatDecodesNothingKeepsTheContent) {
  auto canvas = makeCanvas(3, 2, 0x00ABCDEFu);
  const char bytes[] = "not an image";
  // sizeof counts the terminating NUL too, which does not matter for bytes that decode to nothing.
  // The next call covers a null pointer with length 0.
  canvas->loadStream(sizeof bytes, bytes, 3, 3, 2);
  canvas->loadStream(0, nullptr, 0, 3, 2);
  ASSERT_EQ(canvas->getWidth(), 3);
  for (uint32_t p : canvas->pixels) EXPECT_EQ(p, 0x00ABCDEFu);
}

// --- clip and background -------------------------------------------------------------

TEST(Canvas, ClipIsClampedIntoTheCanvas) {
  auto canvas = makeCanvas(300, 200, 0);
  // Right and bottom are inclusive, so 5000 is clamped to 299 and 199, the last valid column and
  // row.
  canvas->setClipRect(-10, -10, 5000, 5000);
  EXPECT_EQ(canvas->clipRect.left, 0);
  EXPECT_EQ(canvas->clipRect.top, 0);
  EXPECT_EQ(canvas->clipRect.right, 299);
  EXPECT_EQ(canvas->clipRect.bottom, 199);
}

TEST(Canvas, EmptyClipDrawsNothing) {
  auto canvas = makeCanvas(300, 200, 0x00000000u);
  // Left 50 is greater than right 40. Clamping must not turn this into a drawable area, and both
  // pixel and setBgColor have to respect it.
  canvas->setClipRect(50, 0, 40, 10);
  const std::vector<uint32_t> before = canvas->pixels;
  for (int32_t x = 0; x < 300; ++x) canvas->pixel(x, 5, 0x00FFFFFFu);
  canvas->setBgColor(0x00FF0000u);
  EXPECT_EQ(canvas->pixels, before);
}

TEST(Canvas, BackgroundFillsTheClipOnly) {
  auto canvas = makeCanvas(8, 6, 0x00000000u);
  canvas->setClipRect(2, 1, 4, 3);
  // The background overwrites the clip instead of blending: 0x80FF0000 lands unchanged on opaque
  // black.
  canvas->setBgColor(0x80FF0000u);
  EXPECT_TRUE(canvas->bgTransparent);
  for (int32_t y = 0; y < 6; ++y) {
    for (int32_t x = 0; x < 8; ++x) {
      const bool inside = x >= 2 && x <= 4 && y >= 1 && y <= 3;
      EXPECT_EQ(canvas->getPixel(x, y), inside ? 0x80FF0000u : 0x00000000u);
    }
  }
  // A fully transparent background still clears the clip, unlike pixel(), where such a colour
  // changes nothing.
  canvas->setBgColor(0xFFABCDEFu);
  EXPECT_EQ(canvas->getPixel(3, 2), kNone);
  canvas->setBgColor(0x00102030u);
  EXPECT_FALSE(canvas->bgTransparent);
  EXPECT_EQ(canvas->getPixel(3, 2), 0x00102030u);
}

// The value for outside positions, 0xFFFFFFFF, differs from the 0xFF000000 of an empty pixel, so a
// caller can tell the two apart.
TEST(Canvas, GetPixelOutsideIsTransparentWhite) {
  auto canvas = makeCanvas(5, 4, 0);
  const std::pair<int32_t, int32_t> outside[] = {
      {-1, 0}, {5, 0}, {0, -1}, {0, 4}, {INT32_MIN, INT32_MAX}};
  for (auto [x, y] : outside) {
    EXPECT_EQ(canvas->getPixel(x, y), 0xFFFFFFFFu);
  }
}

// --- colours -------------------------------------------------------------------------

TEST(Canvas, ResolvesThroughBrushesAndParents) {
  // The child borrows its parent, which is declared first and therefore destroyed last.
  auto parent = makeCanvas(4, 4, 0);
  parent->registerBrush(dyn(5), std::make_unique<ValueBrush>(0x00112233u));
  DrawBMPImpl child(nullptr, parent.get());
  for (uint32_t n : {0u, 1u, 2u}) child.registerBrush(dyn(n), std::make_unique<ValueBrush>(n));

  EXPECT_EQ(child.resolveColor(0x00ABCDEFu, 0, 0), 0x00ABCDEFu);
  // This value lies just below 0xFF800000, where markers begin, so it passes through as a plain
  // colour with its channel bits intact.
  EXPECT_EQ(child.resolveColor(0xFF7FFFFFu, 0, 0), 0xFF7FFFFFu);
  EXPECT_EQ(child.resolveColor(0xFFFF0003u, 0, 0), kNone);  // not a dynamic colour
  EXPECT_EQ(child.resolveColor(dyn(2), 0, 0), 2u);
  EXPECT_EQ(child.resolveColor(dyn(5), 0, 0), kNone);  // parent only in sub-draw mode
  // From here on an id the child lacks is looked up in the parent. An id missing in both still
  // gives no colour.
  child.setSubDrawMode();
  EXPECT_EQ(child.resolveColor(dyn(5), 0, 0), 0x00112233u);
  EXPECT_EQ(child.resolveColor(dyn(6), 0, 0), kNone);
  EXPECT_EQ(DrawBMPImpl::findBrushFor(&child, dyn(5)), parent->findBrush(dyn(5)));
}

TEST(Canvas, ChainsStopAfterTwentyBrushes) {
  for (uint32_t length : {20u, 21u}) {
    auto canvas = makeCanvas(2, 2, 0);
    // Brush i answers with brush i + 1; the last with a plain colour.
    for (uint32_t i = 0; i < length; ++i) {
      // With length 20 the chain is brush 0 to brush 19 and ends in the plain colour. With 21 the
      // limit is reached while an id is still left, and the result is no colour.
      const uint32_t next = i + 1 == length ? 0x00445566u : dyn(i + 1);
      canvas->registerBrush(dyn(i), std::make_unique<ValueBrush>(next));
    }
    EXPECT_EQ(canvas->resolveColor(dyn(0), 1, 1), length == 20 ? 0x00445566u : kNone);
  }
}

// The two brushes loop in different ways. The first answers with its own id, so one resolveColor
// call would go round forever; the second calls resolveColor again from inside colorAt, so the
// stack would grow. Both need a limit.
TEST(Canvas, SelfReferringBrushesResolveToNoColour) {
  auto canvas = makeCanvas(2, 2, 0);
  canvas->registerBrush(dyn(1), std::make_unique<ValueBrush>(dyn(1)));
  canvas->registerBrush(dyn(2), std::make_unique<NestingBrush>(canvas.get(), dyn(2)));
  EXPECT_EQ(canvas->resolveColor(dyn(1), 0, 0), kNone);
  EXPECT_EQ(canvas->resolveColor(dyn(2), 0, 0), kNone);
  // A legitimate nesting still resolves after a runaway one.
  canvas->registerBrush(dyn(3), std::make_unique<NestingBrush>(canvas.get(), 0x00010101u));
  // This would fail if the nesting state stayed raised after the runaway call.
  EXPECT_EQ(canvas->resolveColor(dyn(3), 0, 0), 0x00010101u);
}

TEST(Canvas, BrushTableGrowsAndReplaces) {
  auto canvas = makeCanvas(2, 2, 0);
  // The canvas is declared before this counter and so outlives it. The counted brush therefore has
  // to be replaced within the test, which the second registration of 700 does.
  int deaths = 0;
  canvas->registerBrush(dyn(700), std::make_unique<ValueBrush>(1, &deaths));
  EXPECT_EQ(canvas->brushTable.size(), 800u);
  // brushCount is the highest index in use plus one, not the number of brushes: one brush at 700
  // gives 701.
  EXPECT_EQ(canvas->brushCount, 701);
  EXPECT_EQ(canvas->registerBrush(dyn(900), std::make_unique<ValueBrush>(2)), dyn(900));
  // Index 900 does not fit in 800 entries, so the table doubles.
  EXPECT_EQ(canvas->brushTable.size(), 1600u);
  canvas->registerBrush(dyn(700), std::make_unique<ValueBrush>(3));
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(canvas->resolveColor(dyn(700), 0, 0), 3u);
  canvas->registerBrush(dyn(0xFFFF), std::make_unique<ValueBrush>(4));
  // The table ends at one entry for each 16-bit index; doubling on from 1600 would pass from 51200
  // to 102400.
  EXPECT_EQ(canvas->brushTable.size(), 65536u);
  // A lookup at or above brushCount misses even where a brush sits.
  canvas->brushCount = 700;
  EXPECT_EQ(canvas->resolveColor(dyn(900), 0, 0), kNone);
}

// --- pixel ---------------------------------------------------------------------------

TEST(Canvas, PixelBlendsInsideTheClip) {
  auto canvas = makeCanvas(4, 3, 0x000000FFu);
  canvas->setClipRect(1, 1, 2, 2);
  canvas->pixel(1, 1, 0x80FF0000u);
  EXPECT_EQ(canvas->getPixel(1, 1), 0x007F0080u);
  canvas->pixel(0, 0, 0x00FF0000u);  // outside the clip
  canvas->pixel(2, 2, kNone);
  EXPECT_EQ(canvas->getPixel(0, 0), 0x000000FFu);
  EXPECT_EQ(canvas->getPixel(2, 2), 0x000000FFu);
  // Over nothing the colour is taken as it is; a dynamic one is resolved at
  // the pixel.
  canvas->registerBrush(dyn(1), std::make_unique<PositionBrush>());
  // This empties the clip, so the next two draws meet pixels with no colour. The brush, asked at
  // (1, 2), answers green 1 and blue 2.
  canvas->setBgColor(kNone);
  canvas->pixel(2, 1, 0x40102030u);
  canvas->pixel(1, 2, dyn(1));
  EXPECT_EQ(canvas->getPixel(2, 1), 0x40102030u);
  EXPECT_EQ(canvas->getPixel(1, 2), 0x00000102u);
}

// --- super pixels ----------------------------------------------------------------------

TEST(SuperPixels, OpaquePixelFreesTheRecordForTheNextTaker) {
  // storeMixed takes a record from the pool, writes the two colours and the sample mask into it,
  // and leaves a marker in the pixel.
  auto canvas = makeCanvas(10, 10, 0x00000000u);
  canvas->storeMixed(canvas->row(2)[3], 0x00000000u, 0x00FFFFFFu, 0x00FF);
  canvas->storeMixed(canvas->row(2)[4], 0x00000000u, 0x00FFFFFFu, 0x0F0F);
  ASSERT_EQ(canvas->mixedCount, 2);
  // The marker is saved now because the opaque pixel below overwrites it, and its index is needed
  // for the last check.
  const uint32_t marker = canvas->row(2)[3];
  ASSERT_TRUE(isSuperPixel(marker));
  canvas->pixel(3, 2, 0x00FF0000u);
  EXPECT_EQ(canvas->mixedCount, 1);
  EXPECT_EQ(canvas->row(2)[3], 0x00FF0000u);
  // A freed index is handed out before unused ones, so the next taker gets the record of pixel (3,
  // 2).
  EXPECT_EQ(canvas->takeMixedRecord(), static_cast<int32_t>(marker & kMarkerIndexMask));
}

TEST(SuperPixels, TranslucentPixelCompositesIntoTheRecord) {
  auto canvas = makeCanvas(10, 10, 0x00000000u);
  // A reference into the buffer, so p shows what later draws leave there. It would dangle if the
  // canvas were resized.
  uint32_t& p = canvas->row(1)[1];
  canvas->storeMixed(p, 0x000000FFu, 0x000000FFu, 0x00FF);
  const uint32_t marker = p;
  canvas->pixel(1, 1, 0x80FF0000u);
  canvas->pixel(1, 1, 0xFF123456u);  // fully transparent: nothing
  canvas->pixel(1, 1, dyn(4));       // an id is not resolved into a record
  ASSERT_EQ(p, marker);
  // Slots 0 and 1 hold the two colours and slot 2 the mask. A translucent draw covers all samples
  // alike, so it blends into both colours and leaves the mask alone.
  const uint32_t* record = canvas->superPixelRecord(marker);
  EXPECT_EQ(record[0], 0x007F0080u);
  EXPECT_EQ(record[1], 0x007F0080u);
  EXPECT_EQ(record[2], 0x00FFu);
}

TEST(SuperPixels, CommitSettlesEveryMarkerAndResetsThePools) {
  auto canvas = makeCanvas(8, 8, 0x00000000u);
  canvas->storeMixed(canvas->row(0)[0], 0x00000000u, 0x00FFFFFFu, 0x00FF);
  uint32_t samples[16];
  // Eight samples of each colour give (255 x 8 + 8) >> 4 = 128 for red and for blue, hence
  // 0x00800080.
  for (int i = 0; i < 16; ++i) samples[i] = i % 2 ? 0x00FF0000u : 0x000000FFu;
  canvas->storeSampled(canvas->row(7)[7], samples);
  // A marker overwritten behind the pool's back leaks its record until commit.
  canvas->storeMixed(canvas->row(3)[3], 0, 0x00FFFFFFu, 1);
  canvas->row(3)[3] = 0x00ABCDEFu;
  // The count is still 2 although just one mixed marker is left in the buffer, because the direct
  // write did not release its record.
  ASSERT_EQ(canvas->mixedCount, 2);
  ASSERT_EQ(canvas->sampledCount, 1);

  canvas->commitSuperPixels();
  EXPECT_EQ(canvas->row(0)[0], 0x00808080u);
  EXPECT_EQ(canvas->row(7)[7], 0x00800080u);
  EXPECT_EQ(canvas->row(3)[3], 0x00ABCDEFu);
  EXPECT_EQ(canvas->mixedCount, 0);
  EXPECT_EQ(canvas->sampledCount, 0);
  // Numbering starts again at 0, which shows that the leaked record came back as well.
  EXPECT_EQ(canvas->takeMixedRecord(), 0);
}

TEST(SuperPixels, NoReadSeesAMarker) {
  auto canvas = makeCanvas(6, 6, 0x00000000u);
  canvas->storeMixed(canvas->row(1)[2], 0x00000000u, 0x00FFFFFFu, 0x00FF);
  EXPECT_EQ(canvas->getPixel(2, 1), 0x00808080u);

  canvas->storeMixed(canvas->row(4)[4], 0x00000000u, 0x00FFFFFFu, 0x0FFF);
  const ValueArray<uint32_t> px = canvas->getPixels();
  for (uint32_t p : px) EXPECT_FALSE(isSuperPixel(p));
  EXPECT_EQ(px[4 * 6 + 4], 0x00BFBFBFu);  // (255 x 12 + 8) >> 4
  // getPixels settles the canvas itself and not merely the copy it returns.
  EXPECT_FALSE(canvas->hasPendingSuperPixels());
}

TEST(SuperPixels, FullPoolSettlesThePixelAtOnce) {
  auto canvas = makeCanvas(1, 1, 0x00000000u);  // a pool of at most 100 records
  for (int i = 0; i < 100; ++i) ASSERT_GE(canvas->takeMixedRecord(), 0);
  // -1 means that no record is free. The store functions then write the resolved colour straight
  // into the pixel, so drawing goes on without a marker.
  EXPECT_EQ(canvas->takeMixedRecord(), -1);
  uint32_t p = 0;
  canvas->storeMixed(p, 0x00000000u, 0x00FFFFFFu, 0x00FF);
  EXPECT_EQ(p, 0x00808080u);
  // The sampled pool has its own limit, so it still yields 100 records after the mixed pool has
  // run out.
  for (int i = 0; i < 100; ++i) ASSERT_GE(canvas->takeSampledRecord(), 0);
  uint32_t samples[16];
  for (uint32_t& s : samples) s = 0x00204060u;
  canvas->storeSampled(p, samples);
  EXPECT_EQ(p, 0x00204060u);
}

TEST(SuperPixels, PoolsStartInProportionToTheCanvasAndDouble) {
  auto canvas = makeCanvas(100, 100, 0);
  ASSERT_EQ(canvas->takeMixedRecord(), 0);
  EXPECT_EQ(canvas->mixedFree.size(), 500u);  // 10000 / 20
  ASSERT_EQ(canvas->takeSampledRecord(), 0);
  EXPECT_EQ(canvas->sampledFree.size(), 200u);  // 10000 / 50
  // Record 0 is already taken, so 499 more exhaust the 500. The next request doubles the list and
  // continues with index 500, leaving earlier indices valid.
  for (int i = 1; i < 500; ++i) ASSERT_GE(canvas->takeMixedRecord(), 0);
  EXPECT_EQ(canvas->takeMixedRecord(), 500);
  EXPECT_EQ(canvas->mixedFree.size(), 1000u);
}

TEST(SuperPixels, MarkersNamingNoRecordAreHarmless) {
  auto canvas = makeCanvas(2, 2, 0);
  EXPECT_EQ(canvas->superPixelRecord(0xFF800000u | 12345u), nullptr);
  EXPECT_EQ(canvas->resolveSuperPixel(0xFFC00000u | 7u), kNone);
  // Releasing a marker without a record must not lower the count, which would otherwise drop to
  // -1.
  canvas->releaseSuperPixel(0xFF800003u);
  canvas->compositeIntoSuperPixel(0xFF800003u, 0x00FFFFFFu);
  EXPECT_EQ(canvas->mixedCount, 0);
}

// --- dynamic layer --------------------------------------------------------------------

TEST(DynamicLayer, RestoreGivesBackThePixelsAtTheMark) {
  auto canvas = makeCanvas(40, 30, 0x00FFFFFFu);
  // The diagonal gives the canvas varied content, so a restore that shifted rows or mixed up the
  // width would not go unnoticed.
  for (int32_t i = 0; i < 30; ++i) canvas->pixel(i, i, 0x40000000u | static_cast<uint32_t>(i));
  canvas->storeMixed(canvas->row(5)[20], 0x00000000u, 0x00FFFFFFu, 0x00FF);
  canvas->initDynamicLayer();
  const std::vector<uint32_t> atMark = canvas->pixels;
  for (uint32_t p : atMark) ASSERT_FALSE(isSuperPixel(p));  // settled before the copy

  // Clip, pixels, a pending marker and the size all change after the mark, so the restore has to
  // undo each of them. The clip comes back covering the whole canvas.
  canvas->setClipRect(3, 3, 10, 10);
  canvas->setBgColor(0x00FF0000u);
  canvas->storeMixed(canvas->row(4)[4], 0, 0x00FFFFFFu, 1);
  canvas->setSize(60, 50, 0x00000000u);

  EXPECT_TRUE(canvas->restoreDynamicLayer());
  EXPECT_EQ(canvas->getWidth(), 40);
  EXPECT_EQ(canvas->getHeight(), 30);
  EXPECT_EQ(canvas->pixels, atMark);
  EXPECT_EQ(canvas->clipRect.left, 0);
  EXPECT_EQ(canvas->clipRect.right, 39);
  EXPECT_EQ(canvas->clipRect.bottom, 29);
  EXPECT_FALSE(canvas->hasPendingSuperPixels());
  // The first restore used up the backup, so a second one reports false and changes nothing.
  EXPECT_FALSE(canvas->restoreDynamicLayer());
  EXPECT_EQ(canvas->pixels, atMark);
}

TEST(DynamicLayer, BackupIsReusableAfterARestoreOfAnotherSize) {
  auto canvas = makeCanvas(4, 4, 0x00000001u);
  canvas->initDynamicLayer();
  // Growing from 16 to 81 pixels makes the two buffers differ in length, which is what the second
  // mark has to cope with.
  canvas->setSize(9, 9, 0x00000002u);
  ASSERT_TRUE(canvas->restoreDynamicLayer());
  // The spare storage now holds the 9 x 9 pixels; a new mark of 4 x 4 must
  // still copy exactly the canvas.
  canvas->pixel(1, 1, 0x00000003u);
  canvas->initDynamicLayer();
  const std::vector<uint32_t> atMark = canvas->pixels;
  canvas->setBgColor(0x00000004u);
  ASSERT_TRUE(canvas->restoreDynamicLayer());
  EXPECT_EQ(canvas->pixels, atMark);
  EXPECT_EQ(canvas->getWidth(), 4);
}

// Without a backup even the clip is left alone, whereas a successful restore resets it to the full
// canvas.
TEST(DynamicLayer, NoBackupChangesNothing) {
  auto canvas = makeCanvas(3, 3, 0x00000005u);
  canvas->setClipRect(1, 1, 1, 1);
  EXPECT_FALSE(canvas->restoreDynamicLayer());
  EXPECT_EQ(canvas->clipRect.left, 1);
  EXPECT_EQ(canvas->getWidth(), 3);
}

// --- symbols and settings ---------------------------------------------------------------

TEST(Canvas, SymbolCanvasesAreLookedUpNotOwned) {
  auto canvas = makeCanvas(2, 2, 0);
  // Both live on the stack, so a canvas that tried to delete its entries would free memory it does
  // not own.
  DrawBMPImpl a(nullptr, nullptr), b(nullptr, nullptr);
  EXPECT_EQ(canvas->getSymbolCanvas(7), nullptr);
  canvas->setSymbolCanvas(7, &a);
  // Negative keys are accepted like positive ones.
  canvas->setDynamicColor(-3, &b);
  EXPECT_EQ(canvas->getSymbolCanvas(7), &a);
  EXPECT_EQ(canvas->getDynamicColor(-3), &b);
  canvas->setSymbolCanvas(7, &b);
  EXPECT_EQ(canvas->getSymbolCanvas(7), &b);
  canvas->removeSymbolCanvas(7);
  canvas->removeDynamicColor(-3);
  // Removing a key that was not stored does nothing.
  canvas->removeSymbolCanvas(99);
  EXPECT_EQ(canvas->getSymbolCanvas(7), nullptr);
  EXPECT_EQ(canvas->getSymbolCanvas(-3), nullptr);
  // A lookup that inserted an empty entry for a missing key would leave the map non-empty here.
  EXPECT_TRUE(canvas->symbolCanvases.empty());
}

TEST(Canvas, SettingsAreStored) {
  DrawBMPImpl canvas(nullptr, nullptr);
  // The first three checks pin the defaults before the setters change anything: shape smoothing
  // on, text mode 2, and no previous end point, shown by MissingValue.
  EXPECT_TRUE(canvas.shapeAntiAlias);
  EXPECT_EQ(canvas.textAntiAlias, 2);
  EXPECT_EQ(canvas.prevEnd.x, MissingValue);
  canvas.setAntiAlias(false, 5);
  canvas.setPaletteMode(129);
  canvas.setDitherMethod(2);
  canvas.setTransparentColor(0xFFFFFFFEu);
  canvas.setInterlace(true);
  canvas.setEdgeWidth(3);
  canvas.setSubDrawMode();
  // The arguments after the format must match its placeholders in number and type, as with printf;
  // here two ints for two %d.
  canvas.replayWarning("Unknown OpCode %d, skipping %d bytes", 99, 8);
  EXPECT_FALSE(canvas.shapeAntiAlias);
  EXPECT_EQ(canvas.textAntiAlias, 5);
  EXPECT_EQ(canvas.paletteMode, 129);
  EXPECT_EQ(canvas.ditherMethod, 2);
  EXPECT_EQ(canvas.transparentColor, 0xFFFFFFFEu);
  EXPECT_TRUE(canvas.interlace);
  // The value given to setEdgeWidth is kept in pixelScale.
  EXPECT_EQ(canvas.pixelScale, 3);
  EXPECT_TRUE(canvas.subDrawMode);
}

}  // namespace
}  // namespace zd
