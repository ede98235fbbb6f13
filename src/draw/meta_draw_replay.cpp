// MetaDraw - replay: the record interpreter that turns a recording into raster
// canvas calls, unscaled or with every position and length scaled; the entry
// replayToCanvas with its incremental contract; and the renderer of
// super-pixel blocks for the vector devices.
//
// One interpreter serves both paths. Unscaled, every value reaches the canvas
// as recorded; scaled (and in block mode, even at scale 1), the rounding rules
// of meta_draw_replay.h apply. The dispatch is expanded from records.def, so a
// record added there does not build until its handler is written here.
#include "draw/meta_draw_replay.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/int_clamp.h"
#include "draw/draw_area.h"
#include "draw/draw_bmp.h"
#include "draw/glyph_container.h"
#include "draw/meta_draw_impl.h"
#include "draw/meta_draw_stream.h"
#include "draw/replay_support.h"
#include "draw/shaded_mesh.h"

namespace zd {

// MetaDraw - replay - rounding rules ---------------------------------------------

namespace detail {

namespace {

// The pull onto a whole pixel of the double rule, on a value already scaled.
double snapToPixel(double w) {
  const double down = std::floor(w);
  if (w - down <= 0.1) return down;
  const double up = std::ceil(w);
  if (up - w <= 0.1) return up;
  return w;
}

}  // namespace

int32_t scaledInt(double v, double s) { return clampToInt32(std::floor(v * s - 1e-7 + 0.5)); }

double scaledDouble(double v, double s) { return snapToPixel(v * s - 1e-7); }

int32_t replayEdgeWidth(double s) {
  const int32_t t = scaledInt(1.0, s);
  if (t < 2) return t;
  return clampToInt32(std::trunc(scaledDouble(1.0, s)));
}

double replayScale(double bmpscale, double dpi, int32_t width, int32_t height) {
  const double s = bmpscale * dpi / 96;
  if (!(s > 0) || !std::isfinite(s)) return 1.0;
  // Each side on its own first: a side past the limit cannot fit, whatever
  // the other, and no product of two checked sides can overflow 64 bits.
  const double w = std::floor(std::max(width, 1) * s - 1e-7 + 0.5);
  const double h = std::floor(std::max(height, 1) * s - 1e-7 + 0.5);
  const auto limit = static_cast<double>(kMaxScaledReplayPixels);
  if (!(w <= limit) || !(h <= limit)) return 1.0;
  if (static_cast<int64_t>(w) * static_cast<int64_t>(h) > kMaxScaledReplayPixels) return 1.0;
  return s;
}

}  // namespace detail

// MetaDraw - replay - interpreter ---------------------------------------------------

namespace {

using detail::kBadRecordLength;
using detail::kExtraBytes;
using detail::kShortRecord;
using detail::kUnknownOpCode;
using detail::kUnknownPathType;
using detail::lettersAre;
using detail::ReplayDepth;
using detail::sameText;

// The largest image a scaled replay resamples (a merged bitmap or a pattern):
// the canvas cannot hold more.
constexpr int64_t kMaxResampledPixels = kMaxCanvasPixels;

bool isColorOpcode(uint32_t opcode) { return opcode >= kColorRecordBase; }

// Drawing records before a super-pixel block that still shape it: the
// symbols its merges place and the clip it is drawn in.
bool shapesBlock(uint32_t opcode) {
  return opcode == opcodeOf(Op::DefineSymbol) || opcode == opcodeOf(Op::SetClipRect);
}

class Interpreter {
 public:
  Interpreter(MetaDrawImpl& rec, DrawBMP& canvas, double scale, bool rounding, bool blockMode,
              int32_t blockStart)
      : rec_(rec),
        canvas_(canvas),
        s_(scale > 0 && std::isfinite(scale) ? scale : 1.0),
        rounding_(rounding),
        blockMode_(blockMode),
        blockStart_(blockStart) {}

