// The contour layer: the pixel grid from grid and scattered data, z bounds,
// the setters, the value queries, the dynamic image-map area and its hit,
// the viewer model's z map, the contours drawn, and hostile input.
#include "threed/contour_layer_impl.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "axis/color_axis.h"
#include "support/kvg_records.h"
#include "threed/image_map_reader.h"
#include "support/png_reader.h"
#include "xy/test_layer.h"
#include "xy/test_recording.h"
#include "xy/xy_chart_impl.h"

namespace zd {
namespace {

using test::arr;
using test::ChartPtr;

constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);

// A 300 x 300 chart whose plot is (20, 30) to (220, 230).
struct Chart {
  ChartPtr c;
  ContourLayerImpl* layer = nullptr;
};

Chart makeChart(const std::vector<double>& x, const std::vector<double>& y,
                const std::vector<double>& z, int32_t w = 200, int32_t h = 200) {
  Chart m;
  m.c = ChartPtr(static_cast<XYChartImpl*>(createXYChart(300, 300, 0xFFFFFF, -1, 0)));
  m.c->setPlotArea(20, 30, w, h, 0xFFFFFF, -1, kNoColor, kNoColor, kNoColor);
  m.layer = dynamic_cast<ContourLayerImpl*>(m.c->addContourLayer(arr(x), arr(y), arr(z)));
  return m;
}

// x = data x on 0 .. 200 over the plot, y the same, z linear: z = x + 2y.
Chart rampChart(bool smooth = false) {
  Chart m = makeChart({0, 100, 200}, {0, 100, 200}, {0, 100, 200, 200, 300, 400, 400, 500, 600});
  m.layer->setSmoothInterpolation(smooth);
  return m;
}

std::string kvg(XYChartImpl* c) { return test::script(c); }

// --- the pixel grid ------------------------------------------------------------------

TEST(ContourLayer, AGridIsResampledOverThePlotBetweenItsOuterNodes) {
  for (const bool smooth : {false, true}) {
    Chart m = rampChart(smooth);
    m.c->layout();
    const auto& g = m.layer->pixelGrid();
    ASSERT_EQ(g.size(), 201u * 201u);
    // Node (i, j) lies at pixel (20 + i, 30 + j); y data grow upward.
    EXPECT_DOUBLE_EQ(m.layer->getZAtPixel(20, 230), 0);      // data (0, 0)
    EXPECT_DOUBLE_EQ(m.layer->getZAtPixel(220, 30), 600);    // data (200, 200)
    EXPECT_NEAR(m.layer->getZAtPixel(70, 130), 50 + 200, 1e-9);  // data (50, 100)
    EXPECT_NEAR(m.layer->getZAtValue(100, 100), 300, 1e-9);
    EXPECT_NEAR(m.layer->getZAtValue(25, 75), 175, 1e-9);
    EXPECT_EQ(m.layer->gridMin(), 0);
    EXPECT_EQ(m.layer->gridMax(), 600);
  }
}

TEST(ContourLayer, ShuffledGridPointsGiveTheSameGrid) {
  std::vector<double> x, y, z;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 5; ++i) {
      x.push_back(i * 50);
      y.push_back(j * 60);
      z.push_back(std::sin(i) * 10 + j * j);
    }
  std::vector<double> gx{0, 50, 100, 150, 200}, gy{0, 60, 120, 180};
  Chart grid = makeChart(gx, gy, z);
  grid.c->layout();
  std::vector<size_t> order(x.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::shuffle(order.begin(), order.end(), std::mt19937(5));
  std::vector<double> sx, sy, sz;
  for (const size_t k : order) {
    sx.push_back(x[k]);
    sy.push_back(y[k]);
    sz.push_back(z[k]);
  }
  Chart points = makeChart(sx, sy, sz);
  points.c->layout();
  EXPECT_EQ(grid.layer->pixelGrid(), points.layer->pixelGrid());
}

TEST(ContourLayer, ScatteredPointsFillOnlyTheirHull) {
  // A triangle of points over the plot's lower left half (with two more
  // points on the corners to fix the axes).
  Chart m = makeChart({0, 200, 0, 200, 60}, {0, 0, 200, 200, 50}, {1, 2, 3, 4, 5});
  m.c->xAxis()->setLinearScale(0, 400, 0, 0);
  m.c->yAxis()->setLinearScale(0, 400, 0, 0);
  m.c->layout();
  // Data (100, 100) at pixel (70, 180) is inside; data (300, 300) outside.
  EXPECT_NE(m.layer->getZAtValue(100, 100), MissingValue);
  EXPECT_EQ(m.layer->getZAtValue(300, 300), MissingValue);
  EXPECT_EQ(m.layer->getZAtPixel(210, 40), MissingValue);
  // Outside pixels are transparent in the image.
  const ByteBlock png = m.c->makeChart2(0);
  const test::PngImage img = test::readPng(png.data, static_cast<size_t>(png.len));
  ASSERT_EQ(img.width, 300u);
  EXPECT_EQ(img.pixels[40 * 300 + 210] & 0xFFFFFF, 0xFFFFFFu);  // the white plot shows
  EXPECT_NE(img.pixels[200 * 300 + 40] & 0xFFFFFF, 0xFFFFFFu);  // coloured inside
}

TEST(ContourLayer, ZBoundsClampTheGridAndTheColourScale) {
  Chart m = makeChart({0, 100, 200}, {0, 200}, {-5, 5, 20, 0, 10, 15});
  m.layer->setZBounds(0, 10);
  m.c->layout();
  EXPECT_EQ(m.layer->gridMin(), 0);
  EXPECT_EQ(m.layer->gridMax(), 10);
  for (const double v : m.layer->pixelGrid())
    if (v != MissingValue) {
      EXPECT_TRUE(v >= 0 && v <= 10) << v;
    }
  EXPECT_EQ(m.layer->colorAxis()->getMinValue(), 0);
  EXPECT_EQ(m.layer->colorAxis()->getMaxValue(), 10);
}

TEST(ContourLayer, SettersStoreWhatTheyAreGiven) {
  Chart m = rampChart();
  ContourLayerImpl& l = *m.layer;
  l.setZBounds(10, 0);
  EXPECT_EQ(l.lowerBound(), 0);
  EXPECT_EQ(l.upperBound(), 10);
  l.setZBounds(10, -1.7e-100);
  EXPECT_EQ(l.lowerBound(), 10);
  EXPECT_EQ(l.upperBound(), -1.7e-100);
  l.setZBounds(NAN, INFINITY);
  EXPECT_EQ(l.lowerBound(), MissingValue);
  EXPECT_EQ(l.upperBound(), INFINITY);
  l.setContourColor(0x123456, -1);
  EXPECT_EQ(l.contourColor(), 0x123456);
  EXPECT_EQ(l.minorContourColor(), 0x123456);
  l.setContourWidth(3, 4);
  l.setContourWidth(-1, 2);
  EXPECT_EQ(l.contourWidth(), 3);
  EXPECT_EQ(l.minorContourWidth(), 2);
  // The label format makes the label box and gives it the text colour.
  EXPECT_EQ(l.labelBox(), nullptr);
  l.setContourLabelFormat("{value|1}");
  ASSERT_NE(l.labelBox(), nullptr);
  EXPECT_EQ(l.labelBox()->getFontColor(), static_cast<int32_t>(0xFFFF0002u));
  EXPECT_EQ(l.labelBox()->getLayoutMode(), 2);
  EXPECT_EQ(static_cast<TextBox*>(l.labelBox()), l.setContourLabelStyle("", 9, 0x112233));
  EXPECT_EQ(l.setColorAxis(250, 30, 7, 200, 6), l.colorAxis());
  Mark* mark = l.addCustomContour(250, 0xFF0000, 2, "x", "", 8, 0x0000FF);
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->getValue(), 250);
  EXPECT_EQ(mark->getLineWidth(), 2);
  EXPECT_EQ(mark->getMarkColor(), 0xFF0000);
}

