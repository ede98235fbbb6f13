#include "chart/field_template.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "chart/extra_field_list.h"
#include "chart/template_expression.h"
#include "chart/value_formatter.h"
#include "core/int_clamp.h"
#include "core/number_text.h"

namespace zd {

namespace {

constexpr size_t npos = std::string::npos;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether a URL runs script when followed. Browsers drop leading control
// characters and blanks and ignore tabs and line breaks anywhere in a URL,
// so "  Java\tScript:" is as much a script URL as "javascript:".
bool isScriptUrl(const std::string& text) {
  static constexpr std::string_view kScheme = "javascript:";
  size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) <= 0x20) ++i;
  for (const char want : kScheme) {
    while (i < text.size() && (text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    if (i >= text.size() || lowerAscii(text[i]) != want) return false;
    ++i;
  }
  return true;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  }
  return true;
}

// Removes markup tags from a value: "<*br*>" becomes a blank, "<<*" a
// literal "<*", and a tag left open ends the value.
std::string stripMarkup(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    if (s.compare(i, 3, "<<*") == 0) {
      out += "<*";
      i += 3;
      continue;
    }
    if (s.compare(i, 2, "<*") == 0) {
      const size_t end = s.find("*>", i + 2);
      if (end == npos) break;
      if (equalsIgnoringCase(std::string_view(s).substr(i + 2, end - i - 2), "br")) out += ' ';
      i = end + 2;
      continue;
    }
    out += s[i++];
  }
  return out;
}

void appendHex(std::string& out, const char* lead, unsigned char c) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += lead;
  out += kDigits[c >> 4];
  out += kDigits[c & 15];
}

// The first c in [begin, end) of text, or npos.
size_t findIn(const std::string& text, char c, size_t begin, size_t end) {
  const auto at = std::find(text.begin() + static_cast<std::ptrdiff_t>(begin),
                            text.begin() + static_cast<std::ptrdiff_t>(end), c);
  return at == text.begin() + static_cast<std::ptrdiff_t>(end)
             ? npos
             : static_cast<size_t>(at - text.begin());
}

// Copies [begin, end) of text into a buffer of capacity bytes, cut so that
// the NUL still fits.
void copyCut(char* buffer, size_t capacity, const std::string& text, size_t begin, size_t end) {
  const size_t len = std::min(end - begin, capacity - 1);
  std::memcpy(buffer, text.data() + begin, len);
  buffer[len] = '\0';
}

// A value that lands inside a computed field becomes exactly one number, so
// that data cannot add operators or parentheses to the expression: its
// leading number, as the evaluator would read it, written back in a form
// that reads as the same double. Text that does not begin with a number
// gives nothing, which the evaluator counts as 0, as it would the text.
std::string asOperand(const char* value) {
  if (!value) return {};
  const char* p = value;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  const char* q = p + (*p == '+' || *p == '-' ? 1 : 0);
  const bool number = std::isdigit(static_cast<unsigned char>(q[0])) ||
                      (q[0] == '.' && std::isdigit(static_cast<unsigned char>(q[1])));
  if (!number) return {};
  double v = parseNumber(p);
  if (std::isnan(v)) return {};
  if (std::isinf(v)) v = v > 0 ? DBL_MAX : -DBL_MAX;
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", v);
  return fixDecimalPoint(buffer);
}

// The integer at the start of text as atoi reads it, held far inside the
// 64-bit range so that no digit run can overflow.
int64_t readIndex(const char* text) {
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  const bool negative = *text == '-';
  if (*text == '+' || *text == '-') ++text;
  int64_t n = 0;
  for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
    if (n < (int64_t{1} << 40)) n = n * 10 + (*text - '0');
  }
  return negative ? -n : n;
}

}  // namespace

// FieldTemplate - construction

FieldTemplate::FieldTemplate(const char* text, uint32_t mode) { reset(text, mode); }

