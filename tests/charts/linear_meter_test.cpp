// The linear meter: the box mapping in every alignment, relative tick
// lengths, the rail, labels, zones, bars and pointers drawn and probed.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <vector>

#include "charts/chart_holder.h"
#include "charts/linear_meter_impl.h"
#include "support/kvg_records.h"

namespace zd {
namespace {

using test::Holder;

// As a pointer value this lies beyond any finite scale, so a test can ask where an out-of-range
// pointer is drawn.
constexpr double kInf = std::numeric_limits<double>::infinity();
// Passed where a tick length or a colour-scale coordinate is left to the meter. It is one above
// INT_MIN, so INT_MIN itself can still be handed over as an extreme length. The literal does not
// fit a signed 32-bit integer, hence the cast.
constexpr int32_t kUnset = static_cast<int32_t>(0x80000001u);

// Builds a 260 by 120 white chart with its meter box at (20, 30). No scale is set here: a test
// that wants ticks calls setScale, and one that does not gets the default range, in which 0 and
// 100 are the ends.
Holder<LinearMeterImpl> makeMeter(int32_t alignment = 2, bool reversed = false) {
  // The factory's result is cast to the implementation class to reach the methods the tests
  // inspect. The holder then owns the chart and ends it through destroy, not delete.
  auto m = Holder<LinearMeterImpl>(
      static_cast<LinearMeterImpl*>(createLinearMeter(260, 120, 0xFFFFFF, -1, 0)));
  // Alignments 2 and 8 lay the scale out horizontally, so the box is 200 by 40 and ends at x 220
  // and y 70. The others run vertically in a box of 40 by 80 that ends at y 110.
  if (alignment == 2 || alignment == 8)
    m->setMeter(20, 30, 200, 40, alignment, reversed);
  else
    m->setMeter(20, 30, 40, 80, alignment, reversed);
  return m;
}

// The Line records of width w and colour c: (x1, y1, x2, y2) each.
std::vector<std::vector<double>> lines(LinearMeterImpl& m, int width) {
  // The chart is rendered first because the line records are read back from its recording. A test
  // must therefore finish its settings before calling this helper.
  m.makeChart3();
  std::vector<std::vector<double>> out;
  for (const test::KvgRecord& r : test::parseKvgRecords(test::kvgOf(&m)))
    if (r.name == "Line" && r.integer(5) == width)
      out.push_back({r.num(0), r.num(1), r.num(2), r.num(3)});
  return out;
}

TEST(LinearMeter, ValuesMapAlongTheBoxInEveryAlignment) {
  // Horizontally, value 0 is at x 20 and 100 at 20 + 200 = 220. Vertically, values grow upwards
  // while y grows downwards, so 0 is at 30 + 80 = 110 and 100 at 30. Reversing swaps the two ends.
  const struct { int32_t alignment; bool reversed; int32_t at0, at100; } cases[] = {
      {2, false, 20, 220}, {8, false, 20, 220}, {2, true, 220, 20},
      {6, false, 110, 30}, {4, false, 110, 30}, {6, true, 30, 110}, {0, true, 30, 110}};
  for (const auto& c : cases) {
    auto m = makeMeter(c.alignment, c.reversed);
    EXPECT_EQ(m->getCoor(0), c.at0) << c.alignment << c.reversed;
    EXPECT_EQ(m->getCoor(100), c.at100) << c.alignment << c.reversed;
  }
  auto m = makeMeter();
  EXPECT_EQ(m->getMeterRightX(), 220);
  EXPECT_EQ(m->getMeterBottomY(), 70);
}

TEST(LinearMeter, RelativeTickLengthsCrossTheBoxFromTheScaleSide) {
  auto m = makeMeter();
  // A relative length resolves against the box depth of 40 pixels: the whole is 40, six tenths 24
  // and three tenths 12. The minus sign sends the tick into the box from the scale side.
  EXPECT_EQ(m->resolvedLength(LinearMeterImpl::kWholeDepth), -40);
  EXPECT_EQ(m->resolvedLength(LinearMeterImpl::kSixTenths), -24);
  EXPECT_EQ(m->resolvedLength(LinearMeterImpl::kThreeTenths), -12);
  m->setScale(0, 100, 50, 25, 0);
  m->setMeterColors(static_cast<int32_t>(0xFF000000u), -1, 0x000000);
  // Majors are 2 wide, minors 1: from y 70 up to 30 and to 46.
  const auto majors = lines(*m, 2);
  // The rail is 2 pixels wide like the major ticks, so it is counted with them. It lies 6 pixels
  // above the box top, 30 - 6 = 24, and reaches 3 pixels past either end, from 17 to 223.
  ASSERT_EQ(majors.size(), 3u + 1u);  // three ticks and the rail
  EXPECT_EQ(majors[0], (std::vector<double>{17, 24, 223, 24}));  // the rail comes first
  EXPECT_EQ(majors[1], (std::vector<double>{20, 70, 20, 30}));
  const auto minors = lines(*m, 1);
  // The minor step of 25 also falls on 0, 50 and 100, but majors already stand there, so just 25
  // and 75 remain. The first is at 20 + 200 * 0.25 = 70 and ends at y 70 - 24 = 46.
  ASSERT_EQ(minors.size(), 2u);
  EXPECT_EQ(minors[0], (std::vector<double>{70, 70, 70, 46}));

  auto fixed = makeMeter();
  // A positive length points away from the box: from the bottom edge at y 70 the tick goes down to
  // 80.
  fixed->setTickLength(10, kUnset, kUnset);
  fixed->setScale(0, 100, 100, 0, 0);
  const auto out = lines(*fixed, 2);
  ASSERT_GE(out.size(), 2u);
  EXPECT_EQ(out[1], (std::vector<double>{20, 70, 20, 80}));
}

TEST(LinearMeter, TheDefaultRailLiesBeyondTheFarSideUntilABarIsAdded) {
  auto m = makeMeter();
  // A major step of 0 creates no ticks, which leaves the rail as the one line of width 2.
  m->setScale(0, 100, 0, 0, 0);
  const auto rail = lines(*m, 2);
  ASSERT_EQ(rail.size(), 1u);
  EXPECT_EQ(rail[0], (std::vector<double>{17, 24, 223, 24}));

  auto bar = makeMeter();
  bar->setScale(0, 100, 50, 0, 0);
  // Value 70 lies at x 20 + 200 * 0.7 = 160, so the probe at x 100 hits the bar and the one at 170
  // finds the background. Adding the bar also removes the default rail and thins the ticks to 1
  // pixel.
  bar->addBar(0, 70, 0x00FF00, 0, 5);
  EXPECT_TRUE(lines(*bar, 2).empty());     // no rail, and thin tick lines
  EXPECT_EQ(lines(*bar, 1).size(), 3u);
  EXPECT_EQ(test::rgbAt(bar.get(), 100, 50), 0x00FF00u);
  EXPECT_EQ(test::rgbAt(bar.get(), 170, 50), 0xFFFFFFu);

  auto kept = makeMeter();
  kept->addBar(0, 70, 0x00FF00, 0, 5);
  // A rail and line widths set after the bar override what the bar changed: the rail is back at
  // width 3, and the three major ticks are 4 pixels wide.
  kept->setRail(0xFF0000, 3, 6);
  kept->setLineWidth(2, 4, 1, 1);
  kept->setScale(0, 100, 50, 0, 0);
  EXPECT_EQ(lines(*kept, 3).size(), 1u);
  EXPECT_EQ(lines(*kept, 4).size(), 3u);
}

TEST(LinearMeter, BarsRoundTheCornersAtTheEndValue) {
  auto m = makeMeter();
  // The corner indexes run clockwise from the top left: 0 top left, 1 top right, 2 bottom right, 3
  // bottom left. A bar that ends on the right rounds 1 and 2 and keeps its start square.
  auto* right = static_cast<Box*>(m->addBar(0, 70, 0xFF0000, 0, 5));
  EXPECT_EQ(right->cornerRadius(0), 0);
  EXPECT_EQ(right->cornerRadius(1), 5);
  EXPECT_EQ(right->cornerRadius(2), 5);
  EXPECT_EQ(right->cornerRadius(3), 0);
  // The end value 0 lies left of the start value 70, so the rounding moves to the left side. The
  // order of the two values decides this, not their size.
  auto* left = static_cast<Box*>(m->addBar(70, 0, 0xFF0000, 0, 5));
  EXPECT_EQ(left->cornerRadius(0), 5);
  EXPECT_EQ(left->cornerRadius(1), 0);
  auto vertical = makeMeter(4);
  // Upwards the end value lies above the start: the top corners round.
  auto* up = static_cast<Box*>(vertical->addBar(0, 70, 0xFF0000, 0x10003C14, 4));
  EXPECT_EQ(up->cornerRadius(0), 4);
  EXPECT_EQ(up->cornerRadius(1), 4);
  EXPECT_EQ(up->cornerRadius(2), 0);
  EXPECT_NE(vertical->makeChart3(), nullptr);
}

TEST(LinearMeter, ZonesCoverTheirRangeAcrossTheBox) {
  auto m = makeMeter();
  m->setScale(0, 100, 0, 0, 0);
  // The limits are given high to low and must still cover 60 to 80, which is x 140 to 180. The
  // probes lie 2 pixels inside two opposite corners and 10 pixels outside either end.
  m->addZone(80, 60, 0xFF0000, "hot");
  EXPECT_EQ(test::rgbAt(m.get(), 140 + 2, 32), 0xFF0000u);
  EXPECT_EQ(test::rgbAt(m.get(), 178, 68), 0xFF0000u);
  EXPECT_EQ(test::rgbAt(m.get(), 130, 50), 0xFFFFFFu);
  EXPECT_EQ(test::rgbAt(m.get(), 190, 50), 0xFFFFFFu);
}

TEST(LinearMeter, LabelsSitOutsideTheScaleSide) {
  auto m = makeMeter();
  m->setScale(0, 100, 50, 0, 0);
  m->setMeterColors(static_cast<int32_t>(0xFF000000u), 0x0000FF, -1);
  // Counts bluish pixels in the rows from y0 up to but excluding y1, in a band 10 pixels either
  // side of x 120, where value 50 lies.
  const auto bluePixels = [&](int32_t y0, int32_t y1) {
    int n = 0;
    for (int32_t y = y0; y < y1; ++y)
      for (int32_t x = 110; x <= 130; ++x) {
        const uint32_t c = test::rgbAt(m.get(), x, y);
        // Smoothed glyph edges blend blue with the white background, so an exact colour match
        // would miss them. White also has full blue, and the test for low red is what keeps it
        // out.
        if ((c & 0xFF) > 0x80 && (c >> 16) < 0x80) ++n;
      }
    return n;
  };
  // Below the box, top-centred on their value; none above it.
  EXPECT_GT(bluePixels(71, 90), 5);
  EXPECT_EQ(bluePixels(0, 30), 0);
}

TEST(LinearMeter, TheDefaultPointerHangsFromTheRailToThreeQuartersOfTheBox) {
  auto m = makeMeter();
  m->setScale(0, 100, 0, 0, 0);
  m->addPointer(50, 0xFF0000, -1);
  // An infinite value must be held to the upper end of the scale at x 220 instead of yielding an
  // unusable coordinate. The probe at x 219 sits just inside that end.
  m->addPointer(kInf, 0x0000FF, -1);
  // From y 24 (the rail) over 40 * 0.75 + 6 = 36 pixels to y 60.
  EXPECT_EQ(test::rgbAt(m.get(), 120, 30), 0xFF0000u);
  EXPECT_EQ(test::rgbAt(m.get(), 120, 56), 0xFF0000u);
  EXPECT_EQ(test::rgbAt(m.get(), 120, 64), 0xFFFFFFu);
  EXPECT_EQ(test::rgbAt(m.get(), 219, 40), 0x0000FFu);  // infinity: at the end
}

TEST(LinearMeter, DegenerateBoxesAndColourScalesDraw) {
  auto m = makeMeter();
  // With a width of 0, all values share one x position. Ticks, a zone, a pointer and a colour
  // scale must still render on it.
  m->setMeter(20, 30, 0, 40, 2, false);
  m->setScale(0, 100, 10, 5, 1);
  m->addZone(0, 50, 0xFF0000, "z");
  m->addPointer(30, 0xFF0000, -1);
  // Both stops are at value 5, so the scale spans no range and there is nothing to interpolate
  // over. On its own it leaves the box white, as the last check here shows.
  const double same[] = {5, 0xFF0000, 5, 0x00FF00};
  m->addColorScale(DoubleArray(4, same), kUnset, kUnset, kUnset, kUnset, -1);
  EXPECT_NE(m->makeChart3(), nullptr);

  auto scaled = makeMeter();
  scaled->setScale(0, 100, 0, 0, 0);
  const double stops[] = {0, 0xFF0000, 100, 0x0000FF};
  scaled->addColorScale(DoubleArray(4, stops), kUnset, kUnset, kUnset, kUnset, -1);
  // The probes are 4 pixels inside the ends, at values 2 and 98. There the gradient has moved
  // about 2 percent, roughly 5 of 255, so the end colour stays well above 0xE0.
  const uint32_t left = test::rgbAt(scaled.get(), 24, 50);
  const uint32_t right = test::rgbAt(scaled.get(), 216, 50);
  EXPECT_GT(left >> 16, 0xE0u);
  EXPECT_GT(right & 0xFF, 0xE0u);
  auto empty = makeMeter();
  empty->setScale(0, 100, 0, 0, 0);
  empty->addColorScale(DoubleArray(4, same), kUnset, kUnset, kUnset, kUnset, -1);
  EXPECT_EQ(test::rgbAt(empty.get(), 120, 50), 0xFFFFFFu);
}

// Box, rail, tick and label settings at the ends of the int32 range: the
// meter renders without a sanitizer report, which fails the run.
TEST(LinearMeter, ExtremeGeometryRendersWithoutOverflow) {
  // The lambdas capture nothing and so convert to plain function pointers, which lets the table
  // hold a name and an action for each case.
  const struct {
    const char* what;
    void (*set)(LinearMeterImpl&);
  } cases[] = {
      {"box at INT_MAX", [](LinearMeterImpl& m) { m.setMeter(INT_MAX, INT_MAX, INT_MAX, INT_MAX, 2, false); }},
      {"box at INT_MIN", [](LinearMeterImpl& m) { m.setMeter(INT_MIN, INT_MIN, INT_MAX, INT_MAX, 4, true); }},
      {"negative size", [](LinearMeterImpl& m) { m.setMeter(INT_MAX, INT_MIN, INT_MIN, INT_MIN, 6, false); }},
      {"vertical at the ends", [](LinearMeterImpl& m) { m.setMeter(INT_MIN, INT_MAX, INT_MAX, INT_MIN, 8, true); }},
      {"rail", [](LinearMeterImpl& m) { m.setRail(0x808080, INT_MAX, INT_MIN); }},
      {"rail min", [](LinearMeterImpl& m) { m.setRail(0x808080, INT_MIN, INT_MAX); }},
      {"ticks", [](LinearMeterImpl& m) { m.setTickLength(INT_MAX, INT_MIN, INT_MAX); }},
      {"line widths", [](LinearMeterImpl& m) { m.setLineWidth(INT_MAX, INT_MAX, INT_MIN, INT_MAX); }},
      {"label offset", [](LinearMeterImpl& m) { m.setLabelPos(false, INT_MAX); }},
      {"label offset min", [](LinearMeterImpl& m) { m.setLabelPos(true, INT_MIN); }},
      {"colour scale", [](LinearMeterImpl& m) {
         const double stops[] = {0, 0xFF0000, 100, 0x0000FF};
         m.addColorScale(DoubleArray(4, stops), INT_MAX, INT_MAX, INT_MIN, INT_MIN, -1);
       }},
      {"bar corners", [](LinearMeterImpl& m) { (void)m.addBar(0, 50, 0xFF0000, 0, INT_MAX); }},
  };
  // The cases that call setMeter bring their own alignment and replace the one chosen here. For
  // the others, this loop puts the same extreme setting on horizontal and vertical boxes.
  for (int32_t alignment : {2, 4, 6, 8}) {
    for (const auto& c : cases) {
      auto m = makeMeter(alignment);
      m->setScale(0, 100, 10, 5, 1);
      (void)m->addZone(0, 50, 0x00FF00, "zone");
      (void)m->addPointer(40, 0xFF0000, -1);
      // The extreme setting comes after the scale, zone and pointer, so objects that already exist
      // must cope with the changed geometry when the chart is rendered.
      c.set(*m);
      EXPECT_NE(m->makeChart3(), nullptr) << c.what << " alignment " << alignment;
    }
  }
}

}  // namespace
}  // namespace zd
