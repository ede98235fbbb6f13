/*
 * Exercises a chart that holds other charts at given positions, using small TestChart subclasses
 * that log calls or answer with fixed values. The tests build it with makeMulti, add members, and
 * check how a request is passed on to them and how positions are added to or taken from
 * coordinates. Members are not owned: they are declared before the multi-chart so that they are
 * destroyed after it. Queries that can come back to the same chart are protected by guards, and
 * some tests ask twice to show that a guard is cleared when its call ends.
 */
#include "chart/multi_chart_impl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chart/json_writer.h"
#include "support/png_reader.h"
#include "chart/test_chart.h"

namespace zd {
namespace {

using test::TestChart;

// Charts are ended through destroy(), so the smart pointer calls that in place of delete.
struct ChartDeleter {
  void operator()(BaseChart* chart) const { chart->destroy(); }
};
using MultiPtr = std::unique_ptr<MultiChart, ChartDeleter>;

constexpr int32_t kNone = static_cast<int32_t>(0xFF000000u);

MultiPtr makeMulti(int32_t width, int32_t height, int32_t bg = 0xFFFFFF) {
  return MultiPtr(createMultiChart(width, height, bg, kNone, 0));
}

// A member that records the hot-spot questions it is asked, in one log
// shared by all members, and answers with a fixed id.
struct HotSpotCall {
  // Used only to tell members apart. The stored this and the pointers the tests compare with it
  // both convert from HotSpotChart*, so the same object gives the same address.
  const void* chart;
  int32_t id;
  double x;
  double y;
};

class HotSpotChart : public TestChart {
 public:
  HotSpotChart(int32_t width, int32_t height, int32_t answer, std::vector<HotSpotCall>* log)
      : TestChart(width, height), answer_(answer), log_(log) {}

  int32_t resolveDynamicHotSpot(int32_t id, ImageMapHandler* handler, double x,
                                double y) override {
    (void)handler;
    log_->push_back({this, id, x, y});
    // Runs after the call is logged and before the answer is returned, so a test can question the
    // multi-chart again while its own resolution is still in progress.
    if (onHit) onHit();
    return answer_;
  }

  std::function<void()> onHit;

 private:
  int32_t answer_;
  std::vector<HotSpotCall>* log_;
};

// A member with a plot area of its own, answered through the body-edge
// attributes as a plotting chart does.
class EdgeChart : public TestChart {
 public:
  EdgeChart(int32_t left, int32_t top, int32_t right, int32_t bottom)
      : TestChart(300, 200), left_(left), top_(top), right_(right), bottom_(bottom) {}

  double getAttribute(int32_t code) override {
    // The 0x200 part selects the body edges and the low digit the side: 4 is left, 8 top, 6 right
    // and 2 bottom. The values are in the member's own coordinates; adding its position is left to
    // the multi-chart.
    switch (code) {
      case 0x200 | 4: return left_;
      case 0x200 | 8: return top_;
      case 0x200 | 6: return right_;
      case 0x200 | 2: return bottom_;
      default: return TestChart::getAttribute(code);
    }
  }

 private:
  int32_t left_, top_, right_, bottom_;
};

// A member that writes one member of its own into the chart model.
class ModelChart : public TestChart {
 public:
  explicit ModelChart(int32_t tag) : TestChart(100, 100), tag_(tag) {}
  // Writes just the member, not the object around it, so the braces in the expected texts come
  // from the caller.
  void writeJsChartModel(JsonWriter* writer) override { writer->addIntMember("tag", tag_); }

 private:
  int32_t tag_;
};

// A stand-in parent multi-chart that, asked for the offset of its member,
// asks the given multi-chart about one of that one's members again: a cycle
// that only the offset guard can end.
class LoopingParent : public MultiChart, public TestChart {
 public:
  LoopingParent(MultiChart* inner, BaseChart* innerMember)
      : inner_(inner), innerMember_(innerMember) {}
  void addChart(int32_t, int32_t, BaseChart*) override {}
  BaseChart* getChart(int32_t) override { return nullptr; }
  int32_t getChartCount() override { return 0; }
  void setMainChart(BaseChart*) override {}
  int32_t getAbsChartOffsetX(BaseChart*) override {
    // The 1000 here and the 2000 for y are far larger than the member position used in the test,
    // so the sum shows which level contributed and how often.
    return 1000 + inner_->getAbsChartOffsetX(innerMember_);
  }
  int32_t getAbsChartOffsetY(BaseChart*) override {
    return 2000 + inner_->getAbsChartOffsetY(innerMember_);
  }

