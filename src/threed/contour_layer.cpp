// ContourLayerImpl: settings, the value queries, the dynamic image-map area,
// the hit on it and the viewer model's z map.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "chart/image_map_area.h"
#include "chart/json_writer.h"
#include "chart/value_formatter.h"
#include "core/base64.h"
#include "core/serial.h"
#include "core/stream.h"
#include "draw/draw_area.h"
#include "interact/array_math.h"
#include "threed/contour_layer_impl.h"
#include "threed/dynamic_area_fields.h"
#include "xy/plot_area_impl.h"
#include "xy/xy_chart_impl.h"

namespace zd {

namespace {

// Keeps the contour layer's settings and answers questions from grid_, the z values that
// renderSymbols leaves at the pixel nodes of the plot. The grid is stored row by row, plotWidth +
// 1 nodes wide, in the layer's own frame, so a query that takes image pixels first exchanges x and
// y on a swapped chart. Value queries, cross sections and the image-map hit read z from it, and
// the viewer model packs it into a PNG. writeImageMap issues the id that resolveDynamicHotSpot
// checks and the viewer model repeats, so it has to run before them for the ids to agree.
constexpr double kOwnExtreme = -1.7e-100;  // the data's own minimum or maximum
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);
// A node within this of the grid counts as on it.
constexpr double kEdgeSlack = 0.001;
// The z map's quantisation: the range in 20000 steps, missing nodes coded
// above every step.
constexpr double kMapSteps = 20000;
constexpr int32_t kMapMissing = 0xFFFFF;

// True for an actual limit only. Both sentinels are matched exactly, so a caller must pass the
// very constant and not a value near it.
bool isBound(double v) { return v != kOwnExtreme && v != MissingValue; }

}  // namespace

ContourLayer* createContourLayer() { return new ContourLayerImpl(); }

ContourLayerImpl::ContourLayerImpl() = default;

ContourLayerImpl::~ContourLayerImpl() {
  // The custom contours are marks on the colour axis: they go first.
  customContours_.clear();
  delete colorAxis_;
}

// --- settings --------------------------------------------------------------------

void ContourLayerImpl::setZData(DoubleArray z) { copyDataArray(zData_, z); }

void ContourLayerImpl::setZBounds(double lower, double upper) {
  // NaN is no bound at all.
  if (lower != lower) lower = MissingValue;
  if (upper != upper) upper = MissingValue;
  // Only two real limits are exchanged: (5, 2) becomes (2, 5). A sentinel means something for the
  // side it was given on and so stays there.
  if (lower > upper && isBound(lower) && isBound(upper)) std::swap(lower, upper);
  lowerBound_ = lower;
  upperBound_ = upper;
}

// A colour of -1 leaves the setting alone: (c, -1) sets both colours, (-1, c) the minor one only,
// and (-1, -1) neither.
void ContourLayerImpl::setContourColor(int32_t color, int32_t minorColor) {
  if (minorColor == -1) minorColor = color;
  if (color != -1) contourColor_ = color;
  if (minorColor != -1) minorColor_ = minorColor;
}

// Works like setContourColor, with every negative width ignored. A width of 0 is stored, and
// draw() then skips the tick contours of that kind.
void ContourLayerImpl::setContourWidth(int32_t width, int32_t minorWidth) {
  if (minorWidth == -1) minorWidth = width;
  if (width >= 0) contourWidth_ = width;
  if (minorWidth >= 0) minorWidth_ = minorWidth;
}

// Created on first use, because the box's existence is part of what turns labels on: draw() labels
// the tick contours only when labelBox_ is set and its font colour is not kNoColor.
TextBoxImpl2* ContourLayerImpl::makeLabelBox() {
  if (!labelBox_) {
    labelBox_ = std::make_unique<TextBoxImpl2>(drawArea);
    labelBox_->setMargin(1);
    labelBox_->setAlignment(5);
    labelBox_->setLayoutMode(2);
  }
  return labelBox_.get();
}

