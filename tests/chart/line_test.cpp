/*
 * Paints line objects on a recording surface and compares its script with that of a reference
 * surface that received the expected line call directly. A second test covers the z-order
 * comparison and null arguments.
 */
#include "chart/line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "draw/draw_area.h"
#include "support/test_surface.h"

namespace {

struct Surface : zd::test::Surface {
  Surface() : zd::test::Surface(200, 100) {}
};

// Lines come from createLine() and go back through destroyDrawObj(), so unique_ptr needs this
// deleter in place of plain delete.
struct LineDeleter {
  void operator()(zd::Line* l) const { zd::destroyDrawObj(l); }
};

TEST(LineTest, PaintsOneLineWithItsSettings) {
  const struct {
    int32_t x1, y1, x2, y2, color, width;
    bool set;
  } cases[] = {
      {0, 0, 0, 0, static_cast<int32_t>(0xFFFF0001u), 1, false},  // a new line
      {10, 20, 150, 80, 0xFF0000, 3, true},
      {190, 5, -30, 120, static_cast<int32_t>(0xFFFF0004u), 0, true},
      {5, 5, 5, 90, 0x40123456, -2, true},
  };
  for (const auto& c : cases) {
    std::unique_ptr<zd::Line, LineDeleter> line(zd::createLine());
    if (c.set) {
      line->setPos(c.x1, c.y1, c.x2, c.y2);
      line->setColor(c.color);
      line->setWidth(c.width);
    }
    Surface s, ref;
    line->paint(s.get());
    ref->line(c.x1, c.y1, c.x2, c.y2, c.color, c.width);
    EXPECT_EQ(s.script(), ref.script()) << c.x1 << "," << c.y1 << " " << c.width;
    // Painting again draws the line again: the chart decides what it paints once.
    line->paint(s.get());
    // The reference gets its second call too, because both surfaces still hold the first one in
    // their scripts.
    ref->line(c.x1, c.y1, c.x2, c.y2, c.color, c.width);
    EXPECT_EQ(s.script(), ref.script());
  }
}

TEST(LineTest, StartsAtTheDefaultZOrderAndIgnoresANullSurface) {
  std::unique_ptr<zd::Line, LineDeleter> a(zd::createLine()), b(zd::createLine());
  EXPECT_EQ(a->getZOrder(), 65535);
  a->setZOrder(-4);
  EXPECT_EQ(a->getZOrder(), -4);
  EXPECT_TRUE(a->zOrderLess(*b));
  EXPECT_FALSE(b->zOrderLess(*a));
  // With equal z-orders neither line sorts before the other, as a strict ordering requires.
  b->setZOrder(-4);
  EXPECT_FALSE(a->zOrderLess(*b));
  a->paint(nullptr);
  zd::destroyDrawObj(nullptr);
}

}  // namespace
