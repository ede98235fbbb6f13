// The word stream of a recording: records of 32-bit words, each its length in
// words (including that word), its opcode, then its arguments. This header
// holds the opcode table expanded from records.def, the growable word buffer
// (shared with the path builder), the record framing, the typed writers and
// the reader cursor over one record.
//
// Sizes are checked in 64 bits before anything is written: a record that
// would take the stream past its 32-bit length limit is refused whole, so
// that no position or count written into the stream ever wraps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/value_array.h"

namespace zd {

using ColorArray = ValueArray<uint32_t>;

// A colour array seen through the colour type of the records; signed and
// unsigned words may alias each other.
inline ColorArray asColors(IntArray a) {
  return ColorArray(a.len, reinterpret_cast<const uint32_t*>(a.data));
}

// --- opcodes ----------------------------------------------------------------

enum class RecordLayout : uint8_t { Plain, Items, ShapeItems, Text, Symbol };

enum class Op : uint32_t {
#define ZD_DRAW_RECORD(name, code, letters, layout) name = code,
#define ZD_COLOR_RECORD(name, n, letters, layout) name = 0x80000000u + (n),
#include "draw/records.def"
};

inline constexpr uint32_t kColorRecordBase = 0x80000000u;

[[nodiscard]] constexpr uint32_t opcodeOf(Op op) { return static_cast<uint32_t>(op); }
[[nodiscard]] constexpr bool isColorRecord(Op op) { return opcodeOf(op) >= kColorRecordBase; }

struct RecordInfo {
  Op op;
  const char* name;     // the record's name as scripts print it
  const char* letters;  // argument letters (see records.def)
  RecordLayout layout;
};

struct RecordItemInfo {
  Op record;            // MultiLine or Shape
  const char* name;     // Style, Point, LineEdge, ArcEdge, Arc2Edge
  uint32_t kind;        // the item's leading word
  const char* letters;  // the words after the kind
};

namespace detail {

inline constexpr RecordInfo kDrawRecords[] = {
#define ZD_DRAW_RECORD(name, code, letters, layout) {Op::name, #name, letters, RecordLayout::layout},
#include "draw/records.def"
};

inline constexpr RecordInfo kColorRecords[] = {
#define ZD_COLOR_RECORD(name, n, letters, layout) {Op::name, #name, letters, RecordLayout::layout},
#include "draw/records.def"
};

inline constexpr RecordItemInfo kRecordItems[] = {
#define ZD_RECORD_ITEM(record, item, kind, letters) {Op::record, #item, kind, letters},
#include "draw/records.def"
};

inline constexpr size_t kDrawRecordCount = sizeof(kDrawRecords) / sizeof(kDrawRecords[0]);
inline constexpr size_t kColorRecordCount = sizeof(kColorRecords) / sizeof(kColorRecords[0]);

// The tables are indexed by opcode: every row must stand at its own number.
#define ZD_DRAW_RECORD(name, code, letters, layout) \
  static_assert(kDrawRecords[code].op == Op::name, "records.def rows out of order");
#define ZD_COLOR_RECORD(name, n, letters, layout) \
  static_assert(kColorRecords[n].op == Op::name, "records.def rows out of order");
#include "draw/records.def"

}  // namespace detail

// The table row of an opcode word, or null for a word that is no opcode.
[[nodiscard]] constexpr const RecordInfo* findRecord(uint32_t opcode) {
  if (opcode < detail::kDrawRecordCount) return &detail::kDrawRecords[opcode];
  if (opcode >= kColorRecordBase && opcode - kColorRecordBase < detail::kColorRecordCount)
    return &detail::kColorRecords[opcode - kColorRecordBase];
  return nullptr;
}

[[nodiscard]] constexpr const RecordInfo& recordInfo(Op op) { return *findRecord(opcodeOf(op)); }

// The item of a MultiLine or Shape record with the given kind word, or null.
[[nodiscard]] constexpr const RecordItemInfo* findRecordItem(Op record, uint32_t kind) {
  for (const RecordItemInfo& item : detail::kRecordItems)
    if (item.record == record && item.kind == kind) return &item;
  return nullptr;
}

// Words an argument of each letter takes; -1 for the array letters and text,
// whose size depends on their count.
[[nodiscard]] constexpr int letterWords(char letter) {
  switch (letter) {
    case 'i': case 'x': case 'b': return 1;
    case 'd': return 2;
    default: return -1;
  }
}

// --- argument types ---------------------------------------------------------
// Each letter has one C++ type, so that the writers can check at compile time
// that a call hands a record exactly the arguments its letters name:
// i int32_t, x uint32_t, b bool, d double, s std::string_view,
// D DoubleArray, I IntArray, X ColorArray.

template <class T>
struct RecordLetter;  // no letter: the type cannot be written
template <> struct RecordLetter<int32_t> { static constexpr char value = 'i'; };
template <> struct RecordLetter<uint32_t> { static constexpr char value = 'x'; };
template <> struct RecordLetter<bool> { static constexpr char value = 'b'; };
template <> struct RecordLetter<double> { static constexpr char value = 'd'; };
template <> struct RecordLetter<std::string_view> { static constexpr char value = 's'; };
template <> struct RecordLetter<DoubleArray> { static constexpr char value = 'D'; };
template <> struct RecordLetter<IntArray> { static constexpr char value = 'I'; };
template <> struct RecordLetter<ColorArray> { static constexpr char value = 'X'; };

template <class... A>
[[nodiscard]] constexpr bool lettersMatch(const char* letters) {
  constexpr char given[] = {RecordLetter<A>::value..., '\0'};
  size_t i = 0;
  for (; given[i] != '\0'; ++i)
    if (letters[i] != given[i]) return false;
  return letters[i] == '\0';
}

// Words taken by one argument, in 64 bits so that no count can wrap.
[[nodiscard]] constexpr int64_t argumentWords(int32_t) { return 1; }
[[nodiscard]] constexpr int64_t argumentWords(uint32_t) { return 1; }
[[nodiscard]] constexpr int64_t argumentWords(bool) { return 1; }
[[nodiscard]] constexpr int64_t argumentWords(double) { return 2; }
[[nodiscard]] constexpr int64_t argumentWords(std::string_view s) {
  return 1 + (static_cast<int64_t>(s.size()) + 3) / 4;
}
[[nodiscard]] constexpr int64_t argumentWords(DoubleArray a) { return 1 + 2 * int64_t{a.len}; }
[[nodiscard]] constexpr int64_t argumentWords(IntArray a) { return 1 + int64_t{a.len}; }
[[nodiscard]] constexpr int64_t argumentWords(ColorArray a) { return 1 + int64_t{a.len}; }

// Arguments of a fixed number of words, and that number.
template <class T>
inline constexpr bool isScalarArgument = std::is_same_v<T, int32_t> ||
                                         std::is_same_v<T, uint32_t> ||
                                         std::is_same_v<T, bool> || std::is_same_v<T, double>;
template <class T>
inline constexpr size_t scalarWords = std::is_same_v<T, double> ? 2 : 1;
// Writes one such argument at out: its words, the high half of a double first.
inline void putScalar(uint32_t*& out, int32_t v) { *out++ = static_cast<uint32_t>(v); }
inline void putScalar(uint32_t*& out, uint32_t v) { *out++ = v; }
inline void putScalar(uint32_t*& out, bool v) { *out++ = v ? 1u : 0u; }
inline void putScalar(uint32_t*& out, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  *out++ = static_cast<uint32_t>(bits >> 32);
  *out++ = static_cast<uint32_t>(bits);
}

// --- word buffer ------------------------------------------------------------

// A growable array of words with a write position. Before k words are written
// at position p the array grows while its length is at most p + k: to 10000
// words first (or the first length set), then to twice its length; new words
// are 0. A long array lives in pages of its own that grow by remapping, so
// that growing never holds the old and the new words at once and the words
// beyond the write position cost no memory until written. So at least one word
// after the last written one always exists. The length never passes the limit
// (the largest 32-bit length unless a test lowers it); a reservation that
// would need more is refused and changes nothing.
//
// The put operations write without checking: callers reserve first.
class WordBuffer {
 public:
  static constexpr int32_t kFirstLength = 10000;
  static constexpr int32_t kMaxLength = 0x7FFFFFFF;

