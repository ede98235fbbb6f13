// Axis: the one axis interface of the library, served by AxisImpl for the XY
// chart's axes, the 3D charts' axes, the radial axis of polar charts and the
// colour axis. The operations keep a fixed order, which the exported CAxis_
// functions follow; those marked internal are called by the charts, layers
// and the viewport manager. The 3D scene operations (draw3D, drawLine3D)
// draw through the small scene interface of axis_scene.h.
//
// An axis belongs to the chart or layer that made it and ends with it.
#pragma once

#include <cstdint>
#include <memory>

#include "axis/coor_map.h"
#include "core/value_array.h"

namespace zd {

class AxisScene;
class BaseChartImpl;
class FieldTemplate;
class GFMLTable;
class JsonWriter;
class Mark;
class TextBox;
struct TickEntry;

// The extent of what an axis drew around its origin, in pixel offsets.
struct AxisExtent {
  int32_t minX = 0;
  int32_t minY = 0;
  int32_t maxX = 0;
  int32_t maxY = 0;
};

class Axis {
 public:
  virtual ~Axis() = default;
  // internal: deletes the axis.
  virtual void destroy() = 0;

  // --- labels, title, lines and ticks ----------------------------------------
  // Styles the label prototype (font index 0, not vertical) and returns it.
  virtual TextBox* setLabelStyle(const char* font, double fontSize, int32_t fontColor,
                                 double fontAngle) = 0;
  virtual void setLabelFormat(const char* format) = 0;
  // The label text of a value: its explicit label, else the value formatted
  // (dates in the 1800-2200 window by a default date format); held by the
  // chart's formatter until its next use.
  virtual const char* getFormattedLabel(double value, const char* format) = 0;
  virtual void setLabelGap(int32_t gap) = 0;
  virtual void setMultiFormat(int32_t filter1, const char* format1, int32_t filter2,
                              const char* format2, int32_t labelSpan, bool promote) = 0;
  virtual void setMultiFormat2(int32_t filter, const char* format, int32_t labelSpan,
                               bool promote) = 0;
  virtual void setFormatCondition(const char* condition, double operand) = 0;
  virtual TextBox* setTitle(const char* text, const char* font, double fontSize,
                            int32_t fontColor) = 0;
  virtual void setTitlePos(int32_t alignment, int32_t gap) = 0;
  // 0xFFFFFFFF as title colour: the label colour; as tick colour: the axis colour.
  virtual void setColors(int32_t axisColor, int32_t labelColor, int32_t titleColor,
                         int32_t tickColor) = 0;
  virtual void setTickLength(int32_t majorLength) = 0;
  virtual void setTickLength2(int32_t majorLength, int32_t minorLength) = 0;
  virtual void setTickWidth(int32_t majorWidth, int32_t minorWidth) = 0;
  virtual void setTickColor(int32_t majorColor, int32_t minorColor) = 0;
  virtual void setWidth(int32_t width) = 0;
  virtual void setLength(int32_t length) = 0;
  virtual void setAngle(double angle) = 0;
  // internal.
  virtual void setEndMargin(int32_t margin) = 0;
  virtual void setMargin(int32_t endMargin, int32_t startMargin) = 0;
  virtual void setIndent(int32_t indent) = 0;
  virtual void setTickOffset(double offset) = 0;
  virtual void setLabelOffset(double offset) = 0;
  virtual void setLabelAlignment(int32_t alignment, int32_t endSpace) = 0;
  virtual int32_t getX() = 0;
  virtual int32_t getY() = 0;
  virtual int32_t getAlignment() = 0;

