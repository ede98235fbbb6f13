/*
 * Converts between UTF-8 bytes and wide units, writing into buffers that the caller supplies and
 * sizes. Decoding splits a character above 0xFFFF into two surrogate units, and encoding joins
 * such a pair again. toWideString builds on the strict decoder and falls back to looser
 * conversions when it reports failure. appendUtf8 stands apart: it takes one whole character and
 * grows a string. Nothing is kept between calls.
 */
#include "core/utf8.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace zd {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

bool isHighSurrogate(uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Only the low 16 bits of a unit are encoded.
uint32_t low16(wchar_t unit) { return static_cast<uint32_t>(unit) & 0xFFFF; }

}  // namespace

bool utf8ToUcs4(wchar_t* out, const char* text) {
  if (!text) text = "";
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    const uint32_t lead = *p++;
    int follow = 0;
    uint32_t c = lead;
    if (lead >= 0xFC) {
      follow = 5;
      c = lead & 0x01;
    } else if (lead >= 0xF8) {
      follow = 4;
      c = lead & 0x03;
    } else if (lead >= 0xF0) {
      follow = 3;
      c = lead & 0x07;
    } else if (lead >= 0xE0) {
      follow = 2;
      c = lead & 0x0F;
    } else if (lead >= 0xC0) {
      follow = 1;
      c = lead & 0x1F;
    }
    for (; follow > 0; --follow) {
      // The NUL at the end of the text fails this test too.
      if ((*p & 0xC0) != 0x80) return false;
      // Each following byte adds six bits; the longest form carries 1 + 5 * 6 = 31 bits, so c
      // cannot overflow.
      c = (c << 6) | (*p++ & 0x3F);
    }
    if (c < 0x10000) {
      *out++ = static_cast<wchar_t>(c);
    } else if (c < 0x110000) {
      // For example F0 9F 98 80 decodes to 0x1F600; less 0x10000 that is 0xF600, giving the units
      // 0xD83D and 0xDE00.
      c -= 0x10000;
      *out++ = static_cast<wchar_t>(0xD800 + (c >> 10));
      *out++ = static_cast<wchar_t>(0xDC00 | (c & 0x3FF));
    } else {
      *out++ = static_cast<wchar_t>(kReplacement);
    }
  }
  *out = 0;
  return true;
}

char* ucs4ToUtf8(char* out, const wchar_t* text) {
  char* w = out;
  auto emit = [&w](uint32_t byte) { *w++ = static_cast<char>(byte); };
  for (const wchar_t* p = text; p && *p; ++p) {
    const uint32_t u = low16(*p);
    if (u < 0x80) {
      emit(u);
    } else if (u < 0x800) {
      emit(0xC0 | (u >> 6));
      emit(0x80 | (u & 0x3F));
    } else if (isHighSurrogate(u) && p[1] && isLowSurrogate(low16(p[1]))) {
      // Two units give four bytes, within the three bytes a unit allowed.
      const uint32_t c = 0x10000 + ((u - 0xD800) << 10) + (low16(p[1]) - 0xDC00);
      // Steps over the low surrogate, which the loop would otherwise encode a second time.
      ++p;
      emit(0xF0 | (c >> 18));
      emit(0x80 | ((c >> 12) & 0x3F));
      emit(0x80 | ((c >> 6) & 0x3F));
      emit(0x80 | (c & 0x3F));
    } else {
      // A surrogate without its partner also lands here and is written as three bytes: 0xD83D
      // becomes ED A0 BD.
      emit(0xE0 | (u >> 12));
      emit(0x80 | ((u >> 6) & 0x3F));
      emit(0x80 | (u & 0x3F));
    }
  }
  *w = '\0';
  return out;
}

wchar_t* toWideString(wchar_t* out, const char* text) {
  if (!text) text = "";
  if (utf8ToUcs4(out, text)) return out;
  // The fallbacks start again at out[0], overwriting whatever the failed decode left there.
  const size_t len = std::strlen(text);
  if (std::mbstowcs(out, text, len) == static_cast<size_t>(-1)) {
    // Reading the bytes as unsigned keeps 0xE9 as 0xE9 instead of a negative unit.
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    for (size_t i = 0; i < len; ++i) out[i] = static_cast<wchar_t>(p[i]);
  }
  // mbstowcs writes no end when it fills all len units, nor does the byte loop.
  out[len] = 0;
  return out;
}

void appendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | c >> 6));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | c >> 12));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | c >> 18));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace zd