  // Interprets the records from pos to stop; returns stop, or in block mode
  // the position of the CommitSuperPixels that ends the block.
  int32_t run(int32_t pos, int32_t stop) {
    while (pos < stop) {
      // The words are looked up again for every record: a canvas call may
      // reach other recordings, and nothing keeps the array in place but the
      // replay itself not writing.
      const uint32_t* words = rec_.stream().words();
      rec_.recordPosition = pos;
      rec_.readCursor = pos;
      const RecordSpan r = recordAt(words, pos, stop);
      if (!r.valid) {
        // No later record can be found behind a broken length.
        warn(kBadRecordLength, static_cast<int32_t>(words[pos]), int64_t{stop} - pos);
        rec_.readCursor = stop;
        return stop;
      }
      RecordReader in(words, r);
      rec_.readCursor = in.position();
      if (blockMode_ && !blockStarted_ && !isColorOpcode(r.opcode) &&
          !shapesBlock(r.opcode)) {
        if (r.opcode == opcodeOf(Op::BeginSuperPixelMode) && pos >= blockStart_)
          blockStarted_ = true;
        rec_.readCursor = r.end;
        pos = r.end;
        continue;
      }
      dispatch(r.opcode, in);
      if (!in.ok())
        skip(kShortRecord, r.opcode, in);
      else if (!in.atEnd())
        skip(kExtraBytes, r.opcode, in);
      rec_.readCursor = r.end;
      if (blockMode_ && r.opcode == opcodeOf(Op::CommitSuperPixels)) return pos;
      pos = r.end;
    }
    return stop;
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

  // --- warnings -------------------------------------------------------------------
  void warn(const char* reason, int32_t number, int64_t words) {
    canvas_.replayWarning("%s %" PRId32 ", skipping %" PRId64 " bytes", reason, number, 4 * words);
  }
  // The warning for the words from the cursor to the record's end, which the
  // cursor then skips.
  void skip(const char* reason, uint32_t number, RecordReader& in) {
    warn(reason, static_cast<int32_t>(number), in.remaining());
    in.skipToEnd();
  }

  // --- argument rules ---------------------------------------------------------------
  [[nodiscard]] bool scaling() const { return rounding_ && s_ != 1.0; }
  // An integer position or length.
  [[nodiscard]] int32_t I(double v) const {
    return rounding_ ? detail::scaledInt(v, s_) : clampToInt32(v);
  }
  // A size that the canvas needs to be at least 1.
  [[nodiscard]] int32_t size(int32_t v) const { return rounding_ ? std::max(I(v), 1) : v; }
  // A line width: a line that was drawn stays drawn, however small the scale.
  [[nodiscard]] int32_t lineWidth(int32_t v) const {
    if (!rounding_) return v;
    const int32_t w = I(v);
    return v > 0 && w < 1 ? 1 : w;
  }
  // A double position or length.
  [[nodiscard]] double D(double v) const { return rounding_ ? detail::scaledDouble(v, s_) : v; }
  // A position already at the canvas's scale: only pulled onto whole pixels.
  [[nodiscard]] double pulled(double v) const {
    return rounding_ ? detail::scaledDouble(v, 1.0) : v;
  }
  // An inclusive right or bottom edge: the edge after the last pixel is
  // scaled, so that the scaled rectangle still reaches the canvas's far side.
  [[nodiscard]] int32_t lastPixel(int32_t v) const {
    if (!rounding_) return v;
    return clampToInt32(int64_t{detail::scaledInt(v + 1.0, s_)} - 1);
  }
  void scaleAll(std::vector<double>& values) const {
    if (!rounding_) return;
    for (double& v : values) v = D(v);
  }
  static DoubleArray view(const std::vector<double>& v) {
    return DoubleArray(static_cast<int32_t>(v.size()), v.data());
  }

  // Colour words that may hold dynamic colour ids, made plain through the
  // canvas's brushes at the pixel each stands for, before they are resampled:
  // a blend of ids would be no colour at all.
  void resolveGrid(const uint32_t* in, int32_t width, int32_t height, int32_t x, int32_t y,
                   std::vector<uint32_t>& out) {
    out.assign(in, in + static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t row = 0; row < height; ++row) {
      for (int32_t col = 0; col < width; ++col) {
        uint32_t& c =
            out[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(col)];
        if (c >= 0xFF800000u)
          c = canvas_.resolveColor(c, I(static_cast<double>(x) + col),
                                   I(static_cast<double>(y) + row));
      }
    }
  }
  // A resampled image of (newWidth, newHeight), empty when there is none. A
  // fully transparent result pixel is stored as the one value of no colour,
  // so that nothing resampled can read as a dynamic id.
  std::vector<uint32_t> resampled(const uint32_t* pixels, int32_t width, int32_t height,
                                  int32_t newWidth, int32_t newHeight, int32_t x, int32_t y) {
    std::vector<uint32_t> plain;
    resolveGrid(pixels, width, height, x, y, plain);
    std::vector<uint32_t> out = rescaleImage(plain.data(), width, height, newWidth, newHeight);
    if (static_cast<int64_t>(out.size()) != int64_t{newWidth} * newHeight) return {};
    for (uint32_t& c : out)
      if (c >= 0xFF000000u) c = 0xFF000000u;
    return out;
  }

  // --- drawing records ------------------------------------------------------------------
  void onSetSize(RecordReader& in) {
    static_assert(lettersAre(Op::SetSize, "iix"));
    const int32_t w = in.readInt();
    const int32_t h = in.readInt();
    const uint32_t c = in.readColor();
    if (!in.ok()) return;
    canvas_.setSize(I(w), I(h), c);
  }

  void onResize(RecordReader& in) {
    static_assert(lettersAre(Op::Resize, "ii"));
    const int32_t w = in.readInt();
    const int32_t h = in.readInt();
    if (!in.ok()) return;
    canvas_.resize(size(w), size(h));
  }

  void onAffineTransform(RecordReader& in) {
    static_assert(lettersAre(Op::AffineTransform, "ddddddxid"));
    const double a = in.readDouble();
    const double b = in.readDouble();
    double c = in.readDouble();
    const double d = in.readDouble();
    const double e = in.readDouble();
    double f = in.readDouble();
    const uint32_t bg = in.readColor();
    const int32_t filter = in.readInt();
    const double blur = in.readDouble();
    if (!in.ok()) return;
    if (scaling()) {
      // The matrix maps surface pixels; a canvas pixel X stands for the
      // surface point (X + 0.5) / s - 0.5. Carried through that, only the
      // translation changes, and mirrors and quarter turns still map the
      // scaled canvas onto itself edge to edge.
      c = pulled(s_ * c + (s_ - 1) * (1 - a - b) / 2);
      f = pulled(s_ * f + (s_ - 1) * (1 - d - e) / 2);
    }
    canvas_.affineTransform(a, b, c, d, e, f, bg, filter, blur);
  }

  void onSetClipRect(RecordReader& in) {
    static_assert(lettersAre(Op::SetClipRect, "iiii"));
    const int32_t l = in.readInt();
    const int32_t t = in.readInt();
    const int32_t r = in.readInt();
    const int32_t b = in.readInt();
    if (!in.ok()) return;
    canvas_.setClipRect(I(l), I(t), lastPixel(r), lastPixel(b));
  }

  void onSetBgColor(RecordReader& in) {
    static_assert(lettersAre(Op::SetBgColor, "x"));
    const uint32_t c = in.readColor();
    if (!in.ok()) return;
    canvas_.setBgColor(c);
  }

  void onSetBgRoundedClip(RecordReader& in) {
    static_assert(lettersAre(Op::SetBgRoundedClip, "iiiix"));
    int32_t r[4];
    for (int32_t& v : r) v = in.readInt();
    const uint32_t c = in.readColor();
    if (!in.ok()) return;
    canvas_.setBgRoundedClip(I(r[0]), I(r[1]), I(r[2]), I(r[3]), c);
  }

  void onSetBgDropShadow(RecordReader& in) {
    static_assert(lettersAre(Op::SetBgDropShadow, "iiiix"));
    // The first word is the shadow colour, written as the recorder got it.
    const auto shadow = static_cast<uint32_t>(in.readInt());
    const int32_t dx = in.readInt();
    const int32_t dy = in.readInt();
    const int32_t blur = in.readInt();
    const uint32_t outer = in.readColor();
    if (!in.ok()) return;
    canvas_.setBgDropShadow(shadow, I(dx), I(dy), I(blur), outer);
  }

  void onLine(RecordReader& in) {
    static_assert(lettersAre(Op::Line, "ddddxi"));
    const double x0 = in.readDouble();
    const double y0 = in.readDouble();
    const double x1 = in.readDouble();
    const double y1 = in.readDouble();
    const uint32_t c = in.readColor();
    const int32_t w = in.readInt();
    if (!in.ok()) return;
    canvas_.line(D(x0), D(y0), D(x1), D(y1), c, lineWidth(w));
  }

  // The first two points open the run: equal, an open one; different, a
  // closed outline whose closing segment they are (not drawn).
  void beginRun(int32_t width, double x0, double y0, double x1, double y1) {
    if (x0 == x1 && y0 == y1)
      canvas_.beginOpenPolyline();
    else
      canvas_.beginClosedPolyline(width, x0, y0, x1, y1);
  }

  void onPolyLine(RecordReader& in) {
    static_assert(lettersAre(Op::PolyLine, "xiD"));
    const uint32_t c = in.readColor();
    const int32_t w = lineWidth(in.readInt());
    // The points are read where they lie in the stream: the canvas's line
    // drawing writes to no recording.
    const StreamDoubles p = in.readDoublesInPlace();
    if (!in.ok()) return;
    const int32_t points = p.size() / 2;
    if (points < 2) return;
    double x = D(p[2]);
    double y = D(p[3]);
    beginRun(w, D(p[0]), D(p[1]), x, y);
    for (int32_t i = 2; i < points; ++i) {
      const double nx = D(p[2 * i]);
      const double ny = D(p[2 * i + 1]);
      canvas_.polylineSegment(c, w, x, y, nx, ny);
      x = nx;
      y = ny;
    }
  }

  void onMultiLine(RecordReader& in) {
    static_assert(lettersAre(Op::MultiLine, "") &&
                  sameText(findRecordItem(Op::MultiLine, 0)->letters, "xi") &&
                  sameText(findRecordItem(Op::MultiLine, 1)->letters, "dd"));
    uint32_t color = 0;
    int32_t width = lineWidth(1);
    int64_t count = 0;
    double firstX = 0, firstY = 0, prevX = 0, prevY = 0;
    while (!in.atEnd()) {
      if (in.readWord() == 0) {
        const uint32_t c = in.readColor();
        const int32_t w = in.readInt();
        if (!in.ok()) return;
        color = c;
        width = lineWidth(w);
        continue;
      }
      double x = in.readDouble();
      double y = in.readDouble();
      if (!in.ok()) return;
      x = D(x);
      y = D(y);
      ++count;
      if (count == 1) {
        firstX = x;
        firstY = y;
      } else if (count == 2) {
        beginRun(width, firstX, firstY, x, y);
      } else {
        canvas_.polylineSegment(color, width, prevX, prevY, x, y);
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
    if (!in.ok()) return;
    const int32_t rs = I(r);
    canvas_.roundedRect(D(v[0]), D(v[1]), D(v[2]), D(v[3]), rs, rs, rs, rs, edge, edge, edge, edge,
                        fill);
  }

  void onMultiRoundedRect(RecordReader& in) {
    static_assert(lettersAre(Op::MultiRoundedRect, "ddddiiiixxxxx"));
    double v[4];
    for (double& d : v) d = in.readDouble();
    int32_t r[4];
    for (int32_t& x : r) x = in.readInt();
    uint32_t c[5];
    for (uint32_t& x : c) x = in.readColor();
    if (!in.ok()) return;
    canvas_.roundedRect(D(v[0]), D(v[1]), D(v[2]), D(v[3]), I(r[0]), I(r[1]), I(r[2]), I(r[3]),
                        c[0], c[1], c[2], c[3], c[4]);
  }

  void onPolygon(RecordReader& in) {
    static_assert(lettersAre(Op::Polygon, "xxDD"));
    const uint32_t edge = in.readColor();
    const uint32_t fill = in.readColor();
    if (!in.readDoubles(rec_.scratchX) || !in.readDoubles(rec_.scratchY)) return;
    scaleAll(rec_.scratchX);
    scaleAll(rec_.scratchY);
    canvas_.polygon(view(rec_.scratchX), view(rec_.scratchY), edge, fill);
  }

  void onExactPolygon(RecordReader& in) {
    static_assert(lettersAre(Op::ExactPolygon, "xDD"));
    const uint32_t c = in.readColor();
    if (!in.readDoubles(rec_.scratchX) || !in.readDoubles(rec_.scratchY)) return;
    scaleAll(rec_.scratchX);
    scaleAll(rec_.scratchY);
    canvas_.exactPolygon(view(rec_.scratchX), view(rec_.scratchY), c);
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
    DrawBMP::BMPShape* path = canvas_.shape;
    if (!path) {
      in.skipToEnd();
      return;
    }
    path->clearShape();
    double v[10];
    while (!in.atEnd()) {
      const uint32_t kind = in.readWord();
      if (kind == 0) {
        for (int k = 0; k < 4; ++k) v[k] = D(in.readDouble());
        const uint32_t c = in.readColor();
        const bool exact = in.readFlag();
        if (!in.ok()) break;
        path->addLineEdge(v[0], v[1], v[2], v[3], c, exact);
      } else if (kind == 1) {
        for (int k = 0; k < 8; ++k) v[k] = D(in.readDouble());
        const uint32_t c = in.readColor();
        if (!in.ok()) break;
        path->addArcEdge(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], c);
      } else if (kind == 2) {
        // Doubles 5 and 6 are the start and end angles.
        for (int k = 0; k < 10; ++k) {
          const double d = in.readDouble();
          v[k] = k == 4 || k == 5 ? d : D(d);
        }
        const uint32_t c = in.readColor();
        const bool reverse = in.readFlag();
        if (!in.ok()) break;
        path->addArc2Edge(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], c, reverse);
      } else {
        skip(kUnknownPathType, kind, in);
        break;
      }
    }
    // What was built is filled, also when an item ended the record early.
    // The edges are dropped at once: the canvas outlives the replay, and a
    // long path (a spline of many points) would stay held by it.
    path->drawShape(&canvas_, color, flag1, flag2);
    path->clearShape();
  }

  void onGouraudShadedTriangle(RecordReader& in) {
    static_assert(lettersAre(Op::GouraudShadedTriangle, "dddddddddx"));
    double v[9];
    for (double& d : v) d = in.readDouble();
    const uint32_t c = in.readColor();
    if (!in.ok()) return;
    shadedTriangle(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], c);
  }
  // x, y and a shading value per vertex; the shading values stay.
  void shadedTriangle(double x0, double y0, double k0, double x1, double y1, double k1, double x2,
                      double y2, double k2, uint32_t c) {
    canvas_.gouraudShadedTriangle(D(x0), D(y0), k0, D(x1), D(y1), k1, D(x2), D(y2), k2, c);
  }

