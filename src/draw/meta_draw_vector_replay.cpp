// MetaDraw - vector replay: the record loop that turns a recording into
// VectorDevice calls, the SVG device kind, and the recording's SVG document
// writer.
//
// Every output replays the whole recording into a new device: there is no
// incremental replay and no scale. The dispatch is expanded from records.def,
// so a record added there does not build until its handler is written here.
// Super-pixel blocks are drawn through the raster interpreter and merged as
// one bitmap; DefineSymbol records become child devices, held by this replay
// until it ends.
#include "draw/meta_draw_vector_replay.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "core/stream.h"
#include "draw/draw_svg.h"
#include "draw/glyph_container.h"
#include "draw/meta_draw_impl.h"
#include "draw/meta_draw_replay.h"
#include "draw/meta_draw_stream.h"
#include "draw/record_args.h"
#include "draw/replay_support.h"
#include "draw/shaded_mesh.h"

namespace zd {

namespace {

using detail::kBadRecordLength;
using detail::kExtraBytes;
using detail::kShortRecord;
using detail::kUnknownOpCode;
using detail::kUnknownPathType;
using detail::lettersAre;
using detail::ReplayDepth;
using detail::sameText;


class VectorReplay {
 public:
  VectorReplay(MetaDrawImpl& rec, VectorDevice& device, const VectorDeviceKind& kind)
      : rec_(rec), dev_(device), kind_(kind) {}

  void run(int32_t stop) {
    int32_t pos = 0;
    while (pos < stop) {
      const uint32_t* words = rec_.stream().words();
      rec_.recordPosition = pos;
      rec_.readCursor = pos;
      const RecordSpan r = recordAt(words, pos, stop);
      if (!r.valid) {
        warn(kBadRecordLength, static_cast<int32_t>(words[pos]), int64_t{stop} - pos);
        return;
      }
      RecordReader in(words, r);
      if (r.opcode == opcodeOf(Op::BeginSuperPixelMode)) {
        pos = superPixelBlock(pos, stop);
        continue;
      }
      dispatch(r.opcode, in);
      if (!in.ok())
        skip(kShortRecord, r.opcode, in);
      else if (!in.atEnd())
        skip(kExtraBytes, r.opcode, in);
      rec_.readCursor = r.end;
      pos = r.end;
    }
  }

 private:
  void dispatch(uint32_t opcode, RecordReader& in) {
    switch (opcode) {
#define ZD_DRAW_RECORD(name, code, letters, layout) \
  case opcodeOf(Op::name):                          \
    on##name(in);                                   \
    return;
#define ZD_COLOR_RECORD(name, n, letters, layout) \
  case opcodeOf(Op::name):                        \
    on##name(in);                                 \
    return;
#include "draw/records.def"
      default:
        skip(kUnknownOpCode, opcode, in);
    }
  }

  void warn(const char* reason, int32_t number, int64_t words) {
    char text[160];
    std::snprintf(text, sizeof text, "%s %" PRId32 ", skipping %" PRId64 " bytes", reason, number,
                  4 * words);
    dev_.replayWarning(text);
  }
  void skip(const char* reason, uint32_t number, RecordReader& in) {
    warn(reason, static_cast<int32_t>(number), in.remaining());
    in.skipToEnd();
  }

  // The block is drawn by the raster interpreter, which leaves the record
  // position on the CommitSuperPixels that ends it; the replay goes on after
  // that record (or ends with a block that has none).
  int32_t superPixelBlock(int32_t pos, int32_t stop) {
    SuperPixelBlock block;
    if (renderSuperPixelBlock(rec_, dev_.getWidth(), dev_.getHeight(), block)) {
      dev_.mergeBitMap(
          ColorArray(static_cast<int32_t>(block.pixels.size()), block.pixels.data()), block.width,
          block.left, block.top);
    }
    int32_t commit = rec_.recordPosition;
    if (commit <= pos) commit = findCommit(pos, stop);
    if (commit >= stop) return stop;
    const RecordSpan r = recordAt(rec_.stream().words(), commit, stop);
    return r.valid ? r.end : stop;
  }
  // The CommitSuperPixels after pos, or stop; used when the block was not
  // rendered at all (a device without size).
  int32_t findCommit(int32_t pos, int32_t stop) const {
    const uint32_t* words = rec_.stream().words();
    while (pos < stop) {
      const RecordSpan r = recordAt(words, pos, stop);
      if (!r.valid) return stop;
      if (r.opcode == opcodeOf(Op::CommitSuperPixels)) return pos;
      pos = r.end;
    }
    return stop;
  }

