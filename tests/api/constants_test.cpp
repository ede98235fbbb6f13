// The named codes of zudori_constants.h against what the library does with
// them: colours through the drawing surface (its palette and its pixels),
// dash patterns through a dashed line, format
// codes through a chart's output, alignment codes through their decoder.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chart/alignment_codes.h"
#include "zudori/zudori.h"

namespace {

// The constants are constant expressions of type int, usable where C++
// refuses a narrowing conversion from an unsigned literal.
static_assert(ZD_LINE_COLOR == -65535);
static_assert(ZD_ARGB(0x80, 0xFF, 0x00, 0x00) == static_cast<int>(0x80FF0000u));
constexpr int kBraced[] = {ZD_TRANSPARENT, ZD_COLOR(0xFFFFFFFFu), ZD_RGB(1, 2, 3)};
static_assert(kBraced[0] == static_cast<int>(0xFF000000u) && kBraced[1] == -1 &&
              kBraced[2] == 0x010203);

using Area = std::unique_ptr<CDrawArea, decltype(&CDrawArea_destroy)>;

Area newArea(int width, int height, int background) {
  Area area(CDrawArea_create(), &CDrawArea_destroy);
  CDrawArea_setSize(area.get(), width, height, background);
  return area;
}

// Twelve palette entries, each a colour of its own.
constexpr int kPalette[] = {0x000010, 0x000011, 0x000012, 0x000013, 0x000014, 0x000015,
                            0x000016, 0x000017, 0x000018, 0x000019, 0x00001A, 0x00001B};

TEST(Constants, PaletteColoursNameTheirEntries) {
  struct Case {
    int color;
    int entry;
    const char* name;
  };
  const Case cases[] = {
      {ZD_BACKGROUND_COLOR, 0, "ZD_BACKGROUND_COLOR"},
      {ZD_LINE_COLOR, 1, "ZD_LINE_COLOR"},
      {ZD_TEXT_COLOR, 2, "ZD_TEXT_COLOR"},
      {ZD_PALETTE_COLOR(3), 3, "ZD_PALETTE_COLOR(3)"},
      {ZD_CONTEXT_COLOR0, 4, "ZD_CONTEXT_COLOR0"},
      {ZD_CONTEXT_COLOR1, 5, "ZD_CONTEXT_COLOR1"},
      {ZD_CONTEXT_COLOR2, 6, "ZD_CONTEXT_COLOR2"},
      {ZD_SAME_AS_MAIN_COLOR, 7, "ZD_SAME_AS_MAIN_COLOR"},
      {ZD_DATA_COLOR, 8, "ZD_DATA_COLOR"},
      {ZD_DATA_COLOR + 3, 11, "ZD_DATA_COLOR + 3"},
      {ZD_PALETTE_COLOR(11), 11, "ZD_PALETTE_COLOR(11)"},
  };
  for (const Case& c : cases) {
    Area area = newArea(4, 4, 0xFFFFFF);
    CDrawArea_setColorTable(area.get(), kPalette, 12, 0);
    EXPECT_EQ(CDrawArea_getARGBColor(area.get(), c.color), kPalette[c.entry]) << c.name;
    CDrawArea_hline(area.get(), 0, 3, 1, c.color);
    EXPECT_EQ(CDrawArea_getPixel(area.get(), 2, 1), kPalette[c.entry]) << c.name;
  }
}

TEST(Constants, TransparentDrawsNothingAndArgbBlends) {
  Area area = newArea(8, 8, 0xFFFFFF);
  CDrawArea_rect(area.get(), 0, 0, 7, 7, ZD_TRANSPARENT, ZD_TRANSPARENT, 0);
  EXPECT_EQ(CDrawArea_getPixel(area.get(), 3, 3), 0xFFFFFF);

  // Transparency 0x80 over white: red stays full, green and blue halve.
  CDrawArea_rect(area.get(), 0, 0, 7, 7, ZD_ARGB(0x80, 0xFF, 0, 0), ZD_ARGB(0x80, 0xFF, 0, 0), 0);
  const int p = CDrawArea_getPixel(area.get(), 3, 3);
  EXPECT_EQ(p >> 16 & 0xFF, 0xFF);
  EXPECT_NEAR(p >> 8 & 0xFF, 0x7F, 1);
  EXPECT_NEAR(p & 0xFF, 0x7F, 1);
  EXPECT_EQ(ZD_RGB(0x12, 0x34, 0x56), 0x123456);
}

// The on (true) and off pixels of a one-pixel black line dashed with the
// code, drawn along row 1 of a white surface.
std::string dashedRow(int dashCode) {
  Area area = newArea(24, 3, 0xFFFFFF);
  CDrawArea_hline(area.get(), 0, 23, 1, CDrawArea_dashLineColor(area.get(), 0x000000, dashCode));
  std::string row;
  for (int x = 0; x < 24; ++x) row += CDrawArea_getPixel(area.get(), x, 1) == 0x000000 ? '#' : '.';
  return row;
}

TEST(Constants, DashPatternsDashLines) {
  EXPECT_EQ(dashedRow(ZD_DASH_PATTERN(3, 3)), "###...###...###...###...");
  EXPECT_EQ(dashedRow(ZD_DASH_PATTERN(5, 1)), "#####.#####.#####.#####.");
  EXPECT_EQ(dashedRow(ZD_DASH_PATTERN2(4, 2, 1, 1)), "####..#.####..#.####..#.");
  EXPECT_EQ(dashedRow(ZD_SOLID_LINE), std::string(24, '#'));
  Area area = newArea(4, 4, 0xFFFFFF);
  EXPECT_EQ(CDrawArea_dashLineColor(area.get(), 0x123456, ZD_SOLID_LINE), 0x123456);
}

TEST(Constants, AlignmentsFollowTheKeypad) {
  struct Case {
    int code;
    bool top, middle, bottom, left, center, right;
  };
  const Case cases[] = {
      {ZD_TOP_LEFT, true, false, false, true, false, false},
      {ZD_TOP_CENTER, true, false, false, false, true, false},
      {ZD_TOP_RIGHT, true, false, false, false, false, true},
      {ZD_LEFT, false, true, false, true, false, false},
      {ZD_CENTER, false, true, false, false, true, false},
      {ZD_RIGHT, false, true, false, false, false, true},
      {ZD_BOTTOM_LEFT, false, false, true, true, false, false},
      {ZD_BOTTOM_CENTER, false, false, true, false, true, false},
      {ZD_BOTTOM_RIGHT, false, false, true, false, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zd::isTopAligned(c.code), c.top) << c.code;
    EXPECT_EQ(zd::isMiddleAligned(c.code), c.middle) << c.code;
    EXPECT_EQ(zd::isBottomAligned(c.code), c.bottom) << c.code;
    EXPECT_EQ(zd::isLeftAligned(c.code), c.left) << c.code;
    EXPECT_EQ(zd::isCenterAligned(c.code), c.center) << c.code;
    EXPECT_EQ(zd::isRightAligned(c.code), c.right) << c.code;
  }
  EXPECT_EQ(zd::mirrorAlignmentX(ZD_TOP_LEFT), ZD_TOP_RIGHT);
  EXPECT_EQ(zd::mirrorAlignmentY(ZD_TOP_LEFT), ZD_BOTTOM_LEFT);
  // The axis sides.
  EXPECT_EQ(ZD_BOTTOM, 2);
  EXPECT_EQ(ZD_TOP, 8);

  // An x axis put on top: the chart reports it as the top side.
  CXYChart* xy = CXYChart_create(100, 80, 0xFFFFFF, ZD_TRANSPARENT, 0);
  CXYChart_setXAxisOnTop(xy, true);
  EXPECT_EQ(CAxis_getAlignment(CXYChart_xAxis(xy)), ZD_TOP);
  EXPECT_EQ(CAxis_getAlignment(CXYChart_yAxis(xy)), ZD_LEFT);
  EXPECT_EQ(CAxis_getAlignment(CXYChart_yAxis2(xy)), ZD_RIGHT);
  CBaseChart_destroy(XYChart2BaseChart(xy));
}

TEST(Constants, FormatCodesChooseTheOutput) {
  struct Case {
    int code;
    std::string signature;  // the first bytes of the output
    bool writerExists;      // false: the output fails until its writer lands
  };
  const Case cases[] = {
      {ZD_PNG, "\x89PNG\r\n\x1A\n", true},
      {ZD_GIF, "GIF8", true},
      {ZD_JPG, "\xFF\xD8\xFF", true},
      {ZD_WMP, std::string("\0\0\x40\x30", 4), true},  // type 0, header 0, 64 x 48
      {ZD_BMP, "BM", true},
      {ZD_SVG, "<", false},
      {ZD_SVGZ, "\x1F\x8B", false},
      {ZD_PDF, "%PDF-", false},
      {ZD_KVG, "SetSize(64, 48, ", true},
      // An opaque background and the default transparent colour: a BMP.
      {ZD_UNCOMPRESSED, "BM", true},
      {10, "\x89PNG", true},
  };
  for (const Case& c : cases) {
    CXYChart* xy = CXYChart_create(64, 48, 0xFFFFFF, ZD_TRANSPARENT, 0);
    const char* data = nullptr;
    int length = 0;
    const bool ok = CBaseChart_makeChart2(XYChart2BaseChart(xy), c.code, &data, &length);
    const std::string head = ok && data ? std::string(data, static_cast<size_t>(length)) : "";
    if (c.writerExists || ok) {
      EXPECT_TRUE(ok) << c.code;
      EXPECT_EQ(head.substr(0, c.signature.size()), c.signature) << c.code;
    } else {
      EXPECT_EQ(length, 0) << c.code;  // never the bytes of another format
    }
    CBaseChart_destroy(XYChart2BaseChart(xy));
  }
}

}  // namespace
