/*
 * Checks the settings, tick lookup, label formatting and pixel rounding of AxisImpl with
 * GoogleTest. Most tests drive a probe axis whose value mapping is the identity, so a value passed
 * in is also the coordinate that gets rounded. The later tests build an axis through createAxis
 * and go through its own scale, from value to coordinate to pixel. Expected label texts come from
 * a second formatter rather than from literals. Many tests run a table of cases on one axis
 * without resetting it, so a case also shows that a setter overwrites what the previous case left.
 */
#include "axis/axis_impl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "chart/value_formatter.h"
#include "core/chart_time.h"
#include "support/test_surface.h"

namespace zd {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// All 32 bits set, which is -1 as a signed color. Passed as the title or tick color it is a marker
// and not a color: the title then takes the label color and the major ticks take the axis color.
constexpr int32_t kSame = static_cast<int32_t>(0xFFFFFFFFu);

// An axis whose value mapping the test chooses (the identity unless told
// otherwise) and which records the label formats it is handed.
class ProbeAxis : public AxisImpl {
 public:
  // The axis belongs to no chart, so what these tests observe comes from the axis alone.
  ProbeAxis(DrawArea* d, ValueFormatter* f) : AxisImpl(nullptr, d, f) {}
  // With the identity here, getCoor(10.5) rounds exactly 10.5, and NaN or infinity reaches the
  // rounding step unchanged.
  double valueToCoor(double value) override { return value; }
  // Building a std::string needs a non-null pointer, so the scale setters have to filter out a
  // null format before they call this. The text is copied, and the record does not depend on the
  // caller's buffer.
  void setLabelFormat(const char* format) override { formats.emplace_back(format); }
  std::vector<std::string> formats;
};

// GoogleTest builds a new fixture for each test. The axis is declared last because its constructor
// takes the addresses of the surface and the formatter; reverse destruction then removes the axis
// before the two objects it points to.
struct AxisImplTest : ::testing::Test {
  test::Surface surface;
  ValueFormatter formatter;
  // A second formatter, so that expected texts never share the buffer of
  // the one the axis writes to.
  ValueFormatter reference;
  ProbeAxis axis{surface.get(), &formatter};

  // Returns a copy, so the text stays valid when the reference formatter is used again. A null
  // pattern selects the formatter's own default number format.
  std::string ref(const char* pattern, double value) { return reference.format(pattern, value); }
};

TEST_F(AxisImplTest, CreatedAxisHasTheDocumentedDefaults) {
  Axis* made = createAxis(nullptr, surface.get(), &formatter);
  // createAxis hands out the Axis interface. The cast reaches the implementation's getters, while
  // the object is still released through destroy() on the interface and not with delete.
  auto* a = dynamic_cast<AxisImpl*>(made);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->getChart(), nullptr);
  EXPECT_EQ(a->drawArea(), surface.get());
  EXPECT_EQ(a->formatter(), &formatter);
  EXPECT_EQ(a->getScaleMode(), 0);
  EXPECT_EQ(a->getScaleKind(), 0);
  EXPECT_EQ(a->scaleMin(), 0.0);
  EXPECT_EQ(a->scaleMax(), 100.0);
  EXPECT_EQ(a->getLength(), 100);
  EXPECT_EQ(a->getIndent(), -1);
  EXPECT_EQ(a->getAxisSide(), 5);
  EXPECT_FALSE(a->isVertical());
  EXPECT_EQ(a->getWidth(), 1);
  EXPECT_EQ(a->getLabelTable(), nullptr);
  EXPECT_FALSE(a->hasContent());

  AxisPainter& p = a->painter();
  EXPECT_EQ(p.angle, 0.0);
  EXPECT_EQ(p.majorTickLength, 4);
  EXPECT_EQ(p.minorTickLength, 3);
  EXPECT_EQ(p.labelPrototype.getAlignment(), -1);
  EXPECT_STREQ(p.title.getFontName(), "bold");
  EXPECT_EQ(p.title.getFontIndex(), 0);
  EXPECT_EQ(p.title.getFontSize(), 8.0);
  EXPECT_EQ(p.title.getAlignment(), -1);
  EXPECT_FALSE(p.title.isVertical());
  EXPECT_EQ(p.title.getFontAngle(), 0.0);