  static DoubleArray view(const std::vector<double>& v) {
    return DoubleArray(static_cast<int32_t>(v.size()), v.data());
  }

  // --- drawing records ------------------------------------------------------------
  // The arguments are read as the records' letters type them (readArgs) and
  // handed on unchanged: a vector device works in the recording's own units.
  void onSetSize(RecordReader& in) {
    const auto [w, h, c] = readArgs<Op::SetSize>(in);
    if (in.ok()) dev_.setSize(w, h, c);
  }
  void onResize(RecordReader& in) {
    const auto [w, h] = readArgs<Op::Resize>(in);
    if (in.ok()) dev_.resize(w, h);
  }
  void onAffineTransform(RecordReader& in) {
    const auto [a, b, c, d, e, f, bg, filter, blur] = readArgs<Op::AffineTransform>(in);
    if (in.ok()) dev_.affineTransform(a, b, c, d, e, f, bg, filter, blur);
  }
  void onSetClipRect(RecordReader& in) {
    const auto [l, t, r, b] = readArgs<Op::SetClipRect>(in);
    if (in.ok()) dev_.setClipRect(l, t, r, b);
  }
  void onSetBgColor(RecordReader& in) {
    const auto [c] = readArgs<Op::SetBgColor>(in);
    if (in.ok()) dev_.setBgColor(c);
  }
  void onSetBgRoundedClip(RecordReader& in) {
    const auto [r0, r1, r2, r3, c] = readArgs<Op::SetBgRoundedClip>(in);
    if (in.ok()) dev_.setBgRoundedClip(r0, r1, r2, r3, c);
  }
  void onSetBgDropShadow(RecordReader& in) {
    // The first word is the shadow colour, written as the recorder got it.
    const auto [shadow, dx, dy, blur, fifth] = readArgs<Op::SetBgDropShadow>(in);
    if (in.ok())
      dev_.setBgDropShadow(static_cast<uint32_t>(shadow), dx, dy, blur,
                           static_cast<int32_t>(fifth));
  }
  void onLine(RecordReader& in) {
    const auto [x0, y0, x1, y1, c, w] = readArgs<Op::Line>(in);
    if (in.ok()) dev_.line(x0, y0, x1, y1, c, w);
  }

