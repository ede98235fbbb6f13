// Images and symbols inside text: the sources an "img" tag names (symbols,
// registered surfaces, named resources, files), their sizes, the cache of
// loaded files on the surface, painting through a real surface, and what the
// images of one text may cost in memory.
#include "text/text_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/resources.h"
#include "draw/draw_area.h"
#include "support/heap_bytes.h"
#include "support/test_surface.h"
#include "text/block_attributes.h"
#include "text/markup_symbol_spec.h"
#include "text/text_blocks.h"
#include "xy/data_symbol.h"

namespace zd {
namespace {

using test::Surface;

struct ImageDeleter {
  void operator()(TTFText* t) const { destroyText(t); }
};
using ImagePtr = std::unique_ptr<TTFImage, ImageDeleter>;

ImagePtr makeImage(DrawArea* area, const wchar_t* source, int32_t w = -1, int32_t h = -1,
                   uint32_t fill = 0xFF000000u, uint32_t edge = 0xFFFFFFFFu) {
  BlockAttributes a;
  a.imageSource = source;
  a.width = w;
  a.height = h;
  a.bgColor = fill;
  a.edgeColor = edge;
  TTFText* text = createTTFImage(area, a);
  auto* image = dynamic_cast<TTFImage*>(text);
  EXPECT_NE(image, nullptr);
  if (!image) destroyText(text);
  return ImagePtr(image);
}

std::wstring wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// A 40 x 20 red PNG file in the test output folder.
std::string writeRedPng(const char* name) {
  const std::string path = std::string(ZUDORI_TEST_OUTPUT) + "/" + name;
  DrawArea* source = createDrawArea();
  source->setSize(40, 20, 0xFF0000);
  EXPECT_TRUE(source->outPNG(path.c_str()));
  source->release();
  return path;
}

// --- symbols -----------------------------------------------------------------------

TEST(TextImage, SymbolSizes) {
  Surface surface;
  struct Case {
    const wchar_t* source;
    int32_t w, h;
    int32_t width, height;
  };
  const Case cases[] = {
      {L"@square", -1, -1, 7, 7},      {L"@square", 10, -1, 10, 10},
      {L"@square", -1, 12, 12, 12},    {L"@diamond", 8, 14, 8, 14},
      {L"@star(7", 20, 20, 20, 20},    {L"@polygon(0,0,10,0,5,10", 12, -1, 12, 12},
      {L"@square", 9000, -1, 4096, 4096},
  };
  for (const Case& c : cases) {
    ImagePtr image = makeImage(surface.get(), c.source, c.w, c.h, 0xFF0000);
    ASSERT_TRUE(image);
    EXPECT_NE(image->getSymbol(), nullptr);
    EXPECT_FALSE(image->ownsImage());
    EXPECT_EQ(image->getWidth(), c.width) << (&c - cases);
    EXPECT_EQ(image->getHeight(), c.height) << (&c - cases);
    EXPECT_EQ(image->getAscent(), c.height);
    EXPECT_EQ(image->getLineDistance(), c.height);
    EXPECT_EQ(image->getLineHeight(), c.height);
    EXPECT_EQ(image->getDescent(), 0);
    EXPECT_FALSE(image->layout(0, 1, 1));
    EXPECT_EQ(image->remainder(), nullptr);
  }
}

TEST(TextImage, SymbolReceivesItsShapeAndColours) {
  Surface surface;
  {
    ImagePtr image = makeImage(surface.get(), L"@star(7", 20, 20, 0x00FF00, 0x0000FF);
    auto* symbol = dynamic_cast<DataSymbol*>(image->getSymbol());
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->shape(), 13 + (7 << 12));
    EXPECT_EQ(symbol->fillColor(), 0x00FF00);
    EXPECT_EQ(symbol->edgeColor(), 0x0000FF);
    EXPECT_EQ(symbol->lineWidth(), 1);
  }
  {
    // Without an edge colour the fill draws the edge too.
    ImagePtr image = makeImage(surface.get(), L"@polygon(0.4,0,10,0,5,9.5", -1, -1, 0xFF0000);
    auto* symbol = dynamic_cast<DataSymbol*>(image->getSymbol());
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->shape(), kShapeCustomPolygon);
    EXPECT_EQ(symbol->edgeColor(), 0xFF0000);
    ASSERT_EQ(symbol->pointCount(), 6);
    const std::vector<int32_t> points(symbol->points(), symbol->points() + 6);
    EXPECT_EQ(points, (std::vector<int32_t>{0, 0, 10, 0, 5, 10}));
    EXPECT_EQ(symbol->width(), 7);
    EXPECT_EQ(symbol->height(), 7);
  }
}