 private:
  MultiChart* inner_;
  BaseChart* innerMember_;
};

uint32_t rgbAt(const test::PngImage& image, uint32_t x, uint32_t y) {
  // y is widened before the multiplication so that the index is not computed in 32 bits. The mask
  // drops the top byte, leaving only the colour to compare.
  return image.pixels[size_t{y} * image.width + x] & 0xFFFFFFu;
}

// Gives a default image when no PNG was produced. Callers therefore assert the width before they
// use rgbAt, which does not check its index.
test::PngImage renderPng(BaseChart* chart) {
  const ByteBlock png = chart->makeChart2(0);
  if (png.empty()) return {};
  return test::readPng(png.data, static_cast<size_t>(png.len));
}

TEST(MultiChart, FactoryStoresSizeAndStartsEmpty) {
  MultiPtr multi = makeMulti(600, 200);
  EXPECT_EQ(multi->getWidth(), 600);
  EXPECT_EQ(multi->getHeight(), 200);
  EXPECT_EQ(multi->getChartCount(), 0);
  // Index -1 asks for the main chart, which is not set yet, while 0 is already past the end of the
  // empty list.
  EXPECT_EQ(multi->getChart(-1), nullptr);
  EXPECT_EQ(multi->getChart(0), nullptr);
}

TEST(MultiChart, MembersAreLaidOutAndDrawnAtTheirPositions) {
  TestChart left(300, 200);
  TestChart right(300, 200);
  left.bodyColor = 0xFF0000;
  right.bodyColor = 0x0000FF;
  MultiPtr multi = makeMulti(600, 240, 0x00FF00);
  multi->addChart(0, 0, &left);
  multi->addChart(300, 0, &right);

  // Layout on its own reaches both members once and draws nothing; drawing waits for the render
  // below.
  multi->layout();
  for (TestChart* member : {&left, &right}) {
    EXPECT_EQ(member->legendEntryCalls, 1);
    EXPECT_EQ(member->layoutCalls, 1);
    EXPECT_EQ(member->drawCalls, 0);
  }

  const test::PngImage image = renderPng(multi.get());
  ASSERT_EQ(image.width, 600u);
  ASSERT_EQ(image.height, 240u);
  struct Probe {
    uint32_t x, y, rgb;
  };
  // The pixels on both sides of x = 300 show that the members meet without a gap or overlap. They
  // end at y = 199, so the two probes below that find the green background.
  const Probe probes[] = {
      {0, 0, 0xFF0000},   {299, 199, 0xFF0000}, {300, 0, 0x0000FF},
      {599, 199, 0x0000FF}, {10, 220, 0x00FF00},  {590, 239, 0x00FF00},
  };
  for (const Probe& p : probes)
    EXPECT_EQ(rgbAt(image, p.x, p.y), p.rgb) << "at " << p.x << "," << p.y;
  EXPECT_EQ(left.drawCalls, 1);
  EXPECT_EQ(right.drawCalls, 1);
}

TEST(MultiChart, MemberRenderedBeforeIsNotRenderedAgainAndLaterMembersCover) {
  TestChart under(300, 200);
  TestChart over(300, 200);
  under.bodyColor = 0xFF0000;
  over.bodyColor = 0x0000FF;
  (void)under.makeChart3();
  // The member now has a finished drawing. The count must still be 1 after the multi-chart is
  // rendered, which shows that the drawing was reused.
  ASSERT_EQ(under.drawCalls, 1);

  MultiPtr multi = makeMulti(450, 200);
  multi->addChart(0, 0, &under);
  multi->addChart(150, 0, &over);
  const test::PngImage image = renderPng(multi.get());
  ASSERT_EQ(image.width, 450u);
  EXPECT_EQ(under.drawCalls, 1);
  // under covers x 0 to 299 and over covers 150 to 449, so they share 150 to 299. Column 149 is
  // the last one that only under reaches; from 150 on the later member wins.
  EXPECT_EQ(rgbAt(image, 149, 100), 0xFF0000u);
  EXPECT_EQ(rgbAt(image, 150, 100), 0x0000FFu);
  EXPECT_EQ(rgbAt(image, 449, 100), 0x0000FFu);
}

TEST(MultiChart, ImageMapJoinsTheMembersShiftedByTheirPositions) {
  TestChart left(300, 200);
  TestChart right(300, 200);
  TestChart lower(300, 200);
  MultiPtr multi = makeMulti(600, 400);
  multi->addChart(0, 0, &left);
  multi->addChart(300, 0, &right);
  multi->addChart(300, 200, &lower);

  struct Case {
    int32_t dx, dy;
  };
  // The caller's offset is added to each member's position. For -20, 3 the expected text is
  // map@-20,3 then map@280,3 then map@280,203, in the order the members were added.
  for (const Case c : {Case{0, 0}, Case{5, 7}, Case{-20, 3}}) {
    std::string expected;
    for (const Case at : {Case{0, 0}, Case{300, 0}, Case{300, 200}})
      expected += "map@" + std::to_string(c.dx + at.dx) + "," + std::to_string(c.dy + at.dy);
    const char* text = multi->getHTMLImageMap("map", "", "", c.dx, c.dy);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text), expected);
    EXPECT_EQ(lower.lastImageMapOffsetX, c.dx + 300);
    EXPECT_EQ(lower.lastImageMapOffsetY, c.dy + 200);
  }

