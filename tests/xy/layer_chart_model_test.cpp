// The viewer-model entries of a layer and its data sets, with the selection
// of points on crowded plots, and the lookup of the x position nearest to a
// pixel. Layers sit on charts whose plot and x axis are set directly, so that
// the pixel of every x value is known: pixel = left + x * length / range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "axis/axis.h"
#include "chart/json_writer.h"
#include "xy/test_layer.h"
#include "xy/xy_chart_impl.h"

namespace zd {
namespace {

using test::addTestLayer;
using test::arr;
using test::ChartPtr;
using test::TestLayer;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A chart whose plot starts at x = left and is width pixels wide, the x axis
// running from lo to hi along it.
ChartPtr plotChart(int32_t left, int32_t width, double lo, double hi) {
  ChartPtr c(static_cast<XYChartImpl*>(createXYChart(width + 2 * left, 200, 0xFFFFFF, -1, 0)));
  c->setPlotArea(left, 20, width, 100, 0xFFFFFF, -1, -1, -1, -1);
  // A major step of the whole range: no automatic rounding of the ends.
  c->xAxis()->setLinearScale(lo, hi, hi - lo, 0);
  c->xAxis()->setLength(width);
  return c;
}

// --- a small JSON reader, for the structure of the model ----------------------------

struct Json {
  enum Kind { kNull, kNumber, kString, kArray, kObject } kind = kNull;
  double number = 0;
  std::string text;
  std::vector<Json> items;
  std::vector<std::pair<std::string, Json>> members;  // in written order

  [[nodiscard]] const Json* get(const std::string& key) const {
    for (const auto& [k, v] : members)
      if (k == key) return &v;
    return nullptr;
  }
  [[nodiscard]] std::vector<std::string> keys() const {
    std::vector<std::string> out;
    for (const auto& m : members) out.push_back(m.first);
    return out;
  }
  [[nodiscard]] std::vector<double> numbers() const {
    std::vector<double> out;
    for (const Json& v : items) out.push_back(v.kind == kNull ? MissingValue : v.number);
    return out;
  }
};

class JsonReader {
 public:
  explicit JsonReader(const std::string& s) : s_(s) {}
  // The whole text as one value; false when it is not exactly one.
  bool read(Json& out) {
    if (!value(out)) return false;
    blanks();
    return pos_ == s_.size();
  }

