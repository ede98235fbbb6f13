// Sector faces: which faces a pie is built from, their depth values, the
// painting order under its strict key, split faces, and the bevel shading.
#include "charts/sector_surfaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "charts/chart_holder.h"
#include "charts/pie_chart_impl.h"

namespace zd {
namespace {

using test::Holder;

constexpr double kPi = 3.14159265358979;
constexpr double kTwoPi = 6.28318530717958;

// A laid-out pie with the given values; 3D when depth is not 0.
Holder<PieChartImpl> laidOutPie(std::vector<double> values, int32_t depth = 0,
                                 int32_t color = -1) {
  Holder<PieChartImpl> pie(static_cast<PieChartImpl*>(createPieChart(300, 300, 0xFFFFFF, -1, 0)));
  pie->setData(DoubleArray(static_cast<int32_t>(values.size()), values.data()), StringArray());
  pie->setPieSize(150, 150, 100);
  pie->setLabelFormat(" ");
  if (depth != 0) pie->set3D(depth, 45, false);
  if (color != -1)
    for (int32_t i = 0; i < pie->sectorCount(); ++i) pie->sector(i)->setColor(color, -1, -1);
  pie->layout();
  return pie;
}

SurfaceList facesOf(PieChartImpl& pie) {
  return buildSectorSurfaces(pie.getChartDrawArea(), pie.sectors(), pie.sectorDefaults(),
                             pie.frontDirection(), !pie.settings().sectorDepths.empty());
}

// A face of the given kind and depth, for the ordering tests.
std::unique_ptr<SectorSurface> face(int32_t kind, double depth) {
  switch (kind) {
    case SectorSurface::kTop:
      return std::make_unique<TopSectorSurface>(depth, TopFace{});
    case SectorSurface::kWall:
      return std::make_unique<CylinderSectorSurface>(depth, WallFace{});
    default:
      return std::make_unique<SideSectorSurface>(depth, SideFace{});
  }
}

TEST(SectorSurfaces, AFlatPieIsTopFacesWithTheFrontOnesPaintedLast) {
  auto pie = laidOutPie({1, 1, 1, 1});
  const SurfaceList faces = facesOf(*pie);
  ASSERT_EQ(faces.size(), 4u);
  for (const auto& f : faces) EXPECT_EQ(f->kind(), SectorSurface::kTop);
  // Painted from the last element: the two sectors at 6 o'clock (depth 0)
  // come last, the two at 12 o'clock (depth pi/2 from their nearest edge)
  // first.
  EXPECT_EQ(faces[0]->depth(), 0);
  EXPECT_EQ(faces[1]->depth(), 0);
  EXPECT_NEAR(faces[3]->depth(), kPi / 2, 1e-12);
  for (size_t i = 1; i < faces.size(); ++i) EXPECT_LE(faces[i - 1]->depth(), faces[i]->depth());
}

TEST(SectorSurfaces, OnePresentValueIsAWholePieWithItsFrontWallSplitAtThreeAndNine) {
  const double nan = std::nan("");
  auto pie = laidOutPie({nan, 3, nan}, 20);
  const SurfaceList faces = facesOf(*pie);
  ASSERT_EQ(faces.size(), 2u);  // opaque: no hidden back wall
  const auto* top = dynamic_cast<const TopSectorSurface*>(faces[0].get());
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->face().start, 0);
  EXPECT_EQ(top->face().end, kTwoPi);
  const auto* wall = dynamic_cast<const CylinderSectorSurface*>(faces[1].get());
  ASSERT_NE(wall, nullptr);
  EXPECT_NEAR(wall->face().start, kPi / 2, 1e-12);
  EXPECT_NEAR(wall->face().end, 3 * kPi / 2, 1e-12);
  EXPECT_EQ(wall->depth(), 0);
}

TEST(SectorSurfaces, ASemiTransparentColourAddsTheHiddenFacesBehindThePie) {
  auto opaque = laidOutPie({1, 1, 1}, 20, 0x00FF0000);
  auto clear = laidOutPie({1, 1, 1}, 20, 0x60FF0000);
  const SurfaceList solid = facesOf(*opaque);
  const SurfaceList seeThrough = facesOf(*clear);
  EXPECT_GT(seeThrough.size(), solid.size());
  for (const auto& f : solid) EXPECT_LT(f->depth(), kPi) << f->kind();
  // The hidden ones sit at depth pi, at the end of the list: painted first.
  size_t hidden = 0;
  for (const auto& f : seeThrough) hidden += f->depth() == kPi ? 1 : 0;
  EXPECT_EQ(hidden, seeThrough.size() - solid.size());
  EXPECT_EQ(seeThrough.back()->depth(), kPi);
}

TEST(SectorSurfaces, AWideSectorWithItsOwnDepthIsSplitWithoutASeam) {
  Holder<PieChartImpl> pie(static_cast<PieChartImpl*>(createPieChart(300, 300, 0xFFFFFF, -1, 0)));
  const double values[2] = {3, 1};
  pie->setData(DoubleArray(2, values), StringArray());
  pie->setStartAngle(300, true);  // sector 0 runs from 300 to 210 degrees: front and back
  const double depths[2] = {20, 10};
  pie->set3D2(DoubleArray(2, depths), 45, false);
  pie->setLabelFormat(" ");
  pie->layout();
  std::vector<const TopFace*> tops;
  const SurfaceList faces = facesOf(*pie);
  for (const auto& f : faces)
    if (const auto* t = dynamic_cast<const TopSectorSurface*>(f.get()); t && t->face().color == pie->sectorAt(0).color)
      tops.push_back(&t->face());
  ASSERT_EQ(tops.size(), 2u);
  const TopFace* before = tops[0]->part == 2 ? tops[0] : tops[1];
  const TopFace* after = tops[0]->part == 2 ? tops[1] : tops[0];
  EXPECT_EQ(before->part, 2);
  EXPECT_EQ(after->part, 1);
  EXPECT_DOUBLE_EQ(before->end, after->start);
  EXPECT_TRUE(std::fabs(before->end - kPi / 2) < 1e-9 || std::fabs(before->end - 3 * kPi / 2) < 1e-9)
      << before->end;
  EXPECT_DOUBLE_EQ(before->start, pie->sectorAt(0).startAngle);
  EXPECT_DOUBLE_EQ(after->end, pie->sectorAt(0).endAngle);
}

TEST(SectorSurfaces, EqualDepthsPaintSidesThenWallsThenTops) {
  SurfaceList list;
  list.push_back(face(SectorSurface::kTop, 0.5));
  list.push_back(face(SectorSurface::kSide, 0.5 + 5e-11));
  list.push_back(face(SectorSurface::kWall, 0.5 - 0));
  list.push_back(face(SectorSurface::kSide, 0.2));
  list.push_back(face(SectorSurface::kTop, 0.9));
  orderSectorSurfaces(list);
  // Painted from the back of the list: 0.9 first, then the 0.5 group with
  // the side face, the wall and the top in that order, then 0.2.
  const int32_t kinds[5] = {SectorSurface::kSide, SectorSurface::kTop, SectorSurface::kWall,
                            SectorSurface::kSide, SectorSurface::kTop};
  const double depths[5] = {0.2, 0.5, 0.5, 0.5 + 5e-11, 0.9};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(list[i]->kind(), kinds[i]) << i;
    EXPECT_DOUBLE_EQ(list[i]->depth(), depths[i]) << i;
  }
}

