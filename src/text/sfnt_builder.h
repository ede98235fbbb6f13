// Assembles an sfnt (TrueType / OpenType) file from separate tables, as a
// font that the operating system gives only as tables must be to be opened
// by FreeType and embedded by the PDF device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zd {

inline constexpr uint32_t sfntTag(char a, char b, char c, char d) {
  return static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8 | static_cast<uint32_t>(static_cast<uint8_t>(d));
}

// The tables taken from an operating-system font, in the order they are
// written (not sorted by tag).
inline constexpr uint32_t kOSFontTableTags[12] = {
    sfntTag('h', 'e', 'a', 'd'), sfntTag('n', 'a', 'm', 'e'), sfntTag('h', 'h', 'e', 'a'),
    sfntTag('m', 'a', 'x', 'p'), sfntTag('c', 'v', 't', ' '), sfntTag('p', 'r', 'e', 'p'),
    sfntTag('h', 'm', 't', 'x'), sfntTag('f', 'p', 'g', 'm'), sfntTag('g', 'l', 'y', 'f'),
    sfntTag('l', 'o', 'c', 'a'), sfntTag('c', 'm', 'a', 'p'), sfntTag('C', 'F', 'F', ' ')};

// Big-endian 16- and 32-bit values written at p.
inline void putSfnt16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}
inline void putSfnt32(uint8_t* p, uint32_t v) {
  putSfnt16(p, v >> 16);
  putSfnt16(p + 2, v);
}

struct SfntTable {
  uint32_t tag = 0;
  std::vector<uint8_t> bytes;
};

// The sum modulo 2^32 of the big-endian 32-bit words, a last partial word
// padded with zero bytes.
[[nodiscard]] uint32_t sfntChecksum(const uint8_t* bytes, size_t length);

// The sfnt's total length: 12 + 16 n + the tables rounded up to 4 bytes,
// empty tables not counted; -1 when it would pass the int32 range.
[[nodiscard]] int64_t sfntLength(const std::vector<SfntTable>& tables);

// The file: version 'OTTO' when a 'CFF ' table is present, else 1.0; one
// directory entry per non-empty table in the given order; the tables each
// padded to 4 bytes. Empty when no table has bytes or the file would pass
// the int32 range. The 'head' checksum adjustment is kept as given.
[[nodiscard]] std::vector<uint8_t> buildSfnt(const std::vector<SfntTable>& tables);

}  // namespace zd
