// A TestLayer whose points have the hot spots a test gives them, for the
// tests of the image maps of layers and charts.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "xy/test_layer.h"

namespace zd::test {

class HotSpotLayer : public TestLayer {
 public:
  // The outline of point (dataSet, item); data set -1 stands for the point
  // of all data sets at the item.
  void setHotSpot(int32_t dataSet, int32_t item, std::vector<int32_t> coords) {
    spots[{dataSet, item}] = std::move(coords);
  }

  IntArray getPointHotSpot(int32_t dataSet, int32_t item) override {
    ++hotSpotCalls;
    const auto it = spots.find({dataSet, item});
    if (it == spots.end()) return {};
    // Handed out from a buffer of the layer's own, as the kinds do.
    buffer = it->second;
    return {static_cast<int32_t>(buffer.size()), buffer.data()};
  }

  std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> spots;
  std::vector<int32_t> buffer;
  int32_t hotSpotCalls = 0;
};

}  // namespace zd::test
