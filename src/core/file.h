// The library's one way of opening files, so that every file it reads or
// writes goes through the same call, and its one way of reading an image
// file whole.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/value_array.h"

namespace zd {

// Opens path (UTF-8, passed on unchanged) with a C library mode: "wb" for
// every output file, "rb" for files read whole, "r" for text files. Returns
// the handle, owned by the caller, or null when the file cannot be opened
// (a null path or mode included).
[[nodiscard]] FILE* openFile(const char* path, const char* mode);

// An output file on its way to its destination. It is written under a
// fresh name in the destination's folder and takes the destination's place
// only once every byte is in it, so that a write that stops part way (a full
// disk, a file-size limit) leaves an older file as it was.
struct OutputFile {
  FILE* handle = nullptr;   // owned; null while no file is open
  std::string temporary;    // the name written under; empty when written in place
  std::string destination;  // the name the finished file is given
};

// Opens an output file for path (UTF-8, passed on unchanged); false, with
// nothing created, when it cannot be opened (a null or empty path, a folder
// that does not exist or takes no new file, an existing file the caller may
// not write, a symbolic link that leads nowhere).
//
// The temporary name is unpredictable and created exclusively, with the
// permissions an ordinary create gives (0666 less the umask), or those of
// the regular file it is to replace. A symbolic link is followed: the file
// it leads to is replaced and the link stays, as writing through the link
// did. An existing destination that is not a regular file (a device such as
// /dev/null) cannot be replaced and holds nothing to keep: it is opened and
// written in place, through openFile.
[[nodiscard]] bool openOutputFile(const char* path, OutputFile& file);

// Ends an output file opened by openOutputFile. With keep, the file is
// flushed and closed and then renamed over its destination; true when all
// of that succeeded. Without keep, or when any step fails, the temporary
// file is removed and the destination is left as it was. The handle is
// closed and the names are cleared in every case.
[[nodiscard]] bool finishOutputFile(OutputFile& file, bool keep);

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
