// The text side of reading an image map back: attribute lookup in an area
// tag, HTML entity and percent decoding, the split of an href into its query
// pairs, and the reading of coordinate lists and decimal integers. The map's
// text is hostile (a page may hand any text to the handler), so every reader
// here is bounded by the text it is given, saturates its numbers and leaves
// what it cannot read as written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zd {

// The leading decimal integer of a text: blanks, a sign, digits; reading
// stops at the first other character, no digits give 0, and the value
// saturates at the int32 limits.
[[nodiscard]] int32_t readDecimalInt32(std::string_view text);

// The value of the attribute name (matched without regard to ASCII case) in
// the text of a tag. A name matches only where an attribute begins, after a
// blank and outside every attribute value, and directly before '=': so
// 'subtitle' is not "title", nor is "title=" inside a quoted or unquoted
// href. A value in single or double quotes runs to the same quote (or the
// end), any other to the next blank. Empty when there is no such attribute.
[[nodiscard]] std::string_view imageMapAttribute(std::string_view tag, std::string_view name);

// Decodes, in one pass from the left, "&#" with 1 to 7 decimal digits and
// "&#x" with 1 to 6 hexadecimal digits, each ended by ';' and naming a
// character from 1 to 0x10FFFF outside the surrogates, into its UTF-8 bytes,
// and the named &amp; &lt; &gt; &quot; &apos;. Anything else, "&#0;"
// included, stays as written; decoded text is not decoded again.
void decodeHtmlEntities(std::string& text);

// Decodes each '%' followed by two hexadecimal digits into that byte ('%C3%A9'
// gives C3 A9); a '%' without two digits after it stays, and so does "%00",
// which would otherwise cut the value short for every reader of it.
void percentDecode(std::string& text);

// Appends the pairs of an href to a flat key/value list: "path" with the
// text before the first '?' (the whole href when there is none), then each
// non-empty '&' item after it with its key lower-cased and its value
// percent-decoded. The href is entity-decoded first. A key that is already in
// the list (the "path" key included) gets the new value appended to its value
// after the separator 0x1F.
void appendQueryPairs(std::string href, std::vector<std::string>& pairs);

// Appends the values of a coords text to out and returns their number: one
// value per comma-separated field, each a signed decimal integer between
// optional blanks, saturated to 32 bits, an empty field or a lone sign being
// 0. A list of fewer than three fields, or one with any field that is no
// integer ("1e30", "a"), appends nothing and returns 0.
int32_t appendAreaCoords(std::string_view text, std::vector<int32_t>& out);

}  // namespace zd
