/* Three months of simulated daily trading: candlesticks of the simulator's
 * high, low, open and close on a date axis, and the closing price as a line.
 * The same seed text always gives the same prices. Writes finance.png. */
#include <stdio.h>

#include "zudori/zudori.h"

int main(void) {
  /* From the start of January 2021, in chart time, for 86 days. */
  const double start = 63745056000.0;
  const double end = start + 86 * 86400.0;
  CFinanceSimulator* sim = CFinanceSimulator_create2("zudori", start, end, 86400);
  const double *stamps, *high, *low, *open, *close;
  int n, nh, nl, no, nc;
  CFinanceSimulator_getTimeStamps(sim, &stamps, &n);
  CFinanceSimulator_getHighData(sim, &high, &nh);
  CFinanceSimulator_getLowData(sim, &low, &nl);
  CFinanceSimulator_getOpenData(sim, &open, &no);
  CFinanceSimulator_getCloseData(sim, &close, &nc);

  CXYChart* xy = CXYChart_create(720, 400, 0xFFFFFF, 0x909090, 0);
  CBaseChart* chart = XYChart2BaseChart(xy);
  CBaseChart_setAntiAlias(chart, true, 1);
  CBaseChart_addTitle(chart, "Simulated daily prices", "bold", 13, 0x203040, ZD_TRANSPARENT,
                      ZD_TRANSPARENT);
  CXYChart_setPlotArea(xy, 70, 50, 620, 300, 0xFFFFFF, 0xF6F8FC, ZD_TRANSPARENT, 0xDDDDDD,
                       ZD_TRANSPARENT);
  CAxis_setTitle(CXYChart_yAxis(xy), "Price", "", 10, 0x404040);
  /* The x axis runs from the first trading day to the last, so the first
   * and last candles are centred on the plot's edges and half of each
   * would hang outside: keep a little more than half a candle slot free at
   * both ends. */
  CAxis_setMargin(CXYChart_xAxis(xy), 8, 8);
  CCandleStickLayer* candles =
      CXYChart_addCandleStickLayer(xy, high, nh, low, nl, open, no, close, nc, 0x30A050, 0xC03030, 0x404040);
  CLayer_setXData(BaseBoxLayer2Layer(CandleStickLayer2BaseBoxLayer(candles)), stamps, n);
  CLineLayer* line = CXYChart_addLineLayer(xy, close, nc, 0x2060C0, "Close", 0);
  CLayer_setXData(LineLayer2Layer(line), stamps, n);

  const bool ok = CBaseChart_makeChart(chart, "finance.png");
  CBaseChart_destroy(chart);
  CFinanceSimulator_destroy(sim);
  if (!ok) {
    fprintf(stderr, "finance: could not write finance.png\n");
    return 1;
  }
  return 0;
}
