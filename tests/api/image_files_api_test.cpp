// Hostile image files through the shared library, as a caller meets them:
// every road that reads an image by name refuses a FIFO without blocking and
// a device without reading it, and a load of a file cut short or damaged
// fails and leaves the surface as it was. Fonts: only the test fonts.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "support/api_surface.h"
#include "support/temp_dir.h"
#include "zudori/zudori.h"

namespace {

constexpr int kWhite = 0xFFFFFF;
constexpr int kMark = 0x123456;

using Surface = zd::test::ApiSurface;
using TempDir = zd::test::TempDir;

// A small XY chart.
class Chart : public zd::test::ApiChart {
 public:
  Chart() : ApiChart(60, 40) {}
};

std::string outputOf(bool ok, const char* data, int length) {
  return ok && data && length > 0 ? std::string(data, static_cast<size_t>(length)) : std::string();
}

// One output to memory of the area, copied (empty on failure).
template <typename Output>
std::string bytesOf(CDrawArea* area, Output output) {
  const char* data = nullptr;
  int length = 0;
  const bool ok = output(area, &data, &length);
  return outputOf(ok, data, length);
}

std::string pngOf(CDrawArea* area) { return bytesOf(area, CDrawArea_outPNG2); }

bool jpegOut(CDrawArea* area, const char** data, int* length) {
  return CDrawArea_outJPG2(area, data, length, 80);
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Bytes this process has read through read() and its kin so far.
int64_t bytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  int64_t value = -1;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

// One road from an image name to its pixels; true when it ended as a
// refused image should: nothing loaded, nothing of the image drawn.
struct Road {
  const char* name;
  std::function<bool(const std::string& image)> run;
};

std::vector<Road> roads() {
  return {
      {"load", [](const std::string& image) {
         Surface s(4, 4, kMark);
         return !CDrawArea_load(s.get(), image.c_str()) && CDrawArea_getWidth(s.get()) == 4;
       }},
      {"loadPNG", [](const std::string& image) {
         Surface s(4, 4, kMark);
         return !CDrawArea_loadPNG(s.get(), image.c_str());
       }},
      {"patternColor2", [](const std::string& image) {
         // The tile is read when the drawing reaches the canvas: an image
         // that cannot be read is a transparent tile over the background.
         Surface s(8, 8, kMark);
         const int tile = CDrawArea_patternColor2(s.get(), image.c_str(), 0, 0);
         CDrawArea_rect(s.get(), 0, 0, 7, 7, tile, tile, 0);
         return !pngOf(s.get()).empty() && CDrawArea_getPixel(s.get(), 3, 3) == kMark;
       }},
      {"markup image", [](const std::string& image) {
         Surface s(40, 20, kMark);
         const std::string text = "<*img=" + image + "*>x";
         CDrawArea_text(s.get(), text.c_str(), "arial.ttf", 10, 2, 2, 0x000000);
         return !pngOf(s.get()).empty();
       }},
      {"wallpaper", [](const std::string& image) {
         Chart c;
         CBaseChart_setWallpaper(c.base(), image.c_str());
         const char* data = nullptr;
         int length = 0;
         const bool ok = CBaseChart_makeChart2(c.base(), 0, &data, &length);
         return !outputOf(ok, data, length).empty();
       }},
      {"plot area background", [](const std::string& image) {
         Chart c;
         CPlotArea_setBackground2(CXYChart_getPlotArea(c.get()), image.c_str(), 5);
         const char* data = nullptr;
         int length = 0;
         const bool ok = CBaseChart_makeChart2(c.base(), 0, &data, &length);
         return !outputOf(ok, data, length).empty();
       }},
  };
}

class ImageFilesApi : public ::testing::Test {
 protected:
  void SetUp() override { ZUdori_setFontSearchPath(ZUDORI_TEST_FONTS); }
};

TEST_F(ImageFilesApi, EveryRoadRefusesAFifoWithoutBlocking) {
  TempDir dir("image_files");
  const std::string fifo = dir.file("pipe.png");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const Road& road : roads()) {
    SCOPED_TRACE(road.name);
    auto running = std::async(std::launch::async, [&] { return road.run(fifo); });
    if (running.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      ADD_FAILURE() << "reading a FIFO blocked";
      // A writer that opens and closes gives the blocked reader its end.
      const int fd = ::open(fifo.c_str(), O_WRONLY);
      if (fd >= 0) ::close(fd);
    }
    EXPECT_TRUE(running.get());
  }
}

TEST_F(ImageFilesApi, EveryRoadRefusesADeviceWithoutReadingIt) {
  const char* kZero = "/dev/zero";
  struct stat info {};
  if (::stat(kZero, &info) != 0 || bytesReadSoFar() < 0) GTEST_SKIP() << "no /dev/zero or /proc";
  for (const Road& road : roads()) {
    SCOPED_TRACE(road.name);
    const int64_t before = bytesReadSoFar();
    EXPECT_TRUE(road.run(kZero));
    // The fonts of the markup text are read too; a device read to the file
    // limit would be hundreds of megabytes.
    EXPECT_LT(bytesReadSoFar() - before, int64_t{16} << 20);
  }
}

// --- loads of damaged files ----------------------------------------------------------

struct Damaged {
  std::string name;
  std::string bytes;
};

// Good files written by the library itself, each cut short and, for BMP,
// with one bit of its width flipped (a 71-Mpixel header over a few hundred
// bytes).
std::vector<Damaged> damagedCopies() {
  Surface source(20, 17, kWhite);
  CDrawArea_rect(source.get(), 2, 2, 12, 8, 0x000000, 0x3366CC, 0);
  CDrawArea_line(source.get(), 0, 16, 19, 0, 0xCC2200, 2);
  const std::string png = bytesOf(source.get(), CDrawArea_outPNG2);
  const std::string gif = bytesOf(source.get(), CDrawArea_outGIF2);
  const std::string jpeg = bytesOf(source.get(), jpegOut);
  const std::string bmp = bytesOf(source.get(), CDrawArea_outBMP2);
  std::string flipped = bmp;
  if (flipped.size() > 22) flipped[20] = static_cast<char>(flipped[20] ^ 0x40);  // bit 22
  return {{"png cut to 60", png.substr(0, 60)},
          {"png cut before its end", png.substr(0, png.size() - 12)},
          {"gif cut to 40", gif.substr(0, 40)},
          {"gif cut in its image data", gif.substr(0, gif.size() - 6)},
          {"jpeg cut to 200", jpeg.substr(0, 200)},
          {"jpeg cut before its end", jpeg.substr(0, jpeg.size() - 2)},
          {"bmp cut to 60", bmp.substr(0, 60)},
          {"bmp with a width bit flipped", flipped}};
}

// Loads the bytes into a 3 x 2 surface of one colour and tells whether it
// kept its size and its colour.
template <typename Load>
void expectRefusedAndKept(Load load, const std::string& what) {
  Surface s(3, 2, kMark);
  EXPECT_FALSE(load(s.get())) << what;
  EXPECT_EQ(CDrawArea_getWidth(s.get()), 3) << what;
  EXPECT_EQ(CDrawArea_getHeight(s.get()), 2) << what;
  EXPECT_EQ(CDrawArea_getPixel(s.get(), 2, 1), kMark) << what;
}

TEST_F(ImageFilesApi, DamagedFilesFailToLoadAndLeaveTheSurface) {
  TempDir dir("image_files");
  for (const Damaged& d : damagedCopies()) {
    ASSERT_FALSE(d.bytes.empty()) << d.name;
    const std::string path = dir.file("damaged");
    writeFile(path, d.bytes);
    const auto length = static_cast<int>(d.bytes.size());
    expectRefusedAndKept([&](CDrawArea* a) { return CDrawArea_load2(a, d.bytes.data(), length, -1); },
                         d.name + " from memory");
    expectRefusedAndKept([&](CDrawArea* a) { return CDrawArea_load(a, path.c_str()); },
                         d.name + " from a file");
  }
}

TEST_F(ImageFilesApi, WholeFilesStillLoad) {
  // The same outputs uncut: each loads at its size.
  Surface source(20, 17, kWhite);
  CDrawArea_rect(source.get(), 2, 2, 12, 8, 0x000000, 0x3366CC, 0);
  const std::string files[] = {
      bytesOf(source.get(), CDrawArea_outPNG2), bytesOf(source.get(), CDrawArea_outGIF2),
      bytesOf(source.get(), jpegOut), bytesOf(source.get(), CDrawArea_outBMP2)};
  for (const std::string& file : files) {
    Surface s(3, 2, kMark);
    ASSERT_TRUE(CDrawArea_load2(s.get(), file.data(), static_cast<int>(file.size()), -1));
    EXPECT_EQ(CDrawArea_getWidth(s.get()), 20);
    EXPECT_EQ(CDrawArea_getHeight(s.get()), 17);
    // The rectangle's fill, within what JPEG's loss allows.
    const int pixel = CDrawArea_getPixel(s.get(), 7, 5);
    for (const int shift : {0, 8, 16})
      EXPECT_NEAR(pixel >> shift & 0xFF, 0x3366CC >> shift & 0xFF, 24) << shift;
  }
}

TEST_F(ImageFilesApi, EveryKnownBadFileFailsToLoad) {
  const std::filesystem::path bad = std::filesystem::path(ZUDORI_TEST_FIXTURES) / "bad";
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(bad)) {
    if (!entry.is_regular_file()) continue;
    ++seen;
    const std::string name = entry.path().filename().string();
    const std::string bytes = readFile(entry.path());
    const std::string path = entry.path().string();
    expectRefusedAndKept(
        [&](CDrawArea* a) {
          return CDrawArea_load2(a, bytes.data(), static_cast<int>(bytes.size()), -1);
        },
        name + " from memory");
    expectRefusedAndKept([&](CDrawArea* a) { return CDrawArea_load(a, path.c_str()); },
                         name + " from its file");
  }
  EXPECT_GT(seen, 0);
}

}  // namespace
