// Images and whole-area transforms of the drawing surface: loads from files,
// resources and memory checked pixel for pixel through the PNG output, the
// file reader's limits and refusals, recorded transforms and merges.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "core/resources.h"
#include "core/settings.h"
#include "core/stream.h"
#include "draw_area_records.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"

namespace zd {
namespace {

using test::Area;
using test::records;
using test::opcodes;

using test::TempDir;

// Binary mode and an explicit length keep the zero bytes that PNG data contains.
void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Distinct opaque pixels, so that any misplaced one shows.
std::vector<uint32_t> testPixels(int32_t w, int32_t h) {
  // Columns step the red channel, rows the green one, and x ^ y the blue. Red stays within its
  // byte up to x = 6, where it is 0x10 + 6 x 0x23 = 0xE2; a wider image carries into the
  // transparency byte.
  std::vector<uint32_t> px;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      px.push_back(static_cast<uint32_t>(0x102030 + x * 0x230000 + y * 0x002300 + (x ^ y) * 0x11));
  return px;
}

std::string pngOf(const std::vector<uint32_t>& px, int32_t w, int32_t h) {
  // The stream's content is copied by start and size, not as a C string, because the PNG bytes
  // contain zeros. A failed encoding is reported but does not stop the caller.
  qor::ostrstream out;
  EXPECT_TRUE(encodeArgbAsPng(out, px.data(), w, h));
  return std::string(out.start(), static_cast<size_t>(out.size()));
}

// What the area's canvas shows, read back from its PNG output.
std::vector<uint32_t> shownPixels(DrawAreaImpl& area) {
  const ByteBlock png = area.outPNG3();
  // An empty result goes back as no pixels, so the caller's comparison fails instead of the PNG
  // reader being given nothing to parse.
  if (png.empty()) return {};
  const test::PngImage image = test::readPng(png.data, static_cast<size_t>(png.len));
  EXPECT_EQ(static_cast<int32_t>(image.width), area.getWidth());
  EXPECT_EQ(static_cast<int32_t>(image.height), area.getHeight());
  return image.pixels;
}

// Drops the transparency byte, so that the comparisons after a transform look at the colour
// channels alone.
std::vector<uint32_t> opaque(std::vector<uint32_t> px) {
  for (uint32_t& p : px) p &= 0xFFFFFFu;
  return px;
}

TEST(DrawAreaImages, DetectsTypesAndSizesFromTheFirstBytes) {
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    int32_t type, width, height;
  };
  // PNG sizes are big-endian and follow the header chunk's name: 0x0102 is a width of 258 and 0x30
  // a height of 48. The sniffer needs the 24 bytes up to the end of the height.
  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H',
                                    'D', 'R', 0, 0, 0x01, 0x02, 0, 0, 0, 0x30};
  // BMP sizes are little-endian and signed: bytes 0x40 0x01 are 320, and 0xFFFFFF38 is -200. The
  // sign is passed on, as it tells the row order.
  std::vector<unsigned char> bmp(26, 0);
  bmp[0] = 'B'; bmp[1] = 'M';
  bmp[18] = 0x40; bmp[19] = 0x01;                   // 320
  bmp[22] = 0x38; bmp[23] = 0xFF; bmp[24] = 0xFF; bmp[25] = 0xFF;  // -200 (top-down)
  // SOI, an APP0 segment of length 4, fill bytes, then SOF2.
  std::vector<unsigned char> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 1, 2, 0xFF, 0xFF, 0xFF,
                                     0xC2, 0, 11, 8, 0x01, 0x2C, 0x00, 0xC8};
  // Type and size are found separately, so a cut or broken file can still have a type with a size
  // of 0 x 0. GIF sizes are little-endian, 0x0110 being 272. A JPEG frame gives its height first,
  // 0x012C = 300, then its width. A segment length counts its own two bytes, so a length of 1 is
  // invalid, and a scan before any frame leaves the size unknown.
  const std::vector<Case> cases = {
      {"png", png, 0, 258, 48},
      {"png cut short", std::vector<unsigned char>(png.begin(), png.begin() + 23), 0, 0, 0},
      {"gif", {'G', 'I', 'F', '8', '9', 'a', 0x10, 0x01, 0x20, 0}, 1, 272, 32},
      {"bmp", bmp, 4, 320, -200},
      {"jpeg", jpeg, 2, 200, 300},
      {"jpeg frame cut", std::vector<unsigned char>(jpeg.begin(), jpeg.end() - 1), 2, 0, 0},
      {"jpeg segment length 1", {0xFF, 0xD8, 0xFF, 0xE0, 0, 1, 0xFF, 0xC0, 0, 11, 8, 0, 1, 0, 1},
       2, 0, 0},
      {"jpeg scan first", {0xFF, 0xD8, 0xFF, 0xDA, 0, 11, 8, 0, 1, 0, 1, 0, 0}, 2, 0, 0},
      {"two bytes", {0x89, 'P'}, -1, 0, 0},
      {"other", {'I', 'I', '*', 0}, -1, 0, 0},
  };
  for (const Case& c : cases) {
    const auto* p = reinterpret_cast<const char*>(c.bytes.data());
    const auto n = static_cast<int32_t>(c.bytes.size());
    EXPECT_EQ(detectImageType(n, p), c.type) << c.what;
    const ImageSize size = sniffImageSize(n, p);
    EXPECT_EQ(size.width, c.width) << c.what;
    EXPECT_EQ(size.height, c.height) << c.what;
  }
  // A null pointer gives size 0 even when the length claims enough bytes for a header.
  EXPECT_EQ(sniffImageSize(24, nullptr).width, 0);
}