  void onShadedMesh(RecordReader& in) {
    (void)replayShadedMesh(
        in,
        [this](uint32_t id, uint32_t strip, const MeshTransform& t) {
          transformColor<false>(id, strip, t.m);
        },
        [this](double x0, double y0, double k0, double x1, double y1, double k1, double x2,
               double y2, double k2, uint32_t c) {
          shadedTriangle(x0, y0, k0, x1, y1, k1, x2, y2, k2, c);
        });
  }

  void onBeginSuperPixelMode(RecordReader&) {
    static_assert(lettersAre(Op::BeginSuperPixelMode, ""));
    // The raster canvas needs no preparation: the commit settles the block.
  }

  void onCommitSuperPixels(RecordReader&) {
    static_assert(lettersAre(Op::CommitSuperPixels, ""));
    canvas_.commitSuperPixels();
  }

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
    // The recorder keeps to the container's glyphs; a range outside them is
    // not handed on.
    if (from < 0 || from >= to || to > glyphs->getGlyphCount()) return;
    if (!scaling()) {
      canvas_.text(glyphs, from, to, I(x), I(y), c);
      return;
    }
    GlyphContainer* copy = glyphs->scaledCopy(s_, from, to);
    if (!copy) return;
    canvas_.text(copy, 0, to - from, I(x), I(y), c);
    copy->release();
  }