TEST(TextImage, SquareSymbolPaintsAnchoredByTheAlignment) {
  Surface surface(60, 60);
  ImagePtr image = makeImage(surface.get(), L"@square", 10, -1, 0xFF0000);
  ASSERT_TRUE(image);
  image->paint(surface.get(), 30, 30, 0x00FF00, 3);  // bottom-right pixel at (30, 30)
  EXPECT_EQ(surface.rgb(21, 21), 0xFF0000u);
  EXPECT_EQ(surface.rgb(30, 30), 0xFF0000u);
  EXPECT_EQ(surface.rgb(25, 25), 0xFF0000u);
  EXPECT_EQ(surface.rgb(20, 25), 0xFFFFFFu);
  EXPECT_EQ(surface.rgb(31, 25), 0xFFFFFFu);
  EXPECT_EQ(surface.rgb(25, 31), 0xFFFFFFu);
  image->draw(5, 5, 0, 7);  // on the surface it was made for
  EXPECT_EQ(surface.rgb(5, 5), 0xFF0000u);
  EXPECT_EQ(surface.rgb(14, 14), 0xFF0000u);
  EXPECT_EQ(surface.rgb(15, 15), 0xFFFFFFu);
}

TEST(TextImage, SymbolWithoutSizeIsAnEmptyImage) {
  Surface surface;
  struct Case {
    int32_t w, h, width, height;
  };
  const Case cases[] = {{0, -1, 1, 1}, {0, 5, 1, 5}, {-1, 0, 1, 1}};
  for (const Case& c : cases) {
    ImagePtr image = makeImage(surface.get(), L"@circle", c.w, c.h);
    EXPECT_EQ(image->getSymbol(), nullptr);
    EXPECT_TRUE(image->ownsImage());
    EXPECT_EQ(image->getWidth(), c.width);
    EXPECT_EQ(image->getHeight(), c.height);
  }
}

// --- registered surfaces and resources ----------------------------------------------

TEST(TextImage, RegisteredSurfaceIsUsedAsItIs) {
  Surface surface;
  DrawArea* registered = surface.get()->createSubArea(12, 8);
  const int32_t index = surface.get()->registerImage(registered);
  const std::wstring source = L"@@" + std::to_wstring(index);
  {
    ImagePtr image = makeImage(surface.get(), source.c_str(), 50, 50);
    EXPECT_EQ(image->getImage(), registered);
    EXPECT_FALSE(image->ownsImage());
    EXPECT_EQ(image->getWidth(), 12);
    EXPECT_EQ(image->getHeight(), 8);
  }
  EXPECT_EQ(registered->getWidth(), 12);  // still alive: not released with the text

  struct Case {
    const wchar_t* source;
    int32_t w, h, width, height;
  };
  const Case missing[] = {{L"@@99", -1, -1, 1, 1},
                          {L"@@99", 5, -1, 5, 1},
                          {L"@@-1", 3, 4, 3, 4},
                          {L"@@99999999999999999999", -1, 6, 1, 6},
                          {L"@@77", 100000, 100000, 4096, 4096}};
  for (const Case& c : missing) {
    ImagePtr image = makeImage(surface.get(), c.source, c.w, c.h);
    EXPECT_NE(image->getImage(), registered);
    EXPECT_TRUE(image->ownsImage());
    EXPECT_EQ(image->getWidth(), c.width) << (&c - missing);
    EXPECT_EQ(image->getHeight(), c.height) << (&c - missing);
  }
}

TEST(TextImage, NamedResourceSurface) {
  Surface surface;
  DrawArea* resource = surface.get()->createSubArea(9, 4);
  surface.get()->setResource2("pic", resource);
  resource->release();  // the surface holds its own reference
  ImagePtr image = makeImage(surface.get(), L"@/pic", 30, 30);
  EXPECT_EQ(image->getImage(), resource);
  EXPECT_FALSE(image->ownsImage());
  EXPECT_EQ(image->getWidth(), 9);  // not resized
}

