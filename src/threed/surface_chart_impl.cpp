// SurfaceChartImpl: setters, the hooks into the 3D chart base, the image map
// and the dynamic hot spot.
#include "threed/surface_chart_impl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "axis/axis_impl.h"
#include "axis/color_axis_impl.h"
#include "chart/field_template.h"
#include "chart/image_map_area.h"
#include "core/serial.h"
#include "threed/surface_data.h"
#include "threed/surface_draw.h"
#include "threed/surface_pixel.h"

namespace zd {

namespace {

// As a colour argument, -1 means "not given": the value falls back to a related argument or the
// stored setting stays.
constexpr int32_t kNotGiven = -1;
constexpr const char* kSurfaceDefaultQuery = "x={x}&y={y}&z={z}&w={w}";

// NaN fails the comparison and infinity fails isfinite, so both are treated like a negative value;
// 0 counts as given.
bool surfaceSettingGiven(double v) { return v >= 0 && std::isfinite(v); }

void storeIfGiven(int32_t& field, int32_t value) {
  if (value != kNotGiven) field = value;
}

}  // namespace

SurfaceChart* createSurfaceChart(int32_t width, int32_t height, int32_t bgColor,
                                 int32_t edgeColor, int32_t raisedEffect) {
  return newThreeDChart<SurfaceChartImpl>(width, height, bgColor, edgeColor, raisedEffect);
}

// Collects what the free surface functions need from the chart. It is built anew for each call, so
// the plot sizes are current; the axis pointers refer to the chart's own axes and must not outlive
// it.
SurfaceView SurfaceChartImpl::surfaceView() {
  SurfaceView v;
  v.scene = scene();
  v.drawArea = getChartDrawArea();
  v.xAxis = &xAxisImpl();
  v.yAxis = &yAxisImpl();
  v.zAxis = &zAxisImpl();
  v.colorAxis = &colorAxisImpl();
  v.plotWidth = getPlotRegionWidth();
  v.plotHeight = getPlotRegionHeight();
  v.plotDepth = getPlotRegionDepth();
  return v;
}

// --- data -------------------------------------------------------------------------

void SurfaceChartImpl::setData(DoubleArray x, DoubleArray y, DoubleArray z) {
  setData2(x, y, z, DoubleArray());
}

void SurfaceChartImpl::setData2(DoubleArray x, DoubleArray y, DoubleArray z, DoubleArray w) {
  // The colour axis is synced only when storeSurfaceData reports true; otherwise it is left as it
  // was.
  if (storeSurfaceData(state_, x.data, x.size(), y.data, y.size(), z.data, z.size(), w.data,
                       w.size()))
    colorAxisImpl().syncAxis(nullptr, 1, 0);
}

void SurfaceChartImpl::setInterpolation(int32_t xSamples, int32_t ySamples, bool isSmooth) {
  setInterpolation2(xSamples, ySamples, isSmooth, isSmooth);
}

void SurfaceChartImpl::setInterpolation2(int32_t xSamples, int32_t ySamples, bool isSmoothZ,
                                         bool isSmoothW) {
  // The counts are stored unchecked; with 100 and 0 both directions get 100 samples.
  state_.xSamples = xSamples;
  state_.ySamples = ySamples < 2 ? xSamples : ySamples;
  state_.isSmoothZ = isSmoothZ;
  state_.isSmoothW = isSmoothW;
}

// --- style ------------------------------------------------------------------------

void SurfaceChartImpl::setLighting(double ambient, double diffuse, double specular,
                                   double shininess) {
  // Each value is tested on its own, so one call can change the diffuse part alone by passing -1
  // for the others.
  if (surfaceSettingGiven(ambient)) state_.ambientIntensity = ambient;
  if (surfaceSettingGiven(diffuse)) state_.diffuseIntensity = diffuse;
  if (surfaceSettingGiven(specular)) state_.specularIntensity = specular;
  if (surfaceSettingGiven(shininess)) state_.shininess = shininess;
}

void SurfaceChartImpl::setShadingMode(int32_t shadingMode, int32_t wireWidth) {
  state_.shadingMode = shadingMode;
  state_.wireWidth = wireWidth;
}

void SurfaceChartImpl::setSurfaceAxisGrid(int32_t majorX, int32_t majorY, int32_t minorX,
                                          int32_t minorY) {
  // The order of these fallbacks matters: majorY is settled before minorY takes it. One colour
  // followed by three -1 sets all four grids, while -1, c, -1, -1 changes only the two y grids.
  if (majorY == kNotGiven) majorY = majorX;
  if (minorX == kNotGiven) minorX = majorX;
  if (minorY == kNotGiven) minorY = majorY;
  storeIfGiven(state_.majorXGridColor, majorX);
  storeIfGiven(state_.majorYGridColor, majorY);
  storeIfGiven(state_.minorXGridColor, minorX);
  storeIfGiven(state_.minorYGridColor, minorY);
}

void SurfaceChartImpl::setSurfaceDataGrid(int32_t xGridColor, int32_t yGridColor) {
  // A single colour serves both directions; -1 for both changes nothing.
  if (yGridColor == kNotGiven) yGridColor = xGridColor;
  storeIfGiven(state_.xDataGridColor, xGridColor);
  storeIfGiven(state_.yDataGridColor, yGridColor);
}

void SurfaceChartImpl::setContourColor(int32_t contourColor, int32_t minorContourColor) {
  // The minor contours follow the major colour unless given their own, so changing the major
  // colour alone also resets an earlier minor one.
  if (minorContourColor == kNotGiven) minorContourColor = contourColor;
  storeIfGiven(state_.contourColor, contourColor);
  storeIfGiven(state_.minorContourColor, minorContourColor);
}

void SurfaceChartImpl::setWContourColor(int32_t contourColor, int32_t minorContourColor) {
  if (minorContourColor == kNotGiven) minorContourColor = contourColor;
  storeIfGiven(state_.wContourColor, contourColor);
  storeIfGiven(state_.minorWContourColor, minorContourColor);
}

void SurfaceChartImpl::setSurfaceTexture(int32_t texture) {
  state_.surfaceTexture = texture;
  // Slot 0 holds the id of the plane-mapped layer colour that surfaceElementColor made last.
  // Clearing it keeps that id from being handed back for reuse once the texture has changed.
  state_.surfaceColorCache[0] = kSurfaceNoColor;
}

// One offset is kept, so a second call moves the projection instead of adding another.
void SurfaceChartImpl::addXYProjection(int32_t offset) { state_.xyProjectionOffset = offset; }

void SurfaceChartImpl::addSurfaceLine(DoubleArray x, DoubleArray y, int32_t color,
                                      int32_t lineWidth, int32_t side) {
  // A line needs two points, a colour and a positive width; anything else is dropped silently.
  if (x.size() < 2 || y.size() < 2 || color == kSurfaceNoColor || lineWidth <= 0) return;
  auto line = std::make_unique<SurfaceLine>();
  // Surplus values of the longer array are ignored: 5 x and 3 y values make 3 points.
  const int32_t n = std::min(x.size(), y.size());
  // Points are stored interleaved as x0, y0, x1, y1, copied so that the caller's arrays are not
  // needed later.
  line->points.resize(static_cast<size_t>(n) * 2);
  for (int32_t k = 0; k < n; ++k) {
    line->points[2 * static_cast<size_t>(k)] = x[k];
    line->points[2 * static_cast<size_t>(k) + 1] = y[k];
  }
  line->color = color;
  line->lineWidth = lineWidth;
  line->side = side;
  state_.surfaceLines.push_back(std::move(line));
}

void SurfaceChartImpl::addSurfaceZone(double x1, double y1, double x2, double y2,
                                      int32_t fillColor, int32_t edgeColor, int32_t edgeWidth) {
  // Nothing is checked here. A zone without a fill colour or with a corner that isn't finite is
  // stored too and passed over when surfaceElementColor layers the fills. The corners may come in
  // any order, as the plane bounds are sorted on first use.
  auto zone = std::make_unique<SurfaceZone>();
  zone->x1 = x1;
  zone->y1 = y1;
  zone->x2 = x2;
  zone->y2 = y2;
  zone->fillColor = fillColor;
  zone->edgeColor = edgeColor;
  zone->edgeWidth = edgeWidth;
  state_.surfaceZones.push_back(std::move(zone));
}

void SurfaceChartImpl::setBackSideBrightness(double brightness) {
  // Slots 0 and 1 show which form was set last: a brightness leaves slot 1 missing, a colour
  // leaves slot 0 missing.
  state_.backSideLighting[0] = brightness;
  state_.backSideLighting[1] = kSurfaceMissing;
}

void SurfaceChartImpl::setBackSideColor(int32_t color) {
  state_.backSideLighting[0] = kSurfaceMissing;
  // Going through uint32_t stores the colour as a number from 0 to 4294967295, so 0xFF000000
  // becomes 4278190080 and not a negative value. surfaceBackColor turns it back.
  state_.backSideLighting[1] = static_cast<double>(static_cast<uint32_t>(color));
}

void SurfaceChartImpl::setBackSideLighting(double ambient, double diffuse, double specular,
                                           double shininess) {
  // Values not given keep what their slot holds, including what the two setters above put there:
  // brightness 0.5 followed by -1, 0.4, -1, -1 leaves 0.5 and 0.4 in the first two slots.
  const double v[4] = {ambient, diffuse, specular, shininess};
  for (int k = 0; k < 4; ++k)
    if (surfaceSettingGiven(v[k])) state_.backSideLighting[k] = v[k];
}

// --- undoing a failed drawing -------------------------------------------------------

namespace {

// The layout reorders, resamples and flips the data in place and the
// painting keeps colour ids of the drawing surface; a failed drawing gives
// back the data as set and forgets the ids the surface took back.
struct SavedSurface final : ThreeDChartImpl::SavedView {
  // Filled only when a layout is pending; otherwise they stay empty and restoreLayout doesn't
  // touch the data.
  std::vector<double> xData, yData, zData, wData;
  // One id per zone, in the order of surfaceZones.
  std::vector<int32_t> zoneColorIds;
  int32_t zColorId = 0;
  int32_t colorCache[3] = {};
  bool superPixelPending = false;
};

}  // namespace

std::unique_ptr<BaseChartImpl::SavedLayout> SurfaceChartImpl::saveLayout() {
  auto saved = std::make_unique<SavedSurface>();
  // The base part goes first because it supplies layoutPending, which decides whether the data
  // must be copied at all. A drawing without a layout leaves the data alone, and copying a large
  // grid would be wasted.
  saveView(*saved);
  if (saved->layoutPending) {
    // On large pages as setData keeps them, for they may come back.
    auto copy = [](std::vector<double>& to, const std::vector<double>& from) {
      reserveLargePages(to, from.size());
      to.assign(from.begin(), from.end());
    };
    copy(saved->xData, state_.xData);
    copy(saved->yData, state_.yData);
    copy(saved->zData, state_.zData);
    copy(saved->wData, state_.wData);
  }
  saved->zoneColorIds.reserve(state_.surfaceZones.size());
  for (const auto& zone : state_.surfaceZones) saved->zoneColorIds.push_back(zone->fillColorId);
  saved->zColorId = state_.zColorId;
  std::copy(state_.surfaceColorCache, state_.surfaceColorCache + 3, saved->colorCache);
  saved->superPixelPending = state_.superPixelPending;
  return saved;
}

// saved must come from saveLayout, as the cast relies on its type. Only swaps, frees and plain
// copies are used, in keeping with noexcept. The swaps leave the failed drawing's data in saved,
// so it can be restored from once.
void SurfaceChartImpl::restoreLayout(SavedLayout* saved) noexcept {
  if (!saved) return;
  auto& s = *static_cast<SavedSurface*>(saved);
  if (s.layoutPending) {
    state_.xData.swap(s.xData);
    state_.yData.swap(s.yData);
    state_.zData.swap(s.zData);
    state_.wData.swap(s.wData);
    // What the layout prepared from the data, pointing into the scene that
    // goes with the base's state.
    std::vector<double>().swap(state_.gridXCoor);
    // Swapping with an empty temporary releases the memory too, which clear() would not do.
    std::vector<double>().swap(state_.gridYCoor);
    std::vector<std::vector<ThreeDPoint*>>().swap(state_.gridVertices);
    std::vector<int64_t>().swap(state_.cellOrder);
  }
  for (size_t k = 0; k < s.zoneColorIds.size() && k < state_.surfaceZones.size(); ++k)
    state_.surfaceZones[k]->fillColorId = s.zoneColorIds[k];
  state_.zColorId = s.zColorId;
  std::copy(s.colorCache, s.colorCache + 3, state_.surfaceColorCache);
  state_.superPixelPending = s.superPixelPending;
  // The base comes last, after the vertex pointers into its scene have been dropped.
  restoreView(s);
}

// --- hooks ------------------------------------------------------------------------

void SurfaceChartImpl::layoutData() { layoutSurfaceData(state_, surfaceView()); }

// Relies on the grid that layoutData left in state_, so the layout has to come first.
void SurfaceChartImpl::drawData(int32_t backCorner) {
  drawSurface(state_, surfaceView(), backCorner);
}

DoubleArray SurfaceChartImpl::getValuesAtPixel(double x, double y) {
  return surfaceValuesAtPixel(state_, surfaceView(), x, y);
}

// The map is one area over the whole chart, since the surface has no separate hot spots; the
// values are found later from the pointer position. "{disable}" as the url gives null. The text
// lives in the chart's stream, which the next call rewinds.
const char* SurfaceChartImpl::getDataImageMap(const char* url, const char* queryFormat,
                                              const char* extraAttr, int32_t offsetX,
                                              int32_t offsetY) {
  if (url && std::strcmp(url, "{disable}") == 0) return nullptr;
  const std::string query = applyDefaultTemplate(queryFormat, kSurfaceDefaultQuery);
  const std::string href = mergeUrlQuery(url, query.c_str());
  // Each map gets a new id, so resolveDynamicHotSpot recognises only the latest one when called
  // without a handler.
  state_.dynamicId = static_cast<int32_t>(static_cast<uint32_t>(nextSerialId()));
  qor::ostrstream& out = imageMapStream();
  out.rewind();
  std::string extra = "dynamic='" + std::to_string(state_.dynamicId) + "' ";
  if (extraAttr) extra += extraAttr;
  // Two opposite corners, both inclusive: an 800 x 600 chart gives 0, 0, 799, 599.
  const int32_t coords[4] = {0, 0, getWidth() - 1, getHeight() - 1};
  // The fields stay as written: they are filled at the pointer.
  const AreaTextExpander keep = [](const char* text, uint32_t) { return std::string(text ? text : ""); };
  writeImageMapPolygon(out, 4, coords, offsetX, offsetY, href.c_str(), extra.c_str(), keep);
  return out.text();
}

int32_t SurfaceChartImpl::resolveDynamicHotSpot(int32_t id, ImageMapHandler* handler, double x,
                                                double y) {
  // Without a handler the call only asks whether the id belongs to this chart: 0 for yes, -1 for
  // no.
  if (!handler) return id == state_.dynamicId ? 0 : -1;
  return resolveSurfaceHotSpot(state_, surfaceView(), *getValueFormatter(), id, *handler, x, y);
}

}  // namespace zd
