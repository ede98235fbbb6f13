// One surface registered with the library, reached by several threads at
// once, each drawing on surfaces of its own: through images in markup, and
// through the registry giving its references back. Under ThreadSanitizer
// (preset tsan) any race between them fails the run; every build checks
// that each thread drew what a single thread draws.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "core/resources.h"
#include "draw/draw_area.h"
#include "draw/draw_area_impl.h"

namespace zd {
namespace {

constexpr int kThreads = 8;

// A 24 x 12 surface, red on the left and blue on the right, with a word of
// text across both: its recording holds glyphs as well as shapes.
DrawArea* makeSharedSurface() {
  DrawArea* area = createDrawArea();
  area->setSize(24, 12, 0xFF0000);
  area->rect(12, 0, 23, 11, 0x0000FF, 0x0000FF, 0);
  area->text2("ab", "arial.ttf", 0, 7, 7, 0, false, 12, 6, 0xFFFFFF, 5);
  return area;
}

// Runs body(i) for i in [0, kThreads) on as many threads, started together.
template <class Body>
void onThreads(Body body) {
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&start, &body, i] {
      start.arrive_and_wait();
      body(i);
    });
  }
  for (std::thread& t : threads) t.join();
}

// What a thread draws: the registered image in markup, between two words,
// on a new surface; the pixels of the result.
std::vector<uint32_t> drawMarkup(const char* markup) {
  DrawArea* area = createDrawArea();
  area->setSize(80, 30, 0xFFFFFF);
  area->text2(markup, "arial.ttf", 0, 9, 9, 0, false, 4, 4, 0x000000, 7);
  const ValueArray<uint32_t> pixels = area->getPixelBuffer();
  std::vector<uint32_t> copy(pixels.data, pixels.data + pixels.len);
  area->release();
  return copy;
}

class RegisteredSurfaceThreads : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setFontSearchPath(ZUDORI_TEST_FONTS); }
};

TEST_F(RegisteredSurfaceThreads, MarkupImagesOfOneSurface) {
  DrawArea* shared = makeSharedSurface();
  setLibraryImageResource("threads-markup", shared);
  shared->release();  // the registry's reference keeps it
  static const char kMarkup[] = "x <*img=@/threads-markup*> y";
  const std::vector<uint32_t> expected = drawMarkup(kMarkup);
  // The image is there: red and blue pixels of it.
  int red = 0;
  int blue = 0;
  for (const uint32_t p : expected) {
    red += (p & 0xFFFFFF) == 0xFF0000;
    blue += (p & 0xFFFFFF) == 0x0000FF;
  }
  ASSERT_GT(red, 50);
  ASSERT_GT(blue, 50);

  std::atomic<int> different{0};
  onThreads([&](int) {
    for (int round = 0; round < 6; ++round)
      if (drawMarkup(kMarkup) != expected) ++different;
  });
  EXPECT_EQ(different.load(), 0);
  setLibraryImageResource("threads-markup", nullptr);
}

// The surface's own thread keeps drawing it into surfaces of its own (each
// recording takes a reference and gives it back) while the other threads
// remove its registrations, each giving a registry reference back.
TEST_F(RegisteredSurfaceThreads, ReferencesGivenBackOnOtherThreads) {
  DrawArea* shared = makeSharedSurface();
  std::vector<std::string> names;
  for (int i = 1; i < kThreads; ++i) {
    names.push_back("threads-ref-" + std::to_string(i));
    setLibraryImageResource(names.back().c_str(), shared);
  }
  auto* impl = static_cast<DrawAreaImpl*>(shared);
  ASSERT_EQ(impl->getRefCount(), kThreads);
  std::atomic<int> wrong{0};
  onThreads([&](int i) {
    if (i > 0) {
      setLibraryImageResource(names[static_cast<size_t>(i - 1)].c_str(), nullptr);
      return;
    }
    for (int round = 0; round < 40; ++round) {
      DrawArea* area = createDrawArea();
      area->setSize(30, 14, 0xFFFFFF);
      area->merge(shared, 2, 1, 7, 0);
      if ((area->getPixel(4, 3) & 0xFFFFFF) != 0xFF0000) ++wrong;
      area->release();
    }
  });
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(impl->getRefCount(), 1);
  shared->release();
}

}  // namespace
}  // namespace zd
