// Axis painting in a 3D scene: ticks, labels and marks (draw3D), the axis
// line and title (drawLine3D), and the geometry routines they share.
#include <algorithm>
#include <cmath>
#include <memory>

#include "axis/axis_impl.h"
#include "axis/axis_scene.h"
#include "chart/alignment_codes.h"
#include "core/int_clamp.h"

namespace zd {

namespace {

// Turns an axis's position, side code and length into scene points, projects them to the image and
// draws ticks, texts and the axis line there. AxisImpl::draw3D does the bulk: it finds the axis's
// direction on the image, places mark labels first, then ticks and tick labels, and finally
// anchors the title beyond the widest text. The two routines it shares work on an AxisPainter and
// a text box: one anchors a text beside its tick, the other records how far that text reaches from
// the axis. That reach sets the title's distance. drawLine3D paints the title where draw3D left
// it, so draw3D has to run first.
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);
// cos 10 degrees: within 10 degrees of the image's horizontal or vertical.
constexpr double kNearAxis = 0.9848077530122078;

// Moves from a by k times b. With a unit direction as b, k is the distance travelled in scene
// units.
ScenePoint plus(const ScenePoint& a, const ScenePoint& b, double k = 1) {
  return {a.x + b.x * k, a.y + b.y * k, a.z + b.z * k};
}

// Halves round towards positive infinity, so 2.5 gives 3 and -2.5 gives -2. The clamp keeps
// far-off projections within the coordinate limit.
int32_t roundPixel(double v) {
  return clampToRange(std::floor(v + 0.5), -kCoordinateLimit, kCoordinateLimit);
}

// An axis lying at coordinate 0 points its ticks and labels to the negative side, one at any other
// coordinate to the positive side.
double outward(int32_t location) { return location != 0 ? 1.0 : -1.0; }

// The axis's direction in the scene by its 3D side code.
ScenePoint direction(int32_t side) {
  // The sign of the side code plays no part here; it only steers label and title placement. An
  // unknown code gives the zero vector, which shrinks the axis to a point.
  switch (std::abs(side)) {
    case 1: return {1, 0, 0};
    case 2:
    case 3: return {0, 1, 0};
    case 4: return {0, 0, -1};
    default: return {0, 0, 0};
  }
}

ScenePoint base(const AxisPainter& p) {
  return {static_cast<double>(p.locationX) + p.offsetX,
          static_cast<double>(p.locationY) + p.offsetY, static_cast<double>(p.locationZ)};
}

// Which way the ticks point.
ScenePoint tickDirection(const AxisPainter& p) {
  // Ticks of horizontal axes run along y, those of vertical axes along x or z, in each case at
  // right angles to the axis.
  switch (std::abs(p.side)) {
    case 1:
    case 4: return {0, outward(p.locationY), 0};
    case 2: return {outward(p.locationX), 0, 0};
    case 3: return {0, 0, outward(p.locationZ)};
    default: return {0, 0, 0};
  }
}

// The side the labels of a vertical axis may take.
ScenePoint sideDirection(const AxisPainter& p) {
  // This is the horizontal direction that tickDirection does not use: z for side 2, x for side 3.
  return std::abs(p.side) == 2 ? ScenePoint{0, 0, outward(p.locationZ)}
                               : ScenePoint{outward(p.locationX), 0, 0};
}

}  // namespace

void drawTick3D(const AxisPainter& painter, AxisScene& scene, DrawArea* d, int32_t length,
                int32_t color, int32_t width, double p) {
  if (length == 0 || width == 0 || color == kNoColor) return;
  // p is the distance along the axis from its start. Both ends are built in the scene and
  // projected separately, so the tick follows the view's rotation.
  const ScenePoint a = plus(base(painter), direction(painter.side), p);
  const ScenePoint e = plus(a, tickDirection(painter), length);
  scene.drawLine(d, scene.projectPoint(a), scene.projectPoint(e), color, width);
}

