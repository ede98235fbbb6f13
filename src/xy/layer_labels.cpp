// Data labels of a layer: the label styles, custom labels, the fields of a
// point that fill a label template, and the painting of one label.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <string>

#include "axis/axis.h"
#include "chart/field_template.h"
#include "chart/value_formatter.h"
#include "core/int_clamp.h"
#include "draw/draw_area.h"
#include "draw/ttf_text.h"
#include "xy/layer_impl.h"
#include "xy/xy_chart_impl.h"

namespace zd {

namespace {

constexpr int32_t kLabelsOff = static_cast<int32_t>(0xFF000000u);
constexpr int32_t kPaletteTextColor = static_cast<int32_t>(0xFFFF0002u);
constexpr const char* kUndefined = "[undef]";

// The data-set number under which the labels of group g are kept: -2 - g.
// Only g = INT32_MAX falls outside the int32 range; it shares the last key.
int32_t groupKey(int32_t group) { return clampToInt32(int64_t{-2} - group); }

// The label copy that drawDataLabel lays out: a text box whose resolved
// margins can be read back for the size limits, and whose laid-out text
// comes from the layer's texts of the painting when the text is plain (a
// text with markup may carry palette colours, which each recording of it
// resolves in place, so it is laid out for the label alone). One box serves
// every label of a layer: each takes a fresh copy of its style and gives its
// laid-out text up when painted.
class LabelBox final : public TextBoxImpl {
 public:
  explicit LabelBox(LayerImpl::LabelLayouts& shared) : shared_(shared) {}
  LabelBox(const LabelBox&) = delete;
  LabelBox& operator=(const LabelBox&) = delete;
  ~LabelBox() override { release(); }

  void take(const TextBoxImpl& style) {
    release();
    copySettings(style);
    style_ = &style;
  }
  // Destroys the laid-out text, unless the layer's texts hold it.
  void release() {
    if (sharedLayout_) layout_ = nullptr;
    sharedLayout_ = false;
    dropLaidOutText();
  }
  [[nodiscard]] int64_t horizontalMargins() const {
    return int64_t{marginLeft_} + marginRight_;
  }
  [[nodiscard]] int64_t verticalMargins() const { return int64_t{marginTop_} + marginBottom_; }

  // An automatic margin follows from the border and the font alone, which
  // the labels of a style share: it is worked out again only when these
  // change from one label to the next.
  int32_t resolveMargin(int32_t margin, int32_t side) override {
    if (margin >= 0 || side < 0 || side > 3) return TextBoxImpl::resolveMargin(margin, side);
    AutoMargins& a = autoMargins_;
    if (!a.known || a.effect != raisedEffect_ || a.angle != fontAngle_ || a.size != fontSize_ ||
        a.width != fontWidth_) {
      a = {true, raisedEffect_, fontAngle_, fontSize_, fontWidth_, {}};
      for (int32_t k = 0; k < 4; ++k)
        a.sides[static_cast<size_t>(k)] = TextBoxImpl::resolveMargin(-1, k);
    }
    return a.sides[static_cast<size_t>(side)];
  }

 protected:
  TTFText* makeLayout(DrawArea* d, int32_t wrap) override {
    LayerImpl::LabelLayouts& s = shared_;
    if (s.off || text_.find('<') != std::string::npos) return TextBoxImpl::makeLayout(d, wrap);
    if (s.area != d) {
      s.clear();
      s.area = d;
    }
    // Labels that seldom read alike gain nothing from keeping their texts:
    // the rest of the painting lays each out for itself. The first
    // kProbeTexts show early whether they repeat at all (one label in
    // kProbeShare found its text among them); a full table, whether fewer
    // were shared than half the texts kept.
    const size_t kept = s.texts.size();
    const bool probed = kept == LayerImpl::LabelLayouts::kProbeTexts &&
                        LayerImpl::LabelLayouts::kProbeShare * s.reuses < kept;
    if (probed || kept >= LayerImpl::LabelLayouts::kMaxTexts) {
      const bool repeating = !probed && 2 * s.reuses >= kept;
      s.clear();
      s.area = d;
      if (!repeating) {
        s.off = true;
        return TextBoxImpl::makeLayout(d, wrap);
      }
    }
    auto [it, added] = s.texts.try_emplace({style_, text_}, nullptr);
    if (added)
      it->second = TextBoxImpl::makeLayout(d, wrap);
    else
      ++s.reuses;
    sharedLayout_ = it->second != nullptr;
    return it->second;
  }

