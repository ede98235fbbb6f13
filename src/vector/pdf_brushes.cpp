// PDF device - colour operations and brushes. Gradients become axial or
// radial shadings in shading patterns, one sampled function per channel
// (stitched for more than two stops); a transparency that varies along a
// gradient becomes a luminosity soft mask; lighting is a black or white
// shading whose opacity follows the light; tiled images are tiling patterns
// over an image XObject. The other brushes modify the colour they wrap.
//
// A gradient with one stop paints its colour, one with none paints nothing;
// a lighting with fewer than two points adds no overlay. A transformed radial
// gradient writes one pattern matrix, the transform applied after the squeeze
// that makes its circles ellipses. A repeating gradient or linear lighting
// spans whole periods out to the page's farthest corner, its functions
// calculator functions of the fraction of the shading's parameter, so that
// the file does not grow with the number of periods; the others are extended
// at both ends.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "draw/draw_area.h"
#include "draw/meta_draw.h"
#include "vector/angle_gradient_tile.h"
#include "vector/pdf_device.h"

namespace zd::pdf {

namespace {

// Stop lists arrive as colour words; positions and colours are read from
// them as the signed words the stop parsers take (the same bits).
IntArray asWords(ColorArray a) {
  return IntArray(a.len, reinterpret_cast<const int32_t*>(a.data));
}

constexpr uint32_t kNoColor = 0xFF000000u;
constexpr double kPi = 3.14159265358979;
// The temporary raster of an angle gradient covers at most this many pixels.
constexpr int64_t kMaxTilePixels = int64_t{1} << 25;

uint32_t byteAt(uint32_t c, int shift) { return (c >> shift) & 0xFF; }

// The stops of a colour operation as (position, colour) pairs; a trailing
// odd value is no stop.
struct Stops {
  std::vector<int32_t> position;
  std::vector<uint32_t> color;
  explicit Stops(IntArray a) {
    if (!a.data) return;
    for (int32_t i = 0; i + 1 < a.len; i += 2) {
      position.push_back(a.data[i]);
      color.push_back(static_cast<uint32_t>(a.data[i + 1]));
    }
  }
  [[nodiscard]] size_t size() const { return position.size(); }
};

// The "/Matrix" entry of a pattern: head as it is, then the numbers.
std::string matrixEntry(std::string_view head, std::initializer_list<double> values,
                        std::string_view tail = {}) {
  std::string s = "/Matrix[";
  s.append(head);
  for (const double v : values) writePdfNumber(s, v);
  s.append(tail);
  s.append("] ");
  return s;
}

// The entry of a transform m0..m5 (x' = m0 x + m1 y + m2, y' = m3 x + m4 y + m5).
std::string transformEntry(double m0, double m1, double m2, double m3, double m4, double m5) {
  return matrixEntry(" ", {m0, m3, m1, m4, m2, m5});
}

// A repeating gradient spans at most this many periods on either side of
// its first: far beyond any page, and within what a PDF number can say.
constexpr double kMaxPeriods = 1e8;

// The bounds between the pieces of a function over [0, 1] whose pieces meet
// at the inner positions given, the last position at 1.
std::vector<double> innerBounds(const std::vector<int32_t>& positions) {
  const double last = static_cast<double>(positions.back());
  const double scale = last > 0 ? 1 / last : 1.0 / 256;
  std::vector<double> bounds;
  for (size_t i = 1; i + 1 < positions.size(); ++i) bounds.push_back(positions[i] * scale);
  return bounds;
}

// The calculator code of pieces [first, end) of a channel on the fraction
// on the stack: halves of the pieces are chosen by their bound, so that the
// nesting grows with the logarithm of the stop count.
void appendPieces(std::string& code, const std::vector<double>& bounds,
                  const std::vector<unsigned char>& ends, size_t first, size_t end) {
  if (end - first > 1) {
    const size_t middle = first + (end - first) / 2;
    code.append("dup ");
    writePdfNumber(code, bounds[middle - 1]);
    code.append("lt { ");
    appendPieces(code, bounds, ends, first, middle);
    code.append("} { ");
    appendPieces(code, bounds, ends, middle, end);
    code.append("} ifelse ");
    return;
  }
  const double from = first > 0 ? bounds[first - 1] : 0;
  const double to = first < bounds.size() ? bounds[first] : 1;
  const double v0 = ends[2 * first] / 255.0, v1 = ends[2 * first + 1] / 255.0;
  if (!(to > from) || v0 == v1) {
    code.append("pop ");
    writePdfNumber(code, v0);
    return;
  }
  if (from != 0) {
    writePdfNumber(code, from);
    code.append("sub ");
  }
  writePdfNumber(code, (v1 - v0) / (to - from));
  code.append("mul ");
  if (v0 != 0) {
    writePdfNumber(code, v0);
    code.append("add ");
  }
}

// One channel repeating over the shading's parameter from lo to hi: the
// piece of the stops that the parameter's fraction falls in.
int32_t addRepeatingFunction(DrawPDFImpl& d, double lo, double hi,
                             const std::vector<double>& bounds,
                             const std::vector<unsigned char>& ends) {
  std::string code = "{ dup floor sub ";
  appendPieces(code, bounds, ends, 0, ends.size() / 2);
  code.append("}");
  std::string dict = "/FunctionType 4 /Domain[ ";
  writePdfNumber(dict, lo);
  writePdfNumber(dict, hi);
  dict.append("] /Range[0 1] ");
  return d.addPdfObject(dict.c_str(), static_cast<int32_t>(code.size()),
                        reinterpret_cast<const unsigned char*>(code.data()));
}

// The painting through an optional colour, shared by the wrapping brushes.
class ColourBrush : public PDFBrush {
 protected:
  static void through(DrawPDFImpl& d, std::string& out, const std::string& path, uint32_t c,
                      const double* m) {
    d.paintThrough(out, path, c, m);
  }
};

// Common painting of the shading brushes.
class PDFBaseGradientBrush : public PDFBrush {
 public:
  void emit(DrawPDFImpl& d, std::string& out, const std::string& path,
            const double* m) override {
    if (empty_) return;
    if (solid_) {
      d.paintThrough(out, path, solidColor_, m);
      return;
    }
    if (colorPattern_.empty()) build(d);
    if (colorPattern_.empty()) return;
    const std::string matrix = matrixText(m);
    std::string text = path;
    if (!alphaState_.empty()) {
      text = alphaState_ + text;
    } else if (!alphaPattern_.empty()) {
      int32_t a = alphaPatternNumber_;
      if (m || a < 0) a = d.addPattern(alphaPattern_ + matrix, std::string());
      if (!m) alphaPatternNumber_ = a;
      text = makeSoftMask(d, a, path) + text;
    }
    int32_t c = colorPatternNumber_;
    if (m || c < 0) c = d.addPattern(colorPattern_ + matrix, std::string());
    if (!m) colorPatternNumber_ = c;
    d.paintPatternPath(out, text, c);
  }