  void onDefineSymbol(RecordReader& in) {
    static_assert(lettersAre(Op::DefineSymbol, "i"));
    const int32_t id = in.readInt();
    if (!in.ok()) return;
    symbolCanvas(id);
  }

  // The canvas of a nested surface, fetched anew at every use: the surface
  // may have rebuilt its canvas since (another target asked for it at another
  // scale), and a canvas kept from an earlier record would then be freed.
  DrawBMP* symbolCanvas(int32_t id) {
    const auto* entry = rec_.findObject(id, MetaDrawImpl::ObjectKind::Symbol);
    if (!entry || !entry->object) return nullptr;
    auto* nested = static_cast<MetaDrawImpl*>(entry->object);
    // The nested surface is drawn with this recording's options, so at this
    // recording's scale. A recording that contains itself is refused by its
    // own replay depth inside getOwnerCanvas.
    MetaDraw* previous = nested->setOptionSource(&rec_);
    DrawBMP* symbol = nested->getOwnerCanvas();
    canvas_.setDynamicColor(id, symbol);
    nested->setOptionSource(previous);
    return symbol;
  }

  void onMergeWithScaling(RecordReader& in) {
    static_assert(lettersAre(Op::MergeWithScaling, "iiiiii"));
    const int32_t id = in.readInt();
    int32_t x = in.readInt();
    int32_t y = in.readInt();
    int32_t w = in.readInt();
    int32_t h = in.readInt();
    const int32_t t = in.readInt();
    if (!in.ok()) return;
    if (scaling()) {
      // The edges are scaled, not the size, so that images merged side by
      // side still meet.
      const int32_t x2 = I(static_cast<double>(x) + w);
      const int32_t y2 = I(static_cast<double>(y) + h);
      x = I(x);
      y = I(y);
      w = clampToInt32(int64_t{x2} - x);
      h = clampToInt32(int64_t{y2} - y);
    }
    canvas_.mergeWithScaling(symbolCanvas(id), x, y, w, h, t);
  }

