#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "raster/draw_bmp_impl.h"

namespace zd {
namespace {

constexpr uint32_t kNone = 0xFF000000u;
constexpr uint32_t kWhite = 0x00FFFFFFu;
constexpr uint32_t kBlack = 0x00000000u;
constexpr uint32_t kRed = 0x00FF0000u;
constexpr uint32_t dyn(uint32_t n) { return 0xFFFE0000u | n; }

std::unique_ptr<DrawBMPImpl> makeCanvas(int32_t w, int32_t h, uint32_t bg) {
  auto canvas = std::make_unique<DrawBMPImpl>(nullptr, nullptr);
  canvas->setSize(w, h, bg);
  return canvas;
}

// Paints a picture given as rows of characters: '#' black, '.' white,
// 'w' white with transparency 1.
void paint(DrawBMPImpl& canvas, const std::vector<std::string>& rows) {
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[y].size(); ++x) {
      const char ch = rows[y][x];
      canvas.row(static_cast<int32_t>(y))[x] = ch == '#'   ? kBlack
                                               : ch == 'w' ? 0x01FFFFFFu
                                                           : kWhite;
    }
  }
}

// The canvas as characters: '#' black, '.' white, 'o' the given fill value,
// '?' anything else.
std::vector<std::string> picture(DrawBMPImpl& canvas, uint32_t filled) {
  std::vector<std::string> rows;
  for (int32_t y = 0; y < canvas.height; ++y) {
    std::string r;
    for (int32_t x = 0; x < canvas.width; ++x) {
      const uint32_t p = canvas.getPixel(x, y);
      r += p == kBlack ? '#' : p == kWhite ? '.' : p == filled ? 'o' : p == 0x01FFFFFFu ? 'w' : '?';
    }
    rows.push_back(r);
  }
  return rows;
}

// A colour that tells where it was asked: green = x, blue = y (opaque).
class PositionBrush : public ColorBrush {
 public:
  uint32_t colorAt(int32_t x, int32_t y) override {
    return static_cast<uint32_t>((x & 0xFF) << 8 | (y & 0xFF));
  }
};

// Answers with one colour everywhere.
class SolidBrush : public ColorBrush {
 public:
  explicit SolidBrush(uint32_t c) : color_(c) {}
  uint32_t colorAt(int32_t, int32_t) override { return color_; }

 private:
  uint32_t color_;
};

// --- fill2: up to a border colour ------------------------------------------------------

struct BorderCase {
  const char* name;
  std::vector<std::string> before;
  std::vector<std::string> after;
};

TEST(FloodFill, Fill2StopsAtTheBorderColourWithFourConnectivity) {
  const std::vector<BorderCase> cases = {
      {"closed outline fills only the inside",
       {".......", ".#####.", ".#...#.", ".#...#.", ".#####.", "......."},
       {".......", ".#####.", ".#ooo#.", ".#ooo#.", ".#####.", "......."}},
      {"a one-pixel gap lets the fill escape",
       {".......", ".#####.", ".#...#.", ".#.....", ".#####.", "......."},
       {"ooooooo", "o#####o", "o#ooo#o", "o#ooooo", "o#####o", "ooooooo"}},
      {"a diagonal gap does not",
       {"......", ".###..", ".#..#.", ".#..#.", "..##..", "......"},
       {"......", ".###..", ".#oo#.", ".#oo#.", "..##..", "......"}},
  };
  for (const BorderCase& k : cases) {
    SCOPED_TRACE(k.name);
    auto canvas = makeCanvas(static_cast<int32_t>(k.before[0].size()),
                             static_cast<int32_t>(k.before.size()), kWhite);
    paint(*canvas, k.before);
    canvas->fill2(2, 2, kRed, kBlack);
    EXPECT_EQ(picture(*canvas, kRed), k.after);
  }
}

