// Glyph painting on the raster canvas, with glyph records and bitmaps built by
// hand (no fonts): placement on whole and third pixels, coverage of the three
// bitmap forms, the gamma-space blend over opaque, translucent and empty
// pixels, colours, clip, and bitmaps that do not hold what they claim.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "core/settings.h"
#include "draw/draw_area.h"
#include "draw/glyph_container.h"
#include "draw/meta_draw_impl.h"
#include "raster/draw_bmp_impl.h"
#include "support/png_reader.h"
#include "text/font_face.h"
#include "text/packed_glyphs.h"

namespace zd {
namespace {

constexpr uint32_t kNone = 0xFF000000u;
constexpr uint32_t kWhite = 0x00FFFFFFu;
constexpr uint32_t kBlack = 0x00000000u;

// The gamma curves computed here on their own, to check the canvas's tables.
uint32_t gammaOf(uint32_t v, double gamma) {
  return static_cast<uint32_t>(std::floor(std::pow(v / 255.0, gamma) * 255.0 + 0.5));
}
uint32_t grey(uint32_t v) { return v << 16 | v << 8 | v; }

// One colour everywhere, reached through a dynamic colour id.
class SolidBrush final : public ColorBrush {
 public:
  explicit SolidBrush(uint32_t color) : color_(color) {}
  uint32_t colorAt(int32_t, int32_t) override { return color_; }

 private:
  uint32_t color_;
};

// A container that only holds records; the test owns it.
class HandGlyphs final : public GlyphContainer {
 public:
  void addRef() override { ++refs; }
  void release() override { --refs; }
  GlyphContainer* scaledCopy(double, int32_t, int32_t) override { return nullptr; }
  int32_t getTag() override { return tag; }
  void setTag(int32_t t) override { tag = t; }
  // The library's own packed copy, as a recording keeps it.
  GlyphContainer* packedCopy(int32_t from, int32_t to, GlyphColorMap& colors) override {
    return PackedGlyphsImpl::pack(*this, from, to, colors);
  }
  GlyphRecord glyphAt(int32_t i) const override { return records[static_cast<size_t>(i)]; }
  int32_t getGlyphCount() const override { return static_cast<int32_t>(records.size()); }