  const AutoScaleState& s = a->autoState();
  // MissingValue means that the user has set nothing, which must stay distinct from a chosen 0.0.
  // The rounding flags use -1 for the same purpose, since setRounding stores 0 or 1 in them.
  EXPECT_EQ(s.userTopExtension, MissingValue);
  EXPECT_EQ(s.userBottomExtension, MissingValue);
  EXPECT_EQ(s.userZeroAffinity, MissingValue);
  EXPECT_EQ(s.userRoundMin, -1);
  EXPECT_EQ(s.userRoundMax, -1);
  made->destroy();
}

TEST_F(AxisImplTest, ContentComesFromTitleTickOrForce) {
  EXPECT_FALSE(axis.hasContent());
  axis.setTitle("", nullptr, 10, 0);
  EXPECT_FALSE(axis.hasContent()) << "a title without text is no content";
  axis.setTitle("Sales", nullptr, 10, 0);
  EXPECT_TRUE(axis.hasContent());
  axis.setTitle(nullptr, nullptr, 10, 0);
  EXPECT_FALSE(axis.hasContent());

  // Indexing creates the entry at position 3.0 if there is none. That makes it the only source of
  // content here, as the title was just removed with a null text.
  axis.ticks()[3.0].text = "x";
  EXPECT_TRUE(axis.hasContent());
  axis.clearTicks();
  EXPECT_FALSE(axis.hasContent());

  axis.setForceVisible(true);
  EXPECT_TRUE(axis.hasContent());
  axis.setForceVisible(false);
  EXPECT_FALSE(axis.hasContent());

  // Without a surface the title cannot show and does not count.
  ProbeAxis bare(nullptr, &formatter);
  bare.setTitle("Sales", nullptr, 10, 0);
  EXPECT_FALSE(bare.hasContent());
}

// The minor length is half the major one, and odd lengths round away from zero: 5 gives 3 and -5
// gives -3, so the sign, and with it the direction of the tick, survives down to a length of 1.
TEST_F(AxisImplTest, TickLengthHalvesForTheMinorTicksAwayFromZero) {
  struct Case {
    int32_t major;
    int32_t minor;
  };
  // The extreme values guard the arithmetic. INT32_MAX must give 1073741824, but adding 1 before
  // halving would overflow in 32 bits.
  const Case cases[] = {
      {5, 3},   {-5, -3}, {1, 1},           {0, 0},
      {4, 2},   {-4, -2}, {-1, -1},         {INT32_MAX, 1073741824},
      {INT32_MIN, -1073741824},
  };
  for (const Case& c : cases) {
    axis.setTickLength(c.major);
    EXPECT_EQ(axis.painter().majorTickLength, c.major);
    EXPECT_EQ(axis.painter().minorTickLength, c.minor) << "major " << c.major;
  }
  // With two arguments nothing is derived: a minor length of 9 stays, although it exceeds the
  // major length of 7.
  axis.setTickLength2(7, 9);
  EXPECT_EQ(axis.painter().majorTickLength, 7);
  EXPECT_EQ(axis.painter().minorTickLength, 9);
}

TEST_F(AxisImplTest, ColorsFollowTheirRelatedSettingWhenAskedTo) {
  struct Case {
    int32_t title;
    int32_t tick;
    int32_t wantTitle;
    int32_t wantTick;
  };
  const int32_t axisColor = 0x112233;
  const int32_t labelColor = 0x445566;
  // The four rows are the combinations of marker and real color for title and ticks. They show
  // that the two fall back independently, the title to the label color and the ticks to the axis
  // color.
  const Case cases[] = {
      {kSame, kSame, labelColor, axisColor},
      {0x778899, kSame, 0x778899, axisColor},
      {kSame, 0x0000FF, labelColor, 0x0000FF},
      {0x010101, 0x020202, 0x010101, 0x020202},
  };
  for (const Case& c : cases) {
    axis.setColors(axisColor, labelColor, c.title, c.tick);
    EXPECT_EQ(axis.painter().axisColor, axisColor);
    EXPECT_EQ(axis.painter().labelPrototype.getFontColor(), labelColor);
    EXPECT_EQ(axis.painter().title.getFontColor(), c.wantTitle);
    EXPECT_EQ(axis.painter().majorTickColor, c.wantTick);
  }
  // setColors leaves the minor ticks alone; setTickColor sets both.
  EXPECT_EQ(axis.painter().minorTickColor, kSame);
  axis.setTickColor(0x0A0A0A, 0x0B0B0B);
  EXPECT_EQ(axis.painter().majorTickColor, 0x0A0A0A);
  EXPECT_EQ(axis.painter().minorTickColor, 0x0B0B0B);
}

