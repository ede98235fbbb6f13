// Output formats of a drawing surface: the format codes that chart output,
// image loading and the devices share, their MIME types, the format a file
// name asks for, and the output to memory chosen by code.
#pragma once

#include <cstdint>

#include "core/value_array.h"

namespace zd {

class DrawArea;

// The format codes (imageTypeCode). Image loading uses PNG, GIF, JPEG and
// BMP, and -1 for "take the type from the bytes".
inline constexpr int32_t kFormatPNG = 0;
inline constexpr int32_t kFormatGIF = 1;
inline constexpr int32_t kFormatJPG = 2;
inline constexpr int32_t kFormatWMP = 3;
inline constexpr int32_t kFormatBMP = 4;
inline constexpr int32_t kFormatSVG = 5;
inline constexpr int32_t kFormatSVGZ = 6;  // gzip-compressed SVG
inline constexpr int32_t kFormatPDF = 7;
inline constexpr int32_t kFormatKVG = 8;
// True colour: a BMP, or a PNG without compression when the background is
// not opaque or the transparent colour setting is 0xFFFFFFFF.
inline constexpr int32_t kFormatUncompressed = 9;

// JPEG quality used when only a format code or a file name is given.
inline constexpr int32_t kDefaultJpegQuality = 80;

// The MIME type of a format code: "image/png", "image/gif", "image/jpeg",
// "image/unknown" (WBMP), "image/bmp", "image/svg+xml" (5 and 6),
// "application/pdf" for 0 to 7, "image/unknown" for every other value. A
// static text.
[[nodiscard]] const char* mimeTypeOf(int32_t code);

// The format a file name asks for by its ending, compared without regard to
// case: ".gif", ".jpg", ".jpeg", ".png", ".wbmp", ".wmp", ".bmp", ".svg",
// ".svgz", ".kvg", ".pdf"; PNG for any other name, a name too short for the
// ending and a null name.
[[nodiscard]] int32_t imageTypeOfFileName(const char* fileName);

// The surface's drawing in the format of the code, in its output buffer
// (valid until its next output to memory): 0 PNG, 1 GIF, 2 JPEG at quality
// 80, 3 WBMP, 4 BMP, 5 SVG, 6 compressed SVG, 7 PDF, 8 KVG, 9 true colour
// (outPNGAlpha), any code outside 1 to 9 PNG. (0, null) when the output
// fails.
[[nodiscard]] ByteBlock outputToMemory(DrawArea& area, int32_t code);

}  // namespace zd
