// Test helpers for the drawing surface: a surface released at the end of the
// test, and the records of its recording decoded word by word, with the path
// items of Shape records.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "draw/draw_area_impl.h"
#include "draw/meta_draw_impl.h"
#include "draw/meta_draw_stream.h"

namespace zd::test {

// A new surface of the given size (no record when the size is 0), released
// when the holder ends.
class Area {
 public:
  explicit Area(int32_t width = 0, int32_t height = 0, int32_t bg = 0xFFFFFF)
      : area_(static_cast<DrawAreaImpl*>(createDrawArea())) {
    if (width > 0) area_->setSize(width, height, bg);
  }
  ~Area() { area_->release(); }
  Area(const Area&) = delete;
  Area& operator=(const Area&) = delete;

  DrawAreaImpl* operator->() const { return area_; }
  DrawAreaImpl& operator*() const { return *area_; }
  [[nodiscard]] MetaDrawImpl& recording() const { return *static_cast<MetaDrawImpl*>(area_->getMetaDraw()); }
  // Forgets the records made so far (the size and clip of the setup).
  void mark() { start_ = recording().closeForReading(); }
  [[nodiscard]] int32_t markedAt() const { return start_; }

 private:
  DrawAreaImpl* area_;
  int32_t start_ = 0;
};

inline double wordsToDouble(uint32_t hi, uint32_t lo) {
  const uint64_t bits = uint64_t{hi} << 32 | lo;
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// One path item of a Shape record.
struct PathItem {
  uint32_t kind = 0;  // 0 line, 1 arc, 2 arc by angles
  std::vector<double> v;  // 4, 8 or 10 doubles
  uint32_t color = 0;
  int32_t flag = 0;  // line and arc-by-angles items
};

struct Record {
  Op op{};
  std::vector<uint32_t> args;  // the words after the length and the opcode

  [[nodiscard]] uint32_t word(size_t i) const { return i < args.size() ? args[i] : 0xDEADBEEFu; }
  [[nodiscard]] int32_t integer(size_t i) const { return static_cast<int32_t>(word(i)); }
  // The double whose high word is at word i.
  [[nodiscard]] double dbl(size_t i) const { return wordsToDouble(word(i), word(i + 1)); }

  // Shape records: colour, two flags, then the path items.
  [[nodiscard]] std::vector<PathItem> items() const {
    std::vector<PathItem> out;
    size_t p = 3;
    while (p < args.size()) {
      PathItem item;
      item.kind = args[p++];
      const size_t doubles = item.kind == 0 ? 4 : item.kind == 1 ? 8 : item.kind == 2 ? 10 : 0;
      if (doubles == 0 || p + 2 * doubles + 1 > args.size()) {
        ADD_FAILURE() << "malformed path item of kind " << item.kind;
        break;
      }
      for (size_t i = 0; i < doubles; ++i, p += 2) item.v.push_back(wordsToDouble(args[p], args[p + 1]));
      item.color = args[p++];
      if (item.kind != 1) item.flag = static_cast<int32_t>(args[p++]);
      out.push_back(item);
    }
    return out;
  }
};

// The records after the area's mark, as a reader sees them.
inline std::vector<Record> records(Area& area) {
  MetaDrawImpl& m = area.recording();
  const int32_t stop = m.closeForReading();
  std::vector<Record> out;
  for (int32_t pos = area.markedAt(); pos < stop;) {
    const RecordSpan r = recordAt(m.stream().words(), pos, stop);
    EXPECT_TRUE(r.valid) << "at word " << pos;
    if (!r.valid) break;
    out.push_back({static_cast<Op>(r.opcode),
                   std::vector<uint32_t>(m.stream().words() + r.start + 2, m.stream().words() + r.end)});
    pos = r.end;
  }
  return out;
}

inline std::vector<Op> opcodes(const std::vector<Record>& rs) {
  std::vector<Op> out;
  for (const Record& r : rs) out.push_back(r.op);
  return out;
}

}  // namespace zd::test
