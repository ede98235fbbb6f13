// AngularAxis: the axis that runs round a polar chart. It maps values to
// screen angles (degrees clockwise from 12 o'clock), holds the labels that
// also decide where the chart's grid spokes stand, fills angular zones,
// draws its labels outside the rim and writes two image maps: one of the
// drawn labels, one of a ring of segments round the rim. The operations
// follow a fixed order, which the exported CAngularAxis_ functions follow;
// those marked internal are called by the chart and its layers only.
#pragma once

#include <cstdint>

#include "core/value_array.h"

namespace zd {

class TextBox;

class AngularAxis {
 public:
  // internal: deletes the axis (the chart's destructor).
  virtual void destroy() = 0;
  virtual ~AngularAxis() = default;

  // The label style, owned by the axis.
  virtual TextBox* setLabelStyle(const char* font, double fontSize, int32_t fontColor,
                                 double fontAngle) = 0;
  // Pixels between the rim and the label anchors.
  virtual void setLabelGap(int32_t gap) = 0;
  // internal: the screen angle of the scale minimum.
  virtual void setStartAngle(double angle) = 0;
  // internal: the scale runs anticlockwise on screen.
  virtual void setCounterClockwise(bool anticlockwise) = 0;
  // Label i at value i of a scale 0 .. count; nothing changes for no labels.
  virtual TextBox* setLabels(StringArray labels) = 0;
  // The values formatted as labels 0 .. count - 1 (a missing value gives an
  // empty, invisible label).
  virtual TextBox* setLabels2(DoubleArray values, const char* format) = 0;
  // The labels evenly spread from lower to upper limit.
  virtual void setLinearScale2(double lowerLimit, double upperLimit, StringArray labels) = 0;
  // The scale with a "^" label every major step and a "-" tick every minor
  // step; a zero or missing major step changes only the ends.
  virtual void setLinearScale(double lowerLimit, double upperLimit, double majorTickInc,
                              double minorTickInc) = 0;
  // The label at exactly pos, replacing an earlier one there. Prefixes:
  // "^" alone: the value by the label style's template; "-": a minor tick,
  // no spoke; "~": a label without spoke; "-~" or "~~": hidden, shown only
  // in image maps and "{label}" fields; a backslash escapes "-" or "~".
  virtual void addLabel(double pos, const char* label) = 0;
  // Radii MissingValue span the whole radius; an edge colour of -1 is the
  // fill colour.
  virtual void addZone(double startValue, double endValue, double startRadius, double endRadius,
                       int32_t fillColor, int32_t edgeColor) = 0;
  virtual void addZone2(double startValue, double endValue, int32_t fillColor,
                        int32_t edgeColor) = 0;
  // Texts held by the axis until its next image-map call; null for the url
  // "{disable}".
  virtual const char* getAxisImageMap(int32_t noOfSegments, int32_t mapWidth, const char* url,
                                      const char* queryFormat, const char* extraAttr,
                                      int32_t offsetX, int32_t offsetY) = 0;
  virtual const char* getHTMLImageMap(const char* url, const char* queryFormat,
                                      const char* extraAttr, int32_t offsetX,
                                      int32_t offsetY) = 0;

  // internal, for the chart and its layers.
  virtual int32_t getRoundedAngle(double value) = 0;
  // The stored text at exactly that value, or null.
  virtual const char* getLabelText(double value) = 0;
  virtual DoubleArray getAllLabelValues() = 0;
  virtual void drawLabels(int32_t cx, int32_t cy, int32_t r) = 0;
  virtual bool isReversed() = 0;
  // In [0, 360); NaN for a value that has no angle.
  virtual double valueToAngle(double value) = 0;
  // The labelled values in ascending order, held by the axis until the next
  // call.
  virtual DoubleArray getLabelValues(bool includeMinor, bool includeHidden) = 0;
  // The shown label with hidden labels revealed, held until the next call.
  virtual const char* getLabel(double value) = 0;
  virtual void drawZones(int32_t cx, int32_t cy, int32_t r, bool polygonGrid) = 0;
};

}  // namespace zd
