// LibTTFSizedFontFace - sizes, faces and glyph rendering over FreeType.
#include "text/sized_font_face.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/int_clamp.h"
#include "text/font_driver.h"
#include "text/font_lookup.h"

namespace zd {

namespace {

// A double truncated to int64 within [lo, hi]; NaN counts as 0.
int64_t clampToInt64(double v, double lo, double hi) {
  if (std::isnan(v)) return 0;
  return static_cast<int64_t>(std::clamp(v, lo, hi));
}

// FreeType takes pixel sizes up to 0xFFFF; the clamp also keeps negative
// sizes from turning into huge unsigned ones.
FT_UInt freeTypePixels(int32_t pixels) {
  return static_cast<FT_UInt>(std::clamp(pixels, 0, 0xFFFF));
}

uint64_t glyphKey(int32_t character, int32_t aa, int32_t hint) {
  return static_cast<uint64_t>(static_cast<uint32_t>(character)) |
         static_cast<uint64_t>(aa) << 32 | static_cast<uint64_t>(hint) << 40;
}

}  // namespace

int64_t syntheticItalicShift(int64_t y, int64_t k) {
  return y >= 0 ? (y * k + 128) >> 8 : -((-y * k + 128) >> 8);
}

int32_t pointsToPixels(double points) {
  return clampToInt32(points * 96 + 36) / 72;
}

void FontGlyph::measureRows() {
  rowSpans.clear();
  if (rows < 1 || pitch < 1 || pitch > std::numeric_limits<uint16_t>::max() ||
      static_cast<uint64_t>(rows) * static_cast<uint64_t>(pitch) > pixels.size()) {
    return;
  }
  const bool subpixel = pixelMode == kGlyphSubpixelGrey || pixelMode == kGlyphSubpixelColor;
  const auto n = static_cast<size_t>(rows);
  rowSpans.assign(n * 2 * (subpixel ? 3 : 1), 0);
  const auto width = static_cast<size_t>(pitch);
  for (size_t r = 0; r < n; ++r) {
    const uint8_t* row = pixels.data() + r * width;
    size_t first = 0;
    while (first < width && row[first] == 0) ++first;
    if (first == width) continue;
    size_t end = width;
    while (row[end - 1] == 0) --end;
    if (!subpixel) {
      rowSpans[2 * r] = static_cast<uint16_t>(first);
      rowSpans[2 * r + 1] = static_cast<uint16_t>(end);
      continue;
    }
    // Drawn column j of a row s subpixels right takes bytes 3j - s to
    // 3j + 2 - s.
    for (size_t s = 0; s < 3; ++s) {
      rowSpans[2 * (s * n + r)] = static_cast<uint16_t>((first + s) / 3);
      rowSpans[2 * (s * n + r) + 1] = static_cast<uint16_t>((end + s + 2) / 3);
    }
  }
}

int64_t sizedFaceKey(double size, double width, int32_t style) {
  // Bounds keep the conversions defined; real sizes are far inside them.
  constexpr double kLimit = 4.0e18;
  const uint64_t sizePart = static_cast<uint64_t>(clampToInt64(size * 20, -kLimit, kLimit));
  const uint64_t widthPart =
      static_cast<uint64_t>(clampToInt64(width * 20, -kLimit, kLimit)) & 0xFFFF;
  const uint64_t stylePart = static_cast<uint64_t>(static_cast<uint32_t>(style)) << 48;
  return static_cast<int64_t>(sizePart | stylePart | widthPart << 24);
}

double scaledPointSize(double points, double scale) {
  double p = pointsToPixels(points) * scale - 0.0000001;
  const double down = std::floor(p);
  const double up = std::ceil(p);
  if (p - down <= 0.1) {
    p = down;
  } else if (up - p <= 0.1) {
    p = up;
  }
  return p * 72 / 96;
}

namespace {

// FreeType can leave a face it ran out of memory with half made: after a
// glyph load cut short, the next load of that face writes through a null
// pointer. The face is marked and the call fails as an allocation would;
// the face is opened again from its file or resource before its next use.
[[noreturn]] void spoilFace(LibTTFFontFile* file) {
  file->faceSpoilt = true;
  throw std::bad_alloc();
}

// The file's face, opened again first when it is spoilt; while that cannot
// be done the call fails.
FT_Face usableFace(LibTTFFontFile* file) {
  if (!file || !file->face) return nullptr;
  if (file->faceSpoilt) {
    FT_Face fresh = openFontFile(file->driver, file->name.c_str(), file->faceIndex, nullptr);
    if (!fresh) throw std::bad_alloc();
    FT_Done_Face(file->face);
    file->face = fresh;
    file->faceSpoilt = false;
    file->pixelWidth = kPixelSizeUnset;
    file->pixelHeight = kPixelSizeUnset;
  }
  return file->face;
}

}  // namespace

void setPixelSizes(LibTTFFontFile* file, double width, double size) {
  if (!file || !file->face) return;
  const int32_t pixelWidth = pointsToPixels(width);
  const int32_t pixelHeight = pointsToPixels(size);
  if (pixelWidth == file->pixelWidth && pixelHeight == file->pixelHeight) return;
  file->pixelWidth = pixelWidth;
  file->pixelHeight = pixelHeight;
  FT_Face face = file->face;
  const FT_Error error =
      FT_Set_Pixel_Sizes(face, freeTypePixels(pixelWidth), freeTypePixels(pixelHeight));
  if (error == FT_Err_Out_Of_Memory) spoilFace(file);
  if (error == 0) return;
  if (face->num_fixed_sizes <= 0 || !face->available_sizes) return;
  int best = 0;
  int64_t bestDistance = std::numeric_limits<int64_t>::max();
  for (int i = 0; i < face->num_fixed_sizes; ++i) {
    const int64_t distance = std::llabs(int64_t{face->available_sizes[i].height} - pixelHeight);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  const FT_Bitmap_Size& strike = face->available_sizes[best];
  if (FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(std::max<FT_Short>(strike.width, 0)),
                         static_cast<FT_UInt>(std::max<FT_Short>(strike.height, 0))) ==
      FT_Err_Out_Of_Memory)
    spoilFace(file);
}

LibTTFSizedFontFace* createSizedFace(LibTTFFontFile* file, int32_t style, double size,
                                     double width) {
  const FT_Face face = usableFace(file);
  if (!face) return nullptr;
  if ((face->style_flags & FT_STYLE_FLAG_BOLD) || (file->osStyleOrTime & kStyleBold))
    style &= ~kStyleBold;
  if ((face->style_flags & FT_STYLE_FLAG_ITALIC) || (file->osStyleOrTime & kStyleItalic))
    style &= ~kStyleItalic;
  const int64_t key = sizedFaceKey(size, width, style);
  auto found = file->sizedFaces.find(key);
  if (found != file->sizedFaces.end()) {
    found->second->addRef();
    return found->second.get();
  }
  setPixelSizes(file, width, size);
  auto made = std::make_unique<LibTTFSizedFontFace>(file, style, size, width);
  if (face->size) {
    const FT_Size_Metrics& metrics = face->size->metrics;
    made->ascent = static_cast<int32_t>(metrics.ascender >> 6);
    made->descent = static_cast<int32_t>(std::labs(metrics.descender >> 6));
    made->lineSpacing = static_cast<int32_t>(metrics.height >> 6);
  }
  LibTTFSizedFontFace* result = made.get();
  file->sizedFaces[key] = std::move(made);
  result->addRef();
  return result;
}

// LibTTFSizedFontFace - the face

LibTTFSizedFontFace::LibTTFSizedFontFace(LibTTFFontFile* file, int32_t faceStyle,
                                         double sizePoints, double widthPoints)
    : fontFile(file), width(widthPoints), size(sizePoints), style(faceStyle) {}

LibTTFSizedFontFace::~LibTTFSizedFontFace() = default;

FontFace* LibTTFSizedFontFace::createScaledFace(double scale) {
  return createSizedFace(fontFile, style, scaledPointSize(size, scale),
                         scaledPointSize(width, scale));
}

bool LibTTFSizedFontFace::isItalic() {
  return (fontFile->face->style_flags & FT_STYLE_FLAG_ITALIC) ||
         (fontFile->osStyleOrTime & kStyleItalic) || isSyntheticItalic();
}

bool LibTTFSizedFontFace::isBold() {
  return (fontFile->face->style_flags & FT_STYLE_FLAG_BOLD) ||
         (fontFile->osStyleOrTime & kStyleBold) || isSyntheticBold();
}

int32_t LibTTFSizedFontFace::getPixelSize() {
  double s = std::min(size, width);
  if (!(s > 0)) s = std::max(size, width);
  return pointsToPixels(s);
}

const char* LibTTFSizedFontFace::getFamilyName() {
  const char* family = fontFile->face->family_name;
  return family ? family : "";
}

const char* LibTTFSizedFontFace::getPostScriptName() {
  return FT_Get_Postscript_Name(fontFile->face);
}

const char* LibTTFSizedFontFace::getFileName() { return fontFile->name.c_str(); }

int32_t LibTTFSizedFontFace::getFaceIndex() { return fontFile->faceIndex; }

// LibTTFSizedFontFace - glyph rendering

bool coverageFromBitmap(const FT_Bitmap& bitmap, std::vector<uint8_t>& out, int32_t& columns) {
  const int64_t rows = bitmap.rows;
  const int64_t width = bitmap.width;
  const int64_t stride = std::llabs(int64_t{bitmap.pitch});
  columns = 0;
  out.clear();
  if (rows == 0 || width == 0) return true;  // an empty glyph, a space
  int64_t needed = 0;  // bytes of one source row
  switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_MONO: needed = (width + 7) / 8; break;
    case FT_PIXEL_MODE_GRAY2: needed = (width + 3) / 4; break;
    case FT_PIXEL_MODE_GRAY4: needed = (width + 1) / 2; break;
    case FT_PIXEL_MODE_GRAY:
    case FT_PIXEL_MODE_LCD: needed = width; break;
    case FT_PIXEL_MODE_BGRA: needed = width * 4; break;
    default: return false;
  }
  if (!bitmap.buffer || stride < needed || rows * width > kMaxGlyphBytes) return false;
  out.assign(static_cast<size_t>(rows * width), 0);
  for (int64_t row = 0; row < rows; ++row) {
    // A negative pitch means the rows are stored bottom up from buffer.
    const uint8_t* src =
        bitmap.buffer + (bitmap.pitch >= 0 ? row : rows - 1 - row) * stride;
    uint8_t* dst = out.data() + row * width;
    for (int64_t x = 0; x < width; ++x) {
      uint8_t v = 0;
      switch (bitmap.pixel_mode) {
        case FT_PIXEL_MODE_MONO: v = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0; break;
        case FT_PIXEL_MODE_GRAY2:
          v = static_cast<uint8_t>(((src[x >> 2] >> (6 - 2 * (x & 3))) & 3) * 85);
          break;
        case FT_PIXEL_MODE_GRAY4:
          v = static_cast<uint8_t>(((src[x >> 1] >> (4 - 4 * (x & 1))) & 15) * 17);
          break;
        case FT_PIXEL_MODE_BGRA: v = src[x * 4 + 3]; break;
        default: v = src[x]; break;
      }
      dst[x] = v;
    }
  }
  columns = static_cast<int32_t>(width);
  return true;
}

