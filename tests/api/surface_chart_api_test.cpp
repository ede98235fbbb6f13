// Surface charts through the shared library as a caller uses them: the cast
// chain, setData as setData2 without w, the pixel query with its one buffer,
// the image map read back by an image-map handler, and bad input that must
// give a sound chart or nothing.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "zudori/zudori.h"

namespace {

// The C interface has no implicit upcast between handles, so a surface chart reaches the
// CBaseChart functions through both cast steps.
CBaseChart* baseOf(CSurfaceChart* s) { return ThreeDChart2BaseChart(SurfaceChart2ThreeDChart(s)); }

// Sample data on an n by n grid: n x values, n y values and n * n heights. The heights stay
// between 5 and 15.
struct Hills {
  std::vector<double> x, y, z;
  explicit Hills(int n) {
    for (int i = 0; i < n; ++i) {
      x.push_back(i);
      y.push_back(i);
    }
    // Heights go row by row, x running fastest, so the height at (i, j) is z[j * n + i]. Swapping
    // the loops would transpose the surface.
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) z.push_back(10 + 5 * std::sin(i * 0.5) * std::cos(j * 0.4));
  }
};

// Renders the chart and copies the bytes out. A failed render gives an empty string, which fails
// the callers' signature or emptiness checks.
std::string png(CSurfaceChart* s) {
  const char* bytes = nullptr;
  int length = 0;
  if (!CBaseChart_makeChart2(baseOf(s), 0, &bytes, &length)) return {};
  // The length is passed explicitly because PNG data contains zero bytes, at which a plain C
  // string would end.
  return std::string(bytes, static_cast<size_t>(length));
}

TEST(SurfaceChartApi, CastsAndTheSameChartFromSetDataAndSetData2) {
  EXPECT_EQ(SurfaceChart2ThreeDChart(nullptr), nullptr);
  const Hills h(12);
  CSurfaceChart* a = CSurfaceChart_create(300, 240, 0xFFFFFF, -1, 0);
  CSurfaceChart* b = CSurfaceChart_create(300, 240, 0xFFFFFF, -1, 0);
  // No plot region has been set yet, so this reads the one the chart starts with.
  EXPECT_EQ(CThreeDChart_getPlotRegionWidth(SurfaceChart2ThreeDChart(a)), 150);
  CSurfaceChart_setData(a, h.x.data(), 12, h.y.data(), 12, h.z.data(), 144);
  CSurfaceChart_setData2(b, h.x.data(), 12, h.y.data(), 12, h.z.data(), 144, nullptr, 0);
  const std::string pa = png(a);
  // This has to stop the test on failure: two failed renders would both be empty and would pass
  // the equality check below.
  ASSERT_EQ(pa.substr(0, 4), "\x89PNG");
  EXPECT_EQ(pa, png(b));
  CBaseChart_destroy(baseOf(a));
  CBaseChart_destroy(baseOf(b));
}

TEST(SurfaceChartApi, PixelQueryOneBufferAndImageMap) {
  const Hills h(12);
  CSurfaceChart* s = CSurfaceChart_create(300, 240, 0xFFFFFF, -1, 0);
  CSurfaceChart_setData(s, h.x.data(), 12, h.y.data(), 12, h.z.data(), 144);
  // Starting from a non-null pointer and a count of -1 shows that the query itself writes null and
  // 0 when it has no answer.
  const double* v = reinterpret_cast<const double*>(1);
  int count = -1;
  CSurfaceChart_getValuesAtPixel(s, &v, &count, 150, 120);  // not drawn yet
  EXPECT_EQ(v, nullptr);
  EXPECT_EQ(count, 0);
  ASSERT_FALSE(png(s).empty());
  CSurfaceChart_getValuesAtPixel(s, &v, &count, 150, 120);
  ASSERT_EQ(count, 4);
  const double* first = v;
  // The first value is x, and the grid's x values run from 0 to 11.
  EXPECT_GE(v[0], 0);
  EXPECT_LE(v[0], 11);
  CSurfaceChart_getValuesAtPixel(s, &v, &count, 152, 118);
  ASSERT_EQ(count, 4);
  // Both answers arrive at the same address, so a later query overwrites an earlier one; a caller
  // who needs the old values has to copy them first.
  EXPECT_EQ(v, first);
  CSurfaceChart_getValuesAtPixel(s, &v, &count, 1, 1);  // off the surface
  EXPECT_EQ(v, nullptr);
  EXPECT_EQ(count, 0);
  CSurfaceChart_getValuesAtPixel(s, &v, &count, INT_MIN, INT_MIN);
  EXPECT_EQ(count, 0);
  const std::string map = CBaseChart_getHTMLImageMap(baseOf(s), "go.html", "", "", 0, 0);
  EXPECT_NE(map.find("dynamic="), std::string::npos) << map;
  // The query string was passed empty, so the map carries the default one, with its ampersands
  // escaped for HTML. It names w although this chart was given no w data.
  EXPECT_NE(map.find("go.html?x={x}&amp;y={y}&amp;z={z}&amp;w={w}"), std::string::npos) << map;
  // A disabled map comes back as null, so this result is compared directly; building a std::string
  // from it would be undefined.
  EXPECT_EQ(CBaseChart_getHTMLImageMap(baseOf(s), "{disable}", "", "", 0, 0), nullptr);
  CBaseChart_destroy(baseOf(s));
}

