// The chart's styling operations: what they store, the palette, and when a
// background or wallpaper reaches the surface.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "chart/base_chart_impl.h"
#include "chart/value_formatter.h"
#include "core/chart_time.h"
#include "core/stream.h"
#include "draw/draw_area.h"
#include "test_chart.h"

namespace {

using zd::DrawArea;

// Lets colours be written as plain hex. A literal such as 0xFF000000u does not fit in int32_t, so
// braced case tables would reject it as narrowing without this cast.
constexpr int32_t c(uint32_t v) { return static_cast<int32_t>(v); }
// Builds a reference to a palette entry: the upper half is all ones and the lower half is the
// index, so entry(8) is 0xFFFF0008. Only the low 16 bits of i survive in the result.
constexpr int32_t entry(int32_t i) { return c(0xFFFF0000u | static_cast<uint32_t>(i)); }

// The chart with its stored styling in view.
struct Chart : zd::test::TestChart {
  using BaseChartImpl::bgImage_;
  using BaseChartImpl::bgImageAlignment_;
  using BaseChartImpl::edgeColor_;
  using BaseChartImpl::frameColor_;
  using BaseChartImpl::frameWidth_;
  using BaseChartImpl::innerEdgeColor_;
  using BaseChartImpl::outsideColor_;
  using BaseChartImpl::radii_;
  using BaseChartImpl::raisedEffect_;
  using BaseChartImpl::shadowBlur_;
  using BaseChartImpl::shadowColor_;
  using BaseChartImpl::shadowOffsetX_;
  using BaseChartImpl::shadowOffsetY_;
  using TestChart::TestChart;
};

// Copies the recording into a string of its own, so a snapshot taken earlier can still be compared
// after the surface has recorded more. The block's length is used, not a terminator, and an empty
// block never has its data pointer read.
std::string kvg(DrawArea* d) {
  const zd::ByteBlock b = d->outKVG2();
  return b.empty() ? std::string() : std::string(b.data, static_cast<size_t>(b.len));
}

// The search resumes one character after the start of each match, not after its end, so
// overlapping matches count too: "aa" is found twice in "aaa".
size_t count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

// Fills pixels row by row with a 2 x 2 image and returns it encoded. All four colours differ, so a
// tiling that is shifted, mirrored or turned fails the comparison in showsChecker.
std::string checkerPng(std::vector<uint32_t>& pixels) {
  pixels = {0x102030u, 0xA0B0C0u, 0x405060u, 0xD0E0F0u};
  qor::ostrstream out;
  EXPECT_TRUE(zd::encodeArgbAsPng(out, pixels.data(), 2, 2));
  return std::string(out.start(), static_cast<size_t>(out.size()));
}

// Tiling starts at the top left corner, so coordinates are taken modulo 2 and turned into a
// row-major index. Pixel (3, 1) gives 1 * 2 + 1 = 3, the image's last colour.
bool showsChecker(DrawArea* d, const std::vector<uint32_t>& px, int32_t w, int32_t h) {
  d->getCanvas();
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      if (static_cast<uint32_t>(d->getPixel(x, y)) != px[static_cast<size_t>((y % 2) * 2 + x % 2)])
        return false;
  return true;
}

bool showsOnly(DrawArea* d, uint32_t color, int32_t w, int32_t h) {
  d->getCanvas();
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      if (static_cast<uint32_t>(d->getPixel(x, y)) != color) return false;
  return true;
}

// The background colour is resolved and then stored as palette entry 0. Naming entry 0 itself
// leaves that entry as it was, here the default white.
TEST(BaseChartStyling, BackgroundSetsPaletteEntryZeroUnlessItIsEntryZero) {
  struct Case {
    int32_t color;
    int32_t entry0;  // what entry 0 holds afterwards
  };
  const Case cases[] = {{entry(0), 0xFFFFFF},
                        {entry(2), 0x777777},
                        {0x123456, 0x123456},
                        {c(0x80ABCDEFu), c(0x80ABCDEFu)}};
  for (const Case& k : cases) {
    Chart chart;
    // Gives entry 2 a value that is not its default, so the second case shows the reference being
    // resolved through the chart's current palette.
    chart.setColor(entry(2), 0x777777);
    chart.setBackground(k.color, 0x654321, 3);
    EXPECT_EQ(chart.getColor(entry(0)), k.entry0) << std::hex << k.color;
    EXPECT_EQ(chart.edgeColor_, 0x654321);
    EXPECT_EQ(chart.raisedEffect_, 3);
  }
  // The entry holds the colour resolved when it was set.
  Chart chart;
  chart.setBackground(entry(8), 0, 0);
  // Changing entry 8 afterwards must not reach entry 0, which keeps 0xFF3333, the default of entry
  // 8.
  chart.setColor(entry(8), 0x010101);
  EXPECT_EQ(chart.getColor(entry(0)), 0xFF3333);

  // The border replaces only the edge colour; the background in entry 0 has to stay.
  chart.setBorder(0x0A0B0C);
  EXPECT_EQ(chart.edgeColor_, 0x0A0B0C);
  EXPECT_EQ(chart.getColor(entry(0)), 0xFF3333);
}

// Before the surface is prepared, setBackground only stores. Once getDrawArea has prepared it,
// another setBackground prepares it again at once, without a further getDrawArea.
TEST(BaseChartStyling, BackgroundAfterPreparationPreparesAgain) {
  Chart chart(6, 4);
  chart.setBackground(0x0000FF, 0, 0);
  EXPECT_EQ(count(kvg(chart.getChartDrawArea()), "SetSize("), 0u);
  DrawArea* d = chart.getDrawArea();
  EXPECT_TRUE(showsOnly(d, 0x0000FFu, 6, 4));
  chart.setBackground(0x00FF00, 0, 0);
  const std::string script = kvg(d);
  // One SetSize comes from getDrawArea and one from the second setBackground. SetBgColor appears
  // once because the first preparation does not record it.
  EXPECT_EQ(count(script, "SetSize(6, 4, "), 2u);
  EXPECT_EQ(count(script, "SetBgColor("), 1u);
  EXPECT_TRUE(showsOnly(d, 0x00FF00u, 6, 4));
}

// A radius of exactly -1 in the last three places takes the first radius. Other negative values
// are stored as given: 7, -2, -1, 9 becomes 7, -2, 7, 9. A first radius of -1 stays -1 and is what
// the others then take.
TEST(BaseChartStyling, RoundedFrameRadii) {
  struct Case {
    int32_t r1, r2, r3, r4;
    int32_t e1, e2, e3, e4;
  };
  const Case cases[] = {
      {10, -1, -1, -1, 10, 10, 10, 10},
      {10, 0, -1, -1, 10, 0, 10, 10},
      {1, 2, 3, 4, 1, 2, 3, 4},
      {-1, -1, -1, -1, -1, -1, -1, -1},
      {7, -2, -1, 9, 7, -2, 7, 9},
      {INT32_MAX, -1, INT32_MIN, -1, INT32_MAX, INT32_MAX, INT32_MIN, INT32_MAX},
  };
  for (const Case& k : cases) {
    Chart chart;
    chart.setRoundedFrame(0xABCDEF, k.r1, k.r2, k.r3, k.r4);
    EXPECT_EQ(chart.outsideColor_, 0xABCDEF);
    const int32_t expected[4] = {k.e1, k.e2, k.e3, k.e4};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(chart.radii_[i], expected[i]) << k.r1 << " corner " << i;
  }
}

// A negative width becomes 0. An edge of -1 keeps the edge the chart already has, and a frame of
// -1 takes the edge that results. An inner edge of -1 takes the frame as it was passed, so with
// both at -1 it stays -1 even though the frame is filled in.
TEST(BaseChartStyling, ThickFrame) {
  const int32_t initialEdge = 0x111111;
  struct Case {
    int32_t width, frame, edge, inner;
    int32_t expWidth, expFrame, expEdge, expInner;
  };
  const Case cases[] = {
      {-3, 0x222222, 0x333333, 0x444444, 0, 0x222222, 0x333333, 0x444444},
      {5, -1, -1, -1, 5, initialEdge, initialEdge, -1},
      {5, -1, 0x333333, -1, 5, 0x333333, 0x333333, -1},
      {5, 0x222222, -1, -1, 5, 0x222222, initialEdge, 0x222222},
      {0, 0x222222, 0x333333, -1, 0, 0x222222, 0x333333, 0x222222},
      {INT32_MIN, -1, -1, 0x444444, 0, initialEdge, initialEdge, 0x444444},
      {INT32_MAX, 0x222222, 0x333333, 0x444444, INT32_MAX, 0x222222, 0x333333, 0x444444},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message()
                 << k.width << " " << k.frame << " " << k.edge << " " << k.inner);
    Chart chart;
    // Sets a known edge before the call, so the rows with edge -1 can show that it was kept and,
    // where the frame is -1 too, handed on to the frame.
    chart.setBorder(initialEdge);
    chart.setThickFrame(k.width, k.frame, k.edge, k.inner);
    EXPECT_EQ(chart.frameWidth_, k.expWidth);
    EXPECT_EQ(chart.getFrameWidth(), k.expWidth);
    EXPECT_EQ(chart.frameColor_, k.expFrame);
    EXPECT_EQ(chart.edgeColor_, k.expEdge);
    EXPECT_EQ(chart.innerEdgeColor_, k.expInner);
  }
}