namespace {

// How a glyph is loaded and rendered for a text anti-alias code.
struct GlyphModes {
  FT_Int32 flags = FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH;
  FT_Render_Mode loadMode = FT_RENDER_MODE_NORMAL;  // the target the flags name
  FT_Render_Mode renderMode = FT_RENDER_MODE_NORMAL;
  bool linear = false;  // advances from the unhinted widths
  int32_t aa = 0;
};

// The anti-alias code in a text anti-alias code.
int32_t aaCodeOf(int32_t textAACode) { return textAACode & 63; }

GlyphModes glyphModes(int32_t textAACode) {
  GlyphModes m;
  m.aa = aaCodeOf(textAACode);
  const int32_t hint = (textAACode >> 16) & 15;
  if ((textAACode & 0xF00000) == 0x100000) m.flags |= FT_LOAD_FORCE_AUTOHINT;
  switch (hint) {
    case 2: break;
    case 3:
      m.flags |= FT_LOAD_TARGET_LIGHT;
      m.loadMode = FT_RENDER_MODE_LIGHT;
      m.linear = true;
      break;
    case 4: m.flags |= FT_LOAD_NO_HINTING; break;
    case 5:
      m.flags |= FT_LOAD_TARGET_LCD;
      m.loadMode = FT_RENDER_MODE_LCD;
      m.linear = true;
      break;
    case 6:
      m.flags |= FT_LOAD_TARGET_MONO;
      m.loadMode = FT_RENDER_MODE_MONO;
      break;
    default:
      if (m.aa == 4 || m.aa == 5) {
        m.flags |= FT_LOAD_TARGET_LCD;
        m.loadMode = FT_RENDER_MODE_LCD;
        m.linear = true;
      } else if (m.aa == 0) {
        m.flags |= FT_LOAD_TARGET_MONO;
        m.loadMode = FT_RENDER_MODE_MONO;
      }
      break;
  }
  if (m.aa == 0) m.renderMode = FT_RENDER_MODE_MONO;
  else if (m.aa == 4 || m.aa == 5) m.renderMode = FT_RENDER_MODE_LCD;
  return m;
}

// Where the finished bitmap lies, from FreeType's bitmap (columns bytes of
// coverage per row, subpixels for LCD) and the synthetic styles still to be
// done: pitch after the bold, the italic shifts of the bottom and top rows,
// and the final pitch and placement.
struct BitmapPlan {
  int64_t columns = 0;
  int64_t rows = 0;
  int64_t bpp = 1;
  int64_t boldPitch = 0;
  int64_t shiftBottom = 0;
  int64_t shiftTop = 0;
  int64_t pitch = 0;
  int64_t top = 0;
  int64_t left = 0;
  int32_t pixelMode = kGlyphGrey;
  bool mono = false;
  bool bold = false;
  bool italic = false;
};

// False when the finished bitmap would pass kMaxGlyphBytes or be placed
// beyond the int range (only a broken font does that).
bool planBitmap(int64_t columns, int64_t rows, int64_t top, int64_t left, int32_t pixelMode,
                int32_t aa, bool bold, bool italic, BitmapPlan& plan) {
  const bool lcd = pixelMode == FT_PIXEL_MODE_LCD;
  plan.columns = columns;
  plan.rows = columns == 0 ? 0 : rows;
  plan.bpp = lcd ? 3 : 1;
  plan.mono = pixelMode == FT_PIXEL_MODE_MONO;
  plan.bold = bold;
  plan.italic = italic;
  plan.pixelMode = lcd ? (aa == 5 ? kGlyphSubpixelColor : kGlyphSubpixelGrey) : kGlyphGrey;
  plan.boldPitch = columns + (bold ? plan.bpp : 0);
  const int64_t k = plan.bpp * 64;
  plan.shiftBottom = italic ? syntheticItalicShift(top - plan.rows, k) : 0;
  plan.shiftTop = italic ? syntheticItalicShift(top, k) : 0;
  const bool filtered = plan.pixelMode == kGlyphSubpixelColor;
  plan.pitch = plan.boldPitch + (plan.shiftTop - plan.shiftBottom) + (filtered ? 6 : 0);
  plan.top = top;
  plan.left = left + plan.shiftBottom - (filtered ? 1 : 0);
  if (plan.pitch > kMaxGlyphBytes || plan.rows * plan.pitch > kMaxGlyphBytes) return false;
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  return plan.top >= kMin && plan.top <= kMax && plan.left >= kMin && plan.left <= kMax;
}

void placeGlyph(const BitmapPlan& plan, FontGlyph& glyph) {
  glyph.pixelMode = plan.pixelMode;
  glyph.top = static_cast<int32_t>(plan.top);
  glyph.left = static_cast<int32_t>(plan.left);
  glyph.pitch = static_cast<int32_t>(plan.pitch);
  glyph.rows = static_cast<int32_t>(plan.rows);
}

// The finished bitmap from FreeType's coverage: synthetic bold and italic,
// the small-size boost and the colour subpixel filter.
std::vector<uint8_t> finishBitmap(const BitmapPlan& plan, const std::vector<uint8_t>& source,
                                  int32_t pixelSize) {
  const int64_t rows = plan.rows;
  const int64_t columns = plan.columns;
  int64_t pitch = plan.boldPitch;
  std::vector<uint8_t> pixels(static_cast<size_t>(rows * pitch), 0);
  for (int64_t row = 0; row < rows; ++row) {
    const uint8_t* s = source.data() + row * columns;
    uint8_t* d = pixels.data() + row * pitch;
    if (!plan.bold) {
      std::copy(s, s + columns, d);
      continue;
    }
    // The glyph plus itself one pixel to the right, capped.
    for (int64_t x = 0; x < columns; ++x) {
      d[x] = static_cast<uint8_t>(std::min(255, d[x] + s[x]));
      d[x + plan.bpp] = s[x];
    }
  }

  if (plan.italic) {
    const int64_t newPitch = plan.shiftTop - plan.shiftBottom + pitch;
    const int64_t k = plan.bpp * 64;
    std::vector<uint8_t> slanted(static_cast<size_t>(rows * newPitch), 0);
    for (int64_t row = 0; row < rows; ++row) {
      const int64_t column = syntheticItalicShift(plan.top - row, k) - plan.shiftBottom;
      std::copy(pixels.data() + row * pitch, pixels.data() + (row + 1) * pitch,
                slanted.data() + row * newPitch + column);
    }
    pixels.swap(slanted);
    pitch = newPitch;
  }

  if (!plan.mono) {
    const int32_t p = std::max(11, pixelSize);
    if (p < 19) {
      const int32_t gain = 1024 + 20 * (19 - p);
      for (uint8_t& v : pixels) v = static_cast<uint8_t>(std::min(255, (v * gain) >> 10));
    }
  }

  if (plan.pixelMode == kGlyphSubpixelColor) {
    // A [85, 86, 85]/256 filter across neighbouring subpixels, rounded to
    // multiples of 32 (256 stored as 255).
    const int64_t newPitch = pitch + 6;
    std::vector<uint8_t> filtered(static_cast<size_t>(rows * newPitch), 0);
    std::vector<uint8_t> b(static_cast<size_t>(pitch + 12), 0);
    for (int64_t row = 0; row < rows; ++row) {
      std::fill(b.begin(), b.end(), 0);
      std::copy(pixels.data() + row * pitch, pixels.data() + (row + 1) * pitch, b.data() + 6);
      uint8_t* d = filtered.data() + row * newPitch;
      for (int64_t i = 0; i < newPitch; ++i) {
        const int v = ((b[i + 3] * 86 + (b[i + 2] + b[i + 4]) * 85 + 4096) >> 8) & 0x1E0;
        d[i] = static_cast<uint8_t>(std::min(255, v));
      }
    }
    pixels.swap(filtered);
  }
  return pixels;
}

// A glyph whose bitmap is too large to keep: the face renders the rows a
// painter asks for, each time.
class DeferredGlyph final : public FontGlyph {
 public:
  DeferredGlyph(LibTTFSizedFontFace* owner, FT_UInt index, int32_t aaCode)
      : sizedFace(owner), glyphIndex(index), textAACode(aaCode) {}