  std::vector<GlyphRecord> records;
  int32_t refs = 1;
  int32_t tag = 0;
};

// Keeps the glyphs' own colours as they are.
class IdentityColors final : public GlyphColorMap {
 public:
  uint32_t map(uint32_t color) override { return color; }
};

std::unique_ptr<FontGlyph> makeGlyph(int32_t mode, int32_t pitch, int32_t rows,
                                     std::vector<uint8_t> bytes, int32_t top = 0,
                                     int32_t left = 0) {
  auto g = std::make_unique<FontGlyph>();
  g->pixelMode = mode;
  g->pitch = pitch;
  g->rows = rows;
  g->pixels = std::move(bytes);
  g->top = top;
  g->left = left;
  return g;
}

GlyphRecord placed(FontGlyph* glyph, double x, double y = 0, uint32_t color = 0xFFFFFFFFu) {
  GlyphRecord r;
  r.glyph = glyph;
  r.x = x;
  r.y = y;
  r.color = color;
  return r;
}

std::unique_ptr<DrawBMPImpl> makeCanvas(int32_t w, int32_t h, uint32_t bg) {
  auto canvas = std::make_unique<DrawBMPImpl>(nullptr, nullptr);
  canvas->setSize(w, h, bg);
  canvas->setAntiAlias(true, 4);  // a mode without gamma bits: gamma 1.40
  return canvas;
}

// Draws one glyph record with the pen at (x, y).
void paint(DrawBMPImpl& canvas, const GlyphRecord& record, int32_t x, int32_t y,
           uint32_t color = kBlack) {
  HandGlyphs glyphs;
  glyphs.records.push_back(record);
  canvas.text(&glyphs, 0, 1, x, y, color);
}

// --- coverage and blend ------------------------------------------------------------

TEST(TextPainter, BlendsGreyCoverageInGammaSpace) {
  const uint32_t inv127 = gammaOf(127, 1 / 1.4);
  ASSERT_EQ(inv127, 155u);
  struct Case {
    uint8_t coverage;
    uint32_t under;
    uint32_t color;
    uint32_t expected;
  };
  const Case cases[] = {
      {128, kWhite, kBlack, grey(155)},       // (255 x 127 + 0 x 128) / 255 = 127
      {255, kWhite, kBlack, kBlack},          // full coverage: the colour itself
      {255, kWhite, 0x00123456u, 0x00123456u},
      {0, kWhite, kBlack, kWhite},            // no coverage: untouched
      // White over black: gamma[255] x 128 / 255 = 128.
      {128, kBlack, kWhite, grey(gammaOf(128, 1 / 1.4))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.coverage} << " " << std::hex << c.color);
    auto canvas = makeCanvas(6, 6, c.under);
    auto glyph = makeGlyph(kGlyphGrey, 1, 1, {c.coverage});
    paint(*canvas, placed(glyph.get(), 0), 2, 3, c.color);
    EXPECT_EQ(canvas->getPixel(2, 3), c.expected);
    EXPECT_EQ(canvas->getPixel(3, 3), c.under);
  }
}

TEST(TextPainter, SubpixelColourKeepsChannelsAndGreyWeighsThem) {
  // Coverage red 255, green 128, blue 0, black on white.
  auto colour = makeCanvas(4, 4, kWhite);
  auto fringe = makeGlyph(kGlyphSubpixelColor, 3, 1, {255, 128, 0});
  paint(*colour, placed(fringe.get(), 0), 1, 1);
  EXPECT_EQ(colour->getPixel(1, 1), 0x00009BFFu);  // red 0, green 155, blue 255

  // The same bytes shown in grey: (2 x 255 + 3 x 128 + 0 + 3) / 7 = 128.
  auto mono = makeCanvas(4, 4, kWhite);
  auto weighed = makeGlyph(kGlyphSubpixelGrey, 3, 1, {255, 128, 0});
  paint(*mono, placed(weighed.get(), 0), 1, 1);
  EXPECT_EQ(mono->getPixel(1, 1), grey(155));
  // The weights 2, 3, 2: the middle byte counts most.
  auto left = makeCanvas(4, 4, kWhite);
  auto middle = makeCanvas(4, 4, kWhite);
  auto onLeft = makeGlyph(kGlyphSubpixelGrey, 3, 1, {210, 0, 0});
  auto inMiddle = makeGlyph(kGlyphSubpixelGrey, 3, 1, {0, 210, 0});
  paint(*left, placed(onLeft.get(), 0), 1, 1);
  paint(*middle, placed(inMiddle.get(), 0), 1, 1);
  const uint32_t l = (2 * 210 + 3) / 7;  // 60
  const uint32_t m = (3 * 210 + 3) / 7;  // 90
  EXPECT_EQ(left->getPixel(1, 1), grey(gammaOf(255 * (255 - l) / 255, 1 / 1.4)));
  EXPECT_EQ(middle->getPixel(1, 1), grey(gammaOf(255 * (255 - m) / 255, 1 / 1.4)));
}

// Opaque plain colours over opaque pixels take a shortcut of their own; the
// same colour reached through a brush is blended pixel by pixel. Both must
// give the same pixels at every coverage, over pixels of every channel
// value, for colours and gamma codes enough that the shortcut reuses what it
// keeps from colour to colour, takes it over, and goes without.
TEST(TextPainter, PlainColoursMatchTheSameColoursResolvedAtEachPixel) {
  constexpr int32_t kW = 256, kH = 3;
  std::vector<uint8_t> colourBytes, greyBytes;
  // Rows: every coverage with unequal channels; channels near full, where
  // the weighted sum crosses 1018; every coverage again, shuffled.
  for (int32_t row = 0; row < kH; ++row) {
    for (uint32_t i = 0; i < kW; ++i) {
      const uint32_t k = (i * (2 * row + 1) + 37 * row) & 0xFFu;
      const uint32_t rgb[] = {k, 255 - k, (k * 7) & 0xFFu, 255 - (i & 3), 255 - ((i >> 2) & 3),
                              255 - ((i >> 4) & 3)};
      const uint32_t* c = row == 1 ? rgb + 3 : rgb;
      for (int32_t j = 0; j < 3; ++j) colourBytes.push_back(static_cast<uint8_t>(c[j]));
      greyBytes.push_back(static_cast<uint8_t>(k));
    }
  }
  const int32_t modes[] = {kGlyphSubpixelColor, kGlyphSubpixelGrey, kGlyphGrey};
  const uint32_t colours[] = {kBlack, kWhite, 0x00C03020u, 0x00123456u, 0x0080FF01u, 0x00FEDCBAu};
  const auto under = [](int32_t x, int32_t y) {
    return static_cast<uint32_t>(x * 0x010203 + y * 0x302010) & 0x00FFFFFFu;
  };
  for (const int32_t textAntiAlias : {5, (180 << 6) | 5, 5}) {
    for (const int32_t mode : modes) {
      const bool grey = mode == kGlyphGrey;
      auto glyph = makeGlyph(mode, grey ? kW : 3 * kW, kH, grey ? greyBytes : colourBytes);
      for (const uint32_t colour : colours) {
        SCOPED_TRACE(testing::Message()
                     << textAntiAlias << " " << mode << " " << std::hex << colour);
        auto plain = makeCanvas(kW, kH, kWhite);
        auto resolved = makeCanvas(kW, kH, kWhite);
        for (DrawBMPImpl* canvas : {plain.get(), resolved.get()}) {
          canvas->setAntiAlias(true, textAntiAlias);
          for (int32_t y = 0; y < kH; ++y) {
            for (int32_t x = 0; x < kW; ++x) canvas->row(y)[x] = under(x, y);
          }
        }
        resolved->registerBrush(0xFFFE0001u, std::make_unique<SolidBrush>(colour));
        paint(*plain, placed(glyph.get(), 0), 0, 0, colour);
        paint(*resolved, placed(glyph.get(), 0), 0, 0, 0xFFFE0001u);
        int32_t changed = 0;
        for (int32_t y = 0; y < kH; ++y) {
          for (int32_t x = 0; x < kW; ++x) {
            ASSERT_EQ(plain->getPixel(x, y), resolved->getPixel(x, y)) << x << "," << y;
            if (plain->getPixel(x, y) != under(x, y)) ++changed;
          }
        }
        EXPECT_GT(changed, kW);  // the glyph did paint
      }
    }
  }
}

// Text over pixels of its own colour, as dense labels paint over each other:
// the plain colour, which may leave such pixels as they are, matches the
// colour resolved at each pixel, also for colours whose dark channels the
// gamma round trip does not give back.
TEST(TextPainter, TextOverItsOwnColourMatchesTheColourResolvedAtEachPixel) {
  constexpr int32_t kW = 256;
  std::vector<uint8_t> bytes;
  for (uint32_t k = 0; k < kW; ++k) {
    for (const uint32_t v : {k, 255 - k, (k * 7) & 0xFFu}) bytes.push_back(static_cast<uint8_t>(v));
  }
  auto glyph = makeGlyph(kGlyphSubpixelColor, 3 * kW, 1, bytes);
  struct Case {
    uint32_t colour;
    bool changes;  // some pixel of the colour comes out otherwise
  };
  const Case cases[] = {
      {kBlack, false}, {kWhite, false}, {0x00C03020u, true}, {0x00010203u, true},
      {0x0080FF01u, true},
  };
  for (const int32_t textAntiAlias : {5, (180 << 6) | 5, (250 << 6) | 5}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << textAntiAlias << " " << std::hex << c.colour);
      auto plain = makeCanvas(kW, 1, c.colour);
      auto resolved = makeCanvas(kW, 1, c.colour);
      plain->setAntiAlias(true, textAntiAlias);
      resolved->setAntiAlias(true, textAntiAlias);
      resolved->registerBrush(0xFFFE0001u, std::make_unique<SolidBrush>(c.colour));
      // Twice, so that the colour's tables are in use the second time.
      for (int32_t pass = 0; pass < 2; ++pass) {
        paint(*plain, placed(glyph.get(), 0), 0, 0, c.colour);
        paint(*resolved, placed(glyph.get(), 0), 0, 0, 0xFFFE0001u);
      }
      bool changed = false;
      for (int32_t x = 0; x < kW; ++x) {
        ASSERT_EQ(plain->getPixel(x, 0), resolved->getPixel(x, 0)) << x;
        changed = changed || plain->getPixel(x, 0) != c.colour;
      }
      if (textAntiAlias == 5) {
        EXPECT_EQ(changed, c.changes);
      }
    }
  }
}