 protected:
  // Makes the shading and pattern texts at the first paint.
  virtual void build(DrawPDFImpl& d) = 0;
  virtual std::string matrixText(const double* m) const {
    if (!m) return std::string();
    return transformEntry(m[0], m[1], m[2], m[3], m[4], m[5]);
  }
  static std::string patternOf(int32_t shading) {
    std::string s = "/PatternType 2 /Shading ";
    appendInt(s, shading);
    s.append(" 0 R ");
    return s;
  }

  // functions_: [alpha, red, green, blue] or [alpha, grey]. A repeating
  // gradient makes them when it knows the periods it spans.
  void buildGradientFunctions(DrawPDFImpl& d, const Stops& stops, bool periodic) {
    if (stops.size() == 0) {
      empty_ = true;
      return;
    }
    if (stops.size() == 1) {
      solid_ = true;
      solidColor_ = stops.color[0];
      return;
    }
    functions_.assign(4, 0);
    ends_.assign(4, {});
    const auto byte = [](uint32_t c, int shift) {
      return static_cast<unsigned char>(byteAt(c, shift));
    };
    if (stops.size() == 2) {
      const uint32_t c0 = stops.color[0], c1 = stops.color[1];
      const uint32_t end = c1 == kNoColor ? (c0 | kNoColor) : c1;
      const uint32_t start = c0 == kNoColor ? (end | kNoColor) : c0;
      for (size_t ch = 1; ch < 4; ++ch) {
        const int shift = 24 - 8 * static_cast<int>(ch);
        ends_[ch] = {byte(start, shift), byte(end, shift)};
      }
      if ((start >> 24) != (end >> 24))
        ends_[0] = {static_cast<unsigned char>(255 - (start >> 24)),
                    static_cast<unsigned char>(255 - (end >> 24))};
      else
        functions_[0] = -static_cast<int32_t>(start >> 24);
    } else {
      bounds_ = innerBounds(stops.position);
      for (size_t k = 1; k < stops.size(); ++k) {
        const uint32_t p = stops.color[k - 1], c = stops.color[k];
        const uint32_t c2 = c == kNoColor ? (p | kNoColor) : c;
        const uint32_t p2 = p == kNoColor ? (c2 | kNoColor) : p;
        for (size_t ch = 1; ch < 4; ++ch) {
          const int shift = 24 - 8 * static_cast<int>(ch);
          ends_[ch].push_back(byte(p2, shift));
          ends_[ch].push_back(byte(c2, shift));
        }
      }
      bool same = true;
      for (size_t k = 1; k < stops.size(); ++k)
        same = same && (stops.color[k] >> 24) == (stops.color[k - 1] >> 24);
      if (same) {
        functions_[0] = -static_cast<int32_t>(stops.color[0] >> 24);
      } else {
        for (size_t k = 1; k < stops.size(); ++k) {
          ends_[0].push_back(static_cast<unsigned char>(255 - (stops.color[k - 1] >> 24)));
          ends_[0].push_back(static_cast<unsigned char>(255 - (stops.color[k] >> 24)));
        }
      }
    }
    if (!periodic) addFunctions(d);
  }