  bool renderRows(int32_t firstRow, int32_t endRow, std::vector<uint8_t>& out) override {
    CountedLock lock(textMutex);
    return sizedFace->renderDeferredRows(*this, glyphIndex, textAACode, firstRow, endRow, out);
  }

 private:
  LibTTFSizedFontFace* sizedFace;
  FT_UInt glyphIndex;
  int32_t textAACode;
};

}  // namespace

bool LibTTFSizedFontFace::loadGlyph(FT_UInt glyphIndex, int32_t textAACode, bool& italicDone) {
  FT_Face face = usableFace(fontFile);
  if (!face) return false;
  const GlyphModes modes = glyphModes(textAACode);
  setPixelSizes(fontFile, width, size);
  const FT_Error error = FT_Load_Glyph(face, glyphIndex, modes.flags);
  if (error == FT_Err_Out_Of_Memory) spoilFace(fontFile);
  if (error != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  italicDone = false;
  if (modes.aa != 0 && (style & kStyleItalic) && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_Matrix shear{0x10000, 0x4000, 0, 0x10000};
    FT_Outline_Transform(&slot->outline, &shear);
    italicDone = true;
  }
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    // FreeType would allocate the whole bitmap of a huge glyph itself.
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    const int64_t w = (int64_t{box.xMax} - box.xMin) / 64 + 3;
    const int64_t h = (int64_t{box.yMax} - box.yMin) / 64 + 3;
    if (w * (modes.renderMode == FT_RENDER_MODE_LCD ? 3 : 1) * h > kMaxGlyphBytes) return false;
  }
  return true;
}

