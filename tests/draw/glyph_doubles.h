// A glyph container the drawing tests build by hand. The test owns the one it
// makes; the copies a recording asks for (packed when it records, scaled when
// it replays at a scale) live on the heap and delete themselves at their last
// release, counted in the trace they share with the original, so that a test
// sees each copy made and given back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draw/glyph_container.h"

namespace zd::test {

class GlyphsDouble final : public GlyphContainer {
 public:
  struct Trace {
    int32_t packedLive = 0;  // packed copies not yet given back
    int32_t scaledLive = 0;
    double scale = 0;  // the last scaled copy's request
    int32_t scaledFrom = -1;
    int32_t scaledTo = -1;
    const GlyphContainer* scaled = nullptr;      // while it lives
    const GlyphContainer* lastScaled = nullptr;  // kept after
  };

  explicit GlyphsDouble(std::vector<GlyphRecord> records) : records_(std::move(records)) {}
  // Records of character 'a' in the colours given.
  static GlyphsDouble ofColours(const std::vector<uint32_t>& colours) {
    std::vector<GlyphRecord> records;
    for (uint32_t c : colours) {
      GlyphRecord g;
      g.character = 'a';
      g.color = c;
      records.push_back(g);
    }
    return GlyphsDouble(std::move(records));
  }
  static GlyphsDouble ofText(const std::u32string& text) {
    std::vector<GlyphRecord> records;
    for (char32_t c : text) {
      GlyphRecord g;
      g.character = static_cast<uint32_t>(c);
      records.push_back(g);
    }
    return GlyphsDouble(std::move(records));
  }
  GlyphsDouble(GlyphsDouble&& other) noexcept
      : records_(std::move(other.records_)), trace_(std::move(other.trace_)) {}

  void addRef() override { ++refs; }
  void release() override {
    if (--refs > 0 || kind_ == Kind::Original) return;
    (kind_ == Kind::Packed ? trace_->packedLive : trace_->scaledLive) -= 1;
    if (trace_->scaled == this) trace_->scaled = nullptr;
    delete this;
  }
  GlyphContainer* scaledCopy(double scale, int32_t from, int32_t to) override {
    trace_->scale = scale;
    trace_->scaledFrom = from;
    trace_->scaledTo = to;
    auto* copy = new GlyphsDouble(std::vector<GlyphRecord>(static_cast<size_t>(to - from)),
                                  trace_, Kind::Scaled);
    ++trace_->scaledLive;
    trace_->scaled = copy;
    trace_->lastScaled = copy;
    return copy;
  }
  // The records [from, to) at their indices, own colours mapped, as the
  // library's packed copy answers.
  GlyphContainer* packedCopy(int32_t from, int32_t to, GlyphColorMap& colors) override {
    std::vector<GlyphRecord> copied(static_cast<size_t>(to));
    for (int32_t i = from; i < to; ++i) {
      GlyphRecord r = records_[static_cast<size_t>(i)];
      if (r.color != 0xFFFFFFFFu) r.color = colors.map(r.color);
      copied[static_cast<size_t>(i)] = r;
    }
    ++trace_->packedLive;
    return new GlyphsDouble(std::move(copied), trace_, Kind::Packed);
  }
  int32_t getTag() override { return 0; }
  void setTag(int32_t) override {}
  GlyphRecord glyphAt(int32_t i) const override {
    return i >= 0 && i < getGlyphCount() ? records_[static_cast<size_t>(i)] : GlyphRecord{};
  }
  int32_t getGlyphCount() const override { return static_cast<int32_t>(records_.size()); }

  [[nodiscard]] const std::vector<GlyphRecord>& records() const { return records_; }
  // For a test that changes the glyphs after they were recorded.
  std::vector<GlyphRecord>& editRecords() { return records_; }
  [[nodiscard]] const Trace& trace() const { return *trace_; }

  int32_t refs = 1;

 private:
  enum class Kind { Original, Packed, Scaled };
  GlyphsDouble(std::vector<GlyphRecord> records, std::shared_ptr<Trace> trace, Kind kind)
      : records_(std::move(records)), trace_(std::move(trace)), kind_(kind) {}

  std::vector<GlyphRecord> records_;
  std::shared_ptr<Trace> trace_ = std::make_shared<Trace>();
  Kind kind_ = Kind::Original;
};

}  // namespace zd::test
