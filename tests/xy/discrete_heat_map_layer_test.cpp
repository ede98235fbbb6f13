// Discrete heat map: boundary and centre modes with their ranges, cell gaps,
// direct colours, labels, fields, hot spots and the image map, from the
// factories and the rendered image.
#include "xy/discrete_heat_map_layer_impl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/png_reader.h"
#include "xy/test_layer.h"
#include "xy/test_recording.h"
#include "xy/xy_chart_impl.h"

namespace zd {
namespace {

using test::arr;
using test::ChartPtr;

// Doubles as the unpainted plot colour and as what directCellColor gives for a z it can't turn
// into a colour. The cast is needed because 0xFF000000 doesn't fit a positive int32_t.
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);

// A 300 x 300 chart whose plot is (0, 0) to (200, 200).
struct Map {
  ChartPtr c;
  // A plain pointer that nothing here deletes; use it only while c is alive.
  DiscreteHeatMapLayerImpl* layer = nullptr;
};

// The number of z values decides how x and y are read: as cell boundaries when z fits the cells
// between them, as cell centres when there are more values than that.
Map makeMap(const std::vector<double>& x, const std::vector<double>& y,
            const std::vector<double>& z) {
  Map m;
  m.c = ChartPtr(static_cast<XYChartImpl*>(createXYChart(300, 300, 0xFFFFFF, -1, 0)));
  m.c->setPlotArea(0, 0, 200, 200, 0xFFFFFF, -1, kNoColor, kNoColor, kNoColor);
  m.layer = dynamic_cast<DiscreteHeatMapLayerImpl*>(
      m.c->addDiscreteHeatMapLayer(arr(x), arr(y), arr(z)));
  return m;
}

// Draws the chart and decodes the PNG. Tests that read edges, hot spots or image maps call it
// first even if they ignore the picture, since these are in pixels.
test::PngImage render(XYChartImpl* c) {
  const ByteBlock b = c->makeChart2(0);
  return test::readPng(b.data, b.data ? static_cast<size_t>(b.len) : 0);
}

// Pixels are stored row by row from the top; the mask drops the top byte so that plain RRGGBB
// values compare equal.
uint32_t rgb(const test::PngImage& img, int x, int y) {
  return img.pixels[static_cast<size_t>(y) * img.width + static_cast<size_t>(x)] & 0xFFFFFF;
}

TEST(DiscreteHeatMapTest, BoundaryModeCells) {
  Map m = makeMap({0, 1, 2}, {0, 1, 2}, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00});
  m.layer->setDirectColoring(true);
  EXPECT_FALSE(m.layer->isCentreMode());  // 2 x 2 = 4 >= 4
  EXPECT_EQ(m.c->getLayerCount(), 1);
  const test::PngImage img = render(m.c.get());
  ASSERT_EQ(img.width, 300u);
  // The axes span the cells exactly: z[0] bottom left, z[3] top right.
  EXPECT_EQ(rgb(img, 50, 150), 0xFF0000u);
  // Pixel y grows downwards, so y = 150 is the lower row, and x = 150 lies in the second column,
  // from 100 to 200.
  EXPECT_EQ(rgb(img, 150, 150), 0x00FF00u);
  EXPECT_EQ(rgb(img, 50, 50), 0x0000FFu);
  EXPECT_EQ(rgb(img, 150, 50), 0xFFFF00u);
  EXPECT_EQ(m.layer->xEdges().size(), 3u);
  EXPECT_EQ(m.layer->xEdges().front(), 0);
  EXPECT_EQ(m.layer->xEdges().back(), 200);
}

TEST(DiscreteHeatMapTest, CentreModeBoundariesAndRanges) {
  Map m = makeMap({0, 1, 2}, {0, 1}, {1, 2, 3, 4, 5, 6});
  EXPECT_TRUE(m.layer->isCentreMode());  // 2 x 1 < 6
  // The outer cells reach half a step past the end centres: 0 - 0.5 and 2 + 0.5.
  EXPECT_DOUBLE_EQ(m.layer->getMinX(), -0.5);
  EXPECT_DOUBLE_EQ(m.layer->getMaxX(), 2.5);
  EXPECT_DOUBLE_EQ(m.layer->getMinY(nullptr), -0.5);
  EXPECT_DOUBLE_EQ(m.layer->getMaxY(nullptr), 1.5);
  // With an indented x axis the range stops at the centres themselves.
  m.c->xAxis()->setIndent(1);
  EXPECT_DOUBLE_EQ(m.layer->getMinX(), 0);
  EXPECT_DOUBLE_EQ(m.layer->getMaxX(), 2);
  // A lone centre has no neighbour to give a step, so it gets a cell of width 1.
  EXPECT_EQ(centreBoundaries({5}), (std::vector<double>{4.5, 5.5}));
  // Inner boundaries are midpoints, (1 + 3) / 2 = 2, and each end repeats its nearest half step: 0
  // - 0.5 and 3 + 1.
  EXPECT_EQ(centreBoundaries({0, 1, 3}), (std::vector<double>{-0.5, 0.5, 2, 4}));
}

