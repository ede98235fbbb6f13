// One font file embedded by documents written on several threads at once:
// the first load races through the font cache, every document shares the
// loaded file by reference count, and each must embed the same subset. Under
// ThreadSanitizer (preset tsan) any race fails the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "vector/file_face.h"
#include "vector/pdf_test_support.h"
#include "vector/svg_test_support.h"

namespace zd::test {
namespace {

constexpr int kThreads = 8;

TEST(PdfFontCacheThreads, DocumentsShareOneLoadedFile) {
  // A copy of its own, so that no other test has loaded it yet.
  const std::string path = std::string(ZUDORI_TEST_OUTPUT) + "/PdfFontCacheThreads.ttf";
  std::filesystem::copy_file(std::string(ZUDORI_TEST_FIXTURES) + "/fonts/DejaVuSans.ttf", path,
                             std::filesystem::copy_options::overwrite_existing);
  std::vector<std::string> docs(kThreads);
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      for (int round = 0; round < 3; ++round) {
        PdfDevice d;
        FileFace face(path, i % 2 ? pdf::kSyntheticBold : 0);
        LineOfGlyphs g(&face);
        g.add(U"Caf\u00E9 \u03A9");
        d->text(&g, 0, g.getGlyphCount(), 0, 0, 0x000000);
        docs[static_cast<size_t>(i)] = d.doc();
      }
    });
  }
  for (std::thread& t : threads) t.join();
  // The font program: from "/Length1" to the end of its stream.
  const auto program = [&docs](int i) {
    const std::string& doc = docs[static_cast<size_t>(i)];
    const size_t from = doc.find("/Length1");
    const size_t to = doc.find("endstream", from);
    return from == std::string::npos || to == std::string::npos ? std::string() : doc.substr(from, to - from);
  };
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_FALSE(program(i).empty()) << i;
    EXPECT_EQ(program(i), program(i % 2)) << i;
  }
}

}  // namespace
}  // namespace zd::test