  void onMergeWithRotation(RecordReader& in) {
    static_assert(lettersAre(Op::MergeWithRotation, "iddd"));
    const int32_t id = in.readInt();
    const double x = in.readDouble();
    const double y = in.readDouble();
    const double angle = in.readDouble();
    if (!in.ok()) return;
    canvas_.mergeWithRotation(symbolCanvas(id), D(x), D(y), angle);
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
    const int32_t count = pixels ? entry->count : 0;
    if (!pixels) {
      canvas_.mergeBitMap(0, nullptr, width, I(x), I(y));
      return;
    }
    if (width >= 1 && count >= width && rounding_) {
      const int32_t height = count / width;
      const int32_t newWidth = size(width);
      const int32_t newHeight = size(height);
      if (newWidth != width || newHeight != height) {
        if (int64_t{newWidth} * newHeight > kMaxResampledPixels) return;
        const std::vector<uint32_t> image =
            resampled(pixels, width, height, newWidth, newHeight, x, y);
        if (image.empty()) return;
        canvas_.mergeBitMap(static_cast<int32_t>(image.size()), image.data(), newWidth, I(x), I(y));
        return;
      }
    }
    canvas_.mergeBitMap(count, pixels, width, I(x), I(y));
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
    const int32_t length = bytes ? entry->count : 0;
    canvas_.loadStream(length, length > 0 ? bytes : nullptr, type, size(w), size(h));
  }

  void onInitDynamicLayer(RecordReader&) {
    static_assert(lettersAre(Op::InitDynamicLayer, ""));
    canvas_.initDynamicLayer();
  }

  // --- colour records -----------------------------------------------------------------
  void onSetSubDrawMode(RecordReader&) {
    static_assert(lettersAre(Op::SetSubDrawMode, ""));
    canvas_.setSubDrawMode();
  }

  void onAdjustBrightness(RecordReader& in) {
    static_assert(lettersAre(Op::AdjustBrightness, "xxd"));
    const uint32_t id = in.readColor();
    const uint32_t c = in.readColor();
    const double factor = in.readDouble();
    if (!in.ok()) return;
    canvas_.adjustBrightness(id, c, factor);
  }

