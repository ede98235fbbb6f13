// Tree-map layouts: the five methods on known inputs, sorting, start
// corners, aspect, the depth limit, and inputs that used to divide by zero,
// loop for ever or recurse without bound.
#include "charts/tree_map_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "charts/chart_holder.h"
#include "charts/tree_map_chart_impl.h"

namespace zd {
namespace {

using test::Holder;

// Two opposite corners, not a corner and a size: {10, 20, 40, 60} is 30 wide and 40 high.
struct Rect {
  double x1, y1, x2, y2;
};

// Lays out a tree without painting it. The root rectangle is 600 by 400 unless a test sets
// another, so an expected edge is a share of the values times 600 or 400. Data must be given
// before layout(), and rectangles read after it.
class TreeMapLayout : public ::testing::Test {
 protected:
  TreeMapLayout() : chart_(static_cast<TreeMapChartImpl*>(createTreeMapChart(700, 500, 0xFFFFFF, -1, 0))) {
    root().setRect(0, 0, 600, 400);
  }

  TreeMapNodeImpl& root() { return chart_->root(); }
  TreeMapNodeImpl& child(int32_t i) { return root().children()[static_cast<size_t>(i)]; }
  // Labels and colours stay empty, so the node gets exactly one child for each value.
  void give(TreeMapNodeImpl& node, std::vector<double> values) {
    node.setData(DoubleArray(static_cast<int32_t>(values.size()), values.data()), StringArray(), IntArray());
  }
  void layout() { chart_->layoutChart(); }
  static void expectRect(TreeMapNodeImpl& n, Rect r, const char* what) {
    EXPECT_NEAR(n.x1(), r.x1, 1e-9) << what;
    EXPECT_NEAR(n.y1(), r.y1, 1e-9) << what;
    EXPECT_NEAR(n.x2(), r.x2, 1e-9) << what;
    EXPECT_NEAR(n.y2(), r.y2, 1e-9) << what;
  }
  // Catches the NaN or infinity that a division by a zero side, area or sum would leave in a
  // corner.
  static bool finite(TreeMapNodeImpl& n) {
    return std::isfinite(n.x1()) && std::isfinite(n.y1()) && std::isfinite(n.x2()) && std::isfinite(n.y2());
  }