  WordBuffer() = default;
  WordBuffer(const WordBuffer&) = delete;
  WordBuffer& operator=(const WordBuffer&) = delete;
  ~WordBuffer() { release(); }

  // Makes room for k words at the write position; false when the limit would
  // be passed (or k is negative).
  [[nodiscard]] bool reserve(int64_t k) {
    if (k < 0 || int64_t{pos_} + k >= int64_t{limit_}) return false;
    if (int64_t{length()} > int64_t{pos_} + k) return true;
    grow(int64_t{pos_} + k);
    return true;
  }

  void put(uint32_t w) { words_[static_cast<size_t>(pos_++)] = w; }
  void putInt(int32_t v) { putScalarWords(v); }
  void putFlag(bool v) { putScalarWords(v); }
  void putDouble(double v) { putScalarWords(v); }
  // Byte count, then the bytes four to a word, the first in the lowest byte,
  // the rest of the last word 0. The caller has checked the size.
  void putText(std::string_view s);
  // The arrays are written through a local cursor: through the member the
  // compiler would store the position back for every word.
  void putDoubles(DoubleArray a) {
    putInt(a.len);
    uint32_t* out = words_ + pos_;
    for (int32_t i = 0; i < a.len; ++i) putScalar(out, a.data[i]);
    pos_ = static_cast<int32_t>(out - words_);
  }
  void putInts(IntArray a) {
    putInt(a.len);
    if (a.len <= 0) return;
    std::memcpy(words_ + pos_, a.data, static_cast<size_t>(a.len) * sizeof(uint32_t));
    pos_ += a.len;
  }
  void putColors(ColorArray a) {
    putInt(a.len);
    for (int32_t i = 0; i < a.len; ++i) put(a.data[i]);
  }
  void putWords(const uint32_t* w, int32_t n) {
    if (n <= 0) return;
    std::memcpy(words_ + pos_, w, static_cast<size_t>(n) * sizeof(uint32_t));
    pos_ += n;
  }

