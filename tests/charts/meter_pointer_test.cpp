// Meter pointers: the built-in outlines, custom outlines, shape and offset
// defaults, and their drawing on both meters.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "charts/angular_meter_impl.h"
#include "charts/chart_holder.h"
#include "charts/linear_meter_impl.h"
#include "charts/meter_pointer_impl.h"

namespace zd {
namespace {

using test::Holder;

// Copies the array's values into a vector, so that EXPECT_EQ compares the numbers themselves and
// prints them on a mismatch.
std::vector<int32_t> points(IntArray a) { return std::vector<int32_t>(a.begin(), a.begin() + a.len); }

// The dial has its pivot at (100, 100), a radius of 80 and a half circle from -90 to 90 degrees.
// On the default range, value 50 therefore points straight up.
Holder<AngularMeterImpl> makeDial() {
  auto m = Holder<AngularMeterImpl>(
      static_cast<AngularMeterImpl*>(createAngularMeter(200, 200, 0xFFFFFF, -1, 0)));
  m->setMeter(100, 100, 80, -90, 90);
  return m;
}

TEST(MeterPointer, AngularOutlinesByShapeAndStartOffset) {
  // The points are pairs: sideways first, then along the pointer, where 0 is the pivot, 1000 the
  // tip and a negative number the tail. Shape 9 has no outline of its own, so the start offset
  // decides: 0.3 selects the triangle of shape 6.
  const struct { int32_t shape; double offset; std::vector<int32_t> pts; } cases[] = {
      {0, 0, {0, -100, -50, -50, 0, 1000, 50, -50}},  // the default diamond
      {8, 0, {0, -100, -50, -50, 0, 1000, 50, -50}},
      {-1, 0, {0, -100, -50, -50, 0, 1000, 50, -50}},
      {9, 0.3, {-15, 0, 15, 0, 0, 1000}},  // "any other" with an offset: shape 6
      {6, 0, {-15, 0, 15, 0, 0, 1000}},
      {7, 0, {-5, 0, 5, 0, 5, 1000, -5, 1000}},  // a thin bar from the pivot
      {1, 0, {-50, -50, 50, -50, 0, 1000}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(points(AngularPointer::builtInShape(c.shape, c.offset)), c.pts) << c.shape;
  EXPECT_EQ(points(LinearPointer::builtInShape(2)),
            (std::vector<int32_t>{-20, 0, 20, 0, 20, 650, 50, 650, 0, 1000, -50, 650, -20, 700}));
  // A shape number does not mean the same outline on both meters. Here shape 0 has its widest
  // points at 0 and a tail of 150, against -50 and 100 on the dial.
  EXPECT_EQ(points(LinearPointer::builtInShape(0)),
            (std::vector<int32_t>{0, -150, -50, 0, 0, 1000, 50, 0}));
}

TEST(MeterPointer, CompactShapesRunFromThePivotAndOthersHaveATail) {
  auto m = makeDial();
  auto* p = static_cast<MeterPointerImpl*>(m->addPointer(50, 0xFF0000, -1));
  // Shapes 2, 0 and 5 start at the pivot with length 1. The other three start 0.15 behind it and
  // are 1.1 long, so their tips end at -0.15 + 1.1 = 0.95.
  const struct { int32_t shape; double start; double length; } cases[] = {
      {2, 0, 1.0}, {0, 0, 1.0}, {5, 0, 1.0}, {7, -0.15, 1.1}, {6, -0.15, 1.1}, {-1, -0.15, 1.1}};
  for (const auto& c : cases) {
    p->setShapeAndOffset(c.shape, MissingValue, MissingValue, MissingValue);
    EXPECT_EQ(p->shape(), c.shape);
    EXPECT_DOUBLE_EQ(p->startOffset(), c.start) << c.shape;
    EXPECT_DOUBLE_EQ(p->lengthRatio(), c.length) << c.shape;
    EXPECT_DOUBLE_EQ(p->widthRatio(), 1.0);
  }
  // The third argument is where the pointer ends, not its length: from 0.2 to 0.7 leaves a length
  // of 0.5.
  p->setShapeAndOffset(3, 0.2, 0.7, 2);
  EXPECT_DOUBLE_EQ(p->lengthRatio(), 0.5);
  EXPECT_DOUBLE_EQ(p->widthRatio(), 2);
}

TEST(MeterPointer, CustomOutlinesReplaceTheShapeUntilCleared) {
  auto m = makeDial();
  auto* p = static_cast<MeterPointerImpl*>(m->addPointer(50, 0xFF0000, -1));
  const int32_t tri[] = {-10, 0, 10, 0, 0, 1000};
  p->setShapeAndOffset2(IntArray(6, tri), MissingValue, MissingValue, MissingValue);
  EXPECT_EQ(p->shape(), 6);
  EXPECT_EQ(p->customPoints().size(), 6u);
  // An empty array clears the custom outline but keeps the shape number, so the pointer returns to
  // built-in shape 6. The width given in the same call still takes effect.
  p->setShape2(IntArray(0, tri), MissingValue, 0.5);
  EXPECT_TRUE(p->customPoints().empty());
  EXPECT_EQ(p->shape(), 6);
  EXPECT_DOUBLE_EQ(p->widthRatio(), 0.5);
  p->setShape2(IntArray(6, tri), 0.8, MissingValue);
  // Choosing a built-in shape also drops the custom outline. The missing length leaves the 0.8 of
  // the call before in place.
  p->setShape(3, MissingValue, MissingValue);
  EXPECT_TRUE(p->customPoints().empty());
  EXPECT_DOUBLE_EQ(p->lengthRatio(), 0.8);
}

TEST(MeterPointer, OddAndHugeOutlinesDraw) {
  auto m = makeDial();
  auto* odd = static_cast<MeterPointerImpl*>(m->addPointer(20, 0xFF0000, -1));
  const int32_t seven[] = {-40, 0, 40, 0, 0, 1000, 77};  // the odd last value is left out
  odd->setShape2(IntArray(7, seven), MissingValue, MissingValue);
  std::vector<int32_t> many(1000000);
  // Two values are filled per step, so the million values form 500,000 points. The angle makes one
  // turn over them and traces an ellipse centred 500 along the pointer, 60 to either side and 500
  // lengthwise.
  for (size_t i = 0; i < many.size(); i += 2) {
    const double a = static_cast<double>(i) / static_cast<double>(many.size()) * 6.28318530717958;
    many[i] = static_cast<int32_t>(std::lround(std::sin(a) * 60));
    many[i + 1] = static_cast<int32_t>(std::lround(500 + std::cos(a) * 500));
  }
  auto* huge = static_cast<MeterPointerImpl*>(m->addPointer(80, 0x0000FF, -1));
  huge->setShapeAndOffset2(IntArray(1000000, many.data()), 0, 1, 1);
  auto linear = Holder<LinearMeterImpl>(
      static_cast<LinearMeterImpl*>(createLinearMeter(200, 80, 0xFFFFFF, -1, 0)));
  linear->setMeter(10, 20, 180, 30, 2, false);
  linear->addPointer(50, 0xFF0000, -1)->setShape2(IntArray(7, seven), MissingValue, MissingValue);
  linear->addPointer(70, 0xFF0000, -1)->setShape2(IntArray(1000000, many.data()), 1, 1);
  EXPECT_NE(m->makeChart3(), nullptr);
  EXPECT_NE(linear->makeChart3(), nullptr);
  // The odd pointer's three points are drawn: its body shows at 20.
  const double a = m->valueToCoor(20) * 3.14159265358979 / 180;
  // Probes 20 pixels from the pivot along the pointer. Value 20 is at -90 + 0.2 * 180 = -54
  // degrees, measured clockwise from 12 o'clock, so the pixel is about (84, 88). Sine gives x, and
  // cosine is subtracted because y grows downwards.
  EXPECT_EQ(test::rgbAt(m.get(), static_cast<int32_t>(std::lround(100 + std::sin(a) * 20)),
                        static_cast<int32_t>(std::lround(100 - std::cos(a) * 20))),
            0xFF0000u);
}

TEST(MeterPointer, SetColorKeepsMinusOneAsATransparentEdge) {
  auto m = makeDial();
  m->setCap(0, 0, 0);
  MeterPointer* p = m->addPointer(50, 0xFF0000, 0x0000FF);
  // The pointer starts with a blue edge, so an edge of -1 here must replace it and not count as
  // "leave unchanged".
  p->setColor(0x00FF00, -1);
  p->setShape(4, MissingValue, 20);  // a wide bar: its edge would show on the sides
  // Value 50 points straight up, so this pixel lies on the bar's centre line, 40 pixels above the
  // pivot.
  EXPECT_EQ(test::rgbAt(m.get(), 100, 60), 0x00FF00u);
}

}  // namespace
}  // namespace zd
