// Sets LC_NUMERIC for one test and puts the C locale back afterwards; used
// by the tests that prove number text does not depend on the process locale.
#pragma once

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace zd::test {

class NumericLocale {
 public:
  NumericLocale() = default;
  ~NumericLocale() { std::setlocale(LC_NUMERIC, "C"); }
  NumericLocale(const NumericLocale&) = delete;
  NumericLocale& operator=(const NumericLocale&) = delete;

  // Tries locales whose decimal separator is ','; true when one is installed
  // or could be compiled from the system's locale sources.
  bool useCommaLocale() { return tryInstalled() || (compileGermanLocale() && tryInstalled()); }

 private:
  // Compiles de_DE.UTF-8 into the test output folder (once) and points the C
  // library there, for machines that have locale sources but no compiled ones.
  static bool compileGermanLocale() {
    static const bool compiled = [] {
      const std::string dir = std::string(ZUDORI_TEST_OUTPUT) + "/locales";
      const std::string command = "mkdir -p '" + dir + "' && localedef -i de_DE -f UTF-8 '" + dir +
                                  "/de_DE.UTF-8' >/dev/null 2>&1";
      if (std::system(command.c_str()) != 0) return false;
      return setenv("LOCPATH", dir.c_str(), 1) == 0;
    }();
    return compiled;
  }

  static bool tryInstalled() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8",
                             "fr_FR", "nl_NL.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8", "ru_RU.UTF-8"}) {
      if (std::setlocale(LC_NUMERIC, name)) {
        char printed[16];
        std::snprintf(printed, sizeof printed, "%.1f", 0.5);
        if (std::string(printed) == "0,5") return true;
      }
    }
    std::setlocale(LC_NUMERIC, "C");
    return false;
  }
};

}  // namespace zd::test
