// ThreeDScene::visibleOutline: the boundary of the connected front-facing
// part of a list of faces. The ring grows by splicing each neighbouring face
// into the place of the edge the two share; a linked list makes each splice
// cost the face's size, so the whole walk is linear in the edges.
#include <iterator>
#include <list>
#include <unordered_set>

#include "threed/three_d_face.h"
#include "threed/three_d_scene.h"

namespace zd {

std::vector<ThreeDEdge*> ThreeDScene::visibleOutline(const std::vector<ThreeDFace*>& faces) const {
  std::unordered_set<ThreeDFace*> open;
  ThreeDFace* first = nullptr;
  for (ThreeDFace* f : faces) {
    if (f->getNormal()[2] <= 0.001) continue;
    open.insert(f);
    if (!first) first = f;
  }
  if (!first) return {};
  std::list<ThreeDEdge*> ring(first->edges.begin(), first->edges.end());
  open.erase(first);

  for (auto it = ring.begin(); it != ring.end() && !open.empty();) {
    ThreeDEdge* e = *it;
    ThreeDFace* f = nullptr;
    if (e->face1 && e->face2) {
      if (open.count(e->face1))
        f = e->face1;
      else if (open.count(e->face2))
        f = e->face2;
    }
    if (!f) {
      ++it;
      continue;
    }
    open.erase(f);
    const size_t n = f->edges.size();
    size_t j = 0;
    while (j < n && f->edges[j] != e) ++j;
    if (j == n) {
      ++it;
      continue;
    }
    // The face's other edges, from the one after e round to the one before.
    auto at = ring.erase(it);
    auto firstInserted = at;
    bool any = false;
    for (size_t k = 1; k < n; ++k) {
      auto pos = ring.insert(at, f->edges[(j + k) % n]);
      if (!any) firstInserted = pos;
      any = true;
    }
    it = any ? firstInserted : at;
  }

  std::vector<ThreeDEdge*> r(ring.begin(), ring.end());
  const size_t size = r.size();
  if (size < 3) return {};

  // Cancel back-and-forth pairs: an edge walked out and straight back.
  std::vector<bool> cleared(size, false);
  size_t count = size;
  size_t p = size - 1;
  for (size_t k = 0; k < size; ++k) {
    if (cleared[k]) break;
    if (k != p && !cleared[p] && r[k] == r[p]) {
      cleared[k] = cleared[p] = true;
      count -= 2;
      bool found = false;
      size_t q = p;
      for (size_t step = 0; step < size; ++step) {
        q = q == 0 ? size - 1 : q - 1;
        if (!cleared[q]) {
          found = true;
          break;
        }
      }
      if (!found) break;
      p = q;
    } else {
      p = k;
    }
  }
  if (count <= 2) return {};
  std::vector<ThreeDEdge*> out;
  out.reserve(count);
  for (size_t k = 0; k < size; ++k)
    if (!cleared[k]) out.push_back(r[k]);
  return out;
}

}  // namespace zd
