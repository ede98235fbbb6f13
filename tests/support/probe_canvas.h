// ProbeCanvas: a raster canvas that draws nothing and logs every drawing,
// brush, path and warning call with its arguments, for tests that check what
// a replay (or a chart through its recording) asks of the canvas.
//
// Each call is one ProbeCall: the operation's name, its scalar arguments in
// order as doubles (integers, flags and colours are exact in a double), its
// array arguments, a text (a file name or the formatted warning) and a pointer
// argument (a glyph container or a source canvas). Queries and bookkeeping
// (sizes, pixels, symbol canvases, the edge width, settings) are kept as
// state instead of being logged, so that logs show only what is drawn.
//
// The canvas is owned by the test; destroy() only logs.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "draw/draw_bmp.h"

namespace zd::test {

// One logged call. The member order matters because the canvas fills this struct by position:
// name, scalars, arrays, text, pointer. A member inserted in the middle would shift the
// initializers below. The pointer is recorded as an identity to compare with; nothing here reads
// through it, and it may outlive what it points to.
struct ProbeCall {
  std::string op;
  std::vector<double> args;
  std::vector<std::vector<double>> arrays;
  std::string text;
  const void* object = nullptr;

  // Builds one line from the name, the scalars, each array in brackets and the text in quotes. A
  // polygon with edge 5, fill 7 and the points (0, 0) and (10, 20) gives polygon(5, 7 [0, 10] [0,
  // 20]). The pointer is left out, so two calls that differ only in it print alike.
  [[nodiscard]] std::string describe() const {
    std::string s = op + "(";
    char buf[40];
    for (size_t i = 0; i < args.size(); ++i) {
      // Seventeen significant digits let different doubles print differently, at the price of 0.1
      // showing as 0.10000000000000001. With sign, exponent and the separator the longest number
      // takes 26 characters, which fits the buffer.
      std::snprintf(buf, sizeof buf, "%s%.17g", i ? ", " : "", args[i]);
      s += buf;
    }
    for (const auto& a : arrays) {
      s += " [";
      for (size_t i = 0; i < a.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%s%.17g", i ? ", " : "", a[i]);
        s += buf;
      }
      s += "]";
    }
    if (!text.empty()) s += " \"" + text + "\"";
    return s + ")";
  }
};

// Sits in the namespace of ProbeCall so that argument-dependent lookup finds it wherever a call is
// streamed.
inline std::ostream& operator<<(std::ostream& out, const ProbeCall& c) {
  return out << c.describe();
}

// Overrides that log end in push, directly or through log or brush, so calls holds them in the
// order they arrived, path edges included. The inherited shape pointer and path_ both hold
// addresses inside or of this object, so it has to stay where it was constructed and must not be
// copied.
class ProbeCanvas final : public DrawBMP {
 public:
  // Points the inherited shape at the logging path, so that edges added through it land in the
  // same log as the canvas calls. The member path_ is already constructed when this body runs.
  ProbeCanvas() { shape = &path_; }
  ~ProbeCanvas() override = default;

  // --- what the test reads ----------------------------------------------------
  std::vector<ProbeCall> calls;
  // Called after each logged call (for instance to re-enter a replay).
  std::function<void(const ProbeCall&)> onCall;
  // resolveColor answers a dynamic colour id from here (0xFF000000 when
  // absent); plain colours come back unchanged.
  std::map<uint32_t, uint32_t> brushColors;
  // Starts as a 1 x 1 canvas. Both setSize and resize keep the two sizes at 1 or more, so the
  // pixel buffer has at least one entry after either of them.
  int32_t width = 1;
  int32_t height = 1;
  int32_t pixelScale = -1;  // -1 until the first setPixelScale
  bool subDrawMode = false;
  std::map<int32_t, DrawBMP*> symbols;

