// TTFText: a laid-out piece of rich text. The drawing surface hands its texts
// to the text engine, which returns one of these; the caller measures it,
// paints it as often as it likes and destroys it. The engine defines three
// kinds (a block of lines, a run of glyphs, an image inside text); the
// drawing side only sees this interface.
#pragma once

#include <cstdint>
#include <memory>

namespace zd {

class DrawArea;

class TTFText {
 public:
  virtual ~TTFText() = default;

  // Deletes this object. Callers holding a possibly null pointer go through
  // destroyText.
  virtual void destroy() = 0;
  // The laid-out size in pixels (for a rotated block the bounding box).
  [[nodiscard]] virtual int32_t getWidth() = 0;
  [[nodiscard]] virtual int32_t getHeight() = 0;
  [[nodiscard]] virtual int32_t getWidth2() { return getWidth(); }
  [[nodiscard]] virtual int32_t getLineHeight() { return getHeight(); }
  [[nodiscard]] virtual int32_t getLineDistance() = 0;
  [[nodiscard]] virtual int32_t getAscent() = 0;
  [[nodiscard]] virtual int32_t getDescent() = 0;
  // Lays the text out from pen position startX of the current line within
  // maxWidth, linesLeft lines (this one included) being allowed; true when
  // the text was cut, which ends the caller's line walk.
  virtual bool layout(int32_t startX, int32_t maxWidth, int32_t linesLeft) = 0;
  // What did not fit on the line, as a new piece owned by this object, or
  // null.
  [[nodiscard]] virtual TTFText* remainder() = 0;
  // paint on the surface the text was made for.
  virtual void draw(int32_t x, int32_t y, int32_t color, int32_t alignment) = 0;
  // Records the text on area with the point that the alignment code (1 to 9,
  // as on a numeric keypad) names at (x, y).
  virtual void paint(DrawArea* area, int32_t x, int32_t y, int32_t color, int32_t alignment) = 0;

 protected:
  TTFText() = default;
  TTFText(const TTFText&) = delete;
  TTFText& operator=(const TTFText&) = delete;
};

inline void destroyText(TTFText* text) {
  if (text) text->destroy();
}

// A text owned for the length of a call, destroyed also when the call ends
// by an exception.
struct TTFTextDestroy {
  void operator()(TTFText* text) const { destroyText(text); }
};
using OwnedText = std::unique_ptr<TTFText, TTFTextDestroy>;

// The text engine's entries, defined by the text subsystem. Both lay the GFML
// text out under the text lock and return a new text owned by the caller.
// size is the font height and width the font width in points (0: the same as
// size); widthLimit 0 or less means no wrapping; layoutMode 0 follows from
// the angle. A null text is laid out as an empty one.
[[nodiscard]] TTFText* createTTFTextUtf8(DrawArea* area, const char* text, const char* fontName,
                                         int32_t faceIndex, bool vertical, int32_t textAACode,
                                         int32_t widthLimit, int32_t maxLines,
                                         int32_t layoutMode, double size, double width,
                                         double angle);
[[nodiscard]] TTFText* createTTFTextWide(DrawArea* area, const wchar_t* text,
                                         const char* fontName, int32_t faceIndex, bool vertical,
                                         int32_t textAACode, int32_t widthLimit,
                                         int32_t maxLines, int32_t layoutMode, double size,
                                         double width, double angle);

// Sets up what the text engine will need from the system (its font
// service) while the process still has memory: called whenever a surface is
// made, cheap once done, never throws.
void prepareTextEngine() noexcept;

}  // namespace zd
