#include "chart/json_writer.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "core/number_text.h"
#include "core/utf8.h"
#include "core/value_array.h"

namespace zd {

namespace {

// A typical model fits the first buffer and is written without growing it.
constexpr int32_t kInitialOutputBytes = 65536;
constexpr size_t kInitialScratchUnits = 32;

// "%.20g" needs at most 27 bytes (sign, 20 digits, point, "e-308"); the rest
// leaves room for a locale whose decimal separator is several bytes long.
constexpr size_t kNumberBytes = 64;

void formatNumber(char (&out)[kNumberBytes], double value) {
  if (std::isnan(value) || std::isinf(value) || value == MissingValue) {
    std::memcpy(out, "null", 5);
    return;
  }
  std::snprintf(out, sizeof out, "%.20g", value);
  fixDecimalPoint(out);
}

constexpr char kHexDigits[] = "0123456789abcdef";

}  // namespace

JsonWriter::JsonWriter()
    : out_(kInitialOutputBytes),
      scratch_(new (std::nothrow) wchar_t[kInitialScratchUnits]),
      scratchSize_(scratch_ ? kInitialScratchUnits : 0) {}

JsonWriter::~JsonWriter() = default;

void JsonWriter::separator() {
  if (!first_) out_.put(',');
  first_ = false;
}

void JsonWriter::beginObject() {
  separator();
  out_.put('{');
  first_ = true;
}

void JsonWriter::endObject() {
  out_.put('}');
  first_ = false;
}

void JsonWriter::beginArray() {
  separator();
  out_.put('[');
  first_ = true;
}

void JsonWriter::endArray() {
  out_.put(']');
  first_ = false;
}

void JsonWriter::addKey(const char* name) {
  separator();
  out_.put('"');
  out_.puts(name ? name : "null");
  out_.puts("\":");
  first_ = true;
}

void JsonWriter::addQuotedDouble(double value) {
  separator();
  out_.put('"');
  writeNumber(value);
  out_.puts("\":");
  first_ = true;
}

void JsonWriter::addString(const char* text) {
  separator();
  writeEscaped(text);
}

void JsonWriter::addDouble(double value) {
  separator();
  writeNumber(value);
}

void JsonWriter::addStringMember(const char* name, const char* text) {
  addKey(name);
  addString(text);
}

void JsonWriter::addIntMember(const char* name, int32_t value) {
  addKey(name);
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", static_cast<int>(value));
  out_.puts(digits);
  first_ = false;
}

void JsonWriter::addDoubleMember(const char* name, double value) {
  addKey(name);
  addDouble(value);
}

void JsonWriter::addDoubleArrayMember(const char* name, int32_t count, const double* values) {
  addKey(name);
  out_.put('[');
  for (double v : DoubleArray(count, values)) addDouble(v);
  out_.put(']');
  first_ = false;
}

const char* JsonWriter::finish() {
  const char* text = out_.text();
  return failed_ ? nullptr : text;
}

void JsonWriter::writeNumber(double value) {
  char text[kNumberBytes];
  formatNumber(text, value);
  out_.puts(text);
}

void JsonWriter::writeEscaped(const char* text) {
  if (!text) {
    out_.put('0');
    return;
  }
  // The wide form of a text takes at most one unit per byte, plus the end.
  const size_t needed = std::strlen(text) + 1;
  if (needed > scratchSize_) {
    if (needed > SIZE_MAX / sizeof(wchar_t)) {
      failed_ = true;
      return;
    }
    std::unique_ptr<wchar_t[]> grown(new (std::nothrow) wchar_t[needed]);
    if (!grown) {
      failed_ = true;
      return;
    }
    scratch_ = std::move(grown);
    scratchSize_ = needed;
  }
  toWideString(scratch_.get(), text);

  auto escape16 = [this](uint32_t unit) {
    char e[6] = {'\\',
                 'u',
                 kHexDigits[(unit >> 12) & 0xF],
                 kHexDigits[(unit >> 8) & 0xF],
                 kHexDigits[(unit >> 4) & 0xF],
                 kHexDigits[unit & 0xF]};
    out_.write(e, 6);
  };

  out_.put('"');
  for (const wchar_t* p = scratch_.get(); *p; ++p) {
    uint32_t c = static_cast<uint32_t>(*p);
    if (c == '"' || c == '\\') {
      out_.put('\\');
      out_.put(static_cast<int>(c));
    } else if (c == '\n') {
      out_.puts("\\n");
    } else if (c == '<') {
      // "</script>" or "<!--" inside a model embedded in a page would end or
      // change the script element around it.
      escape16(c);
    } else if (c >= 32 && c <= 127) {
      out_.put(static_cast<int>(c));
    } else if (c <= 0xFFFF) {
      // Surrogates from the UTF-8 decoder arrive here one unit at a time and
      // come out as their pair.
      escape16(c);
    } else {
      // Only the locale's multibyte conversion yields whole characters above
      // the 16-bit range; beyond Unicode stands the replacement character.
      if (c > 0x10FFFF) {
        escape16(0xFFFD);
        continue;
      }
      c -= 0x10000;
      escape16(0xD800 + (c >> 10));
      escape16(0xDC00 + (c & 0x3FF));
    }
  }
  out_.put('"');
}

}  // namespace zd