TEST_F(AxisImplTest, AngleIsKeptWithinOneTurn) {
  struct Case {
    double in;
    double want;
  };
  // The result lies in [0, 360): -450 plus two turns is 270. The delicate case is -1e-20, because
  // adding 360 to it rounds to exactly 360.0 in a double, which is outside the range and has to
  // become 0. NaN and infinities have no remainder and also become 0.
  const Case cases[] = {
      {-90, 270}, {720, 0},     {45, 45}, {360, 0}, {-360, 0}, {359.5, 359.5},
      {-450, 270}, {-1e-20, 0}, {kNaN, 0}, {kInf, 0}, {-kInf, 0},
  };
  for (const Case& c : cases) {
    // Puts a different angle in place first. Otherwise a call that was ignored would pass the
    // cases that expect 0, because 0 is also the initial angle.
    axis.setAngle(123);
    axis.setAngle(c.in);
    EXPECT_EQ(axis.painter().angle, c.want) << "angle " << c.in;
    EXPECT_GE(axis.painter().angle, 0.0);
    EXPECT_LT(axis.painter().angle, 360.0);
  }
}

// The two extensions are accepted or refused together, judged by the sum that would result, with
// an omitted one taken from the stored settings. The zero affinity is handled separately and is
// clamped to 0 to 1 even when the pair is refused.
TEST_F(AxisImplTest, AutoScaleSettingsAreClampedAndRejectedAsAPair) {
  const double M = MissingValue;
  struct Step {
    double top, bottom, zero;
    double wantTop, wantBottom, wantZero;
  };
  // One sequence: each step starts from the settings the one before left.
  const Step steps[] = {
      {0.6, 0.5, M, M, M, M},          // 1.1 together: refused, nothing was set
      {-1, 0.2, 3, 0.0, 0.2, 1.0},     // negative extension 0, affinity clamped
      {0.9, M, -2, 0.0, 0.2, 0.0},     // 0.9 + 0.2 too much: both stay
      {0.7, M, 0.25, 0.7, 0.2, 0.25},
      {M, 0.3000001, M, 0.7, 0.2, 0.25},  // together just above 1.0
      {M, M, M, 0.7, 0.2, 0.25},          // MissingValue leaves each unchanged
      {0.5, 0.5, M, 0.7, 0.2, 0.25},      // exactly 1.0 is refused
      {kNaN, kNaN, kNaN, 0.7, 0.2, 0.25},
      {kInf, 0.1, kInf, 0.7, 0.2, 1.0},
      {-kInf, 0.1, -kInf, 0.0, 0.1, 0.0},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Step& s = steps[i];
    axis.setAutoScale(s.top, s.bottom, s.zero);
    const AutoScaleState& st = axis.autoState();
    EXPECT_EQ(st.userTopExtension, s.wantTop) << "step " << i;
    EXPECT_EQ(st.userBottomExtension, s.wantBottom) << "step " << i;
    EXPECT_EQ(st.userZeroAffinity, s.wantZero) << "step " << i;
    // The mode is automatic after a refused pair too, as in step 0, where no extension was stored.
    EXPECT_EQ(axis.getScaleMode(), AxisImpl::kScaleAuto) << "step " << i;
  }
}

TEST_F(AxisImplTest, TitleFontDefaultsToBoldWhenNoneIsNamed) {
  struct Case {
    const char* font;
    const char* want;
  };
  const Case cases[] = {{nullptr, "bold"}, {"", "bold"}, {"serif.ttf", "serif.ttf"}};
  for (const Case& c : cases) {
    TextBox* box = axis.setTitle("Revenue", c.font, 12.5, 0x123456);
    // setTitle returns the painter's own title box, not a copy, so changes made through the
    // pointer show on the axis. The cast is there to compare pointers of the same base type.
    EXPECT_EQ(box, static_cast<TextBox*>(&axis.painter().title));
    EXPECT_STREQ(axis.painter().title.getFontName(), c.want);
    EXPECT_EQ(axis.painter().title.getFontIndex(), 0);
    EXPECT_STREQ(axis.painter().title.getText(), "Revenue");
    EXPECT_EQ(axis.painter().title.getFontSize(), 12.5);
    EXPECT_EQ(axis.painter().title.getFontWidth(), 12.5) << "second size 0 takes the first";
    EXPECT_EQ(axis.painter().title.getFontColor(), 0x123456);
  }
  axis.setTitlePos(7, 12);
  EXPECT_EQ(axis.painter().title.getAlignment(), 7);
  EXPECT_EQ(axis.painter().titleGap, 12);
}

