// BaseMeter: what the angular and the linear meter have in common: the value
// range of the scale, its labels and ticks, the label style, tick lengths,
// line widths and colours, pointers and colour scales. The operations keep a
// fixed order after those of BaseChart, which the exported CBaseMeter_
// functions follow.
#pragma once

#include <cstdint>

#include "chart/base_chart.h"
#include "core/value_array.h"

namespace zd {

class MeterPointer;
class TextBox;

class BaseMeter : public virtual BaseChart {
 public:
  // edgeColor -1 is the fill colour; a NaN value is 0. The pointer belongs
  // to the chart.
  virtual MeterPointer* addPointer(double value, int32_t fillColor, int32_t edgeColor) = 0;
  // The range and ticks every majorTickInc, minorTickInc and microTickInc;
  // equal or non-finite limits change nothing, a zero or missing major
  // increment only the range.
  virtual void setScale(double lowerLimit, double upperLimit, double majorTickInc,
                        double minorTickInc, double microTickInc) = 0;
  // The range and the given labels evenly spaced over it.
  virtual void setScale2(double lowerLimit, double upperLimit, StringArray labels) = 0;
  // The range and the values, formatted, evenly spaced over it.
  virtual void setScale3(double lowerLimit, double upperLimit, DoubleArray values,
                         const char* formatString) = 0;
  // Value, colour pairs (blended) or value, colour, ..., value (bands).
  virtual void addColorScale(DoubleArray colorStops, int32_t startPos, int32_t startWidth,
                             int32_t endPos, int32_t endWidth, int32_t edgeColor) = 0;
  // Null or empty removes the label at exactly that position.
  virtual void addLabel(double pos, const char* label) = 0;
  virtual const char* getLabel(double pos) = 0;
  // Every label position, ascending; valid until the next call.
  virtual DoubleArray getTicks() = 0;
  virtual TextBox* setLabelStyle(const char* font, double fontSize, int32_t fontColor,
                                 double fontAngle) = 0;
  virtual void setLabelPos(bool labelInside, int32_t labelOffset) = 0;
  virtual void setLabelFormat(const char* formatString) = 0;
  // 0x80000001 for minor or micro: 0.6 and 0.5 of the length above.
  virtual void setTickLength(int32_t majorLen, int32_t minorLen, int32_t microLen) = 0;
  virtual void setLineWidth(int32_t axisWidth, int32_t majorTickWidth, int32_t minorTickWidth,
                            int32_t microTickWidth) = 0;
  // -1 leaves the label and the tick colours.
  virtual void setMeterColors(int32_t axisColor, int32_t labelColor, int32_t tickColor) = 0;
  // Degrees on an angular meter, the pixel along the scale on a linear one.
  virtual int32_t getCoor(double value) = 0;
};

}  // namespace zd