void ContourLayerImpl::setContourLabelFormat(const char* format) {
  TextBoxImpl2* box = makeLabelBox();
  box->setText(format);
  // Without this a format alone would show nothing, since draw() takes kNoColor as labels off.
  // Another colour set earlier through setContourLabelStyle is kept.
  if (box->getFontColor() == kNoColor) box->setFontColor(static_cast<int32_t>(0xFFFF0002u));
}

// A fontColor equal to kNoColor turns the labels off while keeping the box. The returned box still
// belongs to the layer.
TextBox* ContourLayerImpl::setContourLabelStyle(const char* font, double fontSize,
                                                int32_t fontColor) {
  TextBoxImpl2* box = makeLabelBox();
  box->setFontStyle(font, 0);
  box->setFontSize(fontSize, 0);
  box->setFontColor(fontColor);
  return box;
}

void ContourLayerImpl::setContourLabelSpacing(int32_t spacing, int32_t minLength) {
  labelSpacing_ = spacing;
  minLabelLength_ = minLength;
}

Mark* ContourLayerImpl::addCustomContour(double z, int32_t lineColor, int32_t width,
                                         const char* label, const char* font, double fontSize,
                                         int32_t fontColor) {
  // The colour axis is made in attach, so before that there is nothing to hang the contour on and
  // the caller gets null.
  if (!colorAxis_) return nullptr;
  auto* mark = dynamic_cast<MarkImpl*>(colorAxis_->createMark());
  if (!mark) return nullptr;
  // Ownership passes to the layer here; the pointer returned at the end is only lent to the
  // caller.
  customContours_.emplace_back(mark);
  mark->setMargin(1);
  mark->setAlignment(5);
  mark->setLayoutMode(2);
  mark->setValue(z);
  mark->setMarkColor(lineColor, fontColor, -1);
  mark->setLineWidth(width);
  mark->setText(label);
  mark->setFontStyle(font, 0);
  mark->setFontSize(fontSize, 0);
  return mark;
}

void ContourLayerImpl::setExactContour(bool contour, bool markContour) {
  exactContour_ = contour;
  exactMarkContour_ = markContour;
}

ColorAxis* ContourLayerImpl::setColorAxis(int32_t x, int32_t y, int32_t alignment,
                                          int32_t length, int32_t side) {
  if (!colorAxis_) return nullptr;
  colorAxis_->setAxisPos(x, y, alignment);
  colorAxis_->setLength(length);
  colorAxis_->setAxisSide(side);
  return colorAxis_;
}

void ContourLayerImpl::attach(int32_t index, XYChartImpl* c, DrawArea* d, ValueFormatter* f) {
  LayerImpl::attach(index, c, d, f);
  // The new axis is made before the old one is deleted, so that if making it throws, colorAxis_
  // still points to a live object.
  ColorAxisImpl* made = createColorAxis(c, d, f);
  delete colorAxis_;
  colorAxis_ = made;
}

void ContourLayerImpl::paintOverlay() {
  if (colorAxis_) colorAxis_->draw();
}

// --- undoing a failed layout ------------------------------------------------------

// The grid is made and the colour axis scaled with the symbols; the colour
// raster and the label count come from the drawing.
struct ContourLayerImpl::SavedContour : SavedLayer {
  std::unique_ptr<Axis::SavedLayout> colorAxis;
  std::vector<double> grid;
  double gridMin = 0;
  double gridMax = 0;
  std::vector<int32_t> colors;
  size_t labelsPlaced = 0;
};

// Takes full copies, since a failed layout may already have overwritten the grid, its range and
// the raster by the time they are wanted back.
std::unique_ptr<Layer::SavedLayout> ContourLayerImpl::saveLayout() {
  auto saved = std::make_unique<SavedContour>();
  saveLayer(*saved);
  if (colorAxis_) saved->colorAxis = colorAxis_->saveLayout();
  saved->grid = grid_;
  saved->gridMin = gridMin_;
  saved->gridMax = gridMax_;
  saved->colors = colors_;
  saved->labelsPlaced = labelsPlaced_;
  return saved;
}