TEST(TextImage, LibrarySurfaceIsDrawnFromACopyOfTheAreasOwn) {
  // The library's surface is shared by every thread that draws text: the
  // text draws the area's private copy of it, which outlives the
  // registration.
  DrawArea* shared = createDrawArea();
  shared->setSize(9, 4, 0x00FF00);
  setLibraryImageResource("text-image-library", shared);
  Surface surface(40, 40);
  ImagePtr image = makeImage(surface.get(), L"@/text-image-library", 30, 30);
  EXPECT_NE(image->getImage(), shared);
  EXPECT_FALSE(image->ownsImage());
  EXPECT_EQ(image->getWidth(), 9);  // not resized
  EXPECT_EQ(image->getHeight(), 4);
  setLibraryImageResource("text-image-library", nullptr);
  shared->release();
  image->paint(surface.get(), 10, 10, 0, 7);
  EXPECT_EQ(surface.rgb(10, 10), 0x00FF00u);
  EXPECT_EQ(surface.rgb(18, 13), 0x00FF00u);
  EXPECT_EQ(surface.rgb(19, 13), 0xFFFFFFu);
}

TEST(TextImage, EmptySourceGivesAnEmptyImage) {
  Surface surface;
  ImagePtr image = makeImage(surface.get(), nullptr, -1, -1);
  EXPECT_EQ(image->getWidth(), 1);
  EXPECT_EQ(image->getHeight(), 1);
  ImagePtr sized = makeImage(surface.get(), nullptr, 8, 3);
  EXPECT_EQ(sized->getWidth(), 8);
  EXPECT_EQ(sized->getHeight(), 3);
}

// --- files and the cache ---------------------------------------------------------------

TEST(TextImage, FileLoadsOnceUnderItsCacheName) {
  Surface surface;
  const std::string path = writeRedPng("text_image_cached.png");
  const std::wstring source = wide(path);
  ImagePtr first = makeImage(surface.get(), source.c_str(), 50, -1);
  EXPECT_FALSE(first->ownsImage());
  EXPECT_EQ(first->getWidth(), 50);
  EXPECT_EQ(first->getHeight(), 25);
  const std::string cacheName = path + ":50,-1";
  EXPECT_EQ(surface.get()->findNamedObject(cacheName.c_str()), first->getImage());

  ImagePtr second = makeImage(surface.get(), source.c_str(), 50, -1);
  EXPECT_EQ(second->getImage(), first->getImage());
  first.reset();
  EXPECT_EQ(second->getWidth(), 50);  // the surface keeps the cached image

  // Another size is another entry; the height alone scales the width.
  ImagePtr byHeight = makeImage(surface.get(), source.c_str(), -1, 10);
  EXPECT_NE(byHeight->getImage(), second->getImage());
  EXPECT_EQ(byHeight->getWidth(), 20);
  EXPECT_EQ(byHeight->getHeight(), 10);
  EXPECT_EQ(surface.get()->findNamedObject((path + ":-1,10").c_str()), byHeight->getImage());

  // The resize target is limited too: 4096 high would be 8192 wide.
  ImagePtr huge = makeImage(surface.get(), source.c_str(), -1, 1000000);
  EXPECT_EQ(huge->getWidth(), 4096);
  EXPECT_EQ(huge->getHeight(), 4096);
  EXPECT_NE(surface.get()->findNamedObject((path + ":-1,4096").c_str()), nullptr);
}

TEST(TextImage, LoadedFilePaints) {
  Surface surface(60, 60);
  const std::string path = writeRedPng("text_image_paint.png");
  const std::wstring source = wide(path);
  ImagePtr image = makeImage(surface.get(), source.c_str());
  ASSERT_EQ(image->getWidth(), 40);
  ASSERT_EQ(image->getHeight(), 20);
  image->paint(surface.get(), 10, 30, 0, 7);
  EXPECT_EQ(surface.rgb(10, 30), 0xFF0000u);
  EXPECT_EQ(surface.rgb(49, 49), 0xFF0000u);
  EXPECT_EQ(surface.rgb(50, 40), 0xFFFFFFu);
  EXPECT_EQ(surface.rgb(30, 29), 0xFFFFFFu);
}

