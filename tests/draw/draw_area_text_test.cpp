// The drawing surface's text helpers: where an aligned box is anchored, and
// the text anti-alias code the surface hands to the text engine.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "core/settings.h"
#include "draw/draw_area.h"
#include "draw/draw_area_impl.h"
#include "draw_area_records.h"

namespace zd {
namespace {

TEST(DrawAreaText, AlignmentOffsets) {
  struct Case {
    int32_t size, alignment, x, y;
  };
  const Case cases[] = {
      {101, 7, 0, 0},    {101, 8, 50, 0},  {101, 9, 100, 0},  // top row
      {101, 4, 0, 50},   {101, 5, 50, 50}, {101, 6, 100, 50},
      {101, 1, 0, 100},  {101, 2, 50, 100}, {101, 3, 100, 100},
      {101, 12, 0, 0},   {101, 0, 0, 0},   {101, -5, 0, 0},   // no such code
      {11, 2, 5, 10},    {11, 5, 5, 5},    {11, 8, 5, 0},
      {0, 3, -1, -1},    {-5, 5, -2, -2},  // halves round toward zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " at " << c.alignment);
    EXPECT_EQ(alignmentOffsetX(c.size, c.alignment), c.x);
    EXPECT_EQ(alignmentOffsetY(c.size, c.alignment), c.y);
  }
}

TEST(DrawAreaText, TextAntiAliasCodeOfTheSurfaceMode) {
  struct Case {
    int32_t mode, code;
  };
  const Case cases[] = {
      {0, 0},
      {1, 1},
      {3, 4},                 // plain cleartype is drawn as cleartype in grey
      {4, 4},
      {5, 5},
      {6, 2},                 // the setting-independent automatic mode
      {0x30003, 0x30004},     // hinting bits 16 to 19 kept
      {(180 << 6) | 5, 5},    // gamma bits are the canvas's business
      {0x00F00004, 4},        // auto-hinting and higher bits dropped
      {-1, 0xF003F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.mode);
    test::Area area;
    area->setAntiAliasText(c.mode);
    EXPECT_EQ(area->textAACode(), c.code);
    area->setAntiAlias(false, c.mode);
    EXPECT_EQ(area->textAACode(), c.code);
  }
}

TEST(DrawAreaText, ModeTwoTakesTheLibrarySetting) {
  const char* setting = "cleartype, nativehint, autohint";
  ASSERT_EQ(setenv("ZUDORI_TEXTAA", setting, 1), 0);
  // The setting is read once per process; a test that read it earlier in
  // this process leaves the variable unseen.
  const bool seen = parseTextAAOption() == parseTextAAText(setting);
  unsetenv("ZUDORI_TEXTAA");
  if (!seen) GTEST_SKIP() << "\"@TextAA\" was read before";
  test::Area area;
  EXPECT_EQ(area->textAACode(), 0x10004);  // a new surface's mode is 2
  area->setAntiAliasText(2);
  EXPECT_EQ(area->textAACode(), 0x10004);  // cleartype as 4, native hinting kept
  area->setAntiAliasText(6);
  EXPECT_EQ(area->textAACode(), 2);
}

}  // namespace
}  // namespace zd
