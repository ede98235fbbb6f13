// The angular meter: the value-to-angle mapping, labels placed round the
// dial, the cap in both styles, the glare, the dial elements and pointers
// drawn and probed, and the bounds that keep hostile values drawable.
#include <gtest/gtest.h>

#include <climits>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "charts/angular_meter_impl.h"
#include "charts/chart_holder.h"
#include "charts/meter_pointer_impl.h"
#include "support/kvg_records.h"
#include "support/test_surface.h"

namespace zd {
namespace {

using test::Holder;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.14159265358979;
constexpr int32_t kUnset = static_cast<int32_t>(0x80000001u);
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);

Holder<AngularMeterImpl> makeDial(int32_t size = 300) {
  return Holder<AngularMeterImpl>(
      static_cast<AngularMeterImpl*>(createAngularMeter(size, size, 0xFFFFFF, -1, 0)));
}

// The pixel at an angle and distance from the dial centre.
uint32_t rgbAtPolar(AngularMeterImpl& m, double degrees, double distance) {
  // Angles run clockwise from 12 o'clock, so x adds the sine and y subtracts the cosine, as rows
  // grow downwards: 90 degrees at distance 10 is ten pixels to the right of the centre.
  const double a = degrees * kPi / 180;
  return test::rgbAt(&m, static_cast<int32_t>(std::lround(m.centerX() + std::sin(a) * distance)),
                     static_cast<int32_t>(std::lround(m.centerY() - std::cos(a) * distance)));
}

// --- mapping --------------------------------------------------------------------------

TEST(AngularMeter, ValuesMapLinearlyOntoTheAngles) {
  auto m = makeDial();
  m->setMeter(100, 100, 80, -135, 135);
  // 100 units cover 270 degrees. 25 gives -135 + 67.5 = -67.5, which is cut towards zero to -67,
  // and 200 gives 405: values off the scale are neither clamped to its ends nor wrapped into one
  // turn.
  const struct { double v; int32_t angle; } cases[] = {
      {0, -135}, {100, 135}, {50, 0}, {25, -67}, {200, 405}};
  for (const auto& c : cases) EXPECT_EQ(m->getCoor(c.v), c.angle) << c.v;
  EXPECT_FALSE(m->isFullCircle());
  m->setMeter(100, 100, 80, 0, 360);
  EXPECT_TRUE(m->isFullCircle());
  m->setMeter(100, 100, 80, 30, -330);
  EXPECT_TRUE(m->isFullCircle());
  m->setMeter(100, 100, 80, -135, 135);
  // Values far off the scale stay whole-degree integers at the limit.
  m->setScale(0, 1e-300, 1, 0, 0);
  EXPECT_EQ(m->getCoor(1e300), 1073741823);
  EXPECT_EQ(m->getCoor(-kInf), -1073741823);
  // NaN gives the plain angle 0, not the start of the dial; a pointer holding NaN is shown at the
  // start instead, as a later test checks.
  EXPECT_EQ(m->getCoor(kNaN), 0);
}

// --- labels --------------------------------------------------------------------------

// The left edge of a label drawn at a scale position, once placed.
int32_t placedLeft(AngularMeterImpl& m, const char* text, double position, int32_t* width) {
  // drawLabel works out the position and leaves it in the box it was handed, so the box is drawn
  // on a scratch surface and then asked where it stands. The copied label style makes its width
  // that of the dial's own labels.
  test::Surface s(300, 300);
  TextBoxImpl label(m.labelStyle());
  label.setText(text);
  m.drawLabel(s.get(), label, position);
  *width = label.getWidth();
  return label.getLeftX();
}

TEST(AngularMeter, LabelsAt3OClockMoveOutByHalfTheirWidthWhenNarrowOrWide) {
  auto m = makeDial();
  m->setMeter(150, 150, 100, -90, 90);  // 100 at 3 o'clock
  m->setLabelPos(false, 0);
  // r = 100 (the ticks point inwards), s = 10: a one-digit label moves to
  // r + s/5 + W/2 (its left edge at 102 past the centre), a two-digit one
  // stays centred at r + s.
  int32_t w = 0;
  // Half the width is added to reach the label's centre and taken off again for its left edge, so
  // the width drops out: 100 + 10 / 5 = 102 whatever the text.
  EXPECT_NEAR(placedLeft(*m, "5", 100, &w), 150 + 102, 1);
  const int32_t left2 = placedLeft(*m, "50", 100, &w);
  EXPECT_NEAR(left2 + w / 2.0, 150 + 110, 1);
  const int32_t left3 = placedLeft(*m, "500", 100, &w);
  // A width over 20 is what puts this label in the wide case; if the font made it narrower, the
  // next check would be testing the centred rule.
  ASSERT_GT(w, 20);  // wider than 2 s: moved out too
  EXPECT_NEAR(left3, 150 + 102, 1);
  // Inside, the default: base distance R - 10, then the font size inwards,
  // at 12 o'clock centred on the vertical through the centre.
  m->setLabelPos(true, 0);
  test::Surface s(300, 300);
  TextBoxImpl label(m->labelStyle());
  label.setText("50");
  m->drawLabel(s.get(), label, 50);
  EXPECT_NEAR(label.getLeftX() + label.getWidth() / 2.0, 150, 1);
  EXPECT_NEAR(label.getTopY() + label.getHeight() / 2.0, 150 - 80, 1);
}

// --- cap ------------------------------------------------------------------------------

TEST(AngularMeter, CapStylesAndTheirRadii) {
  auto m = makeDial();
  m->setMeter(150, 150, 100, -90, 90);
  AngularMeterImpl::CapGeometry g = m->capGeometry();
  EXPECT_EQ(g.frontRadius, 3);
  EXPECT_EQ(g.backRadius, 0);
  EXPECT_EQ(g.frontEdgeWidth, -1);
  // The missing ratios take defaults, and each is a share of the dial's radius of 100: 0.15 gives
  // the back disc 15, 0.11 the front disc 11 and 0.01 the edge 1. Lighting is a share of 1024, so
  // 205 is about 0.2.
  m->setCap2(0x808080, 0, kNoColor, MissingValue, MissingValue, MissingValue, MissingValue);
  g = m->capGeometry();
  EXPECT_EQ(g.backRadius, 15);
  EXPECT_EQ(g.frontRadius, 11);
  EXPECT_EQ(g.frontEdgeWidth, 1);
  EXPECT_EQ(g.lighting, 205);
  m->setCap2(0x808080, 0, kNoColor, 1.0, 0.15, 0.11, 0.01);
  EXPECT_EQ(m->capGeometry().lighting, 1024);
  // Ratios far too large are held to ten times the chart's perimeter
  // halves; NaN and negative ones give no disc.
  m->setCap2(0x808080, 0, 0, kNaN, 1e300, kNaN, 1e300);
  g = m->capGeometry();
  EXPECT_EQ(g.backRadius, 6000);
  EXPECT_EQ(g.frontRadius, 0);
  EXPECT_EQ(g.frontEdgeWidth, 6000);
  m->setCap(0, 0xFF0000, 0);
  EXPECT_EQ(m->capGeometry().frontRadius, 0);
  EXPECT_EQ(m->capGeometry().backRadius, 0);
  EXPECT_NE(m->makeChart3(), nullptr);
}

TEST(AngularMeter, APointerWithoutCapCallShowsTheDefaultDiscOverItsPivot) {
  auto m = makeDial(200);
  m->setMeter(100, 100, 80, -90, 90);
  m->addPointer(50, 0xFF0000, -1);
  // The value 50 points straight up from the centre. The default disc covers the pointer's pivot,
  // so the centre shows grey and not the pointer's red.
  EXPECT_EQ(test::rgbAt(m.get(), 100, 100), 0xDDDDDDu);
  EXPECT_EQ(test::rgbAt(m.get(), 100, 140), 0xFFFFFFu);  // under the pivot, no tail
  EXPECT_EQ(test::rgbAt(m.get(), 100, 60), 0xFF0000u);   // along the pointer
}

TEST(AngularMeter, AddPointer2InstallsTheSecondStyleOnlyWithoutACap) {
  auto m = makeDial();
  m->setMeter(150, 150, 100, -90, 90);
  // With no cap set so far, this call brings in the second style, whose front radius is 11 here.
  // After setCap the same call leaves the chosen radius of 5, so a cap picked by the caller
  // survives later pointers.
  m->addPointer2(50, 0xFF0000, -1, 2, MissingValue, MissingValue, MissingValue);
  EXPECT_EQ(m->capGeometry().frontRadius, 11);
  m->setCap(5, 0xFF0000, 0);
  m->addPointer2(50, 0xFF0000, -1, 2, MissingValue, MissingValue, MissingValue);
  EXPECT_EQ(m->capGeometry().frontRadius, 5);
}

// --- glare -----------------------------------------------------------------------------

// The shapes filled in white of some transparency (the glare): the fill
// colour and the colours of their outlines.
std::vector<std::vector<std::string>> whiteShapes(AngularMeterImpl& m) {
  m.makeChart3();
  std::vector<std::vector<std::string>> out;
  for (const test::KvgRecord& r : test::parseKvgRecords(test::kvgOf(&m))) {
    // The last six digits alone are compared, so opaque "0xffffff" and transparent forms such as
    // "0xc0ffffff" both match. The length test comes first because size() - 6 is unsigned and
    // would wrap on a shorter string.
    if (r.name != "Shape" || r.args.empty() || r.args[0].size() < 6 ||
        r.args[0].compare(r.args[0].size() - 6, 6, "ffffff") != 0)
      continue;
    std::vector<std::string> colours{r.args[0]};
    // Ten characters are "0x" and eight digits, the form that carries a transparency byte. Other
    // arguments, such as coordinates, are passed over, and so is an opaque six-digit colour.
    for (size_t i = 1; i < r.args.size(); ++i)
      if (r.args[i].rfind("0x", 0) == 0 && r.args[i].size() == 10) colours.push_back(r.args[i]);
    out.push_back(colours);
  }
  return out;
}

TEST(AngularMeter, AFullIntensityGlareIsOpaqueWhiteWithAnEdgeOfTransparency192) {
  auto m = makeDial();
  m->setMeter(150, 150, 100, -90, 90);
  m->setBackground(0x000000, -1, 0);
  m->addGlare(MissingValue, 120, 0, MissingValue, 1.0);
  EXPECT_EQ(test::rgbAt(m.get(), 150, 60), 0xFFFFFFu);
  const auto shapes = whiteShapes(*m);
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0][0], "0xffffff");
  // Without this the loop would pass on a shape that has no outline colour. In the expected value
  // 0xc0 is 192, the transparency of the edge.
  ASSERT_GT(shapes[0].size(), 1u);
  for (size_t i = 1; i < shapes[0].size(); ++i) EXPECT_EQ(shapes[0][i], "0xc0ffffff");
}

