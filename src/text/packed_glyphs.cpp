// PackedGlyphsImpl: packing a range of glyph records into one allocation and
// reading them back.
#include "text/packed_glyphs.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "core/thread_spare.h"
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

// Whether b has a's run attributes, its colour aside (that is compared
// once mapped): a text's glyphs mostly share one run, and checking against
// another glyph spares building and searching a run per glyph. The
// differences are gathered without a branch: the fields mostly agree.
[[gnu::always_inline]] inline bool sameRunAs(const GlyphRecord& a, const GlyphRecord& b) {
  const uint64_t wide = (std::bit_cast<uintptr_t>(a.face) ^ std::bit_cast<uintptr_t>(b.face)) |
                        (std::bit_cast<uint64_t>(a.y) ^ std::bit_cast<uint64_t>(b.y)) |
                        (std::bit_cast<uint64_t>(a.y2) ^ std::bit_cast<uint64_t>(b.y2));
  const auto diff = [](int32_t u, int32_t v) {
    return static_cast<uint32_t>(u) ^ static_cast<uint32_t>(v);
  };
  const uint32_t narrow = diff(a.textAACode, b.textAACode) | diff(a.ascent, b.ascent) |
                          diff(a.descent, b.descent) | diff(a.belowBaseline, b.belowBaseline) |
                          (a.bgColor ^ b.bgColor) | diff(a.underline, b.underline) |
                          diff(a.yOffset, b.yOffset);
  return (wide | narrow) == 0;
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

// A finite double that a float holds exactly, in one comparison for most:
// the plain texts' test (infinities and NaNs are left to fitsFloat).
bool finiteFloat(double v) {
  return std::fabs(v) <= std::numeric_limits<float>::max() &&
         same(static_cast<double>(static_cast<float>(v)), v);
}

// The packer's scratch, kept per thread from one text to the next.
struct PackScratch {
  std::vector<GlyphRecord> records;
  std::vector<PackedGlyphsImpl::Run> runs;
  std::vector<uint32_t> runOf;
  std::vector<PackedGlyphsImpl::Extra> extras;
};

// A very long text leaves no lasting scratch behind.
void trimScratch(PackScratch* scratch) {
  if (scratch &&
      (scratch->runOf.capacity() > kScratchKept || scratch->records.capacity() > kScratchKept))
    *scratch = PackScratch();
}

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
  std::optional<PackScratch> ownScratch;  // when the thread keeps none
  if (n > kStackGlyphs) {
    scratch = ThreadSpare<PackScratch>::get();
    if (!scratch) scratch = &ownScratch.emplace();
  }
  const GlyphRecord* read = nullptr;
  // The class is final: its type alone tells a laid-out text's container.
  if (typeid(source) == typeid(GlyphContainerImpl)) {
    read = static_cast<const GlyphContainerImpl&>(source).records.data() + from;
  } else {
    if (scratch) {
      scratch->records.resize(size);
      records = scratch->records.data();
    }
    source.glyphsAt(from, to, records);
    read = std::launder(records);
  }

  // Most texts (labels) are plain: one run and no colour of a glyph's own,
  // no extra entries, float positions, characters of a byte. Such a text's
  // arrays are known before it is read, and are written as it is checked;
  // another is let go of at its first glyph that is not plain, before any
  // colour was mapped, and packed by the general pass.
  if (n > 0) {
    const Layout l = layoutFor(n, 1, 0, true, 1);
    void* memory = ::operator new(l.end);
    if (PackedGlyphsImpl* p = packPlain(read, from, n, l, memory)) {
      trimScratch(scratch);
      return p;
    }
    ::operator delete(memory);
  }
  if (scratch) {
    scratch->runs.resize(size);
    scratch->runOf.resize(size);
    scratch->extras.resize(size);
    runs = scratch->runs.data();
    runOf = scratch->runOf.data();
    extras = scratch->extras.data();
  }

  // One pass: each glyph's run (its colour mapped in glyph order), its
  // extra entry, and whether positions and characters fit narrow.
  bool narrowPositions = true;
  uint32_t widest = 0;
  size_t runCount = 0;
  size_t extraCount = 0;
  uint32_t lastColor = 0;
  for (int32_t k = 0; k < n; ++k) {
    const GlyphRecord& r = read[k];
    const uint32_t color = r.color != 0xFFFFFFFFu ? colors.map(r.color) : r.color;
    // The glyph before found (or added) the last run that matched its
    // attributes; the same attributes would find that run again.
    if (k > 0 && color == lastColor && sameRunAs(r, read[k - 1])) {
      runOf[k] = runOf[k - 1];
    } else {
      Run run = runOfRecord(r);
      run.color = color;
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
    }
    lastColor = color;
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
  trimScratch(scratch);
  p->takeReferences(l);
  return p;
}

PackedGlyphsImpl* PackedGlyphsImpl::packPlain(const GlyphRecord* read, int32_t from, int32_t n,
                                              const Layout& l, void* memory) {
  auto* const base = static_cast<char*>(memory);
  auto* glyphs = reinterpret_cast<FontGlyph**>(base + l.glyphs);
  auto* positions = reinterpret_cast<float*>(base + l.positions);
  auto* characters = reinterpret_cast<uint8_t*>(base + l.characters);
  const GlyphRecord& first = read[0];
  for (int32_t k = 0; k < n; ++k) {
    const GlyphRecord& r = read[k];
    const bool narrow = finiteFloat(r.x);
    const bool chained = k + 1 == n || same(r.x2, read[k + 1].x);
    if (r.color != 0xFFFFFFFFu || r.character > 0xFFu || r.shapedCharacter != 0 ||
        r.xOffset != 0 || !narrow || !chained || !sameRunAs(r, first))
      return nullptr;
    const auto i = static_cast<size_t>(k);
    glyphs[i] = r.glyph;
    positions[i] = static_cast<float>(r.x);
    characters[i] = static_cast<uint8_t>(r.character);
  }
  const double last = read[n - 1].x2;
  if (!finiteFloat(last)) return nullptr;
  positions[n] = static_cast<float>(last);
  auto* p = new (memory) PackedGlyphsImpl(from, n, 1, 0, true, 1);
  *p->at<Run>(l.runs) = runOfRecord(first);
  p->takeReferences(l);
  return p;
}

void PackedGlyphsImpl::takeReferences(const Layout& l) const {
  CountedLock lock(textMutex);
  const Run* runs = at<Run>(l.runs);
  for (uint32_t k = 0; k < runCount_; ++k)
    if (runs[k].face) runs[k].face->addRef();
  FontGlyph* const* glyphs = at<FontGlyph*>(l.glyphs);
  for (int32_t k = 0; k < count_; ++k)
    if (glyphs[k]) glyphs[k]->addRef();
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

namespace {

// Where a copy's arrays lie, for reading a range of its glyphs.
struct PackedArrays {
  const PackedGlyphsImpl::Run* runs;
  FontGlyph* const* glyphs;
  const void* positions;
  const void* characters;
  const void* indices;
  const PackedGlyphsImpl::Extra* extra;  // the first entry of the first glyph read, or later
  const PackedGlyphsImpl::Extra* extrasEnd;
};

// Glyphs k .. end - 1 made in out, for one choice of run index width (0, 1
// or 4 bytes), character width (1 << kCharacterShift bytes) and position
// type: each choice a loop of its own, so that a glyph costs only its reads.
template <size_t kIndexWidth, unsigned kCharacterShift, bool kNarrow>
void readGlyphs(const PackedArrays& a, size_t k, size_t end, GlyphRecord* out) {
  using Character = std::conditional_t<kCharacterShift == 0, uint8_t,
                                       std::conditional_t<kCharacterShift == 1, uint16_t, uint32_t>>;
  using Position = std::conditional_t<kNarrow, float, double>;
  // Everything read is held in locals: the records written could otherwise
  // alias it, and it would be read again for every glyph. A text of one run
  // keeps that run in locals too.
  const auto* const characters = static_cast<const Character*>(a.characters);
  const auto* const positions = static_cast<const Position*>(a.positions);
  FontGlyph* const* const glyphs = a.glyphs;
  const PackedGlyphsImpl::Run* const runs = a.runs;
  const PackedGlyphsImpl::Extra* extra = a.extra;
  const PackedGlyphsImpl::Extra* const extrasEnd = a.extrasEnd;
  const PackedGlyphsImpl::Run only = kIndexWidth == 0 ? runs[0] : PackedGlyphsImpl::Run{};
  for (; k < end; ++k, ++out) {
    size_t run = 0;
    if constexpr (kIndexWidth == 1) run = static_cast<const uint8_t*>(a.indices)[k];
    if constexpr (kIndexWidth == 4) run = static_cast<const uint32_t*>(a.indices)[k];
    const PackedGlyphsImpl::Run& attributes = kIndexWidth == 0 ? only : runs[run];
    const double x = positions[k];
    double x2 = positions[k + 1];
    uint32_t shapedCharacter = 0;
    int32_t xOffset = 0;
    // The extras are in glyph order: a walk alongside the glyphs.
    while (extra != extrasEnd && static_cast<size_t>(extra->index) < k) ++extra;
    if (extra != extrasEnd && static_cast<size_t>(extra->index) == k) {
      shapedCharacter = extra->shapedCharacter;
      xOffset = extra->xOffset;
      if (extra->ownX2) x2 = extra->x2;
    }
    // Every field given: the record is written once, not cleared first.
    ::new (static_cast<void*>(out)) GlyphRecord{characters[k],
                                                shapedCharacter,
                                                attributes.face,
                                                attributes.textAACode,
                                                glyphs[k],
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
}

using GlyphReader = void (*)(const PackedArrays&, size_t, size_t, GlyphRecord*);
template <size_t kIndexWidth, unsigned kCharacterShift>
constexpr GlyphReader kReaderPair[2] = {&readGlyphs<kIndexWidth, kCharacterShift, false>,
                                        &readGlyphs<kIndexWidth, kCharacterShift, true>};
template <size_t kIndexWidth>
constexpr const GlyphReader* kReaderRow[3] = {kReaderPair<kIndexWidth, 0>,
                                              kReaderPair<kIndexWidth, 1>,
                                              kReaderPair<kIndexWidth, 2>};

GlyphReader readerFor(size_t indexWidth, unsigned characterShift, bool narrow) {
  const GlyphReader* const* row = indexWidth == 0   ? kReaderRow<0>
                                  : indexWidth == 1 ? kReaderRow<1>
                                                    : kReaderRow<4>;
  return row[characterShift][narrow ? 1 : 0];
}

}  // namespace

GlyphRecord PackedGlyphsImpl::glyphAt(int32_t i) const {
  GlyphRecord r;
  if (i < first_ || i - first_ >= count_) return r;
  glyphsAt(i, i + 1, &r);
  return r;
}

void PackedGlyphsImpl::glyphsAt(int32_t from, int32_t to, GlyphRecord* out) const {
  if (from >= to) return;
  // Records outside the copied range read as empty; the rest are read in
  // one loop, the arrays found once.
  const int64_t last = int64_t{first_} + count_;
  const int64_t begin = std::min<int64_t>(std::max(from, first_), to);
  const int64_t end = std::max<int64_t>(std::min<int64_t>(to, last), begin);
  GlyphRecord* const middle = out + (begin - from);
  for (GlyphRecord* o = out; o < middle; ++o) ::new (static_cast<void*>(o)) GlyphRecord{};
  if (begin < end) {
    const Layout l = layout();
    const auto k = static_cast<size_t>(begin - first_);
    const Extra* extras = at<Extra>(l.extras);
    const PackedArrays a{at<Run>(l.runs),
                         at<FontGlyph*>(l.glyphs),
                         bytes() + l.positions,
                         bytes() + l.characters,
                         l.indexWidth == 0 ? nullptr : bytes() + l.indices,
                         // One search for the first entry, then a walk.
                         std::lower_bound(extras, extras + extraCount_, k,
                                          [](const Extra& extra, size_t index) {
                                            return static_cast<size_t>(extra.index) < index;
                                          }),
                         extras + extraCount_};
    readerFor(l.indexWidth, characterShift_, narrowPositions_)(
        a, k, static_cast<size_t>(end - first_), middle);
  }
  for (GlyphRecord* o = middle + (end - begin); o < out + (to - from); ++o)
    ::new (static_cast<void*>(o)) GlyphRecord{};
}

}  // namespace zd
