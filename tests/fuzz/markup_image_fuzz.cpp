// Fuzz target for images and symbols inside text: the bytes are markup
// (UTF-8) repeated a few times, so that short inputs can ask for many
// images. Its "img" tags may name built-in symbols with any parameters,
// files, a byte resource and a surface registered with the library ("@/"),
// and a surface registered with the chart ("@@0"). The text is laid out
// upright and turned, measured, drawn and replayed onto a canvas. Beyond not
// crashing: the text holds no more images than one text's pixel budget
// allows, and no image larger than a tag may ask for.
// Built for libFuzzer, or into the replay run, which renames the entry point.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/resources.h"
#include "draw/draw_area.h"
#include "draw/ttf_text.h"
#include "fuzz/fuzz_fonts.h"
#include "text/block_attributes.h"
#include "text/text_blocks.h"
#include "text/text_image.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "markup image promise broken: %s\n", what);
    std::abort();
  }
}

// The names the markup may reach, registered once per process: a small
// surface with the library, and its PNG as bytes.
void registerResources() {
  static const bool done = [] {
    zd::DrawArea* surface = zd::createDrawArea();
    surface->setSize(12, 8, 0x336699);
    surface->circle(6, 4, 3, 3, 0xFF0000, 0x00FF00);
    zd::setLibraryImageResource("fuzz-surface", surface);
    const zd::ByteBlock png = surface->outPNG3();
    // The bytes must outlive the registration: a copy kept for the process.
    static const std::string bytes(png.data ? png.data : "", static_cast<size_t>(png.len));
    zd::setResource("fuzz-png", zd::ByteBlock(static_cast<int32_t>(bytes.size()), bytes.data()));
    surface->release();
    return true;
  }();
  (void)done;
}

// Checks the images of a laid-out text: what each may measure, and how many
// the text's budget lets it hold. The count is of images of any size, each
// counted at least at the smallest charge.
void checkImages(zd::TTFText* text, int64_t& charged) {
  if (auto* image = dynamic_cast<zd::TTFImage*>(text)) {
    const int32_t w = image->getWidth();
    const int32_t h = image->getHeight();
    check(w >= 0 && h >= 0, "negative image size");
    check(w <= zd::kMaxTextImageSide && h <= zd::kMaxTextImageSide, "image above the side limit");
    const int64_t pixels = int64_t{w} * h;
    charged += pixels > zd::kMinTextImageCharge ? pixels : zd::kMinTextImageCharge;
    return;
  }
  if (auto* block = dynamic_cast<zd::TTFBlocks*>(text))
    for (const zd::BlockItem& item : block->items) checkImages(item.item, charged);
}

void layOutAndDraw(zd::DrawArea* area, const std::string& markup, double angle) {
  zd::TTFText* text = area->createText(markup.c_str(), "arial.ttf;DejaVuSans.ttf", 0, 9, 9,
                                       angle, false, 160, 6, 0);
  check(text != nullptr, "layout returned no text");
  check(text->getWidth() >= 0 && text->getHeight() >= 0, "negative text size");
  int64_t charged = 0;
  checkImages(text, charged);
  check(charged <= zd::kMaxTextImagePixels, "images beyond the text's pixel budget");
  text->draw(4, 4, 0x000000, 7);
  area->close(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zd::fuzz::useTestFonts();
  registerResources();
  if (size < 1 || size > 2048) return 0;  // longer markup adds nothing but time
  // The first byte: how many times the rest is repeated (1 to 8).
  const int times = 1 + (data[0] & 7);
  const std::string piece(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string markup;
  for (int i = 0; i < times; ++i) markup += piece;

  zd::DrawArea* area = zd::createDrawArea();
  area->setSize(240, 120, 0xFFFFFF);
  zd::DrawArea* registered = zd::createDrawArea();
  registered->setSize(5, 5, 0x00FF00);
  static_cast<void>(area->registerImage(registered));  // the list takes the reference
  layOutAndDraw(area, markup, 0);
  layOutAndDraw(area, markup, 30);
  check(area->getCanvas() != nullptr, "no canvas");
  const zd::ByteBlock image = area->outBMP3();
  check(image.len > 0, "no image written");
  area->release();
  return 0;
}