// A y offset of 0x7FFFFFFF means the same offset as x. The value one below it, 0x7FFFFFFE, is an
// ordinary offset and is stored. A negative blur is stored unchanged as well.
TEST(BaseChartStyling, DropShadow) {
  struct Case {
    int32_t color, x, y, blur;
    int32_t expY;
  };
  const Case cases[] = {
      {0xAAAAAA, 5, 0x7FFFFFFF, 4, 5},
      {0xAAAAAA, 5, 7, 4, 7},
      {0xAAAAAA, -3, 0x7FFFFFFF, 0, -3},
      {0xAAAAAA, 0x7FFFFFFF, 0x7FFFFFFF, 1, 0x7FFFFFFF},
      {c(0xFF000000u), 1, 0x7FFFFFFE, -2, 0x7FFFFFFE},
  };
  for (const Case& k : cases) {
    Chart chart;
    chart.setDropShadow(k.color, k.x, k.y, k.blur);
    EXPECT_EQ(chart.shadowColor_, k.color);
    EXPECT_EQ(chart.shadowOffsetX_, k.x);
    EXPECT_EQ(chart.shadowOffsetY_, k.expY);
    EXPECT_EQ(chart.shadowBlur_, k.blur);
  }
}

// A wallpaper is a background image with alignment -1: both setters write the same two fields, so
// the later call wins. A null name is stored as an empty string.
TEST(BaseChartStyling, WallpaperAndBackgroundImageNames) {
  Chart chart;
  chart.setBgImage("pic.png", 3);
  EXPECT_EQ(chart.bgImage_, "pic.png");
  EXPECT_EQ(chart.bgImageAlignment_, 3);
  chart.setWallpaper("wall.png");
  EXPECT_EQ(chart.bgImage_, "wall.png");
  EXPECT_EQ(chart.bgImageAlignment_, -1);
  chart.setBgImage(nullptr, 12);
  EXPECT_EQ(chart.bgImage_, "");
  EXPECT_EQ(chart.bgImageAlignment_, 12);
  // Puts a name back first, because bgImage_ is already empty here and the null call would
  // otherwise have nothing to clear.
  chart.setWallpaper("x");
  chart.setWallpaper(nullptr);
  EXPECT_EQ(chart.bgImage_, "");
  EXPECT_EQ(chart.bgImageAlignment_, -1);
}

