// The tree map's layout: the settings a node inherits from its level and
// the levels above, the order of its children, the working rectangle
// (start corner, swapped axes, aspect), the five layout methods, and the
// walk down the tree to depth 19.
#include "charts/tree_map_layout.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "charts/tree_map_chart_impl.h"
#include "charts/tree_map_node.h"

namespace zd {

namespace {

// The deepest depth whose nodes are laid out; their children are placed but
// not laid out themselves.
constexpr int32_t kDeepestLayout = TreeMapChartImpl::kLevels - 1;

// The values of the items, read once. When they sum past the largest
// double, all are scaled by the largest, which keeps every proportion.
std::vector<double> readValues(int32_t n, TreeMapNodeImpl* const* nodes) {
  std::vector<double> v(static_cast<size_t>(std::max(n, 0)));
  double total = 0;
  double largest = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    v[i] = nodes[i]->getValue();
    total += v[i];
    largest = std::max(largest, v[i]);
  }
  if (!std::isfinite(total) && largest > 0)
    for (double& x : v) x /= largest;
  return v;
}

double sumOf(const std::vector<double>& v, size_t from, size_t to) {
  double s = 0;
  for (size_t i = from; i < to; ++i) s += v[i];
  return s;
}

// Items [from, to) one after the other from a to b along x (each spanning
// lo to hi in y) or along y, each taking its share of the length and the
// last ending exactly at b; nothing when the items sum to 0 or less.
void placeRun(TreeMapNodeImpl* const* nodes, const std::vector<double>& v, size_t from, size_t to,
              bool alongX, double a, double b, double lo, double hi) {
  const double s = sumOf(v, from, to);
  if (!(s > 0)) return;
  double cum = 0;
  double pos = a;
  for (size_t k = from; k < to; ++k) {
    cum += v[k];
    const double next = k + 1 == to ? b : a + (b - a) * cum / s;
    if (alongX)
      nodes[k]->setRect(pos, lo, next, hi);
    else
      nodes[k]->setRect(lo, pos, hi, next);
    pos = next;
  }
}

// How far the items of a run are from squares: f x S x S against the
// smallest and the largest value.
double worstRatio(double f, double sum, double lo, double hi) {
  const double q = std::fabs(f * sum * sum);
  const auto ratio = [q](double x) {
    const double ax = std::fabs(x);
    return q >= ax ? q / ax : ax / q;
  };
  return std::max(ratio(lo), ratio(hi));
}

// The end of a run from `from` on by the worst-ratio rule: zero values are
// passed over, the first other item always joins (on a rectangle without
// width or height every ratio is already past any bound), and the run ends
// before the first item that makes the worst ratio larger.
struct Run {
  size_t end;
  double sum;
};

Run takeRun(const std::vector<double>& v, size_t from, double f) {
  double worst = 1e308;
  double sum = 0;
  double lo = 0;
  double hi = 0;
  bool any = false;
  for (size_t i = from; i < v.size(); ++i) {
    if (v[i] == 0) continue;
    const double s = sum + v[i];
    const double l = any ? std::min(lo, v[i]) : v[i];
    const double h = any ? std::max(hi, v[i]) : v[i];
    const double w = worstRatio(f, s, l, h);
    if (any && w > worst) return {i, sum};
    any = true;
    sum = s;
    lo = l;
    hi = h;
    worst = w;
  }
  return {v.size(), sum};
}

}  // namespace

// --- the methods ---------------------------------------------------------------------------

void SquarifyLayout::layout(int32_t count, TreeMapNodeImpl* const* nodes, double x1, double y1,
                            double x2, double y2) {
  const std::vector<double> v = readValues(count, nodes);
  double total = sumOf(v, 0, v.size());
  if (v.empty() || !(total > 0)) return;
  size_t start = 0;
  while (start < v.size() && total > 0) {
    const double w = x2 - x1;
    const double h = y2 - y1;
    const double aw = std::fabs(w);
    const double ah = std::fabs(h);
    const double f = std::max(aw, ah) / std::min(aw, ah) / total;
    const Run band = takeRun(v, start, f);
    if (aw >= ah) {
      const double nx = x1 + w * band.sum / total;
      placeRun(nodes, v, start, band.end, false, y1, y2, x1, nx);
      x1 = nx;
    } else {
      const double ny = y1 + h * band.sum / total;
      placeRun(nodes, v, start, band.end, true, x1, x2, y1, ny);
      y1 = ny;
    }
    total -= band.sum;
    start = band.end;
  }
}

