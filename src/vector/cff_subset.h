// Subsets of a "CFF " table (Compact Font Format, version 1): the glyphs a
// document did not use get empty charstrings, every structure the subset
// touches is written afresh with offsets that fit the new layout, and glyph
// ids never move, so PDF text keeps addressing glyphs by their source ids.
// Subroutines are copied whole. The small INDEX and DICT codec the rebuild
// uses is declared here too, so that it can be tested on its own.
//
// Everything works on bytes only: the source table is read through the span
// it is handed and nothing outside that span is ever touched. Damaged data
// (an INDEX or DICT that runs past the table, offSize outside 1-4, offsets
// that go backwards, more than 48 operands, a real without its end nibble,
// a header, Private DICT, Subrs or FDSelect outside the table) gives no
// subset at all, as does a table whose Font DICTs would make the rebuild
// parse or copy far more than the table itself holds.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace zd {

// One element of an INDEX, and one piece of a table being built. With a
// replacement, the piece's bytes are the replacement's; otherwise they are
// the length bytes at data (which points into the source table).
struct CffPiece {
  uint32_t length = 0;
  const uint8_t* data = nullptr;
  std::optional<std::vector<uint8_t>> replacement;

  [[nodiscard]] uint32_t size() const {
    return replacement ? static_cast<uint32_t>(replacement->size()) : length;
  }
  [[nodiscard]] const uint8_t* bytes() const { return replacement ? replacement->data() : data; }
};

using CffIndex = std::vector<CffPiece>;

// A DICT operand: an integer value, or a real number whose bytes (after the
// 30 prefix, up to and including the byte holding the end nibble) start at
// real and number value.
struct CffOperand {
  int32_t value = 0;
  const uint8_t* real = nullptr;
};

// key = operand index x 65536 + operator; the operator is the byte b for a
// one-byte operator and 3072 + x for the two-byte operator 12 x.
using CffDict = std::map<int32_t, CffOperand>;

// Operator keys the subset rewrites.
inline constexpr int32_t kCffCharset = 15;
inline constexpr int32_t kCffEncoding = 16;
inline constexpr int32_t kCffCharStrings = 17;
inline constexpr int32_t kCffPrivate = 18;  // size; the offset is 65536 + 18
inline constexpr int32_t kCffPrivateOffset = 65536 + 18;
inline constexpr int32_t kCffSubrs = 19;
inline constexpr int32_t kCffSyntheticBase = 3072 + 20;
inline constexpr int32_t kCffRos = 3072 + 30;
inline constexpr int32_t kCffCidCount = 3072 + 34;
inline constexpr int32_t kCffFdArray = 3072 + 36;
inline constexpr int32_t kCffFdSelect = 3072 + 37;

// How the subset is keyed. Source keeps the source font's keying (a
// name-keyed font stays name-keyed, with glyph g named by string id g), for
// an OpenType wrapper. CidKeyed makes a name-keyed font CID-keyed (ROS
// Adobe/Identity/0, one Font DICT holding the Private DICT, every glyph in
// it, CID g = glyph g), as a PDF CIDFontType0C program needs; a CID-keyed
// source is kept as it is in either form.
enum class CffSubsetForm { Source, CidKeyed };

// The new "CFF " table, or none when the Top DICT has no CharStrings or the
// table cannot be read (a table holding more or fewer than one font counts
// as unreadable). table is the whole source "CFF " table (the caller cuts
// it to the bytes the file really holds); usedGlyphs is indexed by glyph id,
// negative for a glyph no text used; ids past its end count as unused.
// Glyph 0 is always kept. The result never points into table.
[[nodiscard]] std::optional<std::vector<uint8_t>> buildCffSubset(std::span<const uint8_t> table,
                                                                 std::span<const int32_t> usedGlyphs,
                                                                 CffSubsetForm form);

// The INDEX at the start of bytes, or none when its header, offsets or data
// run past bytes, offSize is outside 1-4 or the offsets are not ascending
// from 1. An INDEX with count 0 is the two bytes 0 0 and has no elements.
[[nodiscard]] std::optional<CffIndex> parseCffIndex(std::span<const uint8_t> bytes);

// The size in bytes of the INDEX at the start of bytes, or none as above.
[[nodiscard]] std::optional<uint32_t> cffIndexSize(std::span<const uint8_t> bytes);

// Appends an INDEX with the smallest offSize that holds its last offset.
void writeCffIndex(const CffIndex& index, std::vector<uint8_t>& out);

// The DICT in bytes, or none when an operand runs past its end, a real has
// no end nibble inside it, or an operator has more than 48 operands.
[[nodiscard]] std::optional<CffDict> parseCffDict(std::span<const uint8_t> bytes);

// Appends the operands of one operator (integers always in the five-byte
// form, reals with their source bytes) and the operator; nothing when the
// dict lacks it.
void writeCffDictOperator(const CffDict& dict, std::vector<uint8_t>& out, int32_t op);

// Appends SyntheticBase, then ROS, then every other operator in ascending
// order, each once.
void writeCffDict(const CffDict& dict, std::vector<uint8_t>& out);

// The operand under key as an integer: a real is truncated toward zero and
// held within the 32-bit range. 0 when key is absent.
[[nodiscard]] int32_t cffDictInt(const CffDict& dict, int32_t key);

}  // namespace zd
