// The 3D scatter chart: grid and paired groups, default x and y values, the
// acceptance margin, the order of points and drop lines, colours, legend
// entries and the image map, and bad input.
#include "threed/three_d_scatter_chart_impl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "axis/axis_impl.h"
#include "chart/legend_box_impl.h"
#include "charts/chart_holder.h"
#include "threed/box_chart.h"

namespace zd {
namespace {

using Chart = test::Holder<ThreeDScatterChartImpl>;

// The cast from the factory's result lets the tests reach points(), group() and pointColor(). It
// is unchecked, so it holds only while the factory creates this class.
Chart makeChart(int32_t w = 640, int32_t h = 480) {
  return Chart(static_cast<ThreeDScatterChartImpl*>(createThreeDScatterChart(w, h, 0xFFFFFF, -1, 0)));
}

// Carries a length and a pointer into the vector. Most tests pass temporaries that end with the
// addGroup statement, before the chart is drawn, so nothing may read through these pointers later.
DoubleArray arr(const std::vector<double>& v) {
  return DoubleArray(static_cast<int32_t>(v.size()), v.data());
}

// Fixes the symbol to a square of size 7; the image map test computes its rectangle from that
// size.
ThreeDScatterGroup* addGroup(ThreeDScatterChartImpl& c, const std::vector<double>& x,
                             const std::vector<double>& y, const std::vector<double>& z,
                             const char* name = "g", int32_t fill = -1) {
  return c.addScatterGroup(arr(x), arr(y), arr(z), name, 1 /* square */, 7, fill, -1);
}

// Searches by group and item because the records stand in drawing order, where an index says
// nothing about the item. Null means the point was not accepted, or that nothing has been drawn
// yet.
const ThreeDScatterChartImpl::PointRecord* findItem(const ThreeDScatterChartImpl& c,
                                                    int32_t group, int32_t item) {
  for (const auto& p : c.points())
    if (p.group == group && p.item == item) return &p;
  return nullptr;
}

TEST(ThreeDScatterChart, GridGroupNumbersItemsRowByRow) {
  Chart c = makeChart();
  addGroup(*c, {1, 2, 3}, {10, 20}, {0, 1, 2, 3, 4, 5});
  test::kvgScript(c.get());
  ASSERT_EQ(c->points().size(), 6u);
  // Three columns and two rows number the items as row * 3 + column, so item 4 = 1 * 3 + 1 takes
  // x[1] = 2, y[1] = 20 and z[4] = 4.
  const auto* p = findItem(*c, 0, 4);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->x, 2);  // column 1
  EXPECT_EQ(p->y, 20);  // row 1
  EXPECT_EQ(p->z, 4);
}

TEST(ThreeDScatterChart, MissingXOrYCountsFromZero) {
  Chart c = makeChart();
  addGroup(*c, {}, {1, 2}, {0, 1, 2, 3, 4, 5});
  test::kvgScript(c.get());
  ASSERT_EQ(c->points().size(), 6u);
  // Six z values over two rows give three columns, numbered 0, 1, 2; item 5 is row 1, column 2.
  // The axis must also scale to these made-up values, or the points would fall outside it.
  EXPECT_EQ(findItem(*c, 0, 5)->x, 2);
  EXPECT_LE(c->xAxisImpl().getMinValue(), 0);
  EXPECT_GE(c->xAxisImpl().getMaxValue(), 2);
  Chart d = makeChart();
  addGroup(*d, {5, 6}, {}, {0, 1, 2, 3, 4, 5});
  test::kvgScript(d.get());
  ASSERT_EQ(d->points().size(), 6u);
  // The same the other way round: two columns give three rows, and item 5 = 2 * 2 + 1 lies in row
  // 2.
  EXPECT_EQ(findItem(*d, 0, 5)->y, 2);
  EXPECT_LE(d->yAxisImpl().getMinValue(), 0);
  EXPECT_GE(d->yAxisImpl().getMaxValue(), 2);
}

TEST(ThreeDScatterChart, PointsJustOutsideTheScaleAreStillDrawn) {
  Chart c = makeChart();
  c->zAxis()->setLinearScale(0, 10, 2, 0);
  // Only z decides here. Being 0.0009 beyond either end of the 0 to 10 scale is accepted, 0.002
  // beyond is not, and a missing z never becomes a point.
  addGroup(*c, {1, 2, 3, 4}, {1, 2, 3, 4}, {10.0009, -0.0009, 10.002, MissingValue});
  test::kvgScript(c.get());
  ASSERT_EQ(c->points().size(), 2u);
  EXPECT_NE(findItem(*c, 0, 0), nullptr);
  EXPECT_NE(findItem(*c, 0, 1), nullptr);
}

TEST(ThreeDScatterChart, EqualDepthsAreDrawnInItemOrder) {
  Chart c = makeChart();
  addGroup(*c, {1, 5, 9}, {1, 5, 9}, {1, 5, 9});
  addGroup(*c, {5}, {5}, {5});  // item 0 of group 1 where item 1 of group 0 is
  test::kvgScript(c.get());
  const auto& pts = c->points();
  ASSERT_EQ(pts.size(), 4u);
  // Depth rises along the list, so far points are painted first and near ones cover them.
  for (size_t i = 1; i < pts.size(); ++i) EXPECT_LE(pts[i - 1].depth, pts[i].depth);
  size_t g1 = 0, g0 = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    if (pts[i].group == 1) g1 = i;
    if (pts[i].group == 0 && pts[i].item == 1) g0 = i;
  }
  // Both points lie at (5, 5, 5), so their depths tie. The item number breaks the tie before the
  // group does: item 0 of group 1 comes directly before item 1 of group 0.
  EXPECT_EQ(g1 + 1, g0);
}