  Holder<TreeMapChartImpl> chart_;
};

TEST_F(TreeMapLayout, SquarifyPutsTheTwoSixesInAColumnAtTheLeft) {
  give(root(), {6, 6, 4, 3, 2});
  layout();
  // The two sixes are 12 of 21, so their column is 342.86 wide and each is 200 high, a side ratio
  // of 1.71. One six alone would be 171.43 by 400 (2.33), and adding the 4 would leave it 457.14
  // by 100 (4.57), so the column closes after two.
  const double w = 600.0 * 12 / 21;
  // Equal values in descending order go by index from large to small.
  expectRect(child(1), {0, 0, w, 200}, "first 6");
  expectRect(child(0), {0, 200, w, 400}, "second 6");
  for (int32_t i = 2; i < 5; ++i) EXPECT_GE(child(i).x1(), w - 1e-9) << i;
  // Every area in proportion to its value.
  for (int32_t i = 0; i < 5; ++i) {
    const double area = (child(i).x2() - child(i).x1()) * (child(i).y2() - child(i).y1());
    EXPECT_NEAR(area, 600.0 * 400 * child(i).getValue() / 21, 1e-6) << i;
  }
}

TEST_F(TreeMapLayout, HalvingByValueSplitsFiveOneOneOneOneAsOneAndFour) {
  give(root(), {5, 1, 1, 1, 1});
  root().setLayoutMethod(3, 0, 0);
  layout();
  // 5 of 9 gives x = 333.33. The rest is 266.67 by 400, so its longer side is cut at 200: children
  // 1 and 2 lie above the cut, 3 and 4 below. This needs the children in index order.
  const double x = 600.0 * 5 / 9;
  expectRect(child(0), {0, 0, x, 400}, "the 5");
  // The four ones share the rest, halved again across the taller side.
  EXPECT_NEAR(child(1).x1(), x, 1e-9);
  EXPECT_NEAR(child(2).y2(), 200, 1e-9);
  EXPECT_NEAR(child(3).y1(), 200, 1e-9);
}

TEST_F(TreeMapLayout, HalvingByCountSplitsThreeAndTwoInProportionToValue) {
  give(root(), {1, 1, 1, 3, 4});
  root().setLayoutMethod(4, 0, 0);
  layout();
  // [1, 1, 1] against [3, 4]: 3 / 10 of the width.
  EXPECT_NEAR(child(2).x2(), 180, 1e-9);
  // The count only chooses where the list is cut; sharing the width by count too would put this
  // edge at 360, three fifths of 600.
  EXPECT_NEAR(child(3).x1(), 180, 1e-9);
  EXPECT_NEAR(child(4).x2(), 600, 1e-9);
}

TEST_F(TreeMapLayout, MethodSixLeavesTheChildrenWhereSetPosPutThem) {
  give(root(), {1, 2});
  root().setLayoutMethod(6, 0, 0);
  // The arguments are left, top, width and height, so the corners become 10 + 30 = 40 and 20 + 40
  // = 60.
  child(0).setPos(10, 20, 30, 40);
  layout();
  expectRect(child(0), {10, 20, 40, 60}, "placed by hand");
  EXPECT_EQ(root().orderedChildren(), nullptr);
}

// The larger or smaller of two opposite edges is compared, so the test does not depend on which
// corner is stored first when slicing runs backwards.
TEST_F(TreeMapLayout, StartCornerThreeSlicesFromTheRightOrTheBottom) {
  give(root(), {1, 1});
  give(child(0), {1, 1});
  root().setLayoutMethod(5, 3, 0);
  layout();
  // Depth 0 is even: side by side, the first at the right edge.
  EXPECT_NEAR(std::max(child(0).x1(), child(0).x2()), 600, 1e-9);
  EXPECT_NEAR(std::min(child(1).x1(), child(1).x2()), 0, 1e-9);
  // Depth 1 is odd: stacked, the first at the bottom.
  TreeMapNodeImpl& grandchild = child(0).children()[0];
  EXPECT_NEAR(std::max(grandchild.y1(), grandchild.y2()), 400, 1e-9);
}

TEST_F(TreeMapLayout, SortingOrdersByValueWithTheIndexBreakingTies) {
  struct Case {
    int32_t sorting;
    std::vector<int32_t> order;
  };
  // For the values 2, 1, 3, 1, ascending order is 1, 3, 0, 2. Descending is its exact reverse, so
  // the tied children 1 and 3 swap as well. Sorting 2 gives the same order as -1 here.
  const Case cases[] = {{0, {0, 1, 2, 3}}, {1, {1, 3, 0, 2}}, {-1, {2, 0, 3, 1}}, {2, {2, 0, 3, 1}}};
  for (const Case& c : cases) {
    give(root(), {2, 1, 3, 1});
    root().setSorting(c.sorting);
    layout();
    const std::vector<TreeMapNodeImpl*>& ordered = *root().orderedChildren();
    for (size_t i = 0; i < 4; ++i)
      EXPECT_EQ(ordered[i]->index(), c.order[i]) << "sorting " << c.sorting << " at " << i;
  }
}

TEST_F(TreeMapLayout, AnAspectMultiplierLaysOutWiderAndCompresses) {
  root().setRect(0, 0, 100, 100);
  give(root(), {1, 1});
  // Index order is needed because the two values tie, and descending order would put child 1
  // first.
  root().setSorting(0);
  layout();
  expectRect(child(0), {0, 0, 100, 50}, "one column without aspect");
  // The square is treated as 200 by 100, where two 100 by 100 cells side by side beat a stack of
  // two 200 by 50. Squeezing the width back by 2 makes each cell 50 by 100.
  root().setLayoutAspectMultiplier(2);
  layout();
  expectRect(child(0), {0, 0, 50, 100}, "side by side with aspect 2");
  expectRect(child(1), {50, 0, 100, 100}, "side by side with aspect 2");
}

TEST_F(TreeMapLayout, ChildrenAtDepthTwentyArePlacedButNotLaidOut) {
  TreeMapNodeImpl* node = &root();
  for (int depth = 0; depth < 30; ++depth) {
    give(*node, {1});
    node = &node->children()[0];
  }
  layout();
  node = &root();
  // The node at depth 19 is the last to lay out its children, so depth 20 still gets the full
  // width of 600. Depth 20 has no ordered list, and its child at depth 21 keeps a width of 0.
  for (int depth = 0; depth <= 21; ++depth) {
    if (depth <= 20)
      EXPECT_NEAR(node->x2() - node->x1(), 600, 1e-9) << depth;
    else
      EXPECT_EQ(node->x2() - node->x1(), 0) << depth;
    EXPECT_EQ(node->orderedChildren() != nullptr, depth < 20) << depth;
    node = &node->children()[0];
  }
  EXPECT_EQ(root().getValue(), 1);
}

// --- inputs that used to fail -----------------------------------------------------------------

TEST_F(TreeMapLayout, AZeroWidthRectangleStillEndsEveryLayout) {
  // Method 6 is left out because it does not place children. The data is given again for each
  // method, so every pass starts with new children.
  for (int32_t method : {1, 2, 3, 4, 5}) {
    root().setRect(100, 0, 100, 400);
    give(root(), {6, 6, 4, 3, 2});
    root().setLayoutMethod(method, 0, 0);
    layout();
    for (int32_t i = 0; i < 5; ++i) EXPECT_TRUE(finite(child(i))) << method << " " << i;
  }
}

TEST_F(TreeMapLayout, AnAspectRatioOnAZeroHeightRectangleIsSkipped) {
  // With a height of 0, the ratio of width to height has no finite value to compare with 1.5.
  root().setRect(0, 50, 600, 50);
  give(root(), {1, 2, 3});
  root().setLayoutAspectRatio(1.5);
  layout();
  for (int32_t i = 0; i < 3; ++i) EXPECT_TRUE(finite(child(i))) << i;
}

TEST_F(TreeMapLayout, StripsOverValuesSummingToZeroPlaceNothing) {
  give(root(), {0, 0, 0});
  root().setLayoutMethod(2, 0, 0);
  layout();
  // No share can be taken of a total of 0, so the children keep the empty rectangle they had
  // before the layout.
  for (int32_t i = 0; i < 3; ++i) expectRect(child(i), {0, 0, 0, 0}, "unplaced");
}

TEST_F(TreeMapLayout, HalvingByValueOverZeroSharesByCount) {
  give(root(), {0, 0, 0, 0});
  root().setLayoutMethod(3, 0, 0);
  layout();
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(finite(child(i))) << i;
    // Unlike strips, halving falls back to equal shares: 240000 / 4 = 60000 each.
    EXPECT_NEAR((child(i).x2() - child(i).x1()) * (child(i).y2() - child(i).y1()), 60000, 1e-6) << i;
  }
}

TEST_F(TreeMapLayout, ValuesWhoseSumOverflowsKeepTheirProportions) {
  // The plain sum, 3e308, is above the largest double (about 1.8e308) and would become infinite,
  // making each share 0. The expected width is 600 / 3 = 200.
  give(root(), {1e308, 1e308, 1e308});
  root().setLayoutMethod(5, 0, 0);
  layout();
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(finite(child(i))) << i;
    EXPECT_NEAR(child(i).x2() - child(i).x1(), 200, 1e-6) << i;
  }
}

