// The drawing records: what each drawing operation of the recording resolves,
// chooses and registers before it writes its record, the path builder, and
// the band between two curves.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "draw/band_between_curves.h"
#include "draw/draw_area.h"
#include "draw/glyph_container.h"
#include "draw/line_obj.h"
#include "draw/meta_draw_impl.h"
#include "draw/shaded_mesh.h"

namespace zd {

// MetaDraw - surface records --------------------------------------------------

void MetaDrawImpl::setSize(int32_t width, int32_t height, uint32_t bgColor) {
  // A relative brush realised by the background reads the new size.
  resolutionWidth_ = width;
  resolutionHeight_ = height;
  const uint32_t c = resolveColor(bgColor);
  resolutionWidth_ = -1;
  resolutionHeight_ = -1;
  record<Op::SetSize>(width, height, c);
}

void MetaDrawImpl::resize(int32_t width, int32_t height) { record<Op::Resize>(width, height); }

void MetaDrawImpl::affineTransform(uint32_t bgColor, int32_t filter, double a, double b, double c,
                                   double d, double e, double f, double blur) {
  record<Op::AffineTransform>(a, b, c, d, e, f, bgColor, filter, blur);
}

void MetaDrawImpl::setClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  record<Op::SetClipRect>(left, top, right, bottom);
}

void MetaDrawImpl::setBgColor(uint32_t color) { record<Op::SetBgColor>(resolveColor(color)); }

void MetaDrawImpl::setBgRoundedClip(int32_t r0, int32_t r1, int32_t r2, int32_t r3,
                                    uint32_t color) {
  record<Op::SetBgRoundedClip>(r0, r1, r2, r3, resolveColor(color));
}

void MetaDrawImpl::setBgDropShadow(uint32_t shadowColor, int32_t offsetX, int32_t offsetY,
                                   int32_t blurRadius, uint32_t outerColor) {
  // The shadow colour reaches the record as given; the letters call it an
  // integer.
  record<Op::SetBgDropShadow>(static_cast<int32_t>(shadowColor), offsetX, offsetY, blurRadius,
                              resolveColor(outerColor));
}

// MetaDraw - merges -------------------------------------------------------------

void MetaDrawImpl::mergeWithScaling(MetaDraw* source, int32_t x, int32_t y, int32_t width,
                                    int32_t height, int32_t transparency) {
  const int32_t id = enterSymbol(source);
  if (id < 0) return;
  record<Op::MergeWithScaling>(id, x, y, width, height, transparency);
}

void MetaDrawImpl::mergeWithRotation(MetaDraw* source, double x, double y, double angle) {
  const int32_t id = enterSymbol(source);
  if (id < 0) return;
  record<Op::MergeWithRotation>(id, x, y, angle);
}

void MetaDrawImpl::mergeBitMap(int32_t count, const uint32_t* pixels, int32_t width, int32_t x,
                               int32_t y) {
  // The pixels stay the caller's. Without pixels there is nothing to count,
  // so a replay never reads through a null or negative-length array.
  if (!pixels || count < 0) {
    pixels = nullptr;
    count = 0;
  }
  const int32_t id =
      registerObject(ObjectKind::Pixels, const_cast<uint32_t*>(pixels), count);
  if (!record<Op::MergeBitMap>(id, width, x, y)) unregisterLast(id);
}

// MetaDraw - lines and shapes -------------------------------------------------------

void MetaDrawImpl::line(uint32_t color, int32_t width, double x0, double y0, double x1,
                        double y1) {
  record<Op::Line>(x0, y0, x1, y1, resolveColor(color), width);
}

void MetaDrawImpl::multiRoundedRect(double x0, double y0, double x1, double y1, int32_t r0,
                                    int32_t r1, int32_t r2, int32_t r3, uint32_t edge0,
                                    uint32_t edge1, uint32_t edge2, uint32_t edge3,
                                    uint32_t fillColor) {
  const uint32_t e0 = resolveColor(edge0);
  const uint32_t e1 = resolveColor(edge1);
  const uint32_t e2 = resolveColor(edge2);
  const uint32_t e3 = resolveColor(edge3);
  const uint32_t fill = resolveColor(fillColor);
  if (r0 == r1 && r0 == r2 && r0 == r3 && e0 == e1 && e0 == e2 && e0 == e3) {
    record<Op::RoundedRect>(x0, y0, x1, y1, r0, e0, fill);
    return;
  }
  record<Op::MultiRoundedRect>(x0, y0, x1, y1, r0, r1, r2, r3, e0, e1, e2, e3, fill);
}

