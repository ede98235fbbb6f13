// TrendLayerImpl: the two fits, the bands and the curve, the hot spot, the
// statistics fields and the legend entries.
#include "xy/trend_layer_impl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "axis/axis.h"
#include "chart/field_template.h"
#include "chart/image_map_area.h"
#include "chart/legend_box_impl.h"
#include "chart/value_formatter.h"
#include "core/int_clamp.h"
#include "core/reduce_polyline.h"
#include "draw/draw_area.h"
#include "xy/function_curve.h"
#include "xy/line_hot_spots.h"
#include "xy/swap_xy_drawer.h"
#include "xy/xy_chart_impl.h"

namespace zd {

namespace {

constexpr int32_t kSameAsFirst = -1;

// Whether the type draws a straight line (linear, or through the origin).
bool straightType(int32_t type) { return type == 0 || type == 1; }

// Halves round upward: 2.5 gives 3 and -2.5 gives -2. Infinities and NaN come through unchanged,
// so callers can still test for them.
double nearest(double v) { return std::floor(v + 0.5); }

// Clamping comes before the cast because converting a double outside the int32 range is undefined.
// NaN would survive the clamp, so v must be a number.
int32_t heldPixel(double v) {
  return static_cast<int32_t>(std::clamp(v, -double{kCoordinateLimit}, double{kCoordinateLimit}));
}

}  // namespace

// --- the lines -------------------------------------------------------------------------

double TrendLayerImpl::TrendLine::valueAt(double x) {
  setColumnFlag(false);
  if (!model) return MissingValue;
  // The curve is asked in plot-relative columns while the model works in absolute pixels. With the
  // origin at (50, 30), column 10 asks the model at 60, and an answer of 130 is returned as 100.
  const double v = model->getValue(x + originX);
  return v == MissingValue ? MissingValue : v - originY;
}

double TrendLayerImpl::ErrBand::valueAt(double x) {
  setColumnFlag(false);
  // The negated test also rejects NaN, and the range is checked as a double before the cast. A
  // fractional x reads the column it falls in: 12.7 reads 12.
  if (!(x >= 0) || x >= static_cast<double>(values.size())) return MissingValue;
  return values[static_cast<size_t>(x)];
}

// --- settings ----------------------------------------------------------------------------

TrendLayerImpl::TrendLayerImpl() { combineMethod = 0; }

// Levels were once clamped into [1e-5, 99.99999] and entered the quantile as
// fractions, so 95 gave a probability above 1 (t = -1): a level above 1 is
// read as a percentage, and the fraction kept strictly inside (0, 1).
double TrendLayerImpl::bandFraction(double level) {
  double v = std::clamp(level, 1e-5, 99.99999);
  // 95 becomes 0.95 and 1.5 becomes 0.015, but exactly 1 counts as a fraction and ends as
  // 0.9999999. The cap keeps (level + 1) / 2 below 1 for the quantile in draw.
  if (v > 1) v /= 100;
  return std::min(v, 0.9999999);
}

void TrendLayerImpl::addBand(bool confidence, double level, int32_t fill1, int32_t edgeColor1,
                             int32_t edgeWidth1, int32_t fill2, int32_t edgeColor2,
                             int32_t edgeWidth2) {
  // NaN would pass through the clamp in bandFraction, so it is stopped here.
  if (std::isnan(level)) return;
  bands.push_back({confidence, bandFraction(level), fill1, edgeColor1, edgeWidth1,
                   fill2 == kSameAsFirst ? fill1 : fill2,
                   edgeColor2 == kSameAsFirst ? edgeColor1 : edgeColor2,
                   edgeWidth2 == kSameAsFirst ? edgeWidth1 : edgeWidth2});
}

void TrendLayerImpl::addConfidenceBand(double level, int32_t fill1, int32_t edgeColor1,
                                       int32_t edgeWidth1, int32_t fill2, int32_t edgeColor2,
                                       int32_t edgeWidth2) {
  addBand(true, level, fill1, edgeColor1, edgeWidth1, fill2, edgeColor2, edgeWidth2);
}

void TrendLayerImpl::addPredictionBand(double level, int32_t fill1, int32_t edgeColor1,
                                       int32_t edgeWidth1, int32_t fill2, int32_t edgeColor2,
                                       int32_t edgeWidth2) {
  addBand(false, level, fill1, edgeColor1, edgeWidth1, fill2, edgeColor2, edgeWidth2);
}

// --- the fits ----------------------------------------------------------------------------

Axis* TrendLayerImpl::fitAxis() {
  // The first data set's axis supplies the y origin for the whole fit, even when other sets use
  // different axes.
  if (!dataSets.empty()) return dataSetAxis(*dataSets[0]);
  return layerAxis();
}

double TrendLayerImpl::yOriginPixel() {
  Axis* const axis = fitAxis();
  double oy = 0;
  // A log axis has no position for 0, so the origin is the value whose logarithm is 0: 1 on a
  // positive axis, -1 on a negative one.
  if (axis && axis->isLogScale()) {
    const double m = axis->getMinValue();
    oy = m > 0 ? 1 : m < 0 ? -1 : 0;
  }
  return yValueToPixel(oy, axis);
}

void TrendLayerImpl::fillModel(qor::Regression& model, bool pixels) {
  Axis* const xAxis = chart ? chart->xAxis() : nullptr;
  const bool logX = xAxis && xAxis->isLogScale();
  for (const auto& ds : dataSets) {
    Axis* const axis = dataSetAxis(*ds);
    const bool logY = axis && axis->isLogScale();
    const auto count = static_cast<int32_t>(ds->values.size());
    for (int32_t i = 0; i < count; ++i) {
      const double x = getXPosition(i);
      const double y = ds->values[static_cast<size_t>(i)];
      // A point lacking either coordinate is left out of the fit.
      if (x == MissingValue || y == MissingValue) continue;
      if (pixels) {
        // Pixel positions already include the axis scale, so no logarithm is taken in this mode.
        // Each set is converted through its own axis.
        model.addPoint(xValueToPixel(x), yValueToPixel(y, axis));
      } else {
        // On a log axis the statistics describe natural logarithms of the values; the absolute
        // value lets an axis of negative values take part.
        model.addPoint(logX ? std::log(std::fabs(x)) : x, logY ? std::log(std::fabs(y)) : y);
      }
    }
  }
}

void TrendLayerImpl::renderSymbols() {
  LayerImpl::renderSymbols();
  // Fitted aside: the curve keeps the model it has until the new one is whole.
  std::unique_ptr<qor::Regression> model = qor::createRegression(regressionType);
  Axis* const xAxis = chart ? chart->xAxis() : nullptr;
  double ox = 0;
  if (xAxis && xAxis->isLogScale()) {
    const double m = xAxis->getMinValue();
    ox = m > 0 ? 1 : m < 0 ? -1 : 0;
  }
  // Pixel (0, 0) is not the data's zero, so the model is told where the origin lies in pixels.
  model->setOrigin(xValueToPixel(ox), yOriginPixel());
  fillModel(*model, true);
  // This assignment frees the previous model, which line.model may still point to. The pointer
  // must be renewed below before the curve is read again.
  drawingModel = std::move(model);
  line.originX = plotX;
  line.originY = plotY;
  line.model = drawingModel.get();
}

qor::Regression& TrendLayerImpl::fittedValueModel() {
  // The model is stored only once it is filled, so an exception on the way leaves valueModel empty
  // and the next request fits again.
  if (!valueModel) {
    std::unique_ptr<qor::Regression> model = qor::createRegression(regressionType);
    // Zero also suits log axes here, since ln 1 = 0 matches the value 1 used as origin by the
    // pixel fit.
    model->setOrigin(0, 0);
    fillModel(*model, false);
    valueModel = std::move(model);
  }
  return *valueModel;
}

// The statistics come from the value model; the drawing model's coefficients are in pixels and
// would change with the chart's size.
double TrendLayerImpl::getCoefficient(int32_t i) { return fittedValueModel().getCoefficient(i); }
double TrendLayerImpl::getCorrelation() { return fittedValueModel().getCorrelation(); }
double TrendLayerImpl::getStdError() { return fittedValueModel().getStdError(); }

// --- drawing ------------------------------------------------------------------------------

bool TrendLayerImpl::clippedLine(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const {
  // On false the four outputs are left untouched. Otherwise they hold the fitted line's ends in
  // absolute pixels of the layer's frame.
  if (!drawingModel) return false;
  const double slope = drawingModel->getCoefficient(1);
  const double intercept = drawingModel->getCoefficient(0);
  if (intercept == MissingValue) return false;
  const double l = plotX, t = plotY, w = plotWidth, h = plotHeight;
  // A missing slope with a valid intercept stands for a vertical line, the intercept being its x.
  // A plot starting at 50 with width 200 accepts 50 up to, but not including, 250.
  if (slope == MissingValue) {
    if (intercept < l || intercept >= l + w) return false;
    x1 = x2 = heldPixel(nearest(intercept));
    y1 = plotY;
    y2 = heldPixel(t + h);
    return true;
  }
  double ya = nearest(slope * l + intercept), yb = nearest(slope * (l + w) + intercept);
  if (!std::isfinite(ya) || !std::isfinite(yb)) return false;
  // Both ends beyond the same edge means the line misses the plot.
  if ((ya < t && yb < t) || (ya >= t + h && yb >= t + h)) return false;
  double xa = l, xb = l + w;
  // Moves an end that is above or below the plot along the line to the edge. With the plot at (50,
  // 30), 200 by 100, slope 1 and intercept 0, the ends (50, 50) and (250, 250) become (50, 50) and
  // (130, 130). A level line returns first, avoiding a division by zero.
  const auto onEdge = [&](double& x, double& y) {
    if (slope == 0) return;
    if (y < t) {
      x = nearest((t - intercept) / slope);
      y = t;
    } else if (y > t + h) {
      x = nearest((t + h - intercept) / slope);
      y = t + h;
    }
  };
  onEdge(xa, ya);
  onEdge(xb, yb);
  x1 = heldPixel(xa);
  y1 = heldPixel(ya);
  x2 = heldPixel(xb);
  y2 = heldPixel(yb);
  return true;
}

void TrendLayerImpl::draw() {
  if (!drawArea || pointCount < 1 || dataSets.empty() || !drawingModel) return;
  const DataSetImpl& ds0 = *dataSets[0];
  int32_t color = ds0.color;
  drawArea->setColorTableAt(1, &color, 7);
  SwapXYDrawer drawer(drawArea, swapXY, depthX, depthY);
  // The curves are drawn on the plane moved back by the depth. For a plot at (50, 30) with depths
  // 10 and 6 that is (60, 24), or (40, 36) when swapped, because the layer's x then runs down the
  // screen and its y to the right.
  const int32_t ox = clampToInt32(int64_t{plotX} + (swapXY ? -depthX : depthX));
  const int32_t oy = clampToInt32(int64_t{plotY} + (swapXY ? depthY : -depthY));

  const int dof = drawingModel->getDegreesOfFreedom();
  // Without spare degrees of freedom there is no Student t quantile, so the curve is drawn without
  // bands.
  if (dof > 0 && plotWidth > 0) {
    const double y0 = yOriginPixel();
    const bool exponential = regressionType == -1;
    ErrBand upper, lower;
    // Going backwards puts the band added first on top. All bands come before the curve, which
    // therefore stays visible.
    for (auto band = bands.rbegin(); band != bands.rend(); ++band) {
      // The level is two-sided: 0.95 asks for the 0.975 quantile, leaving 2.5% in each tail.
      const double t = qor::inverseStudentT(dof, (band->level + 1) / 2);
      // The buffers are shared by all bands, so they are reset for each; a column skipped below
      // stays a gap.
      upper.values.assign(static_cast<size_t>(plotWidth), MissingValue);
      lower.values.assign(static_cast<size_t>(plotWidth), MissingValue);
      for (int32_t i = 0; i < plotWidth; ++i) {
        const double x = static_cast<double>(plotX) + i;
        const double v = drawingModel->getValue(x);
        const double e = band->confidence ? drawingModel->getConfidenceError(x)
                                          : drawingModel->getPredictionError(x);
        if (v == MissingValue || e == MissingValue) continue;
        double c1 = v - e * t, c2 = v + e * t;
        // For the exponential type the margin is a factor on the distance from the zero pixel, so
        // both edges stay on the curve's side of zero. With y0 = 300, v = 200 and f = 1.25 the
        // edges are 175 and 220.
        if (exponential) {
          const double f = std::exp(e * t);
          c1 = (v - y0) * f + y0;
          c2 = (v - y0) / f + y0;
        }
        // Values are stored relative to the plot's top, as the fitted line returns its own, so the
        // two can be filled between.
        if (std::isfinite(c1)) upper.values[static_cast<size_t>(i)] = c1 - plotY;
        if (std::isfinite(c2)) lower.values[static_cast<size_t>(i)] = c2 - plotY;
      }
      // Each half is filled before its edge is drawn, otherwise the fill would cover part of the
      // edge.
      fillBetweenLines(drawer, &upper, &line, band->fill1, band->fill1, ox, oy, plotWidth,
                       plotHeight);
      plotFunctionCurve2(drawer, &upper, band->edgeColor1, band->edgeWidth1, ox, oy, plotWidth,
                         plotHeight);
      fillBetweenLines(drawer, &lower, &line, band->fill2, band->fill2, ox, oy, plotWidth,
                       plotHeight);
      plotFunctionCurve2(drawer, &lower, band->edgeColor2, band->edgeWidth2, ox, oy, plotWidth,
                         plotHeight);
    }
  }

  if (!straightType(regressionType)) {
    plotFunctionCurve2(drawer, &line, ds0.color, ds0.lineWidth, ox, oy, plotWidth, plotHeight);
    return;
  }
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!clippedLine(x1, y1, x2, y2)) return;
  if (depthX == 0 && depthY == 0) {
    // The ends already lie on the plot's border, but a wide stroke could reach past it. setClip
    // leaves the previous clip in this array for restoreClip.
    int32_t clip[4] = {plotX, plotY, plotWidth, plotHeight};
    drawer.setClip(clip);
    drawer.line(x1, y1, x2, y2, ds0.color, ds0.lineWidth);
    drawer.restoreClip(clip);
  } else {
    drawer.surface(x1, y1, x2, y2, ds0.edgeColor, ds0.color);
  }
}

// --- hot spot ------------------------------------------------------------------------------

IntArray TrendLayerImpl::getPointHotSpot(int32_t dataSet, int32_t dataItem) {
  // The layer has a single hot spot, addressed as data set -1, item 0. Its coordinates are kept in
  // the member hotSpotBuffer, which the next call overwrites.
  if (dataSet != -1 || dataItem != 0 || imageMapWidth <= 0 || !drawingModel) return {};
  const int32_t w = imageMapWidth;
  if (straightType(regressionType)) {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!clippedLine(x1, y1, x2, y2)) return {};
    hotSpotBuffer.assign(8, 0);
    // The map width counts for both sides of the line. The doubling is done in 64 bits and capped
    // before it is narrowed.
    const int64_t width = std::min<int64_t>(2 * int64_t{w}, kCoordinateLimit);
    IntArray c = lineToPolygon(hotSpotBuffer.data(), 8, x1, y1, x2, y2,
                               static_cast<int32_t>(width));
    if (swapXY) c = swapPointXY(c.len, hotSpotBuffer.data());
    return c;
  }
  if (plotWidth < 2) return {};
  std::vector<double> xs, ys;
  xs.reserve(static_cast<size_t>(plotWidth));
  ys.reserve(static_cast<size_t>(plotWidth));
  const double top = plotY, bottom = static_cast<double>(plotY) + plotHeight - 1;
  for (int32_t i = 0; i < plotWidth; ++i) {
    const double v = drawingModel->getValue(static_cast<double>(plotX) + i);
    if (v == MissingValue || !std::isfinite(v)) continue;
    xs.push_back(i);
    // The curve is held at the plot's edges instead of being cut there. The inner max keeps the
    // bounds in order when the plot has no height, as std::clamp requires.
    ys.push_back(std::clamp(v, top, std::max(top, bottom)));
  }
  if (xs.size() < 2) return {};
  // Thins the points in place, leaving the kept ones at the front. The tolerance follows the
  // width, 3 pixels for w = 4, and is at least 2.
  const int32_t kept = reducePolyline(xs.data(), ys.data(), 0, static_cast<int32_t>(xs.size()) - 1,
                                      std::max(0.75 * w, 2.0));
  const std::vector<double> poly =
      detail::polylineBand(xs.data(), ys.data(), static_cast<size_t>(kept), w);
  hotSpotBuffer.resize(poly.size());
  for (size_t k = 0; k < poly.size(); ++k) {
    // Even positions are x values, collected relative to the plot, so they alone get plotX added;
    // the y values are already absolute.
    const double v = std::ceil(poly[k]) + (k % 2 == 0 ? plotX : 0);
    hotSpotBuffer[k] = heldPixel(v);
  }
  const auto n = static_cast<int32_t>(hotSpotBuffer.size());
  if (swapXY) return swapPointXY(n, hotSpotBuffer.data());
  return IntArray(n, hotSpotBuffer.data());
}

