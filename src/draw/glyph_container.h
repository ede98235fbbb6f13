// GlyphContainer: the positioned glyphs of one laid-out text. The text
// subsystem fills it; the drawing surface records a compact copy of the
// glyphs it draws (colours resolved), so that every device draws the very
// same glyphs without laying the text out again. Containers are reference
// counted because a recording can outlive the text object that made it.
#pragma once

#include <cstdint>
#include <new>

namespace zd {

class FontFace;
class FontGlyph;

// One placed character, as devices read it (by value).
struct GlyphRecord {
  uint32_t character = 0;         // UTF-32; 0xFFFF marks an advance record
  uint32_t shapedCharacter = 0;   // contextual form rendered, 0 when none
  FontFace* face = nullptr;       // one reference held by the record
  int32_t textAACode = 0;
  FontGlyph* glyph = nullptr;     // one reference; null in an advance record
  int32_t ascent = 0;
  int32_t descent = 0;
  int32_t belowBaseline = 0;
  uint32_t color = 0xFFFFFFFFu;   // 0xFFFFFFFF: the colour the text is drawn with
  uint32_t bgColor = 0xFF000000u; // 0xFF000000: none
  int32_t underline = 0;
  double x = 0, y = 0;            // pen position, relative to the line's top left, y up
  double x2 = 0, y2 = 0;          // pen position after the glyph
  int32_t xOffset = 0;
  int32_t yOffset = 0;
};

// What the recording does to a glyph's own colour (never 0xFFFFFFFF, which
// stands for the text's colour) when it copies the glyph: the value it keeps.
class GlyphColorMap {
 public:
  [[nodiscard]] virtual uint32_t map(uint32_t color) = 0;

 protected:
  GlyphColorMap() = default;
  ~GlyphColorMap() = default;
  GlyphColorMap(const GlyphColorMap&) = default;
  GlyphColorMap& operator=(const GlyphColorMap&) = default;
};

class GlyphContainer {
 public:
  virtual ~GlyphContainer() = default;

  virtual void addRef() = 0;
  // One reference less; the last deletes the container.
  virtual void release() = 0;
  // A new container of glyphs from .. to - 1 rebuilt at the scale, holding
  // one reference for the caller.
  [[nodiscard]] virtual GlyphContainer* scaledCopy(double scale, int32_t from, int32_t to) = 0;
  // An immutable copy of glyphs from .. to - 1, each colour of a glyph's own
  // passed through colors in glyph order, holding one reference for the
  // caller. It answers for the same indices (getGlyphCount() is to); glyphs
  // before from read as empty records. The caller holds no text lock: the
  // copy takes what it needs to count its faces and glyphs.
  [[nodiscard]] virtual GlyphContainer* packedCopy(int32_t from, int32_t to,
                                                   GlyphColorMap& colors) = 0;
  [[nodiscard]] virtual int32_t getTag() = 0;
  virtual void setTag(int32_t tag) = 0;
  // Record i; an empty record outside [0, getGlyphCount()).
  [[nodiscard]] virtual GlyphRecord glyphAt(int32_t i) const = 0;
  // Records from .. to - 1, as glyphAt reads them, made in out[0 .. to - from)
  // (storage for them, constructed or not). A painter reads a text's glyphs
  // a stack buffer at a time: the copy that a recording keeps works out
  // where its arrays lie once for all of them, not once a glyph.
  virtual void glyphsAt(int32_t from, int32_t to, GlyphRecord* out) const {
    for (int32_t i = from; i < to; ++i) ::new (static_cast<void*>(out++)) GlyphRecord(glyphAt(i));
  }
  [[nodiscard]] virtual int32_t getGlyphCount() const = 0;

 protected:
  GlyphContainer() = default;
  GlyphContainer(const GlyphContainer&) = delete;
  GlyphContainer& operator=(const GlyphContainer&) = delete;
};

}  // namespace zd
