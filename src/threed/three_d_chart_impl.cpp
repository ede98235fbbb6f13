// The 3D chart base: its settings, the view set-up that builds a new scene
// at every layout, and the image pixel of a data point.
#include "threed/three_d_chart_impl.h"

#include <cmath>

#include "axis/axis_impl.h"
#include "axis/color_axis_impl.h"
#include "chart/text_box.h"
#include "core/effect_codes.h"
#include "core/int_clamp.h"
#include "core/value_array.h"
#include "threed/three_d_scene.h"

namespace zd {

namespace {

// Stores the settings of a 3D chart and turns them into a scene when a layout runs. The setters
// only write fields; setupView later reads them, builds the scene and the axis lengths, and hands
// over to the derived chart's layoutData. A data point then goes through the axis scales to a
// scene point, through the projection, and through the pixel map to the image. saveView and
// restoreView bracket a drawing, so that a failed one leaves the axes, the scene and the back
// corner as they were.
constexpr double kPi = 3.14159265358979;
constexpr int32_t kPaletteText = static_cast<int32_t>(0xFFFF0002u);
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);
constexpr int32_t kUnsetCoor = static_cast<int32_t>(0x80000001u);

// An angle or factor the caller wants stored: finite and not the missing mark.
bool given(double v) { return v != MissingValue && std::isfinite(v); }

void styleAxis(Axis& axis, int32_t majorSpacing, int32_t minorSpacing, int32_t titleAlignment) {
  axis.setAutoScale(0, 0, 0);
  axis.setTickDensity(majorSpacing, minorSpacing);
  axis.setLabelStyle("", 8, kPaletteText, 0)->setMargin2(2, 2, 0, 0);
  axis.setTitle("", "bold", 8, kPaletteText)->setAlignment(titleAlignment);
  axis.setLabelGap(3);
  axis.setTickLength2(0, 0);
}

// Rows of a 3 x 3 product a x b.
void multiply3(const double a[9], const double b[9], double out[9]) {
  // out must be a different array from a and b, since its entries are written while both are still
  // being read. setupView therefore keeps the first product in zx before forming m.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      out[r * 3 + c] = a[r * 3] * b[c] + a[r * 3 + 1] * b[3 + c] + a[r * 3 + 2] * b[6 + c];
}

}  // namespace

ThreeDChartImpl::ThreeDChartImpl() {
  // The destructor does not run for an object whose constructor throws, so the axes made so far
  // are destroyed here. The pointers start as null, which lets destroyAxes pass over those not
  // reached.
  try {
    xAxis_ = new AxisImpl(this, getChartDrawArea(), getValueFormatter());
    yAxis_ = new AxisImpl(this, getChartDrawArea(), getValueFormatter());
    zAxis_ = new AxisImpl(this, getChartDrawArea(), getValueFormatter());
    colorAxis_ = createColorAxis(this, getChartDrawArea(), getValueFormatter());
    setUpAxes();
  } catch (...) {
    destroyAxes();
    throw;
  }
}

void ThreeDChartImpl::setUpAxes() {
  styleAxis(*xAxis_, 50, 10, 5);
  styleAxis(*yAxis_, 50, 10, 5);
  styleAxis(*zAxis_, 20, -1, 4);
  colorAxis_->syncAxis(zAxis_, 1, 0);
  colorAxis_->setAxisSide(6);
  colorAxis_->setAxisBorder(kNoColor, cylinderEffect(5, 8, 0.5, 0.5, 0.75));
  // A negative length asks setupView to use the plot height.
  colorAxis_->setLength(-1);
  resetPlotRegion(width_, height_);
}

ThreeDChartImpl::~ThreeDChartImpl() {
  scene_.reset();
  destroyAxes();
}

// The pointers are not cleared, so this may run only once per chart. That holds because it is
// called either from the constructor's failure path or from the destructor, never from both.
void ThreeDChartImpl::destroyAxes() {
  if (xAxis_) xAxis_->destroy();
  if (yAxis_) yAxis_->destroy();
  if (zAxis_) zAxis_->destroy();
  if (colorAxis_) colorAxis_->destroy();
}

