// The records of a drawing as its KVG script prints them, one per line:
// the name before the parenthesis and the arguments as texts, in drawing
// order. Lines that are not a record (comments) are left out.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

namespace zd::test {

struct KvgRecord {
  std::string name;
  std::vector<std::string> args;
  [[nodiscard]] int integer(size_t i) const {
    return static_cast<int>(std::strtol(args[i].c_str(), nullptr, 0));
  }
  [[nodiscard]] double num(size_t i) const { return std::strtod(args[i].c_str(), nullptr); }
  // Colours print in hex; the named ones (Chart.Transparent) read as -1.
  [[nodiscard]] long color(size_t i) const {
    return args[i].rfind("0x", 0) == 0 ? std::strtol(args[i].c_str(), nullptr, 16) : -1;
  }
};

inline std::vector<KvgRecord> parseKvgRecords(const std::string& script) {
  std::vector<KvgRecord> records;
  size_t at = 0;
  while (at < script.size()) {
    size_t end = script.find('\n', at);
    if (end == std::string::npos) end = script.size();
    const std::string line = script.substr(at, end - at);
    at = end + 1;
    const size_t open = line.find('(');
    if (open == std::string::npos || line.back() != ')') continue;
    KvgRecord r{line.substr(0, open), {}};
    const std::string inner = line.substr(open + 1, line.size() - open - 2);
    for (size_t p = 0; p <= inner.size();) {
      size_t comma = inner.find(", ", p);
      if (comma == std::string::npos) comma = inner.size();
      r.args.push_back(inner.substr(p, comma - p));
      p = comma + 2;
    }
    records.push_back(r);
  }
  return records;
}

}  // namespace zd::test