  // Lighting points (position, intensity; 1024 neutral) as a black or white
  // shade of varying opacity: functions_ [opacity, grey].
  void buildLightingFunctions(DrawPDFImpl& d, IntArray values, bool periodic) {
    std::vector<int32_t> pos, inten;
    if (values.data)
      for (int32_t i = 0; i + 1 < values.len; i += 2) {
        pos.push_back(values.data[i]);
        inten.push_back(values.data[i + 1]);
      }
    const int shift = pos.size() >= 1 && pos.back() < 800 ? 10 : 0;
    std::vector<int32_t> at;
    std::vector<uint32_t> code;
    for (size_t i = 0; i < pos.size(); ++i) {
      const int32_t p = static_cast<int32_t>(std::clamp<int64_t>(
          static_cast<int64_t>(pos[i]) * (int64_t{1} << shift), -0x3FFFFFFF, 0x3FFFFFFF));
      const int32_t v = inten[i];
      if (v != 1024) {
        double f = v / 1024.0;
        const bool white = f >= 1;
        if (white) f = 1 / f;
        const auto opacity = static_cast<uint32_t>(
            std::clamp(std::floor((1 - std::max(f, 0.0)) * 255 + 0.5), 0.0, 255.0));
        at.push_back(p);
        code.push_back(opacity << 8 | (white ? 0xFFu : 0u));
      } else {
        if (i > 0 && inten[i - 1] != 1024) {
          at.push_back(p);
          code.push_back(inten[i - 1] > 1024 ? 0xFFu : 0u);
        }
        if (i + 1 < pos.size() && inten[i + 1] != 1024) {
          at.push_back(p + 1);
          code.push_back(inten[i + 1] > 1024 ? 0xFFu : 0u);
        }
      }
    }
    if (at.size() < 2) {
      empty_ = true;
      return;
    }
    functions_.assign(2, 0);
    ends_.assign(2, {});
    if (at.size() > 2) bounds_ = innerBounds(at);
    for (size_t k = 1; k < at.size(); ++k)
      for (const uint32_t c : {code[k - 1], code[k]}) {
        ends_[0].push_back(static_cast<unsigned char>(c >> 8));
        ends_[1].push_back(static_cast<unsigned char>(c & 0xFF));
      }
    if (!periodic) addFunctions(d);
  }

  // The functions of the channels over [0, 1]: one piece a sampled function,
  // several a stitching of one ramp. Colour first, then alpha.
  void addFunctions(DrawPDFImpl& d) {
    std::string prefix;
    if (!bounds_.empty()) {
      const int32_t ramp = d.addSampledFunction({0, 255});
      prefix = "/FunctionType 3/Domain[0 1]/Functions[ ";
      for (size_t i = 0; i <= bounds_.size(); ++i) {
        appendInt(prefix, ramp);
        prefix.append(" 0 R ");
      }
      prefix.append("] /Bounds[ ");
      for (const double b : bounds_) writePdfNumber(prefix, b);
      prefix.append("] ");
    }
    for (size_t i = 1; i <= ends_.size(); ++i) {
      const size_t ch = i % ends_.size();
      const std::vector<unsigned char>& e = ends_[ch];
      if (e.empty()) continue;
      if (bounds_.empty()) {
        functions_[ch] = d.addSampledFunction(e);
        continue;
      }
      std::string f = prefix + "/Encode[ ";
      for (const unsigned char v : e) writePdfNumber(f, v / 255.0);
      f.append("] ");
      functions_[ch] = d.addPdfObject(f.c_str(), 0, nullptr);
    }
  }

