// TrendLayerImpl: the trend layer. A drawing model is fitted in page pixels
// at every layout (so a linear trend is straight on the page, whatever the
// axes' scales) and drives the curve, the bands and the hot spot; a value
// model fitted once in data values answers the statistics and the fields
// "slope", "intercept", "corr", "stderr" and "coeffN".
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "draw/line_obj.h"
#include "xy/layer_impl.h"
#include "xy/layer_legend.h"
#include "xy/regression.h"
#include "xy/trend_layer.h"

namespace zd {

class TrendLayerImpl : public virtual TrendLayer, public virtual LayerImpl {
 public:
  TrendLayerImpl();

  void destroy() override { delete this; }

  // --- TrendLayer -------------------------------------------------------------
  void setRegressionType(int32_t type) override { regressionType = type; }
  void addConfidenceBand(double level, int32_t fill1, int32_t edgeColor1, int32_t edgeWidth1,
                         int32_t fill2, int32_t edgeColor2, int32_t edgeWidth2) override;
  void addPredictionBand(double level, int32_t fill1, int32_t edgeColor1, int32_t edgeWidth1,
                         int32_t fill2, int32_t edgeColor2, int32_t edgeWidth2) override;
  double getCoefficient(int32_t i) override;
  double getSlope() override { return getCoefficient(1); }
  double getIntercept() override { return getCoefficient(0); }
  double getCorrelation() override;
  double getStdError() override;
  void setImageMapWidth(int32_t width) override { imageMapWidth = width < 0 ? 0 : width; }
  LineObj* getLine() override { return &line; }

  // --- Layer and LayerImpl -------------------------------------------------------
  void renderSymbols() override;
  void draw() override;
  // The base's and the fitted curve of the layout (layer_saved_layout.cpp).
  std::unique_ptr<SavedLayout> saveLayout() override;
  void restoreLayout(SavedLayout* saved) noexcept override;
  void formatLayerField(FieldTemplate& templ, const char* field, int32_t dataSet,
                        int32_t dataItem, double value) override;
  const char* getDefaultImageMap() override { return "dataSetName={dataSetName}"; }
  bool needsDataSetAreas(const char*) override { return false; }
  IntArray getPointHotSpot(int32_t dataSet, int32_t dataItem) override;
  void addLegendEntry(int32_t dataSet) override;
  void addUnnamedLegendEntry(int32_t dataSet) override;
  Shape* createLegendIcon(int32_t dataSet) override;

  // The fitted curve relative to the plot's top-left corner.
  class TrendLine : public LineObj {
   public:
    double valueAt(double x) override;
    int32_t originX = 0;
    int32_t originY = 0;
    const qor::Regression* model = nullptr;  // the layer's drawing model
  };
  // One half of a band: a value per plot column.
  class ErrBand : public LineObj {
   public:
    double valueAt(double x) override;
    std::vector<double> values;
  };
  class TrendLayerIcon final : public LayerIcon {
   public:
    using LayerIcon::LayerIcon;
    void paint(DrawArea* d, int32_t x, int32_t y) override;
  };

  struct Band {
    bool confidence;
    double level;  // a fraction inside (0, 1)
    int32_t fill1, edgeColor1, edgeWidth1;
    int32_t fill2, edgeColor2, edgeWidth2;
  };

  // The band level as a fraction strictly inside (0, 1).
  static double bandFraction(double level);
  // The straight line's segment inside the plot area (page pixels); false
  // when it misses the plot.
  bool clippedLine(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const;

  int32_t regressionType = 1;
  std::unique_ptr<qor::Regression> drawingModel;
  std::unique_ptr<qor::Regression> valueModel;
  std::vector<Band> bands;
  TrendLine line;
  int32_t imageMapWidth = 5;
  std::vector<int32_t> hotSpotBuffer;

 private:
  void addBand(bool confidence, double level, int32_t fill1, int32_t edgeColor1,
               int32_t edgeWidth1, int32_t fill2, int32_t edgeColor2, int32_t edgeWidth2);
  qor::Regression& fittedValueModel();
  // The y axis the fit uses: data set 0's, else the layer's or the chart's.
  Axis* fitAxis();
  // The pixel y of the y origin (0, or the sign of a log axis' minimum).
  double yOriginPixel();
  void fillModel(qor::Regression& model, bool pixels);
};

}  // namespace zd
