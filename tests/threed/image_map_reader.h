// An image-map handler over a map text, deleted with its owner: the dynamic
// areas of the surface chart and the contour layer are read back through it.
#pragma once

#include <memory>
#include <string>

#include "interact/image_map_handler.h"

namespace zd::test {

struct HandlerDelete {
  void operator()(ImageMapHandler* h) const { h->destroy(); }
};
using HandlerPtr = std::unique_ptr<ImageMapHandler, HandlerDelete>;

inline HandlerPtr readImageMap(const std::string& map) {
  return HandlerPtr(ImageMapHandlerImpl::create(map.c_str()));
}

}  // namespace zd::test
