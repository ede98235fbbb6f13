// BlockAttributes: the attributes of a GFML "block" or "img" tag, and beside
// them the interpreter's cursor. One record serves a whole interpretation;
// every block or image tag starts again from the defaults.
#pragma once

#include <cstdint>

namespace zd {

// The pixels that the images and symbols of one text may cover together: as
// many as one image of the largest side a tag may ask for (4096 x 4096).
// Markup may come from data, and every image costs memory, so one text
// cannot hold more than this whatever it asks (see createTTFImage).
inline constexpr int64_t kMaxTextImagePixels = int64_t{4096} * 4096;
// What an image counts at least: a small one still costs a surface of its
// own and a recording, about what 64 x 64 pixels take. So one text holds at
// most 4096 images.
inline constexpr int64_t kMinTextImageCharge = int64_t{64} * 64;

struct BlockAttributes {
  int32_t valign = 0;
  int32_t halign = 5;
  int32_t width = -1;      // fixed width in pixels; -1 none
  int32_t height = -1;     // fixed height in pixels; -1 none
  int32_t maxWidth = -1;   // wrapping width; -1 after parsing takes width
  int32_t maxLines = -1;   // below 1: no limit of the block's own
  double angle = 0;        // degrees
  uint32_t bgColor = 0xFF000000u;    // none; a symbol's fill colour
  uint32_t edgeColor = 0xFFFFFFFFu;  // none: the background colour
  int32_t raisedEffect = 0;          // effect code of the background box
  int32_t cornerRadius[4] = {0, 0, 0, 0};
  int32_t margin[4] = {0, 0, 0, 0};  // top, bottom, left, right
  double lineSpacing = 1.0;
  // The interpreter's cursor: '>' end of the block's text, '\n' line break,
  // '<' a nested block starts, 'i' an image tag, ' ' resumed after a block.
  char breakKind = '>';
  const wchar_t* imageSource = nullptr;  // into the text being interpreted
  int32_t rtl = 0;  // 0 automatic, 1 left to right, 2 right to left
  wchar_t* next = nullptr;  // where scanning resumes; null when used up
  // What the text's images may still cover, in pixels; 0 once one was
  // dropped.
  int64_t imagePixelsLeft = kMaxTextImagePixels;

  // The attribute fields back to their defaults; the cursor (breakKind,
  // next, imagePixelsLeft) stays.
  void reset();
};

// Reads the items of a "block" or "img" tag into the record, editing the tag
// text in place. tagText points at the tag's name (after "<*" and blanks),
// tagEnd just after its "*>", or is null for a tag that is not closed.
void parseBlockAttributes(BlockAttributes& attributes, wchar_t* tagText, wchar_t* tagEnd);

// The code of an alignment word ("top" 1, "bottom" 2, "center"/"middle" 3,
// "abscenter"/"absmiddle" 4, "baseline" 0, "left" 5, "right" 6) found at the
// start of the value, case-insensitively; 0 for anything else.
[[nodiscard]] int32_t parseAlignment(const wchar_t* value);

// Numbers in markup values, read from [s, end) after any leading white
// space, taking the longest number at the start; text that is no number
// reads as 0. Out-of-range values saturate.
//
// Hexadecimal with an optional "0x"; a '-' negates modulo 2^32.
[[nodiscard]] uint32_t readMarkupHex(const wchar_t* s, const wchar_t* end);
// An integer: base 10, or with base 0 also "0x" hexadecimal and leading-0
// octal.
[[nodiscard]] int32_t readMarkupInt(const wchar_t* s, const wchar_t* end, int base);
// A decimal real (also "inf" and "nan", which callers clamp). Returns the
// position after the number, s itself when there is none (value 0).
const wchar_t* scanMarkupReal(const wchar_t* s, const wchar_t* end, double& value);
[[nodiscard]] double readMarkupReal(const wchar_t* s, const wchar_t* end);

}  // namespace zd
