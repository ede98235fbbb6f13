// What a layer gives the legend: the order keys of its entries, the entries
// themselves with their texts, and the legend icons shown through markup.
#include "xy/layer_legend.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "chart/field_template.h"
#include "chart/legend_box_impl.h"
#include "draw/draw_area.h"
#include "xy/test_layer.h"
#include "xy/xy_chart_impl.h"

namespace zd {
namespace {

using test::addTestLayer;
using test::arr;
using test::ChartPtr;
using test::TestLayer;

ChartPtr makeChart(int32_t w = 200, int32_t h = 200) {
  return ChartPtr(static_cast<XYChartImpl*>(createXYChart(w, h, 0xFFFFFF, -1, 0)));
}

uint32_t rgbAt(DrawArea* d, int32_t x, int32_t y) {
  return static_cast<uint32_t>(d->getPixel(x, y)) & 0xFFFFFFu;
}

// A layer kind that counts the hidden entries its icons would ask for.
class CountingLayer : public TestLayer {
 public:
  void addUnnamedLegendEntry(int32_t dataSet) override { unnamed.push_back(dataSet); }
  std::vector<int32_t> unnamed;
};

// --- order keys -------------------------------------------------------------------

TEST(LayerLegendTest, SortKeysKeepLayersApartAndRunDataSetsEitherWay) {
  struct Case {
    int32_t layerIndex, dataSetOrder, layerOrder, dataSets, dataSet;
    int32_t expected;
  };
  const Case cases[] = {
      {0, 0, -1, 2, 0, 10010},
      {0, 0, -1, 2, 1, 10020},
      {1, 0, -1, 2, 0, 20010},
      {1, 0, -1, 2, 1, 20020},
      // Reversed: the first of three data sets comes last in its layer.
      {0, 1, -1, 3, 0, 10030},
      {0, 1, -1, 3, 2, 10010},
      // An explicit layer order replaces the layer's place.
      {5, 0, 700, 3, 1, 720},
      {5, 0, 0, 3, 0, 10},
      // Held below the hidden-entry key, and inside int32 however large the
      // index, the layer order or the data-set number.
      {INT32_MAX, 0, -1, 1, 0, LegendBox::kHiddenKey - 1},
      {0, 0, INT32_MAX, 1, 0, LegendBox::kHiddenKey - 1},
      {0, 0, -1, 1, INT32_MAX, LegendBox::kHiddenKey - 1},
      {0, 1, INT32_MIN, 1, INT32_MAX, INT32_MIN},
      {0, 0, INT32_MIN + 5, 1, 0, INT32_MIN + 15},
  };
  for (const Case& k : cases) {
    TestLayer layer;
    const std::vector<double> v{1};
    for (int32_t i = 0; i < k.dataSets; ++i) layer.addDataSet(arr(v), -1, "d");
    layer.layerIndex = k.layerIndex;
    layer.setLegendOrder(k.dataSetOrder, k.layerOrder);
    EXPECT_EQ(layer.legendSortKey(k.dataSet), k.expected)
        << "layer " << k.layerIndex << " order " << k.dataSetOrder << "/" << k.layerOrder
        << " data set " << k.dataSet;
  }
}

// --- entries ------------------------------------------------------------------------

// Two layers on a chart with a legend: each named data set is one entry with
// its key, colour and text; the legend lists them in key order.
TEST(LayerLegendTest, NamedDataSetsBecomeEntriesInKeyOrder) {
  ChartPtr c = makeChart();
  c->addLegend(10, 10, true, "", 8);
  TestLayer* first = addTestLayer(c.get());
  TestLayer* second = addTestLayer(c.get());
  const std::vector<double> v{1, 2};
  second->addDataSet(arr(v), 0x00AA00, "green");
  first->addDataSet(arr(v), 0xAA0000, "red");
  first->addDataSet(arr(v), -1, "");
  first->addDataSet(arr(v), 0x0000AA, "blue");
  first->setLegendOrder(1, -1);
  c->layout();

  auto* legend = static_cast<LegendBoxImpl*>(c->getLegend());
  ASSERT_EQ(legend->entryCount(), 3);
  const struct {
    int32_t key;
    const char* text;
  } expected[] = {{10010, "blue"}, {10030, "red"}, {20010, "green"}};
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(legend->entrySortKey(i), expected[i].key) << i;
    ASSERT_NE(legend->entryText(i), nullptr);
    EXPECT_STREQ(legend->entryText(i)->getText("{dataSetName}", 0), expected[i].text) << i;
  }
  EXPECT_EQ(legend->hiddenEntryCount(), 0);
}

TEST(LayerLegendTest, NoEntriesForLegendOrder2OrUnnamedDataSets) {
  for (const bool hidden : {true, false}) {
    ChartPtr c = makeChart();
    c->addLegend(10, 10, true, "", 8);
    auto* layer = new CountingLayer;
    c->addLayer(layer);
    const std::vector<double> v{1};
    layer->addDataSet(arr(v), 0xAA0000, hidden ? "named" : "");
    layer->addDataSet(arr(v), 0x00AA00, "");
    if (hidden) layer->setLegend(2);
    // An unnamed data set asks for a hidden entry only once it has an icon.
    if (!hidden) {
      ASSERT_NE(layer->getLegendIcon(1), nullptr);
    }
    c->layout();
    auto* legend = static_cast<LegendBoxImpl*>(c->getLegend());
    EXPECT_EQ(legend->entryCount(), 0) << hidden;
    EXPECT_EQ(legend->hiddenEntryCount(), 0) << hidden;
    EXPECT_EQ(layer->unnamed, hidden ? std::vector<int32_t>{} : std::vector<int32_t>{1})
        << hidden;
  }
}

// The entry text is the legend's template filled for the data set, in the
// escape mode the legend asks for, computed fields included.
TEST(LayerLegendTest, EntryTextFillsTheTemplateForTheDataSet) {
  ChartPtr c = makeChart();
  TestLayer* layer = addTestLayer(c.get());
  const std::vector<double> v{3, 4};
  layer->addDataSet(arr(v), -1, "a");
  layer->addDataSet(arr(v), -1, "b\"c");
  struct Case {
    const char* templ;
    uint32_t mode;
    int32_t dataSet;
    const char* expected;
  };
  const Case cases[] = {
      {"{dataSetName} #{dataSet} {={dataSet}+10}", 0, 1, "b\"c #1 11"},
      {"{dataSetName}", FieldTemplate::kEscapeHtml, 1, "b&#34;c"},
      {"[{dataSetName}] {layerId}", 0, 0, "[a] 0"},
      // Item fields have no item in a legend and stay as written.
      {"{x}{dataItem}", 0, 0, "{x}{dataItem}"},
  };
  for (const Case& k : cases) {
    LayerLegend text(layer, k.dataSet);
    EXPECT_STREQ(text.getText(k.templ, k.mode), k.expected) << k.templ;
  }
}

// --- icons ----------------------------------------------------------------------------

TEST(LayerLegendTest, IconIsRegisteredOncePerDataSet) {
  ChartPtr c = makeChart();
  TestLayer* layer = addTestLayer(c.get());
  const std::vector<double> v{1};
  layer->addDataSet(arr(v), 0xAA0000, "a");
  DataSet* second = layer->addDataSet(arr(v), 0x00AA00, "b");
  DrawArea* surface = c->getChartDrawArea();

  const char* markup = layer->getLegendIcon(1);
  ASSERT_NE(markup, nullptr);
  int32_t n = -1;
  char rest = 0;
  ASSERT_EQ(std::sscanf(markup, "<*img=@@%d*%c", &n, &rest), 2) << markup;
  EXPECT_EQ(std::string(markup), "<*img=@@" + std::to_string(n) + "*>");
  ASSERT_NE(surface->getRegisteredImage(n), nullptr);
  EXPECT_EQ(surface->getRegisteredImage(n + 1), nullptr);

  const std::string kept = markup;
  EXPECT_EQ(layer->getLegendIcon(1), markup);
  EXPECT_EQ(second->getLegendIcon(), markup);
  EXPECT_EQ(layer->getLegendIcon(1), kept);
  EXPECT_EQ(surface->getRegisteredImage(n + 1), nullptr);
  EXPECT_EQ(layer->legendIcons.size(), 1u);

  // Another data set gets an icon of its own.
  const char* other = layer->getLegendIcon(0);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(std::string(other), kept);
  EXPECT_NE(surface->getRegisteredImage(n + 1), nullptr);

  for (const int32_t bad : {-1, 2, INT32_MIN, INT32_MAX})
    EXPECT_EQ(layer->getLegendIcon(bad), nullptr) << bad;
  TestLayer loose;
  loose.addDataSet(arr(v), 0xAA0000, "a");
  EXPECT_EQ(loose.getLegendIcon(0), nullptr);
}

// The icon shows a key box of the legend's key size in the data set's colour
// wherever its markup is used: here in a text of the chart, next to the
// legend's own key of the same data set.
TEST(LayerLegendTest, IconPaintsTheLegendKeyInTheDataSetColour) {
  ChartPtr c = makeChart(200, 120);
  c->setPlotArea(20, 20, 100, 60, 0xFFFFFF, -1, -1, -1, -1);
  LegendBox* legend = c->addLegend(130, 10, true, "", 10);
  legend->setKeySize(14, 12, -1);
  legend->setKeyBorder(0x000000, 0);
  TestLayer* layer = addTestLayer(c.get());
  const std::vector<double> v{1, 2};
  layer->addDataSet(arr(v), 0xCC2200, "a");
  // An automatic colour: the icon must show what the data set finally gets.
  layer->addDataSet(arr(v), -1, "b");
  const std::string markup = layer->getLegendIcon(1);
  c->addText(10, 90, markup.c_str(), "", 10, 0x000000, 7, 0, false);
  DrawArea* d = c->makeChart3();
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(layer->legendIcons.size(), 1u);
  DrawArea* image = layer->legendIcons[0].image;
  EXPECT_EQ(image->getWidth(), 14);
  EXPECT_EQ(image->getHeight(), 12);

  const uint32_t colour = static_cast<uint32_t>(d->getARGBColor(layer->dataSets[1]->color)) &
                          0xFFFFFFu;
  ASSERT_NE(colour, 0xFFFFFFu);
  // The text's top-left corner is (10, 90); find the icon's box there.
  int32_t left = -1;
  int32_t top = -1;
  for (int32_t y = 88; y < 110 && top < 0; ++y) {
    for (int32_t x = 8; x < 40; ++x) {
      if (rgbAt(d, x, y) == 0x000000u) {
        left = x;
        top = y;
        break;
      }
    }
  }
  ASSERT_GE(left, 0) << "no icon border near the text";
  // Border, then the fill in the data set's colour, then the far border.
  EXPECT_EQ(rgbAt(d, left + 13, top), 0x000000u);
  EXPECT_EQ(rgbAt(d, left, top + 11), 0x000000u);
  EXPECT_EQ(rgbAt(d, left + 7, top + 6), colour);
  EXPECT_EQ(rgbAt(d, left + 14, top + 6), 0xFFFFFFu);
  EXPECT_EQ(rgbAt(d, left + 7, top + 12), 0xFFFFFFu);
}

}  // namespace
}  // namespace zd