TEST(DrawAreaImages, LoadsFromAFileAResourceAndMemoryPixelForPixel) {
  const std::vector<uint32_t> px = testPixels(7, 5);
  const std::string png = pngOf(px, 7, 5);
  TempDir dir("images");
  writeFile(dir.file("a.png"), png);
  // This resource belongs to the library, not to one area, so it outlives the areas below and is
  // cleared at the end of the test.
  setResource("draw_area_images_a", ByteBlock(static_cast<int32_t>(png.size()), png.data()));

  // The loaders are plain function pointers, and lambdas convert to those when they capture
  // nothing. That is why the file name and the PNG bytes come in as arguments.
  struct Way {
    const char* what;
    bool (*load)(DrawAreaImpl&, const std::string& file, const std::string& png);
  };
  // The library resource name starts with a blank and a tab, which must be skipped before the "@/"
  // prefix is recognised.
  const Way ways[] = {
      {"loadPNG file", [](DrawAreaImpl& a, const std::string& f, const std::string&) { return a.loadPNG(f.c_str()); }},
      {"load file", [](DrawAreaImpl& a, const std::string& f, const std::string&) { return a.load(f.c_str()); }},
      {"library resource", [](DrawAreaImpl& a, const std::string&, const std::string&) { return a.load(" \t@/draw_area_images_a"); }},
      {"own resource", [](DrawAreaImpl& a, const std::string&, const std::string& b) {
         a.setResource("mine", ByteBlock(static_cast<int32_t>(b.size()), b.data()));
         return a.loadPNG("@/mine");
       }},
      {"load2", [](DrawAreaImpl& a, const std::string&, const std::string& b) {
         return a.load2(ByteBlock(static_cast<int32_t>(b.size()), b.data()), -1);
       }},
  };
  for (const Way& way : ways) {
    // The area starts larger than the image, so the checks show that a load resizes it in both
    // directions.
    Area area(30, 20);
    area.mark();
    ASSERT_TRUE(way.load(*area, dir.file("a.png"), png)) << way.what;
    EXPECT_EQ(area->getWidth(), 7) << way.what;
    EXPECT_EQ(area->getHeight(), 5) << way.what;
    // A load is recorded as the image data followed by a clip rectangle, whichever way the bytes
    // were found.
    EXPECT_EQ(opcodes(records(area)), (std::vector<Op>{Op::LoadStream, Op::SetClipRect}))
        << way.what;
    EXPECT_EQ(shownPixels(*area), px) << way.what;
  }
  setResource("draw_area_images_a", ByteBlock());
}

