// Pie chart: settings and their stored forms, data and fractions, sector
// geometry and explosion, default label texts, the image map, and the pie
// drawn and read back.
#include "charts/pie_chart_impl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "charts/chart_holder.h"
#include "chart/legend_box.h"
#include "support/png_reader.h"

namespace zd {
namespace {

using test::Holder;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Angles in the laid-out sectors are in radians, while the setters take degrees.
constexpr double kTwoPi = 6.28318530717958;
// The fully transparent colour: the tests expect it where a join line or a label background is not
// to be drawn.
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);

// The pie itself is not sized here. A test that does not call setPieSize gets a centre of (150,
// 100), whatever the chart size.
Holder<PieChartImpl> makePie(int32_t w = 400, int32_t h = 400) {
  return Holder<PieChartImpl>(static_cast<PieChartImpl*>(createPieChart(w, h, 0xFFFFFF, -1, 0)));
}

// The texts of the chart's text records, in drawing order.
std::vector<std::string> textsOf(PieChartImpl& pie) {
  // Reads the recording as it stands. Unlike textRecordsOf below, this helper does not render, so
  // the caller must have called makeChart3 first.
  std::istringstream in(test::kvgOf(&pie));
  std::vector<std::string> out;
  // The prefix is 6 characters long, and the text runs from there to the next quote. A label that
  // itself contains a quote would be cut short.
  for (std::string line; std::getline(in, line);)
    if (line.rfind("Text(\"", 0) == 0) out.push_back(line.substr(6, line.find('"', 6) - 6));
  return out;
}

// The labels may be fewer than the values; sectors without one read as an empty text. The vectors
// live until this call returns, so setData has valid arrays while it runs.
void setData(PieChartImpl& pie, std::vector<double> values, std::vector<const char*> labels = {}) {
  pie.setData(DoubleArray(static_cast<int32_t>(values.size()), values.data()),
              StringArray(static_cast<int32_t>(labels.size()), labels.data()));
}

// --- settings -------------------------------------------------------------------------

TEST(PieChart, DonutAndPieSizesOrderAndHoldTheirRadii) {
  auto pie = makePie();
  // The two radii are sorted, so the larger becomes the outer one whichever way round they are
  // given.
  pie->setDonutSize(200, 150, 40, 100);
  EXPECT_EQ(pie->settings().centerX, 200);
  EXPECT_EQ(pie->settings().centerY, 150);
  EXPECT_EQ(pie->settings().radius, 100);
  EXPECT_EQ(pie->settings().innerRadius, 40);
  // A radius of 0 is raised to 1, so the pie never has an empty outline. Setting a plain pie size
  // also closes the hole of the donut set before.
  pie->setPieSize(10, 10, 0);
  EXPECT_EQ(pie->settings().radius, 1);
  EXPECT_EQ(pie->settings().innerRadius, 0);
  pie->setDonutSize(0, 0, -5, -20);
  EXPECT_EQ(pie->settings().radius, 1);
  EXPECT_EQ(pie->settings().innerRadius, 0);
}

TEST(PieChart, Set3DDefaultsFollowTheDepthAndTheChartHeight) {
  auto pie = makePie(300, 400);
  // A depth of -1 takes a twentieth of the chart height, 400 / 20 = 20, and the angle then
  // defaults to 45 degrees. With an explicit depth of 0 the default angle is 0, which keeps the
  // pie flat.
  pie->set3D(-1, -1, false);
  EXPECT_EQ(pie->settings().depth, 20);
  EXPECT_EQ(pie->settings().angle3D, 45);
  pie->set3D(0, -1, true);
  EXPECT_EQ(pie->settings().depth, 0);
  EXPECT_EQ(pie->settings().angle3D, 0);
  EXPECT_TRUE(pie->settings().shadowMode);
  auto small = makePie(100, 10);
  // A twentieth of 10 is below 1, and the depth is held at 1 so that the pie still has a wall.
  small->set3D(-1, 30, false);
  EXPECT_EQ(small->settings().depth, 1);
  EXPECT_EQ(small->settings().angle3D, 30);
}

TEST(PieChart, NonFiniteAnglesAndDepthsAreIgnored) {
  auto pie = makePie();
  pie->set3D(12, 30, false);
  // A call with an unusable angle is dropped as a whole: the finite depth of 40 and the shadow
  // mode passed along with it must not take effect either.
  pie->set3D(40, kNaN, true);
  pie->set3D(40, kInf, true);
  EXPECT_EQ(pie->settings().depth, 12);
  EXPECT_EQ(pie->settings().angle3D, 30);
  EXPECT_FALSE(pie->settings().shadowMode);
  // The same array serves as a bad list at length 2 and as a good one at length 1, where the
  // infinite entry is not looked at.
  const double depths[2] = {5, kInf};
  pie->set3D2(DoubleArray(2, depths), 20, true);
  pie->set3D2(DoubleArray(1, depths), -kInf, true);
  EXPECT_TRUE(pie->settings().sectorDepths.empty());
  pie->set3D2(DoubleArray(1, depths), -1, true);
  ASSERT_EQ(pie->settings().sectorDepths.size(), 1u);
  EXPECT_EQ(pie->settings().angle3D, 45);
  EXPECT_EQ(pie->settings().depth, 12);  // the single depth stays

  pie->setStartAngle(40, true);
  pie->setStartAngle(kNaN, true);
  pie->setStartAngle(-kInf, false);
  EXPECT_EQ(pie->settings().startAngle, 40);
}

TEST(PieChart, StartAnglesAreStoredWithTheirDirection) {
  struct Case {
    double angle;
    bool clockwise;
    double stored;
  };
  // The range tells the direction: clockwise angles are stored from 0 to below 360, anticlockwise
  // ones from -360 to below 0. So 30 anticlockwise becomes 30 - 360 = -330. For -1e-20, adding 360
  // rounds to exactly 360, which has to be wrapped again to stay inside the range.
  const Case cases[] = {{-90, true, 270}, {30, false, -330}, {0, false, -360},
                        {720, true, 0},   {-1e-20, true, 0}, {-1e-20, false, -360}};
  for (const Case& c : cases) {
    auto pie = makePie();
    pie->setStartAngle(c.angle, c.clockwise);
    EXPECT_DOUBLE_EQ(pie->settings().startAngle, c.stored) << c.angle << " " << c.clockwise;
  }
}

TEST(PieChart, LabelPosSelectsTheLayout) {
  auto pie = makePie();
  // The bit 0x8000 selects the side layout, and the remaining bits carry the distance, here 30.
  // Without that bit the labels go around the pie.
  pie->setLabelPos(0x8000 | 30, -1);
  EXPECT_EQ(pie->settings().labelLayout, 0);
  EXPECT_EQ(pie->settings().labelPos, 30);
  EXPECT_EQ(pie->settings().joinLineColor, -1);
  pie->setLabelPos(12, 0x123456);
  EXPECT_EQ(pie->settings().labelLayout, 1);
  EXPECT_EQ(pie->settings().labelPos, 12);
  EXPECT_EQ(pie->settings().joinLineColor, 0x123456);
  // In these setters -1 means "leave as it is", so the join line colour chosen above survives and
  // setSectorStyle changes the edge colour alone.
  pie->setLineColor(-1, -1);
  EXPECT_EQ(pie->settings().joinLineColor, 0x123456);
  pie->setSectorStyle(-1, 0x00FF00, -1);
  EXPECT_EQ(pie->settings().edgeColor, 0x00FF00);
  EXPECT_EQ(pie->settings().edgeWidth, 1);
  EXPECT_EQ(pie->settings().shading, 0);
}

// --- data and fractions ---------------------------------------------------------------------

TEST(PieChart, NonFiniteValuesAreMissingAndKeepTheOthersFinite) {
  auto pie = makePie();
  setData(*pie, {kInf, 1, 3, -kInf, kNaN}, {"a", "b"});
  // Fractions are a separate step, and setData does not have to be followed by a full layout to
  // check them. The finite values sum to 4, so 1 and 3 become 0.25 and 0.75.
  pie->computeFractions();
  ASSERT_EQ(pie->sectorCount(), 5);
  const double expected[5] = {0, 0.25, 0.75, 0, 0};
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(pie->sectorAt(i).isMissing(), expected[i] == 0) << i;
    EXPECT_DOUBLE_EQ(pie->sectorAt(i).fraction, expected[i]) << i;
  }
  EXPECT_STREQ(pie->labelOf(pie->sectorAt(0)), "a");
  EXPECT_STREQ(pie->labelOf(pie->sectorAt(2)), "");
  EXPECT_EQ(pie->sectorAt(1).color, static_cast<int32_t>(0xFFFF0009u));
}

