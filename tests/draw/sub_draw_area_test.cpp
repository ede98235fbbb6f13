// Sub-areas: what they share with their parent and how they are merged back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

#include "draw/sub_draw_area.h"
#include "draw_area_records.h"

namespace zd {
namespace {

using test::Area;
using test::records;

// A sub-area released when the holder ends.
class Sub {
 public:
  // The downcast relies on createSubArea handing back a SubDrawArea. The new sub-area starts with
  // one reference, which this holder owns and gives back in its destructor. Since a sub-area adds
  // no reference to its parent, declare the Sub after its Area so that it is released first.
  Sub(Area& parent, int32_t w, int32_t h)
      : sub_(static_cast<SubDrawArea*>(parent->createSubArea(w, h))) {}
  ~Sub() { sub_->release(); }
  Sub(const Sub&) = delete;
  Sub& operator=(const Sub&) = delete;
  SubDrawArea* operator->() const { return sub_; }

 private:
  SubDrawArea* sub_;
};

// Colour ids with the top bit set do not fit a positive int32_t, so the bits are carried over as
// they are: 0xFFFF0001 becomes -65535.
int32_t c(uint32_t v) { return static_cast<int32_t>(v); }

TEST(SubDrawArea, StartsWithTheParentsSettingsAndOneReference) {
  Area parent(50, 40);
  parent->setSearchPath("/images;/more");
  Sub sub(parent, 7, 5);
  EXPECT_EQ(sub->parent(), &*parent);
  EXPECT_EQ(sub->getRefCount(), 1);
  EXPECT_EQ(sub->getWidth(), 7);
  EXPECT_EQ(sub->getHeight(), 5);
  EXPECT_STREQ(sub->getSearchPath(), "/images;/more");
  EXPECT_EQ(parent->getRefCount(), 1);  // the parent is not counted
}

TEST(SubDrawArea, DynamicIdsComeFromTheParent) {
  Area parent(50, 40);
  Sub sub(parent, 10, 10);
  // Read before the gradient is made, because making it advances the parent's counter. With a
  // counter of 0 the sub-area's gradient gets 0xFFFE0000 and the parent's next one 0xFFFE0001.
  const int32_t before = parent->dynamicColorCounter();
  const uint32_t fromSub = static_cast<uint32_t>(sub->linearGradientColor(0, 0, 9, 0, 0xFF0000, 0x0000FF, false));
  EXPECT_EQ(fromSub, 0xFFFE0000u | static_cast<uint32_t>(before));
  const uint32_t fromParent = static_cast<uint32_t>(parent->linearGradientColor(0, 0, 9, 0, 0xFF0000, 0x0000FF, false));
  EXPECT_EQ(fromParent, fromSub + 1);
  EXPECT_EQ(sub->dynamicColorCounter(), 0);  // its own counter is never used
  // The parent's ids are known to the sub-area, so its colour operations accept them.
  EXPECT_EQ(sub->adjustBrightness(c(fromParent), 1.0), parent->adjustBrightness(c(fromParent), 1.0));
}

TEST(SubDrawArea, ThePaletteIsTheParents) {
  Area parent(50, 40);
  Sub sub(parent, 10, 10);
  parent->setColor(1, 0x123456);
  EXPECT_EQ(sub->getARGBColor(c(0xFFFF0001u)), 0x123456);
  // Setting entry 1 on the sub-area changes nothing it reads: the lookup still yields the parent's
  // 0x123456.
  sub->setColor(1, 0x654321);
  EXPECT_EQ(sub->getARGBColor(c(0xFFFF0001u)), 0x123456);
}

TEST(SubDrawArea, OutputOptionsAreTheParents) {
  Area parent(50, 40);
  Sub sub(parent, 10, 10);
  parent->setOutputOptions("bitmap");
  EXPECT_NE(sub->getMetaDraw()->getOutputOption("bitmap"), nullptr);
  sub->setOutputOptions("compress");
  EXPECT_EQ(sub->getMetaDraw()->getOutputOption("compress"), nullptr);
}

TEST(SubDrawArea, ResourcesAndRegisteredImagesAreTheParents) {
  Area parent(50, 40);
  Area image(2, 2);
  static const char kBytes[] = "parent";
  parent->setResource("sub-test", ByteBlock(6, kBytes));
  parent->setResource2("sub-test-img", &*image);
  image->addRef();
  parent->registerImage(&*image);
  Sub sub(parent, 10, 10);
  // The sub-area's own entries are never read.
  static const char kOwn[] = "own";
  sub->setResource("sub-test", ByteBlock(3, kOwn));
  sub->setResource2("sub-test-img", nullptr);
  const ByteBlock bytes = sub->findByteResource("sub-test");
  EXPECT_EQ(std::string(bytes.data, static_cast<size_t>(bytes.len)), "parent");
  // The caller owns the returned bytes and must free them; the cast is needed because the block
  // holds a const pointer.
  std::free(const_cast<char*>(bytes.data));
  EXPECT_EQ(sub->findImageResource("sub-test-img"), &*image);
  EXPECT_EQ(sub->getRegisteredImage(0), &*image);
  EXPECT_EQ(sub->getRegisteredImage(1), nullptr);
  const ByteBlock png = sub->imageResourcePng("sub-test-img");
  // A PNG signature alone takes 8 bytes, so a greater length means that image data follows it.
  EXPECT_GT(png.len, 8);
  std::free(const_cast<char*>(png.data));
}

// The turned box keeps its top left corner at (100, 200), and the recorded point is where the
// sub-area's own origin lands. Turned by 90 degrees counter-clockwise, the 30 by 10 box stands 30
// high with its origin at the bottom left, hence (100, 230). Angles are brought into one turn: -90
// is recorded as 270 and 450 as 90.
TEST(SubDrawArea, MergeToParentPlacesTheTurnedBoxAtThePoint) {
  // W = 30, H = 10: (angle, expected x, expected y, recorded angle) for x = 100, y = 200.
  const struct {
    double angle, x, y, recorded;
  } cases[] = {
      {0, 100, 200, 0},
      {90, 100, 230, 90},
      {180, 130, 210, 180},
      {270, 110, 200, 270},
      {-90, 110, 200, 270},
      {450, 100, 230, 90},
  };
  for (const auto& k : cases) {
    Area parent(300, 300);
    Sub sub(parent, 30, 10);
    sub->line(0, 0, 29, 9, 0x000000, 1);
    // Marked just before the merge, so that the records read below are the merge's own: the
    // symbol's definition, then its placement.
    parent.mark();
    sub->mergeToParent(100, 200, k.angle);
    const auto rs = records(parent);
    ASSERT_EQ(rs.size(), 2u) << k.angle;
    EXPECT_EQ(rs[0].op, Op::DefineSymbol);
    ASSERT_EQ(rs[1].op, Op::MergeWithRotation);
    EXPECT_EQ(rs[1].dbl(1), k.x) << k.angle;
    EXPECT_EQ(rs[1].dbl(3), k.y) << k.angle;
    EXPECT_EQ(rs[1].dbl(5), k.recorded) << k.angle;
  }
}

TEST(SubDrawArea, MergeToParentIsNothingOnAPlainAreaOrForANonFiniteAngle) {
  Area plain(20, 20);
  plain.mark();
  plain->mergeToParent(1, 2, 0);
  EXPECT_TRUE(records(plain).empty());
  Sub sub(plain, 5, 5);
  // Marked again after the sub-area is made, so that only the refused merge could add a record.
  plain.mark();
  sub->mergeToParent(1, 2, std::numeric_limits<double>::quiet_NaN());
  EXPECT_TRUE(records(plain).empty());
}

// The inner scope releases the sub-area before a pixel is read, so the parent must draw from what
// it recorded itself. Pixel (8, 8) is (3, 3) in the sub-area, inside the filled square; (30, 30)
// lies beyond it and keeps the background.
TEST(SubDrawArea, MergedDrawingSurvivesTheSubAreasRelease) {
  Area parent(40, 40, 0xFFFFFF);
  {
    Sub sub(parent, 10, 10);
    sub->rect(0, 0, 9, 9, 0x0000FF, 0x0000FF, 0);
    sub->mergeToParent(5, 5, 0);
  }
  EXPECT_EQ(parent->getPixel(8, 8), 0x0000FF);
  EXPECT_EQ(parent->getPixel(30, 30), 0xFFFFFF);
}

}  // namespace
}  // namespace zd
