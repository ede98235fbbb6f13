// Room for one more element before an owning push: a container that holds
// raw owning pointers first makes room (which may throw), so that the push
// itself cannot fail and the object pushed always has its owner. The room
// grows geometrically, as push_back's own would.
#pragma once

#include <algorithm>
#include <cstddef>

namespace zd {

template <class Vector>
void reserveOneMore(Vector& v) {
  if (v.size() < v.capacity()) return;
  v.reserve(std::max<std::size_t>(8, v.capacity() * 2));
}

}  // namespace zd