TEST(PieChart, AllZeroOrMissingDataShareThePieEvenly) {
  // A total of 0 cannot be divided by, so the sectors share the pie equally. In the second list
  // the missing values get their quarter too.
  for (const std::vector<double>& data : {std::vector<double>{0, 0, 0, 0}, {kNaN, kNaN, 0, 0}}) {
    auto pie = makePie();
    setData(*pie, data);
    pie->computeFractions();
    for (int32_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(pie->sectorAt(i).fraction, 0.25);
  }
}

TEST(PieChart, ValuesNearTheLargestDoubleKeepTheirProportions) {
  auto pie = makePie();
  // The plain sum, 3e308, overflows to infinity and would turn every fraction into 0. The values
  // have to be scaled down before they are added.
  setData(*pie, {1e308, 1e308, 1e308});
  pie->computeFractions();
  for (int32_t i = 0; i < 3; ++i) EXPECT_NEAR(pie->sectorAt(i).fraction, 1.0 / 3, 1e-12);
}

TEST(PieChart, SectorLookupIsNullOutsideTheSectors) {
  auto pie = makePie();
  setData(*pie, {1, 2, 3}, {"a"});
  // The lookup by index checks its range and answers null, whereas sectorAt returns a reference.
  // Tests use sectorAt with indexes they know to exist.
  EXPECT_EQ(pie->sector(-1), nullptr);
  EXPECT_EQ(pie->sector(3), nullptr);
  EXPECT_EQ(pie->sector(0), &pie->sectorAt(0));
  // Empty data removes the sectors, so an index that was valid before now yields null.
  pie->setData(DoubleArray(), StringArray());
  EXPECT_EQ(pie->sector(0), nullptr);
}

TEST(PieChart, NewDataMakesFreshSectorsInOneArrayWithTheirLabels) {
  auto pie = makePie();
  setData(*pie, {1, 2});
  // These two settings belong to the first data set. They are made so that the end of the test can
  // show that they do not carry over to new sectors with the same indexes.
  pie->sector(0)->setStyle(-1, 0x00FF00, -1);
  pie->sector(1)->setLabelFormat("{value}");
  // A text of 100 characters checks that long labels are stored whole next to null, empty and
  // short ones.
  const std::string longer(100, 'x');
  const char* labels[] = {"a", nullptr, "", longer.c_str()};
  setData(*pie, {1, 2, 3, 4, 5}, {labels[0], labels[1], labels[2], labels[3]});
  ASSERT_EQ(pie->sectorCount(), 5);
  // Sectors side by side: a pie of many holds no allocation per sector.
  for (int32_t i = 1; i < 5; ++i) EXPECT_EQ(&pie->sectorAt(i), &pie->sectorAt(0) + i) << i;
  const char* const expected[] = {"a", "", "", longer.c_str(), ""};
  for (int32_t i = 0; i < 5; ++i) EXPECT_STREQ(pie->labelOf(pie->sectorAt(i)), expected[i]) << i;
  // What was set on the sectors of the data before went with them.
  EXPECT_EQ(pie->sectorStyle(pie->sectorAt(0)).edgeColor, -1);
  EXPECT_EQ(pie->sectorAt(1).ownLabel(), nullptr);
}

// --- geometry --------------------------------------------------------------------------------

TEST(PieChart, ASingleSectorSpansJustUnderAWholeTurn) {
  auto pie = makePie();
  setData(*pie, {5});
  // The fractions must be computed before the sectors are laid out, as the angles are derived from
  // them. Tests that call layout or makeChart3 do not need these two steps.
  pie->computeFractions();
  pie->layoutSectors();
  EXPECT_EQ(pie->sectorAt(0).startAngle, 0);
  // The end stops 1e-9 short of the full turn, so the start and end of the sector remain two
  // different angles.
  EXPECT_DOUBLE_EQ(pie->sectorAt(0).endAngle, kTwoPi - 1e-9);
}

TEST(PieChart, AnAnticlockwisePieEndsItsFirstSectorAtTheStartAngle) {
  auto pie = makePie();
  setData(*pie, {1, 1, 2});
  pie->setStartAngle(30, false);
  pie->computeFractions();
  pie->layoutSectors();
  const double a30 = 30 * 3.14159265358979 / 180;
  EXPECT_NEAR(pie->sectorAt(0).endAngle, a30, 1e-12);
  // The first sector is a quarter of the pie and runs back from 30 to -60 degrees. Its start is
  // stored a whole turn higher, at 300 degrees, hence the added kTwoPi.
  EXPECT_NEAR(pie->sectorAt(0).startAngle, a30 - kTwoPi / 4 + kTwoPi, 1e-9);
  EXPECT_NEAR(pie->sectorAt(1).endAngle, pie->sectorAt(0).startAngle, 1e-9);
}

TEST(PieChart, ExplodeGroupsThatWouldBeTheWholePieDoNothing) {
  struct Case {
    int32_t first, last, distance;
  };
  // The first three cases are the plain whole pie, a group that wraps from sector 3 through 0 to
  // 2, and a distance of 0. The last one reaches beyond the sectors at both ends.
  const Case cases[] = {{0, 3, 10}, {3, 2, 10}, {1, 2, 0}, {-5, 99, 10}};
  for (const Case& c : cases) {
    auto pie = makePie();
    setData(*pie, {1, 2, 3, 4});
    pie->setExplodeGroup(c.first, c.last, c.distance);
    pie->computeFractions();
    pie->layoutSectors();
    for (int32_t i = 0; i < 4; ++i) {
      // (150, 100) is the default pie centre, so equality means that the sector was not moved.
      EXPECT_EQ(pie->sectorAt(i).centerX, 150) << c.first << "," << c.last << " sector " << i;
      EXPECT_EQ(pie->sectorAt(i).centerY, 100) << c.first << "," << c.last << " sector " << i;
    }
  }
}

TEST(PieChart, ExplodingEverySectorMovesEachAlongItsOwnMiddle) {
  auto pie = makePie();
  setData(*pie, {1, 1, 1, 1});
  // Index -1 addresses all sectors at once, but each is still pushed out along its own direction.
  pie->setExplode(-1, 10);
  pie->computeFractions();
  pie->layoutSectors();
  // Mid angles 45, 135, 225 and 315 degrees.
  const int32_t dx[4] = {7, 7, -7, -7};
  // A distance of 10 at 45 degrees is 10 * 0.707 = 7 pixels on either axis. Angles run clockwise
  // from 12 o'clock and y grows downwards, so the first sector moves right and up.
  const int32_t dy[4] = {-7, 7, 7, -7};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(pie->sectorAt(i).centerX, 150 + dx[i]) << i;
    EXPECT_EQ(pie->sectorAt(i).centerY, 100 + dy[i]) << i;
  }
}

