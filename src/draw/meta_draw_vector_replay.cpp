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
#include "draw/replay_support.h"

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

struct DeviceDestroyer {
  void operator()(VectorDevice* d) const {
    if (d) d->destroy();
  }
};
using DevicePtr = std::unique_ptr<VectorDevice, DeviceDestroyer>;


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
  void onSetSize(RecordReader& in) {
    static_assert(lettersAre(Op::SetSize, "iix"));
    const int32_t w = in.readInt();
    const int32_t h = in.readInt();
    const uint32_t c = in.readColor();
    if (in.ok()) dev_.setSize(w, h, c);
  }
  void onResize(RecordReader& in) {
    static_assert(lettersAre(Op::Resize, "ii"));
    const int32_t w = in.readInt();
    const int32_t h = in.readInt();
    if (in.ok()) dev_.resize(w, h);
  }
  void onAffineTransform(RecordReader& in) {
    static_assert(lettersAre(Op::AffineTransform, "ddddddxid"));
    double m[6];
    for (double& v : m) v = in.readDouble();
    const uint32_t bg = in.readColor();
    const int32_t filter = in.readInt();
    const double blur = in.readDouble();
    if (in.ok()) dev_.affineTransform(m[0], m[1], m[2], m[3], m[4], m[5], bg, filter, blur);
  }
  void onSetClipRect(RecordReader& in) {
    static_assert(lettersAre(Op::SetClipRect, "iiii"));
    int32_t v[4];
    for (int32_t& x : v) x = in.readInt();
    if (in.ok()) dev_.setClipRect(v[0], v[1], v[2], v[3]);
  }
  void onSetBgColor(RecordReader& in) {
    static_assert(lettersAre(Op::SetBgColor, "x"));
    const uint32_t c = in.readColor();
    if (in.ok()) dev_.setBgColor(c);
  }
  void onSetBgRoundedClip(RecordReader& in) {
    static_assert(lettersAre(Op::SetBgRoundedClip, "iiiix"));
    int32_t r[4];
    for (int32_t& v : r) v = in.readInt();
    const uint32_t c = in.readColor();
    if (in.ok()) dev_.setBgRoundedClip(r[0], r[1], r[2], r[3], c);
  }
  void onSetBgDropShadow(RecordReader& in) {
    static_assert(lettersAre(Op::SetBgDropShadow, "iiiix"));
    const auto shadow = static_cast<uint32_t>(in.readInt());
    const int32_t dx = in.readInt();
    const int32_t dy = in.readInt();
    const int32_t blur = in.readInt();
    const auto fifth = static_cast<int32_t>(in.readColor());
    if (in.ok()) dev_.setBgDropShadow(shadow, dx, dy, blur, fifth);
  }
  void onLine(RecordReader& in) {
    static_assert(lettersAre(Op::Line, "ddddxi"));
    double p[4];
    for (double& v : p) v = in.readDouble();
    const uint32_t c = in.readColor();
    const int32_t w = in.readInt();
    if (in.ok()) dev_.line(p[0], p[1], p[2], p[3], c, w);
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
    std::vector<double>& p = rec_.scratchX;
    if (!in.readDoubles(p) || !in.ok()) return;
    const size_t points = p.size() / 2;
    if (points < 3) return;
    beginRun(p[0], p[1], p[2], p[3]);
    for (size_t i = 2; i < points; ++i)
      dev_.polylineSegment(c, w, p[2 * i - 2], p[2 * i - 1], p[2 * i], p[2 * i + 1]);
  }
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
    static_assert(lettersAre(Op::RoundedRect, "ddddixx"));
    double v[4];
    for (double& d : v) d = in.readDouble();
    const int32_t r = in.readInt();
    const uint32_t edge = in.readColor();
    const uint32_t fill = in.readColor();
    if (in.ok()) dev_.roundedRect(v[0], v[1], v[2], v[3], r, r, r, r, edge, edge, edge, edge, fill);
  }
  void onMultiRoundedRect(RecordReader& in) {
    static_assert(lettersAre(Op::MultiRoundedRect, "ddddiiiixxxxx"));
    double v[4];
    for (double& d : v) d = in.readDouble();
    int32_t r[4];
    for (int32_t& x : r) x = in.readInt();
    uint32_t c[5];
    for (uint32_t& x : c) x = in.readColor();
    if (in.ok())
      dev_.roundedRect(v[0], v[1], v[2], v[3], r[0], r[1], r[2], r[3], c[0], c[1], c[2], c[3],
                       c[4]);
  }
  void onPolygon(RecordReader& in) {
    static_assert(lettersAre(Op::Polygon, "xxDD"));
    const uint32_t edge = in.readColor();
    const uint32_t fill = in.readColor();
    if (!in.readDoubles(rec_.scratchX) || !in.readDoubles(rec_.scratchY) || !in.ok()) return;
    (void)dev_.polygon(view(rec_.scratchX), view(rec_.scratchY), edge, fill);
  }
  void onExactPolygon(RecordReader& in) {
    static_assert(lettersAre(Op::ExactPolygon, "xDD"));
    const uint32_t c = in.readColor();
    if (!in.readDoubles(rec_.scratchX) || !in.readDoubles(rec_.scratchY) || !in.ok()) return;
    (void)dev_.polygon(view(rec_.scratchX), view(rec_.scratchY), 0xFF000000u, c);
  }
  void onShape(RecordReader& in) {
    static_assert(lettersAre(Op::Shape, "xbb"));
    static_assert(sameText(findRecordItem(Op::Shape, 0)->letters, "ddddxb") &&
                  sameText(findRecordItem(Op::Shape, 1)->letters, "ddddddddx") &&
                  sameText(findRecordItem(Op::Shape, 2)->letters, "ddddddddddxb"));
    const uint32_t color = in.readColor();
    const bool flag1 = in.readFlag();
    const bool flag2 = in.readFlag();
    if (!in.ok()) return;
    VectorShape& path = dev_.shape();
    path.clearShape();
    double v[10];
    while (!in.atEnd()) {
      const uint32_t kind = in.readWord();
      if (kind == 0) {
        for (int k = 0; k < 4; ++k) v[k] = in.readDouble();
        const uint32_t c = in.readColor();
        const bool flag = in.readFlag();
        if (!in.ok()) break;
        path.addLineEdge(v[0], v[1], v[2], v[3], c, flag);
      } else if (kind == 1) {
        for (int k = 0; k < 8; ++k) v[k] = in.readDouble();
        const uint32_t c = in.readColor();
        if (!in.ok()) break;
        path.addArcEdge(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], c);
      } else if (kind == 2) {
        for (double& d : v) d = in.readDouble();
        const uint32_t c = in.readColor();
        const bool reverse = in.readFlag();
        if (!in.ok()) break;
        path.addArc2Edge(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], c, reverse);
      } else {
        skip(kUnknownPathType, kind, in);
        break;
      }
    }
    (void)path.drawShape(&dev_, color, flag1, flag2);
  }
  void onGouraudShadedTriangle(RecordReader& in) {
    static_assert(lettersAre(Op::GouraudShadedTriangle, "dddddddddx"));
    double v[9];
    for (double& d : v) d = in.readDouble();
    const uint32_t c = in.readColor();
    if (in.ok())
      dev_.gouraudShadedTriangle(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], c);
  }
  // Handled by the loop before dispatch.
  void onBeginSuperPixelMode(RecordReader&) {
    static_assert(lettersAre(Op::BeginSuperPixelMode, ""));
  }
  void onCommitSuperPixels(RecordReader&) { static_assert(lettersAre(Op::CommitSuperPixels, "")); }
  void onText(RecordReader& in) {
    static_assert(lettersAre(Op::Text, "iiiiix"));
    const int32_t id = in.readInt();
    const int32_t from = in.readInt();
    const int32_t to = in.readInt();
    const int32_t x = in.readInt();
    const int32_t y = in.readInt();
    const uint32_t c = in.readColor();
    if (!in.ok()) return;
    const auto* entry = rec_.findObject(id, MetaDrawImpl::ObjectKind::Glyphs);
    if (!entry || !entry->object) return;
    auto* glyphs = static_cast<GlyphContainer*>(entry->object);
    if (from < 0 || from >= to || to > glyphs->getGlyphCount()) return;
    dev_.text(glyphs, from, to, x, y, c);
  }
  void onDefineSymbol(RecordReader& in) {
    static_assert(lettersAre(Op::DefineSymbol, "i"));
    const int32_t id = in.readInt();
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
    static_assert(lettersAre(Op::MergeWithScaling, "iiiiii"));
    int32_t v[6];
    for (int32_t& x : v) x = in.readInt();
    if (in.ok()) dev_.mergeWithScaling(symbol(v[0]), v[1], v[2], v[3], v[4], v[5]);
  }
  void onMergeWithRotation(RecordReader& in) {
    static_assert(lettersAre(Op::MergeWithRotation, "iddd"));
    const int32_t id = in.readInt();
    const double x = in.readDouble();
    const double y = in.readDouble();
    const double angle = in.readDouble();
    if (in.ok()) dev_.mergeWithRotation(symbol(id), x, y, angle);
  }
  void onMergeBitMap(RecordReader& in) {
    static_assert(lettersAre(Op::MergeBitMap, "iiii"));
    const int32_t id = in.readInt();
    const int32_t width = in.readInt();
    const int32_t x = in.readInt();
    const int32_t y = in.readInt();
    if (!in.ok()) return;
    const auto* entry = rec_.findObject(id, MetaDrawImpl::ObjectKind::Pixels);
    const auto* pixels = entry ? static_cast<const uint32_t*>(entry->object) : nullptr;
    dev_.mergeBitMap(ColorArray(pixels ? entry->count : 0, pixels), width, x, y);
  }
  void onLoadStream(RecordReader& in) {
    static_assert(lettersAre(Op::LoadStream, "iiii"));
    const int32_t id = in.readInt();
    const int32_t type = in.readInt();
    const int32_t w = in.readInt();
    const int32_t h = in.readInt();
    if (!in.ok()) return;
    const auto* entry = rec_.findObject(id, MetaDrawImpl::ObjectKind::ImageBytes);
    const auto* bytes = entry ? static_cast<const char*>(entry->object) : nullptr;
    dev_.loadStream(bytes ? ByteBlock(entry->count, bytes) : ByteBlock(), type, w, h);
  }
  void onInitDynamicLayer(RecordReader&) { static_assert(lettersAre(Op::InitDynamicLayer, "")); }

  // --- colour records ------------------------------------------------------------------
  void onSetSubDrawMode(RecordReader&) {
    static_assert(lettersAre(Op::SetSubDrawMode, ""));
    dev_.setSubDrawMode();
  }
  void onAdjustBrightness(RecordReader& in) {
    static_assert(lettersAre(Op::AdjustBrightness, "xxd"));
    const uint32_t id = in.readColor();
    const uint32_t c = in.readColor();
    const double factor = in.readDouble();
    if (in.ok()) (void)dev_.adjustBrightness(id, c, factor);
  }
  void transformed(RecordReader& in) {
    const uint32_t id = in.readColor();
    const uint32_t c = in.readColor();
    double m[6];
    for (double& v : m) v = in.readDouble();
    if (in.ok()) (void)dev_.transformedColor(id, c, m[0], m[1], m[2], m[3], m[4], m[5]);
  }
  void onTransformedColor(RecordReader& in) {
    static_assert(lettersAre(Op::TransformedColor, "xxdddddd"));
    transformed(in);
  }
  void onPreciseTransformColor(RecordReader& in) {
    static_assert(lettersAre(Op::PreciseTransformColor, "xxdddddd"));
    transformed(in);
  }
  void onBrushedTextureColor(RecordReader& in) {
    static_assert(lettersAre(Op::BrushedTextureColor, "xxi"));
    const uint32_t id = in.readColor();
    const uint32_t c = in.readColor();
    (void)in.readInt();
    if (in.ok()) (void)dev_.brushedTextureColor(id, c);
  }
  // No brush is made: its colour paints nothing in a vector document.
  void onMultiLayerColor(RecordReader& in) {
    static_assert(lettersAre(Op::MultiLayerColor, "xX"));
    in.skipToEnd();
  }
  void onDashLineColor(RecordReader& in) {
    static_assert(lettersAre(Op::DashLineColor, "xxi"));
    const uint32_t id = in.readColor();
    const uint32_t c = in.readColor();
    const uint32_t dash = in.readWord();
    if (in.ok()) (void)dev_.dashLineColor(id, c, dash);
  }
  void linearGradient(RecordReader& in, bool relative) {
    const uint32_t id = in.readColor();
    double p[4];
    for (double& v : p) v = in.readDouble();
    const bool periodic = in.readFlag();
    const IntArray stops = in.readInts();
    if (!in.ok()) return;
    if (relative) relativePoints(p);
    (void)dev_.linearGradientColor(id, stops, periodic, p[0], p[1], p[2], p[3]);
  }
  void relativePoints(double p[4]) {
    const double w = dev_.getWidth();
    const double h = dev_.getHeight();
    p[0] *= w;
    p[1] *= h;
    p[2] *= w;
    p[3] *= h;
  }
  void onLinearGradientColor(RecordReader& in) {
    static_assert(lettersAre(Op::LinearGradientColor, "xddddbX"));
    linearGradient(in, false);
  }
  void onRelativeLinearGradientColor(RecordReader& in) {
    static_assert(lettersAre(Op::RelativeLinearGradientColor, "xddddbX"));
    linearGradient(in, true);
  }
  void onRadialGradientColor(RecordReader& in) {
    static_assert(lettersAre(Op::RadialGradientColor, "xiiiibX"));
    const uint32_t id = in.readColor();
    int32_t v[4];
    for (int32_t& x : v) x = in.readInt();
    const bool periodic = in.readFlag();
    const IntArray stops = in.readInts();
    if (in.ok()) (void)dev_.radialGradientColor(id, v[0], v[1], v[2], v[3], stops, periodic);
  }
  void onAngleGradientColor(RecordReader& in) {
    static_assert(lettersAre(Op::AngleGradientColor, "xddddddX"));
    const uint32_t id = in.readColor();
    double v[6];
    for (double& x : v) x = in.readDouble();
    const IntArray stops = in.readInts();
    if (in.ok()) (void)dev_.angleGradientColor(id, stops, v[0], v[1], v[2], v[3], v[4], v[5]);
  }
  void onLightingColor(RecordReader& in) {
    static_assert(lettersAre(Op::LightingColor, "xxddddbI"));
    const uint32_t id = in.readColor();
    const uint32_t c = in.readColor();
    double v[4];
    for (double& x : v) x = in.readDouble();
    const bool flag = in.readFlag();
    const IntArray stops = in.readInts();
    if (in.ok()) (void)dev_.lightingColor(id, stops, c, flag, v[0], v[1], v[2], v[3]);
  }
  void linearLighting(RecordReader& in, bool relative) {
    const uint32_t id = in.readColor();
    const uint32_t c = in.readColor();
    double p[4];
    for (double& v : p) v = in.readDouble();
    const bool periodic = in.readFlag();
    const IntArray stops = in.readInts();
    if (!in.ok()) return;
    if (relative) relativePoints(p);
    (void)dev_.linearLightingColor(id, stops, c, periodic, p[0], p[1], p[2], p[3]);
  }
  void onLinearLightingColor(RecordReader& in) {
    static_assert(lettersAre(Op::LinearLightingColor, "xxddddbI"));
    linearLighting(in, false);
  }
  void onRelativeLinearLightingColor(RecordReader& in) {
    static_assert(lettersAre(Op::RelativeLinearLightingColor, "xxddddbI"));
    linearLighting(in, true);
  }
  void onRadialLightingColor(RecordReader& in) {
    static_assert(lettersAre(Op::RadialLightingColor, "xxiiiiI"));
    const uint32_t id = in.readColor();
    const uint32_t c = in.readColor();
    int32_t v[4];
    for (int32_t& x : v) x = in.readInt();
    const IntArray stops = in.readInts();
    if (in.ok()) (void)dev_.radialLightingColor(id, stops, c, v[0], v[1], v[2], v[3]);
  }
  void onPatternColor(RecordReader& in) {
    static_assert(lettersAre(Op::PatternColor, "xiiiiX"));
    const uint32_t id = in.readColor();
    const int32_t ox = in.readInt();
    const int32_t oy = in.readInt();
    const int32_t w = in.readInt();
    const int32_t h = in.readInt();
    const ColorArray colors = in.readColors();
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
    static_assert(lettersAre(Op::ZoneColor, "xbixx"));
    const uint32_t id = in.readColor();
    const bool flag = in.readFlag();
    const int32_t position = in.readInt();
    const uint32_t c1 = in.readColor();
    const uint32_t c2 = in.readColor();
    if (in.ok()) (void)dev_.zoneColor(id, flag, position, c1, c2);
  }
  void onRectColor(RecordReader& in) {
    static_assert(lettersAre(Op::RectColor, "xddddx"));
    in.skipToEnd();
  }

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