// Unlike setBackground, setWallpaper does not prepare the surface again. The recording and the
// pixels stay as they were until another call prepares it.
TEST(BaseChartStyling, WallpaperAfterPreparationWaitsForTheNextPreparation) {
  std::vector<uint32_t> px;
  const std::string png = checkerPng(px);
  // Tries two ways to cause that preparation: setting the size the chart already has, and setting
  // entry 0 as the background, which leaves the background colour unchanged.
  for (int how = 0; how < 2; ++how) {
    SCOPED_TRACE(how);
    Chart chart(5, 3);
    chart.setResource("checker", zd::ByteBlock(static_cast<int32_t>(png.size()), png.data()));
    DrawArea* d = chart.getDrawArea();
    const std::string before = kvg(d);
    chart.setWallpaper("@/checker");
    EXPECT_EQ(kvg(d), before);
    EXPECT_TRUE(showsOnly(d, 0xFFFFFFu, 5, 3));
    if (how == 0)
      chart.setSize(5, 3);
    else
      chart.setBackground(entry(0), 0, 0);
    // Both 5 and 3 are odd, so the 2 x 2 tile is cut at the right and bottom edges and the partial
    // tiles are checked too.
    EXPECT_TRUE(showsChecker(d, px, 5, 3));
  }
}