TEST(PieChart, AGroupMovesAsOneAndTheDefaultDistanceIsAQuarterRadius) {
  auto pie = makePie();
  setData(*pie, {1, 1, 1, 1});
  pie->setPieSize(200, 200, 80);
  // Sectors 3 and 0 (across 12 o'clock) go up together by 80 / 4.
  pie->setExplodeGroup(3, 0, -1);
  pie->computeFractions();
  pie->layoutSectors();
  for (int32_t i : {3, 0}) {
    EXPECT_EQ(pie->sectorAt(i).centerX, 200) << i;
    EXPECT_EQ(pie->sectorAt(i).centerY, 180) << i;
  }
  EXPECT_EQ(pie->sectorAt(1).centerY, 200);
}

TEST(PieChart, AViewAngleOf60HalvesTheVerticalRadiusAndExplosion) {
  auto pie = makePie();
  setData(*pie, {1, 1});
  pie->setPieSize(200, 200, 80);
  pie->set3D(10, 60, false);
  pie->sector(1)->setExplode(20);  // its middle points straight down (180 degrees)
  pie->computeFractions();
  pie->layoutSectors();
  // The tilt scales the vertical radius by cos 60, so 80 becomes 40, while the horizontal one
  // stays. Sector 1 spans 180 to 360 degrees and moves straight left, so the tilt does not show in
  // its centre. The depth of 10 is not scaled.
  const SectorImpl& s = pie->sectorAt(1);
  EXPECT_EQ(s.rx, 80);
  EXPECT_EQ(s.ry, 40);
  EXPECT_EQ(s.centerX, 200 - 20);  // its middle is at 270: left
  EXPECT_EQ(s.centerY, 200);
  EXPECT_EQ(s.depthX, 0);
  EXPECT_EQ(s.depthY, -10);
}

