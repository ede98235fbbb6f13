// DrawBMP - text. Paints laid-out glyph bitmaps on the canvas: each glyph is
// placed on the nearest whole pixel, or for subpixel bitmaps with precise text
// on the nearest third of a pixel, and its coverage is blended channel by
// channel in a gamma-adjusted space, so that subpixel (LCD) coverage keeps
// its colour fringes and thin strokes keep their weight on light and dark
// backgrounds alike.
//
// The bitmaps come from fonts, which are outside data: a glyph whose pixel
// bytes do not cover rows x pitch draws nothing, and positions beyond any
// canvas are clamped before they become integers.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/settings.h"
#include "core/thread_spare.h"
#include "draw/glyph_container.h"
#include "raster/draw_bmp_impl.h"
#include "text/font_face.h"

namespace zd {
namespace {

// Far beyond any canvas side (kMaxCanvasPixels bounds both), small enough that
// the integer arithmetic of the placement cannot overflow.
constexpr double kMaxGlyphPosition = 1.0e9;

// The gamma code (gamma x 100) of a text anti-alias code: bits 6 to 15, 140
// when they are 0. Mode 2 stands for the library's "@TextAA" code.
int32_t gammaCodeOf(int32_t textAntiAlias) {
  const int32_t aa = textAntiAlias == 2 ? parseTextAAOption() : textAntiAlias;
  const auto code = static_cast<int32_t>((static_cast<uint32_t>(aa) >> 6) & 0x3FFu);
  return code == 0 ? 140 : code;
}

uint8_t gammaEntry(int32_t i, double exponent) {
  return static_cast<uint8_t>(std::floor(std::pow(i / 255.0, exponent) * 255.0 + 0.5));
}

// Rebuilds the tables when the code differs from the one they were built for.
void prepareGamma(DrawBMPImpl& canvas, int32_t code) {
  if (code == canvas.gammaKey) return;
  const double gamma = code / 100.0;
  for (int32_t i = 0; i < 256; ++i) {
    canvas.gammaTable[i] = gammaEntry(i, gamma);
    canvas.inverseGammaTable[i] = gammaEntry(i, 1.0 / gamma);
  }
  canvas.gammaKey = code;
}

// floor(v) as an integer, v clamped far outside the canvas; false for NaN
// and infinities, which place nothing. The clamped value converts exactly
// toward zero, one less below zero where that is above it: the floor, without
// a call into the maths library for each glyph.
bool clampedFloor(double v, int64_t& out) {
  if (!std::isfinite(v)) return false;
  const double clamped = std::clamp(v, -kMaxGlyphPosition, kMaxGlyphPosition);
  const auto truncated = static_cast<int64_t>(clamped);
  out = truncated - (static_cast<double>(truncated) > clamped ? 1 : 0);
  return true;
}

// The channel blend of the common glyph pixel, an opaque plain colour over an
// opaque plain pixel, looked up rather than computed: for one gamma code and
// one colour channel of gamma value ck2, entry b << 8 | k holds the blended
// channel at coverage k over the pixel channel b. A table is filled whole
// when it is taken, so that a lookup needs no test. The tables stay with the
// thread (labels of one colour are drawn call after call), a few at a time,
// so that no lock is needed and the memory stays bounded.
struct ChannelTable {
  int32_t code = -1;  // -1: not in use
  uint32_t ck2 = 0;
  std::vector<uint8_t> entries;
  // Bit b: the channel b comes out as b at every coverage, as it does where
  // b is the colour's own channel and the gamma round trip is exact for it.
  // Text over text of its colour then leaves the pixels as they are.
  uint64_t keeps[4] = {};
};

// blend's channel over an opaque pixel, for the channel value b under
// coverage k of a colour channel of gamma value ck2.
inline uint32_t mixedChannel(const uint8_t* gamma, const uint8_t* inverse, uint32_t ck2,
                             uint32_t k, uint32_t b) {
  return inverse[(gamma[b] * (255 - k) + ck2 * k) / 255];
}

class ChannelTables {
 public:
  // The tables of a colour's three channel values ck2[i] for the gamma code
  // (the same table where two values are equal), or false when one of them
  // has none: the colour is then blended without tables. Every value asked
  // for is counted; a value without a table takes over the table of the
  // least asked one only when asked for clearly more often, so that text in
  // more colours than there are tables does not empty them by turns.
  // gamma and inverse are the curves of the code, which fill a table taken.
  [[nodiscard]] bool find(int32_t code, const uint32_t ck2[3], const uint8_t* gamma,
                          const uint8_t* inverse, const ChannelTable* tables[3]) {
    if (code != code_) {
      code_ = code;
      for (uint32_t& n : asked_) n = 0;
    }
    for (int32_t i = 0; i < 3; ++i) {
      if (++asked_[ck2[i]] == kAgeing) {
        for (uint32_t& n : asked_) n /= 2;
      }
    }
    // Labels ask for one colour call after call: the last answer holds
    // while no table has changed hands since.
    if (code == last_.code && handovers_ == last_.handovers && ck2[0] == last_.ck2[0] &&
        ck2[1] == last_.ck2[1] && ck2[2] == last_.ck2[2]) {
      for (int32_t i = 0; i < 3; ++i) tables[i] = last_.tables[i];
      return true;
    }
    ChannelTable* found[3] = {};
    for (int32_t i = 0; i < 3; ++i) {
      for (ChannelTable& t : tables_) {
        if (t.code == code && t.ck2 == ck2[i]) found[i] = &t;
      }
    }
    for (int32_t i = 0; i < 3; ++i) {
      for (int32_t j = 0; j < i && found[i] == nullptr; ++j) {
        if (ck2[j] == ck2[i]) found[i] = found[j];
      }
      if (found[i] == nullptr) found[i] = takeOver(code, ck2[i], found, gamma, inverse);
      if (found[i] == nullptr) return false;
    }
    last_.code = code;
    last_.handovers = handovers_;
    for (int32_t i = 0; i < 3; ++i) {
      tables[i] = found[i];
      last_.ck2[i] = ck2[i];
      last_.tables[i] = found[i];
    }
    return true;
  }

