// One request from data to image, through the exported C functions only: an
// XY chart with a plot area and one flat line layer, rendered to PNG bytes in
// memory. The bytes are decoded and probed where the chart fixes the colour
// (the chart background outside the plot, the plot background between grid
// lines, the line on its path); the same chart's HTML image map must give
// one area per point over that point with the default query, and its viewer
// model must be JSON holding the axes, the layer with its values and the
// plot rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "support/html_text.h"
#include "support/png_reader.h"
#include "zudori/zudori.h"

namespace {

constexpr int kNone = static_cast<int>(0xFF000000u);

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kPlotX = 50, kPlotY = 30, kPlotW = 240, kPlotH = 170;
constexpr int kChartBg = 0xE8F0FF;
constexpr int kPlotBg = 0xFFFFE0;
constexpr int kGrid = 0xC0C0C0;
constexpr int kLineColor = 0xC02020;
constexpr double kLevel = 5;
const char* const kQuarters[] = {"Q1", "Q2", "Q3", "Q4"};

// The chart of the road: a flat series {5, 5, 5, 5} drawn 3 pixels wide, so
// that the pixel row at the line's y is the line colour whatever the
// anti-aliasing does at its edges.
struct RoadChart {
  CXYChart* xy = CXYChart_create(kWidth, kHeight, kChartBg, kNone, 0);
  CBaseChart* base = XYChart2BaseChart(xy);
  CLineLayer* line = nullptr;

  RoadChart() {
    CXYChart_setPlotArea(xy, kPlotX, kPlotY, kPlotW, kPlotH, kPlotBg, -1, kNone, kGrid, kGrid);
    CAxis_setLabels(CXYChart_xAxis(xy), kQuarters, 4);
    const double flat[] = {kLevel, kLevel, kLevel, kLevel};
    line = CXYChart_addLineLayer(xy, flat, 4, kLineColor, "Flat", 0);
    CLayer_setLineWidth(LineLayer2Layer(line), 3);
  }
  ~RoadChart() { CBaseChart_destroy(base); }
  RoadChart(const RoadChart&) = delete;
  RoadChart& operator=(const RoadChart&) = delete;