TEST(PieChart, RadiiAndDistancesAtTheIntLimitsStayDrawable) {
  // The negative bound is -0x7FFFFFFF and not INT_MIN, so it can be negated without overflow.
  for (int32_t big : {0x7FFFFFFF, -0x7FFFFFFF}) {
    auto pie = makePie(200, 200);
    setData(*pie, {1, 2, 3}, {"a", "b", "c"});
    pie->setDonutSize(100, 100, 0x7FFFFFFF, 0x7FFFFFF0);
    pie->setExplode(0, big);
    pie->setExplodeGroup(1, 2, big);
    pie->set3D(big, 30, false);
    pie->setLabelPos(big, -1);
    // Rendering to an image goes through layout, so the sector centres checked below are the ones
    // actually used for drawing.
    const ByteBlock png = pie->makeChart2(0);
    EXPECT_GT(png.len, 0);
    for (int32_t i = 0; i < 3; ++i) {
      // The coordinate is widened before abs, because the absolute value of INT_MIN does not fit
      // 32 bits.
      EXPECT_LE(std::abs(static_cast<int64_t>(pie->sectorAt(i).centerX)), kCoordinateLimit);
      EXPECT_LE(std::abs(static_cast<int64_t>(pie->sectorAt(i).centerY)), kCoordinateLimit);
    }
  }
}