  // The functions of a repeating gradient whose shading runs from lo to hi
  // periods, or over the one period [0, 1].
  void addPeriodicFunctions(DrawPDFImpl& d, double lo, double hi) {
    if (lo == 0 && hi == 1) {
      addFunctions(d);
      return;
    }
    for (size_t ch = 0; ch < ends_.size(); ++ch)
      if (!ends_[ch].empty()) functions_[ch] = addRepeatingFunction(d, lo, hi, bounds_, ends_[ch]);
  }

  // The "/Domain" entry of a shading over periods lo to hi.
  static std::string domainEntry(double lo, double hi) {
    if (lo == 0 && hi == 1) return std::string();
    std::string s = "/Domain[ ";
    writePdfNumber(s, lo);
    writePdfNumber(s, hi);
    s.append("] ");
    return s;
  }

  // The colour function text of a shading dictionary.
  [[nodiscard]] std::string functionText() const {
    std::string s;
    if (functions_.size() <= 3) {
      s.append("/ColorSpace/DeviceGray /Function ");
      appendInt(s, functions_[1]);
      s.append(" 0 R ");
    } else {
      s.append("/ColorSpace/DeviceRGB /Function[ ");
      for (size_t i = 1; i < 4; ++i) {
        appendInt(s, functions_[i]);
        s.append(" 0 R ");
      }
      s.append("] ");
    }
    return s;
  }

  // Shading dictionaries share their head (type and coordinates).
  void finishBuild(DrawPDFImpl& d, const std::string& head, const std::string& tail) {
    const std::string shading = head + "/Extend[true true] " + functionText();
    colorPattern_ = patternOf(d.addPdfObject(shading.c_str(), 0, nullptr)) + tail;
    const int32_t a = functions_[0];
    if (a < 0) {
      alphaState_ = d.alphaGState(-a, true, true);
    } else if (a > 0) {
      std::string s = head + "/ColorSpace/DeviceGray /Extend[true true] /Function ";
      appendInt(s, a);
      s.append(" 0 R ");
      alphaPattern_ = patternOf(d.addPdfObject(s.c_str(), 0, nullptr)) + tail;
    }
  }

  std::vector<int32_t> functions_;
  // The channels as pieces over [0, 1] meeting at bounds_, each running
  // between two bytes (two a piece in ends_[channel]); a channel without
  // ends has no function, or the constant alpha that functions_ holds.
  std::vector<double> bounds_;
  std::vector<std::vector<unsigned char>> ends_;
  bool empty_ = false;

 private:
  static std::string makeSoftMask(DrawPDFImpl& d, int32_t a, const std::string& path) {
    std::string dict = "/Subtype/Form /Resources 1 0 R /BBox[ ";
    writePdfPoint(dict, d.getWidth(), d.getHeight());
    dict.append("0 0 ] /Group<</S/Transparency/CS/DeviceGray/I true>> ");
    std::string content = "0 J ";
    writePdfNumber(content, 1);
    content.append("w /Pattern cs /P");
    appendInt(content, a);
    content.append(" scn /Pattern CS /P");
    appendInt(content, a);
    content.append(" SCN ");
    content.append(path);
    const bool text = path.size() >= 3 && path.compare(path.size() - 3, 3, "ET ") == 0;
    content.append(text ? " " : " B* ");
    const int32_t form = d.addPdfObject(dict.c_str(), static_cast<int32_t>(content.size()),
                                        reinterpret_cast<const unsigned char*>(content.data()));
    std::string gs = "/SMask<</S/Luminosity/G ";
    appendInt(gs, form);
    gs.append(" 0 R >> ");
    std::string sel = "/G";
    appendInt(sel, d.addExtGState(gs));
    sel.append(" gs ");
    return sel;
  }