// --- fields ----------------------------------------------------------------------------------

void TrendLayerImpl::formatLayerField(FieldTemplate& templ, const char* field, int32_t dataSet,
                                      int32_t dataItem, double value) {
  double v = 0;
  const int32_t coeff = parseIndexedName(field, "coeff");
  if (std::strcmp(field, "slope") == 0) {
    v = getSlope();
  } else if (std::strcmp(field, "intercept") == 0) {
    v = getIntercept();
  } else if (std::strcmp(field, "corr") == 0) {
    v = getCorrelation();
  } else if (std::strcmp(field, "stderr") == 0) {
    v = getStdError();
  } else if (coeff >= 0) {
    v = getCoefficient(coeff);
  } else {
    // Names that are not statistics go to the base layer, which does its own replacement, hence
    // the return.
    LayerImpl::formatLayerField(templ, field, dataSet, dataItem, value);
    return;
  }
  if (formatter) templ.replaceField(formatter->format(templ.fieldBuffer(), v));
}

// --- legend ------------------------------------------------------------------------------------

void TrendLayerImpl::addLegendEntry(int32_t dataSet) {
  LegendBox* const box = chart ? chart->legendBox() : nullptr;
  // Data sets are numbered from 0; a negative or too large number adds no entry.
  if (!box || dataSet < 0 || static_cast<size_t>(dataSet) >= dataSets.size()) return;
  DataSetImpl& ds = *dataSets[static_cast<size_t>(dataSet)];
  box->addEntry(legendSortKey(dataSet), new LayerLegend(this, dataSet), ds.color, ds.lineWidth,
                nullptr);
}