// --- labels, legend, image map ------------------------------------------------------------------

TEST(PieChart, DefaultLabelsAroundThePieShowNameAndShareOnTwoLines) {
  auto pie = makePie();
  setData(*pie, {1, 3}, {"A", "B"});
  pie->setPieSize(200, 200, 100);
  // Rendering replaces the unset defaults with final values. The checks that follow read settings
  // that were never assigned in this test.
  pie->makeChart3();
  EXPECT_EQ(pie->settings().labelPos, 10);
  EXPECT_EQ(pie->settings().joinLineColor, kNoColor);
  EXPECT_EQ(pie->labelStyle().backgroundColor(), kNoColor);
  EXPECT_EQ(pie->sectorStyle(pie->sectorAt(0)).edgeColor, static_cast<int32_t>(0xFFFF0007u));
  // Each line of a label is one text record.
  const std::vector<std::string> texts = textsOf(*pie);
  EXPECT_EQ(texts, (std::vector<std::string>{"A", "25.00%", "B", "75.00%"}));
}

TEST(PieChart, SideLabelsReadNameAndShareOnTheSectorColour) {
  auto pie = makePie();
  setData(*pie, {1, 3}, {"A", "B"});
  pie->setPieSize(200, 200, 100);
  // The join colour of -1 leaves the choice to the layout: with side labels it resolves to a
  // visible line, whereas labels around the pie get none by default.
  pie->setLabelPos(0x8000 | 30, -1);
  // Asking for its label style gives sector 1 a box of its own, which the side layout must then
  // leave without the automatic background.
  pie->sector(1)->setLabelStyle("", 9, 0x000000);
  pie->makeChart3();
  EXPECT_EQ(pie->settings().joinLineColor, static_cast<int32_t>(0xFFFF0001u));
  EXPECT_EQ(pie->labelStyleOf(pie->sectorAt(0)).backgroundColor(),
            static_cast<int32_t>(0xFFFF0007u));
  // A sector styled by the caller keeps its own box: no background.
  EXPECT_EQ(pie->labelStyleOf(pie->sectorAt(1)).backgroundColor(), kNoColor);
  // Right column at the pie's edge plus the gap.
  EXPECT_EQ(pie->sectorAt(0).placed.x, 200 + 100 + 30);
  // Side labels put the name and share on one line, so there is one text record per label here,
  // not two.
  EXPECT_EQ(textsOf(*pie)[0], "A (25.00%)");
}

