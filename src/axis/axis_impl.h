// AxisImpl: the axis object. It holds the scale (the range of values and how
// values map to pixels), the tick map (every tick and label position, ordered
// by value), the caller's settings and the painter's state. The chart, its
// DrawArea and its ValueFormatter are lent at creation and outlive the axis.
//
// The work is spread over files by concern: axis_impl.cpp (creation and the
// settings), axis_scale.cpp (scales and value-pixel mapping), axis_labels.cpp
// (explicit labels, label tables, tick entries), label_format.cpp (label
// formats and conditional formats) and axis_auto_scale.cpp (auto-scaling).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "axis/auto_scale_state.h"
#include "axis/axis.h"
#include "axis/label_format_rule.h"
#include "axis/mark_impl.h"
#include "axis/tick_entry.h"
#include "chart/text_box_impl2.h"
#include "core/stream.h"

namespace zd {

class DrawArea;
class ValueFormatter;

// The style of every label box of an axis. Its truncation width is the first
// one set on it or its style parents (below the library's default box) when
// positive, else its fixed width when at least 1, else no limit.
class AxisLabelPrototype : public TextBoxImpl2 {
 public:
  explicit AxisLabelPrototype(DrawArea* d);
  int32_t getTruncateWidth() override;
};

// The axis title: while the caller has set no angle of its own, its angle is
// the default the painter chose for where the title stands.
class AxisTitle : public TextBoxImpl2 {
 public:
  // The stored angle that means "not set by the caller".
  static constexpr double kAngleNotSet = 0.000135792468;

  explicit AxisTitle(DrawArea* d);
  double getFontAngle() override;

  double defaultAngle = 0.0;
};

// The painting state of an axis.
struct AxisPainter {
  explicit AxisPainter(DrawArea* d) : labelPrototype(d), title(d) {}

  bool keepOwnMapping = false;
  int32_t locationX = 0;
  int32_t locationY = 0;
  int32_t locationZ = 0;
  int32_t offsetX = 0;
  int32_t offsetY = 0;
  int32_t side = 5;
  double angle = 0.0;
  int32_t suppressPosA = 0x7FFFFFFF;
  int32_t suppressPosB = 0x7FFFFFFF;
  bool forceVisible = false;
  int32_t axisColor = static_cast<int32_t>(0xFFFF0001u);
  int32_t axisWidth = 1;
  int32_t labelGap = 1;
  int32_t titleGap = 3;
  int32_t labelAlignment = 0;
  int32_t labelEndSpace = 0;
  int32_t majorTickLength = 4;
  int32_t minorTickLength = 3;
  int32_t majorTickColor = static_cast<int32_t>(0xFFFF0001u);
  int32_t minorTickColor = static_cast<int32_t>(0xFFFFFFFFu);
  int32_t majorTickWidth = 1;
  int32_t minorTickWidth = -1;
  AxisLabelPrototype labelPrototype;
  AxisTitle title;
  // Owned; deleted with the painter.
  std::vector<std::unique_ptr<MarkImpl>> marks;
  struct Zone {
    double from;
    double to;
    int32_t color;
  };
  std::vector<Zone> zones;
  qor::ostrstream textOut;
};

class AxisImpl : public virtual Axis {

 public:
  // Scale modes: how the scale was set.
  enum ScaleMode : int32_t {
    kScaleNotSet = 0,
    kScaleAuto = 1,
    kScaleMinMax = 2,
    kScaleLinear = 3,
    kScaleLog = 4,
    kScaleDate = 5,
    kScaleSynced = 6,
    kScaleCopied = 7,
  };
  // Scale kinds the caller chose.
  enum ScaleKind : int32_t { kKindNone = 0, kKindLinear = 1, kKindDate = 2, kKindLog = 3 };

  AxisImpl(BaseChartImpl* chart, DrawArea* drawArea, ValueFormatter* formatter);
  AxisImpl(const AxisImpl&) = delete;
  AxisImpl& operator=(const AxisImpl&) = delete;
  ~AxisImpl() override;