  void putArg(int32_t v) { putInt(v); }
  void putArg(uint32_t v) { put(v); }
  void putArg(bool v) { putFlag(v); }
  void putArg(double v) { putDouble(v); }
  void putArg(std::string_view s) { putText(s); }
  void putArg(DoubleArray a) { putDoubles(a); }
  void putArg(IntArray a) { putInts(a); }
  void putArg(ColorArray a) { putColors(a); }

  [[nodiscard]] int32_t position() const { return pos_; }
  // Moves the write position back (never past the words the array holds).
  void setPosition(int32_t p) { pos_ = p < 0 ? 0 : (p > length() ? length() : p); }
  [[nodiscard]] int32_t length() const { return length_; }
  [[nodiscard]] const uint32_t* data() const { return words_; }
  [[nodiscard]] uint32_t* data() { return words_; }
  [[nodiscard]] uint32_t at(int32_t i) const { return words_[static_cast<size_t>(i)]; }
  void set(int32_t i, uint32_t w) { words_[static_cast<size_t>(i)] = w; }

  // The length of the first growth, for an array expected to stay small:
  // it then costs what it holds, and doubles from there like any other.
  // Values below 1 are ignored.
  void setFirstLength(int32_t length) {
    if (length > 0) firstLength_ = length;
  }

