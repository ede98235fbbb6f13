/*
 * Copies the library's results into strings of their own and, by plain text search, replaces ids
 * that would make equal charts compare unequal. Script text from chartOutput goes through
 * withSymbolsNumbered as a separate step.
 */
#include "out_of_memory/chart_output.h"

#include <cstring>
#include <map>

namespace zdtest {

std::string chartOutput(CBaseChart* chart, int format) {
  const char* data = nullptr;
  int length = 0;
  if (!CBaseChart_makeChart2(chart, format, &data, &length)) return "(failed)";
  // The length is passed because image bytes can contain zeros.
  return std::string(data, static_cast<size_t>(length));
}

std::string chartImageMap(CBaseChart* chart) {
  const char* map = CBaseChart_getHTMLImageMap(chart, "x.html", "", "", 0, 0);
  std::string text = map ? map : "(none)";
  static const std::string kKey = "dynamic=\"";
  // Searching on from at + 1 stays valid after a replacement, which changes only text behind the
  // key.
  for (size_t at = text.find(kKey); at != std::string::npos; at = text.find(kKey, at + 1)) {
    const size_t from = at + kKey.size();
    const size_t to = text.find('"', from);
    if (to != std::string::npos) text.replace(from, to - from, "#");
  }
  return text;
}

std::string withSymbolsNumbered(const std::string& script) {
  static const char* const kNamed[] = {"DefineSymbol(", "EndDefineSymbol(", "MergeWithScaling(",
                                       "MergeWithRotation(", "MergeBitMap("};
  std::map<std::string, int> numbers;
  std::string out;
  size_t line = 0;
  while (line < script.size()) {
    size_t end = script.find('\n', line);
    if (end == std::string::npos) end = script.size();
    std::string text = script.substr(line, end - line);
    for (const char* name : kNamed) {
      const size_t n = std::strlen(name);
      if (text.compare(0, n, name) != 0) continue;
      const size_t stop = text.find_first_of(",)", n);
      const std::string id = text.substr(n, stop - n);
      // emplace keeps the number of an id already seen, so ids 57, 12, 57 become #0, #1, #0.
      const auto found = numbers.emplace(id, static_cast<int>(numbers.size()));
      text.replace(n, stop - n, "#" + std::to_string(found.first->second));
    }
    out += text;
    // A last line without a newline gains one.
    out += '\n';
    line = end + 1;
  }
  return out;
}

}  // namespace zdtest
