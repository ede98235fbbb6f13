// LineLayerImpl - drawing: the built lines as polylines or 3D ribbons, then
// the symbols and data labels on top.
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "axis/axis.h"
#include "core/effect_codes.h"
#include "core/int_clamp.h"
#include "draw/draw_area.h"
#include "xy/line_layer_impl.h"
#include "xy/swap_xy_drawer.h"
#include "xy/xy_chart_impl.h"

namespace zd {

namespace {

constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);

// The lighting of the ribbons: brightness = c^shininess * specular +
// c * diffuse + ambient, c the cosine-like term of a segment's direction.
struct Lighting {
  bool on = false;
  double ambient = 1;
  double diffuse = 0;
  double specular = 0;
  double shininess = 1;

  // A direction without length (two equal points) faces nowhere: it gets
  // the ambient light only, instead of the 0 / 0 of the formula.
  [[nodiscard]] double brightness(double vx, double vy) const {
    const double len2 = vx * vx + vy * vy;
    double c = 0;
    if (len2 > 0 && std::isfinite(len2)) c = std::fmax(vx + vy, 0.0) / std::sqrt(2 * len2);
    return std::pow(c, shininess) * specular + c * diffuse + ambient;
  }
};

// One drawn face of a run that gets an outline.
struct OutlineSegment {
  double px, py, qx, qy;
};

// Symbols and data labels, the last data set first, each point anchored at
// its data position shifted to the data set's depth.
void drawSymbolsAndLabels(LineLayerImpl& layer) {
  const auto n = static_cast<int32_t>(layer.dataSets.size());
  if (n == 0) return;
  const int64_t sign = layer.swapXY ? -1 : 1;
  const int64_t ddx = sign * (layer.depthX / n);
  const int64_t ddy = sign * (layer.depthY / n);
  Axis* const xAxis = layer.chart ? layer.chart->xAxis() : nullptr;
  const bool reversed = xAxis && xAxis->isReversedRange();
  // The plot's horizontal extent on the image.
  const int64_t screenLeft = layer.swapXY ? layer.plotY : layer.plotX;
  const int64_t screenWidth = layer.swapXY ? layer.plotHeight : layer.plotWidth;

  for (int32_t i = n - 1; i >= 0; --i) {
    DataSetImpl& ds = *layer.dataSets[static_cast<size_t>(i)];
    const bool hasSymbol = ds.symbol.shape() != 0 || ds.symbol.getImage() != nullptr;
    // A data set without a symbol and with every label style off has
    // nothing to draw at any point: skip its points altogether.
    const bool mayHaveLabels = !layer.customLabels.empty() ||
                               ds.labelStyle.fontColor() != kNoColor ||
                               layer.dataLabelStyle.fontColor() != kNoColor;
    if (!hasSymbol && !mayHaveLabels) continue;
    int32_t dsColor = ds.color;
    layer.drawArea->setColorTableAt(1, &dsColor, 7);
    Axis* const axis = layer.dataSetAxis(ds);
    for (int32_t k = 0; k < layer.pointCount; ++k) {
      const int32_t j = reversed ? layer.pointCount - 1 - k : k;
      TextBoxImpl* const style = layer.getLabelStyle(i, j);
      const bool hasLabel = style && style->fontColor() != kNoColor;
      if (!hasSymbol && !hasLabel) continue;
      const double x = layer.getXPosition(j);
      const double v = layer.getValue(i, j);
      if (x == MissingValue || v == MissingValue) continue;
      int64_t ax = layer.getXCoor(x) + i * ddx;
      int64_t ay = layer.getYCoor2(v, axis) - i * ddy;
      if (layer.swapXY) std::swap(ax, ay);
      ax += ds.symbolOffsetX;
      ay += ds.symbolOffsetY;
      int32_t w = 0;
      int32_t h = 0;
      layer.symbolSize(ds, j, w, h);
      if (hasSymbol && w > 0 && h > 0)
        ds.symbol.draw(layer.drawArea, clampToInt32(ax), clampToInt32(ay), w, h);
      if (!hasLabel) continue;
      int32_t align = style->alignment();
      if (align == -1) align = layer.swapXY ? 4 : 2;
      if (hasSymbol) {
        if (align >= 1 && align <= 3) ay -= h / 2;
        if (align >= 7 && align <= 9) ay += h / 2;
        if (align == 4) ax += w / 2;
        if (align == 6) ax -= w / 2;
      }
      // Labels at the plot's edges turn inwards.
      if (ax <= screenLeft + 1) {
        if (align == 2 || align == 3) align = 1;
        if (align == 8 || align == 9) align = 7;
      }
      if (ax >= screenLeft + screenWidth - 2) {
        if (align == 1 || align == 2) align = 3;
        if (align == 7 || align == 8) align = 9;
      }
      layer.drawDataLabel(i, j, style, clampToInt32(ax), clampToInt32(ay), align, -1, -1, v);
    }
  }
}

// The segments of a line without depth, handed to the drawer in runs of
// one style: each run stands for its polylineSegment calls, in order, and
// is handed over before anything else is drawn.
class FlatRuns {
 public:
  explicit FlatRuns(SwapXYDrawer& drawer) : drawer_(drawer) {}
  FlatRuns(const FlatRuns&) = delete;
  FlatRuns& operator=(const FlatRuns&) = delete;
  ~FlatRuns() = default;

