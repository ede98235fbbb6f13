// Reading back attribute values of the HTML the library writes, as a
// browser's parser reads them: the character references the image maps
// use (the five named ones and decimal ones) are decoded.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

namespace zd::test {

inline std::string decodeHtml(std::string_view text) {
  static constexpr struct {
    std::string_view name;
    char c;
  } kNamed[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  for (size_t i = 0; i < text.size();) {
    bool done = false;
    if (text[i] == '&') {
      for (const auto& n : kNamed) {
        if (text.substr(i, n.name.size()) == n.name) {
          out += n.c;
          i += n.name.size();
          done = true;
          break;
        }
      }
      const size_t semi = text.find(';', i);
      if (!done && text.substr(i, 2) == "&#" && semi != std::string_view::npos && semi - i < 8) {
        const std::string digits(text.substr(i + 2, semi - i - 2));
        // Only the ASCII characters the image maps write as numbers.
        out += static_cast<char>(std::strtol(digits.c_str(), nullptr, 10));
        i = semi + 1;
        done = true;
      }
    }
    if (!done) out += text[i++];
  }
  return out;
}

}  // namespace zd::test