TEST(BaseChartStyling, SetColorUsesTheLowSixteenBits) {
  Chart chart;
  struct Case {
    int32_t code;
    int32_t index;
  };
  // The upper half is ignored: 0x00010004 stores entry 4, and a bare 5 stores entry 5. The last
  // row reaches 0x7FFF, the highest index the table takes.
  const Case cases[] = {{entry(3), 3}, {c(0x00010004u), 4}, {5, 5}, {entry(0x7FFF), 0x7FFF}};
  int32_t color = 0x0F0E0D;
  for (const Case& k : cases) {
    chart.setColor(k.code, color);
    EXPECT_EQ(chart.getColor(entry(k.index)), color) << std::hex << k.code;
    ++color;
  }
  // Past the table's last entry nothing is stored.
  chart.setColor(entry(0x8000), 0x123456);
  // Index 0x8000 must not wrap round to entry 0, which still holds its default.
  EXPECT_EQ(chart.getColor(entry(0)), 0xFFFFFF);
}

TEST(BaseChartStyling, ColorListsEndAtTheMarkerSearchedInTheFirst65535Values) {
  const int32_t end = c(0xFFFFFFFFu);
  struct Case {
    size_t markerAt;  // index of the end marker; list of markerAt + 1 values
    bool stores;
  };
  // The search covers indices 0 to 65534. A marker at 65535 is not found, and then nothing at all
  // is stored, not even the values that would fit. A marker at index 0 makes an empty list, which
  // also changes nothing.
  const Case cases[] = {{0, false},    {1, true},      {2, true},
                        {65534, true}, {65535, false}, {70000, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.markerAt);
    for (int first : {0, 5}) {
      Chart chart;
      std::vector<int32_t> colors(k.markerAt + 1);
      // The values run from 0x010000 to at most 0x02116F, so none can be taken for the end marker
      // or a palette reference.
      for (size_t i = 0; i < k.markerAt; ++i) colors[i] = static_cast<int32_t>(0x010000 + i);
      colors[k.markerAt] = end;
      const int32_t before0 = chart.getColor(entry(first));
      const int32_t beforeNext = chart.getColor(entry(first + 1));
      if (first == 0)
        chart.setPalette(colors.data());
      else
        chart.setColorList(first, colors.data());
      if (k.stores) {
        EXPECT_EQ(chart.getColor(entry(first)), colors[0]);
        // With the marker at index 1 the list holds one colour, and the entry after it must keep
        // its earlier value.
        const int32_t next = k.markerAt > 1 ? colors[1] : beforeNext;
        EXPECT_EQ(chart.getColor(entry(first + 1)), next);
        // A list may be longer than the table; what lies past entry 0x7FFF is dropped. Starting at
        // entry 5, the last entry gets colors[32762].
        if (k.markerAt > 32768) {
          EXPECT_EQ(chart.getColor(entry(0x7FFF)), colors[static_cast<size_t>(0x7FFF - first)]);
        }
      } else {
        EXPECT_EQ(chart.getColor(entry(first)), before0);
        EXPECT_EQ(chart.getColor(entry(first + 1)), beforeNext);
      }
    }
  }
  Chart chart;
  // A null list is accepted and changes nothing.
  chart.setColorList(0, nullptr);
  chart.setPalette(nullptr);
  EXPECT_EQ(chart.getColor(entry(8)), 0xFF3333);
}