  // TransformedColor and PreciseTransformColor: the translation (doubles 3
  // and 6) is a position.
  template <bool precise>
  void transformed(RecordReader& in) {
    const uint32_t id = in.readColor();
    const uint32_t c = in.readColor();
    double m[6];
    for (double& v : m) v = in.readDouble();
    if (!in.ok()) return;
    transformColor<precise>(id, c, m);
  }
  template <bool precise>
  void transformColor(uint32_t id, uint32_t c, const double* m) {
    if (precise)
      canvas_.preciseTransformColor(id, c, m[0], m[1], D(m[2]), m[3], m[4], D(m[5]));
    else
      canvas_.transformedColor(id, c, m[0], m[1], D(m[2]), m[3], m[4], D(m[5]));
  }
  void onTransformedColor(RecordReader& in) {
    static_assert(lettersAre(Op::TransformedColor, "xxdddddd"));
    transformed<false>(in);
  }
  void onPreciseTransformColor(RecordReader& in) {
    static_assert(lettersAre(Op::PreciseTransformColor, "xxdddddd"));
    transformed<true>(in);
  }

  void onBrushedTextureColor(RecordReader& in) {
    static_assert(lettersAre(Op::BrushedTextureColor, "xxi"));
    const uint32_t id = in.readColor();
    const uint32_t c = in.readColor();
    const int32_t strength = in.readInt();
    if (!in.ok()) return;
    canvas_.brushedTextureColor(id, c, strength);
  }

  void onMultiLayerColor(RecordReader& in) {
    static_assert(lettersAre(Op::MultiLayerColor, "xX"));
    const uint32_t id = in.readColor();
    const ColorArray layers = in.readColors();
    if (!in.ok()) return;
    canvas_.multiLayerColor(id, layers);
  }

  void onDashLineColor(RecordReader& in) {
    static_assert(lettersAre(Op::DashLineColor, "xxi"));
    const uint32_t id = in.readColor();
    const uint32_t c = in.readColor();
    auto pattern = static_cast<uint32_t>(in.readInt());
    if (!in.ok()) return;
    if (rounding_) {
      // Four dash and gap lengths, one per byte.
      uint32_t scaled = 0;
      for (int k = 0; k < 4; ++k) {
        const int32_t len = std::clamp(I((pattern >> (8 * k)) & 0xFFu), 0, 255);
        scaled |= static_cast<uint32_t>(len) << (8 * k);
      }
      pattern = scaled;
    }
    canvas_.dashLineColor(id, c, static_cast<int32_t>(pattern));
  }

  void onLinearGradientColor(RecordReader& in) {
    static_assert(lettersAre(Op::LinearGradientColor, "xddddbX"));
    linearGradient(in, false);
  }
  void onRelativeLinearGradientColor(RecordReader& in) {
    static_assert(lettersAre(Op::RelativeLinearGradientColor, "xddddbX"));
    linearGradient(in, true);
  }
  // The points of a relative record are fractions of the canvas at that
  // moment, which is already at the replay's scale.
  void relativePoints(double p[4]) {
    const double w = canvas_.getWidth();
    const double h = canvas_.getHeight();
    p[0] = pulled(p[0] * w);
    p[1] = pulled(p[1] * h);
    p[2] = pulled(p[2] * w);
    p[3] = pulled(p[3] * h);
  }
  void scalePoints(double p[4]) const {
    for (int k = 0; k < 4; ++k) p[k] = D(p[k]);
  }
  void linearGradient(RecordReader& in, bool relative) {
    const uint32_t id = in.readColor();
    double p[4];
    for (double& v : p) v = in.readDouble();
    const bool periodic = in.readFlag();
    const IntArray stops = in.readInts();
    if (!in.ok()) return;
    if (relative)
      relativePoints(p);
    else
      scalePoints(p);
    canvas_.linearGradientColor(id, stops, periodic, p[0], p[1], p[2], p[3]);
  }

  void onRadialGradientColor(RecordReader& in) {
    static_assert(lettersAre(Op::RadialGradientColor, "xiiiibX"));
    const uint32_t id = in.readColor();
    int32_t v[4];
    for (int32_t& x : v) x = in.readInt();
    const bool periodic = in.readFlag();
    const IntArray stops = in.readInts();
    if (!in.ok()) return;
    canvas_.radialGradientColor(id, I(v[0]), I(v[1]), I(v[2]), I(v[3]), stops, periodic);
  }

  void onAngleGradientColor(RecordReader& in) {
    static_assert(lettersAre(Op::AngleGradientColor, "xddddddX"));
    const uint32_t id = in.readColor();
    double v[6];
    for (double& x : v) x = in.readDouble();
    const IntArray stops = in.readInts();
    if (!in.ok()) return;
    // Centre, two angles (unchanged), two lengths.
    canvas_.angleGradientColor(id, stops, D(v[0]), D(v[1]), v[2], v[3], D(v[4]), D(v[5]));
  }

