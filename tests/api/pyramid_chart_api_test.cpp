// Pyramid charts through the shared library as a caller uses them: the
// cast, the factory, the layers, the rendered pixels probed, and the image
// map.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

#include "zudori/zudori.h"

namespace {

constexpr int kNone = static_cast<int>(0xFF000000u);

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

TEST(PyramidChartApi, LayersRenderToAPngAndAnImageMap) {
  EXPECT_EQ(PyramidChart2BaseChart(nullptr), nullptr);
  CPyramidChart* p = CPyramidChart_create(200, 200, 0xFFFFFF, kNone, 0);
  CBaseChart* chart = PyramidChart2BaseChart(p);
  ASSERT_NE(chart, nullptr);
  CPyramidChart_setPyramidSize(p, 100, 100, 80, 160);
  const double data[2] = {1, 1};
  const char* labels[2] = {"low", "high"};
  CPyramidChart_setData(p, data, 2, labels, 2);
  EXPECT_EQ(CPyramidChart_getLayer(p, 2), nullptr);
  EXPECT_EQ(CPyramidChart_getLayer(p, -1), nullptr);
  CPyramidLayer_setColor(CPyramidChart_getLayer(p, 0), 0x0000FF);
  CPyramidLayer_setColor(CPyramidChart_getLayer(p, 1), 0xFF0000);
  CTextBox* right = CPyramidChart_setRightLabel(p, "{label}", nullptr, 9, 0x000000);
  ASSERT_NE(right, nullptr);
  CPyramidLayer_setRightLabel(CPyramidChart_getLayer(p, 1), "{none}", nullptr, -1, -1);
  const char* bytes = nullptr;
  int length = 0;
  ASSERT_TRUE(CBaseChart_makeChart2(chart, 0, &bytes, &length));
  EXPECT_EQ(std::string(bytes, 4), "\x89PNG");
  CDrawArea* image = CBaseChart_makeChart3(chart);
  // Solid from y 20 (apex) to 180 (base), half way up at y 100; the lower
  // layer blue, the upper red, and white beside the solid.
  const auto at = [&](int x, int y) {
    return static_cast<uint32_t>(CDrawArea_getPixel(image, x, y)) & 0xFFFFFFu;
  };
  const uint32_t low = at(100, 150);
  const uint32_t high = at(100, 70);
  // The gradient lightens each colour towards white across the face, so
  // the layer's own channel leads by far.
  const auto channel = [](uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
  EXPECT_GT(channel(low, 0), channel(low, 16) + 100) << std::hex << low;
  EXPECT_EQ(channel(low, 8), channel(low, 16)) << std::hex << low;
  EXPECT_GT(channel(high, 16), channel(high, 0) + 100) << std::hex << high;
  EXPECT_EQ(at(10, 30), 0xFFFFFFu);
  const char* map = CBaseChart_getHTMLImageMap(chart, "p.html", "", "", 0, 0);
  ASSERT_NE(map, nullptr);
  const std::string m(map);
  EXPECT_EQ(count(m, "<area"), 3u) << m;  // two layers, one visible label
  EXPECT_EQ(count(m, "label=low"), 2u) << m;
  EXPECT_NE(m.find("shape=\"poly\" coords=\"20,180,180,180,140,100,60,100\""), std::string::npos)
      << m;
  CBaseChart_destroy(chart);
}

TEST(PyramidChartApi, HostileSettingsStaySound) {
  CPyramidChart* p = CPyramidChart_create(100, 100, 0xFFFFFF, kNone, 0);
  CBaseChart* chart = PyramidChart2BaseChart(p);
  CPyramidChart_setPyramidSides(p, INT_MIN);
  CPyramidChart_setViewAngle(p, 1e300, -1e300, 0);
  CPyramidChart_setJoinLineGap(p, -9998, INT_MAX, INT_MAX);
  CPyramidChart_setFunnelSize(p, 50, 50, -5, INT_MAX, 1, 1);
  CPyramidChart_setLayerGap(p, 0.2);
  CPyramidChart_setLeftLabel(p, "{label}", nullptr, 8, -1);
  const double data[3] = {1, -1, 1};
  CPyramidChart_setData(p, data, 3, nullptr, 0);
  const char* bytes = nullptr;
  int length = 0;
  EXPECT_TRUE(CBaseChart_makeChart2(chart, 0, &bytes, &length));
  CBaseChart_getHTMLImageMap(chart, "p.html", "", "", 0, 0);
  CBaseChart_destroy(chart);
}

// A layer's gap of NaN stores 0, as the chart's does: the drawing equals the
// one with the layer's gap set to 0, and not the one with the chart's gap.
TEST(PyramidChartApi, ALayerGapOfNaNIsZero) {
  const auto draw = [](bool setLayer, double layerGap) {
    CPyramidChart* p = CPyramidChart_create(200, 200, 0xFFFFFF, kNone, 0);
    CBaseChart* chart = PyramidChart2BaseChart(p);
    CPyramidChart_setPyramidSize(p, 100, 100, 80, 160);
    CPyramidChart_setLayerGap(p, 0.2);
    const double data[3] = {1, 1, 1};
    CPyramidChart_setData(p, data, 3, nullptr, 0);
    if (setLayer) CPyramidLayer_setLayerGap(CPyramidChart_getLayer(p, 1), layerGap);
    const char* bytes = nullptr;
    int length = 0;
    std::string png;
    if (CBaseChart_makeChart2(chart, 0, &bytes, &length)) png.assign(bytes, length);
    CBaseChart_destroy(chart);
    return png;
  };
  const std::string nan = draw(true, std::nan(""));
  ASSERT_EQ(nan.substr(0, 4), "\x89PNG");
  EXPECT_TRUE(nan == draw(true, 0)) << "differs from a layer gap of 0";
  EXPECT_TRUE(nan != draw(false, 0)) << "equals the chart's gap of 0.2";
}

}  // namespace
