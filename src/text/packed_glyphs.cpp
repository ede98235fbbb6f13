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
  thread_local PackScratch scratch;
  auto& runs = scratch.runs;
  auto& runOf = scratch.runOf;
  auto& extras = scratch.extras;
  runs.clear();
  runOf.clear();
  extras.clear();

  // The records are read where they lie when the source is a laid-out
  // text's own container; any other source is read out into the scratch.
  const GlyphRecord* records = nullptr;
  if (const auto* own = dynamic_cast<const GlyphContainerImpl*>(&source)) {
    records = own->records.data() + from;
  } else {
    scratch.records.clear();
    for (int32_t i = from; i < to; ++i) scratch.records.push_back(source.glyphAt(i));
    records = scratch.records.data();
  }
  const int32_t n = to - from;

  // One pass: each glyph's run (its colour mapped in glyph order), its
  // extra entry, and whether positions and characters fit narrow.
  bool narrowPositions = true;
  uint32_t widest = 0;
  for (int32_t k = 0; k < n; ++k) {
    const GlyphRecord& r = records[k];
    Run run = runOfRecord(r);
    if (r.color != 0xFFFFFFFFu) run.color = colors.map(r.color);
    size_t found = runs.size();
    const size_t stop = runs.size() > kRunsSearched ? runs.size() - kRunsSearched : 0;
    for (size_t j = runs.size(); j > stop; --j) {
      if (sameRun(runs[j - 1], run)) {
        found = j - 1;
        break;
      }
    }
    if (found == runs.size()) runs.push_back(run);
    runOf.push_back(static_cast<uint32_t>(found));
    const bool ownX2 = k + 1 < n && !same(r.x2, records[k + 1].x);
    if (ownX2 || r.shapedCharacter != 0 || r.xOffset != 0)
      extras.push_back({ownX2 ? r.x2 : 0.0, k, r.shapedCharacter, r.xOffset, ownX2});
    narrowPositions = narrowPositions && fitsFloat(r.x);
    widest = std::max(widest, r.character);
  }
  if (n > 0) narrowPositions = narrowPositions && fitsFloat(records[n - 1].x2);

  const auto runCount = static_cast<int32_t>(runs.size());
  const auto extraCount = static_cast<int32_t>(extras.size());
  const size_t characterWidth = widest <= 0xFFu ? 1 : widest <= 0xFFFFu ? 2 : 4;
  const Layout l = layoutFor(n, runCount, extraCount, narrowPositions, characterWidth);
  void* memory = ::operator new(l.end);
  auto* p = new (memory) PackedGlyphsImpl(from, n, runCount, extraCount, narrowPositions,
                                          characterWidth);
  std::copy(runs.begin(), runs.end(), p->at<Run>(l.runs));
  std::copy(extras.begin(), extras.end(), p->at<Extra>(l.extras));
  auto* glyphs = p->at<FontGlyph*>(l.glyphs);
  for (int32_t k = 0; k < n; ++k) {
    const GlyphRecord& r = records[k];
    const auto u = static_cast<size_t>(k);
    glyphs[u] = r.glyph;
    if (narrowPositions)
      p->at<float>(l.positions)[u] = static_cast<float>(r.x);
    else
      p->at<double>(l.positions)[u] = r.x;
    if (characterWidth == 1)
      p->at<uint8_t>(l.characters)[u] = static_cast<uint8_t>(r.character);
    else if (characterWidth == 2)
      p->at<uint16_t>(l.characters)[u] = static_cast<uint16_t>(r.character);
    else
      p->at<uint32_t>(l.characters)[u] = r.character;
    if (l.indexWidth == 1)
      p->at<uint8_t>(l.indices)[u] = static_cast<uint8_t>(runOf[u]);
    else if (l.indexWidth == 4)
      p->at<uint32_t>(l.indices)[u] = runOf[u];
  }
  const double last = n > 0 ? records[n - 1].x2 : 0.0;
  if (narrowPositions)
    p->at<float>(l.positions)[n] = static_cast<float>(last);
  else
    p->at<double>(l.positions)[n] = last;
  // A very long text leaves no lasting scratch behind.
  if (scratch.records.capacity() > kScratchKept || runOf.capacity() > kScratchKept)
    scratch = PackScratch();
  {
    CountedLock lock(textMutex);
    p->retain();
  }
  return p;
}

void PackedGlyphsImpl::retain() const {
  const Layout l = layout();
  const Run* r = at<Run>(l.runs);
  for (uint32_t k = 0; k < runCount_; ++k)
    if (r[k].face) r[k].face->addRef();
  FontGlyph* const* g = at<FontGlyph*>(l.glyphs);
  for (int32_t k = 0; k < count_; ++k)
    if (g[k]) g[k]->addRef();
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

GlyphRecord PackedGlyphsImpl::glyphAt(int32_t i) const {
  if (i < first_ || i - first_ >= count_) return GlyphRecord{};
  const auto k = static_cast<size_t>(i - first_);
  const Layout l = layout();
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
  if (extraCount_ > 0) {
    const Extra* begin = at<Extra>(l.extras);
    const Extra* end = begin + extraCount_;
    const auto key = static_cast<int32_t>(k);
    const Extra* e = std::lower_bound(
        begin, end, key, [](const Extra& extra, int32_t index) { return extra.index < index; });
    if (e != end && e->index == key) {
      shapedCharacter = e->shapedCharacter;
      xOffset = e->xOffset;
      if (e->ownX2) x2 = e->x2;
    }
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

}  // namespace zd