  // --- Axis (axis_impl.cpp unless noted) ----------------------------------
  void destroy() override { delete this; }
  TextBox* setLabelStyle(const char* font, double fontSize, int32_t fontColor,
                         double fontAngle) override;
  void setLabelFormat(const char* format) override;                       // label_format.cpp
  const char* getFormattedLabel(double value, const char* format) override;
  void setLabelGap(int32_t gap) override;
  void setMultiFormat(int32_t filter1, const char* format1, int32_t filter2, const char* format2,
                      int32_t labelSpan, bool promote) override;         // label_format.cpp
  void setMultiFormat2(int32_t filter, const char* format, int32_t labelSpan,
                       bool promote) override;                             // label_format.cpp
  void setFormatCondition(const char* condition, double operand) override;  // label_format.cpp
  TextBox* setTitle(const char* text, const char* font, double fontSize,
                    int32_t fontColor) override;
  void setTitlePos(int32_t alignment, int32_t gap) override;
  void setColors(int32_t axisColor, int32_t labelColor, int32_t titleColor,
                 int32_t tickColor) override;
  void setTickLength(int32_t majorLength) override;
  void setTickLength2(int32_t majorLength, int32_t minorLength) override;
  void setTickWidth(int32_t majorWidth, int32_t minorWidth) override;
  void setTickColor(int32_t majorColor, int32_t minorColor) override;
  void setWidth(int32_t width) override;
  void setLength(int32_t length) override;
  void setAngle(double angle) override;
  void setEndMargin(int32_t margin) override;
  void setMargin(int32_t endMargin, int32_t startMargin) override;
  void setIndent(int32_t indent) override;
  void setTickOffset(double offset) override;
  void setLabelOffset(double offset) override;
  void setLabelAlignment(int32_t alignment, int32_t endSpace) override;
  int32_t getX() override;
  int32_t getY() override;
  int32_t getAlignment() override;
  void setAutoScale(double topExtension, double bottomExtension, double zeroAffinity) override;
  void setRounding(bool roundMin, bool roundMax) override;
  void setTickDensity(int32_t majorSpacing, int32_t minorSpacing) override;
  void setReverse(bool reverse) override;
  void setMinTickInc(double increment) override;
  TextBox* setLabelsAlias(StringArray labels) override;                   // axis_labels.cpp
  TextBox* setLabels(StringArray labels) override;                        // axis_labels.cpp
  TextBox* setLabels2(DoubleArray values, const char* format) override;   // axis_labels.cpp
  GFMLTable* makeLabelTable() override;                                   // axis_labels.cpp
  GFMLTable* getLabelTable() override { return labelTable_; }
  void setLabelStep(int32_t majorStep, int32_t minorStep, int32_t majorOffset,
                    int32_t minorOffset) override;                        // axis_labels.cpp
  void setLinearScale3(const char* format) override;
  void setLinearScale2(double lower, double upper, StringArray labels) override;  // axis_scale.cpp
  void setLinearScale(double lower, double upper, double majorStep,
                      double minorStep) override;                                 // axis_scale.cpp
  void setLogScaleMode(bool log) override;
  void setLogScale3(const char* format) override;
  void setLogScale2(double lower, double upper, StringArray labels) override;     // axis_scale.cpp
  void setLogScale(double lower, double upper, double majorStep,
                   double minorStep) override;                                    // axis_scale.cpp
  void setDateScale3(const char* format) override;
  void setDateScale2(double lower, double upper, StringArray labels) override;    // axis_scale.cpp
  void setDateScale(double lower, double upper, double majorStep,
                    double minorStep) override;                                   // axis_scale.cpp
  void syncAxis(Axis* axis, double slope, double intercept) override;            // axis_scale.cpp
  void syncScale(Axis* axis, double slope, double intercept) override;           // axis_scale.cpp
  void copyAxis(Axis* axis) override;                                             // axis_scale.cpp
  void addLabel(double pos, const char* text) override;                           // axis_labels.cpp
  Mark* addMark(double value, int32_t lineColor, const char* text, const char* font,
                double fontSize) override;                                        // axis_marks.cpp
  void addZone(double startValue, double endValue, int32_t color) override;
  int32_t getCoor(double value) override;
  int32_t getLength() override { return length_; }
  double getMinValue() override;                 // axis_scale.cpp
  double getMaxValue() override;                 // axis_scale.cpp
  DoubleArray getTicks() override;               // axis_scale.cpp
  const char* getLabel(double value) override;   // axis_labels.cpp
  const char* getAxisImageMap(int32_t segments, int32_t width, const char* url,
                              const char* queryFormat, const char* extraAttr, int32_t offsetX,
                              int32_t offsetY) override;                      // axis_image_map.cpp
  const char* getHTMLImageMap(const char* url, const char* queryFormat, const char* extraAttr,
                              int32_t offsetX, int32_t offsetY) override;     // axis_image_map.cpp
  BaseChartImpl* getChart() override { return chart_; }
  void setLocation(int32_t x, int32_t y, int32_t z) override;
  void setAxisSide(int32_t side) override;
  void setOffset(int32_t x, int32_t y) override;
  void setRoundingDefaults(int32_t roundMin, int32_t roundMax) override;
  bool isInRange(double value) override;         // axis_scale.cpp
  bool hasContent() override;
  int32_t getWidth() override { return painter_.axisWidth; }
  double valueToCoor(double value) override;     // axis_scale.cpp
  bool linearCoorMap(CoorMap& map) override;    // axis_scale.cpp
  bool isReversedRange() override;               // axis_scale.cpp
  bool isVertical() override { return painter_.side == 4 || painter_.side == 6; }
  int32_t getAxisSide() override { return painter_.side; }
  int32_t getThickness() override;               // axis_painter.cpp
  bool isLogScale() override;                    // axis_scale.cpp
  double getEdgeTickValue() override;            // axis_scale.cpp
  double valueToFraction(double value) override; // axis_scale.cpp
  double fractionToValue(double fraction) override;  // axis_scale.cpp
  int32_t getScaleMode() override { return scaleMode_; }
  int32_t getScaleKind() override { return autoState_.scaleKind; }
  int32_t getScaleType() override;               // axis_scale.cpp
  void setForceVisible(bool visible) override;
  void setAutoScaleDefaults(double topExtension, double bottomExtension,
                            double zeroAffinity) override;
  void setMinMax(double minValue, double maxValue) override;  // axis_scale.cpp
  void setTickSuppressPositions(int32_t a, int32_t b) override;
  double getTickOffsetValue() override;          // axis_scale.cpp
  double getLabelOffsetValue() override;         // axis_scale.cpp
  int32_t getIndent() override { return indent_; }
  const char* getLabelFormat() override;         // label_format.cpp
  const char* formatTickLabel(const char* format, double value) override;
  double coorToValue(double coor) override;      // axis_scale.cpp
  DoubleArray getTickValues(bool all) override;  // axis_scale.cpp
  IntArray getTickCoors(bool withFlags) override;  // axis_scale.cpp
  const char* formatImageMapField(FieldTemplate& templ, double value) override;  // axis_image_map.cpp
  TickEntry* findTick(double value) override;
  TickEntry* findTickAlias(double value) override { return findTick(value); }
  GFMLTable* getLabelTableAlias() override { return labelTable_; }
  Mark* getMark(int32_t index) override;         // axis_marks.cpp
  int32_t getTicksWithFlags(const double** values, const uint8_t** flags) override;  // axis_scale.cpp
  void autoScale(double minValue, double maxValue) override;  // axis_auto_scale.cpp
  void applySyncedScale() override;                           // axis_auto_scale.cpp
  AxisExtent draw() override;                                 // axis_painter.cpp
  void drawMarksH(int32_t x, int32_t y, int32_t width, int32_t depthX, int32_t depthY, bool onTop,
                  bool front) override;                       // axis_marks.cpp
  void drawMarksV(int32_t x, int32_t y, int32_t height, int32_t depthX, int32_t depthY,
                  bool onTop, bool front) override;           // axis_marks.cpp
  void drawCircularMarks(int32_t cx, int32_t cy, int32_t angleCount, const double* angles,
                         bool onTop) override;                // axis_marks.cpp
  void drawZonesH(int32_t x, int32_t y, int32_t width, int32_t depthX,
                  int32_t depthY) override;                   // axis_marks.cpp
  void drawZonesV(int32_t x, int32_t y, int32_t height, int32_t depthX,
                  int32_t depthY) override;                   // axis_marks.cpp
  void drawPolarGridBands(int32_t cx, int32_t cy, int32_t angleCount,
                          const double* angles) override;     // axis_marks.cpp
  void draw3D(AxisScene* scene, int32_t extra) override;        // axis_3d.cpp
  void drawLine3D(AxisScene* scene) override;                  // axis_3d.cpp
  void writeJsChartModel(JsonWriter* writer) override;        // axis_image_map.cpp
  std::unique_ptr<SavedLayout> saveLayout() override;         // axis_saved_layout.cpp
  void restoreLayout(SavedLayout* saved) noexcept override;   // axis_saved_layout.cpp

