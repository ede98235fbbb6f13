// Painting the pyramid chart's solid: the faces of every layer in an order
// that hides what lies behind, their outlines traced as joined polylines,
// then each layer's centre label on its face and its side labels beside the
// solid, joined to it by lines and pushed apart so that they never overlap.
#include <algorithm>
#include <cmath>

#include "charts/pyramid_chart_impl.h"
#include "core/int_clamp.h"
#include "draw/draw_area.h"
#include "threed/contour_tracer.h"
#include "threed/three_d_face.h"

namespace zd {

namespace {

// Paints what buildSolid left behind: first the faces, far layers before near ones, then the
// labels over them. Both steps read points and normals in view space, where a positive z faces the
// viewer, and depend on the build's reference layer, label face, split layer and shift vector.
// Hence the fixed order of build, solid, labels. A layer's own settings win over the chart's where
// they are set.
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);
constexpr int32_t kItemColor = static_cast<int32_t>(0xFFFF0007u);
// Gaps from here up count as a layer's own; kUnsetGap lies far below, so small negative gaps stay
// usable.
constexpr int32_t kLowestGap = -9998;

// A pixel position held to the coordinate limit (64-bit sums first).
int32_t pixel(double v) { return clampToRange(v, -kCoordinateLimit, kCoordinateLimit); }
int32_t pixel(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, -kCoordinateLimit, kCoordinateLimit));
}

bool hasText(TextBoxTemplate& box) {
  const char* t = box.getText();
  return t != nullptr && *t != '\0' && box.getFontColor() != kNoColor;
}

}  // namespace

void PyramidChartImpl::drawChart() {
  // A build that fails has already dropped the old scene, so nothing may be painted after it.
  if (!buildSolid()) return;
  paintSolid();
  paintLabels();
}

void PyramidChartImpl::paintSolid() {
  DrawArea* d = getChartDrawArea();
  const bool fromAbove = up_->z >= 0;
  // An opaque solid hides its back faces, so one pass over the front faces is enough. One colour
  // that is not opaque makes all layers go through the back pass first.
  bool opaque = edgeOn_;
  if (!opaque) {
    opaque = true;
    for (const PyramidLayerImpl& layer : layers_)
      if (!d->isOpaqueColor(layer.color)) {
        opaque = false;
        break;
      }
  }
  // The valid layers from the reference up, or from the top down when the
  // solid is seen from below (buildSolid made the reference valid).
  const auto paintLayers = [&](bool backFaces) {
    for (int32_t k = reference_; k < layerCount(); ++k) {
      // From below the order is mirrored within the range: with reference 1 and 5 layers, k = 1 to
      // 4 gives i = 4 to 1.
      const int32_t i = fromAbove ? k : layerCount() - 1 - (k - reference_);
      if (layerAt(i).isValid()) drawPyramidLayer(layerAt(i), fromAbove, backFaces);
    }
  };

  d->beginSuperPixelMode();
  if (!opaque) {
    // The cap seen through the solid is lit by ambient light only.
    int32_t top = layerCount() - 1;
    while (top > reference_ && !layerAt(top).isValid()) --top;
    ThreeDFace* through = fromAbove ? layerAt(reference_).bottomCap : layerAt(top).topCap;
    if (through) through->setLighting(2 * lighting_[0], 0, 0, 0);
    paintLayers(true);
  }
  paintLayers(false);
  d->commitSuperPixels();
}

void PyramidChartImpl::drawPyramidLayer(PyramidLayerImpl& layer, bool fromBottom, bool backFaces) {
  DrawArea* d = getChartDrawArea();
  ThreeDScene* scene = scene_.get();
  // Set before the border colour is looked up, so that a colour given as kItemColor can take this
  // layer's.
  d->setColorTable(&layer.color, 1, kItemColor);
  const int32_t outlineColor = d->getARGBColor(borderColorOf(layer));
  const int32_t ownWidth = layer.style().borderWidth;
  // Only -1 falls back to the chart's width; a layer's own 0 turns its outline off.
  const int32_t outlineWidth = ownWidth != -1 ? ownWidth : borderWidth_;
  const bool outline = outlineColor != kNoColor && outlineWidth > 0;
  ContourTracer tracer;
  const auto wanted = [backFaces](ThreeDFace* f) {
    return backFaces ? f->isBackFacing() : f->isFrontFacing();
  };
  const auto trace = [&] {
    tracer.drawPolylines(d, outlineColor, outlineWidth, false, outlineWidth == 2, 0, 0, 0);
  };
  const auto drawCap = [&](ThreeDFace* cap) {
    if (!cap || !wanted(cap)) return;
    cap->draw(scene, d);
    if (!outline) return;
    tracer.clear();
    cap->addVisibleEdges(&tracer, scene);
    trace();
  };
  // The far cap first, then the parts from far to near, then the near cap, so that later drawing
  // covers what lies behind it.
  drawCap(fromBottom ? layer.bottomCap : layer.topCap);
  const auto faceCount = static_cast<int64_t>(layer.faces().size());
  const int32_t parts = std::max(layer.partCount, 1);
  for (int32_t k = 0; k < parts; ++k) {
    const int32_t p = fromBottom ? k : parts - 1 - k;
    // Cuts the faces into equal runs, one per band: 8 faces in 2 parts give 0 to 4 and 4 to 8,
    // ends excluded. This relies on the build adding the bands one after another with the same
    // number of faces.
    const auto first = static_cast<size_t>(faceCount * p / parts);
    const auto end = static_cast<size_t>(faceCount * (p + 1) / parts);
    for (size_t i = first; i < end; ++i)
      if (wanted(layer.faces()[i])) layer.faces()[i]->draw(scene, d);
    if (!outline) continue;
    // The outline follows the faces of its own part, which would otherwise paint over it, and
    // comes before the next part, which may cover it.
    tracer.clear();
    for (size_t i = first; i < end; ++i)
      if (wanted(layer.faces()[i])) layer.faces()[i]->addVisibleEdges(&tracer, scene);
    trace();
  }
  drawCap(fromBottom ? layer.topCap : layer.bottomCap);
}

