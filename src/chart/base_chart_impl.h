// BaseChartImpl: the implementation of BaseChart that every chart type
// consists of besides its own part. A chart type derives from its own
// interface and from this class, and plugs in through the four hooks at the
// end; it adds nothing to the common operations.
//
// The chart holds one reference to its DrawArea from construction to
// destruction and owns its draw objects, its legend, its chart-model writer
// and every text it hands out. A chart is used by one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chart/base_chart.h"
#include "chart/extra_field_list.h"
#include "chart/value_formatter.h"
#include "core/stream.h"

namespace zd {

class BaseChartImpl : public virtual BaseChart {
 public:
  // The default palette: 40 entries from entry 0, ended by 0xFFFFFFFF.
  static const int32_t kDefaultPalette[41];
  // The legend position that counts as not placed.
  static constexpr int32_t kUnplaced = static_cast<int32_t>(0xFF800001u);

  BaseChartImpl();
  BaseChartImpl(const BaseChartImpl&) = delete;
  BaseChartImpl& operator=(const BaseChartImpl&) = delete;
  // Destroys the draw objects in list order, then the legend, then gives
  // back the DrawArea reference.
  ~BaseChartImpl() override;

  // --- BaseChart -----------------------------------------------------------
  void enableVectorOutput() override {}
  void setSize(int32_t width, int32_t height) override;
  int32_t getWidth() override { return width_; }
  int32_t getHeight() override { return height_; }
  int32_t getOuterWidth() override;
  int32_t getOuterHeight() override;
  int32_t getAbsOffsetX() override;
  int32_t getAbsOffsetY() override;
  void setBackground(int32_t color, int32_t edgeColor, int32_t raisedEffect) override;
  void setBorder(int32_t color) override;
  void setRoundedFrame(int32_t outsideColor, int32_t r1, int32_t r2, int32_t r3,
                       int32_t r4) override;
  void setThickFrame(int32_t width, int32_t frameColor, int32_t edgeColor,
                     int32_t innerEdgeColor) override;
  void setWallpaper(const char* fileName) override;
  void setBgImage(const char* fileName, int32_t alignment) override;
  void setDropShadow(int32_t color, int32_t offsetX, int32_t offsetY, int32_t blur) override;
  void setTransparentColor(int32_t color) override;
  void setAntiAlias(bool shapeAntiAlias, int32_t textAntiAlias) override;
  void setSearchPath(const char* path) override;
  TextBox* addTitle2(int32_t alignment, const char* text, const char* font, double fontSize,
                     int32_t fontColor, int32_t bgColor, int32_t edgeColor) override;
  TextBox* addTitle(const char* text, const char* font, double fontSize, int32_t fontColor,
                    int32_t bgColor, int32_t edgeColor) override;
  LegendBox* addLegend(int32_t x, int32_t y, bool vertical, const char* font,
                       double fontSize) override;
  LegendBox* addLegend2(int32_t x, int32_t y, int32_t columns, const char* font,
                        double fontSize) override;
  LegendBox* getLegend() override;
  DrawArea* getDrawArea() override;
  void setResource(const char* name, ByteBlock bytes) override;
  void setResource2(const char* name, DrawArea* image) override;
  DrawArea* initDynamicLayer() override;
  void removeDynamicLayer() override;
  TextBox* addText(int32_t x, int32_t y, const char* text, const char* font, double fontSize,
                   int32_t fontColor, int32_t alignment, double angle, bool vertical) override;
  Line* addLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color,
                int32_t width) override;
  GFMLTable* addTable(int32_t x, int32_t y, int32_t alignment, int32_t columns,
                      int32_t rows) override;
  void addExtraField(StringArray texts) override;
  void addExtraField2(DoubleArray numbers) override;
  void setColor(int32_t paletteEntry, int32_t color) override;
  void setColorList(int32_t first, const int32_t* colors) override;
  void setColors(int32_t first, IntArray colors) override;
  void setPalette(const int32_t* colors) override;
  void setPaletteArray(IntArray colors) override;
  int32_t getColor(int32_t color) override;
  int32_t halfColor(int32_t color) override;
  int32_t adjustBrightness(int32_t color, double factor) override;
  int32_t nextDataColor() override;
  int32_t dashLineColor(int32_t color, int32_t dashPattern) override;
  int32_t patternColor3(const int32_t* colors, int32_t width, int32_t height, int32_t startX,
                        int32_t startY) override;
  int32_t patternColor(IntArray colors, int32_t height, int32_t startX, int32_t startY) override;
  int32_t patternColor2(const char* fileName, int32_t startX, int32_t startY) override;
  int32_t gradientColor2a(const int32_t* stops, double angle, double scale, int32_t startX,
                          int32_t startY) override;
  int32_t gradientColor2(IntArray stops, double angle, double scale, int32_t startX,
                         int32_t startY) override;
  int32_t gradientColor(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t color0,
                        int32_t color1) override;
  int32_t linearGradientColor(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t color0,
                              int32_t color1, bool periodic) override;
  int32_t linearGradientColor2(int32_t x0, int32_t y0, int32_t x1, int32_t y1, IntArray stops,
                               bool periodic) override;
  int32_t radialGradientColor(int32_t cx, int32_t cy, int32_t rx, int32_t ry, int32_t color0,
                              int32_t color1, bool periodic) override;
  int32_t radialGradientColor2(int32_t cx, int32_t cy, int32_t rx, int32_t ry, IntArray stops,
                               bool periodic) override;
  void setDefaultFonts(const char* normal, const char* bold, const char* italic,
                       const char* boldItalic) override;
  void setFontTable(int32_t index, const char* font) override;
  void setNumberFormat(char thousandSeparator, char decimalPoint, char negativeSign) override;
  void setMonthNames(StringArray names) override;
  void setWeekDayNames(StringArray names) override;
  void setAMPM(const char* am, const char* pm) override;
  const char* formatValue(double value, const char* format) override;
  LegendBox* layoutLegend() override;
  void layout() override;
  void setOutputOptions(const char* options) override;
  bool makeChart(const char* fileName) override;
  bool makeChart2(int32_t format, const char** data, int32_t* length) override;
  ByteBlock makeChart2(int32_t format) override;
  DrawArea* makeChart3() override;
  const char* getJsChartModel() override;
  const char* getHTMLImageMap(const char* url, const char* queryFormat, const char* extraAttr,
                              int32_t offsetX, int32_t offsetY) override;
  int32_t resolveDynamicHotSpot(int32_t id, ImageMapHandler* handler, double x,
                                double y) override;
  const char* getChartMetrics() override;
  void setParentChart(MultiChart* parent) override { parent_ = parent; }
  int32_t getFrameWidth() override { return frameWidth_; }
  DrawArea* getChartDrawArea() override { return drawArea_; }
  ValueFormatter* getValueFormatter() override { return &formatter_; }
  bool formatExtraField(FieldTemplate* templ, ValueFormatter* formatter, int32_t dataSet,
                        int32_t dataItem, const char* field) override;
  DoubleArray trimDataArray(DoubleArray data) override { return data; }
  StringArray trimLabelArray(StringArray labels) override { return labels; }
  DrawObj* addDrawObj(DrawObj* obj) override;
  double getAttribute(int32_t code) override;
  void writeJsChartModel(JsonWriter* writer) override { (void)writer; }

