/*
 * Checks how much a title's automatic margins, and through them its size, grow when it belongs to
 * a chart with a thick frame. The first two tests call resolveMargin on boxes built with a null
 * draw area; the third takes titles from addTitle2 and compares them with twins built by hand.
 * Expected values are differences from a box without a chart, so the plain automatic margin itself
 * is not pinned down.
 */
#include "chart/title_text_box.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "test_chart.h"

namespace zd {
namespace {

// These numbers are passed as the side and also index MarginRow::gain, so they must keep the order
// in which the gains are listed.
constexpr int32_t kTop = 0, kRight = 1, kBottom = 2, kLeft = 3;

struct MarginRow {
  int32_t alignment;
  // What each side (top, right, bottom, left) gains over the plain
  // automatic margin with a frame of width f.
  int32_t gain[4];
};

// With f = 12, alignment 8 gives {12, 12, 1, 12}: its bottom gains a fixed 1, not the frame width.
// The values 0, 10 and -3 gain nothing, like the centred 5.
std::vector<MarginRow> rowsFor(int32_t f) {
  return {
      {1, {0, f, f, f}}, {2, {0, f, f, f}}, {3, {0, f, f, f}},  {7, {f, f, 1, f}},
      {8, {f, f, 1, f}}, {9, {f, f, 1, f}}, {4, {f, 0, f, f}},  {6, {f, f, f, 0}},
      {5, {0, 0, 0, 0}}, {0, {0, 0, 0, 0}}, {10, {0, 0, 0, 0}}, {-3, {0, 0, 0, 0}},
  };
}

TEST(TitleTextBoxTest, AutomaticMarginsGrowByTheFrameAwayFromTheBody) {
  // Two widths tell a gain that follows the frame from one that is constant.
  for (int32_t frame : {5, 12}) {
    test::TestChart chart(200, 100);
    chart.setThickFrame(frame, 0x888888, -1, -1);
    ASSERT_EQ(chart.getFrameWidth(), frame);
    for (const MarginRow& row : rowsFor(frame)) {
      TitleTextBox title(nullptr, row.alignment);
      TitleTextBox plain(nullptr, row.alignment);
      title.setOwnerChart(&chart);
      for (int32_t side : {kTop, kRight, kBottom, kLeft}) {
        SCOPED_TRACE("frame " + std::to_string(frame) + " alignment " +
                     std::to_string(row.alignment) + " side " + std::to_string(side));
        // -1 asks for the automatic margin. At frame 5 and alignment 4, the left must be 5 more
        // than plain and the right equal to it.
        EXPECT_EQ(title.resolveMargin(-1, side), plain.resolveMargin(-1, side) + row.gain[side]);
        // A margin that was given is used as it is.
        EXPECT_EQ(title.resolveMargin(3, side), 3);
        // 0 counts as a given margin, so no frame width is added.
        EXPECT_EQ(title.resolveMargin(0, side), 0);
      }
      EXPECT_EQ(title.titleAlignment(), row.alignment);
    }
  }
}

TEST(TitleTextBoxTest, NoOwnerOrNoFrameLeavesTheMarginsAlone) {
  test::TestChart chart(200, 100);
  for (int32_t alignment : {2, 4, 6, 8}) {
    TitleTextBox alone(nullptr, alignment);
    TitleTextBox framed(nullptr, alignment);
    framed.setOwnerChart(&chart);  // the chart has no thick frame
    for (int32_t side : {kTop, kRight, kBottom, kLeft}) {
      SCOPED_TRACE(std::to_string(alignment) + " side " + std::to_string(side));
      // The qualified call runs the base class version, which serves as the reference.
      EXPECT_EQ(alone.resolveMargin(-1, side), alone.TextBox::resolveMargin(-1, side));
      EXPECT_EQ(framed.resolveMargin(-1, side), alone.TextBox::resolveMargin(-1, side));
    }
  }
}

TEST(TitleTextBoxTest, ChartTitlesTakeTheFrameIntoTheirSize) {
  test::TestChart chart(300, 200);
  chart.setThickFrame(5, 0x888888, -1, -1);
  // The cast yields null for any other type, so the assertions below also check which class
  // addTitle2 creates.
  auto* bottom = dynamic_cast<TitleTextBox*>(
      chart.addTitle2(2, "Bottom", "", 10, 0x000000, 0xFFFFFF, 0x000000));
  auto* centre = dynamic_cast<TitleTextBox*>(
      chart.addTitle2(5, "Centre", "", 10, 0x000000, 0xFFFFFF, 0x000000));
  ASSERT_NE(bottom, nullptr);
  ASSERT_NE(centre, nullptr);
  ASSERT_NE(bottom->drawArea(), nullptr);

  // Twins made the same way but without the chart.
  TitleTextBox bottomTwin(bottom->drawArea(), 2);
  TitleTextBox centreTwin(centre->drawArea(), 5);
  for (TitleTextBox* twin : {&bottomTwin, &centreTwin}) {
    // Font and text must match the titles, or the sizes would differ for reasons other than the
    // frame.
    twin->setFontSize(10, 0);
    twin->setFontStyle("bold", 0);
  }
  bottomTwin.setText("Bottom");
  centreTwin.setText("Centre");

  // Only bottom and sides grow by the frame width.
  EXPECT_EQ(bottom->getHeight(), bottomTwin.getHeight() + 5);
  EXPECT_EQ(bottom->resolveMargin(bottom->getMarginTop(), kTop),
            bottomTwin.resolveMargin(bottomTwin.getMarginTop(), kTop));
  EXPECT_EQ(bottom->resolveMargin(bottom->getMarginLeft(), kLeft),
            bottomTwin.resolveMargin(bottomTwin.getMarginLeft(), kLeft) + 5);
  EXPECT_EQ(bottom->resolveMargin(bottom->getMarginRight(), kRight),
            bottomTwin.resolveMargin(bottomTwin.getMarginRight(), kRight) + 5);

  // The centred title is never told its chart.
  EXPECT_EQ(centre->ownerChart(), nullptr);
  EXPECT_EQ(centre->getWidth(), centreTwin.getWidth());
  EXPECT_EQ(centre->getHeight(), centreTwin.getHeight());
}

}  // namespace
}  // namespace zd