  // The names alone, for tests that compare the order of operations without their arguments.
  [[nodiscard]] std::vector<std::string> ops() const {
    std::vector<std::string> out;
    for (const ProbeCall& c : calls) out.push_back(c.op);
    return out;
  }
  // Returns copies, so the result stays usable after clear() or after further calls make the log
  // grow.
  [[nodiscard]] std::vector<ProbeCall> named(std::string_view op) const {
    std::vector<ProbeCall> out;
    for (const ProbeCall& c : calls)
      if (c.op == op) out.push_back(c);
    return out;
  }
  // The messages handed to replayWarning, in order.
  [[nodiscard]] std::vector<std::string> warnings() const {
    std::vector<std::string> out;
    for (const ProbeCall& c : calls)
      if (c.op == "replayWarning") out.push_back(c.text);
    return out;
  }
  // Empties the log but keeps the state: size, pixel scale, sub-draw flag, symbols and brush
  // colours carry over into whatever is logged next.
  void clear() { calls.clear(); }

  // --- DrawBMP ------------------------------------------------------------------
  void destroy() override { log("destroy", {}); }
  // Both kept as state and logged, unlike setPixelScale below, which leaves no entry.
  void setSubDrawMode() override {
    subDrawMode = true;
    log("setSubDrawMode", {});
  }
  void setPixelScale(int32_t n) override { pixelScale = n; }
  // Stores the bare pointer without taking ownership; a second call with the same id replaces the
  // first, and removal drops the entry without destroying the canvas.
  void setSymbolCanvas(int32_t id, DrawBMP* canvas) override { symbols[id] = canvas; }
  DrawBMP* getSymbolCanvas(int32_t id) override {
    const auto it = symbols.find(id);
    // Uses find rather than operator[], which would add an empty entry for each unknown id asked
    // about.
    return it == symbols.end() ? nullptr : it->second;
  }
  void removeSymbolCanvas(int32_t id) override { symbols.erase(id); }
  void loadStream(int32_t length, const char* bytes, int32_t imageType, int32_t w,
                  int32_t h) override {
    ProbeCall c{
        "loadStream", {double(length), double(imageType), double(w), double(h)}, {}, {}, bytes};
    // The length decides how much is copied, because image bytes may contain zeros that would end
    // a C string early. With a null pointer or a length of zero or less the text stays empty,
    // while the length is still logged as it was passed.
    if (bytes && length > 0) c.text.assign(bytes, static_cast<size_t>(length));
    push(std::move(c));
  }
  void commitSuperPixels() override { log("commitSuperPixels", {}); }

  // The log gets the arguments as passed and the state gets the clamped ones: setSize(0, -5, bg)
  // logs 0 and -5 but leaves a 1 x 1 canvas. The background is logged without being painted into
  // the buffer.
  void setSize(int32_t w, int32_t h, uint32_t bg) override {
    width = w < 1 ? 1 : w;
    height = h < 1 ? 1 : h;
    // Dropping the old buffer makes the next getPixels build a fresh one, even when the new size
    // has the same number of pixels, as 2 x 3 and 3 x 2 do.
    pixels_.clear();
    log("setSize", {double(w), double(h), double(bg)});
  }
  void resize(int32_t w, int32_t h) override {
    width = w < 1 ? 1 : w;
    height = h < 1 ? 1 : h;
    pixels_.clear();
    log("resize", {double(w), double(h)});
  }
  int32_t getWidth() override { return width; }
  int32_t getHeight() override { return height; }
  // A buffer of the current size holding no colour, made when first asked.
  ValueArray<uint32_t> getPixels() override {
    // Both factors are widened before multiplying, so the product is not computed in 32-bit int.
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    // The buffer is refilled when its count no longer matches, which also covers a test that sets
    // width or height directly; otherwise the same buffer serves again.
    if (pixels_.size() != n) pixels_.assign(n, 0xFF000000u);
    return ValueArray<uint32_t>(static_cast<int32_t>(n), pixels_.data());
  }
  void setClipRect(int32_t l, int32_t t, int32_t r, int32_t b) override {
    log("setClipRect", {double(l), double(t), double(r), double(b)});
  }
  void setBgColor(uint32_t c) override { log("setBgColor", {double(c)}); }
  void setBgRoundedClip(int32_t r0, int32_t r1, int32_t r2, int32_t r3, uint32_t c) override {
    log("setBgRoundedClip", {double(r0), double(r1), double(r2), double(r3), double(c)});
  }
  void setBgDropShadow(uint32_t shadow, int32_t dx, int32_t dy, int32_t radius,
                       uint32_t base) override {
    log("setBgDropShadow", {double(shadow), double(dx), double(dy), double(radius), double(base)});
  }

