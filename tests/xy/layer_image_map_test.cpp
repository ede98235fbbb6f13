// The image map of a layer: how its templates combine with the chart's, the
// order and thinning of its areas, the hot spot of one point and the text of
// a single point's shape. The layer's points get fixed hot spots.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "axis/axis.h"
#include "chart/field_template.h"
#include "xy/hot_spot_layer.h"
#include "xy/xy_chart_impl.h"

namespace zd {
namespace {

using test::arr;
using test::ChartPtr;
using test::HotSpotLayer;

ChartPtr makeChart() {
  return ChartPtr(static_cast<XYChartImpl*>(createXYChart(200, 200, 0xFFFFFF, -1, 0)));
}

HotSpotLayer* addLayer(XYChartImpl* chart) {
  auto* layer = new HotSpotLayer;
  chart->addLayer(layer);
  return layer;
}

std::string text(const char* s) { return s ? s : "<null>"; }

// The area lines of a map, in order.
std::vector<std::string> areas(const char* map) {
  std::vector<std::string> lines;
  std::string all = map ? map : "";
  for (size_t start = 0; start < all.size();) {
    const size_t end = all.find('\n', start);
    lines.push_back(all.substr(start, end - start));
    start = end == std::string::npos ? all.size() : end + 1;
  }
  return lines;
}

// --- templates --------------------------------------------------------------------

// One point, value 5, in data set 's "t"': the link and attributes of its area
// for the layer's own templates combined with the chart's.
TEST(LayerImageMapTest, LayerTemplatesCombineWithTheChartsOnes) {
  struct Case {
    const char* layerUrl;
    const char* layerQuery;
    const char* layerExtra;
    const char* url;
    const char* query;
    const char* extra;
    const char* expected;  // the area, or "<null>"
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "a.php", "v={value}", "",
       "<area shape=\"rect\" coords=\"1,2,8,9\" href=\"a.php?v=5\" />"},
      // The layer's URL with the chart's in place of "{default}".
      {"{default}#top", nullptr, nullptr, "a.php", "v={value}", "",
       "<area shape=\"rect\" coords=\"1,2,8,9\" href=\"a.php#top?v=5\" />"},
      {"b.php?k=1", nullptr, nullptr, "a.php", "v={value}", "",
       "<area shape=\"rect\" coords=\"1,2,8,9\" href=\"b.php?k=1&amp;v=5\" />"},
      // The layer's query wins (values escaped for a URL, then the whole href
      // for HTML);
      // "{none}" removes a query altogether.
      {nullptr, "n={dataSetName}", nullptr, "a.php", "v={value}", "",
       "<area shape=\"rect\" coords=\"1,2,8,9\" href=\"a.php?n=s%20&quot;t&quot;\" />"},
      {nullptr, "{none}", nullptr, "a.php", "v={value}", "",
       "<area shape=\"rect\" coords=\"1,2,8,9\" href=\"a.php\" />"},
      // A script URL: the value escaped for the script's string, then the
      // template's quotes and the value's for HTML.
      {nullptr, "{none}", nullptr, "javascript:f(\"{dataSetName}\")", "", "",
       "<area shape=\"rect\" coords=\"1,2,8,9\" "
       "href=\"javascript:f(&quot;s \\&quot;t\\&quot;&quot;)\" />"},
      // Extra attributes are escaped for HTML; without a URL there is no link.
      {nullptr, nullptr, "title='{dataSetName}: {value}'", "", "", "",
       "<area shape=\"rect\" coords=\"1,2,8,9\" title=\"s &quot;t&quot;: 5\" />"},
      {nullptr, nullptr, "{default} id=\"p{dataItem}\"", "", "", "title=\"{value|1}\"",
       "<area shape=\"rect\" coords=\"1,2,8,9\" title=\"5.0\" id=\"p0\" />"},
      {nullptr, nullptr, "{none}", "", "", "title=\"{value}\"",
       "<area shape=\"rect\" coords=\"1,2,8,9\" />"},
      // Disabled by the layer whatever the chart asks, or by the chart.
      {"{disable}", nullptr, nullptr, "a.php", "v={value}", "x", "<null>"},
      {"{disable}", "q", "t", "", "", "", "<null>"},
      {nullptr, nullptr, nullptr, "{disable}", "", "", "<null>"},
  };
  for (const Case& k : cases) {
    ChartPtr c = makeChart();
    HotSpotLayer* layer = addLayer(c.get());
    const std::vector<double> v{5};
    layer->addDataSet(arr(v), -1, "s \"t\"");
    layer->setHotSpot(0, 0, {1, 2, 8, 9});
    layer->setHTMLImageMap(k.layerUrl, k.layerQuery, k.layerExtra);
    const char* map = layer->getHTMLImageMap(k.url, k.query, k.extra, 0, 0);
    const bool none = std::string(k.expected) == "<null>";
    const std::string expected = none ? k.expected : std::string(k.expected) + "\n";
    EXPECT_EQ(text(map), expected) << (k.layerUrl ? k.layerUrl : "-") << " / "
                                   << (k.layerQuery ? k.layerQuery : "-") << " / "
                                   << (k.layerExtra ? k.layerExtra : "-") << " / " << k.url;
  }
}

// An empty query means the default one, and "{default}" inside a query
// stands for it: the default query followed by the further parameters.
TEST(LayerImageMapTest, DefaultQueryAndWhatFollowsIt) {
  for (const int32_t method : {1, 4}) {
    ChartPtr c = makeChart();
    HotSpotLayer* layer = addLayer(c.get());
    const std::vector<double> a{5, 7}, b{1, 3};
    layer->addDataSet(arr(a), -1, "one");
    layer->addDataSet(arr(b), -1, "two");
    layer->setDataCombineMethod(method);
    for (int32_t d = 0; d < 2; ++d)
      for (int32_t i = 0; i < 2; ++i)
        layer->setHotSpot(d, i, {10 * i, 10 * d, 10 * i + 5, 10 * d + 5});

    const std::string defaults = text(layer->getHTMLImageMap("p.php", "", "", 0, 0));
    const std::string spelled = text(layer->getHTMLImageMap(
        "p.php", layer->getDefaultImageMap(), "", 0, 0));
    const std::string more = text(layer->getHTMLImageMap("p.php", "{default}&k=1", "", 0, 0));
    EXPECT_EQ(defaults, spelled);
    // The same areas with "&k=1" at the end of every link.
    std::string expected = defaults;
    for (size_t at = 0; (at = expected.find("\" />", at)) != std::string::npos; at += 13)
      expected.replace(at, 4, "&amp;k=1\" />");
    EXPECT_EQ(more, expected) << method;
    const auto lines = areas(defaults.c_str());
    ASSERT_EQ(lines.size(), 4u);
    // The last point comes first; its data set and value are in the link.
    EXPECT_NE(lines[0].find("dataSet=0&amp;dataSetName=one&amp;value=7"), std::string::npos)
        << lines[0];
    EXPECT_EQ(lines[0].find("percent=") != std::string::npos, method == 4) << lines[0];
  }
}

// --- areas ------------------------------------------------------------------------

std::string coords(const std::string& area) {
  const size_t at = area.find("coords=\"");
  return area.substr(at + 8, area.find('"', at + 8) - at - 8);
}

// Two data sets of three points: the points run from the last index down (up
// on a reversed x axis), each with the data sets in order (reversed when the
// kind says so); without per-data-set areas there is one area per item.
TEST(LayerImageMapTest, AreasRunFromTheLastPointWithTheDataSetsInOrder) {
  class ReversingLayer : public HotSpotLayer {
   public:
    bool isDataSetOrderReversed() override { return reversed; }
    bool needsDataSetAreas(const char*) override { return perDataSet; }
    bool reversed = false;
    bool perDataSet = true;
  };
  struct Case {
    bool reversedAxis, reversedData, perDataSet;
    std::vector<std::string> expected;
  };
  // Point (d, i) has the rectangle (i, d, i + 10, d + 10); (-1, i) (i, 9, ..).
  const Case cases[] = {
      {false, false, true,
       {"2,0,12,10", "2,1,12,11", "1,0,11,10", "1,1,11,11", "0,0,10,10", "0,1,10,11"}},
      {true, false, true,
       {"0,0,10,10", "0,1,10,11", "1,0,11,10", "1,1,11,11", "2,0,12,10", "2,1,12,11"}},
      {false, true, true,
       {"2,1,12,11", "2,0,12,10", "1,1,11,11", "1,0,11,10", "0,1,10,11", "0,0,10,10"}},
      {false, false, false, {"2,9,12,19", "1,9,11,19", "0,9,10,19"}},
  };
  for (const Case& k : cases) {
    ChartPtr c = makeChart();
    auto* layer = new ReversingLayer;
    c->addLayer(layer);
    const std::vector<double> v{1, 2, 3};
    layer->addDataSet(arr(v), -1, "a");
    layer->addDataSet(arr(v), -1, "b");
    for (int32_t i = 0; i < 3; ++i) {
      for (int32_t d = -1; d < 2; ++d)
        layer->setHotSpot(d, i, {i, d < 0 ? 9 : d, i + 10, (d < 0 ? 9 : d) + 10});
    }
    if (k.reversedAxis) c->xAxis()->setLinearScale(2, 0, 1, 0);
    ASSERT_EQ(c->xAxis()->isReversedRange(), k.reversedAxis);
    layer->reversed = k.reversedData;
    layer->perDataSet = k.perDataSet;
    const auto lines = areas(layer->getHTMLImageMap("", "", "title='{dataItem}'", 0, 0));
    std::vector<std::string> got;
    for (const std::string& l : lines) got.push_back(coords(l));
    EXPECT_EQ(got, k.expected) << k.reversedAxis << k.reversedData << k.perDataSet;
    // The attributes are those of the point whose shape the area has.
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find(k.reversedAxis ? "title=\"0\"" : "title=\"2\""), std::string::npos);
  }
}