TEST(SurfaceChartApi, TheHandlerFillsTheAreaWithTheValuesAtThePointer) {
  const Hills h(12);
  std::vector<double> w(h.z.size());
  // w runs from 100 to 243 while z stays at 15 or below, so a mix-up of the two shows in the
  // checks.
  for (size_t k = 0; k < w.size(); ++k) w[k] = 100 + static_cast<double>(k);
  CSurfaceChart* s = CSurfaceChart_create(300, 240, 0xFFFFFF, -1, 0);
  CSurfaceChart_setData2(s, h.x.data(), 12, h.y.data(), 12, h.z.data(), 144, w.data(), 144);
  ASSERT_FALSE(png(s).empty());
  // The {x|4} form asks for four decimals, matching the %.4f used below to build the expected
  // text; the title uses two and one decimals in the same way.
  const std::string map = CBaseChart_getHTMLImageMap(
      baseOf(s), "go.html", "x={x|4}&y={y|4}&z={z|4}&w={w|4}", "title='{z|2} / {w|1}'", 0, 0);
  CImageMapHandler* hs = CImageMapHandler_create(map.c_str());
  const double* v = nullptr;
  int count = 0;
  for (const auto& [px, py] : {std::pair{150, 120}, std::pair{135, 128}, std::pair{165, 112}}) {
    CSurfaceChart_getValuesAtPixel(s, &v, &count, px, py);
    ASSERT_EQ(count, 4) << px << "," << py;
    // The values are copied before the handler is called, because v points into the chart's single
    // buffer and that call is given the same chart.
    const double x = v[0], y = v[1], z = v[2], wv = v[3];
    EXPECT_NE(z, wv);  // w is its own value here
    // The whole chart is the area; its fields hold the values at the pixel.
    ASSERT_EQ(CImageMapHandler_getHotSpot2(hs, px, py, baseOf(s)), 1) << map;
    char text[64];
    const std::pair<const char*, double> fields[] = {{"x", x}, {"y", y}, {"z", z}, {"w", wv}};
    for (const auto& [key, value] : fields) {
      std::snprintf(text, sizeof text, "%.4f", value);
      EXPECT_STREQ(CImageMapHandler_getValue(hs, key), text) << key << " at " << px << "," << py;
    }
    // The handler returns the title with a <*gfml*> prefix that the map's attribute was not given.
    std::snprintf(text, sizeof text, "<*gfml*>%.2f / %.1f", z, wv);
    EXPECT_STREQ(CImageMapHandler_getValue(hs, "title"), text);
    EXPECT_STREQ(CImageMapHandler_getValue(hs, "path"), "go.html");
  }
  // Off the surface the chart has no value: the area is passed over.
  CSurfaceChart_getValuesAtPixel(s, &v, &count, 1, 1);
  ASSERT_EQ(count, 0);
  EXPECT_EQ(CImageMapHandler_getHotSpot2(hs, 1, 1, baseOf(s)), 0);
  // The last hit in the loop had filled x; after a miss the old value must no longer be returned.
  EXPECT_EQ(CImageMapHandler_getValue(hs, "x"), nullptr);
  CImageMapHandler_destroy(hs);
  CBaseChart_destroy(baseOf(s));
}