void FieldTemplate::reset(const char* text, uint32_t mode) {
  src_ = text ? text : "";
  cur_ = 0;
  out_.clear();
  outOrigin_.clear();
  joined_.clear();
  nextBrace_.reset();
  nextAmpersand_.reset();
  nextClose_.reset();
  mode_ = mode;
  // In a script URL the values stand inside the script's strings. URL
  // escaping would leave the quotes to HTML escaping, which the browser
  // undoes before it runs the script.
  if ((mode_ & kEscapeUrl) && isScriptUrl(src_)) {
    mode_ = (mode_ & ~(kEscapeHtml | kEscapeUrl)) | kEscapeHtml | kEscapeJs;
  }
  stripMarkup_ = (mode_ & (kEscapeHtml | kEscapeUrl | kEscapeJs)) ? 1 : 0;
  fieldStart_ = fieldEnd_ = 0;
  haveField_ = false;
  scan_ = 0;
  format_[0] = '\0';
  name_[0] = '\0';
  computed_ = false;
}

// FieldTemplate - scanning

const char* FieldTemplate::text() const {
  if (cur_ >= src_.size()) return out_.c_str();
  joined_ = out_;
  joined_.append(src_, cur_);
  return joined_.c_str();
}

bool FieldTemplate::findOpener(size_t from, size_t& opener, bool& brace) {
  const size_t b = nextBrace_.find(src_, from);
  if (mode_ & kAmpersandFields) {
    // An ampersand opens a field when another follows with no brace
    // between them; only one that comes before the brace matters.
    size_t a = nextAmpersand_.find(src_, from);
    while (a != npos && a < b) {
      const size_t next = nextAmpersand_.find(src_, a + 1);
      if (next == npos) break;
      if (b == npos || b > next) {
        opener = a;
        brace = false;
        return true;
      }
      a = next;
    }
  }
  if (b == npos) return false;
  opener = b;
  brace = true;
  return true;
}

const char* FieldTemplate::nextField() {
  haveField_ = false;
  for (;;) {
    size_t opener = 0;
    bool brace = true;
    if (scan_ < 0 || !findOpener(static_cast<size_t>(scan_), opener, brace) ||
        opener + 1 >= src_.size()) {
      computed_ = false;
      scan_ = -1;
      return nullptr;
    }
    if (computed_) {
      const size_t close = nextClose_.find(src_, static_cast<size_t>(scan_));
      if (close == npos || opener > close) computed_ = false;
    }
    if (brace) {
      size_t j = opener + 1;
      while (j < src_.size() && isBlank(src_[j])) ++j;
      if (j < src_.size() && src_[j] == '=') {
        // "{ =" becomes "{= " so that the evaluation finds the field.
        std::swap(src_[opener + 1], src_[j]);
        computed_ = true;
        scan_ = static_cast<int64_t>(opener + 1);
        continue;
      }
    }
    const size_t close = brace ? nextClose_.find(src_, opener + 1)
                               : nextAmpersand_.find(src_, opener + 1);
    if (close == npos) {
      scan_ = -1;
      return nullptr;
    }
    const size_t bar = findIn(src_, '|', opener + 1, close);
    copyCut(name_, kBufferSize, src_, opener + 1, bar == npos ? close : bar);
    char* format = format_;
    size_t room = kBufferSize;
    if (computed_) {
      *format++ = ValueFormatter::kComputedMarker;
      --room;
    }
    if (bar == npos) {
      *format = '\0';
    } else {
      copyCut(format, room, src_, bar + 1, close);
    }
    fieldStart_ = opener;
    fieldEnd_ = close;
    haveField_ = true;
    scan_ = close + 1 >= src_.size() ? -1 : static_cast<int64_t>(close + 1);
    if (format_[0] == '\0' && applyKeyword()) {
      replaceField(nullptr);
      continue;
    }
    return name_;
  }
}