// --- labels -------------------------------------------------------------------------

void PyramidChartImpl::paintLabels() {
  DrawArea* d = getChartDrawArea();
  ThreeDScene* scene = scene_.get();
  // The extent is taken over all layers, not per layer, so that the side labels line up in one
  // column on each side.
  double minX = 1.7e300, maxX = -1.7e300;
  for (int32_t i = reference_; i < layerCount(); ++i) {
    PyramidLayerImpl& layer = layerAt(i);
    if (!layer.isValid()) continue;
    for (ThreeDFace* f : layer.faces())
      for (ThreeDEdge* e : f->edges) {
        minX = std::min({minX, e->a->x, e->b->x});
        maxX = std::max({maxX, e->a->x, e->b->x});
      }
  }
  const int32_t n = facets_;
  const int32_t c1 = labelFace_ < 0 ? -1 : labelFace_ % n;
  // The same side in the second band of a split layer: with 4 facets and label face 1, the
  // candidates are faces 1 and 5. Only the band that holds the layer's middle height is marked,
  // and the label goes there.
  const int32_t c2 = n + c1;
  const bool upwards = up_->y >= 0;
  // Start values far outside ordinary positions, so that the first label on a side is not pushed.
  int32_t rightTop = 1073741823, rightBottom = -1073741823;
  int32_t leftTop = 1073741823, leftBottom = -1073741823;
  // The shift leads from the middle of the marked band to the middle of the whole split layer,
  // already turned into view space.
  const double shiftLength2 =
      shift_->x * shift_->x + shift_->y * shift_->y + shift_->z * shift_->z;

  for (int32_t i = reference_; i < layerCount(); ++i) {
    PyramidLayerImpl& layer = layerAt(i);
    if (!layer.isValid()) continue;
    const bool split = i == splitLayer_;
    d->setColorTable(&layer.color, 1, kItemColor);

    // The centre label, on the front-most marked face.
    const auto faces = static_cast<int32_t>(layer.faces().size());
    TextBoxTemplate* center = nullptr;
    if (c1 >= 0 && c1 < faces && (center = layer.labelBoxToShow(kCenterLabel)) != nullptr &&
        hasText(*center)) {
      ThreeDFace* f = nullptr;
      if (layer.faces()[static_cast<size_t>(c1)]->flags & 1u)
        f = layer.faces()[static_cast<size_t>(c1)];
      else if (c2 < faces && (layer.faces()[static_cast<size_t>(c2)]->flags & 1u))
        f = layer.faces()[static_cast<size_t>(c2)];
      if (f) {
        double px = 0, py = 0;
        const size_t corners = f->edges.size();
        for (size_t k = 0; k < corners; ++k) {
          const ThreeDPoint* p = f->vertex(k);
          px += p->x;
          py += p->y;
        }
        px /= static_cast<double>(corners);
        py /= static_cast<double>(corners);
        if (split) {
          // Along the face to the layer's middle height.
          const double* nr = f->getNormal();
          const ThreeDPoint& v = *shift_;
          // w x normal is the shift projected onto the face. Scaling it by the squared length of
          // the shift over that of w gives a move within the face whose part along the shift
          // equals the shift. For normal (0, 0.6, 0.8) and shift (0, 2, 0) the move is (0, 2,
          // -1.5).
          const double w[3] = {nr[1] * v.z - nr[2] * v.y, nr[2] * v.x - nr[0] * v.z,
                               nr[0] * v.y - nr[1] * v.x};
          const double w2 = w[0] * w[0] + w[1] * w[1] + w[2] * w[2];
          // A face square to the shift has w near 0; the tiny factor then leaves the label in
          // place instead of dividing by almost nothing.
          const double s = w2 > 0.000001 ? shiftLength2 / w2 : w2;
          px += s * (w[1] * nr[2] - w[2] * nr[1]);
          py += s * (w[2] * nr[0] - w[0] * nr[2]);
        }
        center->setAnchor(pixel(scene->toPixelX(px)), pixel(scene->toPixelY(py)), 5);
        center->paint(d);
      }
    }

    // The extreme side edges: silhouettes beat edges inside the visible side,
    // and between equal x the higher edge wins.
    ThreeDEdge* leftEdge = nullptr;
    ThreeDEdge* rightEdge = nullptr;
    double leftKey = 0, rightKey = 0;
    for (ThreeDFace* f : layer.faces()) {
      if (!(f->flags & 1u) || f->getNormal()[2] <= 0) continue;
      for (ThreeDEdge* e : f->edges) {
        // Only side edges of a marked band carry the flag, so ring edges are passed over.
        if (!(e->flags & 1u)) continue;
        const double mx = (e->a->x + e->b->x) / 2;
        const double my = (e->a->y + e->b->y) / 2;
        const bool inside = e->face1 && e->face2 && e->face1->getNormal()[2] > 0 &&
                            e->face2->getNormal()[2] > 0;
        // An inside edge loses a quarter of its distance from the axis: at x 0.8 it counts as 0.6,
        // so a silhouette at 0.7 wins. The small share of y only settles ties.
        const double t = my * 0.000001 + (inside ? -0.25 * std::fabs(mx) : 0);
        if (!leftEdge || mx - t < leftKey) {
          leftEdge = e;
          leftKey = mx - t;
        }
        if (!rightEdge || mx + t > rightKey) {
          rightEdge = e;
          rightKey = mx + t;
        }
      }
    }

    const auto sideLabel = [&](int32_t kind, ThreeDEdge* edge, bool right, int32_t& top,
                               int32_t& bottom) {
      if (!edge) return;
      TextBoxTemplate* shown = layer.labelBoxToShow(kind);
      if (!shown || !hasText(*shown)) return;
      TextBoxTemplate& box = *shown;
      double px = (edge->a->x + edge->b->x) / 2;
      double py = (edge->a->y + edge->b->y) / 2;
      if (split) {
        const double de[3] = {edge->b->x - edge->a->x, edge->b->y - edge->a->y,
                              edge->b->z - edge->a->z};
        const double dot = de[0] * shift_->x + de[1] * shift_->y + de[2] * shift_->z;
        if (std::fabs(dot) > 0.000001) {
          // Slides the point along its edge until it has moved by the whole shift in the shift's
          // direction. Edge (-0.5, 1, 0) with shift (0, 0.2, 0) moves it by (-0.1, 0.2). An edge
          // square to the shift cannot get there and is left alone.
          px += de[0] * shiftLength2 / dot;
          py += de[1] * shiftLength2 / dot;
        }
      }
      const int32_t x = pixel(scene->toPixelX(px));
      const int32_t y = pixel(scene->toPixelY(py));
      const LayerStyle& own = layer.style();
      const int64_t g1 = own.pyramidGap >= kLowestGap ? own.pyramidGap : joinGaps_[0];
      const int64_t g2 = own.pyramidMargin >= kLowestGap ? own.pyramidMargin : joinGaps_[1];
      const int64_t g3 = own.labelGap >= kLowestGap ? own.labelGap : joinGaps_[2];
      // With the default gaps and the solid's right end at pixel 200, the line ends at 210 and the
      // label is anchored at 213.
      const int32_t xEnd = right ? pixel(g2 + pixel(scene->toPixelX(maxX)))
                                 : pixel(int64_t{pixel(scene->toPixelX(minX))} - g2);
      const int32_t xLabel = right ? pixel(g3 + xEnd) : pixel(int64_t{xEnd} - g3);
      const int32_t code = right ? 4 : 6;
      // A first placement level with the edge, needed to learn the box's top and bottom before it
      // can be pushed clear.
      box.setAnchor(xLabel, y, code);
      const int32_t labelTop = box.getTopY();
      const int32_t labelBottom = pixel(int64_t{labelTop} + box.getHeight() - 1);
      int64_t dy = 0;
      if (upwards) {
        // Layers climb the screen here, so a label may only move up. If the labels so far reach up
        // to row 100 and this one spans 95 to 108, dy is -8 and it ends at row 100.
        if (int64_t{top} - labelBottom < 0) dy = int64_t{top} - labelBottom;
      } else if (bottom > labelTop) {
        dy = int64_t{bottom} - labelTop;
      }
      const int32_t yLabel = pixel(int64_t{y} + dy);
      box.setAnchor(xLabel, yLabel, code);
      const int32_t newTop = box.getTopY();
      top = std::min(top, newTop);
      bottom = std::max(bottom, pixel(int64_t{newTop} + box.getHeight() - 1));
      const int32_t lineColor = own.joinLineColor != -1 ? own.joinLineColor : joinLineColor_;
      const int32_t lineWidth = own.joinLineWidth >= 0 ? own.joinLineWidth : joinLineWidth_;
      const int32_t xStart = right ? pixel(g1 + x) : pixel(int64_t{x} - g1);
      // The line starts level with the edge and ends at the label's final height, so it slants
      // when the label was pushed.
      d->line(xStart, y, xEnd, yLabel, lineColor, lineWidth);
      box.paint(d);
    };
    sideLabel(kRightLabel, rightEdge, true, rightTop, rightBottom);
    sideLabel(kLeftLabel, leftEdge, false, leftTop, leftBottom);
  }
}

}  // namespace zd
