// Text through the shared library as a caller uses it: drawing, alignment,
// measured texts, the wide forms, renderGFML, the font test and text drawn
// from several threads at once. Fonts: only the test fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "zudori/zudori.h"

namespace {

class Page {
 public:
  Page(int width, int height) : area_(CDrawArea_create()), width_(width), height_(height) {
    CDrawArea_setSize(area_, width, height, 0xFFFFFF);
  }
  ~Page() { CDrawArea_destroy(area_); }
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;
  CDrawArea* get() const { return area_; }

  // The box around every pixel darker than mid grey, and how many there are.
  struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
  };
  Ink ink() const {
    Ink box;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        const auto p = static_cast<uint32_t>(CDrawArea_getPixel(area_, x, y));
        const uint32_t r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
        if (r + g + b >= 3 * 128) continue;
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
        ++box.count;
      }
    return box;
  }

 private:
  CDrawArea* area_;
  int width_;
  int height_;
};

class TextApi : public ::testing::Test {
 protected:
  void SetUp() override { ZUdori_setFontSearchPath(ZUDORI_TEST_FONTS); }
};

TEST_F(TextApi, TextLandsInsideItsMeasuredBoxAtTheTopLeftCorner) {
  Page page(200, 60);
  CTTFText* measured = CDrawArea_text3(page.get(), "Hxg", "arial.ttf", 20);
  const int w = CTTFText_getWidth(measured);
  const int h = CTTFText_getHeight(measured);
  CDrawArea_close(page.get(), measured);
  ASSERT_GT(w, 20);
  ASSERT_GT(h, 15);
  CDrawArea_text(page.get(), "Hxg", "arial.ttf", 20, 10, 10, 0x000000);
  const Page::Ink ink = page.ink();
  ASSERT_GT(ink.count, 40);
  EXPECT_GE(ink.left, 10);
  EXPECT_GE(ink.top, 10);
  EXPECT_LT(ink.right, 10 + w);
  EXPECT_LT(ink.bottom, 10 + h);
  // The glyphs fill most of the box: H starts near the left edge, g reaches
  // below the baseline.
  EXPECT_LE(ink.left, 13);
  EXPECT_GE(ink.bottom, 10 + h * 3 / 4);
}

TEST_F(TextApi, AlignmentCodesPlaceTheNamedPointOfTheBox) {
  CTTFText* measured = nullptr;
  int w = 0, h = 0;
  {
    Page probe(10, 10);
    measured = CDrawArea_text3(probe.get(), "MW", "arial.ttf", 24);
    w = CTTFText_getWidth(measured);
    h = CTTFText_getHeight(measured);
    CTTFText_destroy(measured);
  }
  Page centred(200, 100);
  CDrawArea_text2(centred.get(), "MW", "arial.ttf", 0, 24, 24, 0, false, 100, 50, 0x000000, 5);
  Page::Ink ink = centred.ink();
  ASSERT_GT(ink.count, 40);
  EXPECT_GE(ink.left, 100 - w / 2);
  EXPECT_LE(ink.right, 100 - w / 2 + w - 1);
  EXPECT_GE(ink.top, 50 - h / 2);
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 100, 3);

  Page bottomRight(200, 100);
  CDrawArea_text2(bottomRight.get(), "MW", "arial.ttf", 0, 24, 24, 0, false, 150, 80, 0x000000, 3);
  ink = bottomRight.ink();
  EXPECT_LE(ink.right, 150);
  EXPECT_LE(ink.bottom, 80);
  EXPECT_GE(ink.right, 150 - 4);
  EXPECT_GE(ink.left, 150 - w + 1);
}

TEST_F(TextApi, ATransparentColourRecordsNothing) {
  Page empty(100, 40);
  Page page(100, 40);
  CDrawArea_text(page.get(), "invisible", "arial.ttf", 12, 5, 5, static_cast<int>(0xFF000000u));
  const char* a = nullptr;
  const char* b = nullptr;
  int la = 0, lb = 0;
  ASSERT_TRUE(CDrawArea_outKVG2(empty.get(), &a, &la));
  const std::string emptyScript(a, static_cast<size_t>(la));
  ASSERT_TRUE(CDrawArea_outKVG2(page.get(), &b, &lb));
  EXPECT_EQ(std::string(b, static_cast<size_t>(lb)), emptyScript);
}

