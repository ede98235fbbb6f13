// Bar: one bar of a bar layer, one x slot and one data group. The layer makes
// it, hands it the group's values as segments along the value direction,
// tells it to paint itself, and then asks it for the anchors of the labels
// and the outline of each segment in the image map. A VBar stands on a chart
// whose x axis runs horizontally, an HBar lies on a chart that swaps its axes.
//
// Coordinates are page pixels; "along" is the value direction (y for a VBar,
// x for an HBar), "across" the other one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "chart/legend_box.h"
#include "core/value_array.h"
#include "xy/layer_legend.h"

namespace zd {

class Axis;
class Bar;
class BarLayerImpl;
class DrawArea;

// One value of a combined group: its own value, the pixel along that its
// segment reaches, and its data set.
struct BarEntry {
  double value = 0;
  double pixel = 0;
  int32_t dataSet = 0;
};

// The segment a value became: its bar, its pixel range along and its number
// in the bar (from 1); no bar for none.
struct SegmentRecord {
  Bar* bar = nullptr;
  int32_t low = 0;
  int32_t high = 0;
  int32_t number = 0;
};

// Where a label goes: its anchor, alignment and side (0 beyond the far end,
// 1 the near end).
struct BarAnchor {
  int32_t x = 0;
  int32_t y = 0;
  int32_t alignment = 0;
  int32_t side = 1;
};

class Bar {
 public:
  virtual ~Bar() = default;
  Bar(const Bar&) = delete;
  Bar& operator=(const Bar&) = delete;

  // A bar for the span start .. start + width - 1 across, data index item,
  // the group's first data set; null when the span lies wholly outside the
  // plot area.
  [[nodiscard]] static std::unique_ptr<Bar> make(BarLayerImpl& layer, int32_t dataSet,
                                                 int32_t item, int64_t start, int64_t width);

  SegmentRecord addSegment(double pixel, int32_t fill, int32_t edge);
  void paint(bool touching);
  [[nodiscard]] BarAnchor aggregateAnchor(double pixel) const;
  [[nodiscard]] BarAnchor labelAnchor(int32_t alignment, double p0, double p1) const;
  // 4 numbers a rectangle, otherwise polygon points; the array lives in the
  // layer's hot-spot buffer until the next request.
  [[nodiscard]] IntArray hotSpotOutline(int32_t low, int32_t high, int32_t number);

  [[nodiscard]] double baselinePixel() const { return baseline_; }
  [[nodiscard]] bool isVertical() const { return vertical_; }

 protected:
  explicit Bar(BarLayerImpl& layer, bool vertical) : layer_(layer), vertical_(vertical) {}

 private:
  struct Segment {
    int32_t from;
    int32_t to;
    int32_t fill;
    int32_t edge;
    int32_t number;
  };

  // A circle outline (or one too short for a polygon): a cylinder.
  [[nodiscard]] bool isCylinder() const;
  [[nodiscard]] int32_t nearestAlong(double v) const;
  void paintFlat(const Segment& s, int32_t effect, bool touching);
  // bar_3d.cpp.
  void paint3D(const Segment& s, int32_t effect);
  void paintCylinder3D(const Segment& s);
  void paintPrism3D(const Segment& s, int32_t effect);
  void paintCap(int32_t pixel, int32_t fill, int32_t edge, int32_t effect);
  void prepareFaces();
  IntArray hotSpotOutline3D(int32_t low, int32_t high, int32_t number);

  BarLayerImpl& layer_;
  const bool vertical_;
  IntArray outline_;
  int32_t across1_ = 0;
  int32_t across2_ = 0;
  double baseline_ = 0;
  bool extendsToLarger_ = false;
  bool xReversed_ = false;
  double farEnd_ = 0;
  double nearEnd_ = 0;
  int32_t farFill_ = static_cast<int32_t>(0xFFFFFFFFu);
  int32_t farEdge_ = static_cast<int32_t>(0xFFFFFFFFu);
  int32_t farNumber_ = -1;
  int32_t nearSegmentNumber_ = -1;
  std::vector<Segment> segments_;
  // The faces of a prism, back to front (bar_3d.cpp).
  std::vector<int32_t> faceWork_;
  bool facesReady_ = false;
  bool outlineClockwise_ = false;
  double faceShading_ = 1;
  int32_t segmentCount_ = 0;
};

// A bar of a chart whose x axis runs horizontally: it stands vertically.
class VBar final : public Bar {
 public:
  explicit VBar(BarLayerImpl& layer) : Bar(layer, true) {}
};

// A bar of a chart that swaps its axes: it lies horizontally.
class HBar final : public Bar {
 public:
  explicit HBar(BarLayerImpl& layer) : Bar(layer, false) {}
};

// The legend icon of a data set drawn as a lit cylinder face.
class BarIcon2DCircle final : public Shape {
 public:
  BarIcon2DCircle(BarLayerImpl& layer, int32_t width, int32_t height, int32_t fill, int32_t edge)
      : layer_(layer), width_(width), height_(height), fill_(fill), edge_(edge) {}
  int32_t getWidth() override { return width_; }
  int32_t getHeight() override { return height_; }
  void paint(DrawArea* d, int32_t x, int32_t y) override;

 private:
  BarLayerImpl& layer_;
  int32_t width_;
  int32_t height_;
  int32_t fill_;
  int32_t edge_;
};

// The legend icon of a data set drawn as its bar outline.
class PolygonShape final : public Shape {
 public:
  PolygonShape(IntArray outline, int32_t width, int32_t height, int32_t fill, int32_t edge)
      : outline_(outline.begin(), outline.end()), width_(width), height_(height), fill_(fill),
        edge_(edge) {}
  int32_t getWidth() override { return width_; }
  int32_t getHeight() override { return height_; }
  void paint(DrawArea* d, int32_t x, int32_t y) override;

 private:
  std::vector<int32_t> outline_;
  int32_t width_;
  int32_t height_;
  int32_t fill_;
  int32_t edge_;
};

}  // namespace zd
