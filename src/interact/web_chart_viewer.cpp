// WebChartViewerImpl: attributes, the state text, and the page and reply
// writers with their escapes.
#include "interact/web_chart_viewer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "axis/axis.h"
#include "chart/base_chart.h"
#include "core/base64.h"
#include "core/compress.h"
#include "core/number_text.h"
#include "draw/draw_area_output.h"
#include "interact/image_map_handler_text.h"
#include "interact/view_port_manager.h"

namespace zd {

namespace {

// Stands after a record whose name starts with a digit, kOtherSeparator between the others.
// decodeState accepts either one anywhere.
constexpr char kDigitSeparator = '\x1E';
constexpr char kOtherSeparator = '\x1F';
constexpr const char* kLoopBack = "zdLoopBack";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A state name the browser may set: letters, digits and '_' only, so that
// no server setting (":" names) and nothing that needs quoting comes in.
bool isStateName(const char* begin, const char* end) {
  if (begin == end) return false;
  for (const char* p = begin; p != end; ++p) {
    const char c = *p;
    if (!(isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_')) return false;
  }
  return true;
}

// Text for an HTML attribute value in single quotes.
void appendAttribute(std::string& out, const std::string& text) {
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '\'': out += "&#39;"; break;
      case '"': out += "&quot;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      // Line ends go out as character references because an HTML parser turns a raw carriage
      // return into a line feed, which would change the value.
      case '\r': out += "&#13;"; break;
      case '\n': out += "&#10;"; break;
      default: out += c;
    }
  }
}

// Text for a script string literal inside a script element or an HTML
// comment: nothing in it can end the string, the element or the comment, or
// the line (U+2028 and U+2029 end lines in older script engines). With
// twoCharacter, quote and backslash take their short escapes.
void appendScript(std::string& out, const std::string& text, bool twoCharacter = false) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // U+2028 and U+2029 are the UTF-8 bytes E2 80 A8 and E2 80 A9. The length check comes first,
    // so a text cut off after E2 is copied as it is.
    if (c == '\xE2' && i + 2 < text.size() && text[i + 1] == '\x80' &&
        (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')) {
      out += text[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
      i += 2;
      continue;
    }
    switch (c) {
      case '"': out += twoCharacter ? "\\\"" : "\\x22"; break;
      case '\\': out += twoCharacter ? "\\\\" : "\\x5c"; break;
      // Single quotes are escaped as well, because the same function fills names written as
      // window['...'].
      case '\'': out += "\\x27"; break;
      case '<': out += "\\x3c"; break;
      case '>': out += "\\x3e"; break;
      case '&': out += "\\x26"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default: out += c;
    }
  }
}

// The chart model (script data) inside a script element or comment: inside
// its strings the same escapes as appendScript; outside them <, > and & are
// written as escapes too (no valid model has them there, and a hostile one
// then fails to parse rather than closing the element), line ends as blanks.
void appendModel(std::string& out, const std::string& model) {
  // Only double quotes open and close a string here; a single quote is written as an escape
  // wherever it stands.
  bool inString = false;
  for (size_t i = 0; i < model.size(); ++i) {
    const char c = model[i];
    // Copies an escape pair whole, so that the quote in \" does not end the string. Before a line
    // end, <, >, & or the byte E2 the pair is split: the backslash goes out as \x5c and the next
    // character gets its own treatment, so none of them slips through behind a backslash.
    if (inString && c == '\\' && i + 1 < model.size() && model[i + 1] != '\r' &&
        model[i + 1] != '\n' && model[i + 1] != '<' && model[i + 1] != '>' && model[i + 1] != '&' &&
        model[i + 1] != '\xE2') {
      out += c;
      out += model[++i];
      continue;
    }
    if (c == '"') {
      inString = !inString;
      out += c;
      continue;
    }
    const bool lineEnd = c == '\r' || c == '\n' ||
                         (c == '\xE2' && i + 2 < model.size() && model[i + 1] == '\x80' &&
                          (model[i + 2] == '\xA8' || model[i + 2] == '\xA9'));
    if (!inString && lineEnd) {
      out += ' ';
      if (c == '\xE2') i += 2;
      continue;
    }
    if (inString || c == '<' || c == '>' || c == '&' || c == '\'' || lineEnd) {
      // U+2028 and U+2029 go to appendScript as all three bytes; given the first byte alone it
      // could not recognise them and would copy them raw.
      const size_t width = c == '\xE2' && lineEnd ? 3 : 1;
      appendScript(out, model.substr(i, width));
      i += width - 1;
      continue;
    }
    out += c;
  }
}

// Replaces every occurrence of a character by a text.
std::string replaced(const std::string& text, char c, const char* with) {
  std::string out;
  for (const char k : text) {
    if (k == c)
      out += with;
    else
      out += k;
  }
  return out;
}

}  // namespace

// --- chart metrics -------------------------------------------------------------

void WebChartViewerImpl::applyChartMetrics(const char* text) {
  // Here an empty text counts like null: the plot-area numbers "0" to "3" become 0, while the
  // chart size in "31" and "32" stays.
  if (!text || !*text) {
    for (const char* n : {"0", "1", "2", "3"}) setAttrNumber(n, 0);
    return;
  }
  // The attribute names in the order of ChartMetrics::Field: chart width and height first, then
  // plot-area left, top, width and height. Both lists must change together.
  static const char* const kNames[6] = {"31", "32", "0", "1", "2", "3"};
  const ChartMetrics m = ViewPortManager::parseChartMetrics(text);
  for (int k = 0; k < 6; ++k) {
    if (m.present[k]) setAttrNumber(kNames[k], m.value[k]);
  }
}

// --- attributes ------------------------------------------------------------------

WebChartViewerImpl::Attribute* WebChartViewerImpl::find(const std::string& name) {
  const auto it = attributes_.find(name);
  return it == attributes_.end() ? nullptr : &it->second;
}

// Formats a number the first time its text is wanted and keeps the result. The number stays set
// beside the text, and that is how encodeState still knows the value as a number. The setters
// erase the whole attribute, so the kept text can't outlive its number.
const std::string& WebChartViewerImpl::valueText(Attribute& a) {
  if (a.text.empty() && a.number != MissingValue) {
    char buffer[64];
    // Twenty significant digits are more than the 17 a double needs to read back unchanged.
    // snprintf uses the decimal point of the current C locale, hence the correction that follows.
    std::snprintf(buffer, sizeof buffer, "%.20g", a.number);
    a.text = fixDecimalPoint(buffer);
  }
  return a.text;
}

std::string WebChartViewerImpl::text(const char* name) {
  Attribute* a = find(name);
  return a ? valueText(*a) : std::string();
}

void WebChartViewerImpl::setChart(BaseChart* chart, int32_t format) {
  // The pointer is kept and used again when the page or reply is written, so the chart has to live
  // until then. With null, chartImage falls back to ":url", and the metrics of an earlier chart
  // stay.
  chart_ = chart;
  imageFormat_ = format;
  if (!chart) return;
  chart->makeChart3();
  applyChartMetrics(chart->getChartMetrics());
}

double WebChartViewerImpl::getAttrNumber(const char* name, double defaultValue) {
  Attribute* a = find(name ? name : "");
  if (!a) return defaultValue;
  // A stored number wins; otherwise the text is parsed, so an attribute set as the text "12" can
  // be read as the number 12.
  if (a->number != MissingValue) return a->number;
  return a->text.empty() ? defaultValue : parseNumber(a->text.c_str());
}

const char* WebChartViewerImpl::getAttrText(const char* name, const char* defaultValue) {
  Attribute* a = find(name ? name : "");
  if (!a) return defaultValue;
  const std::string& t = valueText(*a);
  // The pointer leads into the stored attribute and holds until that attribute is set again or
  // removed.
  return t.empty() ? defaultValue : t.c_str();
}

void WebChartViewerImpl::setAttrNumber(const char* name, double value) {
  if (!name || !*name) return;
  // Erasing first drops both the number and any text kept for it. MissingValue then stores
  // nothing, which makes it the way to remove an attribute.
  attributes_.erase(name);
  if (value != MissingValue) attributes_[name].number = value;
}

void WebChartViewerImpl::setAttrText(const char* name, const char* value) {
  if (!name || !*name) return;
  attributes_.erase(name);
  if (value && *value) attributes_[name].text = value;
  // Two names act as commands besides being stored: ":metrics" spreads its text over the numbered
  // geometry attributes, and ":state" replaces the attributes without ':'. A state set after the
  // metrics therefore wipes the geometry they stored.
  if (std::strcmp(name, ":metrics") == 0) applyChartMetrics(value);
  if (std::strcmp(name, ":state") == 0) decodeState(value);
}

// --- state text --------------------------------------------------------------------

void WebChartViewerImpl::decodeState(const char* state) {
  for (auto it = attributes_.begin(); it != attributes_.end();) {
    // Names with ':' are the server's own settings and outlive a new state; the others are cleared
    // even when the new state is null or empty.
    if (it->first[0] != ':')
      it = attributes_.erase(it);
    else
      ++it;
  }
  if (!state || !*state) return;
  const char* p = state;
  const char* const textEnd = state + std::strlen(state);
  while (p < textEnd) {
    const char* end = p;
    while (end < textEnd && *end != kDigitSeparator && *end != kOtherSeparator) ++end;
    // The first '*' ends the name, so a value may hold further ones.
    const char* star = static_cast<const char*>(std::memchr(p, '*', static_cast<size_t>(end - p)));
    const char* next = end < textEnd ? end + 1 : end;
    // A record needs a name before the star and at least one character after it; anything else is
    // skipped without ending the loop.
    if (star && star != p && star + 1 != end && isStateName(p, star)) {
      const int32_t n = isDigit(*p) ? readDecimalInt32(std::string_view(p, static_cast<size_t>(star - p))) : -1;
      // No separator follows the marker, so it shares its piece with the next record: in
      // "24**zoom*3" the loop goes on at "zoom*3".
      if (n == 24) {
        // The marker: the next record starts after "24**".
        next = std::min(star + 2, textEnd);
      } else if (n != 23) {
        const std::string name(p, star);
        // The first record of a name wins, and later duplicates are ignored.
        if (!find(name)) {
          // Two stars mark a text, one a number: "a**12" stores the text "12", "a*12" the number
          // 12. An empty text is not stored.
          if (star[1] == '*') {
            if (star + 2 != end) attributes_[name].text.assign(star + 2, end);
          } else {
            // Only a finite number: "1e999" or "nan" from the browser would
            // travel back in every later state.
            const double v = parseNumber(std::string(star + 1, end).c_str());
            if (std::isfinite(v) && v != MissingValue) attributes_[name].number = v;
          }
        }
      }
    }
    p = next;
  }
}

void WebChartViewerImpl::encodeState(std::string& out, bool scriptForm) {
  // Attribute "25" is dropped for good before writing, so it never reaches the browser.
  attributes_.erase("25");
  // Writes one group of attributes, names that start with a digit or the rest, and returns how
  // many it wrote. Settings with ':' and empty values are left out, so server settings do not
  // leave in the state.
  const auto writePass = [&](bool digits) {
    size_t written = 0;
    for (auto& [name, attribute] : attributes_) {
      if (name[0] == ':' || isDigit(name[0]) != digits) continue;
      const std::string& value = valueText(attribute);
      if (value.empty()) continue;
      if (written > 0) out += isDigit(name[0]) ? kDigitSeparator : kOtherSeparator;
      // Judged by the number, not the text, because valueText has just given numbers a text too.
      const std::string head = name + (attribute.number != MissingValue ? "*" : "**");
      // The same state goes into a script string in a partial reply and into a quoted attribute on
      // a page, and each place needs its own escapes.
      if (scriptForm) {
        appendScript(out, head);
        appendScript(out, value);
      } else {
        appendAttribute(out, head);
        appendAttribute(out, value);
      }
      ++written;
    }
    return written;
  };
  const size_t first = writePass(true);
  // The size also counts ':' settings and empty values, so the marker may be written with nothing
  // after it. decodeState reads that as the end of the text.
  if (attributes_.size() != first) {
    if (first > 0) out += kDigitSeparator;
    out += "24**";
    writePass(false);
  }
}

// --- output ---------------------------------------------------------------------------

std::string WebChartViewerImpl::chartImage(bool scriptForm) {
  if (!chart_) {
    const std::string url = text(":url");
    // Percent escapes for the quote that encloses the URL: double in the script form, single in
    // the attribute form. The caller adds its own escapes on top.
    return scriptForm ? replaced(url, '"', "%22") : replaced(url, '\'', "%27");
  }
  // Format 6 is made as format 5, while the type named in the data URL still follows the format
  // that was asked for.
  const int32_t format = imageFormat_ == 6 ? 5 : imageFormat_;
  const ByteBlock image = chart_->makeChart2(format);
  std::string out = std::string("data:") + mimeTypeOf(imageFormat_) + ";base64,";
  const int32_t length = image.empty() ? 0 : base64EncodedLength(image.len);
  if (length > 0) {
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(length));
    base64Encode(out.data() + at, reinterpret_cast<const unsigned char*>(image.data), image.len);
    // base64Encode gets the full length to write into, and the last character of it is then cut
    // off, so the URL ends with the encoded text. An empty image leaves the data URL without
    // content.
    out.resize(at + static_cast<size_t>(length) - 1);
  }
  return out;
}