TEST_F(TextApi, WideAndNarrowFormsLayOutAlike) {
  Page page(100, 40);
  CTTFText* narrow = CDrawArea_text4(page.get(), "Gr\xC3\xBC\xC3\x9F" "e", "arial.ttf", 0, 14, 14, 0, false);
  CTTFText* wide = CDrawArea_text4w(page.get(), L"Gr\u00FC\u00DFe", "arial.ttf", 0, 14, 14, 0, false);
  EXPECT_EQ(CTTFText_getWidth(narrow), CTTFText_getWidth(wide));
  EXPECT_EQ(CTTFText_getHeight(narrow), CTTFText_getHeight(wide));
  EXPECT_EQ(CTTFText_getLineHeight(narrow), CTTFText_getHeight(narrow));
  EXPECT_GE(CTTFText_getLineDistance(narrow), CTTFText_getHeight(narrow) - 4);
  CTTFText_destroy(narrow);
  CDrawArea_close(page.get(), wide);
  CDrawArea_close(page.get(), nullptr);
  CTTFText_destroy(nullptr);
}

TEST_F(TextApi, AMeasuredTextIsDrawnAsOftenAsAsked) {
  Page page(200, 40);
  CTTFText* label = CDrawArea_text3(page.get(), "ab", "arial.ttf", 16);
  const int w = CTTFText_getWidth(label);
  CTTFText_draw(label, 5, 5, 0x000000, 7);
  CTTFText_draw(label, 100, 5, 0x000000, 7);
  CTTFText_destroy(label);
  const Page::Ink ink = page.ink();
  EXPECT_LT(ink.left, 5 + w);
  EXPECT_GE(ink.right, 100);
}

TEST_F(TextApi, RenderGfmlSizesTheSurfaceToTheText) {
  Page probe(10, 10);
  CTTFText* measured = CDrawArea_text3(probe.get(), "<*size=12*>Two<*br*>lines", "Arial", 8);
  const int w = CTTFText_getWidth(measured);
  const int h = CTTFText_getHeight(measured);
  CTTFText_destroy(measured);
  CDrawArea* area = CDrawArea_create();
  CDrawArea_renderGFML(area, "<*size=12*>Two<*br*>lines");
  EXPECT_EQ(CDrawArea_getWidth(area), w);
  EXPECT_EQ(CDrawArea_getHeight(area), h);
  // Drawing after it reaches no output.
  CDrawArea_rect(area, 0, 0, w - 1, h - 1, 0x00FF00, 0x00FF00, 0);
  EXPECT_NE(CDrawArea_getPixel(area, w / 2, 0), 0x00FF00);
  CDrawArea_destroy(area);
}

TEST_F(TextApi, FontTestReportsTheSearchAndEndsTheBuffer) {
  std::vector<char> buffer(4096, 'x');
  ASSERT_TRUE(ZUdori_testFont("LiberationSans-Regular.ttf", 0, buffer.data(), 12, 12));
  const std::string report(buffer.data());
  EXPECT_NE(report.find("Successfully opened"), std::string::npos) << report;
  EXPECT_NE(report.find("LiberationSans-Regular.ttf"), std::string::npos) << report;
  EXPECT_EQ(buffer[2047 + 1], 'x');  // nothing past the 2048 bytes it declares
}

TEST_F(TextApi, FontTestFailsForARefusedFaceIndex) {
  std::vector<char> buffer(2048, 'x');
  EXPECT_FALSE(ZUdori_testFont("x.ttc|-1", 0, buffer.data(), 12, 12));
  EXPECT_STREQ(buffer.data(), "Face index -1 refused for x.ttc\n");
  EXPECT_FALSE(ZUdori_testFont("LiberationSans-Regular.ttf", -1, buffer.data(), 12, 12));
  EXPECT_TRUE(ZUdori_testFont("LiberationSans-Regular.ttf", 0, buffer.data(), 12, 12));
}

// The font driver takes the search path once, when the process first needs
// it; this case therefore runs in a process of its own (as CTest runs every
// case), before any other text call.
TEST_F(TextApi, FontTestCutsALongReportAt2047Bytes) {
  // Many directories that do not exist: one "Searching for" line each.
  std::string path;
  for (int i = 0; i < 80; ++i) path += "/no/such/folder/number/" + std::to_string(i) + ";";
  ZUdori_setFontSearchPath(path.c_str());
  std::vector<char> buffer(4096, 'x');
  ASSERT_TRUE(ZUdori_testFont("missing-font.ttf", 0, buffer.data(), 12, 12));
  EXPECT_EQ(std::strlen(buffer.data()), 2047u);
  EXPECT_EQ(buffer[2047], '\0');
  EXPECT_EQ(buffer[2048], 'x');
  EXPECT_EQ(std::string(buffer.data(), 14), "Searching for ");
}

