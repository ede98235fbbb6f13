// CandleStickLayerImpl: colours and the drawing of one candle.
#include "xy/candle_stick_layer_impl.h"

#include "draw/draw_area.h"

namespace zd {

namespace {

// Stores the candle colours and draws one candle, the shadow first so that the body lies over it.
// The setters only store; drawItem picks the colours on each call, an extra colour before the
// normal one and the data set's colour last. Coordinates, previous close and box painting come
// from the base's helpers.
constexpr int32_t kNotSet = -1;
constexpr int32_t kItemColor = static_cast<int32_t>(0xFFFF0007u);

}  // namespace

void CandleStickLayerImpl::setColors(int32_t rf, int32_t re, int32_t ff, int32_t fe) {
  riseFill = rf;
  riseEdge = re;
  fallFill = ff;
  fallEdge = fe;
}

void CandleStickLayerImpl::setExtraColors(int32_t rf2, int32_t re2, int32_t ff2, int32_t fe2,
                                          double lead) {
  riseFill2 = rf2;
  riseEdge2 = re2;
  fallFill2 = ff2;
  fallEdge2 = fe2;
  leadValue = lead;
}

void CandleStickLayerImpl::drawItem(BoxDrawContext& context, int32_t item, int32_t x) {
  const double high = getValue(0, item);
  const double low = getValue(1, item);
  // A missing open or close takes the other's value, giving a flat body; both stay missing only
  // when neither is present.
  const double open = getValue(2, item) != MissingValue ? getValue(2, item) : getValue(3, item);
  const double close = getValue(3, item) != MissingValue ? getValue(3, item) : open;
  const auto dataSetColor = [this](size_t d, bool edge) {
    if (d >= dataSets.size()) return kNotSet;
    return edge ? dataSets[d]->edgeColor : dataSets[d]->color;
  };

  // A flat candle counts as rising.
  const bool rising = close >= open;
  int32_t fill = rising ? riseFill : fallFill;
  if (fill == kNotSet) fill = dataSetColor(rising ? 0 : 1, false);
  int32_t edge = rising ? riseEdge : fallEdge;
  const int32_t fill2 = rising ? riseFill2 : fallFill2;
  const int32_t edge2 = rising ? riseEdge2 : fallEdge2;
  // Fill and edge are replaced independently. With a previous close of 12, open 9 and close 10,
  // the candle is rising but takes riseFill2 and riseEdge2 where set.
  if (close != MissingValue && (fill2 != kNotSet || edge2 != kNotSet) &&
      close < previousClose(item, leadValue)) {
    if (fill2 != kNotSet) fill = fill2;
    if (edge2 != kNotSet) edge = edge2;
  }
  context.drawArea->setColorTableAt(1, &fill, 7);

  if (high != MissingValue && low != MissingValue) {
    drawItemLine(context, x, valueCoor(high), x, valueCoor(low),
                 edge != kNotSet ? edge : dataSetColor(1, true), lineWidth);
  }
  if (open != MissingValue && close != MissingValue) {
    int32_t bodyEdge = edge != kNotSet ? edge : dataSetColor(0, true);
    // With no width on one side of x, the edge takes the item colour, entry 7, which holds the
    // fill set above.
    if (leftHalfWidth == 0 || rightHalfWidth == 0) bodyEdge = kItemColor;
    drawBoxItem(context, offsetCoor(x, -int64_t{leftHalfWidth}), valueCoor(open),
                offsetCoor(x, rightHalfWidth), valueCoor(close), bodyEdge, borderEffect);
  }
}

}  // namespace zd
