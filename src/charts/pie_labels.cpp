// The pie chart's layout hook and its labels: the automatic settings, the
// sectors' inherited styling and label texts, each label's placement around
// the pie or beside it, the stacking of the side columns, and the drawing of
// labels and join lines after the faces.
#include "charts/pie_labels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "chart/field_template.h"
#include "charts/pie_angles.h"
#include "charts/pie_chart_impl.h"
#include "draw/draw_area.h"

namespace zd {

using pie::kHalfPi;
using pie::kItemColor;
using pie::kNoColor;
using pie::kPi;
using pie::norm;
using pie::round64;
using pie::toPixel;

namespace {

constexpr int32_t kLineColor = static_cast<int32_t>(0xFFFF0001u);
constexpr int32_t kCircular = 1;

// The point a label hangs from: the sector's centre, moved to the bottom
// face for outside labels on the half of a 3D pie that faces the viewer.
struct LabelBase {
  int64_t x;
  int64_t y;
};

LabelBase labelBase(const SectorImpl& s, int32_t labelPos, double front) {
  LabelBase b{s.centerX, s.centerY};
  if (labelPos >= 0 && norm(s.midAngle() - norm(front - kHalfPi)) < kPi) {
    b.x += s.depthX;
    b.y -= s.depthY;
  }
  return b;
}

// (g x ry) / rx truncated toward zero: the label gap scaled like the ellipse.
int64_t scaledGap(int64_t g, int32_t rx, int32_t ry) {
  return rx != 0 ? g * ry / rx : g;
}

int32_t circularAlignment(double m) {
  if (m < kPi / 4) return 1;
  if (m <= 3 * kPi / 4) return 4;
  if (m <= kPi) return 7;
  if (m < 5 * kPi / 4) return 9;
  if (m <= 7 * kPi / 4) return 6;
  return 3;
}

// --- stacking ----------------------------------------------------------------------------

class ColumnStacker {
 public:
  ColumnStacker(std::vector<ColumnLabel>& labels, int64_t top, int64_t bottom)
      : l_(labels), top_(top), bottom_(bottom) {}

  void run() {
    if (l_.empty()) return;
    ColumnLabel& first = l_[0];
    if (first.y < top_)
      move(0, top_ - first.y);
    else if (first.y + first.h > bottom_)
      move(0, std::max(bottom_ - first.y - first.h, top_ - first.y));
    for (size_t i = 1; i < l_.size(); ++i) {
      extendJammed(i);
      const ColumnLabel& p = l_[i - 1];
      ColumnLabel& c = l_[i];
      const int64_t o = p.y + p.h - c.y;
      if (o > 0) {
        const int64_t room = bottom_ - c.y - c.h;
        const int64_t down = c.y + (o >> 1) + c.h <= bottom_ ? (o >> 1) : room;
        const int64_t up = pushUp(i - 1, o - down, down, room);
        move(i, o - up);
      } else if (c.y + c.h > bottom_) {
        const int64_t need = bottom_ - c.y - c.h;
        if (o - need > 0) {
          const int64_t up = pushUp(i - 1, o - need, need, need);
          move(i, o - up);
        } else {
          move(i, need);
        }
      }
    }
  }

 private:
  void move(size_t j, int64_t delta) {
    l_[j].y += delta;
    l_[j].shift += delta;
  }

  [[nodiscard]] int64_t freeAbove(size_t j) const {
    return j == 0 ? l_[0].y - top_ : l_[j].y - (l_[j - 1].y + l_[j - 1].h);
  }

  // Labels [0, jammed_) have no room above them, each on the one before and
  // the first at the top bound: a push that reaches them moves nothing, so
  // it stops there. Labels only move up or are added below, so the run only
  // grows.
  void extendJammed(size_t count) {
    while (jammed_ < count && freeAbove(jammed_) <= 0) ++jammed_;
  }

  // How far label j moves up (0 or more) to take a of an overlap, d being
  // the move already given to the label below and limit the room below it;
  // the labels above are pushed first where j has no room. The chain of
  // labels above is walked in a loop, not by recursion.
  int64_t pushUp(size_t j, int64_t a, int64_t d, int64_t limit) {
    chain_.clear();
    int64_t result = 0;
    for (;;) {
      if (j < jammed_) break;
      int64_t t = (l_[j].shift + a + d + 1) / 2;
      if (t < a) {
        d += a - t;
        if (d > limit) {
          t = t - limit + d;
          d = limit;
        }
        a = t;
      }
      const int64_t free = freeAbove(j);
      if (a > free && j > 0) {
        chain_.push_back({j, a, free});
        a -= free;
        --j;
        continue;
      }
      result = take(j, free, a);
      break;
    }
    for (auto it = chain_.rbegin(); it != chain_.rend(); ++it)
      result = take(it->j, it->free + result, it->a);
    return result;
  }

  int64_t take(size_t j, int64_t free, int64_t a) {
    const int64_t u = std::min(free, a);
    if (u < 1) return 0;
    move(j, -u);
    return u;
  }

