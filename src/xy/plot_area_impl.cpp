// The plot area of an XY chart: its settings, the layer order and the
// painting steps that the chart body runs in its order.
#include "xy/plot_area_impl.h"

#include <algorithm>
#include <cstdint>

#include "axis/axis.h"
#include "core/int_clamp.h"
#include "draw/draw_area.h"
#include "xy/layer.h"
#include "xy/xy_chart_impl.h"

namespace zd {

namespace {

// The painting steps compare against this value to skip work, and pass it as the edge or fill
// colour of a call that should draw only the other one.
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);
// The palette's line colour, the border's colour when none was given.
constexpr int32_t kLineColor = static_cast<int32_t>(0xFFFF0001u);
// A clip margin above this means that the layers are not clipped.
constexpr int32_t kLargestClipMargin = 0x3FFFFFFE;

// Coordinates are summed in 64 bits and held inside int32 on the way out.
int32_t px(int64_t v) { return clampToInt32(v); }

// -1 in a grid setting inherits the other value.
int32_t inherit(int32_t value, int32_t from) { return value == -1 ? from : value; }

}  // namespace

// The chart, the surface and the formatter are kept as plain pointers that the destructor does not
// end, so they have to stay valid while the plot area uses them.
PlotAreaImpl::PlotAreaImpl(XYChartImpl* owner, DrawArea* surface, ValueFormatter* valueFormatter)
    : chart(owner), drawArea(surface), formatter(valueFormatter) {}

PlotAreaImpl::~PlotAreaImpl() {
  for (Axis* axis : axes) axis->destroy();
  // creationList holds the same pointers as zList, so it must not be walked here as well, or each
  // layer would be destroyed twice.
  for (Layer* layer : zList) layer->destroy();
}

// --- settings --------------------------------------------------------------------

void PlotAreaImpl::setBackground(int32_t color, int32_t altColor, int32_t edge) {
  // A plain background is stored as bands: paintBackground fills with one colour when altColor is
  // -1 or equals color, and alternates the two otherwise.
  setAltBgColor(true, color, altColor, edge);
}

void PlotAreaImpl::setBackground2(const char* fileName, int32_t alignment) {
  // A null pointer must not be assigned to a std::string; here it drops the image, and
  // paintBackgroundImage then returns at once.
  bgImage = fileName ? fileName : "";
  bgImageAlign = alignment;
}

void PlotAreaImpl::set4QBgColor(int32_t q1Color, int32_t q2Color, int32_t q3Color,
                                int32_t q4Color, int32_t edge) {
  // Left half: q3 below y = 0, q2 above; right half: q4 below, q1 above.
  const int32_t left = chart->yZoneColor(0, q3Color, q2Color, nullptr);
  const int32_t right = chart->yZoneColor(0, q4Color, q1Color, nullptr);
  // The two y zone colours are nested in one x zone colour split at x = 0, so all four quadrants
  // travel as a single colour value. The -1 selects the single fill of paintBackground.
  setBackground(chart->xZoneColor(0, left, right), -1, edge);
}

void PlotAreaImpl::setAltBgColor(bool horizontal, int32_t color1, int32_t color2, int32_t edge) {
  altVertical = !horizontal;
  bgColor = color1;
  altBgColor = color2;
  edgeColor = edge;
}

void PlotAreaImpl::setGridColor(int32_t hColor, int32_t vColor, int32_t minorHColor,
                                int32_t minorVColor) {
  // The values are stored as given, -1 included. paintGrid resolves the inheritance, so a later
  // change of the horizontal colour still reaches the settings that inherit from it.
  hGridColor = hColor;
  vGridColor = vColor;
  minorHGridColor = minorHColor;
  minorVGridColor = minorVColor;
}

void PlotAreaImpl::setGridWidth(int32_t hWidth, int32_t vWidth, int32_t minorHWidth,
                                int32_t minorVWidth) {
  hGridWidth = hWidth;
  vGridWidth = vWidth;
  minorHGridWidth = minorHWidth;
  minorVGridWidth = minorVWidth;
}

// An axis set here can be replaced but not cleared by a later null. paintGrid then takes its ticks
// from that axis alone, without falling back to the secondary one.
void PlotAreaImpl::setGridAxis(Axis* xAxisOfGrid, Axis* yAxisOfGrid) {
  if (xAxisOfGrid) xGridAxis = xAxisOfGrid;
  if (yAxisOfGrid) yGridAxis = yAxisOfGrid;
}

