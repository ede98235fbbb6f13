// DrawArea - colours: the palette, the resolution of colour values, dynamic
// colour ids, the colour cache and every colour maker. The makers check and
// convert their arguments, take a dynamic id and hand the brush to the
// recording, which writes the colour record or keeps the brush until a
// drawing record first uses the id.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/int_clamp.h"
#include "draw/abstract_axis.h"
#include "draw/draw_area_impl.h"
#include "draw/meta_draw.h"
#include "draw/meta_draw_stream.h"
#include "draw/transformable_gradient.h"

namespace zd {

namespace {

// The top byte counts transparency, with 0 for opaque, so this value is fully transparent. The
// makers also return it as their refusal, and values above it are special ones that need resolving
// or a brush.
constexpr uint32_t kNoColor = 0xFF000000u;
// Ids run from 0xFFFE0000 to 0xFFFEFFFF and so end just below the palette references, which start
// at 0xFFFF0000.
constexpr uint32_t kDynamicBase = 0xFFFE0000u;
constexpr int32_t kDynamicIdCount = 0x10000;  // 16-bit indices
// References with an index of 0x8000 or more never reach the table in getARGBColor, so entries
// past this limit could not be read back.
constexpr int32_t kMaxPaletteEntries = 0x8000;
// Passed as x to relativeGradientColor, this selects the relative form of the gradient, in which y
// is an offset in 1/1024 and no longer a coordinate.
constexpr int32_t kUnsetInt = static_cast<int32_t>(0x80000001u);
constexpr int32_t kResolutionMinimum = 1024;

inline uint32_t u(int32_t v) { return static_cast<uint32_t>(v); }
inline int32_t s(uint32_t v) { return static_cast<int32_t>(v); }

inline bool isDynamicId(uint32_t c) { return (c & 0xFFFF0000u) == kDynamicBase; }
inline int32_t dynamicIndex(uint32_t c) { return static_cast<int32_t>(c & 0xFFFFu); }
inline bool isMetal(uint32_t c) { return DrawAreaImpl::isMetalColor(c); }
// Palette references to the context colours 4 to 7, which keep their meaning
// until the colour is used.
inline bool isContextReference(uint32_t c) { return c >= 0xFFFF0004u && c <= 0xFFFF0007u; }

// The brightness factor in 1/1024 of a double factor; NaN leaves the colour
// unchanged, huge factors are clamped.
int32_t factor1024(double factor) {
  if (std::isnan(factor)) return 1024;
  // Adding 0.5 before the floor rounds to the nearest step: 0.5 gives 512, and 1.0004 gives 1024,
  // which adjustBrightness treats as no change.
  return clampToInt32(std::floor(1024 * factor + 0.5));
}

}  // namespace

// --- palette -------------------------------------------------------------------

void DrawAreaImpl::setColor(int32_t index, int32_t color) { setColorTable(&color, 1, index); }

void DrawAreaImpl::setColorTable(const int32_t* colors, int32_t count, int32_t first) {
  setColorTableAt(count, colors, first);
}

// Both other setters end here. Only the low 16 bits of first count, so the plain index 8 and the
// palette reference 0xFFFF0008 address the same entry.
void DrawAreaImpl::setColorTableAt(int32_t count, const int32_t* colors, int32_t first) {
  if (count <= 0 || colors == nullptr) return;
  const int32_t o = static_cast<int32_t>(u(first) & 0xFFFFu);
  if (o >= kMaxPaletteEntries) return;
  // The room is found by subtraction because o + count could overflow. With first 0x7FFE and count
  // 5, two entries are written and the rest is dropped.
  const int32_t n = std::min(count, kMaxPaletteEntries - o);
  // Entries skipped between the old end and the first new one become transparent. The table never
  // shrinks here.
  if (colorTable_.size() < static_cast<size_t>(o + n)) colorTable_.resize(static_cast<size_t>(o + n), kNoColor);
  // In order, so that a colour referring to an entry set earlier in the same
  // call sees the new value.
  for (int32_t k = 0; k < n; ++k) colorTable_[static_cast<size_t>(o + k)] = argb(u(colors[k]));
}

// --- resolution ------------------------------------------------------------------

int32_t DrawAreaImpl::getARGBColor(int32_t color) {
  const uint32_t c = u(color);
  if (isMetal(c)) return s(resolveMetalColor(c));
  // Plain colours, the transparent value and dynamic ids are final already and come back
  // unchanged. What is left below is a palette reference or the all-ones value.
  if (c < 0xFFFF0000u) return color;
  if (c == 0xFFFFFFFFu) return s(kNoColor);
  const uint32_t i = c & 0xFFFFu;
  // An index in the upper half is returned as the colour itself. Its top byte is 0, so it reads as
  // an opaque colour.
  if (i >= 0x8000u) return s(i);
  const size_t size = colorTable_.size();
  if (i < size) return s(colorTable_[i]);
  // The empty table has to be handled before the modulo below, which would otherwise divide by
  // zero.
  if (size == 0) return s(i);
  // An index past a short table wraps over the whole of it. The branch also keeps size - 8 above
  // zero for the next line.
  if (size <= 8) return s(colorTable_[i % size]);
  // In longer tables the first eight entries stay out of the wrap and only the rest repeats: with
  // 12 entries, index 13 gives 8 + 5 % 4 = 9.
  return s(colorTable_[8 + (i - 8) % (size - 8)]);
}

// The index maps a key to its position in colorCache_. The pointer leads into that container, so
// it must be read before the cache grows or shrinks; the callers copy the colour at once.
const DrawAreaImpl::CachedColor* DrawAreaImpl::findCached(uint64_t key) const {
  const auto it = colorCacheIndex_.find(key);
  return it == colorCacheIndex_.end() ? nullptr : &colorCache_[it->second];
}

void DrawAreaImpl::addCached(uint64_t key, uint32_t color) {
  if (color == 0xFFFFFFFFu) return;
  // The size before the push is the position the new entry will get. A key already present keeps
  // its older position, although a second entry is still appended.
  colorCacheIndex_.try_emplace(key, colorCache_.size());
  colorCache_.push_back({key, color});
}

// Drops the newest entries until length are left, keeping the index in step with the list.
void DrawAreaImpl::truncateCache(size_t length) {
  while (colorCache_.size() > length) {
    const size_t last = colorCache_.size() - 1;
    const auto it = colorCacheIndex_.find(colorCache_[last].key);
    // The index may point to an older entry with the same key. That one survives the cut, so the
    // mapping is erased only when it names the position being removed.
    if (it != colorCacheIndex_.end() && it->second == last) colorCacheIndex_.erase(it);
    colorCache_.pop_back();
  }
}

// Builds the gradient for a metal colour once and caches the result under the colour value, so
// that repeated use shares one id instead of recording a new gradient each time.
uint32_t DrawAreaImpl::resolveMetalColor(uint32_t c) {
  if (const CachedColor* hit = findCached(c)) return hit->color;

  static constexpr int32_t kTextureSizes[4] = {0, 24, 36, 48};
  // Bits 18 and 19 choose the texture size; 0 means the gradient is used without a texture.
  const int32_t textureSize = kTextureSizes[(c >> 18) & 3u];

  uint32_t base;
  const uint32_t body = c & 0xFFFFu;
  // A body starting with hex F names its base by an 11-bit index, and bit 0x800 tells palette from
  // dynamic id: 0xF803 is palette entry 3, 0xF003 is dynamic id 3.
  if ((body & 0xF000u) == 0xF000u) {
    const uint32_t index = body & 0x7FFu;
    base = (body & 0x800u) ? argb(0xFFFF0000u | index) : (kDynamicBase | index);
  } else {
    base = 0;
    // Otherwise the body holds four 4-bit channels, top byte first. Multiplying by 0x11 spreads 0
    // to 15 over 0 to 255, so 0x0F80 becomes 0x00FF8800.
    for (int shift = 12; shift >= 0; shift -= 4) base = base << 8 | ((body >> shift) & 0xFu) * 0x11u;
  }
  // Bits 16 and 17 give the angle in steps of 45 degrees, from 0 to 135.
  const double angle = static_cast<double>((c >> 16) & 3u) * 45;

  // Pairs of position and brightness, where 1024 leaves the base as it is. The sheen rises to four
  // times the brightness at the middle, 128, and falls back evenly to the plain base at 256.
  static constexpr int32_t kMetalStops[10] = {0, 1024, 48, 2048, 128, 4096, 208, 2048, 256, 1024};
  uint32_t result = u(relativeGradientColor(10, kMetalStops, s(base), kUnsetInt, 0, angle, 1));
  // The texture is laid over the finished gradient and needs an id of its own. When none is left,
  // the untextured gradient remains the result.
  if (textureSize != 0 && result != kNoColor) {
    const uint32_t id = newDynamicId();
    if (id != kNoColor) {
      recording_->brushedTextureColor(id, result, textureSize);
      result = id;
    }
  }
  addCached(c, result);
  return result;
}

// Copies count values into the resolution buffer, resolving every value
// (step 1) or every second one from index 1 (step 2, stop arrays). Colours
// are resolved before anything is written into the buffer: resolving a metal
// colour for the first time records a gradient, and that reuses the buffer.
IntArray DrawAreaImpl::resolveInto(int32_t count, const int32_t* input, int32_t step) {
  if (resolution_.size() < static_cast<size_t>(kResolutionMinimum))
    resolution_.resize(static_cast<size_t>(kResolutionMinimum));
  // Even the empty result points into the buffer, so its data pointer is not null.
  if (count < 1 || input == nullptr) return IntArray(0, reinterpret_cast<const int32_t*>(resolution_.data()));

  // The input may be the buffer itself (resolved in place): take a copy
  // first so that nothing below can disturb it.
  std::vector<int32_t> own;
  const auto* bufferStart = reinterpret_cast<const int32_t*>(resolution_.data());
  if (input >= bufferStart && input < bufferStart + resolution_.size()) {
    // An input that starts inside the buffer can hold no more values than lie between its start
    // and the buffer's end, so count is cut to that.
    const size_t available = resolution_.size() - static_cast<size_t>(input - bufferStart);
    count = static_cast<int32_t>(std::min(static_cast<size_t>(count), available));
    own.assign(input, input + count);
    input = own.data();
  }
  // Starts at index 0 for step 1 and at 1 for step 2, where the even indices hold positions. Only
  // the side effect matters here: each metal colour enters the cache before the buffer is filled.
  for (int32_t k = step - 1; k < count; k += step)
    if (isMetal(u(input[k]))) (void)getARGBColor(input[k]);

  // Resizing has to wait until the metal pass is over, and the output pointer is taken only
  // afterwards, because a resize can move the data.
  if (resolution_.size() < static_cast<size_t>(count)) resolution_.resize(static_cast<size_t>(count));
  uint32_t* out = resolution_.data();
  for (int32_t k = 0; k < count; ++k) {
    const bool isColor = step == 1 || (k % 2) == 1;
    out[k] = isColor ? argb(u(input[k])) : u(input[k]);
  }
  // The result is a view of resolution_, not a copy. The next call that fills the buffer
  // overwrites it.
  return IntArray(count, reinterpret_cast<const int32_t*>(out));
}

IntArray DrawAreaImpl::resolveGradientStops(int32_t count, const int32_t* stops) {
  return resolveInto(count, stops, 2);
}

IntArray DrawAreaImpl::resolveColors(int32_t count, const int32_t* colors) {
  return resolveInto(count, colors, 1);
}

// Opaque means a top byte of 0 after resolution. Dynamic ids have 0xFF there and therefore count
// as not opaque, whatever their brush draws.
bool DrawAreaImpl::isOpaqueColor(int32_t color) { return argb(u(color)) < 0x01000000u; }

// The fully transparent value itself is not special; dynamic ids and palette references, which lie
// above it, are.
bool DrawAreaImpl::isSpecialColor(int32_t color) { return u(color) > kNoColor; }

bool DrawAreaImpl::isDynamicColor(int32_t color) { return isDynamicId(u(color)); }

// --- brightness ------------------------------------------------------------------

int32_t DrawAreaImpl::adjustBrightness(int32_t color, double factor) {
  const int32_t f = factor1024(factor);
  // A neutral factor returns the argument unresolved, so a palette reference stays a reference.
  if (f == 1024) return color;

  uint32_t c = u(color);
  // A context reference skips the resolution and goes on to a recorded brush, since computing it
  // now would fix its colour too early.
  if (!isContextReference(c)) {
    const uint32_t r = argb(c);
    // A plain colour is scaled on the spot and needs neither an id nor a record.
    if (!isDynamicId(r)) return s(scaleColorBrightness(r, f));
    // An id that has not been handed out has no brush that could be adjusted.
    if (dynamicIndex(r) >= dynamicColorCount()) return s(kNoColor);
    c = r;
  }
  // The factor fills the upper half and the colour the lower. Bit 60 sets these keys apart from
  // the metal keys, which are bare 32-bit values; without it a factor of 0 would leave just the
  // colour as key.
  const uint64_t key = (uint64_t{u(f)} << 32 | c) | (uint64_t{1} << 60);
  if (const CachedColor* hit = findCached(key)) return s(hit->color);
  const uint32_t id = newDynamicId();
  if (id == kNoColor) return s(kNoColor);
  // The recording gets the exact factor, while the cache knows only the rounded one. So 0.5 and
  // 0.5001, both 512, share the id that was made first.
  recording_->adjustBrightness(id, c, factor);
  addCached(key, id);
  return s(id);
}

int32_t DrawAreaImpl::halfColor(int32_t color) { return adjustBrightness(color, 0.5); }

// --- dynamic ids -------------------------------------------------------------------

int32_t DrawAreaImpl::newDynamicColor() {
  int32_t index;
  // A reserved index is used first and only once; the counter stays as it is, since that index was
  // counted when it was first handed out.
  if (reservedDynamicIndex_ >= 0) {
    index = reservedDynamicIndex_;
    reservedDynamicIndex_ = -1;
  } else {
    // Past the last 16-bit index the id would run into the palette
    // references (0xFFFF0000 is the background entry): refuse instead.
    if (dynamicColorCounter_ >= kDynamicIdCount) return s(kNoColor);
    index = dynamicColorCounter_++;
  }
  return s(kDynamicBase | static_cast<uint32_t>(index));
}

// Makes the next newDynamicColor return this id again, so that the next maker records under it.
// The transparent value leaves an existing reservation alone, while other values that are not
// issued ids cancel it.
void DrawAreaImpl::reuseDynamicColor(int32_t color) {
  const uint32_t c = u(color);
  if (c == kNoColor) return;
  if (isDynamicId(c) && dynamicIndex(c) < dynamicColorCounter_)
    reservedDynamicIndex_ = dynamicIndex(c);
  else
    reservedDynamicIndex_ = -1;
}

// Only the newest id can be given back, because the counter just steps down by one. With five ids
// issued, index 4 is taken back and index 3 is ignored.
void DrawAreaImpl::releaseDynamicColor(int32_t color) {
  const uint32_t c = u(color);
  if (!isDynamicId(c) || dynamicIndex(c) != dynamicColorCounter_ - 1) return;
  dynamicColorCounter_ = dynamicIndex(c);
  // A reservation of the index given back would hand it out twice.
  if (reservedDynamicIndex_ >= dynamicColorCounter_) reservedDynamicIndex_ = -1;
}

// --- colour makers -----------------------------------------------------------------

int32_t DrawAreaImpl::dashLineColor(int32_t color, int32_t dashPattern) {
  // Pattern 0 means no dashes: the colour comes back unresolved and no id is spent.
  if (dashPattern == 0) return color;
  // Context references stay unresolved, so the dashes take the context colour valid when they are
  // drawn.
  const uint32_t c = isContextReference(u(color)) ? u(color) : argb(u(color));
  if (c == kNoColor) return s(c);
  const uint32_t id = newDynamicId();
  if (id == kNoColor) return s(kNoColor);
  recording_->dashLineColor(id, c, dashPattern);
  return s(id);
}

int32_t DrawAreaImpl::patternColor3(const int32_t* colors, int32_t width, int32_t height,
                                    int32_t startX, int32_t startY) {
  // The product is formed in 64 bits because two valid 32-bit sides can exceed the int32 count
  // that the array takes.
  const int64_t count = int64_t{width} * int64_t{height};
  if (width <= 0 || height <= 0 || count > INT32_MAX) return s(kNoColor);
  return patternColor(IntArray(static_cast<int32_t>(count), colors), height, startX, startY);
}

int32_t DrawAreaImpl::patternColor(IntArray colors, int32_t height, int32_t startX,
                                   int32_t startY) {
  const int32_t count = colors.size();
  if (count <= 0 || height <= 0) return s(kNoColor);
  // The width follows from the count, and values that do not fill a column are left over: 10
  // colours at height 3 give a width of 3 and use 9.
  int32_t width = count / height;
  // With fewer colours than rows the pattern becomes a single column: 3 colours at height 5 give 1
  // x 3.
  if (width < 1) {
    width = 1;
    height = count;
  }
  const uint32_t id = newDynamicId();
  if (id == kNoColor) return s(kNoColor);
  recording_->patternColor(id, asColors(colors), width, height, startX, startY);
  return s(id);
}

int32_t DrawAreaImpl::patternColor2(const char* fileName, int32_t startX, int32_t startY) {
  const uint32_t id = newDynamicId();
  if (id == kNoColor) return s(kNoColor);
  recording_->patternColor2(id, fileName, startX, startY);
  return s(id);
}

int32_t DrawAreaImpl::gradientColor2a(const int32_t* stops, double angle, double scale,
                                      int32_t startX, int32_t startY) {
  if (stops == nullptr) return s(kNoColor);
  // The list ends with the first pair whose position is above 255; at most
  // 257 pairs are read.
  int32_t count = 514;
  // The closing pair is included: the list 0, c0, 256, c1 stops at i = 2 and gives a count of 4.
  // Without such a pair all 514 values are taken, so the caller's array must be that long.
  for (int32_t i = 0; i <= 510; i += 2) {
    if (stops[i] > 255) {
      count = i + 2;
      break;
    }
  }
  return gradientColor2(IntArray(count, stops), angle, scale, startX, startY);
}

int32_t DrawAreaImpl::gradientColor2(IntArray stops, double angle, double scale, int32_t startX,
                                     int32_t startY) {
  // A gradient needs two pairs of position and colour.
  if (stops.size() < 4) return s(kNoColor);
  // At scale 1 the gradient line is 255 units long. Zero, negative and NaN scales fall back to
  // that length.
  const double length = scale > 0 ? 255 * scale : 255;
  double sn, cs;
  detail::exactSinCos(-angle, sn, cs);
  // The end point lies at length along (sin, cos) of the negated angle. At angle 0 this is startY
  // + 255 with startX unchanged, so the colours run along y.
  return linearGradientColor3(stops.size(), stops.data, true, startX, startY,
                              startX + length * sn, startY + length * cs);
}

int32_t DrawAreaImpl::gradientColor(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                    int32_t color0, int32_t color1) {
  return linearGradientColor(x0, y0, x1, y1, color0, color1, false);
}

int32_t DrawAreaImpl::linearGradientColor(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                          int32_t color0, int32_t color1, bool periodic) {
  // Both colours are resolved before the comparison, so two notations of one colour are recognised
  // as equal. The flat colour is then returned and no id is used.
  const int32_t c0 = getARGBColor(color0);
  const int32_t c1 = getARGBColor(color1);
  if (c0 == c1) return c0;
  const int32_t stops[4] = {0, c0, 256, c1};
  return linearGradientColor2(x0, y0, x1, y1, periodic, 4, stops);
}

int32_t DrawAreaImpl::linearGradientColor2(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                           bool periodic, int32_t count, const int32_t* stops) {
  return linearGradientColor3(count, stops, periodic, x0, y0, x1, y1);
}

int32_t DrawAreaImpl::linearGradientColor3(int32_t count, const int32_t* stops, bool periodic,
                                           double x0, double y0, double x1, double y1) {
  // The arguments are checked before an id is taken, so refused input does not use up one of the
  // limited indices.
  if (count < 4 || stops == nullptr) return s(kNoColor);
  const uint32_t id = newDynamicId();
  if (id == kNoColor) return s(kNoColor);
  recording_->linearGradientColor(id, asColors(IntArray(count, stops)), periodic, x0, y0, x1, y1);
  return s(id);
}

int32_t DrawAreaImpl::radialGradientColor(int32_t cx, int32_t cy, int32_t rx, int32_t ry,
                                          int32_t color0, int32_t color1, bool periodic) {
  const int32_t c0 = getARGBColor(color0);
  const int32_t c1 = getARGBColor(color1);
  if (c0 == c1) return c0;
  const int32_t stops[4] = {0, c0, 256, c1};
  return radialGradientColor2(cx, cy, rx, ry, periodic, IntArray(4, stops));
}

int32_t DrawAreaImpl::radialGradientColor2(int32_t cx, int32_t cy, int32_t rx, int32_t ry,
                                           bool periodic, IntArray stops) {
  // A single pair has nothing to blend, so its colour is returned as it is.
  if (stops.size() == 2) return stops[1];
  if (stops.size() < 3) return s(kNoColor);
  // A gradient that does not start at 0 starts with its first colour.
  std::vector<int32_t> padded;
  // For example 128, c0, 256, c1 becomes 0, c0, 128, c0, 256, c1: flat up to 128, then the blend.
  if (stops[0] != 0) {
    padded.reserve(static_cast<size_t>(stops.size()) + 2);
    padded.push_back(0);
    padded.push_back(stops[1]);
    padded.insert(padded.end(), stops.begin(), stops.end());
    stops = IntArray(static_cast<int32_t>(padded.size()), padded.data());
  }
  if (rx < 1 || stops.size() < 4) return s(kNoColor);
  // A missing second radius makes a circle.
  if (ry < 1) ry = rx;
  const uint32_t id = newDynamicId();
  if (id == kNoColor) return s(kNoColor);
  recording_->radialGradientColor(id, cx, cy, rx, ry, asColors(stops), periodic);
  return s(id);
}

// Lighting stops (position, brightness) as colour stops of a plain base:
// the base scaled by each brightness, or no colour at all for a special base.
void DrawAreaImpl::lightingToColorStops(int32_t count, const int32_t* stops, uint32_t base,
                                        std::vector<int32_t>& out) const {
  // Positions stay and the values at odd indices are replaced. For the base 0x00804020 the pair
  // (0, 512) becomes (0, 0x00402010). The caller must pass a valid array of count values.
  out.assign(stops, stops + count);
  for (int32_t k = 1; k < count; k += 2)
    out[static_cast<size_t>(k)] = s(base > kNoColor ? kNoColor : scaleColorBrightness(base, stops[k]));
}

int32_t DrawAreaImpl::relativeGradientColor(int32_t count, const int32_t* stops,
                                            int32_t baseColor, int32_t x, int32_t y,
                                            double angle, double scale) {
  const uint32_t base = argb(u(baseColor));
  // With too few stops for a gradient the flat base is the result, not a refusal.
  if (count < 4 || base == kNoColor || stops == nullptr) return s(base);
  const double recordedScale = scale > 0 ? scale : 1;

  // The channels of a dynamic base are not known here, so the brightness stops are recorded
  // unchanged beside the id and combined with its brush later.
  if (isDynamicId(base)) {
    const uint32_t id = newDynamicId();
    if (id == kNoColor) return s(kNoColor);
    // In the relative form y becomes a fraction: 512 is recorded as 0.5.
    if (x == kUnsetInt)
      recording_->relativeLinearLightingColor(id, IntArray(count, stops), base, angle,
                                              recordedScale, y / 1024.0);
    else
      recording_->lightingColor(id, IntArray(count, stops), base, false, angle, recordedScale, x,
                                y);
    return s(id);
  }

  // A local copy: the base may come from a metal colour resolved while the
  // resolution buffer is in use.
  std::vector<int32_t> colorStops;
  lightingToColorStops(count, stops, base, colorStops);
  if (x == kUnsetInt) {
    const uint32_t id = newDynamicId();
    if (id == kNoColor) return s(kNoColor);
    recording_->relativeLinearGradientColor(id, asColors(IntArray(count, colorStops.data())),
                                            -angle, recordedScale, y / 1024.0);
    return s(id);
  }
  // A given x makes it an absolute gradient that starts at (x, y) and is 255 units long at scale
  // 1.
  const double length = scale > 0 ? 255 * scale : 255;
  double sn, cs;
  detail::exactSinCos(angle, sn, cs);
  return linearGradientColor3(count, colorStops.data(), false, x, y, x + length * sn,
                              y + length * cs);
}

int32_t DrawAreaImpl::linearLightingColor(int32_t count, const int32_t* stops, int32_t baseColor,
                                          int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const uint32_t base = argb(u(baseColor));
  if (count < 4 || base == kNoColor || stops == nullptr) return s(base);
  // As in relativeGradientColor, a dynamic base needs a lighting record, while a plain base is
  // turned into an ordinary colour gradient.
  if (isDynamicId(base)) {
    const uint32_t id = newDynamicId();
    if (id == kNoColor) return s(kNoColor);
    recording_->linearLightingColor(id, IntArray(count, stops), base, false, x0, y0, x1, y1);
    return s(id);
  }
  std::vector<int32_t> colorStops;
  lightingToColorStops(count, stops, base, colorStops);
  return linearGradientColor2(x0, y0, x1, y1, false, count, colorStops.data());
}

int32_t DrawAreaImpl::radialLightingColor(int32_t count, const int32_t* stops, int32_t baseColor,
                                          int32_t cx, int32_t cy, int32_t rx, int32_t ry) {
  const uint32_t base = argb(u(baseColor));
  if (count < 4 || base == kNoColor || stops == nullptr) return s(base);
  if (isDynamicId(base)) {
    const uint32_t id = newDynamicId();
    if (id == kNoColor) return s(kNoColor);
    recording_->radialLightingColor(id, IntArray(count, stops), base, cx, cy, rx, ry);
    return s(id);
  }
  std::vector<int32_t> colorStops;
  lightingToColorStops(count, stops, base, colorStops);
  // Going through radialGradientColor2 applies its rules here too: a list not starting at 0 is
  // padded, and ry below 1 takes the value of rx.
  return radialGradientColor2(cx, cy, rx, ry, false, IntArray(count, colorStops.data()));
}

int32_t DrawAreaImpl::angleGradientColor(int32_t count, const int32_t* stops, double a, double b,
                                         double c, double d, double e, double f) {
  if (count <= 0 || stops == nullptr) return s(kNoColor);
  if (count == 1) return s(kNoColor);  // a position without a colour
  // Two or three values hold only one colour, so there is nothing to blend and that colour is
  // returned unresolved.
  if (c == d || count <= 3) return stops[1];

  IntArray list(count, stops);
  if (count % 2 == 1) {
    // Bands: (p0, c0, p1, c1, ..., pk) becomes (p0, c0, p1, c0, p1, c1, p2,
    // c1, ...), 2 count - 2 values, in the resolution buffer; room for all of
    // them is made before the first is written.
    const int32_t bands = count / 2;
    // Four values for each band: a count of 5 has 2 bands and gives 8. Each inner position appears
    // twice, with the colour before and after it, which makes a hard edge instead of a blend.
    const int32_t total = 2 * count - 2;
    if (resolution_.size() < static_cast<size_t>(std::max(total, kResolutionMinimum)))
      resolution_.resize(static_cast<size_t>(std::max(total, kResolutionMinimum)));
    std::vector<int32_t> source(stops, stops + count);  // the input may be the buffer
    auto* out = reinterpret_cast<int32_t*>(resolution_.data());
    for (int32_t j = 0; j < bands; ++j) {
      out[4 * j] = source[static_cast<size_t>(2 * j)];
      out[4 * j + 1] = source[static_cast<size_t>(2 * j + 1)];
      out[4 * j + 2] = source[static_cast<size_t>(2 * j + 2)];
      out[4 * j + 3] = source[static_cast<size_t>(2 * j + 1)];
    }
    list = IntArray(total, out);
  }
  const uint32_t id = newDynamicId();
  if (id == kNoColor) return s(kNoColor);
  recording_->angleGradientColor(id, asColors(list), a, b, c, d, e, f);
  return s(id);
}

// The zone colours are passed on unresolved. The caller gives up its axis reference with the call
// and must not release it, whatever is returned.
int32_t DrawAreaImpl::xyZoneColor(AbstractAxis* axis, double threshold, int32_t color1,
                                  int32_t color2) {
  const uint32_t id = newDynamicId();
  if (id == kNoColor) {
    if (axis) axis->release();  // owned from the call on, even when refused
    return s(kNoColor);
  }
  // The id is taken before its record exists. If recording throws, it is given back so that no
  // newly issued id stays counted without a brush.
  try {
    recording_->xyZoneColor(id, axis, threshold, u(color1), u(color2));
  } catch (...) {
    releaseDynamicColor(s(id));
    throw;
  }
  return s(id);
}

// Follows the same rules as xyZoneColor for the axis reference and for giving the id back.
int32_t DrawAreaImpl::scaleColor(AbstractAxis* axis, DoubleArray scale) {
  const uint32_t id = newDynamicId();
  if (id == kNoColor) {
    if (axis) axis->release();
    return s(kNoColor);
  }
  try {
    recording_->scaleColor(id, axis, scale);
  } catch (...) {
    releaseDynamicColor(s(id));
    throw;
  }
  return s(id);
}

int32_t DrawAreaImpl::transformableZColor(TransformableGradient* gradient) {
  const uint32_t id = newDynamicId();
  if (id == kNoColor) {
    // The gradient is owned from the call on, so a refusal has to release it here.
    if (gradient) gradient->release();
    return s(kNoColor);
  }
  recording_->transformableZColor(id, gradient);
  return s(id);
}

void DrawAreaImpl::setZColorTransform(int32_t color, double a, double b, double c, double f) {
  recording_->setZColorTransform(u(color), a, b, c, f);
}

int32_t DrawAreaImpl::preciseTransformColor(int32_t color, double m0, double m1, double m2,
                                            double m3, double m4, double m5) {
  const uint32_t c = u(color);
  // Only a brush can be transformed; a flat colour looks the same everywhere and is returned
  // unchanged.
  if (!isDynamicId(c)) return color;
  if (dynamicIndex(c) >= dynamicColorCount()) return s(kNoColor);
  const uint32_t id = newDynamicId();
  if (id == kNoColor) return s(kNoColor);
  recording_->preciseTransformColor(id, c, m0, m1, m2, m3, m4, m5);
  return s(id);
}

// The colour is handed on as given; resolving it is left to the recording.
int32_t DrawAreaImpl::rectColor(int32_t color, double x0, double y0, double x1, double y1) {
  const uint32_t id = newDynamicId();
  if (id == kNoColor) return s(kNoColor);
  recording_->rectColor(id, u(color), x0, y0, x1, y1);
  return s(id);
}

int32_t DrawAreaImpl::multiLayerColor(int32_t count, const int32_t* colors) {
  const uint32_t id = newDynamicId();
  if (id == kNoColor) return s(kNoColor);
  recording_->multiLayerColor(id, asColors(IntArray(count, colors)));
  return s(id);
}

}  // namespace zd