// Dense bars: a rectangle inside the last one written for its data set adds
// no area; another data set's, or one that sticks out, does.
TEST(LayerImageMapTest, RectanglesInsideThePreviousOneOfTheirDataSetAreSkipped) {
  ChartPtr c = makeChart();
  HotSpotLayer* layer = addLayer(c.get());
  const std::vector<double> v{1, 2, 3, 4, 5};
  layer->addDataSet(arr(v), -1, "a");
  layer->addDataSet(arr(v), -1, "b");
  // Visited from item 4 down. Data set 0: 4 written, 3 and 2 inside it (corners
  // given either way round), 1 sticks out, 0 inside 1.
  layer->setHotSpot(0, 4, {10, 10, 50, 50});
  layer->setHotSpot(0, 3, {20, 20, 30, 30});
  layer->setHotSpot(0, 2, {50, 50, 10, 10});
  layer->setHotSpot(0, 1, {10, 10, 51, 50});
  layer->setHotSpot(0, 0, {11, 11, 40, 40});
  // Data set 1: inside data set 0's rectangles, but its own slot starts empty.
  layer->setHotSpot(1, 4, {20, 20, 30, 30});
  layer->setHotSpot(1, 3, {20, 20, 30, 30});
  // A polygon between rectangles: the next rectangle is written again.
  layer->setHotSpot(1, 2, {0, 0, 100, 0, 100, 100, 0, 100});
  layer->setHotSpot(1, 1, {20, 20, 30, 30});
  const auto lines = areas(layer->getHTMLImageMap("", "", "", 0, 0));
  std::vector<std::string> got;
  for (const std::string& l : lines) got.push_back(coords(l));
  const std::vector<std::string> expected{"10,10,50,50", "20,20,30,30", "0,0,100,0,100,100,0,100",
                                          "10,10,51,50", "20,20,30,30"};
  EXPECT_EQ(got, expected);
}

