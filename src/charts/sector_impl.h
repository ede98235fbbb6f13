// SectorImpl: one sector of a pie chart. It keeps the value, the label and,
// once the chart is laid out, the geometry the labels and the faces are
// drawn from. What a caller may set on a sector alone (its styling, its
// label box) is made only when the caller first sets it: a pie of many
// sectors that are never asked for holds no styling per sector, and each of
// its labels keeps only its place (a box of the sector's own also keeps its
// laid-out text, which is dropped once painted). SectorLegend is the legend
// text of one sector.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "charts/pie_angles.h"
#include "charts/sector.h"
#include "chart/legend_box.h"
#include "chart/text_box_impl.h"
#include "core/value_array.h"

namespace zd {

class PieChartImpl;

// The styling a sector may take from its chart; -1 in a sector's own
// settings takes the chart's (the chart's are filled in at layout).
struct SectorStyle {
  int32_t edgeColor = -1;
  int32_t edgeWidth = -1;
  int32_t shading = -1;
  int32_t labelPos = -1;
  int32_t labelLayout = -1;
  int32_t joinLineColor = -1;
  int32_t joinLineWidth = -1;
};

// Where a sector's label was laid out.
struct PlacedLabel {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t alignment = 5;
  bool laidOut = false;  // the chart's layout has placed the label (or found none)
  bool shown = false;    // there is a label to draw
};

// A label box: a sector's own (made when the caller styles the label or
// gives it a format), or the one box through which the chart lays out and
// paints the labels of the sectors that have none. It starts with a
// negative font size, which marks a box the caller has not styled: such a
// sector's label takes the chart's label style at layout.
class SectorLabel final : public TextBoxImpl {
 public:
  SectorLabel() { fontSize_ = -1.0; }
  [[nodiscard]] bool styled() const { return !(fontSize_ < 0); }
  // A label is drawn for a text other than empty or " " in a visible colour.
  [[nodiscard]] bool showsText();
  // The box's place into p. A sector's own box keeps its laid-out text
  // until it is painted; the shared box drops it (dropText) and lays each
  // label out again when it paints it, so that a pie of many labels holds
  // no laid-out text between its layout and its painting.
  void keepPlace(PlacedLabel& p, bool dropText);
  // Paints the box's text (laid out again if it was dropped) at the place p
  // kept, then drops the laid-out text: nothing reads it after painting.
  void paintAtPlace(DrawArea* d, const PlacedLabel& p);
};

class SectorImpl final : public Sector {
 public:
  // A missing sector without a label; the chart's setData sets each sector
  // it makes (the chart keeps its sectors in one array).
  SectorImpl() = default;
  ~SectorImpl() override = default;
  SectorImpl(const SectorImpl&) = delete;
  SectorImpl& operator=(const SectorImpl&) = delete;
  // A non-finite value is stored as MissingValue. labelAt is where the
  // sector's label starts in its chart's label text.
  void setData(double value, size_t labelAt, int32_t color);

  void setExplode(int32_t distance) override { explode = distance; }
  void setLabelFormat(const char* format) override;
  TextBox* setLabelStyle(const char* font, double fontSize, int32_t fontColor) override;
  void setLabelPos(int32_t pos, int32_t joinLineColor) override;
  void setLabelLayout(int32_t layout, int32_t pos) override;
  void setJoinLine(int32_t color, int32_t width) override;
  void setColor(int32_t color, int32_t edgeColor, int32_t joinLineColor) override;
  void setStyle(int32_t shading, int32_t edgeColor, int32_t edgeWidth) override;
  const char* getImageCoor(int32_t offsetX, int32_t offsetY) override;
  const char* getLabelCoor(int32_t offsetX, int32_t offsetY) override;
  double percent() override { return fraction * 100; }

  [[nodiscard]] bool isMissing() const { return value == MissingValue; }
  // The middle of the sector's arc, once the chart is laid out.
  [[nodiscard]] double midAngle() const { return pie::midAngle(startAngle, endAngle); }
  // The sector's styling: its own settings where given, else the chart's.
  [[nodiscard]] SectorStyle style(const SectorStyle& chart) const;
  // The caller's label box, null while the caller has set none.
  [[nodiscard]] SectorLabel* ownLabel() const { return own_ ? own_->label.get() : nullptr; }
  // Whether a setter made the sector's block of own settings (style, label
  // box, map texts); a sector never asked holds none.
  [[nodiscard]] bool holdsOwnSettings() const { return own_ != nullptr; }
  // The caller's label box when the caller styled it, else null (the label
  // then takes the chart's style).
  [[nodiscard]] SectorLabel* styledLabel() const {
    SectorLabel* own = ownLabel();
    return own && own->styled() ? own : nullptr;
  }
  // The shape and coords of the whole slice from the centre (a donut's hole
  // belongs to it too) into out.
  void writeImageCoor(std::string& out, int32_t offsetX, int32_t offsetY) const;
  // The same for the label box; false when the sector draws no label.
  [[nodiscard]] bool writeLabelCoor(std::string& out, int32_t offsetX, int32_t offsetY);

  // Back to what a sector never laid out holds: its place always, its share
  // of the total too with shares.
  void forgetLayout(bool shares) noexcept;

  // Ordered by size, so that a pie of many sectors pads none of them.
  double value = MissingValue;
  double fraction = 0;
  double startAngle = 0;
  double endAngle = 0;
  size_t labelAt = 0;
  PlacedLabel placed;
  int32_t centerX = 0;
  int32_t centerY = 0;
  int32_t rx = 0;
  int32_t ry = 0;
  int32_t innerRx = 0;
  int32_t innerRy = 0;
  // From the top face to the bottom face, x to the right and y upward.
  int32_t depthX = 0;
  int32_t depthY = 0;
  int32_t explode = 0;
  int32_t color = 0;
  // Where the join line leaves the rim; only for labels outside the pie.
  int32_t joinX = -1;
  int32_t joinY = -1;
  // The vertical move the side layout gave the label.
  int32_t labelShift = 0;
  bool hasJoinPoint = false;

 private:
  // What the caller set on this sector alone, and the texts getImageCoor
  // and getLabelCoor answer: made on the first such call, in one block.
  struct Own {
    bool styled = false;
    SectorStyle style;
    std::unique_ptr<SectorLabel> label;
    std::string mapTexts[2];
  };

  Own& own();
  SectorStyle& ownStyle();
  SectorLabel& ownLabelBox();

  std::unique_ptr<Own> own_;
};

// The legend text of sector index: the legend's template with the sector's
// fields. The chart is not owned; the legend owns the text.
class SectorLegend final : public LegendText {
 public:
  SectorLegend(PieChartImpl* chart, int32_t index) : chart_(chart), index_(index) {}
  const char* getText(const char* templ, uint32_t mode) override;

 private:
  PieChartImpl* chart_;
  int32_t index_;
  std::string text_;
};

}  // namespace zd