// Integer division drops the half pixel of an odd size: a width of 481 gives a centre of 240 and a
// plot width of 240.
void ThreeDChartImpl::resetPlotRegion(int32_t width, int32_t height) {
  centerX_ = width / 2;
  centerY_ = height / 2;
  plotWidth_ = width / 2;
  plotHeight_ = height / 2;
  plotDepth_ = width / 2;
}

// --- settings -------------------------------------------------------------------

void ThreeDChartImpl::setPlotRegion(int32_t cx, int32_t cy, int32_t xWidth, int32_t yDepth,
                                    int32_t zHeight) {
  centerX_ = cx;
  centerY_ = cy;
  // Depth belongs to the chart's y axis and height to its z axis; in the scene these become Z and
  // Y. The values take effect at the next setupView.
  plotWidth_ = xWidth;
  plotDepth_ = yDepth;
  plotHeight_ = zHeight;
}

void ThreeDChartImpl::setViewAngle(double elevation, double rotation, double twist) {
  if (given(elevation)) elevationAngle_ = elevation;
  // Kept with its sign turned, which is the form setupView needs; getRotationAngle turns it back.
  // The default of -45 here thus reads as 45 to the caller.
  if (given(rotation)) rotationStore_ = -rotation;
  if (given(twist)) twistAngle_ = twist;
}

void ThreeDChartImpl::setPerspective(double perspective) {
  if (given(perspective)) perspective_ = perspective;
}

Axis* ThreeDChartImpl::xAxis() { return xAxis_; }
Axis* ThreeDChartImpl::yAxis() { return yAxis_; }
Axis* ThreeDChartImpl::zAxis() { return zAxis_; }
ColorAxis* ThreeDChartImpl::colorAxis() { return colorAxis_; }

ColorAxis* ThreeDChartImpl::setColorAxis(int32_t x, int32_t y, int32_t alignment,
                                         int32_t length, int32_t orientation) {
  colorAxis_->setAxisPos(x, y, alignment);
  colorAxis_->setLength(length);
  colorAxis_->setAxisSide(orientation);
  return colorAxis_;
}

void ThreeDChartImpl::setWallVisibility(bool xyVisible, bool yzVisible, bool zxVisible) {
  xyWallVisible_ = xyVisible;
  yzWallVisible_ = yzVisible;
  zxWallVisible_ = zxVisible;
}

void ThreeDChartImpl::setWallColor(int32_t xyColor, int32_t yzColor, int32_t zxColor,
                                   int32_t borderColor) {
  // yz must be resolved before zx, so that one colour can pass down the chain: (red, -1, -1)
  // paints all three walls red. Passing -1 for yz keeps its stored colour only when xy is -1 too.
  if (yzColor == -1) yzColor = xyColor;
  if (zxColor == -1) zxColor = yzColor;
  if (xyColor != -1) xyWallColor_ = xyColor;
  if (yzColor != -1) yzWallColor_ = yzColor;
  if (zxColor != -1) zxWallColor_ = zxColor;
  if (borderColor != -1) wallBorderColor_ = borderColor;
}

void ThreeDChartImpl::setWallThickness(int32_t xyThickness, int32_t yzThickness,
                                       int32_t zxThickness) {
  // Only -1 inherits. With (5, -2, -1), zx takes the -2 of yz, so xy becomes 5 and the other two
  // keep their stored thickness.
  if (yzThickness == -1) yzThickness = xyThickness;
  if (zxThickness == -1) zxThickness = yzThickness;
  if (xyThickness >= 0) xyWallThickness_ = xyThickness;
  if (yzThickness >= 0) yzWallThickness_ = yzThickness;
  if (zxThickness >= 0) zxWallThickness_ = zxThickness;
}

