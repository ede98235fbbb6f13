// Block and image tag attributes, alignment words, and the readers of the
// numbers that markup values hold. Values come from users' texts, so every
// number is read without overflow and clamped before it sizes anything.
#include "text/block_attributes.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "core/int_clamp.h"

namespace zd {

namespace {

// Sizes a block or image may ask for, in pixels: far beyond any real chart,
// small enough that the layout's sums and the rotated sub-area of a block
// stay in range.
constexpr int32_t kMaxBlockSize = 4096;
constexpr double kMaxLineSpacing = 100;

bool isWhite(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
}
bool isBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

wchar_t lowerAscii(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c; }

int digitValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return static_cast<int>(c - L'0');
  if (c >= L'a' && c <= L'z') return static_cast<int>(c - L'a') + 10;
  if (c >= L'A' && c <= L'Z') return static_cast<int>(c - L'A') + 10;
  return 99;
}

// Digits of the base from s on, accumulated up to the cap (then held there).
uint64_t readDigits(const wchar_t*& s, const wchar_t* end, int base, uint64_t cap) {
  uint64_t v = 0;
  for (; s < end; ++s) {
    int d = digitValue(*s);
    if (d >= base) break;
    v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
    if (v > cap) v = cap;
  }
  return v;
}

bool nameIs(const wchar_t* name, const char* word) {
  for (; *word; ++name, ++word) {
    if (lowerAscii(*name) != static_cast<wchar_t>(*word)) return false;
  }
  return *name == 0;
}

size_t length(const wchar_t* s) {
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

wchar_t* findChar(wchar_t* s, wchar_t c) {
  for (; *s; ++s) {
    if (*s == c) return s;
  }
  return nullptr;
}

int32_t readInt(const wchar_t* v) { return readMarkupInt(v, v + length(v), 10); }
// Negative sizes stay as read: -1 and below mean none.
int32_t readSize(const wchar_t* v) {
  int32_t n = readInt(v);
  return n > kMaxBlockSize ? kMaxBlockSize : n;
}

// Up to four reals separated by blanks; returns how many were read.
int readReals(const wchar_t* v, double (&out)[4]) {
  const wchar_t* end = v + length(v);
  int n = 0;
  while (n < 4) {
    double x = 0;
    const wchar_t* after = scanMarkupReal(v, end, x);
    if (after == v) break;
    out[n++] = x;
    v = after;
  }
  return n;
}

int32_t roundedSide(double x) {
  return clampToRange(std::floor(x + 0.5), -kMaxBlockSize, kMaxBlockSize);
}

}  // namespace

uint32_t readMarkupHex(const wchar_t* s, const wchar_t* end) {
  while (s < end && isWhite(*s)) ++s;
  bool negative = false;
  if (s < end && (*s == L'+' || *s == L'-')) negative = *s++ == L'-';
  if (end - s >= 3 && s[0] == L'0' && (s[1] == L'x' || s[1] == L'X') && digitValue(s[2]) < 16) {
    s += 2;
  }
  uint64_t v = readDigits(s, end, 16, 0xFFFFFFFFu);
  auto u = static_cast<uint32_t>(v);
  return negative ? 0u - u : u;
}

int32_t readMarkupInt(const wchar_t* s, const wchar_t* end, int base) {
  while (s < end && isWhite(*s)) ++s;
  bool negative = false;
  if (s < end && (*s == L'+' || *s == L'-')) negative = *s++ == L'-';
  if (base == 0) {
    base = 10;
    if (s < end && *s == L'0') {
      base = 8;
      if (end - s >= 3 && (s[1] == L'x' || s[1] == L'X') && digitValue(s[2]) < 16) {
        base = 16;
        s += 2;
      }
    }
  }
  // The cap keeps the magnitude just beyond the int32 range, so the sign can
  // be applied in 64 bits and the result saturated.
  auto v = static_cast<int64_t>(readDigits(s, end, base, uint64_t{1} << 32));
  if (negative) v = -v;
  return clampToInt32(v);
}

const wchar_t* scanMarkupReal(const wchar_t* s, const wchar_t* end, double& value) {
  value = 0;
  const wchar_t* start = s;
  while (s < end && isWhite(*s)) ++s;
  // The characters a number may be written with, narrowed for from_chars,
  // which reads the same in every locale.
  std::string narrow;
  bool negative = false;
  if (s < end && (*s == L'+' || *s == L'-')) {
    negative = *s == L'-';
    ++s;
  }
  const wchar_t* digits = s;
  for (const wchar_t* q = s; q < end; ++q) {
    wchar_t c = *q;
    bool allowed = (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'z') ||
                   (c >= L'A' && c <= L'Z') || c == L'.' || c == L'+' || c == L'-' ||
                   c == L'(' || c == L')' || c == L'_';
    if (!allowed) break;
    narrow.push_back(static_cast<char>(c));
  }
  if (narrow.empty() || narrow[0] == '+' || narrow[0] == '-') return start;
  double v = 0;
  auto [ptr, ec] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), v);
  if (ptr == narrow.data()) return start;
  if (ec == std::errc::result_out_of_range) {
    // Too large or too small for a double: the sign of the exponent says which.
    size_t e = narrow.find_first_of("eE");
    bool tiny = e != std::string::npos && e + 1 < narrow.size() && narrow[e + 1] == '-' &&
                e < static_cast<size_t>(ptr - narrow.data());
    v = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  }
  value = negative ? -v : v;
  return digits + (ptr - narrow.data());
}