  // --- scale -------------------------------------------------------------------
  virtual void setAutoScale(double topExtension, double bottomExtension,
                            double zeroAffinity) = 0;
  virtual void setRounding(bool roundMin, bool roundMax) = 0;
  virtual void setTickDensity(int32_t majorSpacing, int32_t minorSpacing) = 0;
  virtual void setReverse(bool reverse) = 0;
  virtual void setMinTickInc(double increment) = 0;
  // internal: the same as setLabels.
  virtual TextBox* setLabelsAlias(StringArray labels) = 0;
  // A label scale of texts at 0, 1, 2 ...; returns the label prototype.
  virtual TextBox* setLabels(StringArray labels) = 0;
  virtual TextBox* setLabels2(DoubleArray values, const char* format) = 0;
  // The axis labels as the cells of a table the axis owns.
  virtual GFMLTable* makeLabelTable() = 0;
  virtual GFMLTable* getLabelTable() = 0;
  // minorOffset 0x80000001: the major offset.
  virtual void setLabelStep(int32_t majorStep, int32_t minorStep, int32_t majorOffset,
                            int32_t minorOffset) = 0;
  virtual void setLinearScale3(const char* format) = 0;
  virtual void setLinearScale2(double lower, double upper, StringArray labels) = 0;
  // Fixed when both limits are given and the major step is not 0; otherwise
  // left to auto-scaling with the given limits kept.
  virtual void setLinearScale(double lower, double upper, double majorStep,
                              double minorStep) = 0;
  // internal.
  virtual void setLogScaleMode(bool log) = 0;
  virtual void setLogScale3(const char* format) = 0;
  virtual void setLogScale2(double lower, double upper, StringArray labels) = 0;
  virtual void setLogScale(double lower, double upper, double majorStep, double minorStep) = 0;
  virtual void setDateScale3(const char* format) = 0;
  virtual void setDateScale2(double lower, double upper, StringArray labels) = 0;
  // Steps in seconds.
  virtual void setDateScale(double lower, double upper, double majorStep, double minorStep) = 0;
  // value here = value there x slope + intercept.
  virtual void syncAxis(Axis* axis, double slope, double intercept) = 0;
  virtual void syncScale(Axis* axis, double slope, double intercept) = 0;
  virtual void copyAxis(Axis* axis) = 0;
  // Null or empty text removes the entry at the position.
  virtual void addLabel(double pos, const char* text) = 0;
  // A mark at value with a label; owned by the axis.
  virtual Mark* addMark(double value, int32_t lineColor, const char* text, const char* font,
                        double fontSize) = 0;
  virtual void addZone(double startValue, double endValue, int32_t color) = 0;
  // Pixels from the axis start, rounded (.5 goes down on vertical axes).
  virtual int32_t getCoor(double value) = 0;
  // internal.
  virtual int32_t getLength() = 0;
  virtual double getMinValue() = 0;
  virtual double getMaxValue() = 0;
  // The values in range with a tick mark or a label; held by the axis until
  // its next tick query.
  virtual DoubleArray getTicks() = 0;
  // The explicit text at exactly that value, or null.
  virtual const char* getLabel(double value) = 0;
  // Areas along the axis line cut into segments of the given width, and
  // over every painted label; null for the URL "{disable}". Held by the axis
  // until its next image-map call.
  virtual const char* getAxisImageMap(int32_t segments, int32_t width, const char* url,
                                      const char* queryFormat, const char* extraAttr,
                                      int32_t offsetX, int32_t offsetY) = 0;
  virtual const char* getHTMLImageMap(const char* url, const char* queryFormat,
                                      const char* extraAttr, int32_t offsetX,
                                      int32_t offsetY) = 0;

