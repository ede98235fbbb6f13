// Effect codes packed from their arguments and read back by the decoders.
#include "core/effect_codes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(EffectCodes, ScaleBytes) {
  struct Case {
    double x;
    int32_t byte;
  };
  // The rows fit 100 * x up to 1 and 228 - 128 / x above it: 2 gives 228 - 64 = 164 and 4 gives
  // 228 - 32 = 196. The second branch flattens towards 228, so any large factor still fits a byte.
  // NaN and negative factors become 0.
  const Case cases[] = {{0.5, 50},  {1, 100},  {2, 164},    {4, 196},     {-3, 0},   {0, 0},
                        {0.25, 25}, {kNaN, 0}, {kInf, 228}, {1e300, 228}, {-kInf, 0}};
  for (const Case& c : cases) EXPECT_EQ(zd::encodeEffectScale(c.x), c.byte) << c.x;

  EXPECT_DOUBLE_EQ(zd::decodeEffectScale(164), 2.0);
  // The inverse, 128 / (228 - byte), would divide by zero here, so the top byte decodes to a
  // finite 1280 and higher bytes do the same. An infinite factor therefore does not survive a
  // round trip.
  EXPECT_DOUBLE_EQ(zd::decodeEffectScale(228), 1280.0);
  EXPECT_DOUBLE_EQ(zd::decodeEffectScale(255), 1280.0);
  EXPECT_DOUBLE_EQ(zd::decodeEffectScale(50), 0.5);
  EXPECT_DOUBLE_EQ(zd::decodeEffectScale(100), 1.0);
  EXPECT_DOUBLE_EQ(zd::decodeEffectScale(196), 4.0);
}

TEST(EffectCodes, GlassAndSoftLighting) {
  struct Case {
    int32_t code, expected;
  };
  // The low 12 bits hold the last argument: zero or negative values are stored as their magnitude,
  // up to 50, and positive ones as 50 more, up to 0xFFF. So -7 gives 0x007 and 3 gives 53 = 0x035.
  // Above them sit two bits of glare size and two of direction; soft lighting has its size fixed
  // at 1. The INT32_MIN and INT32_MAX rows would overflow if negated or increased before being
  // limited.
  const Case cases[] = {
      {zd::glassEffect(2, 6, 3), 0x9E3035},
      {zd::glassEffect(0, 2, 0), 0x983000},
      {zd::glassEffect(1, 4, -7), 0x953007},
      {zd::glassEffect(9, 3, -100), 0x933032},  // size limited to 3, direction 3 has no bits, -r to 50
      {zd::glassEffect(-4, 5, 5000), 0x903FFF},
      {zd::glassEffect(3, 6, INT32_MAX), 0x9F3FFF},
      {zd::glassEffect(3, 6, INT32_MIN), 0x9F3032},
      {zd::softLighting(8, 0), 0x993000},
      {zd::softLighting(2, 10), 0x91303C},
      {zd::softLighting(4, -7), 0x9D3007},
      {zd::softLighting(6, 5000), 0x953FFF},
      {zd::softLighting(3, 1), 0x993033},
      {zd::softLighting(5, INT32_MIN), 0x993032},
  };
  for (const Case& c : cases) EXPECT_EQ(c.code, c.expected) << std::hex << c.expected;
}

TEST(EffectCodes, FlatBorders) {
  // The sign belongs to the whole code, while the magnitude of the width goes into the low 12
  // bits, limited to 0xFFF.
  EXPECT_EQ(zd::flatBorder(-5), -0x600005);
  EXPECT_EQ(zd::flatBorder(10000), 0x600FFF);
  EXPECT_EQ(zd::flatBorder(0), 0x600000);
  EXPECT_EQ(zd::flatBorder(INT32_MIN), -0x600FFF);
  EXPECT_EQ(zd::flatBorder(INT32_MAX), 0x600FFF);
  for (int32_t t : {-5, 0, 7, 4095, 10000, INT32_MIN}) EXPECT_TRUE(zd::isFlatBorder(zd::flatBorder(t))) << t;
  EXPECT_FALSE(zd::isFlatBorder(zd::glassEffect(2, 6, 3)));
  EXPECT_FALSE(zd::isFlatBorder(zd::softLighting(2, 3)));
  EXPECT_FALSE(zd::isFlatBorder(5));
  // INT32_MIN has no positive counterpart in int32_t, so a test that ignores the sign has to cope
  // with it separately.
  EXPECT_FALSE(zd::isFlatBorder(INT32_MIN));
}

