// Data labels of a layer: the fields of a point, the label styles and their
// precedence, custom labels, and the painting of one label with its limits.
// Layers sit on a chart so that numbers go through the chart's formatter.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "axis/axis.h"
#include "chart/field_template.h"
#include "draw/draw_area_impl.h"
#include "draw/meta_draw_impl.h"
#include "support/test_surface.h"
#include "xy/layer_impl.h"
#include "xy/test_layer.h"
#include "xy/test_recording.h"
#include "xy/xy_chart_impl.h"
#include "zudori/zudori.h"

namespace zd {
namespace {

using test::addTestLayer;
using test::arr;
using test::ChartHolder;
using test::Surface;
using test::TestLayer;

constexpr int32_t kOff = static_cast<int32_t>(0xFF000000u);
constexpr int32_t kTextColor = static_cast<int32_t>(0xFFFF0002u);

std::string fill(LayerImpl* layer, const char* templ, int32_t dataSet, int32_t item, double value,
                 uint32_t mode = 0) {
  return layer->formatText(templ, dataSet, item, mode, value);
}

struct FieldCase {
  const char* templ;
  int32_t dataSet;
  int32_t item;
  double value;
  const char* expected;
};

void expectFields(LayerImpl* layer, const std::vector<FieldCase>& cases) {
  for (const FieldCase& k : cases)
    EXPECT_EQ(fill(layer, k.templ, k.dataSet, k.item, k.value), k.expected)
        << k.templ << " data set " << k.dataSet << " item " << k.item;
}

// --- fields ----------------------------------------------------------------------

// Data sets 10 and 30 stacked in group 0, and a second group holding 100: the
// sums of a data set stay within its group, the aggregate sums everything.
TEST(LayerLabelsTest, GroupSumsOfAStack) {
  ChartHolder chart;
  TestLayer* layer = addTestLayer(chart.c);
  const std::vector<double> a{0, 10}, b{0, 30}, c{0, 100};
  layer->addDataSet(arr(a), -1, "a");
  layer->addDataSet(arr(b), -1, "b");
  layer->addDataGroup("second");
  layer->addDataSet(arr(c), -1, "c");
  expectFields(layer, {
                          {"{percent}", 1, 1, 30, "75.00"},
                          {"{accValue}", 1, 1, 30, "40"},
                          {"{accPercent}", 1, 1, 30, "100.00"},
                          {"{totalValue}", 1, 1, 30, "40"},
                          {"{accPercent}", 0, 1, 10, "25.00"},
                          {"{accValue}", 0, 1, 10, "10"},
                          {"{percent}", 0, 1, 10, "25.00"},
                          // A format of its own replaces the default "2".
                          {"{percent|0}", 1, 1, 30, "75"},
                          {"{accPercent|1}", 0, 1, 10, "25.0"},
                          {"{percent}", 2, 1, 100, "100.00"},
                          // Aggregate label: every data set; group label of group 1.
                          {"{totalValue}", -1, 1, 140, "140"},
                          {"{percent}", -1, 1, 70, "50.00"},
                          {"{totalValue}", -3, 1, 100, "100"},
                          {"{dataGroup}:{dataGroupName}", -3, 1, 100, "1:second"},
                          // Accumulations need a data set.
                          {"{accValue}", -1, 1, 140, "{accValue}"},
                      });
}

TEST(LayerLabelsTest, GroupsSummingToZero) {
  struct Case {
    int32_t method;
    const char* templ;
    int32_t dataSet;
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {0, "{percent}", 0, 3, "[undef]"},
      {0, "{accPercent}", 1, -3, "[undef]"},
      {1, "{percent}", 1, -3, "[undef]"},
      // A percentage layer sums absolute values.
      {4, "{percent}", 0, 3, "50.00"},
      {4, "{percent}", 1, -3, "50.00"},
      {4, "{accPercent}", 0, 3, "50.00"},
      {4, "{totalValue}", 1, -3, "6"},
  };
  for (const Case& k : cases) {
    ChartHolder chart;
    TestLayer* layer = addTestLayer(chart.c);
    layer->setDataCombineMethod(k.method);
    const std::vector<double> a{3}, b{-3};
    layer->addDataSet(arr(a), -1, "a");
    layer->addDataSet(arr(b), -1, "b");
    EXPECT_EQ(fill(layer, k.templ, k.dataSet, 0, k.value), k.expected)
        << "method " << k.method << " " << k.templ;
  }
}

TEST(LayerLabelsTest, AllZeroGroupsShareEvenly) {
  ChartHolder chart;
  TestLayer* layer = addTestLayer(chart.c);
  const std::vector<double> zero{0, 0}, gap{0, MissingValue};
  for (int i = 0; i < 3; ++i) layer->addDataSet(arr(zero), -1, "");
  layer->addDataSet(arr(gap), -1, "");
  expectFields(layer, {
                          {"{percent}", 2, 0, 0, "25.00"},
                          {"{accPercent}", 1, 0, 0, "50.00"},
                          {"{accPercent}", 3, 0, 0, "100.00"},
                          // Item 1: three values present.
                          {"{percent}", 0, 1, 0, "33.33"},
                          {"{accPercent}", 1, 1, 0, "66.67"},
                          // Aggregates and empty groups have no share.
                          {"{percent}", -1, 0, 0, "0.00"},
                          {"{percent}", -9, 0, 0, "0.00"},
                          // A value that is not 0 over a zero total is undefined.
                          {"{percent}", -1, 0, 5, "[undef]"},
                          {"{percent}", 3, 1, MissingValue, "[undef]"},
                      });
}

TEST(LayerLabelsTest, LayerPercentIsOfTheTotalKeptAtFirstUse) {
  ChartHolder chart;
  TestLayer* layer = addTestLayer(chart.c);
  EXPECT_EQ(fill(layer, "{gpercent}", 0, 0, 1), "[undef]");
  const std::vector<double> a{1, 2}, b{3, MissingValue, 4};
  layer->addDataSet(arr(a), -1, "a");
  layer->addDataSet(arr(b), -1, "b");
  EXPECT_EQ(fill(layer, "{gpercent}", 1, 2, 4), "40.00");
  EXPECT_EQ(fill(layer, "{gpercent|0}", 0, 0, 1), "10");
  const std::vector<double> more{90};
  layer->addDataSet(arr(more), -1, "c");
  EXPECT_EQ(fill(layer, "{gpercent}", 2, 0, 90), "900.00");

  ChartHolder chart2;
  TestLayer* percentage = addTestLayer(chart2.c);
  percentage->setDataCombineMethod(4);
  const std::vector<double> c{-1, 3}, zero{0};
  percentage->addDataSet(arr(c), -1, "c");
  EXPECT_EQ(fill(percentage, "{gpercent}", 0, 0, -1), "25.00");

  ChartHolder chart3;
  TestLayer* zeros = addTestLayer(chart3.c);
  zeros->addDataSet(arr(zero), -1, "z");
  EXPECT_EQ(fill(zeros, "{gpercent}", 0, 0, 0), "[undef]");
}

TEST(LayerLabelsTest, PointFields) {
  ChartHolder chart;
  TestLayer* layer = addTestLayer(chart.c);
  const std::vector<double> a{1, 2.5}, b{4, 8}, x{5, 7};
  const char* texts[] = {"p", "q"};
  layer->addDataSet(arr(a), -1, "");
  layer->addDataSet(arr(b), -1, "bee");
  layer->setXData(arr(x));
  layer->addExtraField(StringArray(2, texts));
  expectFields(layer, {
                          {"{value}", 0, 1, 2.5, "2.5"},
                          {"{value1}", 0, 1, 2.5, "8"},
                          {"{value0|1}", 1, 0, 4, "1.0"},
                          {"{value7}", 0, 1, 2.5, ""},
                          {"{value99999999999999999999}", 0, 1, 2.5, ""},
                          {"{valueX}", 0, 1, 2.5, "{valueX}"},
                          {"{Value}", 0, 1, 2.5, "{Value}"},
                          {"{dataSet}/{dataItem}/{x}", 1, 1, 8, "1/1/7"},
                          {"{dataSetName}", 1, 0, 4, "bee"},
                          {"{dataSetName}", 0, 0, 1, ""},
                          {"{dataSetName}", -1, 0, 5, "bee"},
                          {"{dataSet}", -1, 0, 5, "{dataSet}"},
                          {"{x2Label}", 0, 1, 2.5, ""},
                          {"{field0}", 0, 1, 2.5, "q"},
                          {"{layerId}", 0, 1, 2.5, "0"},
                          {"{dataGroup}", 1, 0, 4, "0"},
                          // Item fields need an item.
                          {"{x}{dataItem}{totalValue}", 0, -1, 1, "{x}{dataItem}{totalValue}"},
                          {"{percent}{gpercent}", 0, -1, 1, "{percent}{gpercent}"},
                      });
}

// The x labels are the axis's labels at the item's x value.
TEST(LayerLabelsTest, XLabelsComeFromTheAxes) {
  ChartHolder chart;
  TestLayer* layer = addTestLayer(chart.c);
  const std::vector<double> a{1, 2};
  const char* labels[] = {"Jan", "Feb"};
  layer->addDataSet(arr(a), -1, "a");
  chart->xAxis()->setLabels(StringArray(2, labels));
  chart->layout();
  expectFields(layer, {
                          {"{xLabel}", 0, 1, 2, "Feb"},
                          {"{xLabel}", 0, 0, 1, "Jan"},
                          {"{x2Label}", 0, 1, 2, ""},
                          {"{xLabel}", 0, -1, 2, "{xLabel}"},
                      });
}

TEST(LayerLabelsTest, HostileTemplatesAndNumbers) {
  ChartHolder chart;
  TestLayer* layer = addTestLayer(chart.c);
  const std::vector<double> a{30};
  layer->addDataSet(arr(a), -1, "a");
  expectFields(layer, {
                          {"{", 0, 0, 30, "{"},
                          {"}{value}{", 0, 0, 30, "}30{"},
                          {"{value", 0, 0, 30, "{value"},
                          {"{value|", 0, 0, 30, "{value|"},
                          {"{nothing}", 0, 0, 30, "{nothing}"},
                          {"{={value}*", 0, 0, 30, "{=30*"},
                          {"{totalValue}/{percent}", INT_MAX, 0, 0, "0/0.00"},
                          {"{totalValue}/{percent}", INT_MIN, INT_MAX, 0, "0/0.00"},
                          {"{accValue}{percent}", 0, INT_MIN, 0, "{accValue}{percent}"},
                      });
  const std::string longName = "{" + std::string(5000, 'v') + "}";
  EXPECT_EQ(fill(layer, longName.c_str(), 0, 0, 30), longName);
}

TEST(LayerLabelsTest, DefaultTemplateFollowsTheCombineMethod) {
  TestLayer layer;
  EXPECT_STREQ(layer.getDefaultDataLabel(), "{value}");
  layer.setDataCombineMethod(4);
  EXPECT_STREQ(layer.getDefaultDataLabel(), "{percent}%");
}

// --- styles ----------------------------------------------------------------------

TEST(LayerLabelsTest, FormatAndStyleSwitchTheLabels) {
  struct Side {
    void (LayerImpl::*format)(const char*);
    TextBox* (LayerImpl::*style)(const char*, double, int32_t, double);
    TextBoxImpl LayerImpl::*box;
  };
  const Side sides[] = {
      {&LayerImpl::setDataLabelFormat, &LayerImpl::setDataLabelStyle, &LayerImpl::dataLabelStyle},
      {&LayerImpl::setAggregateLabelFormat, &LayerImpl::setAggregateLabelStyle,
       &LayerImpl::aggregateLabelStyle},
  };
  for (const Side& s : sides) {
    TestLayer layer;
    TextBoxImpl& box = layer.*s.box;
    EXPECT_EQ(box.fontColor(), kOff);
    EXPECT_EQ(box.alignment(), -1);
    EXPECT_EQ(box.getFontSize(), 8);
    (layer.*s.format)("{value|1}");
    EXPECT_STREQ(box.getText(), "{value|1}");
    EXPECT_EQ(box.fontColor(), kTextColor);
    (layer.*s.format)(nullptr);
    EXPECT_STREQ(box.getText(), "");

    box.setFontSize(3, 7);
    EXPECT_EQ((layer.*s.style)("bold", 12, 0x336699, 30), &box);
    EXPECT_EQ(box.fontName(), "bold");
    EXPECT_EQ(box.getFontSize(), 12);
    EXPECT_EQ(box.getFontWidth(), 12);
    EXPECT_EQ(box.fontColor(), 0x336699);
    EXPECT_EQ(box.getFontAngle(), 30);
    // An explicit colour survives a later template.
    (layer.*s.format)("{value}");
    EXPECT_EQ(box.fontColor(), 0x336699);
    // The transparent colour switches them off again.
    (layer.*s.style)(nullptr, 8, kOff, 0);
    EXPECT_EQ(box.fontColor(), kOff);
    EXPECT_EQ(box.fontName(), "");
  }
}

TEST(LayerLabelsTest, CustomLabelsAreFoundAndRestyled) {
  TestLayer layer;
  TextBox* first = layer.addCustomDataLabel(1, 4, "{value}!", "italic", 9, 0x112233, 45);
  auto* box = dynamic_cast<TextBoxImpl*>(first);
  ASSERT_NE(box, nullptr);
  EXPECT_STREQ(box->getText(), "{value}!");
  EXPECT_EQ(box->fontName(), "italic");
  EXPECT_EQ(box->getFontSize(), 9);
  EXPECT_EQ(box->getFontWidth(), 9);
  EXPECT_EQ(box->fontColor(), 0x112233);
  EXPECT_EQ(box->getFontAngle(), 45);
  EXPECT_EQ(box->alignment(), -1);

  box->setAlignment(3);
  EXPECT_EQ(layer.addCustomDataLabel(1, 4, nullptr, "bold", 7, 0x445566, 0), first);
  EXPECT_STREQ(box->getText(), "");
  EXPECT_EQ(box->fontColor(), 0x445566);
  EXPECT_EQ(box->alignment(), -1);
  EXPECT_EQ(layer.customLabels.size(), 1u);

  TextBox* aggregate = layer.addCustomAggregateLabel(4, "agg", "", 8, 0, 0);
  TextBox* group0 = layer.addCustomGroupLabel(0, 5, "g0", "", 8, 0, 0);
  TextBox* group3 = layer.addCustomGroupLabel(3, 5, "g3", "", 8, 0, 0);
  EXPECT_EQ(aggregate, layer.customLabels.at({-1, 4}).get());
  EXPECT_EQ(group0, layer.customLabels.at({-2, 5}).get());
  EXPECT_EQ(group3, layer.customLabels.at({-5, 5}).get());
  EXPECT_STREQ(group3->getText(), "g3");
  // Group numbers at the ends of the range stay defined.
  EXPECT_NE(layer.addCustomGroupLabel(INT_MAX, INT_MIN, "", "", 8, 0, 0), nullptr);
  EXPECT_NE(layer.addCustomGroupLabel(INT_MIN, INT_MAX, "", "", 8, 0, 0), nullptr);
  EXPECT_EQ(layer.customLabels.count({INT_MAX - 1, INT_MAX}), 1u);
}

// Item numbers above 2^20 get labels of their own: (0, 3000000) and
// (2, 902848) would share one packed 32-bit key.
TEST(LayerLabelsTest, LargeItemNumbersDoNotCollide) {
  TestLayer layer;
  const int32_t big = 3000000;
  const int32_t alias = big - 2 * (1 << 20);
  TextBox* a = layer.addCustomDataLabel(0, big, "a", "", 8, 0, 0);
  TextBox* b = layer.addCustomDataLabel(2, alias, "b", "", 8, 0, 0);
  EXPECT_NE(a, b);
  EXPECT_STREQ(layer.getLabelStyle(0, big)->getText(), "a");
  EXPECT_STREQ(layer.getLabelStyle(2, alias)->getText(), "b");
  EXPECT_EQ(layer.getLabelStyle(1, big), &layer.dataLabelStyle);
}

TEST(LayerLabelsTest, StylePrecedence) {
  TestLayer layer;
  const std::vector<double> v{1, 2};
  layer.addDataSet(arr(v), -1, "off");
  layer.addDataSet(arr(v), -1, "on");
  layer.dataSets[1]->setDataLabelStyle("", 8, 0x00FF00, 0);
  layer.setDataLabelFormat("layer {value}");
  TextBox* custom = layer.addCustomDataLabel(1, 0, "custom", "", 8, 0, 0);
  TextBox* aggregate = layer.addCustomAggregateLabel(5, "agg", "", 8, 0, 0);
  TextBox* group = layer.addCustomGroupLabel(0, 5, "group", "", 8, 0, 0);

  struct Case {
    int32_t dataSet;
    int32_t item;
    TextBox* expected;
  };
  const Case cases[] = {
      {1, 0, custom},
      {1, 1, &layer.dataSets[1]->labelStyle},
      {0, 1, &layer.dataLabelStyle},
      {7, 1, &layer.dataLabelStyle},
      {-2, 5, group},
      {-3, 5, aggregate},
      {-1, 5, aggregate},
      {-3, 6, &layer.aggregateLabelStyle},
      {-1, 6, &layer.aggregateLabelStyle},
  };
  for (const Case& k : cases)
    EXPECT_EQ(layer.getLabelStyle(k.dataSet, k.item), k.expected) << k.dataSet << "," << k.item;

  // The data set took the layer's template at its first lookup and keeps it.
  EXPECT_STREQ(layer.dataSets[1]->labelStyle.getText(), "layer {value}");
  layer.setDataLabelFormat("changed");
  EXPECT_STREQ(layer.getLabelStyle(1, 1)->getText(), "layer {value}");
  // A template of its own is never replaced.
  layer.dataSets[0]->setDataLabelFormat("own");
  EXPECT_STREQ(layer.getLabelStyle(0, 1)->getText(), "own");
}

// --- painting --------------------------------------------------------------------

// The frame the recording shows for the label, as "left top right bottom".
std::string frameOf(const std::string& script) {
  const size_t at = script.find("RoundedRect(");
  if (at == std::string::npos) return "";
  int left = 0, top = 0, right = 0, bottom = 0;
  if (std::sscanf(script.c_str() + at, "RoundedRect(%d, %d, %d, %d", &left, &top, &right,
                  &bottom) != 4)
    return "";
  return std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right) + " " +
         std::to_string(bottom);
}

struct PaintedLayer {
  ChartHolder chart;
  TestLayer* layer = addTestLayer(chart.c);
  Surface surface{200, 200};
  TextBoxImpl style;
  std::vector<double> values{10, 30};

