// Colour axis: stepped and smooth scales and their colours, gradients,
// getColorScale, mapColors, the tick spacing it takes from its length, the
// compact length, the box and what draw paints.
#include "axis/color_axis_impl.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "chart/value_formatter.h"
#include "core/int_clamp.h"
#include "draw/draw_area.h"

namespace zd {
namespace {

constexpr int32_t kRed = 0xFF0000;
constexpr int32_t kGreen = 0x00FF00;
constexpr int32_t kBlue = 0x0000FF;
constexpr int32_t kBelow = 0x111111;
constexpr int32_t kAbove = 0x222222;
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);

class ColorAxisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    drawArea_ = createDrawArea();
    axis_ = createColorAxis(nullptr, drawArea_, &formatter_);
  }
  void TearDown() override {
    axis_->destroy();
    drawArea_->release();
  }
  void scale(std::vector<double> v, int32_t below, int32_t above) {
    axis_->setColorScale(DoubleArray(static_cast<int32_t>(v.size()), v.data()), below, above);
  }

  DrawArea* drawArea_ = nullptr;
  ValueFormatter formatter_;
  ColorAxisImpl* axis_ = nullptr;
};

TEST_F(ColorAxisTest, SteppedScaleBands) {
  scale({0, kRed, 10, kGreen, 20}, kBelow, kAbove);
  EXPECT_FALSE(axis_->isSmoothScale());
  struct Case {
    double v;
    int32_t color;
  } cases[] = {{-1, kBelow}, {0, kRed},     {9.99, kRed}, {10, kGreen},
               {20, kGreen}, {21, kAbove}, {NAN, kAbove}};
  for (const Case& c : cases) EXPECT_EQ(axis_->getColor(c.v), c.color) << c.v;
  // -1 at the ends repeats the end bands.
  scale({0, kRed, 10, kGreen, 20}, -1, -1);
  EXPECT_EQ(axis_->getColor(-1), kRed);
  EXPECT_EQ(axis_->getColor(21), kGreen);
  const DoubleArray levels = axis_->getColorLevels();
  EXPECT_EQ(std::vector<double>(levels.begin(), levels.end()), (std::vector<double>{0, 10, 20}));
}

TEST_F(ColorAxisTest, DescendingLevelsMakeTheSameScale) {
  scale({20, kGreen, 10, kRed, 0}, kBelow, kAbove);
  EXPECT_EQ(axis_->getColor(5), kRed);
  EXPECT_EQ(axis_->getColor(15), kGreen);
  EXPECT_EQ(axis_->getColor(-5), kBelow);
  scale({10, kBlue, 0, kRed}, -1, -1);  // smooth, pairs kept together
  EXPECT_EQ(axis_->getColor(0.001), kRed);
  EXPECT_EQ(axis_->getColor(9.999), kBlue);
}

TEST_F(ColorAxisTest, SmoothScaleBlendsAcrossAbout1024Bands) {
  scale({0, kRed, 10, kBlue}, -1, -1);
  EXPECT_TRUE(axis_->isSmoothScale());
  const ColorScale* s = axis_->colorScale();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->bounds.size(), 1024u + 2);  // (2 + 1022) / 1 sub-bands plus both ends
  const int32_t mid = axis_->getColor(5);
  EXPECT_NEAR((mid >> 16) & 0xFF, 0x80, 2);
  EXPECT_NEAR(mid & 0xFF, 0x80, 2);
  EXPECT_EQ(axis_->getColor(10), kBlue);  // the top level inside the scale
}

TEST_F(ColorAxisTest, GradientColoursForUnsetEntries) {
  // A stepped scale whose colours are -1: the default gradient at the band's
  // place, dark blue first, red last.
  scale({0, -1, 1, -1, 2, -1, 3}, -1, -1);
  EXPECT_EQ(axis_->getColor(0.5), 0x0000C0);
  EXPECT_EQ(axis_->getColor(2.5), 0xFF0000);
  // Two levels: the middle of the gradient.
  scale({0, -1, 1}, -1, -1);
  EXPECT_EQ(axis_->getColor(0.5), gradientColorAt(defaultColorGradient(), 0.5));
  EXPECT_EQ(gradientColorAt({0x000000, 0x0000FF}, 0.5), 0x000080);
}

TEST_F(ColorAxisTest, BadScalesAreDroppedOrRemoved) {
  scale({0, kRed, NAN, kGreen, 20, kBlue, INFINITY}, -1, -1);
  // The NaN and infinite levels are gone; 0 and 20 are left, smooth or
  // stepped by the count given.
  ASSERT_NE(axis_->colorScale(), nullptr);
  EXPECT_EQ(axis_->getColor(10), kRed);
  scale({0, kRed, NAN}, -1, -1);  // one level left: no scale
  EXPECT_EQ(axis_->colorScale(), nullptr);
  EXPECT_EQ(axis_->getColor(1), kNoColor);
  EXPECT_EQ(axis_->getColorLevels().size(), 1);
  EXPECT_EQ(axis_->getColorLevels()[0], 1e-300);
  scale({0, kRed}, -1, -1);
  EXPECT_EQ(axis_->colorScale(), nullptr);
  EXPECT_EQ(axis_->getColorScale().size(), 0);
}

