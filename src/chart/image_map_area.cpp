/*
 * Writes the pieces of HTML area tags as text and computes the integer polygons that go into them.
 * Geometry functions fill a caller's array and hand back its count and pointer; the polygon writer
 * turns such an array into shape and coords text, then appends the extra attributes and the link.
 * Attribute templates are first split into names and values, each value is then expanded through
 * the caller's callback, and the result is escaped last, on its way to the stream. Nothing is kept
 * between calls, so the functions depend on their arguments alone.
 */
#include "chart/image_map_area.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "core/int_clamp.h"

namespace zd {

namespace {

// A full turn as the hot-spot code has always stored it; a span is cut to
// this, so an arc never has more than 13 points.
constexpr double kFullTurn = 6.28318530717958;
// A twelfth of a turn, so a full circle takes 12 steps and 13 points, the last falling back on the
// first.
constexpr double kArcStep = std::numbers::pi / 6;
// Hot spots reach a little past the drawn edge.
constexpr double kArcEnlarge = 1.035;

// A coordinate moved by an offset, held inside the int32 range.
int32_t moved(int32_t v, int32_t offset) {
  return clampToInt32(static_cast<int64_t>(v) + static_cast<int64_t>(offset));
}

// The count and null tests come first because the scan reads count values. One nonzero value
// anywhere is enough to make a shape.
bool hasShape(int32_t count, const int32_t* coords) {
  if (count < 3 || !coords) return false;
  return std::any_of(coords, coords + count, [](int32_t v) { return v != 0; });
}

bool isNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '-' || c == '_' || c == ':' || c == '.';
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The value is escaped but the name is written as it stands, so callers must pass a name that
// needs no escaping: a literal, or one that passed isNameChar in parseAreaAttributes.
void writeAttribute(qor::ostream& out, const std::string& name, const std::string& value) {
  std::string text = " " + name + "=\"";
  appendHtmlEscaped(text, value);
  text += '"';
  out.puts(text.c_str());
}

void writeAreaTail(qor::ostream& out, const char* urlTemplate, const char* extraAttributes,
                   const AreaTextExpander& expand) {
  for (const AreaAttribute& a : parseAreaAttributes(extraAttributes)) {
    if (!a.hasValue) {
      out.put(' ');
      out.puts(a.name.c_str());
      continue;
    }
    writeAttribute(out, a.name, expand(a.value.c_str(), kAreaAttributeMode));
  }
  if (urlTemplate && *urlTemplate) {
    const std::string url = expand(urlTemplate, kAreaUrlMode);
    // Tested after expansion because a template with text in it can still expand to nothing.
    if (!url.empty()) writeAttribute(out, "href", url);
  }
  out.puts(" />\n");
}

// One point of an arc: (r sin a, -r cos a), each rounded half up.
void arcPoint(int32_t* at, double rx, double ry, double angle) {
  // Both products are rounded before y is negated, so the halves go opposite ways: 2.5 becomes 3
  // in x but -3 in y.
  at[0] = clampToInt32(std::floor(rx * std::sin(angle) + 0.5));
  at[1] = clampToInt32(-std::floor(ry * std::cos(angle) + 0.5));
}

}  // namespace

// Area text

bool writeAreaShape(qor::ostream& out, int32_t count, const int32_t* coords, int32_t offsetX,
                    int32_t offsetY) {
  if (!hasShape(count, coords)) return false;
  char text[96];
  if (count == 4) {
    // Corners may come in any order, so each axis is sorted before the offset is added. At most 69
    // characters result, even with four 11-character numbers, which fits the buffer.
    std::snprintf(text, sizeof text, "shape=\"rect\" coords=\"%d,%d,%d,%d\"",
                  moved(std::min(coords[0], coords[2]), offsetX),
                  moved(std::min(coords[1], coords[3]), offsetY),
                  moved(std::max(coords[0], coords[2]), offsetX),
                  moved(std::max(coords[1], coords[3]), offsetY));
    out.puts(text);
    return true;
  }
  out.puts("shape=\"poly\" coords=\"");
  // The bound on i + 1 keeps the pair inside the array: 7 values give three points and the last
  // value is not read as an x without its y.
  for (int32_t i = 0; i + 1 < count; i += 2) {
    std::snprintf(text, sizeof text, i == 0 ? "%d,%d" : ",%d,%d", moved(coords[i], offsetX),
                  moved(coords[i + 1], offsetY));
    out.puts(text);
  }
  out.put('"');
  return true;
}

// Right and bottom are inclusive: left 10 with width 5 gives 10 to 14. The sums are done in 64
// bits because left and top are.
std::string formatBoxArea(int64_t left, int64_t top, int32_t width, int32_t height) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "shape=\"rect\" coords=\"%lld,%lld,%lld,%lld\"",
                static_cast<long long>(left), static_cast<long long>(top),
                static_cast<long long>(left + width - 1), static_cast<long long>(top + height - 1));
  return buffer;
}

