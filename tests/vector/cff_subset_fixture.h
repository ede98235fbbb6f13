// Small CFF tables made by hand for the subset tests and the fuzz seeds: a
// name-keyed font (Private DICT with local subroutines, an Encoding and a
// format 0 charset) and a CID-keyed one (two Font DICTs, a format 3
// FDSelect). The writer here is deliberately plain and separate from the
// library's: its INDEX offSize is chosen by the caller and its DICT
// operands use the short forms, so that a subset written by the library
// cannot match the source by sharing a mistake with it. Options damage one
// structure at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zd::test {

using CffBytes = std::vector<uint8_t>;

inline void cffFixturePut(CffBytes& out, uint32_t v, int bytes) {
  for (int i = bytes; i-- > 0;) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// An INDEX with the given offSize (0 and 5 allowed, to damage it).
inline CffBytes cffFixtureIndex(const std::vector<CffBytes>& elements, int offSize = 1) {
  CffBytes out;
  cffFixturePut(out, static_cast<uint32_t>(elements.size()), 2);
  if (elements.empty()) return out;
  out.push_back(static_cast<uint8_t>(offSize));
  const int width = offSize < 1 ? 1 : offSize > 4 ? 4 : offSize;
  uint32_t offset = 1;
  cffFixturePut(out, offset, width);
  for (const CffBytes& e : elements) {
    offset += static_cast<uint32_t>(e.size());
    cffFixturePut(out, offset, width);
  }
  for (const CffBytes& e : elements) out.insert(out.end(), e.begin(), e.end());
  return out;
}

// DICT operand forms.
inline CffBytes cffShort(int32_t v) {
  if (v >= -107 && v <= 107) return {static_cast<uint8_t>(v + 139)};
  if (v >= 108 && v <= 1131) return {static_cast<uint8_t>((v - 108) / 256 + 247), static_cast<uint8_t>((v - 108) % 256)};
  if (v <= -108 && v >= -1131) {
    return {static_cast<uint8_t>((-v - 108) / 256 + 251), static_cast<uint8_t>((-v - 108) % 256)};
  }
  return {28, static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}
inline CffBytes cffLong(int32_t v) {
  CffBytes out{29};
  cffFixturePut(out, static_cast<uint32_t>(v), 4);
  return out;
}
// A non-negative integer as a real of five digits (four bytes in all).
inline CffBytes cffReal5(uint32_t v) {
  const uint32_t d[5] = {v / 10000 % 10, v / 1000 % 10, v / 100 % 10, v / 10 % 10, v % 10};
  return {30, static_cast<uint8_t>(d[0] << 4 | d[1]), static_cast<uint8_t>(d[2] << 4 | d[3]),
          static_cast<uint8_t>(d[4] << 4 | 0xF)};
}
inline CffBytes cffOp(int op) {
  if (op >= 3072) return {12, static_cast<uint8_t>(op - 3072)};
  return {static_cast<uint8_t>(op)};
}
inline void cffAppend(CffBytes& out, const CffBytes& more) { out.insert(out.end(), more.begin(), more.end()); }

inline CffBytes cffText(const std::string& s) { return {s.begin(), s.end()}; }

// Glyph k's charstring: a width, a box of its own size, and for glyph 3 a
// call of local subroutine 0 (which draws one more line).
inline CffBytes cffFixtureGlyph(int k, bool callsSubr) {
  CffBytes cs;
  cffAppend(cs, cffShort(100 + k));                        // width (nominalWidthX 0)
  cffAppend(cs, cffShort(10 * k)), cffAppend(cs, cffShort(0)), cs.push_back(21);  // rmoveto
  cffAppend(cs, cffShort(50 + k)), cffAppend(cs, cffShort(0)), cs.push_back(5);   // rlineto
  cffAppend(cs, cffShort(0)), cffAppend(cs, cffShort(60 + k)), cs.push_back(5);
  if (callsSubr) cffAppend(cs, cffShort(-107)), cs.push_back(10);                // callsubr 0
  cs.push_back(14);
  return cs;
}
inline CffBytes cffFixtureSubr() { return {139, static_cast<uint8_t>(139 + 40), 5, 11}; }

struct CffFixtureOptions {
  int glyphs = 5;
  bool cidKeyed = false;
  bool charset = true;
  bool charStrings = true;
  bool realCharStringsOffset = false;  // the CharStrings offset as a real
  int charStringsOffSize = 1;
  bool descendingCharStrings = false;  // swap two offsets of CharStrings
  CffBytes topPrefix;                  // bytes put before the Top DICT's own
  CffBytes privateSuffix;              // bytes put after the Private DICT's own
  std::optional<int32_t> subrs;        // the Subrs operand (default: right)
  std::optional<int32_t> privateOffset;
  std::optional<int32_t> fdSelectOffset;
};

struct CffFixture {
  CffBytes bytes;
  std::vector<CffBytes> charStrings;
  CffBytes subrs;  // the source Local Subr INDEX (the one with the subroutine)
};

// The table, laid out as header, Name, Top DICT, String and Global Subr
// INDEX, charset, CharStrings, then (name-keyed) Private and Subrs, or
// (CID-keyed) FDSelect, two Private DICTs, Subrs and FDArray.
inline CffFixture makeCffFixture(const CffFixtureOptions& o = {}) {
  CffFixture f;
  for (int k = 0; k < o.glyphs; ++k) f.charStrings.push_back(cffFixtureGlyph(k, k == 3));
  f.subrs = cffFixtureIndex({cffFixtureSubr()});

  const CffBytes names = cffFixtureIndex({cffText("FixtureSans")});
  const CffBytes strings = o.cidKeyed ? cffFixtureIndex({cffText("Adobe"), cffText("Identity"), cffText("g1")})
                                      : cffFixtureIndex({cffText("FixtureSans-Regular")});
  const CffBytes gsubrs = cffFixtureIndex({});
  CffBytes charset{0};  // format 0, glyph k has string id (or CID) k + 1
  for (int k = 1; k < o.glyphs; ++k) cffFixturePut(charset, static_cast<uint32_t>(k + 1), 2);
  CffBytes charStringsIndex = cffFixtureIndex(f.charStrings, o.charStringsOffSize);
  if (o.descendingCharStrings && o.glyphs >= 3) std::swap(charStringsIndex[4], charStringsIndex[5]);

  // Private DICTs: defaultWidthX, nominalWidthX, a real BlueScale, Subrs.
  auto privateDict = [&](bool withSubrs, int32_t subrsValue) {
    CffBytes p;
    cffAppend(p, cffShort(500)), p.push_back(20);
    cffAppend(p, cffShort(0)), p.push_back(21);
    p.insert(p.end(), {30, 0x0A, 0x03, 0x96, 0x25, 0xFF}), cffAppend(p, cffOp(3072 + 9));
    if (withSubrs) cffAppend(p, cffLong(subrsValue)), p.push_back(19);
    cffAppend(p, o.privateSuffix);
    return p;
  };
  const size_t privateLength = privateDict(true, 0).size();

  // The Top DICT with five-byte offsets, so its length does not depend on
  // their values.
  auto topDict = [&](uint32_t charsetAt, uint32_t charStringsAt, uint32_t privateAt, uint32_t fdSelectAt,
                     uint32_t fdArrayAt) {
    CffBytes t = o.topPrefix;
    if (o.cidKeyed) {
      cffAppend(t, cffShort(391)), cffAppend(t, cffShort(392)), cffAppend(t, cffShort(0)), cffAppend(t, cffOp(3102));
      cffAppend(t, cffShort(o.glyphs)), cffAppend(t, cffOp(3072 + 34));
    }
    cffAppend(t, cffShort(0)), cffAppend(t, cffShort(-200)), cffAppend(t, cffShort(1000)), cffAppend(t, cffShort(900));
    t.push_back(5);  // FontBBox
    if (!o.cidKeyed) cffAppend(t, cffLong(static_cast<int32_t>(charsetAt))), t.push_back(16);  // Encoding
    if (o.charset) cffAppend(t, cffLong(static_cast<int32_t>(charsetAt))), t.push_back(15);
    if (o.charStrings) {
      cffAppend(t, o.realCharStringsOffset ? cffReal5(charStringsAt) : cffLong(static_cast<int32_t>(charStringsAt)));
      t.push_back(17);
    }
    if (o.cidKeyed) {
      cffAppend(t, cffLong(static_cast<int32_t>(fdArrayAt))), cffAppend(t, cffOp(3072 + 36));
      cffAppend(t, cffLong(static_cast<int32_t>(fdSelectAt))), cffAppend(t, cffOp(3072 + 37));
    } else {
      cffAppend(t, cffLong(static_cast<int32_t>(privateLength)));
      cffAppend(t, cffLong(static_cast<int32_t>(privateAt))), t.push_back(18);
    }
    return t;
  };
  const size_t topLength = cffFixtureIndex({topDict(0, 0, 0, 0, 0)}).size();

  const uint32_t charsetAt = static_cast<uint32_t>(4 + names.size() + topLength + strings.size() + gsubrs.size());
  const uint32_t charStringsAt = charsetAt + static_cast<uint32_t>(charset.size());
  const uint32_t afterCharStrings = charStringsAt + static_cast<uint32_t>(charStringsIndex.size());

  CffBytes tail;
  uint32_t privateAt = 0, fdSelectAt = 0, fdArrayAt = 0;
  if (!o.cidKeyed) {
    privateAt = afterCharStrings;
    cffAppend(tail, privateDict(true, o.subrs.value_or(static_cast<int32_t>(privateLength))));
    cffAppend(tail, f.subrs);
  } else {
    // FDSelect format 3: glyphs 0-2 in Font DICT 0, the rest in 1.
    fdSelectAt = afterCharStrings;
    CffBytes fdSelect{3, 0, 2, 0, 0, 0, 0, 3, 1};
    cffFixturePut(fdSelect, static_cast<uint32_t>(o.glyphs), 2);
    cffAppend(tail, fdSelect);
    const uint32_t private0At = fdSelectAt + static_cast<uint32_t>(fdSelect.size());
    const CffBytes private0 = privateDict(false, 0);
    const uint32_t private1At = private0At + static_cast<uint32_t>(private0.size());
    const CffBytes private1 = privateDict(true, o.subrs.value_or(static_cast<int32_t>(privateLength)));
    cffAppend(tail, private0), cffAppend(tail, private1), cffAppend(tail, f.subrs);
    fdArrayAt = private1At + static_cast<uint32_t>(private1.size() + f.subrs.size());
    auto fontDict = [&](int name, size_t length, uint32_t at) {
      CffBytes d;
      cffAppend(d, cffShort(name)), cffAppend(d, cffOp(3072 + 38));
      cffAppend(d, cffShort(static_cast<int32_t>(length))), cffAppend(d, cffShort(static_cast<int32_t>(at)));
      d.push_back(18);
      return d;
    };
    cffAppend(tail, cffFixtureIndex({fontDict(393, private0.size(), private0At),
                                     fontDict(393, private1.size(), private1At)}));
  }
  if (o.privateOffset) privateAt = static_cast<uint32_t>(*o.privateOffset);
  if (o.fdSelectOffset) fdSelectAt = static_cast<uint32_t>(*o.fdSelectOffset);

  f.bytes = {1, 0, 4, 4};
  cffAppend(f.bytes, names);
  cffAppend(f.bytes, cffFixtureIndex({topDict(charsetAt, charStringsAt, privateAt, fdSelectAt, fdArrayAt)}));
  cffAppend(f.bytes, strings);
  cffAppend(f.bytes, gsubrs);
  cffAppend(f.bytes, charset);
  cffAppend(f.bytes, charStringsIndex);
  cffAppend(f.bytes, tail);
  return f;
}

}  // namespace zd::test