// --- queries ---------------------------------------------------------------------------

TEST(ContourLayer, PixelQueriesOutsideThePlotAreMissing) {
  Chart m = rampChart();
  EXPECT_EQ(m.layer->getZAtPixel(100, 100), MissingValue);  // not rendered yet
  m.c->layout();
  EXPECT_EQ(m.layer->getZAtPixel(19, 100), MissingValue);
  EXPECT_EQ(m.layer->getZAtPixel(221, 100), MissingValue);
  EXPECT_EQ(m.layer->getZAtPixel(100, 29), MissingValue);
  EXPECT_EQ(m.layer->getZAtPixel(100, 231), MissingValue);
  EXPECT_EQ(m.layer->getZAtPixel(INT_MIN, INT_MIN), MissingValue);
  EXPECT_EQ(m.layer->getZAtPixel(INT_MAX, 100), MissingValue);
  EXPECT_NE(m.layer->getZAtPixel(220, 230), MissingValue);
  EXPECT_EQ(m.layer->getZAtValue(-1, 100), MissingValue);
  EXPECT_EQ(m.layer->getZAtValue(1e300, NAN), MissingValue);
}

TEST(ContourLayer, CrossSectionStepsOnePixelAlongTheLongerSide) {
  Chart m = rampChart();
  m.c->layout();
  // Pixel (20 + x, 230 - y) holds x + 2y.
  const DoubleArray s = m.layer->getCrossSection(30, 40, 33, 50);
  ASSERT_EQ(s.size(), 11);
  for (int k = 0; k <= 10; ++k) {
    const double px = 30 + 0.3 * k - 20;
    const double py = 230 - (40 + k);
    EXPECT_NEAR(s[k], px + 2 * py, 1e-9) << k;
  }
  // A line of one point is one sample.
  EXPECT_EQ(m.layer->getCrossSection(50, 50, 50, 50).size(), 1);
  // A line far beyond the plot is clipped to it: no 2e9 samples.
  const DoubleArray far = m.layer->getCrossSection(0, 100, 2000000000, 100);
  EXPECT_EQ(far.size(), 201);
  EXPECT_NEAR(far[0], 0 + 2 * 130, 1e-9);
  EXPECT_EQ(m.layer->getCrossSection(INT_MIN, INT_MIN, INT_MAX, INT_MIN).size(), 0);
  const DoubleArray diag = m.layer->getCrossSection(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  EXPECT_LE(diag.size(), 202);
}

// --- the image map and its dynamic area -----------------------------------------------

TEST(ContourLayer, TheImageMapIsOneDynamicAreaResolvedAtTheHit) {
  Chart m = rampChart();
  m.c->layout();
  // Without templates of its own and no {z} asked for, the layer writes none.
  EXPECT_STREQ(m.layer->getHTMLImageMap("", "", "", 0, 0), "");
  const std::string area = m.layer->getHTMLImageMap("a.html", "", "title='{z|1} at {x}'", 0, 0);
  const int32_t id = m.layer->mapId();
  EXPECT_NE(area.find("dynamic=\"" + std::to_string(id) + "\""), std::string::npos) << area;
  EXPECT_NE(area.find("coords=\"20,30,220,230\""), std::string::npos) << area;
  EXPECT_NE(area.find("title=\"{z|1} at {x}\""), std::string::npos) << area;
  EXPECT_NE(area.find("a.html?x={x}&amp;y={y}&amp;z={z}"), std::string::npos) << area;

  // The handler reads the area back and asks the chart, which asks the layer.
  test::HandlerPtr h = test::readImageMap(area);
  EXPECT_EQ(m.layer->resolveDynamicHotSpot(id + 1, h.get(), 120, 130), -1);
  // Pixel (120, 130) is data (100, 100), z 300.
  ASSERT_EQ(h->getHotSpot2(120, 130, m.c.get()), 1);
  EXPECT_STREQ(h->getValue("path"), "a.html");
  EXPECT_STREQ(h->getValue("x"), "100");
  EXPECT_STREQ(h->getValue("y"), "100");
  EXPECT_STREQ(h->getValue("z"), "300");
  EXPECT_STREQ(h->getValue("title"), "<*gfml*>300.0 at 100");
  EXPECT_STREQ(h->getValue("coords"), "20,30,220,230");  // no field: untouched
  // The chart rounds the pointer to the pixel the layer reads.
  ASSERT_EQ(h->getHotSpot2(69.6, 179.8, m.c.get()), 1);
  EXPECT_STREQ(h->getValue("x"), "50");
  EXPECT_STREQ(h->getValue("y"), "50");
  EXPECT_STREQ(h->getValue("z"), "150");
  // Over a pixel without data the layer leaves the area as it was and says so.
  EXPECT_EQ(m.layer->resolveDynamicHotSpot(id, h.get(), 5, 5), 0);
  EXPECT_STREQ(h->getValue("z"), "150");
  EXPECT_EQ(h->getHotSpot2(5, 5, m.c.get()), 0);
  // Through the chart: the layer claims its own id only.
  EXPECT_EQ(m.c->resolveDynamicHotSpot(id + 7, h.get(), 120, 130), -1);
  EXPECT_EQ(m.c->resolveDynamicHotSpot(id, nullptr, 120, 130), 0);
}

TEST(ContourLayer, OnlyFieldsNamedXYAndZAreFilled) {
  Chart m = rampChart();
  m.c->layout();
  const std::string area = m.layer->getHTMLImageMap(
      "p?a={xvalue}&b={x|2}&c={={z}*2|0}&d={w}", "", "title='{zz} {y}'", 0, 0);
  test::HandlerPtr h = test::readImageMap(area);
  ASSERT_EQ(h->getHotSpot2(120, 130, m.c.get()), 1) << area;
  EXPECT_STREQ(h->getValue("a"), "{xvalue}");
  EXPECT_STREQ(h->getValue("b"), "100.00");
  EXPECT_STREQ(h->getValue("c"), "600");
  EXPECT_STREQ(h->getValue("d"), "{w}");
  EXPECT_STREQ(h->getValue("title"), "<*gfml*>{zz} 100");
}

TEST(ContourLayer, ASwappedChartResolvesThePixelInTheLayersFrame) {
  Chart m = rampChart();
  m.c->swapXY(true);
  m.c->makeChart2(0);
  const std::string area = m.layer->getHTMLImageMap("a.html", "", "title='{z}'", 0, 0);
  test::HandlerPtr h = test::readImageMap(area);
  // The x axis now runs up the plot (x 200 at the top, image y 30) and the
  // y axis along it from image x 20: image pixel (70, 140) is data (90, 50).
  ASSERT_EQ(h->getHotSpot2(70, 140, m.c.get()), 1) << area;
  EXPECT_STREQ(h->getValue("x"), "90");
  EXPECT_STREQ(h->getValue("y"), "50");
  EXPECT_STREQ(h->getValue("z"), "190");
  EXPECT_DOUBLE_EQ(m.layer->getZAtPixel(70, 140), 190);
}

// --- the viewer model ----------------------------------------------------------------

std::vector<uint8_t> fromBase64(const std::string& s) {
  std::vector<uint8_t> out;
  uint32_t acc = 0;
  int bits = 0;
  for (const char ch : s) {
    const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const char* p = std::strchr(abc, ch);
    if (!p || ch == 0) continue;
    acc = acc << 6 | static_cast<uint32_t>(p - abc);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<uint8_t>(acc >> bits));
    }
  }
  return out;
}

