// Line layer: lines built from the data, drawn through the recording and
// read back from the rendered image.
#include "xy/line_layer_impl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "axis/axis.h"
#include "core/effect_codes.h"
#include "support/png_reader.h"
#include "support/test_surface.h"
#include "xy/test_layer.h"
#include "xy/test_recording.h"
#include "xy/xy_chart_impl.h"
#include "zudori/zudori.h"

namespace zd {
namespace {

using test::arr;
using test::ChartPtr;
using test::records;
using test::script;

constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);

// A 200 x 200 chart whose plot spans (20, 20) to (120, 120) with both axes
// fixed at 0 to 10: x pixel = 20 + 10 x, y pixel = 120 - 10 y.
struct Plot {
  ChartPtr c;
  LineLayerImpl* layer = nullptr;
};

Plot makePlot(int32_t depth = 0) {
  Plot p;
  p.c = ChartPtr(static_cast<XYChartImpl*>(createXYChart(200, 200, 0xFFFFFF, -1, 0)));
  p.c->setPlotArea(20, 20, 100, 100, 0xFFFFFF, -1, kNoColor, kNoColor, kNoColor);
  p.c->xAxis()->setLinearScale(0, 10, 1, 0);
  p.c->yAxis()->setLinearScale(0, 10, 1, 0);
  p.layer = dynamic_cast<LineLayerImpl*>(p.c->addLineLayer2(0, depth));
  return p;
}

// One drawn segment of a polyline record.
struct Segment {
  double x0, y0, x1, y1;
  uint32_t color;
  int32_t width;
};

// The polyline records of the recording, each as its segments.
std::vector<std::vector<Segment>> polylines(const std::string& kvg) {
  std::vector<std::vector<Segment>> runs;
  std::istringstream in(kvg);
  for (std::string rec; std::getline(in, rec);) {
    const bool poly = rec.rfind("PolyLine(", 0) == 0;
    const bool multi = rec.rfind("MultiLine(", 0) == 0;
    if (!poly && !multi) continue;
    std::string body = rec.substr(rec.find('(') + 1);
    body.erase(std::remove_if(body.begin(), body.end(),
                              [](char ch) { return ch == '[' || ch == ']' || ch == ')'; }),
               body.end());
    std::vector<std::string> tok;
    std::istringstream fields(body);
    for (std::string t; std::getline(fields, t, ',');) {
      t.erase(0, t.find_first_not_of(' '));
      tok.push_back(t);
    }
    std::vector<Segment> run;
    uint32_t color = 0;
    int32_t width = 0;
    std::vector<std::pair<double, double>> pts;
    std::vector<std::pair<uint32_t, int32_t>> styles;
    size_t i = 0;
    if (poly) {
      color = static_cast<uint32_t>(std::stoul(tok[0], nullptr, 16));
      width = std::stoi(tok[1]);
      for (i = 2; i + 1 < tok.size(); i += 2) {
        pts.emplace_back(std::stod(tok[i]), std::stod(tok[i + 1]));
        styles.emplace_back(color, width);
      }
    } else {
      while (i < tok.size()) {
        if (tok[i] == "style") {
          color = static_cast<uint32_t>(std::stoul(tok[i + 1], nullptr, 16));
          width = std::stoi(tok[i + 2]);
          i += 3;
        } else {
          pts.emplace_back(std::stod(tok[i + 1]), std::stod(tok[i + 2]));
          styles.emplace_back(color, width);
          i += 3;
        }
      }
    }
    // An open run records its start twice.
    size_t from = (pts.size() >= 2 && pts[0] == pts[1]) ? 1 : 0;
    for (size_t k = from; k + 1 < pts.size(); ++k)
      run.push_back({pts[k].first, pts[k].second, pts[k + 1].first, pts[k + 1].second,
                     styles[k + 1].first, styles[k + 1].second});
    runs.push_back(run);
  }
  return runs;
}

// The numbers of the first record that starts with the prefix and holds the
// text, after the prefix; empty when there is none.
std::vector<double> recordNumbers(const std::string& kvg, const std::string& prefix,
                                  const std::string& holding) {
  for (const std::string& rec : records(kvg, prefix)) {
    if (rec.find(holding) == std::string::npos) continue;
    std::vector<double> out;
    std::istringstream in(rec.substr(prefix.size()));
    for (std::string t; std::getline(in, t, ',');) {
      t.erase(0, t.find_first_not_of(' '));
      out.push_back(std::strtod(t.c_str(), nullptr));
    }
    return out;
  }
  return {};
}

// The chart as a PNG (format 0), decoded.
test::PngImage renderPng(XYChartImpl* c) {
  const ByteBlock b = c->makeChart2(0);
  return test::readPng(b.data, b.data ? static_cast<size_t>(b.len) : 0);
}

uint32_t rgbAt(const test::PngImage& img, int32_t x, int32_t y) {
  return img.pixels[static_cast<size_t>(y) * img.width + static_cast<size_t>(x)] & 0xFFFFFFu;
}

// --- settings -------------------------------------------------------------------

TEST(LineLayerTest, ImageMapWidthIsHalvedRoundingUp) {
  const int32_t cases[][2] = {{10, 5}, {11, 6}, {1, 1}, {0, 0}, {-1, 0}, {-2, 0}, {-7, 0},
                              {2147483647, 1073741824}, {-2147483647 - 1, 0}};
  LineLayerImpl layer;
  for (const auto& k : cases) {
    layer.setImageMapWidth(k[0]);
    EXPECT_EQ(layer.imageMapHalfWidth, k[1]) << k[0];
  }
}

TEST(LineLayerTest, LinesAreMadeOnDemandAndOnlyForDataSets) {
  Plot p = makePlot();
  const std::vector<double> v{1, 2};
  for (int i = 0; i < 3; ++i) p.layer->addDataSet(arr(v), -1, "");
  EXPECT_EQ(p.layer->getLine(-1), nullptr);
  EXPECT_EQ(p.layer->getLine(3), nullptr);
  EXPECT_TRUE(p.layer->lines.empty());
  LineObj* second = p.layer->getLine(1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(p.layer->lines.size(), 2u);  // made up to the index, in order
  EXPECT_EQ(p.layer->getLine(1), second);
  EXPECT_NE(p.layer->getLine(0), second);
  // Asked for before layout, given its points when the chart is laid out:
  // a plain line drawn straight from the data makes them when first read.
  ASSERT_NE(p.c->makeChart3(), nullptr);
  EXPECT_EQ(p.layer->getLine(1), second);
  auto* const made = static_cast<MultiLine*>(second);
  EXPECT_TRUE(made->pointsDeferred());
  made->ensurePoints();
  EXPECT_FALSE(made->pointsDeferred());
  EXPECT_EQ(made->points.size(), 2u);
  EXPECT_EQ(p.layer->lines.size(), 3u);
}

// --- lines and gaps ----------------------------------------------------------------

TEST(LineLayerTest, GapsSplitOrBridgeTheLine) {
  struct Case {
    int32_t gapColor, gapWidth;
    size_t runs;
    int32_t bridgeWidth;  // 0: no bridge
  };
  const Case cases[] = {{kNoColor, -1, 2, 0}, {0x00AA00, -1, 1, 2}, {0x00AA00, 3, 1, 3}};
  for (const Case& k : cases) {
    Plot p = makePlot();
    const std::vector<double> v{1, 3, 2, MissingValue, MissingValue, 4, 5};
    DataSet* ds = p.layer->addDataSet(arr(v), 0x123456, "a");
    ds->setLineWidth(2);
    p.layer->setGapColor(k.gapColor, k.gapWidth);
    ASSERT_NE(p.c->makeChart3(), nullptr);
    const auto runs = polylines(script(p.c.get()));
    ASSERT_EQ(runs.size(), k.runs) << script(p.c.get());
    std::vector<Segment> all;
    for (const auto& r : runs) all.insert(all.end(), r.begin(), r.end());
    // 2 + 1 segments around the gap, plus the bridge when there is one.
    ASSERT_EQ(all.size(), k.bridgeWidth ? 4u : 3u);
    int bridges = 0;
    for (const Segment& s : all) {
      const bool bridge = s.x0 == 40 && s.x1 == 70;
      if (bridge) {
        ++bridges;
        EXPECT_EQ(s.color, 0x00AA00u);
        EXPECT_EQ(s.width, k.bridgeWidth);
        EXPECT_EQ(s.y0, 100);
        EXPECT_EQ(s.y1, 80);
      } else {
        EXPECT_EQ(s.color, 0x123456u);
        EXPECT_EQ(s.width, 2);
        // No segment crosses the missing values.
        EXPECT_FALSE(s.x0 < 50 && s.x1 > 40);
      }
    }
    EXPECT_EQ(bridges, k.bridgeWidth ? 1 : 0);
  }
}

TEST(LineLayerTest, MissingValuesAtTheEndsMakeNoGapSegment) {
  Plot p = makePlot();
  const std::vector<double> v{MissingValue, MissingValue, 2, 4, 3, MissingValue};
  p.layer->addDataSet(arr(v), 0x123456, "a");
  p.layer->setGapColor(0x00AA00, 1);
  ASSERT_NE(p.c->makeChart3(), nullptr);
  const auto runs = polylines(script(p.c.get()));
  ASSERT_EQ(runs.size(), 1u);
  ASSERT_EQ(runs[0].size(), 2u);
  EXPECT_EQ(runs[0][0].x0, 40);
  EXPECT_EQ(runs[0][1].x1, 60);
  for (const Segment& s : runs[0]) EXPECT_EQ(s.color, 0x123456u);
}

TEST(LineLayerTest, StackingIsIgnored) {
  const auto render = [](int32_t method) {
    Plot p = makePlot();
    const std::vector<double> a{1, 2, 3}, b{2, 2, 2};
    p.c->addLineLayer2(method, 0);  // the factory's combine argument
    p.layer->setDataCombineMethod(method);
    p.layer->addDataSet(arr(a), 0x110000, "a");
    p.layer->addDataSet(arr(b), 0x220000, "b");
    EXPECT_NE(p.c->makeChart3(), nullptr);
    return script(p.c.get());
  };
  const std::string overlay = render(0);
  EXPECT_EQ(render(1), overlay);
  EXPECT_EQ(render(2), overlay);
  // Unstacked: the second data set stays at 2 (y pixel 100) everywhere.
  bool found = false;
  for (const auto& run : polylines(overlay))
    for (const Segment& s : run)
      if (s.color == 0x220000u) {
        found = true;
        EXPECT_EQ(s.y0, 100);
        EXPECT_EQ(s.y1, 100);
      }
  EXPECT_TRUE(found);
}

// 10,000 points on a 300 pixel plot: thinned to at most four per pixel
// column in fast line mode, every point without it; the image is the same
// outline either way.
TEST(LineLayerTest, FastLineModeThinsPerPixelColumn) {
  std::vector<double> v(10000);
  for (size_t i = 0; i < v.size(); ++i)
    v[i] = 5 + 4 * std::sin(static_cast<double>(i) * 0.013) * std::cos(static_cast<double>(i) * 0.0011) +
           ((i * 7919) % 13) * 0.05;
  const auto render = [&](bool fast, std::vector<MultiLine::Point>& points) {
    Plot p;
    p.c = ChartPtr(static_cast<XYChartImpl*>(createXYChart(340, 200, 0xFFFFFF, -1, 0)));
    p.c->setPlotArea(20, 20, 300, 150, 0xFFFFFF, -1, kNoColor, kNoColor, kNoColor);
    p.c->xAxis()->setLinearScale(0, 9999, 1000, 0);
    p.c->yAxis()->setLinearScale(0, 10, 1, 0);
    p.layer = dynamic_cast<LineLayerImpl*>(p.c->addLineLayer2(0, 0));
    p.layer->setFastLineMode(fast);
    p.layer->addDataSet(arr(v), 0x000000, "a");
    test::PngImage img = renderPng(p.c.get());
    auto* const line = static_cast<MultiLine*>(p.layer->getLine(0));
    line->ensurePoints();
    points = line->points;
    return img;
  };
  std::vector<MultiLine::Point> thin, full;
  const test::PngImage fastImg = render(true, thin);
  const test::PngImage fullImg = render(false, full);
  EXPECT_EQ(full.size(), v.size());
  ASSERT_GT(thin.size(), 300u);
  EXPECT_LT(thin.size(), 1300u);
  // Per pixel column: at most four points, and the same lowest and highest
  // y as the whole series.
  struct Extent {
    int count = 0;
    double low = 1e9, high = -1e9;
  };
  std::vector<Extent> thinCols(400), fullCols(400);
  const auto collect = [](const std::vector<MultiLine::Point>& pts, std::vector<Extent>& cols) {
    for (const auto& pt : pts) {
      Extent& e = cols[static_cast<size_t>(std::floor(pt.x + 0.5))];
      ++e.count;
      e.low = std::min(e.low, pt.y);
      e.high = std::max(e.high, pt.y);
    }
  };
  collect(thin, thinCols);
  collect(full, fullCols);
  for (size_t c = 0; c < thinCols.size(); ++c) {
    EXPECT_LE(thinCols[c].count, 4) << c;
    EXPECT_EQ(thinCols[c].low, fullCols[c].low) << c;
    EXPECT_EQ(thinCols[c].high, fullCols[c].high) << c;
  }
  // On the image, every column of the thinned line is inked and lies inside
  // the full line's band. (The reverse holds only to a few pixels on steep
  // stretches: columns are centred on whole pixels, the image's pixels
  // between them.)
  ASSERT_EQ(fastImg.width, fullImg.width);
  const auto band = [](const test::PngImage& img, int32_t x, uint32_t below, int& top, int& bottom) {
    top = bottom = -1;
    for (int32_t y = 20; y < 170; ++y)
      if ((rgbAt(img, x, y) & 0xFF) < below) {
        if (top < 0) top = y;
        bottom = y;
      }
  };
  for (int32_t x = 22; x < 318; ++x) {
    int fullTop = 0, fullBottom = 0, thinTop = 0, thinBottom = 0;
    band(fullImg, x, 0xF0, fullTop, fullBottom);
    band(fastImg, x, 0x80, thinTop, thinBottom);
    ASSERT_GE(thinTop, 0) << x;
    EXPECT_GE(thinTop, fullTop) << x;
    EXPECT_LE(thinBottom, fullBottom) << x;
  }
}

// A line drawn straight from the data makes its points when first read:
// those of the data it was drawn from (changes to the data made afterwards
// leave it as it was), at the layer's own pixel positions, with the gap
// after the point before missing values.
TEST(LineLayerTest, ADeferredLineHoldsThePointsOfTheDataItWasDrawnFrom) {
  Plot p = makePlot();
  const std::vector<double> v{1.5, 3.25, MissingValue, 2.125, 7, MissingValue, 4.75};
  DataSet* ds = p.layer->addDataSet(arr(v), 0x123456, "a");
  const std::vector<double> x{0.5, 1.75, 3, 4.125, 6.5, 8, 9.875};
  p.layer->setXData(arr(x));
  ASSERT_NE(p.c->makeChart3(), nullptr);
  auto* line = static_cast<MultiLine*>(p.layer->getLine(0));
  ASSERT_TRUE(line->pointsDeferred());
  const std::vector<double> later{9, 9, 9, 9, 9, 9, 9};
  ds->setData(arr(later));
  EXPECT_FALSE(line->pointsDeferred());  // made before the data changed
  std::vector<MultiLine::Point> want;
  for (size_t j = 0; j < v.size(); ++j) {
    if (v[j] == MissingValue) {
      want.back().gapAfter = true;
      continue;
    }
    want.push_back({p.layer->xValueToPixel(x[j]), p.layer->yValueToPixel(v[j], nullptr), false});
  }
  ASSERT_EQ(line->points.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(line->points[k].x, want[k].x) << k;
    EXPECT_EQ(line->points[k].y, want[k].y) << k;
    EXPECT_EQ(line->points[k].gapAfter, want[k].gapAfter) << k;
  }
  // Read through valueAt as the band between two lines reads it.
  Plot q = makePlot();
  q.layer->addDataSet(arr(v), 0x123456, "a");
  q.layer->setXData(arr(x));
  ASSERT_NE(q.c->makeChart3(), nullptr);
  auto* other = static_cast<MultiLine*>(q.layer->getLine(0));
  ASSERT_TRUE(other->pointsDeferred());
  const double at = want[0].x - other->originX;
  EXPECT_EQ(other->valueAt(at), want[0].y - other->originY);
  EXPECT_FALSE(other->pointsDeferred());
}

TEST(LineLayerTest, ReversedXAxisStoresPointsInAscendingX) {
  Plot p = makePlot();
  p.c->xAxis()->setReverse(true);
  const std::vector<double> v{1, 2, 4, 8};
  p.layer->addDataSet(arr(v), 0x123456, "a");
  ASSERT_NE(p.c->makeChart3(), nullptr);
  auto* line = static_cast<MultiLine*>(p.layer->getLine(0));
  line->ensurePoints();
  ASSERT_EQ(line->points.size(), 4u);
  for (size_t k = 0; k + 1 < line->points.size(); ++k)
    EXPECT_LT(line->points[k].x, line->points[k + 1].x);
  // The last index stands leftmost; between indexes 3 and 2 the line halves.
  EXPECT_EQ(line->points[0].y, 120 - 80);
  EXPECT_NEAR(line->valueAt(line->points[0].x + 5 - line->originX) + line->originY, 60, 1e-9);
}

// --- symbol sizes ------------------------------------------------------------------

TEST(LineLayerTest, SymbolSizesFromTheScaleArrays) {
  struct Case {
    std::vector<double> zx;
    int32_t typeX;
    std::vector<double> zy;
    int32_t typeY;
    int32_t index;
    int32_t w, h;
  };
  const Case cases[] = {
      {{2}, 1, {}, 0, 0, 20, 20},                 // 2 x units at 10 px each; h takes w
      {{MissingValue}, 1, {}, 0, 0, 0, 0},        // missing z: no symbol
      {{2, 3}, 1, {1}, 2, 1, 30, 30},             // index past zy: both from zx
      {{2}, 1, {1, 0.5}, 2, 1, 5, 5},             // index past zx: both from zy
      {{2}, 1, {1}, 2, 0, 20, 10},
      {{7.4}, 0, {-3.6}, 5, 0, 7, 4},             // pixels, absolute and rounded
      {{}, 0, {}, 0, 0, 9, 7},                    // no arrays: the symbol's own size
  };
  for (const Case& k : cases) {
    Plot p = makePlot();
    const std::vector<double> v{4, 5, 6};
    DataSet* ds = p.layer->addDataSet(arr(v), 0x123456, "a");
    ds->setDataSymbol(2, (9 << 15) | 7 | static_cast<int32_t>(0xC0000000u), -1, -1, 1);
    p.layer->setSymbolScale(arr(k.zx), k.typeX, arr(k.zy), k.typeY);
    ASSERT_NE(p.c->makeChart3(), nullptr);
    int32_t w = -9, h = -9;
    p.layer->symbolSize(*p.layer->dataSets[0], k.index, w, h);
    EXPECT_EQ(w, k.w) << "case w " << k.w << " h " << k.h;
    EXPECT_EQ(h, k.h) << "case w " << k.w << " h " << k.h;
  }
}

TEST(LineLayerTest, SymbolSizesFollowSwappedAxes) {
  Plot p = makePlot();
  p.c->swapXY(true);
  const std::vector<double> v{4, 5};
  DataSet* ds = p.layer->addDataSet(arr(v), 0x123456, "a");
  ds->setDataSymbol(2, 5, -1, -1, 1);
  const std::vector<double> zx{2}, zy{1};
  p.layer->setSymbolScale(arr(zx), 1, arr(zy), 2);
  ASSERT_NE(p.c->makeChart3(), nullptr);
  int32_t w = 0, h = 0;
  p.layer->symbolSize(*p.layer->dataSets[0], 0, w, h);
  // The x scale runs down the image now: it gives the height.
  EXPECT_EQ(w, 10);
  EXPECT_EQ(h, 20);
}

// A symbol made from an image has no size of its own: it takes the image's,
// so that it is drawn; without an image there is no symbol to size.
TEST(LineLayerTest, ImageSymbolsTakeTheImageSize) {
  test::Surface image(12, 6);
  Plot p = makePlot();
  const std::vector<double> v{4, 5};
  p.layer->addDataSet(arr(v), 0x123456, "a")->setDataSymbol3(image.get());
  // A shape set and then replaced by nothing leaves no size behind.
  DataSet* none = p.layer->addDataSet(arr(v), 0x654321, "b");
  none->setDataSymbol(2, 9, -1, -1, 1);
  none->setDataSymbol3(nullptr);
  ASSERT_NE(p.c->makeChart3(), nullptr);
  int32_t w = 0, h = 0;
  p.layer->symbolSize(*p.layer->dataSets[0], 0, w, h);
  EXPECT_EQ(w, 12);
  EXPECT_EQ(h, 6);
  p.layer->symbolSize(*p.layer->dataSets[1], 0, w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

// A symbol scale of 2 x units at 10 px per unit draws a 20 pixel wide
// symbol centred on its point; a missing z draws none.
TEST(LineLayerTest, ScaledSymbolsAreDrawnCentredOnTheirPoints) {
  Plot p = makePlot();
  const std::vector<double> x{3, 7}, v{5, 5};
  p.layer->setXData(arr(x));
  DataSet* ds = p.layer->addDataSet(arr(v), 0xFFFFFF, "a");
  ds->setLineWidth(0);
  ds->setDataSymbol(1, 5, 0x0000FF, kNoColor, 0);  // a square
  const std::vector<double> zx{2, MissingValue}, none;
  p.layer->setSymbolScale(arr(zx), 1, arr(none), 0);
  const test::PngImage img = renderPng(p.c.get());
  ASSERT_EQ(img.width, 200u);
  // Point (3, 5) at (50, 70): blue from 40 to 59 across.
  EXPECT_EQ(rgbAt(img, 41, 70), 0x0000FFu);
  EXPECT_EQ(rgbAt(img, 58, 70), 0x0000FFu);
  EXPECT_EQ(rgbAt(img, 50, 61), 0x0000FFu);
  EXPECT_EQ(rgbAt(img, 50, 79), 0x0000FFu);
  EXPECT_EQ(rgbAt(img, 37, 70), 0xFFFFFFu);
  EXPECT_EQ(rgbAt(img, 62, 70), 0xFFFFFFu);
  // Point (7, 5) at (90, 70): no symbol.
  EXPECT_EQ(rgbAt(img, 90, 70), 0xFFFFFFu);
}

// --- fields ----------------------------------------------------------------------

TEST(LineLayerTest, ScaleFieldsInTemplates) {
  Plot p = makePlot();
  const std::vector<double> v{1, 2, 3, 4};
  p.layer->addDataSet(arr(v), 0x123456, "a");
  const std::vector<double> zx{1.5, 2.5}, zy{7, 8, 9};
  p.layer->setSymbolScale(arr(zx), 0, arr(zy), 0);
  struct Case {
    int32_t item;
    const char* templ;
    const char* expected;
  };
  const Case cases[] = {
      {0, "{z}/{zx}/{zy}", "1.5/1.5/7"},
      {2, "{z}/{zx}/{zy}", "9/0/9"},
      {3, "{z}/{zx}/{zy}", "0/0/0"},
      {1, "{z|2}", "2.50"},
      {1, "{value}", "2"},  // the base's fields still work
  };
  for (const Case& k : cases)
    EXPECT_EQ(p.layer->formatText(k.templ, 0, k.item, 0, v[static_cast<size_t>(k.item)]),
              k.expected)
        << k.templ << " at " << k.item;
}

// --- data labels -------------------------------------------------------------------

// The red pixels' extent around each of three points at x 0, 5 and 10
// (pixels 20, 70, 120), all at y pixel 70.
struct LabelExtent {
  int left = 1000, right = -1, bottom = -1;
};

std::vector<LabelExtent> labelExtents(bool withSymbol) {
  Plot p = makePlot();
  const std::vector<double> x{0, 5, 10}, v{5, 5, 5};
  p.layer->setXData(arr(x));
  DataSet* ds = p.layer->addDataSet(arr(v), 0xFFFFFF, "a");
  ds->setLineWidth(0);
  if (withSymbol) ds->setDataSymbol(1, 9, 0x00FF00, kNoColor, 0);
  p.layer->setDataLabelFormat("W");
  p.layer->setDataLabelStyle("", 8, 0xFF0000, 0);
  const test::PngImage img = renderPng(p.c.get());
  std::vector<LabelExtent> out(3);
  // Above the points and right of the axis labels.
  for (int32_t y = 30; y < 75; ++y)
    for (int32_t xx = 16; xx < 200; ++xx) {
      const uint32_t c = rgbAt(img, xx, y);
      if (((c >> 16) & 0xFF) < 0xC0 || ((c >> 8) & 0xFF) > 0x80) continue;
      LabelExtent& e = out[static_cast<size_t>(std::clamp((xx + 5) / 50, 0, 2))];
      e.left = std::min(e.left, xx);
      e.right = std::max(e.right, xx);
      e.bottom = std::max(e.bottom, y);
    }
  return out;
}

TEST(LineLayerTest, DataLabelsTurnInwardsAtThePlotEdges) {
  const std::vector<LabelExtent> plain = labelExtents(false);
  for (const LabelExtent& e : plain) ASSERT_GT(e.right, e.left);
  // Left edge: left-aligned at the point; right edge: right-aligned.
  EXPECT_GE(plain[0].left, 19);
  EXPECT_LE(plain[2].right, 121);
  // In between: centred over the point.
  EXPECT_LT(plain[1].left, 68);
  EXPECT_GT(plain[1].right, 72);
  EXPECT_NEAR(plain[1].left + plain[1].right, 140, 3);
  // All sit above the point; with a 9 pixel symbol, 4 pixels higher.
  EXPECT_LE(plain[1].bottom, 70);
  const std::vector<LabelExtent> above = labelExtents(true);
  for (size_t k = 0; k < 3; ++k) EXPECT_EQ(above[k].bottom, plain[k].bottom - 4) << k;
}

// --- 3D --------------------------------------------------------------------------------

// One data set with depth 10 at x 2, 4, 5 (pixels 40, 60, 70) with values 3,
// 3, 7: a flat segment and a steeply rising one, whose face shows its
// underside in half the colour.
Plot ribbonPlot(int32_t effect, int32_t edge, std::vector<double> x, std::vector<double> v) {
  Plot p = makePlot(10);
  p.layer->setXData(arr(x));
  DataSet* ds = p.layer->addDataSet(arr(v), 0x3366CC, "a");
  ds->setDataColor(0x3366CC, edge);
  if (effect) p.layer->setBorderColor(edge, effect);
  return p;
}

TEST(LineLayerTest, RibbonFacesAreShadedByTheirSlope) {
  const int32_t light = cylinderEffect(0, 3, 0.5, 0.4, 0.3);
  test::Surface probe;
  const auto brightness = [](double vx, double vy) {
    const double c = std::max(vx + vy, 0.0) / std::sqrt(2 * (vx * vx + vy * vy));
    return std::pow(c, 3) * 0.3 + c * 0.4 + 0.5;
  };
  struct Case {
    int32_t effect;
    uint32_t flat, steep;
  };
  const Case cases[] = {
      {0, 0x3366CC, static_cast<uint32_t>(probe->halfColor(0x3366CC))},
      {light, static_cast<uint32_t>(probe->adjustBrightness(0x3366CC, brightness(20, 0))),
       static_cast<uint32_t>(probe->adjustBrightness(0x3366CC, 0.5))},
  };
  for (const Case& k : cases) {
    Plot p = ribbonPlot(k.effect, 0x3366CC, {2, 4, 5}, {3, 3, 7});
    const test::PngImage img = renderPng(p.c.get());
    ASSERT_EQ(img.width, 200u);
    // Inside the flat face (40,90)-(50,80)-(70,80)-(60,90) and the steep one.
    EXPECT_EQ(rgbAt(img, 55, 85), k.flat & 0xFFFFFFu) << std::hex << k.effect;
    EXPECT_EQ(rgbAt(img, 70, 65), k.steep & 0xFFFFFFu) << std::hex << k.effect;
  }
}

// Two equal points give a segment without direction: lit by the ambient
// light alone, never by the 0 / 0 of the direction's cosine.
TEST(LineLayerTest, LitRibbonWithEqualPointsStaysFinite) {
  Plot p = ribbonPlot(cylinderEffect(0, 5, 0.6, 0.5, 0.7), 0x000080, {2, 2, 4, 4, 6},
                      {3, 3, 5, 5, 4});
  ASSERT_NE(p.c->makeChart3(), nullptr);
  const std::string kvg = script(p.c.get());
  EXPECT_EQ(kvg.find("nan"), std::string::npos);
  EXPECT_EQ(kvg.find("inf"), std::string::npos);
  const test::PngImage img = renderPng(p.c.get());
  EXPECT_EQ(img.width, 200u);
}

// The outline of lit faces: a start line, far and near edges of a run of
// faces, and a closing line; a face turning dark starts a new run without
// a line between them.
TEST(LineLayerTest, LitRibbonOutlineRuns) {
  struct Case {
    std::vector<double> v;
    size_t runs;
  };
  const Case cases[] = {{{3, 4, 3}, 1}, {{3, 4, 9}, 2}};
  for (const Case& k : cases) {
    Plot p = ribbonPlot(cylinderEffect(0, 1, 0.5, 0.5, 0), 0x0000EE, {1, 3, 5}, k.v);
    ASSERT_NE(p.c->makeChart3(), nullptr);
    const std::string kvg = script(p.c.get());
    std::vector<Segment> far, near;
    size_t polylineRuns = 0;
    for (const auto& run : polylines(kvg)) {
      if (run.empty() || run[0].color != 0x0000EEu) continue;
      ++polylineRuns;
      for (const Segment& s : run) {
        EXPECT_EQ(s.width, 1);
        (s.y0 == 120 - 10 * k.v[0] || s.x0 == 50 ? near : far).push_back(s);
      }
    }
    EXPECT_EQ(polylineRuns, 2 * k.runs) << kvg;
    ASSERT_EQ(far.size() + near.size(), 4u);
    const std::vector<std::string> ends = records(kvg, "Line(");
    std::vector<std::string> edgeLines;
    for (const std::string& rec : ends)
      if (rec.find("0x0000ee") != std::string::npos) edgeLines.push_back(rec);
    // From the first point and the last to their far copies, nothing between.
    ASSERT_EQ(edgeLines.size(), 2u) << kvg;
    char first[64], last[64];
    std::snprintf(first, sizeof first, "Line(30, %g, 40, %g", 120 - 10 * k.v[0],
                  110 - 10 * k.v[0]);
    std::snprintf(last, sizeof last, "Line(70, %g, 80, %g", 120 - 10 * k.v[2], 110 - 10 * k.v[2]);
    EXPECT_EQ(edgeLines[0].rfind(first, 0), 0u) << edgeLines[0];
    EXPECT_EQ(edgeLines[1].rfind(last, 0), 0u) << edgeLines[1];
  }
}

// With smooth shading each face is lit from the directions around its ends:
// the near end from the previous point to q, the far end from p to the
// point after q.
TEST(LineLayerTest, SmoothShadingBlendsNeighbouringDirections) {
  Plot p = ribbonPlot(cylinderEffect(0, 1, 0.2, 0.8, 0), 0x000000, {1, 3, 5, 7}, {3, 4, 3, 3.5});
  p.layer->smoothShading = true;
  ASSERT_NE(p.c->makeChart3(), nullptr);
  const std::string kvg = script(p.c.get());
  const auto light = [](double vx, double vy) {
    const double c = std::max(vx + vy, 0.0) / std::sqrt(2 * (vx * vx + vy * vy));
    return c * 0.8 + 0.2;  // shininess 1, no specular
  };
  // Points (30, 90), (50, 80), (70, 90), (90, 85); the middle face, lit
  // unlike its own direction (20, 10) would light it.
  const double near = light(70 - 30, 90 - 90);
  const double far = light(90 - 50, 85 - 80);
  ASSERT_GT(std::fabs(near - light(20, 10)), 0.05);
  ASSERT_GT(std::fabs(far - light(20, 10)), 0.05);
  bool found = false;
  for (const std::string& rec : records(kvg, "GouraudShadedTriangle(")) {
    const std::vector<double> n = recordNumbers(kvg, "GouraudShadedTriangle(", rec);
    ASSERT_GE(n.size(), 9u);
    for (int k = 0; k < 3; ++k) {
      const double x = n[3 * k], b = n[3 * k + 2];
      if (x == 50) {
        EXPECT_NEAR(b, near, 1e-9) << rec;
      }
      if (x == 70) {
        EXPECT_NEAR(b, far, 1e-9) << rec;
        found = true;
      }
    }
  }
  EXPECT_TRUE(found) << kvg;
}

// Numbers far outside the plot, infinities and extreme settings draw
// without undefined behaviour (the sanitizers watch) and leave no NaN in the
// recording.
TEST(LineLayerTest, HostileNumbersStayDefined) {
  const double inf = 1.0 / 0.0;
  const std::vector<double> values{1e300, -1e300, inf, 5, -inf, 4e9, 0.0 / 0.0, 3};
  const std::vector<double> xs{0, 1e300, 2, -1e308, 4, 5, inf, 7};
  const std::vector<double> zs{1e300, -1e300, inf, 2, 1e-300, 3e9, 0.0 / 0.0, 2};
  struct Case {
    int32_t depth, effect, gapWidth, scaleType;
    bool swap, smooth, xData;
  };
  const Case cases[] = {
      {0, 0, 2147483647, 0, false, false, false},
      {2147483647, 0, -5, 1, false, false, true},
      {-2147483647 - 1, cylinderEffect(0, 32, 10, 10, 10), 3, 2, true, false, true},
      {40, cylinderEffect(0, 2, 0.5, 0.5, 0.5), -1, 1, false, true, true},
      {25, 0, 1, 2, true, true, false},
  };
  for (const Case& k : cases) {
    Plot p = makePlot(k.depth);
    if (k.swap) p.c->swapXY(true);
    if (k.xData) p.layer->setXData(arr(xs));
    DataSet* ds = p.layer->addDataSet(arr(values), 0x123456, "a");
    ds->setDataSymbol(2, 9, -1, -1, 1);
    p.layer->addDataSet(arr(values), 0x654321, "b")->setDataColor(0x654321, 0x000000);
    p.layer->setGapColor(0x00AA00, k.gapWidth);
    p.layer->setSymbolScale(arr(zs), k.scaleType, arr(zs), k.scaleType);
    p.layer->setDataLabelFormat("{z}");
    p.layer->smoothShading = k.smooth;
    if (k.effect) p.layer->setBorderColor(0x000000, k.effect);
    ASSERT_NE(p.c->makeChart3(), nullptr);
    const std::string kvg = script(p.c.get());
    EXPECT_EQ(kvg.find("nan"), std::string::npos) << "depth " << k.depth;
    EXPECT_EQ(renderPng(p.c.get()).width, 200u);
  }
}

// --- legend ----------------------------------------------------------------------------

// The key in a recording: the data set's line (colour 0xcc2222, width 3) and
// the symbol (7 x 7) centred on it.
void expectKeyWithSymbol(const std::string& kvg) {
  const std::vector<double> line = recordNumbers(kvg, "Line(", "0xcc2222, 3)");
  ASSERT_EQ(line.size(), 6u) << kvg;
  EXPECT_EQ(line[1], line[3]);
  const std::vector<std::string> merges = records(kvg, "MergeWithScaling(");
  ASSERT_FALSE(merges.empty()) << kvg;
  const std::vector<double> sym = recordNumbers(kvg, "MergeWithScaling(", merges.back());
  ASSERT_GE(sym.size(), 5u);
  EXPECT_NEAR(sym[1] + sym[3] / 2, (line[0] + line[2]) / 2, 1);
  EXPECT_NEAR(sym[2] + sym[4] / 2, line[1], 1);
}

TEST(LineLayerTest, LegendKeysShowLineAndSymbol) {
  Plot p = makePlot();
  p.c->addLegend(130, 10, true, "", 8);
  const std::vector<double> v{2, 4};
  DataSet* ds = p.layer->addDataSet(arr(v), 0xCC2222, "a");
  ds->setLineWidth(3);
  ds->setDataSymbol(1, 7, 0x22CC22, kNoColor, 0);
  const char* icon = p.layer->getLegendIcon(0);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(std::string(icon).rfind("<*img=@@", 0), 0u);
  ASSERT_NE(p.c->makeChart3(), nullptr);
  const std::string kvg = script(p.c.get());
  // The legend's own key sits right of the plot.
  const std::vector<double> key = recordNumbers(kvg, "Line(", "0xcc2222, 3)");
  ASSERT_FALSE(key.empty());
  EXPECT_GE(key[0], 130);
  expectKeyWithSymbol(kvg);
  // The icon paints the same key on its own image.
  ASSERT_EQ(p.layer->legendIcons.size(), 1u);
  const ByteBlock b = p.layer->legendIcons[0].image->outKVG2();
  expectKeyWithSymbol(std::string(b.data, static_cast<size_t>(b.len)));
}

// An unnamed data set whose icon is asked for is not listed, but its symbol
// sizes the legend's keys.
TEST(LineLayerTest, UnnamedIconSizesTheKeysWithoutAnEntry) {
  const auto keyLength = [](bool unnamedIcon) {
    Plot p = makePlot();
    p.c->addLegend(130, 10, true, "", 8);
    const std::vector<double> v{2, 4}, w{5, 6};
    DataSet* named = p.layer->addDataSet(arr(v), 0xCC2222, "a");
    named->setLineWidth(3);
    named->setDataSymbol(1, 5, 0x22CC22, kNoColor, 0);
    DataSet* hidden = p.layer->addDataSet(arr(w), 0x2222CC, "");
    hidden->setDataSymbol(1, 31, 0x2222CC, kNoColor, 0);
    if (unnamedIcon) {
      EXPECT_NE(p.layer->getLegendIcon(1), nullptr);
    }
    EXPECT_NE(p.c->makeChart3(), nullptr);
    const std::string kvg = script(p.c.get());
    // Nothing of the unnamed data set in the legend area.
    for (const std::string& rec : records(kvg, "MergeWithScaling(")) {
      const std::vector<double> n = recordNumbers(kvg, "MergeWithScaling(", rec);
      if (n[3] == 31) {
        EXPECT_LT(n[1], 125) << rec;
      }
    }
    const std::vector<double> key = recordNumbers(kvg, "Line(", "0xcc2222, 3)");
    return key.empty() ? -1.0 : key[2] - key[0];
  };
  const double plain = keyLength(false);
  ASSERT_GT(plain, 0);
  EXPECT_GE(keyLength(true), 30);
  EXPECT_LT(plain, 30);
}

}  // namespace
}  // namespace zd