void ThreeDChartImpl::setWallGrid(int32_t majorXGridColor, int32_t majorYGridColor,
                                  int32_t majorZGridColor, int32_t minorXGridColor,
                                  int32_t minorYGridColor, int32_t minorZGridColor) {
  // The major colours are resolved first, because each minor one falls back to the major colour of
  // its own axis. With (A, -1, B, -1, -1, -1), x and y get A and z gets B, for major and minor
  // lines alike. A value still -1 at the end changes nothing.
  if (majorYGridColor == -1) majorYGridColor = majorXGridColor;
  if (majorZGridColor == -1) majorZGridColor = majorYGridColor;
  if (minorXGridColor == -1) minorXGridColor = majorXGridColor;
  if (minorYGridColor == -1) minorYGridColor = majorYGridColor;
  if (minorZGridColor == -1) minorZGridColor = majorZGridColor;
  const int32_t given6[6] = {majorXGridColor, majorYGridColor, majorZGridColor,
                             minorXGridColor, minorYGridColor, minorZGridColor};
  // The order must match given6, and gridColor uses the same order for its index.
  int32_t* fields[6] = {&majorXGridColor_, &majorYGridColor_, &majorZGridColor_,
                        &minorXGridColor_, &minorYGridColor_, &minorZGridColor_};
  for (int i = 0; i < 6; ++i)
    if (given6[i] != -1) *fields[i] = given6[i];
}

int32_t ThreeDChartImpl::wallThickness(int32_t wall) const {
  return wall == 0 ? xyWallThickness_ : wall == 1 ? yzWallThickness_ : zxWallThickness_;
}

int32_t ThreeDChartImpl::wallColor(int32_t wall) const {
  switch (wall) {
    case 0: return xyWallColor_;
    case 1: return yzWallColor_;
    case 2: return zxWallColor_;
    default: return wallBorderColor_;
  }
}

int32_t ThreeDChartImpl::gridColor(int32_t index) const {
  const int32_t colors[6] = {majorXGridColor_, majorYGridColor_, majorZGridColor_,
                             minorXGridColor_, minorYGridColor_, minorZGridColor_};
  return index >= 0 && index < 6 ? colors[index] : -1;
}

// --- view -----------------------------------------------------------------------

void ThreeDChartImpl::setupView() {
  // The old scene goes with its points, so the projected flag must be cleared with it; the new
  // points have not been transformed yet.
  scene_ = std::make_unique<ThreeDScene>();
  sceneProjected_ = false;
  const double w = plotWidth_, h = plotHeight_, d = plotDepth_;
  // Moves the middle of the box to the origin, so that the rotation turns the box about its own
  // centre. A box 240 wide, 180 high and 240 deep is shifted by (-120, -90, -120).
  scene_->setTranslation(-w * 0.5, -h * 0.5, -d * 0.5);

  // Never exactly edge-on from above or below.
  double e = elevationAngle_;
  if (e == 90) e = 89.999;
  if (e == 270) e = 269.999;
  e = e * kPi / 180;
  const double r = rotationStore_ * kPi / 180;
  const double t = twistAngle_ * kPi / 180;
  const double rz[9] = {std::cos(t), -std::sin(t), 0, std::sin(t), std::cos(t), 0, 0, 0, 1};
  const double rx[9] = {1, 0, 0, 0, std::cos(e), -std::sin(e), 0, std::sin(e), std::cos(e)};
  const double ry[9] = {std::cos(r), 0, std::sin(r), 0, 1, 0, -std::sin(r), 0, std::cos(r)};
  double zx[9], m[9];
  multiply3(rz, rx, zx);
  // m is rz * rx * ry. Applied to a column vector, it turns about the vertical axis first, then
  // tilts by the elevation, and twists within the image plane last. Another order would give
  // another view.
  multiply3(zx, ry, m);
  scene_->setRotation(m);

  if (perspective_ != 0) {
    // In double: the squares of sides beyond 32767 pixels overflow 32 bits.
    const double q = perspective_ / 100;
    // Half the diagonal of the box floor times (1 + q) / q, so a larger perspective brings the eye
    // nearer. With width and depth 240 and perspective 12, this is 169.7 * 1.12 / 0.12, about
    // 1584. A perspective so tiny that 1 + q rounds to 1 gives an infinite value, and a floor
    // without extent gives 0; neither is passed on.
    const double eye = std::sqrt(w * w + d * d) * 0.5 * (1 + q) / ((1 + q) - 1);
    if (eye != 0 && std::isfinite(eye)) scene_->setEyeDistance(eye);
  }
  // The scene's Y grows upwards and the image's downwards, hence the -1. The middle of the box
  // lands on the plot region's centre.
  scene_->setPixelTransform(1, -1, centerX_, centerY_);

  xAxis_->setLength(plotWidth_);
  yAxis_->setLength(plotDepth_);
  zAxis_->setLength(plotHeight_);
  // Only a negative length is replaced, so one given through setColorAxis stays.
  if (colorAxis_->getLength() < 0) colorAxis_->setLength(plotHeight_);
  // Comes last, because the derived chart scales its axes by the lengths just set and may add
  // vertices to the new scene.
  layoutData();
}