  // --- tick map (axis_labels.cpp) --------------------------------------------
  // labelValue MissingValue removes the entry at value; -1.7e308 stores a
  // minor tick without label; any other stores a plain entry. Returns the
  // stored entry or null.
  TickEntry* addTick(int32_t flags, double value, double labelValue);
  // Stores entry at value by the replacement rule; null when it was removed.
  TickEntry* setTickEntry(double value, TickEntry&& entry);
  void removeTick(double value);
  void clearTicks() { ticks_.clear(); }
  [[nodiscard]] std::map<double, TickEntry>& ticks() { return ticks_; }

  // --- label formats (label_format.cpp) --------------------------------------
  // Gives every scale-made tick its label text, flags and level from the
  // format rules, the conditions and the default precision or date format.
  void multiFormatLabel();
  // The text of one value by a format; an empty format is the formatter's
  // plain number form.
  std::string formatLabelText(double value, const char* format);
  // The significant digits of the exponent form in which a logarithmic axis
  // shows value, or 0 where the automatic number form keeps the value: for
  // a label, the form with the default precision, which must also stay
  // within a margin's width; otherwise (an image-map value) the plain form.
  [[nodiscard]] int32_t exponentFormDigits(double value, bool label);

  // --- state shared by the parts ----------------------------------------------
  [[nodiscard]] AutoScaleState& autoState() { return autoState_; }
  [[nodiscard]] AxisPainter& painter() { return painter_; }
  [[nodiscard]] DrawArea* drawArea() const { return drawArea_; }
  [[nodiscard]] ValueFormatter* formatter() const { return formatter_; }
  [[nodiscard]] double scaleMin() const { return scaleMin_; }
  [[nodiscard]] double scaleMax() const { return scaleMax_; }
  [[nodiscard]] bool reversed() const { return reversed_; }
  [[nodiscard]] double tickStep() const { return tickStep_; }
  [[nodiscard]] Axis* syncSource() const { return syncSource_; }
  [[nodiscard]] const std::vector<LabelFormatRule>& labelFormats() const { return labelFormats_; }