TEST(ThreeDScatterChart, EachDropLineComesBeforeItsSymbol) {
  Chart c = makeChart();
  ThreeDScatterGroup* g = addGroup(*c, {1, 5, 9, 3}, {9, 5, 1, 7}, {2, 8, 5, 3});
  g->setDropLine(0x00FF00, 1);
  std::istringstream in(test::kvgScript(c.get()));
  // The drop lines are the green lines; the symbols are drawn after them,
  // one per point, as the lines each point needs have been drawn.
  std::vector<char> order;
  // Images merged before the first green line belong to something other than the data, so symbols
  // count only from that line on.
  bool inData = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("Line(", 0) == 0 && line.find("0x00ff00") != std::string::npos) {
      inData = true;
      order.push_back('L');
    } else if (inData && line.rfind("MergeWithScaling(", 0) == 0) {
      order.push_back('S');
    }
  }
  ASSERT_EQ(order.size(), 8u) << std::string(order.begin(), order.end());
  int lines = 0, symbols = 0;
  for (char ch : order) {
    (ch == 'L' ? lines : symbols)++;
    // Checked at every step, not just at the end: L L S L S S passes, while L S S L fails at its
    // third entry because a symbol came before its line.
    EXPECT_LE(symbols, lines);
  }
}

TEST(ThreeDScatterChart, DropLinesReachTheFloorOrFromBelowTheCeiling) {
  for (double elevation : {30.0, -30.0}) {
    Chart c = makeChart();
    c->setViewAngle(elevation, 45, 0);
    addGroup(*c, {1, 5, 9}, {9, 5, 1}, {2, 8, 5})->setDropLine(0x00FF00, 1);
    test::kvgScript(c.get());
    ASSERT_EQ(c->points().size(), 3u);
    // The foot lies on the horizontal wall: the floor seen from above (below
    // the point in the scene), the ceiling seen from below; a point on the
    // wall is its own foot.
    int strict = 0;
    for (const auto& p : c->points()) {
      if (elevation > 0)
        EXPECT_LE(p.baseY, p.py) << p.item;
      else
        EXPECT_GE(p.baseY, p.py) << p.item;
      strict += p.baseY != p.py;
    }
    // Exactly one point is its own foot: the lowest, z = 2, when the floor is the wall, and the
    // highest, z = 8, when it is the ceiling. The other two must have a real drop line.
    EXPECT_EQ(strict, 2) << elevation;
  }
}

TEST(ThreeDScatterChart, GroupColours) {
  Chart c = makeChart();
  addGroup(*c, {1}, {1}, {1});
  addGroup(*c, {1}, {1}, {1});
  ThreeDScatterGroup* third = addGroup(*c, {1}, {1}, {1});
  EXPECT_EQ(c->group(2).fillColor, static_cast<int32_t>(0xFFFF000Au));  // 8 + 2
  third->setDataSymbol4(IntArray(), 9, -1, -1);
  // The setter stores -1 as given; the automatic colour seen above is filled in only when the
  // group is added.
  EXPECT_EQ(c->group(2).fillColor, -1);
  // Coloured by z: each point takes the colour axis' colour of its z.
  ThreeDScatterGroup* byZ = addGroup(*c, {1, 2}, {1, 2}, {0, 10}, "z",
                                     static_cast<int32_t>(0xFFFF0007u));
  (void)byZ;
  // Drawing comes first because the colour axis needs its scale, taken from the data, before it
  // can turn a z value into a colour.
  test::kvgScript(c.get());
  EXPECT_EQ(c->pointColor(c->group(3), 0), c->colorAxisImpl().getColor(0));
  EXPECT_NE(c->pointColor(c->group(3), 0), c->pointColor(c->group(3), 10));
}