 private:
  static constexpr uint32_t kAgeing = 1u << 16;

  // The table for ck2 when one not in found can be given to it.
  ChannelTable* takeOver(int32_t code, uint32_t ck2, ChannelTable* const found[3],
                         const uint8_t* gamma, const uint8_t* inverse) {
    ChannelTable* least = nullptr;
    uint32_t leastAsked = 0;
    for (ChannelTable& t : tables_) {
      if (&t == found[0] || &t == found[1] || &t == found[2]) continue;
      const uint32_t asked = t.code == code ? asked_[t.ck2] : 0;
      if (least == nullptr || asked < leastAsked) {
        least = &t;
        leastAsked = asked;
      }
    }
    if (least == nullptr || (least->code == code && asked_[ck2] < 2 * leastAsked + 16)) {
      return nullptr;
    }
    ++handovers_;
    least->code = code;
    least->ck2 = ck2;
    least->entries.resize(size_t{1} << 16);
    uint8_t* e = least->entries.data();
    for (uint64_t& bits : least->keeps) bits = 0;
    for (uint32_t b = 0; b < 256; ++b) {
      bool keeps = true;
      for (uint32_t k = 0; k < 256; ++k) {
        *e = static_cast<uint8_t>(mixedChannel(gamma, inverse, ck2, k, b));
        keeps = keeps && *e == b;
        ++e;
      }
      if (keeps) least->keeps[b >> 6] |= uint64_t{1} << (b & 63u);
    }
    return least;
  }

  // The last answer of find, and the number of tables taken over by then.
  struct Answer {
    int32_t code = -1;
    uint64_t handovers = 0;
    uint32_t ck2[3] = {};
    const ChannelTable* tables[3] = {};
  };

