// Lines on the surface: the visibility walk over the id buffers, contours at
// the top level and along the border, line sides, hiding behind a ridge,
// reversed coordinates and the back-side colour.
#include "threed/surface_lines.h"

#include <gtest/gtest.h>

#include <cmath>

#include "threed/contour_tracer.h"
#include "threed/surface_test_scene.h"

namespace zd {
namespace {

using test::KvgRecord;
using test::SurfaceTestScene;

SurfaceOverlay overlayOf(SurfaceTestScene& t) {
  SurfaceOverlay o;
  o.state = &t.state;
  o.view = &t.view;
  o.grid = &t.state.gridVertices;
  o.width = t.d->getWidth();
  setOverlayCoordinates(o, t.state.gridXCoor, t.state.gridYCoor);
  return o;
}

TEST(SurfaceLines, VisibleSegmentIsCutWhereANearerIdCoversItWithOnePixelMargin) {
  SurfaceTestScene t(10, 10, 10);
  t.setView(30, 45);
  t.scene->setPixelTransform(1, 1, 0, 0);
  SurfaceOverlay o = overlayOf(t);
  o.width = 10;
  std::vector<int32_t> ids(100, 0);
  for (int r = 0; r < 10; ++r) ids[static_cast<size_t>(r * 10 + 5)] = 9;
  ContourTracer tracer;
  drawVisibleSegment(o, &ids, 3, 0, 1, 0, 4, 9, 4, &tracer);
  const auto lines = tracer.polylines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], (std::vector<double>{0, 4, 3, 4}));
  EXPECT_EQ(lines[1], (std::vector<double>{7, 4, 9, 4}));
  // A nearer id (here the piece's own, 9) sees everything.
  ContourTracer all;
  drawVisibleSegment(o, &ids, 9, 0, 1, 0, 4, 9, 4, &all);
  ASSERT_EQ(all.polylines().size(), 1u);
  // A zero-length piece or one off the buffer gives nothing.
  ContourTracer none;
  drawVisibleSegment(o, &ids, 3, 0, 1, 2, 2, 2, 2, &none);
  drawVisibleSegment(o, &ids, 3, 0, 1, -50, 40, -20, 40, &none);
  EXPECT_TRUE(none.polylines().empty());
}

// The points of a PolyLine record: its third argument on, brackets dropped.
std::vector<double> polylinePoints(const KvgRecord& r) {
  std::vector<double> p;
  for (size_t k = 2; k < r.args.size(); ++k) {
    std::string a = r.args[k];
    std::erase(a, '[');
    std::erase(a, ']');
    p.push_back(std::strtod(a.c_str(), nullptr));
  }
  return p;
}

// The total length of the PolyLine records drawn in a colour.
double drawnLength(SurfaceTestScene& t, long color) {
  double sum = 0;
  for (const KvgRecord& r : t.records()) {
    if (r.name != "PolyLine" || r.color(0) != color) continue;
    const std::vector<double> p = polylinePoints(r);
    for (size_t k = 2; k + 1 < p.size(); k += 2) sum += std::hypot(p[k] - p[k - 2], p[k + 1] - p[k - 1]);
  }
  return sum;
}

double lengthOf(const std::vector<std::vector<double>>& lines) {
  double sum = 0;
  for (const auto& l : lines)
    for (size_t k = 2; k + 1 < l.size(); k += 2) sum += std::hypot(l[k] - l[k - 2], l[k + 1] - l[k - 1]);
  return sum;
}