bool FieldTemplate::applyKeyword() {
  const std::string_view name = name_;
  if (name == "escape_html") {
    mode_ |= kEscapeHtml;
  } else if (name == "noescape_html") {
    mode_ &= ~(kEscapeHtml | kEscapeJs);
  } else if (name == "escape_url") {
    mode_ |= kEscapeUrl;
  } else if (name == "noescape_url") {
    mode_ &= ~kEscapeUrl;
  } else if (name == "escape_js") {
    mode_ |= kEscapeJs;
  } else if (name == "noescape_js") {
    mode_ &= ~kEscapeJs;
  } else if (name == "escape_gfml") {
    stripMarkup_ = 0;
  } else if (name == "noescape_gfml") {
    stripMarkup_ = 1;
  } else {
    return false;
  }
  return true;
}

// FieldTemplate - replacing

std::string FieldTemplate::escaped(const char* value) const {
  std::string s = value ? value : "";
  if (stripMarkup_ && s.find("<*") != npos) s = stripMarkup(s);
  const bool html = (mode_ & (kEscapeHtml | kEscapeUrl)) != 0;
  if (mode_ & kEscapeUrl) {
    std::string out;
    for (const char c : s) {
      if (c != '\0' && std::strchr(" %?&+=#", c)) {
        appendHex(out, "%", static_cast<unsigned char>(c));
      } else {
        out += c;
      }
    }
    s.swap(out);
  }
  if (mode_ & kEscapeJs) {
    std::string out;
    for (const char c : s) {
      if (c == '\'' || c == '"' || c == '\\') {
        out += '\\';
        out += c;
      } else if (c == '\n') {
        out += "\\n";
      } else if (html && (c == '&' || c == '%')) {
        // A script inside an HTML attribute or a URL is first decoded from
        // character references and percent escapes: written as JavaScript
        // escapes, these two cannot turn into a quote on the way.
        appendHex(out, "\\x", static_cast<unsigned char>(c));
      } else {
        out += c;
      }
    }
    s.swap(out);
  }
  if (html && (mode_ & kHtmlByWriter) == 0) {
    std::string out;
    for (const char c : s) {
      if (c == '\'') {
        out += "&#39;";
      } else if (c == '"') {
        out += "&#34;";
      } else if (c == '>') {
        out += "&#62;";
      } else {
        out += c;
      }
    }
    s.swap(out);
  }
  return s;
}

void FieldTemplate::commit(size_t end) {
  if (end <= cur_) return;
  out_.append(src_, cur_, end - cur_);
  outOrigin_.append(end - cur_, kTemplate);
  cur_ = end;
}

int32_t FieldTemplate::replaceField(const char* text) {
  if (!haveField_) {
    if (scan_ < 0) return -1;
    return clampToInt32(static_cast<int64_t>(out_.size() + (static_cast<size_t>(scan_) - cur_)));
  }
  haveField_ = false;
  const bool ranToEnd = fieldEnd_ + 1 >= src_.size();
  commit(fieldStart_);
  const size_t before = out_.size();
  if (computed_) {
    out_ += asOperand(text);
  } else if ((mode_ & (kEscapeHtml | kEscapeUrl | kEscapeJs)) == 0 && !stripMarkup_) {
    // Nothing to escape: the value goes in as it is, without a copy.
    out_ += text ? text : "";
  } else {
    out_ += escaped(text);
  }
  outOrigin_.append(out_.size() - before, computed_ ? kOperand : kInserted);
  cur_ = fieldEnd_ + 1;
  // The scan goes on right after the inserted text, which in src_ is right
  // after the field.
  scan_ = ranToEnd ? -1 : static_cast<int64_t>(cur_);
  return ranToEnd ? -1 : clampToInt32(static_cast<int64_t>(out_.size()));
}

// FieldTemplate - computed fields

