/* A price chart as a trading report shows one: sixty trading days of a
 * share, drawn twice. price_chart_candles.png draws them as candlesticks,
 * green bodies for days that closed at or above their open and red ones for
 * the others, with the days that closed below the day before in darker
 * shades (the extra colours); price_chart_hloc.png draws them as HLOC bars,
 * each coloured by its close against the close before (colour method 2).
 * Each image comes with an HTML page of its image map, one area per day
 * with the day's high, low, open and close in its tooltip. */
#include <stdio.h>

#include "map_page.h"

#define DAYS 60

/* A small repeatable random walk, so that the example draws the same chart
 * every time. */
static unsigned int seed = 20240601u;
static double nextRandom(void) {
  seed = seed * 1103515245u + 12345u;
  return (double)((seed >> 8) & 0xFFFFu) / 65535.0;
}

struct Prices {
  double high[DAYS], low[DAYS], open[DAYS], close[DAYS];
  char labelText[DAYS][16];
  const char* labels[DAYS];
};

static void makePrices(struct Prices* p) {
  double last = 100;
  for (int i = 0; i < DAYS; ++i) {
    const double open = last + (nextRandom() - 0.5) * 2;
    const double close = open + (nextRandom() - 0.48) * 6;
    const double top = open > close ? open : close;
    const double bottom = open < close ? open : close;
    p->open[i] = open;
    p->close[i] = close;
    p->high[i] = top + nextRandom() * 2.5;
    p->low[i] = bottom - nextRandom() * 2.5;
    last = close;
    /* Trading days from Monday 1 March on, weekends left out. */
    const int day = i + i / 5 * 2 + 1;
    const char* month = day <= 31 ? "Mar" : day <= 61 ? "Apr" : "May";
    const int date = day <= 31 ? day : day <= 61 ? day - 31 : day - 61;
    snprintf(p->labelText[i], sizeof p->labelText[i], "%s %d", month, date);
    p->labels[i] = p->labelText[i];
  }
}

/* A chart with its title, plot area and axes; the caller adds the layer. */
static CXYChart* makeChart(const struct Prices* p, const char* title) {
  CXYChart* xy = CXYChart_create(720, 400, 0xFFFFFF, 0x909090, 0);
  CBaseChart_setAntiAlias(XYChart2BaseChart(xy), true, 1);
  CBaseChart_addTitle(XYChart2BaseChart(xy), title, "bold", 13, 0x203040, ZD_TRANSPARENT,
                      ZD_TRANSPARENT);
  CXYChart_setPlotArea(xy, 60, 40, 630, 300, 0xFFFFFF, 0xF6F8FC, ZD_TRANSPARENT, 0xDDDDDD,
                       0xEEEEEE);
  CAxis* x = CXYChart_xAxis(xy);
  CAxis_setLabels(x, p->labels, DAYS);
  /* A label every week, a tick every day. */
  CAxis_setLabelStep(x, 5, 1, 0, 0);
  CAxis* y = CXYChart_yAxis(xy);
  CAxis_setTitle(y, "Price (USD)", "", 10, 0x404040);
  return xy;
}

/* Renders the chart to stem.png with its page stem.html, and ends it. */
static bool output(CXYChart* xy, const char* stem) {
  CBaseChart* chart = XYChart2BaseChart(xy);
  const bool ok = writeNamedMapPage(
      chart, stem, "prices", "Prices", "Daily prices", "#day", "day={xLabel}",
      "title='{xLabel}: open {open|2}, high {high|2}, low {low|2}, close {close|2}'");
  if (!ok) fprintf(stderr, "price_chart: writing %s.png or %s.html failed\n", stem, stem);
  CBaseChart_destroy(chart);
  return ok;
}

int main(void) {
  static struct Prices p;
  makePrices(&p);

  CXYChart* candles = makeChart(&p, "Candlesticks: darker where the close fell below the day before");
  CCandleStickLayer* c = CXYChart_addCandleStickLayer(candles, p.high, DAYS, p.low, DAYS,
                                                      p.open, DAYS, p.close, DAYS, 0x33AA55,
                                                      0xDD4444, 0x404040);
  CCandleStickLayer_setExtraColors(c, 0x1E6B34, -1, 0x8B1E1E, -1, p.close[0]);
  bool ok = output(candles, "price_chart_candles");

  CXYChart* bars = makeChart(&p, "HLOC: green where the close rose above the day before");
  CHLOCLayer* h = CXYChart_addHLOCLayer3(bars, p.high, DAYS, p.low, DAYS, p.open, DAYS, p.close,
                                         DAYS, 0x22994A, 0xCC3333, 2, p.open[0]);
  CLayer_setLineWidth(BaseBoxLayer2Layer(HLOCLayer2BaseBoxLayer(h)), 2);
  ok = output(bars, "price_chart_hloc") && ok;
  return ok ? 0 : 1;
}
