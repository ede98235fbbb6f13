// The frame of a 3D chart: the back corner of each view, which walls, ends
// and axes are drawn, the z axis edge, and the shapes of the wall ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "axis/axis_impl.h"
#include "charts/chart_holder.h"
#include "threed/box_chart.h"

namespace zd {
namespace {

using test::BoxChart;
using test::kvgCount;
using test::kvgPolygons;
using test::kvgScript;
using Box = test::Holder<BoxChart>;

Box makeBox() { return Box(new BoxChart(640, 480)); }

TEST(ThreeDFrame, BackCornerOfEachView) {
  const struct {
    double elevation, rotation;
    int32_t corner;
  } cases[] = {{30, 45, 0}, {30, -45, 4}, {30, 135, 2}, {-30, 45, 1}};
  for (const auto& k : cases) {
    Box c = makeBox();
    c->setViewAngle(k.elevation, k.rotation, 0);
    kvgScript(c.get());
    EXPECT_EQ(c->dataCorner, k.corner) << k.elevation << " " << k.rotation;
    EXPECT_EQ(c->dataCalls, 1);
  }
}

TEST(ThreeDFrame, AllWallsHiddenLeavesOnlyTheData) {
  Box c = makeBox();
  c->setWallVisibility(false, false, false);
  const std::string kvg = kvgScript(c.get());
  EXPECT_EQ(kvgCount(kvg, "Shape"), 0);
  EXPECT_EQ(kvgCount(kvg, "Line"), 0);
  EXPECT_EQ(kvgCount(kvg, "Text"), 0);
  EXPECT_EQ(c->dataCalls, 1);
}

TEST(ThreeDFrame, FloorOnlyHasItsFaceTwoEndsAndNoZLabels) {
  Box c = makeBox();
  c->setWallVisibility(true, false, false);
  const std::string kvg = kvgScript(c.get());
  const auto polygons = kvgPolygons(kvg);
  // The floor and the two ends along the floor's thickness, all quads.
  ASSERT_EQ(polygons.size(), 3u);
  for (const auto& p : polygons) EXPECT_EQ(p.corners, 4);
  EXPECT_EQ(c->zAxisImpl().getAxisSide(), 2);
  // The z axis is not painted: none of its ticks got a label.
  for (double v : {0.0, 5.0, 10.0}) {
    TickEntry* e = c->zAxisImpl().findTick(v);
    if (e) {
      EXPECT_EQ(e->labelBox, nullptr) << v;
    }
  }
  TickEntry* x0 = c->xAxisImpl().findTick(0);
  ASSERT_NE(x0, nullptr);
  EXPECT_NE(x0->labelBox, nullptr);  // the x axis is
}

TEST(ThreeDFrame, NoThicknessNoEdgeFaces) {
  Box c = makeBox();
  c->setWallThickness(0, -1, -1);
  EXPECT_EQ(kvgPolygons(kvgScript(c.get())).size(), 3u);  // the three wall faces
}

TEST(ThreeDFrame, EqualWallColoursGiveHexagonalEnds) {
  Box same = makeBox();
  int hexagons = 0;
  for (const auto& p : kvgPolygons(kvgScript(same.get()))) hexagons += p.corners == 6;
  EXPECT_EQ(hexagons, 3);  // the rim and both ends
  Box apart = makeBox();
  apart->setWallColor(0xEEEEEE, 0xDDDDDD, 0xCCCCCC, -1);
  const auto polygons = kvgPolygons(kvgScript(apart.get()));
  EXPECT_EQ(polygons.size(), 9u);  // two quads per edge face, three walls
  for (const auto& p : polygons) EXPECT_EQ(p.corners, 4);
}

TEST(ThreeDFrame, ZAxisPositionPicksTheEdge) {
  // Width 320, depth 200, default view: the candidate edges are A at
  // (0, D) on the left and B at (W, 0), which is nearer and on the right.
  const struct {
    int32_t pos;
    int32_t x, z;
  } cases[] = {{8, 320, 0}, {2, 0, 200}, {4, 0, 200}, {6, 320, 0}};
  for (const auto& k : cases) {
    Box c = makeBox();
    c->setPlotRegion(320, 240, 320, 200, 240);
    c->setZAxisPos(k.pos);
    kvgScript(c.get());
    EXPECT_EQ(c->zAxisImpl().painter().locationX, k.x) << k.pos;
    EXPECT_EQ(c->zAxisImpl().painter().locationZ, k.z) << k.pos;
  }
}

TEST(ThreeDFrame, MarksOnTopAreNotWallLines) {
  auto lines = [](bool onTop) {
    Box c = makeBox();
    Mark* m = c->xAxis()->addMark(5, 0xFF0000, "", "", 8);
    m->setLineWidth(2);
    m->setDrawOnTop(onTop);
    int n = 0;
    std::istringstream in(kvgScript(c.get()));
    for (std::string line; std::getline(in, line);)
      n += line.rfind("Line(", 0) == 0 && line.find("0xff0000") != std::string::npos;
    return n;
  };
  EXPECT_EQ(lines(false), 2);  // across the floor and up the zx wall
  EXPECT_EQ(lines(true), 0);
}

}  // namespace
}  // namespace zd