TEST(TextImage, StarredNameBypassesTheCache) {
  Surface surface;
  const std::string path = writeRedPng("text_image_uncached.png");
  const std::wstring source = L"*" + wide(path);
  ImagePtr first = makeImage(surface.get(), source.c_str(), 50, -1);
  ImagePtr second = makeImage(surface.get(), source.c_str(), 50, -1);
  EXPECT_TRUE(first->ownsImage());
  EXPECT_TRUE(second->ownsImage());
  EXPECT_NE(first->getImage(), second->getImage());
  EXPECT_EQ(first->getWidth(), 50);
  EXPECT_EQ(first->getHeight(), 25);
  EXPECT_EQ(surface.get()->findNamedObject((path + ":50,-1").c_str()), nullptr);
  EXPECT_EQ(surface.get()->findNamedObject(("*" + path + ":50,-1").c_str()), nullptr);
}

TEST(TextImage, MissingFileIsResizedToTheAskedSize) {
  Surface surface;
  struct Case {
    const wchar_t* source;
    int32_t w, h, width, height;
    bool cached;
  };
  const Case cases[] = {
      {L"no_such_image.png", 30, 12, 30, 12, true},
      {L"no_such_image.png", 30, -1, 30, 30, true},
      {L"no_such_image.png", -1, -1, 1, 1, true},
      {L"*no_such_image.png", -1, 7, 7, 7, false},
      {L"no_such_image.png", 99999, -1, 4096, 4096, true},
      {L"@unknownsymbol(3)", 5, 5, 5, 5, true},  // a file name after all
  };
  for (const Case& c : cases) {
    ImagePtr image = makeImage(surface.get(), c.source, c.w, c.h);
    EXPECT_EQ(image->getSymbol(), nullptr);
    EXPECT_EQ(image->getWidth(), c.width) << (&c - cases);
    EXPECT_EQ(image->getHeight(), c.height) << (&c - cases);
    EXPECT_EQ(image->ownsImage(), !c.cached) << (&c - cases);
  }
}

TEST(TextImage, LongNamesAreNotCached) {
  Surface surface;
  const std::wstring name(699, L'n');
  ImagePtr shortEnough = makeImage(surface.get(), name.c_str(), 3, 3);
  EXPECT_FALSE(shortEnough->ownsImage());
  const std::wstring longer(700, L'n');
  ImagePtr tooLong = makeImage(surface.get(), longer.c_str(), 3, 3);
  EXPECT_TRUE(tooLong->ownsImage());
  EXPECT_EQ(tooLong->getWidth(), 3);
}

// --- in a block ------------------------------------------------------------------------

TEST(TextImage, StandsOnTheBaselineInABlock) {
  Surface surface;
  auto* block = new TTFBlocks(surface.get(), false);
  TTFText* image = makeImage(surface.get(), L"@square", 30, -1, 0xFF0000).release();
  block->addItem(image, 0);
  ASSERT_FALSE(block->layout(0, 0, 0));
  EXPECT_EQ(block->getHeight(), 30);
  EXPECT_EQ(block->getAscent(), 30);
  EXPECT_EQ(block->getDescent(), 0);
  block->paint(surface.get(), 10, 10, 0, 7);
  EXPECT_EQ(surface.rgb(10, 10), 0xFF0000u);
  EXPECT_EQ(surface.rgb(39, 39), 0xFF0000u);
  EXPECT_EQ(surface.rgb(40, 40), 0xFFFFFFu);
  delete block;
}

// --- what the images of one text cost ---------------------------------------------------

// The images a laid-out text holds, nested blocks included.
int32_t countImages(TTFText* text) {
  if (dynamic_cast<TTFImage*>(text)) return 1;
  int32_t n = 0;
  if (auto* block = dynamic_cast<TTFBlocks*>(text))
    for (const BlockItem& item : block->items) n += countImages(item.item);
  return n;
}

std::wstring repeated(const std::wstring& piece, int32_t times) {
  std::wstring s;
  s.reserve(piece.size() * static_cast<size_t>(times));
  for (int32_t i = 0; i < times; ++i) s += piece;
  return s;
}

