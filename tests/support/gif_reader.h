// Reads a single-image GIF back, for tests that compare what the GIF writer
// produced with the pixels it was given. Written from the file format alone
// and strict about it: every length is checked, the LZW stream must end with
// its end code, and anything unexpected gives ok == false.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zd::test {

struct GifImage {
  bool ok = false;
  std::string version;  // "GIF87a" or "GIF89a"
  int width = 0, height = 0;
  int tableBits = 0;              // global colour table of 2^tableBits entries
  std::vector<uint32_t> palette;  // 0x00RRGGBB
  int transparentIndex = -1;
  bool interlaced = false;
  int minCodeSize = 0;
  std::vector<uint8_t> indices;  // rows top to bottom (interlacing undone)
  int clearCodes = 0;            // clear codes after the leading one
  int widestCode = 0;            // bits
  size_t subBlocks = 0;
  size_t longestSubBlock = 0;

  // The colour of pixel i, 0xFF000000 for the transparent index.
  [[nodiscard]] uint32_t colorAt(size_t i) const {
    const int k = indices[i];
    return k == transparentIndex ? 0xFF000000u : palette[static_cast<size_t>(k)];
  }
};

inline GifImage readGif(const uint8_t* data, size_t size) {
  GifImage g;
  size_t pos = 0;
  auto have = [&](size_t n) { return n <= size - pos; };
  auto byte = [&]() { return data[pos++]; };
  auto le16 = [&]() {
    const int v = data[pos] | data[pos + 1] << 8;
    pos += 2;
    return v;
  };
  if (!have(13)) return g;
  g.version.assign(reinterpret_cast<const char*>(data), 6);
  pos = 6;
  g.width = le16();
  g.height = le16();
  const int packed = byte();
  if (!(packed & 0x80)) return g;
  g.tableBits = (packed & 7) + 1;
  pos += 2;  // background, aspect
  const size_t entries = size_t{1} << g.tableBits;
  if (!have(3 * entries)) return g;
  for (size_t i = 0; i < entries; ++i) {
    g.palette.push_back(uint32_t{data[pos]} << 16 | uint32_t{data[pos + 1]} << 8 | data[pos + 2]);
    pos += 3;
  }
  // Extensions up to the image descriptor.
  for (;;) {
    if (!have(1)) return g;
    const int kind = byte();
    if (kind == 0x2C) break;
    if (kind != 0x21 || !have(1)) return g;
    const int label = byte();
    for (;;) {
      if (!have(1)) return g;
      const size_t n = byte();
      if (n == 0) break;
      if (!have(n)) return g;
      if (label == 0xF9 && n == 4 && (data[pos] & 1)) g.transparentIndex = data[pos + 3];
      pos += n;
    }
  }
  if (!have(10)) return g;
  const int left = le16(), top = le16();
  if (left != 0 || top != 0 || le16() != g.width || le16() != g.height) return g;
  const int flags = byte();
  if (flags & 0x80) return g;  // no local table expected
  g.interlaced = (flags & 0x40) != 0;
  g.minCodeSize = byte();
  if (g.minCodeSize < 2 || g.minCodeSize > 8) return g;

  std::vector<uint8_t> stream;
  for (;;) {
    if (!have(1)) return g;
    const size_t n = byte();
    if (n == 0) break;
    if (!have(n)) return g;
    stream.insert(stream.end(), data + pos, data + pos + n);
    ++g.subBlocks;
    if (n > g.longestSubBlock) g.longestSubBlock = n;
    pos += n;
  }
  if (!have(1) || byte() != 0x3B || pos != size) return g;

  // LZW: strings kept as (prefix, last byte) with their first byte.
  const int clear = 1 << g.minCodeSize, end = clear + 1;
  std::vector<int> prefix(4096), first(4096);
  std::vector<uint8_t> suffix(4096);
  for (int i = 0; i < clear; ++i) {
    prefix[static_cast<size_t>(i)] = -1;
    suffix[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    first[static_cast<size_t>(i)] = i;
  }
  int bits = g.minCodeSize + 1, next = clear + 2, previous = -1;
  size_t bitPos = 0;
  bool ended = false, started = false;
  const size_t total = static_cast<size_t>(g.width) * static_cast<size_t>(g.height);
  std::vector<uint8_t> out;
  std::vector<uint8_t> string;
  while (!ended) {
    if (bitPos + static_cast<size_t>(bits) > 8 * stream.size()) return g;
    int code = 0;
    for (int b = 0; b < bits; ++b, ++bitPos)
      code |= ((stream[bitPos >> 3] >> (bitPos & 7)) & 1) << b;
    if (bits > g.widestCode) g.widestCode = bits;
    if (code == clear) {
      if (started) ++g.clearCodes;
      started = true;
      bits = g.minCodeSize + 1;
      next = clear + 2;
      previous = -1;
      continue;
    }
    if (!started) return g;
    if (code == end) {
      ended = true;
      break;
    }
    if (previous < 0) {
      if (code >= clear) return g;
      out.push_back(static_cast<uint8_t>(code));
      previous = code;
      continue;
    }
    int walk;
    uint8_t head;
    if (code < next) {
      walk = code;
      head = static_cast<uint8_t>(first[static_cast<size_t>(code)]);
    } else if (code == next) {
      walk = previous;
      head = static_cast<uint8_t>(first[static_cast<size_t>(previous)]);
    } else {
      return g;
    }
    string.clear();
    for (int c = walk; c >= 0; c = prefix[static_cast<size_t>(c)])
      string.push_back(suffix[static_cast<size_t>(c)]);
    out.insert(out.end(), string.rbegin(), string.rend());
    if (code == next) out.push_back(head);
    if (next < 4096) {
      prefix[static_cast<size_t>(next)] = previous;
      suffix[static_cast<size_t>(next)] = head;
      first[static_cast<size_t>(next)] = first[static_cast<size_t>(previous)];
      ++next;
      if (next == (1 << bits) && bits < 12) ++bits;
    }
    previous = code;
    if (out.size() > total) return g;
  }
  if (out.size() != total) return g;
  // Whole bytes only after the end code.
  if ((bitPos + 7) / 8 != stream.size()) return g;
  if (g.interlaced) {
    g.indices.resize(total);
    const size_t w = static_cast<size_t>(g.width);
    size_t row = 0;
    static constexpr int kStart[4] = {0, 4, 2, 1};
    static constexpr int kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int y = kStart[pass]; y < g.height; y += kStep[pass], ++row)
        std::copy_n(out.data() + row * w, w, g.indices.data() + static_cast<size_t>(y) * w);
  } else {
    g.indices = std::move(out);
  }
  g.ok = true;
  return g;
}

}  // namespace zd::test