  // The first two points open the run: equal, an open one; different, a
  // closed outline whose closing segment they are.
  void beginRun(double x0, double y0, double x1, double y1) {
    if (x0 == x1 && y0 == y1)
      dev_.beginOpenPolyline();
    else
      dev_.beginClosedPolyline();
  }
  void onPolyLine(RecordReader& in) {
    static_assert(lettersAre(Op::PolyLine, "xiD"));
    const uint32_t c = in.readColor();
    const int32_t w = in.readInt();
    // The points are read where they lie in the stream, as the raster
    // replay reads them.
    const StreamDoubles p = in.readDoublesInPlace();
    if (!in.ok()) return;
    const int32_t points = p.size() / 2;
    if (points < 3) return;
    beginRun(p[0], p[1], p[2], p[3]);
    for (int32_t i = 2; i < points; ++i)
      dev_.polylineSegment(c, w, p[2 * i - 2], p[2 * i - 1], p[2 * i], p[2 * i + 1]);
  }
  // Black of width 1 before the first style.
  void onMultiLine(RecordReader& in) {
    static_assert(lettersAre(Op::MultiLine, "") &&
                  sameText(findRecordItem(Op::MultiLine, 0)->letters, "xi") &&
                  sameText(findRecordItem(Op::MultiLine, 1)->letters, "dd"));
    uint32_t color = 0;
    int32_t width = 1;
    int64_t count = 0;
    double firstX = 0, firstY = 0, prevX = 0, prevY = 0;
    while (!in.atEnd()) {
      if (in.readWord() == 0) {
        const uint32_t c = in.readColor();
        const int32_t w = in.readInt();
        if (!in.ok()) return;
        color = c;
        width = w;
        continue;
      }
      const double x = in.readDouble();
      const double y = in.readDouble();
      if (!in.ok()) return;
      ++count;
      if (count == 1) {
        firstX = x;
        firstY = y;
      } else if (count == 2) {
        beginRun(firstX, firstY, x, y);
      } else {
        dev_.polylineSegment(color, width, prevX, prevY, x, y);
      }
      prevX = x;
      prevY = y;
    }
  }
  void onRoundedRect(RecordReader& in) {
    const auto [x0, y0, x1, y1, r, edge, fill] = readArgs<Op::RoundedRect>(in);
    if (in.ok()) dev_.roundedRect(x0, y0, x1, y1, r, r, r, r, edge, edge, edge, edge, fill);
  }
  void onMultiRoundedRect(RecordReader& in) {
    const auto [x0, y0, x1, y1, r0, r1, r2, r3, c0, c1, c2, c3, fill] =
        readArgs<Op::MultiRoundedRect>(in);
    if (in.ok()) dev_.roundedRect(x0, y0, x1, y1, r0, r1, r2, r3, c0, c1, c2, c3, fill);
  }
  // The point lists go into the recording's scratch arrays.
  bool readPoints(RecordReader& in) {
    return in.readDoubles(rec_.scratchX) && in.readDoubles(rec_.scratchY) && in.ok();
  }
  void onPolygon(RecordReader& in) {
    static_assert(lettersAre(Op::Polygon, "xxDD"));
    const uint32_t edge = in.readColor();
    const uint32_t fill = in.readColor();
    if (readPoints(in)) (void)dev_.polygon(view(rec_.scratchX), view(rec_.scratchY), edge, fill);
  }
  // A polygon filled without edge.
  void onExactPolygon(RecordReader& in) {
    static_assert(lettersAre(Op::ExactPolygon, "xDD"));
    const uint32_t c = in.readColor();
    if (readPoints(in))
      (void)dev_.polygon(view(rec_.scratchX), view(rec_.scratchY), 0xFF000000u, c);
  }
  void onShape(RecordReader& in) {
    static_assert(sameText(findRecordItem(Op::Shape, 0)->letters, "ddddxb") &&
                  sameText(findRecordItem(Op::Shape, 1)->letters, "ddddddddx") &&
                  sameText(findRecordItem(Op::Shape, 2)->letters, "ddddddddddxb"));
    const auto [color, flag1, flag2] = readArgs<Op::Shape>(in);
    if (!in.ok()) return;
    VectorPath& path = dev_.shape();
    path.clearShape();
    double v[10];
    while (!in.atEnd()) {
      const uint32_t kind = in.readWord();
      if (kind > 2) {
        skip(kUnknownPathType, kind, in);
        break;
      }
      // Four, eight or ten doubles, the colour, and a flag for lines and Arc2.
      const int doubles = kind == 0 ? 4 : kind == 1 ? 8 : 10;
      for (int k = 0; k < doubles; ++k) v[k] = in.readDouble();
      const uint32_t c = in.readColor();
      const bool flag = kind != 1 && in.readFlag();
      if (!in.ok()) break;
      if (kind == 0)
        path.addLineEdge(v[0], v[1], v[2], v[3], c, flag);
      else if (kind == 1)
        path.addArcEdge(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], c);
      else
        path.addArc2Edge(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], c, flag);
    }
    (void)path.drawShape(&dev_, color, flag1, flag2);
  }
  void onGouraudShadedTriangle(RecordReader& in) {
    const auto [x0, y0, w0, x1, y1, w1, x2, y2, w2, c] = readArgs<Op::GouraudShadedTriangle>(in);
    if (in.ok()) dev_.gouraudShadedTriangle(x0, y0, w0, x1, y1, w1, x2, y2, w2, c);
  }
  void onShadedMesh(RecordReader& in) {
    (void)replayShadedMesh(
        in,
        [this](uint32_t id, uint32_t strip, const MeshTransform& t) {
          (void)dev_.transformedColor(id, strip, t.m[0], t.m[1], t.m[2], t.m[3], t.m[4], t.m[5]);
        },
        [this](double x0, double y0, double w0, double x1, double y1, double w1, double x2,
               double y2, double w2, uint32_t c) {
          dev_.gouraudShadedTriangle(x0, y0, w0, x1, y1, w1, x2, y2, w2, c);
        });
  }
  // Handled by the loop before dispatch.
  void onBeginSuperPixelMode(RecordReader&) {}
  void onCommitSuperPixels(RecordReader&) {}
  void onText(RecordReader& in) {
    const auto [id, from, to, x, y, c] = readArgs<Op::Text>(in);
    if (!in.ok()) return;
    const auto* entry = rec_.findObject(id, MetaDrawImpl::ObjectKind::Glyphs);
    if (!entry || !entry->object) return;
    auto* glyphs = static_cast<GlyphContainer*>(entry->object);
    if (from < 0 || from >= to || to > glyphs->getGlyphCount()) return;
    dev_.text(glyphs, from, to, x, y, c);
  }
  void onDefineSymbol(RecordReader& in) {
    const auto [id] = readArgs<Op::DefineSymbol>(in);
    if (!in.ok()) return;
    const auto* entry = rec_.findObject(id, MetaDrawImpl::ObjectKind::Symbol);
    if (!entry || !entry->object) return;
    auto* nested = static_cast<MetaDrawImpl*>(entry->object);
    // A symbol that contains itself, directly or through others, is refused
    // by its own replay depth: the table then holds null for it.
    symbols_[id] = DevicePtr(kind_.replayNested(*nested, &dev_));
  }
  VectorDevice* symbol(int32_t id) const {
    const auto it = symbols_.find(id);
    return it == symbols_.end() ? nullptr : it->second.get();
  }
  void onMergeWithScaling(RecordReader& in) {
    const auto [id, x, y, w, h, t] = readArgs<Op::MergeWithScaling>(in);
    if (in.ok()) dev_.mergeWithScaling(symbol(id), x, y, w, h, t);
  }
  void onMergeWithRotation(RecordReader& in) {
    const auto [id, x, y, angle] = readArgs<Op::MergeWithRotation>(in);
    if (in.ok()) dev_.mergeWithRotation(symbol(id), x, y, angle);
  }
  void onMergeBitMap(RecordReader& in) {
    const auto [id, width, x, y] = readArgs<Op::MergeBitMap>(in);
    if (!in.ok()) return;
    const auto* entry = rec_.findObject(id, MetaDrawImpl::ObjectKind::Pixels);
    const auto* pixels = entry ? static_cast<const uint32_t*>(entry->object) : nullptr;
    dev_.mergeBitMap(ColorArray(pixels ? entry->count : 0, pixels), width, x, y);
  }
  void onLoadStream(RecordReader& in) {
    const auto [id, type, w, h] = readArgs<Op::LoadStream>(in);
    if (!in.ok()) return;
    const auto* entry = rec_.findObject(id, MetaDrawImpl::ObjectKind::ImageBytes);
    const auto* bytes = entry ? static_cast<const char*>(entry->object) : nullptr;
    dev_.loadStream(bytes ? ByteBlock(entry->count, bytes) : ByteBlock(), type, w, h);
  }
  void onInitDynamicLayer(RecordReader&) {}