void PlotAreaImpl::moveGridBefore(Layer* layer) {
  const auto it = std::find(zList.begin(), zList.end(), layer);
  if (!layer || it == zList.end()) {
    gridBefore = 0;
    return;
  }
  // The place is counted from the back of zList, where painting starts. With A, B, C in the list
  // and B given, the result is 2: C and B are painted, then the grid, then A. It is a number and
  // not a link to the layer, so reordering zList later leaves it unchanged.
  gridBefore = static_cast<int32_t>(zList.end() - it);
}

int32_t PlotAreaImpl::getRightX() { return px(int64_t{leftX} + width); }

int32_t PlotAreaImpl::getBottomY() { return px(int64_t{topY} + height); }

// Puts the layer just before the reference in zList, so it is painted right after it and appears
// over it. With A, B, C, moving C in front of B gives A, C, B. A null or unknown reference sends
// the layer to the head of the list, over all others.
void PlotAreaImpl::moveLayerFront(Layer* layer, Layer* reference) {
  auto it = std::find(zList.begin(), zList.end(), layer);
  // Without the test for layer == reference, the erase would remove the reference too and the
  // layer would jump to the head of the list.
  if (!layer || it == zList.end() || layer == reference) return;
  zList.erase(it);
  // The reference is looked up only after the erase, which invalidates iterators at and behind the
  // erased entry.
  const auto ref = std::find(zList.begin(), zList.end(), reference);
  zList.insert(reference && ref != zList.end() ? ref : zList.begin(), layer);
}

void PlotAreaImpl::moveLayerBack(Layer* layer, Layer* reference) {
  auto it = std::find(zList.begin(), zList.end(), layer);
  if (!layer || it == zList.end() || layer == reference) return;
  zList.erase(it);
  const auto ref = std::find(zList.begin(), zList.end(), reference);
  // One past the reference means painted just before it, hence under it: with A, B, C, moving A
  // behind B gives B, A, C. Without a usable reference the layer goes to the end and is painted
  // first.
  zList.insert(reference && ref != zList.end() ? ref + 1 : zList.end(), layer);
}

int32_t PlotAreaImpl::getAxisIndex(Axis* axis) {
  if (!axis) return 2;
  const auto it = std::find(axes.begin(), axes.end(), axis);
  return it == axes.end() ? -1 : static_cast<int32_t>(it - axes.begin());
}

bool PlotAreaImpl::getOuterRect(int32_t* rect) {
  // The default margin of 0x7FFFFFFF lands here, so layers are unclipped until a smaller margin is
  // set; rect is then left untouched.
  if (clipMargin > kLargestClipMargin) return false;
  const int64_t m = clipMargin;
  // Depth moves the back plane right and up, so it widens only the right and top sides. Left 50,
  // top 20, width 400, height 300, depths of 10 and margin 0 give 50, 10, 460, 320.
  rect[0] = px(int64_t{leftX} - m);
  rect[1] = px(int64_t{topY} - depthY - m);
  rect[2] = px(int64_t{leftX} + width + depthX + m);
  rect[3] = px(int64_t{topY} + height + m);
  return true;
}

// --- painting steps ----------------------------------------------------------------

