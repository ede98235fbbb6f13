// The pyramid chart's image map: one polygon per layer traced around the
// part of it that faces the viewer, plus the boxes of its side labels.
#include <cmath>
#include <cstring>

#include "chart/field_template.h"
#include "chart/image_map_area.h"
#include "charts/pyramid_chart_impl.h"
#include "core/int_clamp.h"
#include "threed/three_d_face.h"

namespace zd {

namespace {

// Traces each valid layer's visible side as a polygon in pixels and writes it, then its side
// labels, to the image map stream. It reads what the last buildSolid left (scene, reference layer,
// caps, up vector), so it gives null until a build has succeeded. Templates are merged into one
// link first; their fields are expanded per layer through expandPyramidFields as each area is
// written.
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);
constexpr const char* kDefaultQuery =
    "index={index}&label={label}&value={value}&percent={percent}";

}  // namespace

const char* PyramidChartImpl::getChartImageMap(const char* url, const char* queryFormat,
                                               const char* extraAttr, int32_t offsetX,
                                               int32_t offsetY) {
  // A failed build leaves scene_ null, and up_ is set whenever scene_ is, so this test also covers
  // the use of up_ below.
  if (layers_.empty() || !scene_ || total_ == 0) return nullptr;
  if (url && std::strcmp(url, "{disable}") == 0) return nullptr;
  const std::string query = applyDefaultTemplate(queryFormat, kDefaultQuery);
  const std::string link = mergeUrlQuery(url, query.c_str());
  // Starts the stream over, so that areas of an earlier call do not come out again.
  imageMapStream().rewind();

  int32_t lastValid = -1;
  for (int32_t i = 0; i < layerCount(); ++i)
    if (layerAt(i).isValid()) lastValid = i;
  const int32_t expected = facetCount();
  // Nearest layer first, the reverse of paintSolid's order, because in an HTML map the first area
  // that holds the point wins. With 3 layers seen from above, i runs 2, 1, 0.
  const bool frontFirst = up_->z >= 0;
  for (int32_t k = 0; k < layerCount(); ++k) {
    const int32_t i = frontFirst ? layerCount() - 1 - k : k;
    PyramidLayerImpl& layer = layerAt(i);
    if (!layer.isValid()) continue;
    const bool withBottom = i == reference_ && layer.bottomCap;
    const bool withTop = layer.topCap && i == lastValid;
    const auto half = static_cast<size_t>(expected);
    const std::span<ThreeDFace* const> faces = layer.faces();
    // A layer split at the funnel's tube holds two bands in a row: with 4 sides, faces 0 to 3 are
    // the lower band and 4 to 7 the upper.
    if (faces.size() == 2 * half) {
      std::vector<ThreeDFace*> lower(faces.begin(), faces.begin() + static_cast<ptrdiff_t>(half));
      std::vector<ThreeDFace*> upper(faces.begin() + static_cast<ptrdiff_t>(half), faces.end());
      if (withBottom) lower.push_back(layer.bottomCap);
      if (withTop) upper.push_back(layer.topCap);
      writeLayerArea(lower, offsetX, offsetY, link, extraAttr, i);
      writeLayerArea(upper, offsetX, offsetY, link, extraAttr, i);
    } else {
      std::vector<ThreeDFace*> all(faces.begin(), faces.end());
      if (withBottom) all.push_back(layer.bottomCap);
      if (withTop) all.push_back(layer.topCap);
      writeLayerArea(all, offsetX, offsetY, link, extraAttr, i);
    }
    for (const int32_t kind : {kLeftLabel, kRightLabel}) {
      TextBoxTemplate* box = layer.labelBoxToShow(kind);
      if (!box) continue;
      const char* t = box->getText();
      // A label in kNoColor is not painted either (see hasText), so it gets no area.
      if (!t || !*t || box->getFontColor() == kNoColor) continue;
      int32_t coords[8];
      const int32_t count = box->getOutline(coords);
      if (count < 0 || count > 8) continue;
      writeImageMapPolygon(imageMapStream(), count, coords, offsetX, offsetY, link.c_str(),
                           extraAttr, [&](const char* text, uint32_t mode) {
                             return expandPyramidFields(i, text, mode);
                           });
    }
  }
  return imageMapStream().text();
}

void PyramidChartImpl::writeLayerArea(const std::vector<ThreeDFace*>& faces, int32_t offsetX,
                                      int32_t offsetY, const std::string& link,
                                      const char* extraAttr, int32_t index) {
  const std::vector<ThreeDEdge*> ring = scene_->visibleOutline(faces);
  if (ring.empty()) return;
  std::vector<int32_t> coords;
  coords.reserve(ring.size() * 2);
  for (size_t k = 0; k < ring.size(); ++k) {
    // Adding the size before subtracting keeps the unsigned index from wrapping: edge 0 pairs with
    // the last one. A ring of 4 edges gives 8 numbers.
    const ThreeDEdge* prev = ring[(k + ring.size() - 1) % ring.size()];
    const ThreeDPoint* corner = sharedPoint(ring[k], prev);
    if (!corner) corner = ring[k]->a;
    coords.push_back(roundToInt32(scene_->toPixelX(corner->x)));
    coords.push_back(roundToInt32(scene_->toPixelY(corner->y)));
  }
  writeImageMapPolygon(imageMapStream(), static_cast<int32_t>(coords.size()), coords.data(),
                       offsetX, offsetY, link.c_str(), extraAttr,
                       [&](const char* text, uint32_t mode) {
                         return expandPyramidFields(index, text, mode);
                       });
}

}  // namespace zd