 protected:
  // axis_scale.cpp: stores a range and the mapping that goes with it
  // (mapOrigin = lower; mapFactor from the range, linear or logarithmic).
  void setScaleRange(double lower, double upper, bool logMapping);
  // axis_scale.cpp: room for n 8-byte elements in the tick buffer.
  void reserveTickBuffer(int32_t n);

  // axis_saved_layout.cpp: the axis's part of saveLayout, for kinds that
  // keep more of their own beside it.
  struct SavedAxis : SavedLayout {
    int32_t scaleMode = 0;
    bool logMapping = false;
    double scaleMin = 0;
    double scaleMax = 0;
    double mapOrigin = 0;
    double mapFactor = 0;
    AutoScaleState autoState;
    double userUpperLimit = 0;
    double userLowerLimit = 0;
    bool reversed = false;
    double tickStep = 0;
    int32_t majorTickSpacing = 0;
    int32_t minorTickSpacing = 0;
    bool syncApplied = false;
    // The entries without label boxes: those come from the painting.
    std::map<double, TickEntry> ticks;
    std::vector<LabelFormatRule> labelFormats;
    bool conditionalFormats = false;
    int32_t length = 0;
    int32_t indent = 0;
    int32_t locationX = 0;
    int32_t locationY = 0;
    int32_t locationZ = 0;
    int32_t side = 0;
    int32_t suppressPosA = 0;
    int32_t suppressPosB = 0;
    bool forceVisible = false;
    double titleAngle = 0;
  };
  void saveAxis(SavedAxis& saved);
  void restoreAxis(SavedAxis& saved) noexcept;

