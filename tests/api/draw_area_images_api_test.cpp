// Image loading, merging and whole-area transforms through the shared
// library, as a caller uses them: a PNG written by the library is loaded back
// from a file, from a resource and from memory and shows the same pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/api_surface.h"
#include "zudori/zudori.h"

namespace {

using Surface = zd::test::ApiSurface;

// Returns a copy, because a later output to memory from the same surface reuses its buffer. A
// failed output gives an empty string, which the caller has to check for.
std::string pngBytes(CDrawArea* a) {
  const char* data = nullptr;
  int length = 0;
  if (!CDrawArea_outPNG2(a, &data, &length)) return {};
  return std::string(data, static_cast<size_t>(length));
}

// What the surface shows, pixel by pixel.
std::vector<int> pixelsOf(CDrawArea* a) {
  // The order is row by row from the top. Two surfaces of different width or height usually differ
  // in length here, but the tests compare the sizes separately as well.
  std::vector<int> out;
  for (int y = 0; y < CDrawArea_getHeight(a); ++y)
    for (int x = 0; x < CDrawArea_getWidth(a); ++x) out.push_back(CDrawArea_getPixel(a, x, y));
  return out;
}

// The shapes are made for a 20 by 12 surface. The line runs from the bottom-left corner (0, 11) to
// the top-right (19, 0), so a shifted or mirrored image would not compare equal.
void drawSomething(CDrawArea* a) {
  CDrawArea_rect(a, 2, 2, 12, 8, 0x000000, 0x3366CC, 0);
  CDrawArea_line(a, 0, 11, 19, 0, 0xCC2200, 2);
  CDrawArea_circle(a, 15, 8, 3, 3, 0x008800, 0x00CC00);
}

TEST(DrawAreaImagesApi, LoadsFromAFileAResourceAndMemory) {
  Surface source(20, 12);
  drawSomething(source.get());
  const std::string png = pngBytes(source.get());
  ASSERT_FALSE(png.empty());
  // Read from the source before anything is loaded, as the one reference for all three ways of
  // loading.
  const std::vector<int> expected = pixelsOf(source.get());
  const std::string file = std::string(ZUDORI_TEST_OUTPUT) + "/draw_area_images_api.png";
  ASSERT_TRUE(CDrawArea_outPNG(source.get(), file.c_str()));
  // The resource is registered under its bare name; the "@/" in front belongs only to the name
  // given to load.
  ZUdori_setResource("draw_area_images_api", png.data(), static_cast<int>(png.size()));

  // The targets start at 1 by 1, so finding 20 by 12 later proves that loading takes over the size
  // of the image.
  Surface fromFile(1, 1);
  EXPECT_TRUE(CDrawArea_loadPNG(fromFile.get(), file.c_str()));
  Surface fromResource(1, 1);
  EXPECT_TRUE(CDrawArea_load(fromResource.get(), "@/draw_area_images_api"));
  Surface fromMemory(1, 1);
  // PNG data contains zero bytes, so the length has to be passed along with the pointer.
  EXPECT_TRUE(CDrawArea_load2(fromMemory.get(), png.data(), static_cast<int>(png.size()), -1));
  for (CDrawArea* a : {fromFile.get(), fromResource.get(), fromMemory.get()}) {
    EXPECT_EQ(CDrawArea_getWidth(a), 20);
    EXPECT_EQ(CDrawArea_getHeight(a), 12);
    EXPECT_EQ(pixelsOf(a), expected);
  }
  // Setting a resource to null with length 0 removes it, and the same load that worked above must
  // now fail.
  ZUdori_setResource("draw_area_images_api", nullptr, 0);
  Surface gone(1, 1);
  EXPECT_FALSE(CDrawArea_load(gone.get(), "@/draw_area_images_api"));
  // The file still exists and is a valid PNG, so these three calls fail over the format and not
  // over a missing file. That is why it is removed only at the end.
  EXPECT_FALSE(CDrawArea_loadJPG(gone.get(), file.c_str()));
  EXPECT_FALSE(CDrawArea_loadGIF(gone.get(), file.c_str()));
  EXPECT_FALSE(CDrawArea_loadWMP(gone.get(), file.c_str()));
  // None of the failed loads may have resized the surface.
  EXPECT_EQ(CDrawArea_getWidth(gone.get()), 1);
  std::remove(file.c_str());
}

TEST(DrawAreaImagesApi, FlipsAndMergesReachTheirOperations) {
  Surface a(3, 1);
  // Start and end are both 0, which paints the single pixel at x = 0. In a row of three the flip
  // moves it to 2 - 0 = 2.
  CDrawArea_hline(a.get(), 0, 0, 0, 0xFF0000);
  CDrawArea_hFlip(a.get());
  // The mask drops the top byte, so only red, green and blue are compared.
  EXPECT_EQ(CDrawArea_getPixel(a.get(), 2, 0) & 0xFFFFFF, 0xFF0000);
  EXPECT_EQ(CDrawArea_getPixel(a.get(), 0, 0) & 0xFFFFFF, 0xFFFFFF);

  Surface red(4, 4, 0xFF0000);
  Surface dest(12, 12);
  // With this alignment the point (11, 11) is where the image's bottom-right pixel lands. Being 4
  // wide, it starts at 11 - 4 + 1 = 8, so column 8 is red and column 7 still white.
  CDrawArea_merge(dest.get(), red.get(), 11, 11, 3, 0);
  EXPECT_EQ(CDrawArea_getPixel(dest.get(), 8, 8) & 0xFFFFFF, 0xFF0000);
  EXPECT_EQ(CDrawArea_getPixel(dest.get(), 7, 8) & 0xFFFFFF, 0xFFFFFF);
  Surface tiled(10, 10);
  CDrawArea_tile(tiled.get(), red.get(), 0);
  // Column and row 9 lie in the third tile, which covers 8 to 11 and is cut off at the edge of the
  // 10 by 10 surface.
  EXPECT_EQ(CDrawArea_getPixel(tiled.get(), 9, 9) & 0xFFFFFF, 0xFF0000);
  Surface cloned(12, 12);
  // The 4 by 4 source is stretched to 8 by 8. Pixel (7, 7) would stay white in an unscaled copy,
  // which ends at 3.
  CDrawArea_clone(red.get(), cloned.get(), 0, 0, 7, 8, 8);
  EXPECT_EQ(CDrawArea_getPixel(cloned.get(), 7, 7) & 0xFFFFFF, 0xFF0000);
  EXPECT_EQ(CDrawArea_getPixel(cloned.get(), 8, 8) & 0xFFFFFF, 0xFFFFFF);
}

}  // namespace