  ChannelTable tables_[4];
  int32_t code_ = -1;      // the gamma code the counts are for
  uint32_t asked_[256] = {};  // requests per channel value
  uint64_t handovers_ = 0;  // tables taken over so far
  Answer last_;
};

// Each thread keeps its tables from one text to the next.
using ThreadChannelTables = ThreadSpare<ChannelTables>;

struct Coverage {
  uint32_t r = 0, g = 0, b = 0;
};

// Bitmap bytes a pixel of the form takes.
template <int32_t kMode>
constexpr int64_t kBytesPerPixel =
    kMode == kGlyphSubpixelGrey || kMode == kGlyphSubpixelColor ? 3 : 1;

// The coverage of the pixel whose bytes start at s. Forms other than the two
// subpixel ones are read as grey, one byte a pixel.
template <int32_t kMode>
Coverage coverageAt(const uint8_t* s) {
  if constexpr (kMode == kGlyphSubpixelColor) {
    return {s[0], s[1], s[2]};
  } else if constexpr (kMode == kGlyphSubpixelGrey) {
    const uint32_t v = (2u * s[0] + 3u * s[1] + 2u * s[2] + 3u) / 7u;
    return {v, v, v};
  } else {
    return {s[0], s[0], s[0]};
  }
}

// The part of a glyph's bitmap that is drawn: rows [firstRow, endRow) of
// bits (which starts with bitmap row bitsRow), columns [firstColumn,
// endColumn) of the drawn row, which is one pixel wider than the glyph's
// glyphWidth pixels when shifted by shift subpixels; bitmap pixel (0, 0) at
// canvas (column0, row0). spans, when not null, are the glyph's rowSpans
// for the shift.
struct GlyphPart {
  const uint8_t* bits;
  int64_t pitch, bitsRow, firstRow, endRow, firstColumn, endColumn, glyphWidth;
  int64_t column0, row0;
  int32_t shift;
  const uint16_t* spans;
};

// Calls pixel(bytes, j) with the coverage bytes of each drawn column j in
// [first, end) of a bitmap row, left to right. A row shifted by
// s subpixels is one pixel wider: drawn pixel j takes the row's bytes 3j - s
// to 3j + 2 - s, zero before the row's first byte and past its pixels' bytes
// (the padding up to the pitch is not read). Only its two edge pixels reach
// beyond; they are made apart, the others read in place.
template <int32_t kMode, typename Pixel>
void eachPixel(const uint8_t* src, const GlyphPart& g, int64_t first, int64_t end,
               Pixel&& pixel) {
  constexpr int64_t kStep = kBytesPerPixel<kMode>;
  if (g.shift == 0) {
    for (int64_t j = first; j < end; ++j) pixel(src + j * kStep, j);
    return;
  }
  const bool one = g.shift == 1;
  if (first == 0) {
    const uint8_t edge[3] = {0, one ? src[0] : uint8_t{0}, one ? src[1] : src[0]};
    pixel(edge, 0);
  }
  const int64_t inner = std::min(end, g.glyphWidth);
  for (int64_t j = std::max<int64_t>(first, 1); j < inner; ++j) {
    pixel(src + (3 * j - g.shift), j);
  }
  if (end > g.glyphWidth) {
    const uint8_t* last = src + 3 * g.glyphWidth;
    const uint8_t edge[3] = {one ? last[-1] : last[-2], one ? uint8_t{0} : last[-1], 0};
    pixel(edge, g.glyphWidth);
  }
}

// Narrows the columns [first, end), first < end, to those from the first to
// the last pixel of out that is not c, empty when all are c. A row that
// starts and ends with other pixels, as text over other colours does, is left
// after two tests; runs of c are stepped over four pixels at a time (the last
// four of the row read again where the row is not a multiple of four), or
// two at a time without vector compares.
[[gnu::always_inline]] inline void trimRun(const uint32_t* out, uint32_t c, int64_t& first,
                                             int64_t& end) {
  if (out[first] != c && out[end - 1] != c) return;
#if defined(__SSE2__)
  if (end - first >= 4) {
    const __m128i four = _mm_set1_epi32(static_cast<int32_t>(c));
    const auto sameAt = [out, four](int64_t j) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + j));
      return static_cast<uint32_t>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(v, four))));
    };
    int64_t j = first;
    uint32_t same = 0xFu;
    for (; end - j >= 4; j += 4) {
      same = sameAt(j);
      if (same != 0xFu) break;
    }
    if (same == 0xFu) {
      if (j == end) {
        first = end;
        return;
      }
      j = end - 4;
      same = sameAt(j);
      if (same == 0xFu) {
        first = end;
        return;
      }
    }
    first = j + std::countr_one(same);
    // out[first] is not c: the scan from the right stops there at the latest.
    while (out[end - 1] == c) --end;
    return;
  }