 private:
  void blanks() {
    while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  }
  bool eat(char c) {
    blanks();
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  bool string(std::string& out) {
    if (!eat('"')) return false;
    for (; pos_ < s_.size() && s_[pos_] != '"'; ++pos_) {
      if (s_[pos_] == '\\') {
        if (++pos_ >= s_.size()) return false;
        if (s_[pos_] == 'u') {
          if (pos_ + 4 >= s_.size()) return false;
          out += static_cast<char>(std::strtol(s_.substr(pos_ + 1, 4).c_str(), nullptr, 16));
          pos_ += 4;
          continue;
        }
      }
      out += s_[pos_];
    }
    return pos_ < s_.size() && s_[pos_++] == '"';
  }
  bool value(Json& out) {
    blanks();
    if (pos_ >= s_.size()) return false;
    const char c = s_[pos_];
    if (c == '{') {
      ++pos_;
      out.kind = Json::kObject;
      if (eat('}')) return true;
      do {
        std::string key;
        Json v;
        if (!string(key) || !eat(':') || !value(v)) return false;
        out.members.emplace_back(key, std::move(v));
      } while (eat(','));
      return eat('}');
    }
    if (c == '[') {
      ++pos_;
      out.kind = Json::kArray;
      if (eat(']')) return true;
      do {
        Json v;
        if (!value(v)) return false;
        out.items.push_back(std::move(v));
      } while (eat(','));
      return eat(']');
    }
    if (c == '"') {
      out.kind = Json::kString;
      return string(out.text);
    }
    if (s_.compare(pos_, 4, "null") == 0) {
      pos_ += 4;
      return true;
    }
    char* end = nullptr;
    out.number = std::strtod(s_.c_str() + pos_, &end);
    if (end == s_.c_str() + pos_) return false;
    out.kind = Json::kNumber;
    pos_ = static_cast<size_t>(end - s_.c_str());
    return true;
  }

  const std::string& s_;
  size_t pos_ = 0;
};

// The layer's entry as text.
std::string modelText(LayerImpl* layer) {
  JsonWriter w;
  layer->writeJsChartModel(&w);
  const char* text = w.finish();
  return text ? text : "";
}

Json model(LayerImpl* layer) {
  const std::string s = modelText(layer);
  Json j;
  EXPECT_TRUE(JsonReader(s).read(j)) << s;
  return j;
}

// --- the entry --------------------------------------------------------------------------

TEST(LayerChartModelTest, SmallLayersWriteEveryValue) {
  ChartPtr c = plotChart(10, 300, 0, 10);
  TestLayer* layer = addTestLayer(c.get());
  const std::vector<double> x{1, 2, 3}, a{5, kNaN, 7.5}, b{-1};
  layer->setXData(arr(x));
  layer->addDataSet(arr(a), 0x112233, "a\"<");
  layer->addDataGroup("g");
  DataSet* second = layer->addDataSet(arr(b), static_cast<int32_t>(0x80FF0000u), "");
  second->setUseYAxis2(true);
  layer->setDataCombineMethod(4);
  EXPECT_EQ(modelText(layer),
            "{\"id\":0,\"xValues\":[1,2,3],\"dataSets\":["
            "{\"id\":\"a\\\"\\u003c\",\"g\":0,\"color\":1122867,\"axis\":2,\"data\":[5,null,7.5]},"
            "{\"id\":\"\",\"g\":1,\"color\":-2130771968,\"axis\":3,\"data\":[-1]}],\"dcm\":4}");
}

TEST(LayerChartModelTest, XMembersFollowTheKindOfXData) {
  struct Case {
    int32_t kind;  // 0 x data, 1 an x range, 2 indexes
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {0, {"id", "xValues", "dataSets", "dcm"}},
      {1, {"id", "minX", "maxX", "dss", "dataSets", "dcm"}},
      {2, {"id", "dataSets", "dcm"}},
  };
  for (const Case& k : cases) {
    ChartPtr c = plotChart(10, 300, 0, 10);
    TestLayer* layer = addTestLayer(c.get());
    const std::vector<double> v{1, 2, 3, 4}, x{0, 1, 2, 3};
    layer->addDataSet(arr(v), 0x000000, "a");
    layer->addDataSet(arr(x), 0x000000, "b");
    if (k.kind == 0) layer->setXData(arr(x));
    if (k.kind == 1) layer->setXData2(0, 10);
    const Json j = model(layer);
    EXPECT_EQ(j.keys(), k.keys) << k.kind;
    if (k.kind == 1) {
      EXPECT_EQ(j.get("minX")->number, 0);
      EXPECT_EQ(j.get("maxX")->number, 10);
      EXPECT_EQ(j.get("dss")->number, 4);
    }
    ASSERT_EQ(j.get("dataSets")->items.size(), 2u);
    EXPECT_EQ(j.get("dataSets")->items[1].get("data")->numbers(), x);
  }
}

// --- the selection on crowded plots ---------------------------------------------------

// A plot 2 pixels wide at x = 10 (columns 0, 1, 2 at pixels 10, 11, 12), one
// pixel per x unit: the survivors of hand-made crowds.
TEST(LayerChartModelTest, SelectionKeepsCentreAndExtremesPerColumn) {
  struct Case {
    const char* what;
    std::vector<double> x;
    std::vector<int32_t> expected;  // selected indexes; empty: all, no selection
  };
  const Case cases[] = {
      {"a centre blocks the neighbours' near extremes; a nearer point takes the centre",
       {0.0, 0.25, 0.75, 1.125, 1.375, 2.0},
       {0, 3, 5}},
      {"extremes keep the outermost point on either side",
       {1.0, 0.75, 0.625, 0.875, 1.25, 1.375},
       {0, 2, 5}},
      {"a replaced centre moves to its free side; equal offsets and off-plot points drop",
       {1.25, 1.0, 1.0, 5.0, kNaN, -0.75, -0.5},
       {0, 1, 6}},
      {"at most 1.5 points per column: no selection", {0.0, 0.5, 1.0}, {}},
  };
  for (const Case& k : cases) {
    ChartPtr c = plotChart(10, 2, 0, 2);
    TestLayer* layer = addTestLayer(c.get());
    layer->setXData(arr(k.x));
    std::vector<double> values;
    for (size_t i = 0; i < k.x.size(); ++i) values.push_back(100.0 + static_cast<double>(i));
    layer->addDataSet(arr(values), 0x000000, "a");
    const Json j = model(layer);
    std::vector<double> expectedX, expectedData;
    for (const int32_t i : k.expected) {
      expectedX.push_back(k.x[static_cast<size_t>(i)]);
      expectedData.push_back(values[static_cast<size_t>(i)]);
    }
    if (k.expected.empty()) {
      expectedData = values;
      for (const double v : k.x) expectedX.push_back(std::isnan(v) ? MissingValue : v);
    }
    ASSERT_NE(j.get("xValues"), nullptr) << k.what;
    EXPECT_EQ(j.get("xValues")->numbers(), expectedX) << k.what;
    EXPECT_EQ(j.get("dataSets")->items.at(0).get("data")->numbers(), expectedData) << k.what;
  }
}

// 1000 points on a 400-pixel plot: at most three per pixel column survive,
// among them the one nearest to the column's pixel, and every data set's
// data are the values at the same indexes (a shorter one: those it has).
TEST(LayerChartModelTest, CrowdedPlotsWriteAtMostThreePointsPerColumn) {
  struct Case {
    const char* what;
    double lo, hi;
    bool ownX;  // x data crowded into part of the axis, some off it
  };
  const Case cases[] = {
      {"indexes across the axis", 0, 999, false},
      {"x data crowded into 40 columns", 0, 1000, true},
  };
  for (const Case& k : cases) {
    constexpr int32_t kLeft = 50;
    constexpr int32_t kWidth = 400;
    ChartPtr c = plotChart(kLeft, kWidth, k.lo, k.hi);
    TestLayer* layer = addTestLayer(c.get());
    std::vector<double> x, full, part;
    for (int32_t i = 0; i < 1000; ++i) {
      x.push_back(i < 10 ? -5.0 - i : 0.1 * i + 0.01 * (i % 7));
      full.push_back(std::sin(i * 0.1));
      if (i < 600) part.push_back(i);
    }
    if (k.ownX) layer->setXData(arr(x));
    layer->addDataSet(arr(full), 0x000000, "full");
    layer->addDataSet(arr(part), 0x000000, "part");
    const Json j = model(layer);
    const std::vector<double> xs = j.get("xValues")->numbers();
    ASSERT_FALSE(xs.empty()) << k.what;

    // Back from x values to indexes (the x positions are distinct).
    std::map<double, int32_t> indexOf;
    for (int32_t i = 0; i < 1000; ++i) indexOf[layer->getXPosition(i)] = i;
    std::vector<int32_t> selected;
    for (const double v : xs) {
      ASSERT_EQ(indexOf.count(v), 1u) << v;
      selected.push_back(indexOf[v]);
    }
    std::map<int64_t, int32_t> perColumn;
    std::map<int64_t, std::pair<double, int32_t>> nearest;  // column -> (|offset|, index)
    for (int32_t i = 0; i < 1000; ++i) {
      const double p = c->xValueToCoor(layer->getXPosition(i));
      const double col = std::floor(p + 0.5);
      if (col < kLeft || col > kLeft + kWidth) continue;
      const auto key = static_cast<int64_t>(col);
      const double o = std::fabs(p - col);
      if (!nearest.count(key) || o < nearest[key].first) nearest[key] = {o, i};
    }
    for (size_t s = 0; s < selected.size(); ++s) {
      if (s > 0) {
        EXPECT_LT(selected[s - 1], selected[s]) << k.what;
      }
      const double p = c->xValueToCoor(layer->getXPosition(selected[s]));
      const auto col = static_cast<int64_t>(std::floor(p + 0.5));
      EXPECT_TRUE(nearest.count(col)) << k.what << ": index " << selected[s] << " off the plot";
      EXPECT_LE(++perColumn[col], 3) << k.what << ": column " << col;
    }
    for (const auto& [col, best] : nearest) {
      EXPECT_TRUE(std::binary_search(selected.begin(), selected.end(), best.second))
          << k.what << ": column " << col << " lost its centre " << best.second;
    }
    EXPECT_LT(selected.size(), 1000u) << k.what;

    const auto& sets = j.get("dataSets")->items;
    ASSERT_EQ(sets.size(), 2u);
    std::vector<double> expectFull, expectPart;
    for (const int32_t i : selected) {
      expectFull.push_back(full[static_cast<size_t>(i)]);
      if (i < 600) expectPart.push_back(part[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(sets[0].get("data")->numbers(), expectFull) << k.what;
    EXPECT_EQ(sets[1].get("data")->numbers(), expectPart) << k.what;
  }
}

// A data set beyond all selected points writes no values, not all of them.
TEST(LayerChartModelTest, DataSetsBeyondTheSelectionWriteNoValues) {
  ChartPtr c = plotChart(10, 2, 0, 2);
  TestLayer* layer = addTestLayer(c.get());
  const std::vector<double> x{5, 5, 5, 5, 0, 1, 2}, shortSet{1, 2, 3}, longSet{1, 2, 3, 4, 5, 6, 7};
  layer->setXData(arr(x));
  layer->addDataSet(arr(shortSet), 0x000000, "short");
  layer->addDataSet(arr(longSet), 0x000000, "long");
  const Json j = model(layer);
  EXPECT_EQ(j.get("xValues")->numbers(), (std::vector<double>{0, 1, 2}));
  EXPECT_EQ(j.get("dataSets")->items.at(0).get("data")->numbers(), std::vector<double>{});
  EXPECT_EQ(j.get("dataSets")->items.at(1).get("data")->numbers(), (std::vector<double>{5, 6, 7}));
}

TEST(LayerChartModelTest, DataSetEntryTakesThePositionsItIsGiven) {
  ChartPtr c = plotChart(10, 300, 0, 10);
  TestLayer* layer = addTestLayer(c.get());
  const std::vector<double> v{10, 11, 12};
  layer->addDataSet(arr(v), 0x000000, "a");
  const auto data = [&](int32_t count, const int32_t* positions) {
    JsonWriter w;
    layer->dataSets[0]->writeJsChartModel(&w, count, positions);
    const char* text = w.finish();
    Json j;
    EXPECT_TRUE(text && JsonReader(text).read(j));
    return j.get("data") ? j.get("data")->numbers() : std::vector<double>{1e9};
  };
  const int32_t positions[] = {2, 0, 7, -1};
  EXPECT_EQ(data(0, nullptr), v);
  EXPECT_EQ(data(2, positions), (std::vector<double>{12, 10}));
  // Never more than the values, and no read outside them.
  EXPECT_EQ(data(4, positions), (std::vector<double>{12, 10, MissingValue}));
  EXPECT_EQ(data(0, positions), std::vector<double>{});
}

// --- the chart's part ------------------------------------------------------------------

// Two layers, the first added on top: the chart lists its axes, then the
// layers bottom first, then the plot rectangle.
TEST(LayerChartModelTest, ChartModelListsLayersBottomFirst) {
  ChartPtr c = plotChart(30, 200, 0, 4);
  TestLayer* top = addTestLayer(c.get());
  TestLayer* bottom = addTestLayer(c.get());
  const std::vector<double> v{1, 2};
  top->addDataSet(arr(v), 0x000000, "top");
  bottom->addDataSet(arr(v), 0x000000, "bottom");
  ASSERT_EQ(c->plotArea().zList.front(), top);
  c->layout();
  const char* text = c->getJsChartModel();
  ASSERT_NE(text, nullptr);
  Json j;
  ASSERT_TRUE(JsonReader(text).read(j)) << text;
  EXPECT_EQ(j.keys(), (std::vector<std::string>{"axes", "layers", "plotarea"}));
  EXPECT_EQ(j.get("axes")->items.size(), c->plotArea().axes.size());
  const Json& layers = *j.get("layers");
  ASSERT_EQ(layers.items.size(), 2u);
  EXPECT_EQ(layers.items[0].get("id")->number, bottom->getLayerIndex());
  EXPECT_EQ(layers.items[0].get("dataSets")->items.at(0).get("id")->text, "bottom");
  EXPECT_EQ(layers.items[1].get("dataSets")->items.at(0).get("id")->text, "top");
  const Json& plot = *j.get("plotarea");
  EXPECT_EQ(plot.keys(), (std::vector<std::string>{"x", "y", "w", "h"}));
  EXPECT_EQ(plot.get("x")->number, c->plotArea().getLeftX());
  EXPECT_EQ(plot.get("y")->number, c->plotArea().getTopY());
  EXPECT_EQ(plot.get("w")->number, c->plotArea().getWidth());
  EXPECT_EQ(plot.get("h")->number, c->plotArea().getHeight());
}

// --- nearest x ------------------------------------------------------------------------

// Pixels 10 + 10 x on an axis 0..10; the point at x 12 is off the axis and
// one has no x position.
struct NearestFixture {
  ChartPtr c = plotChart(10, 100, 0, 10);
  TestLayer* layer = addTestLayer(c.get());
  NearestFixture() {
    const std::vector<double> x{3, 1, 1.5, kNaN, 12, 4, 1.5}, v{1, 1, 1, 1, 1, 1, 1};
    layer->setXData(arr(x));
    layer->addDataSet(arr(v), -1, "a");
  }
};

TEST(LayerNearestXTest, NearestIndexOfAPixel) {
  NearestFixture f;
  struct Case {
    double pixel;
    double expected;  // the x position found
  };
  const Case cases[] = {
      {0, 1},      {20, 1},    {22, 1},
      {22.5, 1},  // a tie goes to the lower pixel
      {23, 1.5},   {32.5, 1.5}, {33, 3},   {45, 3}, {46, 4},
      {1000, 4},   {-kInf, 1},  {kInf, 4},
      // 12 is off the axis: the nearest point on it answers.
      {130, 4},    {kNaN, MissingValue}, {MissingValue, MissingValue},
  };
  for (const Case& k : cases)
    EXPECT_EQ(f.layer->getNearestXValue(k.pixel), k.expected) << "pixel " << k.pixel;
}

TEST(LayerNearestXTest, IndexOfAnXValueWithinATolerance) {
  NearestFixture f;
  struct Case {
    double x, tolerance;
    int32_t expected;
  };
  const Case cases[] = {
      {1.5, 0, 2},  {3, 0, 0},     {1.4, 0, -1},   {1.4, 0.1000001, 2}, {1.4, 0.05, -1},
      {12, 0, -1},  {12, 100, 5},  {3, kNaN, -1},  {kNaN, 1e9, -1},     {-100, 0, -1},
  };
  for (const Case& k : cases)
    EXPECT_EQ(f.layer->getXIndexOf(k.x, k.tolerance), k.expected)
        << "x " << k.x << " tolerance " << k.tolerance;
}

TEST(LayerNearestXTest, NothingWithoutPointsOnTheAxis) {
  ChartPtr c = plotChart(10, 100, 0, 10);
  TestLayer* off = addTestLayer(c.get());
  const std::vector<double> x{20, 30}, v{1, 2};
  off->setXData(arr(x));
  off->addDataSet(arr(v), -1, "a");
  EXPECT_EQ(off->getNearestXValue(50), MissingValue);
  EXPECT_EQ(off->getXIndexOf(20, 1e9), -1);
  TestLayer* empty = addTestLayer(c.get());
  EXPECT_EQ(empty->getNearestXValue(50), MissingValue);
  TestLayer loose;
  loose.addDataSet(arr(v), -1, "a");
  EXPECT_EQ(loose.getNearestXValue(0), MissingValue);
  EXPECT_EQ(loose.getXIndexOf(0, 1), -1);
}

}  // namespace
}  // namespace zd