TEST(PieChart, ASectorsLabelPosCanSwitchItAlone) {
  auto pie = makePie();
  setData(*pie, {1, 1, 1});
  // 0x8010 is the side-layout bit plus 16, so this sector uses the side layout at distance 16. Its
  // neighbour goes around the pie at distance 20.
  pie->sector(0)->setLabelPos(0x8010, -1);
  pie->sector(1)->setLabelPos(20, 0x00FF00);
  // The layout alone resolves the sector styles; nothing has to be painted to read them.
  pie->layout();
  const SectorStyle s0 = pie->sectorStyle(pie->sectorAt(0));
  const SectorStyle s1 = pie->sectorStyle(pie->sectorAt(1));
  EXPECT_EQ(s0.labelPos, 16);
  EXPECT_EQ(s0.labelLayout, 0);
  EXPECT_EQ(s1.labelPos, 20);
  EXPECT_EQ(s1.labelLayout, 1);
  EXPECT_EQ(s1.joinLineColor, 0x00FF00);
}

// The text records of the labels: the text, then the rest of the record
// (position and colour).
std::vector<std::string> textRecordsOf(PieChartImpl& pie) {
  // Renders before reading, so calling it again on the same chart paints the chart again.
  pie.makeChart3();
  std::istringstream in(test::kvgOf(&pie));
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("Text(", 0) == 0) out.push_back(line);
  return out;
}

// Returns the same chart at each call, so records from two of them can be compared exactly. The
// labels share one framed style and take two lines each.
Holder<PieChartImpl> sixSectors() {
  auto pie = makePie();
  setData(*pie, {5, 3, 8, 2, 6, 4}, {"a", "b", "c", "d", "e", "f"});
  pie->setPieSize(200, 200, 90);
  TextBox* style = pie->setLabelStyle("", 9, 0x000080);
  style->setBackground(0xFFFFCC, 0x000000, 0);
  return pie;
}

TEST(PieChart, SectorsNeverAskedForHoldNoStylingOrLabelBoxOfTheirOwn) {
  auto pie = sixSectors();
  // Colour and explosion are kept without creating separate settings, so sectors 1 and 2 are
  // expected to look like the untouched 0 and 5. The join line and the label format do create
  // them, and the format also creates a label box.
  pie->sector(1)->setColor(0xFF0000, -1, -1);
  pie->sector(2)->setExplode(10);
  pie->sector(3)->setJoinLine(0x00FF00, 2);
  pie->sector(4)->setLabelFormat("{value}");
  pie->makeChart3();
  for (int32_t i : {0, 1, 2, 5}) {
    EXPECT_FALSE(pie->sectorAt(i).holdsOwnSettings()) << i;
    EXPECT_EQ(pie->sectorAt(i).ownLabel(), nullptr) << i;
    // The style of a sector without settings of its own must come out as the chart's defaults.
    const SectorStyle st = pie->sectorStyle(pie->sectorAt(i));
    const SectorStyle& chart = pie->sectorDefaults();
    EXPECT_EQ(st.joinLineColor, chart.joinLineColor) << i;
    EXPECT_EQ(st.edgeColor, chart.edgeColor) << i;
  }
  EXPECT_EQ(pie->sectorStyle(pie->sectorAt(3)).joinLineColor, 0x00FF00);
  EXPECT_EQ(pie->sectorStyle(pie->sectorAt(3)).joinLineWidth, 2);
  EXPECT_NE(pie->sectorAt(4).ownLabel(), nullptr);
  EXPECT_TRUE(pie->sectorAt(3).holdsOwnSettings());
  EXPECT_TRUE(pie->sectorAt(4).holdsOwnSettings());
}

TEST(PieChart, ASectorsOwnLabelChangesThatLabelAloneAroundThePie) {
  auto plain = sixSectors();
  auto styled = sixSectors();
  styled->sector(2)->setLabelStyle("", 12, 0xFF0000)->setText("<*block*>X {value}");
  styled->sector(4)->setLabelFormat("{value} of e");
  // An edge colour belongs to the sector and not to its label, so the two label records of sector
  // 5 must stay the same.
  styled->sector(5)->setStyle(-1, 0x00FF00, 2);
  const std::vector<std::string> before = textRecordsOf(*plain);
  const std::vector<std::string> after = textRecordsOf(*styled);
  // Two lines a label, sectors in order; the styled ones have one line.
  ASSERT_EQ(before.size(), 12u);
  ASSERT_EQ(after.size(), 10u);
  // Pairs of record indexes, plain chart first. Sectors 2 and 4 shrink from two lines to one, so
  // later records move up: sector 3 goes from 6 and 7 to 5 and 6, and sector 5 from 10 and 11 to 8
  // and 9.
  const std::pair<size_t, size_t> same[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3},
                                            {6, 5}, {7, 6}, {10, 8}, {11, 9}};
  for (const auto& [b, a] : same) EXPECT_EQ(after[a], before[b]) << b;
  EXPECT_NE(after[4].find("\"X 8\""), std::string::npos) << after[4];
  EXPECT_NE(after[4].find("0xff0000"), std::string::npos) << after[4];
  EXPECT_NE(after[7].find("\"6 of e\""), std::string::npos) << after[7];
  // The format alone was set on sector 4, so its new box must still take the text colour of the
  // chart's label style. Sector 2 above has its own red.
  EXPECT_NE(after[7].find("0x000080"), std::string::npos) << after[7];
}

