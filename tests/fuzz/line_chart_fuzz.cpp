// Fuzz target for the XY line chart, through the exported C functions: the
// bytes are a recipe for a small chart (size, plot rectangle, swapped axes,
// trim window, reversed and fixed axis scales, a legend) with one or two
// line layers whose data sets, x data, depth, gap line, fast line mode,
// image-map width, symbol scales, symbols and data labels all come from the
// bytes, values raw or picked among NaN, the infinities, the missing-value
// marker, huge and denormal numbers. The chart is rendered to PNG and asked
// for its image map, its viewer model, legend icons and the nearest-x, index
// and hot-spot queries. Beyond not crashing, the PNG must have the chart's
// size, the model must be strict ASCII JSON without '<', the hot-spot
// coordinates plain integers within the pixel limit (moved by the offsets
// asked for), legend icons must exist exactly for the data sets, and the
// nearest-x and index queries must answer with positions the layer has.
// Built for libFuzzer, or into the replay run, which renames the entry point.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "core/resources.h"
#include "fuzz/fuzz_fonts.h"
#include "zudori/zudori.h"

namespace {

// Points per data set and over the whole chart: enough for fast line mode
// to thin a series on a 400-pixel plot, few enough for one run to stay fast.
// Points that each paint a face, a symbol or a label (which may cover the
// whole image) are fewer, so that a slow run means a fault rather than the
// honest cost of thousands of full-image fills.
constexpr int32_t kMaxPoints = 2000;
constexpr int32_t kMaxPaintedPoints = 48;
constexpr int32_t kMaxPlotSide = 4000;

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "line chart promise broken: %s\n", what);
    std::abort();
  }
}

