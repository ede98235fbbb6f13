// Pie labels: the stacking of a side column against its bounds, placement
// inside the sectors, the order of the columns, and the join lines.
#include "charts/pie_labels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "charts/chart_holder.h"
#include "charts/pie_chart_impl.h"

namespace zd {
namespace {

using test::Holder;

std::vector<ColumnLabel> column(std::vector<int64_t> tops, int64_t height) {
  std::vector<ColumnLabel> out;
  for (int64_t y : tops) out.push_back({y, height, 0});
  return out;
}

void expectNoOverlap(const std::vector<ColumnLabel>& c) {
  for (size_t i = 1; i < c.size(); ++i)
    EXPECT_LE(c[i - 1].y + c[i - 1].h, c[i].y) << "labels " << i - 1 << " and " << i;
}

TEST(PieLabels, TheFirstLabelIsKeptInsideTheBounds) {
  struct Case {
    int64_t y, top, bottom, expected;
  };
  const Case cases[] = {{-5, 0, 100, 0}, {95, 0, 100, 90}, {40, 0, 100, 40}, {5, 10, 12, 10}};
  for (const Case& c : cases) {
    std::vector<ColumnLabel> one = column({c.y}, 10);
    stackLabelColumn(one, c.top, c.bottom);
    EXPECT_EQ(one[0].y, c.expected) << c.y;
    EXPECT_EQ(one[0].shift, c.expected - c.y) << c.y;
  }
}

TEST(PieLabels, OverlappingLabelsShareTheMove) {
  std::vector<ColumnLabel> two = column({50, 54}, 10);
  stackLabelColumn(two, 0, 200);
  expectNoOverlap(two);
  // An overlap of 6: the upper label goes up by 3, the lower down by 3.
  EXPECT_EQ(two[0].y, 47);
  EXPECT_EQ(two[1].y, 57);
  EXPECT_EQ(two[0].shift, -3);
  EXPECT_EQ(two[1].shift, 3);
}

TEST(PieLabels, AColumnTallerThanItsBoundsStopsAtTheTopAndRunsPastTheBottom) {
  std::vector<ColumnLabel> labels = column({30, 30, 30, 30, 30, 30}, 10);
  stackLabelColumn(labels, 20, 60);
  expectNoOverlap(labels);
  EXPECT_EQ(labels[0].y, 20);
  EXPECT_GT(labels.back().y + labels.back().h, 60);
}

TEST(PieLabels, ALabelPastTheBottomPushesTheOnesAbove) {
  std::vector<ColumnLabel> labels = column({10, 70, 85}, 10);
  stackLabelColumn(labels, 0, 90);
  expectNoOverlap(labels);
  EXPECT_EQ(labels[2].y + labels[2].h, 90);
  EXPECT_GE(labels[0].y, 0);
}

TEST(PieLabels, AHundredThousandLabelsStackWithoutRecursion) {
  std::vector<ColumnLabel> labels(100000, ColumnLabel{500, 12, 0});
  stackLabelColumn(labels, 0, 1000);
  expectNoOverlap(labels);
  EXPECT_EQ(labels[0].y, 0);
}

Holder<PieChartImpl> pieWith(std::vector<double> values) {
  Holder<PieChartImpl> pie(static_cast<PieChartImpl*>(createPieChart(400, 400, 0xFFFFFF, -1, 0)));
  std::vector<const char*> names;
  static const char* const kNames[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
  for (size_t i = 0; i < values.size(); ++i) names.push_back(kNames[i % 10]);
  pie->setData(DoubleArray(static_cast<int32_t>(values.size()), values.data()),
               StringArray(static_cast<int32_t>(names.size()), names.data()));
  pie->setPieSize(200, 200, 100);
  return pie;
}

std::vector<std::string> lines(PieChartImpl& pie) {
  std::istringstream in(test::kvgOf(&pie));
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("Line(", 0) == 0) out.push_back(line);
  return out;
}

TEST(PieLabels, ANegativePositionCentresTheLabelInItsSectorWithoutJoinLine) {
  auto pie = pieWith({1, 1});
  pie->setLabelLayout(1, -30, -1, -1);
  pie->makeChart3();
  SectorImpl& s = pie->sectorAt(0);
  EXPECT_FALSE(s.hasJoinPoint);
  EXPECT_EQ(s.placed.alignment, 5);
  // Anchored 70 pixels out along 3 o'clock, and the box centred on it.
  const int32_t cx = s.placed.x + s.placed.width / 2;
  EXPECT_NEAR(cx, 270, 1);
  EXPECT_EQ(s.labelShift, 0);
  EXPECT_TRUE(lines(*pie).empty());
}

TEST(PieLabels, SideColumnsRunTopToBottomEitherWayRound) {
  for (bool clockwise : {true, false}) {
    auto pie = pieWith({1, 1, 1, 1, 1, 1, 1, 1});
    pie->setStartAngle(0, clockwise);
    pie->setLabelPos(0x8000 | 20, -1);
    pie->makeChart3();
    std::vector<SectorImpl*> right;
    std::vector<SectorImpl*> left;
    for (int32_t i = 0; i < 8; ++i) {
      SectorImpl& s = pie->sectorAt(i);
      (s.midAngle() <= 3.14159265358979 ? right : left).push_back(&s);
    }
    ASSERT_EQ(right.size(), 4u);
    for (SectorImpl* s : right) EXPECT_EQ(s->placed.x, 200 + 100 + 20);
    for (SectorImpl* s : left) EXPECT_EQ(s->placed.x + s->placed.width, 200 - 100 - 20);
    // Whatever the direction, a label nearer 12 o'clock on either side lies
    // higher.
    for (const auto* side : {&right, &left})
      for (SectorImpl* a : *side)
        for (SectorImpl* b : *side)
          if (std::cos(a->midAngle()) > std::cos(b->midAngle()) + 1e-6) {
            EXPECT_LT(a->placed.y, b->placed.y) << clockwise;
          }
  }
}

TEST(PieLabels, SideJoinLinesRunLevelNearTheElbowAndSlantFurtherOff) {
  // Two tiny sectors side by side at 3 o'clock: their labels are pushed
  // apart well beyond a quarter of their height, so each gets a slant; a
  // label alone at 9 o'clock gets a level run.
  auto pie = pieWith({1, 1, 98});
  pie->setStartAngle(89, true);
  pie->setLabelPos(0x8000 | 30, 0x000000);
  pie->makeChart3();
  const std::vector<std::string> all = lines(*pie);
  // Rim to elbow, elbow along, a slant, into the label for each small
  // sector; rim to elbow, along, into the label for the big one.
  size_t slanted = 0;
  for (const std::string& l : all) {
    double x1, y1, x2, y2;
    ASSERT_EQ(std::sscanf(l.c_str(), "Line(%lf, %lf, %lf, %lf", &x1, &y1, &x2, &y2), 4) << l;
    if (x1 != x2 && y1 != y2 && std::fabs(std::fabs(x2 - x1) - std::fabs(y2 - y1)) < 1) ++slanted;
  }
  EXPECT_GE(slanted, 1u);
  const SectorImpl& big = pie->sectorAt(2);
  EXPECT_EQ(big.labelShift, 0);
  EXPECT_NE(pie->sectorAt(0).labelShift, 0);
  EXPECT_GE(all.size(), 7u);
}

TEST(PieLabels, TenThousandSectorsWithSideLabelsLayOut) {
  std::vector<double> values(10000);
  for (size_t i = 0; i < values.size(); ++i) values[i] = 1 + static_cast<double>(i % 7);
  auto pie = pieWith(values);
  pie->setLabelPos(0x8000 | 20, -1);
  pie->setLabelFormat("{sector}");
  pie->layout();
  int64_t lastTop = -1;
  for (int32_t i = 0; i < pie->sectorCount(); ++i)
    if (pie->sectorAt(i).midAngle() <= 3.14159265358979 && pie->sectorAt(i).placed.y == 0)
      lastTop = i;
  EXPECT_GE(lastTop, 0);  // the right column is pushed against the top bound
}

}  // namespace
}  // namespace zd
