// FontFace and FontGlyph: one font at one pair of sizes, and one rendered
// glyph bitmap. The layout asks faces for glyphs and keeps both in its glyph
// records; the raster canvas reads the bitmaps, the PDF device the face's
// names and flags. Everything here is used with textMutex held: the counts
// are plain integers.
#pragma once

#include <cstdint>
#include <vector>

namespace zd {

class FontGlyph;

// Pixels for a size in points at 96 dots per inch, halves rounded up:
// (int)(points * 96 + 36) / 72. Values outside the int range are clamped
// first.
[[nodiscard]] int32_t pointsToPixels(double points);

class FontFace {
 public:
  // Pixels: baseline up to the top of the line, baseline down (positive),
  // baseline to baseline.
  int32_t ascent = 0;
  int32_t descent = 0;
  int32_t lineSpacing = 0;

  virtual ~FontFace() = default;

  // The same font at sizes scaled so that pixel sizes within a tenth of a
  // whole pixel snap to it; one reference for the caller.
  [[nodiscard]] virtual FontFace* createScaledFace(double scale) = 0;
  // The glyph of a character (0: the missing-glyph box) with one reference,
  // or null when the font has none.
  [[nodiscard]] virtual FontGlyph* renderGlyph(int32_t character, int32_t textAACode) = 0;
  // The glyph from a font that has the character, else the missing-glyph box;
  // one reference, or null.
  [[nodiscard]] virtual FontGlyph* fallbackGlyph(int32_t character, int32_t textAACode) = 0;
  virtual void addRef() = 0;
  virtual void release() = 0;
  // As many references more, or fewer, as count calls of addRef or release
  // would give, at once: a text holds one per glyph record and takes and
  // gives them back a run of records at a time.
  virtual void addRefs(int32_t count) {
    for (int32_t i = 0; i < count; ++i) addRef();
  }
  virtual void releaseRefs(int32_t count) {
    for (int32_t i = 0; i < count; ++i) release();
  }
  [[nodiscard]] virtual bool isItalic() = 0;
  [[nodiscard]] virtual bool isBold() = 0;
  [[nodiscard]] virtual bool isSyntheticItalic() = 0;
  [[nodiscard]] virtual bool isSyntheticBold() = 0;
  [[nodiscard]] virtual int32_t getPixelSize() = 0;
  // Never null ("" without a family).
  [[nodiscard]] virtual const char* getFamilyName() = 0;
  [[nodiscard]] virtual const char* getPostScriptName() = 0;
  // The file path or "@/" resource name the font was opened from.
  [[nodiscard]] virtual const char* getFileName() = 0;
  [[nodiscard]] virtual int32_t getFaceIndex() = 0;

 protected:
  FontFace() = default;
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;
};

// Bitmap forms of a glyph.
inline constexpr int32_t kGlyphGrey = 1;         // one coverage byte per pixel
inline constexpr int32_t kGlyphSubpixelGrey = 4;  // three per pixel, shown in grey
inline constexpr int32_t kGlyphSubpixelColor = 5; // three per pixel: red, green, blue

// A rendered glyph. The face that rendered it owns it (its glyph cache), so
// the count only counts: release never frees.
class FontGlyph {
 public:
  FontFace* face = nullptr;     // the face that really rendered it
  double advance = 0;           // horizontal advance in pixels
  double verticalAdvance = 0;   // -lineSpacing of the rendering face
  int32_t top = 0;              // rows from the baseline up to the first row
  int32_t left = 0;             // columns from the pen to the first column
  int32_t pitch = 0;            // bytes per row
  int32_t rows = 0;
  std::vector<uint8_t> pixels;  // rows * pitch coverage bytes, top row first
  int32_t pixelMode = kGlyphGrey;
  int32_t refCount = 0;
  // The drawn columns of each bitmap row that take a non-zero coverage byte,
  // so that painting visits no others: for row r drawn s subpixels right
  // (s = 0 only for grey bitmaps, 0 to 2 for subpixel ones), columns
  // [rowSpans[2 (s rows + r)], rowSpans[2 (s rows + r) + 1]), both 0 for a
  // row of zeros. Empty when not measured: painting then visits whole rows.
  std::vector<uint16_t> rowSpans;

  FontGlyph() = default;
  virtual ~FontGlyph() = default;
  FontGlyph(const FontGlyph&) = delete;
  FontGlyph& operator=(const FontGlyph&) = delete;

  // Fills rowSpans from pixels; leaves it empty for a glyph without all its
  // pixels or with rows too wide for them.
  void measureRows();

  virtual void addRef() { ++refCount; }
  virtual void release() { --refCount; }

  // A glyph too large to keep rendered holds its metrics and no pixels;
  // painting asks it for the rows it shows, rendered anew for each call:
  // rows [firstRow, endRow) of the bitmap, (endRow - firstRow) * pitch bytes
  // into out. It takes textMutex itself (the caller must not hold it).
  // False for a glyph whose pixels are all kept, or rows that cannot be
  // made.
  [[nodiscard]] virtual bool renderRows(int32_t firstRow, int32_t endRow,
                                        std::vector<uint8_t>& out) {
    (void)firstRow;
    (void)endRow;
    (void)out;
    return false;
  }
};

}  // namespace zd