// Reads the recipe; past the end every read answers 0.
class Recipe {
 public:
  Recipe(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  bool flag() { return byte() & 1; }
  uint32_t u32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | byte();
    return v;
  }
  int32_t in(int32_t lo, int32_t hi) {
    const auto span = static_cast<uint32_t>(hi - lo) + 1;
    return lo + static_cast<int32_t>(u32() % span);
  }
  // Small values mostly, else the extremes and raw 32-bit integers.
  int32_t hostileInt() {
    static constexpr int32_t kEdges[] = {std::numeric_limits<int32_t>::min(),
                                         std::numeric_limits<int32_t>::max(),
                                         -1,
                                         0,
                                         1,
                                         0x3FFFFFFF,
                                         0x40000000,
                                         -0x40000000,
                                         0x7FFFFFFE,
                                         -0x7FFFFFFF};
    const uint8_t kind = byte();
    switch (kind % 4) {
      case 0:
        return kEdges[byte() % std::size(kEdges)];
      case 1:
        return static_cast<int32_t>(static_cast<uint32_t>(u32()));
      default:
        return static_cast<int8_t>(byte());
    }
  }
  // A colour: the special values, or any 32-bit pattern.
  int32_t color() {
    static constexpr uint32_t kSpecial[] = {0xFF000000u, 0xFFFFFFFFu, 0x000000u, 0xFF0000u,
                                            0x80336699u};
    return static_cast<int32_t>(flag() ? kSpecial[byte() % std::size(kSpecial)] : u32());
  }
  double value() {
    static const double kSpecial[] = {std::numeric_limits<double>::quiet_NaN(),
                                      std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity(),
                                      1e308,
                                      -1e308,
                                      ZUDORI_NO_VALUE,
                                      -ZUDORI_NO_VALUE,
                                      std::numeric_limits<double>::max(),
                                      std::numeric_limits<double>::denorm_min(),
                                      -std::numeric_limits<double>::denorm_min(),
                                      1e-300,
                                      0.0,
                                      -0.0,
                                      9007199254740993.0,
                                      2147483648.0,
                                      -2147483649.0};
    const uint8_t kind = byte();
    switch (kind % 4) {
      case 0:
        return kSpecial[byte() % std::size(kSpecial)];
      case 1: {
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = (bits << 8) | byte();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
      }
      default:
        return static_cast<int8_t>(byte());
    }
  }
  // A series: a few values read, or a long series spread from a few read
  // values so that fast line mode has columns to thin.
  std::vector<double> values(int32_t budget) {
    const uint8_t head = byte();
    if (head & 0x80) {
      const int32_t n = std::min<int32_t>(budget, 100 + (head & 0x7F) * 16);
      const double start = value();
      const double step = value();
      const double wobble = value();
      std::vector<double> v(static_cast<size_t>(std::max(n, 0)));
      for (size_t i = 0; i < v.size(); ++i) {
        v[i] = start + step * static_cast<double>(i) + ((i % 3) ? wobble : -wobble);
      }
      return v;
    }
    std::vector<double> v(static_cast<size_t>(std::min<int32_t>(budget, head % 48)));
    for (double& x : v) x = value();
    return v;
  }
  std::string text() {
    const size_t n = byte() % 24;
    std::string s;
    for (size_t i = 0; i < n; ++i) s += static_cast<char>(byte());
    return s;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// A strict JSON value (RFC 8259 grammar, ASCII only) starting at p; false
// at the first fault. Depth is bounded by the model's fixed nesting.
class JsonCheck {
 public:
  explicit JsonCheck(const char* s) : p_(s) {}
  bool document() {
    if (!value(0)) return false;
    space();
    return *p_ == '\0';
  }

 private:
  void space() {
    while (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t') ++p_;
  }
  bool literal(const char* word) {
    const size_t n = std::strlen(word);
    if (std::strncmp(p_, word, n) != 0) return false;
    p_ += n;
    return true;
  }
  static bool digit(char c) { return c >= '0' && c <= '9'; }
  bool digits() {
    if (!digit(*p_)) return false;
    while (digit(*p_)) ++p_;
    return true;
  }
  bool number() {
    if (*p_ == '-') ++p_;
    if (*p_ == '0') {
      ++p_;
    } else if (!digits()) {
      return false;
    }
    if (*p_ == '.' && (++p_, !digits())) return false;
    if (*p_ == 'e' || *p_ == 'E') {
      ++p_;
      if (*p_ == '+' || *p_ == '-') ++p_;
      if (!digits()) return false;
    }
    return true;
  }
  bool string() {
    ++p_;
    for (;;) {
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        return true;
      }
      if (c < 0x20 || c >= 0x80 || c == '<') return false;
      if (c == '\\') {
        ++p_;
        if (*p_ == 'u') {
          for (int i = 0; i < 4; ++i) {
            if (!std::isxdigit(static_cast<unsigned char>(*++p_))) return false;
          }
        } else if (!*p_ || !std::strchr("\"\\/bfnrt", *p_)) {
          return false;
        }
      }
      ++p_;
    }
  }
  bool value(int depth) {
    if (depth > 64) return false;
    space();
    switch (*p_) {
      case '{':
      case '[': {
        const char close = *p_ == '{' ? '}' : ']';
        const bool object = close == '}';
        ++p_;
        space();
        if (*p_ == close) {
          ++p_;
          return true;
        }
        for (;;) {
          if (object) {
            space();
            if (*p_ != '"' || !string()) return false;
            space();
            if (*p_++ != ':') return false;
          }
          if (!value(depth + 1)) return false;
          space();
          if (*p_ == close) {
            ++p_;
            return true;
          }
          if (*p_++ != ',') return false;
        }
      }
      case '"':
        return string();
      case 't':
        return literal("true");
      case 'f':
        return literal("false");
      case 'n':
        return literal("null");
      default:
        return number();
    }
  }
  const char* p_;
};

// Every coords="..." holds comma-separated integers within the pixel limit
// moved by the offsets the caller asked for.
void checkCoords(const char* text, int64_t offsetX, int64_t offsetY) {
  if (!text) return;
  const int64_t limit = int64_t{1073741823} + std::max(std::llabs(offsetX), std::llabs(offsetY));
  for (const char* p = std::strstr(text, "coords=\""); p; p = std::strstr(p, "coords=\"")) {
    p += 8;
    for (;;) {
      const char* start = p;
      if (*p == '-') ++p;
      check(*p >= '0' && *p <= '9', "hot-spot coordinate not an integer");
      int64_t v = 0;
      while (*p >= '0' && *p <= '9' && v <= limit) v = v * 10 + (*p++ - '0');
      if (v > limit || (p - start) > 12) {
        std::fprintf(stderr, "at: %.80s\n", start);
        check(false, "hot-spot coordinate beyond the pixel limit");
      }
      if (*p == '"') break;
      check(*p == ',', "hot-spot coordinates not comma-separated");
      ++p;
    }
  }
}

// The PNG's header names the chart's size.
void checkPng(const char* data, int length, int width, int height) {
  check(data && length > 33, "no PNG written");
  const auto* b = reinterpret_cast<const unsigned char*>(data);
  check(std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) == 0 && std::memcmp(b + 12, "IHDR", 4) == 0,
        "not a PNG");
  const auto be = [b](int at) {
    return static_cast<int>((uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) |
                            (uint32_t{b[at + 2]} << 8) | b[at + 3]);
  };
  check(be(16) == width && be(20) == height, "PNG size differs from the chart's");
}

struct LayerInfo {
  CLineLayer* line;
  CLayer* layer;
  int32_t positions;  // the longest data set
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zd::fuzz::useTestFonts();
  if (size > 4096) return 0;  // longer recipes add nothing but time
  // Every read is its own statement: the order in which a call's arguments
  // are evaluated differs between compilers, and a recipe must mean the same
  // chart in the fuzzing and in the replay build.
  Recipe r(data, size);
  const int32_t width = r.in(1, 400);
  const int32_t height = r.in(1, 400);
  const int32_t bgColor = r.color();
  const int32_t edgeColor = r.color();
  const int32_t raised = r.in(-2, 2);
  CXYChart* xy = CXYChart_create(width, height, bgColor, edgeColor, raised);
  CBaseChart* base = XYChart2BaseChart(xy);
  const uint32_t options = r.u32();
  const auto on = [options](int bit) { return ((options >> bit) & 1) != 0; };

