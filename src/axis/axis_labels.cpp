// Explicit labels and label tables of an axis, and the entry rules of the
// tick map that every scale uses to enter its ticks.
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "axis/axis_impl.h"
#include "axis/label_text.h"
#include "chart/base_chart_impl.h"
#include "chart/gfml_table.h"
#include "chart/text_box.h"

namespace zd {

// --- tick map ---------------------------------------------------------------

TickEntry* AxisImpl::addTick(int32_t flags, double value, double labelValue) {
  if (labelValue == MissingValue || std::isnan(labelValue)) {
    removeTick(value);
    return nullptr;
  }
  TickEntry entry;
  entry.flags = flags;
  if (labelValue == -1.7e308) {
    entry.flags |= TickEntry::kMinor;
  } else {
    entry.labelValue = labelValue;
  }
  return setTickEntry(value, std::move(entry));
}

TickEntry* AxisImpl::setTickEntry(double value, TickEntry&& entry) {
  // A NaN key would break the ordering of the map.
  if (std::isnan(value)) return nullptr;
  if (entry.text.empty() && entry.labelValue == MissingValue &&
      (entry.flags & TickEntry::kNoTickMark) != 0) {
    removeTick(value);
    return nullptr;
  }
  auto it = ticks_.find(value);
  if (it != ticks_.end()) {
    TickEntry& old = it->second;
    old.labelValue = entry.labelValue;
    old.text = std::move(entry.text);
    old.flags = entry.flags;
    old.tickLevel = entry.tickLevel;
    old.labelBox.reset();
    return &old;
  }
  entry.labelBox.reset();
  return &ticks_.emplace(value, std::move(entry)).first->second;
}

void AxisImpl::removeTick(double value) {
  if (std::isnan(value)) return;
  ticks_.erase(value);
}

// --- explicit labels ----------------------------------------------------------

namespace {

// The entries of the positions 0, 1, ... (none: the position is removed),
// entered as setTickEntry would, one by one. The map nodes of new positions
// are made first, so that labels there is no room for leave the ticks as
// they were; what follows moves and links and cannot fail.
void enterLabels(std::map<double, TickEntry>& ticks,
                 std::vector<std::optional<TickEntry>>& entries) {
  std::map<double, TickEntry> fresh;
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto pos = static_cast<double>(i);
    if (entries[i] && !ticks.contains(pos)) fresh.try_emplace(pos);
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto pos = static_cast<double>(i);
    if (!entries[i]) {
      ticks.erase(pos);
      continue;
    }
    auto it = ticks.find(pos);
    if (it == ticks.end()) it = fresh.find(pos);
    TickEntry& target = it->second;
    TickEntry& entry = *entries[i];
    target.labelValue = entry.labelValue;
    target.text = std::move(entry.text);
    target.flags = entry.flags;
    target.tickLevel = entry.tickLevel;
    target.labelBox.reset();
  }
  ticks.merge(fresh);
}

}  // namespace

TextBox* AxisImpl::setLabelsAlias(StringArray labels) { return setLabels(labels); }

TextBox* AxisImpl::setLabels(StringArray labels) {
  if (chart_) labels = chart_->trimLabelArray(labels);
  const int32_t n = labels.size();
  if (n > 0) {
    // As addLabel at each position: an empty text, or markers that leave no
    // text and no tick, remove the position.
    std::vector<std::optional<TickEntry>> entries(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
      const char* text = labels[i];
      if (!text || !*text) continue;
      std::optional<TickEntry>& slot = entries[static_cast<size_t>(i)];
      TickEntry& entry = slot.emplace();
      entry.text = readLabelMarkers(text, entry.flags);
      if (entry.text.empty() && (entry.flags & TickEntry::kNoTickMark) != 0) slot.reset();
    }
    enterLabels(ticks_, entries);
    setMinMax(0.0, static_cast<double>(n - 1));
  }
  return &painter_.labelPrototype;
}