TEST(SurfaceLines, TopLevelNodesCountAsBelow) {
  SurfaceTestScene t;
  t.prepare(3, 3, [](int32_t i, int32_t) { return i == 2 ? 100.0 : 40.0; });
  const SurfaceOverlay o = overlayOf(t);
  ContourTracer front, back;
  traceSurfaceContour(o, 100, 100, front, back, t.state.zData);
  EXPECT_EQ(lengthOf(front.polylines()) + lengthOf(back.polylines()), 0);
  // Below the top level the nodes equal to it count as above: the edge along
  // column 2 lies on the level and is traced only where a node lies beyond
  // it, which at the border it does not.
  traceSurfaceContour(o, 100, 200, front, back, t.state.zData);
  EXPECT_EQ(lengthOf(front.polylines()) + lengthOf(back.polylines()), 0);
  traceSurfaceContour(o, 70, 100, front, back, t.state.zData);
  EXPECT_GT(lengthOf(front.polylines()) + lengthOf(back.polylines()), 10);
}

TEST(SurfaceLines, ALevelAlongAnInnerRowIsTracedAlongTheBorderRowIsNot) {
  for (const int32_t row : {0, 1}) {
    SurfaceTestScene t;
    t.prepare(3, 3, [row](int32_t, int32_t j) { return j == row ? 50.0 : 40.0; });
    const SurfaceOverlay o = overlayOf(t);
    ContourTracer front, back;
    traceSurfaceContour(o, 50, 100, front, back, t.state.zData);
    const double length = lengthOf(front.polylines()) + lengthOf(back.polylines());
    if (row == 0)
      EXPECT_EQ(length, 0);
    else
      EXPECT_GT(length, 10);
  }
}

void addLine(SurfaceState& s, std::vector<double> points, int32_t color, int32_t side) {
  auto l = std::make_unique<SurfaceLine>();
  l->points = std::move(points);
  l->color = color;
  l->lineWidth = 1;
  l->side = side;
  s.surfaceLines.push_back(std::move(l));
}

TEST(SurfaceLines, SidesAndTheProjection) {
  SurfaceTestScene t;  // seen from above: the surface shows its front
  t.prepare(5, 5, [](int32_t i, int32_t j) { return 30.0 + i + j; });
  addLine(t.state, {10, 50, 90, 50}, 0x123456, 1);
  addLine(t.state, {10, 30, 90, 30}, 0x654321, -1);
  addLine(t.state, {10, 70, 90, 70}, 0x224466, 0);
  t.draw();
  const double front = drawnLength(t, 0x123456);
  EXPECT_GT(front, 50);
  EXPECT_EQ(drawnLength(t, 0x654321), 0);  // back side only: nowhere here
  EXPECT_GT(drawnLength(t, 0x224466), 50);
  // With the projection the front line is drawn twice, the back line still
  // nowhere.
  SurfaceTestScene p;
  p.prepare(5, 5, [](int32_t i, int32_t j) { return 30.0 + i + j; });
  addLine(p.state, {10, 50, 90, 50}, 0x123456, 1);
  addLine(p.state, {10, 30, 90, 30}, 0x654321, -1);
  p.state.xyProjectionOffset = 0;
  p.draw();
  EXPECT_GT(drawnLength(p, 0x123456), front * 1.5);
  EXPECT_EQ(drawnLength(p, 0x654321), 0);
}

TEST(SurfaceLines, BackColourOfOverlays) {
  SurfaceTestScene t;
  SurfaceState& s = t.state;
  EXPECT_EQ(overlayBackColor(s, t.d, 0x808080), t.d->adjustBrightness(0x808080, 0.5));
  s.backSideLighting[0] = kSurfaceMissing;
  s.backSideLighting[1] = 0x00FF00;
  EXPECT_EQ(overlayBackColor(s, t.d, 0x808080), 0x00FF00);
  s.backSideLighting[1] = NAN;
  EXPECT_EQ(overlayBackColor(s, t.d, 0x808080), 0);
  s.backSideLighting[0] = 0;
  s.backSideLighting[1] = 0;
  EXPECT_EQ(overlayBackColor(s, t.d, 0x808080), 0);  // no ambient, no diffuse: black
  s.backSideLighting[0] = 0.5;
  s.backSideLighting[1] = 0.5;
  EXPECT_EQ(overlayBackColor(s, t.d, 0x808080), 0x808080);  // same as the front
  s.backSideLighting[0] = 0.25;
  EXPECT_EQ(overlayBackColor(s, t.d, 0x808080), t.d->adjustBrightness(0x808080, 0.6 / 0.85));
}