  // --- internal: the axis protocol of the charts -------------------------------
  virtual BaseChartImpl* getChart() = 0;
  virtual void setLocation(int32_t x, int32_t y, int32_t z) = 0;
  // 2 bottom, 4 left, 6 right, 8 top, 5 none; the 3D charts use others.
  virtual void setAxisSide(int32_t side) = 0;
  virtual void setOffset(int32_t x, int32_t y) = 0;
  virtual void setRoundingDefaults(int32_t roundMin, int32_t roundMax) = 0;
  virtual bool isInRange(double value) = 0;
  virtual bool hasContent() = 0;
  virtual int32_t getWidth() = 0;
  // Pixels from the axis start (not rounded, not clamped).
  virtual double valueToCoor(double value) = 0;
  // valueToCoor of a linear axis as a map the caller applies itself (see
  // CoorMap); false, the map untouched, when the axis is not that simple.
  virtual bool linearCoorMap(CoorMap& map) = 0;
  virtual bool isReversedRange() = 0;
  virtual bool isVertical() = 0;
  virtual int32_t getAxisSide() = 0;
  // The room the ticks, labels and title take beside the axis line.
  virtual int32_t getThickness() = 0;
  virtual bool isLogScale() = 0;
  virtual double getEdgeTickValue() = 0;
  virtual double valueToFraction(double value) = 0;
  virtual double fractionToValue(double fraction) = 0;
  virtual int32_t getScaleMode() = 0;
  virtual int32_t getScaleKind() = 0;
  virtual int32_t getScaleType() = 0;
  virtual void setForceVisible(bool visible) = 0;
  virtual void setAutoScaleDefaults(double topExtension, double bottomExtension,
                                    double zeroAffinity) = 0;
  // A fixed linear range; the ticks stay.
  virtual void setMinMax(double minValue, double maxValue) = 0;
  virtual void setTickSuppressPositions(int32_t a, int32_t b) = 0;
  virtual double getTickOffsetValue() = 0;
  virtual double getLabelOffsetValue() = 0;
  virtual int32_t getIndent() = 0;
  // The text of the first label format rule, or null.
  virtual const char* getLabelFormat() = 0;
  virtual const char* formatTickLabel(const char* format, double value) = 0;
  // MissingValue when the axis has no usable length.
  virtual double coorToValue(double coor) = 0;
  virtual DoubleArray getTickValues(bool all) = 0;
  virtual IntArray getTickCoors(bool withFlags) = 0;
  // An image-map template expanded for one axis value.
  virtual const char* formatImageMapField(FieldTemplate& templ, double value) = 0;
  // The entry at exactly that value, or null.
  virtual TickEntry* findTick(double value) = 0;
  virtual TickEntry* findTickAlias(double value) = 0;
  virtual GFMLTable* getLabelTableAlias() = 0;
  // null outside the marks.
  virtual Mark* getMark(int32_t index) = 0;
  // The tick marks' values and a minor flag byte for each; held by the axis
  // until its next tick query. Returns the count.
  virtual int32_t getTicksWithFlags(const double** values, const uint8_t** flags) = 0;
  // Chooses range and ticks for the data range (once per chart layout).
  virtual void autoScale(double minValue, double maxValue) = 0;
  virtual void applySyncedScale() = 0;
  // Lays out and paints line, ticks, labels and title on the chart's surface.
  virtual AxisExtent draw() = 0;
  // Marks of a vertical (horizontal) axis as lines across a plot whose
  // bottom-left corner is (x, y); the marks whose drawOnTop is onTop.
  virtual void drawMarksH(int32_t x, int32_t y, int32_t width, int32_t depthX, int32_t depthY,
                          bool onTop, bool front) = 0;
  virtual void drawMarksV(int32_t x, int32_t y, int32_t height, int32_t depthX, int32_t depthY,
                          bool onTop, bool front) = 0;
  // Marks of a radial axis as circles (angles in degrees, clockwise from up).
  virtual void drawCircularMarks(int32_t cx, int32_t cy, int32_t angleCount,
                                 const double* angles, bool onTop) = 0;
  virtual void drawZonesH(int32_t x, int32_t y, int32_t width, int32_t depthX,
                          int32_t depthY) = 0;
  virtual void drawZonesV(int32_t x, int32_t y, int32_t height, int32_t depthX,
                          int32_t depthY) = 0;
  virtual void drawPolarGridBands(int32_t cx, int32_t cy, int32_t angleCount,
                                  const double* angles) = 0;
  // Ticks, labels and marks in a 3D scene, extra pixels added to the major
  // ticks (half to the minor ones); places the title.
  virtual void draw3D(AxisScene* scene, int32_t extra) = 0;
  // The axis line and the title in a 3D scene.
  virtual void drawLine3D(AxisScene* scene) = 0;
  virtual void writeJsChartModel(JsonWriter* writer) = 0;

  // --- internal: undoing a failed chart layout -------------------------------
  // What the chart's layout and first painting change in the axis (scale,
  // ticks and labels, placement, the settings the layout resolves), taken
  // before they start, so that a drawing that runs out of memory part way
  // can give it back. Null: the axis keeps nothing.
  class SavedLayout {
   public:
    virtual ~SavedLayout() = default;
  };
  [[nodiscard]] virtual std::unique_ptr<SavedLayout> saveLayout() { return nullptr; }
  // Returns the axis to saved (null: nothing); allocates nothing.
  virtual void restoreLayout(SavedLayout* saved) noexcept { (void)saved; }
};

}  // namespace zd