  if (on(0)) {
    // Any position, but sides of at most a few thousand pixels: the axes
    // label a tick every few dozen pixels of their length, and thousands of
    // labels (up to the tick generator's cap) are honest cost, not a fault.
    int32_t rect[4];
    for (int32_t& v : rect) v = r.hostileInt();
    rect[2] = std::clamp(rect[2], -kMaxPlotSide, kMaxPlotSide);
    rect[3] = std::clamp(rect[3], -kMaxPlotSide, kMaxPlotSide);
    int32_t colors[5];
    for (int32_t& c : colors) c = r.color();
    CXYChart_setPlotArea(xy, rect[0], rect[1], rect[2], rect[3], colors[0], colors[1], colors[2],
                         colors[3], colors[4]);
  } else {
    const int32_t x = r.in(0, width);
    const int32_t y = r.in(0, height);
    const int32_t w = r.in(0, width);
    const int32_t h = r.in(0, height);
    CXYChart_setPlotArea(xy, x, y, w, h, 0xFFFFFF, -1, 0x000000, 0xC0C0C0, 0xC0C0C0);
  }
  if (on(1)) CXYChart_swapXY(xy, true);
  if (on(2)) {
    const int32_t start = r.hostileInt();
    const int32_t length = r.hostileInt();
    CXYChart_setTrimData(xy, start, length);
  }
  if (on(3)) CAxis_setReverse(CXYChart_xAxis(xy), true);
  if (on(4)) CAxis_setReverse(CXYChart_yAxis(xy), true);
  for (int bit = 5; bit <= 6; ++bit) {
    if (!on(bit)) continue;
    double scale[4];
    for (double& v : scale) v = r.value();
    // A fixed step asking for more than about a thousand labels becomes a
    // fixed range without ticks, for the same reason.
    const double span = std::fabs(scale[1] - scale[0]);
    if (scale[2] != 0 && scale[2] != ZUDORI_NO_VALUE && span > 1000 * std::fabs(scale[2])) {
      scale[2] = ZUDORI_NO_VALUE;
    }
    CAxis_setLinearScale(bit == 5 ? CXYChart_xAxis(xy) : CXYChart_yAxis(xy), scale[0], scale[1],
                         scale[2], scale[3]);
  }
  if (on(7)) {
    const int32_t x = r.hostileInt();
    const int32_t y = r.hostileInt();
    const bool vertical = r.flag();
    const int32_t fontSize = r.in(0, 24);
    CBaseChart_addLegend(base, x, y, vertical, nullptr, fontSize);
  }
  if (on(8)) CXYChart_setClipping(xy, r.hostileInt());