TEST(EffectCodes, LightingPackers) {
  // 0x40000000 | (10 - 1) << 24 | scale(2) << 16 | scale(1) << 8 | scale(0.5)
  EXPECT_EQ(zd::cylinderEffect(2, 10, 0.5, 1, 2), 0x49A46432);
  // Directions 2 and 8 share one class and 4 and 6 another; any other direction gives 0x60000000,
  // the class phongLighting uses. Exponent 1 is stored as 0, which leaves only the class bits.
  EXPECT_EQ(zd::cylinderEffect(8, 1, 0, 0, 0), 0x40000000);
  EXPECT_EQ(zd::cylinderEffect(4, 1, 0, 0, 0), 0x20000000);
  EXPECT_EQ(zd::cylinderEffect(6, 1, 0, 0, 0), 0x20000000);
  EXPECT_EQ(zd::cylinderEffect(7, 1, 0, 0, 0), 0x60000000);
  EXPECT_EQ(zd::cylinderEffect(-1, 1, 0, 0, 0), 0x60000000);
  // The exponent field holds 1 to 32.
  EXPECT_EQ(zd::phongLighting(-5, 0, 0, 0), 0x60000000);
  // The exponent must be limited before 1 is subtracted, since INT32_MIN - 1 overflows.
  EXPECT_EQ(zd::phongLighting(INT32_MIN, 0, 0, 0), 0x60000000);
  // 100 is limited to 32 and stored as 31 = 0x1F, which fills the field without reaching the sign
  // bit.
  EXPECT_EQ(zd::phongLighting(100, 0, 0, 0), 0x7F000000);
  // The factors fill the bytes from the lowest up, so only the middle one is set: infinity gives
  // 228 = 0xE4, while NaN and -1 give 0.
  EXPECT_EQ(zd::phongLighting(32, kNaN, kInf, -1), 0x7F00E400);
  // The first factor is the low byte, 100 = 0x64, and the second the next, 50 = 0x32.
  EXPECT_EQ(zd::barLighting(1, 0.5), 0x10003264);
  EXPECT_EQ(zd::barLighting(kNaN, 2), 0x1000A400);

  EXPECT_TRUE(zd::isBarLightingEffect(zd::barLighting(1, 0.5)));
  EXPECT_FALSE(zd::isBarLightingEffect(zd::phongLighting(3, 1, 1, 1)));
  // These run from the lowest lighting code to the largest the packers can make.
  for (int32_t code : {0x20000000, zd::phongLighting(32, 1e9, 1e9, 1e9), zd::cylinderEffect(2, 1, 0, 0, 0)})
    EXPECT_TRUE(zd::isLightingEffect(code)) << std::hex << code;
  // One below the lowest code, a bar code, which ranks below the lighting classes, and negative
  // codes, whose sign is not ignored here.
  for (int32_t code : {0x1FFFFFFF, zd::barLighting(1, 1), -0x20000000, INT32_MIN, 0})
    EXPECT_FALSE(zd::isLightingEffect(code)) << std::hex << code;
}

TEST(EffectCodes, ShapeEffectsAndClasses) {
  EXPECT_TRUE(zd::hasShapeEffect(zd::phongLighting(1, 0, 0, 0)));
  EXPECT_TRUE(zd::hasShapeEffect(zd::glassEffect(1, 2, 0)));
  EXPECT_FALSE(zd::hasShapeEffect(zd::glassEffect(0, 2, 0)));  // glass without a glare
  for (int32_t d : {2, 3, 4, 6}) EXPECT_TRUE(zd::hasShapeEffect(zd::softLighting(d, 4))) << d;
  // The sign is ignored here, unlike in isLightingEffect.
  EXPECT_TRUE(zd::hasShapeEffect(-zd::softLighting(2, 4)));
  EXPECT_FALSE(zd::hasShapeEffect(zd::flatBorder(-3)));
  EXPECT_FALSE(zd::hasShapeEffect(INT32_MIN));

  // Indexed by kind: 2 and 8 get the class that cylinderEffect gives those directions, as do 4 and
  // 6; the rest, and kinds out of range, get the round class.
  const int32_t byKind[] = {0x60000000, 0x60000000, 0x40000000, 0x60000000, 0x20000000,
                            0x60000000, 0x20000000, 0x60000000, 0x40000000, 0x60000000};
  for (int32_t kind = 0; kind < 10; ++kind) EXPECT_EQ(zd::effectClassForKind(kind), byKind[kind]) << kind;
  EXPECT_EQ(zd::effectClassForKind(-1), 0x60000000);

  EXPECT_EQ(zd::effectClassIndex(zd::cylinderEffect(4, 3, 1, 1, 1)), 4);
  EXPECT_EQ(zd::effectClassIndex(zd::cylinderEffect(2, 3, 1, 1, 1)), 8);
  EXPECT_EQ(zd::effectClassIndex(zd::phongLighting(3, 1, 1, 1)), 5);
  EXPECT_EQ(zd::effectClassIndex(-0x60000000), 5);

  const int32_t round = zd::phongLighting(7, 0.5, 1, 2);
  // Only the class bits change; the mask keeps the exponent and all three scale bytes.
  EXPECT_EQ(zd::effectForShapeKind(round, 2), (round & 0x1FFFFFFF) | 0x40000000);
  EXPECT_EQ(zd::effectForShapeKind(round, 4), (round & 0x1FFFFFFF) | 0x20000000);
  EXPECT_EQ(zd::effectForShapeKind(round, 3), round);
  const int32_t vertical = zd::cylinderEffect(2, 7, 0.5, 1, 2);
  // Only a round code adapts to the kind: a code with a cylinder direction keeps it, and glass
  // passes through unchanged.
  EXPECT_EQ(zd::effectForShapeKind(vertical, 4), vertical);
  EXPECT_EQ(zd::effectForShapeKind(zd::glassEffect(2, 6, 3), 4), zd::glassEffect(2, 6, 3));
}

