// The output side of the drawing surface: the canvas and its incremental
// replay, the dynamic layer as the raster output sees it, direct pixels,
// raster settings, the PNG and BMP outputs and the format tables.
#include "draw/draw_area_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "draw/draw_area_impl.h"
#include "draw/draw_bmp.h"
#include "draw_area_records.h"
#include "raster/draw_bmp_impl.h"
#include "support/file_size_limit.h"
#include "support/fixed_pdf_date.h"
#include "support/gif_reader.h"
#include "support/jpeg_reader.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"
#include "support/wbmp_reader.h"

namespace zd {
namespace {

using test::Area;

// --- reading images back -----------------------------------------------------------

using Image = test::PngImage;

// An empty output gives an empty image, so a failed output shows as a wrong size in the test and
// the reader is not run on nothing.
Image decodePng(ByteBlock b) {
  return b.len > 0 ? test::readPng(b.data, static_cast<size_t>(b.len)) : Image{};
}

// A file that cannot be opened reads as an empty string. Binary mode matters, as the result is
// compared byte for byte with outputs to memory.
std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool fileExists(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

// The tests share one directory, so each picks file names that no other test here writes.
std::string outputPath(const char* name) { return std::string(ZUDORI_TEST_OUTPUT) + "/" + name; }

// Copies the bytes out. A block points into a buffer that the next output to memory rewinds, so
// results to be compared later must be copied first.
std::string text(ByteBlock b) { return b.data ? std::string(b.data, static_cast<size_t>(b.len)) : ""; }

// The length is tested before memcmp, which reads eight bytes.
bool isPng(ByteBlock b) { return b.len > 8 && std::memcmp(b.data, "\x89PNG\r\n\x1a\n", 8) == 0; }
// 54 bytes are the file header of 14 and the info header of 40; a picture must have more than
// that.
bool isBmp(ByteBlock b) { return b.len > 54 && b.data[0] == 'B' && b.data[1] == 'M'; }

const uint8_t* bytesOf(ByteBlock b) { return reinterpret_cast<const uint8_t*>(b.data); }
test::GifImage decodeGif(ByteBlock b) {
  return b.len > 0 ? test::readGif(bytesOf(b), static_cast<size_t>(b.len)) : test::GifImage{};
}
test::JpegImage decodeJpeg(ByteBlock b) {
  return b.len > 0 ? test::readJpeg(bytesOf(b), static_cast<size_t>(b.len)) : test::JpegImage{};
}
test::WbmpBits decodeWbmp(ByteBlock b) {
  return b.len > 0 ? test::readWbmp(bytesOf(b), static_cast<size_t>(b.len)) : test::WbmpBits{};
}

// Asking for the pixel buffer replays whatever is not yet on the canvas, so this also acts as an
// output. The vector is a copy that later drawing leaves alone.
std::vector<uint32_t> pixelsOf(DrawArea& area) {
  const ValueArray<uint32_t> px = area.getPixelBuffer();
  return std::vector<uint32_t>(px.data, px.data + px.len);
}

size_t distinctColours(const std::vector<uint32_t>& pixels) {
  return std::set<uint32_t>(pixels.begin(), pixels.end()).size();
}

// --- scenes --------------------------------------------------------------------------

constexpr int32_t kW = 80;
// The size is repeated as 80 and 60 in the expected starts of the scripts further down, and the
// scenes are laid out for it; change them together.
constexpr int32_t kH = 60;

// Shapes, see-through colour, lines, a polyline and a gradient: a bit of
// everything the replay draws.
void drawFirst(DrawArea& a) {
  const double x[] = {10, 70, 40};
  const double y[] = {10, 20, 55};
  a.polygon(DoubleArray(3, x), DoubleArray(3, y), 0x000000, 0x3366CC);
  // The top byte makes the red about half see-through. Where it covers other shapes the colours
  // mix, so drawing it twice would change the picture.
  a.circle(55, 35, 18, 12, 0x000000, 0x80FF0000);
  a.line(5, 55, 75, 5, 0x008000, 3);
  // Two segments of one style that meet at (30, 8) belong to one polyline. No endPolyline follows,
  // so the surface has to finish it by itself.
  a.polylineSegment(5, 5, 30, 8, 0x000080, 2);
  a.polylineSegment(30, 8, 40, 30, 0x000080, 2);
  const int32_t g = a.linearGradientColor(0, 0, 80, 0, 0xFF0000, 0x0000FF, false);
  a.rect(50, 5, 75, 25, 0x000000, g, 0);
}

// Drawn on top of the first scene. It has to change the picture visibly, since tests compare the
// images with and without it, and it takes one more gradient id.
void drawSecond(DrawArea& a) {
  a.circle(20, 45, 10, 10, 0xFF00FF, 0x00FFFF);
  a.polylineSegment(60, 50, 78, 58, 0x804000, 1);
  const int32_t g = a.radialGradientColor(40, 30, 30, 30, 0xFFFF00, 0x00FF00, false);
  const double x[] = {30, 60, 60, 30};
  const double y[] = {25, 25, 40, 40};
  // No edge colour here, so the shape shows nothing but the gradient.
  a.polygon(DoubleArray(4, x), DoubleArray(4, y), 0xFF000000, g);
}

// --- the canvas and its replay -----------------------------------------------------------

TEST(DrawAreaOutput, TheCanvasIsMadeAtFirstUseAndNotByScriptOutput) {
  Area a(kW, kH);
  drawFirst(*a);
  // currentCanvas only reports the canvas. Asking through getCanvas would make one and spoil the
  // check.
  EXPECT_EQ(a->currentCanvas(), nullptr);
  EXPECT_GT(a->outKVG2().len, 0);
  EXPECT_EQ(a->currentCanvas(), nullptr);
  DrawBMP* made = a->createCanvas();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(a->replayPosition(), 0);  // made, nothing replayed yet
  // getCanvas reuses the canvas just made and replays onto it, whereas createCanvas left the
  // replay position at 0.
  EXPECT_EQ(a->getCanvas(), made);
  EXPECT_EQ(made->getWidth(), kW);
  EXPECT_EQ(made->getHeight(), kH);
  // closeForReading gives the end of the recording, so the two being equal means that nothing is
  // left to replay.
  EXPECT_EQ(a->replayPosition(), a.recording().closeForReading());
}

TEST(DrawAreaOutput, PngInMemoryDecodesToThePixelBufferExactly) {
  struct Case {
    const char* name;
    bool interlace;
    int32_t paletteMode;
  };
  for (const Case c : {Case{"defaults", false, 0}, Case{"interlaced", true, 0},
                       Case{"true colour", false, 2}}) {
    SCOPED_TRACE(c.name);
    Area a(kW, kH);
    // The scene is drawn before interlace and palette mode are set, so the settings must take
    // effect at output and not at drawing time.
    drawFirst(*a);
    a->setInterlace(c.interlace);
    a->setPaletteMode(c.paletteMode);
    const ByteBlock png = a->outPNG3();
    ASSERT_TRUE(isPng(png));
    const Image decoded = decodePng(png);
    ASSERT_EQ(decoded.width, uint32_t{kW});
    ASSERT_EQ(decoded.height, uint32_t{kH});
    // Read after the PNG was made; with nothing new recorded, this is the same canvas the file was
    // encoded from.
    const std::vector<uint32_t> canvas = pixelsOf(*a);
    EXPECT_EQ(decoded.pixels, canvas);
    // The gradient alone gives dozens of colours: the drawing did happen.
    EXPECT_GT(distinctColours(canvas), 20u);
  }
}

TEST(DrawAreaOutput, FilesHoldTheBytesOfTheOutputsToMemory) {
  Area a(kW, kH);
  drawFirst(*a);
  const std::string pngPath = outputPath("draw_area_output_same.png");
  const std::string bmpPath = outputPath("draw_area_output_same.bmp");
  ASSERT_TRUE(a->outPNG(pngPath.c_str()));
  // The file comes first and the memory output second, with no drawing in between, so a difference
  // could come only from the way of writing.
  EXPECT_EQ(fileBytes(pngPath), text(a->outPNG3()));
  ASSERT_TRUE(a->outBMP(bmpPath.c_str()));
  EXPECT_EQ(fileBytes(bmpPath), text(a->outBMP3()));
}

TEST(DrawAreaOutput, ASecondOutputReplaysNothing) {
  Area a(kW, kH);
  drawFirst(*a);
  ASSERT_TRUE(isPng(a->outPNG3()));
  const int32_t end = a.recording().closeForReading();
  EXPECT_EQ(a->replayPosition(), end);
  DrawBMP* canvas = a->currentCanvas();
  // A pixel set on the canvas over the polygon: a replay of anything already
  // drawn would paint over it.
  a->pixel(40, 25, 0x00FF00);
  const Image second = decodePng(a->outPNG3());
  ASSERT_EQ(second.pixels.size(), size_t{kW} * kH);
  // Pixels are stored row by row: column 40 of row 25 is index 25 * 80 + 40 = 2040.
  EXPECT_EQ(second.pixels[25 * kW + 40], 0x00FF00u);
  EXPECT_EQ(a->currentCanvas(), canvas);
  EXPECT_EQ(a->replayPosition(), end);
}

TEST(DrawAreaOutput, AnOutputAfterMoreDrawingEqualsAFreshAreaDrawnWithEverything) {
  Area a(kW, kH);
  drawFirst(*a);
  // This first read makes the canvas and replays the first scene, so the output further down has
  // only the second scene to add.
  const std::vector<uint32_t> first = pixelsOf(*a);
  drawSecond(*a);
  const Image incremental = decodePng(a->outPNG3());

  Area fresh(kW, kH);
  drawFirst(*fresh);
  drawSecond(*fresh);
  const std::vector<uint32_t> whole = pixelsOf(*fresh);
  // Replaying the first scene again would lay its see-through circle down twice and give other
  // colours than the fresh area has.
  EXPECT_EQ(incremental.pixels, whole);
  // Without this the test would also pass if the second scene drew nothing.
  EXPECT_NE(first, whole);
}

TEST(DrawAreaOutput, AChangeOfRasterScaleRebuildsTheCanvasFromTheWholeRecording) {
  Area a(kW, kH);
  drawFirst(*a);
  ASSERT_TRUE(isPng(a->outPNG3()));
  a->pixel(40, 25, 0x00FF00);  // lost with the old canvas
  // The scale changes the size of the canvas, so the old one cannot be continued: a new one is
  // made and the recording is replayed from its start.
  a->setOutputOptions("bmpscale=2");
  const std::vector<uint32_t> rebuilt = pixelsOf(*a);
  ASSERT_NE(a->currentCanvas(), nullptr);
  EXPECT_EQ(a->currentCanvas()->getWidth(), 2 * kW);
  EXPECT_EQ(a->currentCanvas()->getHeight(), 2 * kH);

  Area fresh(kW, kH);
  // Here the scale is set before any drawing. The equal result below shows that the order of the
  // two makes no difference.
  fresh->setOutputOptions("bmpscale=2");
  drawFirst(*fresh);
  // The fresh area never had the green pixel, so equality also shows that direct pixels do not
  // survive a rebuild.
  EXPECT_EQ(rebuilt, pixelsOf(*fresh));
}

// --- dynamic layer -------------------------------------------------------------------------

TEST(DrawAreaOutput, RemovingTheDynamicLayerGivesTheImageAtTheMark) {
  Area base(kW, kH);
  drawFirst(*base);
  // The picture to return to: the first scene alone, as an area without a layer shows it.
  const std::vector<uint32_t> atMark = pixelsOf(*base);

  struct Case {
    bool outputBefore;  // the canvas exists and is replayed up to the mark
    bool outputInside;  // the canvas has seen the layer
  };
  // The four combinations cover a canvas not yet made, one that stops at the mark, one first made
  // inside the layer, and one that was continued into it.
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(testing::Message() << "output before " << c.outputBefore << ", inside "
                                    << c.outputInside);
    Area a(kW, kH);
    drawFirst(*a);
    if (c.outputBefore) {
      EXPECT_EQ(pixelsOf(*a), atMark);
    }
    // Marks the present end of the drawing; what follows belongs to the layer until it is removed.
    a->initDynamicLayer();
    drawSecond(*a);
    if (c.outputInside) {
      // Makes the canvas show the layer, so the removal has to undo pixels and not just cut the
      // recording.
      EXPECT_NE(decodePng(a->outPNG3()).pixels, atMark);
      // A direct pixel set while the layer exists is in no recording, yet it must go with the
      // layer.
      a->pixel(40, 25, 0x00FF00);
    }
    a->removeDynamicLayer();
    EXPECT_EQ(decodePng(a->outPNG3()).pixels, atMark);
  }
}

TEST(DrawAreaOutput, DrawingAfterTheLayerIsRemovedUsesItsColourIdsAfresh) {
  // The layer's gradient id is handed out again after the removal; the new
  // gradient under it must replace the layer's brush on the canvas.
  Area a(kW, kH);
  drawFirst(*a);
  a->initDynamicLayer();
  drawSecond(*a);
  // The output matters: it makes the canvas replay the layer's gradient, so that a brush under
  // that id exists when the id is used again.
  ASSERT_TRUE(isPng(a->outPNG3()));
  a->removeDynamicLayer();
  const int32_t g = a->radialGradientColor(40, 30, 30, 30, 0x0000FF, 0xFFFFFF, false);
  a->circle(40, 30, 20, 20, 0xFF000000, g);

  Area fresh(kW, kH);
  drawFirst(*fresh);
  const int32_t h = fresh->radialGradientColor(40, 30, 30, 30, 0x0000FF, 0xFFFFFF, false);
  // The fresh area never had a layer and reaches the same id, so the removal really gave the
  // layer's id back.
  EXPECT_EQ(h, g);
  fresh->circle(40, 30, 20, 20, 0xFF000000, h);
  EXPECT_EQ(pixelsOf(*a), pixelsOf(*fresh));
}

// --- direct pixels -----------------------------------------------------------------------------

TEST(DrawAreaOutput, PixelsShowInRasterOutputOnlyAndAreNotRecorded) {
  Area a(kW, kH);
  const int32_t palette[] = {0xFFFFFF, 0x000000, 0x000000, 0x808080, 0x808080,
                             0x808080, 0x808080, 0x808080, 0xABCDEF};
  // Nine entries, so that index 8 is the last one and holds a colour used nowhere else in the
  // scene.
  a->setColorTable(palette, 9, 0);
  drawFirst(*a);
  // Copied before any pixel is set, as the state that the script must still have at the end.
  const std::string script = text(a->outKVG2());
  a->pixel(5, 50, 0x123456);
  // 0xFFFF in the upper half marks a palette reference and the lower half is the index, here 8, so
  // 0xABCDEF is stored.
  a->pixel(6, 50, static_cast<int32_t>(0xFFFF0008u));  // palette entry 8
  a->pixel(-1, 0, 0x123456);                          // outside: nothing
  // (80, 60) lies one past the last column and the last row.
  a->pixel(kW, kH, 0x123456);
  EXPECT_EQ(a->getPixel(5, 50), 0x123456);
  EXPECT_EQ(a->getPixel(6, 50), 0xABCDEF);
  // All bits set is the answer outside the area. getPixel returns a signed value, hence the cast
  // before comparing.
  EXPECT_EQ(static_cast<uint32_t>(a->getPixel(-1, 0)), 0xFFFFFFFFu);
  EXPECT_EQ(static_cast<uint32_t>(a->getPixel(kW, 0)), 0xFFFFFFFFu);
  const Image png = decodePng(a->outPNG3());
  ASSERT_EQ(png.pixels.size(), size_t{kW} * kH);
  // The pixel was set before this output and must appear in it: row 50, column 5 is index 50 * 80
  // + 5 = 4005.
  EXPECT_EQ(png.pixels[50 * kW + 5], 0x123456u);
  EXPECT_EQ(png.pixels[50 * kW + 6], 0xABCDEFu);
  EXPECT_EQ(text(a->outKVG2()), script);
}

TEST(DrawAreaOutput, ReduceColorsChangesTheCanvasOnly) {
  Area a(kW, kH);
  drawFirst(*a);
  const std::string script = text(a->outKVG2());
  // The scene must have clearly more than eight colours, or the reduction would have nothing to
  // do.
  ASSERT_GT(distinctColours(pixelsOf(*a)), 20u);
  const int32_t kept = a->reduceColors(8, false);
  EXPECT_GE(kept, 2);
  EXPECT_LE(kept, 8);
  // Counted from the pixels, independently of the number that reduceColors returned.
  const size_t left = distinctColours(pixelsOf(*a));
  EXPECT_GE(left, 2u);
  EXPECT_LE(left, 8u);
  // The recording is untouched, so vector outputs keep their full colours.
  EXPECT_EQ(text(a->outKVG2()), script);

  Area grey(kW, kH);
  drawFirst(*grey);
  grey->reduceColors(16, true);
  // ASSERT in the loop stops at the first coloured pixel; otherwise one error could fill the log
  // with thousands of lines.
  for (uint32_t p : pixelsOf(*grey)) {
    const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    ASSERT_TRUE(r == g && g == b) << std::hex << p;
  }
}

// --- raster settings --------------------------------------------------------------------------------

TEST(DrawAreaOutput, RasterSettingsReachTheCanvasBeforeEveryOutput) {
  Area a(kW, kH);
  a->setColor(1, 0x123456);
  a->setAntiAlias(false, 4);
  a->setInterlace(true);
  // The palette reference is resolved in this call, to 0x123456. Redefining entry 1 further down
  // must not reach it.
  a->setTransparentColor(static_cast<int32_t>(0xFFFF0001u));
  a->setDitherMethod(3);
  a->setPaletteMode(1);
  a->setColor(1, 0x654321);  // the transparent colour was fixed at the call
  // The cast gives access to the fields of the raster implementation. getCanvas passes the
  // surface's settings on, so they are read only after this call.
  auto* canvas = dynamic_cast<DrawBMPImpl*>(a->getCanvas());
  ASSERT_NE(canvas, nullptr);
  EXPECT_FALSE(canvas->shapeAntiAlias);
  EXPECT_EQ(canvas->textAntiAlias, 4);
  EXPECT_TRUE(canvas->interlace);
  EXPECT_EQ(canvas->transparentColor, 0x123456u);
  EXPECT_EQ(canvas->ditherMethod, 3);
  EXPECT_EQ(canvas->paletteMode, 1);

  // Changes the text setting alone; the flag for shapes is a separate one.
  a->setAntiAliasText(5);
  a->setTransparentColor(static_cast<int32_t>(0xFFFFFFFFu));
  a->setPaletteMode(0);
  // These settings are copied onto the existing canvas. Unlike a change of scale they do not
  // replace it, so the pointer stays usable.
  ASSERT_EQ(a->getCanvas(), canvas);
  EXPECT_EQ(canvas->textAntiAlias, 5);
  EXPECT_EQ(canvas->transparentColor, 0xFFFFFFFFu);
  a->setTransparentColor(static_cast<int32_t>(0xFFFFFFFEu));
  // True-colour output sets the canvas's palette mode; the next output puts
  // the surface's back.
  ASSERT_GT(a->outPNGAlpha().len, 0);
  EXPECT_EQ(canvas->paletteMode, 2);
  ASSERT_GT(a->outPNG3().len, 0);
  // The mode 2 left by the true-colour output would otherwise leak into this one.
  EXPECT_EQ(canvas->paletteMode, 0);
  EXPECT_EQ(canvas->transparentColor, 0xFFFFFFFEu);
}

TEST(DrawAreaOutput, TrueColourIsABmpUnlessTransparencyIsAskedFor) {
  struct Case {
    const char* name;
    int32_t background;
    uint32_t transparentColor;
    bool bmp;
  };
  // A fully transparent background or the value 0xFFFFFFFF asks for alpha and gives a PNG; naming
  // an ordinary colour as transparent does not.
  for (const Case c : {Case{"defaults", 0xFFFFFF, 0xFF000000u, true},
                       Case{"a transparent colour", 0xFFFFFF, 0x00FFFFFFu, true},
                       Case{"alpha asked for", 0xFFFFFF, 0xFFFFFFFFu, false},
                       Case{"transparent background", static_cast<int32_t>(0xFF000000u),
                            0xFF000000u, false}}) {
    SCOPED_TRACE(c.name);
    Area a(kW, kH, c.background);
    drawFirst(*a);
    a->setTransparentColor(static_cast<int32_t>(c.transparentColor));
    // Kept as a copy, because the next output to memory writes into the same buffer.
    const std::string direct = text(a->outPNGAlpha());
    const ByteBlock byCode = outputToMemory(*a, kFormatUncompressed);
    EXPECT_EQ(c.bmp ? isBmp(byCode) : isPng(byCode), true);
    EXPECT_EQ(text(byCode), direct);
    if (!c.bmp) {
      // The pixel values are compared with their top byte, so the transparency must survive the
      // encoding too.
      EXPECT_EQ(decodePng(byCode).pixels, pixelsOf(*a));
    }
  }
}

// --- GIF, JPEG and WBMP ------------------------------------------------------------------

// Flat colours without anti-aliasing: few enough for an exact GIF palette.
void drawFlat(DrawArea& a) {
  // Smoothed edges would add many mixed colours and could exceed the 256 that a GIF palette holds.
  a.setAntiAlias(false, 0);
  a.rect(5, 5, 40, 30, 0x000000, 0x3366CC, 0);
  a.rect(30, 20, 75, 55, 0xFFFFFF, 0xCC3333, 0);
  const double x[] = {10, 70, 40};
  const double y[] = {50, 45, 10};
  // The half see-through yellow adds one mixed colour for each flat colour it covers, so the total
  // stays small.
  a.polygon(DoubleArray(3, x), DoubleArray(3, y), 0x008000, 0x80FFFF00);
  a.line(0, 59, 79, 0, 0x202020, 1);
}

// A GIF palette has no alpha, so the top byte is cleared before the canvas is compared with a
// decoded image.
std::vector<uint32_t> opaqueColours(const std::vector<uint32_t>& pixels) {
  std::vector<uint32_t> v(pixels.size());
  for (size_t i = 0; i < v.size(); ++i) v[i] = pixels[i] & 0xFFFFFF;
  return v;
}

TEST(DrawAreaOutput, GifInMemoryDecodesToThePixelBufferExactly) {
  for (const bool interlace : {false, true}) {
    SCOPED_TRACE(interlace);
    Area a(kW, kH);
    drawFlat(*a);
    a->setInterlace(interlace);
    const char* data = nullptr;
    int32_t length = 0;
    ASSERT_TRUE(a->outGIF2(&data, &length));
    // Copied at once: outGIF3 below writes into the buffer that data points to.
    const std::string two(data, static_cast<size_t>(length));
    const ByteBlock three = a->outGIF3();
    EXPECT_EQ(text(three), two);
    const test::GifImage gif = decodeGif(three);
    ASSERT_TRUE(gif.ok);
    EXPECT_EQ(gif.width, kW);
    EXPECT_EQ(gif.height, kH);
    EXPECT_EQ(gif.interlaced, interlace);
    const std::vector<uint32_t> canvas = pixelsOf(*a);
    // The exact comparison holds only while each canvas colour can have its own palette entry.
    ASSERT_LE(distinctColours(canvas), 256u);
    EXPECT_GT(distinctColours(canvas), 4u);
    std::vector<uint32_t> decoded(gif.indices.size());
    for (size_t i = 0; i < decoded.size(); ++i) decoded[i] = gif.colorAt(i);
    EXPECT_EQ(decoded, opaqueColours(canvas));
  }
}

TEST(DrawAreaOutput, GifMarksTheTransparentColour) {
  Area a(kW, kH);
  drawFlat(*a);
  // The fill of the second rectangle, so a large connected part of the picture becomes
  // transparent.
  a->setTransparentColor(0xCC3333);
  const test::GifImage gif = decodeGif(a->outGIF3());
  ASSERT_TRUE(gif.ok);
  // Transparency needs the control extension, which came with version 89a of the format.
  EXPECT_EQ(gif.version, "GIF89a");
  ASSERT_EQ(gif.transparentIndex, 0);
  const std::vector<uint32_t> canvas = pixelsOf(*a);
  size_t marked = 0;
  for (size_t i = 0; i < canvas.size(); ++i) {
    // Tested in both directions: each pixel of that colour has index 0, and no other pixel does.
    EXPECT_EQ(gif.indices[i] == 0, (canvas[i] & 0xFFFFFF) == 0xCC3333u) << i;
    marked += gif.indices[i] == 0;
  }
  // Makes sure that the loop met transparent pixels at all and did not agree on their absence.
  EXPECT_GT(marked, 100u);
}

TEST(DrawAreaOutput, JpegDecodesCloseToThePixelBuffer) {
  for (const bool interlace : {false, true}) {
    SCOPED_TRACE(interlace);
    Area a(kW, kH);
    drawFirst(*a);
    a->setInterlace(interlace);
    const char* data = nullptr;
    int32_t length = 0;
    ASSERT_TRUE(a->outJPG2(&data, &length, 95));
    const test::JpegImage jpeg = decodeJpeg(ByteBlock(length, data));
    ASSERT_TRUE(jpeg.ok);
    EXPECT_EQ(jpeg.width, kW);
    EXPECT_EQ(jpeg.height, kH);
    // JPEG has no interlacing of its own; the setting chooses progressive encoding instead.
    EXPECT_EQ(jpeg.progressive, interlace);
    const std::vector<uint32_t> canvas = pixelsOf(*a);
    // JPEG loses detail, so the test takes the mean difference over the 80 * 60 * 3 = 14400
    // channel values instead of asking for equality.
    double sum = 0;
    for (size_t i = 0; i < canvas.size(); ++i)
      for (int shift : {0, 8, 16})
        sum += std::abs(int((jpeg.pixels[i] >> shift) & 0xFF) - int((canvas[i] >> shift) & 0xFF));
    // Chroma is subsampled: the sharp colour edges cost most of this.
    EXPECT_LT(sum / (3.0 * static_cast<double>(canvas.size())), 6.0);
  }
  // The quality reaches the encoder.
  Area a(kW, kH);
  drawFirst(*a);
  const size_t low = static_cast<size_t>(a->outJPG3(10).len);
  const size_t high = static_cast<size_t>(a->outJPG3(100).len);
  EXPECT_GT(low, 0u);
  EXPECT_LT(low, high);
}

TEST(DrawAreaOutput, WbmpIsThePixelBufferByLightness) {
  Area a(kW, kH);
  drawFirst(*a);
  const char* data = nullptr;
  int32_t length = 0;
  ASSERT_TRUE(a->outWMP2(&data, &length));
  const test::WbmpBits bits = decodeWbmp(ByteBlock(length, data));
  ASSERT_TRUE(bits.ok);
  EXPECT_EQ(bits.width, uint32_t{kW});
  EXPECT_EQ(bits.height, uint32_t{kH});
  const std::vector<uint32_t> canvas = pixelsOf(*a);
  size_t white = 0;
  for (size_t i = 0; i < canvas.size(); ++i) {
    const uint32_t p = canvas[i];
    // The sum of the channels runs from 0 to 765, and half of that is 382.5: 0x7F7F7F gives 381
    // and is black, 0x808080 gives 384 and is white.
    const uint32_t s = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
    EXPECT_EQ(bits.white[i], s > 382 ? 1 : 0) << i;
    white += bits.white[i];
  }
  // Both kinds must occur; an image of one colour would hardly test the threshold.
  EXPECT_GT(white, 0u);
  EXPECT_LT(white, canvas.size());
  // The dither method reaches the writer: mid grey becomes a pattern.
  Area grey(40, 40);
  // The grey lies just under the threshold, so without dithering the whole picture is black.
  grey->rect(0, 0, 39, 39, 0x7F7F7F, 0x7F7F7F, 0);
  const test::WbmpBits plain = decodeWbmp(grey->outWMP3());
  grey->setDitherMethod(2);
  const test::WbmpBits diffused = decodeWbmp(grey->outWMP3());
  ASSERT_TRUE(plain.ok && diffused.ok);
  size_t plainWhite = 0, diffusedWhite = 0;
  for (size_t i = 0; i < plain.white.size(); ++i) {
    plainWhite += plain.white[i];
    diffusedWhite += diffused.white[i];
  }
  EXPECT_EQ(plainWhite, 0u);
  // Diffusion should make about half of the 1600 pixels white, close to 800; the bounds leave room
  // for the pattern.
  EXPECT_GT(diffusedWhite, 600u);
  EXPECT_LT(diffusedWhite, 1000u);
}

// --- to memory and to files --------------------------------------------------------------------

TEST(DrawAreaOutput, EveryOutputToMemoryRewindsTheBuffer) {
  Area a(kW, kH);
  drawFirst(*a);
  const ByteBlock first = a->outPNG3();
  ASSERT_TRUE(isPng(first));
  // Copied before the next output, which reuses the memory behind the block.
  const std::string firstBytes = text(first);
  const char* data = nullptr;
  int32_t length = -1;
  ASSERT_TRUE(a->outPNG2(&data, &length));
  EXPECT_EQ(std::string(data, static_cast<size_t>(length)), firstBytes);  // not appended
  ASSERT_TRUE(a->outBMP2(&data, &length));
  EXPECT_EQ(text(ByteBlock(length, data)), text(a->outBMP3()));
  EXPECT_TRUE(isBmp(ByteBlock(length, data)));
}

TEST(DrawAreaOutput, FormatCodesChooseTheOutputToMemory) {
  struct Case {
    int32_t code;
    const char* expect;  // "png", "bmp", "kvg", "gif", "jpg", "wbmp" or "" for a failure
  };
  // Codes outside the known range, such as -1 and 10, fall back to PNG. Code 9 is the uncompressed
  // output, a BMP here because the area asks for no transparency.
  const Case cases[] = {{0, "png"}, {4, "bmp"}, {8, "kvg"}, {9, "bmp"}, {-1, "png"},
                        {10, "png"}, {0x7FFFFFFF, "png"}, {1, "gif"}, {2, "jpg"}, {3, "wbmp"},
                        {5, "svg"}, {6, "svgz"}, {7, "pdf"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // A new area for each code, so that no output can be influenced by the one before it.
    Area a(kW, kH);
    drawFirst(*a);
    const ByteBlock b = outputToMemory(*a, c.code);
    const std::string kind = std::string(c.expect);
    if (kind == "png") {
      EXPECT_TRUE(isPng(b));
    }
    if (kind == "bmp") {
      EXPECT_TRUE(isBmp(b));
    }
    if (kind == "kvg") {
      // rfind with position 0 can match only at the start, so this asks whether the text begins
      // with the given characters.
      EXPECT_EQ(text(b).rfind("SetSize(80, 60, ", 0), 0u);
    }
    if (kind == "svg") {
      EXPECT_EQ(text(b).rfind("<?xml ", 0), 0u);
    }
    if (kind == "pdf") {
      EXPECT_EQ(text(b).rfind("%PDF-1.4\n", 0), 0u);
    }
    if (kind == "svgz") {
      // The two bytes with which gzip data begins.
      EXPECT_EQ(text(b).rfind("\x1f\x8b", 0), 0u);
    }
    if (kind == "gif") {
      EXPECT_TRUE(decodeGif(b).ok);
    }
    if (kind == "jpg") {
      // Quality 80, the surface's default.
      const std::string bytes = text(b);
      EXPECT_EQ(bytes, text(a->outJPG3(80)));
      // The local copy is decoded, since outJPG3 has just written to the buffer again.
      EXPECT_TRUE(decodeJpeg(ByteBlock(static_cast<int32_t>(bytes.size()), bytes.data())).ok);
    }
    if (kind == "wbmp") {
      EXPECT_EQ(decodeWbmp(b).width, uint32_t{kW});
    }
    if (kind.empty()) {
      EXPECT_EQ(b.len, 0);
      EXPECT_EQ(b.data, nullptr);
    }
  }
}

TEST(DrawAreaOutput, MimeTypesOfTheFormatCodes) {
  struct Case {
    int32_t code;
    const char* mime;
  };
  // The table is narrower than the outputs: 3, 8 and 9 do produce data but have no type of their
  // own here, and compressed SVG shares the type of plain SVG.
  const Case cases[] = {{0, "image/png"},       {1, "image/gif"},        {2, "image/jpeg"},
                        {3, "image/unknown"},   {4, "image/bmp"},        {5, "image/svg+xml"},
                        {6, "image/svg+xml"},   {7, "application/pdf"},  {8, "image/unknown"},
                        {9, "image/unknown"},   {10, "image/unknown"},   {-1, "image/unknown"},
                        {INT32_MIN, "image/unknown"}, {INT32_MAX, "image/unknown"}};
  for (const Case& c : cases) EXPECT_STREQ(mimeTypeOf(c.code), c.mime) << c.code;
}

TEST(DrawAreaOutput, FileNamesChooseTheirFormatByEndingWithoutRegardToCase) {
  struct Case {
    const char* name;
    int32_t code;
  };
  const Case cases[] = {
      {"chart.png", kFormatPNG},  {"CHART.PNG", kFormatPNG},  {"a.bmp", kFormatBMP},
      {"a.Bmp", kFormatBMP},      {"a.gif", kFormatGIF},      {"a.jpg", kFormatJPG},
      {"a.JPEG", kFormatJPG},     {"a.wbmp", kFormatWMP},     {".wmp", kFormatWMP},
      {"a.svg", kFormatSVG},      {"a.SvGz", kFormatSVGZ},    {"a.kvg", kFormatKVG},
      {"dir.png/a.pdf", kFormatPDF},
      // No known ending, or too short for one: PNG.
      {"a.gif.txt", kFormatPNG},  {"agif", kFormatPNG},       {"gif", kFormatPNG},
      {"png", kFormatPNG},        {"", kFormatPNG},           {nullptr, kFormatPNG},
  };
  for (const Case& c : cases)
    EXPECT_EQ(imageTypeOfFileName(c.name), c.code) << (c.name ? c.name : "(null)");
}

TEST(DrawAreaOutput, OutWritesTheFormatItsNameAsksFor) {
  // One area serves all names, so each output after the first raster one works on a canvas that is
  // already up to date.
  Area a(kW, kH);
  drawFirst(*a);
  struct Case {
    const char* name;
    const char* expect;  // a format, or "" when nothing may be written
  };
  const Case cases[] = {{"out_upper.PNG", "png"},   {"out_lower.bmp", "bmp"},
                        {"out_no_ending", "png"},   {"out_script.Kvg", "kvg"},
                        {"out_unknown.txt", "png"}, {"out_picture.gif", "gif"},
                        {"out_photo.JPEG", "jpg"},  {"out_photo2.jpg", "jpg"},
                        {"out_phone.wbmp", "wbmp"}, {"out_phone2.WMP", "wbmp"},
                        {"out_vector.SvGz", "svgz"}, {"out_vector.svg", "svg"},
                        {"out_document.pdf", "pdf"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = outputPath(c.name);
    // A file left by an earlier run could otherwise pass for the output of this one.
    std::remove(path.c_str());
    const std::string kind = c.expect;
    EXPECT_EQ(a->out(path.c_str()), !kind.empty());
    const std::string bytes = fileBytes(path);
    const ByteBlock b(static_cast<int32_t>(bytes.size()), bytes.data());
    if (kind == "png") {
      EXPECT_EQ(bytes, text(a->outPNG3()));
    }
    if (kind == "bmp") {
      EXPECT_TRUE(isBmp(b));
    }
    if (kind == "kvg") {
      EXPECT_EQ(bytes.rfind("SetSize(80, 60, ", 0), 0u);
    }
    if (kind == "svg") {
      // Only the start is compared, because the ids in an SVG count the outputs and a second one
      // would differ.
      EXPECT_EQ(bytes.rfind("<?xml ", 0), 0u);
    }
    if (kind == "svgz") {
      EXPECT_EQ(bytes.rfind("\x1f\x8b", 0), 0u);
    }
    if (kind == "pdf") {
      EXPECT_EQ(bytes.rfind("%PDF-1.4\n", 0), 0u);
    }
    if (kind == "gif") {
      EXPECT_EQ(bytes, text(a->outGIF3()));
    }
    if (kind == "jpg") {
      EXPECT_EQ(bytes, text(a->outJPG3(80)));
    }
    if (kind == "wbmp") {
      EXPECT_EQ(bytes, text(a->outWMP3()));
    }
    if (kind.empty()) {
      EXPECT_FALSE(fileExists(path));
    }
  }
}

TEST(DrawAreaOutput, FileOutputsThatCannotBeWrittenReportFalse) {
  Area a(kW, kH);
  drawFirst(*a);
  // The folder does not exist, so opening the file fails before any drawing is done.
  const std::string missing = outputPath("no_such_folder/x.png");
  EXPECT_FALSE(a->outPNG(missing.c_str()));
  EXPECT_FALSE(a->outBMP(missing.c_str()));
  EXPECT_FALSE(a->outGIF(missing.c_str()));
  EXPECT_FALSE(a->outJPG(missing.c_str(), 80));
  EXPECT_FALSE(a->outWMP(missing.c_str()));
  EXPECT_FALSE(a->out(missing.c_str()));
  // A null name is answered like a file that cannot be opened.
  EXPECT_FALSE(a->outPNG(nullptr));
  EXPECT_FALSE(a->out(nullptr));
  // A file that cannot be opened does nothing else: no canvas is made.
  EXPECT_EQ(a->currentCanvas(), nullptr);
  // A device that takes no bytes: the loss shows at the latest when the file
  // is closed.
  if (fileExists("/dev/full")) {
    // Opening this device works and writing fails, but short data may wait in a buffer, so the
    // error can first appear on closing. Systems without the device skip this part.
    EXPECT_FALSE(a->outPNG("/dev/full"));
    EXPECT_FALSE(a->outBMP("/dev/full"));
    EXPECT_FALSE(a->outGIF("/dev/full"));
    EXPECT_FALSE(a->outJPG("/dev/full", 80));
    EXPECT_FALSE(a->outWMP("/dev/full"));
  }
}

// A write that stops part way (here at a file-size limit, as on a full disk)
// answers false and leaves the older file byte for byte, with nothing left
// beside it; a write that succeeds replaces it with the whole output.
TEST(DrawAreaOutput, AFileOutputThatFailsPartWayKeepsTheOlderFile) {
  // In bytes, and far below the size of the outputs, so that writing starts and then breaks off.
  constexpr rlim_t kLimit = 100;
  struct Case {
    const char* name;
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    ByteBlock (*memory)(DrawAreaImpl&);  // the same output to memory
  };
  const Case cases[] = {
      {"chart.png", [](DrawAreaImpl& a) { return a.outPNG3(); }},
      {"chart.svg", [](DrawAreaImpl& a) { return a.outSVG3(); }},
      {"chart.pdf", [](DrawAreaImpl& a) { return a.outPDF2(); }},
      {"chart.kvg", [](DrawAreaImpl& a) { return a.outKVG2(); }},
  };
  const std::string older = "the older file, which must survive\n";
  // Holds the PDF date still for as long as it lives; without it the file and the memory output
  // could differ in their time stamps.
  const test::FixedPdfDate date;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory for each format, so the listing below shows just what this output left
    // behind.
    test::TempDir dir("failed_output");
    const std::string path = dir.file(c.name);
    // The unnamed stream is destroyed at the end of the statement, which writes and closes the
    // file before the output starts.
    std::ofstream(path, std::ios::binary) << older;
    Area a(kW, kH);
    drawFirst(*a);
    const auto out = [&] { return a->out(path.c_str()); };
    // 0 stands for the answer false and 1 for true. The call runs in a child process, so the limit
    // and the changes to the area do not reach this one, while changes to files do.
    EXPECT_EQ(test::answerUnderFileSizeLimit(kLimit, out), 0);
    EXPECT_EQ(fileBytes(path), older);
    // Only the older file may be there; a partly written helper file would show up in this list.
    EXPECT_EQ(test::filesIn(dir.path()), std::vector<std::string>{c.name});
    // Without the limit. In a child too, so that the output to memory below
    // is, like the file, the area's first (SVG ids count the outputs).
    EXPECT_EQ(test::answerUnderFileSizeLimit(RLIM_INFINITY, out), 1);
    const std::string whole = text(c.memory(*a));
    // Confirms that the limit really cut the output short: a smaller one would have been written
    // whole under it.
    EXPECT_GT(whole.size(), kLimit);
    // Equality also rules out a tail of the older file behind the new content.
    EXPECT_EQ(fileBytes(path), whole);
    EXPECT_EQ(test::filesIn(dir.path()), std::vector<std::string>{c.name});
  }
}

}  // namespace
}  // namespace zd