  std::vector<LayerInfo> layers;
  int32_t budget = kMaxPoints;
  const int32_t layerCount = on(9) ? 2 : 1;
  for (int32_t l = 0; l < layerCount; ++l) {
    const int32_t combine = r.in(0, 5);
    const int32_t depth = r.hostileInt();
    const uint8_t setup = r.byte();
    const uint8_t more = r.byte();
    CLineLayer* line = CXYChart_addLineLayer2(xy, combine, depth);
    CLayer* layer = LineLayer2Layer(line);
    LayerInfo info{line, layer, 0};
    const bool paintsPoints = depth != 0 || (setup & 16) || (more & (1 | 2 | 4 | 8));
    const int32_t dataSets = 1 + setup % 3;
    for (int32_t d = 0; d < dataSets; ++d) {
      const uint8_t dsSetup = r.byte();
      const int32_t cap = (paintsPoints || (dsSetup & (2 | 4 | 8))) ? kMaxPaintedPoints : budget;
      const std::vector<double> v = r.values(std::min(budget, cap));
      budget -= static_cast<int32_t>(v.size());
      info.positions = std::max(info.positions, static_cast<int32_t>(v.size()));
      const std::string name = (dsSetup & 1) ? r.text() : std::string();
      const int32_t color = r.color();
      CDataSet* ds = CLayer_addDataSet(layer, v.data(), static_cast<int>(v.size()), color,
                                       (dsSetup & 1) ? name.c_str() : nullptr);
      if (dsSetup & 2) {
        const int32_t shape = r.hostileInt();
        const int32_t symbolSize = r.hostileInt();
        const int32_t fill = r.color();
        const int32_t edge = r.color();
        const int32_t lineWidth = r.hostileInt();
        CDataSet_setDataSymbol(ds, shape, symbolSize, fill, edge, lineWidth);
      }
      if (dsSetup & 4) CDataSet_setLineWidth(ds, r.hostileInt());
      if (dsSetup & 8) CDataSet_setDataLabelFormat(ds, r.text().c_str());
      if (dsSetup & 16) {
        const int32_t dx = r.hostileInt();
        const int32_t dy = r.hostileInt();
        CDataSet_setSymbolOffset(ds, dx, dy);
      }
      if (dsSetup & 32) CDataSet_setUseYAxis2(ds, true);
    }
    if (setup & 4) {
      const std::vector<double> x = r.values(kMaxPoints);
      CLayer_setXData(layer, x.data(), static_cast<int>(x.size()));
    } else if (setup & 8) {
      const double lo = r.value();
      const double hi = r.value();
      CLayer_setXData2(layer, lo, hi);
    }
    if (setup & 16) {
      const int32_t color = r.color();
      const int32_t lineWidth = r.hostileInt();
      CLineLayer_setGapColor(line, color, lineWidth);
    }
    if (setup & 32) CLineLayer_setFastLineMode(line, false);
    if (setup & 64) CLineLayer_setImageMapWidth(line, r.hostileInt());
    if (more & 1) {
      const std::vector<double> zx = r.values(kMaxPoints);
      const int32_t typeX = r.in(0, 3);
      const std::vector<double> zy = r.values(kMaxPoints);
      const int32_t typeY = r.in(0, 3);
      CLineLayer_setSymbolScale(line, zx.data(), static_cast<int>(zx.size()), typeX, zy.data(),
                                static_cast<int>(zy.size()), typeY);
    }
    if (more & 2) CLayer_setDataLabelFormat(layer, r.text().c_str());
    if (more & 4) {
      const int32_t depth3D = r.hostileInt();
      const int32_t gap = r.hostileInt();
      CLayer_set3D(layer, depth3D, gap);
    }
    if (more & 8) CLayer_setLineWidth(layer, r.hostileInt());
    if (more & 16) {
      CLayer_setHTMLImageMap(layer, (more & 32) ? "{disable}" : "{default}", nullptr, nullptr);
    }
    if (more & 64) {
      const int32_t dataSetOrder = r.in(0, 2);
      const int32_t layerOrder = r.hostileInt();
      CLayer_setLegendOrder(layer, dataSetOrder, layerOrder);
    }
    if (more & 128) CLayer_setBaseLine(layer, r.value());
    layers.push_back(info);
  }

