/*
 * Reads the pieces of an image map tag: finds an attribute's value, decodes entities and percent
 * escapes, and turns an href into key/value pairs and a coords text into integers. The small
 * helpers work on a view and a position, and scanning stops at the end of the view, so no
 * terminating NUL is needed. imageMapAttribute returns a view into the tag it was given, which
 * must outlive the result. appendQueryPairs and appendAreaCoords add to lists that may already
 * hold entries.
 */
#include "interact/image_map_handler_text.h"

#include <algorithm>
#include <unordered_map>

#include "core/utf8.h"

namespace zd {

namespace {

constexpr char kJoinSeparator = '\x1F';

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a hexadecimal digit, or -1.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  return true;
}

// A sign and digits from p, saturated; p ends after them.
int64_t readSignedDigits(std::string_view text, size_t& p) {
  bool negative = false;
  // The sign is consumed even when no digit follows, so a lone "-" reads as 0 with p behind it.
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
  int64_t value = 0;
  // Capping the value at 2^32 after each digit keeps value * 10 + 9 far inside 64 bits however
  // many digits follow. The cap still lies outside the int32 range, so saturated turns it into
  // INT32_MAX, or INT32_MIN after a minus sign.
  for (; p < text.size() && isDigit(text[p]); ++p)
    value = std::min<int64_t>(value * 10 + (text[p] - '0'), int64_t{1} << 32);
  return negative ? -value : value;
}

int32_t saturated(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The end of the attribute value that begins at p: after its closing quote,
// or at the next blank when it is not quoted.
size_t valueEnd(std::string_view tag, size_t p) {
  if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
    const size_t close = tag.find(tag[p], p + 1);
    return close == std::string_view::npos ? tag.size() : close + 1;
  }
  while (p < tag.size() && !isBlank(tag[p])) ++p;
  return p;
}

// The character of a numeric entity whose text (between "&#" and ';') is
// digits, or 0 when it names none the decoder takes.
uint32_t numericEntity(std::string_view body) {
  const bool hex = !body.empty() && (body[0] == 'x' || body[0] == 'X');
  if (hex) body.remove_prefix(1);
  // The length limit comes before the loop so that c cannot overflow: 7 decimal digits reach
  // 9999999 and 6 hexadecimal ones 0xFFFFFF.
  if (body.empty() || body.size() > (hex ? 6u : 7u)) return 0;
  uint32_t c = 0;
  for (const char k : body) {
    const int d = hex ? hexDigit(k) : (isDigit(k) ? k - '0' : -1);
    if (d < 0) return 0;
    c = c * (hex ? 16 : 10) + static_cast<uint32_t>(d);
  }
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return c;
}

// Decodes the entity at text[i] ('&') into out and returns its length, or 0
// when nothing there is decoded.
size_t decodeEntityAt(std::string_view text, size_t i, std::string& out) {
  static constexpr struct {
    std::string_view name;
    char character;
  } kNamed[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  const std::string_view rest = text.substr(i);
  if (rest.size() > 1 && rest[1] == '#') {
    // At most "&#x" and 7 characters before the ';'.
    const size_t semicolon = rest.substr(0, 11).find(';');
    if (semicolon == std::string_view::npos) return 0;
    // The body starts after "&#". In "&#65;" the semicolon is at 4, so the body is the 2
    // characters "65" and the length returned is 5.
    const uint32_t c = numericEntity(rest.substr(2, semicolon - 2));
    if (c == 0) return 0;
    appendUtf8(out, c);
    return semicolon + 1;
  }
  // The names include their ';' and are compared with case, so "&amp" and "&AMP;" are left as
  // written.
  for (const auto& e : kNamed) {
    if (rest.starts_with(e.name)) {
      out += e.character;
      return e.name.size();
    }
  }
  return 0;
}

}  // namespace

int32_t readDecimalInt32(std::string_view text) {
  size_t p = 0;
  while (p < text.size() && isBlank(text[p])) ++p;
  return saturated(readSignedDigits(text, p));
}

std::string_view imageMapAttribute(std::string_view tag, std::string_view name) {
  const size_t n = tag.size();
  const size_t len = name.size();
  if (len == 0 || n <= len) return {};
  size_t i = 0;
  while (i < n) {
    if (tag[i] == '=') {
      // Skip the value, so that nothing inside it is taken for an attribute.
      i = valueEnd(tag, i + 1);
      continue;
    }
    if (i > 0 && isBlank(tag[i - 1]) && i + len < n && tag[i + len] == '=' &&
        equalsIgnoreCase(tag.substr(i, len), name)) {
      const size_t start = i + len + 1;
      const size_t end = valueEnd(tag, start);
      if (start < n && (tag[start] == '"' || tag[start] == '\'')) {
        // The first test keeps a lone opening quote at the end of the tag from being taken for its
        // own closing quote. For "ab" in quotes with start 10, end is 14 and the length is 14 - 10
        // - 1 - 1 = 2.
        const bool closed = end > start + 1 && tag[end - 1] == tag[start];
        return tag.substr(start + 1, end - start - 1 - (closed ? 1 : 0));
      }
      return tag.substr(start, end - start);
    }
    ++i;
  }
  return {};
}

void decodeHtmlEntities(std::string& text) {
  if (text.find('&') == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '&') {
      // The scan continues behind the entity in the source, not in the output, so "&amp;lt;"
      // becomes "&lt;" and stops there.
      const size_t used = decodeEntityAt(text, i, out);
      if (used > 0) {
        i += used;
        continue;
      }
    }
    out += text[i++];
  }
  text = std::move(out);
}

