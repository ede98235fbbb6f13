// TTFImage: a picture standing on a line of text, made from a GFML "img" tag:
// an image file or named resource, a drawing surface registered with the
// chart, or a built-in data symbol described in the tag. It measures as its
// picture, stands on the baseline (its bottom edge) and draws the picture.
// The images of one text share a pixel budget (kMaxTextImagePixels, see
// createTTFImage); a symbol's own surface costs about its pixels.
#pragma once

#include <cstdint>

#include "draw/ttf_text.h"

namespace zd {

class MarkupSymbol;

class TTFImage final : public TTFText {
 public:
  // Takes over image (released at the end when ownsImage is set) and symbol
  // (deleted at the end; it owns its own rendered image). image may be null
  // only while the factory is still choosing it.
  TTFImage(DrawArea* area, DrawArea* image, bool ownsImage, MarkupSymbol* symbol);
  ~TTFImage() override;

  void destroy() override { delete this; }
  int32_t getWidth() override;
  int32_t getHeight() override;
  int32_t getLineDistance() override { return getHeight(); }
  int32_t getAscent() override { return getHeight(); }
  int32_t getDescent() override { return 0; }
  bool layout(int32_t, int32_t, int32_t) override { return false; }
  TTFText* remainder() override { return nullptr; }
  void draw(int32_t x, int32_t y, int32_t color, int32_t alignment) override;
  // Merges the picture anchored by the alignment; the colour is not used.
  void paint(DrawArea* surface, int32_t x, int32_t y, int32_t color, int32_t alignment) override;

  [[nodiscard]] DrawArea* getImage() const { return image_; }
  [[nodiscard]] bool ownsImage() const { return ownsImage_; }
  [[nodiscard]] MarkupSymbol* getSymbol() const { return symbol_; }

 private:
  DrawArea* area_;
  DrawArea* image_;
  bool ownsImage_;
  MarkupSymbol* symbol_;
};

// The largest side, in pixels, of an image inside text that markup may ask
// for; larger sizes are cut to it before anything is allocated.
inline constexpr int32_t kMaxTextImageSide = 4096;

}  // namespace zd
