/*
 * Checks how a box stores corner radii, copies them with its owner from another box and turns them
 * into a drawn frame, and in which order a chart paints the objects added to it. Frames are
 * checked by comparison: the tested code draws on one surface, the expected boxWithEffect call
 * goes straight to a second, and both scripts must be equal. The paint order is checked with
 * probes that write to a shared log while the chart renders.
 */
#include "chart/draw_obj.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "chart/test_chart.h"
#include "chart/text_box_impl.h"
#include "core/effect_codes.h"
#include "draw/draw_area.h"
#include "support/test_surface.h"

namespace {

using Radii = std::array<int32_t, 4>;

// Charts and surfaces share this size, so the last pixel column is kW - 1 = 199 and the last row
// kH - 1 = 99.
constexpr int32_t kW = 200, kH = 100;
constexpr int32_t kFill = 0x3050C0;
constexpr int32_t kEdge = 0xC02020;

// The fixed size lets two surfaces in a test differ only by what was drawn on them.
struct Surface : zd::test::Surface {
  Surface() : zd::test::Surface(kW, kH) {}
};

// The least a box must be: the frame state of the base part.
class PlainBox : public zd::Box {
 public:
  void setPos(int32_t, int32_t) override {}
  void setSize(int32_t, int32_t) override {}
  void setBackground(int32_t, int32_t, int32_t) override {}
  int32_t getLeftX() override { return 0; }
  int32_t getTopY() override { return 0; }
  int32_t getWidth() override { return 0; }
  int32_t getHeight() override { return 0; }
  const char* getImageCoor(int32_t, int32_t) override { return ""; }
  void paint(zd::DrawArea*) override {}