TEST(TextPainter, OverEmptyAndTranslucentPixels) {
  // Over nothing the glyph leaves its colour with the coverage as opacity:
  // a = 255 - ((cr + 2 cg + cb + 2) >> 2).
  auto empty = makeCanvas(4, 4, kNone);
  auto glyph = makeGlyph(kGlyphSubpixelColor, 9, 1, {128, 128, 128, 1, 0, 0, 0, 0, 40});
  paint(*empty, placed(glyph.get(), 0), 0, 0, 0x00FF0000u);
  EXPECT_EQ(empty->getPixel(0, 0), 0x7FFF0000u);
  EXPECT_EQ(empty->getPixel(1, 0), kNone);         // cr + 2 cg + cb below 2
  EXPECT_EQ(empty->getPixel(2, 0), 0xF5FF0000u);  // (40 + 2) >> 2 = 10

  // Over a translucent pixel the channels are weighted by what each side
  // contributes, and the transparencies multiply.
  auto translucent = makeCanvas(4, 4, 0x80FFFFFFu);
  auto half = makeGlyph(kGlyphGrey, 1, 1, {128});
  paint(*translucent, placed(half.get(), 0), 1, 1, kBlack);
  const uint32_t mixed = gammaOf(255 * 127 * 127 / (127 * 127 + 128 * 255), 1 / 1.4);
  EXPECT_EQ(translucent->getPixel(1, 1), (127u * 128 / 255) << 24 | grey(mixed));
}

TEST(TextPainter, ASuperPixelUnderTheGlyphIsReplacedAndItsRecordFreed) {
  for (const uint8_t coverage : {uint8_t{128}, uint8_t{255}}) {
    SCOPED_TRACE(int{coverage});
    auto canvas = makeCanvas(4, 4, kWhite);
    canvas->storeMixed(canvas->row(1)[2], kBlack, kWhite, 0x00FFu);
    ASSERT_EQ(canvas->mixedCount, 1);
    auto glyph = makeGlyph(kGlyphGrey, 1, 1, {coverage});
    paint(*canvas, placed(glyph.get(), 0), 2, 1, 0x00FF0000u);
    EXPECT_EQ(canvas->mixedCount, 0);
    // The marker counts as nothing: no blend with the record's colours.
    EXPECT_EQ(canvas->getPixel(2, 1), coverage == 255 ? 0x00FF0000u : 0x7FFF0000u);
  }
}

// --- placement ---------------------------------------------------------------------

// Rows whose pixels are of the text's colour or not in every pattern across
// the glyph, for each placement on a third of a pixel and each clip: the
// plain colour, which steps over the runs of its own colour, matches the
// colour resolved at each pixel.
TEST(TextPainter, RunsOfTheTextsColourAmongOtherPixels) {
  constexpr int32_t kGlyphWidth = 7, kW = kGlyphWidth + 3, kRows = 1 << (kGlyphWidth + 1);
  std::vector<uint8_t> bytes;
  for (int32_t r = 0; r < kRows; ++r) {
    for (int32_t i = 0; i < 3 * kGlyphWidth; ++i) {
      bytes.push_back(static_cast<uint8_t>((r * 29 + i * 53) % 251 + 3));
    }
  }
  auto glyph = makeGlyph(kGlyphSubpixelColor, 3 * kGlyphWidth, kRows, bytes);
  constexpr uint32_t kOther = 0x00406080u;
  // Row r: canvas column 1 + j is of the text's colour where bit j of r is set.
  const auto under = [](int32_t x, int32_t y) {
    return x >= 1 && ((y >> (x - 1)) & 1) != 0 ? kBlack : kOther;
  };
  struct Clip {
    int32_t left, right;
  };
  const Clip clips[] = {{0, kW - 1}, {2, 6}, {0, 3}, {4, kW - 1}, {5, 6}};
  for (const double x : {0.0, 0.4, 0.6}) {
    for (const auto [left, right] : clips) {
      {
        SCOPED_TRACE(testing::Message() << x << " " << left << ".." << right);
        auto plain = makeCanvas(kW, kRows, kWhite);
        auto resolved = makeCanvas(kW, kRows, kWhite);
        for (DrawBMPImpl* canvas : {plain.get(), resolved.get()}) {
          for (int32_t y = 0; y < kRows; ++y) {
            for (int32_t px = 0; px < kW; ++px) canvas->row(y)[px] = under(px, y);
          }
          canvas->setClipRect(left, 0, right, kRows - 1);
        }
        resolved->registerBrush(0xFFFE0001u, std::make_unique<SolidBrush>(kBlack));
        paint(*plain, placed(glyph.get(), x), 1, 0, kBlack);
        paint(*resolved, placed(glyph.get(), x), 1, 0, 0xFFFE0001u);
        // The glyph covers columns 1 to 7, and 8 when shifted.
        const int32_t drawnEnd = 1 + kGlyphWidth + (x == 0.0 ? 0 : 1);
        int32_t changed = 0, others = 0;
        for (int32_t y = 0; y < kRows; ++y) {
          for (int32_t px = 0; px < kW; ++px) {
            ASSERT_EQ(plain->getPixel(px, y), resolved->getPixel(px, y)) << px << "," << y;
            if (plain->getPixel(px, y) != under(px, y)) ++changed;
            const bool drawn = px >= std::max(left, 1) && px <= right && px < drawnEnd;
            if (drawn && under(px, y) == kOther) ++others;
          }
        }
        ASSERT_GT(others, 0);
        EXPECT_GE(2 * changed, others);  // the glyph did paint over the other pixels
      }
    }
  }
}