void MetaDrawImpl::polygon(DoubleArray x, DoubleArray y, uint32_t edgeColor, uint32_t fillColor) {
  const uint32_t edge = resolveColor(edgeColor);
  const uint32_t fill = resolveColor(fillColor);
  record<Op::Polygon>(edge, fill, x, y);
}

void MetaDrawImpl::exactPolygon(DoubleArray x, DoubleArray y, uint32_t color) {
  record<Op::ExactPolygon>(resolveColor(color), x, y);
}

void MetaDrawImpl::gouraudShadedTriangle(uint32_t color, double x0, double y0, double k0,
                                         double x1, double y1, double k1, double x2, double y2,
                                         double k2) {
  record<Op::GouraudShadedTriangle>(x0, y0, k0, x1, y1, k1, x2, y2, k2, resolveColor(color));
}

bool MetaDrawImpl::shadedMesh(uint32_t zColor, DoubleArray nodes, DoubleArray factors,
                              IntArray triangles) {
  uint32_t strip = 0;
  double k = 0, off = 0;
  if (!zColorStrip(zColor, strip, k, off)) {
    // Without a strip only a mesh that never takes the z colour is drawn.
    for (int32_t t = 0; t + kMeshTriangleWords <= triangles.len; t += kMeshTriangleWords)
      if (static_cast<uint32_t>(triangles.data[t]) & kMeshZColorFlag) return false;
  }
  // The colours as GouraudShadedTriangle records hold them; a triangle that
  // draws nothing is left out, as the drawing surface leaves it out. Runs of
  // one colour (most triangles take the z colour) are resolved once. Mostly
  // every triangle keeps the colour it came with: the triangles are then
  // recorded as given, and copied only from the first one that changes.
  const int32_t whole = std::max(triangles.len, 0) / kMeshTriangleWords * kMeshTriangleWords;
  bool copying = false;
  uint32_t given = 0, resolved = 0;
  bool known = false;
  for (int32_t t = 0; t < whole; t += kMeshTriangleWords) {
    if (!known || static_cast<uint32_t>(triangles.data[t + 3]) != given) {
      given = static_cast<uint32_t>(triangles.data[t + 3]);
      resolved = resolveColor(given);
      known = true;
    }
    const uint32_t c = resolved;
    if (!copying) {
      if (c == given && c != 0xFF000000u) continue;
      copying = true;
      meshScratch_.clear();
      meshScratch_.reserve(static_cast<size_t>(whole));
      meshScratch_.insert(meshScratch_.end(), triangles.data, triangles.data + t);
    }
    if (c == 0xFF000000u) continue;
    meshScratch_.insert(meshScratch_.end(), triangles.data + t,
                        triangles.data + t + kMeshTriangleWords);
    meshScratch_[meshScratch_.size() - kMeshTriangleWords + 3] = static_cast<int32_t>(c);
  }
  const IntArray kept = copying ? IntArray(static_cast<int32_t>(meshScratch_.size()), meshScratch_.data())
                                : IntArray(whole, triangles.data);
  (void)record<Op::ShadedMesh>(zColor, strip, k, off, nodes, factors, kept);
  return true;
}

void MetaDrawImpl::commitSuperPixels() { record<Op::CommitSuperPixels>(); }

// MetaDraw - text ----------------------------------------------------------------------

namespace {

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool sameGlyph(const GlyphRecord& a, const GlyphRecord& b) {
  return a.character == b.character && a.shapedCharacter == b.shapedCharacter &&
         a.face == b.face && a.textAACode == b.textAACode && a.glyph == b.glyph &&
         a.ascent == b.ascent && a.descent == b.descent && a.belowBaseline == b.belowBaseline &&
         a.color == b.color && a.bgColor == b.bgColor && a.underline == b.underline &&
         sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.x2, b.x2) &&
         sameBits(a.y2, b.y2) && a.xOffset == b.xOffset && a.yOffset == b.yOffset;
}

