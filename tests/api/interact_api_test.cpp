// The image-map handler, the viewport manager and the viewport control
// through the shared library as a caller uses them: a map the library wrote
// read back, the integer and double forms of the manager's functions, and
// the control's handle as a manager handle.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "zudori/zudori.h"

namespace {

// One bar chart helper serves three groups of checks. For the image map, the chart writes it, a
// small scanner here picks out the area rectangles, and the handler built from the same text must
// report hits inside those rectangles. The manager is driven through matching call sequences in
// its two numeric forms, then its value ranges are checked against an axis. The control is used
// both as a manager in its own right and as the driver of a second, separate manager.
constexpr int kNone = static_cast<int>(0xFF000000u);

// Owns the chart handle for the length of a test and frees it through the base chart handle.
// Copying is deleted because two owners would destroy the same chart twice.
class BarChart {
 public:
  BarChart() : xy_(CXYChart_create(400, 300, 0xFFFFFF, kNone, 0)) {
    // The plot area spans x 40 to 380 and y 20 to 260. The control test checks 40 and 340, and the
    // map test needs the point 1, 1 to lie in the margin.
    CXYChart_setPlotArea(xy_, 40, 20, 340, 240, 0xFFFFFF, -1, kNone, kNone, kNone);
    static const double values[3] = {5, 8, 3};
    // These labels carry an ampersand, angle brackets and both kinds of quote, so a missing step
    // in escaping or unescaping shows up as a changed label.
    static const char* const labels[3] = {"R&D", "<x>", "it's \"q\""};
    CAxis_setLabels(CXYChart_xAxis(xy_), labels, 3);
    CXYChart_addBarLayer(xy_, values, 3, 0x3060C0, "Spend", 0);
  }
  ~BarChart() { CBaseChart_destroy(base()); }
  BarChart(const BarChart&) = delete;
  BarChart& operator=(const BarChart&) = delete;
  CXYChart* get() const { return xy_; }
  CBaseChart* base() const { return XYChart2BaseChart(xy_); }

 private:
  CXYChart* xy_;
};

// The coordinates of every area of a map, in order.
std::vector<std::vector<int>> areaCoords(const std::string& map) {
  std::vector<std::vector<int>> out;
  for (size_t at = map.find("coords=\""); at != std::string::npos; at = map.find("coords=\"", at + 1)) {
    std::vector<int> values;
    // The 8 is the length of the search text, so p starts at the first digit. For
    // coords="10,20,30,40" the loop collects 10, 20, 30 and 40.
    const char* p = map.c_str() + at + 8;
    while (*p != '"') {
      char* end = nullptr;
      values.push_back(static_cast<int>(std::strtol(p, &end, 10)));
      // A comma is stepped over, and the closing quote is left in place to end the loop. The list
      // must therefore be integers separated by commas.
      p = *end == ',' ? end + 1 : end;
    }
    out.push_back(values);
  }
  return out;
}

TEST(ImageMapHandlerApi, ReadsBackAMapTheLibraryWrote) {
  BarChart c;
  CBaseChart_makeChart3(c.base());
  const std::string map = CBaseChart_getHTMLImageMap(
      c.base(), "detail.html?kind=a&b", "", "title='{xLabel} & <{value}>'", 0, 0);
  // The writer escapes every value: the map holds no raw '&' or quote.
  ASSERT_NE(map.find("&amp;"), std::string::npos) << map;
  const auto coords = areaCoords(map);
  // The loop below indexes coords up to 2, so a different count has to stop the test here.
  ASSERT_EQ(coords.size(), 3u) << map;
  CImageMapHandler* h = CImageMapHandler_create(map.c_str());
  const char* const labels[3] = {"R&D", "<x>", "it's \"q\""};
  const char* const values[3] = {"5", "8", "3"};
  std::vector<bool> seen(3, false);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(coords[i].size(), 4u);
    // The middle of the rectangle is well inside the area, so rounding at its edges cannot decide
    // the hit. Hot spots are numbered from 1 in map order, and 0 means no hit.
    const int x = (coords[i][0] + coords[i][2]) / 2, y = (coords[i][1] + coords[i][3]) / 2;
    EXPECT_EQ(CImageMapHandler_getHotSpot(h, x, y), i + 1) << map;
    ASSERT_NE(CImageMapHandler_getValue(h, "xLabel"), nullptr);
    // The values read here belong to the spot found by the last getHotSpot call, so that call must
    // come first.
    const std::string label = CImageMapHandler_getValue(h, "xLabel");
    int j = 0;
    while (j < 3 && label != labels[j]) ++j;
    ASSERT_LT(j, 3) << label;
    // The areas may come in another order than the data. The label found decides which value the
    // title must show, and seen proves that no bar was met twice in place of another.
    seen[j] = true;
    // For the first label the title must read back as R&D & <5>, with the escapes undone.
    EXPECT_EQ(std::string(CImageMapHandler_getValue(h, "title")),
              std::string(labels[j]) + " & <" + values[j] + ">");
    EXPECT_STREQ(CImageMapHandler_getValue(h, "path"), "detail.html");
    EXPECT_STREQ(CImageMapHandler_getValue(h, "kind"), "a");
    EXPECT_STREQ(CImageMapHandler_getKey(h, 0), "path");
    EXPECT_EQ(CImageMapHandler_getKey(h, -1), nullptr);
    // The integer form is the double form without a chart.
    EXPECT_EQ(CImageMapHandler_getHotSpot2(h, x, y, nullptr), i + 1);
    EXPECT_EQ(CImageMapHandler_getHotSpot2(h, x, y, c.base()), i + 1);
  }
  EXPECT_EQ(seen, std::vector<bool>(3, true));
  // A miss also drops the values of the earlier hit, so key 0 now has no value.
  EXPECT_EQ(CImageMapHandler_getHotSpot(h, 1, 1), 0);
  EXPECT_EQ(CImageMapHandler_getValue2(h, 0), nullptr);
  CImageMapHandler_destroy(h);
  CImageMapHandler_destroy(nullptr);
}