// More colours than there are channel tables, text after text: a colour
// whose table another took over since its last text (here black, whose one
// table the third colour takes before failing to find more) and every other
// text, through whichever tables its colour holds then or none, match the
// colour resolved at each pixel.
TEST(TextPainter, ColoursTakingTablesInTurnPaintAsResolved) {
  constexpr int32_t kW = 64;
  // A gamma code of its own: the counts of the colours asked start afresh.
  constexpr int32_t kTextAntiAlias = (173 << 6) | 5;
  std::vector<uint8_t> bytes;
  for (uint32_t i = 0; i < 3 * kW; ++i) bytes.push_back(static_cast<uint8_t>(i * 4 + 1));
  auto glyph = makeGlyph(kGlyphSubpixelColor, 3 * kW, 1, bytes);
  struct Turn {
    uint32_t colour;
    int32_t texts;
  };
  const Turn turns[] = {{0x00405060u, 100}, {kBlack, 2}, {0x00A0B0C0u, 40}, {kBlack, 2}};
  auto plain = makeCanvas(kW, 1, kWhite);
  auto resolved = makeCanvas(kW, 1, kWhite);
  plain->setAntiAlias(true, kTextAntiAlias);
  resolved->setAntiAlias(true, kTextAntiAlias);
  for (const Turn& turn : turns) {
    for (int32_t n = 0; n < turn.texts; ++n) {
      SCOPED_TRACE(testing::Message() << std::hex << turn.colour << std::dec << " " << n);
      for (DrawBMPImpl* canvas : {plain.get(), resolved.get()}) {
        for (int32_t x = 0; x < kW; ++x) canvas->row(0)[x] = x % 2 == 0 ? turn.colour : kWhite;
      }
      resolved->registerBrush(0xFFFE0001u, std::make_unique<SolidBrush>(turn.colour));
      paint(*plain, placed(glyph.get(), 0), 0, 0, turn.colour);
      paint(*resolved, placed(glyph.get(), 0), 0, 0, 0xFFFE0001u);
      for (int32_t x = 0; x < kW; ++x) {
        ASSERT_EQ(plain->getPixel(x, 0), resolved->getPixel(x, 0)) << x;
      }
      EXPECT_NE(plain->getPixel(kW - 1, 0), kWhite);
    }
  }
}

// A glyph whose rows were measured paints only the columns that take
// coverage: the same pixels as the glyph unmeasured, in each form, on each
// third of a pixel, under clips that cut its spans, in colours that do not
// step over their own pixels (dynamic, translucent, without tables), over a
// canvas holding the colour here and there. Rows: zeros at either end, one
// byte in the middle, bytes at the very edges, none.
TEST(TextPainter, MeasuredRowsPaintAsWholeRows) {
  constexpr int32_t kGlyphWidth = 6, kRows = 6, kW = kGlyphWidth + 4;
  const std::vector<std::vector<int32_t>> inked = {
      {4, 5, 6, 7, 8, 9, 10}, {9}, {0, 17}, {}, {1, 2, 3}, {14, 15, 16}};
  const int32_t modes[] = {kGlyphSubpixelColor, kGlyphSubpixelGrey, kGlyphGrey};
  const uint32_t colours[] = {0xFFFE0001u, 0x80C03020u, 0x00C03020u, kBlack};
  for (const int32_t mode : modes) {
    const int32_t pitch = mode == kGlyphGrey ? 3 * kGlyphWidth : 3 * kGlyphWidth + 1;
    std::vector<uint8_t> bytes(static_cast<size_t>(pitch * kRows), 0);
    for (int32_t r = 0; r < kRows; ++r) {
      for (const int32_t i : inked[static_cast<size_t>(r)]) bytes[r * pitch + i] = 200;
    }
    auto measured = makeGlyph(mode, pitch, kRows, bytes);
    measured->measureRows();
    ASSERT_FALSE(measured->rowSpans.empty());
    auto whole = makeGlyph(mode, pitch, kRows, bytes);
    for (const double x : {0.0, 0.4, 0.6}) {
      for (const int32_t left : {0, 2, 4}) {
        for (const uint32_t colour : colours) {
          SCOPED_TRACE(testing::Message() << mode << " " << x << " " << left << " " << std::hex
                                          << colour);
          auto a = makeCanvas(kW + 3 * kGlyphWidth, kRows, kWhite);
          auto b = makeCanvas(kW + 3 * kGlyphWidth, kRows, kWhite);
          for (DrawBMPImpl* canvas : {a.get(), b.get()}) {
            canvas->preciseText = true;
            for (int32_t y = 0; y < kRows; ++y) {
              for (int32_t px = 0; px < kW + 3 * kGlyphWidth; ++px) {
                canvas->row(y)[px] = (px + y) % 3 == 0 ? (colour & 0xFFFFFFu) : kWhite;
              }
            }
            canvas->setClipRect(left, 0, kW + 3 * kGlyphWidth - 1 - left, kRows - 1);
            canvas->registerBrush(0xFFFE0001u, std::make_unique<SolidBrush>(0x00304050u));
          }
          paint(*a, placed(measured.get(), x), 1, 0, colour);
          paint(*b, placed(whole.get(), x), 1, 0, colour);
          int32_t changed = 0;
          for (int32_t y = 0; y < kRows; ++y) {
            for (int32_t px = 0; px < kW + 3 * kGlyphWidth; ++px) {
              ASSERT_EQ(a->getPixel(px, y), b->getPixel(px, y)) << px << "," << y;
              if (a->getPixel(px, y) != kWhite && (px + y) % 3 != 0) ++changed;
            }
          }
          EXPECT_GT(changed, 0);
        }
      }
    }
  }
}

