// The 3D scatter chart's drawing and image map. The points of all groups are
// projected, sorted from far to near (equal depths by item) and drawn in
// that order; a drop line is drawn no later than its own point, in the order
// of the drop lines' feet, so that a foot nearer the viewer covers one
// farther away. The image map lists the points from near to far, so that a
// browser's first hit is the point on top.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "axis/axis_impl.h"
#include "chart/field_template.h"
#include "chart/image_map_area.h"
#include "core/int_clamp.h"
#include "draw/draw_area.h"
#include "threed/grid_form.h"
#include "threed/three_d_scatter_chart_impl.h"
#include "threed/three_d_scene.h"

namespace zd {

namespace {

constexpr const char* kDefaultQuery = "x={x}&y={y}&z={z}&dataSet={dataSet}&dataSetName={name}";

// An axis's accepted range: its bounds moved apart by 0.0001 of their
// difference, in either order.
struct Acceptance {
  double lo = 0;
  double hi = 0;
  explicit Acceptance(Axis& axis) {
    double a = axis.getMinValue();
    double b = axis.getMaxValue();
    const double d = b - a;
    // The margin lets a value that misses a bound by rounding still count. An axis from 0 to 100
    // accepts -0.01 to 100.01; a reversed one, 100 to 0, has d = -100 and gives the same two
    // bounds the other way round, which min and max then put in order.
    a -= d * 0.0001;
    b += d * 0.0001;
    lo = std::min(a, b);
    hi = std::max(a, b);
  }
  // MissingValue is refused even when it would fall inside the range, and NaN fails both
  // comparisons, so neither reaches the projection.
  [[nodiscard]] bool accepts(double v) const { return v != MissingValue && v >= lo && v <= hi; }
};

// The rounded value is widened to 64 bits before the offset is added, so a large offset cannot
// overflow the sum; the result is clamped back.
int32_t pixel(double v, int32_t offset) {
  return clampToInt32(int64_t{roundToInt32(v)} + offset);
}

}  // namespace

// Rebuilds points_ from the groups, in group and item order, still unsorted. The caller must have
// checked scene_. A negative dropCorner means that no drop line is wanted, and the base fields
// then stay 0.
void ThreeDScatterChartImpl::collectPoints(int32_t dropCorner) {
  points_.clear();
  size_t total = 0;
  for (const auto& g : groups_) total += g->zData.size();
  points_.reserve(total);
  const Acceptance ax(*xAxis_), ay(*yAxis_), az(*zAxis_);
  const ThreeDScene& s = *scene_;
  // The lowest bit of the corner picks the end of the height: corner 3 puts the feet at
  // plotHeight_, corner 2 at 0. The sign is tested first because -1 has that bit set too.
  const double foot = (dropCorner >= 0 && (dropCorner & 1)) ? plotHeight_ : 0.0;
  const double depthLength = plotDepth_;

  for (const auto& owned : groups_) {
    const ThreeDScatterGroupImpl& g = *owned;
    auto add = [&](int64_t item, double x, double y, double z) {
      PointRecord r;
      // The data's z becomes the scene's height and the data's y its depth. The depth is counted
      // from the opposite end: with plotDepth_ 200, a y coordinate of 50 gives sz 150.
      const double sx = xAxis_->valueToCoor(x);
      const double sy = zAxis_->valueToCoor(z);
      const double sz = depthLength - yAxis_->valueToCoor(y);
      ThreeDPoint p{sx, sy, sz};
      s.projectPoint(&p);
      // A point at or behind the eye has no place on the image.
      if (!s.isInFront(p)) return;
      r.px = p.x;
      r.py = p.y;
      r.depth = p.z;
      // The index is used later to look the group up in groups_, so it must equal the group's
      // place there.
      r.group = g.index;
      r.item = static_cast<int32_t>(item);
      r.x = x;
      r.y = y;
      r.z = z;
      if (dropCorner >= 0) {
        // The foot shares sx and sz with its point, so the drop line runs along the plot's height.
        // It is not tested against the eye here; toPixel does that when the line is drawn.
        ThreeDPoint b{sx, foot, sz};
        s.projectPoint(&b);
        r.baseX = b.x;
        r.baseY = b.y;
        r.baseDepth = b.z;
      }
      points_.push_back(r);
    };
    const size_t nx = g.xData.size(), ny = g.yData.size(), nz = g.zData.size();
    if (isGridForm(nx, ny, nz)) {
      size_t cols = nx, rows = ny;
      // An empty x or y list is replaced by positions. With 3 y values, 12 z values and no x, cols
      // is 4 and x runs 0, 1, 2, 3. With both lists empty no point is added.
      if (nx == 0 && ny > 0) cols = nz / ny;
      if (ny == 0 && nx > 0) rows = nz / nx;
      for (size_t j = 0; j < rows; ++j) {
        const double y = j < ny ? g.yData[j] : static_cast<double>(j);
        if (!ay.accepts(y)) continue;
        for (size_t i = 0; i < cols; ++i) {
          const double x = i < nx ? g.xData[i] : static_cast<double>(i);
          // The z values lie row by row, one row for each y: with 4 columns, row 2 and column 1 is
          // item 9.
          const size_t item = j * cols + i;
          const double z = g.zData[item];
          if (ax.accepts(x) && az.accepts(z)) add(static_cast<int64_t>(item), x, y, z);
        }
      }
    } else {
      // Lists of unequal length are cut to the shortest, so no read passes the end of one.
      const size_t count = std::min({nx, ny, nz});
      for (size_t i = 0; i < count; ++i)
        if (ax.accepts(g.xData[i]) && ay.accepts(g.yData[i]) && az.accepts(g.zData[i]))
          add(static_cast<int64_t>(i), g.xData[i], g.yData[i], g.zData[i]);
    }
  }
}

// Leaves points_ sorted from far to near, and getDataImageMap relies on that order. Without a
// scene it returns early and points_ keeps its former content.
void ThreeDScatterChartImpl::drawData(int32_t backCorner) {
  if (!scene_) return;
  bool dropLines = false;
  for (const auto& g : groups_) dropLines = dropLines || g->hasDropLine();
  collectPoints(dropLines ? backCorner : -1);

  std::sort(points_.begin(), points_.end(), [](const PointRecord& a, const PointRecord& b) {
    return a.depth != b.depth ? a.depth < b.depth : a.item < b.item;
  });
  // The drop lines in the order of their feet; rank[k] is record k's place.
  std::vector<size_t> order;
  std::vector<size_t> rank;
  if (dropLines) {
    // Sorted as compact keys: a million records sorted through an index
    // would jump about memory at every comparison.
    struct DropKey {
      double depth;
      int32_t item;
      size_t position;
    };
    // The keys hold positions in points_, so they must be built after the sort above, and points_
    // must not be reordered afterwards.
    std::vector<DropKey> keys(points_.size());
    for (size_t k = 0; k < points_.size(); ++k)
      keys[k] = {points_[k].baseDepth, points_[k].item, k};
    std::sort(keys.begin(), keys.end(), [](const DropKey& a, const DropKey& b) {
      if (a.depth != b.depth) return a.depth < b.depth;
      if (a.item != b.item) return a.item < b.item;
      // The position settles the remaining ties, for instance between items of two groups, so the
      // order is fully determined.
      return a.position < b.position;
    });
    order.resize(keys.size());
    rank.resize(keys.size());
    // The two lists are inverse to each other: if the feet come in the order 2, 0, 1, then rank[2]
    // = 0, rank[0] = 1 and rank[1] = 2.
    for (size_t i = 0; i < keys.size(); ++i) {
      order[i] = keys[i].position;
      rank[keys[i].position] = i;
    }
  }

  const ThreeDScene& s = *scene_;
  // Forgets the colour remembered from an earlier drawing, so that the first setEntry7 sets the
  // palette entry anew.
  entry7Set_ = false;
  size_t nextDrop = 0;
  for (size_t k = 0; k < points_.size(); ++k) {
    if (dropLines) {
      // nextDrop carries on from point to point, so each drop line is handled once. With the feet
      // in the order 2, 0, 1, point 0 first brings the lines of 2 and 0, point 1 brings its own,
      // and point 2 finds its line already done.
      for (; nextDrop <= rank[k]; ++nextDrop) {
        const PointRecord& r = points_[order[nextDrop]];
        const ThreeDScatterGroupImpl& g = *groups_[static_cast<size_t>(r.group)];
        if (!g.hasDropLine()) continue;
        const ThreeDPoint top{r.px, r.py, r.depth};
        const ThreeDPoint base{r.baseX, r.baseY, r.baseDepth};
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (!s.toPixel(top, x1, y1) || !s.toPixel(base, x2, y2)) continue;
        // The entry is set before the line, so that a line colour referring to palette entry 7
        // shows this point's colour.
        setEntry7(pointColor(g, r.z));
        drawArea_->line(x1 + g.symbolOffsetX, y1 + g.symbolOffsetY, x2 + g.symbolOffsetX,
                        y2 + g.symbolOffsetY, g.dropLineColor, g.dropLineWidth);
      }
    }
    const PointRecord& r = points_[k];
    ThreeDScatterGroupImpl& g = *groups_[static_cast<size_t>(r.group)];
    DrawArea* image = g.symbol.getImage();
    double x = 0, y = 0;
    // A point without a symbol image is skipped only here; its drop line has been drawn already.
    if (image == nullptr || !s.toPixel({r.px, r.py, r.depth}, x, y)) continue;
    setEntry7(pointColor(g, r.z));
    g.symbol.draw(drawArea_, pixel(x, g.symbolOffsetX), pixel(y, g.symbolOffsetY),
                  image->getWidth(), image->getHeight());
  }
}

// --- image map ------------------------------------------------------------------------

const char* ThreeDScatterChartImpl::getDataImageMap(const char* url, const char* queryFormat,
                                                    const char* extraAttr, int32_t offsetX,
                                                    int32_t offsetY) {
  // Only this case returns null; the other paths return the text, even when it holds no areas.
  if (url != nullptr && std::strcmp(url, "{disable}") == 0) return nullptr;
  std::string query = applyDefaultTemplate(queryFormat, kDefaultQuery);
  const std::string u = replacePlaceholder(url, "{none}", "");
  query = replacePlaceholder(query.c_str(), "{none}", "");
  const std::string extra = replacePlaceholder(extraAttr, "{none}", "");
  const std::string href = mergeUrlQuery(u.c_str(), query.c_str());
  mapText_.rewind();
  if (!scene_) return mapText_.text();
  // Walks the order left by drawData backwards. The test comes before the decrement, so the
  // unsigned index stops cleanly at 0 and an empty list gives no pass.
  for (size_t k = points_.size(); k-- > 0;) {
    const PointRecord& r = points_[k];
    ThreeDScatterGroupImpl& g = *groups_[static_cast<size_t>(r.group)];
    DrawArea* image = g.symbol.getImage();
    double px = 0, py = 0;
    if (!scene_->toPixel({r.px, r.py, r.depth}, px, py)) continue;
    const int64_t x = pixel(px, g.symbolOffsetX);
    const int64_t y = pixel(py, g.symbolOffsetY);
    const int64_t w = image ? image->getWidth() : 0;
    const int64_t h = image ? image->getHeight() : 0;
    // The halves are split so that odd sizes keep their full width: 7 pixels around x = 100 span
    // 97 to 104. The 64-bit sums cannot overflow before the clamp.
    const int32_t coords[4] = {clampToInt32(x - w / 2), clampToInt32(y - h / 2),
                               clampToInt32(x + (w + 1) / 2), clampToInt32(y + (h + 1) / 2)};
    const AreaTextExpander expand = [&](const char* text, uint32_t mode) {
      FieldTemplate t(text, mode);
      return expandFields(t, g, r.item, r.x, r.y, r.z);
    };
    writeImageMapPolygon(mapText_, 4, coords, offsetX, offsetY, href.c_str(), extra.c_str(),
                         expand);
    if (mapText_.failed()) break;
  }
  return mapText_.text();
}

const char* ThreeDScatterChartImpl::getChartImageMap(const char* url, const char* queryFormat,
                                                     const char* extraAttr, int32_t offsetX,
                                                     int32_t offsetY) {
  return getDataImageMap(url, queryFormat, extraAttr, offsetX, offsetY);
}

}  // namespace zd