std::string WebChartViewerImpl::imageMap() {
  const std::string map = text(":map");
  size_t start = map.find_first_not_of(" \t");
  if (start == std::string::npos) return std::string();
  // Text in front of the first tag is skipped, and a map without any tag counts as no map.
  if (map[start] != '<') start = map.find('<', start);
  if (start == std::string::npos) return std::string();
  // A map must not end the comment of a partial reply.
  std::string out = map.substr(start);
  // Only the '>' is replaced, so "-->" becomes "--&gt;". The search can go on at the same place
  // because the three characters no longer match there.
  for (size_t at = out.find("-->"); at != std::string::npos; at = out.find("-->", at))
    out.replace(at + 2, 1, "&gt;");
  return out;
}

// Builds a small document whose comments carry the script and the map: first the state, then the
// message, image and model. The returned pointer leads into outputText_, which the next partial or
// full rendering overwrites.
const char* WebChartViewerImpl::renderPartialUpdate(const char* message, int32_t messageCode) {
  std::string& out = outputText_;
  out.clear();
  out += "<body><!--ZD_SCRIPT this.zdDecodeState(\"";
  encodeState(out, true);
  out += "\");";
  if (message && *message) {
    out += "zdImage.zdOnUpdateCompleted=function() {window.zdViewer.msgBox(\"";
    appendScript(out, message, true);
    out += "\"," + std::to_string(messageCode) + ");};";
  }
  // With neither chart nor URL there is nothing to load, so the script reports a failed load and
  // sets no image source.
  if (!chart_ && text(":url").empty()) {
    out += "this.zdOnPartialLoad(false);";
  } else {
    out += "zdImageBuffer.src=\"";
    appendScript(out, chartImage(true));
    out += "\";";
  }
  out += "window['";
  appendScript(out, text(":id"));
  out += "_zdPendingModel']=";
  const std::string model = text(":model");
  // An empty model is written as {} because the assignment in front of it needs a value to be
  // valid script.
  appendModel(out, model.empty() ? std::string("{}") : model);
  out += "; ZD_SCRIPT-->";
  const std::string map = imageMap();
  if (!map.empty()) out += "<!--ZD_MAP " + map + " ZD_MAP-->";
  out += "</body>";
  return out.c_str();
}

