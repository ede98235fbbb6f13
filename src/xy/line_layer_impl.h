// LineLayerImpl: the line layer. Each data set becomes a MultiLine of pixel
// points when the chart is laid out (thinned per pixel column in fast line
// mode), drawn as polylines (3D ribbons with depth) with symbols and data
// labels on top; its image-map hot spots follow the line. A plain line that
// keeps every point on linear axes, without depth, is drawn straight from
// the data and makes its points only when they are read. The spline and
// step-line layers derive from it and change only how a line is shaped.
//
// The work is spread over files: line_layer_impl.cpp (settings, the lines
// and their building, symbol sizes, extra fields, legend hooks),
// line_layer_draw.cpp (lines, 3D faces, symbols and labels) and
// line_hot_spots.cpp (hot spots, their clipping and containment).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/value_array.h"
#include "xy/layer_impl.h"
#include "xy/line_layer.h"
#include "xy/multi_line.h"

namespace zd {

class LineLayerImpl : public virtual LineLayer, public virtual LayerImpl {
 public:
  LineLayerImpl();
  LineLayerImpl(const LineLayerImpl&) = delete;
  LineLayerImpl& operator=(const LineLayerImpl&) = delete;
  ~LineLayerImpl() override;

  void destroy() override { delete this; }

  // --- LineLayer -------------------------------------------------------------
  void setSymbolScale(DoubleArray zDataX, int32_t scaleTypeX, DoubleArray zDataY,
                      int32_t scaleTypeY) override;
  void setGapColor(int32_t lineColor, int32_t lineWidth) override;
  void setFastLineMode(bool b) override { fastLineMode = b; }
  void setImageMapWidth(int32_t width) override;
  LineObj* getLine(int32_t dataSet) override;

  // --- Layer overrides ---------------------------------------------------------
  // Line layers never stack or combine their data sets.
  void setDataCombineMethod(int32_t) override {}
  // The base's symbol images, then the lines (line_layer_impl.cpp).
  void renderSymbols() override;
  // Lines, then symbols and data labels (line_layer_draw.cpp).
  void draw() override;
  // The base's, and the lines the layout builds (layer_saved_layout.cpp).
  std::unique_ptr<SavedLayout> saveLayout() override;
  void restoreLayout(SavedLayout* saved) noexcept override;

  // --- LayerImpl hooks -----------------------------------------------------------
  IntArray getPointHotSpot(int32_t dataSet, int32_t dataItem) override;   // line_hot_spots.cpp
  bool containsHotSpot(int32_t countA, const int32_t* a, int32_t countB,
                       const int32_t* b) override;                        // line_hot_spots.cpp
  void formatLayerField(FieldTemplate& templ, const char* field, int32_t dataSet,
                        int32_t dataItem, double value) override;
  void addLegendEntry(int32_t dataSet) override;
  void addUnnamedLegendEntry(int32_t dataSet) override;
  Shape* createLegendIcon(int32_t dataSet) override;

  // --- LineLayerImpl's own ---------------------------------------------------------
  // layer_saved_layout.cpp: the line layer's part of saveLayout.
  struct SavedLines : SavedLayer {
    size_t lineCount = 0;
    // Per line: whether it had neither points nor a deferred fill.
    std::vector<bool> empty;
    size_t sourceCount = 0;
    bool hadClipPipeline = false;
  };
  void saveLines(SavedLines& saved);
  void restoreLines(SavedLines& saved) noexcept;
  // A new empty line of the layer's kind.
  virtual MultiLine* createLine();
  // Completes a built line shifted by the data set's depth offset (dx, dy).
  virtual void completeLine(int32_t dx, int32_t dy, MultiLine* line);
  // The hot-spot outline of point P between the midpoints A and C toward
  // its neighbours, clipped; the count of integers in hotSpotCoords
  // (line_hot_spots.cpp).
  virtual int32_t buildHotSpotPolygon(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2,
                                      int32_t y2);