std::string formatAreaShape(int32_t count, const int32_t* coords, int32_t offsetX,
                            int32_t offsetY) {
  qor::ostrstream text(256);
  // A failed stream gives an empty string rather than a cut-off shape.
  if (!writeAreaShape(text, count, coords, offsetX, offsetY) || text.failed()) return {};
  return std::string(text.start(), static_cast<size_t>(text.size()));
}

// Looks at each input byte once and never at its own output, so the '&' of an entity it adds is
// not escaped again. Text that already holds an entity is escaped like any other: "&lt;" becomes
// "&amp;lt;". UTF-8 bytes above ASCII pass through unchanged.
void appendHtmlEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
}

std::vector<AreaAttribute> parseAreaAttributes(const char* text) {
  std::vector<AreaAttribute> out;
  if (!text) return out;
  const std::string_view s = text;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && isSpace(s[i])) ++i;
    if (i >= s.size()) break;
    const size_t nameStart = i;
    while (i < s.size() && !isSpace(s[i]) && s[i] != '=') ++i;
    AreaAttribute a;
    a.name = std::string(s.substr(nameStart, i - nameStart));
    // Looks ahead with j so that blanks around '=' are allowed, while i stays at the end of the
    // name. In "nowrap id = x", the lookahead after nowrap meets 'i', so nowrap stands alone and
    // parsing resumes from i; after id it meets '=' and takes x as the value.
    size_t j = i;
    while (j < s.size() && isSpace(s[j])) ++j;
    if (j < s.size() && s[j] == '=') {
      ++j;
      while (j < s.size() && isSpace(s[j])) ++j;
      a.hasValue = true;
      if (j < s.size() && (s[j] == '"' || s[j] == '\'')) {
        const char quote = s[j++];
        // With no closing quote, find returns npos and the minimum turns it into the end of the
        // text, so the value takes all that is left.
        const size_t end = std::min(s.find(quote, j), s.size());
        a.value = std::string(s.substr(j, end - j));
        i = end < s.size() ? end + 1 : end;
      } else {
        const size_t start = j;
        while (j < s.size() && !isSpace(s[j])) ++j;
        a.value = std::string(s.substr(start, j - start));
        i = j;
      }
    }
    // Checked only after the value has been consumed; otherwise the value of a rejected name would
    // be read as further attributes. An empty name, from a stray '=', is rejected here too.
    const bool named =
        !a.name.empty() && std::all_of(a.name.begin(), a.name.end(), isNameChar);
    if (named) out.push_back(std::move(a));
  }
  return out;
}

void writeImageMapArea(qor::ostream& out, const char* shape, const char* urlTemplate,
                       const char* extraAttributes, const AreaTextExpander& expand) {
  out.puts("<area ");
  out.puts(shape);
  writeAreaTail(out, urlTemplate, extraAttributes, expand);
}

void writeImageMapPolygon(qor::ostream& out, int32_t count, const int32_t* coords, int32_t offsetX,
                          int32_t offsetY, const char* urlTemplate, const char* extraAttributes,
                          const AreaTextExpander& expand) {
  // Must come before the tag is opened: writeAreaShape applies the same test, but by then "<area "
  // would already be in the stream.
  if (!hasShape(count, coords)) return;
  out.puts("<area ");
  writeAreaShape(out, count, coords, offsetX, offsetY);
  writeAreaTail(out, urlTemplate, extraAttributes, expand);
}

// Hot-spot geometry