  zd::test::PngImage png() {
    const char* data = nullptr;
    int length = 0;
    if (!CBaseChart_makeChart2(base, 0, &data, &length) || !data || length <= 0) return {};
    return zd::test::readPng(data, static_cast<size_t>(length));
  }
  CLayer* layer() const { return LineLayer2Layer(line); }
};

uint32_t rgbAt(const zd::test::PngImage& image, int x, int y) {
  return image.pixels[static_cast<size_t>(y) * image.width + static_cast<size_t>(x)] & 0xFFFFFFu;
}

// Pixels of the axis' ticks, ascending.
std::vector<int> tickPixels(CXYChart* xy, CAxis* axis, bool vertical) {
  const double* ticks = nullptr;
  int count = 0;
  CAxis_getTicks(axis, &ticks, &count);
  std::vector<int> pixels;
  for (int i = 0; i < count; ++i)
    pixels.push_back(vertical ? CXYChart_getYCoor(xy, ticks[i], axis)
                              : CXYChart_getXCoor(xy, ticks[i]));
  std::sort(pixels.begin(), pixels.end());
  return pixels;
}

class LineRoad : public ::testing::Test {
 protected:
  void SetUp() override { ZUdori_setFontSearchPath(ZUDORI_TEST_FONTS); }
};

TEST_F(LineRoad, ThePngShowsTheBackgroundsAndTheLineOnItsPath) {
  RoadChart chart;
  const zd::test::PngImage image = chart.png();
  ASSERT_EQ(image.width, static_cast<uint32_t>(kWidth));
  ASSERT_EQ(image.height, static_cast<uint32_t>(kHeight));

  // Positions are known now that the chart has been laid out.
  const int lineY = CLayer_getYCoor(chart.layer(), kLevel, true);
  ASSERT_EQ(lineY, CXYChart_getYCoor(chart.xy, kLevel, nullptr));
  ASSERT_GT(lineY, kPlotY + 10);
  ASSERT_LT(lineY, kPlotY + kPlotH - 10);
  const int firstX = CLayer_getXCoor(chart.layer(), 0);
  const int lastX = CLayer_getXCoor(chart.layer(), 3);
  ASSERT_LT(firstX + 30, lastX);

  // A plot pixel between two grid lines each way, well away from the line.
  const std::vector<int> xs = tickPixels(chart.xy, CXYChart_xAxis(chart.xy), false);
  const std::vector<int> ys = tickPixels(chart.xy, CXYChart_yAxis(chart.xy), true);
  ASSERT_GE(xs.size(), 2u);
  ASSERT_GE(ys.size(), 2u);
  const int freeX = (xs[0] + xs[1]) / 2;
  int freeY = -1;
  for (size_t i = 0; i + 1 < ys.size(); ++i) {
    const int mid = (ys[i] + ys[i + 1]) / 2;
    if (ys[i + 1] - ys[i] >= 8 && std::abs(mid - lineY) > 8 &&
        (freeY < 0 || std::abs(mid - lineY) > std::abs(freeY - lineY)))
      freeY = mid;
  }
  ASSERT_GE(freeY, 0) << "no gap between y grid lines away from the line";

  // A horizontal grid line that the line does not cover, and a row just off
  // the line that no grid line crosses.
  int gridY = -1;
  for (size_t i = 1; i + 1 < ys.size() && gridY < 0; ++i)
    if (std::abs(ys[i] - lineY) > 4) gridY = ys[i];
  ASSERT_GE(gridY, 0) << "no inner y grid line away from the line";
  int offY = -1;
  for (const int d : {6, -6, 7, -7, 8, -8}) {
    const int y = lineY + d;
    if (y > kPlotY + 2 && y < kPlotY + kPlotH - 2 &&
        std::none_of(ys.begin(), ys.end(), [y](int t) { return std::abs(t - y) <= 1; })) {
      offY = y;
      break;
    }
  }
  ASSERT_GE(offY, 0);

  struct Probe {
    const char* where;
    int x, y;
    uint32_t rgb;
  };
  const Probe probes[] = {
      {"chart background, top right corner", kWidth - 4, 4, kChartBg},
      {"chart background, right of the plot", kPlotX + kPlotW + 15, kPlotY + kPlotH / 2, kChartBg},
      {"plot background between grid lines", freeX, freeY, kPlotBg},
      {"horizontal grid line", freeX, gridY, kGrid},
      {"line, first quarter of its path", firstX + (lastX - firstX) / 4 + 1, lineY, kLineColor},
      {"line, middle of its path", (firstX + lastX) / 2 + 1, lineY, kLineColor},
      {"line, last quarter of its path", lastX - (lastX - firstX) / 4 - 1, lineY, kLineColor},
      {"plot background just off the line", (firstX + lastX) / 2 + 1, offY, kPlotBg},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(testing::Message() << p.where << " at (" << p.x << "," << p.y << ")");
    EXPECT_EQ(rgbAt(image, p.x, p.y), p.rgb);
  }
}

// An HTML area: its href and its outline as x, y pairs (a rectangle given as
// its four corners).
struct Area {
  std::string href;
  std::vector<int> xy;
};

std::vector<Area> parseAreas(const char* map) {
  std::vector<Area> areas;
  for (const char* p = map ? std::strstr(map, "<area") : nullptr; p;
       p = std::strstr(p + 1, "<area")) {
    const char* end = std::strchr(p, '>');
    if (!end) break;
    const std::string tag(p, end);
    Area a;
    if (const size_t h = tag.find("href=\""); h != std::string::npos)
      a.href = zd::test::decodeHtml(tag.substr(h + 6, tag.find('"', h + 6) - h - 6));
    const size_t c = tag.find("coords=\"");
    if (c != std::string::npos) {
      const char* q = tag.c_str() + c + 8;
      while (*q && *q != '"') {
        char* next = nullptr;
        a.xy.push_back(static_cast<int>(std::strtol(q, &next, 10)));
        q = *next == ',' ? next + 1 : next;
      }
    }
    if (tag.find("shape=\"rect\"") != std::string::npos && a.xy.size() == 4)
      a.xy = {a.xy[0], a.xy[1], a.xy[2], a.xy[1], a.xy[2], a.xy[3], a.xy[0], a.xy[3]};
    areas.push_back(a);
  }
  return areas;
}

// Even-odd ray casting; points on the outline count as inside.
bool insidePolygon(const std::vector<int>& xy, double px, double py) {
  bool inside = false;
  const size_t n = xy.size() / 2;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const double xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
    if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

TEST_F(LineRoad, TheImageMapHasOneAreaPerPointOverThatPoint) {
  RoadChart chart;
  ASSERT_EQ(chart.png().width, static_cast<uint32_t>(kWidth));
  const char* map = CBaseChart_getHTMLImageMap(chart.base, "detail.php", "", "", 0, 0);
  ASSERT_NE(map, nullptr);
  const std::vector<Area> areas = parseAreas(map);
  ASSERT_EQ(areas.size(), 4u) << map;

  const int lineY = CLayer_getYCoor(chart.layer(), kLevel, true);
  for (int i = 0; i < 4; ++i) {
    const std::string href = "detail.php?x=" + std::to_string(i) + "&xLabel=" + kQuarters[i] +
                             "&dataSet=0&dataSetName=Flat&value=5";
    SCOPED_TRACE(href);
    int found = 0;
    for (const Area& a : areas) {
      if (a.href != href) continue;
      ++found;
      EXPECT_TRUE(insidePolygon(a.xy, CLayer_getXCoor(chart.layer(), i) + 0.25, lineY + 0.25));
      // The band follows the line: a pixel 20 rows away is outside it.
      EXPECT_FALSE(insidePolygon(a.xy, CLayer_getXCoor(chart.layer(), i) + 0.25, lineY + 20.25));
    }
    EXPECT_EQ(found, 1) << map;
  }
}

// --- a small JSON reader for the viewer model -------------------------------

struct Json {
  enum Kind { kNull, kBool, kNumber, kString, kArray, kObject } kind = kNull;
  double number = 0;
  std::string text;
  std::vector<Json> items;                 // array elements
  std::map<std::string, Json> members;     // object members
  std::vector<std::string> order;          // object keys as written

  const Json* get(const char* key) const {
    const auto it = members.find(key);
    return it == members.end() ? nullptr : &it->second;
  }
};

// Recursive descent over RFC 8259 JSON; ok turns false at the first error.
class JsonReader {
 public:
  explicit JsonReader(const char* text) : p_(text) {}

  bool parseDocument(Json& out) {
    if (!p_) return false;
    value(out, 0);
    space();
    return ok_ && *p_ == '\0';
  }

 private:
  void space() {
    while (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r') ++p_;
  }
  bool literal(const char* word) {
    const size_t n = std::strlen(word);
    if (std::strncmp(p_, word, n) != 0) return ok_ = false;
    p_ += n;
    return true;
  }
  // Reads a string; the reader never moves past the terminating NUL.
  void string(std::string& out) {
    if (*p_ != '"') {
      ok_ = false;
      return;
    }
    ++p_;
    while (ok_) {
      const unsigned char c = static_cast<unsigned char>(*p_);
      if (c < 0x20) {  // the end of the text, or a raw control character
        ok_ = false;
      } else if (c == '"') {
        ++p_;
        return;
      } else if (c != '\\') {
        out += static_cast<char>(c);
        ++p_;
      } else if (p_[1] == 'u') {
        p_ += 2;
        for (int k = 0; k < 4 && ok_; ++k, ++p_)
          if (!std::isxdigit(static_cast<unsigned char>(*p_))) ok_ = false;
        out += '?';
      } else if (p_[1] != '\0' && std::strchr("\"\\/bfnrt", p_[1])) {
        out += p_[1];
        p_ += 2;
      } else {
        ok_ = false;
      }
    }
  }
  void number(double& out) {
    const char* start = p_;
    if (*p_ == '-') ++p_;
    if (!std::isdigit(static_cast<unsigned char>(*p_)) ||
        (*p_ == '0' && std::isdigit(static_cast<unsigned char>(p_[1])))) {
      ok_ = false;
      return;
    }
    char* end = nullptr;
    out = std::strtod(start, &end);
    // strtod also reads hexadecimal, infinities and NaN, which JSON has not.
    for (const char* q = start; q < end; ++q)
      if (!std::strchr("0123456789+-.eE", *q)) ok_ = false;
    p_ = end;
  }
  void value(Json& out, int depth) {
    space();
    if (!ok_ || depth > 64) {
      ok_ = false;
      return;
    }
    switch (*p_) {
      case '{':
        out.kind = Json::kObject;
        ++p_;
        space();
        if (*p_ == '}') {
          ++p_;
          return;
        }
        while (ok_) {
          space();
          std::string key;
          string(key);
          space();
          if (*p_ != ':') {
            ok_ = false;
            return;
          }
          ++p_;
          Json member;
          value(member, depth + 1);
          if (out.members.count(key)) ok_ = false;  // a duplicate key
          out.order.push_back(key);
          out.members.emplace(key, std::move(member));
          space();
          if (*p_ == ',') {
            ++p_;
          } else if (*p_ == '}') {
            ++p_;
            return;
          } else {
            ok_ = false;
          }
        }
        return;
      case '[':
        out.kind = Json::kArray;
        ++p_;
        space();
        if (*p_ == ']') {
          ++p_;
          return;
        }
        while (ok_) {
          out.items.emplace_back();
          value(out.items.back(), depth + 1);
          space();
          if (*p_ == ',') {
            ++p_;
          } else if (*p_ == ']') {
            ++p_;
            return;
          } else {
            ok_ = false;
          }
        }
        return;
      case '"':
        out.kind = Json::kString;
        string(out.text);
        return;
      case 't':
        out.kind = Json::kBool;
        out.number = 1;
        literal("true");
        return;
      case 'f':
        out.kind = Json::kBool;
        literal("false");
        return;
      case 'n':
        literal("null");
        return;
      default:
        out.kind = Json::kNumber;
        number(out.number);
    }
  }

  const char* p_;
  bool ok_ = true;
};

TEST_F(LineRoad, JsonReaderRejectsWhatIsNotJson) {
  const char* bad[] = {"",       "{",      "{\"a\":}", "[1,]",  "{\"a\":1,\"a\":2}", "[01]",
                       "{'a':1}", "[1] 2", "\"\x01\"", "[0x1]", "\"\\u12\"",         "\"abc"};
  for (const char* text : bad) {
    Json j;
    EXPECT_FALSE(JsonReader(text).parseDocument(j)) << text;
  }
  Json j;
  ASSERT_TRUE(JsonReader(" {\"a\": [1, -2.5e1, null, true, \"x\\\"y\"], \"b\": {}} ").parseDocument(j));
  ASSERT_EQ(j.get("a")->items.size(), 5u);
  EXPECT_EQ(j.get("a")->items[1].number, -25);
  EXPECT_EQ(j.get("a")->items[4].text, "x\"y");
}

TEST_F(LineRoad, TheChartModelHoldsTheAxesTheLayerAndThePlotArea) {
  RoadChart chart;
  ASSERT_EQ(chart.png().width, static_cast<uint32_t>(kWidth));
  const char* text = CBaseChart_getJsChartModel(chart.base);
  Json model;
  ASSERT_TRUE(JsonReader(text).parseDocument(model)) << (text ? text : "(null)");
  ASSERT_EQ(model.kind, Json::kObject);

  // The four main axes, one on each side.
  const Json* axes = model.get("axes");
  ASSERT_NE(axes, nullptr);
  ASSERT_EQ(axes->kind, Json::kArray);
  ASSERT_EQ(axes->items.size(), 4u) << text;
  std::vector<int> sides;
  for (const Json& a : axes->items) {
    ASSERT_EQ(a.kind, Json::kObject);
    const Json* dir = a.get("dir");
    ASSERT_NE(dir, nullptr);
    sides.push_back(static_cast<int>(dir->number));
  }
  std::sort(sides.begin(), sides.end());
  EXPECT_EQ(sides, (std::vector<int>{2, 4, 6, 8}));

  // The one layer with its one data set and its values.
  const Json* layers = model.get("layers");
  ASSERT_NE(layers, nullptr);
  ASSERT_EQ(layers->kind, Json::kArray);
  ASSERT_EQ(layers->items.size(), 1u) << text;
  const Json& layer = layers->items[0];
  ASSERT_EQ(layer.kind, Json::kObject);
  ASSERT_FALSE(layer.order.empty());
  EXPECT_EQ(layer.order.front(), "id");
  ASSERT_NE(layer.get("dataSets"), nullptr);
  ASSERT_EQ(layer.get("dataSets")->items.size(), 1u) << text;
  const Json& dataSet = layer.get("dataSets")->items[0];
  ASSERT_NE(dataSet.get("id"), nullptr);
  EXPECT_EQ(dataSet.get("id")->text, "Flat");
  ASSERT_NE(dataSet.get("color"), nullptr);
  EXPECT_EQ(static_cast<int64_t>(dataSet.get("color")->number) & 0xFFFFFF, kLineColor);
  ASSERT_NE(dataSet.get("data"), nullptr);
  ASSERT_EQ(dataSet.get("data")->items.size(), 4u);
  for (const Json& v : dataSet.get("data")->items) EXPECT_EQ(v.number, kLevel);

  // The plot rectangle as placed.
  const Json* plot = model.get("plotarea");
  ASSERT_NE(plot, nullptr);
  ASSERT_EQ(plot->kind, Json::kObject);
  const std::pair<const char*, int> rect[] = {{"x", kPlotX}, {"y", kPlotY}, {"w", kPlotW},
                                              {"h", kPlotH}};
  for (const auto& [key, expected] : rect) {
    ASSERT_NE(plot->get(key), nullptr) << key;
    EXPECT_EQ(plot->get(key)->number, expected) << key;
  }
}

}  // namespace