TEST(LayerImageMapTest, OffsetsMoveEveryArea) {
  ChartPtr c = makeChart();
  HotSpotLayer* layer = addLayer(c.get());
  const std::vector<double> v{1, 2};
  layer->addDataSet(arr(v), -1, "a");
  layer->setHotSpot(0, 0, {1, 2, 3, 4});
  layer->setHotSpot(0, 1, {10, 10, 20, 10, 15, 20});
  EXPECT_EQ(text(layer->getHTMLImageMap("", "", "", 100, -1)),
            "<area shape=\"poly\" coords=\"110,9,120,9,115,19\" />\n"
            "<area shape=\"rect\" coords=\"101,1,103,3\" />\n");
  // A layer without hot spots writes an empty map, not a failure.
  HotSpotLayer* bare = addLayer(c.get());
  bare->addDataSet(arr(v), -1, "b");
  EXPECT_EQ(text(bare->getHTMLImageMap("u", "", "", 0, 0)), "");
}

// --- hot spot of a point ---------------------------------------------------------------

TEST(LayerImageMapTest, HotSpotRectChecksThePointAndShrinksSmallPolygons) {
  struct Case {
    int32_t dataSet, item;
    std::vector<int32_t> spot;      // the kind's outline of (dataSet, item)
    std::vector<int32_t> expected;  // empty: none
  };
  const Case cases[] = {
      {0, 1, {5, 6, 7, 8}, {5, 6, 7, 8}},
      {0, 1, {5, 6}, {5, 6}},
      {0, 1, {}, {}},
      // A polygon of at least 3 x 3 pixels stays as it is, even left of 0.
      {0, 1, {-4, 0, 10, 0, 10, 10}, {-4, 0, 10, 0, 10, 10}},
      {0, 1, {0, 0, 3, 0, 3, 3, 0, 3, 99}, {0, 0, 3, 0, 3, 3, 0, 3, 99}},
      // Smaller: its bounding box, left and top held at 0.
      {0, 1, {10, 10, 12, 10, 12, 30, 10, 30}, {10, 10, 12, 30}},
      {0, 1, {-5, 7, 1, 7, 1, 8}, {0, 7, 1, 8}},
      {0, 1, {10, 10, 11, 12, 13, 11, 7}, {10, 10, 13, 12}},
      // Nothing when it lies wholly at the origin or above and left of it.
      {0, 1, {-3, -3, 0, -5, -1, 0}, {}},
      {0, 1, {0, 0, 0, 0, 0, 0}, {}},
      // Points that do not exist.
      {0, 3, {1, 2, 3, 4}, {}},
      {0, -1, {1, 2, 3, 4}, {}},
      {2, 0, {1, 2, 3, 4}, {}},
      {0, static_cast<int32_t>(0x80000001u), {1, 2, 3, 4}, {}},
      {-1, 3, {1, 2, 3, 4}, {1, 2, 3, 4}},
      {-1, 4, {1, 2, 3, 4}, {}},
      {-1, INT32_MAX, {1, 2, 3, 4}, {}},
  };
  for (const Case& k : cases) {
    HotSpotLayer layer;
    const std::vector<double> shortSet{1, 2, 3}, longSet{1, 2, 3, 4};
    layer.addDataSet(arr(shortSet), -1, "a");
    layer.addDataSet(arr(longSet), -1, "b");
    layer.setHotSpot(k.dataSet, k.item, k.spot);
    const IntArray r = layer.getHotSpotRect(k.dataSet, k.item);
    EXPECT_EQ(std::vector<int32_t>(r.begin(), r.end()), k.expected)
        << "point " << k.dataSet << "/" << k.item << " spot of " << k.spot.size();
  }
}