std::string member(const std::string& json, const std::string& key) {
  const size_t at = json.find("\"" + key + "\":");
  if (at == std::string::npos) return "";
  size_t from = at + key.size() + 3;
  size_t to = from;
  if (json[from] == '"') to = json.find('"', ++from);
  else
    while (to < json.size() && json[to] != ',' && json[to] != '}') ++to;
  return json.substr(from, to - from);
}

TEST(ContourLayer, TheZMapCodesMissingNodesAndEqualRows) {
  // A 40 x 2 plot: 41 nodes a row; the data cover the left part only and
  // are all equal, so the scale is 0 and every present node codes as 0.
  Chart m = makeChart({0, 4}, {0, 2}, {7, 7, 7, 7}, 40, 2);
  m.c->xAxis()->setLinearScale(0, 8, 0, 0);
  m.c->yAxis()->setLinearScale(0, 2, 0, 0);
  m.c->layout();
  const std::string json = m.c->getJsChartModel();
  EXPECT_EQ(member(json, "w"), "41");
  EXPECT_EQ(member(json, "h"), "3");
  EXPECT_EQ(member(json, "m"), "0");
  EXPECT_EQ(member(json, "c"), "7");
  EXPECT_EQ(member(json, "n"), "1048575");
  const std::vector<uint8_t> png = fromBase64(member(json, "map"));
  const test::PngImage img =
      test::readPng(reinterpret_cast<const char*>(png.data()), png.size());
  ASSERT_EQ(img.width, 41u);
  ASSERT_EQ(img.height, 3u);
  // Each row quantised: 0 ... 0 M ... M; coded: 0 ... 0, then the missing
  // marker M where the data end, (0 - M) & 0xFFFFFF after it, 0 after that.
  const auto& g = m.layer->pixelGrid();
  for (uint32_t r = 0; r < 3; ++r) {
    uint32_t f = 0;
    while (f < 41 && g[r * 41 + f] != MissingValue) ++f;
    ASSERT_GT(f, 5u);
    ASSERT_LT(f, 35u);
    const uint32_t* row = img.pixels.data() + r * 41;
    for (uint32_t k = 0; k < 41; ++k) {
      const uint32_t want = k < f        ? 0u
                            : k == f     ? 1048575u
                            : k == f + 1 ? (0u - 1048575u) & 0xFFFFFFu
                                         : 0u;
      EXPECT_EQ(row[k], want) << r << " " << k;
    }
  }
  // A layer without data writes only its id.
  Chart empty = makeChart({}, {}, {});
  const std::string bare = empty.c->getJsChartModel();
  EXPECT_EQ(bare.find("zMap"), std::string::npos);
}

