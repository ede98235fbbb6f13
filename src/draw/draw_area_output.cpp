// DrawArea - output: the raster canvas and its incremental replay, direct
// pixel access, the raster settings, the GIF, PNG, JPEG, WBMP and BMP outputs
// to files and to the output buffer, and the format codes with their MIME
// types.
//
// The canvas is made at the first operation that needs pixels and kept;
// every later use replays only the records added since the last one, so two
// outputs of an unchanged surface replay nothing and only encode again.
#include "draw/draw_area_output.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "core/stream.h"
#include "draw/draw_area_impl.h"
#include "draw/draw_bmp.h"
#include "draw/meta_draw.h"

namespace zd {

// --- the canvas ---------------------------------------------------------------------

DrawBMP* DrawAreaImpl::createCanvas() {
  if (!canvas_) canvas_ = createDrawBMP(recording_, nullptr);
  return canvas_;
}

DrawBMP* DrawAreaImpl::getCanvas() {
  // Two rounds at most: a refused incremental replay rebuilds the canvas
  // from position 0, which is never refused.
  for (;;) {
    DrawBMP* canvas = createCanvas();
    if (!canvas) return nullptr;
    // The settings go to the canvas before every replay, so a value an output
    // changed on the canvas (format 9 sets the palette mode) is replaced.
    canvas->setAntiAlias(shapeAntiAlias_, textAntiAlias_);
    canvas->setInterlace(interlace_);
    canvas->setTransparentColor(transparentColor_);
    canvas->setDitherMethod(ditherMethod_);
    canvas->setPaletteMode(paletteMode_);
    const int32_t start = replayPosition_;
    int32_t end = 0;
    try {
      end = recording_->replayToCanvas(canvas, start);
    } catch (...) {
      // A replay cut short leaves some records' pixels on the canvas and not
      // others: the next output starts from a new canvas.
      canvas->destroy();
      canvas_ = nullptr;
      replayPosition_ = 0;
      throw;
    }
    if (start > 0 && end <= 0) {
      // The replay cannot go on from where it stopped (the raster scale
      // changed, or the canvas is not the one it started): start again.
      canvas->destroy();
      canvas_ = nullptr;
      replayPosition_ = 0;
      continue;
    }
    replayPosition_ = std::max(end, 0);
    return canvas;
  }
}

ValueArray<uint32_t> DrawAreaImpl::getPixelBuffer() {
  DrawBMP* canvas = getCanvas();
  return canvas ? canvas->getPixels() : ValueArray<uint32_t>();
}

void DrawAreaImpl::pixel(int32_t x, int32_t y, int32_t color) {
  DrawBMP* canvas = getCanvas();
  if (canvas) canvas->pixel(x, y, argb(static_cast<uint32_t>(color)));
}

void DrawAreaImpl::fill2(int32_t x, int32_t y, int32_t color, int32_t borderColor) {
  DrawBMP* canvas = getCanvas();
  if (canvas) {
    canvas->fill2(x, y, argb(static_cast<uint32_t>(color)),
                  argb(static_cast<uint32_t>(borderColor)));
  }
}

void DrawAreaImpl::fill(int32_t x, int32_t y, int32_t color) {
  DrawBMP* canvas = getCanvas();
  if (canvas) canvas->fill(x, y, argb(static_cast<uint32_t>(color)));
}

int32_t DrawAreaImpl::getPixel(int32_t x, int32_t y) {
  DrawBMP* canvas = getCanvas();
  return static_cast<int32_t>(canvas ? canvas->getPixel(x, y) : 0xFFFFFFFFu);
}

int32_t DrawAreaImpl::reduceColors(int32_t colorCount, bool greyscale) {
  DrawBMP* canvas = getCanvas();
  return canvas ? canvas->reduceColors(colorCount, greyscale) : 0;
}

// --- raster settings --------------------------------------------------------------------

void DrawAreaImpl::setPaletteMode(int32_t mode) { paletteMode_ = mode; }

void DrawAreaImpl::setDitherMethod(int32_t method) { ditherMethod_ = method; }

void DrawAreaImpl::setTransparentColor(int32_t color) {
  const auto c = static_cast<uint32_t>(color);
  // 0xFFFFFFFE and 0xFFFFFFFF are instructions to the encoders, not colours.
  transparentColor_ = (c == 0xFFFFFFFEu || c == 0xFFFFFFFFu) ? c : argb(c);
}

void DrawAreaImpl::setAntiAliasText(int32_t mode) { textAntiAlias_ = mode; }

void DrawAreaImpl::setAntiAlias(bool shapes, int32_t textMode) {
  shapeAntiAlias_ = shapes;
  textAntiAlias_ = textMode;
}

void DrawAreaImpl::setInterlace(bool interlace) { interlace_ = interlace; }

// --- raster outputs ------------------------------------------------------------------------

namespace {

bool writeGIF(DrawBMP& canvas, qor::ostream& out, int32_t) { return canvas.outGIF(out); }
bool writePNG(DrawBMP& canvas, qor::ostream& out, int32_t) { return canvas.outPNG(out); }
bool writeJPG(DrawBMP& canvas, qor::ostream& out, int32_t quality) {
  return canvas.outJPG(out, quality);
}
bool writeWMP(DrawBMP& canvas, qor::ostream& out, int32_t) { return canvas.outWMP(out); }
bool writeBMP(DrawBMP& canvas, qor::ostream& out, int32_t) { return canvas.outBMP(out); }
bool writeUncompressed(DrawBMP& canvas, qor::ostream& out, int32_t) {
  return canvas.outUncompressed(out);
}

}  // namespace

bool DrawAreaImpl::writeCanvasFile(const char* fileName, CanvasWriter writer, int32_t quality) {
  // A size refused for the pixel cap left a canvas that is not the drawing
  // asked for: fail before the file is created or truncated.
  if (isSizeRefused()) return false;
  // The canvas is made only once the file is open.
  return qor::writeFile(fileName, [&](qor::ostream& out) {
    DrawBMP* canvas = getCanvas();
    return canvas && writer(*canvas, out, quality);
  });
}

ByteBlock DrawAreaImpl::writeCanvasMemory(CanvasWriter writer, int32_t quality) {
  // Rewinding keeps the storage: the previous result's bytes are overwritten.
  outputBuffer_.rewind();
  if (isSizeRefused()) return ByteBlock();
  DrawBMP* canvas = getCanvas();
  if (!canvas || !writer(*canvas, outputBuffer_, quality)) return ByteBlock();
  // A buffer that could not grow lost bytes even when the encoder did not
  // notice; bytes() is then empty.
  const ByteBlock bytes = outputBuffer_.bytes();
  return bytes.len > 0 ? bytes : ByteBlock();
}

namespace {

bool handOut(const ByteBlock& bytes, const char** data, int32_t* length) {
  if (data) *data = bytes.data;
  if (length) *length = bytes.len;
  return bytes.len > 0;
}

}  // namespace

bool DrawAreaImpl::out(const char* fileName) {
  switch (imageTypeOfFileName(fileName)) {
    case kFormatGIF:
      return outGIF(fileName);
    case kFormatJPG:
      return outJPG(fileName, kDefaultJpegQuality);
    case kFormatWMP:
      return outWMP(fileName);
    case kFormatBMP:
      return outBMP(fileName);
    case kFormatKVG:
      return outKVG(fileName);
    case kFormatSVG:
      return outSVG(fileName, nullptr);
    case kFormatSVGZ:
      return outSVG(fileName, "compress");
    case kFormatPDF:
      return outPDF(fileName);
    default:
      return outPNG(fileName);
  }
}

bool DrawAreaImpl::outGIF(const char* fileName) { return writeCanvasFile(fileName, writeGIF); }

bool DrawAreaImpl::outPNG(const char* fileName) { return writeCanvasFile(fileName, writePNG); }

bool DrawAreaImpl::outJPG(const char* fileName, int32_t quality) {
  return writeCanvasFile(fileName, writeJPG, quality);
}

bool DrawAreaImpl::outWMP(const char* fileName) { return writeCanvasFile(fileName, writeWMP); }

bool DrawAreaImpl::outBMP(const char* fileName) { return writeCanvasFile(fileName, writeBMP); }

bool DrawAreaImpl::outGIF2(const char** data, int32_t* length) {
  return handOut(outGIF3(), data, length);
}

bool DrawAreaImpl::outPNG2(const char** data, int32_t* length) {
  return handOut(outPNG3(), data, length);
}

bool DrawAreaImpl::outJPG2(const char** data, int32_t* length, int32_t quality) {
  return handOut(outJPG3(quality), data, length);
}

bool DrawAreaImpl::outWMP2(const char** data, int32_t* length) {
  return handOut(outWMP3(), data, length);
}

bool DrawAreaImpl::outBMP2(const char** data, int32_t* length) {
  return handOut(outBMP3(), data, length);
}

ByteBlock DrawAreaImpl::outGIF3() { return writeCanvasMemory(writeGIF); }

ByteBlock DrawAreaImpl::outPNG3() { return writeCanvasMemory(writePNG); }

ByteBlock DrawAreaImpl::outJPG3(int32_t quality) { return writeCanvasMemory(writeJPG, quality); }

ByteBlock DrawAreaImpl::outWMP3() { return writeCanvasMemory(writeWMP); }

ByteBlock DrawAreaImpl::outBMP3() { return writeCanvasMemory(writeBMP); }

ByteBlock DrawAreaImpl::outPNGAlpha() { return writeCanvasMemory(writeUncompressed); }

// --- format codes ---------------------------------------------------------------------------

const char* mimeTypeOf(int32_t code) {
  static const char* const kTypes[] = {"image/png",     "image/gif", "image/jpeg",
                                       "image/unknown", "image/bmp", "image/svg+xml",
                                       "image/svg+xml", "application/pdf"};
  // Compared as unsigned, so negative codes fall outside the table too.
  const auto index = static_cast<uint32_t>(code);
  return index < std::size(kTypes) ? kTypes[index] : "image/unknown";
}

namespace {

// ASCII case folding: file endings are compared the same in every locale.
bool endsWithIgnoringCase(const char* name, size_t nameLength, const char* ending) {
  const size_t n = std::strlen(ending);
  if (nameLength < n) return false;
  const char* tail = name + (nameLength - n);
  for (size_t i = 0; i < n; ++i) {
    char c = tail[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != ending[i]) return false;
  }
  return true;
}

}  // namespace

int32_t imageTypeOfFileName(const char* fileName) {
  if (!fileName) return kFormatPNG;
  struct Ending {
    const char* text;
    int32_t code;
  };
  // Tested in this order; the first that matches decides.
  static constexpr Ending kEndings[] = {
      {".gif", kFormatGIF},  {".jpg", kFormatJPG},   {".jpeg", kFormatJPG}, {".png", kFormatPNG},
      {".wbmp", kFormatWMP}, {".wmp", kFormatWMP},   {".bmp", kFormatBMP},  {".svg", kFormatSVG},
      {".svgz", kFormatSVGZ}, {".kvg", kFormatKVG}, {".pdf", kFormatPDF},
  };
  const size_t length = std::strlen(fileName);
  for (const Ending& e : kEndings)
    if (endsWithIgnoringCase(fileName, length, e.text)) return e.code;
  return kFormatPNG;
}

ByteBlock outputToMemory(DrawArea& area, int32_t code) {
  switch (code) {
    case kFormatGIF:
      return area.outGIF3();
    case kFormatJPG:
      return area.outJPG3(kDefaultJpegQuality);
    case kFormatWMP:
      return area.outWMP3();
    case kFormatBMP:
      return area.outBMP3();
    case kFormatKVG:
      return area.outKVG2();
    case kFormatUncompressed:
      return area.outPNGAlpha();
    case kFormatSVG:
      return area.outSVG2(nullptr);
    case kFormatSVGZ:
      return area.outSVG2("compress");
    case kFormatPDF:
      return area.outPDF2();
    default:
      return area.outPNG3();
  }
}

}  // namespace zd
