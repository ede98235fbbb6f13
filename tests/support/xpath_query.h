// What an HTML parser makes of a file: xmllint reads it as HTML and answers
// an XPath expression, so that checks of the pages and maps the library
// writes do not rest on this library's idea of HTML.
#pragma once

#include <cstdio>
#include <string>

namespace zd::test {

// The answer of the expression (double quotes inside it are not allowed),
// without xmllint's closing line feed; "(no xmllint)" when it cannot run.
inline std::string xpathQuery(const std::string& path, const std::string& expression) {
  const std::string command =
      "xmllint --html --nowarning --xpath \"" + expression + "\" '" + path + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "(no xmllint)";
  std::string out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

}  // namespace zd::test
