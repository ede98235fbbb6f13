// AngularAxisImpl: the angular axis of a polar chart. angular_axis_impl.cpp
// holds the object, its scale and labels and the mapping of values to
// angles; angular_axis_draw.cpp the painting of labels and zones and the two
// image maps.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "chart/text_box_impl2.h"
#include "charts/angular_axis.h"
#include "core/stream.h"

namespace zd {

class DrawArea;
class FieldTemplate;
class PolarChart;
class ValueFormatter;

class AngularAxisImpl final : public AngularAxis {
 public:
  struct Zone {
    double startValue;
    double endValue;
    double startRadius;  // MissingValue: from the centre
    double endRadius;    // MissingValue: to the rim
    int32_t fillColor;
    int32_t edgeColor;
  };
  // What is kept of a drawn label for the labels' image map: its alignment
  // code and its outline (a rectangle as 4 numbers, a turned one as 8).
  // The label itself lives only while it is painted.
  struct LabelArea {
    int32_t alignment = 0;
    int32_t count = 0;
    int32_t coords[8] = {};
  };

  AngularAxisImpl(PolarChart* chart, DrawArea* drawArea, ValueFormatter* formatter);
  AngularAxisImpl(const AngularAxisImpl&) = delete;
  AngularAxisImpl& operator=(const AngularAxisImpl&) = delete;
  ~AngularAxisImpl() override;

  void destroy() override { delete this; }
  TextBox* setLabelStyle(const char* font, double fontSize, int32_t fontColor,
                         double fontAngle) override;
  void setLabelGap(int32_t gap) override { labelGap_ = gap; }
  void setStartAngle(double angle) override;
  void setCounterClockwise(bool anticlockwise) override { anticlockwise_ = anticlockwise; }
  TextBox* setLabels(StringArray labels) override;
  TextBox* setLabels2(DoubleArray values, const char* format) override;
  void setLinearScale2(double lowerLimit, double upperLimit, StringArray labels) override;
  void setLinearScale(double lowerLimit, double upperLimit, double majorTickInc,
                      double minorTickInc) override;
  void addLabel(double pos, const char* label) override;
  void addZone(double startValue, double endValue, double startRadius, double endRadius,
               int32_t fillColor, int32_t edgeColor) override;
  void addZone2(double startValue, double endValue, int32_t fillColor,
                int32_t edgeColor) override;
  const char* getAxisImageMap(int32_t noOfSegments, int32_t mapWidth, const char* url,
                              const char* queryFormat, const char* extraAttr, int32_t offsetX,
                              int32_t offsetY) override;  // angular_axis_draw.cpp
  const char* getHTMLImageMap(const char* url, const char* queryFormat, const char* extraAttr,
                              int32_t offsetX, int32_t offsetY) override;  // angular_axis_draw.cpp

  int32_t getRoundedAngle(double value) override;
  const char* getLabelText(double value) override;
  DoubleArray getAllLabelValues() override { return getLabelValues(true, true); }
  void drawLabels(int32_t cx, int32_t cy, int32_t r) override;  // angular_axis_draw.cpp
  bool isReversed() override { return (minimum_ > maximum_) != anticlockwise_; }
  double valueToAngle(double value) override;
  DoubleArray getLabelValues(bool includeMinor, bool includeHidden) override;
  const char* getLabel(double value) override;
  void drawZones(int32_t cx, int32_t cy, int32_t r, bool polygonGrid) override;  // angular_axis_draw.cpp

  // The shown text of a raw label by its prefix.
  [[nodiscard]] std::string formatLabelText(const char* raw, bool revealHidden, double value);
  // Every "{value}" of the template filled with the value; with escapeMinus
  // a result starting with "-" is escaped unless the template starts so.
  [[nodiscard]] std::string formatScaleValue(const char* templ, double value, bool escapeMinus);
  // An image-map template filled for one value of the axis.
  [[nodiscard]] std::string expandAxisTemplate(const char* templ, uint32_t mode, double value);

  [[nodiscard]] double minimum() const { return minimum_; }
  [[nodiscard]] double maximum() const { return maximum_; }
  [[nodiscard]] double startAngle() const { return startAngle_; }
  [[nodiscard]] int32_t labelGap() const { return labelGap_; }
  [[nodiscard]] const std::map<double, std::string>& labelMap() const { return labels_; }
  [[nodiscard]] const std::vector<Zone>& zones() const { return zones_; }
  [[nodiscard]] TextBoxImpl2& labelStyle() { return labelStyle_; }
  // The areas of the labels of the last drawLabels, in value order.
  [[nodiscard]] const std::vector<std::pair<double, LabelArea>>& labelAreas() const {
    return labelAreas_;
  }
  // The area of the label of value v; null when none was drawn.
  [[nodiscard]] const LabelArea* labelArea(double v) const;
  // Forgets the label areas of a painting that failed, as if none had been
  // tried; allocates nothing.
  void forgetLabelAreas() noexcept { labelAreas_.clear(); }

 private:
  // Stores a scale whose ends the mapping can use; false (nothing changed)
  // for equal or non-finite ends.
  [[nodiscard]] bool setScale(double lower, double upper);
  // The outline of a zone when it follows the spokes.
  void drawPolygonZone(const Zone& zone, int32_t cx, int32_t cy, double r1, double r2,
                       DoubleArray spokes);

  PolarChart* chart_;
  DrawArea* drawArea_;
  ValueFormatter* formatter_;
  double minimum_ = 0;
  double maximum_ = 360;
  double startAngle_ = 0;
  bool anticlockwise_ = false;
  class LabelRebuild {
   public:
    explicit LabelRebuild(AngularAxisImpl& axis);
    LabelRebuild(const LabelRebuild&) = delete;
    LabelRebuild& operator=(const LabelRebuild&) = delete;
    ~LabelRebuild();
    void commit() { committed_ = true; }

   private:
    AngularAxisImpl& axis_;
    double minimum_;
    double maximum_;
    std::map<double, std::string> old_;
    bool committed_ = false;
  };

  std::map<double, std::string> labels_;
  std::vector<std::pair<double, LabelArea>> labelAreas_;
  int32_t labelGap_ = 10;
  TextBoxImpl2 labelStyle_;
  std::vector<Zone> zones_;
  std::vector<double> valueBuffer_;
  qor::ostrstream imageMapOut_;
  std::string labelBuffer_;
};

[[nodiscard]] AngularAxisImpl* createAngularAxis(PolarChart* chart, DrawArea* drawArea,
                                                 ValueFormatter* formatter);

}  // namespace zd
