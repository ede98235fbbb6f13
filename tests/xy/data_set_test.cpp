// Data sets: values and their positions in stacks and percentages, names,
// colours, symbols, label styles and the y axis they are shown on.
#include "xy/data_set_impl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "axis/axis.h"
#include "xy/layer_impl.h"
#include "xy/test_layer.h"
#include "xy/xy_chart_impl.h"

namespace zd {
namespace {

using test::TestLayer;

// Missing values are compared with EXPECT_EQ throughout, which works because the marker is an
// ordinary number; NaN would not equal itself.
constexpr double M = MissingValue;

using Chart = test::ChartHolder;
using test::arr;

TEST(DataSetTest, PositionsByCombineMethod) {
  // Each group is a list of data sets with one value each, at index 0.
  using Groups = std::vector<std::vector<double>>;
  // Stacking keeps separate sums for the two signs: 5, -3, 4 ends at 5, -3, 9, since the 4 builds
  // on the 5. Percentages add up absolute values: -1 and 3 share a total of 4, giving 25 and 100.
  // When that total is zero, the values present share equally in whole numbers, so three zeros
  // give 33, 66, 100. A missing value stays missing and takes no share.
  struct Case {
    const char* what;
    int32_t method;
    Groups groups;
    std::vector<double> positions;  // one per data set, in order
  } cases[] = {
      {"stack", 1, {{5, -3, 4}}, {5, -3, 9}},
      {"stack, zero counts as positive", 1, {{2, 0, 3, -1, -4}}, {2, 2, 5, -1, -5}},
      {"stack of two groups", 1, {{5, 4}, {3, -2, 1}}, {5, 9, 3, -2, 4}},
      {"stack over missing", 1, {{5, M, 4}}, {5, M, 9}},
      {"percentage", 4, {{1, 1, 2}}, {25, 50, 100}},
      {"percentage of zeros", 4, {{0, 0, 0}}, {33, 66, 100}},
      {"percentage of signed values", 4, {{-1, 3}}, {25, 100}},
      {"percentage over missing", 4, {{1, M, 3}}, {25, M, 100}},
      {"percentage of zeros over missing", 4, {{0, M, 0}}, {50, M, 100}},
      {"percentage of two groups", 4, {{1, 3}, {2, 2}}, {25, 100, 50, 100}},
      {"overlay", 0, {{5, -3, 4}}, {5, -3, 4}},
      {"side by side", 3, {{5, -3, 4}}, {5, -3, 4}},
  };
  for (const Case& k : cases) {
    TestLayer layer;
    layer.setDataCombineMethod(k.method);
    for (const auto& g : k.groups) {
      // Data sets join the group added last, so a group has to be opened before its values. Sums
      // start afresh in a new group: {5, 4}, {3, -2, 1} stacks to 5, 9 and then 3, -2, 4.
      layer.addDataGroup("");
      for (double v : g) layer.addDataSet(arr({v}), -1, "");
    }
    ASSERT_EQ(static_cast<size_t>(layer.getDataSetCount()), k.positions.size()) << k.what;
    // Data set indexes run on across groups, which is why one flat list of positions is enough.
    for (size_t d = 0; d < k.positions.size(); ++d) {
      DataSet* ds = layer.getDataSet(static_cast<int32_t>(d));
      EXPECT_DOUBLE_EQ(ds->getPosition(0), k.positions[d]) << k.what << " [" << d << "]";
      // Index 1 is past the single value, and its position is missing under every method, the
      // percentage one included.
      EXPECT_EQ(ds->getPosition(1), M) << k.what << " [" << d << "]";
    }
  }
}

TEST(DataSetTest, ValuesOutsideTheDataAreMissing) {
  TestLayer layer;
  DataSet* ds = layer.addDataSet(arr({4, 5, 6}), -1, "");
  struct Case {
    int32_t index;
    // The extreme indexes make sure that the range check itself does not overflow or wrap round to
    // a valid item.
    double value;
  } cases[] = {{0, 4}, {2, 6}, {3, M}, {-1, M}, {INT32_MIN, M}, {INT32_MAX, M}};
  for (const Case& k : cases) EXPECT_EQ(ds->getValue(k.index), k.value) << k.index;
}

TEST(DataSetTest, SetDataPassesThroughTheLayersCopy) {
  Chart chart;
  // The trim is set before any data arrives, because the values are cut while they are being
  // stored.
  chart->setTrimData(1, 3);
  TestLayer* layer = test::addTestLayer(chart.c);
  DataSet* ds = layer->addDataSet(arr({}), -1, "");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  ds->setData(arr({9, 1, nan, std::numeric_limits<double>::infinity(), 5}));
  // Indexes 1 to 3 survive: 1, NaN and infinity, the last two stored as missing. The 9 in front
  // and the 5 behind are cut off.
  EXPECT_EQ(layer->dataSets[0]->values, (std::vector<double>{1, M, M}));
  ds->setDataAlias(arr({9, 8}));
  // The alias call is trimmed as well. Two values leave just the 8, with no padding up to the trim
  // length.
  EXPECT_EQ(layer->dataSets[0]->values, (std::vector<double>{8}));
}

TEST(DataSetTest, NameColoursAndSymbol) {
  TestLayer layer;
  DataSet* ds = layer.addDataSet(arr({1}), -1, "first");
  // Several settings are read back through the implementation object, so the checks see what was
  // stored.
  DataSetImpl& d = *layer.dataSets[0];
  EXPECT_STREQ(ds->getDataName(), "first");
  EXPECT_EQ(ds->getDataColor(), -1);
  EXPECT_EQ(d.lineWidth, -1);
  ds->setDataName(nullptr);
  // A null name reads back as an empty string, so the caller does not get null.
  EXPECT_STREQ(ds->getDataName(), "");
  ds->setDataName("second");
  EXPECT_STREQ(ds->getDataName(), "second");
  ds->setDataColor(0x112233, 0x445566);
  EXPECT_EQ(ds->getDataColor(), 0x112233);
  EXPECT_EQ(d.edgeColor, 0x445566);
  ds->setLineWidth(5);
  EXPECT_EQ(d.lineWidth, 5);
  ds->setSymbolOffset(-3, 4);
  EXPECT_EQ(d.symbolOffsetX, -3);
  EXPECT_EQ(d.symbolOffsetY, 4);
  ds->setDataSymbol(2, 9, 0x00FF00, 0x0000FF, 2);
  EXPECT_EQ(d.symbol.shape(), 2);
  EXPECT_EQ(d.symbol.width(), 9);
  EXPECT_EQ(d.symbol.fillColor(), 0x00FF00);
  EXPECT_EQ(d.symbol.lineWidth(), 2);
  const int32_t polygon[] = {-500, 0, 0, 1000, 500, 0};
  ds->setDataSymbol4(IntArray(6, polygon), 11, 0x111111, 0x222222);
  // The count is of coordinates, not points: three x, y pairs make 6.
  EXPECT_EQ(d.symbol.pointCount(), 6);
  EXPECT_EQ(d.symbol.width(), 11);
  EXPECT_EQ(d.symbol.edgeColor(), 0x222222);
  ds->setDataSymbol2("marker.png");
  EXPECT_EQ(d.symbol.imageFile(), "marker.png");
  // An image symbol replaces the polygon set before it, points included.
  EXPECT_EQ(d.symbol.pointCount(), 0);
}

TEST(DataSetTest, AutomaticColourStaysUntilTheLegendPass) {
  Chart chart;
  TestLayer* layer = test::addTestLayer(chart.c);
  DataSet* ds = layer->addDataSet(arr({1}), -1, "");
  EXPECT_EQ(ds->getDataColor(), -1);
  layer->prepareSymbols();
  // The -1 has become a reference to palette entry 8, not a plain RGB value.
  EXPECT_EQ(ds->getDataColor(), static_cast<int32_t>(0xFFFF0008u));
}

TEST(DataSetTest, DataLabelFormatSwitchesLabelsOnOnlyWhenOff) {
  constexpr int32_t kOff = static_cast<int32_t>(0xFF000000u);
  constexpr int32_t kText = static_cast<int32_t>(0xFFFF0002u);
  // Setting a format turns the text colour from kOff to kText, and leaves any other colour alone.
  // In the third case a style was given but its colour is kOff, so the labels still count as off
  // and are switched on.
  struct Case {
    bool styleFirst;
    int32_t styleColor;
    int32_t expected;
  } cases[] = {{false, 0, kText}, {true, 0x123456, 0x123456}, {true, kOff, kText},
               {true, kText, kText}};
  for (const Case& k : cases) {
    TestLayer layer;
    DataSet* ds = layer.addDataSet(arr({1}), -1, "");
    const TextBoxImpl& style = layer.dataSets[0]->labelStyle;
    EXPECT_EQ(style.fontColor(), kOff);
    if (k.styleFirst) ds->setDataLabelStyle("bold", 10, k.styleColor, 0);
    ds->setDataLabelFormat("{value}");
    EXPECT_EQ(style.fontColor(), k.expected) << k.styleFirst << " " << k.styleColor;
    EXPECT_STREQ(layer.dataSets[0]->labelStyle.getText(), "{value}");
  }
}

TEST(DataSetTest, DataLabelStyleIsTheDataSetsOwn) {
  TestLayer layer;
  DataSet* ds = layer.addDataSet(arr({1}), -1, "");
  DataSetImpl& d = *layer.dataSets[0];
  d.labelStyle.setFontSize(10, 20);
  TextBox* box = ds->setDataLabelStyle("italic", 12.5, 0x808080, 45);
  // The returned box is the stored style itself, so changes made through it act on this data set's
  // labels.
  EXPECT_EQ(box, static_cast<TextBox*>(&d.labelStyle));
  EXPECT_EQ(d.labelStyle.fontName(), "italic");
  EXPECT_EQ(d.labelStyle.getFontSize(), 12.5);
  EXPECT_EQ(d.labelStyle.getFontWidth(), 12.5);  // no width of its own any more
  EXPECT_EQ(d.labelStyle.getFontAngle(), 45);
  EXPECT_EQ(d.labelStyle.fontColor(), 0x808080);
  // The layer's own style is another box.
  EXPECT_EQ(layer.dataLabelStyle.fontColor(), static_cast<int32_t>(0xFF000000u));
  ds->setDataLabelStyle(nullptr, 8, 0x808080, 0);
  EXPECT_EQ(d.labelStyle.fontName(), "");
}

TEST(DataSetTest, YAxisFallsBackToTheLayersThenTheCharts) {
  Chart chart;
  Axis* y1 = chart->yAxis();
  Axis* y2 = chart->yAxis2();
  Axis* extra = chart->addAxis(4, 50);
  TestLayer* layer = test::addTestLayer(chart.c);
  DataSet* ds = layer->addDataSet(arr({1}), -1, "");
  EXPECT_EQ(ds->getUseYAxis(), y1);
  layer->setUseYAxis(extra);
  EXPECT_EQ(ds->getUseYAxis(), extra);
  ds->setUseYAxis2(true);
  EXPECT_EQ(ds->getUseYAxis(), y2);
  // False does not clear the choice: it pins the data set to the primary axis, even though the
  // layer uses another one.
  ds->setUseYAxis2(false);
  EXPECT_EQ(ds->getUseYAxis(), y1);
  // Null is what clears the data set's own choice, and the layer's axis shows through again.
  ds->setUseYAxis(nullptr);
  EXPECT_EQ(ds->getUseYAxis(), extra);
  layer->setUseYAxis(nullptr);
  EXPECT_EQ(ds->getUseYAxis(), y1);
  // The layer's own lookup has to agree with the data set's answer.
  EXPECT_EQ(layer->dataSetAxis(*layer->dataSets[0]), y1);
}

}  // namespace
}  // namespace zd
