// Label templates: ordinary text with fields such as "{value}",
// "{value|mm/dd/yyyy}", computed fields "{={value}*100|1}" and, when asked
// for, the older "&value&" form. A FieldTemplate knows no field names: the
// caller finds the fields one after the other, says what each one stands for
// and leaves alone the ones it does not know, which then stay as written:
//
//   FieldTemplate t(text, mode);
//   while (const char* name = t.nextField())
//     if (known(name)) t.replaceField(formatter.format(t.fieldBuffer(), v));
//   use(t.expandComputedFields(&formatter));
//
// Substituted values are escaped for the output they land in (mode bits
// below); inserted text is never scanned for fields again, and a value that
// lands inside a computed field is inserted as one number, so that data can
// neither add fields nor change an expression.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zd {

class ExtraFieldList;
class ValueFormatter;

class FieldTemplate {
 public:
  // Mode bits.
  static constexpr uint32_t kEscapeHtml = 1;
  static constexpr uint32_t kEscapeUrl = 2;  // followed by HTML escaping
  static constexpr uint32_t kAmpersandFields = 4;
  static constexpr uint32_t kEscapeJs = 8;
  // The text becomes one attribute value that its writer escapes for HTML
  // as a whole (the image maps): bits 1 and 2 leave the HTML escaping of
  // values to it and keep the rest of what they do.
  static constexpr uint32_t kHtmlByWriter = 16;
  // Names and formats are cut to fit these buffers, NUL included.
  static constexpr size_t kBufferSize = 256;

  // A null text counts as empty. A URL template (kEscapeUrl) whose text
  // begins, after leading blanks, with "javascript:" in any case gets its
  // values escaped for a JavaScript string and then for HTML instead.
  FieldTemplate(const char* text, uint32_t mode);
  void reset(const char* text, uint32_t mode);

  // The name of the next field, or null when no field is left. Escape
  // keywords ("{escape_html}" and the like) are applied and removed on the
  // way. The name lives in this object until the next call.
  const char* nextField();
  // The current field's format: empty when it has none; inside a computed
  // field it begins with ValueFormatter::kComputedMarker. Hand it to
  // ValueFormatter::format unchanged.
  [[nodiscard]] const char* fieldBuffer() const { return format_; }
  // Replaces the current field by text (null counts as empty), escaped by the
  // current mode. Returns where the scan goes on (-1: text exhausted).
  // Without a current field nothing changes.
  int32_t replaceField(const char* text);
  // Evaluates every computed field with formatter and returns the finished
  // text, valid until this object changes; the scan is over then. A field
  // whose expression is refused (nested too deep) stays as written, with the
  // fields it holds. With a null formatter the text is returned as it stands.
  const char* expandComputedFields(ValueFormatter* formatter);

  // The text as rewritten so far (valid until this object changes), and the
  // current escaping bits.
  [[nodiscard]] const char* text() const;
  [[nodiscard]] uint32_t mode() const { return mode_; }
  [[nodiscard]] bool insideComputedField() const { return computed_; }

 private:
  // Where each byte of the text came from: the template, a value inserted as
  // text, or a value inserted into a computed field as a number.
  enum Origin : char { kTemplate = 0, kInserted = 1, kOperand = 2 };

  // The first place of one character at or after a position. The scan asks
  // at positions that do not go back, so each answer serves until the scan
  // passes it and a text is searched once however many fields it holds.
  class NextOf {
   public:
    explicit NextOf(char c) : c_(c) {}
    void reset() { known_ = false; }
    size_t find(const std::string& s, size_t from) {
      if (!known_ || from < from_ || (at_ != std::string::npos && at_ < from)) {
        at_ = s.find(c_, from);
        from_ = from;
        known_ = true;
      }
      return at_;
    }

   private:
    char c_;
    bool known_ = false;
    size_t from_ = 0;
    size_t at_ = 0;
  };

  bool findOpener(size_t from, size_t& opener, bool& brace);
  bool applyKeyword();
  std::string escaped(const char* value) const;
  // Moves the template's bytes up to end (a position in src_) to out_.
  void commit(size_t end);

  // The text in two parts: out_ holds what the scan has passed, rewritten,
  // and src_ from cur_ on what it has still to read, as the template wrote
  // it. A replacement appends to out_ rather than splicing into one string,
  // so that a text costs time in proportion to its length however many
  // fields it holds. Positions below (fields, scan) are in src_.
  std::string out_;
  std::string outOrigin_;  // one Origin per byte of out_
  std::string src_;
  size_t cur_ = 0;
  mutable std::string joined_;  // text() while the scan is under way
  NextOf nextBrace_{'{'};
  NextOf nextAmpersand_{'&'};
  NextOf nextClose_{'}'};
  uint32_t mode_ = 0;
  uint32_t stripMarkup_ = 0;
  size_t fieldStart_ = 0;
  size_t fieldEnd_ = 0;  // the closing character
  bool haveField_ = false;
  int64_t scan_ = 0;  // -1: exhausted
  char format_[kBufferSize] = {};
  char name_[kBufferSize] = {};
  bool computed_ = false;
};

// Resolves name as an extra field of list ("field<n>" and "diField<n>": column
// n at the item, "dsField<n>": column n at the data set, "dsdiField<n>":
// column n + data set at the item) and replaces the current field of
// templ. False when name is not an extra field of this list. A numeric entry
// outside its column is handled but leaves the field as written; numbers need
// a formatter (null: not handled).
bool expandFieldTemplate(const ExtraFieldList* list, FieldTemplate& templ,
                         ValueFormatter* formatter, int32_t dataSet, int32_t item,
                         const char* name);

}  // namespace zd
