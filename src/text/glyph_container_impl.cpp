// GlyphContainerImpl: lifetime of the records and the rescaled copy that the
// raster replay draws at scales other than 1 (of this container or of a
// recording's packed copy).
#include "text/glyph_container_impl.h"

#include <cmath>

#include "core/int_clamp.h"
#include "text/font_driver.h"
#include "text/font_face.h"
#include "text/packed_glyphs.h"

namespace zd {

namespace {

// Underline widths and the two ints of an advance record follow the
// replay's integer rule, floor(v * scale - 1e-7 + 0.5), kept inside 32 bits
// so that a hostile scale cannot make the conversion undefined.
int32_t scaledInt(int32_t v, double scale) {
  return clampToInt32(std::floor(v * scale - 0.0000001 + 0.5));
}

}  // namespace

void releaseGlyphRecord(GlyphRecord& r) {
  if (r.glyph) {
    r.glyph->release();
    r.glyph = nullptr;
  }
  if (r.face) {
    r.face->release();
    r.face = nullptr;
  }
}

void releaseGlyphRecords(std::vector<GlyphRecord>& records) {
  // A glyph belongs to the cache of a face that outlives it: faces are
  // given back after the glyphs before them.
  FontFace* face = nullptr;
  int32_t references = 0;
  for (GlyphRecord& r : records) {
    if (r.glyph) {
      r.glyph->release();
      r.glyph = nullptr;
    }
    if (r.face != face) {
      if (references > 0) face->releaseRefs(references);
      face = r.face;
      references = 0;
    }
    if (r.face) {
      ++references;
      r.face = nullptr;
    }
  }
  if (references > 0) face->releaseRefs(references);
}

double snapScaled(double v, double scale) {
  const double p = v * scale - 0.0000001;
  if (!std::isfinite(p)) return p;
  const double lo = std::floor(p);
  if (p - lo <= 0.1) return lo;
  const double hi = std::ceil(p);
  if (hi - p <= 0.1) return hi;
  return p;
}

GlyphContainerImpl::~GlyphContainerImpl() {
  releaseGlyphRecords(records);
}

void GlyphContainerImpl::release() {
  if (refCount.fetch_sub(1, std::memory_order_acq_rel) > 1) return;
  // Deleting releases faces and glyphs, whose counts live under textMutex;
  // a recording may drop the last reference outside any text call.
  CountedLock lock(textMutex);
  delete this;
}

void GlyphContainerImpl::releaseLocked() {
  if (refCount.fetch_sub(1, std::memory_order_acq_rel) > 1) return;
  delete this;
}

GlyphContainer* GlyphContainerImpl::scaledCopy(double scale, int32_t from, int32_t to) {
  return scaledGlyphs(*this, scale, from, to);
}

GlyphContainer* GlyphContainerImpl::packedCopy(int32_t from, int32_t to, GlyphColorMap& colors) {
  return PackedGlyphsImpl::pack(*this, from, to, colors);
}

GlyphContainerImpl* scaledGlyphs(const GlyphContainer& source, double scale, int32_t from,
                                 int32_t to) {
  CountedLock lock(textMutex);
  auto* copy = new GlyphContainerImpl();
  const int32_t count = source.getGlyphCount();
  if (from < 0) from = 0;
  if (to > count) to = count;
  if (to > from) copy->records.reserve(static_cast<size_t>(to - from));

  // Records rendered by one face come in runs; the scaled face is asked for
  // once per run, and each record keeps its own reference to it.
  FontFace* unscaled = nullptr;
  FontFace* scaled = nullptr;
  for (int32_t i = from; i < to; ++i) {
    const GlyphRecord r = source.glyphAt(i);
    FontFace* face = r.glyph ? r.glyph->face : nullptr;
    if (face != unscaled) {
      if (scaled) scaled->release();
      scaled = face ? face->createScaledFace(scale) : nullptr;
      unscaled = face;
    }

    GlyphRecord n;
    n.character = r.character;
    n.shapedCharacter = r.shapedCharacter;
    n.textAACode = r.textAACode;
    n.color = r.color;
    n.bgColor = r.bgColor;
    n.underline = scaledInt(r.underline, scale);
    n.xOffset = scaledInt(r.xOffset, scale);
    n.yOffset = scaledInt(r.yOffset, scale);
    if (scaled) {
      n.ascent = scaled->ascent;
      n.descent = scaled->descent;
      n.belowBaseline = clampToInt32(int64_t{scaled->lineSpacing} - scaled->ascent);
      scaled->addRef();
      n.face = scaled;
      if (r.character != 0xFFFF) {
        const auto c = static_cast<int32_t>(r.shapedCharacter ? r.shapedCharacter : r.character);
        n.glyph = scaled->renderGlyph(c, r.textAACode);
        if (!n.glyph) n.glyph = scaled->fallbackGlyph(c, r.textAACode);
      }
    }
    n.x = snapScaled(r.x, scale);
    n.y = snapScaled(r.y, scale);
    n.x2 = snapScaled(r.x2, scale);
    n.y2 = snapScaled(r.y2, scale);
    copy->records.push_back(n);
  }
  if (scaled) scaled->release();
  return copy;
}

}  // namespace zd
