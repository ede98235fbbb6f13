// BaseChart: the part every chart has in common, whatever its type: size,
// background and frame, titles, free texts, lines, tables, the legend, the
// palette and colour makers, fonts and number formats, rendering and the
// outputs, the image map and the viewer chart model.
//
// Every chart interface (XYChart, PieChart, MultiChart ...) inherits it
// virtually; BaseChartImpl implements it. The operations keep a fixed order,
// which the exported CBaseChart_ functions follow; those marked internal have
// no exported function and are called by the chart types, their layers and
// axes and the draw objects.
#pragma once

#include <cstdint>

#include "core/value_array.h"

namespace zd {

class DrawArea;
class DrawObj;
class FieldTemplate;
class GFMLTable;
class ImageMapHandler;
class JsonWriter;
class LegendBox;
class Line;
class MultiChart;
class TextBox;
class ValueFormatter;

class BaseChart {
 public:
  virtual ~BaseChart() = default;

  // Deletes the chart with everything it owns.
  virtual void destroy() = 0;
  virtual void enableVectorOutput() = 0;
  virtual void setSize(int32_t width, int32_t height) = 0;
  virtual int32_t getWidth() = 0;
  virtual int32_t getHeight() = 0;
  // internal: the size with the drop shadow's extent.
  virtual int32_t getOuterWidth() = 0;
  virtual int32_t getOuterHeight() = 0;
  // The chart's position inside the multi-charts that hold it; 0 outside one.
  virtual int32_t getAbsOffsetX() = 0;
  virtual int32_t getAbsOffsetY() = 0;
  virtual void setBackground(int32_t color, int32_t edgeColor, int32_t raisedEffect) = 0;
  virtual void setBorder(int32_t color) = 0;
  virtual void setRoundedFrame(int32_t outsideColor, int32_t r1, int32_t r2, int32_t r3,
                               int32_t r4) = 0;
  virtual void setThickFrame(int32_t width, int32_t frameColor, int32_t edgeColor,
                             int32_t innerEdgeColor) = 0;
  virtual void setWallpaper(const char* fileName) = 0;
  virtual void setBgImage(const char* fileName, int32_t alignment) = 0;
  virtual void setDropShadow(int32_t color, int32_t offsetX, int32_t offsetY, int32_t blur) = 0;
  virtual void setTransparentColor(int32_t color) = 0;
  virtual void setAntiAlias(bool shapeAntiAlias, int32_t textAntiAlias) = 0;
  virtual void setSearchPath(const char* path) = 0;
  virtual TextBox* addTitle2(int32_t alignment, const char* text, const char* font,
                             double fontSize, int32_t fontColor, int32_t bgColor,
                             int32_t edgeColor) = 0;
  virtual TextBox* addTitle(const char* text, const char* font, double fontSize,
                            int32_t fontColor, int32_t bgColor, int32_t edgeColor) = 0;
  virtual LegendBox* addLegend(int32_t x, int32_t y, bool vertical, const char* font,
                               double fontSize) = 0;
  virtual LegendBox* addLegend2(int32_t x, int32_t y, int32_t columns, const char* font,
                                double fontSize) = 0;
  virtual LegendBox* getLegend() = 0;
  // Prepares the surface when needed; lent without a reference.
  virtual DrawArea* getDrawArea() = 0;
  virtual void setResource(const char* name, ByteBlock bytes) = 0;
  virtual void setResource2(const char* name, DrawArea* image) = 0;
  virtual DrawArea* initDynamicLayer() = 0;
  virtual void removeDynamicLayer() = 0;
  virtual TextBox* addText(int32_t x, int32_t y, const char* text, const char* font,
                           double fontSize, int32_t fontColor, int32_t alignment, double angle,
                           bool vertical) = 0;
  virtual Line* addLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color,
                        int32_t width) = 0;
  virtual GFMLTable* addTable(int32_t x, int32_t y, int32_t alignment, int32_t columns,
                              int32_t rows) = 0;
  virtual void addExtraField(StringArray texts) = 0;
  virtual void addExtraField2(DoubleArray numbers) = 0;
  // internal: entry (code & 0xFFFF) of the palette.
  virtual void setColor(int32_t paletteEntry, int32_t color) = 0;
  // internal: colours ended by 0xFFFFFFFF, from entry first on.
  virtual void setColorList(int32_t first, const int32_t* colors) = 0;
  virtual void setColors(int32_t first, IntArray colors) = 0;
  // internal: setColorList from entry 0.
  virtual void setPalette(const int32_t* colors) = 0;
  // internal: setColors from entry 0.
  virtual void setPaletteArray(IntArray colors) = 0;
  virtual int32_t getColor(int32_t color) = 0;
  virtual int32_t halfColor(int32_t color) = 0;
  virtual int32_t adjustBrightness(int32_t color, double factor) = 0;
  // internal: palette entry 8 at the first call, one entry further at each.
  virtual int32_t nextDataColor() = 0;
  virtual int32_t dashLineColor(int32_t color, int32_t dashPattern) = 0;
  // internal.
  virtual int32_t patternColor3(const int32_t* colors, int32_t width, int32_t height,
                                int32_t startX, int32_t startY) = 0;
  virtual int32_t patternColor(IntArray colors, int32_t height, int32_t startX,
                               int32_t startY) = 0;
  virtual int32_t patternColor2(const char* fileName, int32_t startX, int32_t startY) = 0;
  virtual int32_t gradientColor2a(const int32_t* stops, double angle, double scale,
                                  int32_t startX, int32_t startY) = 0;
  virtual int32_t gradientColor2(IntArray stops, double angle, double scale, int32_t startX,
                                 int32_t startY) = 0;
  virtual int32_t gradientColor(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t color0,
                                int32_t color1) = 0;
  virtual int32_t linearGradientColor(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                      int32_t color0, int32_t color1, bool periodic) = 0;
  virtual int32_t linearGradientColor2(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                       IntArray stops, bool periodic) = 0;
  virtual int32_t radialGradientColor(int32_t cx, int32_t cy, int32_t rx, int32_t ry,
                                      int32_t color0, int32_t color1, bool periodic) = 0;
  virtual int32_t radialGradientColor2(int32_t cx, int32_t cy, int32_t rx, int32_t ry,
                                       IntArray stops, bool periodic) = 0;
  virtual void setDefaultFonts(const char* normal, const char* bold, const char* italic,
                               const char* boldItalic) = 0;
  virtual void setFontTable(int32_t index, const char* font) = 0;
  virtual void setNumberFormat(char thousandSeparator, char decimalPoint, char negativeSign) = 0;
  virtual void setMonthNames(StringArray names) = 0;
  virtual void setWeekDayNames(StringArray names) = 0;
  virtual void setAMPM(const char* am, const char* pm) = 0;
  // A number or date pattern, or a template with {value} fields; the text is
  // held by the chart until the next formatting or metrics call.
  virtual const char* formatValue(double value, const char* format) = 0;
  virtual LegendBox* layoutLegend() = 0;
  virtual void layout() = 0;
  virtual void setOutputOptions(const char* options) = 0;
  // Renders, then writes the file chosen by the name's extension; a null or
  // empty name renders only and answers true.
  virtual bool makeChart(const char* fileName) = 0;
  // Renders, then the output of the format code into the surface's output
  // buffer, valid until its next output to memory or the chart's end.
  virtual bool makeChart2(int32_t format, const char** data, int32_t* length) = 0;
  // internal: the same as a ByteBlock.
  virtual ByteBlock makeChart2(int32_t format) = 0;
  // Renders and lends the chart's surface.
  virtual DrawArea* makeChart3() = 0;
  virtual const char* getJsChartModel() = 0;
  virtual const char* getHTMLImageMap(const char* url, const char* queryFormat,
                                      const char* extraAttr, int32_t offsetX,
                                      int32_t offsetY) = 0;
  // The answer for a hit on a dynamic area; -1 when the id is not this
  // chart's.
  virtual int32_t resolveDynamicHotSpot(int32_t id, ImageMapHandler* handler, double x,
                                        double y) = 0;
  virtual const char* getChartMetrics() = 0;
  // internal, from here on.
  virtual void setParentChart(MultiChart* parent) = 0;
  virtual int32_t getFrameWidth() = 0;
  // The surface without preparing it and without a reference.
  virtual DrawArea* getChartDrawArea() = 0;
  virtual ValueFormatter* getValueFormatter() = 0;
  // Resolves an extra-field name of a label template (field<n>, dsField<n>,
  // diField<n>, dsdiField<n>); false for any other name.
  virtual bool formatExtraField(FieldTemplate* templ, ValueFormatter* formatter,
                                int32_t dataSet, int32_t dataItem, const char* field) = 0;
  virtual DoubleArray trimDataArray(DoubleArray data) = 0;
  virtual StringArray trimLabelArray(StringArray labels) = 0;
  // Appends obj to the draw objects; the chart owns it from now on.
  virtual DrawObj* addDrawObj(DrawObj* obj) = 0;
  // Geometry by code: 0x100 | k the frame radius at keypad corner k (7, 9,
  // 3, 1); 0x200 | k the body edge k (2 bottom, 4 left, 6 right, 8 top).
  virtual double getAttribute(int32_t code) = 0;
  virtual void writeJsChartModel(JsonWriter* writer) = 0;
};

}  // namespace zd
