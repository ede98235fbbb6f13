// Output options: the short named settings a caller attaches to a drawing
// surface before an output ("compress", "dpi=300", "bitmap" ...), read by the
// writers while they write.
//
// OutputOptions is the set one recording holds. It knows nothing of where a
// lookup should go: the recording answers a lookup from its parent when it has
// one, else from its option source, else from its own set, and only that last
// step reaches getOutputOption here. The number and positive readers are
// static so that the recording can apply them to whatever value text the chain
// found.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace zd {

class OutputOptions {
 public:
  // Parses an option text into the set. A text starting with '-' removes the
  // options it names, one starting with '+' adds or replaces them; any other
  // text, the empty and the null text included, first empties the set and
  // then fills it. Items are separated by ';', each a name optionally
  // followed by '=' and a value; names and values lose surrounding spaces and
  // tabs and are lower-cased byte by byte. Items without a name are skipped.
  void setOutputOptions(const char* text);

  // The value of the option in this set (the empty text for an option given
  // without value), or null when it is absent or the name is null or empty.
  // The name is compared as given: callers pass lower-case names. The pointer
  // stays valid until the set next changes.
  [[nodiscard]] const char* getOutputOption(const char* name) const;

  // A value text read as a number: the default for a null or empty text,
  // otherwise the number the text begins with ('.' decimal point, 0 when it
  // does not begin with one).
  [[nodiscard]] static double number(const char* value, double defaultValue);
  // As number(), except that a result of 0 or less gives the default.
  [[nodiscard]] static double positive(const char* value, double defaultValue);

  // Empties the set, as an output does once it has written.
  void clear() { options_.clear(); }
  [[nodiscard]] bool empty() const { return options_.empty(); }
  [[nodiscard]] size_t size() const { return options_.size(); }

 private:
  std::map<std::string, std::string> options_;
};

}  // namespace zd
