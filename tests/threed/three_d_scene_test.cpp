// The scene's projection, normal transform and lighting formula.
#include "threed/three_d_scene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zd {
namespace {

// Below a million the factor is eye / (eye - z), so 999999 at depth 5 gives about 1.000005. With
// eye and depth both 10 that divisor is 0, and the expected factor is a finite 100.
TEST(ThreeDScene, ProjectionIsParallelFromAMillionOnAndScalesBelow) {
  const struct {
    double eye;
    double z;
    double factor;
  } cases[] = {{1e100, 5, 1}, {1000000.0, 5, 1}, {999999.0, 5, 999999.0 / (999999.0 - 5)},
               {10, 10, 100}};
  for (const auto& k : cases) {
    ThreeDScene s;
    s.setEyeDistance(k.eye);
    ThreeDPoint p{2, 3, k.z};
    s.projectPoint(&p);
    EXPECT_DOUBLE_EQ(p.x, 2 * k.factor) << k.eye;
    EXPECT_DOUBLE_EQ(p.y, 3 * k.factor) << k.eye;
    EXPECT_DOUBLE_EQ(p.z, k.z) << k.eye;  // the depth before perspective
  }
}

TEST(ThreeDScene, ProjectAllTransformsEachKindOfPointItsOwnWay) {
  ThreeDScene s;
  s.setTranslation(1, 0, 0);
  const double scale[9] = {2, 0, 0, 0, 1, 0, 0, 0, 1};
  s.setRotation(scale);
  // These pointers are read after later adds and after projectAll, so the scene must keep each
  // point at a stable address.
  ThreeDPoint* v = s.addVertex(1, 1, 0);
  ThreeDPoint* d = s.addVector(1, 1, 0);
  // The inverse transpose of diag(2, 1, 1) is diag(0.5, 1, 1), so this normal becomes (0.5, 1, 0),
  // of length sqrt(1.25).
  ThreeDPoint* n = s.addNormal(1, 1, 0);
  s.projectAll();
  EXPECT_DOUBLE_EQ(v->x, 4);  // translated, then scaled
  EXPECT_DOUBLE_EQ(d->x, 2);  // only rotated
  // Normals follow the inverse transpose and come out unit length.
  EXPECT_NEAR(n->x, 0.5 / std::sqrt(1.25), 1e-15);
  EXPECT_NEAR(n->y, 1 / std::sqrt(1.25), 1e-15);
  s.projectAll();  // a second call transforms again
  // Results overwrite the stored points: x goes from 4 to (4 + 1) x 2.
  EXPECT_DOUBLE_EQ(v->x, 10);
}

TEST(ThreeDScene, LightingFollowsTheFormula) {
  ThreeDScene s;
  const double front[3] = {0, 0, 1};
  // Ambient, diffuse and specular add 0.5 each.
  EXPECT_DOUBLE_EQ(s.lightingIntensity(front, 1, 1, 1, 8), 1.5);
  const double back[3] = {0, 0, -1};
  // A negative diffuse coefficient lights the back: diffuse +0.5, specular
  // ks x 0.5.
  EXPECT_DOUBLE_EQ(s.lightingIntensity(back, 1, -1, 2, 3), 0.5 + 0.5 + 1.0);
  // With a positive diffuse coefficient a normal facing away keeps only the ambient 0.5, whatever
  // ks is.
  EXPECT_DOUBLE_EQ(s.lightingIntensity(back, 1, 1, 2, 3), 0.5);
  s.setLightDirection(0, 0, 2);
  EXPECT_DOUBLE_EQ(s.lightDirection()[2], 1);
  s.setLightDirection(0, 0, 0);
  // A zero direction has no unit vector; the ambient term alone must remain, not NaN.
  EXPECT_DOUBLE_EQ(s.lightingIntensity(front, 1, 1, 1, 8), 0.5);
}

TEST(ThreeDScene, InversionLeavesASingularMatrixUnchanged) {
  // The second row is twice the first, so the determinant is exactly 0.
  double m[9] = {1, 2, 3, 2, 4, 6, 0, 0, 1};
  const double copy[9] = {1, 2, 3, 2, 4, 6, 0, 0, 1};
  invertMatrix3(m);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(m[i], copy[i]);
  double r[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  invertMatrix3(r);
  // A quarter turn's inverse is its transpose, so the two off-diagonal signs swap.
  EXPECT_EQ(r[1], 1);
  EXPECT_EQ(r[3], -1);
}

TEST(ThreeDScene, PointsAtOrBehindTheEyeAreNotInFront) {
  // In front means on the origin's side of the eye, so a negative eye reverses the comparison; a
  // parallel eye accepts even depths beyond it.
  const struct {
    double eye, z;
    bool inFront;
  } cases[] = {{10, 9, true},    {10, 10, false}, {10, 11, false}, {-10, -5, true},
               {-10, -10, false}, {-10, -11, false}, {1e6, 5e6, true}};
  for (const auto& k : cases) {
    ThreeDScene s;
    s.setEyeDistance(k.eye);
    ThreeDPoint p{1, 1, k.z};
    s.projectPoint(&p);
    EXPECT_EQ(s.isInFront(p), k.inFront) << k.eye << " " << k.z;
    double x = 0, y = 0;
    EXPECT_EQ(s.toPixel(p, x, y), k.inFront);
  }
  ThreeDScene s;
  EXPECT_FALSE(s.isInFront(ThreeDPoint{std::nan(""), 0, 0}));
  s.setPixelTransform(1, -1, 100, 100);
  double x = 0, y = 0;
  ASSERT_TRUE(s.toPixel(ThreeDPoint{1e300, -1e300, 0}, x, y));
  EXPECT_EQ(x, 1073741823.0);  // held to the coordinate limit
  // The y scale of -1 turns -1e300 positive, hence the same upper limit.
  EXPECT_EQ(y, 1073741823.0);
}

}  // namespace
}  // namespace zd