TEST(DrawAreaImages, RefusesWrongTypesBadSizesAndRecordsNothing) {
  const std::string png = pngOf(testPixels(3, 2), 3, 2);
  std::string zeroWidth = png;
  // Bytes 16 to 19 hold the PNG width and 20 to 23 the height.
  zeroWidth[16] = zeroWidth[17] = zeroWidth[18] = zeroWidth[19] = 0;
  std::string huge = png;  // 12000 x 12000, header only
  // 0x2EE0 is 12000. Together the two sides ask for 144 million pixels, although the file behind
  // the header is tiny.
  const char side[4] = {0, 0, 0x2E, static_cast<char>(0xE0)};
  std::memcpy(&huge[16], side, 4);
  std::memcpy(&huge[20], side, 4);

  Area area(9, 8);
  area.mark();
  // The bytes are PNG (type 0) while the caller asks for JPEG (type 2). A type of -1 accepts what
  // is detected.
  EXPECT_FALSE(area->load2(ByteBlock(static_cast<int32_t>(png.size()), png.data()), 2));
  EXPECT_FALSE(area->load2(ByteBlock(static_cast<int32_t>(zeroWidth.size()), zeroWidth.data()), -1));
  // The refusal depends on the pixel limit in force, so it is checked just when a limit is set and
  // lies below 144 million.
  if (pixelLimitSetting() > 0 && pixelLimitSetting() < 144000000) {
    EXPECT_FALSE(area->load2(ByteBlock(static_cast<int32_t>(huge.size()), huge.data()), 0));
  }
  EXPECT_FALSE(area->load2(ByteBlock(0, png.data()), -1));
  EXPECT_FALSE(area->load2(ByteBlock(5, nullptr), -1));
  EXPECT_FALSE(area->loadWMP("anything.wbmp"));
  EXPECT_FALSE(area->load(""));
  EXPECT_FALSE(area->load(nullptr));
  EXPECT_FALSE(area->loadPNG("/no/such/dir/x.png"));
  // A refused load has to leave the area as it was. A record or a new size left behind by any call
  // above would show here.
  EXPECT_TRUE(records(area).empty());
  EXPECT_EQ(area->getWidth(), 9);
  EXPECT_EQ(area->getHeight(), 8);

  TempDir dir("types");
  writeFile(dir.file("p.png"), png);
  // The typed loaders look at the content of the file: this PNG exists and is readable, but is
  // neither a JPEG nor a GIF. The general loader then accepts the same file.
  EXPECT_FALSE(area->loadJPG(dir.file("p.png").c_str()));
  EXPECT_FALSE(area->loadGIF(dir.file("p.png").c_str()));
  EXPECT_TRUE(area->load(dir.file("p.png").c_str()));
  EXPECT_EQ(area->getWidth(), 3);
}

TEST(DrawAreaImages, FileReadsKeepToTheLimitWithoutOverflow) {
  TempDir dir("limits");
  const std::string png = pngOf(testPixels(4, 4), 4, 4);
  writeFile(dir.file("small.png"), png);
  Area area(2, 2);
  const auto n = static_cast<int32_t>(png.size());
  // The limit is inclusive: one byte less than the file gives an empty block with a null pointer,
  // and the exact size gives the whole file.
  const ByteBlock under = area->readImageBytes(dir.file("small.png").c_str(), n - 1);
  EXPECT_EQ(under.len, 0);
  EXPECT_EQ(under.data, nullptr);
  const ByteBlock exact = area->readImageBytes(dir.file("small.png").c_str(), n);
  ASSERT_EQ(exact.len, n);
  EXPECT_EQ(std::memcmp(exact.data, png.data(), png.size()), 0);
  // The returned buffer belongs to the caller and is released with free, so the const of the block
  // has to be cast away.
  std::free(const_cast<char*>(exact.data));

  // Sparse files: a PNG header followed by a hole. One just above the file
  // limit, one whose buffer with slack would pass 2 GiB even without a limit.
  struct Big {
    const char* name;
    int64_t size;
    int32_t limit;
  };
  const int64_t fileLimit = fileLimitSetting();
  // A limit of 0 means none. This size is 100 bytes below the largest int32_t, so adding slack in
  // 32 bits would overflow, and the read must refuse it by itself.
  std::vector<Big> bigs = {{"near2g.png", int64_t{0x7FFFFFFF} - 100, 0}};
  // The -1 marks the file that goes through the normal loaders, which apply the configured limit
  // themselves. Without such a limit there is nothing to exceed and the case is left out.
  if (fileLimit > 0) bigs.push_back({"overlimit.png", fileLimit + 1, -1});
  for (const Big& big : bigs) {
    const std::string path = dir.file(big.name);
    writeFile(path, png);
    // Extending the file with truncate leaves a hole, so its size is close to 2 GiB or over the
    // limit while it takes up hardly any disk space.
    ASSERT_EQ(::truncate(path.c_str(), big.size), 0);
    if (big.limit >= 0) {
      const ByteBlock got = area->readImageBytes(path.c_str(), big.limit);
      EXPECT_EQ(got.len, 0) << big.name;
      // Freeing is harmless when the read was refused, since free accepts a null pointer.
      std::free(const_cast<char*>(got.data));
    } else {
      EXPECT_FALSE(area->loadPNG(path.c_str()));
      // The recording's reader is held to the same limit.
      const ByteBlock got = area->getMetaDraw()->readImageBytes(path.c_str());
      EXPECT_EQ(got.len, 0);
      std::free(const_cast<char*>(got.data));
    }
  }
}

