// Tree-map chart and nodes: data and values, prototypes, the painted
// rectangles and labels, node fields up the tree, and the image map.
#include "charts/tree_map_chart_impl.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "charts/chart_holder.h"
#include "chart/base_chart_impl.h"
#include "support/time_limit.h"

namespace zd {
namespace {

using test::Holder;

Holder<TreeMapChartImpl> makeTreeMap(int32_t w = 200, int32_t h = 100) {
  return Holder<TreeMapChartImpl>(
      static_cast<TreeMapChartImpl*>(createTreeMapChart(w, h, 0xFFFFFF, -1, 0)));
}

void give(TreeMapNode* node, std::vector<double> values, std::vector<const char*> labels = {}) {
  node->setData(DoubleArray(static_cast<int32_t>(values.size()), values.data()),
                StringArray(static_cast<int32_t>(labels.size()), labels.data()), IntArray());
}

size_t count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

TEST(TreeMap, SetDataMakesAsManyChildrenAsTheLongestArray) {
  auto tm = makeTreeMap();
  const double values[3] = {1, -2, 3};
  const char* labels[5] = {"a", "b", nullptr, "d", "e"};
  const int32_t colors[1] = {0x123456};
  TreeMapNode* root = tm->getRootNode();
  root->setData(DoubleArray(3, values), StringArray(5, labels), IntArray(1, colors));
  ASSERT_EQ(root->getNodeCount(), 5);
  EXPECT_EQ(root->getNode(5), nullptr);
  EXPECT_EQ(root->getNode(-1), nullptr);
  EXPECT_EQ(root->getNode(1)->getValue(), 2);  // a negative value reports its magnitude
  EXPECT_STREQ(root->getNode(2)->getLabel(), "");
  EXPECT_EQ(root->getNode(4)->getValue(), 0);   // no value and no children
  EXPECT_EQ(static_cast<TreeMapNodeImpl*>(root->getNode(0))->fillColor(), 0x123456);
  EXPECT_EQ(static_cast<TreeMapNodeImpl*>(root->getNode(1))->fillColor(), -1);
  give(root->getNode(4), {4, 5});
  EXPECT_EQ(root->getNode(4)->getValue(), 9);
  EXPECT_EQ(root->getValue(), 15);
  give(root->getNode(4), {1});  // the cached sums above follow
  EXPECT_EQ(root->getValue(), 7);
}

// One child without a value of its own (its value is the sum of its
// children).
TreeMapNode* giveOneOpenChild(TreeMapNode* node) {
  const int32_t ownColor = -1;
  node->setData(DoubleArray(), StringArray(), IntArray(1, &ownColor));
  return node->getNode(0);
}

// The sums cached along a path follow a change below them, whichever sums
// were cached before: none, all (after a drawing, whose layout also drops
// and reads again the sums of the laid-out levels), or only part of the
// path.
TEST(TreeMap, CachedSumsFollowTheDataBelowThem) {
  enum class Before { Nothing, Drawn, MiddleOnly, DrawnThenMiddle };
  for (Before before : {Before::Nothing, Before::Drawn, Before::MiddleOnly, Before::DrawnThenMiddle}) {
    auto tm = makeTreeMap();
    TreeMapNode* root = tm->getRootNode();
    TreeMapNode* a = giveOneOpenChild(root);
    TreeMapNode* b = giveOneOpenChild(a);
    TreeMapNode* c = giveOneOpenChild(b);
    give(c, {1, 2});
    if (before == Before::Drawn || before == Before::DrawnThenMiddle) tm->makeChart3();
    if (before == Before::MiddleOnly || before == Before::DrawnThenMiddle) {
      EXPECT_EQ(b->getValue(), 3);
    }
    give(c, {5});
    EXPECT_EQ(root->getValue(), 5) << static_cast<int>(before);
    EXPECT_EQ(a->getValue(), 5) << static_cast<int>(before);
    give(c->getNode(0), {6, 1});  // below a node with a value of its own
    EXPECT_EQ(root->getValue(), 5) << static_cast<int>(before);
    give(b, {2, 2});
    EXPECT_EQ(root->getValue(), 4) << static_cast<int>(before);
  }
}

// A chain 200,000 levels deep, built a level at a time (each setData once
// cleared every sum above it, which made the building quadratic in the
// depth), summed, laid out and painted, changed at the bottom and destroyed,
// with no walk that recurses a level at a time.
TEST(TreeMap, ChainTwoHundredThousandDeep) {
  constexpr int32_t kDepth = 200000;
  test::endsWithin("a 200,000-deep tree map", [] {
    auto tm = makeTreeMap(40, 30);
    TreeMapNode* root = tm->getRootNode();
    TreeMapNode* node = root;
    TreeMapNode* middle = nullptr;
    for (int32_t d = 0; d < kDepth; ++d) {
      node = giveOneOpenChild(node);
      if (d == kDepth / 2) middle = node;
    }
    give(node, {3, 4});
    EXPECT_EQ(root->getValue(), 7);
    tm->getLevelPrototype(1)->setColors(0x00FF00, 0xFF000000, 0);
    EXPECT_EQ(test::rgbAt(tm.get(), 20, 15), 0x00FF00u);
    // The image map goes down to the deepest laid-out level only: one area.
    EXPECT_EQ(count(tm->getHTMLImageMap("x.html", "", "", 0, 0), "<area"), 1u);
    give(node, {10});
    EXPECT_EQ(root->getValue(), 10);
    EXPECT_EQ(middle->getValue(), 10);
    tm.reset();
    return 0;
  }, std::chrono::seconds(30));
}

TEST(TreeMap, LevelPrototypesAreHeldToTheTwentyDepths) {
  auto tm = makeTreeMap();
  EXPECT_EQ(tm->getLevelPrototype(-5), tm->getLevelPrototype(0));
  EXPECT_EQ(tm->getLevelPrototype(1000), tm->getLevelPrototype(19));
  EXPECT_NE(tm->getLevelPrototype(3), tm->getLevelPrototype(4));
}

TEST(TreeMap, TopLevelRectanglesTakeThePaletteDataColoursInOrder) {
  auto tm = makeTreeMap(200, 100);
  give(tm->getRootNode(), {2, 1});
  give(tm->getRootNode()->getNode(0), {1, 1});
  const auto palette = [](int i) { return static_cast<uint32_t>(BaseChartImpl::kDefaultPalette[i]) & 0xFFFFFFu; };
  EXPECT_EQ(test::rgbAt(tm.get(), 50, 25), palette(8));
  EXPECT_EQ(test::rgbAt(tm.get(), 170, 50), palette(9));
  // The depth-2 rectangles are unfilled: the parent's colour shows, and the
  // line between them is the palette's line colour.
  EXPECT_EQ(test::rgbAt(tm.get(), 50, 75), palette(8));
  TreeMapNode* first = tm->getRootNode()->getNode(0);
  EXPECT_EQ(test::rgbAt(tm.get(), 20, first->getNode(1)->getBottomY()), palette(1));
  EXPECT_EQ(tm->getAttribute(0x204), 1);
  EXPECT_EQ(tm->getAttribute(0x206), 198);
  EXPECT_EQ(tm->getAttribute(0x202), 98);
}

TEST(TreeMap, ANodeWorthNothingPaintsNothingBelowIt) {
  auto tm = makeTreeMap(200, 100);
  give(tm->getRootNode(), {0, 0});
  tm->getLevelPrototype(1)->setColors(0xFF0000, 0xFF0000, 0);
  tm->makeChart3();
  EXPECT_EQ(count(test::kvgOf(tm.get()), "RoundedRect("), 0u);
}

TEST(TreeMap, LabelsAreCutAtTheirRectangleAndReachUpTheTree) {
  auto tm = makeTreeMap(300, 200);
  give(tm->getRootNode(), {1}, {"top"});
  give(tm->getRootNode()->getNode(0), {1, 1}, {"left", "right"});
  tm->getLevelPrototype(2)->setLabelFormat("{parent.label}/{label}|{parent.parent.parent.label}",
                                           "", 8, 0x000000, 5);
  tm->makeChart3();
  const std::string kvg = test::kvgOf(tm.get());
  // The label past the root stays as written (and wraps at the node's width).
  EXPECT_NE(kvg.find("top/left|{parent.parent.parent."), std::string::npos) << kvg;
  EXPECT_NE(kvg.find("top/right|"), std::string::npos);
  // Each label is drawn inside a clip rectangle of its node, and the clip
  // goes back afterwards.
  TreeMapNode* left = tm->getRootNode()->getNode(0)->getNode(0);
  std::ostringstream clip;
  clip << "SetClipRect(" << left->getLeftX() << ", " << left->getTopY() << ", " << left->getRightX()
       << ", " << left->getBottomY() << ")";
  const size_t at = kvg.find(clip.str());
  ASSERT_NE(at, std::string::npos) << kvg;
  EXPECT_LT(at, kvg.find("top/left"));
  EXPECT_NE(kvg.find("SetClipRect(0, 0, 299, 199)", at), std::string::npos);
  // The template is kept for the next node.
  EXPECT_STREQ(static_cast<TreeMapNodeImpl*>(tm->getLevelPrototype(2))->labelPrototype()->getText(),
               "{parent.label}/{label}|{parent.parent.parent.label}");
}

TEST(TreeMap, ImageMapAreasArePerLeafOrPerNodeOfTheMapLevel) {
  auto tm = makeTreeMap(300, 200);
  give(tm->getRootNode(), {1, 2}, {"a", "b"});
  give(tm->getRootNode()->getNode(0), {1, 1, 1});
  tm->makeChart3();
  const std::string leaves = tm->getHTMLImageMap("x.html", "", "", 0, 0);
  EXPECT_EQ(count(leaves, "<area"), 4u) << leaves;
  EXPECT_NE(leaves.find("index=1"), std::string::npos);
  EXPECT_NE(leaves.find("label=b"), std::string::npos);
  tm->setMapLevel(1);
  const std::string top = tm->getHTMLImageMap("x.html", "{default}&p={parent.label}", "", 0, 0);
  EXPECT_EQ(count(top, "<area"), 2u) << top;
  EXPECT_NE(top.find("value=2"), std::string::npos) << top;
}

TEST(TreeMap, ExtraFieldsComeFromTheParent) {
  auto tm = makeTreeMap(300, 200);
  give(tm->getRootNode(), {1, 2}, {"a", "b"});
  const char* notes[2] = {"first", "second"};
  tm->getRootNode()->addExtraField(StringArray(2, notes));
  tm->makeChart3();
  const std::string map = tm->getHTMLImageMap("", "", "title='{field0}'", 0, 0);
  EXPECT_NE(map.find("title=\"second\""), std::string::npos) << map;
}

}  // namespace
}  // namespace zd
