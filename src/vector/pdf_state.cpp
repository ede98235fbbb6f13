// PDF device - graphics state and resources: painting a path with plain
// colours or brushes, transparency as shared ExtGStates, the numbered
// resource lists of the root device, the pending polyline, the content form
// of a page or a merged drawing, and image XObjects.
#include <algorithm>
#include <cmath>

#include "vector/pdf_device.h"

namespace zd::pdf {

namespace {

constexpr uint32_t kNoColor = 0xFF000000u;
constexpr int32_t kMaxImagePixels = 0x7FFFFFFF / 3;

// Brush ids share the 32 bits of a colour: their upper half is FFFE. The high byte is thus 255, so
// an id for which no brush is found paints nothing in paintPlainPath.
bool isDynamic(uint32_t c) { return (c & 0xFFFF0000u) == 0xFFFE0000u; }

// Text in a path has painted itself by its closing ET, and a painting operator after it would have
// no path to work on.
bool endsWithTextObject(const std::string& s) {
  return s.size() >= 3 && s.compare(s.size() - 3, 3, "ET ") == 0;
}

void writePdfDash(std::string& out, uint32_t code) {
  const uint32_t b3 = code >> 24, b2 = (code >> 16) & 0xFF, b1 = (code >> 8) & 0xFF,
                 b0 = code & 0xFF;
  std::string numbers;
  // Four lengths, on and off in turn from the high byte down. With a zero among them neighbours
  // run together: 5 on, 0 off, 3 on, 2 off is the same as 8 on, 2 off.
  if (b3 && b2 && b1 && b0) {
    for (const uint32_t b : {b3, b2, b1, b0}) writePdfNumber(numbers, b);
  } else {
    const uint32_t on = b1 + b3, off = b0 + b2;
    if (on == 0 || off == 0) return;
    writePdfNumber(numbers, on);
    writePdfNumber(numbers, off);
  }
  out.append("0 J [ ");
  out.append(numbers);
  out.append("] 0 d ");
}

const char* paintingOperator(bool fill, bool stroke) {
  if (!fill) return "S ";
  return stroke ? "B* " : "f* ";
}

}  // namespace

PDFBrush* DrawPDFImpl::findBrush(uint32_t c) {
  if (!isDynamic(c)) return nullptr;
  // Only a device in sub-draw mode asks its parent, and the nearest device that knows the id wins.
  for (DrawPDFImpl* d = this; d; d = d->subDrawMode_ ? d->parent_ : nullptr) {
    const auto it = d->brushIndex_.find(c);
    if (it != d->brushIndex_.end()) return d->brushes_[it->second].get();
  }
  return nullptr;
}

uint32_t DrawPDFImpl::registerBrush(uint32_t id, std::unique_ptr<PDFBrush> brush) {
  // Registering an id again points it at the new brush; the old one stays in the list. Pointers
  // from findBrush survive the list's growth, because it holds the brushes through unique_ptr.
  brushIndex_[id] = brushes_.size();
  brushes_.push_back(std::move(brush));
  return id;
}

std::string DrawPDFImpl::paintPath(const std::string& path, uint32_t edge, uint32_t fill) {
  std::string out;
  PDFBrush* fillBrush = findBrush(fill);
  PDFBrush* edgeBrush = findBrush(edge);
  if (!fillBrush && !edgeBrush) {
    paintPlainPath(out, path, fill, edge, 0);
    return out;
  }
  // paintPatternPath and paintThrough read these members to learn whether to fill, stroke or both,
  // so they must be set before a brush's emit runs. One brush for both fill and edge is done in
  // one pass; otherwise the stroke follows the fill.
  dashCode = 0;
  paintFill = fill != kNoColor;
  paintStroke = edge == fill;
  if (fill != kNoColor) {
    if (fillBrush)
      fillBrush->emit(*this, out, path, nullptr);
    else
      paintPlainPath(out, path, fill, edge == fill ? fill : kNoColor, 0);
  }
  if (edge != kNoColor && !paintStroke) {
    paintFill = false;
    paintStroke = true;
    if (edgeBrush)
      edgeBrush->emit(*this, out, path, nullptr);
    else
      paintPlainPath(out, path, kNoColor, edge, dashCode);
  }
  return out;
}

void DrawPDFImpl::paintPlainPath(std::string& out, const std::string& path, uint32_t fill,
                                 uint32_t edge, uint32_t dash) {
  const uint32_t tF = fill >> 24, tE = edge >> 24;
  if (tF == 0xFF && tE == 0xFF) return;
  // Two different partial transparencies take two passes: fill 0x80FF0000 with edge 0x40000000
  // paints the fill alone, then goes on to the stroke. The recursion ends there, since an edge of
  // kNoColor fails this test.
  if (tE >= 1 && tE <= 254 && tF >= 1 && tF <= 254 && tF != tE) {
    paintPlainPath(out, path, fill, kNoColor, dash);
    fill = kNoColor;
  }
  // Taken from fill again rather than from tF, because the pass above may have cleared it.
  const bool hasFill = (fill >> 24) != 0xFF;
  const bool hasEdge = tE != 0xFF;
  // q and Q keep colour, dash and transparency from leaking into the next piece.
  out.append("q ");
  if (hasFill) setPdfColor(out, fill, false);
  if (hasEdge) {
    setPdfColor(out, edge, true);
    if (dash) writePdfDash(out, dash);
  }
  out.append(path);
  if (!endsWithTextObject(path)) out.append(paintingOperator(hasFill, hasEdge));
  out.append("Q ");
}

void DrawPDFImpl::paintPatternPath(std::string& out, const std::string& path, int32_t n) {
  if (!paintFill && !paintStroke) return;
  out.append("q ");
  if (paintFill) {
    out.append("/Pattern cs/P");
    appendInt(out, n);
    out.append(" scn ");
  }
  if (paintStroke) {
    out.append("/Pattern CS/P");
    appendInt(out, n);
    out.append(" SCN ");
    if (dashCode) writePdfDash(out, dashCode);
  }
  out.append(path);
  if (!endsWithTextObject(path)) out.append(paintingOperator(paintFill, paintStroke));
  out.append("Q ");
}

// Paints with a colour or brush chosen by the caller under the current fill and stroke flags; a
// brush given here emits in turn, so one brush can be built on another.
void DrawPDFImpl::paintThrough(std::string& out, const std::string& path, uint32_t c,
                               const double* transform) {
  if (PDFBrush* b = findBrush(c)) {
    b->emit(*this, out, path, transform);
    return;
  }
  paintPlainPath(out, path, paintFill ? c : kNoColor, paintStroke ? c : kNoColor, dashCode);
}

void DrawPDFImpl::setPdfColor(std::string& out, uint32_t c, bool stroking) {
  writePdfNumber(out, ((c >> 16) & 0xFF) / 255.0);
  writePdfNumber(out, ((c >> 8) & 0xFF) / 255.0);
  writePdfNumber(out, (c & 0xFF) / 255.0);
  out.append(stroking ? "RG " : "rg ");
  // The high byte counts transparency, not opacity: 0 is opaque, the state in which a content
  // stream starts, so nothing is written for it.
  const auto t = static_cast<int32_t>(c >> 24);
  if (t != 0) out.append(alphaGState(t, !stroking, stroking));
}

std::string DrawPDFImpl::alphaGState(int32_t t, bool forFill, bool forStroke) {
  DrawPDFImpl& r = root();
  if (!forFill && !forStroke) return std::string();
  // Transparency in the low eight bits, bit 8 for fill, bit 9 for stroke: 128 for a fill has key
  // 384 and gives /ca as 1 - 128/255, about 0.498.
  const int32_t key = t | (forFill ? 1 << 8 : 0) | (forStroke ? 1 << 9 : 0);
  const auto it = r.alphaStateCache_.find(key);
  if (it != r.alphaStateCache_.end()) return it->second;
  const double a = 1.0 + t / -255.0;
  std::string dict;
  if (forStroke) {
    dict.append("/CA ");
    writePdfNumber(dict, a);
  }
  if (forFill) {
    dict.append("/ca ");
    writePdfNumber(dict, a);
  }
  const int32_t n = r.addExtGState(dict);
  std::string text = "/G";
  appendInt(text, n);
  text.append(" gs ");
  r.alphaStateCache_[key] = text;
  return text;
}

int32_t DrawPDFImpl::addExtGState(const std::string& dictionary) {
  DrawPDFImpl& r = root();
  r.extGStates_.push_back(r.addPdfObject(dictionary.c_str(), 0, nullptr));
  // The position in the list, which names the resource, not the object number; addXObject and
  // addPattern answer likewise.
  return static_cast<int32_t>(r.extGStates_.size() - 1);
}

int32_t DrawPDFImpl::addXObject(int32_t objectNumber) {
  DrawPDFImpl& r = root();
  r.xobjects_.push_back(objectNumber);
  return static_cast<int32_t>(r.xobjects_.size() - 1);
}

int32_t DrawPDFImpl::addPattern(const std::string& dictionary, const std::string& stream) {
  DrawPDFImpl& r = root();
  r.patterns_.push_back(r.addPdfObject(dictionary.c_str(), static_cast<int32_t>(stream.size()),
                                       reinterpret_cast<const unsigned char*>(stream.data())));
  return static_cast<int32_t>(r.patterns_.size() - 1);
}

void DrawPDFImpl::flushPolyline() {
  if (pendingPoints_.empty()) return;
  // The newest point is held outside pendingPoints_, so it is compared with the first to decide
  // between closing the path and a last line to it.
  const bool closed = pendingLastX_ == pendingPoints_[0] && pendingPoints_[1] == pendingLastY_;
  std::string path;
  // The width comes before m, since no graphics state operator may stand inside a path.
  writePdfNumber(path, pdfRound(pendingWidth_));
  path.append("w ");
  for (size_t i = 0; i + 1 < pendingPoints_.size(); i += 2) {
    writePdfPoint(path, pendingPoints_[i], pendingPoints_[i + 1]);
    path.append(i == 0 ? "m " : "l ");
  }
  if (closed) {
    path.append("h ");
  } else {
    writePdfPoint(path, pendingLastX_, pendingLastY_);
    path.append("l ");
  }
  pendingPoints_.clear();
  content_.push_back(paintPath(path, pendingColor_, kNoColor));
}

void DrawPDFImpl::append(std::string piece) {
  // Keeps the drawing order: lines collected earlier must lie below the new piece.
  flushPolyline();
  content_.push_back(std::move(piece));
}

void DrawPDFImpl::writeRoundedRectPath(std::string& out, double x0, double y0, double x1,
                                       double y1, int32_t r1, int32_t r2, int32_t r3, int32_t r4) {
  PDFShapeImpl s;
  // Cancels the 0.5 that the edge functions add, so x0 = 10 is written as 10.
  const double h = 0.5;
  // The sides run clockwise from the bottom of the left side, with y growing downwards; r1 to r4
  // are the top left, top right, bottom right and bottom left corners. Each edge starts where the
  // previous one ends, also when a radius of 0 leaves out the arc, so appendEdge writes a single
  // m.
  s.addLineEdge(x0 - h, y1 - r4 - h, x0 - h, y0 + r1 - h, 0, false);
  if (r1 > 0)
    s.addArcEdge(x0 + r1 - h, y0 + r1 - h, r1, r1, x0 - h, y0 + r1 - h, x0 + r1 - h, y0 - h, 0);
  s.addLineEdge(x0 + r1 - h, y0 - h, x1 - r2 - h, y0 - h, 0, false);
  if (r2 > 0)
    s.addArcEdge(x1 - r2 - h, y0 + r2 - h, r2, r2, x1 - r2 - h, y0 - h, x1 - h, y0 + r2 - h, 0);
  s.addLineEdge(x1 - h, y0 + r2 - h, x1 - h, y1 - r3 - h, 0, false);
  if (r3 > 0)
    s.addArcEdge(x1 - r3 - h, y1 - r3 - h, r3, r3, x1 - h, y1 - r3 - h, x1 - r3 - h, y1 - h, 0);
  s.addLineEdge(x1 - r3 - h, y1 - h, x0 + r4 - h, y1 - h, 0, false);
  if (r4 > 0)
    s.addArcEdge(x0 + r4 - h, y1 - r4 - h, r4, r4, x0 + r4 - h, y1 - h, x0 - h, y1 - r4 - h, 0);
  out.append("0 J ");
  double cx = MissingValue, cy = MissingValue;
  for (const PDFEdge& e : s.edges()) {
    appendEdge(e, out, cx, cy);
    cx = e.x1;
    cy = e.y1;
  }
  out.append("h ");
}

int32_t DrawPDFImpl::makeContentForm() {
  flushPolyline();
  size_t total = 100;
  for (const std::string& p : content_) total += p.size() + 1;
  std::string text;
  text.reserve(total);
  text.append("2 J 1.42 M ");
  writePdfNumber(text, 1);
  text.append("w ");
  for (const std::string& p : content_) {
    text.append(p);
    text.push_back(' ');
  }
  // An open clip has left a q without its Q, which has to be balanced inside the form.
  if (clipOpen_) text.append("Q ");
  std::string dict = "/Subtype/Form /Resources 1 0 R /Group<</S/Transparency/CS/DeviceRGB/I true>> /BBox[ ";
  writePdfNumber(dict, pdfRound(width_));
  // y runs negative in the form, so the box goes from 0 down to -height, rounded to thousandths:
  // 7.0004 gives -7.
  writePdfNumber(dict, std::floor(0.5 - 1000.0 * height_) / 1000);
  dict.append("0 0 ] ");
  const int32_t n = addPdfObject(dict.c_str(), static_cast<int32_t>(text.size()),
                                 reinterpret_cast<const unsigned char*>(text.data()));
  return addXObject(n);
}

void DrawPDFImpl::resetContent() {
  if (clipOpen_) flushPolyline();
  clipOpen_ = false;
  pendingPoints_.clear();
  content_.clear();
}

int32_t DrawPDFImpl::addPdfImage(ColorArray pixels, int32_t width) {
  if (width <= 0 || pixels.len < width || !pixels.data) return -1;
  // Three bytes a pixel must still be counted in 32 bits.
  if (pixels.len > kMaxImagePixels) return -1;
  const int32_t count = pixels.len;
  // An incomplete last row is dropped: 10 pixels at width 4 give a height of 2.
  const int32_t height = count / width;
  std::vector<unsigned char> rgb(static_cast<size_t>(count) * 3);
  std::vector<unsigned char> alpha(static_cast<size_t>(count));
  bool transparent = false;
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t p = pixels.data[i];
    rgb[static_cast<size_t>(i) * 3] = static_cast<unsigned char>(p >> 16);
    rgb[static_cast<size_t>(i) * 3 + 1] = static_cast<unsigned char>(p >> 8);
    rgb[static_cast<size_t>(i) * 3 + 2] = static_cast<unsigned char>(p);
    // The mask holds opacity, the colour's high byte transparency, hence the reversal.
    alpha[static_cast<size_t>(i)] = static_cast<unsigned char>(255 - (p >> 24));
    transparent = transparent || (p >> 24) != 0;
  }
  std::string size = "/Subtype/Image/Width ";
  appendInt(size, width);
  size.append(" /Height ");
  appendInt(size, height);
  size.push_back(' ');
  std::string dict = size + "/BitsPerComponent 8/Interpolate true/ColorSpace/DeviceRGB ";
  // Opaque images go without a mask; otherwise it is added first, as the image needs its number.
  if (transparent) {
    const std::string maskDict = size + "/BitsPerComponent 8/Interpolate true/ColorSpace/DeviceGray ";
    // The streams hold whole rows only, as the dictionaries say.
    const int32_t mask = addPdfObject(maskDict.c_str(), width * height, alpha.data());
    dict.append("/SMask ");
    appendInt(dict, mask);
    dict.append(" 0 R ");
  }
  return addPdfObject(dict.c_str(), width * height * 3, rgb.data());
}

int32_t DrawPDFImpl::addSampledFunction(const std::vector<unsigned char>& samples) {
  // The length leads the key, so that {0} (256) and {0, 0} (131072) differ. Seven samples and the
  // length just fill 64 bits; longer tables are not cached.
  uint64_t key = samples.size();
  const bool cached = samples.size() <= 7;
  if (cached) {
    for (const unsigned char b : samples) key = key * 256 + b;
    const auto it = dataCache_.find(key);
    if (it != dataCache_.end()) return it->second;
  }
  std::string dict = "/FunctionType 0 /Domain[0 1] /Range[0 1] /Size[ ";
  appendInt(dict, static_cast<int64_t>(samples.size()));
  dict.append(" ] /BitsPerSample 8 ");
  const int32_t n =
      addPdfObject(dict.c_str(), static_cast<int32_t>(samples.size()), samples.data());
  if (cached) dataCache_[key] = n;
  return n;
}

}  // namespace zd::pdf