TEST_F(ColorAxisTest, GetColorScaleCounts) {
  scale({0, kRed, 10, kGreen, 20, kBlue, 30}, kBelow, kAbove);
  axis_->autoScale(0, 30);
  DoubleArray a = axis_->getColorScale();
  ASSERT_EQ(a.size(), 2 * 4 + 1 + 4);
  EXPECT_EQ(a[0], 0);
  EXPECT_EQ(a[1], kBelow);
  EXPECT_EQ(a[2], 0);
  EXPECT_EQ(a[3], kRed);
  EXPECT_EQ(a[a.size() - 2], kAbove);
  EXPECT_EQ(a[a.size() - 1], 30);

  // Three levels: 11 numbers.
  scale({0, kRed, 10, kGreen, 20}, -1, -1);
  EXPECT_EQ(axis_->getColorScale().size(), 11);
  // A smooth gradient scale with m colour positions: 2m + 4 numbers.
  ColorAxisImpl* g = createColorAxis(nullptr, drawArea_, &formatter_);
  const int32_t colors[] = {kRed, kGreen, kBlue};
  g->setColorGradient(true, IntArray(3, colors), -1, -1);
  g->autoScale(0, 100);
  EXPECT_TRUE(g->isSmoothScale());
  EXPECT_EQ(g->getColorLevels().size(), 3);
  EXPECT_EQ(g->getColorScale().size(), 2 * 3 + 4);
  g->destroy();
}

TEST_F(ColorAxisTest, MapColorsKeepsMissingValuesAndTransposes) {
  scale({0, kRed, 10, kGreen, 20}, -1, -1);
  const double v[] = {1, MissingValue, 15, 5, 12, 1};
  int32_t out[6] = {7, 7, 7, 7, 7, 7};
  axis_->mapColors(out, 6, DoubleArray(6, v), 3, false);
  EXPECT_EQ(std::vector<int32_t>(out, out + 6),
            (std::vector<int32_t>{kRed, 7, kGreen, kRed, kGreen, kRed}));
  int32_t t[6] = {7, 7, 7, 7, 7, 7};
  axis_->mapColors(t, 6, DoubleArray(6, v), 3, true);  // 2 rows of 3: (r, c) -> c * 2 + r
  EXPECT_EQ(std::vector<int32_t>(t, t + 6),
            (std::vector<int32_t>{kRed, kRed, 7, kGreen, kGreen, kRed}));
  int32_t small[2] = {7, 7};
  axis_->mapColors(small, 2, DoubleArray(6, v), 3, false);  // never past the output
  EXPECT_EQ(small[0], kRed);
}

TEST_F(ColorAxisTest, TickSpacingFromLengthAndLevels) {
  // A vertical axis with horizontal labels on 800 pixels: d = 50 > 20.
  axis_->setAxisSide(6);
  axis_->autoScale(0, 100);
  const double* values = nullptr;
  const uint8_t* flags = nullptr;
  int32_t n = axis_->getTicksWithFlags(&values, &flags);
  int32_t majors = 0;
  for (int32_t i = 0; i < n; ++i) majors += (flags[i] & 1) == 0;
  EXPECT_LE(majors, 800 / 50 + 1);
  EXPECT_GE(majors, 800 / 100);
  // The gradient scale's bands are the tick intervals.
  EXPECT_EQ(axis_->colorScale()->bounds.size(), static_cast<size_t>(n));

  ColorAxisImpl* shortAxis = createColorAxis(nullptr, drawArea_, &formatter_);
  shortAxis->setAxisSide(6);
  shortAxis->setLength(320);  // d = 20: the spacing stays 20
  shortAxis->autoScale(0, 100);
  n = shortAxis->getTicksWithFlags(&values, &flags);
  majors = 0;
  for (int32_t i = 0; i < n; ++i) majors += (flags[i] & 1) == 0;
  EXPECT_LE(majors, 320 / 20 + 1);
  EXPECT_GE(majors, 320 / 50);
  shortAxis->destroy();

  // Absurd level counts stay harmless.
  ColorAxisImpl* many = createColorAxis(nullptr, drawArea_, &formatter_);
  many->setLevels(0x7FFFFFFF);
  many->autoScale(0, 1);
  EXPECT_NE(many->colorScale(), nullptr);
  many->destroy();
}

TEST_F(ColorAxisTest, CompactAxisIsAsLongAsItsMajorTicksNeed) {
  axis_->setAxisSide(6);
  axis_->setCompactAxis(true);
  axis_->setLinearScale(0, 40, 10, 0);  // five major ticks
  axis_->autoScale(0, 40);
  EXPECT_EQ(axis_->getLength(), 4 * 20);
}

TEST_F(ColorAxisTest, CallerScaleFixesTheRangeAndTicks) {
  scale({0, kRed, 10, kGreen, 20, kBlue, 40}, -1, -1);
  axis_->setAxisSide(6);
  axis_->autoScale(-100, 100);  // the data range does not matter
  EXPECT_EQ(axis_->getMinValue(), 0);
  EXPECT_EQ(axis_->getMaxValue(), 40);
  for (double level : {0.0, 10.0, 20.0, 40.0}) EXPECT_NE(axis_->findTick(level), nullptr);
}

