// The legend: entry order, key defaults, grid and flow layout, painting
// through the recording, and its image map.
#include "chart/legend_box_impl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "chart/field_template.h"
#include "draw/draw_area.h"
#include "draw/draw_area_impl.h"
#include "draw/ttf_text.h"
#include "support/test_surface.h"

namespace zd {
namespace {

// Coordinate of a legend that has no place yet. It lies far below -1048574, which still counts as
// a position.
constexpr int32_t kUnplaced = -8388607;

using test::Surface;

// Width and line distance of a text laid out as the legend lays out its
// entries at font size 10 without wrapping.
struct Measure {
  int32_t width = 0;
  int32_t lineDistance = 0;
  int32_t lineHeight = 0;
};

// Copies the sizes out before the text is destroyed, and leaves them at zero if no text could be
// created. The default limit is so large that nothing wraps; a smaller one gives the width after
// wrapping.
Measure measure(DrawArea* d, const char* text, int32_t limit = 0x3FFFFFFF) {
  TTFText* t = d->createText(text, "", 0, 10.0, 10.0, 0.0, false, limit, TextBox::kNoLimit, 0);
  Measure m;
  if (t) {
    m.width = t->getWidth();
    m.lineDistance = t->getLineDistance();
    m.lineHeight = t->getLineHeight();
  }
  destroyText(t);
  return m;
}

// A legend without a position lays out no texts and paints nothing, so the tests set one even
// where the origin will do.
std::unique_ptr<LegendBoxImpl> placedLegend(int32_t x = 0, int32_t y = 0) {
  auto legend = std::make_unique<LegendBoxImpl>();
  legend->setPos(x, y);
  return legend;
}

// Mode 0 returns the entry's own text and ignores the template, which is why an empty template is
// enough here.
std::string entryName(LegendBoxImpl& legend, int32_t i) {
  const char* t = legend.entryText(i)->getText("", 0);
  return t ? t : "";
}

// Builds the expected area attributes. The corners are inclusive, so callers pass left plus width
// minus 1. The arguments are 64-bit and are cast to match the %lld conversions.
std::string coords(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "shape=\"rect\" coords=\"%lld,%lld,%lld,%lld\"",
                static_cast<long long>(x1), static_cast<long long>(y1),
                static_cast<long long>(x2), static_cast<long long>(y2));
  return buffer;
}

size_t countOf(const std::string& text, const std::string& needle) {
  size_t n = 0;
  for (size_t p = text.find(needle); p != std::string::npos; p = text.find(needle, p + 1)) ++n;
  return n;
}

// An icon that paints a box in palette colour 7 and notes what that entry
// held at the time.
class PaletteIcon : public Shape {
 public:
  // The vector is borrowed and must outlive every paint call made on the icon.
  explicit PaletteIcon(std::vector<int32_t>* seen) : seen_(seen) {}
  int32_t getWidth() override { return 6; }
  int32_t getHeight() override { return 6; }
  void paint(DrawArea* d, int32_t x, int32_t y) override {
    // Looks the palette entry up at paint time, since the legend changes it between entries. The
    // box runs from x to x + 5 inclusive, which is the 6 pixels that getWidth() reports.
    seen_->push_back(d->getARGBColor(static_cast<int32_t>(0xFFFF0007u)));
    d->rect(x, y, x + 5, y + 5, static_cast<int32_t>(0xFFFF0007u),
            static_cast<int32_t>(0xFFFF0007u), 0);
  }