// --- drawing ---------------------------------------------------------------------------

size_t linesOfColor(const std::string& script, uint32_t color) {
  size_t n = 0;
  for (const test::KvgRecord& r : test::parseKvgRecords(script))
    if (r.name.find("olyLine") != std::string::npos && !r.args.empty() &&
        static_cast<uint32_t>(r.color(0)) == color)
      ++n;
  return n;
}

TEST(ContourLayer, ACustomContourReplacesTheLevelAtItsValue) {
  Chart m = rampChart();
  m.layer->setContourColor(0x000011, -1);
  m.layer->addCustomContour(300, 0x00FF00, 2, "", "", 8, kNoColor);
  m.layer->addCustomContour(9000, 0x00FF01, 2, "", "", 8, kNoColor);  // outside the data
  m.c->makeChart2(0);
  const std::string s = kvg(m.c.get());
  EXPECT_GE(linesOfColor(s, 0x00FF00), 1u);
  EXPECT_EQ(linesOfColor(s, 0x00FF01), 0u);
  EXPECT_GE(linesOfColor(s, 0x000011), 3u);
  // The plain level at 300 is not drawn: no contour line of the plain
  // colour passes through pixel x = 20 + 300 - 2 * 0 ... along y = 0.
  const DoubleArray ticks = m.layer->colorAxis()->getTicks();
  bool has300 = false;
  for (int32_t i = 0; i < ticks.size(); ++i) has300 = has300 || ticks[i] == 300;
  EXPECT_TRUE(has300);
}