TEST(DrawAreaImages, AFifoIsRefusedWithoutBlocking) {
  TempDir dir("fifo");
  const std::string fifo = dir.file("pipe.png");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  Area area(2, 2);
  // Opening a FIFO for reading normally waits for a writer. The load runs in its own thread so
  // that the test can notice this after five seconds instead of hanging.
  auto loading = std::async(std::launch::async, [&] { return area->load(fifo.c_str()); });
  if (loading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    ADD_FAILURE() << "loading a FIFO blocked";
    // Unblock the reader: a writer that opens and closes gives it an end.
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    if (fd >= 0) ::close(fd);
  }
  EXPECT_FALSE(loading.get());
  EXPECT_EQ(area->readImageBytes(fifo.c_str(), 0).len, 0);
  EXPECT_EQ(area->readImageBytes(dir.path().c_str(), 0).len, 0);  // a directory
}

TEST(DrawAreaImages, PatternImagesAreReadAsLoadsReadThem) {
  // The tile is read through the surface: its search path, its own
  // resources and the surfaces registered with it, as a load would.
  const std::vector<uint32_t> px = testPixels(3, 2);
  const std::string png = pngOf(px, 3, 2);
  TempDir dir("pattern");
  writeFile(dir.file("tile.png"), png);
  Area registered(3, 2);
  ASSERT_TRUE(registered->load2(ByteBlock(static_cast<int32_t>(png.size()), png.data()), 0));
  // One name for each source: a file found by the search path, bytes held as a resource, and
  // another area registered under a name. All three hold the same 3 x 2 image, so one expectation
  // fits them.
  const char* names[] = {"tile.png", "@/own", "@/surface"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    Area area(6, 4, 0x000000);
    area->setSearchPath(dir.path().c_str());
    area->setResource("own", ByteBlock(static_cast<int32_t>(png.size()), png.data()));
    area->setResource2("surface", &*registered);
    const int32_t tile = area->patternColor2(name, 0, 0);
    // Both corners belong to the rectangle, so 0, 0 to 5, 3 covers the whole 6 x 4 area with the
    // tile.
    area->rect(0, 0, 5, 3, tile, tile, 0);
    const std::vector<uint32_t> shown = shownPixels(*area);
    ASSERT_EQ(shown.size(), 24u);
    // The tile repeats from the origin every 3 columns and 2 rows. At (4, 3), for example, it
    // shows column 1 of row 1, which is px[4].
    for (int32_t y = 0; y < 4; ++y)
      for (int32_t x = 0; x < 6; ++x)
        EXPECT_EQ(shown[static_cast<size_t>(y * 6 + x)] & 0xFFFFFFu, px[static_cast<size_t>((y % 2) * 3 + x % 3)])
            << x << ", " << y;
  }
}

TEST(DrawAreaImages, APatternNamingItsOwnSurfaceEnds) {
  // The tile is the surface's own image, asked for while the surface is
  // being drawn: the replay does not start again inside itself.
  Area area(6, 4, 0x336699);
  // The area becomes a resource of itself, so resolving the tile asks for the image of the surface
  // that is being drawn.
  area->setResource2("self", &*area);
  const int32_t tile = area->patternColor2("@/self", 0, 0);
  area->rect(0, 0, 5, 3, tile, tile, 0);
  // Getting an image of the right size at all is the point here. What the tile shows is left open,
  // so no pixel is compared.
  EXPECT_EQ(shownPixels(*area).size(), 24u);
  area->setResource2("self", nullptr);
}

TEST(DrawAreaImages, SearchPathEntriesAreTriedInOrder) {
  TempDir dir("search");
  std::filesystem::create_directory(dir.file("one"));
  std::filesystem::create_directory(dir.file("two"));
  // x.png exists in the second directory alone, so finding it means that the search went on after
  // a miss. y.png exists in both with different text, which shows whose turn came first.
  writeFile(dir.file("two/x.png"), "second");
  writeFile(dir.file("one/y.png"), "first");
  writeFile(dir.file("two/y.png"), "later");
  const std::string one = dir.file("one");
  const std::string two = dir.file("two");
  struct Case {
    std::string path;
    const char* name;
    const char* expected;
  };
  // Semicolon and colon both separate entries, an empty entry is passed over and a trailing slash
  // does no harm. The last case has no match and expects an empty block.
  const std::vector<Case> cases = {
      {one + ";" + two, "x.png", "second"},
      {one + ":" + two, "x.png", "second"},
      {one + ";;" + two + "/", "x.png", "second"},
      {one + "/;" + two, "y.png", "first"},
      {two + ";" + one, "y.png", "later"},
      {one, "x.png", ""},
  };
  Area area(2, 2);
  for (const Case& c : cases) {
    area->setSearchPath(c.path.c_str());
    const ByteBlock got = area->readImageBytes(c.name, 0);
    EXPECT_EQ(std::string(got.data ? got.data : "", static_cast<size_t>(got.len)), c.expected)
        << c.path;
    std::free(const_cast<char*>(got.data));
  }
}