// Each case applies one bad setting to a chart that is otherwise valid. The chart must still
// render as a PNG, and a query far off the surface must find nothing.
TEST(SurfaceChartApi, BadInputGivesASoundChartOrNothing) {
  const Hills h(10);
  struct Case {
    const char* what;
    // The lambdas capture nothing, so they convert to plain function pointers; the chart and the
    // sample data therefore come in as arguments.
    void (*apply)(CSurfaceChart*, const Hills&);
  } cases[] = {
      {"shading mode 7, wire width -5",
       [](CSurfaceChart* s, const Hills&) { CSurfaceChart_setShadingMode(s, 7, -5); }},
      {"wire frame a million wide",
       [](CSurfaceChart* s, const Hills&) { CSurfaceChart_setShadingMode(s, 3, 1000000); }},
      {"projection far above",
       [](CSurfaceChart* s, const Hills&) { CSurfaceChart_addXYProjection(s, 0x0FFFFFFF); }},
      {"projection far below",
       [](CSurfaceChart* s, const Hills&) { CSurfaceChart_addXYProjection(s, -0x0FFFFFFF); }},
      {"zones with NaN and inverted corners",
       [](CSurfaceChart* s, const Hills&) {
         CSurfaceChart_addSurfaceZone(s, NAN, 1, 3, NAN, 0x00FF00, 0x000000, 2);
         // The second zone gives its larger corner first, (8, 8) to (2, 2).
         CSurfaceChart_addSurfaceZone(s, 8, 8, 2, 2, 0x800000FF, 0x000000, 1);
       }},
      {"surface line of NaN points",
       [](CSurfaceChart* s, const Hills&) {
         // Each of the three points lacks one coordinate: (NaN, 1), (2, NaN), (NaN, 3). No
         // complete point is left to draw.
         const double x[3] = {NAN, 2, NAN}, y[3] = {1, NAN, 3};
         CSurfaceChart_addSurfaceLine(s, x, 3, y, 3, 0xFF0000, 2, 0);
       }},
      {"w shorter than z",
       [](CSurfaceChart* s, const Hills& d) {
         // Only 3 w values go with 100 heights, so reading w by the index of z would run past the
         // array.
         const double w[3] = {1, 2, 3};
         CSurfaceChart_setData2(s, d.x.data(), 10, d.y.data(), 10, d.z.data(), 100, w, 3);
       }},
      {"w longer than z",
       [](CSurfaceChart* s, const Hills& d) {
         std::vector<double> w(500, 2.5);
         CSurfaceChart_setData2(s, d.x.data(), 10, d.y.data(), 10, d.z.data(), 100, w.data(), 500);
       }},
      {"all z missing",
       [](CSurfaceChart* s, const Hills& d) {
         std::vector<double> z(100, NAN);
         CSurfaceChart_setData(s, d.x.data(), 10, d.y.data(), 10, z.data(), 100);
       }},
      {"one distinct x",
       [](CSurfaceChart* s, const Hills& d) {
         // Three arrays of equal length give 100 separate points instead of a 10 by 10 grid. All
         // have x = 3, so seen from above they lie on one line and enclose no area.
         std::vector<double> x(100, 3.0), y(100), z(100);
         for (int k = 0; k < 100; ++k) y[static_cast<size_t>(k)] = z[static_cast<size_t>(k)] = k;
         (void)d;
         CSurfaceChart_setData(s, x.data(), 100, y.data(), 100, z.data(), 100);
       }},
      {"a 1 x 1 x 1 plot region",
       [](CSurfaceChart* s, const Hills&) {
         CThreeDChart_setPlotRegion(SurfaceChart2ThreeDChart(s), 150, 120, 1, 1, 1);
       }},
      {"samples past every limit",
       [](CSurfaceChart* s, const Hills&) { CSurfaceChart_setInterpolation2(s, 100000, 3, true, false); }},
  };
  for (const Case& c : cases) {
    CSurfaceChart* s = CSurfaceChart_create(300, 240, 0xFFFFFF, -1, 0);
    // Valid data goes in first, so cases that change only a setting have a surface to act on,
    // while the data cases replace it.
    CSurfaceChart_setData(s, h.x.data(), 10, h.y.data(), 10, h.z.data(), 100);
    CSurfaceChart_setContourColor(s, 0x000000, -1);
    c.apply(s, h);
    EXPECT_EQ(png(s).substr(0, 4), "\x89PNG") << c.what;
    const double* v = nullptr;
    int count = 0;
    // The pixel mixes both int extremes, so coordinate arithmetic in the lookup meets its worst
    // case in each direction.
    CSurfaceChart_getValuesAtPixel(s, &v, &count, INT_MIN, INT_MAX);
    EXPECT_EQ(count, 0) << c.what;
    CBaseChart_destroy(baseOf(s));
  }
}

}  // namespace