TEST(DiscreteHeatMapTest, SecondFactoryMakesCentresOrBoundaries) {
  ChartPtr c(static_cast<XYChartImpl*>(createXYChart(300, 300, 0xFFFFFF, -1, 0)));
  std::vector<double> z(10);
  for (size_t i = 0; i < z.size(); ++i) z[i] = static_cast<double>(i);
  auto* a = dynamic_cast<DiscreteHeatMapLayerImpl*>(c->addDiscreteHeatMapLayer2(arr(z), 0));
  EXPECT_EQ(a->xData.size(), 5u);  // x = 0 .. 4, y = 0 .. 2
  EXPECT_EQ(a->getValue(0, 2), 2);
  // 5 x 3 positions bound only 4 x 2 = 8 cells, too few for 10 values, so they are centres.
  EXPECT_TRUE(a->isCentreMode());
  EXPECT_DOUBLE_EQ(a->getMinX(), -0.5);
  EXPECT_DOUBLE_EQ(a->getMaxX(), 4.5);
  EXPECT_DOUBLE_EQ(a->getMaxY(nullptr), 2.5);
  std::vector<double> z12(12, 1.0);
  auto* b = dynamic_cast<DiscreteHeatMapLayerImpl*>(c->addDiscreteHeatMapLayer2(arr(z12), 4));
  EXPECT_FALSE(b->isCentreMode());
  EXPECT_EQ(b->getValue(0, 3), 3);
  // A huge column count is held to the number of z values.
  auto* h = dynamic_cast<DiscreteHeatMapLayerImpl*>(
      c->addDiscreteHeatMapLayer2(arr(z12), 0x7FFFFFFF));
  // Twelve columns need 13 boundaries.
  EXPECT_EQ(h->xData.size(), 13u);
}

TEST(DiscreteHeatMapTest, CellGaps) {
  struct Case {
    int32_t gap;
    std::vector<int32_t> rect;  // x1, y1, x2, y2 of cell (0, 0)
  } cases[] = {{-1, {0, 200, 100, 100}},
               {0, {0, 200, 99, 101}},
               {1, {1, 199, 99, 101}},
               {2, {1, 199, 98, 102}}};
  for (const Case& k : cases) {
    Map m = makeMap({0, 1, 2}, {0, 1, 2}, {1, 2, 3, 4});
    // The cell loses gap + 1 pixels each way, the odd one at the right and top: gap 2 takes 1 from
    // the left and 2 from the right, giving 1 to 98.
    m.layer->setCellGap(k.gap);
    render(m.c.get());
    const IntArray h = m.layer->getPointHotSpot(0, 0);
    // Stops here on a wrong size, before the coordinates are compared.
    ASSERT_EQ(h.size(), 4) << k.gap;
    EXPECT_EQ(std::vector<int32_t>(h.begin(), h.end()), k.rect) << k.gap;
  }
  // A gap wider than the cells leaves them empty, never inverted.
  Map m = makeMap({0, 1, 2}, {0, 1, 2}, {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000});
  m.layer->setDirectColoring(true);
  m.layer->setCellGap(500);
  const test::PngImage img = render(m.c.get());
  EXPECT_EQ(m.layer->getPointHotSpot(0, 0).size(), 0);
  // The cells are red, so white shows that nothing was painted.
  EXPECT_EQ(rgb(img, 50, 150), 0xFFFFFFu);
}

TEST(DiscreteHeatMapTest, DirectColours) {
  EXPECT_EQ(directCellColor(16711680.4), 0xFF0000);
  EXPECT_EQ(directCellColor(MissingValue), kNoColor);
  EXPECT_EQ(directCellColor(1e300), kNoColor);
  // Just below the range of a 64-bit integer, about -9.2e18.
  EXPECT_EQ(directCellColor(-1e19), kNoColor);
  EXPECT_EQ(directCellColor(INFINITY), kNoColor);
  EXPECT_EQ(directCellColor(4294967296.0 + 0x123456), 0x123456);  // the low 32 bits
  Map m = makeMap({0, 1, 2}, {0, 1, 2}, {16711680.4, MissingValue, 1e300, 0x00FF00});
  m.layer->setDirectColoring(true);
  const test::PngImage img = render(m.c.get());
  EXPECT_EQ(rgb(img, 50, 150), 0xFF0000u);
  EXPECT_EQ(rgb(img, 150, 150), 0xFFFFFFu);  // missing: unpainted
  // The arguments are column and row: (1, 0) is z[1], the missing value.
  EXPECT_EQ(m.layer->getPointHotSpot(1, 0).size(), 0);
  EXPECT_EQ(rgb(img, 150, 50), 0x00FF00u);
  const std::string map = m.layer->getHTMLImageMap("u?z={z}", "", "", 0, 0);
  EXPECT_EQ(map.find("z=1.7"), std::string::npos);
  // 65280 is 0x00FF00, the top right cell, so cells with a usable z still get their entry.
  EXPECT_NE(map.find("z=65280"), std::string::npos);
}