  MultiPtr empty = makeMulti(100, 100);
  const char* none = empty->getHTMLImageMap("map", "", "", 0, 0);
  ASSERT_NE(none, nullptr);
  EXPECT_STREQ(none, "");
}

TEST(MultiChart, HotSpotsGoToTheMemberUnderThePoint) {
  std::vector<HotSpotCall> log;
  HotSpotChart left(300, 200, 11, &log);
  HotSpotChart right(300, 200, 22, &log);
  MultiPtr multi = makeMulti(600, 200);
  multi->addChart(0, 0, &left);
  multi->addChart(300, 0, &right);

  struct Case {
    double x, y;
    const HotSpotChart* member;  // null: nobody is asked
    double localX, localY;
  };
  // A member reaches from its position to position + size - 1, both ends included. So 299 belongs
  // to left and 300 to right, while 299.5 lies between the two and hits nobody. The same rule
  // makes y = 200 a miss for charts 200 high.
  const Case cases[] = {
      {299, 50, &left, 299, 50},   {300, 50, &right, 0, 50},    {0, 0, &left, 0, 0},
      {599, 199, &right, 299, 199}, {600, 50, nullptr, 0, 0},   {299.5, 50, nullptr, 0, 0},
      {-1, 50, nullptr, 0, 0},      {100, 200, nullptr, 0, 0},  {100, -0.5, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    log.clear();
    const int32_t result = multi->resolveDynamicHotSpot(4, nullptr, c.x, c.y);
    if (!c.member) {
      EXPECT_EQ(result, -1) << c.x << "," << c.y;
      EXPECT_TRUE(log.empty()) << c.x << "," << c.y;
      continue;
    }
    ASSERT_EQ(log.size(), 1u) << c.x << "," << c.y;
    // The member receives the point relative to its own corner: 599 becomes 599 - 300 = 299 for
    // right. The id is passed through unchanged.
    EXPECT_EQ(log[0].chart, c.member);
    EXPECT_EQ(log[0].id, 4);
    EXPECT_EQ(log[0].x, c.localX);
    EXPECT_EQ(log[0].y, c.localY);
    EXPECT_EQ(result, c.member == &left ? 11 : 22);
  }
}

TEST(MultiChart, OverlappingMembersAreAskedLastAddedFirst) {
  std::vector<HotSpotCall> log;
  HotSpotChart first(300, 200, 11, &log);
  // An answer of -1 means that the member has nothing at this point, so the search goes on to the
  // one added before it.
  HotSpotChart silent(300, 200, -1, &log);
  HotSpotChart last(300, 200, 33, &log);
  MultiPtr multi = makeMulti(600, 200);
  multi->addChart(0, 0, &first);
  multi->addChart(50, 10, &silent);
  multi->addChart(100, 0, &last);

  // Only first and silent lie under x = 60: silent is asked first, says
  // nothing, and first answers.
  EXPECT_EQ(multi->resolveDynamicHotSpot(1, nullptr, 60, 20), 11);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].chart, &silent);
  // silent sits at 50, 10, so the point 60, 20 reaches it as 10, 10.
  EXPECT_EQ(log[0].x, 10);
  EXPECT_EQ(log[0].y, 10);
  EXPECT_EQ(log[1].chart, &first);

  log.clear();
  // This point lies inside all three members. last was added last and answers, so the other two
  // are not asked and the log holds a single call.
  EXPECT_EQ(multi->resolveDynamicHotSpot(1, nullptr, 150, 20), 33);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].chart, &last);
  EXPECT_EQ(log[0].x, 50);
}

