// CFF subsets: the INDEX and DICT codec, then the table rebuild.
//
// The new table is a list of pieces laid end to end: pieces copied from the
// source (header, Name, String and Global Subr INDEX, FDSelect, local
// subroutines) point into it and are copied once, at the end; rebuilt pieces
// own their bytes. Every integer DICT operand is written in the five-byte
// form, so a DICT's length is known before the offsets it holds are, and a
// DICT is written once to learn its length and again, in place, with the
// final values.
#include "vector/cff_subset.h"

#include <map>
#include <string>
#include <utility>

#include "core/int_clamp.h"
#include "core/number_text.h"

namespace zd {

// CffSubset - INDEX

namespace {

// A DICT operator takes at most this many operands.
constexpr size_t kCffMaxOperands = 48;
// CFF's standard strings take the string ids below this; the String INDEX
// holds the ids from here on.
constexpr int32_t kCffStandardStrings = 391;
// The charstring of an emptied glyph: endchar.
constexpr uint8_t kCffEndChar = 14;

uint32_t cffReadBig(const uint8_t* p, uint32_t bytes) {
  uint32_t v = 0;
  for (uint32_t i = 0; i < bytes; ++i) v = v << 8 | p[i];
  return v;
}

void cffPutBig(std::vector<uint8_t>& out, uint32_t v, uint32_t bytes) {
  for (uint32_t i = bytes; i-- > 0;) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Walks the INDEX at the start of bytes: its size, and each element's place
// handed to element(offset, length) when one is given.
template <class Element>
std::optional<uint32_t> cffWalkIndex(std::span<const uint8_t> bytes, Element&& element) {
  if (bytes.size() < 2) return std::nullopt;
  const uint32_t count = cffReadBig(bytes.data(), 2);
  if (count == 0) return 2;
  if (bytes.size() < 3) return std::nullopt;
  const uint32_t offSize = bytes[2];
  if (offSize < 1 || offSize > 4) return std::nullopt;
  // Offsets count from the byte before the data.
  const uint64_t dataBase = 2 + uint64_t{count + 1} * offSize;
  if (dataBase + 1 > bytes.size()) return std::nullopt;
  const uint8_t* offsets = bytes.data() + 3;
  uint64_t previous = cffReadBig(offsets, offSize);
  if (previous < 1) return std::nullopt;
  for (uint32_t i = 1; i <= count; ++i) {
    const uint64_t next = cffReadBig(offsets + uint64_t{i} * offSize, offSize);
    if (next < previous || dataBase + next > bytes.size()) return std::nullopt;
    element(dataBase + previous, next - previous);
    previous = next;
  }
  return static_cast<uint32_t>(dataBase + previous);
}

}  // namespace

std::optional<CffIndex> parseCffIndex(std::span<const uint8_t> bytes) {
  CffIndex index;
  const auto size = cffWalkIndex(bytes, [&](uint64_t offset, uint64_t length) {
    index.push_back({static_cast<uint32_t>(length), bytes.data() + offset, std::nullopt});
  });
  if (!size) return std::nullopt;
  return index;
}

std::optional<uint32_t> cffIndexSize(std::span<const uint8_t> bytes) {
  return cffWalkIndex(bytes, [](uint64_t, uint64_t) {});
}

void writeCffIndex(const CffIndex& index, std::vector<uint8_t>& out) {
  cffPutBig(out, static_cast<uint32_t>(index.size()), 2);
  if (index.empty()) return;
  uint64_t last = 1;
  for (const CffPiece& piece : index) last += piece.size();
  const uint32_t offSize = last < (1u << 8) ? 1 : last < (1u << 16) ? 2 : last < (1u << 24) ? 3 : 4;
  out.push_back(static_cast<uint8_t>(offSize));
  out.reserve(out.size() + (index.size() + 1) * offSize + (last - 1));
  uint64_t offset = 1;
  cffPutBig(out, 1, offSize);
  for (const CffPiece& piece : index) {
    offset += piece.size();
    cffPutBig(out, static_cast<uint32_t>(offset), offSize);
  }
  for (const CffPiece& piece : index) {
    if (piece.size() != 0) out.insert(out.end(), piece.bytes(), piece.bytes() + piece.size());
  }
}

// CffSubset - DICT

std::optional<CffDict> parseCffDict(std::span<const uint8_t> bytes) {
  CffDict dict;
  std::vector<CffOperand> stack;
  const size_t size = bytes.size();
  size_t pos = 0;
  while (pos < size) {
    const uint32_t b = bytes[pos];
    const size_t left = size - pos;
    CffOperand operand;
    if (b <= 27 || b == 31 || b == 255) {
      // Operators are kept as unsigned numbers (0-255, 3072-3327), so that
      // a key never borrows from the operand index next to it.
      int32_t op = static_cast<int32_t>(b);
      if (b == 12) {
        if (left < 2) return std::nullopt;
        op = 3072 + bytes[pos + 1];
        pos += 2;
      } else {
        pos += 1;
      }
      for (size_t j = 0; j < stack.size(); ++j) dict[static_cast<int32_t>(j) * 65536 + op] = stack[j];
      stack.clear();
      continue;
    }
    if (b == 28) {
      if (left < 3) return std::nullopt;
      operand.value = static_cast<int16_t>(cffReadBig(&bytes[pos + 1], 2));
      pos += 3;
    } else if (b == 29) {
      if (left < 5) return std::nullopt;
      operand.value = static_cast<int32_t>(cffReadBig(&bytes[pos + 1], 4));
      pos += 5;
    } else if (b == 30) {
      // A real runs up to the first byte holding an end nibble, which must
      // lie inside the DICT.
      size_t end = pos + 1;
      while (end < size && (bytes[end] >> 4) != 0xF && (bytes[end] & 0xF) != 0xF) ++end;
      if (end >= size) return std::nullopt;
      operand.value = static_cast<int32_t>(end - pos);
      operand.real = &bytes[pos + 1];
      pos = end + 1;
    } else if (b <= 246) {
      operand.value = static_cast<int32_t>(b) - 139;
      pos += 1;
    } else {
      if (left < 2) return std::nullopt;
      const int32_t magnitude = (static_cast<int32_t>(b) - (b <= 250 ? 247 : 251)) * 256 + bytes[pos + 1] + 108;
      operand.value = b <= 250 ? magnitude : -magnitude;
      pos += 2;
    }
    if (stack.size() == kCffMaxOperands) return std::nullopt;
    stack.push_back(operand);
  }
  return dict;
}

void writeCffDictOperator(const CffDict& dict, std::vector<uint8_t>& out, int32_t op) {
  if (!dict.contains(op)) return;
  for (int64_t key = op; key <= INT32_MAX; key += 65536) {
    const auto it = dict.find(static_cast<int32_t>(key));
    if (it == dict.end()) break;
    const CffOperand& operand = it->second;
    if (operand.real) {
      out.push_back(30);
      out.insert(out.end(), operand.real, operand.real + operand.value);
    } else {
      out.push_back(29);
      cffPutBig(out, static_cast<uint32_t>(operand.value), 4);
    }
  }
  if (op > 255) out.push_back(12);
  out.push_back(static_cast<uint8_t>(op & 0xFF));
}

void writeCffDict(const CffDict& dict, std::vector<uint8_t>& out) {
  writeCffDictOperator(dict, out, kCffSyntheticBase);
  writeCffDictOperator(dict, out, kCffRos);
  for (const auto& [key, operand] : dict) {
    if (key >= 65536) break;
    if (key != kCffSyntheticBase && key != kCffRos) writeCffDictOperator(dict, out, key);
  }
}

int32_t cffDictInt(const CffDict& dict, int32_t key) {
  const auto it = dict.find(key);
  if (it == dict.end()) return 0;
  const CffOperand& operand = it->second;
  if (!operand.real) return operand.value;
  static constexpr const char* kNibbleText[] = {"0", "1", "2", "3", "4", "5", "6", "7",
                                                "8", "9", ".", "E", "e-", "", "-", ""};
  std::string text;
  for (int32_t i = 0; i < operand.value; ++i) {
    for (const uint32_t nibble : {uint32_t{operand.real[i]} >> 4, uint32_t{operand.real[i]} & 0xFu}) {
      if (nibble == 0xD || nibble == 0xF) return clampToInt32(parseNumber(text.c_str()));
      text += kNibbleText[nibble];
    }
  }
  return clampToInt32(parseNumber(text.c_str()));
}

// CffSubset - table rebuild

namespace {

// The pieces of the table being built, and their running size. A hostile
// table can point many Font DICTs at one large Private DICT or subroutine
// INDEX; the two bounds keep the work and the new table proportional to the
// source: a sound table parses each Private DICT once (Font DICTs that share
// one keep sharing it) and grows by little more than its five-byte integers.
struct CffPieces {
  std::vector<CffPiece> list;
  uint64_t size = 0;
  uint64_t sizeLimit = 0;     // most bytes the new table may take
  uint64_t privateBytes = 0;  // bytes of Private DICT parsed so far, and
  uint64_t privateLimit = 0;  // their bound
  // Source Private DICT (offset, size) -> new (offset, length).
  std::map<std::pair<int64_t, int64_t>, std::pair<uint32_t, uint32_t>> movedPrivates;

