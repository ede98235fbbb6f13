// TextStyle: the font, sizes, colours and offsets that the GFML run builder
// carries from run to run within one block. The interpreter owns one style
// per block level; "font" tags push copies of it onto its saved chain and
// "/font" pops them.
#pragma once

#include <cstdint>
#include <string>

namespace zd {

class FontFace;

struct TextStyle {
  TextStyle* saved = nullptr;     // owned; the style pushed by the last "font"
  const wchar_t* text = nullptr;  // the next character of the run
  std::string fontName;           // font name or ';' list
  int32_t faceIndex = 0;
  double size = 0;                // points
  double width = 0;               // points; 0: the same as size
  FontFace* face = nullptr;       // one reference; null until needed
  uint32_t colour = 0xFFFFFFFFu;  // the colour the text is drawn with
  uint32_t bgColour = 0xFF000000u;
  int32_t underline = 0;
  int32_t textAACode = 0;
  int32_t advance = 0;    // pending advance in pixels
  int32_t advanceTo = 0;  // pending advance to an x position
  int32_t xOffset = 0;
  int32_t yOffset = 0;    // positive upwards
  bool rtlSeen = false;

  TextStyle() = default;
  // Releases the face and destroys the saved chain. Faces are counted with
  // plain integers: textMutex must be held.
  ~TextStyle();
  TextStyle(const TextStyle&) = delete;
  TextStyle& operator=(const TextStyle&) = delete;

  // Takes every setting of other (font, sizes, the face with a reference
  // added, colours, underline, rendering code, advances, offsets); saved,
  // text and rtlSeen stay as they are.
  void copySettingsFrom(const TextStyle& other);
  // Drops the face (font or size changed).
  void dropFace();
  // "font": links a copy of the settings in as the saved style.
  void push();
  // "/font": back to the saved settings; nothing without a saved style.
  void pop();
};

}  // namespace zd