TEST(AngularMeter, GlaresThatCannotBeDrawnDrawNothing) {
  // The first three rows each break one condition and keep the rest drawable, so each shows that
  // its own condition is enough. The last two feed NaN, which has to end in no shape as well.
  const struct { double radius, span, rotate, circle, intensity; } cases[] = {
      {MissingValue, 120, 0, MissingValue, 0},   // no intensity
      {MissingValue, 0, 0, MissingValue, 0.5},   // no span
      {MissingValue, 170, 0, 20, 0.5},           // circle too small for the chord
      {kNaN, kNaN, 0, kNaN, 0.5},
      {MissingValue, 120, kNaN, MissingValue, kNaN},
  };
  for (const auto& c : cases) {
    auto m = makeDial();
    m->setMeter(150, 150, 100, -90, 90);
    m->addGlare(c.radius, c.span, c.rotate, c.circle, c.intensity);
    EXPECT_TRUE(whiteShapes(*m).empty()) << c.span << " " << c.circle;
  }
}

TEST(AngularMeter, HugeGlareValuesAreBounded) {
  const struct { double radius, span, circle; } cases[] = {
      {MissingValue, 1e300, MissingValue}, {1e300, 120, 1e300}, {MissingValue, -1e300, 1e9}};
  for (const auto& c : cases) {
    auto m = makeDial();
    m->setMeter(150, 150, 100, -90, 90);
    m->addGlare(c.radius, c.span, 0, c.circle, 0.5);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NE(m->makeChart3(), nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  }
}

// --- dial elements -----------------------------------------------------------------------

TEST(AngularMeter, TheScaleBackgroundsChordRunsItsMarginBelowTheCentre) {
  auto m = makeDial();
  m->setMeter(150, 150, 100, -90, 90);
  m->setLineWidth(0, 0, 0, 0);
  m->setCap(0, 0, 0);
  // The margin is the shape's radius less the dial's: 120 - 100 = 20. The chord thus runs 20 below
  // the centre, so 15 below is red and 25 below is white.
  m->addScaleBackground(120, 0xFF0000, 0, -1, kUnset, MissingValue, MissingValue);
  EXPECT_EQ(test::rgbAt(m.get(), 150, 150 + 15), 0xFF0000u);
  EXPECT_EQ(test::rgbAt(m.get(), 150, 150 + 25), 0xFFFFFFu);
  EXPECT_EQ(test::rgbAt(m.get(), 150, 150 - 115), 0xFF0000u);

  // Equal radii: exactly the segment of the dial's angles (a half disc).
  auto same = makeDial();
  same->setMeter(150, 150, 100, -90, 90);
  same->setCap(0, 0, 0);
  same->addScaleBackground(100, 0x00FF00, 0, -1, kUnset, MissingValue, MissingValue);
  EXPECT_EQ(test::rgbAt(same.get(), 150, 145), 0x00FF00u);
  EXPECT_EQ(test::rgbAt(same.get(), 150, 156), 0xFFFFFFu);

  // Nothing to draw, and a chord that would leave its circle.
  auto none = makeDial();
  none->setMeter(150, 150, 100, -90, 90);
  const size_t objects = none->drawObjects().size();
  none->addScaleBackground(0, 0xFF0000, 0, -1, kUnset, MissingValue, MissingValue);
  none->addScaleBackground(50, kNoColor, 0, kNoColor, kUnset, MissingValue, MissingValue);
  EXPECT_EQ(none->drawObjects().size(), objects);
  none->setCap(0, 0, 0);
  // The margin is 20 - 100 = -80, which would put the chord 80 above the centre, beyond a circle
  // of radius 20. The pixel 10 above the centre lies inside that circle and still stays white.
  none->addScaleBackground(20, 0xFF0000, 0, -1, kUnset, MissingValue, MissingValue);
  EXPECT_EQ(test::rgbAt(none.get(), 150, 140), 0xFFFFFFu);
}

TEST(AngularMeter, ZonesRingsAndTheFullCircleScaleLine) {
  auto m = makeDial();
  m->setMeter(150, 150, 100, -135, 135);
  m->setCap(0, 0, 0);
  m->addZone(80, 60, 100, 80, 0xFF0000, -1);  // drawn from 60 to 80
  m->addRing(30, 40, 0x0000FF, -1);
  // 70 maps to -135 + 189 = 54 degrees, inside the zone, while 50 maps to 0 degrees, outside it.
  EXPECT_EQ(rgbAtPolar(*m, m->valueToCoor(70), 90), 0xFF0000u);
  EXPECT_EQ(rgbAtPolar(*m, m->valueToCoor(50), 90), 0xFFFFFFu);
  // 200 degrees falls in the gap that the scale leaves at the bottom, between 135 and 225, so a
  // hit there shows that a ring ignores the scale's angles and runs all the way round.
  EXPECT_EQ(rgbAtPolar(*m, 200, 35), 0x0000FFu);

  auto full = makeDial();
  full->setMeter(150, 150, 100, 0, 360);
  full->setCap(0, 0, 0);
  full->setMeterColors(0x00FF00, -1, -1);
  full->setLineWidth(3, 1, 1, 1);
  full->setScale(0, 100, 0, 0, 0);
  // The line is 3 wide at radius 100, so 99 hits it and 95 is already past its inner side. With
  // zero tick steps no tick can supply the colour.
  EXPECT_EQ(rgbAtPolar(*full, 200, 99), 0x00FF00u);
  EXPECT_EQ(rgbAtPolar(*full, 200, 95), 0xFFFFFFu);
}

TEST(AngularMeter, ColourScalesBlendAlongTheTickBandAndSkipAnEmptySpan) {
  auto m = makeDial();
  m->setMeter(150, 150, 100, -135, 135);
  m->setCap(0, 0, 0);
  m->setMeterColors(kNoColor, -1, kNoColor);
  // The array alternates value and colour, so red belongs to 0 and blue to 100. At 3 the blend is
  // about 97% red, near 247, which clears the bound of 0xE0 (224), while blue, near 8, stays below
  // 0x20 (32).
  const double stops[] = {0, 0xFF0000, 100, 0x0000FF};
  m->addColorScale(DoubleArray(4, stops), kUnset, kUnset, kUnset, kUnset, -1);
  const uint32_t nearStart = rgbAtPolar(*m, m->valueToCoor(3), 95);
  const uint32_t nearEnd = rgbAtPolar(*m, m->valueToCoor(97), 95);
  EXPECT_GT(nearStart >> 16, 0xE0u);
  EXPECT_LT(nearStart & 0xFF, 0x20u);
  EXPECT_GT(nearEnd & 0xFF, 0xE0u);
  EXPECT_LT(nearEnd >> 16, 0x20u);
  EXPECT_EQ(rgbAtPolar(*m, m->valueToCoor(50), 80), 0xFFFFFFu);  // outside the band

  // First and last values equal: no positions exist, nothing is drawn.
  auto flat = makeDial();
  flat->setMeter(150, 150, 100, -135, 135);
  flat->setCap(0, 0, 0);
  const double same[] = {50, 0xFF0000, 50, 0x0000FF};
  flat->addColorScale(DoubleArray(4, same), kUnset, kUnset, kUnset, kUnset, -1);
  EXPECT_EQ(rgbAtPolar(*flat, 0, 95), 0xFFFFFFu);
}

TEST(AngularMeter, Zone2CoversTheMajorTickBand) {
  auto m = makeDial();
  m->setMeter(150, 150, 100, -135, 135);
  m->setCap(0, 0, 0);
  m->setMeterColors(kNoColor, -1, kNoColor);
  m->addZone2(0, 50, 0xFF0000, -1);
  EXPECT_EQ(rgbAtPolar(*m, m->valueToCoor(25), 95), 0xFF0000u);
  EXPECT_EQ(rgbAtPolar(*m, m->valueToCoor(25), 86), 0xFFFFFFu);
  EXPECT_EQ(rgbAtPolar(*m, m->valueToCoor(75), 95), 0xFFFFFFu);
}

TEST(AngularMeter, RelativeRadialGradientsScaleWithTheRadius) {
  // A radius of -1 stands for the dial's own 100, and 50 is used as given. The ring of 120 reaches
  // past both gradients, so the ring's size cannot be what sets the blend.
  const struct { double radius; double at; } cases[] = {{-1, 100}, {50, 50}};
  for (const auto& c : cases) {
    auto m = makeDial();
    m->setMeter(150, 150, 100, -135, 135);
    m->setCap(0, 0, 0);
    m->setMeterColors(kNoColor, -1, kNoColor);
    const double g[] = {0, 0xFFFFFF, 1, 0x000000};
    m->addRing(0, 120, m->relativeRadialGradient(DoubleArray(4, g), c.radius), -1);
    const uint32_t centre = test::rgbAt(m.get(), 150, 150) & 0xFF;
    const uint32_t half = rgbAtPolar(*m, 90, c.at / 2) & 0xFF;
    const uint32_t edge = rgbAtPolar(*m, 90, c.at - 1) & 0xFF;
    EXPECT_GT(centre, 0xF0u) << c.radius;
    EXPECT_NEAR(static_cast<double>(half), 128.0, 12.0) << c.radius;
    EXPECT_LT(edge, 0x10u) << c.radius;
  }
  auto m = makeDial();
  const double one[] = {0, 0x123456};
  // A stop takes two numbers, a position and a colour. One number holds no full stop and gives no
  // colour; a single stop comes back as its plain colour, with no gradient made.
  EXPECT_EQ(m->relativeRadialGradient(DoubleArray(1, one), -1), kNoColor);
  EXPECT_EQ(m->relativeRadialGradient(DoubleArray(2, one), -1), 0x123456);
  EXPECT_EQ(m->relativeLinearGradient(DoubleArray(2, one), 0, -1), 0x123456);
}

// --- pointers ---------------------------------------------------------------------------

TEST(AngularMeter, PointersAtInfinityShowAtTheEndTheyLieBeyond) {
  const struct { double value; double angle; } cases[] = {{kInf, 135}, {-kInf, -135}, {kNaN, -135}};
  for (const auto& c : cases) {
    auto m = makeDial();
    m->setMeter(150, 150, 100, -135, 135);
    m->setCap(0, 0, 0);
    m->addPointer(c.value, 0xFF0000, -1);
    EXPECT_EQ(rgbAtPolar(*m, c.angle, 60), 0xFF0000u) << c.value;
  }
}

TEST(AngularMeter, HostileGeometryRendersInBoundedTime) {
  auto m = makeDial();
  m->setMeter(150, 150, 0x7FFFFFFF, -135, 135);
  m->setScale(0, 100, 10, 5, 1);
  m->addRing(0x7FFFFFF0, 0x7FFFFFFF, 0xFF0000, -1);
  // The two radii are 4294967294 apart, more than a signed 32-bit integer holds, so their
  // difference cannot be taken in int32.
  m->addZone(0, 50, 0x7FFFFFFF, -0x7FFFFFFF, 0xFF0000, -1);
  m->addZone2(-kInf, kInf, 0x00FF00, -1);
  m->addRingSector(10, 20, -1e300, 1e300, 0xFF0000, -1);
  const double stops[] = {0, 0xFF0000, 1e300, 0x0000FF};
  m->addColorScale(DoubleArray(4, stops), 0x7FFFFFFF, 0x7FFFFFFF, -0x7FFFFFFF, kUnset, -1);
  m->addScaleBackground(0x7FFFFFFF, 0x0000FF, 3, -1, kUnset, MissingValue, MissingValue);
  MeterPointer* p = m->addPointer(50, 0xFF0000, -1);
  p->setShape(2, 1e300, -1e300);
  m->addPointer2(1e300, 0x00FF00, -1, 7, 1e300, -1e300, 1e300);
  m->setCap2(0x808080, 0, 0, 1e300, 1e300, 1e300, 1e300);
  m->addGlare(MissingValue, 120, 0, MissingValue, 0.5);
  m->addLabel(1e300, "far");
  const auto start = std::chrono::steady_clock::now();
  // Only completion and a non-null result are checked, since no particular picture is expected for
  // such input. The time bound catches loops whose length follows the arguments.
  EXPECT_NE(m->makeChart3(), nullptr);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

// Centre, cap, tick and label settings at the ends of the int32 range: the
// dial renders without a sanitizer report, which fails the run.
TEST(AngularMeter, ExtremePositionsRenderWithoutOverflow) {
  // A lambda without captures converts to a plain function pointer, which lets each row carry its
  // own setter. INT_MIN has rows of its own since its negation does not fit in an int.
  const struct {
    const char* what;
    void (*set)(AngularMeterImpl&);
  } cases[] = {
      {"centre at INT_MAX", [](AngularMeterImpl& m) { m.setMeter(INT_MAX, INT_MAX, 100, -135, 135); }},
      {"centre at INT_MIN", [](AngularMeterImpl& m) { m.setMeter(INT_MIN, INT_MIN, 100, -135, 135); }},
      {"centre and radius", [](AngularMeterImpl& m) { m.setMeter(INT_MAX, INT_MIN, INT_MAX, 0, 360); }},
      {"negative radius", [](AngularMeterImpl& m) { m.setMeter(150, 150, INT_MIN, -135, 135); }},
      {"cap", [](AngularMeterImpl& m) { m.setCap(INT_MAX, 0x808080, 0); }},
      {"cap min", [](AngularMeterImpl& m) { m.setCap(INT_MIN, 0x808080, 0); }},
      {"ticks", [](AngularMeterImpl& m) { m.setTickLength(INT_MAX, INT_MIN, INT_MAX); }},
      {"line widths", [](AngularMeterImpl& m) { m.setLineWidth(INT_MAX, INT_MAX, INT_MIN, INT_MAX); }},
      {"label offset", [](AngularMeterImpl& m) { m.setLabelPos(false, INT_MAX); }},
      {"label offset min", [](AngularMeterImpl& m) { m.setLabelPos(true, INT_MIN); }},
      {"ring sector", [](AngularMeterImpl& m) { m.addRingSector(INT_MIN, INT_MAX, 0, 90, 0xFF0000, -1); }},
  };
  for (const auto& c : cases) {
    auto m = makeDial();
    m->setMeter(150, 150, 100, -135, 135);
    m->setScale(0, 100, 10, 5, 1);
    (void)m->addPointer(40, 0xFF0000, -1);
    // The extreme setting comes after the scale and pointer, so rows that call setMeter again
    // replace the ordinary dial with those already in place.
    c.set(*m);
    EXPECT_NE(m->makeChart3(), nullptr) << c.what;
  }
}

}  // namespace
}  // namespace zd
