// Axes in a 3D scene, through the 3D charts' scene whose view is a plain matrix:
// tick directions, the label codes and their 10-degree thresholds, the
// label reach, and an axis seen end on.
#include "axis/axis_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "axis/axis_fixture.h"
#include "axis/axis_impl.h"
#include "chart/text_box_impl2.h"
#include "threed/three_d_axis_scene.h"
#include "threed/three_d_scene.h"

namespace zd {
namespace {

constexpr double kCos10 = 0.9848077530122078;

// The 3D charts' own scene without perspective, seen by the axis through
// the charts' adapter: points turned by a matrix (rows give the turned x, y
// and z), image x = x + 100, image y = 100 - y. The lines the axis draws
// are noted on their way to the scene.
class SceneUnderTest : public AxisScene {
 public:
  struct Line {
    ScenePoint a, b;
    int32_t color, width;
  };
  std::vector<Line> lines;

  SceneUnderTest() {
    scene_.setPixelTransform(1, -1, 100, 100);
    set();
  }
  ScenePoint rotatePoint(const ScenePoint& v) override { return adapter_.rotatePoint(v); }
  ScenePoint projectPoint(const ScenePoint& p) override { return adapter_.projectPoint(p); }
  double toPixelX(double x) override { return adapter_.toPixelX(x); }
  double toPixelY(double y) override { return adapter_.toPixelY(y); }
  void drawLine(DrawArea* d, const ScenePoint& a, const ScenePoint& b, int32_t color,
                int32_t width) override {
    lines.push_back({a, b, color, width});
    adapter_.drawLine(d, a, b, color, width);
  }
  // The x axis turned so that its image makes the given cosine with the
  // image's horizontal (turned in the x-y plane).
  void tiltX(double c) {
    const double s = std::sqrt(1 - c * c);
    m_[0] = c;
    m_[3] = s;
    m_[1] = -s;
    m_[4] = c;
    set();
  }