  void add(double x0, double y0, double x1, double y1, int32_t color, int32_t width) {
    const bool joins = points_ > 0 && color == color_ && width == width_ &&
                       x0 == xy_[2 * points_ - 2] && y0 == xy_[2 * points_ - 1];
    if (!joins || points_ == kPoints) {
      flush();
      color_ = color;
      width_ = width;
      put(x0, y0);
    }
    put(x1, y1);
  }

  void flush() {
    if (points_ >= 2) drawer_.polylineRun(xy_.data(), points_, color_, width_);
    points_ = 0;
  }

 private:
  static constexpr int32_t kPoints = 1024;

  void put(double x, double y) {
    xy_[static_cast<size_t>(2 * points_)] = x;
    xy_[static_cast<size_t>(2 * points_ + 1)] = y;
    ++points_;
  }

  SwapXYDrawer& drawer_;
  std::array<double, 2 * kPoints> xy_{};
  int32_t points_ = 0;
  int32_t color_ = 0;
  int32_t width_ = 0;
};

}  // namespace

void LineLayerImpl::draw() {
  if (!drawArea) return;
  const auto n = static_cast<int32_t>(dataSets.size());
  if (n == 0) {
    drawArea->commitSuperPixels();
    return;
  }
  const int32_t ddx = depthX / n;
  const int32_t ddy = depthY / n;
  SwapXYDrawer drawer(drawArea, swapXY, ddx, ddy);
  // The far copy of a point, where the drawer puts the back edge of a face:
  // (ddx, -ddy) in the layer frame, the other way round on both axes when
  // the frame is swapped.
  const double farX = swapXY ? -ddx : ddx;
  const double farY = swapXY ? ddy : -ddy;

  Lighting light;
  if (isLightingEffect(borderEffect)) {
    double scales[4];
    decodeCylinderEffect(scales, borderEffect);
    light = {true, scales[0], scales[1], scales[2], scales[3]};
  }
  const bool depth = ddx != 0 || ddy != 0;
  FlatRuns flat(drawer);
  // The style of the segment after a point with or without a gap after it;
  // false when that segment is not drawn.
  const auto styleAfter = [&](const DataSetImpl& ds, bool gap, int32_t& color, int32_t& width) {
    color = gap ? gapColor : ds.color;
    width = (gap && gapLineWidth != -1) ? gapLineWidth : ds.lineWidth;
    return width >= 1 && !(gap && gapColor == kNoColor);
  };
  const bool shaded = light.on || smoothShading;
  const double dirSign = swapXY ? -1 : 1;

  for (int32_t i = n - 1; i >= 0; --i) {
    DataSetImpl& ds = *dataSets[static_cast<size_t>(i)];
    int32_t dsColor = ds.color;
    drawArea->setColorTableAt(1, &dsColor, 7);
    auto* const line = static_cast<MultiLine*>(getLine(i));
    flat.flush();
    drawer.endPolyline();
    if (line->pointsDeferred() && !depth) {
      // Straight from the data: each segment from the last point the line
      // would store to the next, with that point's gap flag.
      const LinePoints& source = lineSources[static_cast<size_t>(i)];
      std::array<double, 2 * kLinePointChunk> xy{};
      bool have = false;
      bool gap = false;
      double lastX = 0;
      double lastY = 0;
      for (int32_t k = 0; k < source.count; k += kLinePointChunk) {
        const int32_t made = linePoints(source, k, xy.data(), kLinePointChunk);
        for (int32_t m = 0; m < made; ++m) {
          const double x = xy[static_cast<size_t>(2 * m)];
          const double y = xy[static_cast<size_t>(2 * m + 1)];
          if (x == MissingValue || y == MissingValue) {
            gap = gap || have;
            continue;
          }
          int32_t color = 0;
          int32_t width = 0;
          if (have && styleAfter(ds, gap, color, width)) flat.add(lastX, lastY, x, y, color, width);
          lastX = x;
          lastY = y;
          gap = false;
          have = true;
        }
      }
      continue;
    }
    line->ensurePoints();
    const std::vector<MultiLine::Point>& pts = line->points;
    if (pts.size() < 2) continue;
    const size_t last = pts.size() - 2;  // index of the last segment

    const int32_t edge = ds.edgeColor;
    int32_t halfFill = 0;
    int32_t halfGap = 0;
    int32_t halfEdge = 0;
    if (depth) {
      halfFill = drawArea->halfColor(ds.color);
      halfGap = drawArea->halfColor(gapColor);
      halfEdge = drawArea->halfColor(edge);
    }
    const auto isDark = [&](size_t k) {
      const MultiLine::Point& p = pts[k];
      const MultiLine::Point& q = pts[k + 1];
      const bool below =
          static_cast<double>(depthY) * (q.x - p.x) < static_cast<double>(depthX) * (p.y - q.y);
      return below != swapXY;
    };
    const auto isDrawn = [&](size_t k) {
      int32_t color = 0;
      int32_t width = 0;
      return styleAfter(ds, pts[k].gapAfter, color, width);
    };

    // The outline run of the shaded faces.
    const bool outline = depth && shaded && edge != kNoColor;
    std::vector<OutlineSegment> run;
    bool needStart = true;
    const auto endRun = [&](bool close) {
      drawer.endPolyline();
      for (const OutlineSegment& s : run)
        drawer.polylineSegment(s.px + farX, s.py + farY, s.qx + farX, s.qy + farY, edge, 1);
      for (const OutlineSegment& s : run) drawer.polylineSegment(s.px, s.py, s.qx, s.qy, edge, 1);
      if (close && !run.empty()) {
        const OutlineSegment& s = run.back();
        drawer.line(s.qx, s.qy, s.qx + farX, s.qy + farY, edge, 1);
      }
      run.clear();
      needStart = close;
    };

    for (size_t k = 0; k <= last; ++k) {
      const MultiLine::Point& p = pts[k];
      const MultiLine::Point& q = pts[k + 1];
      const bool gap = p.gapAfter;
      if (!isDrawn(k)) {
        // A face left out closes the run before it.
        if (outline && !run.empty()) endRun(true);
        continue;
      }
      int32_t color = 0;
      int32_t width = 0;
      styleAfter(ds, gap, color, width);
      if (!depth) {
        flat.add(p.x, p.y, q.x, q.y, color, width);
        continue;
      }
      const bool dark = isDark(k);
      if (!shaded) {
        const int32_t fill = dark ? (gap ? halfGap : halfFill) : color;
        drawer.surface(clampToInt32(p.x), clampToInt32(p.y), clampToInt32(q.x),
                       clampToInt32(q.y), dark ? halfEdge : edge, fill);
        continue;
      }
      double ip = light.ambient;
      double iq = light.ambient;
      if (light.on && !dark) {
        const double dx = (q.x - p.x) * dirSign;
        const double dy = (q.y - p.y) * dirSign;
        if (smoothShading) {
          const MultiLine::Point& before = k > 0 ? pts[k - 1] : p;
          const MultiLine::Point& after = k + 2 < pts.size() ? pts[k + 2] : q;
          ip = light.brightness((q.x - before.x) * dirSign, (q.y - before.y) * dirSign);
          iq = light.brightness((after.x - p.x) * dirSign, (after.y - p.y) * dirSign);
        } else {
          ip = iq = light.brightness(dx, dy);
        }
      }
      const int32_t fill = (dark && !light.on) ? (gap ? halfGap : halfFill) : color;
      drawer.depthFace(fill, p.x, p.y, ip, q.x, q.y, iq);

      if (!outline) continue;
      if (run.empty() && needStart) drawer.line(p.x, p.y, p.x + farX, p.y + farY, edge, 1);
      run.push_back({p.x, p.y, q.x, q.y});
      if (k == last) {
        endRun(true);
      } else if (q.gapAfter) {
        // The next segment bridges a gap: with no gap colour it is left out
        // and the ribbon ends here.
        if (gapColor == kNoColor) {
          endRun(true);
        } else if (isDark(k + 1) != dark) {
          endRun(false);
        }
      } else if (isDark(k + 1) != dark) {
        endRun(false);
      }
    }
    if (outline && !run.empty()) endRun(true);
  }
  flat.flush();
  drawer.endPolyline();
  drawArea->commitSuperPixels();
  drawSymbolsAndLabels(*this);
}

}  // namespace zd
