// Angular axis: scales and their bounds, label prefixes and spokes, the
// mapping of values to angles, label placement round the rim, polygon zones
// and the ring image map.
#include "charts/angular_axis_impl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "charts/chart_holder.h"
#include "charts/polar_chart_impl.h"

namespace zd {
namespace {

using test::Holder;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

Holder<PolarChartImpl> makePolar(int32_t w = 200, int32_t h = 200) {
  return Holder<PolarChartImpl>(
      static_cast<PolarChartImpl*>(createPolarChart(w, h, 0xFFFFFF, -1, 0)));
}

std::vector<double> values(DoubleArray a) { return {a.begin(), a.end()}; }

// Each search resumes one character past the last hit, so overlapping matches count too: "aa" is
// found twice in "aaa". An empty search text would give the length plus one.
size_t countOf(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(AngularAxis, LinearScaleMakesMajorLabelsAndMinorTicks) {
  auto chart = makePolar();
  AngularAxisImpl& axis = chart->angular();
  // Steps of 30 put labels at 0, 30 and so on up to 330. The end, 360, gets none because it falls
  // on the same spot of the circle as 0, hence 12 labels and not 13.
  axis.setLinearScale(0, 360, 30, 0);
  std::vector<double> expected;
  for (int i = 0; i < 12; ++i) expected.push_back(30.0 * i);
  EXPECT_EQ(values(axis.getLabelValues(false, false)), expected);
  EXPECT_EQ(axis.labelMap().size(), 12u);
  EXPECT_STREQ(axis.getLabelText(330), "^");

  axis.setLinearScale(0, 360, 30, 10);
  // 360 / 10 makes 36 entries: the 12 major ones as before and 24 minor ones between them. A minor
  // tick is stored as the bare text "-", whose prefix takes away the spoke, so getLabelValues
  // still returns just the majors.
  EXPECT_EQ(axis.labelMap().size(), 36u);
  EXPECT_STREQ(axis.getLabelText(10), "-");
  EXPECT_STREQ(axis.getLabelText(20), "-");
  EXPECT_EQ(values(axis.getLabelValues(false, false)), expected);
}

TEST(AngularAxis, LinearScaleStepsBelowTheDoubleSpacingStillEndAndAreBounded) {
  auto chart = makePolar();
  AngularAxisImpl& axis = chart->angular();
  // A step far below the spacing of doubles near 1e17 used to stop moving.
  axis.setLinearScale(1e17, 1e17 + 1e6, 1e-3, 1e-4);
  EXPECT_LE(axis.labelMap().size(), 10000u);
  EXPECT_GT(axis.labelMap().size(), 0u);
  // Tiny steps on a normal scale: held by the span/2000 floor and the cap.
  axis.setLinearScale(0, 360, 1e-300, 1e-300);
  EXPECT_LE(axis.labelMap().size(), 10000u);
  // The floor raises the major step to 360 / 2000 = 0.18, which gives 2000 labels with the end
  // left out.
  EXPECT_EQ(axis.getLabelValues(false, false).size(), 2000);
}

TEST(AngularAxis, ScalesWithEqualOrNonFiniteEndsOrStepsAreRefused) {
  auto chart = makePolar();
  AngularAxisImpl& axis = chart->angular();
  // This accepted scale puts labels at 0, 25, 50 and 75. Each refused call below has to leave its
  // ends and these four labels as they are.
  axis.setLinearScale(0, 100, 25, 0);
  // The last row has finite ends, but their difference, 2e308, exceeds the largest double and
  // becomes infinite, so checking the ends alone would let it through.
  const struct {
    double lo, hi, major, minor;
  } cases[] = {{5, 5, 1, 0},        {kNaN, 10, 1, 0}, {0, kInf, 1, 0},
               {0, 10, kNaN, 0},    {0, 10, kInf, 0}, {0, 10, 1, kNaN},
               {-1e308, 1e308, 1, 0}};
  for (const auto& c : cases) {
    axis.setLinearScale(c.lo, c.hi, c.major, c.minor);
    EXPECT_EQ(axis.minimum(), 0);
    EXPECT_EQ(axis.maximum(), 100);
    EXPECT_EQ(axis.labelMap().size(), 4u);
  }
  const char* labels[] = {"a", "b"};
  axis.setLinearScale2(7, 7, StringArray(2, labels));
  EXPECT_EQ(axis.maximum(), 100);
  EXPECT_DOUBLE_EQ(axis.valueToAngle(50), 180);
  // A zero major step moves only the ends.
  axis.setLinearScale(0, 200, 0, 0);
  EXPECT_EQ(axis.maximum(), 200);
  EXPECT_EQ(axis.labelMap().size(), 4u);
}

TEST(AngularAxis, ValueToAngleFollowsStartAndDirection) {
  auto chart = makePolar();
  AngularAxisImpl& axis = chart->angular();
  // A new axis runs from 0 to 360, so values equal degrees until a scale is set. Results are
  // wrapped into one turn: 360 becomes 0 and -90 becomes 270.
  EXPECT_DOUBLE_EQ(axis.valueToAngle(90), 90);
  EXPECT_DOUBLE_EQ(axis.valueToAngle(360), 0);
  EXPECT_DOUBLE_EQ(axis.valueToAngle(-90), 270);
  chart->setStartAngle(90, false);
  EXPECT_DOUBLE_EQ(axis.valueToAngle(0), 90);
  EXPECT_DOUBLE_EQ(axis.valueToAngle(90), 0);
  EXPECT_TRUE(axis.isReversed());
  EXPECT_TRUE(std::isnan(axis.valueToAngle(kInf)));
  const char* four[] = {"N", "E", "S", "W"};
  // The start and direction persist on the chart, so they are put back before the label angles are
  // checked. Four labels make a scale of 0 to 4 with entries at 0 to 3, a quarter turn apart.
  chart->setStartAngle(0, true);
  axis.setLabels(StringArray(4, four));
  std::vector<double> angles;
  for (const double v : values(axis.getLabelValues(false, false)))
    angles.push_back(axis.valueToAngle(v));
  EXPECT_EQ(angles, (std::vector<double>{0, 90, 180, 270}));
}

TEST(AngularAxis, LabelPrefixesDecideTextSpokeAndVisibility) {
  auto chart = makePolar();
  AngularAxisImpl& axis = chart->angular();
  // One leading "~" or "-" is stripped and drops the spoke. A "~" after it hides the text as well,
  // though getLabel still returns it; "~~" also keeps the label off the rim list while "-~" does
  // not. A backslash makes a following "~" or "-" ordinary text, but before another letter it
  // stays as it is.
  const struct {
    const char* raw;
    const char* shown;
    const char* revealed;
    bool spoke;
    bool listed;  // among the labels drawn round the rim
  } cases[] = {
      {"word", "word", "word", true, true},
      {"~word", "word", "word", false, true},
      {"-word", "word", "word", false, true},
      {"~~word", "", "word", false, false},
      {"-~word", "", "word", false, true},
      {"\\~word", "~word", "~word", true, true},
      {"\\-word", "-word", "-word", true, true},
      {"~\\~word", "~word", "~word", false, true},
      {"~\\xword", "\\xword", "\\xword", false, true},
      {"^", "7", "7", true, true},
      {"", "", "", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    // Zero steps add no labels of their own, so the one added at 7 is the only candidate and a
    // list size of 1 means that it is included.
    axis.setLinearScale(0, 360, 0, 0);
    axis.addLabel(7, c.raw);
    EXPECT_EQ(axis.formatLabelText(c.raw, false, 7), c.shown);
    EXPECT_STREQ(axis.getLabel(7), c.revealed);
    EXPECT_EQ(axis.getLabelValues(false, false).size() == 1, c.spoke);
    EXPECT_EQ(axis.getAllLabelValues().size() == 1, c.listed);
    // Empty text leaves neither a spoke nor a listed label, as the last row shows, so the next row
    // starts with both lists empty.
    axis.addLabel(7, "");
  }
}

TEST(AngularAxis, SetLabels2FormatsValuesAndEscapesMinus) {
  auto chart = makePolar();
  AngularAxisImpl& axis = chart->angular();
  const double v[] = {-5, MissingValue, 2.5};
  axis.setLabels2(DoubleArray(3, v), "{value}");
  // Without the backslash the minus of "-5" would be read as a prefix: the text would show as 5
  // and lose its spoke.
  EXPECT_STREQ(axis.getLabelText(0), "\\-5");
  EXPECT_STREQ(axis.getLabelText(1), "");
  EXPECT_STREQ(axis.getLabelText(2), "2.5");
  EXPECT_EQ(axis.maximum(), 3);
  EXPECT_EQ(axis.getLabelValues(false, false).size(), 2);
}

TEST(AngularAxis, LabelsAreAnchoredByTheirSideNearestTheCircle) {
  auto chart = makePolar();
  chart->setPlotArea(100, 100, 60, -1, -1, 1);
  AngularAxisImpl& axis = chart->angular();
  axis.addLabel(90, "E");
  axis.addLabel(180, "S");
  axis.addLabel(357, "N");
  axis.setLabelGap(10);
  chart->makeChart3();
  const auto& areas = axis.labelAreas();
  ASSERT_EQ(areas.size(), 3u);
  // Each upright label keeps its rectangle: left, top, right, bottom.
  for (const auto& [value, area] : areas) {
    ASSERT_EQ(area.count, 4) << value;
    EXPECT_GT(area.coords[2], area.coords[0]) << value;
    EXPECT_GT(area.coords[3], area.coords[1]) << value;
  }
  // 90 degrees: middle-left at (170, 100); 180: top-centre at (100, 170);
  // 357: bottom-centre near (96, 30).
  const auto* e = axis.labelArea(90);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->alignment, 4);
  EXPECT_EQ(e->coords[0], 170);
  EXPECT_NEAR((e->coords[1] + e->coords[3] + 1) / 2.0, 100, 1);
  const auto* s = axis.labelArea(180);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->alignment, 8);
  EXPECT_EQ(s->coords[1], 170);
  EXPECT_NEAR((s->coords[0] + s->coords[2] + 1) / 2.0, 100, 1);
  const auto* n = axis.labelArea(357);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->alignment, 2);
  // The anchor y is trunc(100 - 70 cos 357) = 30, the box's last row.
  EXPECT_EQ(n->coords[3], 30);
  EXPECT_NEAR((n->coords[0] + n->coords[2] + 1) / 2.0, 96, 1);
  // The labels' image map has one area per drawn label.
  const std::string map = axis.getHTMLImageMap("u", "", "", 0, 0);
  EXPECT_EQ(countOf(map, "<area "), 3u);
}

// Each label's area is the outline of a box of the label style holding its
// text at its anchor, for upright, turned and framed labels, whose margins
// the frame and the angle decide.
TEST(AngularAxis, LabelAreasAreTheOutlinesOfTheirBoxes) {
  struct Case {
    double angle;
    int32_t bgColor;
    int32_t effect;  // a border width, or with 0x1000 the roomy margins of a frame
  };
  for (const Case c : {Case{0, -1, 0}, Case{30, -1, 0}, Case{90, 0xFFFF00, 1}, Case{200, -1, 0},
                       Case{350, 0xFFFF00, 0x1002}, Case{45, 0xFFFF00, -2},
                       Case{0, 0xFFFF00, 0x1000}}) {
    auto chart = makePolar();
    chart->setPlotArea(100, 100, 60, -1, -1, 1);
    AngularAxisImpl& axis = chart->angular();
    const char* labels[] = {"N", "East", "S", "Wx y"};
    axis.setLabels(StringArray(4, labels));
    axis.setLabelStyle("", 10, 0x000000, c.angle)->setBackground(c.bgColor, -1, c.effect);
    chart->makeChart3();
    ASSERT_EQ(axis.labelAreas().size(), 4u) << c.angle;
    for (const auto& [v, area] : axis.labelAreas()) {
      // The anchor: the label gap (10) beyond the rim, in the label's whole
      // degree direction.
      const double t = axis.getRoundedAngle(v) * 3.14159265358979 / 180;
      // The expected box copies the axis's own label style, so font, frame and rotation agree and
      // the placing is what gets compared. The alignment is taken from the area itself, so this
      // test does not check that choice.
      TextBoxImpl2 box(axis.labelStyle());
      box.setText(axis.getLabel(v));
      box.setAlignment(area.alignment);
      box.setPos(static_cast<int32_t>(100 + 70 * std::sin(t)),
                 static_cast<int32_t>(100 - 70 * std::cos(t)));
      int32_t coords[8] = {};
      ASSERT_EQ(area.count, box.getOutline(coords)) << c.angle << " " << v;
      for (int32_t k = 0; k < area.count; ++k)
        EXPECT_EQ(area.coords[k], coords[k]) << c.angle << " " << v << " " << k;
    }
  }
}

TEST(AngularAxis, NoLabelsDrawnWithTransparentFont) {
  auto chart = makePolar();
  AngularAxisImpl& axis = chart->angular();
  // This gives four labels at 0, 90, 180 and 270, so an empty area list comes from the font colour
  // and not from a bare axis.
  axis.setLinearScale(0, 360, 90, 0);
  axis.setLabelStyle("", 10, static_cast<int32_t>(0xFF000000u), 0);
  chart->makeChart3();
  EXPECT_TRUE(axis.labelAreas().empty());
  EXPECT_STREQ(axis.getHTMLImageMap("u", "", "", 0, 0), "");
}

TEST(AngularAxis, RingImageMapCarriesSegmentMiddlesAndIsBounded) {
  auto chart = makePolar();
  AngularAxisImpl& axis = chart->angular();
  // Twelve segments of 30 degrees have their middles at 15, 45 and on to 345. The quote searched
  // for after the number keeps 15 from matching a longer one such as 15.5.
  const std::string map = axis.getAxisImageMap(12, 10, "u", "v={value}", "", 0, 0);
  EXPECT_EQ(countOf(map, "<area "), 12u);
  for (int v = 15; v < 360; v += 30)
    EXPECT_NE(map.find("u?v=" + std::to_string(v) + "\""), std::string::npos) << v;
  // The segment count is held between 2 and 3600, so a request for one yields two and a huge one
  // stops at a tenth of a degree each.
  EXPECT_EQ(countOf(axis.getAxisImageMap(1, 10, "u", "", "", 0, 0), "<area "), 2u);
  EXPECT_EQ(countOf(axis.getAxisImageMap(1000000000, 10, "u", "", "", 0, 0), "<area "), 3600u);
  // A huge ring width: still areas, no overflow.
  const std::string wide = axis.getAxisImageMap(4, 2147483647, "u", "", "", 0, 0);
  EXPECT_EQ(countOf(wide, "<area "), 4u);
  EXPECT_EQ(axis.getAxisImageMap(4, 10, "{disable}", "", "", 0, 0), nullptr);
}

TEST(AngularAxis, ManyLabelsAndAHugeGapDrawABoundedChart) {
  auto chart = makePolar(300, 300);
  AngularAxisImpl& axis = chart->angular();
  std::vector<std::string> texts(100000, "x");
  std::vector<const char*> labels;
  for (const auto& t : texts) labels.push_back(t.c_str());
  axis.setLabels(StringArray(static_cast<int32_t>(labels.size()), labels.data()));
  axis.setLabelGap(2147483647);
  const double r[] = {1, 2, 3};
  chart->addLineLayer(DoubleArray(3, r), -1, "a");
  ASSERT_NE(chart->makeChart3(), nullptr);
  // Labels given as a list are not held to the 10000 that limits a linear scale: each one gets an
  // area even when the gap puts it far outside the chart.
  EXPECT_EQ(axis.labelAreas().size(), 100000u);
}

}  // namespace
}  // namespace zd