void ContourLayerImpl::restoreLayout(SavedLayout* saved) noexcept {
  if (!saved) return;
  // The cast holds only for a snapshot made by this class's own saveLayout.
  auto& s = *static_cast<SavedContour*>(saved);
  restoreLayer(s);
  if (colorAxis_) colorAxis_->restoreLayout(s.colorAxis.get());
  // Swapping instead of copying needs no memory, which keeps the noexcept promise. It also uses
  // the snapshot up: it can be restored once.
  grid_.swap(s.grid);
  gridMin_ = s.gridMin;
  gridMax_ = s.gridMax;
  colors_.swap(s.colors);
  labelsPlaced_ = s.labelsPlaced;
}

// --- queries ------------------------------------------------------------------------

bool ContourLayerImpl::hasGrid() const {
  // The data are tested as well as grid_, because setZData can empty them while the grid of the
  // last render is still in place.
  return !dataSets.empty() && !dataSets.front()->values.empty() && !zData_.empty() &&
         !grid_.empty();
}

// fillGrid places the rows with this axis, so every query that turns a y value into a pixel, or
// back, has to use the same one.
Axis* ContourLayerImpl::zAxisY() {
  return dataSets.empty() ? layerAxis() : dataSetAxis(*dataSets.front());
}

// Picks the cell around the point and blends its corners: bilinear with all four present, a plane
// over the triangle with three, a straight line along an edge with two, and the node itself with
// one. Anything those corners do not enclose is MissingValue.
double ContourLayerImpl::zAt(double dx, double dy) const {
  if (grid_.empty() || !(dx == dx) || !(dy == dy)) return MissingValue;
  const auto cols = static_cast<int64_t>(plotWidth) + 1;
  const auto rows = static_cast<int64_t>(grid_.size()) / cols;
  const double w = static_cast<double>(cols - 1);
  const double h = static_cast<double>(rows - 1);
  // Conversions can land a hair outside the grid, so -0.0004 is pulled back to 0 instead of being
  // reported as missing.
  if (dx < 0 && dx >= -kEdgeSlack) dx = 0;
  if (dy < 0 && dy >= -kEdgeSlack) dy = 0;
  if (dx > w && dx <= w + kEdgeSlack) dx = w;
  if (dy > h && dy <= h + kEdgeSlack) dy = h;
  if (!(dx >= 0 && dx <= w && dy >= 0 && dy <= h)) return MissingValue;
  const auto i = static_cast<int64_t>(std::floor(dx));
  const auto j = static_cast<int64_t>(std::floor(dy));
  const double fx = dx - static_cast<double>(i);
  const double fy = dy - static_cast<double>(j);
  // On the last column or row the neighbour lies outside the grid and reads as missing, which
  // leads to the edge cases below instead of an access past the end.
  const auto at = [&](int64_t c, int64_t r) {
    if (c >= cols || r >= rows) return MissingValue;
    return grid_[static_cast<size_t>(r * cols + c)];
  };
  const double z00 = at(i, j);
  const double z10 = at(i + 1, j);
  const double z01 = at(i, j + 1);
  // Exactly on a node z11 must not count. With only z00 and z11 present it would select the
  // two-corner case, which has no rule for a diagonal, and the value at the node would be lost.
  const double z11 = fx == 0 && fy == 0 ? MissingValue : at(i + 1, j + 1);
  const bool p00 = z00 != MissingValue;
  const bool p10 = z10 != MissingValue;
  const bool p01 = z01 != MissingValue;
  const bool p11 = z11 != MissingValue;
  const int present = p00 + p10 + p01 + p11;
  if (present == 4)
    return z00 + (z01 - z00) * fy + (z10 - z00) * fx + (z00 - z01 - z10 + z11) * fx * fy;
  if (present == 3) {
    // Barycentric weights in the triangle of the three present corners.
    double ax = 0, ay = 0, av = 0, bx = 0, by = 0, bv = 0, cx = 0, cy = 0, cv = 0;
    int n = 0;
    const auto add = [&](bool p, double x, double y, double v) {
      if (!p) return;
      if (n == 0) ax = x, ay = y, av = v;
      if (n == 1) bx = x, by = y, bv = v;
      if (n == 2) cx = x, cy = y, cv = v;
      ++n;
    };
    add(p00, 0, 0, z00);
    add(p10, 1, 0, z10);
    add(p01, 0, 1, z01);
    add(p11, 1, 1, z11);
    // Three corners of a unit square always span a triangle of area 1/2, so det is 1 or -1 and the
    // divisions are sound.
    const double det = (by - cy) * (ax - cx) + (cx - bx) * (ay - cy);
    const double la = ((by - cy) * (fx - cx) + (cx - bx) * (fy - cy)) / det;
    const double lb = ((cy - ay) * (fx - cx) + (ax - cx) * (fy - cy)) / det;
    const double lc = 1 - la - lb;
    // The slack accepts points on the diagonal whose weight rounds to just below 0. A point truly
    // in the missing corner's half is refused: without z11, (0.75, 0.75) gives la = -0.5.
    constexpr double kSlack = -1e-9;
    if (la < kSlack || lb < kSlack || lc < kSlack) return MissingValue;
    return la * av + lb * bv + lc * cv;
  }
  if (present == 2) {
    // Two corners fix z only on the edge between them. The far edges need no case, as fx and fy
    // stay below 1 and such points belong to the next cell.
    if (p00 && p10 && fy == 0) return z00 + (z10 - z00) * fx;
    if (p00 && p01 && fx == 0) return z00 + (z01 - z00) * fy;
    return MissingValue;
  }
  if (present == 1 && p00 && fx == 0 && fy == 0) return z00;
  return MissingValue;
}

