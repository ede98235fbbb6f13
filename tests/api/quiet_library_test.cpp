// The library prints nothing, on standard output or standard error, whatever
// it is given: the messages of libpng, libjpeg and FreeType end in its own
// results (false, null, a font not found) and never on the caller's screen.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "support/api_surface.h"
#include "support/temp_dir.h"
#include "zudori/zudori.h"

namespace {

namespace fs = std::filesystem;
using Surface = zd::test::ApiSurface;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sends file descriptors 1 and 2 into a file while it lives; text() ends the
// capture and gives what was printed.
class CapturedOutput {
 public:
  explicit CapturedOutput(std::string path) : path_(std::move(path)) {
    std::fflush(nullptr);
    std::FILE* sink = std::fopen(path_.c_str(), "wb");
    if (!sink) return;
    saved_[0] = ::dup(1);
    saved_[1] = ::dup(2);
    ::dup2(::fileno(sink), 1);
    ::dup2(::fileno(sink), 2);
    std::fclose(sink);
  }
  ~CapturedOutput() { restore(); }
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;

  [[nodiscard]] bool capturing() const { return saved_[0] >= 0 && saved_[1] >= 0; }
  std::string text() {
    restore();
    return readFile(path_);
  }

 private:
  void restore() {
    std::fflush(nullptr);
    for (int fd : {1, 2}) {
      int& saved = saved_[fd - 1];
      if (saved < 0) continue;
      ::dup2(saved, fd);
      ::close(saved);
      saved = -1;
    }
  }

  std::string path_;
  int saved_[2] = {-1, -1};
};

std::string pngOf(CDrawArea* area) {
  const char* data = nullptr;
  int length = 0;
  return CDrawArea_outPNG2(area, &data, &length) && data ? std::string(data, length) : "";
}

// Every hostile case the image codecs and the font engine meet.
void runHostileCases(const zd::test::TempDir& dir) {
  // An image side over libpng's 1,000,000-pixel default limit, each way,
  // to memory and to a file.
  for (const auto& [w, h] : {std::pair{1000001, 2}, std::pair{2, 1000001}}) {
    Surface wide(w, h);
    (void)pngOf(wide.get());
    (void)CDrawArea_outPNG(wide.get(), dir.file("wide.png").c_str());
  }
  // The known-bad images, by name and from memory.
  for (const auto& entry : fs::directory_iterator(fs::path(ZUDORI_TEST_FIXTURES) / "bad")) {
    if (!entry.is_regular_file()) continue;
    Surface s(4, 4);
    const std::string bytes = readFile(entry.path());
    (void)CDrawArea_load(s.get(), entry.path().c_str());
    (void)CDrawArea_load2(s.get(), bytes.data(), static_cast<int>(bytes.size()), -1);
  }
  // A PNG and a JPEG damaged in the middle of their image data: libpng
  // stops at the chunk's checksum, libjpeg goes on with warnings.
  Surface drawn(64, 48);
  CDrawArea_rect(drawn.get(), 4, 4, 50, 40, 0x000000, 0x3366CC, 0);
  CDrawArea_circle(drawn.get(), 30, 24, 15, 15, 0xFF0000, 0x00FF00);
  std::string png = pngOf(drawn.get());
  const char* data = nullptr;
  int length = 0;
  std::string jpeg = CDrawArea_outJPG2(drawn.get(), &data, &length, 80) && data
                         ? std::string(data, static_cast<size_t>(length))
                         : std::string();
  for (std::string* image : {&png, &jpeg}) {
    for (size_t i = image->size() / 2; i < image->size() * 3 / 4; i += 7) (*image)[i] ^= 0x5A;
    Surface s(4, 4);
    (void)CDrawArea_load2(s.get(), image->data(), static_cast<int>(image->size()), -1);
  }
  // Font files that are not fonts, or are cut short, drawn with.
  Surface page(120, 40);
  for (const char* name : {"garbage.ttf", "cut.ttf"})
    CDrawArea_text(page.get(), "Hxg", name, 14, 5, 5, 0x000000);
  (void)pngOf(page.get());
}

TEST(QuietLibrary, HostileInputPrintsNothing) {
  zd::test::TempDir dir("quiet");
  {
    std::ofstream(dir.file("garbage.ttf"), std::ios::binary)
        << std::string(3000, '\x7f') + "not a font at all";
    const std::string font = readFile(fs::path(ZUDORI_TEST_FONTS) / "LiberationSans-Regular.ttf");
    ASSERT_GT(font.size(), 4000u);
    std::ofstream(dir.file("cut.ttf"), std::ios::binary) << font.substr(0, 4000);
  }
  ZUdori_setFontSearchPath((dir.path() + ";" + ZUDORI_TEST_FONTS).c_str());
  CapturedOutput captured(dir.file("printed.txt"));
  ASSERT_TRUE(captured.capturing());
  runHostileCases(dir);
  EXPECT_EQ(captured.text(), "");
}

}  // namespace