#endif
  const uint64_t two = uint64_t{c} << 32 | c;
  const auto pairAt = [out](int64_t j) {
    uint64_t v;
    std::memcpy(&v, out + j, sizeof v);
    return v;
  };
  while (end - first >= 2 && pairAt(first) == two) first += 2;
  if (first < end && out[first] == c) ++first;
  if (first == end) return;
  while (end - first >= 3 && pairAt(end - 2) == two) end -= 2;
  if (out[end - 1] == c) --end;
}

// Glyph pixels of coverage k in colour c0, each into the stored value it
// changes. A glyph is painted by paintGlyph, specialised on the bitmap form
// and on whether the colour is plain. A plain colour is the same at every
// pixel: the common pixel (an opaque colour over an opaque plain pixel)
// takes its channels from the colour's tables. Every other pixel goes
// through blend, which a dynamic colour reaches once resolved at the pixel.
class GlyphBlender {
 public:
  explicit GlyphBlender(DrawBMPImpl& canvas) : canvas_(canvas) {}

  template <int32_t kMode, bool kPlain>
  void paintGlyph(const GlyphPart& g, uint32_t c0) {
    if constexpr (kPlain) {
      // An opaque colour takes its tables (and the gamma curves) with its
      // first glyph of the call.
      if (c0 < 0x01000000u && c0 != colour_) takeColour(c0);
    }
    const int64_t column0 = g.column0;
    const bool tables = kPlain && c0 == colour_ && entries_[0] != nullptr;
    const bool keeps = tables && keepsColour_;
    // A row's columns that take coverage, where its canvas pixels are not
    // stepped over: over text of the same colour, rows of one length scan
    // faster than the varying spans.
    const uint16_t* spans = keeps ? nullptr : g.spans;
    for (int64_t r = g.firstRow; r < g.endRow; ++r) {
      int64_t first = g.firstColumn;
      int64_t end = g.endColumn;
      if (spans != nullptr) {
        // The other columns have no coverage and paint nothing.
        first = std::max(first, int64_t{spans[2 * r]});
        end = std::min(end, int64_t{spans[2 * r + 1]});
        if (first >= end) continue;
      }
      const uint8_t* src = g.bits + static_cast<size_t>((r - g.bitsRow) * g.pitch);
      const auto py = static_cast<int32_t>(g.row0 + r);
      uint32_t* line = canvas_.row(py);
      if constexpr (!kPlain) {
        // Resolved at each pixel before the pixel is read, in the order the
        // pixels are visited.
        eachPixel<kMode>(src, g, first, end, [&](const uint8_t* bytes, int64_t j) {
          const Coverage k = coverageAt<kMode>(bytes);
          if ((k.r | k.g | k.b) == 0) return;
          const auto px = static_cast<int32_t>(column0 + j);
          const uint32_t c = canvas_.resolve(c0, px, py);
          if ((c >> 24) == 0xFFu) return;
          blend(canvas_.row(py)[px], c, k);
        });
      } else if (tables) {
        // A pixel already of the colour stays as it is, at any coverage,
        // when the colour keeps itself (dense labels paint over each other
        // again and again): the row's runs of such pixels at either end are
        // stepped over before its coverage is read, and a row of nothing
        // else is left at once.
        if (keeps) {
          trimRun(line + column0, c0, first, end);
          if (first == end) continue;
        }
        eachPixel<kMode>(src, g, first, end, [&](const uint8_t* bytes, int64_t j) {
          uint32_t& stored = line[column0 + j];
          const uint32_t p = stored;
          if (p == c0 && keeps) return;
          const Coverage k = coverageAt<kMode>(bytes);
          if ((k.r | k.g | k.b) == 0) return;
          if (p >= 0x01000000u) [[unlikely]] {
            otherPixel(stored, c0, k);
          } else if (k.r + 2 * k.g + k.b >= 1018) {
            // blend with a transparency of 0 on both sides: from a weighted
            // sum of 1018 up no transparency is left and the pixel takes the
            // colour.
            stored = c0;
          } else {
            stored = tabled(k, p);
          }
        });
      } else {
        const bool opaque = c0 < 0x01000000u;
        eachPixel<kMode>(src, g, first, end, [&](const uint8_t* bytes, int64_t j) {
          const Coverage k = coverageAt<kMode>(bytes);
          if ((k.r | k.g | k.b) == 0) return;
          uint32_t& stored = line[column0 + j];
          const uint32_t p = stored;
          if (!opaque || p >= 0x01000000u) {
            otherPixel(stored, c0, k);
          } else if (k.r + 2 * k.g + k.b >= 1018) {
            stored = c0;
          } else {
            stored = mixed(0, k.r, (p >> 16) & 0xFFu) << 16 |
                     mixed(1, k.g, (p >> 8) & 0xFFu) << 8 | mixed(2, k.b, p & 0xFFu);
          }
        });
      }
    }
  }

