// The streaming emitter of the viewer chart model: a JSON text that the
// browser-side viewer reads to zoom, scroll and track a chart.
//
// The writer keeps one flag, set while the next item is the first in its
// object or array (or follows a key), and writes the ',' between items
// itself. It does not check that objects and arrays are balanced; callers
// write them in pairs. Numbers are written locale-independently, with the
// missing-value marker, NaN and the infinities as null. Strings come out as
// plain ASCII with every '<' escaped, so that a model placed inside a script
// element of a page cannot end that element.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/stream.h"

namespace zd {

class JsonWriter {
 public:
  JsonWriter();
  ~JsonWriter();
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;

  void beginObject();
  void endObject();
  void beginArray();
  void endArray();

  // Writes "name": with the name as given, not escaped; a null name is
  // written as null. Keys are the fixed member names of the chart code.
  void addKey(const char* name);
  // A number used as a key: "2.5": (or "null": for a number written as null).
  void addQuotedDouble(double value);
  // A quoted, escaped string; a null text is written as the digit 0.
  void addString(const char* text);
  void addDouble(double value);

  void addStringMember(const char* name, const char* text);
  void addIntMember(const char* name, int32_t value);
  void addDoubleMember(const char* name, double value);
  // "name":[v0,v1,...]; a negative count or null values give an empty array.
  void addDoubleArrayMember(const char* name, int32_t count, const double* values);

  // Ends the text with a NUL (not counted in size()) and returns it. The text
  // lives in the writer until the writer is written to again or destroyed.
  // Returns null when any part of the output was lost (memory ran out), so
  // that a truncated model is never handed out as a whole one.
  [[nodiscard]] const char* finish();

  // Bytes written so far, without the NUL of finish().
  [[nodiscard]] int32_t size() const { return out_.size(); }
  // True once any output was lost.
  [[nodiscard]] bool failed() const { return failed_ || out_.failed(); }

 private:
  void separator();
  void writeNumber(double value);
  void writeEscaped(const char* text);

  bool first_ = true;
  bool failed_ = false;
  qor::ostrstream out_;
  // Reused code-point buffer for the string being escaped; it only grows.
  std::unique_ptr<wchar_t[]> scratch_;
  size_t scratchSize_ = 0;
};

}  // namespace zd