TEST(PieChart, AHiddenLastLabelLeavesTheOthersWhereTheyWere) {
  // The labels of sectors without a box of their own are painted through
  // one box; a last label that is not drawn must not change how the others
  // are placed inside their frames.
  auto shown = sixSectors();
  auto hidden = sixSectors();
  // A format of a single space hides the label, and here it is the label painted last.
  hidden->sector(5)->setLabelFormat(" ");
  std::vector<std::string> all = textRecordsOf(*shown);
  const std::vector<std::string> others = textRecordsOf(*hidden);
  // The last two records are the two lines of the hidden label; the rest must agree in position
  // and colour.
  all.resize(all.size() - 2);
  EXPECT_EQ(others, all);
}

TEST(PieChart, LaidOutLabelTextsAreDroppedOncePainted) {
  auto pie = sixSectors();
  pie->sector(3)->setLabelStyle("", 10, 0x000000);
  pie->layout();
  // Only a box of the sector's own keeps its laid-out text until painting;
  // the others are measured, and laid out again when painted.
  EXPECT_NE(pie->sectorAt(3).ownLabel()->laidOutText(), nullptr);
  for (int32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(pie->sectorAt(i).ownLabel() != nullptr, i == 3) << i;
    // The placed rectangle is kept for all sectors, also for those whose text was measured and
    // then let go.
    EXPECT_GT(pie->sectorAt(i).placed.width, 0) << i;
  }
  pie->makeChart3();
  // Label coordinates come from the stored placement, so they stay available after painting has
  // dropped the text.
  for (int32_t i = 0; i < 6; ++i) EXPECT_NE(pie->sector(i)->getLabelCoor(0, 0), nullptr) << i;
  EXPECT_EQ(pie->sectorAt(3).ownLabel()->laidOutText(), nullptr);
  // This renders the chart a second time. The dropped text of sector 3 has to be laid out afresh,
  // or its two records would be absent from the 12.
  EXPECT_EQ(textRecordsOf(*pie).size(), 12u);
}

TEST(PieChart, LegendListsPresentNamedSectorsInOrder) {
  auto pie = makePie();
  // The second sector is missing and the third has no name, so neither gets an entry. The legend
  // keeps A and D as entries 0 and 1, and asking for entry 2 gives null.
  setData(*pie, {1, kNaN, 2, 3}, {"A", "B", "", "D"});
  pie->addLegend(10, 10, true, "", 8);
  pie->layout();
  LegendBox* legend = pie->getLegend();
  ASSERT_NE(legend, nullptr);
  EXPECT_NE(legend->getImageCoor(0, 0, 0), nullptr);
  EXPECT_NE(legend->getImageCoor(1, 0, 0), nullptr);
  EXPECT_EQ(legend->getImageCoor(2, 0, 0), nullptr);
}

TEST(PieChart, ImageMapHasAnAreaPerSectorAndPerLabel) {
  auto pie = makePie();
  setData(*pie, {1, 3, kNaN}, {"A", "B", "C"});
  // The space hides B's label, so it must not leave a clickable area behind.
  pie->sector(1)->setLabelFormat(" ");
  pie->makeChart3();
  // The special link text {disable} turns the map off, and the result is then null, not an empty
  // string.
  EXPECT_EQ(pie->getHTMLImageMap("{disable}", "", "", 0, 0), nullptr);
  const std::string map = pie->getHTMLImageMap("x.html", "", "title='{label}'", 0, 0);
  size_t areas = 0;
  // The search continues one character after the last hit, so it advances each time and counts
  // every area once.
  for (size_t p = map.find("<area"); p != std::string::npos; p = map.find("<area", p + 1)) ++areas;
  EXPECT_EQ(areas, 3u) << map;  // sector A and its label, sector B (label " ")
  EXPECT_NE(map.find("sector=0"), std::string::npos) << map;
  EXPECT_NE(map.find("label=A"), std::string::npos) << map;
  EXPECT_NE(map.find("percent=25.00"), std::string::npos) << map;
  EXPECT_NE(map.find("title=\"B\""), std::string::npos) << map;
  EXPECT_EQ(map.find("label=C"), std::string::npos) << map;
}