TEST(BaseChartStyling, ColorArraysStoreUpToTheLastEntry) {
  std::vector<int32_t> colors(5000);
  for (size_t i = 0; i < colors.size(); ++i) colors[i] = static_cast<int32_t>(0x200000 + i);
  Chart chart;
  // 30000 + 5000 passes the table's end, so the first 2768 colours fill entries 30000 to 32767 and
  // the other 2232 are dropped.
  chart.setColors(30000, zd::IntArray(5000, colors.data()));
  EXPECT_EQ(chart.getColor(entry(30000)), colors[0]);
  EXPECT_EQ(chart.getColor(entry(32767)), colors[32767 - 30000]);
  // Grown, not written: no colour.
  EXPECT_EQ(chart.getColor(entry(40)), c(0xFF000000u));
  // The gap runs from entry 40 to here; entries below 40 keep their defaults.
  EXPECT_EQ(chart.getColor(entry(29999)), c(0xFF000000u));
  EXPECT_EQ(chart.getColor(entry(8)), 0xFF3333);

  // From entry 0; references resolve against entries already stored.
  const int32_t palette[] = {0x0A0A0A, entry(0), entry(9)};
  // The array is stored one value at a time. Its second value refers to entry 0 and so gets the
  // 0x0A0A0A stored just before; its third finds the default of entry 9.
  chart.setPaletteArray(zd::IntArray(3, palette));
  EXPECT_EQ(chart.getColor(entry(0)), 0x0A0A0A);
  EXPECT_EQ(chart.getColor(entry(1)), 0x0A0A0A);
  EXPECT_EQ(chart.getColor(entry(2)), 0x33FF33);
  chart.setColors(4, zd::IntArray());
  EXPECT_EQ(chart.getColor(entry(4)), 0x808080);
}

// Each call returns a reference to the next entry, not its colour, so a later palette change still
// affects what was handed out.
TEST(BaseChartStyling, NextDataColorWalksThePaletteFromEntryEight) {
  Chart chart;
  for (int32_t i = 8; i < 12; ++i) {
    const int32_t color = chart.nextDataColor();
    EXPECT_EQ(color, entry(i));
    EXPECT_EQ(chart.getColor(color), zd::BaseChartImpl::kDefaultPalette[i]);
  }
}

// The formats reach the chart's own formatter: it answers as a formatter
// given the same settings.
TEST(BaseChartStyling, FormatsGoToTheChartsFormatter) {
  Chart chart;
  zd::ValueFormatter same;
  chart.setNumberFormat('.', ',', 'm');
  same.setNumberFormat('.', ',', 'm');
  const char* months[] = {"Jan.", "Feb.", "Mrz."};
  chart.setMonthNames(zd::StringArray(3, months));
  same.setMonthNames(months, 3);
  const char* days[] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
  chart.setWeekDayNames(zd::StringArray(7, days));
  same.setWeekDayNames(days, 7);
  chart.setAMPM("vm", "nm");
  same.setAMPM("vm", "nm");

  // A formatter without these settings must answer differently in each case, which proves that the
  // setting tested there has an effect.
  zd::ValueFormatter plain;
  // March is the last of the three month names given, and 14:00 needs the afternoon text.
  const double when = zd::chartTime(2024, 3, 5, 14, 0, 0);
  struct Case {
    const char* pattern;
    double value;
  };
  const Case cases[] = {{"2", -1234.5}, {"mmm", when}, {"w", when}, {"h a", when}};
  for (const Case& k : cases) {
    const std::string expected = same.format(k.pattern, k.value);
    EXPECT_EQ(std::string(chart.getValueFormatter()->format(k.pattern, k.value)), expected);
    EXPECT_NE(std::string(plain.format(k.pattern, k.value)), expected) << k.pattern;
  }
}

}  // namespace