TEST(TextPainter, PlacesSubpixelGlyphsOnThirdsOfAPixelWhenPrecise) {
  const uint32_t kRed = 0x00FF0000u, kCyan = 0x0000FFFFu, kYellow = 0x00FFFF00u,
                 kBlue = 0x000000FFu;
  struct Case {
    int32_t mode;
    bool precise;
    double x;
    uint32_t col2, col3;
  };
  const Case cases[] = {
      {kGlyphSubpixelColor, true, 0.1, kBlack, kWhite},
      {kGlyphSubpixelColor, true, 0.4, kRed, kCyan},      // one subpixel right
      {kGlyphSubpixelColor, true, 0.5, kRed, kCyan},
      {kGlyphSubpixelColor, true, 0.6, kYellow, kBlue},   // two subpixels right
      {kGlyphSubpixelColor, true, 0.9, kWhite, kBlack},   // the next whole pixel
      {kGlyphSubpixelColor, true, 1.4 - 1.0, kRed, kCyan},
      {kGlyphSubpixelColor, false, 0.4, kBlack, kWhite},  // rounded down
      {kGlyphSubpixelColor, false, 0.5, kWhite, kBlack},
      // Grey from 0 255 255 | 255 0 0: (3 x 255 + 2 x 255 + 3) / 7 = 182 and
      // (2 x 255 + 3) / 7 = 73.
      {kGlyphSubpixelGrey, true, 0.4, grey(gammaOf(255 - 182, 1 / 1.4)),
       grey(gammaOf(255 - 73, 1 / 1.4))},
      {kGlyphGrey, true, 0.4, kBlack, kWhite},  // grey bitmaps only round
      {kGlyphGrey, true, 0.6, kWhite, kBlack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.precise << " " << c.x);
    auto canvas = makeCanvas(6, 3, kWhite);
    canvas->preciseText = c.precise;
    const bool subpixel = c.mode != kGlyphGrey;
    auto glyph = subpixel ? makeGlyph(c.mode, 3, 1, {255, 255, 255})
                          : makeGlyph(c.mode, 1, 1, {255});
    paint(*canvas, placed(glyph.get(), c.x), 2, 1);
    EXPECT_EQ(canvas->getPixel(1, 1), kWhite);
    EXPECT_EQ(canvas->getPixel(2, 1), c.col2);
    EXPECT_EQ(canvas->getPixel(3, 1), c.col3);
    EXPECT_EQ(canvas->getPixel(4, 1), kWhite);
  }
}

TEST(TextPainter, PreciseTextFollowsTheRecordingsOption) {
  struct Case {
    const char* options;
    bool precise;
  };
  const Case cases[] = {
      {"precisetext=0", false}, {"precisetext=-1", false}, {"", true}, {"precisetext=1", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    MetaDrawImpl recording(nullptr);
    recording.setOutputOptions(c.options);
    DrawBMPImpl canvas(&recording, nullptr);
    canvas.setSize(5, 2, kWhite);
    canvas.setAntiAlias(true, 4);
    auto glyph = makeGlyph(kGlyphSubpixelColor, 3, 1, {255, 255, 255});
    paint(canvas, placed(glyph.get(), 0.4), 1, 0);
    EXPECT_EQ(canvas.preciseText, c.precise);
    EXPECT_EQ(canvas.getPixel(1, 0), c.precise ? 0x00FF0000u : kBlack);
  }
}

TEST(TextPainter, PlacesRowsAndColumnsFromPenRecordAndBitmapOrigin) {
  struct Case {
    double x, y;
    int32_t xOffset, yOffset, left, top;
    int32_t column, row;  // of the bitmap's first pixel, pen at (4, 6)
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0, 4, 6},
      {1.2, 1.4, 0, 0, 0, 0, 5, 5},   // y counts upwards, halves round up
      {1.5, 1.5, 0, 0, 0, 0, 6, 4},
      {0, 0, 2, -1, 0, 0, 6, 7},
      {0, 0, 0, 0, -3, 4, 1, 2},      // bitmap origin left of and above the pen
      {-0.4, -0.6, 0, 0, 0, 0, 4, 7},
      {-0.6, -1.6, 0, 0, 0, 0, 3, 8},  // below zero the floor, not toward zero
      {-2.0, -2.5, 0, 0, 0, 0, 2, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.left << " " << c.top);
    auto canvas = makeCanvas(12, 12, kWhite);
    auto glyph = makeGlyph(kGlyphGrey, 2, 2, {255, 0, 0, 0}, c.top, c.left);
    GlyphRecord r = placed(glyph.get(), c.x, c.y);
    r.xOffset = c.xOffset;
    r.yOffset = c.yOffset;
    paint(*canvas, r, 4, 6);
    for (int32_t py = 0; py < 12; ++py) {
      for (int32_t px = 0; px < 12; ++px) {
        const bool inked = px == c.column && py == c.row;
        ASSERT_EQ(canvas->getPixel(px, py), inked ? kBlack : kWhite) << px << "," << py;
      }
    }
  }
}

TEST(TextPainter, ShiftedRowsStartFromClearedSubpixels) {
  auto canvas = makeCanvas(8, 4, kWhite);
  auto wide = makeGlyph(kGlyphSubpixelColor, 9, 1, std::vector<uint8_t>(9, 255));
  auto narrow = makeGlyph(kGlyphSubpixelColor, 3, 1, {255, 255, 255});
  HandGlyphs glyphs;
  glyphs.records = {placed(wide.get(), 0.6, 0), placed(narrow.get(), 0.4, -2)};
  canvas->text(&glyphs, 0, 2, 1, 0, kBlack);
  // The wide glyph, two subpixels right: 0 0 255 | 255 255 255 x 2 | 255 255 0.
  EXPECT_EQ(canvas->getPixel(1, 0), 0x00FFFF00u);
  EXPECT_EQ(canvas->getPixel(2, 0), kBlack);
  EXPECT_EQ(canvas->getPixel(4, 0), 0x000000FFu);
  // The narrow one, one subpixel right, takes nothing of the wide one.
  EXPECT_EQ(canvas->getPixel(1, 2), 0x00FF0000u);
  EXPECT_EQ(canvas->getPixel(2, 2), 0x0000FFFFu);
  EXPECT_EQ(canvas->getPixel(3, 2), kWhite);
}