  void line(double x0, double y0, double x1, double y1, uint32_t c, int32_t w) override {
    log("line", {x0, y0, x1, y1, double(c), double(w)});
  }
  void polygon(DoubleArray x, DoubleArray y, uint32_t edge, uint32_t fill) override {
    // The coordinates go into arrays as two lists, all x first and then all y, and the two colours
    // are the scalars. The lists are copies, so the log does not depend on the caller's arrays.
    push({"polygon", {double(edge), double(fill)}, {values(x), values(y)}, {}, nullptr});
  }
  void exactPolygon(DoubleArray x, DoubleArray y, uint32_t c) override {
    push({"exactPolygon", {double(c)}, {values(x), values(y)}, {}, nullptr});
  }
  void roundedRect(double x0, double y0, double x1, double y1, int32_t r0, int32_t r1, int32_t r2,
                   int32_t r3, uint32_t el, uint32_t et, uint32_t er, uint32_t eb,
                   uint32_t fill) override {
    log("roundedRect", {x0, y0, x1, y1, double(r0), double(r1), double(r2), double(r3), double(el),
                        double(et), double(er), double(eb), double(fill)});
  }
  void gouraudShadedTriangle(double x0, double y0, double k0, double x1, double y1, double k1,
                             double x2, double y2, double k2, uint32_t c) override {
    log("gouraudShadedTriangle", {x0, y0, k0, x1, y1, k1, x2, y2, k2, double(c)});
  }

  uint32_t adjustBrightness(uint32_t id, uint32_t c, double f) override {
    return brush("adjustBrightness", id, {double(c), f});
  }
  uint32_t dashLineColor(uint32_t id, uint32_t c, int32_t pattern) override {
    // The pattern is a set of bits, so it goes through uint32_t first: a pattern of -1 is logged
    // as 4294967295 and not as a negative number.
    return brush("dashLineColor", id, {double(c), double(static_cast<uint32_t>(pattern))});
  }
  uint32_t linearGradientColor(uint32_t id, IntArray stops, bool periodic, double x0, double y0,
                               double x1, double y1) override {
    // The stops move to the array list, so the scalars close up: id, periodic as 0 or 1, then x0,
    // y0, x1, y1. Tests that index args must count without the array.
    return brush("linearGradientColor", id, {double(periodic), x0, y0, x1, y1}, ints(stops));
  }
  uint32_t linearLightingColor(uint32_t id, IntArray in, uint32_t c, bool repeat, double x0,
                               double y0, double x1, double y1) override {
    return brush("linearLightingColor", id, {double(c), double(repeat), x0, y0, x1, y1}, ints(in));
  }
  uint32_t radialGradientColor(uint32_t id, int32_t cx, int32_t cy, int32_t rx, int32_t ry,
                               IntArray stops, bool periodic) override {
    return brush("radialGradientColor", id,
                 {double(cx), double(cy), double(rx), double(ry), double(periodic)}, ints(stops));
  }
  uint32_t angleGradientColor(uint32_t id, IntArray stops, double cx, double cy, double a0,
                              double a1, double u1, double u2) override {
    return brush("angleGradientColor", id, {cx, cy, a0, a1, u1, u2}, ints(stops));
  }
  uint32_t transformedColor(uint32_t id, uint32_t c, double a, double b, double cc, double d,
                            double e, double f) override {
    return brush("transformedColor", id, {double(c), a, b, cc, d, e, f});
  }
  uint32_t preciseTransformColor(uint32_t id, uint32_t c, double a, double b, double cc, double d,
                                 double e, double f) override {
    return brush("preciseTransformColor", id, {double(c), a, b, cc, d, e, f});
  }
  uint32_t patternColor(uint32_t id, ValueArray<uint32_t> colors, int32_t w, int32_t h, int32_t ox,
                        int32_t oy) override {
    return brush("patternColor", id, {double(w), double(h), double(ox), double(oy)}, words(colors));
  }
  uint32_t patternColor2(uint32_t id, const char* name, int32_t ox, int32_t oy) override {
    // Built by hand because the brush helpers carry no text. The id still comes first, as with the
    // other brushes. A null name becomes an empty text, since a std::string cannot be made from a
    // null pointer, so the log shows null and empty alike.
    ProbeCall c{
        "patternColor2", {double(id), double(ox), double(oy)}, {}, name ? name : "", nullptr};
    push(std::move(c));
    return id;
  }
  uint32_t lightingColor(uint32_t id, IntArray in, uint32_t c, double angle, double length,
                         double x0, double y0) override {
    return brush("lightingColor", id, {double(c), angle, length, x0, y0}, ints(in));
  }
  uint32_t radialLightingColor(uint32_t id, IntArray in, uint32_t c, int32_t cx, int32_t cy,
                               int32_t rx, int32_t ry) override {
    return brush("radialLightingColor", id,
                 {double(c), double(cx), double(cy), double(rx), double(ry)}, ints(in));
  }
  uint32_t brushedTextureColor(uint32_t id, uint32_t c, int32_t strength) override {
    return brush("brushedTextureColor", id, {double(c), double(strength)});
  }