const char* FieldTemplate::expandComputedFields(ValueFormatter* formatter) {
  haveField_ = false;
  if (!formatter) return text();
  commit(src_.size());
  src_.clear();
  cur_ = 0;
  scan_ = -1;
  // Most texts hold no computed field: they stand as they are.
  if (out_.find("{=") == npos) return out_.c_str();

  // One pass from left to right that copies the text into a new one, each
  // evaluated field replaced by its value.
  const std::string& in = out_;
  const std::string& origin = outOrigin_;
  std::string result;
  std::string resultOrigin;
  result.reserve(in.size());
  resultOrigin.reserve(in.size());
  NextOf nextClose('}');
  NextOf nextInserted(kInserted);
  size_t copied = 0;
  size_t pos = 0;
  for (;;) {
    const size_t open = in.find("{=", pos);
    if (open == npos) break;
    const size_t close = nextClose.find(in, open + 2);
    if (close == npos) break;
    // Only fields of the template itself count, and only while every byte
    // of them is the template's or a number that a field put there.
    const bool fromTemplate = origin[open] == kTemplate && origin[open + 1] == kTemplate &&
                              nextInserted.find(origin, open) > close;
    if (!fromTemplate) {
      pos = open + 2;
      continue;
    }
    const size_t bar = findIn(in, '|', open + 2, close);
    const size_t exprEnd = bar == npos ? close : bar;
    double value = 0;
    if (!evaluateExpression(std::string_view(in).substr(open + 2, exprEnd - open - 2), value)) {
      // Refused as a whole: the fields that begin inside it share its end
      // and its nesting, and trying each of them again would cost time in
      // proportion to the square of the text.
      pos = close + 1;
      continue;
    }
    char format[kBufferSize];
    if (bar == npos) {
      format[0] = '\0';
    } else {
      copyCut(format, sizeof format, in, bar + 1, close);
    }
    const std::string text = escaped(formatter->format(format, value));
    result.append(in, copied, open - copied);
    resultOrigin.append(origin, copied, open - copied);
    result += text;
    resultOrigin.append(text.size(), kInserted);
    copied = pos = close + 1;
  }
  result.append(in, copied);
  resultOrigin.append(origin, copied);
  out_.swap(result);
  outOrigin_.swap(resultOrigin);
  return out_.c_str();
}

// Extra fields

bool expandFieldTemplate(const ExtraFieldList* list, FieldTemplate& templ,
                         ValueFormatter* formatter, int32_t dataSet, int32_t item,
                         const char* name) {
  if (!list || !name) return false;
  enum class Row { Item, DataSet };
  struct Prefix {
    std::string_view text;
    Row row;
    bool addDataSet;  // the column is n + data set
  };
  static constexpr Prefix kPrefixes[] = {
      {"field", Row::Item, false},
      {"diField", Row::Item, false},
      {"dsField", Row::DataSet, false},
      {"dsdiField", Row::Item, true},
  };
  const std::string_view full = name;
  for (const Prefix& prefix : kPrefixes) {
    if (full.substr(0, prefix.text.size()) != prefix.text) continue;
    const char* rest = name + prefix.text.size();
    const int64_t n = readIndex(rest);
    if ((n == 0 && rest[0] != '0') || n < 0) return false;
    const int64_t column = n + (prefix.addDataSet ? dataSet : 0);
    if (column < 0 || column >= list->columnCount()) return false;
    const auto c = static_cast<int32_t>(column);
    const int32_t row = prefix.row == Row::DataSet ? dataSet : item;
    if (list->kind(c) == ExtraFieldList::Kind::Texts) {
      templ.replaceField(list->text(c, row));
      return true;
    }
    if (!formatter) return false;
    double value = 0;
    if (!list->number(c, row, value)) return true;
    const char* pattern = templ.fieldBuffer();
    if (pattern[0] == '\0' && formatter->isDateValue(value)) {
      pattern = std::fmod(value, 86400.0) == 0 ? "mmm dd, yyyy" : "mmm dd, yyyy hh:nn:ss";
    }
    templ.replaceField(formatter->format(pattern, value));
    return true;
  }
  return false;
}

}  // namespace zd
