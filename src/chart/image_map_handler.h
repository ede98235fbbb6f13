// ImageMapHandler: reads back the HTML image map a chart wrote and answers
// which area lies under a pixel, handing out that area's attributes as
// key/value pairs. The interface lives here, below the chart types, because a
// chart or layer that owns a dynamic area (one written with a "dynamic" id
// and label templates for its values) fills in the values for the exact
// point through getKey, getValue2 and setValue when resolveDynamicHotSpot is
// asked; the implementation is in src/interact.
#pragma once

#include <cstdint>

namespace zd {

class BaseChart;

class ImageMapHandler {
 public:
  // Deletes the handler and every text it handed out.
  virtual void destroy() = 0;
  virtual ~ImageMapHandler() = default;
  // getHotSpot2 without a chart: a dynamic area is never the answer.
  virtual int32_t getHotSpot(double x, double y) = 0;
  // The number of the map segment under the pixel (1 for the first segment
  // of the text, every segment counted), or 0 for none; it becomes the
  // current area. A dynamic area is resolved through the chart (null for
  // none); one the chart does not resolve is passed over.
  virtual int32_t getHotSpot2(double x, double y, BaseChart* chart) = 0;
  // The value of the current area's first pair whose key matches without
  // regard to ASCII case; null without a current area or a match.
  virtual const char* getValue(const char* key) = 0;
  // Replaces the value of pair i of the current area; an index that getKey
  // does not answer is ignored.
  virtual void setValue(int32_t i, const char* text) = 0;
  // Key and value of pair i of the current area; null without a current area
  // or for an index outside its pairs. The texts returned by these three
  // stay valid until the next hit test, the next setValue or destroy.
  virtual const char* getKey(int32_t i) = 0;
  virtual const char* getValue2(int32_t i) = 0;
};

}  // namespace zd