TEST(EffectCodes, CylinderEffectDecodesIntoItsFactors) {
  double out[4] = {};
  const zd::DoubleArray d = zd::decodeCylinderEffect(out, zd::cylinderEffect(2, 10, 0.5, 1, 2));
  ASSERT_EQ(d.size(), 4);
  // The result is a view of the caller's buffer, so it is valid only as long as that buffer and
  // changes with the next decode into it.
  EXPECT_EQ(d.data, out);
  EXPECT_DOUBLE_EQ(out[0], 0.5);
  EXPECT_DOUBLE_EQ(out[1], 1.0);
  EXPECT_DOUBLE_EQ(out[2], 2.0);
  EXPECT_DOUBLE_EQ(out[3], 10.0);
  // A round code decodes the same way; the stored 31 comes back as 32.
  zd::decodeCylinderEffect(out, zd::phongLighting(32, 0, 0, 0));
  EXPECT_DOUBLE_EQ(out[3], 32.0);
}

TEST(EffectCodes, BarLightingRamp) {
  int32_t out[4] = {-1, -1, -1, -1};
  const int32_t code = zd::barLighting(1, 0.5);
  zd::IntArray r = zd::barLightingTransform(out, code, 1.0);
  ASSERT_EQ(r.size(), 4);
  // Pairs of position and factor: positions run from 0 to 256 and factors count in 1/1024, so 0.5
  // is 512 and 1 is 1024. The code's second factor is the start of the ramp and its first the end.
  EXPECT_EQ(std::vector<int32_t>(r.begin(), r.end()), (std::vector<int32_t>{0, 512, 256, 1024}));
  // Softened: end (2a + b) / 3 = 5/6, start (5/6 + 1/2) / 2 = 2/3.
  zd::barLightingTransform(out, code, -1.0);
  // In 1/1024, 2/3 is 682.67 and 5/6 is 853.33, so these values also pin rounding to nearest.
  EXPECT_EQ(std::vector<int32_t>(out, out + 4), (std::vector<int32_t>{0, 683, 256, 853}));
  zd::barLightingTransform(out, code, kNaN);
  EXPECT_EQ(std::vector<int32_t>(out, out + 4), (std::vector<int32_t>{0, 0, 256, 0}));
  // Converting a double beyond int32_t's range is undefined in C++, so the factors must be limited
  // first.
  zd::barLightingTransform(out, code, 1e300);
  EXPECT_EQ(out[1], INT32_MAX);
  EXPECT_EQ(out[3], INT32_MAX);
}

TEST(EffectCodes, LightingProfile) {
  std::vector<int32_t> out(zd::kLightingProfileMaxInts, -1);
  // A zero direction has no profile, and the empty result tells the caller so.
  EXPECT_TRUE(zd::decodeLightingEffect(out.data(), 0x60000000, 0, 0).empty());

  const int32_t code = zd::phongLighting(1, 0.5, 1, 2);
  zd::IntArray p = zd::decodeLightingEffect(out.data(), code, 100, 0);
  // The divisions are integer ones: 200 / 128 + 1 is 2. 100 intervals have 101 end points, each a
  // pair of ints.
  ASSERT_EQ(p.size(), 202);  // m = 200 / (200 / 128 + 1) = 100 intervals
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[1], 512);  // edge of the shape: ambient only
  // Element 100 starts pair 50, the middle of the profile, hence position 128.
  EXPECT_EQ(p[100], 128);
  EXPECT_EQ(p[101], 3584);  // facing the light: 0.5 + 1 + 2
  EXPECT_EQ(p[200], 256);
  EXPECT_EQ(p[201], 512);

  // Light from below: the top half gets no direct light.
  p = zd::decodeLightingEffect(out.data(), code, 0, -3);
  ASSERT_EQ(p.size(), 34);  // n = max(2 * 3, 16) = 16 intervals
  EXPECT_EQ(p[1], 512);
  // 16 intervals give 17 pairs, so this is the factor of the last one, where the light is at its
  // full 3.5 * 1024.
  EXPECT_EQ(p[33], 3584);

  // Long and extreme directions use the most intervals, 127, and stay inside the 256 ints.
  for (auto [dx, dy] :
       {std::pair{INT32_MAX, INT32_MIN}, std::pair{INT32_MIN, INT32_MIN}, std::pair{8128, 0}}) {
    // For 8128 the interval formula gives 16256 / (127 + 1) = 127, so 128 pairs fill the 256 ints
    // exactly. The INT32_MIN directions cannot be negated or doubled in 32 bits.
    p = zd::decodeLightingEffect(out.data(), code, dx, dy);
    EXPECT_EQ(p.size(), 256) << dx;
    EXPECT_EQ(p[254], 256);
  }
}

}  // namespace