  void onLightingColor(RecordReader& in) {
    static_assert(lettersAre(Op::LightingColor, "xxddddbI"));
    const uint32_t id = in.readColor();
    const uint32_t c = in.readColor();
    const double angle = in.readDouble();
    const double length = in.readDouble();
    const double x = in.readDouble();
    const double y = in.readDouble();
    in.readFlag();  // not used by the raster lighting
    const IntArray stops = in.readInts();
    if (!in.ok()) return;
    canvas_.lightingColor(id, stops, c, angle, D(length), D(x), D(y));
  }

  void onLinearLightingColor(RecordReader& in) {
    static_assert(lettersAre(Op::LinearLightingColor, "xxddddbI"));
    linearLighting(in, false);
  }
  void onRelativeLinearLightingColor(RecordReader& in) {
    static_assert(lettersAre(Op::RelativeLinearLightingColor, "xxddddbI"));
    linearLighting(in, true);
  }
  void linearLighting(RecordReader& in, bool relative) {
    const uint32_t id = in.readColor();
    const uint32_t c = in.readColor();
    double p[4];
    for (double& v : p) v = in.readDouble();
    const bool repeat = in.readFlag();
    const IntArray stops = in.readInts();
    if (!in.ok()) return;
    if (relative)
      relativePoints(p);
    else
      scalePoints(p);
    canvas_.linearLightingColor(id, stops, c, repeat, p[0], p[1], p[2], p[3]);
  }

  void onRadialLightingColor(RecordReader& in) {
    static_assert(lettersAre(Op::RadialLightingColor, "xxiiiiI"));
    const uint32_t id = in.readColor();
    const uint32_t c = in.readColor();
    int32_t v[4];
    for (int32_t& x : v) x = in.readInt();
    const IntArray stops = in.readInts();
    if (!in.ok()) return;
    canvas_.radialLightingColor(id, stops, c, I(v[0]), I(v[1]), I(v[2]), I(v[3]));
  }

  void onPatternColor(RecordReader& in) {
    static_assert(lettersAre(Op::PatternColor, "xiiiiX"));
    const uint32_t id = in.readColor();
    const int32_t ox = in.readInt();
    const int32_t oy = in.readInt();
    const int32_t w = in.readInt();
    const int32_t h = in.readInt();
    const ColorArray colors = in.readColors();
    if (!in.ok()) return;
    if (rounding_ && w >= 1 && h >= 1 && int64_t{colors.len} >= int64_t{w} * h) {
      const int32_t nw = size(w);
      const int32_t nh = size(h);
      if ((nw != w || nh != h) && int64_t{nw} * nh <= kMaxResampledPixels) {
        const std::vector<uint32_t> cells = resampled(colors.data, w, h, nw, nh, ox, oy);
        if (!cells.empty()) {
          canvas_.patternColor(
              id, ValueArray<uint32_t>(static_cast<int32_t>(cells.size()), cells.data()), nw, nh,
              I(ox), I(oy));
          return;
        }
      }
    }
    // Unscaled, or a pattern that cannot be resampled: the cells as recorded.
    canvas_.patternColor(id, colors, w, h, I(ox), I(oy));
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
    // The image tiles at its own size at every scale: the canvas loads it.
    canvas_.patternColor2(id, buffer.data(), I(ox), I(oy));
  }

  void onZoneColor(RecordReader& in) {
    static_assert(lettersAre(Op::ZoneColor, "xbixx"));
    const uint32_t id = in.readColor();
    const bool vertical = in.readFlag();
    const int32_t position = in.readInt();
    const uint32_t c1 = in.readColor();
    const uint32_t c2 = in.readColor();
    if (!in.ok()) return;
    canvas_.zoneColor(id, vertical, I(position), c1, c2);
  }

  void onRectColor(RecordReader& in) {
    static_assert(lettersAre(Op::RectColor, "xddddx"));
    const uint32_t id = in.readColor();
    double p[4];
    for (double& v : p) v = in.readDouble();
    const uint32_t c = in.readColor();
    if (!in.ok()) return;
    scalePoints(p);
    canvas_.rectColor(id, c, p[0], p[1], p[2], p[3]);
  }

  MetaDrawImpl& rec_;
  DrawBMP& canvas_;
  const double s_;
  const bool rounding_;
  const bool blockMode_;
  const int32_t blockStart_;
  bool blockStarted_ = false;
};


// Whether pos is where a record starts (or the end), walking the framing
// from the first record.
bool isRecordStart(const MetaDrawStream& stream, int32_t pos, int32_t stop) {
  if (pos < 0 || pos > stop) return false;
  int32_t p = 0;
  while (p < pos) {
    const RecordSpan r = recordAt(stream.words(), p, stop);
    if (!r.valid) return false;
    p = r.end;
  }
  return p == pos;
}

// The mark a recording leaves on every canvas it replays into from the
// start, under a key in the range no registry id takes (ids stay below
// 0xFF800000): an incremental replay goes on only on a canvas that carries
// it, so a canvas built anew since cannot be continued by mistake.
int32_t canvasMarkKey(const MetaDrawImpl& rec) {
  return static_cast<int32_t>(0xFF800000u | (rec.getId() & 0x007FFFFFu));
}

int32_t replayRecords(MetaDrawImpl& rec, DrawBMP& canvas, int32_t start, bool blockMode,
                      int32_t blockStart) {
  const int32_t stop = rec.closeForReading();
  const double s = rec.lastReplayScale;
  canvas.setEdgeWidth(detail::replayEdgeWidth(s > 0 && std::isfinite(s) ? s : 1.0));
  return Interpreter(rec, canvas, s, true, blockMode, blockStart).run(start, stop);
}

}  // namespace