const char* WebChartViewerImpl::renderHTML(const char* callbackPath, const char* query,
                                           const char* extraImageAttributes) {
  // Has to run before encodeState: the ranges it finds are stored as "_min" and "_max" attributes,
  // and only then do they travel in the state of this page.
  commitPendingSyncAxis();
  const std::string id = text(":id");
  std::string& out = outputText_;
  out.clear();
  out += "<input type='hidden' id='";
  appendAttribute(out, id + "_zdState");
  out += "' name='";
  appendAttribute(out, id + "_zdState");
  out += "' value='";
  encodeState(out, false);
  out += "' />";

  std::string url = callbackPath ? callbackPath : "";
  std::string q = query ? query : "";
  if (q.empty()) {
    url += "?";
  } else {
    if (q[0] != '?') q.insert(0, "?");
    // Cuts the query at an earlier marker, so that it does not grow with each round:
    // "?a=1&zdLoopBack=1&b=2" keeps "?a=1&" and gets the marker added again below.
    const size_t loop = q.find(kLoopBack);
    if (loop != std::string::npos) {
      url += q.substr(0, loop);
    } else {
      // Above 256 characters, '?' included, only the first 255 are kept, so the last item may
      // arrive shortened.
      if (q.size() > 256) q.resize(255);
      url += q + "&";
    }
  }
  url += std::string(kLoopBack) + "=1";
  out += "<input type='hidden' id='";
  appendAttribute(out, id + "_zdCallback");
  out += "' name='";
  appendAttribute(out, id + "_zdCallback");
  out += "' value='";
  appendAttribute(out, replaced(url, '\'', "%27"));
  out += "' />";

  const std::string model = text(":model");
  if (!model.empty()) {
    out += "<script type='text/javascript'>window['";
    appendScript(out, id);
    out += "_zdModel']=";
    appendModel(out, model);
    out += ";</script>";
  }
  const std::string map = imageMap();
  if (!map.empty()) {
    out += "<map id='map_";
    appendAttribute(out, id);
    out += "' name='map_";
    appendAttribute(out, id);
    // The map goes in as markup, unescaped; imageMap has already dropped any text before its first
    // tag.
    out += "'>" + map + "</map>";
  }
  const bool wrapped = getAttrNumber(":vpc", 0) != 0;
  if (wrapped) {
    out += "<div id='";
    appendAttribute(out, id + "_root");
    out += "' style='position:relative;display:inline-block;'>";
  }
  out += "<img id='";
  appendAttribute(out, id);
  out += "' src='";
  appendAttribute(out, chartImage(false));
  out += "' border='0'";
  if (wrapped) out += " align='top'";
  // Inserted as given, so the caller has to pass complete attributes with their quoting and
  // escapes done.
  if (extraImageAttributes && *extraImageAttributes) out += std::string(" ") + extraImageAttributes;
  if (!map.empty()) {
    out += " usemap='#map_";
    appendAttribute(out, id);
    out += "'";
  }
  // The size comes from state numbers the browser may have sent: held to
  // what an int can show.
  const double w = std::clamp(getAttrNumber("31", 0), -1.0, 1e9);
  const double h = std::clamp(getAttrNumber("32", 0), -1.0, 1e9);
  // Both sizes must be at least 1, which also rules out NaN; otherwise the attributes are left out
  // and the browser takes the image's own size. Fractions are cut off: 640.7 is written as 640.
  if (w >= 1 && h >= 1) {
    out += " width='" + std::to_string(static_cast<int64_t>(w)) + "' height='" +
           std::to_string(static_cast<int64_t>(h)) + "'";
  }
  out += " onload='(function(j,i){if(j&amp;&amp;j.initChart)j.initChart(i);})(window.zdViewer,this.id)'>";
  if (wrapped) out += "</div>";
  return out.c_str();
}

