// HLOCLayerImpl: colours and the drawing of one high-low-open-close item.
#include "xy/hloc_layer_impl.h"

#include "axis/axis.h"
#include "draw/draw_area.h"
#include "xy/xy_chart_impl.h"

namespace zd {

namespace {

// Settles the colours of the four series and draws one high-low-open-close item as up to three
// straight lines. prepareSymbols has to run before drawItem, which reads the data set colours it
// resolved. drawItem chooses one colour per item, stores it in the colour table at index 7 and
// draws with kItemColor; only under method 0 do the two ticks use their own data sets' colours.
constexpr int32_t kAutomatic = -1;
constexpr int32_t kItemColor = static_cast<int32_t>(0xFFFF0007u);

}  // namespace

void HLOCLayerImpl::setColorMethod(int32_t method, int32_t rise, int32_t fall, double lead) {
  colorMethod = method;
  riseColor = rise;
  fallColor = fall;
  leadValue = lead;
}

void HLOCLayerImpl::prepareSymbols() {
  if (!dataSets.empty()) {
    DataSetImpl& first = *dataSets.front();
    if (first.color == kAutomatic && chart) first.color = chart->nextDataColor();
    // Must precede the base's pass, which would otherwise take a separate palette colour for each
    // data set still on automatic.
    for (const auto& ds : dataSets)
      if (ds->color == kAutomatic) ds->color = first.color;
  }
  LayerImpl::prepareSymbols();
}

void HLOCLayerImpl::drawItem(BoxDrawContext& context, int32_t item, int32_t x) {
  const double high = getValue(0, item);
  const double low = getValue(1, item);
  const double open = getValue(2, item);
  const double close = getValue(3, item);
  const auto colorOf = [this](size_t d) {
    return d < dataSets.size() ? dataSets[d]->color : kAutomatic;
  };

  int32_t color = colorOf(0);
  if (colorMethod == 1) {
    // A missing open or close, or a close equal to the open, counts as rising: open 10 with close
    // 8 falls, 8 with 8 rises.
    color = (open != MissingValue && close != MissingValue && open > close) ? fallColor
                                                                              : riseColor;
  } else if (colorMethod == 2) {
    color = (close != MissingValue && previousClose(item, leadValue) > close) ? fallColor
                                                                                : riseColor;
  }
  context.drawArea->setColorTableAt(1, &color, 7);

  if (high != MissingValue && low != MissingValue)
    drawItemLine(context, x, valueCoor(high), x, valueCoor(low), kItemColor, lineWidth);

  // The open tick points to the earlier x values on the page, the close
  // tick to the later ones.
  Axis* const xAxis = chart ? chart->xAxis() : nullptr;
  const bool reversed = xAxis && xAxis->isReversedRange();
  const bool towardsLeft = context.swap == reversed;
  // Widened to 64 bits before the minus sign, so that negating a half width cannot overflow.
  const int64_t openDx = towardsLeft ? -int64_t{leftHalfWidth} : int64_t{rightHalfWidth};
  const int64_t closeDx = towardsLeft ? int64_t{rightHalfWidth} : -int64_t{leftHalfWidth};
  if (open != MissingValue) {
    const int32_t y = valueCoor(open);
    drawItemLine(context, x, y, offsetCoor(x, openDx), y, colorMethod == 0 ? colorOf(2) : kItemColor,
                 lineWidth);
  }
  if (close != MissingValue) {
    const int32_t y = valueCoor(close);
    drawItemLine(context, x, y, offsetCoor(x, closeDx), y,
                 colorMethod == 0 ? colorOf(3) : kItemColor, lineWidth);
  }
}

}  // namespace zd
