// SVG device - document: the device object and its lifecycle, the document
// skeleton and its options, the size operations, painting by "use" elements,
// the brush registry and the polyline run.
#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdint>
#include <cstring>

#include "core/int_clamp.h"
#include "core/serial.h"
#include "core/stream.h"
#include "draw/meta_draw.h"
#include "vector/svg_device.h"

namespace zd {

// The parent is cast down without a check, so it must be null or itself a DrawSVGImpl. The device
// keeps it as a plain pointer and findBrush may follow it later, so the parent must outlive any
// sub-drawing that still looks up colours.
DrawSVG* createDrawSVG(MetaDraw* options, DrawSVG* parent) {
  return new svg::DrawSVGImpl(options, static_cast<svg::DrawSVGImpl*>(parent));
}

namespace svg {

namespace {

constexpr uint32_t kNoColor = 0xFF000000u;

constexpr const char* kXmlDecl = "<?xml version='1.0' encoding='UTF-8' standalone='no'?>\n";
constexpr const char* kDoctype =
    "<!DOCTYPE svg PUBLIC '-//W3C//DTD SVG 20010904//EN' "
    "'http://www.w3.org/TR/2001/REC-SVG-20010904/DTD/svg10.dtd'>\n";
constexpr const char* kNamespaces =
    "' xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'"
    " xml:space='preserve'>";
constexpr const char* kStyle = "<style>text,tspan {white-space:pre}</style>";
// The default group: fill none and no stroke, so an element written without
// colours of its own paints nothing. The family is the generic one, so that
// every reader finds a face.
constexpr const char* kDefaultGroup =
    "<g font-family='sans-serif' font-size='11px' fill='none' fill-rule='evenodd'"
    " stroke-linecap='square' stroke-miterlimit='1.42'>";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A number (optional sign, digits with an optional point, optional exponent)
// followed by nothing or one of the units px, pt, mm, cm, in, em, %.
bool isLength(const char* s) {
  // The scan only moves forward and each test stops at the terminating null, so a short or empty
  // text is read no further than its end. A text without a digit, such as "." or "-px", is
  // refused.
  if (*s == '+' || *s == '-') ++s;
  bool digits = false;
  while (isDigit(*s)) {
    ++s;
    digits = true;
  }
  if (*s == '.') {
    ++s;
    while (isDigit(*s)) {
      ++s;
      digits = true;
    }
  }
  if (!digits) return false;
  // The look-ahead tells an exponent from the unit em: in "2em" the letter after e is no digit, so
  // e is left for the unit list, while "1e3px" takes e3 as the exponent and then matches px.
  if (*s == 'e' && (isDigit(s[1]) || ((s[1] == '+' || s[1] == '-') && isDigit(s[2])))) {
    s += 2;
    while (isDigit(*s)) ++s;
  }
  if (*s == '\0') return true;
  static const char* const kUnits[] = {"px", "pt", "mm", "cm", "in", "em", "%"};
  for (const char* u : kUnits)
    if (std::strcmp(s, u) == 0) return true;
  return false;
}

}  // namespace

// SVG device - object -----------------------------------------------------------------

DrawSVGImpl::DrawSVGImpl(MetaDraw* options, DrawSVGImpl* parent)
    : serialId_(static_cast<int64_t>(nextSerialId())),
      options_(options),
      parent_(parent),
      textBuffer_(256),
      runEndX_(MissingValue),
      runEndY_(MissingValue) {
  // Without options the member keeps its initial value of 1, the same as the default asked for
  // here.
  if (options_) preciseText_ = clampToInt32(std::trunc(options_->getOutputOptionNumber("precisetext", 1.0)));
}

DrawSVGImpl::~DrawSVGImpl() = default;

// SVG device - document -------------------------------------------------------------------

void DrawSVGImpl::writeSizeAttribute(std::string& out, const char* name, int32_t pixels) {
  const char* option = options_ ? options_->getOutputOption(name) : nullptr;
  if (option && std::strcmp(option, "0") == 0) return;
  // The quote closes the attribute written before this one, and the value appended below is left
  // open in turn. kNamespaces starts with the quote that closes the last value, so the chain also
  // holds when width, height or both are left out.
  out.append("' ");
  out.append(name);
  out.append("='");
  // Anything but a length would end up inside the attribute as markup.
  if (option && *option && isLength(option))
    out.append(option);
  else
    appendInt(out, pixels);
}

bool DrawSVGImpl::writeSvgDocument(qor::ostream& out) {
  // A pending run becomes body text here, before the sizes are added up and the chunks are
  // written; otherwise the last polyline would be absent from the document.
  flushSvgPolyline();
  std::string head;
  // Only the presence of an option counts, so an empty value switches the declaration off as well.
  const auto has = [this](const char* name) {
    return options_ && options_->getOutputOption(name) != nullptr;
  };
  if (!has("noxmldecl")) head.append(kXmlDecl);
  if (!has("nodoctype")) head.append(kDoctype);
  head.append("<svg viewBox='0 0 ");
  appendInt(head, width_);
  head.push_back(' ');
  appendInt(head, height_);
  writeSizeAttribute(head, "width", width_);
  writeSizeAttribute(head, "height", height_);
  head.append(kNamespaces);
  head.append(kStyle);
  std::vector<std::string> brushDefs;
  brushDefs.reserve(brushes_.size());
  for (const auto& b : brushes_) brushDefs.push_back(b->getDefsText(*this));

  // The pieces go to the stream as they are, the body chunks one by one: a
  // large drawing is never copied into one text first. Room for all of them
  // is asked for at once.
  int64_t total = static_cast<int64_t>(head.size()) + 64 + std::strlen(kDefaultGroup);
  for (const std::string& t : brushDefs) total += static_cast<int64_t>(t.size());
  for (const std::string& d : defs_) total += static_cast<int64_t>(d.size());
  for (const std::string& c : front_) total += static_cast<int64_t>(c.size());
  for (const std::string& c : body_) total += static_cast<int64_t>(c.size());
  // The reservation takes a 32-bit size, so a larger total goes without it and the pieces are
  // written all the same.
  if (total < INT32_MAX) (void)out.reserve(static_cast<int32_t>(total));
  const auto put = [&out](const std::string& t) {
    if (!t.empty()) out.write(t.data(), static_cast<int32_t>(std::min<size_t>(t.size(), INT32_MAX)));
  };
  put(head);
  if (!brushes_.empty() || !defs_.empty()) {
    out.puts("<defs>");
    for (const std::string& t : brushDefs) put(t);
    for (const std::string& d : defs_) put(d);
    out.puts("</defs>");
  }
  out.puts(kDefaultGroup);
  // front_ is read backwards, so the chunk inserted last comes first. After setSize with a colour
  // and then resize, the scale group is written before the background and so encloses it.
  for (auto it = front_.rbegin(); it != front_.rend(); ++it) put(*it);
  for (const std::string& c : body_) put(c);
  // The open clip group is closed in the output only. body_ and groupOpen_ stay as they are, so
  // drawing may go on inside the clip after the document has been written.
  if (groupOpen_) out.puts("</g>");
  out.puts("</g></svg>");
  return !out.failed();
}

// Builds the same sequence as writeSvgDocument, the default group, the front chunks in reverse,
// then the body, but in a string and without header or definitions. Text already in out is kept.
void DrawSVGImpl::writeSvgBody(std::string& out) {
  flushSvgPolyline();
  size_t total = 64;
  for (const std::string& c : front_) total += c.size();
  for (const std::string& c : body_) total += c.size();
  out.reserve(out.size() + total + std::strlen(kDefaultGroup));
  out.append(kDefaultGroup);
  for (auto it = front_.rbegin(); it != front_.rend(); ++it) out.append(*it);
  for (const std::string& c : body_) out.append(c);
  if (groupOpen_) out.append("</g>");
  out.append("</g>");
}

// SVG device - body ------------------------------------------------------------------------

void DrawSVGImpl::appendSvgBody(std::string text) {
  // The pending run was drawn before this text, so it has to enter the body first to keep the
  // painting order.
  flushSvgPolyline();
  body_.push_back(std::move(text));
}

// This does not flush the pending run. Callers that open a group here append its end through
// appendSvgBody, which flushes first, so the run still lands inside the group.
void DrawSVGImpl::prependSvgBody(std::string text) { front_.push_back(std::move(text)); }

// Operations that wrap the whole drawing call this first. Otherwise the end tag they append would
// close the clip group instead of their own, and the nesting would be wrong.
void DrawSVGImpl::closeClipGroup() {
  if (groupOpen_) appendSvgBody("</g>");
  groupOpen_ = false;
}

// SVG device - sizes ------------------------------------------------------------------------

void DrawSVGImpl::setSize(int32_t width, int32_t height, uint32_t bgColor) {
  if (groupOpen_) appendSvgBody("</g>");
  groupOpen_ = false;
  width_ = width;
  height_ = height;
  // No colour means that only the size changes. Otherwise the background goes to the front, so it
  // lies beneath everything drawn so far and outside the groups already inserted there.
  if (bgColor == kNoColor) return;
  const auto id = static_cast<int64_t>(nextSerialId());
  SvgWriter w;
  w.openWithId("rect", 'b', id);
  w.coord("x", 0).coord("y", 0);
  w.number("width", std::max(width, 0)).number("height", std::max(height, 0));
  w.close();
  std::string text = w.take();
  text.append(makeSvgUse(id, kNoColor, bgColor));
  prependSvgBody(std::move(text));
}

void DrawSVGImpl::resize(int32_t width, int32_t height) {
  // The old size is the divisor below, so an empty device is left alone and keeps its size.
  if (width_ <= 0 || height_ <= 0) return;
  closeClipGroup();
  std::string g = "<g transform='scale(";
  // The factor is new size over old size, so width_ and height_ may change only after both are
  // written. Going from 200 to 300 pixels gives 1.5.
  appendNumber(g, static_cast<double>(width) / width_, kCoordDigits);
  g.push_back(',');
  appendNumber(g, static_cast<double>(height) / height_, kCoordDigits);
  g.append(")'>");
  prependSvgBody(std::move(g));
  appendSvgBody("</g>");
  width_ = width;
  height_ = height;
}

// SVG device - brushes and painting ------------------------------------------------------------

uint32_t DrawSVGImpl::registerSvgBrush(uint32_t id, std::unique_ptr<SVGBrush> brush) {
  // Registering an id again points the index at the new brush, but the old one stays in brushes_.
  // Shapes already painted with it still need its definition, which is written for every brush in
  // that list.
  brushIndex_[id] = brushes_.size();
  brushes_.push_back(std::move(brush));
  return id;
}

SVGBrush* DrawSVGImpl::findBrush(uint32_t color) {
  // Dynamic colour ids have 0xFFFE in their upper half, so a plain colour is turned away without a
  // map lookup.
  if ((color & 0xFFFF0000u) != 0xFFFE0000u) return nullptr;
  for (DrawSVGImpl* d = this; d; d = d->parent_) {
    const auto it = d->brushIndex_.find(color);
    if (it != d->brushIndex_.end()) return d->brushes_[it->second].get();
    // The search goes up to the parent only while the device just searched is in sub-draw mode;
    // each level decides that for itself.
    if (!d->subDrawMode_) return nullptr;
  }
  return nullptr;
}

void DrawSVGImpl::paintColor(SvgWriter& w, int64_t g, uint32_t c, const std::string& transform) {
  if (SVGBrush* brush = findBrush(c)) {
    brush->paint(*this, w, g, transform);
    return;
  }
  w.open("use");
  w.href('b', g);
  w.color("fill", paintFill ? c : kNoColor);
  if (w.color("stroke", paintStroke ? c : kNoColor) && dashCode != 0) w.dashArray(dashCode);
  w.close();
}

std::string DrawSVGImpl::makeSvgUse(int64_t id, uint32_t edge, uint32_t fill) {
  SvgWriter w;
  SVGBrush* fillBrush = findBrush(fill);
  // The edge is looked up only if the fill has no brush, since one brush is enough to rule out the
  // short form with a single element. The lookup skipped here is made up below.
  SVGBrush* edgeBrush = fillBrush ? nullptr : findBrush(edge);
  if (!fillBrush && !edgeBrush) {
    w.open("use");
    w.href('b', id);
    w.color("fill", fill);
    w.color("stroke", edge);
    w.close();
    return w.take();
  }
  if (!edgeBrush) edgeBrush = findBrush(edge);
  dashCode = 0;
  // Equal colours are painted in one pass that fills and strokes together. Different ones take two
  // passes, the stroke after the fill so that the outline lies on top.
  paintStroke = edge == fill;
  paintFill = fill != kNoColor;
  static const std::string kNoTransform;
  if (fill != kNoColor) {
    if (fillBrush) {
      fillBrush->paint(*this, w, id, kNoTransform);
    } else {
      w.open("use");
      w.href('b', id);
      w.color("fill", fill);
      w.color("stroke", edge == fill ? edge : kNoColor);
      w.close();
    }
  }
  if (edge != kNoColor && !paintStroke) {
    paintFill = false;
    paintStroke = true;
    // dashCode was reset to 0 above, so a plain edge gets dashes only if painting the fill has set
    // it.
    const uint32_t dash = dashCode;
    if (edgeBrush) {
      edgeBrush->paint(*this, w, id, kNoTransform);
    } else {
      w.open("use");
      w.href('b', id);
      w.color("fill", kNoColor);
      if (w.color("stroke", edge) && dash != 0) w.dashArray(dash);
      w.close();
    }
  }
  return w.take();
}

// SVG device - polyline run ---------------------------------------------------------------------

void DrawSVGImpl::polylineSegment(uint32_t color, int32_t width, double x0, double y0, double x1,
                                  double y1) {
  const double sx = x0 + 0.5;
  const double sy = y0 + 0.5;
  // A segment continues the run only if it starts exactly where the last one ended, with the same
  // colour and width. The exact comparison works because both ends get the same 0.5 added.
  if (color != runColour_ || width != runWidth_ || sx != runEndX_ || sy != runEndY_)
    flushSvgPolyline();
  // Only the start of each segment is stored, the end being kept apart in runEndX_ and runEndY_.
  // Segments (0,0)-(10,0) and (10,0)-(10,5) store two points and the end (10.5,5.5).
  runPoints_.push_back(sx);
  runPoints_.push_back(sy);
  runEndX_ = x1 + 0.5;
  runEndY_ = y1 + 0.5;
  runWidth_ = width;
  runColour_ = color;
}

void DrawSVGImpl::flushSvgPolyline() {
  if (runPoints_.empty()) return;
  const auto id = static_cast<int64_t>(nextSerialId());
  // A polygon joins its last point to the first by itself, so a run that returns to its start
  // leaves out the end point; an open run adds it.
  const bool closed = runPoints_[0] == runEndX_ && runPoints_[1] == runEndY_;
  SvgWriter w;
  w.openWithId(closed ? "polygon" : "polyline", 'b', id);
  if (runWidth_ != 1) w.integer("stroke-width", runWidth_);
  std::string& t = w.text();
  t.reserve(t.size() + runPoints_.size() * 9 + 64);
  t.append(" points='");
  for (size_t i = 0; i < runPoints_.size(); ++i) {
    if (i) t.push_back(' ');
    appendCoord(t, runPoints_[i]);
  }
  if (!closed) {
    t.push_back(' ');
    appendCoord(t, runEndX_);
    t.push_back(' ');
    appendCoord(t, runEndY_);
  }
  t.push_back('\'');
  // The run is emptied before makeSvgUse hands the device to a brush, because an appendSvgBody
  // call from there would otherwise flush the same run again.
  runPoints_.clear();
  w.close();
  w.raw(makeSvgUse(id, runColour_, kNoColor));
  body_.push_back(w.take());
}

}  // namespace svg
}  // namespace zd