bool LibTTFSizedFontFace::renderLoaded(int32_t textAACode, bool italicDone, FontGlyph& glyph,
                                       std::vector<uint8_t>* pixels) {
  FT_GlyphSlot slot = fontFile->face->glyph;
  const GlyphModes modes = glyphModes(textAACode);
  const bool bold = (style & kStyleBold) != 0;
  const bool italic = (style & kStyleItalic) && !italicDone;
  if (!pixels) {
    // FreeType sets out the bitmap of an outline when it loads it, for the
    // mode the load names; when that is the mode rendered and the outline
    // is not changed after the load, the box is the rendered bitmap's.
    const FT_Bitmap& preset = slot->bitmap;
    const FT_Pixel_Mode wanted = modes.renderMode == FT_RENDER_MODE_MONO  ? FT_PIXEL_MODE_MONO
                                 : modes.renderMode == FT_RENDER_MODE_LCD ? FT_PIXEL_MODE_LCD
                                                                          : FT_PIXEL_MODE_GRAY;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || italicDone ||
        modes.loadMode != modes.renderMode || preset.pixel_mode != wanted || preset.rows == 0 ||
        preset.width == 0)
      return false;
    // FreeType renders only boxes inside 16-bit coordinates.
    const int64_t columns = preset.width / (wanted == FT_PIXEL_MODE_LCD ? 3 : 1);
    if (slot->bitmap_left < -0x8000 || slot->bitmap_left + columns > 0x7FFF ||
        slot->bitmap_top > 0x7FFF || int64_t{slot->bitmap_top} - preset.rows < -0x8000)
      return false;
    if (int64_t{preset.rows} * preset.width > kMaxGlyphBytes) return false;
    BitmapPlan plan;
    if (!planBitmap(preset.width, preset.rows, slot->bitmap_top, slot->bitmap_left,
                    preset.pixel_mode, modes.aa, bold, italic, plan))
      return false;
    placeGlyph(plan, glyph);
    return true;
  }
  if (FT_Render_Glyph(slot, modes.renderMode) == FT_Err_Out_Of_Memory) spoilFace(fontFile);
  const FT_Bitmap& bitmap = slot->bitmap;
  std::vector<uint8_t> source;
  int32_t columns = 0;
  if (!coverageFromBitmap(bitmap, source, columns)) return false;
  BitmapPlan plan;
  if (!planBitmap(columns, bitmap.rows, slot->bitmap_top, slot->bitmap_left, bitmap.pixel_mode,
                  modes.aa, bold, italic, plan))
    return false;
  placeGlyph(plan, glyph);
  *pixels = finishBitmap(plan, source, getPixelSize());
  return true;
}