ByteBlock WebChartViewerImpl::compressText(const char* text, int32_t level) {
  if (!text || !*text) return ByteBlock();
  const size_t length = std::strlen(text);
  // Lengths are handed on as int32_t, so a longer text gives an empty block instead of a wrapped
  // length.
  if (length > static_cast<size_t>(INT32_MAX)) return ByteBlock();
  const auto n = static_cast<int32_t>(length);
  const int32_t bound = gzipBound(n);
  // The buffer only grows and is used again by the next call.
  if (bound > 0 && compressBuffer_.size() < static_cast<size_t>(bound))
    compressBuffer_.resize(static_cast<size_t>(bound));
  const int32_t made =
      bound > 0 ? gzipCompress(reinterpret_cast<unsigned char*>(compressBuffer_.data()), bound,
                               reinterpret_cast<const unsigned char*>(text), n, level)
                : 0;
  // When compression makes nothing, the text itself is the answer with its plain length, so a
  // caller can't take the result for gzip data unseen.
  if (made <= 0) return ByteBlock(n, text);
  return ByteBlock(made, compressBuffer_.data());
}

// --- viewport ---------------------------------------------------------------------------

void WebChartViewerImpl::setFullRange(const char* id, double minimum, double maximum) {
  // The range is stored as two ordinary attributes and so goes to the browser and back with the
  // state. decodeState accepts only letters, digits and '_' in names, so an id should keep to
  // these.
  const std::string base = id ? id : "";
  setAttrNumber((base + "_min").c_str(), minimum);
  setAttrNumber((base + "_max").c_str(), maximum);
}

