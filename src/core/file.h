// The library's one way of opening files, so that every file it reads or
// writes goes through the same call, and its one way of reading an image
// file whole.
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/value_array.h"

namespace zd {

// Opens path (UTF-8, passed on unchanged) with a C library mode: "wb" for
// every output file, "rb" for files read whole, "r" for text files. Returns
// the handle, owned by the caller, or null when the file cannot be opened
// (a null path or mode included).
[[nodiscard]] FILE* openFile(const char* path, const char* mode);

// The bytes of a regular file, at most limit bytes long when limit is 1 or
// more, in a malloc buffer the caller frees with free(); (0, null) when the
// file cannot be read, is empty or is too long. Anything that is not a
// regular file (a FIFO would block the thread, a device such as /dev/zero
// would never end) is refused before it is opened, and the opened file is
// checked again. Every road that reads an image by file name comes here.
[[nodiscard]] ByteBlock readRegularFile(const char* path, int32_t limit);

// An image named as drawing surfaces name them, for a reader that has no
// surface to ask: after "@/" the named resource (findResource, no file
// limit), otherwise the regular file through readRegularFile. Same ownership
// and failure as readRegularFile.
[[nodiscard]] ByteBlock readNamedBytes(const char* name, int32_t limit);

}  // namespace zd