  PaintedLayer() {
    layer->addDataSet(arr(values), -1, "a");
    layer->drawArea = surface.get();
    style.setFontColor(0x123456);
    style.setBackground(0xFF0000, 0x00FF00, 0);
    style.setMargin2(3, 4, 5, 6);
    style.setPos(5, 7);
  }
};

TEST(LayerLabelsTest, DrawDataLabelPaintsAFilledCopy) {
  PaintedLayer p;
  p.style.setText("v=&value& {dataSetName}");
  p.layer->drawDataLabel(0, 1, &p.style, 40, 50, 7, -1, -1, 30);
  const std::string script = p.surface.script();
  EXPECT_NE(script.find("Text(\"v=30 a\""), std::string::npos) << script;
  EXPECT_NE(script.find("0x123456)"), std::string::npos) << script;
  // Alignment 7: the position is the top-left corner, moved by (x, y).
  const std::string frame = frameOf(script);
  int left = 0, top = 0;
  ASSERT_EQ(std::sscanf(frame.c_str(), "%d %d", &left, &top), 2) << script;
  EXPECT_EQ(left, 45);
  EXPECT_EQ(top, 57);
  // The style itself stays as it was.
  EXPECT_STREQ(p.style.getText(), "v=&value& {dataSetName}");
  EXPECT_EQ(p.style.getLeftX(), 5);
  EXPECT_EQ(p.style.alignment(), 5);
  EXPECT_EQ(p.style.laidOutText(), nullptr);

  const std::string before = p.surface.script();
  p.layer->drawDataLabel(0, 1, nullptr, 40, 50, 7, -1, -1, 30);
  EXPECT_EQ(p.surface.script(), before);
}

TEST(LayerLabelsTest, DrawDataLabelUsesTheDefaultTemplate) {
  for (const int32_t method : {1, 4}) {
    PaintedLayer p;
    p.layer->setDataCombineMethod(method);
    p.layer->drawDataLabel(0, 1, &p.style, 0, 0, 5, -1, -1, 30);
    // One data set: 30 is all of its item.
    const char* expected = method == 4 ? "Text(\"100.00%\"" : "Text(\"30\"";
    EXPECT_NE(p.surface.script().find(expected), std::string::npos)
        << method << "\n" << p.surface.script();
  }
}

// The default template "{value}" reads as the same value written through
// the general field path ("&value&"), in every number form, the chart's
// separators included.
TEST(LayerLabelsTest, DefaultTemplateReadsAsTheGeneralFieldPath) {
  const double values[] = {30,        -0.0,     -1234.5678, 35.970459, 0.1 + 0.2, 123456789.125,
                           1e300,     1e-300,   -1e-7,      2.5e15,    HUGE_VAL,  -HUGE_VAL,
                           std::nan(""), MissingValue};
  for (const bool separators : {false, true}) {
    for (const double v : values) {
      std::string scripts[2];
      for (int k = 0; k < 2; ++k) {
        PaintedLayer p;
        if (separators) p.chart->setNumberFormat('{', '=', '&');
        p.style.setText(k == 0 ? "{value}" : "&value&");
        p.layer->drawDataLabel(0, 1, &p.style, 40, 50, 7, -1, -1, v);
        scripts[k] = p.surface.script();
      }
      EXPECT_EQ(scripts[0], scripts[1]) << v << " " << separators;
      if (v == 30 && !separators) {
        EXPECT_NE(scripts[0].find("Text(\"30\""), std::string::npos) << scripts[0];
      }
      if (v == -1234.5678 && separators) {
        EXPECT_NE(scripts[0].find("Text(\"&1{234=5678\""), std::string::npos) << scripts[0];
      }
    }
  }
}

TEST(LayerLabelsTest, DrawDataLabelSizeLimits) {
  // The size of the label as laid out, margins included.
  PaintedLayer measure;
  TextBoxImpl probe(measure.style);
  probe.setText("30");
  probe.layoutText(measure.surface.get());
  const int32_t w = probe.getWidth();
  const int32_t h = probe.getHeight();
  ASSERT_GT(w, 7);
  ASSERT_GT(h, 11);

  struct Case {
    int32_t maxHeight;
    int32_t maxWidth;
    bool painted;
  };
  const Case cases[] = {
      {-1, -1, true},
      {-1, w - 7, false},      // as wide as the limit plus the side margins
      {-1, w - 7 + 1, true},
      {h - 11, -1, true},      // as high as the limit plus the top and bottom margins
      {h - 11 - 1, -1, false},
      {0, -1, false},
      {-1, 0, false},
      {INT_MAX, INT_MAX, true},
  };
  for (const Case& k : cases) {
    PaintedLayer p;
    p.layer->drawDataLabel(0, 1, &p.style, 20, 20, 5, k.maxHeight, k.maxWidth, 30);
    EXPECT_EQ(p.surface.script().find("Text(\"30\"") != std::string::npos, k.painted)
        << k.maxHeight << " " << k.maxWidth;
  }
}

TEST(LayerLabelsTest, DrawDataLabelFarOffKeepsPositionsInRange) {
  PaintedLayer p;
  p.layer->drawDataLabel(0, 1, &p.style, INT_MAX, INT_MIN, 7, -1, -1, 30);
  // The text's corner: x clamped, y the top plus the top margin.
  const std::string corner = std::to_string(INT_MAX) + ", " + std::to_string(INT_MIN + 7 + 5) + ",";
  EXPECT_NE(p.surface.script().find(corner), std::string::npos) << p.surface.script();
}

// The distinct glyph stores the surface's recording references, and how many
// text records it holds.
struct GlyphUse {
  size_t stores = 0;
  size_t records = 0;
};

GlyphUse glyphUse(DrawArea* area) {
  auto* recording = static_cast<MetaDrawImpl*>(static_cast<DrawAreaImpl*>(area)->getMetaDraw());
  std::set<const void*> stores;
  GlyphUse use;
  for (const auto& entry : recording->objects()) {
    if (entry.kind != MetaDrawImpl::ObjectKind::Glyphs) continue;
    stores.insert(entry.object);
    ++use.records;
  }
  use.stores = stores.size();
  return use;
}

// Labels of one style that read the same are recorded from one laid-out
// text; each still gets its own text record at its own place, as if it had
// been painted alone, and a label of another style or with markup is laid
// out for itself.
TEST(LayerLabelsTest, LabelsOfAStyleThatReadTheSameShareTheirGlyphs) {
  struct Label {
    bool bigStyle;
    const char* templ;
    int32_t x, y;
    double value;
  };
  const Label labels[] = {
      {false, "{value}", 10, 10, 30}, {false, "{value}", 60, 40, 30},
      {false, "{value}", 20, 90, 31}, {true, "{value}", 10, 10, 30},
      {true, "{value}", 90, 120, 30}, {false, "<*color=FF0000*>{value}", 10, 150, 30},
      {false, "<*color=FF0000*>{value}", 50, 150, 30},
  };
  const auto styled = [](PaintedLayer& p, bool big, const char* templ) {
    if (big) {
      p.style.setFontSize(14, 0);
      p.style.setFontColor(0x00AA00);
    }
    p.style.setText(templ);
  };
  PaintedLayer all;
  PaintedLayer big;
  styled(big, true, "{value}");
  PaintedLayer markup;
  styled(markup, false, "<*color=FF0000*>{value}");
  all.style.setText("{value}");
  std::vector<std::string> alone;
  for (const Label& l : labels) {
    TextBoxImpl* style = l.bigStyle ? &big.style : l.templ[0] == '<' ? &markup.style : &all.style;
    all.layer->drawDataLabel(0, 1, style, l.x, l.y, 5, -1, -1, l.value);
    PaintedLayer one;
    styled(one, l.bigStyle, l.templ);
    one.layer->drawDataLabel(0, 1, &one.style, l.x, l.y, 5, -1, -1, l.value);
    const std::vector<std::string> texts = test::records(one.surface.script(), "Text(");
    ASSERT_EQ(texts.size(), 1u) << one.surface.script();
    alone.push_back(texts[0]);
  }
  EXPECT_EQ(test::records(all.surface.script(), "Text("), alone);
  const GlyphUse use = glyphUse(all.surface.get());
  EXPECT_EQ(use.records, 7u);
  // "30" and "31" of the first style, "30" of the big one, two with markup.
  EXPECT_EQ(use.stores, 5u);
}

// The labels of a painting share one label box: each starts from its own
// style as if it were painted alone, whatever the labels before it set
// (margins, size, position, alignment, the text and its laid-out form).
TEST(LayerLabelsTest, EachLabelStartsFromItsStyle) {
  const auto styled = [](TextBoxImpl& style, int kind) {
    style.setText("{value}");
    if (kind == 1) {
      style.setMargin2(-1, -1, -1, -1);
      style.setBackground(kOff, -1, 0);
      style.setFontSize(12, 0);
      style.setFontAngle(90, false);
    } else if (kind == 2) {
      style.setSize(40, 20);
      style.setText("n={value|2}");
    } else if (kind == 3) {
      style.setMargin2(-1, -1, -1, -1);
      style.setBackground(0xFFFF00, 0x000000, 3);
      style.setFontSize(16, 0);
    }
  };
  struct Label {
    int kind;
    int32_t x, y, alignment, maxHeight;
    double value;
  };
  const Label labels[] = {
      {0, 10, 10, 5, -1, 30},   {0, 40, 30, 7, -1, 30.25}, {1, 60, 40, 7, -1, 31},
      {0, 20, 90, 3, -1, MissingValue}, {2, 90, 20, 5, -1, 32}, {2, 60, 20, 1, -1, 32},
      {1, 30, 150, 5, 2, 33},   {0, 120, 120, 1, -1, 34},  {2, 50, 50, 9, -1, 35.5},
      {1, 70, 70, 5, -1, 36},   {3, 80, 90, 5, -1, 37},    {1, 80, 120, 5, -1, 38},
      {3, 10, 160, 7, -1, 39},
  };
  PaintedLayer all;
  TextBoxImpl styles[4];
  for (int k = 0; k < 4; ++k) {
    styles[k].assign(all.style);
    styled(styles[k], k);
  }
  std::string alone;
  for (const Label& l : labels) {
    all.layer->drawDataLabel(0, 1, &styles[l.kind], l.x, l.y, l.alignment, l.maxHeight, -1,
                             l.value);
    PaintedLayer one;
    styled(one.style, l.kind);
    one.layer->drawDataLabel(0, 1, &one.style, l.x, l.y, l.alignment, l.maxHeight, -1, l.value);
    alone += one.surface.script();
  }
  for (const char* kind : {"Text(", "RoundedRect("})
    EXPECT_EQ(test::records(all.surface.script(), kind), test::records(alone, kind)) << kind;
  // The fixed-size labels wrap in two lines; one label is too high.
  EXPECT_EQ(test::records(alone, "Text(").size(), 14u) << alone;
}

// Once as many texts are kept as the bound allows, a painting whose labels
// were shared at least half as often as there are texts starts afresh and
// goes on sharing; one whose labels all differed lays out the rest of its
// labels one by one.
TEST(LayerLabelsTest, SharingStopsWhenLabelsSeldomReadAlike) {
  constexpr auto kMax = static_cast<int32_t>(LayerImpl::LabelLayouts::kMaxTexts);
  for (const bool repeating : {true, false}) {
    PaintedLayer p;
    p.style.setText("{value}");
    const int32_t labels = repeating ? 2 * kMax : kMax;
    for (int32_t i = 0; i < labels; ++i)
      p.layer->drawDataLabel(0, 1, &p.style, 10, 10, 5, -1, -1, repeating ? i / 2 : i);
    for (int k = 0; k < 3; ++k) p.layer->drawDataLabel(0, 1, &p.style, 10, 10, 5, -1, -1, 5);
    const GlyphUse use = glyphUse(p.surface.get());
    EXPECT_EQ(use.records, static_cast<size_t>(labels) + 3) << repeating;
    // Repeating: the last label of the first texts, after the fresh start,
    // and one text for the three labels of 5. Otherwise one text a label.
    EXPECT_EQ(use.stores, static_cast<size_t>(kMax) + (repeating ? 2 : 3)) << repeating;
  }
}

// The first texts of a painting already tell whether its labels repeat:
// after as many labels as the probe takes, all different, the painting lays
// out the rest one by one (three labels of 5 make three texts); labels that
// repeat often enough by then (one in eight) go on sharing (one text).
TEST(LayerLabelsTest, SharingStopsEarlyWhenTheFirstLabelsAllDiffer) {
  constexpr auto kProbe = static_cast<int32_t>(LayerImpl::LabelLayouts::kProbeTexts);
  for (const bool repeating : {true, false}) {
    PaintedLayer p;
    p.style.setText("{value}");
    int32_t labels = 0;
    for (int32_t i = 0; i < kProbe; ++i, ++labels) {
      p.layer->drawDataLabel(0, 1, &p.style, 10, 10, 5, -1, -1, 1000 + i);
      if (repeating && i % 8 == 0) {
        p.layer->drawDataLabel(0, 1, &p.style, 10, 10, 5, -1, -1, 1000 + i);
        ++labels;
      }
    }
    for (int k = 0; k < 3; ++k) p.layer->drawDataLabel(0, 1, &p.style, 10, 10, 5, -1, -1, 5);
    const GlyphUse use = glyphUse(p.surface.get());
    EXPECT_EQ(use.records, static_cast<size_t>(labels) + 3) << repeating;
    EXPECT_EQ(use.stores, static_cast<size_t>(kProbe) + (repeating ? 1 : 3)) << repeating;
  }
}

// Painted with the chart, the labels keep the precedence of their styles
// (a custom label over the data set's style over the layer's), and once the
// chart is drawn the layer holds no laid-out text of them.
TEST(LayerLabelsTest, ChartLabelsKeepTheirStylesAndLeaveNothingBehind) {
  CXYChart* xy = CXYChart_create(300, 200, 0xFFFFFF, kOff, 0);
  CXYChart_setPlotArea(xy, 30, 10, 260, 170, 0xFFFFFF, -1, kOff, kOff, kOff);
  CBarLayer* bars = CXYChart_addBarLayer2(xy, 3, 0);
  CLayer* layer = BarLayer2Layer(bars);
  const double a[] = {37, 37, 37};
  CLayer_addDataSet(layer, a, 3, 0xC0C0C0, "a");
  CDataSet* b = CLayer_addDataSet(layer, a, 3, 0xA0A0A0, "b");
  CLayer_setDataLabelStyle(layer, "", 8, 0x123456, 0);
  CLayer_setDataLabelFormat(layer, "{value}");
  CDataSet_setDataLabelStyle(b, "", 11, 0xFF0000, 0);
  CLayer_addCustomDataLabel(layer, 0, 1, "{value}", "", 8, 0x0000FF, 0);
  auto* chart = dynamic_cast<XYChartImpl*>(xy);
  ASSERT_NE(chart, nullptr);
  chart->makeChart3();
  std::vector<std::string> colours;
  for (const std::string& r : test::records(test::script(chart), "Text(\"37\""))
    colours.push_back(r.substr(r.rfind(", ") + 2));
  const std::vector<std::string> expected = {"0x123456)", "0xff0000)", "0x0000ff)",
                                             "0xff0000)", "0x123456)", "0xff0000)"};
  EXPECT_EQ(colours, expected);
  auto* impl = dynamic_cast<LayerImpl*>(layer);
  ASSERT_NE(impl, nullptr);
  EXPECT_TRUE(impl->labelLayouts.texts.empty());
  CBaseChart_destroy(XYChart2BaseChart(xy));
}

// --- exported functions ------------------------------------------------------------

TEST(LayerLabelsTest, ExportedFunctionsReachTheLayer) {
  ChartHolder chart;
  TestLayer* layer = addTestLayer(chart.c);
  CLayer* h = layer;
  CLayer_setDataLabelFormat(h, "{x}");
  EXPECT_STREQ(layer->dataLabelStyle.getText(), "{x}");
  EXPECT_EQ(CLayer_setDataLabelStyle(h, "f", 9, 0x010203, 0), &layer->dataLabelStyle);
  EXPECT_EQ(layer->dataLabelStyle.fontColor(), 0x010203);
  CLayer_setAggregateLabelFormat(h, "{totalValue}");
  EXPECT_STREQ(layer->aggregateLabelStyle.getText(), "{totalValue}");
  EXPECT_EQ(CLayer_setAggregateLabelStyle(h, "f", 9, 0x040506, 0), &layer->aggregateLabelStyle);
  EXPECT_EQ(layer->aggregateLabelStyle.fontColor(), 0x040506);
  CTextBox* point = CLayer_addCustomDataLabel(h, 2, 3, "d", "", 8, 0, 0);
  CTextBox* aggregate = CLayer_addCustomAggregateLabel(h, 3, "a", "", 8, 0, 0);
  CTextBox* group = CLayer_addCustomGroupLabel(h, 1, 3, "g", "", 8, 0, 0);
  EXPECT_EQ(point, layer->customLabels.at({2, 3}).get());
  EXPECT_EQ(aggregate, layer->customLabels.at({-1, 3}).get());
  EXPECT_EQ(group, layer->customLabels.at({-3, 3}).get());
}

}  // namespace
}  // namespace zd