// Resolves the colours of a text's glyphs as the recording copies them: runs
// of glyphs share colours, so each is resolved once per change.
class GlyphColorResolver final : public GlyphColorMap {
 public:
  GlyphColorResolver(MetaDrawImpl& recording, uint32_t met, uint32_t resolved)
      : recording_(recording), lastMet_(met), lastResolved_(resolved) {}
  uint32_t map(uint32_t glyphColor) override {
    if (glyphColor != lastMet_) {
      lastMet_ = glyphColor;
      lastResolved_ = recording_.resolveColor(glyphColor);
    }
    return lastResolved_;
  }

 private:
  MetaDrawImpl& recording_;
  uint32_t lastMet_;
  uint32_t lastResolved_;
};

}  // namespace

size_t MetaDrawImpl::packedTextHome(const GlyphContainer* source, int32_t from,
                                    int32_t to) const {
  // Containers lie a few dozen bytes apart: every bit is mixed into the
  // low ones the table uses.
  auto h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(source));
  h ^= static_cast<uint64_t>(static_cast<uint32_t>(from)) << 32 | static_cast<uint32_t>(to);
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return static_cast<size_t>(h) & (packedTexts_.size() - 1);
}

MetaDrawImpl::PackedText* MetaDrawImpl::findPackedText(const GlyphContainer* source,
                                                       int32_t from, int32_t to) {
  if (packedTexts_.empty()) return nullptr;
  const size_t mask = packedTexts_.size() - 1;
  const size_t home = packedTextHome(source, from, to);
  for (size_t k = 0; k < kPackedTextProbes && k <= mask; ++k) {
    PackedText& t = packedTexts_[(home + k) & mask];
    if (t.copy && t.source == source && t.from == from && t.to == to) return &t;
  }
  return nullptr;
}

MetaDrawImpl::PackedText* MetaDrawImpl::freePackedTextSlot(const PackedText& text) {
  const size_t mask = packedTexts_.size() - 1;
  const size_t home = packedTextHome(text.source, text.from, text.to);
  for (size_t k = 0; k < kPackedTextProbes && k <= mask; ++k) {
    PackedText& t = packedTexts_[(home + k) & mask];
    if (!t.copy) return &t;
  }
  return nullptr;
}

void MetaDrawImpl::placePackedText(const PackedText& text) {
  PackedText* slot = freePackedTextSlot(text);
  if (!slot) {
    // No free slot near home: the text at home is let go.
    slot = &packedTexts_[packedTextHome(text.source, text.from, text.to)];
    --packedTextsUsed_;
  }
  *slot = text;
  ++packedTextsUsed_;
}

void MetaDrawImpl::growPackedTexts(bool crowded) {
  const size_t size = packedTexts_.size();
  if (size >= kPackedTextSlots || (!crowded && 4 * packedTextsUsed_ < size)) return;
  std::vector<PackedText> old(size == 0 ? 1 : 2 * size);
  old.swap(packedTexts_);
  packedTextsUsed_ = 0;
  for (const PackedText& t : old) {
    if (t.copy) placePackedText(t);
  }
}

GlyphContainer* MetaDrawImpl::reusePackedText(const PackedText& kept,
                                              const GlyphContainer& glyphs, int32_t from,
                                              int32_t to, GlyphColorMap& colors) {
  for (int32_t i = from; i < to; ++i) {
    GlyphRecord r = glyphs.glyphAt(i);
    if (r.color != 0xFFFFFFFFu) r.color = colors.map(r.color);
    if (!sameGlyph(r, kept.copy->glyphAt(i))) return nullptr;
  }
  kept.copy->addRef();
  return kept.copy;
}