double WebChartViewerImpl::getValueAtViewPort(const char* id, double position, bool log) {
  // Queued axes are settled first, because the range asked for may be one that only they can
  // supply. An id still unknown afterwards reads as 0 ... 0 and gives 0.
  commitPendingSyncAxis();
  const std::string base = id ? id : "";
  return ViewPortManager::valueInRange(getAttrNumber((base + "_min").c_str(), 0),
                                       getAttrNumber((base + "_max").c_str(), 0), position, log);
}

double WebChartViewerImpl::getViewPortAtValue(const char* id, double value, bool log) {
  commitPendingSyncAxis();
  const std::string base = id ? id : "";
  return ViewPortManager::positionInRange(getAttrNumber((base + "_min").c_str(), 0),
                                          getAttrNumber((base + "_max").c_str(), 0), value, log);
}

void WebChartViewerImpl::syncAxisWithViewPort(Axis* axis, const char* id, int32_t kind) {
  if (!axis) return;
  const std::string base = id ? id : "";
  const double lo = getAttrNumber((base + "_min").c_str(), 0);
  const double hi = getAttrNumber((base + "_max").c_str(), 0);
  // As in ViewPortManager, equal ends mean that the range is not known yet, and the axis waits in
  // the queue.
  if (lo == hi) {
    pendingSyncs_.emplace_back(axis, base);
    return;
  }
  // Attributes "4" to "7" hold the viewport's left, top, width and height. Without them the
  // defaults 0, 0, 1, 1 show the whole range.
  const double left = getAttrNumber("4", 0);
  const double top = getAttrNumber("5", 0);
  const double width = getAttrNumber("6", 1);
  const double height = getAttrNumber("7", 1);
  const bool vertical = axis->isVertical();
  const double low = vertical ? 1 - top - height : left;
  const double high = vertical ? 1 - top : left + width;
  // Kind 4 is logarithmic and 5 a date scale; any other value is treated as linear.
  const bool log = kind == 4;
  ViewPortManager::setAxisScale(axis,
                                log         ? ViewPortManager::kLog
                                : kind == 5 ? ViewPortManager::kDate
                                            : ViewPortManager::kLinear,
                                getValueAtViewPort(id, low, log), getValueAtViewPort(id, high, log));
}