TEST(PieChart, SectorImageCoorCoversADonutsHoleAndReusesItsBuffer) {
  auto pie = makePie();
  setData(*pie, {1, 1, kNaN});
  pie->setDonutSize(200, 200, 100, 60);
  pie->layout();
  Sector* s = pie->sector(0);
  const char* first = s->getImageCoor(0, 0);
  ASSERT_NE(first, nullptr);
  // The text is copied before the next call, because that call writes into the same buffer and
  // would change what this pointer shows.
  const std::string text = first;
  // The polygon ends at the centre, inside the hole.
  EXPECT_NE(text.find(",200,200\""), std::string::npos) << text;
  // The same address comes back even with a different offset, so a caller must not hold two
  // results of one sector at once.
  EXPECT_EQ(s->getImageCoor(5, 5), first);
  // A missing sector is not drawn and has neither an area nor a label to report.
  EXPECT_EQ(pie->sector(2)->getImageCoor(0, 0), nullptr);
  EXPECT_EQ(pie->sector(2)->getLabelCoor(0, 0), nullptr);
}

// --- drawn and read back ---------------------------------------------------------------------

TEST(PieChart, AFlatPieFillsEachHalfWithItsSectorsColour) {
  auto pie = makePie(200, 200);
  setData(*pie, {1, 1});
  pie->setPieSize(100, 100, 80);
  // Labels are hidden so that no text or frame can cover a probed pixel.
  pie->setLabelFormat(" ");
  pie->sector(0)->setColor(0xFF0000, -1, -1);
  pie->sector(1)->setColor(0x0000FF, -1, -1);
  // Sector 0 runs clockwise from 12 to 6 o'clock and so fills the right half. Both probes are 50
  // pixels from the centre, inside the radius of 80.
  EXPECT_EQ(test::rgbAt(pie.get(), 150, 100), 0xFF0000u);
  EXPECT_EQ(test::rgbAt(pie.get(), 50, 100), 0x0000FFu);
  EXPECT_EQ(test::rgbAt(pie.get(), 100, 10), 0xFFFFFFu);  // outside the radius
}

TEST(PieChart, A3DPieShowsItsWallBelowTheTopFace) {
  auto pie = makePie(200, 200);
  setData(*pie, {1, 1});
  pie->setPieSize(100, 90, 80);
  pie->set3D(20, 45, false);
  pie->setLabelFormat(" ");
  // Both halves get the same colour because the probes lie at x 100, right on the border between
  // the sectors.
  pie->sector(0)->setColor(0xFF0000, -1, -1);
  pie->sector(1)->setColor(0xFF0000, -1, -1);
  // The tilt turns 80 into 80 * 0.707, cut to 56, so the top face ends at y 90 + 56 = 146 and the
  // wall of depth 20 at 166. The probes at 156 and 171 therefore fall on the wall and just below
  // the pie.
  const int32_t ry = static_cast<int32_t>(80 * std::cos(45 * 3.14159265358979 / 180));
  EXPECT_EQ(test::rgbAt(pie.get(), 100, 90 + ry / 2), 0xFF0000u);
  // Under the front rim the wall: red, darker than the face.
  const uint32_t wall = test::rgbAt(pie.get(), 100, 90 + ry + 10);
  EXPECT_NE(wall, 0xFFFFFFu);
  // Shading lowers the red part without adding green or blue, which tells the wall from the
  // background and from a blended edge.
  EXPECT_EQ(wall & 0x00FFFF, 0u);
  EXPECT_LT(wall >> 16, 0xFFu);
  EXPECT_EQ(test::rgbAt(pie.get(), 100, 90 + ry + 25), 0xFFFFFFu);
}

}  // namespace
}  // namespace zd
