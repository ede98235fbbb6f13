// Locale-independent number text. Numbers in generated text always carry '.'
// as the decimal point, and numbers read from text are written with '.',
// whatever locale the host process has set.
#pragma once

#include <cstddef>

namespace zd {

// Repairs, in place, a number printed with the C library's formatted output
// in the current locale: every occurrence of the locale's decimal separator
// becomes '.'. Returns text; a null text is returned as it is.
char* fixDecimalPoint(char* text);

// Reads a number written with '.' as the decimal point, as atof does (a
// leading decimal number with an optional exponent, the rest ignored; 0 when
// the text does not begin with a number, and for a null text). Texts longer
// than 1023 bytes are read from their first 1023 bytes when the locale's
// separator is not '.'.
[[nodiscard]] double parseNumber(const char* text);

namespace detail {

// The two rewrites behind the functions above, with the separator given, so
// that they can be checked whatever locales the machine has. The separator is
// a non-empty text (some locales use a multi-byte decimal point).

// Replaces every occurrence of separator in text by '.', in place.
char* replaceSeparator(char* text, const char* separator);

// Copies text to out (capacity bytes, at least 1) with every '.' replaced by
// separator, cut off where the next piece would not leave room for the NUL.
void localiseNumber(char* out, size_t capacity, const char* text, const char* separator);

}  // namespace detail

}  // namespace zd