 private:
  void set() { scene_.setRotation(m_); }
  double m_[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  ThreeDScene scene_;
  ThreeDAxisScene adapter_{scene_};
};

class Axis3DTest : public test::AxisFixture {
 protected:
  TextBoxImpl2 box() {
    TextBoxImpl2 b(drawArea_);
    b.setText("10");
    return b;
  }
  SceneUnderTest scene;
};

TEST_F(Axis3DTest, TicksPointOutwardAndNothingDrawsWhenInvisible) {
  AxisPainter& p = axis_->painter();
  p.side = 1;  // every location 0: outward is -y for an x axis
  drawTick3D(p, scene, drawArea_, 4, 0x123456, 1, 10);
  ASSERT_EQ(scene.lines.size(), 1u);
  EXPECT_EQ(scene.lines[0].a.x, 10);
  EXPECT_EQ(scene.lines[0].b.y, -4);
  p.side = 2;  // a vertical axis with side 2: ticks to -x
  drawTick3D(p, scene, drawArea_, 4, 0x123456, 1, 10);
  EXPECT_EQ(scene.lines[1].a.y, 10);
  EXPECT_EQ(scene.lines[1].b.x, -4);
  const size_t n = scene.lines.size();
  drawTick3D(p, scene, drawArea_, 0, 0x123456, 1, 10);
  drawTick3D(p, scene, drawArea_, 4, 0x123456, 0, 10);
  drawTick3D(p, scene, drawArea_, 4, static_cast<int32_t>(0xFF000000u), 1, 10);
  EXPECT_EQ(scene.lines.size(), n);
}

TEST_F(Axis3DTest, HorizontalAxisLabelCodesAndThresholds) {
  AxisPainter& p = axis_->painter();
  p.labelGap = 3;
  p.majorTickLength = 4;
  struct Case {
    double cosine;
    int32_t side, locationY, code;
  } cases[] = {
      {1.0, 1, 0, 8},     // seen from the front, ticks down: below the tick end
      {1.0, 1, 50, 2},    // ticks up: above
      {kCos10, 1, 0, 8},  // exactly 10 degrees: still level
      {0.17, 1, 0, 1},    // steep, positive side: to the right
      {0.17, -1, 0, 3},   // negative side: to the left
      {0.17, 1, 50, 7},   // ticks up: mirrored
      {0.5, 1, 0, 7},     // oblique
      {0.5, -1, 0, 9},
      {0.5, -1, 50, 3},
  };
  for (const Case& k : cases) {
    SceneUnderTest s;
    s.tiltX(k.cosine);
    p.side = k.side;
    p.locationY = k.locationY;
    TextBoxImpl2 b = box();
    placeLabel3D(p, s, b, 0, 20);
    EXPECT_EQ(b.anchorCode(), k.code) << k.cosine << " " << k.side << " " << k.locationY;
  }
  // The front view: centred 3 pixels below the tick end at (120, 104).
  SceneUnderTest s;
  p.side = 1;
  p.locationY = 0;
  TextBoxImpl2 b = box();
  placeLabel3D(p, s, b, 0, 20);
  EXPECT_EQ(b.getTopY(), 107);
  EXPECT_NEAR(b.getLeftX() + b.getWidth() / 2.0, 120, 1);
}

TEST_F(Axis3DTest, VerticalAxisLabelsTakeTheFartherOffset) {
  AxisPainter& p = axis_->painter();
  p.side = 2;
  p.labelGap = 3;
  p.majorTickLength = 4;
  // Seen from the front the side direction points at the viewer; the ticks
  // point left, so the labels go right, beside the axis at the side offset.
  TextBoxImpl2 b = box();
  placeLabel3D(p, scene, b, 0, 30);
  EXPECT_EQ(b.anchorCode(), 4);
  EXPECT_EQ(b.getLeftX(), 100);
  // With the axis away from x = 0 the ticks point right: the labels go to
  // the right beyond the tick end (x 10 + 3 + 4).
  p.locationX = 10;
  p.locationZ = 5;
  TextBoxImpl2 c = box();
  placeLabel3D(p, scene, c, 0, 30);
  EXPECT_EQ(c.anchorCode(), 4);
  EXPECT_EQ(c.getLeftX(), 117);
}

TEST_F(Axis3DTest, LabelReachFromTheAxisLine) {
  TextBoxImpl2 b = box();
  b.setAnchor(120, 110, 7);  // top-left at (120, 110)
  AxisExtent e{};
  widenLabelExtent3D(100, 100, 1, 0, 1, e, b);  // a level axis: the reach is downwards
  EXPECT_EQ(e.maxX, 10 + b.getHeight());
  EXPECT_EQ(e.minX, 0);
  AxisExtent v{};
  widenLabelExtent3D(100, 100, 1, 0, 2, v, b);  // vertical: across
  EXPECT_EQ(v.maxX, 20 + b.getWidth());
  EXPECT_EQ(v.maxY, 0);
}

TEST_F(Axis3DTest, AxisSeenEndOnPlacesItsTitleLevel) {
  axis_->setLinearScale(0, 100, 50, 0);
  axis_->setLength(200);
  axis_->setTitle("Depth", "", 10, 0x000000);
  axis_->setAxisSide(4);  // runs in z: seen end on from the front
  axis_->draw3D(&scene, 0);
  TextBoxImpl2& t = axis_->painter().title;
  EXPECT_GT(t.getTopY(), 100);  // below the axis point, not at a NaN position
  EXPECT_LT(t.getTopY(), 200);
  EXPECT_NEAR(t.getLeftX() + t.getWidth() / 2.0, 100, 1);
  scene.lines.clear();
  axis_->drawLine3D(&scene);
  ASSERT_EQ(scene.lines.size(), 1u);
  EXPECT_EQ(scene.lines[0].b.z, -200);
}

TEST_F(Axis3DTest, TickLabelUnderAMarkLabelIsLeftOut) {
  axis_->setLinearScale(0, 100, 50, 0);
  axis_->setLength(200);
  axis_->setAxisSide(1);
  axis_->addMark(50, 0xFF0000, "fifty", "", 8);
  axis_->autoScale(0, 100);  // the chart scales its axes before drawing them
  axis_->draw3D(&scene, 0);
  TickEntry* at50 = axis_->findTick(50);
  ASSERT_NE(at50, nullptr);
  EXPECT_EQ(at50->labelBox, nullptr);  // the mark label wins
  TickEntry* at0 = axis_->findTick(0);
  ASSERT_NE(at0, nullptr);
  EXPECT_NE(at0->labelBox, nullptr);
}

}  // namespace
}  // namespace zd