  [[nodiscard]] bool tooLarge() const { return size > sizeLimit; }
};

uint32_t appendCffPiece(CffPieces& pieces, CffPiece piece) {
  const auto offset = static_cast<uint32_t>(pieces.size);
  pieces.size += piece.size();
  pieces.list.push_back(std::move(piece));
  return offset;
}

uint32_t appendCffSourcePiece(CffPieces& pieces, std::span<const uint8_t> bytes) {
  return appendCffPiece(pieces, {static_cast<uint32_t>(bytes.size()), bytes.data(), std::nullopt});
}

uint32_t appendCffBytesPiece(CffPieces& pieces, std::vector<uint8_t> bytes) {
  return appendCffPiece(pieces, {0, nullptr, std::move(bytes)});
}

uint32_t appendCffIndexPiece(CffPieces& pieces, const CffIndex& index) {
  std::vector<uint8_t> bytes;
  writeCffIndex(index, bytes);
  return appendCffBytesPiece(pieces, std::move(bytes));
}

uint32_t appendCffDictPiece(CffPieces& pieces, const CffDict& dict) {
  std::vector<uint8_t> bytes;
  writeCffDict(dict, bytes);
  return appendCffBytesPiece(pieces, std::move(bytes));
}

void rewriteCffDictEntry(CffIndex& index, size_t i, const CffDict& dict) {
  std::vector<uint8_t>& bytes = index[i].replacement.emplace();
  writeCffDict(dict, bytes);
}

void setCffInt(CffDict& dict, int32_t key, int64_t value) {
  dict[key] = {static_cast<int32_t>(value), nullptr};
}

// The operands that hold offsets or sizes become integers before the DICT is
// first written: a real there would be replaced by the five-byte form later
// and change the DICT's length under the offsets already laid out.
void makeCffIntegers(CffDict& dict, std::initializer_list<int32_t> keys) {
  for (const int32_t key : keys) {
    const auto it = dict.find(key);
    if (it != dict.end() && it->second.real) it->second = {cffDictInt(dict, key), nullptr};
  }
}

// The bytes of table from offset on, or none when offset lies outside it.
std::optional<std::span<const uint8_t>> cffTail(std::span<const uint8_t> table, int64_t offset) {
  if (offset < 0 || offset >= static_cast<int64_t>(table.size())) return std::nullopt;
  return table.subspan(static_cast<size_t>(offset));
}

// The source INDEX at offset, copied unchanged; its end, or none.
std::optional<uint64_t> appendCffSourceIndex(CffPieces& pieces, std::span<const uint8_t> table,
                                             uint64_t offset) {
  const auto tail = cffTail(table, static_cast<int64_t>(offset));
  if (!tail) return std::nullopt;
  const auto size = cffIndexSize(*tail);
  if (!size) return std::nullopt;
  appendCffSourcePiece(pieces, tail->first(*size));
  return offset + *size;
}

// Moves the Private DICT that dict's Private operands point at (and the
// local subroutines behind it) to the end of the pieces, and points dict at
// the new place. The subroutines follow the new Private DICT directly.
[[nodiscard]] bool moveCffPrivate(CffPieces& pieces, std::span<const uint8_t> table, CffDict& dict) {
  const int64_t size = cffDictInt(dict, kCffPrivate);
  const int64_t offset = cffDictInt(dict, kCffPrivateOffset);
  if (size < 0 || offset < 0 || offset + size > static_cast<int64_t>(table.size())) return false;
  if (const auto moved = pieces.movedPrivates.find({offset, size}); moved != pieces.movedPrivates.end()) {
    setCffInt(dict, kCffPrivate, moved->second.second);
    setCffInt(dict, kCffPrivateOffset, moved->second.first);
    return true;
  }
  pieces.privateBytes += static_cast<uint64_t>(size);
  if (pieces.privateBytes > pieces.privateLimit) return false;
  auto privateDict = parseCffDict(table.subspan(static_cast<size_t>(offset), static_cast<size_t>(size)));
  if (!privateDict) return false;
  makeCffIntegers(*privateDict, {kCffSubrs});
  const bool hasSubrs = privateDict->contains(kCffSubrs);
  const int64_t subrs = offset + cffDictInt(*privateDict, kCffSubrs);
  if (hasSubrs && (cffDictInt(*privateDict, kCffSubrs) < 0 || !cffTail(table, subrs))) return false;
  const uint32_t placed = appendCffDictPiece(pieces, *privateDict);
  const uint64_t length = pieces.size - placed;
  setCffInt(dict, kCffPrivate, static_cast<int64_t>(length));
  setCffInt(dict, kCffPrivateOffset, placed);
  pieces.movedPrivates[{offset, size}] = {placed, static_cast<uint32_t>(length)};
  if (!hasSubrs) return !pieces.tooLarge();
  setCffInt(*privateDict, kCffSubrs, static_cast<int64_t>(length));
  std::vector<uint8_t>& bytes = pieces.list.back().replacement.emplace();
  writeCffDict(*privateDict, bytes);
  return appendCffSourceIndex(pieces, table, static_cast<uint64_t>(subrs)).has_value() && !pieces.tooLarge();
}

// The length of the source FDSelect at tail for count glyphs, or none.
std::optional<uint64_t> cffFdSelectLength(std::span<const uint8_t> tail, uint32_t count) {
  uint64_t length = 0;
  if (tail[0] == 0) {
    length = uint64_t{count} + 1;
  } else if (tail[0] == 3) {
    if (tail.size() < 3) return std::nullopt;
    length = 5 + 3 * uint64_t{cffReadBig(&tail[1], 2)};
  } else {
    return std::nullopt;
  }
  if (length > tail.size()) return std::nullopt;
  return length;
}

std::vector<uint8_t> cffStringBytes(const char* text) {
  return {text, text + std::char_traits<char>::length(text)};
}

}  // namespace

std::optional<std::vector<uint8_t>> buildCffSubset(std::span<const uint8_t> table,
                                                   std::span<const int32_t> usedGlyphs,
                                                   CffSubsetForm form) {
  // Offsets and sizes in the DICTs are 32-bit signed numbers.
  if (table.size() < 4 || table.size() > static_cast<size_t>(INT32_MAX) || table[0] != 1) {
    return std::nullopt;
  }
  CffPieces pieces;
  pieces.sizeLimit = 6 * uint64_t{table.size()} + 5 * 65536 + 4096;
  pieces.privateLimit = 2 * uint64_t{table.size()};

  // Header and Name INDEX, unchanged. One font per table, as OpenType and
  // PDF font programs hold.
  const uint32_t hdrSize = table[2];
  if (hdrSize < 4 || hdrSize >= table.size()) return std::nullopt;
  appendCffSourcePiece(pieces, table.first(hdrSize));
  const auto names = parseCffIndex(table.subspan(hdrSize));
  if (!names || names->size() != 1) return std::nullopt;
  const auto namesEnd = appendCffSourceIndex(pieces, table, hdrSize);
  if (!namesEnd) return std::nullopt;

  // Top DICT. Every operand the rebuild fills in later is present (and an
  // integer) before the first write, so the DICT's length is final here.
  const auto topTail = cffTail(table, static_cast<int64_t>(*namesEnd));
  if (!topTail) return std::nullopt;
  const auto topSize = cffIndexSize(*topTail);
  auto topIndex = parseCffIndex(*topTail);
  if (!topIndex || topIndex->size() != 1) return std::nullopt;
  auto topDict = parseCffDict({topIndex->front().data, topIndex->front().length});
  if (!topDict || !topDict->contains(kCffCharStrings)) return std::nullopt;
  makeCffIntegers(*topDict,
                  {kCffCharset, kCffCharStrings, kCffPrivate, kCffPrivateOffset, kCffFdArray, kCffFdSelect});
  // Identity-H text needs no encoding, and a CID-keyed font may have none.
  // Operands sit under consecutive keys from operand 0 on.
  for (int32_t key = kCffEncoding; topDict->erase(key) != 0; key += 65536) {
  }
  if (!topDict->contains(kCffCharset)) setCffInt(*topDict, kCffCharset, 0);

  // String INDEX, needed for the string ids of a new ROS.
  const uint64_t stringsAt = *namesEnd + *topSize;
  const auto stringsTail = cffTail(table, static_cast<int64_t>(stringsAt));
  if (!stringsTail) return std::nullopt;
  auto strings = parseCffIndex(*stringsTail);
  if (!strings) return std::nullopt;

  // A name-keyed font made CID-keyed: Adobe/Identity/0, one Font DICT that
  // takes over the Private DICT, every glyph in it.
  const bool toCid = form == CffSubsetForm::CidKeyed && !topDict->contains(kCffRos);
  CffDict fontDict;
  if (toCid) {
    if (strings->size() + 2 > 0xFFFF) return std::nullopt;
    const auto registry = static_cast<int32_t>(kCffStandardStrings + strings->size());
    setCffInt(*topDict, kCffRos, registry);
    setCffInt(*topDict, 65536 + kCffRos, registry + 1);
    setCffInt(*topDict, 2 * 65536 + kCffRos, 0);
    setCffInt(*topDict, kCffCidCount, 0);
    setCffInt(*topDict, kCffFdArray, 0);
    setCffInt(*topDict, kCffFdSelect, 0);
    if (topDict->contains(kCffPrivateOffset)) {
      fontDict[kCffPrivate] = (*topDict)[kCffPrivate];
      fontDict[kCffPrivateOffset] = (*topDict)[kCffPrivateOffset];
    }
    topDict->erase(kCffPrivate);
    topDict->erase(kCffPrivateOffset);
    strings->push_back({0, nullptr, cffStringBytes("Adobe")});
    strings->push_back({0, nullptr, cffStringBytes("Identity")});
  }
  rewriteCffDictEntry(*topIndex, 0, *topDict);
  const size_t topPiece = pieces.list.size();
  appendCffIndexPiece(pieces, *topIndex);
  const uint32_t topPieceSize = pieces.list.back().size();

  // String INDEX (with the two ROS strings added when the font turns
  // CID-keyed) and Global Subr INDEX.
  const auto stringsSize = cffIndexSize(*stringsTail);
  if (toCid) {
    appendCffIndexPiece(pieces, *strings);
  } else {
    appendCffSourcePiece(pieces, stringsTail->first(*stringsSize));
  }
  if (!appendCffSourceIndex(pieces, table, stringsAt + *stringsSize)) return std::nullopt;

  // CharStrings: the glyphs no text used become a lone endchar.
  const auto charStringsTail = cffTail(table, cffDictInt(*topDict, kCffCharStrings));
  if (!charStringsTail) return std::nullopt;
  auto charStrings = parseCffIndex(*charStringsTail);
  if (!charStrings || charStrings->empty()) return std::nullopt;
  const auto count = static_cast<uint32_t>(charStrings->size());
  for (uint32_t k = count - 1; k >= 1; --k) {
    if (k < usedGlyphs.size() && usedGlyphs[k] >= 0) continue;
    (*charStrings)[k] = {1, &kCffEndChar, std::nullopt};
  }
  setCffInt(*topDict, kCffCharStrings, appendCffIndexPiece(pieces, *charStrings));

  // charset: glyph g has string id (or CID) g, one format 2 range from 1.
  // A font of .notdef alone still writes a range of nLeft 0.
  const uint32_t nLeft = count >= 2 ? count - 2 : 0;
  setCffInt(*topDict, kCffCharset,
            appendCffBytesPiece(pieces, {2, 0, 1, static_cast<uint8_t>(nLeft >> 8), static_cast<uint8_t>(nLeft)}));

  // FDSelect: copied, since glyph ids do not move; or every glyph in Font
  // DICT 0 for a font made CID-keyed.
  if (toCid) {
    setCffInt(*topDict, kCffCidCount, count);
    setCffInt(*topDict, kCffFdSelect,
              appendCffBytesPiece(pieces, {3, 0, 1, 0, 0, 0, static_cast<uint8_t>(count >> 8),
                                           static_cast<uint8_t>(count)}));
  } else if (topDict->contains(kCffFdSelect)) {
    const auto tail = cffTail(table, cffDictInt(*topDict, kCffFdSelect));
    if (!tail) return std::nullopt;
    const auto length = cffFdSelectLength(*tail, count);
    if (!length) return std::nullopt;
    setCffInt(*topDict, kCffFdSelect, appendCffSourcePiece(pieces, tail->first(*length)));
  }

  // Private DICT of a name-keyed font, with its local subroutines.
  if (topDict->contains(kCffPrivateOffset) && !moveCffPrivate(pieces, table, *topDict)) return std::nullopt;

  // Font DICTs, each with its own Private DICT and local subroutines.
  if (toCid) {
    if (fontDict.contains(kCffPrivateOffset)) {
      if (!moveCffPrivate(pieces, table, fontDict)) return std::nullopt;
    } else {
      // A font without a Private DICT gets an empty one: a Font DICT needs it.
      setCffInt(fontDict, kCffPrivate, 0);
      setCffInt(fontDict, kCffPrivateOffset, static_cast<int64_t>(pieces.size));
    }
    CffIndex fdArray(1);
    rewriteCffDictEntry(fdArray, 0, fontDict);
    setCffInt(*topDict, kCffFdArray, appendCffIndexPiece(pieces, fdArray));
  } else if (topDict->contains(kCffFdArray)) {
    const auto tail = cffTail(table, cffDictInt(*topDict, kCffFdArray));
    if (!tail) return std::nullopt;
    auto fdArray = parseCffIndex(*tail);
    if (!fdArray) return std::nullopt;
    for (size_t i = 0; i < fdArray->size(); ++i) {
      auto fd = parseCffDict({(*fdArray)[i].data, (*fdArray)[i].length});
      if (!fd) return std::nullopt;
      if (!fd->contains(kCffPrivateOffset)) continue;
      makeCffIntegers(*fd, {kCffPrivate, kCffPrivateOffset});
      if (!moveCffPrivate(pieces, table, *fd)) return std::nullopt;
      rewriteCffDictEntry(*fdArray, i, *fd);
    }
    setCffInt(*topDict, kCffFdArray, appendCffIndexPiece(pieces, *fdArray));
  }

  // The Top DICT again, now with the final offsets, in the same length.
  if (pieces.tooLarge() || pieces.size > static_cast<uint64_t>(INT32_MAX)) return std::nullopt;
  rewriteCffDictEntry(*topIndex, 0, *topDict);
  std::vector<uint8_t>& topBytes = pieces.list[topPiece].replacement.emplace();
  writeCffIndex(*topIndex, topBytes);
  if (topBytes.size() != topPieceSize) return std::nullopt;

  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(pieces.size));
  for (const CffPiece& piece : pieces.list) {
    if (piece.size() != 0) out.insert(out.end(), piece.bytes(), piece.bytes() + piece.size());
  }
  return out;
}

}  // namespace zd