TEST(SurfaceLines, LinesLieOnTheSameCellsWhenTheGridRunsBackwards) {
  auto f = [](double x, double y) { return 20 + 0.3 * x + 0.1 * y + (x > 40 && x < 60 ? 15 : 0); };
  SurfaceLine line;
  line.points = {25, 10, 75, 90};
  line.color = 0x0000FF;
  std::vector<double> forward, backward;
  for (const bool reversed : {false, true}) {
    SurfaceTestScene t;
    t.prepare(5, 5, [&](int32_t i, int32_t j) { return f(25.0 * i, 25.0 * j); });
    if (reversed) {
      std::reverse(t.state.gridXCoor.begin(), t.state.gridXCoor.end());
      std::reverse(t.state.gridVertices.begin(), t.state.gridVertices.end());
    }
    const SurfaceOverlay o = overlayOf(t);
    drawSurfaceLines(o, {&line});
    (reversed ? backward : forward).push_back(drawnLength(t, 0x0000FF));
  }
  ASSERT_GT(forward[0], 50) << backward[0];
  // The same pieces, up to the joiner lattice of 1/16 pixel.
  EXPECT_NEAR(forward[0], backward[0], 1e-2);
}

TEST(SurfaceLines, ALineBehindARidgeIsCut) {
  // Seen from the front and a little above, a ridge along row 2 hides part
  // of a line along row 4 (the far row) but not one along row 0.
  auto ridge = [](int32_t, int32_t j) { return j == 2 ? 90.0 : 10.0; };
  double nearLength = 0, farLength = 0, flatFar = 0;
  for (int pass = 0; pass < 3; ++pass) {
    SurfaceTestScene t(300, 300, 100);
    t.setView(15, 0);
    if (pass < 2)
      t.prepare(5, 5, ridge);
    else
      t.prepare(5, 5, [](int32_t, int32_t) { return 10.0; });
    // Data y 100 lies at depth 0 (the far side seen from rotation 0).
    addLine(t.state, {5, pass == 0 ? 1.0 : 99.0, 95, pass == 0 ? 1.0 : 99.0}, 0x0000FF, 0);
    t.draw();
    const double length = drawnLength(t, 0x0000FF);
    (pass == 0 ? nearLength : pass == 1 ? farLength : flatFar) = length;
  }
  EXPECT_GT(nearLength, 50);
  EXPECT_GT(flatFar, 50);
  EXPECT_LT(farLength, flatFar * 0.5) << "near " << nearLength;
}

}  // namespace
}  // namespace zd

namespace zd {
namespace {

TEST(SurfaceLines, AxisMarksLieOnTheSurfaceAndZMarksBecomeContours) {
  test::SurfaceTestScene t;
  t.prepare(5, 5, [](int32_t i, int32_t j) { return 20.0 + 10 * i + 5 * j; });
  (void)t.x->addMark(50, 0x123456, "", "", 8);
  (void)t.z->addMark(55, 0x654321, "", "", 8);
  t.draw();
  EXPECT_GT(drawnLength(t, 0x123456), 50);  // across the surface at x = 50
  EXPECT_GT(drawnLength(t, 0x654321), 50);  // the contour at z = 55
}

TEST(SurfaceLines, LevelColourContoursOfZOverAWColouredSurfaceAreHalfBlack) {
  test::SurfaceTestScene t;
  t.prepare(5, 5, [](int32_t i, int32_t j) { return 20.0 + 10 * i + 5 * j; });
  t.state.wData.assign(25, 0.0);
  for (size_t k = 0; k < 25; ++k) t.state.wData[k] = static_cast<double>(k % 5) * 10;
  t.state.contourColor = static_cast<int32_t>(0xFFFF0007u);
  t.draw();
  EXPECT_GT(drawnLength(t, 0x7F000000), 50);
}

}  // namespace
}  // namespace zd