TEST(DrawAreaImages, RotateAndFlipsRecordTheirCoefficients) {
  Area area(100, 50);
  area.mark();
  // A centre of -1, -1 stands for the middle of the area, (99 / 2, 49 / 2) = (49.5, 24.5) in pixel
  // positions.
  area->rotate(90, -1, -1, 0x123456, 2, 0.5);
  area->hFlip();
  area->vFlip();
  area->rAffineTransform(1, 0, 0, 0, 1, 0, 0xFFFF0000, 1, 1);
  // The determinant is 1 x 4 - 2 x 2 = 0, so the matrix has no inverse. Neither singular call is
  // recorded, which leaves 6 records from 8 calls.
  area->rAffineTransform(1, 2, 0, 2, 4, 0, 0, 1, 1);  // singular
  area->affineTransform(0, 0, 1, 0, 0, 1, 0, 1, 1);   // singular
  area->move(3, 4, 0, 1, 1);
  area->shearTransform(0.5, 0, 0, 1, 1);
  const auto rs = records(area);
  ASSERT_EQ(rs.size(), 6u);
  for (const auto& r : rs) EXPECT_EQ(r.op, Op::AffineTransform);
  // Six coefficients are stored as doubles of two words each, hence the step of 2. The background
  // colour follows in word 12.
  auto coefficients = [](const test::Record& r) {
    std::vector<double> v;
    for (size_t i = 0; i < 12; i += 2) v.push_back(r.dbl(i));
    return v;
  };
  // The recorded matrix leads from a target pixel back to its source: x is taken from y + 25 and y
  // from 74 - x. The centre maps to itself, as 24.5 + 25 = 49.5 and 74 - 49.5 = 24.5.
  EXPECT_EQ(coefficients(rs[0]), (std::vector<double>{0, 1, 49.5 - 24.5, -1, 0, 49.5 + 24.5}));
  EXPECT_EQ(rs[0].word(12), 0x123456u);
  EXPECT_EQ(rs[0].integer(13), 2);
  EXPECT_EQ(rs[0].dbl(14), 0.5);
  // Mirroring 100 columns reads column 99 - x. With width - x, the first column would be read from
  // outside the image.
  EXPECT_EQ(coefficients(rs[1]), (std::vector<double>{-1, 0, 99, 0, 1, 0}));
  EXPECT_EQ(rs[1].word(12), 0xFF000000u);
  EXPECT_EQ(coefficients(rs[2]), (std::vector<double>{1, 0, 0, 0, -1, 49}));
  EXPECT_EQ(coefficients(rs[3]), (std::vector<double>{1, 0, 0, 0, 1, 0}));
  // A palette reference is resolved before it is recorded.
  EXPECT_EQ(rs[3].integer(12), area->getARGBColor(static_cast<int32_t>(0xFFFF0000u)));
  EXPECT_NE(rs[3].word(12), 0xFFFF0000u);
  // The move by (3, 4) is given as a forward transform and recorded inverted, so the source column
  // is x - 3. The vertical sign is the other way round because y points up in the argument and
  // down in pixels.
  EXPECT_EQ(coefficients(rs[4]), (std::vector<double>{1, 0, -3, 0, 1, 4}));
  EXPECT_EQ(coefficients(rs[5]), (std::vector<double>{1, 0.5, 0, 0, 1, 0}));
}