double readMarkupReal(const wchar_t* s, const wchar_t* end) {
  double v = 0;
  scanMarkupReal(s, end, v);
  return v;
}

void BlockAttributes::reset() {
  valign = 0;
  halign = 5;
  width = -1;
  height = -1;
  maxWidth = -1;
  maxLines = -1;
  angle = 0;
  bgColor = 0xFF000000u;
  edgeColor = 0xFFFFFFFFu;
  raisedEffect = 0;
  for (int i = 0; i < 4; ++i) cornerRadius[i] = margin[i] = 0;
  lineSpacing = 1.0;
  imageSource = nullptr;
  rtl = 0;
}

int32_t parseAlignment(const wchar_t* value) {
  static constexpr struct {
    const char* word;
    int32_t code;
  } kWords[] = {{"top", 1},       {"bottom", 2},    {"center", 3},
                {"middle", 3},    {"abscenter", 4}, {"absmiddle", 4},
                {"baseline", 0},  {"left", 5},      {"right", 6}};
  if (!value) return 0;
  for (const auto& w : kWords) {
    size_t i = 0;
    while (w.word[i] && lowerAscii(value[i]) == static_cast<wchar_t>(w.word[i])) ++i;
    if (!w.word[i]) return w.code;
  }
  return 0;
}

void parseBlockAttributes(BlockAttributes& a, wchar_t* tagText, wchar_t* tagEnd) {
  a.reset();
  if (tagEnd) tagEnd[-2] = 0;
  wchar_t* item = tagText;
  while (item) {
    wchar_t* comma = findChar(item, L',');
    if (comma) *comma = 0;
    wchar_t* resume = comma ? comma + 1 : nullptr;
    wchar_t* value = findChar(item, L'=');
    if (value) {
      *value++ = 0;
    } else {
      value = item + length(item);
    }
    wchar_t* name = item;
    while (isBlank(*name)) ++name;
    for (size_t n = length(name); n > 0 && isBlank(name[n - 1]); --n) name[n - 1] = 0;

    if (nameIs(name, "halign")) {
      a.halign = parseAlignment(value);
    } else if (nameIs(name, "valign")) {
      a.valign = parseAlignment(value);
    } else if (nameIs(name, "angle")) {
      double v = readMarkupReal(value, value + length(value));
      a.angle = std::isfinite(v) ? v : 0;
    } else if (nameIs(name, "linespacing")) {
      double v = readMarkupReal(value, value + length(value));
      a.lineSpacing = std::isnan(v) ? 1.0 : std::fmin(std::fmax(v, 0.0), kMaxLineSpacing);
    } else if (nameIs(name, "img")) {
      a.imageSource = value;
      wchar_t* open = findChar(value, L'(');
      bool symbol = value[0] == L'@' && value[1] != L'@' && value[1] != L'/';
      if (symbol && open) {
        wchar_t* close = findChar(open, L')');
        if (close) {
          *close = 0;
        } else if (comma) {
          // The parameter list holds commas: it runs on to the next ')'.
          *comma = L',';
          close = findChar(comma, L')');
          if (close) {
            *close = 0;
            wchar_t* after = findChar(close + 1, L',');
            resume = after ? after + 1 : nullptr;
          } else {
            resume = nullptr;
          }
        }
      }
    } else if (nameIs(name, "width")) {
      a.width = readSize(value);
    } else if (nameIs(name, "height")) {
      a.height = readSize(value);
    } else if (nameIs(name, "size")) {
      a.width = a.height = readSize(value);
    } else if (nameIs(name, "maxwidth")) {
      a.maxWidth = readSize(value);
    } else if (nameIs(name, "truncate")) {
      a.maxLines = readInt(value);
    } else if (nameIs(name, "bgcolor") || nameIs(name, "color")) {
      a.bgColor = readMarkupHex(value, value + length(value));
    } else if (nameIs(name, "edgecolor")) {
      a.edgeColor = readMarkupHex(value, value + length(value));
    } else if (nameIs(name, "margin")) {
      double v[4] = {0, 0, 0, 0};
      int n = readReals(value, v);
      // Written left, right, top, bottom; stored top, bottom, left, right.
      double left = v[0], right = v[1], top = v[2], bottom = v[3];
      if (n == 1) right = top = bottom = left;
      a.margin[0] = roundedSide(top);
      a.margin[1] = roundedSide(bottom);
      a.margin[2] = roundedSide(left);
      a.margin[3] = roundedSide(right);
    } else if (nameIs(name, "roundedcorners")) {
      double v[4] = {0, 0, 0, 0};
      int n = readReals(value, v);
      for (int i = 0; i < 4; ++i) a.cornerRadius[i] = roundedSide(n == 4 ? v[i] : v[0]);
    } else if (nameIs(name, "raisedeffect")) {
      a.raisedEffect = readInt(value);
    } else if (nameIs(name, "rtl")) {
      int32_t v = readInt(value);
      a.rtl = v == 0 ? 1 : (v > 0 ? 2 : 0);
    }
    item = resume;
  }
  if (a.maxWidth == -1) a.maxWidth = a.width;
}

}  // namespace zd