TEST(FloodFill, Fill2NoOps) {
  const std::vector<std::string> before = {".....", ".###.", ".#.#.", ".###.", "....."};
  struct NoOp {
    const char* name;
    int32_t x, y;
    uint32_t fill, border;
    bool clipToCorner;
  };
  const NoOp cases[] = {
      {"start pixel has the fill colour", 2, 2, kWhite, kBlack, false},
      {"start pixel has the border colour", 1, 1, kRed, kBlack, false},
      {"no colour", 2, 2, kNone, kBlack, false},
      {"start left of the canvas", -1, 2, kRed, kBlack, false},
      {"start below the canvas", 2, 5, kRed, kBlack, false},
      {"start outside the clip", 2, 2, kRed, kBlack, true},
  };
  for (const NoOp& k : cases) {
    SCOPED_TRACE(k.name);
    auto canvas = makeCanvas(5, 5, kWhite);
    paint(*canvas, before);
    if (k.clipToCorner) canvas->setClipRect(0, 0, 1, 1);
    canvas->fill2(k.x, k.y, k.fill, k.border);
    EXPECT_EQ(picture(*canvas, kRed), before);
  }
}

TEST(FloodFill, Fill2TintsEveryRegionPixelOnce) {
  // A translucent fill colour: painted pixels are no longer white but must
  // not be painted again.
  auto canvas = makeCanvas(6, 5, kWhite);
  paint(*canvas, {"......", ".####.", ".#..#.", ".####.", "......"});
  const uint32_t tint = 0x80FF0000u;
  const uint32_t once = blendOver(tint, kWhite);
  canvas->fill2(0, 0, tint, kBlack);
  EXPECT_EQ(picture(*canvas, once),
            (std::vector<std::string>{"oooooo", "o####o", "o#..#o", "o####o", "oooooo"}));
}

TEST(FloodFill, Fill2ComposesOverTranslucentPixelsAndStopsWhereTheyDiffer) {
  // The region is the white pixels; a white pixel of transparency 1 is
  // neither border nor fill colour, so it is part of the region too.
  auto canvas = makeCanvas(4, 1, kWhite);
  paint(*canvas, {".w#."});
  canvas->fill2(0, 0, kRed, kBlack);
  EXPECT_EQ(canvas->getPixel(0, 0), kRed);
  EXPECT_EQ(canvas->getPixel(1, 0), kRed);
  EXPECT_EQ(canvas->getPixel(2, 0), kBlack);
  EXPECT_EQ(canvas->getPixel(3, 0), kWhite);
}

TEST(FloodFill, Fill2PaintsABrushAtEachPixelAndStaysInTheClip) {
  auto canvas = makeCanvas(8, 6, kWhite);
  (void)canvas->registerBrush(dyn(2), std::make_unique<PositionBrush>());
  canvas->setClipRect(1, 1, 5, 4);
  canvas->fill2(3, 3, dyn(2), kBlack);
  for (int32_t y = 0; y < 6; ++y) {
    for (int32_t x = 0; x < 8; ++x) {
      const bool inside = x >= 1 && x <= 5 && y >= 1 && y <= 4;
      EXPECT_EQ(canvas->getPixel(x, y), inside ? static_cast<uint32_t>(x << 8 | y) : kWhite)
          << x << "," << y;
    }
  }
}

// --- fill: the start pixel's colour -----------------------------------------------------

TEST(FloodFill, FillReplacesTheConnectedColourInsideTheClip) {
  auto canvas = makeCanvas(7, 5, kWhite);
  paint(*canvas, {"...#...", "...#...", "####...", ".......", "......."});
  canvas->setClipRect(0, 0, 5, 3);
  canvas->fill(5, 0, kRed);
  // Row 4 and column 6 lie outside the clip; the top-left pocket is walled off.
  EXPECT_EQ(picture(*canvas, kRed),
            (std::vector<std::string>{"...#oo.", "...#oo.", "####oo.", "oooooo.", "......."}));
}