TEST(SectorSurfaces, ChainsOfNearDepthsAreGroupedFromEachGroupsFirstValue) {
  // 0, 0.6e-10, 1.2e-10, 1.8e-10: "within 1e-10" is not transitive; groups
  // start at 0 and at 1.2e-10, so the kinds order inside each group only.
  SurfaceList list;
  list.push_back(face(SectorSurface::kSide, 1.8e-10));
  list.push_back(face(SectorSurface::kTop, 1.2e-10));
  list.push_back(face(SectorSurface::kSide, 0.6e-10));
  list.push_back(face(SectorSurface::kTop, 0));
  orderSectorSurfaces(list);
  const double depths[4] = {0, 0.6e-10, 1.2e-10, 1.8e-10};
  for (size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(list[i]->depth(), depths[i]) << i;
}

TEST(SectorSurfaces, ManyNearlyEqualDepthsSortSoundly) {
  SurfaceList list;
  for (int i = 0; i < 20000; ++i)
    list.push_back(face(i % 3, (i * 7919 % 1000) * 3e-11));
  orderSectorSurfaces(list);
  ASSERT_EQ(list.size(), 20000u);
  for (size_t i = 1; i < list.size(); ++i)
    ASSERT_LE(list[i - 1]->depth(), list[i]->depth() + 1e-10) << i;
}

// The number of gradient colour records in the chart's recording.
size_t gradients(PieChartImpl& pie) {
  std::istringstream in(test::kvgOf(&pie));
  size_t n = 0;
  for (std::string line; std::getline(in, line);) n += line.find("GradientColor(") != std::string::npos;
  return n;
}

TEST(SectorSurfaces, TheBevelOfAThinDonutIsPaintedFlat) {
  for (int32_t hole : {50, 95}) {
    Holder<PieChartImpl> pie(static_cast<PieChartImpl*>(createPieChart(300, 300, 0xFFFFFF, -1, 0)));
    const double values[2] = {1, 2};
    pie->setData(DoubleArray(2, values), StringArray());
    pie->setDonutSize(150, 150, 100, hole);
    pie->setSectorStyle(4, -1, -1);
    pie->setLabelFormat(" ");
    pie->makeChart3();
    EXPECT_EQ(gradients(*pie), hole >= 90 ? 0u : 2u) << hole;
  }
}

}  // namespace
}  // namespace zd