class TextImageCost : public ::testing::Test {
 protected:
  void SetUp() override { setFontSearchPath(ZUDORI_TEST_FONTS); }

  TTFText* lay(DrawArea* area, const std::wstring& markup) {
    return createTTFTextWide(area, markup.c_str(), "LiberationSans-Regular.ttf", 0, false, 0,
                             0, 0, 0, 10, 0, 0);
  }

  // The heap bytes that a text of `count` copies of the tag holds once it is
  // laid out, drawn and replayed onto the canvas (which makes each symbol's
  // pixels), per image; the images kept in *kept.
  size_t bytesPerImage(const wchar_t* tag, int32_t count, int32_t* kept) {
    Surface surface(400, 300);
    // The font driver and the surface's canvas exist before the measure.
    destroyText(lay(surface.get(), L"x"));
    (void)surface->getCanvas();
    const std::wstring markup = repeated(tag, count);
    const size_t before = test::heapBytesInUse();
    TTFText* text = lay(surface.get(), markup);
    text->draw(0, 0, 0, 7);
    (void)surface->getCanvas();
    const size_t after = test::heapBytesInUse();
    *kept = countImages(text);
    destroyText(text);
    return after > before ? (after - before) / static_cast<size_t>(*kept > 0 ? *kept : 1) : 0;
  }
};

TEST_F(TextImageCost, ASymbolCostsWhatItsSizeTakes) {
  int32_t kept = 0;
  const size_t small = bytesPerImage(L"<*img=@circle,width=3*>", 400, &kept);
  EXPECT_EQ(kept, 400);
  // A surface, a short recording and 9 pixels: not the 40 KB that a
  // recording of its own would start with.
  EXPECT_LT(small, size_t{6000});
  // A symbol of 48 x 48 pixels costs about its pixels more (4 bytes each,
  // on the symbol's canvas).
  const size_t large = bytesPerImage(L"<*img=@square,width=48*>", 400, &kept);
  EXPECT_EQ(kept, 400);
  EXPECT_GT(large, size_t{48 * 48 * 4});
  EXPECT_LT(large, 48 * 48 * 4 + 2 * small);
}

TEST_F(TextImageCost, OneTextsImagesShareAPixelBudget) {
  struct Case {
    const wchar_t* markup;
    int32_t times;
    int32_t kept;
  };
  const Case cases[] = {
      // Each small image counts 64 x 64 pixels: 4096 fit.
      {L"<*img=@circle,width=3*>", 5000, 4096},
      {L"<*img=no_such_image.png,width=2,height=2*> ", 5000, 4096},
      {L"a<*img=@square,width=100*>", 2000, 1677},  // 16777216 / 10000
      // The largest image a tag may ask for fills the budget alone.
      {L"<*img=@square,width=9000*>", 3, 1},
      // The first image that does not fit ends the text's images.
      {L"<*img=@square,width=4000*><*img=@square,width=3000*><*img=@square,width=2*>", 1, 1},
      // Nested blocks share their text's budget.
      {L"<*block*><*img=@diamond,width=3*><*/*>", 5000, 4096},
  };
  Surface surface;
  for (const Case& c : cases) {
    TTFText* text = lay(surface.get(), repeated(c.markup, c.times));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(countImages(text), c.kept) << (&c - cases);
    destroyText(text);
  }
  // Each text has a budget of its own.
  TTFText* again = lay(surface.get(), L"<*img=@square,width=4096*>");
  EXPECT_EQ(countImages(again), 1);
  destroyText(again);
}

TEST_F(TextImageCost, TwentyThousandSymbolsStayWithinTheBudgetsMemory) {
  // 460 KB of markup asking for 20,000 symbols: the 4096 kept, drawn and
  // replayed, hold a few megabytes (not the 844 MB they once took).
  int32_t kept = 0;
  const size_t perImage = bytesPerImage(L"<*img=@circle,width=3*>", 20000, &kept);
  EXPECT_EQ(kept, 4096);
  EXPECT_LT(perImage * static_cast<size_t>(kept), size_t{32} << 20);
}

}  // namespace
}  // namespace zd
