// Pyramid, cone and funnel charts: the setters' rules, the solid built for
// the view, the label fields, the painting order, the side labels and the
// image map, with the bad input each must survive.
#include "charts/pyramid_chart_impl.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "chart/legend_box.h"
#include "charts/chart_holder.h"
#include "support/kvg_records.h"
#include "threed/three_d_face.h"

namespace zd {
namespace {

using test::Holder;
using Layer = PyramidChartImpl::PyramidLayerImpl;

// Builds pyramid, cone and funnel charts and checks them at three depths: stored settings, the
// projected solid, and the painted output. Tests make a chart here, configure it, load data with
// give, and then call buildSolid for geometry alone or makeChart3 to paint as well. Results are
// read back through layerAt and scene, from the recorded drawing commands, or from the image map.
// Order matters: new data replaces the layers, so settings on a single layer come after give,
// while chart-wide settings outlast it. Faces belong to the latest build and have to be fetched
// again after a rebuild.
Holder<PyramidChartImpl> makePyramid(int32_t w = 400, int32_t h = 400) {
  return Holder<PyramidChartImpl>(
      static_cast<PyramidChartImpl*>(createPyramidChart(w, h, 0xFFFFFF, -1, 0)));
}

// The vectors end with this call, so the tests rely on the chart not pointing into them
// afterwards. Labels may be fewer than the values, or left out altogether.
void give(PyramidChartImpl& c, std::vector<double> values, std::vector<const char*> labels = {}) {
  c.setData(DoubleArray(static_cast<int32_t>(values.size()), values.data()),
            StringArray(static_cast<int32_t>(labels.size()), labels.data()));
}

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa".
size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// Model heights of the rings, read back from the faces: the largest model
// y of each layer's side faces before projection is lost, so the tests
// compare projected heights in units of the half height instead.
double topOf(PyramidChartImpl& c, int32_t layer) {
  // Starts below any real coordinate, so a layer without side faces returns -1e300 and fails a
  // comparison instead of passing by chance. The caps are held apart from faces() and take no
  // part.
  double top = -1e300;
  for (ThreeDFace* f : c.layerAt(layer).faces())
    for (ThreeDEdge* e : f->edges) top = std::max({top, e->a->y, e->b->y});
  return top;
}

// --- setters -------------------------------------------------------------------

TEST(PyramidChart, SettersFollowTheirRules) {
  auto c = makePyramid();
  // On the chart, -9999 leaves a gap at its default of 3, whereas -9998 is stored as given. A
  // layer, tested further down, stores -9999 itself.
  c->setJoinLineGap(-9999, 5, -9998);
  EXPECT_EQ(c->joinGap(0), 3);
  EXPECT_EQ(c->joinGap(1), 5);
  EXPECT_EQ(c->joinGap(2), -9998);
  // A missing angle leaves its setting alone, and the rotation is kept with its sign reversed, so
  // 30 is read back as -30.
  c->setViewAngle(MissingValue, 30, MissingValue);
  EXPECT_EQ(c->elevation(), 0);
  EXPECT_EQ(c->rotation(), -30);
  c->setViewAngle(std::nan(""), std::numeric_limits<double>::infinity(), 0);
  EXPECT_EQ(c->rotation(), -30);  // non-finite angles are ignored
  c->setLayerGap(-5);
  EXPECT_EQ(c->layerGapSetting(), 0);
  c->setLayerGap(std::nan(""));
  EXPECT_EQ(c->layerGapSetting(), 0);
  c->setLayerGap(0.1);
  EXPECT_EQ(c->layerGapSetting(), 0.1);
  // Negative and NaN factors give the defaults, 0.5 and 1.0 here, while usable ones are kept. The
  // call also selects shading mode 2, and setGradientShading below switches to mode 1, so the
  // later of the two decides.
  c->setLighting(-1, 0.7, std::nan(""), 4);
  EXPECT_EQ(c->shadingMode(), 2);
  EXPECT_EQ(c->lightingSetting()[0], 0.5);
  EXPECT_EQ(c->lightingSetting()[1], 0.7);
  EXPECT_EQ(c->lightingSetting()[2], 1.0);
  EXPECT_EQ(c->lightingSetting()[3], 4);
  c->setGradientShading(std::numeric_limits<double>::infinity(), 1.5);
  EXPECT_EQ(c->shadingMode(), 1);
  EXPECT_EQ(c->gradientSetting()[0], 0.75);
  EXPECT_EQ(c->gradientSetting()[1], 1.5);

  give(*c, {1, 2, 3});
  EXPECT_EQ(c->getLayer(-1), nullptr);
  EXPECT_EQ(c->getLayer(3), nullptr);
  ASSERT_NE(c->getLayer(2), nullptr);
  Layer& l = c->layerAt(1);
  l.setJoinLineGap(-9999, PyramidChartImpl::kUnsetGap, 7);
  EXPECT_EQ(l.style().pyramidGap, -9999);
  EXPECT_EQ(l.style().pyramidMargin, PyramidChartImpl::kUnsetGap);
  EXPECT_EQ(l.style().labelGap, 7);
  l.setLayerGap(0.2);
  l.setLayerGap(MissingValue);
  EXPECT_EQ(l.style().layerGap, MissingValue);
  l.setLayerGap(-1);
  EXPECT_EQ(l.style().layerGap, 0);
  // Going back to MissingValue first shows that the 0 comes from the NaN call itself and isn't
  // left over from the -1 above; the infinity case does the same.
  l.setLayerGap(MissingValue);
  l.setLayerGap(std::nan(""));
  EXPECT_EQ(l.style().layerGap, 0);
  l.setLayerGap(MissingValue);
  l.setLayerGap(std::numeric_limits<double>::infinity());
  EXPECT_EQ(l.style().layerGap, 0);
  // -1 gives the layer a colour value that depends on its position: 0xFFFF0008 for layer 0, as
  // checked below, and one more for layer 1.
  l.setColor(-1);
  EXPECT_EQ(static_cast<uint32_t>(l.color), 0xFFFF0009u);
  // A new setData replaces every layer.
  c->getLayer(0)->setColor(0x112233);
  give(*c, {4});
  EXPECT_EQ(static_cast<uint32_t>(c->layerAt(0).color), 0xFFFF0008u);
}

TEST(PyramidChart, ConeAndFunnelSizesKeepTheirFractionsAndSides) {
  auto c = makePyramid();
  // Each size call changes only what it is about: the cone call sets the sides to 0, the pyramid
  // call leaves them so, and the funnel's fractions survive both. A tube taking 0.4 of the height
  // puts the knee at 1 - 0.4 = 0.6, inside the second of two equal layers.
  c->setFunnelSize(200, 200, 100, 300, 0.3, 0.4);
  c->setConeSize(200, 200, 100, 300);
  c->setPyramidSize(200, 200, 100, 300);
  EXPECT_EQ(c->sides(), 0);
  give(*c, {1, 1});
  ASSERT_TRUE(c->buildSolid());
  EXPECT_EQ(c->sides(), 0);
  EXPECT_EQ(c->splitLayer(), 1);  // still a funnel: its knee at 60 % splits layer 1
  EXPECT_LT(c->upVector()->y, 0);  // and it is upside down
}

TEST(PyramidChart, TotalCountsOnlyValidMagnitudes) {
  auto c = makePyramid();
  // Magnitudes are summed, so -2 adds 2: 1 + 2 + 0 + 3 = 6. NaN, missing and infinite values add
  // nothing.
  give(*c, {1, -2, 0, std::nan(""), MissingValue, std::numeric_limits<double>::infinity(), 3});
  EXPECT_EQ(c->total(), 6);
  give(*c, {});
  EXPECT_EQ(c->total(), 0);
  EXPECT_FALSE(c->buildSolid());
  EXPECT_EQ(c->getHTMLImageMap("x.html", "", "", 0, 0), nullptr);
}

// --- the solid -------------------------------------------------------------------

TEST(PyramidSolid, TheDefaultViewIsEdgeOnWithTwoFlatTriangles) {
  auto c = makePyramid();
  c->setPyramidSize(200, 200, 100, 300);
  give(*c, {1});
  ASSERT_TRUE(c->buildSolid());
  EXPECT_TRUE(c->edgeOn());
  EXPECT_EQ(c->facets(), 2);
  Layer& l = c->layerAt(0);
  EXPECT_EQ(l.faces().size(), 2u);
  EXPECT_EQ(l.bottomCap, nullptr);
  EXPECT_EQ(l.topCap, nullptr);
  ASSERT_NE(l.faces()[0]->brush, nullptr);  // the gradient
  // The front triangle spans 2 x radius at the base, the apex at the top.
  ThreeDScene* s = c->scene();
  // The edge points are already projected, so toPixelX and toPixelY only have to map them to the
  // chart. With centre (200, 200), radius 100 and height 300 the expected extremes are x = 200 -
  // 100 and 200 + 100, and y = 200 - 150 = 50.
  double minX = 1e9, maxX = -1e9, minY = 1e9;
  for (ThreeDEdge* e : l.faces()[0]->edges)
    for (ThreeDPoint* p : {e->a, e->b}) {
      minX = std::min(minX, s->toPixelX(p->x));
      maxX = std::max(maxX, s->toPixelX(p->x));
      minY = std::min(minY, s->toPixelY(p->y));
    }
  EXPECT_NEAR(minX, 100, 1e-9);
  EXPECT_NEAR(maxX, 300, 1e-9);
  EXPECT_NEAR(minY, 50, 1e-9);
  EXPECT_TRUE(l.faces()[0]->isFrontFacing());
  EXPECT_TRUE(l.faces()[1]->isBackFacing());
}

TEST(PyramidSolid, FourSidesSeenTurnedScaleTheCornersOntoTheRadius) {
  auto c = makePyramid();
  // A turn of 10 degrees is enough to leave the edge-on view, so all four sides and the base cap
  // are built even at elevation 0.
  c->setViewAngle(0, 10, 0);
  give(*c, {1});
  ASSERT_TRUE(c->buildSolid());
  EXPECT_FALSE(c->edgeOn());
  EXPECT_EQ(c->facets(), 4);
  EXPECT_NE(c->layerAt(0).bottomCap, nullptr);
  // The root of 2 is the ratio of a square's half diagonal to its half side; times the cosine of
  // 10 degrees it gives about 1.3927. The stored sign of the rotation doesn't matter, as the
  // cosine is even.
  EXPECT_DOUBLE_EQ(c->scene()->getRotation()[0], 1.4142135623730951 * std::cos(10 * 3.14159265358979 / 180));
}

TEST(PyramidSolid, SidesSetTheFacetCount) {
  // The sign is dropped for the count, so -6 gives 6. Magnitudes of 0 and 1 mean a round solid of
  // 120 facets, and larger ones stop at 1024. INT_MIN is listed because its magnitude doesn't fit
  // in an int32_t, so a plain negation would overflow.
  const struct {
    int32_t sides;
    int32_t facets;
  } cases[] = {{-6, 6}, {1, 120}, {0, 120}, {-1, 120}, {2000, 1024}, {INT_MAX, 1024},
               {INT_MIN, 1024}, {-1000000000, 1024}};
  for (const auto& k : cases) {
    auto c = makePyramid();
    c->setPyramidSides(k.sides);
    // The tilted view matters: edge-on, a pyramid can shrink to two flat triangles and the facet
    // count would no longer follow the sides.
    c->setViewAngle(20, 30, 0);
    give(*c, {1});
    ASSERT_TRUE(c->buildSolid()) << k.sides;
    EXPECT_EQ(c->facets(), k.facets) << k.sides;
    EXPECT_EQ(c->layerAt(0).faces().size(), static_cast<size_t>(k.facets)) << k.sides;
  }
  // Six circular facets are shaded smoothly through their corner normals.
  auto c = makePyramid();
  c->setPyramidSides(-6);
  c->setViewAngle(20, 0, 0);
  give(*c, {1});
  ASSERT_TRUE(c->buildSolid());
  // A single layer runs from the base to the apex, so its side faces are triangles with one normal
  // per corner.
  EXPECT_EQ(c->layerAt(0).faces()[0]->vertexNormals.size(), 3u);
}

TEST(PyramidSolid, ConeEdgeOnTakesTwoFacetsOnlyWithGradientShading) {
  auto c = makePyramid();
  c->setConeSize(200, 200, 100, 300);
  give(*c, {1});
  ASSERT_TRUE(c->buildSolid());
  EXPECT_EQ(c->facets(), 120);
  // Until gradient shading is chosen, the same edge-on cone keeps its 120 facets. The second
  // buildSolid is needed because the facet count is settled during the build, not by the setter.
  c->setGradientShading(-1, -1);
  ASSERT_TRUE(c->buildSolid());
  EXPECT_EQ(c->facets(), 2);
}

TEST(PyramidSolid, EdgeOnTestUsesFmodAboveThreeHundredSixtySides) {
  auto c = makePyramid();
  c->setPyramidSides(500);  // 360 / 500 is 0: the remainder is NaN, not edge-on
  give(*c, {1});
  ASSERT_TRUE(c->buildSolid());
  EXPECT_FALSE(c->edgeOn());
  // 500 is below the limit of 1024, so the count passes through unchanged.
  EXPECT_EQ(c->facets(), 500);
}

TEST(PyramidSolid, LayersStackByTheirShares) {
  auto c = makePyramid();
  c->setPyramidSize(200, 300, 100, 200);  // model unit = 100 px vertically
  // Elevation 0 keeps depth out of the projected y, so the heights can be compared directly; the
  // turn avoids the edge-on view.
  c->setViewAngle(0, 10, 0);
  // The shares are 1/4, 1/4 and 1/2 of a model height of 2, which puts the tops at 0.5, 1.0 and
  // 2.0, or -0.5, 0 and 1 once projected.
  give(*c, {1, 1, 2});
  ASSERT_TRUE(c->buildSolid());
  // Projected y = (model y - 1) * h with h = 1: tops at 0.5, 1.0 and 2.
  EXPECT_NEAR(topOf(*c, 0), 0.5 - 1, 1e-12);
  EXPECT_NEAR(topOf(*c, 1), 1.0 - 1, 1e-12);
  EXPECT_NEAR(topOf(*c, 2), 2.0 - 1, 1e-12);
  EXPECT_EQ(c->layerAt(2).topCap, nullptr);  // the apex
}

TEST(PyramidSolid, GapsSeparateTheLayersWithAmbientLitCaps) {
  auto c = makePyramid();
  c->setPyramidSize(200, 300, 100, 200);
  c->setViewAngle(20, 0, 0);
  c->setLayerGap(0.1);
  give(*c, {1, 1, 2});
  ASSERT_TRUE(c->buildSolid());
  // T = 4 / 0.8: the first layer's top at 2 * 0.2 = 0.4, the second's bottom
  // at 0.5.
  ThreeDFace* top0 = c->layerAt(0).topCap;
  ThreeDFace* bottom1 = c->layerAt(1).bottomCap;
  ASSERT_NE(top0, nullptr);
  ASSERT_NE(bottom1, nullptr);
  // With no diffuse part and full ambient light, a cap looks the same whichever way it is turned
  // to the light.
  EXPECT_EQ(top0->diffuse, 0);
  EXPECT_EQ(bottom1->diffuse, 0);
  EXPECT_EQ(top0->ambient, 1.0);
  // Gaps summing to the whole height draw nothing.
  c->setLayerGap(0.5);
  // Three layers have two gaps between them, and 2 x 0.5 uses up the whole height. The failed
  // build also drops the scene left by the successful one above.
  EXPECT_FALSE(c->buildSolid());
  EXPECT_EQ(c->scene(), nullptr);
}

TEST(PyramidSolid, TheFunnelSplitsTheLayerAtItsKnee) {
  auto c = makePyramid();
  c->setFunnelSize(200, 200, 100, 300, 0.3, 0.4);
  c->setViewAngle(20, MissingValue, MissingValue);
  give(*c, {1, 1, 1});
  ASSERT_TRUE(c->buildSolid());
  EXPECT_LT(c->upVector()->y, 0);
  // The knee at 60 % of the height lies in the second layer (1/3 .. 2/3).
  EXPECT_EQ(c->splitLayer(), 1);
  EXPECT_EQ(c->layerAt(1).partCount, 2);
  // A split layer holds one ring of 120 facets for each of its two parts, stored one after the
  // other. Index 0 is therefore in the first part and index 120 is the first face of the second.
  EXPECT_EQ(c->layerAt(1).faces().size(), 240u);
  EXPECT_NE(c->layerAt(2).topCap, nullptr);  // a funnel has no apex
  // The lower part keeps the layer's colour, the tube part is darkened.
  EXPECT_EQ(c->layerAt(1).faces()[0]->color, c->layerAt(1).color);
  EXPECT_NE(c->layerAt(1).faces()[120]->color, c->layerAt(1).color);
}

TEST(PyramidSolid, TubeFractionsOfOneAndAZeroRadiusStaySound) {
  for (const double tube : {1.0, 2.0, -1.0, std::nan("")}) {
    auto c = makePyramid();
    // The radius is 0 as well, so both the widths and, with a tube fraction of 1, the height
    // outside the tube can vanish. A division by either would show up as a NaN or infinite
    // coordinate in the loop below.
    c->setFunnelSize(200, 200, 0, 300, tube, tube);
    give(*c, {1, 2});
    c->makeChart3();  // paints
    ASSERT_NE(c->scene(), nullptr) << tube;
    for (ThreeDFace* f : c->layerAt(0).faces())
      for (ThreeDEdge* e : f->edges) {
        EXPECT_TRUE(std::isfinite(e->a->x) && std::isfinite(e->a->y)) << tube;
      }
  }
}

// --- labels ----------------------------------------------------------------------

TEST(PyramidLabels, FieldsExpandForTheLayer) {
  auto c = makePyramid();
  give(*c, {25, -25, 150}, {"a", "b", "c"});
  EXPECT_EQ(c->total(), 200);
  // The base is the sum of magnitudes, 25 + 25 + 150 = 200, so 25 gives 12.50, and a negative
  // value keeps its sign in the result.
  EXPECT_EQ(c->expandPyramidFields(0, "{percent}", 0), "12.50");
  EXPECT_EQ(c->expandPyramidFields(1, "{percent}", 0), "-12.50");
  // The number after the bar sets the decimals. 12.5 becomes 13, so a half is rounded up and not
  // to the even neighbour.
  EXPECT_EQ(c->expandPyramidFields(0, "{percent|0}", 0), "13");
  EXPECT_EQ(c->expandPyramidFields(2, "{index} {label} {dataSetName}", 0), "2 c c");
  // An unknown field is left as written.
  EXPECT_EQ(c->expandPyramidFields(2, "[{nosuchfield}]", 0), "[{nosuchfield}]");
}

TEST(PyramidLabels, LayerBoxesInheritFromTheirPrototypes) {
  auto c = makePyramid();
  give(*c, {1, 2, 3});
  Layer& l = c->layerAt(1);
  EXPECT_EQ(l.centerLabel().getText(), nullptr);  // no label call: no label
  c->setCenterLabel("{value}", nullptr, -1, -1);
  EXPECT_STREQ(l.centerLabel().getText(), "2");
  // A layer's own "{none}" switches off that layer's label only; layer 0 still shows the chart's
  // text.
  l.setCenterLabel("{none}", nullptr, -1, -1);
  EXPECT_EQ(l.centerLabel().getText(), nullptr);
  EXPECT_STREQ(c->layerAt(0).centerLabel().getText(), "1");
  l.setCenterLabel("{skip}", "bold", 12, -1);
  // "{skip}" keeps the earlier text while the font changes. The qualified call reads the stored
  // template, since the layer box's own getText returns null for "{none}".
  EXPECT_STREQ(l.centerLabel().TextBoxImpl2::getText(), "{none}");
  EXPECT_EQ(l.centerLabel().getFontSize(), 12);
  EXPECT_EQ(c->layerAt(0).centerLabel().getFontSize(), 8);
  EXPECT_EQ(c->layerAt(0).centerLabel().getAlignment(), 5);
  EXPECT_EQ(c->layerAt(0).rightLabel().getAlignment(), 4);
  EXPECT_EQ(c->layerAt(0).leftLabel().getAlignment(), 6);
}

// A layer has a label box of a kind only when it has a label of that kind:
// its own, or the chart's once the chart's has a text.
TEST(PyramidLabels, LayersHoldBoxesOnlyForTheirLabels) {
  auto c = makePyramid();
  give(*c, {1, 2, 3, 4});
  // A chart-wide "{none}" counts as having no text, so neither painting nor the image map may
  // create boxes for it.
  c->setCenterLabel("{none}", nullptr, -1, -1);
  c->makeChart3();
  (void)c->getHTMLImageMap("x", nullptr, nullptr, 0, 0);
  EXPECT_TRUE(c->centerPrototype().derived.empty());
  EXPECT_TRUE(c->rightPrototype().derived.empty());
  EXPECT_TRUE(c->leftPrototype().derived.empty());
  auto labelled = makePyramid();
  give(*labelled, {1, 2, 3, 4});
  // One layer with its own left label needs one box, while the chart-wide right label needs one in
  // each of the four layers.
  labelled->layerAt(2).setLeftLabel("{value}", nullptr, -1, -1);
  labelled->setRightLabel("{label}", nullptr, -1, -1);
  labelled->makeChart3();
  EXPECT_EQ(labelled->leftPrototype().derived.size(), 1u);
  EXPECT_EQ(labelled->rightPrototype().derived.size(), 4u);
  EXPECT_TRUE(labelled->centerPrototype().derived.empty());
}

TEST(PyramidLabels, PrototypeReportsTheWidestAndTallestDerivedBox) {
  auto c = makePyramid();
  TextBox* right = c->setRightLabel("{label}", nullptr, 10, -1);
  // With no data there are no layer boxes to measure, so the prototype reports 0.
  EXPECT_EQ(right->getWidth(), 0);
  give(*c, {1, 2}, {"short", "a much longer label"});
  // Asking for a layer's label is enough to have it measured; no painting is needed. The prototype
  // was styled before the data was set, and the new layers still follow it.
  const int32_t w0 = c->layerAt(0).rightLabel().getWidth();
  const int32_t w1 = c->layerAt(1).rightLabel().getWidth();
  EXPECT_LT(w0, w1);
  EXPECT_EQ(right->getWidth(), w1);
  EXPECT_EQ(right->getHeight(), c->layerAt(1).rightLabel().getHeight());
  // Restyling the prototype reaches every layer's box.
  c->setRightLabel("{skip}", nullptr, 20, -1);
  EXPECT_GT(c->layerAt(1).rightLabel().getWidth(), w1);
}

TEST(PyramidLabels, LegendEntriesForLabelledPresentLayers) {
  auto c = makePyramid();
  c->addLegend(300, 10, true, nullptr, 8);
  // Zero and NaN still get a legend entry, and only MissingValue takes a layer out. No label call
  // is made here, so a name found in the output comes from the legend.
  give(*c, {1, 0, MissingValue, std::nan(""), 2}, {"a", "zero", "missing", "nan", ""});
  c->makeChart3();
  const std::string kvg = test::kvgOf(c.get());
  EXPECT_NE(kvg.find("zero"), std::string::npos);
  EXPECT_NE(kvg.find("nan"), std::string::npos);
  EXPECT_EQ(kvg.find("missing"), std::string::npos);
}

// --- painting ----------------------------------------------------------------------

// The colours of the exact polygons in drawing order.
std::vector<std::string> polygonLines(PyramidChartImpl& c) {
  std::vector<std::string> out;
  // The name is matched without its first letter, so its case doesn't matter. A record without
  // arguments adds an empty string, which keeps the size equal to the number of polygons.
  for (const auto& r : test::parseKvgRecords(test::kvgOf(&c)))
    if (r.name.find("xactPolygon") != std::string::npos) out.push_back(r.args.empty() ? "" : r.args[0]);
  return out;
}

TEST(PyramidPaint, OpaqueSolidsPaintOnlyFrontFacesAndSeeThroughOnesBackFacesFirst) {
  auto c = makePyramid();
  c->setViewAngle(20, 30, 0);
  c->setLighting(-1, -1, -1, -1);
  give(*c, {1, 1});
  c->makeChart3();
  size_t frontFaces = 0, allFaces = 0;
  for (int32_t i = 0; i < 2; ++i)
    for (ThreeDFace* f : c->layerAt(i).faces()) {
      // The flags are added as 0 or 1. Equal totals mean that no drawn side face is turned away
      // from the viewer.
      frontFaces += f->isFrontFacing() && f->drawn;
      allFaces += f->drawn;
    }
  EXPECT_EQ(frontFaces, allFaces);
  EXPECT_FALSE(c->layerAt(0).bottomCap->drawn);  // seen from above: hidden
  const size_t opaqueCount = polygonLines(*c).size();

  auto t = makePyramid();
  t->setViewAngle(20, 30, 0);
  t->setLighting(-1, -1, -1, -1);
  give(*t, {1, 1});
  // The 0x80 in the top byte makes layer 1 half transparent. One such layer is enough to have
  // hidden faces painted throughout the solid, including the base of the opaque layer 0, which
  // raises the polygon count.
  t->getLayer(1)->setColor(0x80FF0000);
  t->makeChart3();
  EXPECT_TRUE(t->layerAt(0).bottomCap->drawn);
  EXPECT_EQ(t->layerAt(0).bottomCap->diffuse, 0);  // re-lit by ambient light only
  EXPECT_GT(polygonLines(*t).size(), opaqueCount);
}

TEST(PyramidPaint, ViewedFromBelowLayersPaintFromTheTopDown) {
  auto c = makePyramid();
  c->setViewAngle(-20, 30, 0);
  c->setLighting(-1, -1, -1, -1);
  c->setData(DoubleArray(), StringArray());
  give(*c, {1, 1});
  c->getLayer(0)->setColor(0x00FF00);
  c->getLayer(1)->setColor(0x0000FF);
  c->makeChart3();
  EXPECT_LT(c->upVector()->z, 0);
  EXPECT_TRUE(c->layerAt(0).bottomCap->drawn);  // the base faces the viewer now
  // The bottom layer (green) is painted last, over the one above it.
  const auto records = test::parseKvgRecords(test::kvgOf(c.get()));
  int lastGreen = -1, lastBlue = -1, k = 0;
  for (const auto& r : records) {
    if (r.name.find("xactPolygon") != std::string::npos) {
      // The mask drops the top byte. Shading changes brightness, so the layers are told apart by
      // channel: green without blue, or blue without green. A polygon with both channels set
      // counts for neither.
      const long col = r.color(0) & 0xFFFFFF;
      if ((col & 0x00FF00) && !(col & 0xFF)) lastGreen = k;
      if ((col & 0xFF) && !(col & 0x00FF00)) lastBlue = k;
    }
    ++k;
  }
  EXPECT_GT(lastGreen, lastBlue);
}

TEST(PyramidPaint, BordersOfWidthTwoAreTracedAsPolylines) {
  auto c = makePyramid();
  c->setViewAngle(20, 30, 0);
  give(*c, {1, 1});
  c->makeChart3();
  const std::string none = test::kvgOf(c.get());
  auto b = makePyramid();
  b->setViewAngle(20, 30, 0);
  // The border is set on the chart before the data, and the layers created afterwards take it up.
  // Comparing whole records with those of the plain chart shows that extra drawing commands were
  // issued.
  b->setLayerBorder(0x000000, 2);
  give(*b, {1, 1});
  b->makeChart3();
  const std::string with = test::kvgOf(b.get());
  EXPECT_GT(count(with, "\n"), count(none, "\n"));
}

TEST(PyramidPaint, SideLabelsOfThinLayersArePushedApart) {
  auto c = makePyramid();
  c->setPyramidSize(150, 200, 100, 300);
  c->setRightLabel("{label}", nullptr, 10, -1);
  // The values add up to 103 over a height of 300, so each thin layer is only about 2.9 pixels
  // high, far less than a line of 10 point text. Unshifted labels would overlap.
  give(*c, {100, 1, 1, 1}, {"wide", "t1", "t2", "t3"});
  c->makeChart3();
  int32_t prevTop = INT32_MAX;
  // Layers are stacked upwards while screen y grows downwards, so each label has to end at or
  // above the top of the one before it. Sharing a single pixel row is allowed, and INT32_MAX marks
  // the first round, which has nothing to compare with.
  for (int32_t i = 1; i < 4; ++i) {
    TextBoxTemplate& box = c->layerAt(i).rightLabel();
    const int32_t top = box.getTopY();
    const int32_t bottom = top + box.getHeight() - 1;
    if (prevTop != INT32_MAX) {
      EXPECT_LE(bottom, prevTop) << i;
    }
    prevTop = top;
  }
}

TEST(PyramidPaint, CentreLabelSitsOnTheFace) {
  auto c = makePyramid();
  c->setPyramidSize(200, 200, 100, 300);
  c->setCenterLabel("{value}", nullptr, 10, 0x000000);
  give(*c, {1});
  c->makeChart3();
  TextBoxTemplate& box = c->layerAt(0).centerLabel();
  // The triangle's centre: x 200, y the mean of 350, 350 and 50.
  EXPECT_NEAR(box.getLeftX() + box.getWidth() / 2.0, 200, 2);
  // The base lies at 200 + 150 = 350 and the apex at 200 - 150 = 50, so the mean is 750 / 3 = 250.
  // The tolerance of 2 covers whole-pixel box positions and sizes.
  EXPECT_NEAR(box.getTopY() + box.getHeight() / 2.0, 250, 2);
}

// --- image map -----------------------------------------------------------------------

TEST(PyramidImageMap, AreasFollowThePaintedSolid) {
  auto c = makePyramid();
  c->setRightLabel("{label}", nullptr, 10, -1);
  give(*c, {1, 2}, {"a b", "c"});
  EXPECT_EQ(c->getChartImageMap("x.html", "", "", 0, 0), nullptr);  // before painting
  // The areas come from the painted solid, so this call has to precede the map request. Their
  // order matters too: where areas overlap, HTML gives precedence to the earlier one.
  c->makeChart3();
  const std::string map = c->getHTMLImageMap("x.html", "", "", 0, 0);
  EXPECT_EQ(count(map, "<area"), 4u);  // a polygon and a label box per layer
  // The share is 2 / 3, written as 66.67, and each ampersand is escaped because the address sits
  // inside an HTML attribute.
  EXPECT_NE(map.find("x.html?index=1&amp;label=c&amp;value=2&amp;percent=66.67"),
            std::string::npos)
      << map;
  EXPECT_NE(map.find("label=a%20b"), std::string::npos) << map;
  // Seen from above the top layer comes first.
  EXPECT_LT(map.find("index=1"), map.find("index=0"));
  EXPECT_EQ(c->getHTMLImageMap("{disable}", "", "", 0, 0), nullptr);
}

TEST(PyramidImageMap, ASplitLayerHasTwoPolygons) {
  auto c = makePyramid();
  c->setFunnelSize(200, 200, 100, 300, 0.3, 0.4);
  give(*c, {1, 1, 1});
  c->makeChart3();
  const std::string map = c->getHTMLImageMap("x", "", "", 0, 0);
  // Matching "index=1" as plain text works because there are only three layers; with more than ten
  // it would also match index=10. No labels are set, so each match is a polygon of the solid.
  EXPECT_EQ(count(map, "index=1"), 2u) << map;
  EXPECT_EQ(count(map, "index=0"), 1u) << map;
}

// --- bad input ---------------------------------------------------------------------------

TEST(PyramidBadInput, HostileDataAndSettingsDrawSoundlyOrNothing) {
  {
    auto c = makePyramid();
    // The total is 0, so no layer has a share of the height and no scene is built.
    give(*c, {0, 0, 0});
    c->makeChart3();
    EXPECT_EQ(c->scene(), nullptr);
  }
  {
    auto c = makePyramid();
    std::vector<double> many(100000, 1.0);
    give(*c, many);
    c->makeChart3();
    EXPECT_NE(c->scene(), nullptr);
  }
  {
    auto c = makePyramid();
    c->setJoinLineGap(-9998, INT_MAX, INT_MAX);
    // With every size at INT_MAX, simple sums such as centre plus radius no longer fit in an
    // int32_t, so the geometry, the labels and the map all have to cope with extreme positions.
    c->setPyramidSize(INT_MAX, INT_MAX, INT_MAX, INT_MAX);
    c->setViewAngle(20, 30, 0);
    c->setRightLabel("{label}", nullptr, 8, -1);
    c->setLeftLabel("{label}", nullptr, 8, -1);
    c->setCenterLabel("{label}", nullptr, 8, -1);
    give(*c, {1, 2}, {"a"});
    c->makeChart3();
    EXPECT_NE(c->scene(), nullptr);
    const char* map = c->getHTMLImageMap("x", "", "", 0, 0);
    EXPECT_NE(map, nullptr);
  }
  {
    auto c = makePyramid();
    c->setPyramidSides(INT_MIN);
    // Four layers have three gaps, 3 x 0.3 = 0.9, which leaves a tenth of the height for the
    // layers, so the solid is still built.
    c->setLayerGap(0.3);
    c->getLayer(0);
    give(*c, {1, 1, 1, 1});  // gaps sum to 0.9
    c->makeChart3();
    EXPECT_NE(c->scene(), nullptr);
  }
}

}  // namespace
}  // namespace zd