TEST(DrawAreaImages, RightAngleTurnsAndFlipsMovePixelsExactly) {
  // With an odd side the centre falls on a pixel. That pixel stays in place while the others move
  // around it, so a shift by one would show.
  constexpr int32_t n = 5;
  const std::vector<uint32_t> px = testPixels(n, n);
  const std::string png = pngOf(px, n, n);
  auto loaded = [&](Area& a) {
    EXPECT_TRUE(a->load2(ByteBlock(static_cast<int32_t>(png.size()), png.data()), 0));
  };
  auto at = [&](int32_t x, int32_t y) { return px[static_cast<size_t>(y * n + x)]; };
  struct Case {
    const char* what;
    void (*apply)(DrawAreaImpl&);
    uint32_t (*source)(int32_t x, int32_t y);  // the source pixel shown at (x, y), as indices
  };
  // The expected images are built by looking up the source of each target pixel: a flip reads from
  // n - 1 - x or n - 1 - y, and a half turn from both.
  std::vector<uint32_t> expectedH, expectedV, expected180;
  for (int32_t y = 0; y < n; ++y)
    for (int32_t x = 0; x < n; ++x) {
      expectedH.push_back(at(n - 1 - x, y));
      expectedV.push_back(at(x, n - 1 - y));
      expected180.push_back(at(n - 1 - x, n - 1 - y));
    }
  {
    // The area starts at 1 x 1 and takes its size from the loaded image.
    Area a(1, 1);
    loaded(a);
    a->hFlip();
    EXPECT_EQ(opaque(shownPixels(*a)), opaque(expectedH));
  }
  {
    Area a(1, 1);
    loaded(a);
    a->vFlip();
    EXPECT_EQ(opaque(shownPixels(*a)), opaque(expectedV));
  }
  {
    Area a(1, 1);
    loaded(a);
    a->rotate(180, -1, -1, 0xFFFFFF, 1, 1);
    EXPECT_EQ(opaque(shownPixels(*a)), opaque(expected180));
  }
  {
    // A quarter turn is an exact quarter turn one way or the other, and
    // two of them make the half turn.
    Area a(1, 1);
    loaded(a);
    a->rotate(90, -1, -1, 0xFFFFFF, 1, 1);
    const std::vector<uint32_t> once = opaque(shownPixels(*a));
    std::vector<uint32_t> cw, ccw;
    for (int32_t y = 0; y < n; ++y)
      for (int32_t x = 0; x < n; ++x) {
        // In a clockwise turn the top right target (4, 0) reads the source at (0, 0), the top
        // left. The other list is the same turn in the opposite direction.
        cw.push_back(at(y, n - 1 - x) & 0xFFFFFFu);
        ccw.push_back(at(n - 1 - y, x) & 0xFFFFFFu);
      }
    EXPECT_TRUE(once == cw || once == ccw);
    // The second turn works on the result of the first, so an error in either shows in the
    // comparison with the half turn.
    a->rotate(90, -1, -1, 0xFFFFFF, 1, 1);
    EXPECT_EQ(opaque(shownPixels(*a)), opaque(expected180));
  }
}