TEST(ThreeDScatterChart, LegendIconSizes) {
  auto legendOf = [](int32_t w, int32_t h) {
    Chart c = makeChart();
    c->addLegend(10, 10, true, "", 8);
    addGroup(*c, {1}, {1}, {1})->setLegendIcon(w, h, -1);
    c->layout();
    auto* legend = dynamic_cast<LegendBoxImpl*>(c->getLegend());
    // The height is asked for only when there is an entry, so a chart without one reports the pair
    // 0, 0.
    return std::make_pair(legend->entryCount(), legend->entryCount() ? legend->entryHeight(0) : 0);
  };
  // Width 0 removes the entry altogether, while -1 asks for a default. The height check below is a
  // lower bound because an entry may be taller than its icon.
  EXPECT_EQ(legendOf(0, 10).first, 0);
  EXPECT_EQ(legendOf(12, -1).first, 1);
  EXPECT_GE(legendOf(40, -1).second, 40);  // a square icon of the width
  EXPECT_EQ(legendOf(-1, -1).first, 1);   // the symbol image
}

TEST(ThreeDScatterChart, ImageMapListsTheNearestPointFirst) {
  Chart c = makeChart();
  addGroup(*c, {1, 5, 9}, {9, 5, 1}, {2, 8, 5}, "grp");
  test::kvgScript(c.get());
  // A disabled map is a null pointer, not an empty string, so callers must test the result before
  // building a string from it.
  EXPECT_EQ(c->getHTMLImageMap("{disable}", "", "", 0, 0), nullptr);
  const std::string map = c->getHTMLImageMap("x.html", "", "", 0, 0);
  // The last record is the nearest point. It has to be listed first because a browser takes the
  // first area that contains the pointer, which then agrees with the symbol seen on top.
  const auto& nearest = c->points().back();
  const int32_t x = c->getXCoor(nearest.x, nearest.y, nearest.z);
  const int32_t y = c->getYCoor(nearest.x, nearest.y, nearest.z);
  const std::string first = map.substr(0, map.find('\n'));
  EXPECT_NE(first.find("shape=\"rect\""), std::string::npos) << first;
  // A 7 x 7 symbol: 3 left and above, 4 right and below.
  const std::string coords = "coords=\"" + std::to_string(x - 3) + "," + std::to_string(y - 3) +
                             "," + std::to_string(x + 4) + "," + std::to_string(y + 4) + "\"";
  EXPECT_NE(first.find(coords), std::string::npos) << first << " " << coords;
  EXPECT_NE(first.find("dataSetName=grp"), std::string::npos) << first;
  int areas = 0;
  for (size_t at = map.find("<area"); at != std::string::npos; at = map.find("<area", at + 1))
    ++areas;
  EXPECT_EQ(areas, 3);
}

TEST(ThreeDScatterChart, FiftyThousandScatteredPointsAreNotAGrid) {
  Chart c = makeChart();
  std::vector<double> x(50000), y(50000), z(50000);
  for (size_t i = 0; i < x.size(); ++i) {
    x[i] = static_cast<double>(i % 100);
    y[i] = static_cast<double>(i / 500);
    z[i] = static_cast<double>(i % 37);
  }
  // Read as a grid, these arrays would need 50000 * 50000 = 2,500,000,000 z values, a product that
  // does not fit in a signed 32-bit integer. The group has to be taken as pairs, giving one point
  // per item.
  addGroup(*c, x, y, z);
  test::kvgScript(c.get());
  EXPECT_EQ(c->points().size(), 50000u);
}

TEST(ThreeDScatterChart, BadInputGivesABoundedChart) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Chart c = makeChart(320, 240);
  addGroup(*c, {1, 2, 3}, {1, 2}, {1, 2, 3, 4, 5, 6, 7});  // a 3 x 2 grid, one z spare
  // A 4 x 2 grid would need eight z values and there are three, so the arrays are paired and
  // min(4, 2, 3) = 2 points result, the number checked below.
  addGroup(*c, {1, 2, 3, 4}, {1, 2}, {1, 2, 3});           // paired: the shortest counts
  addGroup(*c, {}, {}, {});
  addGroup(*c, {MissingValue, nan}, {MissingValue, nan}, {MissingValue, nan});
  c->addScatterGroup(arr({1}), arr({1}), arr({1}), "big", 2, 1000000, -1, -1);
  c->setViewAngle(90, 0, 0);
  c->setWallThickness(1000000000, -1, -1);
  const std::string kvg = test::kvgScript(c.get());
  EXPECT_EQ(kvg.find("nan"), std::string::npos);
  size_t fromGroup1 = 0;
  for (const auto& p : c->points()) fromGroup1 += p.group == 1;
  EXPECT_EQ(fromGroup1, 2u);
  const ByteBlock png = c->makeChart2(0);
  EXPECT_GT(png.len, 0);
  // Empty, negative and largest possible box sides must each still end in an image with some
  // bytes, whatever it shows.
  for (int32_t size : {0, -5, 2147483647}) {
    Chart d = makeChart(200, 150);
    d->setPlotRegion(100, 75, size, size, size);
    addGroup(*d, {1, 2}, {1, 2}, {1, 2});
    d->setViewAngle(270, 10, 0);
    EXPECT_GT(d->makeChart2(0).len, 0) << size;
  }
}

}  // namespace
}  // namespace zd