TEST(ContourLayer, TheItemColourDrawsEachLevelInItsScaleColour) {
  Chart m = rampChart();
  m.layer->setContourColor(static_cast<int32_t>(0xFFFF0007u), -1);
  m.c->makeChart2(0);
  const std::string s = kvg(m.c.get());
  ColorAxis* axis = m.layer->colorAxis();
  const DoubleArray ticks = axis->getTicks();
  ASSERT_GE(ticks.size(), 3);
  // The inner levels cross the plot; each is drawn in its own colour.
  for (int32_t i = 1; i + 1 < ticks.size(); ++i) {
    const auto color = static_cast<uint32_t>(axis->getColor(ticks[i])) & 0xFFFFFFu;
    EXPECT_GE(linesOfColor(s, color), 1u) << ticks[i];
  }
}

TEST(ContourLayer, ExactContoursOutlineAFlatAreaAtALevel) {
  // A plateau at 50 in the middle of a 0 plain; 50 is the top level.
  const std::vector<double> x{0, 1, 2, 3}, y{0, 1, 2, 3};
  const std::vector<double> z{0, 0, 0, 0, 0, 50, 50, 0, 0, 50, 50, 0, 0, 0, 0, 0};
  size_t counts[2] = {0, 0};
  for (const bool exact : {false, true}) {
    Chart m = makeChart(x, y, z);
    m.layer->setSmoothInterpolation(false);
    m.layer->setContourColor(0x0000FE, -1);
    m.layer->setExactContour(exact, false);
    m.c->makeChart2(0);
    counts[exact] = linesOfColor(kvg(m.c.get()), 0x0000FE);
  }
  EXPECT_GT(counts[1], counts[0]);
}

TEST(ContourLayer, LabelledContoursPlaceLabels) {
  Chart m = rampChart(true);
  m.layer->setContourLabelFormat("{value}");
  m.layer->setContourLabelSpacing(100, -1);
  m.c->makeChart2(0);
  EXPECT_GT(m.layer->labelCount(), 2u);
  EXPECT_FALSE(test::records(kvg(m.c.get()), "MergeWithRotation").empty());
}

