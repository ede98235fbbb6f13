/*
 * Lays font tables into one zero-filled buffer: a first walk over the list counts and sizes the
 * non-empty tables, then a second writes each directory entry together with its table's bytes.
 */
#include "text/sfnt_builder.h"

#include <cstring>

namespace zd {
namespace {

// 5 gives 8, while 8 stays 8.
size_t paddedLength(size_t n) { return (n + 3) & ~static_cast<size_t>(3); }

}  // namespace

uint32_t sfntChecksum(const uint8_t* bytes, size_t length) {
  uint32_t sum = 0;
  size_t i = 0;
  for (; i + 4 <= length; i += 4) {
    sum += static_cast<uint32_t>(bytes[i]) << 24 | static_cast<uint32_t>(bytes[i + 1]) << 16 |
           static_cast<uint32_t>(bytes[i + 2]) << 8 | static_cast<uint32_t>(bytes[i + 3]);
  }
  if (i < length) {
    uint32_t last = 0;
    // Leftover bytes fill the word from its high end: 01 02 adds 0x01020000.
    for (int shift = 24; i < length; ++i, shift -= 8) {
      last |= static_cast<uint32_t>(bytes[i]) << shift;
    }
    sum += last;
  }
  return sum;
}

int64_t sfntLength(const std::vector<SfntTable>& tables) {
  int64_t total = 12;
  for (const SfntTable& t : tables) {
    if (t.bytes.empty()) continue;
    total += 16 + static_cast<int64_t>(paddedLength(t.bytes.size()));
    // Tested per table, so the sum cannot overflow and later offsets fit their 32-bit fields.
    if (total > INT32_MAX) return -1;
  }
  return total;
}

std::vector<uint8_t> buildSfnt(const std::vector<SfntTable>& tables) {
  uint32_t n = 0;
  bool cff = false;
  for (const SfntTable& t : tables) {
    // Each loop must skip the same tables, or count, length and offsets disagree.
    if (t.bytes.empty()) continue;
    ++n;
    if (t.tag == sfntTag('C', 'F', 'F', ' ')) cff = true;
  }
  const int64_t total = sfntLength(tables);
  if (n == 0 || total < 0) return {};

  std::vector<uint8_t> out(static_cast<size_t>(total), 0);
  uint8_t* p = out.data();
  // Ends as the largest k with 2^k <= n; 10 tables give 3, then 128, 3 and 32 below.
  uint32_t k = 0;
  while ((2u << k) <= n) ++k;
  putSfnt32(p, cff ? 0x4F54544Fu : 0x00010000u);
  putSfnt16(p + 4, n);
  putSfnt16(p + 6, 16u << k);
  putSfnt16(p + 8, k);
  putSfnt16(p + 10, 16u * (n - (1u << k)));

  size_t entry = 12;
  size_t offset = 12 + 16 * static_cast<size_t>(n);
  for (const SfntTable& t : tables) {
    if (t.bytes.empty()) continue;
    putSfnt32(p + entry, t.tag);
    putSfnt32(p + entry + 4, sfntChecksum(t.bytes.data(), t.bytes.size()));
    putSfnt32(p + entry + 8, static_cast<uint32_t>(offset));
    putSfnt32(p + entry + 12, static_cast<uint32_t>(t.bytes.size()));
    std::memcpy(p + offset, t.bytes.data(), t.bytes.size());
    entry += 16;
    // The skipped gap stays zero, matching the checksum's padding.
    offset += paddedLength(t.bytes.size());
  }
  return out;
}

}  // namespace zd