TEST_F(AxisImplTest, TitleAngleFollowsThePainterUntilTheCallerSetsOne) {
  AxisTitle& t = axis.painter().title;
  t.defaultAngle = 90.0;
  EXPECT_EQ(t.getFontAngle(), 90.0);
  t.defaultAngle = 0.0;
  EXPECT_EQ(t.getFontAngle(), 0.0);
  // An explicit 0 counts as set. If it were treated as "not set", the title would follow the
  // painter's 90 in the next check.
  t.setFontAngle(0, false);
  t.defaultAngle = 90.0;
  EXPECT_EQ(t.getFontAngle(), 0.0);
  t.setFontAngle(45, false);
  EXPECT_EQ(t.getFontAngle(), 45.0);
  // Storing the marker again hands the angle back to the painter.
  t.setFontAngle(AxisTitle::kAngleNotSet, false);
  EXPECT_EQ(t.getFontAngle(), 90.0);
}

TEST_F(AxisImplTest, LabelStyleSetsThePrototype) {
  // The angle is brought into one turn here as well: -30 is read back as 330.
  TextBox* box = axis.setLabelStyle("mono.ttf", 9.5, 0x00AA00, -30);
  AxisLabelPrototype& p = axis.painter().labelPrototype;
  EXPECT_EQ(box, static_cast<TextBox*>(&p));
  EXPECT_STREQ(p.getFontName(), "mono.ttf");
  EXPECT_EQ(p.getFontIndex(), 0);
  EXPECT_EQ(p.getFontSize(), 9.5);
  EXPECT_EQ(p.getFontWidth(), 9.5);
  EXPECT_EQ(p.getFontColor(), 0x00AA00);
  EXPECT_EQ(p.getFontAngle(), 330.0);
  EXPECT_FALSE(p.isVertical());
}

// A label style whose own style parent is another box, as a chart may chain it.
class ChainedPrototype : public AxisLabelPrototype {
 public:
  // The parent is held as a plain pointer and is not owned, so the parent box has to outlive this
  // one.
  ChainedPrototype(DrawArea* d, TextBoxImpl2* p) : AxisLabelPrototype(d), parent(p) {}
  TextBoxImpl2* getStyleParent() override { return parent; }
  TextBoxImpl2* parent;
};

// The order of choice is a truncation width above 0, then a fixed width above 0, then kNoLimit.
// Both widths may come from the style parent when the box has none of its own.
TEST_F(AxisImplTest, LabelTruncationWidthPrefersAPositiveTruncationThenTheFixedWidth) {
  AxisLabelPrototype& p = axis.painter().labelPrototype;
  EXPECT_EQ(p.getTruncateWidth(), TextBox::kNoLimit);
  p.setSize(60, 20);
  EXPECT_EQ(p.getTruncateWidth(), 60) << "the default box's no-limit does not hide the width";
  p.setTruncate(40, 2);
  EXPECT_EQ(p.getTruncateWidth(), 40);
  p.setTruncate(0, 2);
  EXPECT_EQ(p.getTruncateWidth(), 60) << "a truncation width of 0 falls back";
  // With neither width above 0 the result is kNoLimit and not 0, which would leave no room for any
  // text.
  p.setSize(0, 0);
  EXPECT_EQ(p.getTruncateWidth(), TextBox::kNoLimit);

  TextBoxImpl2 style(nullptr);
  ChainedPrototype chained(nullptr, &style);
  style.setTruncate(25, 1);
  EXPECT_EQ(chained.getTruncateWidth(), 25);
  // A negative truncation width is passed over just like 0, and the choice moves on to the
  // parent's fixed width of 33.
  style.setTruncate(-3, 1);
  style.setSize(33, 0);
  EXPECT_EQ(chained.getTruncateWidth(), 33) << "the inherited fixed width";
  chained.setTruncate(15, 1);
  EXPECT_EQ(chained.getTruncateWidth(), 15);
}

