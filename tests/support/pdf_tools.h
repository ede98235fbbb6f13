// The independent checks of written PDF files, shared by the device and the
// interface tests: qpdf and ghostscript must accept a file; pdfinfo reports
// on it (its text with runs of blanks made one).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace zd::test {

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The output of a shell command, with its status.
inline std::string runTool(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  const int rc = pclose(p);
  if (status) *status = rc;
  return out;
}

// The text with every run of blanks made one blank.
inline std::string squeezed(const std::string& s) {
  std::string out;
  for (const char c : s) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out.push_back(c);
  }
  return out;
}

// The file passes qpdf's and ghostscript's checks; pdfinfo's report.
inline std::string checkPdfFile(const std::string& path) {
  int status = -1;
  const std::string q = runTool("qpdf --check '" + path + "'", &status);
  EXPECT_EQ(status, 0) << q;
  const std::string g =
      runTool("gs -q -dSAFER -dBATCH -dNOPAUSE -dPDFSTOPONERROR -sDEVICE=nullpage '" + path + "'",
          &status);
  EXPECT_EQ(status, 0) << g;
  EXPECT_EQ(g.find("rror"), std::string::npos) << g;
  return squeezed(runTool("pdfinfo '" + path + "'"));
}

}  // namespace zd::test