  // --- chart-type hooks ----------------------------------------------------
  // Once, by the first layoutLegend, before the legend is laid out: the
  // chart type adds its entries to the legend, when there is one.
  virtual void addLegendEntries() = 0;
  // Once, by the first layout, after layoutLegend: scales and positions; may
  // add draw objects, which the renderer sorts in.
  virtual void layoutChart() = 0;
  // Once, by the first rendering, after the draw objects up to z-order 4095
  // and before the legend. May paint further draw objects in list order with
  // paintDrawObjectsUpTo.
  virtual void drawChart() = 0;
  // The image map of the chart body, offsets already corrected for the drop
  // shadow; may collect its text in imageMapStream().
  virtual const char* getChartImageMap(const char* url, const char* queryFormat,
                                       const char* extraAttr, int32_t offsetX,
                                       int32_t offsetY) = 0;

  // What layout and the first painting change in the chart type's own
  // objects, kept while the chart draws, so that a drawing that fails part
  // way (out of memory) leaves the chart as it was and the next one starts
  // afresh. A chart type whose layout changes nothing that a second layout
  // would not set again keeps nothing.
  class SavedLayout {
   public:
    virtual ~SavedLayout() = default;
  };
  [[nodiscard]] virtual std::unique_ptr<SavedLayout> saveLayout() { return nullptr; }
  // Returns to saved (null when saveLayout kept nothing); allocates nothing.
  virtual void restoreLayout(SavedLayout* saved) noexcept { (void)saved; }