// A label value wins over the entry's text, even without a format. Text alone is returned as it
// stands, and a position without an entry is formatted as a plain value.
TEST_F(AxisImplTest, FormattedLabelPrefersTheExplicitLabel) {
  TickEntry& textOnly = axis.ticks()[2.0];
  textOnly.text = "Q2";
  TickEntry& withValue = axis.ticks()[3.0];
  // The label value differs from the position on purpose: the text must show 1234.5, not the 3.0
  // where the tick sits.
  withValue.labelValue = 1234.5;
  withValue.text = "ignored";

  // The cast gives the elements of the list one common type; a bare nullptr beside string literals
  // would not compile.
  for (const char* format : {static_cast<const char*>(nullptr), "", "{value|2}", "0.00"}) {
    EXPECT_STREQ(axis.getFormattedLabel(2.0, format), "Q2");
  }
  EXPECT_EQ(std::string(axis.getFormattedLabel(3.0, "0.00")), ref("0.00", 1234.5));
  EXPECT_EQ(std::string(axis.getFormattedLabel(3.0, nullptr)), ref(nullptr, 1234.5));
  // Only an entry at exactly the value counts.
  EXPECT_EQ(std::string(axis.getFormattedLabel(2.0000001, "0.00")), ref("0.00", 2.0000001));
  // No entry, no format: the number format, also for MissingValue.
  EXPECT_EQ(std::string(axis.getFormattedLabel(MissingValue, nullptr)),
            ref(nullptr, MissingValue));
  EXPECT_EQ(std::string(axis.getFormattedLabel(7.25, nullptr)), ref(nullptr, 7.25));
}