void WebChartViewerImpl::commitPendingSyncAxis() {
  // Takes the whole queue over before working on it, and the clear puts the moved-from container
  // into a known empty state. Each axis is tried once: one that yields no range is not queued
  // again.
  auto pending = std::move(pendingSyncs_);
  pendingSyncs_.clear();
  for (auto& [axis, id] : pending) {
    // Nothing is laid out here, unlike in ViewPortManager, so the axes must already have their
    // scales when this runs. As there, a range that is already known is kept.
    const double lo = getAttrNumber((id + "_min").c_str(), 0);
    const double hi = getAttrNumber((id + "_max").c_str(), 0);
    if (lo != hi) continue;
    const bool vertical = axis->isVertical();
    // Counted from the bottom for a vertical axis: top 0.2 and height 0.5 give low = 0.3 with a
    // span of 0.5.
    const double low = vertical ? 1 - getAttrNumber("5", 0) - getAttrNumber("7", 1) : getAttrNumber("4", 0);
    const double span = vertical ? getAttrNumber("7", 1) : getAttrNumber("6", 1);
    // A viewport of no width (or one the browser made up) gives no range.
    double minimum = 0, maximum = 0;
    if (ViewPortManager::rangeFromPart(axis->getMinValue(), axis->getMaxValue(), low, span, minimum,
                                       maximum))
      setFullRange(id.c_str(), minimum, maximum);
  }
}

}  // namespace zd