double ContourLayerImpl::getZAtValue(double x, double y) {
  if (!hasGrid()) return MissingValue;
  return zAt(xValueToPixel(x) - plotX, yValueToPixel(y, zAxisY()) - plotY);
}

// Whole pixels fall on nodes, so the value is read without interpolation. With plotWidth 400, node
// (3, 2) is element 2 * 401 + 3 = 805.
double ContourLayerImpl::getZAtPixel(int32_t x, int32_t y) {
  if (grid_.empty()) return MissingValue;
  // Image pixels: a swapped chart holds its grid transposed.
  const int64_t px = swapXY ? y : x;
  const int64_t py = swapXY ? x : y;
  const int64_t i = px - plotX;
  const int64_t j = py - plotY;
  if (i < 0 || j < 0 || i > plotWidth || j > plotHeight) return MissingValue;
  const int64_t k = j * (static_cast<int64_t>(plotWidth) + 1) + i;
  // The size is tested too, in case grid_ was left empty or holds fewer nodes than the current
  // plot rectangle implies.
  return k < static_cast<int64_t>(grid_.size()) ? grid_[static_cast<size_t>(k)] : MissingValue;
}

// Takes one sample per pixel along the longer direction: (0, 0) to (10, 5) gives 11 samples with y
// rising by 0.5. Samples off the grid are cut away at both ends, so the first value need not
// belong to (x1, y1). The result points into crossSection_ and lasts until the next call.
DoubleArray ContourLayerImpl::getCrossSection(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  crossSection_.clear();
  if (swapXY) {
    std::swap(x1, y1);
    std::swap(x2, y2);
  }
  // The differences are taken in 64 bits, since two far-apart int32_t coordinates could overflow.
  const int64_t dx = int64_t{x2} - x1;
  const int64_t dy = int64_t{y2} - y1;
  const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
  const double ox = static_cast<double>(x1) - plotX;
  const double oy = static_cast<double>(y1) - plotY;
  if (n == 0) {
    crossSection_.push_back(zAt(ox, oy));
    return DoubleArray(1, crossSection_.data());
  }
  // Sample k lies at (ox, oy) + k (sx, sy). Only the samples inside the
  // grid are taken, so that a far-off line costs no more than the plot.
  const double sx = static_cast<double>(dx) / static_cast<double>(n);
  const double sy = static_cast<double>(dy) / static_cast<double>(n);
  double lo = 0;
  double hi = static_cast<double>(n);
  const auto clip = [&](double o, double s, double extent) {
    if (s == 0) {
      // A line that does not move in this direction is wholly in or wholly out; hi = -1 makes the
      // range empty.
      if (o < -kEdgeSlack || o > extent + kEdgeSlack) hi = -1;
      return;
    }
    // Solves for the k at which the line crosses each border. With o = -20, s = 1 and extent 100
    // the range is 19.999 to 120.001, so sampling starts at k = 20.
    double a = (-kEdgeSlack - o) / s;
    double b = (extent + kEdgeSlack - o) / s;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
  };
  clip(ox, sx, plotWidth);
  clip(oy, sy, plotHeight);
  if (hi < lo) return DoubleArray();
  const auto k0 = static_cast<int64_t>(std::ceil(lo));
  const auto k1 = static_cast<int64_t>(std::floor(hi));
  for (int64_t k = k0; k <= k1; ++k) {
    const double kd = static_cast<double>(k);
    crossSection_.push_back(zAt(ox + kd * sx, oy + kd * sy));
  }
  return DoubleArray(static_cast<int32_t>(crossSection_.size()), crossSection_.data());
}