  // Gathers the four stored values for one comparison. They are the values as set, not yet
  // resolved against a chart, so -1 can still appear here.
  [[nodiscard]] Radii radii() const {
    return {cornerRadius(0), cornerRadius(1), cornerRadius(2), cornerRadius(3)};
  }
};

// Exactly -1 means "same as the first corner"; other negative values are stored as given. So {-3,
// -1, 4, -2} becomes {-3, -3, 4, -2}. When the first is itself -1 there is nothing to copy, and
// the -1 entries stay.
TEST(DrawObjTest, RoundedCornersTakeTheFirstForEachMinusOne) {
  const struct {
    Radii given, stored;
  } cases[] = {
      {{10, -1, -1, -1}, {10, 10, 10, 10}},
      {{10, 0, -1, 5}, {10, 0, 10, 5}},
      {{-3, -1, 4, -2}, {-3, -3, 4, -2}},
      {{-1, 7, -1, 8}, {-1, 7, -1, 8}},
      {{0, -1, -1, -1}, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    PlainBox box;
    box.setRoundedCorners(c.given[0], c.given[1], c.given[2], c.given[3]);
    EXPECT_EQ(box.radii(), c.stored) << c.given[0] << " " << c.given[1] << " " << c.given[2];
  }
}

TEST(DrawObjTest, CopyFrameTakesOwnerAndRadii) {
  zd::test::TestChart chart(kW, kH);
  PlainBox source, target;
  // A new box has no owner and -1 in each corner, which is the state the blank source brings back
  // below.
  EXPECT_EQ(target.radii(), (Radii{-1, -1, -1, -1}));
  EXPECT_EQ(target.ownerChart(), nullptr);
  source.setOwnerChart(&chart);
  source.setRoundedCorners(4, 5, 6, 7);
  target.copyFrame(source);
  EXPECT_EQ(target.ownerChart(), &chart);
  EXPECT_EQ(target.radii(), (Radii{4, 5, 6, 7}));
  // Copying replaces the frame state and does not merge it: unset values from a blank source must
  // clear the owner and radii taken before.
  PlainBox blank;
  target.copyFrame(blank);
  EXPECT_EQ(target.ownerChart(), nullptr);
  EXPECT_EQ(target.radii(), (Radii{-1, -1, -1, -1}));
}

// The chart's frame radii: top-left 11, top-right 12, bottom-right 13,
// bottom-left 14.
TEST(DrawObjTest, BoxesAtImageEdgesFollowTheChartFrame) {
  zd::test::TestChart chart(kW, kH);
  chart.setRoundedFrame(0xFFFFFF, 11, 12, 13, 14);
  // Negative radii leave the choice to paintBoxFrame. A corner takes the chart's radius when the
  // box covers a whole image side ending in that corner. The top strip spans x 0 to 199 at y 0, so
  // it gets 11 and 12; a box ending at x 198 gets none, and neither does one that just sits in a
  // corner. Radii of 0 or more are kept, so 0 forces a square corner.
  const Radii automatic = {-1, -1, -1, -1};
  const struct {
    const char* what;
    bool owned;
    int32_t x1, y1, x2, y2;
    Radii given, drawn;
  } cases[] = {
      {"whole image", true, 0, 0, kW - 1, kH - 1, automatic, {11, 12, 13, 14}},
      {"whole image, no owner", false, 0, 0, kW - 1, kH - 1, automatic, {0, 0, 0, 0}},
      {"top strip", true, 0, 0, kW - 1, 20, automatic, {11, 12, 0, 0}},
      {"left strip", true, 0, 0, 50, kH - 1, automatic, {11, 0, 0, 14}},
      {"right strip", true, 150, 0, kW - 1, kH - 1, automatic, {0, 12, 13, 0}},
      {"bottom strip", true, 0, 80, kW - 1, kH - 1, automatic, {0, 0, 13, 14}},
      {"top-left corner only", true, 0, 0, 50, 50, automatic, {0, 0, 0, 0}},
      {"inside", true, 5, 5, 50, 50, automatic, {0, 0, 0, 0}},
      {"one pixel short of the right", true, 0, 0, kW - 2, 20, automatic, {0, 0, 0, 0}},
      {"given radii stay", true, 0, 0, kW - 1, kH - 1, {0, 3, -1, -7}, {0, 3, 13, 14}},
      {"own radii inside", true, 5, 5, 50, 50, {2, -1, 3, -4}, {2, 0, 3, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Surface s, ref;
    zd::paintBoxFrame(s.get(), c.owned ? &chart : nullptr, c.x1, c.y1, c.x2, c.y2, c.given[0],
                      c.given[1], c.given[2], c.given[3], kEdge, kFill, zd::flatBorder(2));
    // The reference gets the resolved radii, so the scripts match only if each corner was decided
    // as the table says.
    ref->boxWithEffect(c.x1, c.y1, c.x2, c.y2, c.drawn[0], c.drawn[1], c.drawn[2], c.drawn[3], kEdge,
                       kFill, zd::flatBorder(2));
    EXPECT_EQ(s.script(), ref.script());
  }
  // Without a draw area the call just has to return; there is nothing to compare.
  zd::paintBoxFrame(nullptr, &chart, 0, 0, 1, 1, -1, -1, -1, -1, kEdge, kFill, 0);
}

// The box covers the whole image and asks for automatic radii, but no rounded frame was set on the
// chart, so each corner comes out as 0.
TEST(DrawObjTest, ASquareChartFrameLeavesBoxesSquare) {
  zd::test::TestChart chart(kW, kH);
  Surface s, ref;
  zd::paintBoxFrame(s.get(), &chart, 0, 0, kW - 1, kH - 1, -1, -1, -1, -1, kEdge, kFill, 0);
  ref->boxWithEffect(0, 0, kW - 1, kH - 1, 0, 0, 0, 0, kEdge, kFill, 0);
  EXPECT_EQ(s.script(), ref.script());
}

TEST(DrawObjTest, TextBoxFrameGoesThroughTheOwnerChart) {
  zd::test::TestChart chart(kW, kH);
  // The three -1 entries follow the first, so the frame has radius 9 all round. The box covers
  // only the top strip and therefore shows it in its two upper corners.
  chart.setRoundedFrame(0xFFFFFF, 9, -1, -1, -1);
  const struct {
    bool owned;
    Radii drawn;
  } cases[] = {{true, {9, 9, 0, 0}}, {false, {0, 0, 0, 0}}};
  for (const auto& c : cases) {
    Surface s, ref;
    zd::TextBoxImpl box;
    if (c.owned) box.setOwnerChart(&chart);
    box.setPos(0, 0);
    // A height of 30 from y 0 ends at row 29, the inclusive coordinate the reference call uses.
    box.setSize(kW, 30);
    // With -1 as the second colour the edge is drawn in the fill colour, hence kFill twice in the
    // reference.
    box.setBackground(kFill, -1, 0);
    box.paint(s.get());
    ref->boxWithEffect(0, 0, kW - 1, 29, c.drawn[0], c.drawn[1], c.drawn[2], c.drawn[3], kFill, kFill,
                       0);
    EXPECT_EQ(s.script(), ref.script()) << c.owned;
  }
}

// Notes the order in which the chart paints its draw objects and whether the
// body was drawn yet.
class PaintProbe : public zd::DrawObj {
 public:
  // The log and the chart are borrowed and must still exist when the chart paints.
  PaintProbe(int id, std::vector<std::string>* log, const zd::test::TestChart* chart)
      : id_(id), log_(log), chart_(chart) {}
  void paint(zd::DrawArea*) override {
    log_->push_back(std::to_string(id_) + (chart_->drawCalls > 0 ? " after body" : " before body"));
  }

 private:
  int id_;
  std::vector<std::string>* log_;
  const zd::test::TestChart* chart_;
};

TEST(DrawObjTest, ChartPaintsByZOrderThenInAddedOrder) {
  zd::test::TestChart chart(kW, kH);
  std::vector<std::string> log;
  // Objects below 65535 come before the body, those from 65535 up after it. Equal values keep the
  // order of adding: 1 before 4, and 0 before 2. The order is set after adding, so it must still
  // count then.
  const int32_t zOrders[] = {65535, 10, 65535, -5, 10, 70000};
  for (int i = 0; i < 6; ++i)
    chart.addDrawObj(new PaintProbe(i, &log, &chart))->setZOrder(zOrders[i]);
  // Rendering is what makes the probes fill the log, so it has to succeed before the log is
  // compared.
  ASSERT_NE(chart.makeChart3(), nullptr);
  const std::vector<std::string> expected = {"3 before body", "1 before body", "4 before body",
                                             "0 after body",  "2 after body",  "5 after body"};
  EXPECT_EQ(log, expected);
}

}  // namespace
