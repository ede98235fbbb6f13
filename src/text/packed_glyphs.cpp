// PackedGlyphsImpl: packing a range of glyph records into one allocation and
// reading them back.
#include "text/packed_glyphs.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "text/font_driver.h"
#include "text/font_face.h"
#include "text/glyph_container_impl.h"

namespace zd {

namespace {

// Doubles are compared and chained by their bits, so that what is read back
// is the very value copied (negative zero and NaN included).
bool same(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// Runs have no padding and compare their doubles by their bits, so two are
// the same when their bytes are: one comparison of the whole, per glyph.
static_assert(sizeof(PackedGlyphsImpl::Run) ==
              sizeof(FontFace*) + 2 * sizeof(double) + 8 * sizeof(int32_t));
bool sameRun(const PackedGlyphsImpl::Run& a, const PackedGlyphsImpl::Run& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

PackedGlyphsImpl::Run runOfRecord(const GlyphRecord& r) {
  return {r.face,      r.y,     r.y2,      r.textAACode, r.ascent,   r.descent,
          r.belowBaseline, r.color, r.bgColor, r.underline, r.yOffset};
}

// Runs looked back on for a match: mixed texts repeat a few attribute sets,
// and a bounded look keeps packing linear in the glyph count.
constexpr size_t kRunsSearched = 8;

// Texts of up to this many glyphs are packed from arrays on the stack.
constexpr int32_t kStackGlyphs = 64;

// Records the scratch keeps between texts, at most.
constexpr size_t kScratchKept = 4096;

constexpr size_t roundUp8(size_t n) { return (n + 7) & ~size_t{7}; }

// A double that a float holds exactly, bit for bit.
// (A finite value past the float range may not be converted at all.)
bool fitsFloat(double v) {
  if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) return false;
  return same(static_cast<double>(static_cast<float>(v)), v);
}

// The packer's scratch, kept per thread from one text to the next.
struct PackScratch {
  std::vector<GlyphRecord> records;
  std::vector<PackedGlyphsImpl::Run> runs;
  std::vector<uint32_t> runOf;
  std::vector<PackedGlyphsImpl::Extra> extras;
};

}  // namespace

PackedGlyphsImpl::Layout PackedGlyphsImpl::layoutFor(int32_t count, int32_t runCount,
                                                     int32_t extraCount, bool narrowPositions,
                                                     size_t characterWidth) {
  const auto n = static_cast<size_t>(count);
  Layout l{};
  l.indexWidth = runCount <= 1 ? 0 : runCount <= 256 ? 1 : 4;
  l.runs = roundUp8(sizeof(PackedGlyphsImpl));
  l.glyphs = l.runs + static_cast<size_t>(runCount) * sizeof(Run);
  l.extras = l.glyphs + n * sizeof(FontGlyph*);
  l.positions = l.extras + static_cast<size_t>(extraCount) * sizeof(Extra);
  size_t next = l.positions + (n + 1) * (narrowPositions ? sizeof(float) : sizeof(double));
  if (l.indexWidth == 4) {
    l.indices = next;
    next += n * 4;
  }
  l.characters = next;
  next += n * characterWidth;
  if (l.indexWidth == 1) {
    l.indices = next;
    next += n;
  }
  l.end = next;
  return l;
}

size_t PackedGlyphsImpl::byteSize() const { return layout().end; }

PackedGlyphsImpl* PackedGlyphsImpl::pack(const GlyphContainer& source, int32_t from, int32_t to,
                                         GlyphColorMap& colors) {
  from = std::max(from, 0);
  to = std::max(std::min(to, source.getGlyphCount()), from);
  const int32_t n = to - from;
  const auto size = static_cast<size_t>(n);

  // A short text (a label) is worked on in arrays on the stack, a long one
  // in the thread's scratch. The records are read where they lie when the
  // source is a laid-out text's own container; any other source is read out.
  Run stackRuns[kStackGlyphs];
  uint32_t stackRunOf[kStackGlyphs];
  Extra stackExtras[kStackGlyphs];
  alignas(GlyphRecord) unsigned char stackRecords[kStackGlyphs * sizeof(GlyphRecord)];
  Run* runs = stackRuns;
  uint32_t* runOf = stackRunOf;
  Extra* extras = stackExtras;
  auto* records = reinterpret_cast<GlyphRecord*>(stackRecords);
  PackScratch* scratch = nullptr;
  if (n > kStackGlyphs) {
    thread_local PackScratch threadScratch;
    scratch = &threadScratch;
    scratch->runs.resize(size);
    scratch->runOf.resize(size);
    scratch->extras.resize(size);
    runs = scratch->runs.data();
    runOf = scratch->runOf.data();
    extras = scratch->extras.data();
  }
  const GlyphRecord* read = nullptr;
  if (const auto* own = dynamic_cast<const GlyphContainerImpl*>(&source)) {
    read = own->records.data() + from;
  } else {
    if (scratch) {
      scratch->records.resize(size);
      records = scratch->records.data();
    }
    source.glyphsAt(from, to, records);
    read = std::launder(records);
  }

  // One pass: each glyph's run (its colour mapped in glyph order), its
  // extra entry, and whether positions and characters fit narrow.
  bool narrowPositions = true;
  uint32_t widest = 0;
  size_t runCount = 0;
  size_t extraCount = 0;
  for (int32_t k = 0; k < n; ++k) {
    const GlyphRecord& r = read[k];
    Run run = runOfRecord(r);
    if (r.color != 0xFFFFFFFFu) run.color = colors.map(r.color);
    size_t found = runCount;
    const size_t stop = runCount > kRunsSearched ? runCount - kRunsSearched : 0;
    for (size_t j = runCount; j > stop; --j) {
      if (sameRun(runs[j - 1], run)) {
        found = j - 1;
        break;
      }
    }
    if (found == runCount) runs[runCount++] = run;
    runOf[k] = static_cast<uint32_t>(found);
    const bool ownX2 = k + 1 < n && !same(r.x2, read[k + 1].x);
    if (ownX2 || r.shapedCharacter != 0 || r.xOffset != 0)
      extras[extraCount++] = {ownX2 ? r.x2 : 0.0, k, r.shapedCharacter, r.xOffset, ownX2};
    narrowPositions = narrowPositions && fitsFloat(r.x);
    widest = std::max(widest, r.character);
  }
  const double last = n > 0 ? read[n - 1].x2 : 0.0;
  narrowPositions = narrowPositions && fitsFloat(last);

  const size_t characterWidth = widest <= 0xFFu ? 1 : widest <= 0xFFFFu ? 2 : 4;
  const Layout l = layoutFor(n, static_cast<int32_t>(runCount), static_cast<int32_t>(extraCount),
                             narrowPositions, characterWidth);
  void* memory = ::operator new(l.end);
  auto* p = new (memory) PackedGlyphsImpl(from, n, static_cast<int32_t>(runCount),
                                          static_cast<int32_t>(extraCount), narrowPositions,
                                          characterWidth);
  std::copy(runs, runs + runCount, p->at<Run>(l.runs));
  std::copy(extras, extras + extraCount, p->at<Extra>(l.extras));
  // Each array in a loop of its own, its width chosen once.
  auto* glyphs = p->at<FontGlyph*>(l.glyphs);
  for (size_t k = 0; k < size; ++k) glyphs[k] = read[k].glyph;
  if (narrowPositions) {
    auto* positions = p->at<float>(l.positions);
    for (size_t k = 0; k < size; ++k) positions[k] = static_cast<float>(read[k].x);
    positions[size] = static_cast<float>(last);
  } else {
    auto* positions = p->at<double>(l.positions);
    for (size_t k = 0; k < size; ++k) positions[k] = read[k].x;
    positions[size] = last;
  }
  if (characterWidth == 1) {
    auto* characters = p->at<uint8_t>(l.characters);
    for (size_t k = 0; k < size; ++k) characters[k] = static_cast<uint8_t>(read[k].character);
  } else if (characterWidth == 2) {
    auto* characters = p->at<uint16_t>(l.characters);
    for (size_t k = 0; k < size; ++k) characters[k] = static_cast<uint16_t>(read[k].character);
  } else {
    auto* characters = p->at<uint32_t>(l.characters);
    for (size_t k = 0; k < size; ++k) characters[k] = read[k].character;
  }
  if (l.indexWidth == 1) {
    auto* indices = p->at<uint8_t>(l.indices);
    for (size_t k = 0; k < size; ++k) indices[k] = static_cast<uint8_t>(runOf[k]);
  } else if (l.indexWidth == 4) {
    std::copy(runOf, runOf + size, p->at<uint32_t>(l.indices));
  }
  // A very long text leaves no lasting scratch behind.
  if (scratch && scratch->runOf.capacity() > kScratchKept) *scratch = PackScratch();
  {
    CountedLock lock(textMutex);
    const Run* kept = p->at<Run>(l.runs);
    for (size_t k = 0; k < runCount; ++k)
      if (kept[k].face) kept[k].face->addRef();
    for (size_t k = 0; k < size; ++k)
      if (glyphs[k]) glyphs[k]->addRef();
  }
  return p;
}

void PackedGlyphsImpl::giveBack() const {
  const Layout l = layout();
  FontGlyph* const* g = at<FontGlyph*>(l.glyphs);
  for (int32_t k = 0; k < count_; ++k)
    if (g[k]) g[k]->release();
  const Run* r = at<Run>(l.runs);
  for (uint32_t k = 0; k < runCount_; ++k)
    if (r[k].face) r[k].face->release();
}

void PackedGlyphsImpl::release() {
  if (refCount_.fetch_sub(1, std::memory_order_acq_rel) > 1) return;
  {
    CountedLock lock(textMutex);
    giveBack();
  }
  this->~PackedGlyphsImpl();
  ::operator delete(static_cast<void*>(this));
}

GlyphContainer* PackedGlyphsImpl::scaledCopy(double scale, int32_t from, int32_t to) {
  return scaledGlyphs(*this, scale, from, to);
}

GlyphRecord PackedGlyphsImpl::recordAt(const Layout& l, size_t k, const Extra* extra) const {
  size_t run = 0;
  if (l.indexWidth == 1) run = at<uint8_t>(l.indices)[k];
  if (l.indexWidth == 4) run = at<uint32_t>(l.indices)[k];
  const Run& attributes = at<Run>(l.runs)[run];
  uint32_t character;
  switch (characterShift_) {
    case 0:
      character = at<uint8_t>(l.characters)[k];
      break;
    case 1:
      character = at<uint16_t>(l.characters)[k];
      break;
    default:
      character = at<uint32_t>(l.characters)[k];
  }
  double x;
  double x2;
  if (narrowPositions_) {
    x = at<float>(l.positions)[k];
    x2 = at<float>(l.positions)[k + 1];
  } else {
    x = at<double>(l.positions)[k];
    x2 = at<double>(l.positions)[k + 1];
  }
  uint32_t shapedCharacter = 0;
  int32_t xOffset = 0;
  if (extra) {
    shapedCharacter = extra->shapedCharacter;
    xOffset = extra->xOffset;
    if (extra->ownX2) x2 = extra->x2;
  }
  // Every field given: the record is written once, not cleared first.
  return GlyphRecord{character,
                     shapedCharacter,
                     attributes.face,
                     attributes.textAACode,
                     at<FontGlyph*>(l.glyphs)[k],
                     attributes.ascent,
                     attributes.descent,
                     attributes.belowBaseline,
                     attributes.color,
                     attributes.bgColor,
                     attributes.underline,
                     x,
                     attributes.y,
                     x2,
                     attributes.y2,
                     xOffset,
                     attributes.yOffset};
}

const PackedGlyphsImpl::Extra* PackedGlyphsImpl::firstExtraFrom(const Layout& l,
                                                                int32_t k) const {
  const Extra* begin = at<Extra>(l.extras);
  return std::lower_bound(begin, begin + extraCount_, k,
                          [](const Extra& extra, int32_t index) { return extra.index < index; });
}

GlyphRecord PackedGlyphsImpl::glyphAt(int32_t i) const {
  if (i < first_ || i - first_ >= count_) return GlyphRecord{};
  const int32_t k = i - first_;
  const Layout l = layout();
  const Extra* e = firstExtraFrom(l, k);
  const bool own = e != at<Extra>(l.extras) + extraCount_ && e->index == k;
  return recordAt(l, static_cast<size_t>(k), own ? e : nullptr);
}

void PackedGlyphsImpl::glyphsAt(int32_t from, int32_t to, GlyphRecord* out) const {
  if (from >= to) return;
  const Layout l = layout();
  // The extras are in glyph order: one search for the first, then a walk.
  const Extra* extra = firstExtraFrom(l, std::max(from - first_, 0));
  const Extra* const extrasEnd = at<Extra>(l.extras) + extraCount_;
  for (int32_t i = from; i < to; ++i, ++out) {
    if (i < first_ || i - first_ >= count_) {
      ::new (static_cast<void*>(out)) GlyphRecord{};
      continue;
    }
    const int32_t k = i - first_;
    while (extra != extrasEnd && extra->index < k) ++extra;
    const bool own = extra != extrasEnd && extra->index == k;
    const Extra* const mine = own ? extra : nullptr;
    ::new (static_cast<void*>(out)) GlyphRecord(recordAt(l, static_cast<size_t>(k), mine));
  }
}

}  // namespace zd