TEST(DrawAreaImages, MergesPlaceScaleAndTurnTheSource) {
  Area src(10, 10, 0xFF0000);
  Area dest(40, 40);
  // The merges below that draw nothing must also record nothing. The one visible merge leaves two
  // records, as the source is defined as a symbol before it is placed.
  dest.mark();
  dest->merge(&*src, 20, 20, 5, 0);  // centred: covers 15 .. 24
  dest->merge(&*src, 0, 0, 7, 255);  // invisible: not recorded
  dest->merge(nullptr, 0, 0, 7, 0);
  EXPECT_EQ(opcodes(records(dest)), (std::vector<Op>{Op::DefineSymbol, Op::MergeWithScaling}));
  // Both ends of the covered range are checked, and then the pixels just outside, 14 and 25, to
  // catch a placement that is off by one.
  EXPECT_EQ(static_cast<uint32_t>(dest->getPixel(15, 15)) & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(static_cast<uint32_t>(dest->getPixel(24, 24)) & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(static_cast<uint32_t>(dest->getPixel(14, 20)) & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_EQ(static_cast<uint32_t>(dest->getPixel(25, 20)) & 0xFFFFFFu, 0xFFFFFFu);

  Area scaled(40, 40);
  // A height of -1 keeps the source's 10 rows while the width is stretched to 20. Ending at (39,
  // 39), the image covers columns 20 to 39 and rows 30 to 39.
  src->clone(&*scaled, 39, 39, 3, 20, -1);  // 20 x 10 with its bottom-right at (39, 39)
  EXPECT_EQ(static_cast<uint32_t>(scaled->getPixel(20, 30)) & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(static_cast<uint32_t>(scaled->getPixel(39, 39)) & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(static_cast<uint32_t>(scaled->getPixel(19, 35)) & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_EQ(static_cast<uint32_t>(scaled->getPixel(30, 29)) & 0xFFFFFFu, 0xFFFFFFu);

  Area turned(40, 40);
  turned.mark();
  turned->mergeWithRotation(&*src, 20, 20, 45);
  EXPECT_EQ(opcodes(records(turned)), (std::vector<Op>{Op::DefineSymbol, Op::MergeWithRotation}));
  // Turned by 45 degrees about its corner at (20, 20), the 10 x 10 square
  // becomes a diamond about 14 pixels across, with that corner as a vertex
  // and a solid middle.
  int32_t left = 40, top = 40, right = -1, bottom = -1;
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 40; ++x)
      if ((static_cast<uint32_t>(turned->getPixel(x, y)) & 0xFFu) < 0x80) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  // The diagonal of the square is 10 x 1.414, about 14.1. The range of 13 to 16 leaves room for
  // edge blending.
  EXPECT_GE(right - left + 1, 13);
  EXPECT_LE(right - left + 1, 16);
  EXPECT_GE(bottom - top + 1, 13);
  EXPECT_LE(bottom - top + 1, 16);
  // One corner of the diamond lies at (20, 20), so one side of its box must be within a pixel of
  // 20. Which side depends on the direction of the turn, which is left open.
  EXPECT_TRUE(std::abs(left - 20) <= 1 || std::abs(right - 20) <= 1 || std::abs(top - 20) <= 1 ||
              std::abs(bottom - 20) <= 1);
  EXPECT_EQ(static_cast<uint32_t>(turned->getPixel((left + right) / 2, (top + bottom) / 2)) &
                0xFFFFFFu,
            0xFF0000u);
  // The corners of the box lie outside the diamond.
  EXPECT_EQ(static_cast<uint32_t>(turned->getPixel(left, top)) & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_EQ(static_cast<uint32_t>(turned->getPixel(right, bottom)) & 0xFFFFFFu, 0xFFFFFFu);
}

TEST(DrawAreaImages, TileCoversTheAreaAndBitmapsNeedARow) {
  Area clear(1, 1);
  // The constructor's background is replaced by no colour, which makes a tile that would leave no
  // trace; tiling with it records nothing.
  clear->setSize(1, 1, static_cast<int32_t>(0xFF000000u));
  Area area(7, 5);
  area.mark();
  area->tile(&*clear, 0);
  EXPECT_TRUE(records(area).empty());

  Area dot(1, 1, 0x00FF00);
  area->tile(&*dot, 0);
  // A tile of one pixel is recorded as a single operation, where separate merges would need 7 x 5
  // = 35. The far corner shows that it still reaches the whole area.
  EXPECT_EQ(opcodes(records(area)).size(), 1u);
  EXPECT_EQ(static_cast<uint32_t>(area->getPixel(6, 4)) & 0xFFFFFFu, 0x00FF00u);

  Area block(3, 3, 0x0000FF);
  area.mark();
  area->tile(&*block, 0);
  // The tile's position is in words 1 and 2 of a merge record; the symbol definition is filtered
  // out. Steps of 3 across 7 x 5 give columns 0, 3, 6 and rows 0, 3, and the last tiles hang over
  // the edge.
  std::vector<std::pair<int32_t, int32_t>> corners;
  for (const auto& r : records(area))
    if (r.op == Op::MergeWithScaling) corners.emplace_back(r.integer(1), r.integer(2));
  EXPECT_EQ(corners, (std::vector<std::pair<int32_t, int32_t>>{
                         {0, 0}, {3, 0}, {6, 0}, {0, 3}, {3, 3}, {6, 3}}));

  const int32_t px[6] = {0x112233, 0x445566, 0x778899, 0x112233, 0x445566, 0x778899};
  area.mark();
  // The height follows from the pixel count divided by the width: 2 pixels at width 3 give no row,
  // and a width of 0 cannot be divided by. These calls and the null one record nothing.
  area->mergeBitMap(2, px, 3, 0, 0);  // no whole row
  area->mergeBitMap(6, px, 0, 0, 0);
  area->mergeBitMap(6, nullptr, 3, 0, 0);
  EXPECT_TRUE(records(area).empty());
  area->mergeBitMap(6, px, 3, 1, 1);
  EXPECT_EQ(opcodes(records(area)), (std::vector<Op>{Op::MergeBitMap}));
  // The bitmap starts at (1, 1), so the pixel at (3, 2) is column 2 of row 1, px[5] = 0x778899.
  EXPECT_EQ(static_cast<uint32_t>(area->getPixel(3, 2)) & 0xFFFFFFu, 0x778899u);
}

TEST(DrawAreaImages, RasterWarpsChangeTheCanvasOnly) {
  const std::vector<uint32_t> px = testPixels(16, 16);
  const std::string png = pngOf(px, 16, 16);
  Area area(1, 1);
  ASSERT_TRUE(area->load2(ByteBlock(static_cast<int32_t>(png.size()), png.data()), 0));
  area.mark();
  // Taken after the load and before the warps, so that the last check compares the canvas with the
  // unwarped image.
  const std::vector<uint32_t> before = shownPixels(*area);
  area->sphereTransform(16, 16, 0xFFFFFF, 1, 1);
  area->waveTransform(8, 0, 3, 0, 0, 1, 0xFFFFFF, 1);
  // The recording does not mention the warps, yet the PNG output, which comes from the canvas, has
  // to show them.
  EXPECT_TRUE(records(area).empty());
  EXPECT_NE(shownPixels(*area), before);
}

TEST(DrawAreaImages, ImageAreasComeFromResourcesOrFiles) {
  Area area(4, 4);
  Area registered(3, 3);
  area->setResource2("pic", &*registered);
  // Counted after registering, so the difference checked below comes from the load alone.
  const int32_t refs = registered->getRefCount();
  DrawArea* same = area->getMetaDraw()->loadImageArea("@/pic");
  EXPECT_EQ(same, &*registered);
  // A registered area is handed out itself, not as a copy, with one reference added for the
  // caller, who has to release it.
  EXPECT_EQ(registered->getRefCount(), refs + 1);
  if (same) same->release();

  TempDir dir("areas");
  const std::vector<uint32_t> px = testPixels(6, 3);
  writeFile(dir.file("p.png"), pngOf(px, 6, 3));
  // A file makes a new area with the size of the image. The caller releases it in the same way,
  // and a file that cannot be found gives null.
  DrawArea* loaded = area->loadImageArea(dir.file("p.png").c_str());
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->getWidth(), 6);
  EXPECT_EQ(loaded->getHeight(), 3);
  loaded->release();
  EXPECT_EQ(area->loadImageArea(dir.file("none.png").c_str()), nullptr);

  // A registered surface's bytes are its PNG.
  const ByteBlock bytes = area->getMetaDraw()->readImageBytes("@/pic");
  EXPECT_EQ(detectImageType(bytes.len, bytes.data), 0);
  EXPECT_EQ(sniffImageSize(bytes.len, bytes.data).width, 3);
  std::free(const_cast<char*>(bytes.data));
  area->setResource2("pic", nullptr);
}

TEST(DrawAreaImages, BrightnessScalingFollowsTheAreaRule) {
  Area area(1, 1);
  // The factors are exact in 1024ths, 0.25 being 256, so passing them as integers loses nothing.
  // They include 0, 1 and values on both sides of 1, where the rule changes from darkening to
  // lightening.
  const uint32_t colours[] = {0x00804020u, 0x40FF0000u, 0x00000000u, 0x0010F0FFu};
  const double factors[] = {0.0, 0.25, 0.5, 1.0, 1.5, 3.0};
  for (uint32_t c : colours)
    for (double f : factors)
      EXPECT_EQ(scaleColorBrightness(c, static_cast<int32_t>(f * 1024)),
                static_cast<uint32_t>(area->adjustBrightness(static_cast<int32_t>(c), f)))
          << std::hex << c << " " << f;
  // A negative factor counts as 0, and no colour stays no colour at any factor. At 512, half,
  // 0x80, 0x40 and 0x20 become 0x40, 0x20 and 0x10.
  EXPECT_EQ(scaleColorBrightness(0x00808080u, -5), 0u);
  EXPECT_EQ(scaleColorBrightness(0xFF000000u, 512), 0xFF000000u);
  EXPECT_EQ(scaleColorBrightness(0x00804020u, 512), 0x00402010u);
}

// A merged surface whose canvas is rebuilt between two merges into the same
// target (another target asked for it at another scale) must be fetched
// again, never drawn from the canvas it had before.
TEST(DrawAreaImages, MergesFetchTheSourceCanvasAgainAfterItWasRebuilt) {
  DrawArea* source = createDrawArea();
  source->setSize(20, 20, 0x00FF00);
  DrawArea* scaled = createDrawArea();
  scaled->setSize(60, 60, 0xFFFFFF);
  // With this scale the target's canvas has two pixels per unit, so its getPixel calls below use
  // doubled positions.
  scaled->setOutputOptions("bmpscale=2");
  DrawArea* plain = createDrawArea();
  plain->setSize(60, 60, 0xFFFFFF);

  // The order matters: this merge needs the source canvas at double scale, the merge into the
  // plain area needs it at single scale, and the third needs it doubled again. The getPixel calls
  // in between make each target draw before the source changes.
  scaled->merge(source, 0, 0, 7, 0);
  EXPECT_EQ(static_cast<uint32_t>(scaled->getPixel(10, 10)), 0x00FF00u);
  plain->merge(source, 0, 0, 7, 0);
  EXPECT_EQ(static_cast<uint32_t>(plain->getPixel(10, 10)), 0x00FF00u);
  scaled->merge(source, 30, 30, 7, 0);
  // The second copy covers 30 to 49 in units, 60 to 99 in canvas pixels, so (90, 90) lies inside
  // it. A source canvas left at single scale would not fill that range correctly.
  EXPECT_EQ(static_cast<uint32_t>(scaled->getPixel(90, 90)), 0x00FF00u);
  EXPECT_EQ(static_cast<uint32_t>(scaled->getPixel(110, 10)), 0xFFFFFFu);

  // These areas are plain pointers from createDrawArea, so each is released by hand, once.
  source->release();
  scaled->release();
  plain->release();
}

}  // namespace
}  // namespace zd
