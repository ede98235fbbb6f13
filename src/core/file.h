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

// An output file on its way to its destination. Where the file at the path
// can be replaced without changing anything but its bytes, the output is
// written under a fresh name in the destination's folder and takes the
// destination's place only once every byte is in it, so that a write that
// stops part way (a full disk, a file-size limit) leaves an older file as it
// was. Everywhere else it is written in place, as fopen("wb") writes it.
struct OutputFile {
  FILE* handle = nullptr;   // owned; null while no file is open
  std::string temporary;    // the name written under; empty when written in place
  std::string destination;  // the name the finished file is given; empty in place
};

// Opens an output file for path (UTF-8, passed on unchanged); false, with
// nothing created or changed, where fopen(path, "wb") fails (a null or empty
// path, a folder that does not exist, an existing file the caller may not
// write, a link the kernel will not follow) or no stream can be had. Running
// out of memory otherwise throws std::bad_alloc, as every allocation does.
//
// The output goes through a temporary file, renamed over the destination
// when finished, when that keeps everything but the bytes: when there is no
// file yet (a symbolic link that leads nowhere included: the file it names
// is made, the link stays), or the file is a regular file, reached directly
// or through symbolic links, with one link, on its folder's mount, in a
// folder where the caller may make files and rename over this one (a sticky
// folder only for root and the file's or the folder's owner), and whose
// owner, group and permissions the temporary file could be given. The
// temporary name is unpredictable and created exclusively, never through a
// link, with the permissions an ordinary create gives (0666 less the umask)
// or those of the file it replaces. When that name cannot be had (a folder
// that takes no new file, a path too long for the name's 22 added bytes) or
// any other of these does not hold (a device, a pipe such as /dev/stdout can
// lead to, a file with several names, another user's file the caller cannot
// give back to its owner), the file is opened in place, through openFile,
// and a write that fails leaves it part written.
[[nodiscard]] bool openOutputFile(const char* path, OutputFile& file);

// Ends an output file opened by openOutputFile. With keep, the file is
// flushed and closed and then renamed over its destination; true when all
// of that succeeded. Without keep, or when any step fails, the temporary
// file is removed and the destination is left as it was (a file written in
// place keeps what reached it). The handle is closed and the names are
// cleared in every case.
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