TEST(ViewPortManagerApi, IntegerAndDoubleFormsAgree) {
  CViewPortManager* a = CViewPortManager_create();
  CViewPortManager* b = CViewPortManager_create();
  // Both managers start from the same metrics and take the same steps, a mostly by the integer
  // forms and b by the double forms. A difference in one step would carry on into the view ports
  // compared at the end.
  for (CViewPortManager* m : {a, b}) CViewPortManager_setChartMetrics(m, "w=600&h=400&vl=50&vt=30&vw=500&vh=320");
  EXPECT_EQ(CViewPortManager_zoomAt(a, 2, 100, 50, 2.0), CViewPortManager_zoomAt2(b, 2, 100.0, 50.0, 2.0));
  EXPECT_EQ(CViewPortManager_zoomTo(a, 2, 60, 40, 300, 200), CViewPortManager_zoomTo2(b, 2, 60, 40, 300, 200));
  CViewPortManager_startDrag(a);
  CViewPortManager_startDrag(b);
  EXPECT_EQ(CViewPortManager_dragTo(a, 2, -30, 12), CViewPortManager_dragTo2(b, 2, -30.0, 12.0));
  EXPECT_EQ(CViewPortManager_zoomAround(a, 70, 90, 0.5, 0.8), CViewPortManager_zoomAround2(b, 70, 90, 0.5, 0.8));
  EXPECT_EQ(CViewPortManager_getViewPortLeft(a), CViewPortManager_getViewPortLeft(b));
  EXPECT_EQ(CViewPortManager_getViewPortTop(a), CViewPortManager_getViewPortTop(b));
  EXPECT_EQ(CViewPortManager_getViewPortWidth(a), CViewPortManager_getViewPortWidth(b));
  EXPECT_EQ(CViewPortManager_getViewPortHeight(a), CViewPortManager_getViewPortHeight(b));
  // The equalities above would also hold if neither manager had moved; a width below 1 shows that
  // the zooms took effect.
  EXPECT_LT(CViewPortManager_getViewPortWidth(a), 1);
  // The probes sit on the plot area's edges and one pixel beyond: 50 + 500 = 550 across and 30 +
  // 320 = 350 down. Only agreement between the two forms is checked, not which points count as
  // inside.
  for (const int x : {49, 50, 300, 550, 551})
    for (const int y : {29, 30, 350, 351})
      EXPECT_EQ(CViewPortManager_inPlotArea(a, x, y), CViewPortManager_inPlotArea2(a, x, y));
  EXPECT_EQ(CViewPortManager_getPlotAreaWidth(a), 500);
  CViewPortManager_destroy(a);
  CViewPortManager_destroy(b);
  CViewPortManager_destroy(nullptr);
}