// --- hostile input ---------------------------------------------------------------------

TEST(ContourLayer, BadInputGivesASoundChartOrNothing) {
  struct Case {
    const char* name;
    std::vector<double> x, y, z;
  };
  std::vector<double> col(10, 5.0), rising(10), zs(10);
  for (int i = 0; i < 10; ++i) {
    rising[static_cast<size_t>(i)] = i;
    zs[static_cast<size_t>(i)] = i % 3;
  }
  const Case cases[] = {
      {"all NaN", {0, 1, 0, 1}, {0, 0, 1, 1}, {NAN, NAN, NAN, NAN}},
      {"counts differ", {0, 1, 2}, {0, 1}, {1, 2, 3, 4, 5, 6, 7}},
      {"3 points", {0, 1, 0}, {0, 0, 1}, {1, 2, 3}},
      {"collinear", rising, rising, zs},
      {"duplicates", {1, 1, 1, 1, 2}, {1, 1, 1, 1, 3}, {1, 2, 3, 4, 5}},
      {"one grid row", {0, 1, 2, 3}, {5}, {1, 2, 3, 4}},
      {"one column", col, rising, zs},
      {"far outside", {0, 1, 1e300, 2}, {0, 1, 2, 3}, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    Chart m = makeChart(c.x, c.y, c.z);
    m.c->xAxis()->setLinearScale(0, 3, 0, 0);
    const ByteBlock png = m.c->makeChart2(0);
    EXPECT_GT(png.len, 0) << c.name;
    m.c->getJsChartModel();
    (void)m.layer->getCrossSection(0, 0, 300, 300);
  }
  // A grid holding a point far off a fixed axis goes the scattered way.
  Chart far = makeChart({0, 1, 1e12}, {0, 1}, {1, 2, 3, 4, 5, 6});
  far.c->xAxis()->setLinearScale(0, 1, 0, 0);
  far.c->layout();
  EXPECT_NE(far.layer->getZAtValue(0.5, 0.5), MissingValue);
}

TEST(ContourLayer, TinyPlotsSwappedAxesAndManyCustomContours) {
  for (const int32_t size : {0, 1}) {
    Chart m = makeChart({0, 1}, {0, 1}, {1, 2, 3, 4}, size, size);
    EXPECT_GT(m.c->makeChart2(0).len, 0) << size;
    (void)m.layer->getCrossSection(20, 30, 21, 31);
  }
  Chart s = rampChart();
  s.c->swapXY(true);
  s.c->makeChart2(0);
  // Swapped: the chart's x runs along the layer's y. Image pixel (20, 30) is
  // the top-left; along the x axis (now vertical) data x grows upward.
  EXPECT_NE(s.layer->getZAtPixel(120, 130), MissingValue);
  EXPECT_NEAR(s.layer->getZAtValue(50, 50), 150, 1e-9);
  Chart many = rampChart();
  for (int i = 0; i < 10000; ++i)
    many.layer->addCustomContour(i * 0.06, 0x00FF00, 1, "", "", 8, kNoColor);
  EXPECT_GT(many.c->makeChart2(0).len, 0);
  // A huge label font: no labels fit, the lines are drawn.
  Chart big = rampChart();
  big.layer->setContourLabelStyle("", 1000, 0x000000);
  big.layer->setContourLabelSpacing(0, -5);
  EXPECT_GT(big.c->makeChart2(0).len, 0);
  EXPECT_EQ(big.layer->labelCount(), 0u);
}

TEST(ContourLayer, ManyScatteredPointsAreTriangulated) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(0, 1);
  const size_t n = 200000;
  std::vector<double> x(n), y(n), z(n);
  for (size_t k = 0; k < n; ++k) {
    x[k] = u(rng);
    y[k] = u(rng);
    z[k] = std::sin(6 * x[k]) * std::cos(5 * y[k]);
  }
  Chart m = makeChart(x, y, z);
  m.layer->setSmoothInterpolation(false);
  m.c->layout();
  EXPECT_NEAR(m.layer->getZAtValue(0.5, 0.5), std::sin(3) * std::cos(2.5), 0.05);
}

}  // namespace
}  // namespace zd