IntArray arcToPolygon(int32_t* buffer, int32_t capacity, double rx, double ry, double innerRx,
                      double innerRy, double startAngle, double endAngle) {
  if (!buffer || !std::isfinite(startAngle) || !std::isfinite(endAngle)) return {};
  if (endAngle < startAngle) endAngle += kFullTurn;
  if (endAngle == startAngle) return {};
  // More than a full turn would only repeat the outline, and would need more
  // points than the caller's buffer holds.
  double span = endAngle - startAngle;
  if (span > kFullTurn) {
    span = kFullTurn;
    // The end moves with the span, because the point loop limits its angles by endAngle.
    endAngle = startAngle + kFullTurn;
  }

  rx *= kArcEnlarge;
  ry *= kArcEnlarge;
  innerRx *= kArcEnlarge;
  innerRy *= kArcEnlarge;

  // Steps of 30 degrees; a last step shorter than 5 % of one is dropped. An
  // end still below the start (more than a turn backwards) leaves one step.
  const double steps = std::ceil(span / kArcStep - 0.05);
  // For 95 degrees, 3.17 - 0.05 rounds up to 4 steps, the last one short. For 91 degrees, 3.03 -
  // 0.05 rounds up to 3, and the outline stops at 90.
  const int32_t n = steps >= 1 ? static_cast<int32_t>(steps) : 1;
  const bool ring = innerRx > 0 && innerRy > 0;
  // A ring has two arcs of n + 1 points, a sector one arc plus the centre. A quarter turn (n = 3)
  // takes 16 or 10 integers; a full ring (n = 12) takes 52, exactly kArcPolygonCapacity.
  const int32_t count = ring ? 4 * (n + 1) : 2 * (n + 1) + 2;
  if (capacity < count) return {};

  for (int32_t i = 0; i <= n; ++i) {
    // The limit makes a short last step end on the end angle: at 95 degrees the fifth point would
    // otherwise lie at 120.
    const double a = std::min(startAngle + i * kArcStep, endAngle);
    arcPoint(buffer + 2 * i, rx, ry, a);
    // The inner arc runs backwards from the end, so that the outline goes
    // out along the outer arc and back along the inner one.
    if (ring) arcPoint(buffer + count - 2 * (i + 1), innerRx, innerRy, a);
  }
  if (!ring) {
    // The centre as last point closes the sector into a wedge.
    buffer[count - 2] = 0;
    buffer[count - 1] = 0;
  }
  return {count, buffer};
}

IntArray lineToPolygon(int32_t* buffer, int32_t capacity, int32_t x1, int32_t y1, int32_t x2,
                       int32_t y2, int32_t width) {
  if (width <= 0 || !buffer) return {};
  auto at = [](int32_t v, int64_t d) { return clampToInt32(static_cast<int64_t>(v) + d); };

  if (x1 != x2 && y1 != y2) {
    if (capacity < 8) return {};
    const double dx = static_cast<double>(x2) - x1;
    const double dy = static_cast<double>(y2) - y1;
    // Scales the line's perpendicular (-dy, dx) to the length of the width. From (0, 0) to (30,
    // 40) with width 10, k is 0.2 and (px, py) is (-8, 6). The length cannot be 0 here, since both
    // coordinates differ.
    const double k = width / std::sqrt(dx * dx + dy * dy);
    const int32_t px = clampToInt32(std::floor(0.5 - dy * k));
    const int32_t py = clampToInt32(std::floor(dx * k + 0.5));
    // One side gets half the offset and the other the remainder, so an odd offset loses no pixel.
    // In the example both are (-4, 3), giving the corners (-4, 3), (4, -3), (34, 37) and (26, 43).
    const int64_t hx = px / 2;
    const int64_t hy = py / 2;
    const int64_t rx = px - hx;
    const int64_t ry = py - hy;
    const int32_t corners[8] = {at(x1, hx),  at(y1, hy),  at(x1, -rx), at(y1, -ry),
                                at(x2, -rx), at(y2, -ry), at(x2, hx),  at(y2, hy)};
    std::copy(corners, corners + 8, buffer);
    return {8, buffer};
  }

  if (capacity < 4) return {};
  // Width 5 splits into 2 and 3, so a horizontal line at y = 10 covers 8 to 13. Only the direction
  // across the line is widened; a line of no length becomes a square. The corners may be
  // unordered, which writeAreaShape puts right.
  const int64_t h = width / 2;
  const int64_t r = width - h;
  if (y1 == y2 && x1 != x2) {
    buffer[0] = x1;
    buffer[1] = at(y1, -h);
    buffer[2] = x2;
    buffer[3] = at(y2, r);
  } else if (x1 == x2 && y1 != y2) {
    buffer[0] = at(x1, -h);
    buffer[1] = y1;
    buffer[2] = at(x2, r);
    buffer[3] = y2;
  } else {
    buffer[0] = at(x1, -h);
    buffer[1] = at(y1, -h);
    buffer[2] = at(x2, r);
    buffer[3] = at(y2, r);
  }
  return {4, buffer};
}