  std::string colorPattern_, alphaPattern_, alphaState_;
  int32_t colorPatternNumber_ = -1, alphaPatternNumber_ = -1;
  bool solid_ = false;
  uint32_t solidColor_ = kNoColor;

};

class PDFBaseLinearGradientBrush : public PDFBaseGradientBrush {
 public:
  PDFBaseLinearGradientBrush(double x0, double y0, double x1, double y1, bool periodic = false)
      : x0_(x0), y0_(y0), x1_(x1), y1_(y1), periodic_(periodic) {}

 protected:
  void build(DrawPDFImpl& d) override {
    double a = 0, b = 1;
    if (periodic_) {
      periodsOverPage(d, a, b);
      addPeriodicFunctions(d, a, b);
    }
    std::string head = "/ShadingType 2 /Coords[ ";
    writePdfPoint(head, x0_ + a * (x1_ - x0_), y0_ + a * (y1_ - y0_));
    writePdfPoint(head, x0_ + b * (x1_ - x0_), y0_ + b * (y1_ - y0_));
    head.append("] ");
    head.append(domainEntry(a, b));
    finishBuild(d, head, std::string());
  }

 private:
  // A repeating gradient: the whole periods [a, b] along the axis, the
  // first [0, 1], that cover the page.
  void periodsOverPage(DrawPDFImpl& d, double& a, double& b) const {
    const double dx = x1_ - x0_, dy = y1_ - y0_, len2 = dx * dx + dy * dy;
    if (!(len2 > 0) || !std::isfinite(len2)) return;
    double lo = 0, hi = 1;
    for (const double px : {0.0, static_cast<double>(d.getWidth())})
      for (const double py : {0.0, static_cast<double>(d.getHeight())}) {
        const double t = ((px - x0_) * dx + (py - y0_) * dy) / len2;
        lo = std::min(lo, t);
        hi = std::max(hi, t);
      }
    a = std::floor(std::max(lo, -kMaxPeriods));
    b = std::ceil(std::min(hi, kMaxPeriods));
  }

  double x0_, y0_, x1_, y1_;
  bool periodic_;
};

class PDFGradientBrush final : public PDFBaseLinearGradientBrush {
 public:
  PDFGradientBrush(DrawPDFImpl& d, double x0, double y0, double x1, double y1, IntArray stops,
                   bool periodic)
      : PDFBaseLinearGradientBrush(x0 + 0.5, y0 + 0.5, x1 + 0.5, y1 + 0.5, periodic) {
    buildGradientFunctions(d, Stops(stops), periodic);
  }
};

class PDFLightingBrush final : public PDFBaseLinearGradientBrush {
 public:
  PDFLightingBrush(DrawPDFImpl& d, double x0, double y0, double x1, double y1, IntArray values,
                   uint32_t base, bool periodic)
      : PDFBaseLinearGradientBrush(x0, y0, x1, y1, periodic), base_(base) {
    buildLightingFunctions(d, values, periodic);
  }
  void emit(DrawPDFImpl& d, std::string& out, const std::string& path,
            const double* m) override {
    d.paintThrough(out, path, base_, m);
    PDFBaseLinearGradientBrush::emit(d, out, path, m);
  }

 private:
  uint32_t base_;
};

class PDFBaseRadialGradientBrush : public PDFBaseGradientBrush {
 public:
  PDFBaseRadialGradientBrush(int32_t cx, int32_t cy, int32_t rx, int32_t ry,
                             bool periodic = false)
      : cx_(cx),
        cy_(cy),
        rx_(rx),
        ratio_(ry / std::max(static_cast<double>(rx), 0.0001)),
        periodic_(periodic) {
    if (!(ratio_ > 1e-6)) ratio_ = 1e-6;
  }

 protected:
  void build(DrawPDFImpl& d) override {
    const double n = periodic_ ? periodsOverPage(d) : 1;
    if (periodic_) addPeriodicFunctions(d, 0, n);
    std::string head = "/ShadingType 3 /Coords[ ";
    std::string cyS;
    writePdfNumber(cyS, -cy_ / ratio_);
    writePdfNumber(head, pdfRound(cx_));
    head.append(cyS);
    head.append("0 ");
    writePdfNumber(head, pdfRound(cx_));
    head.append(cyS);
    writePdfNumber(head, pdfRound(rx_ * n));
    head.append("] ");
    head.append(domainEntry(0, n));
    finishBuild(d, head, std::string());
  }
  // One matrix: the transform after the squeeze by ratio.
  std::string matrixText(const double* m) const override {
    if (m) return transformEntry(m[0], m[1] * ratio_, m[2], m[3], m[4] * ratio_, m[5]);
    return matrixEntry("1 0 0 ", {ratio_}, "0 0");
  }