TEST(DiscreteHeatMapTest, LabelsOffByDefaultThenEveryCellShowsItsZ) {
  Map m = makeMap({0, 1, 2}, {0, 1, 2}, {1, 2, 3, 4});
  render(m.c.get());
  // Counts the axis texts alone, as the baseline for the labelled chart.
  const size_t axisTexts = test::records(test::script(m.c.get()), "Text(").size();
  Map on = makeMap({0, 1, 2}, {0, 1, 2}, {1, 2, 3, 4});
  on.layer->setDataLabelStyle("", 8, 0x000000, 0);
  render(on.c.get());
  // The same axis texts, and one label more per cell.
  EXPECT_EQ(test::records(test::script(on.c.get()), "Text(").size(), axisTexts + 4);
}

TEST(DiscreteHeatMapTest, FieldsAtTheLastCentreStepOnePastIt) {
  Map m = makeMap({0, 10, 20}, {0, 5}, {1, 2, 3, 4, 5, 6});
  render(m.c.get());
  auto field = [&](const char* t, int32_t col, int32_t row) {
    return m.layer->formatText(t, col, row, 0, 0);
  };
  // The last centre has no successor, so the previous step is repeated: 20 + 10 = 30, with the
  // middle at 25.
  EXPECT_EQ(field("{x2}", 2, 0), "30");
  EXPECT_EQ(field("{xMid}", 2, 0), "25");
  EXPECT_EQ(field("{y2}", 0, 1), "10");
  EXPECT_EQ(field("{yMid}", 0, 1), "7.5");
  // Row 1 of three columns: 1 * 3 + 2 = 5.
  EXPECT_EQ(field("{zIndex}", 2, 1), "5");
  EXPECT_EQ(field("{xIndex},{yIndex}", 2, 1), "2,1");
  // A single centre steps on by 1.
  Map one = makeMap({5}, {0, 1, 2}, {1, 2, 3});
  EXPECT_EQ(one.layer->formatText("{x2}", 0, 0, 0, 0), "6");
  // Every column is reachable through the image coordinates.
  EXPECT_NE(m.layer->getImageCoor(2, 1, 0, 0), nullptr);
  EXPECT_EQ(m.layer->getImageCoor(3, 0, 0, 0), nullptr);
}

TEST(DiscreteHeatMapTest, ImageMapBeforeDrawAndUnorderedPositions) {
  Map m = makeMap({0, 1, 2}, {0, 1, 2}, {1, 2, 3, 4});
  // Nothing is rendered yet, and the result is an empty string rather than null.
  EXPECT_STREQ(m.layer->writeImageMap("u", "", 0, 0), "");
  // Positions out of order and more z values than cells: no crash, cells
  // beyond the grid ignored.
  Map u = makeMap({2, 0, 1}, {1, 2, 0}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  render(u.c.get());
  const std::string map = u.layer->getHTMLImageMap("u?z={z}", "", "", 0, 0);
  // The 3 x 3 centres take nine values, so the tenth has no cell.
  EXPECT_EQ(map.find("z=10"), std::string::npos);
  EXPECT_NE(map.find("z=9"), std::string::npos);
}

TEST(DiscreteHeatMapTest, MillionCellsInOneColourLookup) {
  std::vector<double> z(1000 * 1000);
  for (size_t i = 0; i < z.size(); ++i) z[i] = static_cast<double>(i % 977);
  ChartPtr c(static_cast<XYChartImpl*>(createXYChart(400, 400, 0xFFFFFF, -1, 0)));
  c->setPlotArea(0, 0, 300, 300, 0xFFFFFF, -1, kNoColor, kNoColor, kNoColor);
  // 1000 columns and 1000 rows on 300 pixels make each cell narrower than a pixel.
  auto* l = dynamic_cast<DiscreteHeatMapLayerImpl*>(c->addDiscreteHeatMapLayer2(arr(z), 1000));
  const test::PngImage img = render(c.get());
  EXPECT_EQ(img.width, 400u);
  // Colours are kept per z value, however few pixels the cells cover.
  EXPECT_EQ(l->cellColors().size(), z.size());
  EXPECT_NE(l->cellColors()[5], kNoColor);
}

}  // namespace
}  // namespace zd
