// Fuzz target for label templates: the bytes up to the first NUL are a
// template, the rest a value text (without a NUL, a fixed text with quotes
// and markup). A small caller that knows the fields value, label, x and the
// extra fields field0 to field2 expands the template under each mode and
// with several values, among them NaN, MissingValue, huge, negative and a
// date. Beyond not crashing, the expansion must leave text without fields
// unchanged and, under HTML escaping, add no quote or '>' of its own.
// Built for libFuzzer, or into the replay run, which renames the entry point.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "chart/extra_field_list.h"
#include "chart/field_template.h"
#include "chart/value_formatter.h"
#include "core/chart_time.h"
#include "core/number_text.h"
#include "core/value_array.h"

namespace {

void check(bool ok, const char* what, const std::string& text, uint32_t mode) {
  if (!ok) {
    std::fprintf(stderr, "template promise broken: %s (mode %u) in '%s'\n", what, mode,
                 text.c_str());
    std::abort();
  }
}

size_t countOf(const std::string& s, const char* chars) {
  size_t n = 0;
  for (const char c : s) {
    if (c != '\0' && std::strchr(chars, c)) ++n;
  }
  return n;
}

std::string expand(const std::string& text, uint32_t mode, const std::string& label, double value,
                   const zd::ExtraFieldList& extra, zd::ValueFormatter& formatter, int32_t item) {
  static const double kDate = zd::chartTime(2024, 3, 5, 14, 7, 9) + 0.25;
  zd::FieldTemplate t(text.c_str(), mode);
  while (const char* name = t.nextField()) {
    if (std::strcmp(name, "value") == 0) {
      t.replaceField(formatter.format(t.fieldBuffer(), value));
    } else if (std::strcmp(name, "x") == 0) {
      t.replaceField(formatter.format(t.fieldBuffer(), kDate));
    } else if (std::strcmp(name, "label") == 0) {
      t.replaceField(label.c_str());
    } else {
      (void)zd::expandFieldTemplate(&extra, t, &formatter, item % 3, item, name);
    }
  }
  return t.expandComputedFields(&formatter);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;  // long templates add nothing but time
  const char* bytes = reinterpret_cast<const char*>(data);
  const void* nul = size ? std::memchr(bytes, 0, size) : nullptr;
  const size_t split = nul ? static_cast<size_t>(static_cast<const char*>(nul) - bytes) : size;
  const std::string text(bytes ? bytes : "", split);
  const std::string label = nul ? std::string(bytes + split + 1, size - split - 1)
                                : std::string("a'b\"c>d e&f%<*br*>g{value}{=1+1}");
  // The value text stops at a further NUL, as a C string does.
  const std::string labelText(label.c_str());

  zd::ExtraFieldList extra;
  const char* texts[] = {labelText.c_str(), nullptr, "x>y"};
  extra.addTexts(3, texts);
  const double numbers[] = {1.5, zd::chartTime(2024, 1, 5, 0, 0, 0), zd::MissingValue};
  extra.addNumbers(3, numbers);

  const double values[] = {zd::parseNumber(labelText.c_str()), std::nan(""), zd::MissingValue,
                           1e300, -1234.5, zd::chartTime(2024, 1, 5, 1, 0, 0)};
  const uint32_t modes[] = {0, 1, 2, 4, 8, 6, 9};
  const bool hasBrace = text.find('{') != std::string::npos;
  const bool hasAmpersand = text.find('&') != std::string::npos;
  const bool turnsEscapingOff = text.find("noescape_") != std::string::npos;
  zd::ValueFormatter formatter;
  int32_t item = 0;
  for (const uint32_t mode : modes) {
    for (const double value : values) {
      const std::string out = expand(text, mode, labelText, value, extra, formatter, item++);
      if (!hasBrace && (!(mode & 4) || !hasAmpersand)) {
        check(out == text, "text without fields changed", text, mode);
      }
      if ((mode & 3) && !turnsEscapingOff) {
        check(countOf(out, "'\">") <= countOf(text, "'\">"), "unescaped quote or '>' inserted",
              text, mode);
      }
    }
  }
  return 0;
}