 private:
  // The whole periods of rx that reach the page's farthest corner, measured
  // in the squeezed space of the circles.
  [[nodiscard]] double periodsOverPage(DrawPDFImpl& d) const {
    if (!(rx_ > 0)) return 1;
    double far = 0;
    for (const double px : {0.0, static_cast<double>(d.getWidth())})
      for (const double py : {0.0, static_cast<double>(d.getHeight())})
        far = std::max(far, std::hypot(px - cx_, (py - cy_) / ratio_));
    const double n = std::ceil(std::min(far / rx_, kMaxPeriods));
    return n > 1 ? n : 1;
  }

  double cx_, cy_, rx_, ratio_;
  bool periodic_;
};

class PDFRadialGradientBrush final : public PDFBaseRadialGradientBrush {
 public:
  PDFRadialGradientBrush(DrawPDFImpl& d, int32_t cx, int32_t cy, int32_t rx, int32_t ry,
                         IntArray stops, bool periodic)
      : PDFBaseRadialGradientBrush(cx, cy, rx, ry, periodic) {
    buildGradientFunctions(d, Stops(stops), periodic);
  }
};

class PDFRadialLightingBrush final : public PDFBaseRadialGradientBrush {
 public:
  PDFRadialLightingBrush(DrawPDFImpl& d, int32_t cx, int32_t cy, int32_t rx, int32_t ry,
                         IntArray values, uint32_t base)
      : PDFBaseRadialGradientBrush(cx, cy, rx, ry), base_(base) {
    buildLightingFunctions(d, values, false);
  }
  void emit(DrawPDFImpl& d, std::string& out, const std::string& path,
            const double* m) override {
    d.paintThrough(out, path, base_, m);
    PDFBaseRadialGradientBrush::emit(d, out, path, m);
  }

 private:
  uint32_t base_;
};

class PDFBrightnessAdjustmentBrush final : public ColourBrush {
 public:
  PDFBrightnessAdjustmentBrush(uint32_t color, double f) : color_(color) {
    if (f > 1) {
      const double t = std::floor(255 / f + 0.5);
      if (t <= 254) overlay_ = static_cast<uint32_t>(t) << 24 | 0xFFFFFFu;
    } else if (f <= 1) {
      const double t = std::floor(255 * std::max(f, 0.0) + 0.5);
      if (t <= 254) overlay_ = static_cast<uint32_t>(t) << 24;
    }
  }
  void emit(DrawPDFImpl& d, std::string& out, const std::string& path,
            const double* m) override {
    through(d, out, path, color_, m);
    if (overlay_ != kNoColor) through(d, out, path, overlay_, m);
  }

 private:
  uint32_t color_;
  uint32_t overlay_ = kNoColor;
};

class PDFDashLineBrush final : public ColourBrush {
 public:
  PDFDashLineBrush(uint32_t color, uint32_t dash) : color_(color), dash_(dash) {}
  void emit(DrawPDFImpl& d, std::string& out, const std::string& path,
            const double* m) override {
    if (dash_ != 0 && d.dashCode == 0) d.dashCode = dash_;
    through(d, out, path, color_, m);
  }

 private:
  uint32_t color_, dash_;
};

class PDFTransformedBrush final : public ColourBrush {
 public:
  PDFTransformedBrush(const double b[6], uint32_t color) : color_(color) {
    std::copy(b, b + 6, b_);
  }
  void emit(DrawPDFImpl& d, std::string& out, const std::string& path,
            const double* M) override {
    double m[6];
    if (M) {
      m[0] = M[0] * b_[0] + M[1] * b_[3];
      m[1] = M[0] * b_[1] + M[1] * b_[4];
      m[2] = M[0] * b_[2] + M[1] * b_[5] + M[2];
      m[3] = M[3] * b_[0] + M[4] * b_[3];
      m[4] = M[3] * b_[1] + M[4] * b_[4];
      m[5] = M[3] * b_[2] + M[4] * b_[5] + M[5];
    } else {
      std::copy(b_, b_ + 6, m);
    }
    through(d, out, path, color_, m);
  }