// A glyph on a third of a pixel paints as the glyph one pixel wider whose
// bytes are its own moved one or two subpixels right, with zeros before and
// after (never its padding up to the pitch), clipped at any column.
TEST(TextPainter, ShiftedGlyphsMatchTheirBytesMovedRightUnderAnyClip) {
  constexpr int32_t kGlyphWidth = 3, kPitch = 3 * kGlyphWidth + 2, kRows = 2;
  std::vector<uint8_t> bytes(kPitch * kRows, 255);  // padding of full coverage
  for (int32_t r = 0; r < kRows; ++r) {
    for (int32_t i = 0; i < 3 * kGlyphWidth; ++i) bytes[r * kPitch + i] = 20 + 25 * i + 7 * r;
  }
  auto glyph = makeGlyph(kGlyphSubpixelColor, kPitch, kRows, bytes);
  for (const int32_t shift : {1, 2}) {
    std::vector<uint8_t> moved(3 * (kGlyphWidth + 1) * kRows, 0);
    for (int32_t r = 0; r < kRows; ++r) {
      for (int32_t i = 0; i < 3 * kGlyphWidth; ++i) {
        moved[r * 3 * (kGlyphWidth + 1) + shift + i] = bytes[r * kPitch + i];
      }
    }
    auto wider = makeGlyph(kGlyphSubpixelColor, 3 * (kGlyphWidth + 1), kRows, moved);
    for (int32_t left = 0; left <= kGlyphWidth + 2; ++left) {
      for (int32_t right = left; right <= kGlyphWidth + 2; ++right) {
        SCOPED_TRACE(testing::Message() << shift << " " << left << ".." << right);
        auto shifted = makeCanvas(kGlyphWidth + 4, kRows, kWhite);
        auto expected = makeCanvas(kGlyphWidth + 4, kRows, kWhite);
        shifted->setClipRect(left, 0, right, kRows - 1);
        expected->setClipRect(left, 0, right, kRows - 1);
        paint(*shifted, placed(glyph.get(), shift == 1 ? 0.4 : 0.6), 1, 0);
        paint(*expected, placed(wider.get(), 0), 1, 0);
        for (int32_t y = 0; y < kRows; ++y) {
          for (int32_t x = 0; x < kGlyphWidth + 4; ++x) {
            ASSERT_EQ(shifted->getPixel(x, y), expected->getPixel(x, y)) << x << "," << y;
          }
        }
      }
    }
  }
}

// --- colours and clip ------------------------------------------------------------------

TEST(TextPainter, RecordColoursAndTheColourOfTheCall) {
  auto canvas = makeCanvas(8, 2, kWhite);
  canvas->registerBrush(0xFFFE0003u, std::make_unique<SolidBrush>(0x00112233u));
  auto glyph = makeGlyph(kGlyphGrey, 1, 1, {255});
  auto empty = makeGlyph(kGlyphGrey, 1, 0, {});
  HandGlyphs glyphs;
  glyphs.records = {
      placed(glyph.get(), 0),                    // the call's colour
      placed(glyph.get(), 1, 0, 0x0000FF00u),    // its own
      placed(glyph.get(), 2, 0, kNone),          // no colour: skipped
      placed(nullptr, 3),                        // no bitmap
      placed(empty.get(), 4),                    // no rows
      placed(glyph.get(), 5, 0, 0xFFFE0003u),    // a dynamic colour
      placed(glyph.get(), 6, 0, 0xFF123456u),    // fully transparent
  };
  canvas->text(&glyphs, 0, 7, 0, 0, 0x000000FFu);
  const uint32_t expected[] = {0x000000FFu, 0x0000FF00u, kWhite, kWhite,
                               kWhite,      0x00112233u, kWhite, kWhite};
  for (int32_t px = 0; px < 8; ++px) EXPECT_EQ(canvas->getPixel(px, 0), expected[px]) << px;
}

TEST(TextPainter, TranslucentColourScalesCoverage) {
  // Transparency 128: even full coverage becomes 255 x 127 / 255 = 127.
  auto canvas = makeCanvas(4, 2, kWhite);
  auto glyph = makeGlyph(kGlyphGrey, 1, 1, {255});
  paint(*canvas, placed(glyph.get(), 0), 1, 0, 0x80000000u);
  EXPECT_EQ(canvas->getPixel(1, 0), grey(gammaOf(255 * 128 / 255, 1 / 1.4)));

  // Coverage scaled down to nothing paints nothing, even where the gamma
  // round trip would darken the pixel.
  auto dark = makeCanvas(4, 2, 0x00020202u);
  auto faint = makeGlyph(kGlyphGrey, 1, 1, {1});
  paint(*dark, placed(faint.get(), 0), 1, 0, 0x80FFFFFFu);
  EXPECT_EQ(dark->getPixel(1, 0), 0x00020202u);
}

TEST(TextPainter, KeepsToTheClip) {
  for (const uint8_t coverage : {uint8_t{255}, uint8_t{128}}) {
    SCOPED_TRACE(int{coverage});
    auto canvas = makeCanvas(8, 8, kWhite);
    canvas->setClipRect(2, 3, 4, 5);
    auto glyph = makeGlyph(kGlyphGrey, 8, 8, std::vector<uint8_t>(64, coverage));
    paint(*canvas, placed(glyph.get(), 0), 0, 0);
    const uint32_t inked = coverage == 255 ? kBlack : grey(155);
    for (int32_t py = 0; py < 8; ++py) {
      for (int32_t px = 0; px < 8; ++px) {
        const bool inside = px >= 2 && px <= 4 && py >= 3 && py <= 5;
        ASSERT_EQ(canvas->getPixel(px, py), inside ? inked : kWhite) << px << "," << py;
      }
    }
  }
}