TEST(LayerImageMapTest, ContainsHotSpotTakesCornersInAnyOrder) {
  struct Case {
    std::vector<int32_t> a, b;
    bool expected;
  };
  const Case cases[] = {
      {{2, 2, 5, 5}, {0, 0, 10, 10}, true},
      {{5, 5, 2, 2}, {10, 10, 0, 0}, true},
      {{0, 0, 10, 10}, {0, 0, 10, 10}, true},
      {{0, 0, 10, 11}, {0, 0, 10, 10}, false},
      {{-1, 0, 10, 10}, {0, 0, 10, 10}, false},
      {{0, 10, 10, -1}, {10, 0, 0, 10}, false},
      {{0, 0, 10, 10}, {2, 2, 5, 5}, false},
      {{INT32_MIN, 0, INT32_MAX, 1}, {INT32_MAX, 0, INT32_MIN, 1}, true},
  };
  HotSpotLayer layer;
  for (const Case& k : cases)
    EXPECT_EQ(layer.containsHotSpot(4, k.a.data(), 4, k.b.data()), k.expected)
        << k.a[0] << "," << k.a[1] << "," << k.a[2] << "," << k.a[3];
  const int32_t r[4] = {0, 0, 1, 1};
  EXPECT_FALSE(layer.containsHotSpot(3, r, 4, r));
  EXPECT_FALSE(layer.containsHotSpot(4, r, 4, nullptr));
}

// --- one point's shape --------------------------------------------------------------------

TEST(LayerImageMapTest, ImageCoorOfOnePoint) {
  HotSpotLayer layer;
  const std::vector<double> v{1, 2, 3};
  layer.addDataSet(arr(v), -1, "a");
  layer.setHotSpot(0, 0, {10, 10, 12, 10, 12, 30, 10, 30});  // 2 pixels wide
  layer.setHotSpot(0, 1, {10, 10, 20, 10, 15, 20});
  layer.setHotSpot(-1, 2, {4, 3, 2, 1});
  EXPECT_EQ(text(layer.getImageCoor(0, 0, 0, 0)), "shape=\"rect\" coords=\"10,10,12,30\"");
  EXPECT_EQ(text(layer.getImageCoor(0, 1, 5, 7)), "shape=\"poly\" coords=\"15,17,25,17,20,27\"");
  EXPECT_EQ(text(layer.getImageCoor2(2, 1, 1)), "shape=\"rect\" coords=\"3,2,5,4\"");
  EXPECT_EQ(layer.getImageCoor(0, 2, 0, 0), nullptr);
  EXPECT_EQ(layer.getImageCoor2(3, 0, 0), nullptr);
  // The text is the layer's until its next such call, which replaces it.
  const char* first = layer.getImageCoor(0, 0, 0, 0);
  ASSERT_NE(first, nullptr);
  const char* second = layer.getImageCoor(0, 1, 0, 0);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(text(second), "shape=\"poly\" coords=\"10,10,20,10,15,20\"");
}

}  // namespace
}  // namespace zd
