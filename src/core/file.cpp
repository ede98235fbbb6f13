#include "core/file.h"

namespace zd {

FILE* openFile(const char* path, const char* mode) {
  if (!path || !mode) return nullptr;
  return std::fopen(path, mode);
}

}  // namespace zd