// Anchors box for the position p along the axis, without painting it. Horizontal axes choose among
// three layouts by their slope on the image, vertical ones between two places beside the axis. A
// side code outside 1 to 4 leaves the anchor as it was.
void placeLabel3D(const AxisPainter& painter, AxisScene& scene, TextBoxImpl2& box, int32_t extra,
                  double p) {
  const int32_t side = std::abs(painter.side);
  const double gap = painter.labelGap;
  // Labels clear the major tick length plus extra, even beside a minor tick, so they stay in one
  // row.
  const double g = static_cast<double>(painter.majorTickLength) + extra;
  const double sigma = painter.side > 0 ? 1 : -1;
  const ScenePoint d = direction(painter.side);
  const ScenePoint b = base(painter);
  if (side == 1 || side == 4) {
    const double sy = outward(painter.locationY);
    const ScenePoint end = scene.projectPoint(plus(plus(b, d, p), ScenePoint{0, sy * g, 0}));
    const double x = scene.toPixelX(end.x);
    const double y = scene.toPixelY(end.y);
    // After rotation the x component of the unit direction tells how level the axis looks: c near
    // 1 is level, c near 0 is steep or pointing into the depth.
    const ScenePoint a = scene.rotatePoint(d);
    const double c = std::fabs(a.x);
    const bool up = scene.rotatePoint(ScenePoint{0, sy, 0}).y > 0;
    if (c >= kNearAxis) {
      // Level on the image: centred above or below the tick end.
      if (up)
        box.setAnchor(roundPixel(x), roundPixel(y - gap), 2);
      else
        box.setAnchor(roundPixel(x), roundPixel(y + gap), 8);
      return;
    }
    // The part of the unit direction that is not horizontal, depth included. max() guards the root
    // against a rounding error that puts a.x slightly above 1.
    const double s = std::sqrt(std::max(0.0, 1 - a.x * a.x));
    if (s >= kNearAxis) {
      // Steep on the image: beside the tick end.
      int32_t code = sigma > 0 ? 1 : 3;
      if (up) code = mirrorAlignmentY(code);
      box.setAnchor(roundPixel(x + sigma * gap), roundPixel(y), code);
      return;
    }
    // Slanted axis: the label hangs by a corner, pushed sideways by e and shifted by dd back
    // towards the axis. With font size 10, gap 4, c 0.6 and s 0.8, dd is floor(5.4 - 2.4 + 0.5) =
    // 3 and e is floor(3.2 + 2.88 + 0.5) = 6.
    const double h = box.getFontSize();
    const double dd = std::floor(h * (1 - c) * 1.35 - c * gap + 0.5);
    const double e = std::floor(s * gap + 6 * c * s + 0.5);
    int32_t code = sigma > 0 ? 7 : 9;
    if (up) code = mirrorAlignmentY(code);
    box.setAnchor(roundPixel(x + sigma * e), roundPixel(up ? y + dd : y - dd), code);
    return;
  }
  if (side != 2 && side != 3) return;
  const ScenePoint sd = sideDirection(painter);
  const ScenePoint td = tickDirection(painter);
  // Two candidate offsets: v1 goes sideways by the gap alone, v2 goes past the tick end by gap
  // plus tick length.
  const ScenePoint v1 = ScenePoint{sd.x * gap, sd.y * gap, sd.z * gap};
  const ScenePoint v2 = ScenePoint{td.x * (gap + g), td.y * (gap + g), td.z * (gap + g)};
  const ScenePoint r = scene.rotatePoint(sd);
  bool right = r.x >= 0;
  // Seen edge on, the side direction has no usable x sign, so the tick direction and the depth
  // sign decide instead.
  if (std::fabs(r.x) < 1e-6) right = (scene.rotatePoint(td).x < 0) != (r.z >= 0);
  const double x1 = scene.toPixelX(scene.projectPoint(plus(b, v1)).x);
  const double x2 = scene.toPixelX(scene.projectPoint(plus(b, v2)).x);
  // Takes the candidate lying further out on the chosen side of the image. With right set, x1 =
  // 300 and x2 = 312, v2 wins and the label starts at its pixel.
  const ScenePoint v = right ? (x2 >= x1 ? v2 : v1) : (x2 < x1 ? v2 : v1);
  const ScenePoint at = scene.projectPoint(plus(plus(b, d, p), v));
  box.setAnchor(roundPixel(scene.toPixelX(at.x)), roundPixel(scene.toPixelY(at.y)),
                right ? 4 : 6);
}

