// SVG element ids ("b" and a serial number of the process) taken out of a
// document, so that the documents of two drawings compare: "'b12'" and
// "#b12" keep their "b" and lose the digits.
#pragma once

#include <string>

namespace zd::test {

inline std::string withoutSvgIds(const std::string& svg) {
  std::string out;
  for (size_t k = 0; k < svg.size(); ++k) {
    out += svg[k];
    if ((svg[k] == '\'' || svg[k] == '#') && k + 1 < svg.size() && svg[k + 1] == 'b') {
      out += 'b';
      for (k += 2; k < svg.size() && svg[k] >= '0' && svg[k] <= '9'; ++k) {
      }
      --k;
    }
  }
  return out;
}

}  // namespace zd::test