// A glyph that keeps no pixels (a huge one) is asked only for the rows the
// clip shows, and its rows are painted as a kept bitmap's would be.
class RowsOnRequest final : public FontGlyph {
 public:
  bool renderRows(int32_t firstRow, int32_t endRow, std::vector<uint8_t>& out) override {
    requests.emplace_back(firstRow, endRow);
    if (!answer) return false;
    out.assign(static_cast<size_t>(endRow - firstRow) * static_cast<size_t>(pitch), 0);
    // Row r holds coverage 255 in column r only: a diagonal.
    for (int32_t r = firstRow; r < endRow; ++r) {
      if (r < pitch) out[static_cast<size_t>(r - firstRow) * static_cast<size_t>(pitch) + r] = 255;
    }
    return true;
  }
  std::vector<std::pair<int32_t, int32_t>> requests;
  bool answer = true;
};

TEST(TextPainter, GlyphsWithoutPixelsRenderOnlyTheRowsInTheClip) {
  RowsOnRequest glyph;
  glyph.pitch = 20000;
  glyph.rows = 20000;  // 400 MB if it were rendered whole
  glyph.top = 100;     // row 100 lies on the baseline
  auto canvas = makeCanvas(8, 8, kWhite);
  canvas->setClipRect(1, 2, 6, 5);
  // The pen at (-100, 0) with the baseline at y 0: bitmap row r, column c
  // land on pixel (c - 100, r - 100).
  paint(*canvas, placed(&glyph, -100), 0, 0);
  ASSERT_EQ(glyph.requests.size(), 1u);
  EXPECT_EQ(glyph.requests[0], std::make_pair(102, 106));
  for (int32_t py = 0; py < 8; ++py) {
    for (int32_t px = 0; px < 8; ++px) {
      const bool inked = px == py && px >= 2 && px <= 5;
      ASSERT_EQ(canvas->getPixel(px, py), inked ? kBlack : kWhite) << px << "," << py;
    }
  }
  // Rows that cannot be made draw nothing.
  glyph.answer = false;
  auto blank = makeCanvas(8, 8, kWhite);
  paint(*blank, placed(&glyph, -100), 0, 0);
  EXPECT_EQ(glyph.requests.size(), 2u);
  for (int32_t py = 0; py < 8; ++py) {
    for (int32_t px = 0; px < 8; ++px) ASSERT_EQ(blank->getPixel(px, py), kWhite);
  }
}

// --- hostile glyphs and positions ------------------------------------------------------

TEST(TextPainter, BitmapsAndPositionsThatCannotBeDrawnDrawNothing) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  struct Case {
    const char* what;
    int32_t mode, pitch, rows, bytes, top, left;
    double x, y;
    int32_t penX, penY;
  };
  const Case cases[] = {
      {"bytes short of rows x pitch", kGlyphGrey, 4, 4, 15, 0, 0, 1, 0, 0, 0},
      {"rows x pitch past 32 bits", kGlyphGrey, 1 << 30, 1 << 30, 16, 0, 0, 0, 0, 0, 0},
      {"negative pitch", kGlyphGrey, -4, 4, 16, 0, 0, 0, 0, 0, 0},
      {"subpixel row narrower than a pixel", kGlyphSubpixelColor, 2, 4, 16, 0, 0, 0, 0, 0, 0},
      {"huge x", kGlyphGrey, 4, 4, 16, 0, 0, 1e300, 0, 0, 0},
      {"huge negative x", kGlyphGrey, 4, 4, 16, 0, 0, -1e300, 0, 0, 0},
      {"NaN x", kGlyphSubpixelColor, 12, 4, 48, 0, 0, kNaN, 0, 0, 0},
      {"infinite y", kGlyphGrey, 4, 4, 16, 0, 0, 0, -kInf, 0, 0},
      {"huge y", kGlyphGrey, 4, 4, 16, 0, 0, 0, 1e300, 0, 0},
      {"extreme origin", kGlyphGrey, 4, 4, 16, kMin, kMax, 0, 0, kMax, kMax},
      {"extreme origin the other way", kGlyphGrey, 4, 4, 16, kMax, kMin, 0, 0, kMin, kMin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto canvas = makeCanvas(6, 6, kWhite);
    auto glyph = makeGlyph(c.mode, c.pitch, c.rows,
                           std::vector<uint8_t>(static_cast<size_t>(c.bytes), 255), c.top, c.left);
    paint(*canvas, placed(glyph.get(), c.x, c.y), c.penX, c.penY);
    for (int32_t py = 0; py < 6; ++py)
      for (int32_t px = 0; px < 6; ++px) ASSERT_EQ(canvas->getPixel(px, py), kWhite);
  }
}

TEST(TextPainter, PartlyOutsideTheCanvasAndRangesBeyondTheContainer) {
  auto canvas = makeCanvas(4, 4, kWhite);
  auto glyph = makeGlyph(kGlyphGrey, 3, 3, std::vector<uint8_t>(9, 255));
  HandGlyphs glyphs;
  glyphs.records = {placed(glyph.get(), -1, 1)};  // columns -1 to 1, rows -1 to 1
  canvas->text(&glyphs, -5, 40, 0, 0, kBlack);
  EXPECT_EQ(canvas->getPixel(0, 0), kBlack);
  EXPECT_EQ(canvas->getPixel(1, 1), kBlack);
  EXPECT_EQ(canvas->getPixel(2, 0), kWhite);
  EXPECT_EQ(canvas->getPixel(0, 2), kWhite);
  auto untouched = makeCanvas(4, 4, kWhite);
  untouched->text(&glyphs, 1, 1, 0, 0, kBlack);
  untouched->text(&glyphs, 1, 0, 0, 0, kBlack);
  untouched->text(nullptr, 0, 1, 0, 0, kBlack);
  EXPECT_EQ(untouched->getPixel(0, 0), kWhite);
}