TEST(ViewPortManagerApi, RangesAndAxes) {
  BarChart c;
  CViewPortManager* m = CViewPortManager_create();
  CViewPortManager_setFullRange(m, "y", 0, 20);
  CViewPortManager_setViewPortTop(m, 0.5);
  CViewPortManager_setViewPortHeight(m, 0.5);
  // The view port counts from the top of a vertical range. Top 0.5 with height 0.5 is the lower
  // half of 0 to 20, so the axis must run from 0 to 10 once the layout is done.
  CViewPortManager_syncLinearAxisWithViewPort(m, CXYChart_yAxis(c.get()), "y");
  CBaseChart_layout(c.base());
  EXPECT_EQ(CAxis_getMinValue(CXYChart_yAxis(c.get())), 0);
  EXPECT_EQ(CAxis_getMaxValue(CXYChart_yAxis(c.get())), 10);
  // An unchanged range reports false. The wider one reports true and replaces the old range, as
  // the next two checks rely on.
  EXPECT_FALSE(CViewPortManager_updateFullRangeHV(m, "y", 0, 20, 1, false));
  EXPECT_TRUE(CViewPortManager_updateFullRangeHV(m, "y", 0, 40, 2, false));
  EXPECT_DOUBLE_EQ(CViewPortManager_getValueAtViewPort(m, "y", 0.5, false), 20);
  // This ratio counts from the low end of the range, unlike the view port's top: 10 / 40 = 0.25.
  EXPECT_DOUBLE_EQ(CViewPortManager_getViewPortAtValue(m, "y", 10, false), 0.25);
  CViewPortManager_clearAllRanges(m);
  EXPECT_EQ(CViewPortManager_getValueAtViewPort(m, "y", 0.5, false), 0);
  CViewPortManager_commitPendingSyncAxis(m, nullptr);
  CViewPortManager_destroy(m);
}

TEST(ViewPortControlApi, TheControlIsAManager) {
  BarChart c;
  CViewPortManager* m = CViewPortManager_create();
  CViewPortControlBase* v = CViewPortControlBase_create();
  // The same handle is read as a manager, while m is a separate one. Checks on asManager concern
  // the control's own state, and checks on m what the control did to it.
  CViewPortManager* asManager = reinterpret_cast<CViewPortManager*>(v);
  EXPECT_EQ(CViewPortManager_getViewPortWidth(asManager), 1);
  CViewPortControlBase_setChart(v, c.base());
  EXPECT_EQ(CViewPortManager_getPlotAreaLeft(asManager), 40);
  EXPECT_EQ(CViewPortManager_getPlotAreaWidth(asManager), 340);
  CViewPortManager_setViewPortWidth(m, 0.5);
  CViewPortControlBase_setViewPortManager(v, m);
  // A click at the right end of the navigator's plot area.
  CViewPortControlBase_handleMouseDown(v, 370, 100);
  CViewPortControlBase_handleMouseUp(v, 370, 100);
  EXPECT_EQ(CViewPortControlBase_getProperty(v, 16), 1);
  EXPECT_EQ(CViewPortControlBase_getProperty(v, 17), 1);
  EXPECT_DOUBLE_EQ(CViewPortManager_getViewPortLeft(m), 0.5);
  CViewPortControlBase_handleMouseMove(v, 300, 100, false);
  EXPECT_EQ(CViewPortControlBase_getProperty(v, 14), 5);
  CViewPortControlBase_paintViewPort(v);
  EXPECT_EQ(CViewPortControlBase_getProperty(v, 15), 1);
  // The top left corner itself counts as part of the plot area.
  EXPECT_TRUE(CViewPortControlBase_isOnPlotArea(v, 40, 20));
  CViewPortControlBase_setProperty(v, 0, 9);
  // The 9 written to property 0 is not kept; it still reads 1.
  EXPECT_EQ(CViewPortControlBase_getProperty(v, 0), 1);
  EXPECT_EQ(CViewPortControlBase_getProperty(v, 18), 0);
  // The control goes before the manager it was given, and the chart, a local, outlives both.
  CViewPortControlBase_destroy(v);
  CViewPortControlBase_destroy(nullptr);
  CViewPortManager_destroy(m);
}

}  // namespace