TEST_F(ColorAxisTest, MillionGradientColours) {
  std::vector<int32_t> colors(1000000);
  for (size_t i = 0; i < colors.size(); ++i) colors[i] = static_cast<int32_t>(i & 0xFFFFFF);
  axis_->setColorGradient(true, IntArray(static_cast<int32_t>(colors.size()), colors.data()), -1,
                          -1);
  axis_->autoScale(0, 1);
  ASSERT_NE(axis_->colorScale(), nullptr);
  EXPECT_EQ(axis_->getColor(NAN), colors.back());
}

TEST_F(ColorAxisTest, BoxSizeAndDrawOnlyOncePlaced) {
  axis_->setAxisSide(6);
  axis_->autoScale(0, 100);
  // Without a box a vertical axis is as high as its length.
  EXPECT_EQ(axis_->getBoxHeight(), 800);
  EXPECT_GT(axis_->getBoxWidth(), 15);  // bar and labels
  const int32_t plainWidth = axis_->getBoxWidth();
  axis_->setBoundingBox(0xFFFFFF, 0x000000, 0);
  EXPECT_GT(axis_->getBoxWidth(), plainWidth);
  EXPECT_GT(axis_->getBoxHeight(), 800);

  const AxisExtent none = axis_->draw();  // no position: nothing
  EXPECT_EQ(none.maxX, 0);
  EXPECT_EQ(none.minY, 0);
}

// Positions, margins and sizes at the ends of the int32 range are held to
// the coordinate limit, so that drawing the box and the bar (which adds
// them together) never overflows; the run fails on any sanitizer report.
TEST_F(ColorAxisTest, ExtremePositionsMarginsAndSizesDrawWithoutOverflow) {
  const struct {
    const char* what;
    std::function<void(ColorAxisImpl&)> set;
  } cases[] = {
      {"position INT_MAX", [](ColorAxisImpl& a) { a.setAxisPos(INT_MAX, INT_MAX, 7); }},
      {"position INT_MIN", [](ColorAxisImpl& a) { a.setAxisPos(INT_MIN, INT_MIN, 3); }},
      {"position mixed", [](ColorAxisImpl& a) { a.setAxisPos(INT_MIN, INT_MAX, 5); }},
      {"margins INT_MAX",
       [](ColorAxisImpl& a) {
         a.setAxisPos(INT_MAX, INT_MAX, 1);
         a.setBoxMargin2(INT_MAX, INT_MAX, INT_MAX, INT_MAX);
       }},
      {"margins INT_MIN",
       [](ColorAxisImpl& a) {
         a.setAxisPos(INT_MIN, INT_MIN, 9);
         a.setBoxMargin2(INT_MIN, INT_MIN, INT_MIN, INT_MIN);
       }},
      {"one margin",
       [](ColorAxisImpl& a) {
         a.setAxisPos(10, 10, 7);
         a.setBoxMargin(INT_MAX);
       }},
      {"width",
       [](ColorAxisImpl& a) {
         a.setAxisPos(INT_MAX, INT_MIN, 7);
         a.setWidth(INT_MAX);
       }},
      {"negative width",
       [](ColorAxisImpl& a) {
         a.setAxisPos(INT_MIN, INT_MAX, 7);
         a.setWidth(INT_MIN);
       }},
      {"long compact axis",
       [](ColorAxisImpl& a) {
         a.setAxisPos(INT_MIN, INT_MIN, 7);
         a.setCompactAxis(true);
         a.setLength(INT_MAX);
         a.setTickDensity(INT_MAX, -1);
       }},
      {"compact axis of wide ticks",
       [](ColorAxisImpl& a) {
         a.setAxisPos(0, 0, 7);
         a.setCompactAxis(true);
         a.setLinearScale(0, 100, 10, 0);
         a.setTickDensity(INT_MAX / 4, -1);
       }},
      {"offset",
       [](ColorAxisImpl& a) {
         a.setAxisPos(INT_MAX, INT_MAX, 7);
         a.setOffset(INT_MAX, INT_MIN);
       }},
  };
  for (int32_t side : {2, 4, 6, 8}) {
    for (bool box : {false, true}) {
      for (const auto& c : cases) {
        ColorAxisImpl* a = createColorAxis(nullptr, drawArea_, &formatter_);
        a->setAxisSide(side);
        a->setColorGradient(true, IntArray(), kBelow, kAbove);
        if (box) a->setBoundingBox(0xFFFFFF, 0x000000, 1);
        c.set(*a);
        a->autoScale(0, 100);
        (void)a->draw();
        EXPECT_LE(std::abs(int64_t{a->painter().locationX}), kCoordinateLimit)
            << c.what << " side " << side;
        EXPECT_LE(std::abs(int64_t{a->painter().locationY}), kCoordinateLimit)
            << c.what << " side " << side;
        a->destroy();
      }
    }
  }
}

}  // namespace
}  // namespace zd
