// ContourLayerImpl's drawing: the colour raster of the pixel grid, the
// contour lines at the colour axis's levels (with labels when asked), and the
// contours of the marks and custom contours, below and on top.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "chart/field_template.h"
#include "chart/value_formatter.h"
#include "draw/draw_area.h"
#include "threed/contour_label.h"
#include "threed/contour_layer_impl.h"
#include "threed/contour_tracer.h"

namespace zd {

namespace {

// Paints the layer from bottom to top: the colour raster, the contours of marks and custom
// contours that go below, the colour axis's tick levels, then the mark and custom contours that go
// on top. One tracer serves all levels in turn, and one label list is shared by them, so labels
// placed early keep later ones away. levelSet records which values marks and custom contours have
// taken over, and the tick loop leaves those out. renderSymbols must have run first, since the
// grid, its range and the axis scale come from there.
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);
constexpr int32_t kItemColor = static_cast<int32_t>(0xFFFF0007u);
// Lines are simplified within this before they are drawn.
constexpr double kTolerance = 0.33;
// The kinds stored in levelSet. 0 is left free, as kindOf returns it for a value that nobody has
// taken over.
constexpr int32_t kScaleLevel = 1;
constexpr int32_t kCustomLevel = 2;

}  // namespace

// Fills the box's text as a template for one level. A null or empty text counts as {label}, and
// fields other than label, value and z are left to expandComputedFields.
std::string ContourLayerImpl::labelText(TextBox* box, double level) {
  const char* own = box->getText();
  const std::string templ = own && *own ? own : "{label}";
  FieldTemplate t(templ.c_str(), 0);
  while (const char* field = t.nextField()) {
    if (std::strcmp(field, "label") == 0) {
      const char* label = colorAxis_ ? colorAxis_->getLabel(level) : nullptr;
      t.replaceField(label ? label : "");
    } else if (std::strcmp(field, "value") == 0 || std::strcmp(field, "z") == 0) {
      t.replaceField(formatter ? formatter->format(t.fieldBuffer(), level) : "");
    }
  }
  const char* done = t.expandComputedFields(formatter);
  return done ? done : "";
}

void ContourLayerImpl::drawLevel(ContourTracer& tracer, std::vector<ContourLabel>& labels,
                                 double level, int32_t tieMode, int32_t color, int32_t width,
                                 TextBox* box) {
  // Set anew for each level before anything is drawn, so that a line or label using kItemColor
  // gets the colour of its own level. colorAxis_ is not tested here; draw() has done so.
  drawArea->setColor(kItemColor, colorAxis_->getColor(level));
  // The tracer holds the lines of one level at a time, so tracing must come directly before the
  // drawing that reads them.
  tracer.traceLevel(tieMode, level);
  if (!box) {
    tracer.drawPolylines(drawArea, color, width, swapXY, false, plotX, plotY, kTolerance);
    return;
  }
  // The list also holds the labels of earlier levels, so only its growth is added to the count.
  const size_t before = labels.size();
  placeContourLabels(tracer, labels, drawArea, plotX, plotY, plotWidth, plotHeight, kTolerance,
                     labelSpacing_, swapXY, color, width, box, minLabelLength_);
  labelsPlaced_ += labels.size() - before;
}

// Runs twice per drawing, before and after the tick levels, and each pass takes the contours whose
// isDrawOnTop matches onTop. A mark is drawn only if levelSet gives its value to its own kind, so
// a custom contour at the same value displaces an axis mark.
void ContourLayerImpl::drawMarkContours(ContourTracer& tracer, std::vector<ContourLabel>& labels,
                                        const std::map<double, int32_t>& levelSet,
                                        double topLevel, bool onTop) {
  const auto kindOf = [&](double v) {
    const auto it = levelSet.find(v);
    return it == levelSet.end() ? 0 : it->second;
  };
  // Follows the rule of the tick loop in draw(): 0 when exact, else -1 for the highest tick and 1
  // for the rest. With ticks 0, 10 and 20, a mark at 20 gets -1 and one at 10 gets 1.
  const auto tie = [&](bool exact, double v) { return exact ? 0 : (v == topLevel ? -1 : 1); };
  for (int32_t i = 0;; ++i) {
    auto* mark = dynamic_cast<MarkImpl*>(colorAxis_->getMark(i));
    if (!mark) break;
    if (mark->isDrawOnTop() != onTop || kindOf(mark->getValue()) != kScaleLevel) continue;
    drawLevel(tracer, labels, mark->getValue(), tie(exactMarkContour_, mark->getValue()),
              mark->getMarkColor(), mark->getLineWidth(), nullptr);
  }
  for (const auto& mark : customContours_) {
    if (mark->isDrawOnTop() != onTop || kindOf(mark->getValue()) != kCustomLevel) continue;
    std::unique_ptr<TextBox> copy;
    // The label is set from a clone, so that placing it leaves the mark's own box as it was.
    if (mark->hasLabel()) copy.reset(mark->clone());
    drawLevel(tracer, labels, mark->getValue(), tie(exactContour_, mark->getValue()),
              mark->getMarkColor(), mark->getLineWidth(), copy.get());
  }
}