// MetaDraw - replay - entry points --------------------------------------------------------

int32_t MetaDrawImpl::replayToCanvas(DrawBMP* canvas, int32_t position) {
  if (replayDepth > 0 || !canvas) return position;
  ReplayDepth depth(replayDepth);

  DrawArea* surface = owner();
  const double s = detail::replayScale(
      getOutputOptionNumber("bmpscale", 1.0), getOutputOptionNumber("dpi", 96.0),
      surface ? surface->getWidth() : 1, surface ? surface->getHeight() : 1);
  const int32_t mark = canvasMarkKey(*this);
  // A canvas is continued only at the scale it was started with, and only
  // when it is the canvas this recording started.
  if (position != 0 && (s != lastReplayScale || canvas->getSymbolCanvas(mark) != canvas)) return 0;
  lastReplayScale = s;

  const int32_t stop = closeForReading();
  // The position must be where a record starts. The end, and where the last
  // read stopped (what the caller was handed), are known to be; any other
  // position is checked against the framing, so that pixel queries between
  // drawing calls do not walk the whole recording each time.
  if (position != 0 && position != stop &&
      (position != readCursor || position < 0 || position > stop) &&
      !isRecordStart(stream(), position, stop))
    return 0;
  if (position == 0) canvas->setSymbolCanvas(mark, canvas);

  if (s != 1.0) return replayToBitmap(*this, *canvas, position, 0);
  canvas->setEdgeWidth(1);
  return Interpreter(*this, *canvas, 1.0, false, false, 0).run(position, stop);
}

int32_t replayToBitmap(MetaDrawImpl& rec, DrawBMP& canvas, int32_t start, int32_t blockStart) {
  return replayRecords(rec, canvas, start, blockStart > 0, blockStart);
}

bool renderSuperPixelBlock(MetaDrawImpl& rec, int32_t width, int32_t height, SuperPixelBlock& out) {
  out = SuperPixelBlock{};
  out.width = width;
  out.height = height;
  if (width < 1 || height < 1 || int64_t{width} * height > kMaxCanvasPixels) return false;
  const auto destroyCanvas = [](DrawBMP* c) { c->destroy(); };
  const std::unique_ptr<DrawBMP, decltype(destroyCanvas)> canvas(createDrawBMP(&rec, nullptr),
                                                                destroyCanvas);
  if (!canvas) return false;
  canvas->setSize(width, height, 0xFF000000u);

  const double saved = rec.lastReplayScale;
  rec.lastReplayScale = 1.0;
  // Block mode even for a block at the very first record.
  replayRecords(rec, *canvas, 0, true, rec.recordPosition);
  rec.lastReplayScale = saved;
  // A block cut short by the end of the recording leaves samples pending.
  canvas->commitSuperPixels();

  const ValueArray<uint32_t> px = canvas->getPixels();
  const int32_t w = canvas->getWidth();
  const int32_t h = canvas->getHeight();
  const auto drawn = [](uint32_t c) { return c >> 24 != 0xFFu; };
  int64_t first = -1, last = -1;
  if (w >= 1 && h >= 1 && int64_t{px.len} == int64_t{w} * h) {
    for (int64_t i = px.len - 1; i >= 0; --i)
      if (drawn(px.data[i])) {
        last = i;
        break;
      }
    for (int64_t i = 0; i <= last; ++i)
      if (drawn(px.data[i])) {
        first = i;
        break;
      }
  }
  if (last < 0) return false;
  const auto top = static_cast<int32_t>(first / w);
  const auto bottom = static_cast<int32_t>(last / w);
  int32_t left = w, right = -1;
  for (int32_t y = top; y <= bottom; ++y) {
    const uint32_t* row = px.data + static_cast<size_t>(y) * static_cast<size_t>(w);
    for (int32_t x = 0; x < left; ++x)
      if (drawn(row[x])) {
        left = x;
        break;
      }
    for (int32_t x = w - 1; x > right; --x)
      if (drawn(row[x])) {
        right = x;
        break;
      }
  }
  out.left = left;
  out.top = top;
  out.width = right - left + 1;
  out.height = bottom - top + 1;
  out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  for (int32_t y = 0; y < out.height; ++y) {
    const uint32_t* row =
        px.data + static_cast<size_t>(top + y) * static_cast<size_t>(w) + static_cast<size_t>(left);
    uint32_t* dst = out.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(out.width);
    for (int32_t x = 0; x < out.width; ++x) dst[x] = drawn(row[x]) ? row[x] : 0xFF000000u;
  }
  return true;
}

}  // namespace zd