  // The largest length the array may reach (tests lower it to reach the
  // limit with little memory); values below the current length are ignored.
  void setLimit(int32_t limit) {
    if (limit >= length() && limit > 0) limit_ = limit;
  }
  [[nodiscard]] int32_t limit() const { return limit_; }

  // Frees the words; the position returns to 0.
  void release();

 private:
  void grow(int64_t needed);
  // One scalar argument written through a local cursor.
  template <class T>
  void putScalarWords(T v) {
    uint32_t* out = words_ + pos_;
    putScalar(out, v);
    pos_ = static_cast<int32_t>(out - words_);
  }

  uint32_t* words_ = nullptr;
  int32_t length_ = 0;
  bool mapped_ = false;  // words_ in pages of its own
  int32_t pos_ = 0;
  int32_t limit_ = kMaxLength;
  int32_t firstLength_ = kFirstLength;
};

// --- stream -----------------------------------------------------------------

// The recording's words with their record framing. The record begun last is
// open: its length word holds 0 until the next record begins (or the stream
// is closed for reading), which patches it. Once frozen, every record begins
// at the overwrite mark and replaces the one before, and readers stop there.
class MetaDrawStream {
 public:
  // Closes the open record and writes the length word (0) and the opcode of
  // a new one, after making room for the whole record: 2 + argWords words.
  // False, with nothing written and the open record left open, when the
  // record would not fit.
  [[nodiscard]] bool begin(uint32_t opcode, int64_t argWords);

  // Writes a whole record whose argument types must match its letters.
  template <Op op, class... A>
  [[nodiscard]] bool write(const A&... args) {
    static_assert(recordInfo(op).layout != RecordLayout::Items &&
                      recordInfo(op).layout != RecordLayout::ShapeItems,
                  "item records are written with begin() and the put operations");
    static_assert(lettersMatch<A...>(recordInfo(op).letters),
                  "the arguments do not match the record's letters");
    if (!begin(opcodeOf(op), (int64_t{0} + ... + argumentWords(args)))) return false;
    if constexpr ((isScalarArgument<A> && ...)) {
      // Gathered on the stack and copied at once: word by word through the
      // buffer, the position would be stored back after every word.
      uint32_t w[(size_t{0} + ... + scalarWords<A>) + 1];
      uint32_t* out = w;
      (putScalar(out, args), ...);
      words_.putWords(w, static_cast<int32_t>(out - w));
    } else {
      (words_.putArg(args), ...);
    }
    return true;
  }

  // Patches the open record's length. With the overwrite mark set, the write
  // position and the open record start return to the mark instead.
  void close();

  // Sets the overwrite mark at the write position after closing the open
  // record (or, when it is set already, returns to it); returns the mark.
  int32_t freeze();
  [[nodiscard]] bool isFrozen() const { return overwriteMark_ >= 0; }
  [[nodiscard]] int32_t overwriteMark() const { return overwriteMark_; }

  // Drops everything from pos on: the write position becomes pos. A record
  // begun after pos goes, and the next one starts at pos; a record still
  // open across pos (nothing was begun after it) stays the open one, its
  // length still to be patched.
  void truncate(int32_t pos) {
    words_.setPosition(pos);
    if (openStart_ >= words_.position()) openStart_ = words_.position();
  }

  // Where readers stop: the overwrite mark when set, else the write position.
  // Only meaningful after close().
  [[nodiscard]] int32_t end() const { return isFrozen() ? overwriteMark_ : words_.position(); }
  [[nodiscard]] int32_t writePosition() const { return words_.position(); }
  [[nodiscard]] int32_t openRecordStart() const { return openStart_; }

  [[nodiscard]] const uint32_t* words() const { return words_.data(); }
  [[nodiscard]] uint32_t word(int32_t i) const { return words_.at(i); }
  [[nodiscard]] int32_t length() const { return words_.length(); }