// --- undoing a failed drawing -------------------------------------------------------

ThreeDChartImpl::SavedView::SavedView() = default;
ThreeDChartImpl::SavedView::~SavedView() = default;

void ThreeDChartImpl::saveView(SavedView& saved) {
  saved.layoutPending = !layoutDone_;
  saved.backCorner = backCorner_;
  if (!saved.layoutPending) return;
  // restoreView lists the axes in this same order, which is what pairs each saved state with its
  // axis.
  AxisImpl* axes[4] = {xAxis_, yAxis_, zAxis_, colorAxis_};
  for (int k = 0; k < 4; ++k) saved.axes[k] = axes[k]->saveLayout();
}

void ThreeDChartImpl::restoreView(SavedView& saved) noexcept {
  backCorner_ = saved.backCorner;
  // If the layout was already done before the drawing, the scene belongs to it and is kept; only
  // the back corner goes back.
  if (!saved.layoutPending) return;
  AxisImpl* axes[4] = {xAxis_, yAxis_, zAxis_, colorAxis_};
  for (int k = 0; k < 4; ++k) axes[k]->restoreLayout(saved.axes[k].get());
  // Before any layout there is no scene; the next one makes it.
  scene_.reset();
  sceneProjected_ = false;
}

std::unique_ptr<BaseChartImpl::SavedLayout> ThreeDChartImpl::saveLayout() {
  auto saved = std::make_unique<SavedView>();
  saveView(*saved);
  return saved;
}

void ThreeDChartImpl::restoreLayout(SavedLayout* saved) noexcept {
  // The cast relies on saved coming from this chart's own saveLayout, whose result must be a
  // SavedView or a type derived from it. Null restores nothing.
  if (saved) restoreView(*static_cast<SavedView*>(saved));
}

const char* ThreeDChartImpl::getDataImageMap(const char* /*url*/, const char* /*queryFormat*/,
                                             const char* /*extraAttr*/, int32_t /*offsetX*/,
                                             int32_t /*offsetY*/) {
  return nullptr;
}

const char* ThreeDChartImpl::getChartImageMap(const char* url, const char* queryFormat,
                                              const char* extraAttr, int32_t offsetX,
                                              int32_t offsetY) {
  // The call is virtual, so a derived chart supplies its map by overriding getDataImageMap alone.
  return getDataImageMap(url, queryFormat, extraAttr, offsetX, offsetY);
}

// --- data points on the image -------------------------------------------------------

ThreeDPoint ThreeDChartImpl::scenePointOf(double x, double y, double z) const {
  // The axes must have their lengths and scales, so this is meaningful after a layout. With a
  // depth of 240, a y axis coordinate of 60 becomes scene Z 180.
  return {xAxis_->valueToCoor(x), zAxis_->valueToCoor(z),
          yAxis_->getLength() - yAxis_->valueToCoor(y)};
}

bool ThreeDChartImpl::projectToPixel(const ThreeDPoint& scenePoint, double& px,
                                     double& py) const {
  if (!scene_) return false;
  // projectPoint works in place, so it gets a copy and the caller's scene point stays unprojected.
  ThreeDPoint p = scenePoint;
  scene_->projectPoint(&p);
  return scene_->toPixel(p, px, py);
}

int32_t ThreeDChartImpl::getXCoor(double x, double y, double z) {
  // projectToPixel returns false both without a scene and for a point that cannot be seen. Testing
  // the scene first keeps the two answers apart: 0 and kUnsetCoor.
  if (!scene_) return 0;
  double px = 0, py = 0;
  if (!projectToPixel(scenePointOf(x, y, z), px, py)) return kUnsetCoor;
  return roundToInt32(px);
}

int32_t ThreeDChartImpl::getYCoor(double x, double y, double z) {
  if (!scene_) return 0;
  double px = 0, py = 0;
  if (!projectToPixel(scenePointOf(x, y, z), px, py)) return kUnsetCoor;
  return roundToInt32(py);
}

}  // namespace zd