 private:
  // A plain colour's pixel off the common case.
  [[gnu::noinline]] void otherPixel(uint32_t& stored, uint32_t c0, Coverage k) {
    if ((k.r & k.g & k.b) == 255 && c0 < 0x01000000u) {
      // As the pixel operation does: the colour replaces the pixel, a super
      // pixel's record is freed.
      if (isSuperPixel(stored)) canvas_.releaseSuperPixel(stored);
      stored = c0;
    } else {
      blend(stored, c0, k);
    }
  }

  // The colour's blend over the opaque pixel p, through its tables.
  [[nodiscard]] uint32_t tabled(Coverage k, uint32_t p) const {
    return uint32_t{entries_[0][((p >> 8) & 0xFF00u) | k.r]} << 16 |
           uint32_t{entries_[1][(p & 0xFF00u) | k.g]} << 8 |
           uint32_t{entries_[2][((p << 8) & 0xFF00u) | k.b]};
  }

  // Every colour of transparency 0xFF is no colour: the callers skip it.
  void blend(uint32_t& stored, uint32_t c, Coverage k) {
    const uint32_t t = c >> 24;
    if (t > 0) {
      k.r = k.r * (255 - t) / 255;
      k.g = k.g * (255 - t) / 255;
      k.b = k.b * (255 - t) / 255;
      // Coverage scaled away: nothing is painted, and the pixel must not go
      // through the gamma round trip, which is not exact for dark values.
      if ((k.r | k.g | k.b) == 0) return;
    }
    uint32_t p = stored;
    if (isSuperPixel(p)) {
      // The glyph replaces the super pixel: its samples are not worth
      // settling first, and a marker counts as fully transparent.
      canvas_.releaseSuperPixel(p);
      p = 0xFF000000u;
    }
    const uint32_t sum = k.r + 2 * k.g + k.b;
    const uint32_t a = 255 - ((sum + 2) >> 2);
    const uint32_t tp = p >> 24;
    if (tp < 255 && a != 0) {
      prepare();
      const auto channel = [&](int shift, uint32_t ck) {
        const uint32_t pk = gamma_[(p >> shift) & 0xFFu];
        const uint32_t ck2 = gamma_[(c >> shift) & 0xFFu];
        uint32_t v;
        if (tp == 0) {
          v = (pk * (255 - ck) + ck2 * ck) / 255;
        } else {
          v = (pk * (255 - ck) * (255 - tp) + ck2 * ck * 255) /
              ((255 - ck) * (255 - tp) + ck * 255);
        }
        return static_cast<uint32_t>(inverse_[v]) << shift;
      };
      const uint32_t rgb = channel(16, k.r) | channel(8, k.g) | channel(0, k.b);
      stored = (tp == 0 ? 0u : (a * tp / 255) << 24) | rgb;
    } else {
      stored = sum < 2 ? 0xFF000000u : a << 24 | (c & 0xFFFFFFu);
    }
  }