// The painter reads records a buffer at a time: a text of more glyphs than
// one buffer holds, started inside the container, paints every glyph of the
// range in its own colour, whether it reads them one at a time or from the
// copy a recording keeps.
TEST(TextPainter, TextsLongerThanAReadBufferPaintEveryGlyphOfTheRange) {
  constexpr int32_t kGlyphs = 75;
  constexpr int32_t kFrom = 3;
  auto glyph = makeGlyph(kGlyphGrey, 1, 1, {255});
  HandGlyphs glyphs;
  auto colorOf = [](int32_t i) { return static_cast<uint32_t>(i) * 0x030201u; };
  for (int32_t i = 0; i < kGlyphs; ++i)
    glyphs.records.push_back(placed(glyph.get(), i, 0, colorOf(i)));
  IdentityColors same;
  GlyphContainer* packed = glyphs.packedCopy(kFrom, kGlyphs, same);
  for (GlyphContainer* source : {static_cast<GlyphContainer*>(&glyphs), packed}) {
    auto canvas = makeCanvas(kGlyphs + 2, 1, kWhite);
    canvas->text(source, kFrom, kGlyphs, 0, 0, kBlack);
    for (int32_t i = 0; i < kGlyphs + 2; ++i) {
      const uint32_t want = i >= kFrom && i < kGlyphs ? colorOf(i) : kWhite;
      EXPECT_EQ(canvas->getPixel(i, 0), want) << i;
    }
  }
  packed->release();
}

// --- gamma -----------------------------------------------------------------------

TEST(TextPainter, GammaTablesFollowTheAntiAliasCode) {
  struct Case {
    int32_t textAntiAlias;
    int32_t code;
  };
  const Case cases[] = {{4, 140}, {5, 140}, {(220 << 6) | 5, 220}, {(100 << 6) | 4 | 0x30000, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.textAntiAlias);
    auto canvas = makeCanvas(3, 3, kWhite);
    canvas->setAntiAlias(true, c.textAntiAlias);
    EXPECT_EQ(canvas->gammaKey, -1);
    auto glyph = makeGlyph(kGlyphGrey, 1, 1, {128});
    paint(*canvas, placed(glyph.get(), 0), 1, 1);
    ASSERT_EQ(canvas->gammaKey, c.code);
    const double gamma = c.code / 100.0;
    for (uint32_t i = 0; i < 256; ++i) {
      ASSERT_EQ(canvas->gammaTable[i], gammaOf(i, gamma)) << i;
      ASSERT_EQ(canvas->inverseGammaTable[i], gammaOf(i, 1 / gamma)) << i;
    }
    EXPECT_EQ(canvas->getPixel(1, 1),
              grey(gammaOf(gammaOf(255, gamma) * 127 / 255, 1 / gamma)));
  }
}

TEST(TextPainter, GammaTablesAreRebuiltOnlyWhenTheCodeChanges) {
  auto canvas = makeCanvas(3, 3, kWhite);
  auto glyph = makeGlyph(kGlyphGrey, 1, 1, {128});
  paint(*canvas, placed(glyph.get(), 0), 0, 0);
  ASSERT_EQ(canvas->gammaKey, 140);
  canvas->gammaTable[3] = 77;  // a mark a rebuild would wipe
  paint(*canvas, placed(glyph.get(), 0), 1, 0);
  EXPECT_EQ(canvas->gammaTable[3], 77);
  canvas->setAntiAlias(true, (180 << 6) | 4);
  paint(*canvas, placed(glyph.get(), 0), 2, 0);
  EXPECT_EQ(canvas->gammaKey, 180);
  EXPECT_EQ(canvas->gammaTable[3], gammaOf(3, 1.8));
}

TEST(TextPainter, ModeTwoTakesTheGammaOfTheLibrarySetting) {
  ASSERT_EQ(setenv("ZUDORI_TEXTAA", "cleartypecolor, 1.9", 1), 0);
  // The setting is read once per process: when an earlier test in this
  // process read it first, the variable comes too late.
  const int32_t setting = parseTextAAOption();
  unsetenv("ZUDORI_TEXTAA");
  if (((setting >> 6) & 0x3FF) != 190) GTEST_SKIP() << "\"@TextAA\" was read before";
  auto canvas = makeCanvas(3, 3, kWhite);
  canvas->setAntiAlias(true, 2);
  auto glyph = makeGlyph(kGlyphGrey, 1, 1, {128});
  paint(*canvas, placed(glyph.get(), 0), 0, 0);
  EXPECT_EQ(canvas->gammaKey, 190);
}

// --- through the drawing surface ------------------------------------------------------

TEST(TextPainter, GlyphsDrawnOnASurfaceReachItsPng) {
  auto glyph = makeGlyph(kGlyphGrey, 2, 1, {128, 255});
  HandGlyphs glyphs;
  glyphs.records = {placed(glyph.get(), 0)};
  DrawArea* area = createDrawArea();
  area->setSize(10, 8, 0xFFFFFF);
  area->setAntiAliasText(4);
  area->drawGlyphs(&glyphs, 0, 1, 3, 4, 0x000000);
  const ByteBlock png = area->outPNG3();
  ASSERT_GT(png.len, 0);
  const test::PngImage image = test::readPng(png.data, static_cast<size_t>(png.len));
  ASSERT_EQ(image.width, 10u);
  ASSERT_EQ(image.height, 8u);
  EXPECT_EQ(image.pixels[4 * 10 + 3], grey(155));
  EXPECT_EQ(image.pixels[4 * 10 + 4], kBlack);
  EXPECT_EQ(image.pixels[4 * 10 + 5], kWhite);
  EXPECT_EQ(image.pixels[3 * 10 + 3], kWhite);
  area->release();
  EXPECT_EQ(glyphs.refs, 1);  // the recording gave its reference back
}

}  // namespace
}  // namespace zd
