#include "text/text_image.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/utf8.h"
#include "draw/draw_area.h"
#include "text/block_attributes.h"
#include "text/markup_symbol.h"
#include "text/markup_symbol_spec.h"
#include "text/text_blocks.h"

namespace zd {
namespace {

// Names this long or longer are loaded for every text instead of being
// cached on the surface under a name built from them.
constexpr size_t kMaxCachedNameBytes = 700;

// A size from the tag: -1 when not given (any negative value), else at most
// kMaxTextImageSide.
int32_t givenSize(int32_t v) {
  if (v < 0) return -1;
  return v > kMaxTextImageSide ? kMaxTextImageSide : v;
}

// floor(v + 0.5) limited to 0..kMaxTextImageSide.
int32_t nearestSide(double v) {
  if (!(v > 0)) return 0;
  const double r = std::floor(v + 0.5);
  return r >= kMaxTextImageSide ? kMaxTextImageSide : static_cast<int32_t>(r);
}

// The decimal index after "@@", saturating; what is no number reads 0.
int32_t registeredIndex(const wchar_t* p) {
  bool negative = false;
  if (*p == L'-' || *p == L'+') negative = *p++ == L'-';
  int64_t n = 0;
  for (; *p >= L'0' && *p <= L'9'; ++p)
    if (n < INT32_MAX) n = n * 10 + (*p - L'0');
  if (n > INT32_MAX) n = INT32_MAX;
  return static_cast<int32_t>(negative ? -n : n);
}

// A built-in symbol of sw x sh pixels, rendered into its own image; null when
// none could be made.
MarkupSymbol* renderSymbol(DrawArea* area, const MarkupSymbolSpec& spec, int32_t sw, int32_t sh,
                           const BlockAttributes& a) {
  MarkupSymbol* symbol = createMarkupSymbol();
  if (!symbol) return nullptr;
  const auto fill = static_cast<int32_t>(a.bgColor);
  const auto edge = static_cast<int32_t>(a.edgeColor);
  const int32_t outline = a.edgeColor != 0xFFFFFFFFu ? edge : fill;
  if (spec.shapeCode == kShapeCustomPolygon) {
    std::vector<int32_t> points;
    points.reserve(spec.numbers.size());
    for (const double v : spec.numbers) points.push_back(roundSymbolNumber(v));
    symbol->setPolygon(static_cast<int32_t>(points.size()), points.data(), sw, sh, fill, outline);
  } else {
    symbol->setShape(spec.shapeCode, sw, sh, fill, outline, 1);
  }
  symbol->createImage(area);
  symbol->renderImage(area, fill, edge);
  return symbol;
}

// An image file or resource. Sets owns when the caller is to release the
// result; cached images stay the surface's.
DrawArea* loadNamedImage(DrawArea* area, const wchar_t* source, int32_t w, int32_t h,
                         bool& owns) {
  std::vector<char> utf8(std::wcslen(source) * 3 + 1);
  ucs4ToUtf8(utf8.data(), source);
  const char* name = utf8.data();

  if (std::strncmp(name, "@/", 2) == 0)
    if (DrawArea* registered = area->findImageResource(name + 2)) return registered;

  const bool cacheable = name[0] != '*' && std::strlen(name) < kMaxCachedNameBytes;
  if (name[0] == '*') ++name;
  std::string cacheName;
  if (cacheable) {
    char sizes[32];
    std::snprintf(sizes, sizeof sizes, ":%d,%d", w, h);
    cacheName = std::string(name) + sizes;
    // Named objects of other kinds may share the list; only a surface serves.
    if (auto* cached = dynamic_cast<DrawArea*>(area->findNamedObject(cacheName.c_str())))
      return cached;
  }

  DrawAreaRef image(area->createSubArea(1, 1));
  if (!image) return nullptr;
  // A file that does not load leaves the 1 x 1 surface, sized as asked below.
  static_cast<void>(image->load(name));
  const int32_t lw = image->getWidth();
  const int32_t lh = image->getHeight();
  if (w >= 0 && w != lw) {
    const int32_t h2 = h >= 0 ? h : nearestSide(static_cast<double>(w) * lh / (lw > 0 ? lw : 1));
    image->resize(w, h2, 1, 1.0);
  } else if (h >= 0 && h != lh) {
    const int32_t w2 = w >= 0 ? w : nearestSide(static_cast<double>(h) * lw / (lh > 0 ? lh : 1));
    image->resize(w2, h, 1, 1.0);
  }
  // The cache takes the reference once it holds the image.
  if (cacheable) {
    area->addNamedObject(cacheName.c_str(), image.get());
  } else {
    owns = true;
  }
  return image.release();
}

}  // namespace

TTFImage::TTFImage(DrawArea* area, DrawArea* image, bool ownsImage, MarkupSymbol* symbol)
    : area_(area), image_(image), ownsImage_(ownsImage), symbol_(symbol) {}

TTFImage::~TTFImage() {
  delete symbol_;
  if (ownsImage_ && image_) image_->release();
}

int32_t TTFImage::getWidth() { return image_ ? image_->getWidth() : 0; }

int32_t TTFImage::getHeight() { return image_ ? image_->getHeight() : 0; }

void TTFImage::draw(int32_t x, int32_t y, int32_t color, int32_t alignment) {
  paint(area_, x, y, color, alignment);
}

void TTFImage::paint(DrawArea* surface, int32_t x, int32_t y, int32_t, int32_t alignment) {
  if (surface && image_) surface->merge(image_, x, y, alignment, 0);
}

TTFText* createTTFImage(DrawArea* area, BlockAttributes& attributes) {
  // Once an image was dropped the text's images are over: nothing more is
  // made, so a hostile text makes no more surfaces than its share allows.
  if (attributes.imagePixelsLeft < kMinTextImageCharge) return nullptr;
  const int32_t w = givenSize(attributes.width);
  const int32_t h = givenSize(attributes.height);
  const wchar_t* source = attributes.imageSource ? attributes.imageSource : L"";
  DrawArea* image = nullptr;
  bool owns = false;
  MarkupSymbol* symbol = nullptr;

  if (area) {
    MarkupSymbolSpec spec;
    if (source[0] == L'@' && source[1] == L'@') {
      // Registered images are drawing surfaces here; they stay the chart's.
      image = area->getRegisteredImage(registeredIndex(source + 2));
    } else if (source[0] == L'@' && source[1] != L'/' && parseMarkupSymbolSpec(source + 1, spec)) {
      const int32_t sw = w >= 0 ? w : h >= 0 ? h : 7;
      const int32_t sh = h >= 0 ? h : w >= 0 ? w : 7;
      if (sw > 0) {
        symbol = renderSymbol(area, spec, sw, sh, attributes);
        if (symbol) image = symbol->getImage();
      }
    } else {
      image = loadNamedImage(area, source, w, h, owns);
    }
    if (!image) {
      image = area->createSubArea(w > 1 ? w : 1, h > 1 ? h : 1);
      owns = image != nullptr;
    }
  }
  // What was made is owned until the text image holds it.
  std::unique_ptr<MarkupSymbol> symbolHeld(symbol);
  DrawAreaRef imageHeld(owns ? image : nullptr);
  auto* made = new TTFImage(area, image, owns, symbol);
  (void)symbolHeld.release();
  (void)imageHeld.release();
  const int64_t pixels = int64_t{made->getWidth()} * made->getHeight();
  const int64_t charge = pixels > kMinTextImageCharge ? pixels : kMinTextImageCharge;
  if (charge > attributes.imagePixelsLeft) {
    attributes.imagePixelsLeft = 0;
    made->destroy();
    return nullptr;
  }
  attributes.imagePixelsLeft -= charge;
  return made;
}

}  // namespace zd
