// Fonts, resources, named objects and registered images of the drawing
// surface, and the library-wide registration of surfaces served as PNG.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "core/resources.h"
#include "draw_area_records.h"
#include "support/png_reader.h"

namespace zd {
namespace {

using test::Area;

std::string take(ByteBlock b) {
  std::string s = b.data ? std::string(b.data, static_cast<size_t>(b.len)) : std::string();
  std::free(const_cast<char*>(b.data));
  return s;
}

test::PngImage decode(const std::string& png) { return test::readPng(png.data(), png.size()); }

// An object the text engine might keep on a surface: counts its releases.
class Counted : public ImageResource {
 public:
  explicit Counted(int* released) : released_(released) {}
  void addRef() override {}
  void release() override {
    ++*released_;
    delete this;
  }

 private:
  int* released_;
};

// --- fonts ---------------------------------------------------------------------------

TEST(DrawAreaResources, ResolveFontNameOnANewArea) {
  Area a;
  const struct {
    const char* name;
    const char* expected;
  } cases[] = {
      {"bold", "arialbd.ttf"},   {"italic", "ariali.ttf"},  {"boldItalic", "arialbi.ttf"},
      {"normal", "arial.ttf"},   {"", "arial.ttf"},         {"font2", "ariali.ttf"},
      {"font9", "arial.ttf"},    {"font0", "arial.ttf"},    {"font-3", "arial.ttf"},
      {"fontx", "fontx"},        {"Bold", "Bold"},          {"my.bold", "my.bold"},
      {"times", "times"},        {"font99999999999999999999", "arial.ttf"},
  };
  for (const auto& c : cases) EXPECT_STREQ(a->resolveFontName(c.name), c.expected) << c.name;
  EXPECT_STREQ(a->resolveFontName(nullptr), "arial.ttf");
  const char* own = "plain";
  EXPECT_EQ(a->resolveFontName(own), own);  // the caller's text, not a copy
}

TEST(DrawAreaResources, FontTableGrowsAndEntriesAreResolvedAgain) {
  Area a;
  a->setFontTable(10, "ten.ttf");
  ASSERT_EQ(a->fontTable().size(), 11u);
  for (size_t i = 4; i < 10; ++i) EXPECT_EQ(a->fontTable()[i], "") << i;
  EXPECT_STREQ(a->resolveFontName("font7"), "");
  EXPECT_STREQ(a->resolveFontName("font10"), "ten.ttf");
  a->setFontTable(256, "ignored.ttf");
  a->setFontTable(-1, "ignored.ttf");
  EXPECT_EQ(a->fontTable().size(), 11u);
  // "bold" names entry 1, which names the italic style, which names entry 2.
  a->setFontTable(1, "italic");
  EXPECT_STREQ(a->resolveFontName("bold"), "ariali.ttf");
  a->setFontTable(1, "font10");
  EXPECT_STREQ(a->resolveFontName("bold"), "ten.ttf");
  a->setDefaultFonts("n.ttf", nullptr, "", "bi.ttf");
  EXPECT_STREQ(a->resolveFontName("normal"), "n.ttf");
  EXPECT_STREQ(a->resolveFontName("italic"), "ariali.ttf");
  EXPECT_STREQ(a->resolveFontName("boldItalic"), "bi.ttf");
}

// --- byte resources ----------------------------------------------------------------------

TEST(DrawAreaResources, ByteResourcesAreTheAreasThenTheLibrarys) {
  Area a;
  static const char kOwn[] = "own bytes";
  static const char kLibrary[] = "library bytes";
  setResource("res-test-bytes", ByteBlock(13, kLibrary));
  EXPECT_EQ(take(a->findByteResource("res-test-bytes")), "library bytes");

  a->setResource("res-test-bytes", ByteBlock(9, kOwn));
  const ByteBlock copy = a->findByteResource("res-test-bytes");
  EXPECT_NE(copy.data, kOwn);  // a copy the caller frees
  EXPECT_EQ(take(copy), "own bytes");

  // A negative length is an entry that yields nothing, hiding the library's.
  a->setResource("res-test-bytes", ByteBlock(-4, kOwn));
  const ByteBlock none = a->findByteResource("res-test-bytes");
  EXPECT_EQ(none.len, 0);
  EXPECT_EQ(none.data, nullptr);

  // A length of 0 removes the entry: the library answers again.
  a->setResource("res-test-bytes", ByteBlock(0, kOwn));
  EXPECT_EQ(take(a->findByteResource("res-test-bytes")), "library bytes");

  setResource("res-test-bytes", ByteBlock());
  EXPECT_EQ(take(a->findByteResource("res-test-bytes")), "");
  EXPECT_EQ(take(a->findByteResource("")), "");
  EXPECT_EQ(take(a->findByteResource(nullptr)), "");
}

// --- image resources ------------------------------------------------------------------------

TEST(DrawAreaResources, SetResource2CountsReferences) {
  Area a;
  Area first(4, 4);
  Area second(4, 4);
  a->setResource2("img", &*first);
  EXPECT_EQ(first->getRefCount(), 2);
  a->setResource2("img", &*first);  // the same surface again
  EXPECT_EQ(first->getRefCount(), 2);
  a->setResource2("img", &*second);
  EXPECT_EQ(first->getRefCount(), 1);
  EXPECT_EQ(second->getRefCount(), 2);
  EXPECT_EQ(a->findImageResource("img"), &*second);
  a->setResource2("img", nullptr);
  EXPECT_EQ(second->getRefCount(), 1);
  EXPECT_EQ(a->findImageResource("img"), nullptr);
  a->setResource2("", &*first);
  a->setResource2(nullptr, &*first);
  EXPECT_EQ(first->getRefCount(), 1);
}

TEST(DrawAreaResources, ImageResourcesAreTheAreasThenACopyOfTheLibrarys) {
  Area library(4, 3, 0x00FF00);
  Area own(4, 4);
  setLibraryImageResource("res-test-img", &*library);
  {
    Area a;
    // The library's surface is shared by every thread: the area gets a copy
    // of its own, made from the registration's PNG, and keeps it.
    DrawArea* copy = a->findImageResource("res-test-img");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &*library);
    EXPECT_EQ(copy->getWidth(), 4);
    EXPECT_EQ(copy->getHeight(), 3);
    EXPECT_EQ(copy->getPixel(3, 2) & 0xFFFFFF, 0x00FF00);
    EXPECT_EQ(a->findImageResource("res-test-img"), copy);
    EXPECT_EQ(library->getRefCount(), 2);  // the registry's, nothing more
    a->setResource2("res-test-img", &*own);
    EXPECT_EQ(a->findImageResource("res-test-img"), &*own);
    EXPECT_EQ(a->findImageResource(""), nullptr);
    EXPECT_EQ(a->findImageResource(nullptr), nullptr);
    EXPECT_EQ(own->getRefCount(), 2);
  }
  EXPECT_EQ(own->getRefCount(), 1);  // the ended area gave its reference back
  EXPECT_EQ(library->getRefCount(), 2);
  setLibraryImageResource("res-test-img", nullptr);
  EXPECT_EQ(library->getRefCount(), 1);
}

TEST(DrawAreaResources, ALibraryCopyFollowsTheRegistrationAndOutlivesIt) {
  Area a(30, 10);
  Area red(6, 6, 0xFF0000);
  Area blue(6, 6, 0x0000FF);
  setLibraryImageResource("res-test-copy", &*red);
  DrawArea* first = a->findImageResource("res-test-copy");
  ASSERT_NE(first, nullptr);
  a->merge(first, 0, 0, 7, 0);
  // A new registration gives a new copy; the old one stays alive with the
  // area for the records that show it.
  setLibraryImageResource("res-test-copy", &*blue);
  DrawArea* second = a->findImageResource("res-test-copy");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(a->findImageResource("res-test-copy"), second);
  a->merge(second, 10, 0, 7, 0);
  a->merge(first, 20, 0, 7, 0);
  EXPECT_EQ(a->getPixel(3, 3) & 0xFFFFFF, 0xFF0000);
  EXPECT_EQ(a->getPixel(13, 3) & 0xFFFFFF, 0x0000FF);
  EXPECT_EQ(a->getPixel(23, 3) & 0xFFFFFF, 0xFF0000);
  // Without a registration nothing is found, whatever copy the area holds.
  setLibraryImageResource("res-test-copy", nullptr);
  EXPECT_EQ(a->findImageResource("res-test-copy"), nullptr);
  EXPECT_EQ(red->getRefCount(), 1);
  EXPECT_EQ(blue->getRefCount(), 1);
}

// --- named objects and registered images ------------------------------------------------------

TEST(DrawAreaResources, NamedObjectsFirstOneWinsAndAllAreReleased) {
  int released = 0;
  {
    Area a;
    Counted* first = new Counted(&released);
    Counted* second = new Counted(&released);
    a->addNamedObject("obj", first);
    a->addNamedObject("obj", second);
    a->addNamedObject(nullptr, first);
    a->addNamedObject("none", nullptr);
    EXPECT_EQ(a->findNamedObject("obj"), first);
    EXPECT_EQ(a->findNamedObject("ob"), nullptr);
    EXPECT_EQ(a->findNamedObject("none"), nullptr);
    EXPECT_EQ(a->findNamedObject(nullptr), nullptr);
    EXPECT_EQ(released, 0);
  }
  EXPECT_EQ(released, 2);
}

TEST(DrawAreaResources, RegisteredImagesAreIndexedAndReleasedWithTheArea) {
  Area kept(4, 4);
  {
    Area a;
    kept->addRef();  // handed over to the list
    EXPECT_EQ(a->registerImage(&*kept), 0);
    EXPECT_EQ(a->registerImage(nullptr), 1);
    EXPECT_EQ(a->getRegisteredImage(0), &*kept);
    EXPECT_EQ(a->getRegisteredImage(1), nullptr);
    EXPECT_EQ(a->getRegisteredImage(2), nullptr);
    EXPECT_EQ(a->getRegisteredImage(-1), nullptr);
    EXPECT_EQ(kept->getRefCount(), 2);
  }
  EXPECT_EQ(kept->getRefCount(), 1);
}

// --- surfaces served as PNG bytes ------------------------------------------------------------

TEST(DrawAreaResources, AnAreasOwnSurfaceIsEncodedAtTheLookup) {
  Area a;
  Area image(3, 2, 0x00FF00);
  a->setResource2("res-test-own-png", &*image);
  test::PngImage png = decode(take(a->imageResourcePng("res-test-own-png")));
  ASSERT_EQ(png.width, 3u);
  ASSERT_EQ(png.height, 2u);
  EXPECT_EQ(png.pixels[0], 0x00FF00u);
  // Drawing afterwards shows in the next lookup.
  image->pixel(0, 0, 0x0000FF);
  png = decode(take(a->imageResourcePng("res-test-own-png")));
  ASSERT_EQ(png.pixels.size(), 6u);
  EXPECT_EQ(png.pixels[0], 0x0000FFu);
  EXPECT_EQ(take(a->imageResourcePng("res-test-nothing")), "");
}

TEST(DrawAreaResources, LibrarySurfacesAreServedFromTheCopyMadeAtRegistration) {
  Area a;
  DrawArea* image = createDrawArea();
  image->setSize(2, 2, 0xFF0000);
  setLibraryImageResource("res-test-lib-png", image);
  image->release();  // the registry's reference keeps it
  EXPECT_NE(a->findImageResource("res-test-lib-png"), nullptr);
  const std::string before = take(a->imageResourcePng("res-test-lib-png"));
  test::PngImage png = decode(before);
  ASSERT_EQ(png.pixels.size(), 4u);
  EXPECT_EQ(png.pixels[3], 0xFF0000u);

  image->pixel(1, 1, 0x0000FF);
  EXPECT_EQ(take(a->imageResourcePng("res-test-lib-png")), before);
  setLibraryImageResource("res-test-lib-png", image);  // publishes the drawing
  png = decode(take(a->imageResourcePng("res-test-lib-png")));
  ASSERT_EQ(png.pixels.size(), 4u);
  EXPECT_EQ(png.pixels[3], 0x0000FFu);

  setLibraryImageResource("res-test-lib-png", nullptr);  // deletes the surface
  EXPECT_EQ(a->findImageResource("res-test-lib-png"), nullptr);
  EXPECT_EQ(take(a->imageResourcePng("res-test-lib-png")), "");
}

// One thread keeps replacing a library registration with fresh surfaces that
// it owns, the other keeps looking the name up through its own area: every
// answer is a whole PNG of one of the registered images or nothing, and no
// lookup touches a surface that a replacement frees (ASan would tell).
TEST(DrawAreaResources, LookupsRaceReplacementSafely) {
  constexpr int kRounds = 60;
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 0; i < kRounds; ++i) {
      DrawArea* image = createDrawArea();
      image->setSize(2 + i % 3, 2, 0x102030 + i);
      setLibraryImageResource("res-test-race", image);
      image->release();
    }
    done = true;
  });
  // Looks the name up once: true when a whole PNG of a registered image came back.
  auto lookUp = [](DrawAreaImpl& reader, uint32_t* width) {
    const std::string bytes = take(reader.imageResourcePng("res-test-race"));
    if (bytes.empty()) return false;
    const test::PngImage png = decode(bytes);
    EXPECT_EQ(png.height, 2u);
    EXPECT_EQ(png.pixels.size(), png.width * 2u);
    EXPECT_EQ(png.pixels.empty() ? 0 : png.pixels[0] & 0xFFFF00u, 0x102000u);
    *width = png.width;
    return true;
  };
  Area reader;
  uint32_t width = 0;
  // Bounded by the writer's rounds: the loop ends when the writer is done.
  while (!done) (void)lookUp(*reader, &width);
  writer.join();
  // The last registration stays: its image, 4 pixels wide, is served.
  ASSERT_TRUE(lookUp(*reader, &width));
  EXPECT_EQ(width, 2u + (kRounds - 1) % 3);
  setLibraryImageResource("res-test-race", nullptr);
}

}  // namespace
}  // namespace zd