void TrendLayerImpl::addUnnamedLegendEntry(int32_t dataSet) {
  LegendBox* const box = chart ? chart->legendBox() : nullptr;
  if (!box || dataSet < 0 || static_cast<size_t>(dataSet) >= dataSets.size()) return;
  DataSetImpl& ds = *dataSets[static_cast<size_t>(dataSet)];
  // The hidden key and the null legend object set this entry apart from a named one, while it
  // still carries the set's colour and width.
  box->addEntry(LegendBox::kHiddenKey, nullptr, ds.color, ds.lineWidth, nullptr);
}

Shape* TrendLayerImpl::createLegendIcon(int32_t dataSet) {
  return new TrendLayerIcon(this, dataSet);
}

void TrendLayerImpl::TrendLayerIcon::paint(DrawArea* d, int32_t x, int32_t y) {
  LegendBox* const box = legendBox();
  // The icon holds just a layer pointer and an index, so the index is checked against the data
  // sets present when it is painted.
  if (!box || !d || !layer_ || dataSet_ < 0 ||
      static_cast<size_t>(dataSet_) >= layer_->dataSets.size())
    return;
  const DataSetImpl& ds = *layer_->dataSets[static_cast<size_t>(dataSet_)];
  // Colour and width are read at paint time, so changes made after the icon was created still
  // show.
  box->paintEntry(d, x, y, ds.color, ds.lineWidth, nullptr, nullptr, 0);
}

}  // namespace zd