  // blend's channel over an opaque pixel (tp == 0) for colour channel i, for
  // a colour without tables.
  [[nodiscard]] uint32_t mixed(int32_t i, uint32_t ck, uint32_t b) const {
    return mixedChannel(gamma_, inverse_, colourGamma_[i], ck, b);
  }

  // The tables for the canvas's current text anti-alias code, fetched once
  // per call: neither the code nor the cached "@TextAA" setting changes
  // while a text is drawn.
  void prepare() {
    if (gamma_ != nullptr) return;
    prepareGamma(canvas_, gammaCodeOf(canvas_.textAntiAlias));
    gamma_ = canvas_.gammaTable;
    inverse_ = canvas_.inverseGammaTable;
  }

  // The channel tables of the plain colour c (null when it has none), kept
  // while the glyphs keep their colour.
  void takeColour(uint32_t c) {
    prepare();
    colour_ = c;
    for (int32_t i = 0; i < 3; ++i) colourGamma_[i] = gamma_[(c >> (16 - 8 * i)) & 0xFFu];
    const ChannelTable* tables[3] = {};
    keepsColour_ = false;
    ChannelTables* kept = ThreadChannelTables::get();
    if (kept && kept->find(canvas_.gammaKey, colourGamma_, gamma_, inverse_, tables)) {
      keepsColour_ = true;
      for (int32_t i = 0; i < 3; ++i) {
        entries_[i] = tables[i]->entries.data();
        const uint32_t b = (c >> (16 - 8 * i)) & 0xFFu;
        keepsColour_ = keepsColour_ && ((tables[i]->keeps[b >> 6] >> (b & 63u)) & 1u) != 0;
      }
    } else {
      entries_[0] = entries_[1] = entries_[2] = nullptr;
    }
  }

  DrawBMPImpl& canvas_;
  const uint8_t* gamma_ = nullptr;  // null until prepare
  const uint8_t* inverse_ = nullptr;
  uint32_t colour_ = 0xFFFFFFFFu;  // no plain colour: none taken yet
  uint32_t colourGamma_[3] = {};
  const uint8_t* entries_[3] = {};
  bool keepsColour_ = false;  // a pixel of the colour stays as it is
};

template <bool kPlain>
void paintGlyph(GlyphBlender& blender, int32_t pixelMode, const GlyphPart& g, uint32_t c0) {
  switch (pixelMode) {
    case kGlyphSubpixelColor:
      blender.paintGlyph<kGlyphSubpixelColor, kPlain>(g, c0);
      break;
    case kGlyphSubpixelGrey:
      blender.paintGlyph<kGlyphSubpixelGrey, kPlain>(g, c0);
      break;
    default:
      blender.paintGlyph<kGlyphGrey, kPlain>(g, c0);
      break;
  }
}

}  // namespace