// --- image map ----------------------------------------------------------------------

const char* ContourLayerImpl::writeImageMap(const char* url, const char* extraAttr,
                                            int32_t ox, int32_t oy) {
  // Rewound ahead of the early returns, so that no text of an earlier call remains in the buffer.
  textBuffer.rewind();
  if (!hasGrid()) return "";
  const bool own = !imageMapUrl.empty() || !imageMapQuery.empty() || !imageMapExtra.empty();
  // Unless the layer has image-map settings of its own, an area is written only when the extra
  // attributes ask for z.
  if (!own && !(extraAttr && std::strstr(extraAttr, "{z"))) return "";
  // Each written map replaces the id, and resolveDynamicHotSpot answers -1 to an area that carries
  // a different one.
  mapId_ = static_cast<int32_t>(static_cast<uint32_t>(nextSerialId()));
  int32_t coords[4] = {plotX, plotY, plotX + plotWidth, plotY + plotHeight};
  if (swapXY) {
    std::swap(coords[0], coords[1]);
    std::swap(coords[2], coords[3]);
  }
  char id[32];
  std::snprintf(id, sizeof id, "dynamic='%d' ", mapId_);
  const std::string attributes = std::string(id) + (extraAttr ? extraAttr : "");
  // The templates stay in the area: the hit on it fills them in.
  writeImageMapPolygon(textBuffer, 4, coords, ox, oy, url, attributes.c_str(),
                       [](const char* text, uint32_t) { return std::string(text ? text : ""); });
  const char* text = textBuffer.text();
  return text ? text : "";
}

// Inverts the axis by interpolating between the pixels of its two ends. With values 0 to 50 at
// pixels 300 and 100, pixel 250 gives f = 0.25 and the value 12.5.
double ContourLayerImpl::valueAtPixel(Axis* axis, bool isX, double p) {
  if (!axis) return MissingValue;
  const double a = axis->getMinValue();
  const double b = axis->getMaxValue();
  const double pa = isX ? xValueToPixel(a) : yValueToPixel(a, axis);
  const double pb = isX ? xValueToPixel(b) : yValueToPixel(b, axis);
  // When both ends share one pixel, that pixel stands for the middle of the axis and any other has
  // no value.
  double f = 0.5;
  if (pa != pb)
    f = (p - pa) / (pb - pa);
  else if (p != pb)
    return MissingValue;
  // Scale type 4 interpolates by ratio: from 1 to 1000, a third of the way is 10, not 334.
  if (axis->getScaleType() == 4) return a * std::pow(b / a, f);
  return a + (b - a) * f;
}