  // --- axis_scale.cpp helpers ----------------------------------------------------
  // A fixed linear range, equal ends widened; false (nothing changed) for
  // limits the mapping cannot use.
  [[nodiscard]] bool setFixedLinearRange(double lower, double upper);
  [[nodiscard]] bool setTextLinearScale(double lower, double upper, StringArray labels);
  // The limit handling shared by the automatic linear, log and date setters.
  void applyAutoLimits(double& lower, double& upper);
  // The effective roundMin setting lets fixed-scale ticks start at the lower limit.
  [[nodiscard]] bool ticksStartAtLower() const;
  // A tick or label offset in values: the followed axis's, scaled, when this
  // axis follows one's ticks; else the stored one, decoded.
  [[nodiscard]] double offsetInValues(double stored, double (Axis::*sourceOffset)());
  void enterGeneratedTicks(const std::vector<double>& majors, const std::vector<double>& minors);
  template <class F>
  void walkTickMarks(F&& add);
  [[nodiscard]] int32_t pixelOf(double coor);
  void growTickBuffer(size_t elements);
  template <class T>
  T* tickBufferAs();

  DrawArea* drawArea_;
  BaseChartImpl* chart_;
  ValueFormatter* formatter_;
  int32_t scaleMode_ = kScaleNotSet;
  bool logMapping_ = false;
  double scaleMin_ = 0.0;
  double scaleMax_ = 100.0;
  double mapOrigin_ = 0.0;
  double mapFactor_ = 0.01;
  AutoScaleState autoState_;
  double userUpperLimit_ = MissingValue;
  double userLowerLimit_ = MissingValue;
  bool reversed_ = false;
  int32_t majorTickSpacing_ = -1;
  int32_t minorTickSpacing_ = -1;
  double tickStep_ = 0.0;
  Axis* syncSource_ = nullptr;  // not owned; never this axis
  double syncSlope_ = 0.0;
  double syncIntercept_ = 0.0;
  bool syncScaleOnly_ = false;
  bool inSyncCall_ = false;
  std::map<double, TickEntry> ticks_;
  double tickOffset_ = 0.0;
  double labelOffset_ = 0.0;
  GFMLTable* labelTable_ = nullptr;  // owned
  std::vector<LabelFormatRule> labelFormats_;
  bool conditionalFormats_ = false;
  int32_t length_ = 100;
  int32_t endMargin_ = 0;
  int32_t startMargin_ = 0;
  int32_t indent_ = -1;
  AxisPainter painter_;
  bool syncApplied_ = false;
  std::vector<uint64_t> tickBuffer_;
};

// axis_painter.cpp: lays out the axis line, ticks, labels, mark labels,
// label table and title of a flat axis and paints them on d; with d null it
// only measures. Returns the extent around the axis origin.
AxisExtent layoutAndPaint(AxisImpl& axis, DrawArea* d);

// A new axis of the chart, drawing its texts on drawArea and formatting by
// formatter; owned by the caller (the chart).
[[nodiscard]] Axis* createAxis(BaseChartImpl* chart, DrawArea* drawArea,
                               ValueFormatter* formatter);

}  // namespace zd
