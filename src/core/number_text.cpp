#include "core/number_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zd {

namespace {

// The bound of parseNumber's local copy, NUL included.
constexpr size_t kNumberCopyBytes = 1024;

struct Separator {
  char text[16] = ".";
  bool isPoint() const { return std::strcmp(text, ".") == 0; }
};

// Learns the current locale's decimal separator by printing 0.0 and taking
// what stands between the two digits. The locale may change while the process
// runs, so this is done anew at every call.
Separator localeSeparator() {
  char printed[32];
  Separator sep;
  const int n = std::snprintf(printed, sizeof printed, "%.1f", 0.0);
  if (n < 3 || static_cast<size_t>(n) >= sizeof printed) return sep;
  const size_t len = static_cast<size_t>(n) - 2;
  if (len >= sizeof sep.text) return sep;
  std::memcpy(sep.text, printed + 1, len);
  sep.text[len] = '\0';
  return sep;
}

}  // namespace

namespace detail {

char* replaceSeparator(char* text, const char* separator) {
  const size_t sepLen = std::strlen(separator);
  if (sepLen == 0) return text;
  if (sepLen == 1) {
    for (char* p = text; *p; ++p) {
      if (*p == separator[0]) *p = '.';
    }
    return text;
  }
  // A multi-byte separator shrinks to one byte: compact the text as we go.
  char* w = text;
  for (const char* r = text; *r;) {
    if (std::strncmp(r, separator, sepLen) == 0) {
      *w++ = '.';
      r += sepLen;
    } else {
      *w++ = *r++;
    }
  }
  *w = '\0';
  return text;
}

void localiseNumber(char* out, size_t capacity, const char* text, const char* separator) {
  if (capacity == 0) return;
  const size_t sepLen = std::strlen(separator);
  size_t w = 0;
  for (const char* r = text; *r; ++r) {
    const char* piece = *r == '.' ? separator : r;
    const size_t len = *r == '.' ? sepLen : 1;
    if (len >= capacity - w) break;
    std::memcpy(out + w, piece, len);
    w += len;
  }
  out[w] = '\0';
}

}  // namespace detail

char* fixDecimalPoint(char* text) {
  if (!text) return text;
  const Separator sep = localeSeparator();
  if (sep.isPoint()) return text;
  return detail::replaceSeparator(text, sep.text);
}

double parseNumber(const char* text) {
  if (!text) return 0.0;
  const Separator sep = localeSeparator();
  if (sep.isPoint() || !std::strchr(text, '.')) return std::atof(text);
  char copy[kNumberCopyBytes];
  detail::localiseNumber(copy, sizeof copy, text, sep.text);
  return std::atof(copy);
}

}  // namespace zd
