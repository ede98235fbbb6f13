// One creation date for the PDF documents written while it lives, so that a
// document written twice (to a file and to memory, a second apart) compares
// byte for byte.
#pragma once

#include <stdlib.h>

namespace zd::test {

class FixedPdfDate {
 public:
  FixedPdfDate() { setenv("SOURCE_DATE_EPOCH", "86461", 1); }
  ~FixedPdfDate() { unsetenv("SOURCE_DATE_EPOCH"); }
  FixedPdfDate(const FixedPdfDate&) = delete;
  FixedPdfDate& operator=(const FixedPdfDate&) = delete;
};

}  // namespace zd::test