TEST(MultiChart, ReenteredHotSpotResolutionEndsWithMinusOne) {
  std::vector<HotSpotCall> log;
  HotSpotChart member(300, 200, 7, &log);
  MultiPtr multi = makeMulti(300, 200);
  multi->addChart(0, 0, &member);
  std::vector<int32_t> inner;
  // Asks the same multi-chart from inside its own resolution. The guard must answer -1 without
  // reaching the member; otherwise the member would be hit again, call onHit again, and never
  // finish.
  member.onHit = [&] { inner.push_back(multi->resolveDynamicHotSpot(1, nullptr, 5, 5)); };

  // Twice: the guard must be cleared after the first call.
  EXPECT_EQ(multi->resolveDynamicHotSpot(1, nullptr, 5, 5), 7);
  EXPECT_EQ(multi->resolveDynamicHotSpot(1, nullptr, 5, 5), 7);
  EXPECT_EQ(inner, (std::vector<int32_t>{-1, -1}));
  // One entry for each outer call; the inner calls never reached the member.
  EXPECT_EQ(log.size(), 2u);
}

TEST(MultiChart, GetChartByIndex) {
  TestChart a(10, 10);
  TestChart b(10, 10);
  MultiPtr multi = makeMulti(100, 100);
  multi->addChart(0, 0, &a);
  // A null chart is not stored and takes no index, so b gets index 1 and the count is 2.
  multi->addChart(0, 0, nullptr);
  multi->addChart(5, 5, &b);
  ASSERT_EQ(multi->getChartCount(), 2);

  EXPECT_EQ(multi->getChart(-1), nullptr);
  multi->setMainChart(&b);
  struct Case {
    int32_t index;
    BaseChart* expected;
  };
  // Here -1 returns the main chart, which is also the member at index 1. Other values outside 0 to
  // 1 give null, down to the smallest integer.
  const Case cases[] = {{-1, &b}, {0, &a}, {1, &b}, {2, nullptr}, {-2, nullptr}, {INT32_MIN, nullptr}};
  for (const Case& c : cases) EXPECT_EQ(multi->getChart(c.index), c.expected) << c.index;

  multi->setMainChart(nullptr);
  EXPECT_EQ(multi->getChart(-1), nullptr);
}

TEST(MultiChart, AbsoluteOffsetsAddUpThroughNestedMultiCharts) {
  TestChart c(100, 100);
  TestChart stranger(100, 100);
  // Members outlive their multi-chart: b is made first so that it goes last.
  MultiPtr b = makeMulti(400, 300);
  MultiPtr a = makeMulti(800, 600);
  b->addChart(10, 20, &c);
  // Now c sits at 10, 20 in b and b at 50, 60 in a, so the absolute position of c is 50 + 10 = 60
  // and 60 + 20 = 80.
  a->addChart(50, 60, b.get());

  // Each row twice, so that a guard left set would show in the second.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(c.getAbsOffsetX(), 60);
    EXPECT_EQ(c.getAbsOffsetY(), 80);
    EXPECT_EQ(b->getAbsOffsetX(), 50);
    EXPECT_EQ(b->getAbsOffsetY(), 60);
    EXPECT_EQ(a->getAbsOffsetX(), 0);
    EXPECT_EQ(b->getAbsChartOffsetX(&c), 60);
    EXPECT_EQ(a->getAbsChartOffsetX(&c), 0);  // not a member of a
    EXPECT_EQ(a->getAbsChartOffsetY(&stranger), 0);
    EXPECT_EQ(a->getAbsChartOffsetX(a.get()), 0);
    // A chart is not its own member here, so the answer is 0 even though b itself sits at y = 60
    // in a.
    EXPECT_EQ(b->getAbsChartOffsetY(b.get()), 0);
    EXPECT_EQ(stranger.getAbsOffsetX(), 0);
  }
}

TEST(MultiChart, AChartAddedTwiceTakesItsFirstPosition) {
  TestChart c(100, 100);
  MultiPtr multi = makeMulti(400, 300);
  multi->addChart(30, 40, &c);
  multi->addChart(200, 100, &c);
  // Both entries are kept, but the offset lookup stops at the first match, so 30, 40 wins over
  // 200, 100.
  EXPECT_EQ(multi->getChartCount(), 2);
  EXPECT_EQ(c.getAbsOffsetX(), 30);
  EXPECT_EQ(c.getAbsOffsetY(), 40);
}