  struct Level {
    size_t j;
    int64_t a;
    int64_t free;
  };

  std::vector<ColumnLabel>& l_;
  int64_t top_;
  int64_t bottom_;
  size_t jammed_ = 0;
  std::vector<Level> chain_;
};

}  // namespace

void stackLabelColumn(std::vector<ColumnLabel>& labels, int64_t top, int64_t bottom) {
  ColumnStacker(labels, top, bottom).run();
}

// --- layout ----------------------------------------------------------------------------------

void PieChartImpl::fillAutomaticSettings() {
  PieSettings& p = settings_;
  const bool circular = p.labelLayout == kCircular;
  if (p.edgeColor == -1) p.edgeColor = kItemColor;
  if (labelStyle_.getText()[0] == '\0')
    labelStyle_.setText(circular ? "&label&\n&percent&%" : "{label} ({percent}%)");
  if (p.labelPos == -1)
    p.labelPos = circular ? p.radius / 10 : static_cast<int32_t>(p.radius * 0.35);
  if (p.joinLineColor == -1) p.joinLineColor = circular ? kNoColor : kLineColor;
  if (labelStyle_.backgroundColor() == -1)
    labelStyle_.setBackground(circular ? kNoColor : kItemColor, labelStyle_.edgeColor(),
                              labelStyle_.getEffect());
}

SectorLabel& PieChartImpl::resolveLabel(SectorImpl& s, int32_t index) {
  SectorLabel* own = s.ownLabel();
  SectorLabel* styled = s.styledLabel();
  SectorLabel& box = styled ? *styled : sharedLabel_;
  if (&box == &sharedLabel_) {
    sharedLabel_.assign(labelStyle_);
    sharedLabel_.setText(own ? own->getText() : nullptr);
  }
  if (box.getText()[0] == '\0') box.setText(labelStyle_.getText());
  FieldTemplate templ(box.getText(), FieldTemplate::kAmpersandFields);
  const std::string text = formatSectorFields(templ, index);
  box.setText(text.c_str());
  return box;
}

void PieChartImpl::placeLabel(SectorImpl& s, SectorLabel& box) {
  PlacedLabel& placed = s.placed;
  placed.laidOut = true;
  placed.shown = false;
  s.hasJoinPoint = false;
  if (!box.showsText()) return;
  placed.shown = true;
  const SectorStyle st = sectorStyle(s);
  const double mid = s.midAngle();
  const double sn = std::sin(mid);
  const double cs = std::cos(mid);
  const LabelBase base = labelBase(s, st.labelPos, frontDirection_);
  const int64_t g = st.labelLayout == kCircular ? st.labelPos : st.labelPos / 10;
  const int64_t ax = round64(static_cast<double>(g + s.rx) * sn) + base.x;
  const int64_t ay =
      base.y - round64(static_cast<double>(scaledGap(g, s.rx, s.ry) + s.ry) * cs);
  int32_t alignment = 5;
  if (st.labelPos >= 0) {
    s.hasJoinPoint = true;
    s.joinX = toPixel(base.x + round64(sn * s.rx));
    s.joinY = toPixel(base.y - round64(cs * s.ry));
    alignment = st.labelLayout == kCircular ? circularAlignment(mid) : (mid > kPi ? 6 : 4);
  }
  const bool fixedWidth = box.getWidth() > 0;
  const bool fixedHeight = box.getHeight() > 0;
  box.setPos(toPixel(ax), toPixel(ay));
  box.setAlignment(alignment);
  box.layoutText(getChartDrawArea());
  // A box of the caller's size is placed by the same alignment point.
  if (fixedWidth || fixedHeight)
    box.setPos(fixedWidth ? toPixel(ax - alignmentOffsetX(box.getWidth(), alignment)) : box.getLeftX(),
               fixedHeight ? toPixel(ay - alignmentOffsetY(box.getHeight(), alignment))
                           : box.getTopY());
  box.keepPlace(placed, &box == &sharedLabel_);
}

void PieChartImpl::layoutSideColumns() {
  const int32_t n = sectorCount();
  if (n == 0) return;
  const auto takesPart = [this](SectorImpl& s) {
    return !s.isMissing() && sectorStyle(s).labelLayout != kCircular && s.hasJoinPoint;
  };
  int64_t k = 0;
  if (sectorAt(0).midAngle() <= kPi) {
    for (int32_t i = n - 1; i >= 0; --i) {
      if (sectorAt(i).midAngle() > kPi) {
        k = (int64_t{i} + 1) % n;
        break;
      }
    }
  } else {
    k = n;
    for (int32_t i = 1; i < n; ++i) {
      if (sectorAt(i).midAngle() <= kPi) {
        k = i;
        break;
      }
    }
  }
  const bool clockwise = settings_.startAngle >= 0;
  const int64_t centerX = settings_.centerX;
  const int64_t radius = settings_.radius;

  std::vector<SectorImpl*> column;
  std::vector<ColumnLabel> slots;
  const auto stack = [&](bool reverse) {
    if (reverse) std::reverse(column.begin(), column.end());
    slots.clear();
    for (SectorImpl* s : column) slots.push_back({s->placed.y, s->placed.height, 0});
    stackLabelColumn(slots, settings_.topBound, settings_.bottomBound);
    for (size_t i = 0; i < column.size(); ++i) {
      SectorImpl& s = *column[i];
      s.placed.y = toPixel(slots[i].y);
      s.labelShift = toPixel(slots[i].shift);
    }
    column.clear();
  };

  int64_t r = 0;
  for (; r < n; ++r) {
    SectorImpl& s = sectorAt(static_cast<int32_t>((k + r) % n));
    if (s.midAngle() > kPi) break;
    if (!takesPart(s)) continue;
    s.placed.x = toPixel(centerX + radius + sectorStyle(s).labelPos);
    column.push_back(&s);
  }
  stack(!clockwise);
  for (; r < n; ++r) {
    SectorImpl& s = sectorAt(static_cast<int32_t>((k + r) % n));
    if (!takesPart(s)) continue;
    s.placed.x = toPixel(centerX - radius - sectorStyle(s).labelPos - s.placed.width);
    column.push_back(&s);
  }
  stack(clockwise);
}

void PieChartImpl::layoutChart() {
  fillAutomaticSettings();
  const PieSettings& p = settings_;
  sectorDefaults_ = {p.edgeColor,   p.edgeWidth,     p.shading,      p.labelPos,
                     p.labelLayout, p.joinLineColor, p.joinLineWidth};
  layoutSectors();
  DrawArea* d = getChartDrawArea();
  for (int32_t i = 0; i < sectorCount(); ++i) {
    SectorImpl& s = sectorAt(i);
    if (s.isMissing()) continue;
    d->setColor(kItemColor, s.color);
    placeLabel(s, resolveLabel(s, i));
  }
  if (settings_.topBound == -1) settings_.topBound = 0;
  if (settings_.bottomBound == -1) settings_.bottomBound = height_;
  layoutSideColumns();
  // A box of the caller's answers where its label went.
  for (const SectorImpl& s : sectors_) {
    SectorLabel* own = s.styledLabel();
    if (own && s.placed.laidOut) own->setPos(s.placed.x, s.placed.y);
  }
}

// --- drawing -----------------------------------------------------------------------------------

void PieChartImpl::drawLabel(SectorImpl& s, int32_t index) {
  PlacedLabel& box = s.placed;
  if (!box.shown) return;
  DrawArea* d = getChartDrawArea();
  d->setColor(kItemColor, s.color);
  const SectorStyle st = sectorStyle(s);
  if (st.labelPos >= 0 && s.hasJoinPoint && st.joinLineColor != kNoColor) {
    const int32_t alignment = box.alignment;
    const int64_t ax = int64_t{box.x} + alignmentOffsetX(box.width, alignment);
    const int64_t ay = int64_t{box.y} + alignmentOffsetY(box.height, alignment);
    const int32_t color = st.joinLineColor;
    const int32_t width = st.joinLineWidth;
    const auto line = [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
      d->line(static_cast<double>(toPixel(x1)), static_cast<double>(toPixel(y1)),
              static_cast<double>(toPixel(x2)), static_cast<double>(toPixel(y2)), color, width);
    };
    if (st.labelLayout == kCircular) {
      line(ax, ay, s.joinX, s.joinY);
    } else {
      // An elbowed line: out from the rim to the elbow, along to the knee,
      // on a slant when the label lies well above or below the elbow, and
      // into the label.
      const double mid = s.midAngle();
      const double sn = std::sin(mid);
      const double cs = std::cos(mid);
      const LabelBase base = labelBase(s, st.labelPos, frontDirection_);
      const int64_t g = st.labelPos / 10;
      const int64_t ex = base.x + round64(sn * static_cast<double>(s.rx + g));
      const int64_t ey = base.y - round64(cs * static_cast<double>(scaledGap(g, s.rx, s.ry) + s.ry));
      const bool left = mid > kPi;
      int64_t knee = left ? ax + g : ax - g;
      if (left && knee > ex) knee = std::max(ax, ex);
      if (!left && knee < ex) knee = std::min(ax, ex);
      const int64_t dist = std::llabs(ay - ey);
      int64_t level = ay;
      int64_t q = dist;
      if (dist <= box.height / 4) {
        level = ey;
        q = 0;
      }
      int64_t run = ex;
      if (left && ex - knee > q) run = knee + q;
      if (!left && knee - ex > q) run = knee - q;
      line(s.joinX, s.joinY, ex, ey);
      if (run != ex) line(ex, ey, run, ey);
      if (run != knee) line(run, ey, knee, level);
      if (knee != ax) line(knee, level, ax, level);
    }
  }
  SectorLabel* own = s.styledLabel();
  (own ? *own : resolveLabel(s, index)).paintAtPlace(d, box);
}

}  // namespace zd