  void beginPolyline() override { log("beginPolyline", {}); }
  void beginJoinedPolyline(int32_t w, double xa, double ya, double xb, double yb) override {
    log("beginJoinedPolyline", {double(w), xa, ya, xb, yb});
  }
  void polylineSegment(uint32_t c, int32_t w, double x0, double y0, double x1, double y1) override {
    // Colour and width come first here but last in line(): the logged order follows each method's
    // own parameters, so indices into args do not carry over from one operation to another.
    log("polylineSegment", {double(c), double(w), x0, y0, x1, y1});
  }

  uint32_t zoneColor(uint32_t id, bool vertical, int32_t position, uint32_t above,
                     uint32_t below) override {
    return brush("zoneColor", id,
                 {double(vertical), double(position), double(above), double(below)});
  }
  uint32_t rectColor(uint32_t id, uint32_t c, double x0, double y0, double x1, double y1) override {
    return brush("rectColor", id, {double(c), x0, y0, x1, y1});
  }
  uint32_t multiLayerColor(uint32_t id, ValueArray<uint32_t> colors) override {
    return brush("multiLayerColor", id, {}, words(colors));
  }

  void text(GlyphContainer* glyphs, int32_t from, int32_t to, int32_t x, int32_t y,
            uint32_t c) override {
    // The container is logged by address with the range from and to; the glyphs themselves are not
    // read.
    push({"text", {double(from), double(to), double(x), double(y), double(c)}, {}, {}, glyphs});
  }
  void mergeWithScaling(DrawBMP* source, int32_t x, int32_t y, int32_t w, int32_t h,
                        int32_t t) override {
    push({"mergeWithScaling",
          {double(x), double(y), double(w), double(h), double(t)},
          {},
          {},
          source});
  }
  void mergeWithRotation(DrawBMP* source, double x, double y, double angle) override {
    push({"mergeWithRotation", {x, y, angle}, {}, {}, source});
  }
  void mergeBitMap(int32_t count, const uint32_t* px, int32_t w, int32_t x, int32_t y) override {
    ProbeCall c{"mergeBitMap", {double(count), double(w), double(x), double(y)}, {}, {}, px};
    // Copies the pixels into the log while the caller's buffer is at hand. With a null pointer or
    // a count of zero or less the call has no array at all, rather than an empty one.
    if (px && count > 0) c.arrays.push_back(words(ValueArray<uint32_t>(count, px)));
    push(std::move(c));
  }
  void replayWarning(const char* format, ...) override {
    char buf[256];
    va_list ap;
    va_start(ap, format);
    // The message is formatted at once because the variable arguments are gone after the return.
    // It is cut to 255 characters plus the terminating zero, so a test of a long warning should
    // compare its beginning.
    std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    push({"replayWarning", {}, {}, buf, nullptr});
  }