// Values from the start of 1800 to the start of 2200, both included, count as chart times when no
// format is given. Midnight gets the date only, other times get date and time, and values outside
// the range get the number format.
TEST_F(AxisImplTest, FormattedLabelOfAChartTimeUsesADateFormatByDefault) {
  const double day = chartTime(2020, 1, 2, 0, 0, 0);
  const double noon = chartTime(2020, 1, 2, 12, 30, 5);
  const double first = chartTime(1800, 1, 1, 0, 0, 0);
  const double last = chartTime(2200, 1, 1, 0, 0, 0);
  // Pins the limits in seconds, so that first - 1 and last + 1 below lie exactly one second
  // outside the range.
  ASSERT_EQ(first, 56770934400.0);
  ASSERT_EQ(last, 69393715200.0);
  struct Case {
    double value;
    const char* format;
    const char* wantPattern;
  };
  // A null wantPattern expects the default number format. The value day + 0.4 gets the time
  // pattern because this path does not round to whole seconds before it tests for midnight.
  const Case cases[] = {
      {day, nullptr, "mmm dd, yyyy"},
      {day, "", "mmm dd, yyyy"},
      {noon, nullptr, "mmm dd, yyyy hh:nn:ss"},
      {day + 0.4, nullptr, "mmm dd, yyyy hh:nn:ss"},
      {first, nullptr, "mmm dd, yyyy"},
      {last, nullptr, "mmm dd, yyyy"},
      {first - 1, nullptr, nullptr},
      {last + 1, nullptr, nullptr},
      {day, "yyyy-mm-dd", "yyyy-mm-dd"},
      {noon, "0.0", "0.0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(axis.getFormattedLabel(c.value, c.format)), ref(c.wantPattern, c.value))
        << "value " << c.value;
  }
  // A literal text, so that the test does not rest solely on two formatters agreeing with each
  // other.
  EXPECT_STREQ(axis.getFormattedLabel(day, nullptr), "Jan 02, 2020");
}

// Unlike getFormattedLabel, this path returns null when there is no entry, and a non-empty text
// beats the label value unless a real format is given.
TEST_F(AxisImplTest, TickLabelTextComesFromTheEntryAtTheValue) {
  const double day = chartTime(2021, 6, 1, 0, 0, 0);
  auto put = [&](double at, double labelValue, const char* text) {
    TickEntry& e = axis.ticks()[at];
    e.labelValue = labelValue;
    e.text = text;
  };
  put(1, MissingValue, "one");
  put(2, 2.5, "");
  put(3, MissingValue, "");
  put(4, 4.75, "four");
  put(5, day, "");
  put(6, day + 0.6, "");            // rounds to the next second: not midnight
  put(7, day - 0.4, "");            // rounds to midnight
  put(8, day + 86400 * 3 + 1, "");  // one second past midnight

  struct Case {
    double at;
    const char* format;
    bool hasEntry;
    const char* wantText;  // the entry's text, when that is the answer
    const char* pattern;   // else the value formatted with this pattern
    double formatted;
  };
  // Position 4 has both a text and a value: "0.0" formats 4.75, while an empty format yields
  // "four". Positions 6 and 7 show that rounding only picks the pattern. The value day - 0.4
  // rounds to midnight and gets the date pattern, yet the expected text is built from the
  // unrounded value.
  const Case cases[] = {
      {9, "0.0", false, nullptr, nullptr, 0},
      {9, nullptr, false, nullptr, nullptr, 0},
      {1, "0.0", true, "one", nullptr, 0},
      {1, nullptr, true, "one", nullptr, 0},
      {2, "0.000", true, nullptr, "0.000", 2.5},
      {2, nullptr, true, nullptr, nullptr, 2.5},
      {3, nullptr, true, "", nullptr, 0},
      {3, "0.0", true, "", nullptr, 0},
      {4, "0.0", true, nullptr, "0.0", 4.75},
      {4, "", true, "four", nullptr, 0},
      {5, nullptr, true, nullptr, "mmm dd, yyyy", day},
      {5, "yyyy", true, nullptr, "yyyy", day},
      {6, nullptr, true, nullptr, "mmm dd, yyyy hh:nn:ss", day + 0.6},
      {7, nullptr, true, nullptr, "mmm dd, yyyy", day - 0.4},
      {8, nullptr, true, nullptr, "mmm dd, yyyy hh:nn:ss", day + 86400 * 3 + 1},
  };
  for (const Case& c : cases) {
    const char* got = axis.formatTickLabel(c.format, c.at);
    if (!c.hasEntry) {
      EXPECT_EQ(got, nullptr) << "at " << c.at;
      continue;
    }
    // Stops here on null, since building a std::string from a null pointer is undefined.
    ASSERT_NE(got, nullptr) << "at " << c.at;
    const std::string want = c.wantText ? std::string(c.wantText) : ref(c.pattern, c.formatted);
    EXPECT_EQ(std::string(got), want) << "at " << c.at;
  }
  // The tick label rounds to whole seconds, the formatted label does not.
  EXPECT_EQ(std::string(axis.getFormattedLabel(7, nullptr)),
            ref("mmm dd, yyyy hh:nn:ss", day - 0.4));
}

TEST_F(AxisImplTest, CoordinatesRoundHalvesAwayFromTheAxisDirection) {
  struct Case {
    double coor;
    int32_t horizontal;
    int32_t vertical;
  };
  // Only exact halves differ by direction. Horizontal axes round them up (10.5 to 11, -10.5 to
  // -10), vertical ones round them down (10.5 to 10, -10.5 to -11). Results are limited to plus or
  // minus 1073741823, or 2^30 - 1, before the conversion to an integer, because converting an
  // out-of-range double is undefined. NaN gives 0.
  const Case cases[] = {
      {10.5, 11, 10},
      {10.4, 10, 10},
      {10.6, 11, 11},
      {-10.5, -10, -11},
      {0.0, 0, 0},
      {-0.5, 0, -1},
      {kNaN, 0, 0},
      {1e300, 1073741823, 1073741823},
      {-kInf, -1073741823, -1073741823},
      {kInf, 1073741823, 1073741823},
      {3e9, 1073741823, 1073741823},
  };
  // Of these sides only 4 and 6 make the axis vertical; 5, the initial side, counts as horizontal.
  for (int32_t side : {2, 8, 5, 4, 6}) {
    axis.setAxisSide(side);
    const bool vertical = side == 4 || side == 6;
    EXPECT_EQ(axis.isVertical(), vertical);
    for (const Case& c : cases) {
      EXPECT_EQ(axis.getCoor(c.coor), vertical ? c.vertical : c.horizontal)
          << "side " << side << " coor " << c.coor;
    }
  }
}

TEST_F(AxisImplTest, FindTickMatchesOnlyTheExactValue) {
  axis.ticks()[0.1].text = "a";
  axis.ticks()[5.0].text = "b";
  axis.ticks()[-3.0].text = "c";
  struct Case {
    double value;
    const char* want;
  };
  // There is no tolerance and no nearest match: 4.0 finds nothing although 5.0 exists. NaN needs
  // care, because it is neither less nor greater than any key, and an ordered lookup that tests
  // only "less than" would take it for a match.
  const Case cases[] = {
      {0.1, "a"},        {5.0, "b"},    {-3.0, "c"},
      {0.1000001, nullptr}, {4.0, nullptr}, {kNaN, nullptr}, {kInf, nullptr},
      {-kInf, nullptr},
  };
  for (const Case& c : cases) {
    TickEntry* e = axis.findTick(c.value);
    EXPECT_EQ(axis.findTickAlias(c.value), e);
    if (c.want == nullptr) {
      EXPECT_EQ(e, nullptr) << "value " << c.value;
    } else {
      ASSERT_NE(e, nullptr) << "value " << c.value;
      EXPECT_EQ(e->text, c.want);
    }
  }
}

TEST_F(AxisImplTest, ScaleKindSettersPassOnlyARealFormat) {
  struct Case {
    // A member pointer lets one loop run the three setters. The call still goes to the probe's
    // override of setLabelFormat, which is virtual.
    void (AxisImpl::*set)(const char*);
    const char* format;
    int32_t kind;
  };
  const Case cases[] = {
      {&AxisImpl::setLinearScale3, nullptr, AxisImpl::kKindLinear},
      {&AxisImpl::setLinearScale3, "", AxisImpl::kKindLinear},
      {&AxisImpl::setLinearScale3, "{value|1}", AxisImpl::kKindLinear},
      {&AxisImpl::setLogScale3, nullptr, AxisImpl::kKindLog},
      {&AxisImpl::setLogScale3, "{value|E}", AxisImpl::kKindLog},
      {&AxisImpl::setDateScale3, "", AxisImpl::kKindDate},
      {&AxisImpl::setDateScale3, "{value|mmm}", AxisImpl::kKindDate},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that a size of 1 below proves exactly one call. A null or empty
    // format must cause no call at all, which leaves an earlier label format in place.
    axis.formats.clear();
    (axis.*c.set)(c.format);
    EXPECT_EQ(axis.getScaleKind(), c.kind);
    if (c.format == nullptr || *c.format == '\0') {
      EXPECT_TRUE(axis.formats.empty());
    } else {
      ASSERT_EQ(axis.formats.size(), 1u);
      EXPECT_EQ(axis.formats[0], c.format);
    }
  }
  axis.setLogScaleMode(true);
  EXPECT_EQ(axis.getScaleKind(), AxisImpl::kKindLog);
  axis.setLogScaleMode(false);
  EXPECT_EQ(axis.getScaleKind(), AxisImpl::kKindLinear);
}

TEST_F(AxisImplTest, PositionAddsTheOffsetWithoutOverflow) {
  struct Case {
    int32_t location, offset, want;
  };
  // The sum is limited to the int32_t range instead of wrapping. INT32_MAX plus INT32_MIN has to
  // be exactly -1, so limiting applies to the final sum and not to the operands.
  const Case cases[] = {
      {10, 5, 15},
      {-10, 3, -7},
      {INT32_MAX, 1, INT32_MAX},
      {INT32_MIN, -1, INT32_MIN},
      {INT32_MAX, INT32_MIN, -1},
  };
  for (const Case& c : cases) {
    axis.setLocation(c.location, c.offset, 9);
    // The arguments are swapped against setLocation, so x is location plus offset and y is offset
    // plus location. Both therefore have the same expected value.
    axis.setOffset(c.offset, c.location);
    EXPECT_EQ(axis.getX(), c.want);
    EXPECT_EQ(axis.getY(), c.want);
    EXPECT_EQ(axis.painter().locationZ, 9);
  }
  axis.setAxisSide(6);
  EXPECT_EQ(axis.getAlignment(), 6);
}

// The two values of a pair differ in these calls, so a setter that swapped its arguments would
// fail. User settings and defaults go to separate fields, and setting one must not touch the
// other.
TEST_F(AxisImplTest, SettingsReachTheirFields) {
  axis.setRounding(true, false);
  axis.setRoundingDefaults(0, 1);
  axis.setAutoScaleDefaults(0.2, 0.3, 0.8);
  axis.setMinTickInc(2.5);
  axis.setTickWidth(3, 2);
  axis.setWidth(4);
  axis.setLabelGap(6);
  axis.setLabelAlignment(2, 9);
  axis.setTickSuppressPositions(17, -4);
  axis.setLength(321);
  axis.setIndent(1);
  // The second zone covers the first and starts lower. Both are kept in the order they were added,
  // neither merged nor sorted.
  axis.addZone(1, 2, 0x111111);
  axis.addZone(-5, 50, 0x222222);

  const AutoScaleState& s = axis.autoState();
  EXPECT_EQ(s.userRoundMin, 1);
  EXPECT_EQ(s.userRoundMax, 0);
  EXPECT_EQ(s.defaultRoundMin, 0);
  EXPECT_EQ(s.defaultRoundMax, 1);
  EXPECT_EQ(s.defaultTopExtension, 0.2);
  EXPECT_EQ(s.defaultBottomExtension, 0.3);
  EXPECT_EQ(s.defaultZeroAffinity, 0.8);
  EXPECT_EQ(s.minTickInc, 2.5);
  const AxisPainter& p = axis.painter();
  EXPECT_EQ(p.majorTickWidth, 3);
  EXPECT_EQ(p.minorTickWidth, 2);
  EXPECT_EQ(axis.getWidth(), 4);
  EXPECT_EQ(p.labelGap, 6);
  EXPECT_EQ(p.labelAlignment, 2);
  EXPECT_EQ(p.labelEndSpace, 9);
  EXPECT_EQ(p.suppressPosA, 17);
  EXPECT_EQ(p.suppressPosB, -4);
  EXPECT_EQ(axis.getLength(), 321);
  EXPECT_EQ(axis.getIndent(), 1);
  ASSERT_EQ(p.zones.size(), 2u);
  EXPECT_EQ(p.zones[0].from, 1.0);
  EXPECT_EQ(p.zones[0].to, 2.0);
  EXPECT_EQ(p.zones[0].color, 0x111111);
  EXPECT_EQ(p.zones[1].from, -5.0);
  EXPECT_EQ(p.zones[1].color, 0x222222);
  axis.setReverse(true);
  EXPECT_TRUE(axis.reversed());
  axis.setReverse(false);
  EXPECT_FALSE(axis.reversed());
}

// --- through the scale of a real axis ---------------------------------------------

struct MadeAxis {
  // Owns an axis for the length of a test. The destructor calls destroy() even when a failed
  // ASSERT leaves the test early. Copying is disabled because two holders would destroy the same
  // axis twice.
  explicit MadeAxis(DrawArea* d, ValueFormatter* f)
      : axis(dynamic_cast<AxisImpl*>(createAxis(nullptr, d, f))) {}
  ~MadeAxis() { axis->destroy(); }
  MadeAxis(const MadeAxis&) = delete;
  MadeAxis& operator=(const MadeAxis&) = delete;
  AxisImpl* axis;
};

TEST_F(AxisImplTest, NewAxisMapsZeroToHundredOntoHundredPixelsWithoutTicks) {
  // As a local of the test, the axis is gone before the fixture's surface and formatter that it
  // points to.
  MadeAxis made(surface.get(), &formatter);
  AxisImpl& a = *made.axis;
  EXPECT_EQ(a.getMinValue(), 0.0);
  EXPECT_EQ(a.getMaxValue(), 100.0);
  EXPECT_EQ(a.getTicks().size(), 0);
  for (double v : {0.0, 25.0, 50.0, 100.0}) {
    // Range and length are both 100, so one unit is one pixel. The coordinate may carry a tiny
    // floating-point error, which the rounding in getCoor removes.
    EXPECT_NEAR(a.valueToCoor(v), v, 1e-9);
    EXPECT_EQ(a.getCoor(v), static_cast<int32_t>(v));
  }
  EXPECT_FALSE(a.hasContent());
}

TEST_F(AxisImplTest, CoordinateOfAHalfPixelRoundsByTheAxisDirection) {
  MadeAxis made(surface.get(), &formatter);
  AxisImpl& a = *made.axis;
  // 0 to 2 on 21 pixels: the value 1 lands on 10.5 exactly.
  a.setLength(21);
  a.setMinMax(0, 2);
  // Has to hold exactly, since the next checks depend on a true tie. The mapping is 1 / 2 * 21 =
  // 10.5, and any deviation would make both directions round to the same pixel.
  ASSERT_EQ(a.valueToCoor(1), 10.5);
  a.setAxisSide(2);
  EXPECT_EQ(a.getCoor(1), 11);
  a.setAxisSide(4);
  EXPECT_EQ(a.getCoor(1), 10);
  // Far outside the range the pixel sticks to the clamp instead of wrapping.
  EXPECT_EQ(a.getCoor(1e12), 1073741823);
  EXPECT_EQ(a.getCoor(-1e12), -1073741823);
}

TEST_F(AxisImplTest, AxisWithALabelTableReleasesItWithEverythingElse) {
  MadeAxis made(surface.get(), &formatter);
  AxisImpl& a = *made.axis;
  const char* texts[] = {"North", "South", "East"};
  // The labels take the positions 0, 1 and 2, which is why position 1 holds "South".
  a.setLabels(StringArray(3, texts));
  TickEntry* e = a.findTick(1);
  ASSERT_NE(e, nullptr);
  // The entry owns this box, a copy of the label prototype, through a unique_ptr. It gives the
  // axis one more thing to release besides the table.
  e->labelBox = std::make_unique<TextBoxImpl2>(a.painter().labelPrototype);
  // The table stays with the axis, and the getters return the same pointer. The caller must not
  // delete it.
  GFMLTable* table = a.makeLabelTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(a.getLabelTable(), table);
  EXPECT_EQ(a.getLabelTableAlias(), table);
  EXPECT_TRUE(a.hasContent());
  EXPECT_STREQ(a.getFormattedLabel(1, "0.00"), "South");
  // The leak check of the test run sees whatever the destructor forgets.
}

}  // namespace
}  // namespace zd