 private:
  double b_[6];
  uint32_t color_;
};

class PDFPatternBrush final : public PDFBrush {
 public:
  PDFPatternBrush(DrawPDFImpl& d, ColorArray pixels, int32_t w, int32_t h, int32_t ox,
                  int32_t oy)
      : originX_(ox), originY_(oy) {
    const int32_t img = d.addPdfImage(pixels, w);
    if (img == -1) return;
    h = pixels.len / w;
    dict_ = "/PatternType 1 /PaintType 1 /TilingType 2 /Resources "
            "<</ProcSet[/PDF /Text /ImageB /ImageC]/XObject<</X0 ";
    appendInt(dict_, img);
    dict_.append(" 0 R >>>> /BBox[0 0 ");
    writePdfNumber(dict_, w);
    writePdfNumber(dict_, h);
    dict_.append("] /XStep ");
    writePdfNumber(dict_, w);
    dict_.append("/YStep ");
    writePdfNumber(dict_, h);
    tile_ = "q ";
    writePdfNumber(tile_, w);
    tile_.append("0 0 ");
    writePdfNumber(tile_, h);
    tile_.append("0 0 cm /X0 Do Q ");
  }
  void emit(DrawPDFImpl& d, std::string& out, const std::string& path,
            const double* m) override {
    // A tile that could not be made paints nothing rather than a pattern
    // without a type.
    if (dict_.empty()) return;
    int32_t n = number_;
    if (!m) {
      if (n < 0) {
        std::string origin = "1 0 0 1 ";
        writePdfPoint(origin, originX_, originY_);
        n = number_ = d.addPattern(dict_ + " " + matrixEntry(origin, {}), tile_);
      }
    } else {
      n = d.addPattern(dict_ + " " +
                           transformEntry(m[0], m[1], m[2] + m[0] * originX_ + m[1] * originY_,
                                          m[3], m[4], m[5] + m[3] * originX_ + m[4] * originY_),
                       tile_);
    }
    d.paintPatternPath(out, path, n);
  }

 private:
  std::string dict_, tile_;
  double originX_, originY_;
  int32_t number_ = -1;
};

class PDFMetalTextureBrush final : public ColourBrush {
 public:
  explicit PDFMetalTextureBrush(uint32_t color) : color_(color) {}
  void emit(DrawPDFImpl& d, std::string& out, const std::string& path,
            const double* m) override {
    through(d, out, path, color_, m);
  }

 private:
  uint32_t color_;
};

class PDFXYZoneBrush final : public ColourBrush {
 public:
  PDFXYZoneBrush(bool splitAtY, int32_t position, uint32_t c1, uint32_t c2)
      : splitAtY_(splitAtY), position_(position), c1_(c1), c2_(c2) {}
  void emit(DrawPDFImpl& d, std::string& out, const std::string& path,
            const double* m) override {
    if (clip1_.empty()) {
      const double W = d.getWidth(), H = d.getHeight(), p = position_;
      if (splitAtY_) {
        clip2_ = "0 ";
        for (const double v : {-p, W, p}) writePdfNumber(clip2_, v);
        clip1_ = "0 ";
        for (const double v : {-H, W, std::max(H - p, 0.0)}) writePdfNumber(clip1_, v);
      } else {
        clip2_ = "0 ";
        for (const double v : {-H, p, H}) writePdfNumber(clip2_, v);
        for (const double v : {p, -H, std::max(W - p, 0.0), H}) writePdfNumber(clip1_, v);
      }
      clip1_.append("re W n ");
      clip2_.append("re W n ");
    }
    through(d, out, clip1_ + path, c1_, m);
    through(d, out, clip2_ + path, c2_, m);
  }

