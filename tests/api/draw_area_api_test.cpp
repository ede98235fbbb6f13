// The drawing surface through the shared library as a caller sees it: the
// CDrawArea_ functions draw, and the KVG script shows what they recorded.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "zudori/zudori.h"

namespace {

// A surface of the caller's, destroyed at the end of the test.
class Surface {
 public:
  // Every instance makes its own area, so no drawing or setting carries over from one test to the
  // next.
  Surface() : area_(CDrawArea_create()) {}
  ~Surface() { CDrawArea_destroy(area_); }
  // A copy would hold the same pointer, and the two destructors would destroy one area twice.
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  CDrawArea* get() const { return area_; }

  // The lines of the KVG script.
  std::vector<std::string> kvg() const {
    // Both outputs start at values that a successful call must replace, so a result that was never
    // written shows up in the checks below.
    const char* data = nullptr;
    int length = -1;
    const bool ok = CDrawArea_outKVG2(area_, &data, &length);
    EXPECT_TRUE(ok);
    // Success and a positive length must go together: true with no bytes, or false with some,
    // fails here.
    EXPECT_EQ(ok, length > 0);
    std::vector<std::string> lines;
    if (!ok) return lines;
    // The string is built from pointer and length, so the script needs no terminating zero byte.
    // It is also a copy, independent of the buffer the library handed out.
    std::istringstream in(std::string(data, static_cast<size_t>(length)));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

 private:
  CDrawArea* area_;
};

// Looks for a whole line, exactly equal, at any position. Tests use it where the place of a record
// in the script does not matter.
bool contains(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines)
    if (l == line) return true;
  return false;
}

TEST(DrawAreaApi, ANewSurfaceDrawsAndPrintsItsRecords) {
  Surface s;
  // Before setSize a new surface is already 1 pixel wide, not 0.
  EXPECT_EQ(CDrawArea_getWidth(s.get()), 1);
  CDrawArea_setSize(s.get(), 120, 80, 0xFFFFFF);
  EXPECT_EQ(CDrawArea_getWidth(s.get()), 120);
  EXPECT_EQ(CDrawArea_getHeight(s.get()), 80);
  CDrawArea_line(s.get(), 1, 2, 100, 70, 0xFF0000, 2);
  // The ends are given right to left and both lie outside the surface. The record must come out
  // ordered and cut to the columns 0 to 119, as a Line of width 1.
  CDrawArea_hline(s.get(), 130, -5, 10, 0x00FF00);
  const auto lines = s.kvg();
  // Stops the test before the indexing below could run past a short script.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "SetSize(120, 80, 0xffffff)");
  // The clip rectangle names its last pixel, not the one after it: 120 - 1 = 119 and 80 - 1 = 79.
  EXPECT_EQ(lines[1], "SetClipRect(0, 0, 119, 79)");
  EXPECT_EQ(lines[2], "Line(1, 2, 100, 70, 0xff0000, 2)");
  EXPECT_EQ(lines[3], "Line(0, 10, 119, 10, 0x00ff00, 1)");
}

TEST(DrawAreaApi, ArraysArriveWithTheirOwnCounts) {
  Surface s;
  CDrawArea_setSize(s.get(), 100, 100, 0xFFFFFF);
  // This call must leave no record, which is why the script below has just three lines: SetSize,
  // SetClipRect and one Shape.
  CDrawArea_polygon(s.get(), nullptr, 0, nullptr, 0, 0x1, 0x2);  // empty arrays
  const int x[] = {10, 50, 30, 99};
  const int y[] = {10, 10, 60};
  // The counts differ on purpose. Three points are drawn and the fourth x, 99, appears nowhere in
  // the record.
  CDrawArea_polygon2(s.get(), x, 4, y, 3, 0x000000, 0x00FF00);
  const auto lines = s.kvg();
  ASSERT_EQ(lines.size(), 3u);
  // The edges begin with the closing one, from the last point (30, 60) back to (10, 10), and then
  // follow the points in order.
  EXPECT_EQ(lines[2],
            "Shape(0x00ff00, false, false, Line, 30, 60, 10, 10, 0x000000, false, Line, 10, 10, 50, 10, "
            "0x000000, false, Line, 50, 10, 30, 60, 0x000000, false)");
}

TEST(DrawAreaApi, GradientFunctionsPassTheirArgumentsInTheOperationsOrder) {
  Surface s;
  CDrawArea_setSize(s.get(), 100, 100, 0xFFFFFF);
  // Positions and colours alternate: 0 is red and 256 is blue. The count passed with them is the 4
  // integers, not the 2 pairs.
  const int stops[] = {0, 0xFF0000, 256, 0x0000FF};
  const int linear = CDrawArea_linearGradientColor2(s.get(), 1, 2, 3, 4, stops, 4, true);
  const int radial = CDrawArea_radialGradientColor2(s.get(), 50, 60, 20, 10, stops, 4, true);
  const int angle = CDrawArea_angleGradientColor(s.get(), stops, 4, 10, 20, 30, 40, 50);
  // The three kinds of gradient share one numbering, which rises by one with each colour made. As
  // int these values are negative, hence the casts to unsigned.
  EXPECT_EQ(static_cast<unsigned>(linear), 0xFFFE0000u);
  EXPECT_EQ(static_cast<unsigned>(radial), 0xFFFE0001u);
  EXPECT_EQ(static_cast<unsigned>(angle), 0xFFFE0002u);
  const auto lines = s.kvg();
  // The script prints the whole list as colours, so the position 256 reads 0x000100.
  const std::string list = "[0x000000, 0xff0000, 0x000100, 0x0000ff]";
  EXPECT_TRUE(contains(lines, "LinearGradientColor(0xfffe0000, 1, 2, 3, 4, true, " + list + ")"));
  EXPECT_TRUE(contains(lines, "RadialGradientColor(0xfffe0001, 50, 60, 20, 10, true, " + list + ")"));
  // The fifth double once more as the sixth.
  EXPECT_TRUE(contains(lines, "AngleGradientColor(0xfffe0002, 10, 20, 30, 40, 50, 50, " + list + ")"));
}

TEST(DrawAreaApi, PaletteAndSpecialColoursResolveThroughTheTable) {
  Surface s;
  const int table[] = {0xFFFFFF, 0x000000, 0x000000, 0x808080, 0x808080};
  CDrawArea_setColorTable(s.get(), table, 5, 0);
  // Index 7 wraps to entry 2, which is black. Stopping at the last entry instead would give
  // 0x808080, so the two behaviours can be told apart.
  EXPECT_EQ(CDrawArea_getARGBColor(s.get(), static_cast<int>(0xFFFF0007u)), 0x000000);  // 7 mod 5
  EXPECT_EQ(CDrawArea_getARGBColor(s.get(), static_cast<int>(0xFFFF0003u)), 0x808080);
  // As unsigned, -1 is 0xFFFFFFFF. It and 0xFFFFFFFE below do not go through the five-entry table
  // but give fixed results.
  EXPECT_EQ(static_cast<unsigned>(CDrawArea_getARGBColor(s.get(), -1)), 0xFF000000u);
  EXPECT_EQ(CDrawArea_getARGBColor(s.get(), static_cast<int>(0xFFFFFFFEu)), 0xFFFE);
  // Each channel is halved by itself: 0x80 becomes 0x40. A brightness factor of 1.0 in the next
  // check leaves the colour as it was.
  EXPECT_EQ(CDrawArea_halfColor(s.get(), 0x808080), 0x404040);
  EXPECT_EQ(CDrawArea_adjustBrightness(s.get(), 0x808080, 1.0), 0x808080);
}

TEST(DrawAreaApi, KvgGoesToAFileAndAnUnopenableNameFails) {
  Surface s;
  CDrawArea_setSize(s.get(), 20, 10, 0x123456);
  CDrawArea_setOutputOptions(s.get(), "dpi=200");
  // The failure is reported by the return value alone, and the same surface must still write its
  // script to a good path afterwards.
  EXPECT_FALSE(CDrawArea_outKVG(s.get(), "/nonexistent-folder/x.kvg"));
  const std::string path = std::string(ZUDORI_TEST_OUTPUT) + "/draw_area_api_test.kvg";
  ASSERT_TRUE(CDrawArea_outKVG(s.get(), path.c_str()));
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // One byte less than the buffer is read. The beginning of the file is enough, since only its
  // first record is compared.
  char buffer[64] = {};
  const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
  std::fclose(f);
  // rfind with position 0 can match only at the very start, so this asks whether the file begins
  // with the record.
  EXPECT_EQ(std::string(buffer, n).rfind("SetSize(20, 10, 0x123456)", 0), 0u);
}

TEST(DrawAreaApi, TheDynamicLayerIsDroppedFromTheScript) {
  Surface s;
  CDrawArea_setSize(s.get(), 50, 50, 0xFFFFFF);
  CDrawArea_circle(s.get(), 25, 25, 10, 10, 0x1, 0x2);
  // The count is taken after the circle, so it covers what must survive. The line drawn between
  // the two layer calls has to vanish, bringing the count back to this value.
  const size_t before = s.kvg().size();
  CDrawArea_initDynamicLayer(s.get());
  CDrawArea_line(s.get(), 0, 0, 40, 40, 0xFF, 1);
  CDrawArea_removeDynamicLayer(s.get());
  EXPECT_EQ(s.kvg().size(), before);
}

}  // namespace