int32_t ContourLayerImpl::resolveDynamicHotSpot(int32_t id, ImageMapHandler* handler, int32_t x,
                                                int32_t y) {
  if (id != mapId_) return -1;
  const double px = swapXY ? y : x;
  const double py = swapXY ? x : y;
  const double z = zAt(px - plotX, py - plotY);
  if (z == MissingValue || !handler) return 0;
  // The order has to match kNames, whose character positions index this array.
  const double values[3] = {valueAtPixel(chart ? chart->xAxis() : nullptr, true, px),
                            valueAtPixel(zAxisY(), false, py), z};
  // Only the fields named exactly x, y and z; any other stays as written.
  static constexpr char kNames[] = "xyz";
  fillDynamicAreaFields(*handler, formatter, false, [&values](const char* name, double& v) {
    // strchr also finds the terminating NUL, so without the test of name[0] an empty name would
    // read values[3], past the end.
    const char* at = name[0] && !name[1] ? std::strchr(kNames, name[0]) : nullptr;
    if (!at) return false;
    v = values[at - kNames];
    return true;
  });
  return 1;
}

// --- viewer model -------------------------------------------------------------------

void ContourLayerImpl::writeJsChartModel(JsonWriter* w) {
  if (!w) return;
  w->beginObject();
  w->addIntMember("id", layerIndex);
  if (hasGrid()) {
    w->addIntMember("zMapId", mapId_);
    w->addIntMember("yAxis", chart ? chart->plotArea().getAxisIndex(zAxisY()) : -1);
    const int32_t cols = plotWidth + 1;
    const auto rows = static_cast<int32_t>(static_cast<int64_t>(grid_.size()) / cols);
    const DoubleArray all(static_cast<int32_t>(grid_.size()), grid_.data());
    const double c = arrayMin(all);
    const double M = arrayMax(all);
    // All nodes equal (or none present): every present node codes as 0.
    const double s = M > c ? kMapSteps / (M - c) : 0;
    std::vector<uint32_t> q(grid_.size());
    for (size_t k = 0; k < grid_.size(); ++k) {
      const double v = grid_[k];
      // Rounds to the nearest step. For a range of 10 to 30, s is 1000 and 12.3456 codes as 2346,
      // which the reader turns back into 2346 * 0.001 + 10 = 12.346.
      q[k] = v == MissingValue
                 ? static_cast<uint32_t>(kMapMissing)
                 : static_cast<uint32_t>(static_cast<int32_t>(std::floor((v - c) * s + 0.5)));
    }
    // Each row as second differences from its first value, so that smooth
    // rows compress well. Every coded element is kept within 24 bits: a
    // pixel's top byte is its transparency, which a reader may not keep.
    for (int32_t r = rows - 1; r >= 0; --r) {
      uint32_t* row = q.data() + static_cast<size_t>(r) * static_cast<size_t>(cols);
      // Both passes run from right to left, so that row[k - 1] is still the undifferenced value
      // when it is subtracted. The row 5, 7, 10, 14 becomes 5, 2, 3, 4 and then 5, 2, 1, 1.
      for (int32_t k = cols - 1; k >= 1; --k) row[k] = row[k] - row[k - 1];
      // Negative differences wrap. The mask loses nothing, because every code is below 2^24 and
      // sums taken modulo 2^24 restore it.
      for (int32_t k = cols - 1; k >= 2; --k) row[k] = (row[k] - row[k - 1]) & 0xFFFFFFu;
      if (cols >= 2) row[1] &= 0xFFFFFFu;
    }
    qor::ostrstream png;
    std::string text;
    // If encoding fails, text stays empty and the model still carries a zMap with an empty map.
    if (encodeArgbAsPng(png, q.data(), cols, rows)) {
      const ByteBlock bytes = png.bytes();
      const int32_t need = base64EncodedLength(bytes.len);
      if (need > 0) {
        text.resize(static_cast<size_t>(need));
        base64Encode(text.data(), reinterpret_cast<const unsigned char*>(bytes.data), bytes.len);
        text.resize(std::strlen(text.c_str()));
      }
    }
    w->addKey("zMap");
    w->beginObject();
    w->addIntMember("w", cols);
    w->addIntMember("h", rows);
    // The reader's value is code * m + c. For a flat grid m is 0, so every present node decodes to
    // c.
    w->addDoubleMember("m", s > 0 ? 1 / s : 0);
    w->addDoubleMember("c", c);
    w->addIntMember("n", kMapMissing);
    w->addStringMember("map", text.c_str());
    w->endObject();
  }
  w->endObject();
}

}  // namespace zd
