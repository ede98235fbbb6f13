// Conversion between UTF-8 and wide text. Wide text is a run of 32-bit
// wchar_t units ending with a 0 unit; characters beyond the 16-bit range are
// held as UTF-16 surrogate pairs, one unit each, as the text layout expects.
#pragma once

#include <cstdint>
#include <string>

namespace zd {

static_assert(sizeof(wchar_t) == 4, "wide text is held in 32-bit units");

// Decodes NUL-terminated UTF-8 (sequences of up to six bytes) into out and
// ends it with a 0 unit. Returns false at the first malformed sequence; out
// then holds the units decoded so far, without an end. out holds one unit per
// byte of the text plus one. A null text is the empty text.
[[nodiscard]] bool utf8ToUcs4(wchar_t* out, const char* text);

// Encodes wide text as NUL-terminated UTF-8 from the low 16 bits of each
// unit; a surrogate pair becomes the four bytes of its character. out holds
// three bytes a unit plus one. Returns out.
char* ucs4ToUtf8(char* out, const wchar_t* text);

// Turns narrow text into wide text: as UTF-8 when it is valid UTF-8, else by
// the current locale's multibyte conversion, else byte by byte. Never fails.
// out holds one unit per byte of the text plus one. Returns out.
wchar_t* toWideString(wchar_t* out, const char* text);

// Appends the UTF-8 form of one character (one to four bytes); the caller
// keeps c at or below 0x10FFFF.
void appendUtf8(std::string& out, uint32_t c);

}  // namespace zd
