// Fuzz target for the GFML interpreter and the text layout: the bytes are
// markup (UTF-8), laid out with wrapping and a line limit, unturned and
// turned, measured and painted onto a small canvas. Fonts come only from the
// test fonts, through the font search path and a private fontconfig file.
// Built for libFuzzer, or into the replay run, which renames the entry point.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/resources.h"
#include "fuzz/fuzz_fonts.h"
#include "draw/draw_area.h"
#include "draw/ttf_text.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "text promise broken: %s\n", what);
    std::abort();
  }
}

void layOutAndPaint(zd::DrawArea* area, const std::string& markup, double angle) {
  zd::TTFText* text = area->createText(markup.c_str(), "arial.ttf;DejaVuSans.ttf", 0, 10, 11,
                                       angle, false, 120, 4, 0);
  check(text != nullptr, "layout returned no text");
  check(text->getWidth() >= 0 && text->getHeight() >= 0, "negative size");
  text->draw(10, 10, 0x000000, 7);
  text->draw(100, 50, 0x336699, 5);
  area->close(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zd::fuzz::useTestFonts();
  if (size > 4096) return 0;  // long texts add nothing but time
  const std::string markup(reinterpret_cast<const char*>(data), size);
  zd::DrawArea* area = zd::createDrawArea();
  area->setSize(200, 100, 0xFFFFFF);
  layOutAndPaint(area, markup, 0);
  layOutAndPaint(area, markup, 30);
  area->text2(markup.c_str(), "timesbd.ttf", 0, 9, 9, 90, true, 5, 95, 0xFF0000, 1);
  const zd::ByteBlock image = area->outBMP3();
  check(image.len > 0, "no image written");
  area->release();
  return 0;
}