void StripLayout::layout(int32_t count, TreeMapNodeImpl* const* nodes, double x1, double y1,
                         double x2, double y2) {
  const std::vector<double> v = readValues(count, nodes);
  const size_t n = v.size();
  const double total = sumOf(v, 0, n);
  // Each strip's height is its share of the sum: with nothing to share out
  // nothing is placed.
  if (n == 0 || !(total > 0)) return;
  const double h = (y2 - y1) / total;
  const double f = h / (x2 - x1);
  const auto cost = [&](size_t from, size_t to) {
    double sum = 0;
    double lo = 0;
    double hi = 0;
    bool any = false;
    for (size_t i = from; i < to; ++i) {
      if (v[i] == 0) continue;
      sum += v[i];
      lo = any ? std::min(lo, v[i]) : v[i];
      hi = any ? std::max(hi, v[i]) : v[i];
      any = true;
    }
    return any ? worstRatio(f, sum, lo, hi) : 1.0;
  };
  size_t start = 0;
  size_t pending = 0;
  bool havePending = false;
  double y = y1;
  while (start < n) {
    size_t end = havePending ? pending : takeRun(v, start, f).end;
    havePending = false;
    if (end < n) {
      const size_t next = takeRun(v, end, f).end;
      // The last strip joins the one before when that makes both squarer.
      if (next >= n && cost(start, end) + cost(end, next) > 2 * cost(start, next)) {
        end = next;
      } else {
        pending = next;
        havePending = true;
      }
    }
    const double yEnd = y + sumOf(v, start, end) * h;
    placeRun(nodes, v, start, end, true, x1, x2, y, yEnd);
    start = end;
    y = yEnd;
  }
}

// Halving works from a stack of ranges rather than by recursion: a list
// split unevenly by value may need as many halvings as it has items.
void BinaryTreeLayout::layout(int32_t count, TreeMapNodeImpl* const* nodes, double x1, double y1,
                              double x2, double y2) {
  const std::vector<double> v = readValues(count, nodes);
  if (v.empty()) return;
  std::vector<double> prefix(v.size() + 1, 0);
  for (size_t i = 0; i < v.size(); ++i) prefix[i + 1] = prefix[i] + v[i];
  struct Range {
    size_t start, end;
    double x1, y1, x2, y2;
  };
  std::vector<Range> ranges{{0, v.size(), x1, y1, x2, y2}};
  while (!ranges.empty()) {
    Range r = ranges.back();
    ranges.pop_back();
    while (r.start < r.end) {
      if (r.end - r.start == 1) {
        nodes[r.start]->setRect(r.x1, r.y1, r.x2, r.y2);
        break;
      }
      const double s = prefix[r.end] - prefix[r.start];
      size_t m = (r.start + r.end + 1) / 2;
      if (byValue_ && s > 0) {
        const double half = s * 0.5;
        // The first index up to end - 2 whose running sum reaches half.
        const auto first = prefix.begin() + static_cast<std::ptrdiff_t>(r.start) + 1;
        const auto last = prefix.begin() + static_cast<std::ptrdiff_t>(r.end);  // index end - 1
        const double base = prefix[r.start];
        const auto hit = std::lower_bound(first, last, half,
                                          [base](double p, double target) { return p - base < target; });
        if (hit == last) {
          m = r.end - 1;
        } else {
          const auto j = static_cast<size_t>(hit - prefix.begin()) - 1;
          const double a = *hit - base;
          m = v[j] + half - a > a - half ? j + 1 : j;
        }
        if (m == r.start) m = r.start + 1;
      }
      // Over a sum of 0 or less the parts share the rectangle by count.
      const double fraction = s > 0 ? (prefix[m] - prefix[r.start]) / s
                                    : static_cast<double>(m - r.start) /
                                          static_cast<double>(r.end - r.start);
      if (std::fabs(r.x2 - r.x1) >= std::fabs(r.y2 - r.y1)) {
        const double xm = r.x1 + (r.x2 - r.x1) * fraction;
        ranges.push_back({r.start, m, r.x1, r.y1, xm, r.y2});
        r.start = m;
        r.x1 = xm;
      } else {
        const double ym = r.y1 + (r.y2 - r.y1) * fraction;
        ranges.push_back({r.start, m, r.x1, r.y1, r.x2, ym});
        r.start = m;
        r.y1 = ym;
      }
    }
  }
}

void SliceLayout::layout(int32_t count, TreeMapNodeImpl* const* nodes, double x1, double y1,
                         double x2, double y2) {
  const std::vector<double> v = readValues(count, nodes);
  if (alongX_)
    placeRun(nodes, v, 0, v.size(), true, x1, x2, y1, y2);
  else
    placeRun(nodes, v, 0, v.size(), false, y1, y2, x1, x2);
}

std::unique_ptr<AbstractMapLayout> makeMapLayout(int32_t method, int32_t depth) {
  switch (method) {
    case 2:
      return std::make_unique<StripLayout>();
    case 3:
      return std::make_unique<BinaryTreeLayout>(true);
    case 4:
      return std::make_unique<BinaryTreeLayout>(false);
    case 5:
      return std::make_unique<SliceLayout>(depth % 2 == 0);
    case 6:
      return nullptr;
    default:
      return std::make_unique<SquarifyLayout>();
  }
}

// --- the walk down the tree -------------------------------------------------------------------