  // A drawing of this chart that another chart's drawing holds open: the
  // member charts of a multi-chart lay out and paint inside the
  // multi-chart's drawing and must fail with it. Taking it saves what
  // layout() and the first painting change; undo gives that back, as the
  // chart's own failed drawing would; destroying it keeps what was done.
  class HeldDrawing {
   public:
    virtual ~HeldDrawing() = default;
    virtual void undo() noexcept = 0;
  };
  [[nodiscard]] std::unique_ptr<HeldDrawing> holdDrawing();

  // --- for chart types -----------------------------------------------------
  // Paints the draw objects from the paint index on while their z-order is
  // at most maxZOrder, advancing the index past each.
  void paintDrawObjectsUpTo(int32_t maxZOrder);
  [[nodiscard]] int32_t paintIndex() const { return paintIndex_; }
  [[nodiscard]] const std::vector<DrawObj*>& drawObjects() const { return drawObjs_; }
  [[nodiscard]] LegendBox* legendBox() const { return legend_; }
  [[nodiscard]] MultiChart* parentChart() const { return parent_; }
  [[nodiscard]] qor::ostrstream& imageMapStream() { return imageMapStream_; }
  [[nodiscard]] ExtraFieldList& extraFields() { return extraFields_; }
  [[nodiscard]] bool surfacePrepared() const { return surfacePrepared_; }

 protected:
  // Sizes the surface and draws its background and wallpaper; again when
  // it was prepared before (the new records follow the old ones).
  void prepareSurface();
  // Every output runs it first: the first time sorts, lays out and paints
  // the bands and the frame; later only the objects added since.
  void renderDrawObjects();
  void paintFrame();

 private:
  // A layout or first painting under way: what it changes is given back
  // unless it completes.
  class Drawing;
  class Held;
  // Paints one draw object; a paint that fails leaves no record of it.
  void paintOne(DrawObj* obj);
  // layoutLegend and layout without their undo, for a drawing that has its
  // own.
  void layoutLegendSteps();
  void layoutSteps();

 protected:

  int32_t width_ = 480;
  int32_t height_ = 360;
  DrawArea* drawArea_ = nullptr;  // one reference held
  ValueFormatter formatter_;
  LegendBox* legend_ = nullptr;   // owned
  MultiChart* parent_ = nullptr;  // not owned
  qor::ostrstream imageMapStream_;
  std::string textBuffer_;
  bool layoutDone_ = false;
  bool legendLaidOut_ = false;
  int32_t edgeColor_ = static_cast<int32_t>(0xFF000000u);
  std::string bgImage_;
  int32_t bgImageAlignment_ = -1;
  bool surfacePrepared_ = false;
  int32_t raisedEffect_ = 0;
  int32_t radii_[4] = {0, 0, 0, 0};
  int32_t outsideColor_ = 0xFFFFFF;
  int32_t frameWidth_ = 0;
  int32_t frameColor_ = static_cast<int32_t>(0xFFFF0001u);
  int32_t innerEdgeColor_ = static_cast<int32_t>(0xFF000000u);
  int32_t shadowColor_ = static_cast<int32_t>(0xFF000000u);
  int32_t shadowOffsetX_ = 10;
  int32_t shadowOffsetY_ = 10;
  int32_t shadowBlur_ = 10;
  std::vector<DrawObj*> drawObjs_;  // owned
  int32_t paintIndex_ = -1;
  int32_t nextDataColor_ = static_cast<int32_t>(0xFFFF0008u);
  ExtraFieldList extraFields_;
  std::unique_ptr<JsonWriter> modelWriter_;
};

// A new chart of a kind as its create function makes it, sized and with its
// background; nothing is left behind when a step runs out of memory. The
// create function hands it to the caller with release().
template <class Impl>
std::unique_ptr<Impl> newChart(int32_t width, int32_t height, int32_t bgColor, int32_t edgeColor,
                               int32_t raisedEffect) {
  std::unique_ptr<Impl> chart(new Impl());
  chart->setSize(width, height);
  chart->setBackground(bgColor, edgeColor, raisedEffect);
  return chart;
}

}  // namespace zd
