// Test doubles and record decoding shared by the colour operation and the
// recorded brush tests: an axis and a colour scale that a chart would lend the
// drawing surface, each counting its releases, and a reader that lists the
// records of a recording word by word.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "draw/abstract_axis.h"
#include "draw/meta_draw_impl.h"
#include "draw/transformable_gradient.h"

namespace zd::test {

// A linear axis: coordinate = origin + scale * value.
class AxisDouble final : public AbstractAxis {
 public:
  AxisDouble(bool vertical, bool descending, double origin, double scale, int* released)
      : vertical_(vertical), descending_(descending), origin_(origin), scale_(scale),
        released_(released) {}
  void release() override {
    if (released_) ++*released_;
    delete this;
  }
  bool isVertical() const override { return vertical_; }
  bool isDescending() const override { return descending_; }
  double toCoordinate(double value) const override { return origin_ + scale_ * value; }

 private:
  bool vertical_;
  bool descending_;
  double origin_;
  double scale_;
  int* released_;
};

// A colour scale over the given levels. Its colour of a value is colourOf,
// a function of the value alone, so that tests can say which value a stop's
// colour came from.
class GradientDouble final : public TransformableGradient {
 public:
  GradientDouble(std::vector<double> levels, bool smooth, int* released)
      : levels_(std::move(levels)), smooth_(smooth), released_(released) {}
  void release() override {
    if (released_) ++*released_;
    delete this;
  }
  DoubleArray getColorLevels() const override {
    return DoubleArray(static_cast<int32_t>(levels_.size()), levels_.data());
  }
  uint32_t getColor(double value) const override { return colourOf(value); }
  bool isSmoothScale() const override { return smooth_; }

  // Distinct opaque colours for values from -1000 to 1000 in steps of 0.01
  // (rounded, so that a value computed a little differently still names the
  // same colour).
  static uint32_t colourOf(double v) {
    if (!(v > -1000 && v < 1000)) return 0x00FFFFFFu;
    return 0x00100000u + static_cast<uint32_t>(std::floor((v + 1000) * 100 + 0.5));
  }

 private:
  std::vector<double> levels_;
  bool smooth_;
  int* released_;
};

struct Record {
  uint32_t opcode;
  std::vector<uint32_t> args;  // the words after the length and the opcode

  // The double at word i of the arguments (high word first).
  [[nodiscard]] double d(size_t i) const {
    const uint64_t bits = uint64_t{args.at(i)} << 32 | args.at(i + 1);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
};

// Every record a reader would see once the recording is closed for reading.
inline std::vector<Record> recordsOf(MetaDrawImpl& m) {
  const int32_t stop = m.closeForReading();
  std::vector<Record> out;
  for (int32_t pos = 0; pos < stop;) {
    const RecordSpan r = recordAt(m.stream().words(), pos, stop);
    if (!r.valid) {
      ADD_FAILURE() << "malformed record at word " << pos;
      break;
    }
    out.push_back({r.opcode, std::vector<uint32_t>(m.stream().words() + r.start + 2,
                                                   m.stream().words() + r.end)});
    pos = r.end;
  }
  return out;
}

// Only the colour records (and SetSubDrawMode) of a list of records.
inline std::vector<Record> colourRecords(const std::vector<Record>& rs) {
  std::vector<Record> out;
  for (const Record& r : rs)
    if (r.opcode >= kColorRecordBase) out.push_back(r);
  return out;
}

inline std::vector<uint32_t> opcodes(const std::vector<Record>& rs) {
  std::vector<uint32_t> out;
  for (const Record& r : rs) out.push_back(r.opcode);
  return out;
}

inline uint32_t op(Op o) { return opcodeOf(o); }

// Argument words built as the stream lays them out, for expected records.
class Words {
 public:
  Words& x(uint32_t v) {
    w_.push_back(v);
    return *this;
  }
  Words& i(int32_t v) { return x(static_cast<uint32_t>(v)); }
  Words& b(bool v) { return x(v ? 1u : 0u); }
  Words& d(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    x(static_cast<uint32_t>(bits >> 32));
    return x(static_cast<uint32_t>(bits));
  }
  // A counted array of words.
  Words& a(std::initializer_list<uint32_t> vs) {
    x(static_cast<uint32_t>(vs.size()));
    for (uint32_t v : vs) x(v);
    return *this;
  }
  Words& a(const std::vector<uint32_t>& vs) {
    x(static_cast<uint32_t>(vs.size()));
    for (uint32_t v : vs) x(v);
    return *this;
  }
  [[nodiscard]] const std::vector<uint32_t>& words() const { return w_; }
  operator std::vector<uint32_t>() const { return w_; }  // NOLINT: reads as the words

 private:
  std::vector<uint32_t> w_;
};

// The brush registered under id in exactly this recording, or null.
inline MetaDrawImpl::MetaBrush* brushAt(const MetaDrawImpl& m, uint32_t id) {
  const auto found = m.brushes().find(static_cast<int32_t>(id));
  return found == m.brushes().end() ? nullptr : found->second;
}

}  // namespace zd::test
