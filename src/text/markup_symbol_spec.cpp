#include "text/markup_symbol_spec.h"

#include <cmath>
#include <cstddef>

#include "core/int_clamp.h"
#include "core/number_text.h"

namespace zd {
namespace {

enum class SymbolKind { Fixed, Cross, Polygon, Counted, Arrow };

struct SymbolName {
  const char* name;
  SymbolKind kind;
  int32_t code;  // the kind code; the parameters are added to it
};

constexpr SymbolName kSymbolNames[] = {
    {"square", SymbolKind::Fixed, 1},
    {"diamond", SymbolKind::Fixed, 2},
    {"triangle", SymbolKind::Fixed, 3},
    {"righttriangle", SymbolKind::Fixed, 4},
    {"lefttriangle", SymbolKind::Fixed, 5},
    {"invertedtriangle", SymbolKind::Fixed, 6},
    {"circle", SymbolKind::Fixed, 7},
    {"cross", SymbolKind::Cross, 8},
    {"cross2", SymbolKind::Cross, 9},
    {"polygon", SymbolKind::Polygon, 11},
    {"polyshape", SymbolKind::Polygon, 11},
    {"polygon2", SymbolKind::Counted, 11},
    {"star", SymbolKind::Counted, 13},
    {"glasssphere", SymbolKind::Fixed, 15},
    {"glasssphere2", SymbolKind::Fixed, 16},
    {"solidsphere", SymbolKind::Fixed, 17},
    {"arrow", SymbolKind::Arrow, 18},
};

wchar_t lowerAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; }

// The whole of [begin, end) equals the lower-case ASCII word, ignoring case.
bool sameWord(const wchar_t* begin, const wchar_t* end, const char* word) {
  for (; begin < end; ++begin, ++word)
    if (!*word || lowerAscii(*begin) != static_cast<wchar_t>(*word)) return false;
  return !*word;
}

// [begin, end) starts with the word, ignoring case.
bool startsWithWord(const wchar_t* begin, const wchar_t* end, const char* word) {
  for (; *word; ++begin, ++word)
    if (begin >= end || lowerAscii(*begin) != static_cast<wchar_t>(*word)) return false;
  return true;
}

bool isSeparator(wchar_t c) { return c == L' ' || c == L'\t' || c == L','; }

// A decimal real at the start of [begin, end), read as atof reads it.
double readNumber(const wchar_t* begin, const wchar_t* end) {
  // Longer entries cannot hold more digits that count; the number reader
  // looks at no more than this either.
  constexpr ptrdiff_t kMaxCopy = 1023;
  char copy[kMaxCopy + 1];
  ptrdiff_t n = 0;
  for (; begin < end && n < kMaxCopy; ++begin, ++n)
    copy[n] = *begin > 0 && *begin < 0x80 ? static_cast<char>(*begin) : '?';
  copy[n] = '\0';
  const double v = parseNumber(copy);
  return std::isnan(v) ? 0.0 : v;
}

double clampUnit(double v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// floor(x + 0.5) of a value already limited to a small range.
uint32_t nearestSmall(double v) { return static_cast<uint32_t>(std::floor(v + 0.5)); }

// The count of a star or regular polygon: trunc(p1), 5 without a number,
// limited to 0..100.
uint32_t countParameter(const std::vector<double>& numbers) {
  if (numbers.empty()) return 5;
  const double v = numbers[0];
  if (!(v > 0)) return 0;
  return v >= 100 ? 100u : static_cast<uint32_t>(v);
}

int32_t crossCode(int32_t kind, const std::vector<double>& numbers) {
  // Without a number the cross keeps a flag (bit 23) telling the symbol
  // drawer to choose the arm width itself.
  if (numbers.empty()) return 0x800000 + kind;
  const double p = numbers[0];
  uint32_t w = 0;
  if (p >= 0) w = static_cast<uint32_t>(std::trunc((p < 1 ? p : 1) * 4095 + 0.5));
  return static_cast<int32_t>(static_cast<uint32_t>(kind) + (w << 12));
}

int32_t arrowCode(const std::vector<double>& numbers) {
  const auto number = [&](size_t i, double fallback) {
    return i < numbers.size() ? numbers[i] : fallback;
  };
  double angle = number(0, 0);
  angle = std::isfinite(angle) ? std::fmod(angle, 360.0) : 0.0;
  if (angle < 0) angle += 360;
  const uint32_t code = 18u + (nearestSmall(clampUnit(number(3, 0.5)) * 50) << 8) +
                        (nearestSmall(clampUnit(number(2, 0.5)) * 50) << 14) +
                        (nearestSmall(clampUnit(number(1, 1.0)) * 50) << 20) +
                        (nearestSmall(clampUnit(angle / 360) * 60) << 26);
  // The angle step reaches the top bit: the code is the bit pattern.
  return static_cast<int32_t>(code);
}

}  // namespace

int32_t roundSymbolNumber(double value) { return roundToInt32(value); }

bool parseMarkupSymbolSpec(const wchar_t* text, MarkupSymbolSpec& spec) {
  const wchar_t* p = text ? text : L"";
  while (*p == L' ' || *p == L'\t') ++p;
  const wchar_t* nameEnd = p;
  while (*nameEnd && *nameEnd != L' ' && *nameEnd != L'\t' && *nameEnd != L'(') ++nameEnd;

  const SymbolName* found = nullptr;
  for (const SymbolName& s : kSymbolNames)
    if (sameWord(p, nameEnd, s.name)) {
      found = &s;
      break;
    }
  if (!found) return false;

  // The list starts after the first '(', or failing that the first space,
  // or failing that the first tab.
  const wchar_t* list = nullptr;
  for (const wchar_t opener : {L'(', L' ', L'\t'}) {
    for (const wchar_t* q = p; *q; ++q)
      if (*q == opener) {
        list = q + 1;
        break;
      }
    if (list) break;
  }

  spec.numbers.clear();
  if (list) {
    const wchar_t* q = list;
    while (*q && *q != L')') {
      if (isSeparator(*q)) {
        ++q;
        continue;
      }
      const wchar_t* entryEnd = q;
      while (*entryEnd && *entryEnd != L')' && !isSeparator(*entryEnd)) ++entryEnd;
      spec.numbers.push_back(startsWithWord(q, entryEnd, "newshape") ? kNewShapeMarker
                                                                      : readNumber(q, entryEnd));
      q = entryEnd;
    }
  }

  const uint32_t kind = static_cast<uint32_t>(found->code);
  switch (found->kind) {
    case SymbolKind::Fixed:
      spec.shapeCode = found->code;
      break;
    case SymbolKind::Cross:
      spec.shapeCode = crossCode(found->code, spec.numbers);
      break;
    case SymbolKind::Polygon:
      if (spec.numbers.size() > 2) {
        spec.shapeCode = kShapeCustomPolygon;
        break;
      }
      [[fallthrough]];
    case SymbolKind::Counted:
      spec.shapeCode = static_cast<int32_t>(kind + (countParameter(spec.numbers) << 12));
      break;
    case SymbolKind::Arrow:
      spec.shapeCode = arrowCode(spec.numbers);
      break;
  }
  return true;
}

}  // namespace zd
