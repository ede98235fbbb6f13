#include "draw/output_options.h"

#include <cctype>
#include <cstring>
#include <string_view>

#include "core/number_text.h"

namespace zd {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The piece without surrounding spaces and tabs, lower-cased per byte with
// the C library's mapping.
std::string normalised(std::string_view piece) {
  size_t first = 0;
  size_t last = piece.size();
  while (first < last && isBlank(piece[first])) ++first;
  while (last > first && isBlank(piece[last - 1])) --last;
  std::string out(piece.substr(first, last - first));
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

void OutputOptions::setOutputOptions(const char* text) {
  enum class Mode { kReplace, kAdd, kRemove };
  Mode mode = Mode::kReplace;
  if (text && text[0] == '-') {
    mode = Mode::kRemove;
    ++text;
  } else if (text && text[0] == '+') {
    mode = Mode::kAdd;
    ++text;
  } else {
    options_.clear();
    if (!text) return;
  }

  std::string_view rest(text);
  while (!rest.empty()) {
    const size_t semicolon = rest.find(';');
    const std::string_view item = rest.substr(0, semicolon);
    rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);

    const size_t equals = item.find('=');
    std::string name = normalised(item.substr(0, equals));
    // A blank item, or one whose first non-blank character is '=', has no
    // name; a name is never blank after trimming, so this covers both.
    if (name.empty()) continue;

    if (mode == Mode::kRemove) {
      options_.erase(name);
      continue;
    }
    std::string value =
        equals == std::string_view::npos ? std::string() : normalised(item.substr(equals + 1));
    options_.insert_or_assign(std::move(name), std::move(value));
  }
}

const char* OutputOptions::getOutputOption(const char* name) const {
  if (!name || !*name) return nullptr;
  const auto found = options_.find(std::string(name));
  return found == options_.end() ? nullptr : found->second.c_str();
}

double OutputOptions::number(const char* value, double defaultValue) {
  if (!value || !*value) return defaultValue;
  return parseNumber(value);
}

double OutputOptions::positive(const char* value, double defaultValue) {
  const double v = number(value, defaultValue);
  // A NaN read from the text is neither above nor below 0; it is no usable
  // positive number either, so it gives the default too.
  return v > 0 ? v : defaultValue;
}

}  // namespace zd