void DrawBMPImpl::text(GlyphContainer* glyphs, int32_t from, int32_t to, int32_t x, int32_t y,
                       uint32_t color) {
  if (glyphs == nullptr) return;
  from = std::max(from, 0);
  to = std::min(to, glyphs->getGlyphCount());
  GlyphBlender blender(*this);
  // The records are read a buffer at a time.
  constexpr int32_t kChunk = 32;
  alignas(GlyphRecord) unsigned char storage[kChunk * sizeof(GlyphRecord)];
  const GlyphRecord* chunk = nullptr;
  int32_t chunkStart = from;
  int32_t chunkEnd = from;
  for (int32_t i = from; i < to; ++i) {
    if (i == chunkEnd) {
      chunkStart = i;
      chunkEnd = i + std::min(kChunk, to - i);
      auto* out = reinterpret_cast<GlyphRecord*>(storage);
      glyphs->glyphsAt(chunkStart, chunkEnd, out);
      chunk = std::launder(out);
    }
    const GlyphRecord& record = chunk[i - chunkStart];
    if (record.glyph == nullptr) continue;
    const uint32_t c0 = record.color == 0xFFFFFFFFu ? color : record.color;
    const FontGlyph& glyph = *record.glyph;
    if (c0 == 0xFF000000u || glyph.rows < 1 || glyph.pitch < 1) continue;
    const int64_t pitch = glyph.pitch;
    // A glyph too large to keep has no pixels: its visible rows are
    // rendered below, once the clip has been applied.
    const bool kept =
        static_cast<uint64_t>(glyph.rows) * static_cast<uint64_t>(pitch) <= glyph.pixels.size();
    const bool subpixel =
        glyph.pixelMode == kGlyphSubpixelGrey || glyph.pixelMode == kGlyphSubpixelColor;
    const int64_t step = subpixel ? 3 : 1;
    const int64_t glyphWidth = pitch / step;
    if (glyphWidth < 1) continue;
    // A plain colour (below the dynamic ids) of transparency 0xFF paints
    // nothing at any pixel.
    const bool plain = c0 < kSuperPixelMarker;
    if (plain && (c0 >> 24) == 0xFFu) continue;

    // Horizontal: the nearest third of a pixel for subpixel bitmaps with
    // precise text, else the nearest whole pixel.
    double gx = record.x + record.xOffset + glyph.left;
    int64_t x0 = 0;
    if (!clampedFloor(gx, x0)) continue;
    gx = std::clamp(gx, -kMaxGlyphPosition, kMaxGlyphPosition);
    const double f = gx - static_cast<double>(x0);
    int32_t shift = 0;
    if (subpixel && preciseText) {
      if (f >= 5.0 / 6.0) {
        ++x0;
      } else if (f > 0.5) {
        shift = 2;
      } else if (f > 1.0 / 6.0) {
        shift = 1;
      }
    } else if (f >= 0.5) {
      ++x0;
    }
    int64_t baseline = 0;
    if (!clampedFloor(record.y + record.yOffset + 0.5, baseline)) continue;
    const int64_t column0 = int64_t{x} + x0;
    const int64_t row0 = int64_t{y} - glyph.top - baseline;

    // A row shifted by s subpixels is one pixel wider.
    const int64_t drawWidth = shift != 0 ? glyphWidth + 1 : glyphWidth;

    // Only the part inside the clip is visited: every pixel outside it is
    // dropped anyway.
    const int64_t firstRow = std::max<int64_t>(0, clipRect.top - row0);
    const int64_t endRow = std::min<int64_t>(glyph.rows, int64_t{clipRect.bottom} - row0 + 1);
    const int64_t firstColumn = std::max<int64_t>(0, clipRect.left - column0);
    const int64_t endColumn = std::min<int64_t>(drawWidth, int64_t{clipRect.right} - column0 + 1);
    if (firstRow >= endRow || firstColumn >= endColumn) continue;
    const uint8_t* bits = glyph.pixels.data();
    int64_t bitsRow = 0;  // the bitmap row bits starts with
    const size_t shifts = subpixel ? 3 : 1;
    const uint16_t* spans =
        kept && glyph.rowSpans.size() == static_cast<size_t>(glyph.rows) * 2 * shifts
            ? glyph.rowSpans.data() + static_cast<size_t>(glyph.rows) * 2 * static_cast<size_t>(shift)
            : nullptr;
    if (!kept) {
      if (!record.glyph->renderRows(static_cast<int32_t>(firstRow), static_cast<int32_t>(endRow),
                                     glyphRows) ||
          glyphRows.size() != static_cast<size_t>((endRow - firstRow) * pitch)) {
        continue;
      }
      bits = glyphRows.data();
      bitsRow = firstRow;
    }

    const GlyphPart part{bits,      pitch,      bitsRow, firstRow, endRow, firstColumn,
                         endColumn, glyphWidth, column0, row0,     shift,  spans};
    if (plain) {
      paintGlyph<true>(blender, glyph.pixelMode, part, c0);
    } else {
      paintGlyph<false>(blender, glyph.pixelMode, part, c0);
    }
  }
}

}  // namespace zd