  // Icons asked for before the chart is laid out, as a page builder would.
  for (const LayerInfo& info : layers) {
    const int32_t count = CLayer_getDataSetCount(info.layer);
    for (int32_t i = -1; i <= count; ++i) {
      const char* icon = CLayer_getLegendIcon(info.layer, i);
      check((icon != nullptr) == (i >= 0 && i < count),
            "legend icon present exactly for the data sets");
    }
  }

  const char* png = nullptr;
  int length = 0;
  check(CBaseChart_makeChart2(base, 0, &png, &length), "PNG output failed");
  checkPng(png, length, width, height);

  const int32_t offsetX = r.hostileInt();
  const int32_t offsetY = r.hostileInt();
  const std::string query = r.text();
  checkCoords(CBaseChart_getHTMLImageMap(base, "u.html", query.c_str(), "title='{value}'",
                                         offsetX, offsetY),
              offsetX, offsetY);
  const char* model = CBaseChart_getJsChartModel(base);
  check(model != nullptr, "no chart model");
  check(JsonCheck(model).document(), "chart model is not strict ASCII JSON");

  for (const LayerInfo& info : layers) {
    checkCoords(CLayer_getHTMLImageMap(info.layer, "", nullptr, nullptr, offsetX, offsetY),
                offsetX, offsetY);
    const int32_t item = r.in(-2, info.positions + 1);
    const int32_t dataSet = r.in(-2, 3);
    checkCoords(CLayer_getImageCoor(info.layer, dataSet, item, offsetX, offsetY), offsetX,
                offsetY);
    checkCoords(CLayer_getImageCoor2(info.layer, item, offsetX, offsetY), offsetX, offsetY);
    const double nearest = CLayer_getNearestXValue(info.layer, r.value());
    check(nearest == ZUDORI_NO_VALUE || std::isfinite(nearest), "nearest x not a position");
    const double xValue = r.value();
    const double tolerance = r.value();
    const int index = CLayer_getXIndexOf(info.layer, xValue, tolerance);
    check(index == -1 ||
              (index >= 0 && CLayer_getXPosition(info.layer, index) != ZUDORI_NO_VALUE),
          "x index at no position");
    for (int32_t i = 0; i < CLayer_getDataSetCount(info.layer); ++i) {
      check(CDataSet_getLegendIcon(CLayer_getDataSet(info.layer, i)) != nullptr,
            "no legend icon for a data set");
    }
  }
  const double nearest = CXYChart_getNearestXValue(xy, r.value());
  check(nearest == ZUDORI_NO_VALUE || std::isfinite(nearest), "chart's nearest x not a position");
  (void)CXYChart_getXCoor(xy, r.value());
  (void)CXYChart_getYCoor(xy, r.value(), nullptr);

  CBaseChart_destroy(base);
  return 0;
}