  // These settings are accepted without being stored or logged.
  void setPaletteMode(int32_t) override {}
  void setDitherMethod(int32_t) override {}
  void setTransparentColor(uint32_t) override {}
  void setAntiAlias(bool, int32_t) override {}
  void setInterlace(bool) override {}

  void pixel(int32_t x, int32_t y, uint32_t c) override {
    log("pixel", {double(x), double(y), double(c)});
  }
  uint32_t getPixel(int32_t x, int32_t y) override {
    // Points outside the canvas answer 0xFFFFFFFF, which differs from the 0xFF000000 that fills
    // the buffer, so a test can tell the two apart. Inside, the index is y * width + x: on a
    // canvas 10 wide, (3, 2) reads entry 23.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFFu;
    return getPixels()
        .data[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
  uint32_t resolveColor(uint32_t c, int32_t, int32_t) override {
    // Values from 0xFF800000 upwards are taken as dynamic ids and looked up; everything below,
    // 0xFF000000 included, comes back as it is. The position is ignored, so one id has one colour
    // over the whole canvas.
    if (c < 0xFF800000u) return c;
    const auto it = brushColors.find(c);
    return it == brushColors.end() ? 0xFF000000u : it->second;
  }
  int32_t reduceColors(int32_t, bool) override { return 0; }
  void fill2(int32_t x, int32_t y, uint32_t f, uint32_t b) override {
    log("fill2", {double(x), double(y), double(f), double(b)});
  }
  void fill(int32_t x, int32_t y, uint32_t f) override {
    log("fill", {double(x), double(y), double(f)});
  }

  void rAffineTransform(uint32_t bg, int32_t filter, double a, double b, double c, double d,
                        double e, double f, double blur) override {
    // Background and filter lead here, while affineTransform logs its six coefficients first.
    log("rAffineTransform", {double(bg), double(filter), a, b, c, d, e, f, blur});
  }
  void affineTransform(double a, double b, double c, double d, double e, double f, uint32_t bg,
                       int32_t filter, double blur) override {
    log("affineTransform", {a, b, c, d, e, f, double(bg), double(filter), blur});
  }
  // Like the other transforms, this one logs its arguments and leaves size and buffer untouched.
  void sphereTransform(int32_t xd, int32_t yd, uint32_t bg, int32_t filter, double blur) override {
    log("sphereTransform", {double(xd), double(yd), double(bg), double(filter), blur});
  }
  void hCylinderTransform(int32_t yd, uint32_t bg, int32_t filter, double blur) override {
    log("hCylinderTransform", {double(yd), double(bg), double(filter), blur});
  }
  void vCylinderTransform(int32_t xd, uint32_t bg, int32_t filter, double blur) override {
    log("vCylinderTransform", {double(xd), double(bg), double(filter), blur});
  }
  void vTriangleTransform(int32_t h, uint32_t bg, int32_t filter, double blur) override {
    log("vTriangleTransform", {double(h), double(bg), double(filter), blur});
  }
  void hTriangleTransform(int32_t w, uint32_t bg, int32_t filter, double blur) override {
    log("hTriangleTransform", {double(w), double(bg), double(filter), blur});
  }
  void shearTransform(uint32_t bg, int32_t filter, double xs, double ys, double blur) override {
    log("shearTransform", {double(bg), double(filter), xs, ys, blur});
  }
  void waveTransform(int32_t period, bool mode, uint32_t bg, int32_t filter, double amplitude,
                     double angle, double phase, double blur) override {
    log("waveTransform",
        {double(period), double(mode), double(bg), double(filter), amplitude, angle, phase, blur});
  }

  // The encoders write nothing to the stream, log nothing and report failure.
  bool outGIF(qor::ostream&) override { return false; }
  bool outPNG(qor::ostream&) override { return false; }
  bool outJPG(qor::ostream&, int32_t) override { return false; }
  bool outBMP(qor::ostream&) override { return false; }
  bool outWMP(qor::ostream&) override { return false; }
  bool outUncompressed(qor::ostream&) override { return false; }

  void initDynamicLayer() override { log("initDynamicLayer", {}); }
  bool restoreDynamicLayer() override {
    log("restoreDynamicLayer", {});
    // The call is logged, but the answer is false even after initDynamicLayer, so a caller takes
    // the path for a layer that could not be restored.
    return false;
  }

 private:
  // The canvas's path: logs into the canvas's log.
  class ProbePath final : public BMPShape {
   public:
    // Runs while the canvas is still being constructed, so it may only bind the reference and must
    // not log yet.
    explicit ProbePath(ProbeCanvas& canvas) : canvas_(canvas) {}
    void clearShape() override { canvas_.log("clearShape", {}); }
    void addLineEdge(double x0, double y0, double x1, double y1, uint32_t c, bool exact) override {
      canvas_.log("addLineEdge", {x0, y0, x1, y1, double(c), double(exact)});
    }
    void addArcEdge(double cx, double cy, double rx, double ry, double xa, double ya, double xb,
                    double yb, uint32_t c) override {
      canvas_.log("addArcEdge", {cx, cy, rx, ry, xa, ya, xb, yb, double(c)});
    }
    void addArc2Edge(double cx, double cy, double rx, double ry, double a0, double a1, double xs,
                     double ys, double xe, double ye, uint32_t c, bool reverse) override {
      canvas_.log("addArc2Edge",
                  {cx, cy, rx, ry, a0, a1, xs, ys, xe, ye, double(c), double(reverse)});
    }
    void drawShape(DrawBMP* canvas, uint32_t fill, bool inset, bool noOutline) override {
      // The entry goes into the log of the canvas that owns this path; the canvas passed in is
      // recorded as the pointer, which shows when a path is drawn onto another canvas.
      canvas_.push({"drawShape", {double(fill), double(inset), double(noOutline)}, {}, {}, canvas});
    }

   private:
    ProbeCanvas& canvas_;
  };

  // These three helpers copy an array into doubles, which hold 32-bit integers and colours
  // exactly.
  static std::vector<double> values(DoubleArray a) { return {a.begin(), a.end()}; }
  static std::vector<double> ints(IntArray a) { return {a.begin(), a.end()}; }
  static std::vector<double> words(ValueArray<uint32_t> a) { return {a.begin(), a.end()}; }

  void push(ProbeCall c) {
    // Stored before the hook runs, so the hook finds this call in the log and whatever it triggers
    // is logged after it. A hook that logs on each call must have its own stopping condition, or
    // it will re-enter itself without end.
    calls.push_back(c);
    // A copy: the hook may log further calls.
    if (onCall) onCall(c);
  }
  void log(const char* op, std::vector<double> args) {
    push({op, std::move(args), {}, {}, nullptr});
  }
  // A brush factory: the id first, then the arguments; its array, when the
  // operation takes one, as the only array.
  uint32_t brush(const char* op, uint32_t id, std::vector<double> args) {
    args.insert(args.begin(), double(id));
    push({op, std::move(args), {}, {}, nullptr});
    // Handing back the id it was given lets the caller use the result as a colour, and
    // resolveColor can then look it up in brushColors.
    return id;
  }
  uint32_t brush(const char* op, uint32_t id, std::vector<double> args, std::vector<double> array) {
    args.insert(args.begin(), double(id));
    // The array is added even when it is empty, so a gradient without stops prints [] and can be
    // told from a brush that takes no array.
    push({op, std::move(args), {std::move(array)}, {}, nullptr});
    return id;
  }

  ProbePath path_{*this};
  // Stays empty until getPixels first needs it.
  std::vector<uint32_t> pixels_;
};

}  // namespace zd::test
