// The plot area of a polar chart, painted in a fixed order: background
// bands, the radial axis' zones, the angular zones, the lower draw objects,
// the grid when it goes below, the lower marks, the layers, the grid when
// it goes on top, the upper marks, the angular labels and the radial axis.
#include <cmath>
#include <vector>

#include "axis/polar_grid.h"
#include "charts/angular_axis_impl.h"
#include "charts/polar_chart_impl.h"
#include "charts/polar_chart_radial_axis.h"
#include "charts/polar_layer_impl.h"
#include "draw/draw_area.h"

namespace zd {

namespace {

// Converts the angular axis' label values to screen angles once per drawing and uses that one list
// for both the sectors and the grid lines, so their edges coincide. A second list, spokes, repeats
// those angles for a polygon grid and is empty for a circular one; it goes with its count to each
// helper that fills a band or strokes a ring, so all of them follow the same outline. Ring
// positions come from the radial axis' ticks, so the layout must have scaled that axis first.
constexpr double kPi = 3.14159265358979;
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);

}  // namespace

void PolarChartImpl::drawChart() {
  const DoubleArray values = angular_->getLabelValues(false, false);
  std::vector<double> angles;
  angles.reserve(static_cast<size_t>(values.size()));
  for (const double v : values) {
    const double a = angular_->valueToAngle(v);
    // A label value without a finite angle gets no spoke; its sine and cosine would give NaN end
    // points.
    if (std::isfinite(a)) angles.push_back(a);
  }
  const std::vector<double> spokes = settings_.polygonGrid ? angles : std::vector<double>();
  const int32_t cx = settings_.centerX;
  const int32_t cy = settings_.centerY;
  const int32_t spokeCount = static_cast<int32_t>(spokes.size());

  drawBackground(angles, spokes);
  radial_->drawPolarGridBands(cx, cy, spokeCount, spokes.data());
  angular_->drawZones(cx, cy, settings_.radius, settings_.polygonGrid);
  paintDrawObjectsUpTo(8191);
  // This test and the one after the layers are opposites, so the grid is painted exactly once.
  if (!settings_.gridOnTop) drawGrid(angles, spokes);
  radial_->drawCircularMarks(cx, cy, spokeCount, spokes.data(), false);
  paintDrawObjectsUpTo(65534);
  for (PolarLayerImpl* layer : layers_) layer->draw();
  if (settings_.gridOnTop) drawGrid(angles, spokes);
  radial_->drawCircularMarks(cx, cy, spokeCount, spokes.data(), true);
  angular_->drawLabels(cx, cy, settings_.radius);
  radial_->draw();
}

void PolarChartImpl::drawBackground(const std::vector<double>& angles,
                                    const std::vector<double>& spokes) {
  DrawArea* d = getChartDrawArea();
  const int32_t cx = settings_.centerX;
  const int32_t cy = settings_.centerY;
  const int32_t r = settings_.radius;
  const int32_t bg = settings_.bgColor;
  const int32_t alt = settings_.altBgColor;
  const int32_t spokeCount = static_cast<int32_t>(spokes.size());
  const int32_t n = static_cast<int32_t>(angles.size());
  auto whole = [&] { fillPolarGridBand(d, cx, cy, 0, r, bg, spokeCount, spokes.data()); };
  // With no second colour, or two equal ones, a single fill replaces the bands.
  if (alt == -1 || alt == bg) return whole();

  if (settings_.altRings) {
    const IntArray ticks = radial_->getTickCoors(false);
    // A ring needs two ticks. With ticks at 0, 20, 40 and 60, j = 1 fills 0 to 20 with bg, j = 2
    // fills 20 to 40 with alt and j = 3 fills 40 to 60 with bg.
    if (ticks.size() < 2) return whole();
    // The first ring, between the first two ticks, takes the background.
    for (int32_t j = 1; j < ticks.size(); ++j)
      fillPolarGridBand(d, cx, cy, ticks[j - 1], ticks[j], j % 2 == 1 ? bg : alt, spokeCount,
                        spokes.data());
    return;
  }
  // A single angle would be paired with itself below and enclose no sector.
  if (n <= 1) return whole();
  for (int32_t i = 0; i < n; ++i) {
    // Adding n before the modulo makes sector 0 wrap round: with n = 4 it runs from angles[3] to
    // angles[0], closing the circle.
    const double a0 = angles[static_cast<size_t>((i + n - 1) % n)];
    const double a1 = angles[static_cast<size_t>(i)];
    const int32_t color = i % 2 == 0 ? alt : bg;
    if (!settings_.polygonGrid) {
      // On a reversed scale successive angles run the other way round, so the two ends are
      // swapped.
      if (angular_->isReversed())
        d->sector(cx, cy, r, r, a1, a0, color, color);
      else
        d->sector(cx, cy, r, r, a0, a1, color, color);
      continue;
    }
    // Under a polygon grid each sector is a triangle from the centre, its outer side straight like
    // the web's.
    const double t0 = a0 * kPi / 180;
    const double t1 = a1 * kPi / 180;
    const double xs[3] = {cx + r * std::sin(t0), cx + r * std::sin(t1), static_cast<double>(cx)};
    const double ys[3] = {cy - r * std::cos(t0), cy - r * std::cos(t1), static_cast<double>(cy)};
    d->polygon(DoubleArray(3, xs), DoubleArray(3, ys), color, color);
  }
}

void PolarChartImpl::drawGrid(const std::vector<double>& angles,
                              const std::vector<double>& spokes) {
  DrawArea* d = getChartDrawArea();
  const int32_t cx = settings_.centerX;
  const int32_t cy = settings_.centerY;
  const double r = settings_.radius;
  const int32_t spokeCount = static_cast<int32_t>(spokes.size());
  if (settings_.spokeColor != kNoColor && settings_.spokeWidth > 0) {
    // Loops over angles, not spokes, because spokes is empty for a circular grid, which has radial
    // lines too.
    for (const double a : angles) {
      const double t = a * kPi / 180;
      d->line(cx, cy, cx + r * std::sin(t), cy - r * std::cos(t), settings_.spokeColor,
              settings_.spokeWidth);
    }
  }
  if (settings_.circleColor != kNoColor && settings_.circleWidth >= 1) {
    const IntArray ticks = radial_->getTickCoors(false);
    for (const int32_t t : ticks)
      drawPolarGridCircle(d, cx, cy, t, spokeCount, spokes.data(), settings_.circleColor,
                          settings_.circleWidth);
  }
  // The rim is stroked last, over the spoke ends, and does not depend on the spoke and circle
  // settings.
  drawPolarGridCircle(d, cx, cy, settings_.radius, spokeCount, spokes.data(), settings_.edgeColor,
                      settings_.edgeWidth);
}

}  // namespace zd