TEST_F(TextApi, ScaledRasterOutputRendersTheGlyphsAtTheScale) {
  // The same text at raster scale 1 and 2: the glyphs are rendered again at
  // twice the pixel size, so the ink box doubles (within a pixel or two of
  // hinting) rather than being resampled.
  auto inkWidthAt = [](const char* options, int& height) {
    CDrawArea* area = CDrawArea_create();
    CDrawArea_setSize(area, 120, 40, 0xFFFFFF);
    CDrawArea_text(area, "Wide", "arial.ttf", 14, 10, 5, 0x000000);
    CDrawArea_setOutputOptions(area, options);
    CDrawArea_setPaletteMode(area, 2);  // true colour: 24-bit rows
    const char* data = nullptr;
    int length = 0;
    int width = -1;
    height = -1;
    if (CDrawArea_outBMP2(area, &data, &length) && length > 54 && (data[28] & 0xFF) == 24) {
      const auto* b = reinterpret_cast<const unsigned char*>(data);
      auto le32 = [b](int at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24; };
      const int w = le32(18), h = le32(22), offset = le32(10), bits = le32(28) & 0xFFFF;
      const int row = (w * (bits / 8) + 3) & ~3;
      int left = w, right = -1, top = h, bottom = -1;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const unsigned char* p = b + offset + (h - 1 - y) * row + x * (bits / 8);
          if (p[0] + p[1] + p[2] >= 3 * 128) continue;
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      width = right - left + 1;
      height = bottom - top + 1;
    }
    CDrawArea_destroy(area);
    return width;
  };
  int h1 = 0, h2 = 0;
  const int w1 = inkWidthAt("", h1);
  const int w2 = inkWidthAt("bmpscale=2", h2);
  ASSERT_GT(w1, 20);
  EXPECT_NEAR(w2, 2 * w1, 3);
  EXPECT_NEAR(h2, 2 * h1, 3);
}

TEST_F(TextApi, ASurfaceWithTextStillRegisteredAtExitEndsCleanly) {
  // The library's registry keeps the surface, and its recording the laid-out
  // text's glyphs, until the process exits; the exit sequence must give them
  // back while the fonts they refer to still exist (a sanitizer report in
  // the child fails its exit code).
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        CDrawArea* area = CDrawArea_create();
        CDrawArea_setSize(area, 80, 30, 0xFFFFFF);
        CDrawArea_text(area, "kept", "arial.ttf", 12, 2, 2, 0x000000);
        ZUdori_setResource2("kept-at-exit", area);
        CDrawArea_destroy(area);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// What one thread draws: several texts, turned ones and a right-to-left one
// among them, as a BMP.
std::string drawSample(int seed) {
  CDrawArea* area = CDrawArea_create();
  CDrawArea_setSize(area, 240, 90, 0xFFFFFF);
  for (int i = 0; i < 6; ++i) {
    const std::string label = "Label " + std::to_string(seed * 10 + i) + " <*color=CC0000*>red";
    CDrawArea_text2(area, label.c_str(), "arial.ttf", 0, 9 + i, 9 + i, i * 30.0, false,
                    20 + i * 35, 45, 0x000000, 5);
  }
  CDrawArea_text(area, "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 12 \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85",
                 "arial.ttf;DejaVuSans.ttf", 11, 5, 70, 0x000080);
  const char* data = nullptr;
  int length = 0;
  std::string bytes;
  if (CDrawArea_outBMP2(area, &data, &length)) bytes.assign(data, static_cast<size_t>(length));
  CDrawArea_destroy(area);
  return bytes;
}

TEST_F(TextApi, EightThreadsDrawTheSamePixelsAsOne) {
  constexpr int kThreads = 8;
  std::vector<std::string> alone(kThreads);
  for (int t = 0; t < kThreads; ++t) alone[t] = drawSample(t);
  std::vector<std::string> together(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &together] {
      for (int round = 0; round < 3; ++round) together[t] = drawSample(t);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_FALSE(alone[t].empty());
    EXPECT_EQ(together[t], alone[t]) << "thread " << t;
  }
}

}  // namespace