TEST_F(TreeMapLayout, NonFiniteValuesCountAsTheSumOfTheChildren) {
  const double inf = std::numeric_limits<double>::infinity();
  give(root(), {std::nan(""), inf, -3});
  // Child 0 can take its sum, 1 + 2 = 3, in place of NaN. Child 1 has no children, so its infinity
  // counts as 0, while -3 is finite and counts by its magnitude.
  give(child(0), {1, 2});
  layout();
  EXPECT_EQ(child(0).getValue(), 3);
  EXPECT_EQ(child(1).getValue(), 0);
  EXPECT_EQ(child(2).getValue(), 3);
  for (int32_t i = 0; i < 3; ++i) EXPECT_TRUE(finite(child(i))) << i;
}

TEST_F(TreeMapLayout, AMillionChildrenAreLaidOutInProportion) {
  std::vector<double> values(1000000);
  for (size_t i = 0; i < values.size(); ++i) values[i] = 1 + static_cast<double>(i % 97);
  give(root(), values);
  layout();
  double area = 0;
  for (TreeMapNodeImpl& c : root().children()) area += (c.x2() - c.x1()) * (c.y2() - c.y1());
  // The tolerance is wider than elsewhere because a million rounded areas are added up.
  EXPECT_NEAR(area, 600.0 * 400, 1e-3);
}

TEST_F(TreeMapLayout, HalvingAMillionSkewedChildrenNeedsNoDeepRecursion) {
  std::vector<double> values(1000000, 1);
  values.back() = 1e12;
  give(root(), values);
  root().setLayoutMethod(3, 0, 0);
  layout();
  EXPECT_TRUE(finite(child(999999)));
  // The other 999,999 children together weigh about a millionth of the last one, which therefore
  // gets nearly all of the 600 width.
  EXPECT_GT(child(999999).x2() - child(999999).x1(), 500);
}

}  // namespace
}  // namespace zd