void percentDecode(std::string& text) {
  if (text.find('%') == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
        hexDigit(text[i + 2]) >= 0) {
      const int byte = hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]);
      if (byte != 0) {
        out += static_cast<char>(byte);
        // Together with the loop's own step this passes all three characters of the escape.
        // "%2541" therefore gives "%41", not "A".
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  text = std::move(out);
}

void appendQueryPairs(std::string href, std::vector<std::string>& pairs) {
  // Entities must be decoded before the split, because an href in HTML writes its separators as
  // "&amp;"; otherwise the next key would begin with "amp;".
  decodeHtmlEntities(href);
  // Where each key already stands, so that a long query joins repeated keys
  // without a search of the list per item.
  std::unordered_map<std::string, size_t> keyAt;
  for (size_t k = 0; k + 1 < pairs.size(); k += 2) keyAt.emplace(pairs[k], k);
  auto add = [&](std::string key, std::string value) {
    // pairs.size() is where a new key is about to be stored, so the map and the list stay in step.
    // For a known key the stored place is kept, and "a=1&a=2" ends as one pair whose value is 1,
    // the separator and 2.
    const auto [it, fresh] = keyAt.emplace(key, pairs.size());
    if (!fresh) {
      std::string& v = pairs[it->second + 1];
      v += kJoinSeparator;
      v += value;
      return;
    }
    pairs.push_back(std::move(key));
    pairs.push_back(std::move(value));
  };
  const size_t question = href.find('?');
  add("path", href.substr(0, question));
  if (question == std::string::npos) return;
  size_t p = question + 1;
  // A trailing '&' leaves p equal to the size; that last empty item is skipped and p then passes
  // the end.
  while (p <= href.size()) {
    size_t end = href.find('&', p);
    if (end == std::string::npos) end = href.size();
    if (end > p) {
      const std::string_view item(href.data() + p, end - p);
      const size_t eq = item.find('=');
      // An item without '=' becomes a key with an empty value, since substr with npos takes the
      // whole item.
      std::string key(item.substr(0, eq));
      std::transform(key.begin(), key.end(), key.begin(), lowerAscii);
      std::string value = eq == std::string_view::npos ? std::string() : std::string(item.substr(eq + 1));
      // Percent decoding follows the split, so an escaped '&' or '=' stays part of the value:
      // "a=x%26y" gives "x&y".
      percentDecode(value);
      add(std::move(key), std::move(value));
    }
    p = end + 1;
  }
}

int32_t appendAreaCoords(std::string_view text, std::vector<int32_t>& out) {
  if (std::count(text.begin(), text.end(), ',') < 2) return 0;
  const size_t first = out.size();
  size_t p = 0;
  while (true) {
    while (p < text.size() && isBlank(text[p])) ++p;
    const int64_t v = readSignedDigits(text, p);
    while (p < text.size() && isBlank(text[p])) ++p;
    if (p < text.size() && text[p] != ',') {
      // Dropping the values already read keeps the list all or nothing, and those of earlier areas
      // before first stay untouched.
      out.resize(first);
      return 0;
    }
    out.push_back(saturated(v));
    // The end is tested after the push, so a trailing comma adds a field: "0,0,10," gives 0, 0,
    // 10, 0.
    if (p >= text.size()) break;
    ++p;  // the comma
  }
  return static_cast<int32_t>(std::min<size_t>(out.size() - first, INT32_MAX));
}

}  // namespace zd
