// Charts and their draw objects through the shared library as a caller uses
// them: the casts between the handle types, the functions that fold arrays
// and byte runs, the buffers the chart lends, member charts outliving their
// multi-chart, and a whole chart made through C calls and read back as PNG.
// Fonts: only the test fonts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "zudori/zudori.h"

namespace {

constexpr int kNone = static_cast<int>(0xFF000000u);

int paletteEntry(int i) { return static_cast<int>(0xFFFF0000u | static_cast<uint32_t>(i)); }

// A multi-chart of the caller's, destroyed at the end of the test.
class Chart {
 public:
  Chart(int width, int height, int bgColor = 0xFFFFFF, int edgeColor = kNone)
      : multi_(CMultiChart_create(width, height, bgColor, edgeColor, 0)),
        chart_(MultiChart2BaseChart(multi_)) {}
  ~Chart() { CBaseChart_destroy(chart_); }
  Chart(const Chart&) = delete;
  Chart& operator=(const Chart&) = delete;
  CBaseChart* get() const { return chart_; }
  CMultiChart* multi() const { return multi_; }

  // The lines of the KVG script of the chart's surface as drawn so far.
  std::vector<std::string> kvg() const { return kvgLines(CBaseChart_getDrawArea(chart_)); }

  static std::vector<std::string> kvgLines(CDrawArea* area) {
    const char* data = nullptr;
    int length = 0;
    std::vector<std::string> lines;
    if (!CDrawArea_outKVG2(area, &data, &length)) return lines;
    std::istringstream in(std::string(data, static_cast<size_t>(length)));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  CMultiChart* multi_;
  CBaseChart* chart_;
};

// Index of the first line holding the text, or -1.
int firstLineWith(const std::vector<std::string>& lines, const std::string& text) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
  return -1;
}

// The line of the script of the given record, with the colour handle it
// starts with cut off (each surface numbers its dynamic colours itself).
std::string recordWithoutHandle(const std::vector<std::string>& lines, const std::string& record) {
  for (const std::string& line : lines)
    if (line.rfind(record + "(", 0) == 0) {
      const size_t comma = line.find(", ");
      return comma == std::string::npos ? line : record + line.substr(comma);
    }
  return {};
}

// The numbers of the coords attribute of an image-map area.
std::vector<int> coords(const char* area) {
  std::vector<int> numbers;
  if (!area) return numbers;
  const char* p = std::strstr(area, "coords=\"");
  if (!p) return numbers;
  p += 8;
  while (*p && *p != '"') {
    char* end = nullptr;
    numbers.push_back(static_cast<int>(std::strtol(p, &end, 10)));
    if (end == p) break;
    p = *end == ',' ? end + 1 : end;
  }
  return numbers;
}

class ChartApi : public ::testing::Test {
 protected:
  void SetUp() override { ZUdori_setFontSearchPath(ZUDORI_TEST_FONTS); }
};

// --- casts ------------------------------------------------------------------

TEST_F(ChartApi, EveryCastTurnsNullIntoNull) {
  EXPECT_EQ(MultiChart2BaseChart(nullptr), nullptr);
  EXPECT_EQ(LegendBox2TextBox(nullptr), nullptr);
  EXPECT_EQ(TextBox2Box(nullptr), nullptr);
  EXPECT_EQ(Box2DrawObj(nullptr), nullptr);
  EXPECT_EQ(Line2DrawObj(nullptr), nullptr);
  EXPECT_EQ(GFMLTable2DrawObj(nullptr), nullptr);
}

TEST_F(ChartApi, TheBaseChartViewOfAMultiChartActsOnThatMultiChart) {
  Chart chart(300, 200);
  CBaseChart* base = MultiChart2BaseChart(chart.multi());
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(CBaseChart_getWidth(base), 300);
  EXPECT_EQ(CBaseChart_getHeight(base), 200);
  CBaseChart_setSize(base, 240, 120);
  EXPECT_EQ(CBaseChart_getWidth(MultiChart2BaseChart(chart.multi())), 240);
  EXPECT_EQ(CBaseChart_getHeight(MultiChart2BaseChart(chart.multi())), 120);
}

TEST_F(ChartApi, TextBoxAndBoxCastsHandBackTheSameHandle) {
  Chart chart(300, 200);
  CTextBox* title = CBaseChart_addTitle(chart.get(), "Title", "", 10, 0x000000, kNone, kNone);
  ASSERT_NE(title, nullptr);
  CBox* box = TextBox2Box(title);
  EXPECT_EQ(static_cast<void*>(box), static_cast<void*>(title));
  EXPECT_EQ(static_cast<void*>(Box2DrawObj(box)), static_cast<void*>(title));
  CLine* line = CBaseChart_addLine(chart.get(), 0, 0, 10, 10, 0x000000, 1);
  EXPECT_EQ(static_cast<void*>(Line2DrawObj(line)), static_cast<void*>(line));
  CGFMLTable* table = CBaseChart_addTable(chart.get(), 0, 0, 7, 1, 1);
  EXPECT_EQ(static_cast<void*>(GFMLTable2DrawObj(table)), static_cast<void*>(table));
}

// A title and a line, each given a z-order through its DrawObj handle: the
// lower one is painted first, whichever was added first.
TEST_F(ChartApi, TheZOrderSetThroughTheCastsDecidesThePaintingOrder) {
  constexpr int kTitleFill = 0x123456;
  constexpr int kLineColor = 0x654321;
  const struct {
    int titleZ, lineZ;
    bool titleFirst;
  } cases[] = {{100, 200, true}, {300, 200, false}, {-7, -8, false}, {-8, -7, true}};
  for (const auto& c : cases) {
    Chart chart(300, 200);
    CTextBox* title =
        CBaseChart_addTitle(chart.get(), "Title", "", 10, 0xFFFFFF, kTitleFill, kTitleFill);
    CLine* line = CBaseChart_addLine(chart.get(), 10, 100, 290, 100, kLineColor, 2);
    CDrawObj_setZOrder(Box2DrawObj(TextBox2Box(title)), c.titleZ);
    CDrawObj_setZOrder(Line2DrawObj(line), c.lineZ);
    ASSERT_TRUE(CBaseChart_makeChart(chart.get(), nullptr));
    const auto lines = chart.kvg();
    const int titleAt = firstLineWith(lines, "0x123456");
    const int lineAt = firstLineWith(lines, "0x654321");
    ASSERT_GE(titleAt, 0);
    ASSERT_GE(lineAt, 0);
    EXPECT_EQ(titleAt < lineAt, c.titleFirst) << "title z " << c.titleZ << ", line z " << c.lineZ;
  }
}

// The legend's text-box part, reached through its cast, takes the font size:
// the legend then measures as one made with that size.
TEST_F(ChartApi, TheLegendsTextBoxPartTakesTheFontSize) {
  struct Size {
    int width, height;
  };
  auto legendSize = [](double madeWith, double setTo) {
    Chart chart(400, 300);
    CLegendBox* legend = CBaseChart_addLegend(chart.get(), 10, 10, true, "", madeWith);
    CLegendBox_addKey(legend, "First key", 0xFF0000, 0, nullptr);
    CLegendBox_addKey(legend, "Second", 0x00FF00, 0, nullptr);
    CTextBox* text = LegendBox2TextBox(legend);
    EXPECT_NE(text, nullptr);
    if (setTo > 0) CTextBox_setFontSize(text, setTo, setTo);
    EXPECT_EQ(CBaseChart_layoutLegend(chart.get()), legend);
    return Size{CBox_getWidth(TextBox2Box(text)), CBox_getHeight(TextBox2Box(text))};
  };
  const Size small = legendSize(8, 0);
  const Size changed = legendSize(8, 20);
  const Size large = legendSize(20, 0);
  EXPECT_EQ(changed.width, large.width);
  EXPECT_EQ(changed.height, large.height);
  EXPECT_GT(changed.width, small.width);
  EXPECT_GT(changed.height, small.height);
}

// The legend's own getImageCoor (one entry) is the exported one; the box's
// (the whole legend) stays reachable through the casts.
TEST_F(ChartApi, TheLegendsImageCoordinatesAreThoseOfOneEntry) {
  Chart chart(400, 300);
  CLegendBox* legend = CBaseChart_addLegend(chart.get(), 10, 10, true, "", 10);
  CLegendBox_addKey(legend, "First", 0xFF0000, 0, nullptr);
  CLegendBox_addKey(legend, "Second", 0x00FF00, 0, nullptr);
  ASSERT_TRUE(CBaseChart_makeChart(chart.get(), nullptr));
  const char* first = CLegendBox_getImageCoor(legend, 0, 0, 0);
  ASSERT_NE(first, nullptr);
  const std::string firstEntry = first;
  const char* second = CLegendBox_getImageCoor(legend, 1, 0, 0);
  ASSERT_NE(second, nullptr);
  const std::string secondEntry = second;
  const std::string whole = CBox_getImageCoor(TextBox2Box(LegendBox2TextBox(legend)), 0, 0);
  EXPECT_FALSE(firstEntry.empty());
  EXPECT_NE(firstEntry, secondEntry);
  EXPECT_NE(firstEntry, whole);
  EXPECT_NE(secondEntry, whole);
  EXPECT_EQ(CLegendBox_getImageCoor(legend, 2, 0, 0), nullptr);
}

// The offsets of both getImageCoor forms move x and y by their own amounts.
TEST_F(ChartApi, ImageCoordinatesMoveByTheirOffsets) {
  Chart chart(400, 300);
  CTextBox* title = CBaseChart_addTitle(chart.get(), "Title", "", 10, 0x000000, 0xDDDDDD, kNone);
  CLegendBox* legend = CBaseChart_addLegend(chart.get(), 10, 40, true, "", 10);
  CLegendBox_addKey(legend, "Entry", 0xFF0000, 0, nullptr);
  ASSERT_TRUE(CBaseChart_makeChart(chart.get(), nullptr));
  constexpr int dx = 1000, dy = 20000;
  CBox* box = TextBox2Box(title);
  const struct {
    const char* what;
    std::vector<int> plain, moved;
  } areas[] = {
      {"box", coords(CBox_getImageCoor(box, 0, 0)), coords(CBox_getImageCoor(box, dx, dy))},
      {"entry", coords(CLegendBox_getImageCoor(legend, 0, 0, 0)),
       coords(CLegendBox_getImageCoor(legend, 0, dx, dy))},
  };
  for (const auto& a : areas) {
    ASSERT_GE(a.plain.size(), 4u) << a.what;
    ASSERT_EQ(a.plain.size() % 2, 0u) << a.what;
    ASSERT_EQ(a.moved.size(), a.plain.size()) << a.what;
    for (size_t i = 0; i < a.plain.size(); ++i)
      EXPECT_EQ(a.moved[i] - a.plain[i], i % 2 == 0 ? dx : dy) << a.what << " " << i;
  }
  EXPECT_EQ(areas[0].plain[0], CBox_getLeftX(box));
  EXPECT_EQ(areas[0].plain[1], CBox_getTopY(box));
}

// --- tables -------------------------------------------------------------------

TEST_F(ChartApi, TableCellsOutsideTheGridAreNull) {
  Chart chart(300, 200);
  CGFMLTable* table = CBaseChart_addTable(chart.get(), 10, 10, 7, 3, 2);
  ASSERT_EQ(CGFMLTable_getColCount(table), 3);
  ASSERT_EQ(CGFMLTable_getRowCount(table), 2);
  const struct {
    int col, row;
  } outside[] = {{0, -1}, {-1, 0}, {3, 0}, {0, 2}, {-5, -5}};
  for (const auto& p : outside)
    EXPECT_EQ(CGFMLTable_getCell(table, p.col, p.row), nullptr) << p.col << ", " << p.row;
  EXPECT_EQ(CGFMLTable_getColStyle(table, 3), nullptr);
  EXPECT_EQ(CGFMLTable_getColStyle(table, -1), nullptr);
  EXPECT_EQ(CGFMLTable_getRowStyle(table, 2), nullptr);
  EXPECT_EQ(CGFMLTable_getRowStyle(table, -1), nullptr);
  EXPECT_NE(CGFMLTable_getStyle(table), nullptr);
}

// A cell handed out by getCell is the table's own: a text set on it widens
// its column as much as the same text set through the table does.
TEST_F(ChartApi, ATextSetOnAHandedOutCellChangesThatCell) {
  constexpr const char* kText = "A rather long cell text";
  Chart viaCell(400, 300);
  CGFMLTable* table = CBaseChart_addTable(viaCell.get(), 10, 10, 7, 2, 2);
  CGFMLTable_setText(table, 1, 0, "x");
  const int emptyWidth = CGFMLTable_getColWidth(table, 0);
  CTextBox* cell = CGFMLTable_getCell(table, 0, 1);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(CGFMLTable_getCell(table, 0, 1), cell);
  CTextBox_setText(cell, kText);
  CGFMLTable_layout(table);
  const int cellWidth = CGFMLTable_getColWidth(table, 0);

  Chart viaTable(400, 300);
  CGFMLTable* other = CBaseChart_addTable(viaTable.get(), 10, 10, 7, 2, 2);
  CGFMLTable_setText(other, 1, 0, "x");
  EXPECT_EQ(CGFMLTable_setText(other, 0, 1, kText), CGFMLTable_getCell(other, 0, 1));
  EXPECT_EQ(cellWidth, CGFMLTable_getColWidth(other, 0));
  EXPECT_GT(cellWidth, emptyWidth);
}

// --- palette and colours --------------------------------------------------

TEST_F(ChartApi, SetColorsWritesThePaletteFromTheFirstEntryOn) {
  Chart chart(100, 100);
  const int before7 = CBaseChart_getColor(chart.get(), paletteEntry(7));
  const int before11 = CBaseChart_getColor(chart.get(), paletteEntry(11));
  const int colors[] = {0x102030, 0x405060, 0x708090};
  CBaseChart_setColors(chart.get(), 8, colors, 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(CBaseChart_getColor(chart.get(), paletteEntry(8 + i)), colors[i]) << i;
  EXPECT_EQ(CBaseChart_getColor(chart.get(), paletteEntry(7)), before7);
  EXPECT_EQ(CBaseChart_getColor(chart.get(), paletteEntry(11)), before11);
  // A count of 0 is an empty array, whatever the pointer.
  CBaseChart_setColors(chart.get(), 8, colors + 1, 0);
  EXPECT_EQ(CBaseChart_getColor(chart.get(), paletteEntry(8)), colors[0]);
}

// The array gradients reach the chart's surface with the coordinates, every
// stop and the flag intact: the same record as the surface's own function.
TEST_F(ChartApi, ArrayGradientsReachTheSurfaceIntact) {
  const int stops[] = {0, 0xFF0000, 128, 0x00FF00, 256, 0x0000FF, 300, 0x123456};
  for (const bool periodic : {true, false}) {
    for (const bool radial : {false, true}) {
      Chart chart(100, 100);
      CDrawArea* reference = CDrawArea_create();
      if (radial) {
        CBaseChart_radialGradientColor2(chart.get(), 50, 40, 30, 20, stops, 8, periodic);
        CDrawArea_radialGradientColor2(reference, 50, 40, 30, 20, stops, 8, periodic);
      } else {
        CBaseChart_linearGradientColor2(chart.get(), 1, 2, 3, 4, stops, 8, periodic);
        CDrawArea_linearGradientColor2(reference, 1, 2, 3, 4, stops, 8, periodic);
      }
      const std::string record = radial ? "RadialGradientColor" : "LinearGradientColor";
      const std::string expected = recordWithoutHandle(Chart::kvgLines(reference), record);
      CDrawArea_destroy(reference);
      ASSERT_FALSE(expected.empty());
      EXPECT_NE(expected.find(periodic ? "true" : "false"), std::string::npos);
      EXPECT_EQ(recordWithoutHandle(chart.kvg(), record), expected) << record << " " << periodic;
    }
  }
}

// --- texts and formats -------------------------------------------------

// Month, week-day and AM/PM names arrive as the arrays the caller gave, the
// number characters as single bytes.
TEST_F(ChartApi, FormatSettingsReachTheChartsFormatter) {
  const char* const months[] = {"Jan.", "Feb.", "Mrz.", "Apr.", "Mai", "Jun.",
                                "Jul.", "Aug.", "Sep.", "Okt.", "Nov.", "Dez."};
  const char* const days[] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
  // 2024-03-05 14:07 was a Tuesday.
  const double when = ZUdori_chartTime(2024, 3, 5, 14, 7, 9);
  Chart chart(100, 100);
  CBaseChart_setMonthNames(chart.get(), months, 12);
  EXPECT_STREQ(CBaseChart_formatValue(chart.get(), when, "mmm"), months[2]);
  CBaseChart_setWeekDayNames(chart.get(), days, 7);
  EXPECT_STREQ(CBaseChart_formatValue(chart.get(), when, "w"), days[2]);
  CBaseChart_setAMPM(chart.get(), "vorm.", "nachm.");
  EXPECT_STREQ(CBaseChart_formatValue(chart.get(), when, "h a"), "2 nachm.");
  CBaseChart_setNumberFormat(chart.get(), '.', ',', '-');
  EXPECT_STREQ(CBaseChart_formatValue(chart.get(), -1234.5, "2"), "-1.234,50");
}

// getChartMetrics and formatValue with a template write one buffer of the
// chart: the same address each time, holding the latest text.
TEST_F(ChartApi, MetricsAndTemplatesShareOneBufferOfTheChart) {
  Chart chart(300, 200);
  const char* before = CBaseChart_getChartMetrics(chart.get());
  ASSERT_NE(before, nullptr);
  const std::string beforeText = before;
  ASSERT_TRUE(CBaseChart_makeChart(chart.get(), nullptr));
  const char* after = CBaseChart_getChartMetrics(chart.get());
  ASSERT_EQ(after, before);
  EXPECT_EQ(std::string(before).rfind("w=300&h=200&", 0), 0u) << before;
  EXPECT_NE(beforeText, before);
  const char* formatted = CBaseChart_formatValue(chart.get(), 5, "<{value}>");
  EXPECT_EQ(formatted, before);
  const std::string templated = formatted;
  EXPECT_EQ(templated, "<" + std::string(CBaseChart_formatValue(chart.get(), 5, "")) + ">");
}

// The dynamic layer of the chart is that of its surface: what the caller
// draws on the lent surface after initDynamicLayer is dropped again.
TEST_F(ChartApi, TheDynamicLayerOfTheChartIsDroppedFromItsSurface) {
  Chart chart(120, 80);
  CBaseChart_addLine(chart.get(), 0, 10, 119, 10, 0x0000FF, 1);
  ASSERT_NE(CBaseChart_makeChart3(chart.get()), nullptr);
  const auto rendered = chart.kvg();
  ASSERT_GE(firstLineWith(rendered, "0x0000ff"), 0);
  CDrawArea* area = CBaseChart_initDynamicLayer(chart.get());
  EXPECT_EQ(area, CBaseChart_getDrawArea(chart.get()));
  CDrawArea_line(area, 0, 0, 100, 70, 0xABCDEF, 2);
  ASSERT_GE(firstLineWith(chart.kvg(), "0xabcdef"), 0);
  CBaseChart_removeDynamicLayer(chart.get());
  EXPECT_EQ(chart.kvg(), rendered);
}

// --- multi-charts -----------------------------------------------------------

TEST_F(ChartApi, MembersOutliveTheirMultiChart) {
  CMultiChart* member = CMultiChart_create(120, 80, 0xFF0000, kNone, 0);
  CBaseChart* memberChart = MultiChart2BaseChart(member);
  CMultiChart* page = CMultiChart_create(300, 200, 0xFFFFFF, kNone, 0);
  CMultiChart_addChart(page, 30, 40, memberChart);
  CMultiChart_setMainChart(page, memberChart);
  EXPECT_EQ(CBaseChart_getAbsOffsetX(memberChart), 30);
  EXPECT_EQ(CBaseChart_getAbsOffsetY(memberChart), 40);
  ASSERT_TRUE(CBaseChart_makeChart(MultiChart2BaseChart(page), nullptr));
  CBaseChart_destroy(MultiChart2BaseChart(page));

  // The member no longer lies in any multi-chart and still draws.
  EXPECT_EQ(CBaseChart_getAbsOffsetX(memberChart), 0);
  EXPECT_EQ(CBaseChart_getAbsOffsetY(memberChart), 0);
  CBaseChart_addTitle(memberChart, "still here", "", 8, 0x000000, kNone, kNone);
  const char* data = nullptr;
  int length = 0;
  EXPECT_TRUE(CBaseChart_makeChart2(memberChart, 0, &data, &length));
  EXPECT_GT(length, 0);
  CBaseChart_destroy(memberChart);
}

// --- a whole chart ----------------------------------------------------------

// A chart made through C calls only, written as PNG bytes into the surface's
// buffer and read back by a surface of the caller's.
TEST_F(ChartApi, AChartMadeThroughCCallsComesOutAsPNG) {
  constexpr int kBackground = 0xF0F0E0;
  constexpr int kTitleFill = 0x3050A0;
  constexpr int kLineColor = 0xC03030;
  Chart chart(240, 160, kBackground, 0x000000);
  CTextBox* title =
      CBaseChart_addTitle(chart.get(), "Sales", "bold", 12, 0xFFFFFF, kTitleFill, kTitleFill);
  CBaseChart_addText(chart.get(), 120, 60, "free text", "", 9, 0x000000, 5, 0, false);
  CBaseChart_addLine(chart.get(), 10, 140, 230, 140, kLineColor, 3);
  CGFMLTable* table = CBaseChart_addTable(chart.get(), 150, 70, 7, 2, 2);
  CGFMLTable_setText(table, 0, 0, "a");
  CGFMLTable_setText(table, 1, 1, "b");
  CLegendBox* legend = CBaseChart_addLegend(chart.get(), 10, 70, true, "", 8);
  CLegendBox_addKey(legend, "key", 0x00A000, 0, nullptr);

  const char* data = nullptr;
  int length = 0;
  ASSERT_TRUE(CBaseChart_makeChart2(chart.get(), 0, &data, &length));
  ASSERT_NE(data, nullptr);
  ASSERT_GT(length, 8);
  EXPECT_EQ(std::memcmp(data, "\x89PNG\r\n\x1a\n", 8), 0);

  CDrawArea* image = CDrawArea_create();
  ASSERT_TRUE(CDrawArea_load2(image, data, length, 0));
  EXPECT_EQ(CDrawArea_getWidth(image), 240);
  EXPECT_EQ(CDrawArea_getHeight(image), 160);
  auto rgb = [image](int x, int y) { return CDrawArea_getPixel(image, x, y) & 0xFFFFFF; };
  EXPECT_EQ(rgb(120, 140), kLineColor);
  EXPECT_EQ(rgb(200, 30), kBackground);
  const int titleX = CBox_getLeftX(TextBox2Box(title));
  const int titleY = CBox_getTopY(TextBox2Box(title));
  ASSERT_GT(CBox_getWidth(TextBox2Box(title)), 4);
  ASSERT_GT(CBox_getHeight(TextBox2Box(title)), 4);
  EXPECT_EQ(rgb(titleX + 2, titleY + 2), kTitleFill);
  CDrawArea_destroy(image);
}

// Bytes registered on the chart by name reach its surface as a resource,
// which the wallpaper names.
TEST_F(ChartApi, AResourceRegisteredOnTheChartServesItsWallpaper) {
  CDrawArea* tile = CDrawArea_create();
  CDrawArea_setSize(tile, 4, 4, 0x20C020);
  const char* png = nullptr;
  int pngLength = 0;
  ASSERT_TRUE(CDrawArea_outPNG2(tile, &png, &pngLength));
  const std::string bytes(png, static_cast<size_t>(pngLength));  // kept while the chart lives
  CDrawArea_destroy(tile);

  Chart chart(60, 40, 0xFFFFFF);
  CBaseChart_setResource(chart.get(), "chart-api-tile", bytes.data(),
                         static_cast<int>(bytes.size()));
  CBaseChart_setWallpaper(chart.get(), "@/chart-api-tile");
  CDrawArea* area = CBaseChart_makeChart3(chart.get());
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area, CBaseChart_getDrawArea(chart.get()));
  EXPECT_EQ(CDrawArea_getPixel(area, 30, 20) & 0xFFFFFF, 0x20C020);
}

}  // namespace