  // Unchecked writes of a record begun with begin(), within the words it
  // reserved.
  WordBuffer& body() { return words_; }

  void setLimit(int32_t limit) { words_.setLimit(limit); }
  void setFirstLength(int32_t length) { words_.setFirstLength(length); }

  // Frees the words and forgets every record and the mark.
  void release() {
    words_.release();
    openStart_ = 0;
    overwriteMark_ = -1;
  }

 private:
  WordBuffer words_;
  int32_t openStart_ = 0;
  int32_t overwriteMark_ = -1;
};

// --- reading ----------------------------------------------------------------

// One record as a reader finds it at a position: its start, its end (start
// plus its length word) and opcode. A length word below 2, or one that runs
// past where reading stops, makes the record malformed (valid false); readers
// stop there, since no later record can be found.
struct RecordSpan {
  int32_t start = 0;
  int32_t end = 0;
  uint32_t opcode = 0;
  bool valid = false;
};
[[nodiscard]] RecordSpan recordAt(const uint32_t* words, int32_t pos, int32_t stop);

// A cursor over the arguments of one record. Every read checks the words that
// remain; a read that would run past the record's end reads nothing, returns
// zero or empty and leaves ok() false from then on.
// A 'D' array left where it lies in the stream: its count and its words,
// each double decoded when asked for, so that a long array is read without
// a copy. It stays valid while nothing writes to the stream.
class StreamDoubles {
 public:
  StreamDoubles() = default;
  StreamDoubles(const uint32_t* words, int32_t count) : words_(words), count_(count) {}

  [[nodiscard]] int32_t size() const { return count_; }
  // Element i, 0 <= i < size().
  [[nodiscard]] double operator[](int32_t i) const {
    const size_t k = 2 * static_cast<size_t>(i);
    const uint64_t bits = uint64_t{words_[k]} << 32 | words_[k + 1];
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }

 private:
  const uint32_t* words_ = nullptr;
  int32_t count_ = 0;
};

class RecordReader {
 public:
  RecordReader(const uint32_t* words, int32_t pos, int32_t end)
      : words_(words), pos_(pos), end_(end < pos ? pos : end) {}
  // The arguments of a record: from two words in to its end.
  explicit RecordReader(const uint32_t* words, const RecordSpan& r)
      : RecordReader(words, r.start + 2, r.end) {}

  [[nodiscard]] int32_t position() const { return pos_; }
  [[nodiscard]] int32_t end() const { return end_; }
  [[nodiscard]] int32_t remaining() const { return end_ - pos_; }
  [[nodiscard]] bool atEnd() const { return pos_ >= end_; }
  [[nodiscard]] bool ok() const { return ok_; }
  void skipToEnd() { pos_ = end_; }

  uint32_t readWord() {
    if (!need(1)) return 0;
    return words_[pos_++];
  }
  int32_t readInt() { return static_cast<int32_t>(readWord()); }
  uint32_t readColor() { return readWord(); }
  bool readFlag() { return readWord() != 0; }
  double readDouble();
  // The text of an 's' argument, bytes as written.
  bool readText(std::string& out);
  // An 'I' or 'X' array: the count and a pointer into the stream.
  IntArray readInts();
  ColorArray readColors();
  // A 'D' array: the doubles copied into out (resized to the count).
  bool readDoubles(std::vector<double>& out);
  // A 'D' array read in place; empty (and the reader failed) when the count
  // does not fit the record.
  StreamDoubles readDoublesInPlace();

 private:
  bool need(int64_t n) {
    if (ok_ && n >= 0 && n <= int64_t{end_ - pos_}) return true;
    ok_ = false;
    return false;
  }
  // Reads an array count and checks that count * unit words follow it.
  int32_t readCount(int unit);

  const uint32_t* words_;
  int32_t pos_;
  int32_t end_;
  bool ok_ = true;
};

}  // namespace zd