void MetaDrawImpl::rememberPackedText(const GlyphContainer* glyphs, int32_t from, int32_t to,
                                      const GlyphRecord& first, GlyphContainer* copy,
                                      PackedText* earlier) {
  if (earlier) {
    earlier->copy = copy;
    earlier->firstGlyph = first.glyph;
    earlier->firstCharacter = first.character;
    return;
  }
  const PackedText text{glyphs, from, to, copy, first.glyph, first.character};
  if (PackedText* slot = freePackedTextSlot(text)) {
    *slot = text;
    ++packedTextsUsed_;
    return;
  }
  // A crowded neighbourhood makes the table larger, while it may grow; when
  // there is no room for that, a text near home gives way.
  try {
    growPackedTexts(true);
  } catch (const std::bad_alloc&) {
  }
  placePackedText(text);
}

void MetaDrawImpl::text(GlyphContainer* glyphs, int32_t from, int32_t to, int32_t x, int32_t y,
                        uint32_t color) {
  if (!glyphs || from >= to) return;
  // A range outside the container would have every replay read past its
  // glyphs; it is refused.
  if (from < 0 || to > glyphs->getGlyphCount()) return;
  const uint32_t c = resolveColor(color);
  // The recording keeps its own compact copy of the range, colours
  // resolved, rather than the text's container: it lives as long as the
  // chart, the text object does not.
  GlyphColorResolver colors(*this, color, c);
  PackedText* kept = findPackedText(glyphs, from, to);
  const GlyphRecord first = glyphs->glyphAt(from);
  GlyphContainer* copy =
      kept && kept->firstGlyph == first.glyph && kept->firstCharacter == first.character
          ? reusePackedText(*kept, *glyphs, from, to, colors)
          : nullptr;
  if (copy) {
    const int32_t id = registerObject(ObjectKind::Glyphs, copy, 0);
    if (!record<Op::Text>(id, from, to, x, y, c)) unregisterLast(id);
    return;
  }
  // Room first, so that keeping the copy cannot fail once it is made.
  const PackedText* table = packedTexts_.data();
  const size_t slots = packedTexts_.size();
  growPackedTexts(false);
  copy = glyphs->packedCopy(from, to, colors);
  if (!copy) return;
  // The table names only registered copies: the copy is kept once its
  // entry holds it.
  const int32_t id = registerObject(ObjectKind::Glyphs, copy, 0);
  // The earlier copy (or its absence) stands as found unless the table
  // grew: then it is looked for again. Mapping the colours records no
  // texts (brushes record colours only), so nothing else moves it.
  if (packedTexts_.data() != table || packedTexts_.size() != slots)
    kept = findPackedText(glyphs, from, to);
  rememberPackedText(glyphs, from, to, first, copy, kept);
  if (!record<Op::Text>(id, from, to, x, y, c)) {
    // The entry goes, and with it the copy: the table forgets it.
    if (PackedText* t = findPackedText(glyphs, from, to); t && t->copy == copy) {
      *t = PackedText{};
      --packedTextsUsed_;
    }
    unregisterLast(id);
  }
}

// MetaDraw - path builder ----------------------------------------------------------------

void MetaShapeImpl::addLineEdge(uint32_t color, int32_t flag, double x0, double y0, double x1,
                                double y1) {
  const uint32_t c = recording_->resolveColor(color);
  if (!words_.reserve(11)) return;
  words_.put(0);
  for (double v : {x0, y0, x1, y1}) words_.putDouble(v);
  words_.put(c);
  words_.putInt(flag);
}

void MetaShapeImpl::addArcEdge(uint32_t color, double a0, double a1, double a2, double a3,
                               double a4, double a5, double a6, double a7) {
  const uint32_t c = recording_->resolveColor(color);
  if (!words_.reserve(18)) return;
  words_.put(1);
  for (double v : {a0, a1, a2, a3, a4, a5, a6, a7}) words_.putDouble(v);
  words_.put(c);
}

void MetaShapeImpl::addArc2Edge(uint32_t color, int32_t flag, double a0, double a1, double a2,
                                double a3, double a4, double a5, double a6, double a7, double a8,
                                double a9) {
  const uint32_t c = recording_->resolveColor(color);
  if (!words_.reserve(23)) return;
  words_.put(2);
  for (double v : {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9}) words_.putDouble(v);
  words_.put(c);
  words_.putInt(flag);
}