  // --- colour records ------------------------------------------------------------------
  void onSetSubDrawMode(RecordReader&) { dev_.setSubDrawMode(); }
  void onAdjustBrightness(RecordReader& in) {
    const auto [id, c, factor] = readArgs<Op::AdjustBrightness>(in);
    if (in.ok()) (void)dev_.adjustBrightness(id, c, factor);
  }
  template <Op op>
  void transformed(RecordReader& in) {
    const auto [id, c, m0, m1, m2, m3, m4, m5] = readArgs<op>(in);
    if (in.ok()) (void)dev_.transformedColor(id, c, m0, m1, m2, m3, m4, m5);
  }
  void onTransformedColor(RecordReader& in) { transformed<Op::TransformedColor>(in); }
  // The vector devices draw both forms alike.
  void onPreciseTransformColor(RecordReader& in) { transformed<Op::PreciseTransformColor>(in); }
  void onBrushedTextureColor(RecordReader& in) {
    const auto [id, c, strength] = readArgs<Op::BrushedTextureColor>(in);
    (void)strength;
    if (in.ok()) (void)dev_.brushedTextureColor(id, c);
  }
  // No brush is made: its colour paints nothing in a vector document.
  void onMultiLayerColor(RecordReader& in) { in.skipToEnd(); }
  void onDashLineColor(RecordReader& in) {
    const auto [id, c, dash] = readArgs<Op::DashLineColor>(in);
    if (in.ok()) (void)dev_.dashLineColor(id, c, static_cast<uint32_t>(dash));
  }
  // The points of a relative record are fractions of the drawing.
  template <Op op>
  void linearGradient(RecordReader& in, double sx, double sy) {
    const auto [id, x0, y0, x1, y1, periodic, stops] = readArgs<op>(in);
    if (in.ok())
      (void)dev_.linearGradientColor(id, stops, periodic, x0 * sx, y0 * sy, x1 * sx, y1 * sy);
  }
  void onLinearGradientColor(RecordReader& in) {
    linearGradient<Op::LinearGradientColor>(in, 1, 1);
  }
  void onRelativeLinearGradientColor(RecordReader& in) {
    linearGradient<Op::RelativeLinearGradientColor>(in, dev_.getWidth(), dev_.getHeight());
  }
  void onRadialGradientColor(RecordReader& in) {
    const auto [id, cx, cy, rx, ry, periodic, stops] = readArgs<Op::RadialGradientColor>(in);
    if (in.ok()) (void)dev_.radialGradientColor(id, cx, cy, rx, ry, stops, periodic);
  }
  void onAngleGradientColor(RecordReader& in) {
    const auto [id, cx, cy, a1, a2, r1, r2, stops] = readArgs<Op::AngleGradientColor>(in);
    if (in.ok()) (void)dev_.angleGradientColor(id, stops, cx, cy, a1, a2, r1, r2);
  }
  void onLightingColor(RecordReader& in) {
    const auto [id, c, angle, length, x, y, flag, stops] = readArgs<Op::LightingColor>(in);
    if (in.ok()) (void)dev_.lightingColor(id, stops, c, flag, angle, length, x, y);
  }
  template <Op op>
  void linearLighting(RecordReader& in, double sx, double sy) {
    const auto [id, c, x0, y0, x1, y1, periodic, stops] = readArgs<op>(in);
    if (in.ok())
      (void)dev_.linearLightingColor(id, stops, c, periodic, x0 * sx, y0 * sy, x1 * sx, y1 * sy);
  }
  void onLinearLightingColor(RecordReader& in) {
    linearLighting<Op::LinearLightingColor>(in, 1, 1);
  }
  void onRelativeLinearLightingColor(RecordReader& in) {
    linearLighting<Op::RelativeLinearLightingColor>(in, dev_.getWidth(), dev_.getHeight());
  }
  void onRadialLightingColor(RecordReader& in) {
    const auto [id, c, cx, cy, rx, ry, stops] = readArgs<Op::RadialLightingColor>(in);
    if (in.ok()) (void)dev_.radialLightingColor(id, stops, c, cx, cy, rx, ry);
  }
  // The record stores the origin before the size.
  void onPatternColor(RecordReader& in) {
    const auto [id, ox, oy, w, h, colors] = readArgs<Op::PatternColor>(in);
    if (in.ok()) (void)dev_.patternColor(id, colors, w, h, ox, oy);
  }
  void onPatternColor2(RecordReader& in) {
    static_assert(lettersAre(Op::PatternColor2, "xiis"));
    const uint32_t id = in.readColor();
    const int32_t ox = in.readInt();
    const int32_t oy = in.readInt();
    std::string name;
    if (!in.readText(name) || !in.ok()) return;
    std::vector<char>& buffer = rec_.scratchText;
    if (buffer.size() < name.size() + 1) buffer.resize(name.size() + 1);
    std::memcpy(buffer.data(), name.data(), name.size());
    buffer[name.size()] = '\0';
    (void)dev_.patternColor2(id, buffer.data(), ox, oy);
  }
  void onZoneColor(RecordReader& in) {
    const auto [id, flag, position, c1, c2] = readArgs<Op::ZoneColor>(in);
    if (in.ok()) (void)dev_.zoneColor(id, flag, position, c1, c2);
  }
  void onRectColor(RecordReader& in) { in.skipToEnd(); }