 private:
  std::vector<int32_t>* seen_;
};

// Entry order --------------------------------------------------------------------------

TEST(LegendBox, SortsStablyByKeyAndReverses) {
  struct Case {
    bool reverse;
    std::vector<std::string> order;
  };
  // A and B share key 5, so only a stable sort keeps A first after C with key 3. Reversing turns
  // the whole sorted list round and gives B, A, C; a stable descending sort would give A, B, C
  // instead.
  const Case cases[] = {{false, {"C", "A", "B"}}, {true, {"B", "A", "C"}}};
  for (const Case& c : cases) {
    Surface d(400, 300);
    auto legend = placedLegend();
    legend->setReverse(c.reverse);
    legend->addKey2(5, "A", 0xFF0000, 0, nullptr);
    legend->addKey2(5, "B", 0x00FF00, 0, nullptr);
    legend->addKey2(3, "C", 0x0000FF, 0, nullptr);
    legend->layout(d.get());
    ASSERT_EQ(legend->entryCount(), 3);
    for (int32_t i = 0; i < 3; ++i)
      EXPECT_EQ(entryName(*legend, i), c.order[static_cast<size_t>(i)]) << "reverse " << c.reverse;
  }
}

TEST(LegendBox, AddKeyNumbersEntriesFromOneAndHiddenEntriesStayOut) {
  auto legend = placedLegend();
  legend->addKey("a", 1, 0, nullptr);
  legend->insertEntry(LegendBox::kHiddenKey, new UserLegendText("hidden"), 2, 0, nullptr);
  // A null text object hides the entry whatever its sort key, whereas addKey() with a null string
  // below makes a visible entry with empty text.
  legend->insertEntry(7, nullptr, 3, 0, nullptr);
  legend->addKey("b", 4, 0, nullptr);
  legend->addKey(nullptr, 5, 0, nullptr);
  ASSERT_EQ(legend->entryCount(), 3);
  EXPECT_EQ(legend->hiddenEntryCount(), 2);
  // The automatic keys are 1, 2, 3 although two hidden entries were added in between, so hidden
  // entries use up no number.
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(legend->entrySortKey(i), i + 1);
  EXPECT_EQ(entryName(*legend, 2), "");  // a null text is the empty text
}

// Key defaults ---------------------------------------------------------------------------

TEST(LegendBox, KeyDefaultsFollowTheFontAndTheLayout) {
  struct Case {
    int32_t cols;
    int32_t keySpacing;
    uint32_t edgeColor;
  };
  // Column counts other than zero, including -2 for as many as fit, select the grid with 20 pixels
  // between entries. Zero selects the flow layout, which has wider spacing of 30 and a different
  // default edge colour.
  const Case cases[] = {{1, 20, 0xFFFF0001u}, {3, 20, 0xFFFF0001u}, {-2, 20, 0xFFFF0001u},
                        {0, 30, 0xFF000000u}};
  for (const Case& c : cases) {
    Surface d(400, 300);
    auto legend = placedLegend();
    legend->setCols(c.cols);
    legend->addKey("Series", 0xFF0000, 0, nullptr);
    legend->layout(d.get());
    SCOPED_TRACE(c.cols);
    EXPECT_EQ(legend->getKeyWidth(), 10);
    EXPECT_EQ(legend->getKeyHeight(), 10);
    EXPECT_EQ(legend->keyGap(), 5);
    EXPECT_EQ(legend->keySpacing(), c.keySpacing);
    EXPECT_EQ(legend->lineSpacing(), 2);
    EXPECT_EQ(legend->marginLeft(), 10);
    EXPECT_EQ(legend->marginRight(), 10);
    EXPECT_EQ(legend->marginTop(), 10);
    EXPECT_EQ(legend->marginBottom(), 10);
    EXPECT_EQ(static_cast<uint32_t>(legend->edgeColor()), c.edgeColor);
    EXPECT_STREQ(legend->getText(), "{dataSetName}");
  }
}

TEST(LegendBox, GivenKeySettingsAndMarginsAreKept) {
  Surface d(400, 300);
  auto legend = placedLegend();
  // A font of 20 by 12 keeps the font-derived defaults well away from the values given below, so a
  // default that replaced a given value would show.
  legend->setFontSize(20, 12);
  legend->setKeySize(4, 6, 3);
  legend->setKeySpacing(7, 9);
  // A margin of -1 means unset: the right margin then copies the left one and the bottom margin
  // copies the top one.
  legend->setMargin2(1, -1, 2, -1);
  legend->addKey("Series", 0xFF0000, 0, nullptr);
  legend->layout(d.get());
  EXPECT_EQ(legend->getKeyWidth(), 4);
  EXPECT_EQ(legend->getKeyHeight(), 6);
  EXPECT_EQ(legend->keyGap(), 3);
  EXPECT_EQ(legend->keySpacing(), 7);
  EXPECT_EQ(legend->lineSpacing(), 9);
  EXPECT_EQ(legend->marginLeft(), 1);
  EXPECT_EQ(legend->marginRight(), 1);  // the left margin
  EXPECT_EQ(legend->marginTop(), 2);
  EXPECT_EQ(legend->marginBottom(), 2);  // the top margin
}

TEST(LegendBox, LineKeysWithIconsSwitchToLineStyle) {
  struct Case {
    int32_t lineWidth;
    int32_t iconWidth;  // 0: no icon
    int32_t iconHeight;
    bool lineStyle;
    int32_t keyWidth;
    int32_t keyHeight;
  };
  // Line style needs both a line width above zero and an icon. The key is then as wide as the
  // larger of 20 and twice the icon width, so an icon of 12 gives 24. A box key only grows to the
  // icon's own size.
  const Case cases[] = {
      {2, 7, 7, true, 20, 10},     // max(2 x font width, 2 x 7)
      {2, 12, 7, true, 24, 10},    // 2 x icon width
      {2, 4, 14, true, 20, 14},    // a tall icon sets the key height
      {0, 7, 7, false, 10, 10},    // no line: a box key
      {0, 13, 7, false, 13, 10},   // the icon widens the box key
      {2, 0, 0, false, 10, 10},    // a line without icon
  };
  for (const Case& c : cases) {
    Surface d(400, 300);
    // The surface is built in every case, at 1 by 1 where the case has no icon, but then null is
    // passed to the legend in its place.
    Surface icon(c.iconWidth > 0 ? c.iconWidth : 1, c.iconHeight > 0 ? c.iconHeight : 1);
    auto legend = placedLegend();
    legend->addKey("Series", 0xFF0000, c.lineWidth, c.iconWidth > 0 ? icon.get() : nullptr);
    legend->layout(d.get());
    SCOPED_TRACE(testing::Message() << c.lineWidth << " " << c.iconWidth << "x" << c.iconHeight);
    EXPECT_EQ(legend->lineStyleKeys(), c.lineStyle);
    EXPECT_EQ(legend->getKeyWidth(), c.keyWidth);
    EXPECT_EQ(legend->getKeyHeight(), c.keyHeight);
  }
}

TEST(LegendBox, DynamicLineColourSwitchesToLineStyle) {
  Surface d(400, 300);
  auto legend = placedLegend();
  const int32_t dashed = d->dashLineColor(0xFF0000, 0x0505);
  // The test rests on the dash colour being a dynamic colour, marked by 0xFFFE in its upper 16
  // bits. A plain colour here would make the checks below meaningless.
  ASSERT_EQ(static_cast<uint32_t>(dashed) >> 16, 0xFFFEu);
  legend->addKey("plain", 0x00FF00, 0, nullptr);
  legend->addKey("dashed", dashed, 1, nullptr);
  legend->layout(d.get());
  // The style belongs to the whole legend: one dashed entry with a line switches it, although the
  // plain entry has no line and neither entry has an icon.
  EXPECT_TRUE(legend->lineStyleKeys());
  EXPECT_EQ(legend->getKeyWidth(), 20);  // 2 x font width for a line key

  // The same colour without a line keeps box keys.
  auto boxes = placedLegend();
  boxes->addKey("dashed", dashed, 0, nullptr);
  boxes->layout(d.get());
  EXPECT_FALSE(boxes->lineStyleKeys());
  EXPECT_EQ(boxes->getKeyWidth(), 10);
}

TEST(LegendBox, HiddenEntriesCountForKeySizes) {
  Surface d(400, 300);
  Surface icon(16, 18);
  auto legend = placedLegend();
  // The hidden entry is the only one with an icon. Its 16 by 18 pixels still enlarge the 10 by 10
  // default key, so the visible entry gets a key of that size while the entry count stays 1.
  legend->addEntry(LegendBox::kHiddenKey, new UserLegendText("x"), 0xFF0000, 0, icon.get());
  legend->addKey("Series", 0xFF0000, 0, nullptr);
  legend->layout(d.get());
  EXPECT_EQ(legend->getKeyWidth(), 16);
  EXPECT_EQ(legend->getKeyHeight(), 18);
  EXPECT_EQ(legend->entryCount(), 1);
}

// Grid and flow layout ----------------------------------------------------------------------

TEST(LegendBox, OneColumnStacksEntriesAndSizesTheBox) {
  Surface d(400, 300);
  auto legend = placedLegend(30, 40);
  const char* names[] = {"First", "Second series", "Third"};
  for (const char* n : names) legend->addKey(n, 0xFF0000, 0, nullptr);
  legend->layout(d.get());
  int32_t y = 0;
  int32_t widest = 0;
  for (int32_t i = 0; i < 3; ++i) {
    const Measure m = measure(d.get(), names[i]);
    EXPECT_EQ(legend->entryX(i), 0);
    EXPECT_EQ(legend->entryY(i), y);
    // The 15 is the key width of 10 plus the gap of 5. An entry is at least 11 high, one more than
    // the key height, even if its line distance is smaller.
    EXPECT_EQ(legend->entryWidth(i), m.width + 15);
    EXPECT_EQ(legend->entryHeight(i), std::max(m.lineDistance, 11));
    widest = std::max(widest, m.width + 15);
    // Line spacing goes between entries only, so the last entry adds none and the box height is
    // this sum plus two margins of 10.
    y += legend->entryHeight(i) + (i < 2 ? 2 : 0);
  }
  EXPECT_EQ(legend->getLeftX(), 30);
  EXPECT_EQ(legend->getTopY(), 40);
  EXPECT_EQ(legend->getWidth(), widest + 20);
  EXPECT_EQ(legend->getHeight(), y + 20);
}

TEST(LegendBox, AutoColumnsFitTheBoxWidth) {
  // The key width is chosen so that the widest entry is exactly `widest`.
  struct Case {
    int32_t widest;
    int32_t columns;
    double columnWidth;
  };
  // The box leaves 300 - 20 = 280 inside its margins. The column count is (280 + 20) / (widest +
  // 20) rounded down: 300 / 100 gives 3 for a width of 80, and 300 / 121 gives 2 for 101. The
  // columns then share what the spacing leaves, so two columns get (280 - 20) / 2 = 130 each.
  const Case cases[] = {{80, 3, 80.0}, {79, 3, 80.0}, {101, 2, 130.0}, {150, 1, 280.0}};
  for (const Case& c : cases) {
    Surface d(400, 300);
    const char* names[] = {"Alpha", "Beta", "Gamma", "Delta"};
    int32_t widestText = 0;
    for (const char* n : names) widestText = std::max(widestText, measure(d.get(), n).width);
    auto legend = placedLegend();
    legend->setCols(-2);
    legend->setSize(300, 0);
    // Subtracting the gap of 5 and the widest text leaves the key width that makes the widest
    // entry come out at the wanted size whatever font is in use. The -1 keeps the default key
    // height.
    legend->setKeySize(c.widest - 5 - widestText, -1, 5);
    for (const char* n : names) legend->addKey(n, 0xFF0000, 0, nullptr);
    legend->layout(d.get());
    SCOPED_TRACE(c.widest);
    EXPECT_EQ(legend->gridColumns(), c.columns);
    EXPECT_DOUBLE_EQ(legend->columnWidth(), c.columnWidth);
    for (int32_t i = 0; i < 4; ++i) {
      const int32_t col = i % c.columns;
      // Columns are placed from the fractional column width and rounded only at the end, so
      // rounding errors do not add up from column to column.
      EXPECT_EQ(legend->entryX(i), static_cast<int32_t>(col * (c.columnWidth + 20) + 0.5));
      EXPECT_EQ(legend->entryY(i) == 0, i < c.columns) << i;
    }
    EXPECT_EQ(legend->getWidth(), 300);
  }
}

TEST(LegendBox, FixedGridRowsTakeTheTallestEntry) {
  Surface d(400, 300);
  auto legend = placedLegend();
  legend->setCols(2);
  legend->addKey("a", 0xFF0000, 0, nullptr);
  // The markup enlarges this one text, so the first row holds two entries of different height and
  // the row must follow the taller one.
  legend->addKey("<*size=24*>b", 0xFF0000, 0, nullptr);
  legend->addKey("c", 0xFF0000, 0, nullptr);
  legend->layout(d.get());
  const int32_t rowHeight = std::max(legend->entryHeight(0), legend->entryHeight(1));
  ASSERT_GT(legend->entryHeight(1), legend->entryHeight(0));
  EXPECT_EQ(legend->entryY(2), rowHeight + 2);
  EXPECT_EQ(legend->entryX(2), 0);
  const int32_t m = std::max({legend->entryWidth(0), legend->entryWidth(1), legend->entryWidth(2)});
  EXPECT_EQ(legend->entryX(1), m + 20);
  // Without a fixed box width both columns are as wide as the widest of all three entries. Two
  // column steps of m + 20 include one spacing too many, hence the -20; the last 20 is the two
  // margins.
  EXPECT_EQ(legend->getWidth(), 2 * (m + 20) - 20 + 20);
  EXPECT_EQ(legend->getHeight(), rowHeight + 2 + legend->entryHeight(2) + 20);
}

TEST(LegendBox, FlowWrapsWhenTheNextEntryDoesNotStrictlyFit) {
  // The last name is the longest by far. It therefore fits neither behind the first two entries
  // nor behind the second one alone, and starts a new row in every case.
  const char* names[] = {"East", "South", "Northwest"};
  Surface probe(400, 300);
  int32_t w[3];
  for (int i = 0; i < 3; ++i) w[i] = measure(probe.get(), names[i]).width + 15;
  // The 30 is the default spacing of the flow layout. An entry stays on the row only if its end is
  // below the limit, so a limit of exactly this value wraps and one pixel more does not.
  const int32_t exact = w[0] + 30 + w[1];  // end of the second entry on row one
  // Where the row limit comes from: the box width, the wrap width, the
  // surface right of a left-aligned legend, the space left of a right-aligned
  // one, or twice the nearer side of a centred one.
  enum Source { kBoxWidth, kWrapWidth, kSurfaceLeft, kSurfaceRight, kSurfaceCentre };
  struct Case {
    Source source;
    int32_t extra;  // the row limit is exact + extra
    bool wraps;
  };
  const Case cases[] = {{kBoxWidth, 0, true},      {kBoxWidth, 1, false},
                        {kWrapWidth, 0, true},     {kWrapWidth, 1, false},
                        {kSurfaceLeft, 0, true},   {kSurfaceLeft, 1, false},
                        {kSurfaceRight, 0, true},  {kSurfaceRight, 1, false},
                        {kSurfaceCentre, 0, true}, {kSurfaceCentre, 2, false}};
  for (const Case& c : cases) {
    const int32_t limit = exact + c.extra;
    // With the legend at x = 7 this width leaves limit + 20 pixels to its right, the 20 being the
    // margins. In the other cases the surface is 1000 wide so that it does not set the limit
    // itself.
    const int32_t surfaceWidth = c.source == kSurfaceLeft ? limit + 20 + 7 : 1000;
    Surface d(surfaceWidth, 300);
    auto legend = placedLegend();
    legend->setCols(0);
    switch (c.source) {
      case kBoxWidth: legend->setSize(limit + 20, 0); break;
      case kWrapWidth: legend->setMaxWidth(limit + 20); break;
      case kSurfaceLeft: legend->setPos(7, 0); break;
      case kSurfaceRight:
        legend->setAlignment(9);
        legend->setPos(limit + 20, 0);
        break;
      case kSurfaceCentre:
        // The limit is twice the distance to the nearer side, and halving an odd number loses a
        // pixel. For limit + 20 = 201 the position is 100 and the usable width 200. The case that
        // must fit therefore has 2 pixels to spare instead of 1.
        legend->setAlignment(8);
        legend->setPos((limit + 20) / 2, 0);
        break;
    }
    for (const char* n : names) legend->addKey(n, 0xFF0000, 0, nullptr);
    legend->layout(d.get());
    SCOPED_TRACE(testing::Message() << c.source << " " << c.extra);
    EXPECT_EQ(legend->entryX(0), 0);
    EXPECT_EQ(legend->entryY(0), 0);
    if (c.wraps) {
      EXPECT_EQ(legend->entryX(1), 0);
      EXPECT_EQ(legend->entryY(1), legend->entryHeight(0) + 2);
    } else {
      EXPECT_EQ(legend->entryX(1), w[0] + 30);
      EXPECT_EQ(legend->entryY(1), 0);
    }
    // The third entry never fits behind the second.
    EXPECT_EQ(legend->entryX(2), 0);
    EXPECT_GT(legend->entryY(2), legend->entryY(1));
  }
}

TEST(LegendBox, GridWrapsTextsToTheColumnWidth) {
  // Two columns in a box of 120: (120 - 20 - 20) / 2 = 40 per column, the
  // text taking what the key and its gap leave: 25.
  Surface d(400, 300);
  const char* text = "Alpha beta gamma";
  const Measure wrapped = measure(d.get(), text, 25);
  // Makes sure that the text really wraps at 25; otherwise the widths compared below would be the
  // same with and without a limit.
  ASSERT_LT(wrapped.width, measure(d.get(), text).width);
  auto legend = placedLegend();
  legend->setCols(2);
  legend->setSize(120, 0);
  legend->addKey(text, 0xFF0000, 0, nullptr);
  legend->addKey(text, 0xFF0000, LegendBox::kNoKey, nullptr);
  legend->layout(d.get());
  ASSERT_NE(legend->entryLaidOutText(0), nullptr);
  EXPECT_EQ(legend->entryLaidOutText(0)->getWidth(), wrapped.width);
  EXPECT_EQ(legend->entryLaidOutText(0)->getLineDistance(), wrapped.lineDistance);
  // A text-only entry has the whole column.
  EXPECT_EQ(legend->entryLaidOutText(1)->getWidth(), measure(d.get(), text, 40).width);
}

TEST(LegendBox, AlignmentPlacesTheAutoSizedBox) {
  struct Case {
    int32_t alignment;
    bool centredX, rightX, centredY, bottomY;
  };
  // The alignments follow the numeric keypad: 7 is top left, 8 top centre, 5 the middle and 3
  // bottom right. Zero behaves like top left.
  const Case cases[] = {{7, false, false, false, false}, {5, true, false, true, false},
                        {3, false, true, false, true},   {8, true, false, false, false},
                        {0, false, false, false, false}};
  for (const Case& c : cases) {
    Surface d(400, 300);
    auto legend = placedLegend(200, 150);
    legend->setAlignment(c.alignment);
    legend->addKey("Entry", 0xFF0000, 0, nullptr);
    legend->layout(d.get());
    const int32_t cw = legend->entryWidth(0);
    const int32_t ch = legend->entryHeight(0);
    SCOPED_TRACE(c.alignment);
    ASSERT_EQ(legend->getWidth(), cw + 20);
    ASSERT_EQ(legend->getHeight(), ch + 20);
    int32_t x = 200, y = 150;
    if (c.centredX) x -= cw / 2 + 10;
    // The position names the last pixel inside the box, hence the + 1. A box 65 wide that is
    // right-aligned at 200 starts at 136 and covers 136 to 200.
    if (c.rightX) x = x - legend->getWidth() + 1;
    if (c.centredY) y -= ch / 2 + 10;
    if (c.bottomY) y = y - legend->getHeight() + 1;
    EXPECT_EQ(legend->getLeftX(), x);
    EXPECT_EQ(legend->getTopY(), y);
  }
}

TEST(LegendBox, FixedSizeMovesTheEntriesByTheAlignment) {
  // In a grid the one column fills the fixed width, so only rows move.
  struct Case {
    int32_t cols;
    bool shiftsX;
  };
  const Case cases[] = {{0, true}, {1, false}};
  for (const Case& c : cases) {
    Surface d(400, 300);
    auto legend = placedLegend(200, 100);
    legend->setCols(c.cols);
    legend->setAlignment(5);
    // Centred on (200, 100), the fixed box of 200 by 100 starts at (100, 50) whatever it contains.
    legend->setSize(200, 100);
    legend->addKey("Entry", 0xFF0000, 0, nullptr);
    legend->layout(d.get());
    const int32_t cw = legend->entryWidth(0);
    const int32_t ch = legend->entryHeight(0);
    SCOPED_TRACE(c.cols);
    EXPECT_EQ(legend->getLeftX(), 100);
    EXPECT_EQ(legend->getTopY(), 50);
    // The entry moves by half of the space left over after its own width and both margins. In the
    // grid the single column already takes all 180 inner pixels, so nothing is left to share.
    EXPECT_EQ(legend->entryX(0), c.shiftsX ? (200 - cw - 20) / 2 : 0);
    EXPECT_EQ(legend->entryY(0), (100 - ch - 20) / 2);
  }
}

TEST(LegendBox, NeverDividesByZero) {
  Surface d(400, 300);
  {
    // As many columns as fit, zero key spacing and no entries.
    auto legend = placedLegend();
    // With no entries the widest entry is 0, and with zero spacing the divisor of the column count
    // is 0 as well. The result must be one column, and a box made of its margins alone.
    legend->setCols(-2);
    legend->setKeySpacing(0, -1);
    legend->layout(d.get());
    EXPECT_EQ(legend->gridColumns(), 1);
    EXPECT_EQ(legend->getWidth(), 20);
    EXPECT_EQ(legend->getHeight(), 20);
  }
  {
    // The widest entry has no width: an empty text, a key width that takes
    // back what the empty text measures, no gap.
    auto legend = placedLegend();
    legend->setCols(-2);
    legend->setKeySpacing(0, -1);
    // The negated text width and the zero gap cancel the text, so the entry width is exactly 0 and
    // the divisor is zero again, this time with entries present. The second entry then goes below
    // the first, as in a single column.
    legend->setKeySize(-measure(d.get(), "").width, -1, 0);
    legend->addKey("", 0xFF0000, 0, nullptr);
    legend->addKey("", 0x00FF00, 0, nullptr);
    legend->layout(d.get());
    ASSERT_EQ(legend->entryWidth(0), 0);
    EXPECT_EQ(legend->gridColumns(), 1);
    EXPECT_EQ(legend->entryY(1), legend->entryHeight(0) + 2);
  }
}

TEST(LegendBox, ExtremeSettingsStayWithinRange) {
  constexpr int32_t kBig = INT32_MAX;
  struct Case {
    const char* what;
    // A lambda without captures converts to a plain function pointer, which lets each case carry
    // its own settings. They are applied before the entries are added.
    void (*setup)(LegendBoxImpl&);
  };
  const Case cases[] = {
      {"margins", [](LegendBoxImpl& l) { l.setMargin(kBig); }},
      {"negative margins", [](LegendBoxImpl& l) { l.setMargin2(-kBig, -kBig, -kBig, -kBig); }},
      {"key size", [](LegendBoxImpl& l) { l.setKeySize(kBig, kBig, kBig); }},
      {"key spacing", [](LegendBoxImpl& l) { l.setKeySpacing(kBig, kBig); }},
      {"negative spacing", [](LegendBoxImpl& l) {
         l.setCols(-2);
         l.setKeySpacing(-kBig, -kBig);
       }},
      {"many columns", [](LegendBoxImpl& l) { l.setCols(kBig); }},
      {"fit columns, huge box", [](LegendBoxImpl& l) {
         l.setCols(-2);
         l.setSize(kBig, kBig);
         l.setKeySpacing(1, 0);
         l.setKeySize(-kBig, 0, 0);
       }},
      {"far position", [](LegendBoxImpl& l) {
         l.setAlignment(3);
         l.setPos(kBig, kBig);
       }},
      {"flow, huge wrap", [](LegendBoxImpl& l) {
         l.setCols(0);
         l.setMaxWidth(kBig);
         l.setKeySpacing(kBig, kBig);
       }},
  };
  for (const Case& c : cases) {
    Surface d(200, 100);
    auto legend = placedLegend(10, 10);
    c.setup(*legend);
    legend->addKey("a", 0xFF0000, 0, nullptr);
    legend->addKey("b", 0x00FF00, 2, nullptr);
    legend->addKey("c", 0x0000FF, LegendBox::kNoKey, nullptr);
    legend->layout(d.get());
    legend->paint(d.get());
    // The largest offsets are added to a box that is not at the origin, so the sums can pass the
    // int32 range. Only the number of areas is checked, because the point is that layout, painting
    // and mapping all finish with every entry present.
    const char* map = legend->getHTMLImageMap("u", "", "", kBig, kBig);
    ASSERT_NE(map, nullptr) << c.what;
    EXPECT_EQ(countOf(map, "<area "), 3u) << c.what;
  }
}

TEST(LegendBox, UnplacedLegendLaysOutKeysOnlyAndPaintsNothing) {
  Surface d(400, 300);
  auto legend = placedLegend(kUnplaced, kUnplaced);
  legend->addKey("Series", 0xFF0000, 0, nullptr);
  legend->layout(d.get());
  // Key settings are worked out even for an unplaced legend, so other code can read them. The
  // texts are not laid out, and painting and mapping do nothing.
  EXPECT_EQ(legend->keyGap(), 5);
  EXPECT_EQ(legend->entryLaidOutText(0), nullptr);
  const std::string before = d.script();
  legend->paint(d.get());
  EXPECT_EQ(d.script(), before);
  EXPECT_EQ(legend->getHTMLImageMap("a.html", "", "", 0, 0), nullptr);

  // A position just above the limit counts as placed.
  auto edge = placedLegend(-1048574, 0);
  edge->addKey("Series", 0xFF0000, 0, nullptr);
  edge->layout(d.get());
  EXPECT_NE(edge->entryLaidOutText(0), nullptr);
  EXPECT_NE(edge->getHTMLImageMap("a.html", "", "", 0, 0), nullptr);
}

// Painting ---------------------------------------------------------------------------------

TEST(LegendBox, PaintSetsPaletteEntrySevenToEachEntryColour) {
  Surface d(400, 300);
  std::vector<int32_t> seen;
  auto legend = placedLegend(5, 5);
  legend->insertEntry(1, new UserLegendText("one"), 0x123456, 0, new PaletteIcon(&seen));
  legend->insertEntry(2, new UserLegendText("two"), 0x654321, 0, new PaletteIcon(&seen));
  legend->layout(d.get());
  legend->paint(d.get());
  // Each icon sees its own entry's colour, so entry 7 is set again before each one is painted. It
  // is not restored afterwards and keeps the last entry's colour.
  EXPECT_EQ(seen, (std::vector<int32_t>{0x123456, 0x654321}));
  EXPECT_EQ(d->getARGBColor(static_cast<int32_t>(0xFFFF0007u)), 0x654321);
  // The icons' boxes were recorded in the entries' colours.
  const std::string script = d.script();
  const size_t first = script.find("0x123456");
  const size_t second = script.find("0x654321");
  ASSERT_NE(first, std::string::npos) << script;
  ASSERT_NE(second, std::string::npos) << script;
  EXPECT_LT(first, second);
}

TEST(LegendBox, TextOnlyEntryDrawsNoKeyAndMapsItsText) {
  Surface probe(400, 300);
  const Measure m = measure(probe.get(), "Only text");
  struct Case {
    int32_t lineWidth;
    int32_t width;
  };
  // Without a key the entry is just its text. A line width of 0 still means a box key, which adds
  // 10 for the key and 5 for the gap.
  const Case cases[] = {{LegendBox::kNoKey, m.width}, {0, m.width + 15}};
  std::string scripts[2];
  for (int k = 0; k < 2; ++k) {
    const Case& c = cases[k];
    Surface d(400, 300);
    auto legend = placedLegend(20, 30);
    legend->addKey("Only text", 0x00AA00, c.lineWidth, nullptr);
    legend->layout(d.get());
    legend->paint(d.get());
    scripts[k] = d.script();
    // The minimum height of 11 comes from the key, so it falls to 1 for an entry that has none.
    const int32_t h = c.lineWidth == LegendBox::kNoKey ? std::max(m.lineDistance, 1)
                                                       : std::max(m.lineDistance, 11);
    // The offset of (3, 4) moves the legend at (20, 30) to (23, 34), and the margin of 10 leads to
    // the first entry.
    EXPECT_EQ(std::string(legend->getImageCoor(0, 3, 4)),
              coords(23 + 10, 34 + 10, 23 + 10 + c.width - 1, 34 + 10 + h - 1));
    EXPECT_EQ(legend->getImageCoor(1, 0, 0), nullptr);
    EXPECT_EQ(legend->getImageCoor(-1, 0, 0), nullptr);
  }
  // Only the keyed entry records its colour (the key box).
  EXPECT_EQ(countOf(scripts[0], "0x00aa00"), 0u) << scripts[0];
  EXPECT_EQ(countOf(scripts[1], "0x00aa00"), 1u) << scripts[1];
}

TEST(LegendBox, LineStyleKeyDrawsALineThroughTheIcon) {
  Surface d(400, 300);
  std::vector<int32_t> seen;
  auto legend = placedLegend(0, 0);
  // Set by hand so that the second entry, which has no line, also gets the wide line-style key.
  legend->setLineStyleKey(true);
  legend->insertEntry(1, new UserLegendText("line"), 0x0000CC, 3, new PaletteIcon(&seen));
  legend->insertEntry(2, new UserLegendText("box"), 0x00CC00, 0, nullptr);
  legend->layout(d.get());
  EXPECT_EQ(legend->getKeyWidth(), 20);  // max(2 x 10, 2 x 6)
  // The script keeps growing, so what was recorded before painting is cut off and only the paint
  // output is searched.
  const std::string before = d.script();
  legend->paint(d.get());
  const std::string script = d.script().substr(before.size());
  EXPECT_EQ(seen.size(), 1u);
  // The line key through the middle of the first entry, the icon centred on
  // it in the entry's colour, the box key of the second entry.
  const int32_t th0 = legend->entryLaidOutText(0)->getLineHeight();
  // The key is centred on the first text line, or on the key height of 10 if that is larger. The
  // leading 10 is the top margin.
  const int32_t cy = 10 + std::max(10, th0) / 2;
  char line[64];
  std::snprintf(line, sizeof line, "Line(10, %d, 29, %d, 0x0000cc, 3)", cy, cy);
  EXPECT_NE(script.find(line), std::string::npos) << script;
  char icon[80];
  // The 6-pixel icon sits in the middle of the 20-pixel key: 10 + (20 - 6) / 2 = 17, up to 22.
  // Vertically it runs from 3 above the line to 2 below.
  std::snprintf(icon, sizeof icon, "RoundedRect(17, %d, 22, %d, 0, 0x0000cc, 0x0000cc)", cy - 3,
                cy + 2);
  EXPECT_NE(script.find(icon), std::string::npos) << script;
  const int32_t th1 = legend->entryLaidOutText(1)->getLineHeight();
  // A box key moves down by half of what the text line has over 10 pixels, so a line of 14 shifts
  // it by 2. A shorter line gives no shift instead of a negative one.
  const int32_t top = 10 + legend->entryY(1) + std::max(th1 - 10, 0) / 2;
  char box[80];
  std::snprintf(box, sizeof box, "RoundedRect(10, %d, 29, %d, 0, Chart.Transparent, 0x00cc00)",
                top, top + 9);
  EXPECT_NE(script.find(box), std::string::npos) << script;
}

// Image map ----------------------------------------------------------------------------------

TEST(LegendBox, ImageMapExpandsTheUserTextOnly) {
  struct Case {
    const char* query;
  };
  // An empty and a null query both stand for the default query spelled out in the third case, so
  // all three must give the same map.
  const Case cases[] = {{""}, {nullptr}, {"dataSet={dataSet}&dataSetName={dataSetName}"}};
  for (const Case& c : cases) {
    Surface d(400, 300);
    auto legend = placedLegend(10, 20);
    legend->addKey("My Key", 0xFF0000, 0, nullptr);
    legend->layout(d.get());
    const char* map = legend->getHTMLImageMap("a.html", c.query, "title='{label}'", 1, 2);
    ASSERT_NE(map, nullptr);
    const int32_t w = legend->entryWidth(0);
    const int32_t h = legend->entryHeight(0);
    // The label fills the title as it is but is URL-escaped in the link, where the space becomes
    // %20. {dataSet} stays as written, because a user entry has no value for it. The template's
    // ampersand becomes &amp;, and the single quotes of the title come out as double ones.
    const std::string expected =
        "<area " + coords(1 + 10 + 10, 2 + 20 + 10, 21 + w - 1, 32 + h - 1) +
        " title=\"My Key\" href=\"a.html?dataSet={dataSet}&amp;dataSetName=My%20Key\" />\n";
    EXPECT_EQ(std::string(map), expected);
  }
}

TEST(LegendBox, ImageMapHasOneAreaPerEntryInOrder) {
  Surface d(400, 300);
  auto legend = placedLegend();
  legend->addKey2(2, "second", 0xFF0000, 0, nullptr);
  legend->addKey2(1, "first", 0xFF0000, 0, nullptr);
  legend->layout(d.get());
  const std::string map = legend->getHTMLImageMap("x.html", "n={label}", "", 0, 0);
  // The entry with key 1 was added last but comes first in the map, which therefore follows the
  // sorted order.
  const size_t a = map.find("href=\"x.html?n=first\"");
  const size_t b = map.find("href=\"x.html?n=second\"");
  ASSERT_NE(a, std::string::npos) << map;
  ASSERT_NE(b, std::string::npos) << map;
  EXPECT_LT(a, b);
  EXPECT_EQ(countOf(map, "<area "), 2u);
}

TEST(LegendBox, EntryAddedAfterLayoutStaysAtTheOrigin) {
  Surface d(400, 300);
  auto legend = placedLegend(50, 60);
  legend->addKey("early", 0xFF0000, 0, nullptr);
  legend->layout(d.get());
  legend->addKey("late", 0xFF0000, 0, nullptr);
  // A second layout does not take in the new entry: its text stays null and its position stays (0,
  // 0). Its map area is then the key alone, 15 by 11, starting at the box position plus the
  // margin.
  legend->layout(d.get());
  ASSERT_EQ(legend->entryCount(), 2);
  EXPECT_EQ(legend->entryLaidOutText(1), nullptr);
  EXPECT_EQ(std::string(legend->getImageCoor(1, 0, 0)), coords(60, 70, 60 + 15 - 1, 70 + 11 - 1));
}

// Entry texts and the text-box part -------------------------------------------------------------

TEST(UserLegendText, ModeZeroIsTheTextOtherModesExpandItsFields) {
  struct Case {
    const char* text;
    const char* templ;
    uint32_t mode;
    const char* expected;
  };
  // Escaping applies to the inserted text and not to the template, so the question mark in the
  // second field of the URL case survives. Unknown fields such as {value} are left alone, and a
  // null text inserts nothing.
  const Case cases[] = {
      {"A&B", "{value} {label}", 0, "A&B"},
      {"'A'", "{label}|{dataSetName}|{value}", FieldTemplate::kEscapeHtml,
       "&#39;A&#39;|&#39;A&#39;|{value}"},
      {"a b", "u?n={dataSetName}", FieldTemplate::kEscapeUrl, "u?n=a%20b"},
      {nullptr, "[{label}]", FieldTemplate::kEscapeHtml, "[]"},
      {nullptr, "x", 0, ""},
  };
  for (const Case& c : cases) {
    UserLegendText t(c.text);
    EXPECT_STREQ(t.getText(c.templ, c.mode), c.expected) << c.templ << " " << c.mode;
  }
}

TEST(LegendBox, CloneIsAPlainTextBoxWithTheLegendSettings) {
  auto legend = placedLegend(12, 34);
  legend->setText("{label} ({value})");
  legend->setFontColor(0x112233);
  TextBox* copy = legend->clone();
  ASSERT_NE(copy, nullptr);
  // The copy is a text box but no legend, so it carries the template, font and alignment without
  // any entries. It is released through destroy(), not delete.
  EXPECT_EQ(dynamic_cast<LegendBox*>(copy), nullptr);
  EXPECT_STREQ(copy->getText(), "{label} ({value})");
  EXPECT_DOUBLE_EQ(copy->getFontSize(), 10.0);
  auto* plain = dynamic_cast<TextBoxImpl*>(copy);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->alignment(), 7);
  EXPECT_EQ(plain->fontColor(), 0x112233);
  copy->destroy();
}

TEST(LegendBox, FactoryMakesAnEmptyTopLeftLegend) {
  LegendBox* made = createLegendBox();
  auto* legend = dynamic_cast<LegendBoxImpl*>(made);
  ASSERT_NE(legend, nullptr);
  EXPECT_DOUBLE_EQ(legend->getFontSize(), 10.0);
  EXPECT_EQ(legend->alignment(), 7);
  EXPECT_EQ(legend->entryCount(), 0);
  // One column in the grid is the starting state, so flow layout has to be asked for with
  // setCols(0).
  EXPECT_EQ(legend->columns(), 1);
  EXPECT_TRUE(legend->gridLayout());
  made->destroy();
}

TEST(LegendBox, DrawAreaShapeUsesTheSurfaceSize) {
  Surface icon(9, 4);
  DrawAreaShape shape(icon.get());
  EXPECT_EQ(shape.getWidth(), 9);
  EXPECT_EQ(shape.getHeight(), 4);
  Surface d(100, 100);
  const std::string before = d.script();
  shape.paint(d.get(), 3, 5);
  // Only checks that painting recorded something on the target; how the icon is drawn is left
  // open.
  EXPECT_NE(d.script(), before);
}

}  // namespace
}  // namespace zd