// An odd last value stays in place and is still included in the returned count.
IntArray swapPointXY(int32_t count, int32_t* coords) {
  if (count < 1 || !coords) return {};
  for (int32_t i = 0; i + 1 < count; i += 2) std::swap(coords[i], coords[i + 1]);
  return {count, coords};
}

// URL and template text

std::string mergeUrlQuery(const char* url, const char* query) {
  if (!url || !*url) return {};
  static constexpr char kQueryParam[] = "{queryParam}";
  if (std::strstr(url, kQueryParam)) {
    // A null query becomes empty text, so the placeholder is removed rather than left in the URL.
    std::string q = query ? query : "";
    std::replace(q.begin(), q.end(), '&', '\x1E');
    return replacePlaceholder(url, kQueryParam, q.c_str());
  }
  // A query of a single blank counts as none here, though the placeholder branch above inserts it.
  if (!query || !*query || std::strcmp(query, " ") == 0) return url;
  std::string merged = url;
  // A query that brings its own '&' or '?' is joined as it is. Otherwise "a?b=1" and "c=2" give
  // "a?b=1&c=2", while "a" gives "a?c=2".
  if (query[0] != '&' && query[0] != '?') merged += std::strchr(url, '?') ? '&' : '?';
  merged += query;
  return merged;
}

std::string replacePlaceholder(const char* text, const char* placeholder, const char* replacement) {
  if (!text) return {};
  if (!placeholder || !*placeholder) return text;
  if (!replacement) replacement = "";
  const size_t keyLen = std::strlen(placeholder);
  std::string result;
  const char* p = text;
  // The search moves through the source text, not the result, so a replacement containing the
  // placeholder cannot make the loop endless.
  for (const char* hit; (hit = std::strstr(p, placeholder)) != nullptr; p = hit + keyLen) {
    result.append(p, static_cast<size_t>(hit - p));
    result += replacement;
  }
  result += p;
  return result;
}

std::string applyDefaultTemplate(const char* userTemplate, const char* defaultTemplate) {
  if (userTemplate && *userTemplate)
    return replacePlaceholder(userTemplate, "{default}", defaultTemplate);
  return defaultTemplate ? defaultTemplate : "";
}

int32_t parseIndexedName(const char* text, const char* prefix) {
  if (!text) return -2;
  if (!prefix) prefix = "";
  const size_t prefixLen = std::strlen(prefix);
  if (std::strncmp(text, prefix, prefixLen) != 0) return -2;
  const char* rest = text + prefixLen;

  // Read as atoi reads (blanks, a sign, digits), but held inside the int32
  // range where atoi's overflow would be undefined.
  const char* p = rest;
  while (*p && std::strchr(" \t\n\v\f\r", *p)) ++p;
  // Blanks and the sign are skipped through p, while rest keeps pointing just behind the prefix
  // for the zero test below.
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  int64_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p)
    value = std::min<int64_t>(value * 10 + (*p - '0'), INT64_C(1) << 32);
  // The running value is capped at 2^32 after each digit, so the next multiplication stays far
  // inside 64 bits; the cap lies beyond int32, so long numbers still end at the int32 limit.
  const int32_t index = clampToInt32(negative ? -value : value);
  // Zero can mean the digit 0 or no number at all, and the first character after the prefix
  // decides: with prefix "field", "field0" gives 0, "field" and "fieldx" give -1.
  if (index == 0) return *rest == '0' ? 0 : -1;
  return index;
}

}  // namespace zd
