// Large buffers filled once and read end to end (a long series, its line,
// the drawing recording) are asked to be backed by large pages where the
// system offers them on request: a first touch then costs one fault per two
// megabytes instead of one per page. A hint only; nothing changes where the
// system has no such pages.
#pragma once

#include <cstddef>

namespace zd {

// Advises the whole pages inside [p, p + bytes), before they are first
// written; buffers under a few megabytes are left alone.
void adviseLargePages(void* p, size_t bytes);

}  // namespace zd