void widenLabelExtent3D(double originX, double originY, double dirX, double dirY, int32_t side,
                        AxisExtent& extent, TextBoxImpl2& box) {
  // Vertical axes are measured by horizontal distance alone, whatever slope the projection gives
  // them.
  if (std::abs(side) == 2 || std::abs(side) == 3) {
    dirX = 0;
    dirY = 1;
  }
  const double left = box.getLeftX();
  const double top = box.getTopY();
  const double right = left + box.getWidth();
  const double bottom = top + box.getHeight();
  double reach = 0;
  // The cross product with the unit direction is a corner's distance from the axis line; the
  // furthest corner counts. For a level axis through y = 200 and a box from y = 210 to 222 the
  // reach is 22.
  for (double x : {left, right})
    for (double y : {top, bottom})
      reach = std::max(reach, std::fabs((x - originX) * dirY - (y - originY) * dirX));
  const int32_t e = clampToRange(std::ceil(reach), 0, kCoordinateLimit);
  // maxX holds the reach at right angles to the axis, not an x offset. As e is never negative,
  // minX stays 0 when it starts at 0.
  extent.minX = std::min(extent.minX, e);
  extent.maxX = std::max(extent.maxX, e);
  extent.minY = std::min(extent.minY, 0);
  extent.maxY = std::max(extent.maxY, 0);
}

// --- the axis in a scene ----------------------------------------------------------------