void PlotAreaImpl::paintBackground() {
  const int64_t L = leftX, T = topY, W = width, B = T + height;
  const int32_t dx = depthX, dy = depthY;
  const bool is3D = dx != 0 || dy != 0;

  if (altBgColor == -1 || altBgColor == bgColor) {
    if (bgColor == kNoColor) return;
    // With depth, the background lies on the back plane, and the two surfaces below add the left
    // wall and the floor that join it to the front.
    drawArea->rect(px(L + dx), px(B - dy), px(L + dx + W), px(T - dy), kNoColor, bgColor, 0);
    if (is3D) {
      drawArea->surface(px(L), px(B), px(L), px(T), dx, dy, kNoColor, bgColor);
      drawArea->surface(px(L), px(B), px(L + W), px(B), dx, dy, kNoColor, bgColor);
    }
    return;
  }

  Axis* axis = altVertical ? chart->xAxis() : chart->yAxis();
  IntArray ticks = axis->getTickCoors(false);
  if (ticks.empty()) {
    axis = altVertical ? chart->xAxis2() : chart->yAxis2();
    ticks = axis->getTickCoors(false);
  }
  // The tick array lives in the axis until its next tick query; nothing
  // below asks the axis again.
  const bool reversed = axis->isReversedRange();
  const int64_t length = axis->getLength();
  const int64_t end = reversed ? 0 : length;
  const bool axisVertical = swapXY == altVertical;  // bands stacked up the screen
  int64_t prev = reversed ? length : 0;
  bool useAlt = false;
  // The extra pass at i == ticks.size() closes the last band at the axis end. Ticks 0, 100, 200 on
  // a length of 300 give the bands 0-100, 100-200 and 200-300.
  for (int32_t i = 0; i <= ticks.size(); ++i) {
    const int64_t cur = i < ticks.size() ? int64_t{ticks[i]} : end;
    // A tick on the axis start makes an empty band; skipping it before useAlt flips keeps bgColor
    // as the first visible band.
    if (cur == prev) continue;
    const int32_t color = useAlt ? altBgColor : bgColor;
    useAlt = !useAlt;
    if (color != kNoColor) {
      if (axisVertical) {
        drawArea->rect(px(L + dx), px(B - cur - dy), px(L + dx + W), px(B - prev - dy), kNoColor,
                       color, 0);
        if (is3D) {
          drawArea->surface(px(L), px(B - prev), px(L), px(B - cur), dx, dy, kNoColor, color);
        }
      } else {
        drawArea->rect(px(L + dx + cur), px(B - dy), px(L + dx + prev), px(T - dy), kNoColor,
                       color, 0);
        if (is3D) {
          drawArea->surface(px(L + prev), px(B), px(L + cur), px(B), dx, dy, kNoColor, color);
        }
      }
    }
    prev = cur;
  }
  // The bands colour only the wall they run into, the left one when stacked upwards and the floor
  // otherwise. The other wall gets plain bgColor.
  if (bgColor != kNoColor && is3D) {
    if (axisVertical) {
      drawArea->surface(px(L), px(B), px(L + W), px(B), dx, dy, kNoColor, bgColor);
    } else {
      drawArea->surface(px(L), px(B), px(L), px(T), dx, dy, kNoColor, bgColor);
    }
  }
}

void PlotAreaImpl::paintBackgroundImage() {
  if (bgImage.empty()) return;
  DrawArea* image = drawArea->createSubArea(1, 1);
  if (!image) return;
  if (!image->load(bgImage.c_str())) {
    image->release();
    return;
  }
  const int64_t L = leftX, T = topY, W = width, H = height;
  const int32_t dx = depthX, dy = depthY;
  if (bgImageAlign >= 1 && bgImageAlign <= 9) {
    // The same keypad code picks the point in the plot and the anchor of the image, so code 5 puts
    // centre on centre. The + 1 counts both border pixels.
    const int32_t ax = alignmentOffsetX(px(W + 1), bgImageAlign);
    const int32_t ay = alignmentOffsetY(px(H + 1), bgImageAlign);
    drawArea->merge(image, px(L + dx + ax), px(T - dy + ay), bgImageAlign, 0);
  } else {
    const int64_t w = image->getWidth();
    const int64_t h = image->getHeight();
    drawArea->setClipRect(px(L + dx), px(T - dy), px(L + dx + W), px(T - dy + H));
    // Tiles that would start beyond the surface are cut by the clip anyway;
    // stopping there bounds the work for a small image on a huge plot.
    const int64_t areaW = drawArea->getWidth();
    const int64_t areaH = drawArea->getHeight();
    // A zero width or height would keep the loops below from advancing.
    if (w > 0 && h > 0) {
      for (int64_t r = 0; r < H && T + r - dy < areaH; r += h) {
        for (int64_t c = 0; c < W && L + c + dx < areaW; c += w) {
          drawArea->merge(image, px(L + c + dx), px(T + r - dy), 7, 0);
        }
      }
    }
    // This opens the clip wide instead of restoring an earlier rectangle, so a clip set before
    // this step does not survive it.
    drawArea->setClipRect(0, 0, 0x7FFFFFFF, 0x7FFFFFFF);
  }
  image->release();
}