  MetaDrawImpl& rec_;
  VectorDevice& dev_;
  const VectorDeviceKind& kind_;
  // The child devices of DefineSymbol records, by symbol id; null for a
  // symbol whose replay was refused.
  std::map<int32_t, DevicePtr> symbols_;
};

// --- the SVG kind --------------------------------------------------------------------

VectorDevice* createSvgDevice(MetaDrawImpl& rec, VectorDevice* parent) {
  return createDrawSVG(&rec, static_cast<DrawSVG*>(parent));
}

VectorDevice* replayNestedSvg(MetaDrawImpl& nested, VectorDevice* parent) {
  return nested.createSVG(static_cast<DrawSVG*>(parent));
}

constexpr VectorDeviceKind kSvgKind = {createSvgDevice, replayNestedSvg};

}  // namespace

VectorDevice* replayIntoVectorDevice(MetaDrawImpl& rec, VectorDevice* parent,
                                     const VectorDeviceKind& kind) {
  if (rec.replayDepth > 0) return nullptr;
  ReplayDepth depth(rec.replayDepth);
  const int32_t stop = rec.closeForReading();
  DevicePtr device(kind.create(rec, parent));
  if (!device) return nullptr;
  {
    // The symbol devices go with the replay, before the device is handed out.
    VectorReplay replay(rec, *device, kind);
    replay.run(stop);
  }
  return device.release();
}

// MetaDraw - replays and documents --------------------------------------------------

DrawSVG* MetaDrawImpl::createSVG(DrawSVG* parent) {
  return static_cast<DrawSVG*>(replayIntoVectorDevice(*this, parent, kSvgKind));
}

bool MetaDrawImpl::writeSVG(qor::ostream& out) {
  const DevicePtr device(createSVG(nullptr));
  return device && static_cast<DrawSVG*>(device.get())->writeSvgDocument(out);
}

}  // namespace zd