TEST(MultiChart, OffsetGuardEndsACycleAndIsClearedAfterwards) {
  TestChart member(100, 100);
  MultiPtr multi = makeMulti(400, 300);
  multi->addChart(10, 20, &member);
  LoopingParent parent(multi.get(), &member);
  // The parent is set directly because addChart of LoopingParent does nothing.
  multi->setParentChart(&parent);

  // member -> multi (10, 20) -> parent (+1000 / +2000) -> multi again: 0.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(member.getAbsOffsetX(), 1010);
    EXPECT_EQ(member.getAbsOffsetY(), 2020);
  }
  // parent is declared after multi and therefore destroyed first, so the link is removed while
  // both exist. Without it only the member's own position remains.
  multi->setParentChart(nullptr);
  EXPECT_EQ(member.getAbsOffsetX(), 10);
}

TEST(MultiChart, OffsetsNearTheIntegerLimitsSaturate) {
  TestChart c(10, 10);
  MultiPtr inner = makeMulti(100, 100);
  MultiPtr outer = makeMulti(100, 100);
  // Adding the two levels would overflow in both directions: INT32_MAX twice for x and INT32_MIN
  // twice for y. The sums must stop at the limits instead of wrapping round.
  inner->addChart(INT32_MAX, INT32_MIN, &c);
  outer->addChart(INT32_MAX, INT32_MIN, inner.get());
  EXPECT_EQ(c.getAbsOffsetX(), INT32_MAX);
  EXPECT_EQ(c.getAbsOffsetY(), INT32_MIN);
}

TEST(MultiChart, BodyEdgesFollowTheMainChart) {
  EdgeChart left(40, 30, 280, 170);
  EdgeChart right(40, 30, 280, 170);
  // Never added to multi, and with values unlike the others, so that an offset applied by mistake
  // would show.
  EdgeChart outsider(7, 8, 9, 10);
  MultiPtr multi = makeMulti(600, 220);
  multi->addChart(0, 0, &left);
  multi->addChart(300, 10, &right);
  MultiPtr lonely = makeMulti(600, 220);

  struct Case {
    MultiChart* chart;
    BaseChart* main;
    int32_t code;
    double expected;
  };
  // right sits at 300, 10, so its edges become 340, 40, 580 and 180. The union takes the smaller
  // left and top and the larger right and bottom: left min(40, 340) = 40, top min(30, 40) = 30,
  // right max(280, 580) = 580, bottom max(170, 180) = 180. A chart's own body is 0 to size - 1,
  // hence 599 and 219.
  const Case cases[] = {
      // No main chart: the chart's own body.
      {multi.get(), nullptr, 0x200 | 2, 219},
      {multi.get(), nullptr, 0x200 | 6, 599},
      {multi.get(), nullptr, 0x200 | 4, 0},
      {multi.get(), nullptr, 0x200 | 8, 0},
      // Itself, without members: the same.
      {lonely.get(), lonely.get(), 0x200 | 2, 219},
      {lonely.get(), lonely.get(), 0x200 | 6, 599},
      // Itself: the union of the members' plot areas.
      {multi.get(), multi.get(), 0x200 | 4, 40},
      {multi.get(), multi.get(), 0x200 | 6, 580},
      {multi.get(), multi.get(), 0x200 | 8, 30},
      {multi.get(), multi.get(), 0x200 | 2, 180},
      // A member: its plot area at its position.
      {multi.get(), &right, 0x200 | 4, 340},
      {multi.get(), &right, 0x200 | 6, 580},
      {multi.get(), &right, 0x200 | 8, 40},
      {multi.get(), &right, 0x200 | 2, 180},
      // Not a member: its own values.
      {multi.get(), &outsider, 0x200 | 4, 7},
      {multi.get(), &outsider, 0x200 | 2, 10},
      // Other classes.
      {multi.get(), multi.get(), 0x300 | 4, 0},
      {multi.get(), multi.get(), 4, 0},
  };
  for (const Case& c : cases) {
    // Set for every row, null included, because the main chart would otherwise carry over from the
    // row before.
    c.chart->setMainChart(c.main);
    EXPECT_EQ(c.chart->getAttribute(c.code), c.expected) << std::hex << c.code;
  }
}

