// What the record loops of the raster and the vector replays share: the
// reasons of their warnings, the compile-time tie between a handler and its
// record's letters, and the replay depth held for one replay.
#pragma once

#include <cstdint>

#include "draw/meta_draw_stream.h"

namespace zd::detail {

// Reasons of the warnings; each is followed by the opcode (or path-item kind)
// and the bytes skipped.
inline constexpr const char* kUnknownOpCode = "Unknown OpCode";
inline constexpr const char* kExtraBytes = "Extra bytes following OpCode";
inline constexpr const char* kUnknownPathType = "Unknown path type";
// A record too short for its own arguments, and a length word that frames no
// record: neither is ever written by the recorder, so neither has a reason of
// the format; the replays name them rather than draw from words that are not
// there.
inline constexpr const char* kShortRecord = "Insufficient input for OpCode";
inline constexpr const char* kBadRecordLength = "Invalid record length";

constexpr bool sameText(const char* a, const char* b) {
  for (; *a != '\0' && *a == *b; ++a, ++b) {
  }
  return *a == *b;
}

// A handler reads a record's arguments in the order of its letters; this ties
// the two together at compile time.
constexpr bool lettersAre(Op op, const char* letters) {
  return sameText(recordInfo(op).letters, letters);
}

// Raises a recording's replay depth for as long as it lives.
class ReplayDepth {
 public:
  explicit ReplayDepth(int32_t& depth) : depth_(depth) { ++depth_; }
  ~ReplayDepth() { --depth_; }
  ReplayDepth(const ReplayDepth&) = delete;
  ReplayDepth& operator=(const ReplayDepth&) = delete;

 private:
  int32_t& depth_;
};

}  // namespace zd::detail