TextBox* AxisImpl::setLabels2(DoubleArray values, const char* format) {
  if (chart_) values = chart_->trimDataArray(values);
  const int32_t n = values.size();
  if (n <= 0) return &painter_.labelPrototype;
  const bool fixedText = format && *format;
  // As addTick at each position: a missing value removes the position.
  std::vector<std::optional<TickEntry>> entries(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const double value = values[i];
    if (value == MissingValue || std::isnan(value)) continue;
    TickEntry& entry = entries[static_cast<size_t>(i)].emplace();
    if (value == -1.7e308) {
      entry.flags |= TickEntry::kMinor;
    } else {
      entry.labelValue = value;
    }
    if (!fixedText) continue;
    // The entry keeps its label value; the explicit-text flag keeps the
    // label formats off it.
    entry.text = readLabelMarkers(formatLabelText(value, format), entry.flags);
  }
  enterLabels(ticks_, entries);
  setMinMax(0.0, static_cast<double>(n - 1));
  return &painter_.labelPrototype;
}

void AxisImpl::addLabel(double pos, const char* text) {
  if (!text || !*text) {
    removeTick(pos);
    return;
  }
  TickEntry entry;
  entry.text = readLabelMarkers(text, entry.flags);
  (void)setTickEntry(pos, std::move(entry));
}

const char* AxisImpl::getLabel(double value) {
  auto it = ticks_.find(value);
  return it == ticks_.end() ? nullptr : it->second.text.c_str();
}

void AxisImpl::setLabelStep(int32_t majorStep, int32_t minorStep, int32_t majorOffset,
                            int32_t minorOffset) {
  constexpr int32_t kOffsetNotSet = static_cast<int32_t>(0x80000001u);
  if (minorOffset == kOffsetNotSet) minorOffset = majorOffset;
  const int64_t s = majorStep > 1 ? majorStep : 1;
  int64_t m = static_cast<int64_t>(majorOffset) % s;
  if (m < 0) m += s;
  int64_t k = 0;
  if (minorStep > 0) {
    k = minorOffset < 0 ? m : static_cast<int64_t>(minorOffset);
    k %= minorStep;
  }
  int64_t i = 0;
  for (auto& [value, entry] : ticks_) {
    (void)value;
    const int64_t index = i++;
    if ((index - m) % s == 0) continue;
    if (minorStep > 0 && (index - k) % minorStep == 0) {
      entry.flags |= TickEntry::kMinor | TickEntry::kNoLabel;
    } else {
      entry.flags |= TickEntry::kNoTickMark | TickEntry::kNoLabel;
    }
  }
}

// --- label table ----------------------------------------------------------------

GFMLTable* AxisImpl::makeLabelTable() {
  setIndent(1);
  setTickOffset(0.5);
  multiFormatLabel();

  const DoubleArray ticks = getTicks();
  const double labelOffset = getLabelOffsetValue();
  std::vector<std::pair<double, const TickEntry*>> labels;
  for (int32_t i = 0; i < ticks.size(); ++i) {
    const double v = ticks[i];
    if (!isInRange(v + labelOffset)) continue;
    const TickEntry* e = findTick(v);
    if (e && (e->flags & TickEntry::kNoLabel) == 0 && !e->text.empty()) labels.emplace_back(v, e);
  }

  destroyDrawObj(labelTable_);
  labelTable_ = nullptr;
  const bool vertical = isVertical();
  const int32_t n = static_cast<int32_t>(labels.size());
  GFMLTable* table = vertical ? createGFMLTable(drawArea_, 1, n) : createGFMLTable(drawArea_, n, 1);
  if (TextBox* style = vertical ? table->getColStyle(0) : table->getRowStyle(0)) {
    style->setText("*!0");
  }
  // Vertical axes list from the top, so from the highest value; horizontal
  // ones from the left, the lowest value. A reversed range turns both round.
  const bool descending = vertical != isReversedRange();
  for (int32_t place = 0; place < n; ++place) {
    const auto& [v, e] = labels[static_cast<size_t>(descending ? n - 1 - place : place)];
    // The full 17 digits, so that a chart time read back from the style is
    // the very value of the label.
    char style[40];
    std::snprintf(style, sizeof style, "*!%.17g", v);
    if (vertical) {
      table->setText(0, place, e->text.c_str());
      if (TextBox* row = table->getRowStyle(place)) row->setText(style);
    } else {
      table->setText(place, 0, e->text.c_str());
      if (TextBox* col = table->getColStyle(place)) col->setText(style);
    }
  }
  labelTable_ = table;
  return labelTable_;
}

}  // namespace zd
