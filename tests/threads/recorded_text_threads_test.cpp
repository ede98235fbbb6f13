// Texts recorded on several threads at once in one font, so that their
// copies count the same faces and glyphs, and the recordings given back on
// threads other than the ones that drew them. Under ThreadSanitizer (preset
// tsan) any race on those counts fails the run; every build checks that
// each recording reads as a single thread's does.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "draw/draw_area.h"
#include "text/font_driver.h"

namespace zd {
namespace {

// Labels as a chart draws them: numbers, one with markup, one turned.
DrawArea* drawLabels() {
  DrawArea* area = createDrawArea();
  area->setSize(200, 60, 0xFFFFFF);
  for (int i = 0; i < 12; ++i) {
    const std::string label = std::to_string(35.970459 + i);
    area->text2(label.c_str(), "arial.ttf", 0, 8, 8, 0, false, 5 + 15 * i, 10, 0x000000, 7);
  }
  area->text2("<*color=FF0000,underline=1*>35.97<*font,bgcolor=FFFF00*> 0459", "arial.ttf", 0,
              9, 9, 0, false, 10, 30, 0x000000, 7);
  area->text2("turned 35.97", "arial.ttf", 0, 8, 8, 30, false, 150, 50, 0x000000, 7);
  return area;
}

// The recording's script, the turned text's symbol id (a serial number of
// the process) written as "#" where a symbol command names it. Only those
// commands: the id may well read like a size or a position elsewhere.
std::string scriptOf(DrawArea* area) {
  const ByteBlock b = area->outKVG2();
  const std::string s = b.data ? std::string(b.data, static_cast<size_t>(b.len)) : std::string();
  std::string out;
  for (size_t from = 0; from < s.size();) {
    size_t end = s.find('\n', from);
    end = end == std::string::npos ? s.size() : end + 1;
    std::string line = s.substr(from, end - from);
    for (const char* command : {"DefineSymbol(", "EndDefineSymbol(", "MergeWithRotation("}) {
      const std::string name = command;
      if (line.compare(0, name.size(), name) != 0) continue;
      const size_t stop = line.find_first_of(",)", name.size());
      if (stop != std::string::npos) line.replace(name.size(), stop - name.size(), "#");
    }
    out += line;
    from = end;
  }
  return out;
}

TEST(RecordedTextThreads, CopiesCountSharedGlyphsAndGoBackOnOtherThreads) {
  constexpr int kThreads = 8;
  setFontSearchPath(ZUDORI_TEST_FONTS);
  DrawArea* alone = drawLabels();
  const std::string expected = scriptOf(alone);
  alone->release();
  ASSERT_NE(expected.find("Text(\"35.970459\""), std::string::npos) << expected;

  std::vector<DrawArea*> areas(kThreads, nullptr);
  std::vector<std::string> scripts(kThreads);
  std::latch start(kThreads);
  std::latch drawn(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      // More texts laid out and given back while the others record theirs.
      for (int round = 0; round < 4; ++round) drawLabels()->release();
      areas[static_cast<size_t>(i)] = drawLabels();
      drawn.arrive_and_wait();
      DrawArea* other = areas[static_cast<size_t>((i + 1) % kThreads)];
      scripts[static_cast<size_t>(i)] = scriptOf(other);
      other->release();
    });
  }
  for (std::thread& t : threads) t.join();
  for (const std::string& s : scripts) EXPECT_EQ(s, expected);
}

}  // namespace
}  // namespace zd