namespace {

// A setting of a node at a depth: the node's own, else its level's, else
// its parent's and the level above, up to the root; the first one set wins.
template <class T, class Get, class IsSet>
T inherited(TreeMapChartImpl& chart, TreeMapNodeImpl& node, int32_t depth, Get get, IsSet isSet,
            T fallback) {
  TreeMapNodeImpl* n = &node;
  int32_t d = depth;
  for (;;) {
    if (isSet(get(*n))) return get(*n);
    TreeMapNodeImpl& level = chart.prototype(d);
    if (isSet(get(level))) return get(level);
    if (d < 1 || !n->parent()) return fallback;
    n = n->parent();
    --d;
  }
}

bool isRightCorner(int32_t c) { return c == 3 || c == 6 || c == 9; }
bool isBottomCorner(int32_t c) { return c == 1 || c == 2 || c == 3; }

void layoutNode(TreeMapChartImpl& chart, TreeMapNodeImpl& node, int32_t depth) {
  const int32_t method = inherited(
      chart, node, depth, [](TreeMapNodeImpl& x) { return x.layoutMethod(); },
      [](int32_t m) { return m > 0; }, 1);
  if (method == 6) return;
  std::vector<TreeMapNodeImpl>& children = node.children();
  if (children.empty()) return;
  const size_t n = children.size();
  for (size_t i = 0; i < n; ++i) children[i].resetForLayout(static_cast<int32_t>(i));
  // The children's sums are read again at once: a cached sum never stands
  // above a cleared one, which lets setData stop its clearing early.
  std::vector<double> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = children[i].getValue();

  const int32_t sorting = inherited(
      chart, node, depth, [](TreeMapNodeImpl& x) { return x.sorting(); },
      [](int32_t s) { return s > -2; }, 2);
  std::vector<TreeMapNodeImpl*> ordered(n);
  for (size_t i = 0; i < n; ++i) ordered[i] = &children[i];
  const bool descending = sorting == -1 || (method == 1 && sorting != 0 && sorting != 1);
  if (descending || sorting == 1) {
    // Strict and total: equal values go by index.
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    if (descending)
      std::sort(order.begin(), order.end(),
                [&](size_t a, size_t b) { return v[a] > v[b] || (v[a] == v[b] && a > b); });
    else
      std::sort(order.begin(), order.end(),
                [&](size_t a, size_t b) { return v[a] < v[b] || (v[a] == v[b] && a < b); });
    for (size_t i = 0; i < n; ++i) ordered[i] = &children[order[i]];
  }

  double a = node.x1();
  double b = node.y1();
  double c = node.x2();
  double d = node.y2();
  const int32_t corner = inherited(
      chart, node, depth, [](TreeMapNodeImpl& x) { return x.startCorner(); },
      [](int32_t s) { return s > 0; }, 7);
  if (isRightCorner(corner)) std::swap(a, c);
  if (isBottomCorner(corner)) std::swap(b, d);
  const bool swapped = inherited(
                           chart, node, depth, [](TreeMapNodeImpl& x) { return x.swapXY(); },
                           [](int32_t s) { return s != 0; }, 0) > 0;
  if (swapped) {
    std::swap(a, b);
    std::swap(c, d);
  }

  const double aspect = inherited(
      chart, node, depth, [](TreeMapNodeImpl& x) { return x.aspect(); },
      [](double s) { return s != MissingValue; }, MissingValue);
  // The layout runs on a rectangle k times as wide; a ratio on a rectangle
  // without width or height has nothing to scale, and is skipped.
  double k = 0;
  if (aspect != MissingValue && aspect != 0) {
    k = std::fabs(aspect);
    if (aspect > 0) k = c - a != 0 && d - b != 0 ? k * (d - b) / (c - a) : 0;
    if (!std::isfinite(k)) k = 0;
  }

  const std::unique_ptr<AbstractMapLayout> layout = makeMapLayout(method, depth);
  const auto count = static_cast<int32_t>(n);
  if (k != 0) {
    layout->layout(count, ordered.data(), 0, b, (c - a) * k, d);
    for (TreeMapNodeImpl* child : ordered)
      child->setRect(child->x1() / k + a, child->y1(), child->x2() / k + a, child->y2());
  } else {
    layout->layout(count, ordered.data(), a, b, c, d);
  }

  for (TreeMapNodeImpl* child : ordered) {
    double x1 = child->x1();
    double y1 = child->y1();
    double x2 = child->x2();
    double y2 = child->y2();
    if (swapped) {
      std::swap(x1, y1);
      std::swap(x2, y2);
    }
    if (isRightCorner(corner)) std::swap(x1, x2);
    if (isBottomCorner(corner)) std::swap(y1, y2);
    child->setRect(x1, y1, x2, y2);
  }
  node.setOrderedChildren(std::move(ordered));
  if (depth < kDeepestLayout)
    for (TreeMapNodeImpl* child : *node.orderedChildren()) layoutNode(chart, *child, depth + 1);
}

}  // namespace

void TreeMapChartImpl::layoutChart() { layoutNode(*this, root_, 0); }

}  // namespace zd