void MetaShapeImpl::drawShape(MetaDraw* target, uint32_t color, int32_t flag1, int32_t flag2) {
  if (!target) return;
  auto* t = static_cast<MetaDrawImpl*>(target);
  const uint32_t c = t->resolveColor(color);
  const int32_t n = words_.position();
  if (!t->beginRecord(Op::Shape, 3 + int64_t{n})) return;
  WordBuffer& w = t->stream().body();
  w.put(c);
  w.put(static_cast<uint32_t>(flag1) & 0xFFu);
  w.put(static_cast<uint32_t>(flag2) & 0xFFu);
  w.putWords(words_.data(), n);
}

void MetaDraw::MetaShape::drawPolygon(MetaDraw* target, uint32_t color, int32_t flag,
                                      const double* x, const double* y, int32_t n,
                                      uint32_t fillColor) {
  clearShape();
  for (int32_t i = 0; i < n; ++i) {
    const int32_t p = i == 0 ? n - 1 : i - 1;
    addLineEdge(color, flag, x[p], y[p], x[i], y[i]);
  }
  drawShape(target, fillColor, 0, 0);
}

void MetaShapeImpl::drawPolygon(MetaDraw* target, uint32_t color, int32_t flag, const double* x,
                                const double* y, int32_t n, uint32_t fillColor) {
  clearShape();
  // Each edge resolves its colour, as addLineEdge would: the first may
  // realise a brush.
  uint32_t c = color;
  for (int32_t i = 0; i < n; ++i) c = recording_->resolveColor(color);
  if (!target || n < 0) return;
  auto* t = static_cast<MetaDrawImpl*>(target);
  const uint32_t f = t->resolveColor(fillColor);
  constexpr int64_t kEdgeWords = 11;
  if (!t->beginRecord(Op::Shape, 3 + kEdgeWords * n)) return;
  WordBuffer& w = t->stream().body();
  w.put(f);
  w.put(0);
  w.put(0);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t p = i == 0 ? n - 1 : i - 1;
    uint32_t item[kEdgeWords];
    uint32_t* out = item;
    putScalar(out, 0u);
    for (double v : {x[p], y[p], x[i], y[i]}) putScalar(out, v);
    putScalar(out, c);
    putScalar(out, flag);
    w.putWords(item, static_cast<int32_t>(kEdgeWords));
  }
}

// MetaDraw - band between two curves ---------------------------------------------------------

namespace {

bool hasValue(double v) { return v != MissingValue && std::isfinite(v); }

}  // namespace

void MetaDrawImpl::fillBetweenCurves(bool swap, LineObj* curveA, LineObj* curveB, uint32_t c1,
                                     uint32_t c2, uint32_t c3, uint32_t c4, int32_t xOffset,
                                     int32_t yOffset, int32_t columns, int32_t extent) {
  c1 = resolveColor(c1);
  c2 = resolveColor(c2);
  // No surface has more columns than pixels; a larger count is no band.
  if (columns < 1 || !curveA || !curveB || columns > kMaxAreaPixels) return;
  const auto n = static_cast<size_t>(columns);
  std::vector<double> a(n), b(n);
  std::vector<uint32_t> colour(n);
  for (size_t i = 0; i < n; ++i) {
    const auto position = static_cast<double>(i);
    a[i] = curveA->valueAt(position);
    b[i] = curveB->valueAt(position);
    // A comparison with NaN counts as below; such a column has no colour of
    // use, since it is invalid.
    const bool below = !(b[i] >= a[i]);
    if (curveA->columnFlag() || curveB->columnFlag())
      colour[i] = below ? c4 : c3;
    else
      colour[i] = below ? c2 : c1;
  }
  auto band = [&](size_t s, size_t e) {
    fillBand(*this, swap, static_cast<int32_t>(s), static_cast<int32_t>(e), a.data(), b.data(),
             columns, colour[e - 1], xOffset, yOffset, extent);
  };
  size_t s = 0;
  for (size_t i = 0; i < n; ++i) {
    if (!hasValue(a[i]) || !hasValue(b[i])) {
      if (s < i) band(s, i);
      s = i + 1;
    } else if (i > 0 && colour[i] != colour[i - 1]) {
      if (s < i) band(s, i);
      s = i;
    }
  }
  if (s < n) band(s, n);
}

}  // namespace zd
