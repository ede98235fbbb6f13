/*
 * Turns a canvas of packed pixels into an uncompressed bitmap on a stream. encodeBmpImage settles
 * the form first, then the sizes, and writes only after both, so a refused image leaves the stream
 * untouched. Output goes out as header, then channel masks or colour table, then rows from the
 * bottom up, which is the layout the stored pixel offset promises. outBMP feeds it the canvas
 * pixels, settings and optional alpha number. The chosen form drives header size, table and row
 * packing alike, so these must change together.
 */
#include "raster/bmp_writer.h"

#include <cstring>
#include <limits>
#include <memory>

#include "core/stream.h"
#include "draw/meta_draw.h"
#include "raster/draw_bmp_impl.h"

namespace zd {

namespace {

enum class BmpForm { kIndexed8, kRgb24, kArgb32 };

// Low byte first by shifting, so the result does not depend on the host's byte order and p needs
// no alignment; header fields start at offsets such as 2 and 10.
void putLe32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

void putLe16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

// Colour scaled by alpha: a' = a + 1 above 127 so that full alpha keeps the
// colour and the products stay in a shift by 8.
uint8_t premultiply(uint32_t c, uint32_t a) {
  // For c = 255, a = 128 gives 255 * 129 >> 8 = 128, and a = 255 gives 255 * 256 >> 8 = 255.
  const uint32_t scale = a > 127 ? a + 1 : a;
  return static_cast<uint8_t>((c * scale) >> 8);
}

}  // namespace

bool encodeBmpImage(qor::ostream& out, PixelView image, const RasterOutputSettings& settings,
                    std::optional<double> alphaOption) {
  if (!image.pixels || image.width < 1 || image.height < 1) return false;
  const uint32_t t = settings.transparentColor;
  const int32_t mode = settings.paletteMode;
  const bool mode128 = mode == 128 || mode == 129;

  // The form, from the option when given, else from the settings.
  bool alpha32 = false;
  bool premultiplied = true;
  bool try8 = false;
  if (!alphaOption) {
    alpha32 = t == kAlphaChannel || (t == kAlphaWhenBgTransparent && settings.bgTransparent) ||
              (mode128 && (t == kAlphaChannel || settings.bgTransparent));
    try8 = !alpha32 && mode != 2 && !mode128;
  } else {
    // Exactly 2 (straight) and 4 (premultiplied) force the alpha form whatever the settings say.
    // Other positive values need a transparent background: 1 then gives straight alpha, 3
    // premultiplied. Everything else falls through to the opaque forms.
    const double v = *alphaOption;
    if (v == 2) {
      alpha32 = true;
      premultiplied = false;
    } else if (v == 4) {
      alpha32 = true;
    } else if (v > 0 && settings.bgTransparent) {
      alpha32 = true;
      premultiplied = v >= 3;
    } else {
      try8 = mode != 2;
    }
  }

  BmpForm form = alpha32 ? BmpForm::kArgb32 : BmpForm::kRgb24;
  uint32_t palette[256];
  int32_t colors = 0;
  std::unique_ptr<uint8_t[]> indices;
  if (try8) {
    indices.reset(new uint8_t[image.count()]);
    int32_t transparentIndex = -1;
    // Only a positive count switches to the indexed form; otherwise the 24-bit form chosen above
    // stays and the indices go unused.
    colors = makeIndexedImage(image, settings, palette, indices.get(), transparentIndex, mode == 1);
    if (colors > 0) form = BmpForm::kIndexed8;
  }

  const uint64_t width = static_cast<uint64_t>(image.width);
  const uint64_t height = static_cast<uint64_t>(image.height);
  const uint32_t bits = form == BmpForm::kIndexed8 ? 8 : form == BmpForm::kRgb24 ? 24 : 32;
  // Rows are padded to a multiple of four bytes: 5 pixels at 24 bits take 15 bytes, stored as 16.
  const uint64_t rowBytes = (width * bits / 8 + 3) & ~uint64_t{3};
  const uint64_t extra = form == BmpForm::kIndexed8 ? 4 * static_cast<uint64_t>(colors)
                         : form == BmpForm::kArgb32 ? 16
                                                    : 0;
  // This cannot wrap: even with both sides at the 32-bit signed maximum and 4 bytes per pixel, the
  // product and the header stay below 2^64, so the limit check sees the true size.
  const uint64_t imageSize = height * rowBytes;
  const uint64_t fileSize = 54 + extra + imageSize;
  // The row limit is separate because each row goes out in one write whose length is a signed
  // 32-bit number.
  if (fileSize > std::numeric_limits<uint32_t>::max() ||
      rowBytes > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
    return false;
  if (fileSize <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
    (void)out.reserve(static_cast<int32_t>(fileSize));

  // Fields not set below stay 0, among them the compression field at offset 30, which readBmpImage
  // requires to be 0.
  uint8_t header[70] = {};
  header[0] = 'B';
  header[1] = 'M';
  putLe32(header + 2, static_cast<uint32_t>(fileSize));
  putLe32(header + 10, static_cast<uint32_t>(54 + extra));
  // The 56 is the 40-byte info header plus the 16 bytes of masks; with the 14-byte file header
  // that makes the 70 bytes written.
  putLe32(header + 14, form == BmpForm::kArgb32 ? 56 : 40);
  putLe32(header + 18, static_cast<uint32_t>(image.width));
  putLe32(header + 22, static_cast<uint32_t>(image.height));
  putLe16(header + 26, 1);
  putLe16(header + 28, bits);
  putLe32(header + 34, static_cast<uint32_t>(imageSize));
  if (form == BmpForm::kIndexed8) {
    putLe32(header + 46, static_cast<uint32_t>(colors));
    putLe32(header + 50, static_cast<uint32_t>(colors));
  }
  size_t headerBytes = 54;
  if (form == BmpForm::kArgb32) {
    putLe32(header + 54, 0x00FF0000);
    putLe32(header + 58, 0x0000FF00);
    putLe32(header + 62, 0x000000FF);
    putLe32(header + 66, 0xFF000000);
    headerBytes = 70;
  }
  out.write(header, static_cast<int32_t>(headerBytes));

  if (form == BmpForm::kIndexed8) {
    // Blue, green, red, and the entry's top byte: 0, except a quantized
    // palette's transparent entry, which keeps the setting's.
    uint8_t table[4 * 256];
    for (int32_t i = 0; i < colors; ++i) {
      const uint32_t c = palette[i];
      table[4 * i] = static_cast<uint8_t>(c);
      table[4 * i + 1] = static_cast<uint8_t>(c >> 8);
      table[4 * i + 2] = static_cast<uint8_t>(c >> 16);
      table[4 * i + 3] = static_cast<uint8_t>(c >> 24);
    }
    out.write(table, 4 * colors);
  }

  // One zeroed row buffer; the padding bytes stay 0.
  const size_t w = static_cast<size_t>(image.width);
  std::unique_ptr<uint8_t[]> row(new uint8_t[rowBytes]());
  for (int32_t y = image.height - 1; y >= 0; --y) {
    const size_t start = static_cast<size_t>(y) * w;
    uint8_t* dst = row.get();
    switch (form) {
      case BmpForm::kIndexed8:
        std::memcpy(dst, indices.get() + start, w);
        break;
      case BmpForm::kRgb24:
        for (size_t x = 0; x < w; ++x) {
          const uint32_t p = image.pixels[start + x];
          dst[0] = static_cast<uint8_t>(p);
          dst[1] = static_cast<uint8_t>(p >> 8);
          dst[2] = static_cast<uint8_t>(p >> 16);
          dst += 3;
        }
        break;
      case BmpForm::kArgb32:
        for (size_t x = 0; x < w; ++x) {
          const uint32_t p = image.pixels[start + x];
          // Pixels carry transparency in the top byte (0 is opaque) while the file wants alpha,
          // hence the inversion: 0x40 becomes 191.
          const uint32_t transparency = p >> 24;
          const uint32_t a = 255 - transparency;
          uint32_t b = p & 0xFF, g = (p >> 8) & 0xFF, r = (p >> 16) & 0xFF;
          if (premultiplied && transparency != 0) {
            b = premultiply(b, a);
            g = premultiply(g, a);
            r = premultiply(r, a);
          }
          dst[0] = static_cast<uint8_t>(b);
          dst[1] = static_cast<uint8_t>(g);
          dst[2] = static_cast<uint8_t>(r);
          dst[3] = static_cast<uint8_t>(a);
          dst += 4;
        }
        break;
    }
    out.write(row.get(), static_cast<int32_t>(rowBytes));
  }
  // Failures of the writes above are not checked one by one; they surface here.
  return !out.failed();
}

// The canvas operation

bool DrawBMPImpl::outBMP(qor::ostream& out) {
  // The "alpha" option given without a value counts as 1.
  std::optional<double> alpha;
  if (options && options->getOutputOption("alpha"))
    alpha = options->getOutputOptionNumber("alpha", 1.0);
  const PixelView view{committedPixels(), width, height};
  return encodeBmpImage(out, view, outputSettingsOf(*this), alpha);
}

}  // namespace zd
