// The library's one way of opening files, so that every file it reads or
// writes goes through the same call.
#pragma once

#include <cstdio>

namespace zd {

// Opens path (UTF-8, passed on unchanged) with a C library mode: "wb" for
// every output file, "rb" for files read whole, "r" for text files. Returns
// the handle, owned by the caller, or null when the file cannot be opened
// (a null path or mode included).
[[nodiscard]] FILE* openFile(const char* path, const char* mode);

}  // namespace zd