void AxisImpl::draw3D(AxisScene* scene, int32_t extra) {
  if (scene == nullptr) return;
  AxisPainter& p = painter_;
  const DoubleArray ticks = getTicks();
  // Copied because the array from getTicks is only held until the axis's next tick query.
  const std::vector<double> v(ticks.begin(), ticks.end());
  const bool hasTitle = p.title.getText()[0] != '\0';
  if (!p.forceVisible && p.marks.empty() && !hasTitle && v.empty()) return;
  // Drops the boxes of an earlier painting, so a tick whose label is now covered or out of range
  // keeps none.
  for (double t : v)
    if (TickEntry* e = findTick(t)) e->labelBox.reset();

  // The axis on the image: its start and unit direction. An axis seen end
  // on (or of length 0) has no direction there; it is taken as level.
  const ScenePoint start = base(p);
  const ScenePoint end = plus(start, direction(p.side), length_);
  const ScenePoint p0 = scene->projectPoint(start);
  const ScenePoint p1 = scene->projectPoint(end);
  const double x0 = scene->toPixelX(p0.x);
  const double y0 = scene->toPixelY(p0.y);
  double ux = scene->toPixelX(p1.x) - x0;
  double uy = scene->toPixelY(p1.y) - y0;
  const double n = std::sqrt(ux * ux + uy * uy);
  if (n > 0 && std::isfinite(n)) {
    ux /= n;
    uy /= n;
  } else {
    ux = 1;
    uy = 0;
  }

  AxisExtent extent{};
  std::vector<MarkImpl*> shownMarks;
  // Mark labels are placed before the tick labels, which must be tested against them, but painted
  // after them.
  for (const auto& owned : p.marks) {
    MarkImpl& mark = *owned;
    if (!mark.isInRange() || !mark.hasLabel()) continue;
    placeLabel3D(p, *scene, mark, extra, getCoor(mark.value()));
    widenLabelExtent3D(x0, y0, ux, uy, p.side, extent, mark);
    shownMarks.push_back(&mark);
  }

  TextBoxImpl2& proto = p.labelPrototype;
  // This condition spans the tick marks too: without a label colour neither ticks nor labels are
  // drawn.
  if (proto.getFontColor() != kNoColor) {
    int32_t alignment = proto.getAlignment();
    if (alignment == -1) {
      // Brings the angle into [0, 180), so that texts turned by half a circle are treated alike.
      // An angle of -45 becomes 135 and gives 7 or 3.
      double a = std::fmod(proto.getFontAngle(), 180.0);
      if (a < 0) a += 180;
      const int32_t s = p.side;
      const bool out = ((s != 4 && s != 8) && p.labelGap >= 0) || ((s == 4 || s == 8) && p.labelGap < 0);
      alignment = (a > 15 && a < 75) ? (out ? 9 : 1) : (a > 105 && a < 165) ? (out ? 7 : 3) : (out ? 8 : 2);
    }
    const double tickOffset = getTickOffsetValue();
    const double labelOffset = getLabelOffsetValue();
    const int32_t minorColor = p.minorTickColor == -1 ? p.majorTickColor : p.minorTickColor;
    const int32_t minorWidth = p.minorTickWidth == -1 ? p.majorTickWidth : p.minorTickWidth;
    // Holds a box that was not kept, so the next label can reuse it instead of copying the
    // prototype again.
    std::unique_ptr<TextBoxImpl2> spare;
    for (double t : v) {
      TickEntry* e = findTick(t);
      if (e == nullptr) continue;
      if ((e->flags & TickEntry::kNoTickMark) == 0) {
        // The edge tick gets a second mark on the other side of its value. With value 4 and offset
        // -0.5 that mark stands at 4.5, the regular one at 3.5.
        if (t == getEdgeTickValue())
          drawTick3D(p, *scene, drawArea_, p.majorTickLength + extra, p.majorTickColor,
                     p.majorTickWidth, valueToCoor(t - tickOffset));
        if (isInRange(t + tickOffset)) {
          if ((e->flags & TickEntry::kMinor) == 0)
            drawTick3D(p, *scene, drawArea_, p.majorTickLength + extra, p.majorTickColor,
                       p.majorTickWidth, valueToCoor(t + tickOffset));
          else
            drawTick3D(p, *scene, drawArea_, p.minorTickLength + extra / 2, minorColor,
                       minorWidth, valueToCoor(t + tickOffset));
        }
      }
      if ((e->flags & TickEntry::kNoLabel) != 0 || e->text.empty() ||
          !isInRange(t + labelOffset))
        continue;
      std::unique_ptr<TextBoxImpl2> box =
          spare ? std::move(spare) : std::make_unique<TextBoxImpl2>(proto);
      box->setAlignment(alignment);
      box->setText(e->text.c_str());
      placeLabel3D(p, *scene, *box, extra, valueToCoor(t + labelOffset));
      bool covered = false;
      for (MarkImpl* m : shownMarks) {
        // 64-bit sums cannot overflow on extreme 32-bit coordinates. An overlap of up to two
        // pixels per side is tolerated: a label at 100 of width 40 is covered only by a mark that
        // starts before 138 and ends beyond 102.
        const int64_t l = box->getLeftX(), tp = box->getTopY();
        const int64_t w = box->getWidth(), h = box->getHeight();
        const int64_t ml = m->getLeftX(), mt = m->getTopY();
        const int64_t mw = m->getWidth(), mh = m->getHeight();
        covered = covered || (ml < l + w - 2 && ml + mw - 1 > l + 1 && mt < tp + h - 2 &&
                              mt + mh - 1 > tp + 1);
      }
      if (covered) {
        spare = std::move(box);  // the mark's label wins
        continue;
      }
      widenLabelExtent3D(x0, y0, ux, uy, p.side, extent, *box);
      // Without a draw area the label still counts towards the extent, so the title is placed the
      // same way.
      if (drawArea_ != nullptr) {
        box->paint(drawArea_);
        e->labelBox = std::move(box);
      } else {
        spare = std::move(box);
      }
    }
  }

  if (drawArea_ != nullptr)
    for (MarkImpl* m : shownMarks) {
      drawTick3D(p, *scene, drawArea_, p.majorTickLength, m->tickColor(), m->getLineWidth(),
                 getCoor(m->value()));
      m->paint(drawArea_);
    }

  // The title stands beyond the labels; drawLine3D paints it.
  if (!hasTitle) return;
  const double gap = static_cast<double>(p.titleGap) + extent.maxX;
  const int32_t side = std::abs(p.side);
  if (side == 1 || side == 4) {
    double k = p.side >= 0 ? 1 : -1;
    // Flipping k for a descending axis keeps the title right of it for a positive side code and
    // left for a negative one. With direction (0.8, -0.6), gap 20 and side 1 the offset is (12,
    // 16).
    if (uy > 0) k = -k;
    // A level axis gives no left or right to go by; the title goes to the side the ticks point to.
    if (std::fabs(uy) <= 0.0001) {
      k = ux >= 0 ? 1 : -1;
      const ScenePoint r = scene->rotatePoint(ScenePoint{0, outward(p.locationY), 0});
      if (!(r.y < 0)) k = -k;
    }
    double ox = -uy * k * gap;
    const double oy = ux * k * gap;
    int32_t code = 8;
    // Steeper than 10 degrees the title hangs by a corner; from 60 degrees on it stands beside the
    // axis at the full gap.
    if (std::fabs(uy) > 0.17364817766693175) {
      if (std::fabs(ux) <= 0.49999999999999956) {
        code = p.side >= 0 ? 4 : 6;
        ox = ox >= 0 ? gap : -gap;
      } else {
        code = p.side >= 0 ? 7 : 9;
      }
    }
    if (oy < 0) code = mirrorAlignmentY(code);
    const double mx = (x0 + scene->toPixelX(p1.x)) / 2 + ox;
    const double my = (y0 + scene->toPixelY(p1.y)) / 2 + oy;
    p.title.setAnchor(roundPixel(mx), roundPixel(my), code);
  } else if (side == 2 || side == 3) {
    const ScenePoint unit = side == 2 ? ScenePoint{outward(p.locationX), 0, 0}
                                      : ScenePoint{0, 0, outward(p.locationZ)};
    const int32_t ta = p.title.getAlignment();
    if (ta == 4 || ta == 6) {
      p.title.defaultAngle = 90.0;
      const ScenePoint r = scene->rotatePoint(unit);
      const bool right = r.x >= 0;
      p.title.setAnchor(roundPixel(scene->toPixelX(p0.x) + (right ? gap : -gap)),
                        roundPixel(scene->toPixelY((p0.y + p1.y) / 2)), right ? 4 : 6);
    } else {
      p.title.defaultAngle = 0.0;
      const ScenePoint r = scene->rotatePoint(direction(p.side));
      const ScenePoint q = scene->rotatePoint(unit);
      int32_t code = q.x < 0 ? 3 : 1;
      // Together with the choice of end below, this puts the title above the axis's upper end or
      // below its lower end, so it leads away from the line.
      const bool mirrored = (r.z < 0) != (r.y <= 0);
      if (mirrored) code = mirrorAlignmentY(code);
      const ScenePoint at = r.z < 0 ? p0 : p1;
      const double shift = std::floor(2 * proto.getFontSize() + 0.5);
      p.title.setAnchor(clampToInt32(scene->toPixelX(at.x)),
                        clampToInt32(scene->toPixelY(at.y) + (mirrored ? shift : -shift)), code);
    }
  } else {
    p.title.setAnchor(0, 0, p.title.getAlignment());
  }
}

void AxisImpl::drawLine3D(AxisScene* scene) {
  if (scene == nullptr) return;
  AxisPainter& p = painter_;
  const ScenePoint start = base(p);
  const ScenePoint end = plus(start, direction(p.side), length_);
  scene->drawLine(drawArea_, scene->projectPoint(start), scene->projectPoint(end), p.axisColor,
                  p.axisWidth);
  if (p.title.getText()[0] != '\0' && drawArea_ != nullptr) p.title.paint(drawArea_);
}

}  // namespace zd