 private:
  bool splitAtY_;
  int32_t position_;
  uint32_t c1_, c2_;
  std::string clip1_, clip2_;
};

}  // namespace

// PDF device - colour operations ---------------------------------------------------------------

uint32_t DrawPDFImpl::adjustBrightness(uint32_t id, uint32_t color, double factor) {
  return registerBrush(id, std::make_unique<PDFBrightnessAdjustmentBrush>(color, factor));
}

uint32_t DrawPDFImpl::dashLineColor(uint32_t id, uint32_t color, uint32_t dash) {
  return registerBrush(id, std::make_unique<PDFDashLineBrush>(color, dash));
}

uint32_t DrawPDFImpl::linearGradientColor(uint32_t id, ColorArray stops, bool periodic,
                                          double x0, double y0, double x1, double y1) {
  return registerBrush(
      id, std::make_unique<PDFGradientBrush>(*this, x0, y0, x1, y1, asWords(stops), periodic));
}

uint32_t DrawPDFImpl::linearLightingColor(uint32_t id, IntArray stops, uint32_t color,
                                          bool periodic, double x0, double y0, double x1,
                                          double y1) {
  return registerBrush(id, std::make_unique<PDFLightingBrush>(*this, x0, y0, x1, y1, stops,
                                                              color, periodic));
}

uint32_t DrawPDFImpl::radialGradientColor(uint32_t id, int32_t cx, int32_t cy, int32_t rx,
                                          int32_t ry, ColorArray stops, bool periodic) {
  return registerBrush(id, std::make_unique<PDFRadialGradientBrush>(*this, cx, cy, rx, ry,
                                                                    asWords(stops), periodic));
}

uint32_t DrawPDFImpl::radialLightingColor(uint32_t id, IntArray stops, uint32_t color,
                                          int32_t cx, int32_t cy, int32_t rx, int32_t ry) {
  return registerBrush(
      id, std::make_unique<PDFRadialLightingBrush>(*this, cx, cy, rx, ry, stops, color));
}

uint32_t DrawPDFImpl::transformedColor(uint32_t id, uint32_t baseColor, double m0, double m1,
                                       double m2, double m3, double m4, double m5) {
  const double A = m0 / 4096, B = m1 / 4096, C = m2 / 4096, D = m3 / 4096, E = m4 / 4096,
               F = m5 / 4096;
  const double det = A * E - B * D;
  double b[6] = {1, 0, 0, 0, 1, 0};
  if (det != 0 && std::isfinite(det)) {
    b[0] = E / det;
    b[1] = B / det;
    b[2] = (B * F - C * E) / det;
    b[3] = D / det;
    b[4] = A / det;
    b[5] = (A * F - C * D) / det;
  }
  return registerBrush(id, std::make_unique<PDFTransformedBrush>(b, baseColor));
}

uint32_t DrawPDFImpl::patternColor(uint32_t id, ColorArray pixels, int32_t width, int32_t height,
                                   int32_t originX, int32_t originY) {
  return registerBrush(
      id, std::make_unique<PDFPatternBrush>(*this, pixels, width, height, originX, originY));
}

uint32_t DrawPDFImpl::patternColor2(uint32_t id, const char* fileName, int32_t originX,
                                    int32_t originY) {
  DrawArea* area = options_ && fileName ? options_->loadImageArea(fileName) : nullptr;
  if (area) {
    const ColorArray pixels = area->getPixelBuffer();
    const uint32_t r = patternColor(id, pixels, area->getWidth(), area->getHeight(), originX,
                                    originY);
    area->release();
    return r;
  }
  static const uint32_t kNone = kNoColor;
  return patternColor(id, ColorArray(1, &kNone), 1, 1, originX, originY);
}

uint32_t DrawPDFImpl::lightingColor(uint32_t id, IntArray stops, uint32_t color, bool periodic,
                                    double angle, double scale, double x, double y) {
  const double r = angle * kPi / 180;
  const double d = 256 * scale;
  return linearLightingColor(id, stops, color, periodic, x, y, x + d * std::sin(r),
                             y + d * std::cos(r));
}

uint32_t DrawPDFImpl::brushedTextureColor(uint32_t id, uint32_t color) {
  return registerBrush(id, std::make_unique<PDFMetalTextureBrush>(color));
}

uint32_t DrawPDFImpl::zoneColor(uint32_t id, bool isYZone, int32_t position, uint32_t upper,
                                uint32_t lower) {
  return registerBrush(id, std::make_unique<PDFXYZoneBrush>(isYZone, position, upper, lower));
}

uint32_t DrawPDFImpl::angleGradientColor(uint32_t id, ColorArray colours, double cx, double cy,
                                         double angle1, double angle2, double radius1,
                                         double radius2) {
  const detail::AngleGradientTile tile(asWords(colours), cx, cy, angle1, angle2, radius1,
                                       radius2, width_, height_, kMaxTilePixels, false);
  if (!tile.area()) return registerBrush(id, std::make_unique<PDFMetalTextureBrush>(kNoColor));
  const ColorArray pixels = tile.area()->getPixelBuffer();
  return patternColor(id, pixels, tile.area()->getWidth(), tile.area()->getHeight(), tile.left(),
                      tile.top());
}

}  // namespace zd::pdf