FontGlyph* LibTTFSizedFontFace::renderGlyph(int32_t character, int32_t textAACode) {
  // The key needs only the anti-alias and hinting codes; the load modes are
  // worked out for a glyph not rendered yet.
  const uint64_t key = glyphKey(character, aaCodeOf(textAACode), (textAACode >> 16) & 15);
  RecentGlyph& recent = recentGlyphs[static_cast<uint32_t>(character) % recentGlyphs.size()];
  if (recent.glyph && recent.key == key) {
    recent.glyph->addRef();
    return recent.glyph;
  }
  auto cached = glyphs.find(key);
  if (cached != glyphs.end()) {
    recent = {key, cached->second.get()};
    cached->second->addRef();
    return cached->second.get();
  }
  FT_Face face = usableFace(fontFile);
  if (!face) return nullptr;
  const FT_UInt glyphIndex =
      character == 0 ? 0 : FT_Get_Char_Index(face, static_cast<uint32_t>(character));
  if (character != 0 && glyphIndex == 0) return nullptr;
  const GlyphModes modes = glyphModes(textAACode);
  bool italicDone = false;
  if (!loadGlyph(glyphIndex, textAACode, italicDone)) return nullptr;
  FT_GlyphSlot slot = face->glyph;
  const double advance = modes.linear ? slot->linearHoriAdvance / 65536.0 : slot->advance.x / 64.0;

  // A large glyph is measured from the box FreeType set out at the load and
  // rendered only when drawn.
  const int64_t keptBytes =
      fontFile->driver ? fontFile->driver->deferredGlyphBytes : kDeferredGlyphBytes;
  std::unique_ptr<FontGlyph> glyph;
  auto deferred = std::make_unique<DeferredGlyph>(this, glyphIndex, textAACode);
  if (renderLoaded(textAACode, italicDone, *deferred, nullptr) &&
      int64_t{deferred->rows} * deferred->pitch > keptBytes) {
    glyph = std::move(deferred);
  } else {
    glyph = std::make_unique<FontGlyph>();
    if (!renderLoaded(textAACode, italicDone, *glyph, &glyph->pixels)) return nullptr;
    glyph->measureRows();
  }
  glyph->face = this;
  glyph->advance = advance;
  glyph->verticalAdvance = -lineSpacing;
  FontGlyph* result = glyph.get();
  glyphs[key] = std::move(glyph);
  recent = {key, result};
  result->addRef();
  return result;
}

bool LibTTFSizedFontFace::renderDeferredRows(const FontGlyph& glyph, uint32_t glyphIndex,
                                             int32_t textAACode, int32_t firstRow,
                                             int32_t endRow, std::vector<uint8_t>& out) {
  if (firstRow < 0 || endRow > glyph.rows || firstRow >= endRow) return false;
  bool italicDone = false;
  if (!loadGlyph(glyphIndex, textAACode, italicDone)) return false;
  FontGlyph rendered;
  std::vector<uint8_t> pixels;
  if (!renderLoaded(textAACode, italicDone, rendered, &pixels)) return false;
  // The bitmap must be the one the glyph was measured as.
  if (rendered.rows != glyph.rows || rendered.pitch != glyph.pitch ||
      rendered.top != glyph.top || rendered.left != glyph.left)
    return false;
  const auto pitch = static_cast<size_t>(glyph.pitch);
  out.assign(pixels.begin() + static_cast<ptrdiff_t>(firstRow * pitch),
             pixels.begin() + static_cast<ptrdiff_t>(endRow * pitch));
  return true;
}

}  // namespace zd