void PlotAreaImpl::paintGrid() {
  const double L = leftX, T = topY, W = width, B = T + height;
  const double dx = depthX, dy = depthY;
  const bool withWall = depthX > 0 || depthY > 0;

  // One direction of grid lines; horizontal lines lie at distances from the
  // bottom, vertical ones at distances from the left.
  const auto gridLines = [&](bool horizontal, Axis* explicitAxis, Axis* first, Axis* second,
                             int32_t color, int32_t minorColor, int32_t lineWidth,
                             int32_t minorWidth) {
    const bool major = color != kNoColor && lineWidth > 0;
    const bool minor = minorColor != kNoColor && minorWidth >= 1;
    if (!major && !minor) return;
    IntArray ticks;
    if (explicitAxis) {
      ticks = explicitAxis->getTickCoors(true);
    } else {
      if (first) ticks = first->getTickCoors(true);
      if (ticks.empty() && second) ticks = second->getTickCoors(true);
    }
    for (int32_t coor : ticks) {
      // Minor ticks carry the sign bit as a flag, and the mask below removes it: 0x80000032 is a
      // minor tick at 50. Negation could not mark a minor tick at 0.
      const bool isMinor = coor < 0;
      const double d = static_cast<int32_t>(static_cast<uint32_t>(coor) & 0x7FFFFFFFu);
      const int32_t c = isMinor ? minorColor : color;
      const int32_t w = isMinor ? minorWidth : lineWidth;
      if (c == kNoColor || w < 1) continue;
      if (horizontal) {
        const double y = B - d;
        drawArea->line(L + dx, y - dy, L + dx + W, y - dy, c, w);
        if (withWall) drawArea->line(L, y, L + dx, y - dy, c, w);
      } else {
        const double x = L + d;
        drawArea->line(x + dx, B - dy, x + dx, T - dy, c, w);
        if (withWall) drawArea->line(x, B, x + dx, B - dy, c, w);
      }
    }
  };

  // Inheritance runs in a chain, minor vertical to vertical to horizontal, so the vertical values
  // are resolved first. By default all four colours end as 0xE0E0E0.
  const int32_t vColor = inherit(vGridColor, hGridColor);
  const int32_t vWidth = inherit(vGridWidth, hGridWidth);
  // The h settings belong to the y axis, not to a screen direction: with swapXY its lines are
  // drawn vertically but keep hGridColor and hGridWidth.
  gridLines(!swapXY, yGridAxis, chart->yAxis(), chart->yAxis2(), hGridColor,
            inherit(minorHGridColor, hGridColor), hGridWidth,
            inherit(minorHGridWidth, hGridWidth));
  gridLines(swapXY, xGridAxis, chart->xAxis(), chart->xAxis2(), vColor,
            inherit(minorVGridColor, vColor), vWidth, inherit(minorVGridWidth, vWidth));
}

int32_t PlotAreaImpl::resolvedEdgeColor() const {
  // Only -1 counts as not given; an explicit kNoColor is returned as it is and makes both border
  // steps draw nothing.
  if (edgeColor != -1) return edgeColor;
  return originMode == 0 ? kLineColor : kNoColor;
}

void PlotAreaImpl::paintBackPlane() {
  const int32_t dx = depthX, dy = depthY;
  if (dx == 0 && dy == 0) return;
  const int32_t edge = resolvedEdgeColor();
  if (edge == kNoColor) return;
  const int64_t L = leftX, T = topY, W = width, B = T + height;
  drawArea->rect(px(L + dx), px(B - dy), px(L + dx + W), px(T - dy), edge, kNoColor, 0);
  drawArea->surface(px(L), px(B), px(L), px(T), dx, dy, edge, kNoColor);
  drawArea->surface(px(L), px(B), px(L + W), px(B), dx, dy, edge, kNoColor);
}

void PlotAreaImpl::paintBorder() {
  const int32_t edge = resolvedEdgeColor();
  if (edge == kNoColor) return;
  const int64_t L = leftX, T = topY, W = width, B = T + height;
  const int64_t dx = depthX, dy = depthY;
  if (dx == 0 && dy == 0) {
    drawArea->rect(px(L), px(B), px(L + W), px(T), edge, kNoColor, 0);
    return;
  }
  // Doubles hold these sums exactly, so the ends need no clamping through px.
  const auto seg = [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    drawArea->line(static_cast<double>(x1), static_cast<double>(y1), static_cast<double>(x2),
                   static_cast<double>(y2), edge, 1);
  };
  // With depth, only the right edge of the back plane, the left and bottom front edges and the
  // lower right depth edge are drawn over the layers. The front plane's top and right edges stay
  // open, as they would cut across the view of the back plane.
  seg(L + dx + W, B - dy, L + dx + W, T - dy);
  seg(L, B, L, T);
  seg(L, B, L + W, B);
  seg(L + W, B, L + W + dx, B - dy);
}

}  // namespace zd