TEST(FloodFill, FillStoresThePlainColourWithoutCompositing) {
  auto canvas = makeCanvas(3, 1, kWhite);
  canvas->fill(1, 0, 0x80FF0000u);
  for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(canvas->getPixel(x, 0), 0x80FF0000u);
}

TEST(FloodFill, FillDoesNotCrossAPixelDifferingOnlyInTransparency) {
  auto canvas = makeCanvas(5, 1, kWhite);
  paint(*canvas, {"..w.."});
  canvas->fill(0, 0, kRed);
  EXPECT_EQ(picture(*canvas, kRed), (std::vector<std::string>{"oow.."}));
}

TEST(FloodFill, FillNoOps) {
  struct NoOp {
    const char* name;
    int32_t x, y;
    uint32_t fill;
  };
  const NoOp cases[] = {
      {"no colour", 1, 1, kNone},
      {"start pixel has the fill colour", 1, 1, kWhite},
      {"dynamic colour without a brush", 1, 1, dyn(9)},
      {"start outside the canvas", 4, 1, kRed},
  };
  for (const NoOp& k : cases) {
    SCOPED_TRACE(k.name);
    auto canvas = makeCanvas(4, 3, kWhite);
    canvas->fill(k.x, k.y, k.fill);
    for (int32_t y = 0; y < 3; ++y) {
      for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(canvas->getPixel(x, y), kWhite);
    }
  }
}

TEST(FloodFill, FillResolvesADynamicColourAtEachPixel) {
  auto canvas = makeCanvas(4, 3, kWhite);
  (void)canvas->registerBrush(dyn(1), std::make_unique<PositionBrush>());
  canvas->fill(0, 0, dyn(1));
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 4; ++x) {
      EXPECT_EQ(canvas->getPixel(x, y), static_cast<uint32_t>(x << 8 | y));
    }
  }
}

TEST(FloodFill, FillWithABrushThatPaintsTheOldColourEnds) {
  // Painted pixels still equal the old colour; each is filled once and the
  // fill ends.
  auto canvas = makeCanvas(50, 40, kWhite);
  (void)canvas->registerBrush(dyn(4), std::make_unique<SolidBrush>(kWhite));
  canvas->fill(10, 10, dyn(4));
  for (uint32_t p : canvas->pixels) ASSERT_EQ(p, kWhite);
}

TEST(FloodFill, SerpentineRegionOnALargeCanvas) {
  // One winding corridor through the whole canvas: walls in every odd
  // column, open alternately at the bottom and at the top. A fill that
  // recursed per pixel or per run would go hundreds of thousands deep.
  constexpr int32_t kW = 1201;
  constexpr int32_t kH = 800;
  auto canvas = makeCanvas(kW, kH, kWhite);
  for (int32_t x = 1; x < kW; x += 2) {
    const int32_t gap = (x / 2) % 2 == 0 ? kH - 1 : 0;
    for (int32_t y = 0; y < kH; ++y) canvas->row(y)[x] = y == gap ? kWhite : kBlack;
  }
  // A white pocket walled off on the right stays white.
  for (int32_t y = 0; y < kH; ++y) canvas->row(y)[kW - 2] = kBlack;
  canvas->fill2(0, 0, kRed, kBlack);
  size_t red = 0;
  for (int32_t y = 0; y < kH; ++y) {
    for (int32_t x = 0; x < kW; ++x) {
      const uint32_t p = canvas->row(y)[x];
      if (x == kW - 1) {
        ASSERT_EQ(p, kWhite) << x << "," << y;
      } else if (x % 2 == 0) {
        ASSERT_EQ(p, kRed) << x << "," << y;
      }
      red += p == kRed;
    }
  }
  // Every even column but the last, plus one gap in every odd column but the
  // closed one.
  EXPECT_EQ(red, static_cast<size_t>((kW - 1) / 2) * kH + (kW - 1) / 2 - 1);
}

}  // namespace
}  // namespace zd
