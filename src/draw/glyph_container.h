// GlyphContainer: the positioned glyphs of one laid-out text. The text
// subsystem fills it; the drawing surface records a reference to it in place
// of the text, so that every device draws the very same glyphs without laying
// the text out again. The container is reference counted because a recording
// can outlive the text object that made it; the count is a plain integer and
// the container is used by one thread at a time.
#pragma once

#include <cstdint>

namespace zd {

class FontFace;
class FontGlyph;

// One placed character. The recording rewrites colour (its resolved value)
// when it records the glyph; the text subsystem owns the rest.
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

class GlyphContainer {
 public:
  virtual ~GlyphContainer() = default;

  virtual void addRef() = 0;
  // One reference less; the last deletes the container.
  virtual void release() = 0;
  // A new container of glyphs from .. to - 1 rebuilt at the scale, holding
  // one reference for the caller.
  [[nodiscard]] virtual GlyphContainer* scaledCopy(double scale, int32_t from, int32_t to) = 0;
  [[nodiscard]] virtual int32_t getTag() = 0;
  virtual void setTag(int32_t tag) = 0;
  // Record i, 0 <= i < getGlyphCount(); the caller may change it.
  [[nodiscard]] virtual GlyphRecord* getGlyph(int32_t i) = 0;
  [[nodiscard]] virtual int32_t getGlyphCount() = 0;

  // The character code of glyph i (what the KVG script prints).
  [[nodiscard]] uint32_t getCharacter(int32_t i) { return getGlyph(i)->character; }

 protected:
  GlyphContainer() = default;
  GlyphContainer(const GlyphContainer&) = delete;
  GlyphContainer& operator=(const GlyphContainer&) = delete;
};

}  // namespace zd