void ContourLayerImpl::draw() {
  if (!hasGrid() || !drawArea || !colorAxis_) return;
  const auto count = static_cast<int32_t>(grid_.size());
  const int32_t cols = plotWidth + 1;

  // 1. The colour raster, one pixel per node.
  colors_.assign(grid_.size(), kNoColor);
  // On a swapped chart the raster is laid out transposed, which is why the merge below uses rows
  // of plotHeight + 1 pixels and exchanges plotX and plotY.
  colorAxis_->mapColors(colors_.data(), count, DoubleArray(count, grid_.data()), cols, swapXY);
  if (swapXY)
    drawArea->mergeBitMap(count, colors_.data(), plotHeight + 1, plotY, plotX);
  else
    drawArea->mergeBitMap(count, colors_.data(), cols, plotX, plotY);

  // 2. The levels the marks and custom contours take over.
  std::map<double, int32_t> levelSet;
  const auto inRange = [&](double v) { return v >= gridMin_ && v <= gridMax_; };
  for (int32_t i = 0;; ++i) {
    auto* mark = dynamic_cast<MarkImpl*>(colorAxis_->getMark(i));
    if (!mark) break;
    if (mark->hasLine() && inRange(mark->getValue())) levelSet[mark->getValue()] = kScaleLevel;
  }
  // Entered after the axis marks, so that at an equal value the custom contour overwrites the
  // mark's entry.
  for (const auto& mark : customContours_)
    if (mark->hasLine() && inRange(mark->getValue())) levelSet[mark->getValue()] = kCustomLevel;

  // 3. Anything to draw at all?
  const bool lines = (contourColor_ != kNoColor && contourWidth_ >= 1) ||
                     (minorColor_ != kNoColor && minorWidth_ > 0) || !levelSet.empty();
  if (!lines) return;

  // 4. The tracer over the grid, drawing clipped to the plot.
  ContourTracer tracer(count, grid_.data(), cols);
  std::vector<ContourLabel> labels;
  labelsPlaced_ = 0;
  int32_t saved[4] = {0, 0, 0, 0};
  drawArea->getClipRect(saved);
  // The right and bottom limits are inclusive: plotX 50 and plotWidth 400 end at 449.
  int32_t l = plotX, t = plotY, r = plotX + plotWidth - 1, b = plotY + plotHeight - 1;
  if (swapXY) {
    std::swap(l, t);
    std::swap(r, b);
  }
  // Intersected with the current clip, so the drawing area is never widened beyond what was set
  // before.
  drawArea->setClipRect(std::max(l, saved[0]), std::max(t, saved[1]), std::min(r, saved[2]),
                        std::min(b, saved[3]));

  // 5. The levels: the colour axis's ticks.
  const double* values = nullptr;
  const uint8_t* flags = nullptr;
  const int32_t n = colorAxis_->getTicksWithFlags(&values, &flags);
  // Takes the last tick as the highest, which relies on the axis listing its ticks in ascending
  // order.
  const double top = n > 0 ? values[n - 1] : MissingValue;
  const bool withLabels = labelBox_ && labelBox_->getFontColor() != kNoColor;

  drawMarkContours(tracer, labels, levelSet, top, false);
  for (int32_t i = 0; i < n; ++i) {
    const double v = values[i];
    const bool major = flags[i] == 0;
    const int32_t color = major ? contourColor_ : minorColor_;
    const int32_t width = major ? contourWidth_ : minorWidth_;
    if (levelSet.count(v) || width <= 0 || color == kNoColor) continue;
    const int32_t tie = exactContour_ ? 0 : (v == top ? -1 : 1);
    std::unique_ptr<TextBox> copy;
    if (withLabels) {
      // Each level works on a clone, because setText replaces the template that the next level
      // still needs.
      copy.reset(labelBox_->clone());
      copy->setText(labelText(copy.get(), v).c_str());
    }
    drawLevel(tracer, labels, v, tie, color, width, copy.get());
  }
  drawMarkContours(tracer, labels, levelSet, top, true);

  // Every path that narrowed the clip ends here; a return added in between would leave later
  // drawing clipped to the plot.
  drawArea->setClipRect(saved[0], saved[1], saved[2], saved[3]);
}

}  // namespace zd