TEST(MultiChart, CornerRadiiAreTheChartsOwn) {
  EdgeChart member(40, 30, 280, 170);
  MultiPtr multi = makeMulti(600, 220);
  multi->addChart(0, 0, &member);
  // A main chart is set to show that the radii, unlike the body edges, are not taken from it.
  multi->setMainChart(&member);
  multi->setRoundedFrame(0xFFFFFF, 5, 6, 7, 8);
  // The four radii belong to the digits 7, 9, 3 and 1, in the order setRoundedFrame takes them.
  EXPECT_EQ(multi->getAttribute(0x100 | 7), 5);
  EXPECT_EQ(multi->getAttribute(0x100 | 9), 6);
  EXPECT_EQ(multi->getAttribute(0x100 | 3), 7);
  EXPECT_EQ(multi->getAttribute(0x100 | 1), 8);
}

TEST(MultiChart, AMultiChartThatIsItsOwnMainMemberStillAnswers) {
  EdgeChart member(40, 30, 280, 170);
  MultiPtr multi = makeMulti(600, 220);
  multi->addChart(0, 0, &member);
  // As a member of itself, the chart asks itself again while it works out the union. That inner
  // question needs an answer that does not start another union, or the recursion would not end.
  multi->addChart(100, 0, multi.get());
  multi->setMainChart(multi.get());
  // The inner question about itself answers with its own body: 599 + 100.
  EXPECT_EQ(multi->getAttribute(0x200 | 6), 699);
  // Left edge: the member's 40 against its own 0 + 100.
  EXPECT_EQ(multi->getAttribute(0x200 | 4), 40);
}

TEST(MultiChart, ChartModelListsTheMembersAtTheirAbsoluteOffsets) {
  ModelChart first(1);
  ModelChart second(2);
  MultiPtr inner = makeMulti(400, 300);
  MultiPtr outer = makeMulti(800, 600);
  inner->addChart(10, 20, &first);
  inner->addChart(110, 20, &second);

  const char* alone = inner->getJsChartModel();
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(std::string(alone),
            "{\"charts\":[{\"x\":10,\"y\":20,\"c\":{\"tag\":1}},"
            "{\"x\":110,\"y\":20,\"c\":{\"tag\":2}}]}");

  // The positions in the model are absolute, so those of the inner members change once inner has a
  // parent: 10, 20 becomes 60, 80 and 110, 20 becomes 160, 80. Their own part under "c" stays the
  // same.
  outer->addChart(50, 60, inner.get());
  const char* nested = outer->getJsChartModel();
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(std::string(nested),
            "{\"charts\":[{\"x\":50,\"y\":60,\"c\":{\"charts\":["
            "{\"x\":60,\"y\":80,\"c\":{\"tag\":1}},{\"x\":160,\"y\":80,\"c\":{\"tag\":2}}]}}]}");

  MultiPtr empty = makeMulti(100, 100);
  const char* none = empty->getJsChartModel();
  ASSERT_NE(none, nullptr);
  EXPECT_STREQ(none, "{\"charts\":[]}");
}

TEST(MultiChart, DestroyLeavesMembersAliveWithoutParent) {
  TestChart left(300, 200);
  TestChart right(300, 200);
  TestChart moved(300, 200);
  right.bodyColor = 0x0000FF;
  MultiPtr keeper = makeMulti(600, 200);
  {
    MultiPtr multi = makeMulti(600, 200);
    multi->addChart(0, 0, &left);
    multi->addChart(300, 0, &right);
    multi->addChart(300, 0, &moved);
    // multi still lists moved, but the parent link now points to keeper. When multi is destroyed
    // it may clear only links that still lead to itself, or moved would lose its new parent.
    keeper->addChart(20, 30, &moved);  // moved now answers to keeper
    // Checked before the block ends, so that the 0 found afterwards is known to come from the
    // destruction of multi.
    ASSERT_EQ(right.getAbsOffsetX(), 300);
  }
  for (TestChart* member : {&left, &right}) {
    EXPECT_EQ(member->parentChart(), nullptr);
    EXPECT_EQ(member->getAbsOffsetX(), 0);
    EXPECT_EQ(member->getAbsOffsetY(), 0);
  }
  EXPECT_EQ(moved.parentChart(), keeper.get());
  EXPECT_EQ(moved.getAbsOffsetX(), 20);

  // The member still works on its own.
  const test::PngImage image = renderPng(&right);
  ASSERT_EQ(image.width, 300u);
  EXPECT_EQ(rgbAt(image, 150, 100), 0x0000FFu);
}

}  // namespace
}  // namespace zd