 private:
  struct AutoMargins {
    bool known = false;
    int32_t effect = 0;
    double angle = 0;
    double size = 0;
    double width = 0;
    std::array<int32_t, 4> sides{};
  };

  AutoMargins autoMargins_;
  const TextBoxImpl* style_ = nullptr;
  LayerImpl::LabelLayouts& shared_;
  bool sharedLayout_ = false;
};

// The number after "value" in fields like "value2"; -1 when the rest is not
// all digits. Large numbers saturate: they name no data set either way.
int32_t valueFieldIndex(const char* field) {
  static constexpr char kPrefix[] = "value";
  if (std::strncmp(field, kPrefix, sizeof kPrefix - 1) != 0) return -1;
  const char* p = field + sizeof kPrefix - 1;
  if (*p == '\0') return -1;
  int64_t n = 0;
  for (; *p; ++p) {
    if (*p < '0' || *p > '9') return -1;
    n = n * 10 + (*p - '0');
    if (n > std::numeric_limits<int32_t>::max()) n = std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(n);
}

void setStyle(TextBoxImpl& box, const char* font, double fontSize, int32_t fontColor,
              double fontAngle) {
  box.setFontStyle(font, 0);
  box.setFontSize(fontSize, 0);
  box.setFontColor(fontColor);
  box.setFontAngle(fontAngle, false);
}

void setFormat(TextBoxImpl& box, const char* format) {
  box.setText(format);
  if (box.fontColor() == kLabelsOff) box.setFontColor(kPaletteTextColor);
}

// What the values of one data group at one item add up to.
struct GroupSums {
  double total = 0;         // every present value of the group
  double upTo = 0;          // the present values up to and including the data set
  int32_t present = 0;      // number of present values
  int32_t presentUpTo = 0;  // of them, up to and including the data set
  bool nonZero = false;     // some present value is not 0
};

}  // namespace

// --- styles and custom labels ------------------------------------------------

void LayerImpl::setDataLabelFormat(const char* format) { setFormat(dataLabelStyle, format); }

TextBox* LayerImpl::setDataLabelStyle(const char* font, double fontSize, int32_t fontColor,
                                      double fontAngle) {
  setStyle(dataLabelStyle, font, fontSize, fontColor, fontAngle);
  return &dataLabelStyle;
}

void LayerImpl::setAggregateLabelFormat(const char* format) {
  setFormat(aggregateLabelStyle, format);
}

TextBox* LayerImpl::setAggregateLabelStyle(const char* font, double fontSize, int32_t fontColor,
                                           double fontAngle) {
  setStyle(aggregateLabelStyle, font, fontSize, fontColor, fontAngle);
  return &aggregateLabelStyle;
}

TextBox* LayerImpl::addCustomDataLabel(int32_t dataSet, int32_t dataItem, const char* label,
                                       const char* font, double fontSize, int32_t fontColor,
                                       double fontAngle) {
  const std::pair<int32_t, int32_t> key{dataSet, dataItem};
  if (const auto it = customLabels.find(key); it != customLabels.end()) {
    TextBoxImpl* box = it->second.get();
    box->setText(label);
    setStyle(*box, font, fontSize, fontColor, fontAngle);
    box->setAlignment(-1);
    return box;
  }
  // A new label is made whole before it enters the map.
  auto made = std::make_unique<TextBoxImpl>();
  made->setText(label);
  setStyle(*made, font, fontSize, fontColor, fontAngle);
  made->setAlignment(-1);
  TextBoxImpl* box = made.get();
  customLabels.emplace(key, std::move(made));
  return box;
}

TextBox* LayerImpl::addCustomAggregateLabel(int32_t dataItem, const char* label, const char* font,
                                            double fontSize, int32_t fontColor,
                                            double fontAngle) {
  return addCustomDataLabel(-1, dataItem, label, font, fontSize, fontColor, fontAngle);
}

TextBox* LayerImpl::addCustomGroupLabel(int32_t dataGroup, int32_t dataItem, const char* label,
                                        const char* font, double fontSize, int32_t fontColor,
                                        double fontAngle) {
  return addCustomDataLabel(groupKey(dataGroup), dataItem, label, font, fontSize, fontColor,
                            fontAngle);
}

const char* LayerImpl::getDefaultDataLabel() {
  return combineMethod == 4 ? "{percent}%" : "{value}";
}

TextBoxImpl* LayerImpl::getLabelStyle(int32_t dataSet, int32_t dataItem) {
  if (auto it = customLabels.find({dataSet, dataItem}); it != customLabels.end())
    return it->second.get();
  if (dataSet >= 0) {
    if (static_cast<size_t>(dataSet) < dataSets.size()) {
      TextBoxImpl& own = dataSets[static_cast<size_t>(dataSet)]->labelStyle;
      if (own.fontColor() != kLabelsOff) {
        // A data set switched on by its style alone takes the layer's
        // template, and keeps it when the layer's changes later.
        if (own.getText()[0] == '\0') own.setText(dataLabelStyle.getText());
        return &own;
      }
    }
    return &dataLabelStyle;
  }
  if (auto it = customLabels.find({-1, dataItem}); it != customLabels.end())
    return it->second.get();
  return &aggregateLabelStyle;
}

// --- fields of a point -------------------------------------------------------

std::string LayerImpl::formatText(const char* templ, int32_t dataSet, int32_t dataItem,
                                  uint32_t escapeMode, double value) {
  FieldTemplate t(templ, escapeMode);
  return fillFields(t, dataSet, dataItem, value);
}

const char* LayerImpl::fillFields(FieldTemplate& templ, int32_t dataSet, int32_t dataItem,
                                  double value) {
  while (const char* field = templ.nextField())
    formatLayerField(templ, field, dataSet, dataItem, value);
  return templ.expandComputedFields(formatter);
}

void LayerImpl::formatLayerField(FieldTemplate& templ, const char* field, int32_t dataSet,
                                 int32_t dataItem, double value) {
  const bool isDataSet = dataSet >= 0 && static_cast<size_t>(dataSet) < dataSets.size();
  // The group of the point: its data set's, else the one the data-set
  // number stands for (-1 aggregates: all data sets).
  const int64_t group = isDataSet ? int64_t{dataSets[static_cast<size_t>(dataSet)]->group}
                                  : int64_t{-2} - dataSet;
  const bool percentage = combineMethod == 4;

  // Numbers go through the chart's formatter; without one (a layer not on a
  // chart) the field stays as written.
  const auto writeNumber = [&](double v, bool defaultTwo) {
    if (!formatter) return;
    const char* fmt = templ.fieldBuffer();
    if (defaultTwo && fmt[0] == '\0') fmt = "2";
    templ.replaceField(formatter->format(fmt, v));
  };
  const auto sumsAt = [&](int32_t item) {
    GroupSums s;
    for (const auto& ds : dataSets) {
      if (group != -1 && ds->group != group) continue;
      double v = getValue(ds->index, item);
      if (v == MissingValue) continue;
      if (percentage) v = std::fabs(v);
      s.total += v;
      ++s.present;
      if (v != 0) s.nonZero = true;
      if (ds->index <= dataSet) {
        s.upTo += v;
        ++s.presentUpTo;
      }
    }
    return s;
  };

  if (std::strcmp(field, "value") == 0) return writeNumber(value, false);
  if (const int32_t n = valueFieldIndex(field); n >= 0)
    return writeNumber(getValue(n, dataItem), false);
  if (isDataSet) {
    const DataSetImpl& ds = *dataSets[static_cast<size_t>(dataSet)];
    if (std::strcmp(field, "dataSet") == 0) return writeNumber(dataSet, false);
    if (std::strcmp(field, "dataSetName") == 0) {
      templ.replaceField(ds.name.c_str());
      return;
    }
    if (dataItem >= 0) {
      if (std::strcmp(field, "accValue") == 0) return writeNumber(sumsAt(dataItem).upTo, false);
      if (std::strcmp(field, "accPercent") == 0) {
        const GroupSums s = sumsAt(dataItem);
        if (s.total != 0) return writeNumber(100 * s.upTo / s.total, true);
        if (s.nonZero) {
          templ.replaceField(kUndefined);
          return;
        }
        return writeNumber(s.present > 0 ? 100.0 * s.presentUpTo / s.present : 0, true);
      }
    }
  }
  if (dataItem >= 0) {
    if (std::strcmp(field, "x") == 0) return writeNumber(getXPosition(dataItem), false);
    if (std::strcmp(field, "dataItem") == 0) return writeNumber(dataItem, false);
    const bool xLabel = std::strcmp(field, "xLabel") == 0;
    if (xLabel || std::strcmp(field, "x2Label") == 0) {
      Axis* axis = chart ? (xLabel ? chart->xAxis() : chart->xAxis2()) : nullptr;
      templ.replaceField(axis ? axis->formatTickLabel(templ.fieldBuffer(), getXPosition(dataItem))
                              : "");
      return;
    }
    if (std::strcmp(field, "totalValue") == 0) return writeNumber(sumsAt(dataItem).total, false);
    if (std::strcmp(field, "percent") == 0) {
      const GroupSums s = sumsAt(dataItem);
      const double v = (percentage && value != MissingValue) ? std::fabs(value) : value;
      if (s.total != 0)
        return writeNumber(v == MissingValue ? MissingValue : 100 * v / s.total, true);
      if (s.nonZero || v != 0) {
        templ.replaceField(kUndefined);
        return;
      }
      return writeNumber(dataSet >= 0 && s.present > 0 ? 100.0 / s.present : 0, true);
    }
    if (std::strcmp(field, "gpercent") == 0) {
      if (dataSets.empty()) {
        templ.replaceField(kUndefined);
        return;
      }
      if (layerTotal == MissingValue) {
        double total = 0;
        for (const auto& ds : dataSets)
          for (const double v : ds->values)
            if (v != MissingValue) total += percentage ? std::fabs(v) : v;
        layerTotal = total;
      }
      if (layerTotal == 0) {
        templ.replaceField(kUndefined);
        return;
      }
      const double v = (percentage && value != MissingValue) ? std::fabs(value) : value;
      return writeNumber(v == MissingValue ? MissingValue : 100 * v / layerTotal, true);
    }
  }
  if (group >= 0 && group < static_cast<int64_t>(dataGroups.size())) {
    if (std::strcmp(field, "dataGroup") == 0) return writeNumber(static_cast<double>(group), false);
    if (std::strcmp(field, "dataGroupName") == 0) {
      templ.replaceField(dataGroups[static_cast<size_t>(group)].c_str());
      return;
    }
  }
  if (!isDataSet && std::strcmp(field, "dataSetName") == 0) {
    const char* first = "";
    for (const auto& ds : dataSets) {
      if (!ds->name.empty()) {
        first = ds->name.c_str();
        break;
      }
    }
    templ.replaceField(first);
    return;
  }
  formatOtherField(templ, dataSet, dataItem, field);
}

void LayerImpl::formatOtherField(FieldTemplate& templ, int32_t dataSet, int32_t dataItem,
                                 const char* field) {
  if (std::strcmp(field, "layerId") == 0) {
    if (formatter) templ.replaceField(formatter->format(templ.fieldBuffer(), layerIndex));
    return;
  }
  if (expandFieldTemplate(&extraFields, templ, formatter, dataSet, dataItem, field)) return;
  if (chart) chart->formatExtraField(&templ, formatter, dataSet, dataItem, field);
}

// --- painting ------------------------------------------------------------------

void LayerImpl::LabelLayouts::clear() {
  for (auto& entry : texts) destroyText(entry.second);
  texts.clear();
  area = nullptr;
  reuses = 0;
  off = false;
}

void LayerImpl::drawDataLabel(int32_t dataSet, int32_t dataItem, TextBoxImpl* style, int32_t x,
                              int32_t y, int32_t alignment, int32_t maxHeight, int32_t maxWidth,
                              double value) {
  if (!style || !drawArea) return;
  if (!labelLayouts.box) labelLayouts.box = std::make_unique<LabelBox>(labelLayouts);
  auto& label = static_cast<LabelBox&>(*labelLayouts.box);
  label.take(*style);
  const char* templ = label.getText();
  if (templ[0] == '\0') templ = getDefaultDataLabel();
  if (formatter && std::strcmp(templ, "{value}") == 0) {
    // The default template, and the most common one: its one field is the
    // value in the default number form, which holds no markup, no
    // ampersand field and no computed field for the template to act on.
    label.setText(formatter->format("", value));
  } else {
    FieldTemplate& fields = labelLayouts.fields;
    fields.reset(templ, FieldTemplate::kAmpersandFields);
    label.setText(fillFields(fields, dataSet, dataItem, value));
  }
  label.setPos(clampToInt32(int64_t{label.getLeftX()} + x),
               clampToInt32(int64_t{label.getTopY()} + y));
  label.setAlignment(alignment);
  label.layoutText(drawArea);
  // A label as high as the room plus its margins still fits; one as wide
  // as that does not.
  if (maxHeight < 0 || label.getHeight() <= maxHeight + label.verticalMargins()) {
    if (maxWidth < 0 || label.getWidth() < maxWidth + label.horizontalMargins())
      label.paint(drawArea);
  }
  label.release();
}

}  // namespace zd