  // The symbol box of a point (layer frame, swapped to the chart's
  // orientation when the axes are swapped); (0, 0) without a symbol.
  void symbolSize(const DataSetImpl& dataSet, int32_t index, int32_t& w, int32_t& h);
  // The (possibly thinned) points of data set i handed to its line.
  void buildLine(int32_t dataSet);
  void beforeDataChange() override;

  // Every point of a data set on linear axes: what buildLine hands its line,
  // fixed when the line is built, so that the points can be made again (to
  // draw the line straight from the data, or when the line is read).
  struct LinePoints {
    PixelMaps maps;
    int32_t dataSet = 0;
    int32_t count = 0;  // the layer's point count
    bool reversed = false;
    int32_t ox = 0, oy = 0;
  };
  // Points from .. from + max - 1 (in line order, as buildLine hands them to
  // addPoint) into xy as x, y pairs, either MissingValue where the point has
  // none; the count made.
  int32_t linePoints(const LinePoints& source, int32_t from, double* xy, int32_t max);
  // Points made at a time by the readers of linePoints.
  static constexpr int32_t kLinePointChunk = 512;

  // --- the clipping of hot-spot outlines to the plot area --------------------------
  // A consumer of a point sequence.
  class PointStream {
   public:
    virtual ~PointStream() = default;
    virtual void addPoint(double x, double y) = 0;
    virtual void flush() = 0;
  };
  // Clips a closed polygon against one straight boundary.
  class SideClipper : public PointStream {
   public:
    // Keeps compared values >= boundary (keepAbove) or <= it; compares y
    // when compareY, else x.
    SideClipper(double boundary, bool keepAbove, bool compareY, PointStream* next)
        : boundary_(boundary), keepAbove_(keepAbove), compareY_(compareY), next_(next) {}
    void addPoint(double x, double y) override;
    void flush() override;

   private:
    [[nodiscard]] bool inside(double c) const {
      return keepAbove_ ? c >= boundary_ : c <= boundary_;
    }
    void pass(double c, double o);

    double firstX_ = MissingValue;
    double firstY_ = 0;
    double lastX_ = 0;
    double lastY_ = 0;
    double boundary_;
    bool keepAbove_;
    bool compareY_;
    PointStream* next_;  // not owned
  };
  // The last stage: collects the clipped points, x then y.
  class PointBuffer : public PointStream {
   public:
    void addPoint(double x, double y) override;
    void flush() override {}
    std::vector<double> values;
  };
  // Left, top, bottom and right clippers feeding one buffer, for a fixed
  // rectangle.
  struct ClipPipeline {
    ClipPipeline(int32_t left, int32_t top, int32_t right, int32_t bottom);
    PointBuffer buffer;
    SideClipper right;
    SideClipper bottom;
    SideClipper top;
    SideClipper left;
    int32_t rect[4];  // left, top, right, bottom
  };
  // The pipeline, made on first use over the plot area's outer rectangle
  // (the whole chart without one).
  ClipPipeline& clipPipelineFor();
  // The polygon (x, y pairs, layer orientation) turned to image orientation,
  // clipped and rounded into hotSpotCoords; its count.
  int32_t clipPolygon(const std::vector<double>& xy);

  // --- fields ------------------------------------------------------------------------
  int32_t imageMapHalfWidth = 5;
  int32_t gapColor = static_cast<int32_t>(0xFF000000u);
  int32_t gapLineWidth = -1;
  bool smoothShading = false;
  bool fastLineMode = true;
  std::vector<int32_t> hotSpotCoords;
  std::vector<double> symbolScaleX;
  std::vector<double> symbolScaleY;
  int32_t symbolScaleTypeX = 0;
  int32_t symbolScaleTypeY = 0;
  std::vector<std::unique_ptr<MultiLine, MultiLineDeleter>> lines;
  // Where each deferred line's points come from (by data set).
  std::vector<LinePoints> lineSources;
  std::unique_ptr<ClipPipeline> clipPipeline;
};

}  // namespace zd
