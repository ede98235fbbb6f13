// The library's dynamic symbols are exactly the exported functions of the
// family tables: nothing missing, nothing of the implementation leaking out.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

// Each row shape is defined to keep only the function's name as a string, so the list follows the
// tables by itself. A row of a shape without a definition here would not compile.
const char* const kTableNames[] = {
#define ZD_NAME(name, ...) #name,
#define ZD_PLAIN ZD_NAME
#define ZD_ARRAY_OUT ZD_NAME
#define ZD_BYTES_OUT ZD_NAME
#define ZD_CREATE ZD_NAME
#define ZD_DESTROY ZD_NAME
#define ZD_DELETE ZD_NAME
#define ZD_VCAST ZD_NAME
#define ZD_ICAST ZD_NAME
#define ZD_STATIC ZD_NAME
#define ZD_IRREGULAR ZD_NAME
#include "api/exports.def"
#include "api/irregular.def"
};

// The set drops repeated names, so comparing its size with that of the array finds duplicates.
std::set<std::string> tableNames() { return {std::begin(kTableNames), std::end(kTableNames)}; }

// Defined dynamic symbols of the library file, as nm lists them.
std::set<std::string> librarySymbols() {
  // Stays empty when nm cannot be run. The caller asserts that it is not, or a missing tool would
  // look like a library without exports.
  std::set<std::string> names;
  // The quotes keep a path with spaces together as one argument.
  std::string command = std::string("nm -D --defined-only '") + ZUDORI_LIBRARY_FILE + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return names;
  char line[4096];
  while (fgets(line, sizeof line, pipe)) {
    char address[64], type[8], name[2048];
    // A line holds address, type and name, and one with fewer fields is skipped. Each width is one
    // less than its buffer, leaving room for the final zero.
    if (sscanf(line, "%63s %7s %2047s", address, type, name) != 3) continue;
    std::string symbol = name;
    // Symbols the linker defines in every shared object.
    if (symbol == "_init" || symbol == "_fini" || symbol == "_edata" || symbol == "_end" ||
        symbol == "__bss_start")
      continue;
    // The type letter is not looked at, so exported data counts as a leak just as a function does.
    names.insert(symbol);
  }
  pclose(pipe);
  return names;
}

TEST(ExportSymbols, TheLibraryExportsExactlyTheTableNames) {
  const std::set<std::string> table = tableNames();
  ASSERT_EQ(table.size(), std::size(kTableNames)) << "a name stands twice in the tables";
  const std::set<std::string> symbols = librarySymbols();
  ASSERT_FALSE(symbols.empty()) << "nm listed nothing for " << ZUDORI_LIBRARY_FILE;
  // The two loops check both directions, and each names the symbol at fault, which a plain
  // comparison of the sets would bury in a long listing.
  for (const std::string& name : table) EXPECT_TRUE(symbols.count(name)) << "not exported: " << name;
  for (const std::string& name : symbols) EXPECT_TRUE(table.count(name)) << "exported but in no table: " << name;
}

TEST(ExportSymbols, EveryTableNameResolvesAtRunTime) {
  // RTLD_NOLOAD loads nothing: it returns a handle only if the library is already in the process.
  // The names are thus looked up in the copy the test program itself runs with.
  void* library = dlopen(ZUDORI_LIBRARY_FILE, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(library, nullptr) << dlerror();
  for (const char* name : kTableNames) EXPECT_NE(dlsym(library, name), nullptr) << name;
  // Gives back the reference taken by dlopen; the library stays loaded for the program.
  dlclose(library);
}

}  // namespace
