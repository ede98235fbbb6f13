// BaseChartImpl - construction, surface preparation, draw objects, legend,
// geometry questions and the operations handed straight to the DrawArea.
#include "chart/base_chart_impl.h"

#include <algorithm>

#include "chart/gfml_table.h"
#include "chart/json_writer.h"
#include "chart/legend_box.h"
#include "chart/line.h"
#include "chart/multi_chart.h"
#include "chart/text_box_impl2.h"
#include "chart/title_text_box.h"
#include "core/int_clamp.h"
#include "draw/draw_area.h"

namespace zd {

namespace {

// Turns an unsigned 32-bit pattern into the int32_t that colours are stored in. Patterns from
// 0x80000000 up become negative, so 0xFFFF0008 is held as -65528; compare colours for equality,
// not by size.
constexpr int32_t colorValue(uint32_t c) { return static_cast<int32_t>(c); }

// 0xFFFF0000 plus an entry number refers to a palette entry instead of giving a colour, so this is
// entry 0 and 0xFFFF0008 is entry 8.
constexpr int32_t kPaletteBackground = colorValue(0xFFFF0000u);
constexpr int32_t kNoColor = colorValue(0xFF000000u);

}  // namespace

// Background, line and text colours, five greys for the chart types' own
// parts (entry 7 is also the legend's scratch colour), then the 32 colours
// that data series take in turn from entry 8 on.
const int32_t BaseChartImpl::kDefaultPalette[41] = {0xFFFFFF,
                                                    0x000000,
                                                    0x000000,
                                                    0x808080,
                                                    0x808080,
                                                    0x808080,
                                                    0x808080,
                                                    0x808080,
                                                    0xFF3333,
                                                    0x33FF33,
                                                    0x6666FF,
                                                    0xFFFF00,
                                                    0xFF66FF,
                                                    0x99FFFF,
                                                    0xFFCC33,
                                                    0xCCCCCC,
                                                    0xCC9999,
                                                    0x339966,
                                                    0x999900,
                                                    0xCC3300,
                                                    0x669999,
                                                    0x993333,
                                                    0x006600,
                                                    0x990099,
                                                    0xFF9966,
                                                    0x99FF99,
                                                    0x9999FF,
                                                    0xCC6600,
                                                    0x33CC33,
                                                    0xCC99FF,
                                                    0xFF6666,
                                                    0x99CC66,
                                                    0x009999,
                                                    0xCC3333,
                                                    0x9933FF,
                                                    0xFF0000,
                                                    0x0000FF,
                                                    0x00FF00,
                                                    0xFFCC99,
                                                    0x999999,
                                                    colorValue(0xFFFFFFFFu)};

// Takes the surface reference first, because setPalette needs a place to work on. A virtual call
// made here runs this class's version, even when a derived chart type overrides it.
BaseChartImpl::BaseChartImpl() : drawArea_(createDrawArea()) {
  try {
    setPalette(kDefaultPalette);
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the reference has to
    // be given back by hand.
    drawArea_->release();
    throw;
  }
  // Series colours start after the eight fixed entries 0 to 7.
  nextDataColor_ = colorValue(0xFFFF0008u);
}

BaseChartImpl::~BaseChartImpl() {
  // Draw objects may hold laid-out texts that point at the surface, so they
  // go before the surface's reference is given back.
  for (DrawObj* obj : drawObjs_) destroyDrawObj(obj);
  drawObjs_.clear();
  // The legend exists only if getLegend was called at some point, directly or through addLegend.
  // The parent chart is not owned and stays untouched.
  if (legend_) legend_->destroy();
  legend_ = nullptr;
  if (drawArea_) drawArea_->release();
  drawArea_ = nullptr;
}

// --- size and surface ---------------------------------------------------------

void BaseChartImpl::setSize(int32_t width, int32_t height) {
  width_ = width;
  height_ = height;
  // Before the first preparation the numbers are only stored, and the surface takes them when it
  // is prepared. Afterwards the surface has to be sized and given its background again at once, or
  // it would keep the old size.
  if (surfacePrepared_) prepareSurface();
}

namespace {

// Size plus the extent of a drop shadow on both sides of one axis. A
// negative blur counts as none, as it does where the surface grows for the
// shadow, so that both agree on the outer size.
int32_t withShadow(int32_t size, int32_t offset, int32_t blur) {
  // The sums are done in 64 bits, since offset plus blur can pass the int32 range; only the result
  // is clamped.
  const int64_t o = offset;
  const int64_t b = std::max(blur, 0);
  // The shadow reaches offset + blur past the far side and blur - offset past the near side, each
  // counted only when positive. Size 480 with offset 4 and blur 10 gives 480 + 14 + 6 = 500; with
  // offset -15 it gives 480 + 0 + 25 = 505.
  return clampToInt32(int64_t{size} + std::max<int64_t>(0, o + b) + std::max<int64_t>(0, b - o));
}

}  // namespace

int32_t BaseChartImpl::getOuterWidth() {
  // The colour alone decides whether there is a shadow. Offsets and blur default to 10, so without
  // this test a plain chart of width 480 would report 500.
  if (shadowColor_ == kNoColor) return width_;
  return withShadow(width_, shadowOffsetX_, shadowBlur_);
}

int32_t BaseChartImpl::getOuterHeight() {
  if (shadowColor_ == kNoColor) return height_;
  return withShadow(height_, shadowOffsetY_, shadowBlur_);
}

// A chart without a parent is its own origin; a member chart asks its parent where it was placed.
int32_t BaseChartImpl::getAbsOffsetX() { return parent_ ? parent_->getAbsChartOffsetX(this) : 0; }

int32_t BaseChartImpl::getAbsOffsetY() { return parent_ ? parent_->getAbsChartOffsetY(this) : 0; }

// Sizes the surface, fills it with palette entry 0 and then lays the wallpaper or background image
// over it. It runs on first need and again from setSize after that.
void BaseChartImpl::prepareSurface() {
  // Again after the first time: the background record makes the new palette
  // entry 0 the background of what follows.
  if (surfacePrepared_) drawArea_->setBgColor(kPaletteBackground);
  drawArea_->setSize(width_, height_, kPaletteBackground);

  if (!bgImage_.empty()) {
    const DrawAreaRef image(drawArea_->createSubArea(1, 1));
    if (image) {
      // An image that cannot be loaded is passed over without an error, and the plain background
      // stays.
      if (image->load(bgImage_.c_str())) {
        // Alignments 1 to 9 place the image once at that anchor. Any other value, such as the
        // initial -1, repeats it as wallpaper.
        const int32_t a = bgImageAlignment_;
        if (a >= 1 && a <= 9) {
          // The surface is at least 1 x 1 whatever the chart size says, and
          // width - 1 of a negative size would pass below the int32 range.
          const int32_t w = std::max(width_, 1);
          const int32_t h = std::max(height_, 1);
          drawArea_->merge(image.get(), alignmentOffsetX(w, a), alignmentOffsetY(h, a), a, 0);
        } else {
          drawArea_->tile(image.get(), 0);
        }
      }
    }
  }
  // Set last, so that an exception in a step above does not mark a first preparation as done and
  // the next call tries again.
  surfacePrepared_ = true;
}

// Prepares the surface before handing it out, so that what the caller draws lies above the
// background. getChartDrawArea returns the same surface without this step.
DrawArea* BaseChartImpl::getDrawArea() {
  if (!surfacePrepared_) prepareSurface();
  return drawArea_;
}

// --- titles, texts, lines, tables ---------------------------------------------

TextBox* BaseChartImpl::addTitle2(int32_t alignment, const char* text, const char* font,
                                  double fontSize, int32_t fontColor, int32_t bgColor,
                                  int32_t edgeColor) {
  if (!font || !*font) font = "bold";
  auto* box = new TitleTextBox(drawArea_, alignment);
  // The chart takes ownership before the box is set up, so a setter that throws below leaks
  // nothing.
  addDrawObj(box);

  // Position and extent are worked out from the size at this moment. A later setSize does not work
  // them out again, so set the size before adding titles.
  const int32_t w = width_;
  const int32_t h = height_;
  // Subtracting in 64 bits keeps the lowest int32 value from overflowing; the clamp brings it back
  // into range.
  const int32_t bottom = clampToInt32(int64_t{h} - 1);
  const int32_t right = clampToInt32(int64_t{w} - 1);
  // These starting values describe a title along the top: origin 0, 0, no rotation, full chart
  // width. The switch changes only what other sides need.
  int32_t x = 0, y = 0;
  double angle = 0;
  int32_t textAlignment = alignment;
  bool sized = true;
  int32_t boxW = w, boxH = 0;
  switch (alignment) {
    case 1:
    case 2:
    case 3:
      y = bottom;
      break;
    // A side title is turned by 90 degrees, so it spans the chart's height and the width is left
    // at 0.
    case 4:
      angle = 90;
      textAlignment = 4;
      boxW = 0;
      boxH = h;
      break;
    // The centred title is anchored at the middle, 240, 180 for a 480 x 360 chart, and gets no
    // size because it spans no side.
    case 5:
      x = w / 2;
      y = h / 2;
      textAlignment = 5;
      sized = false;
      break;
    case 6:
      x = right;
      angle = 90;
      textAlignment = 6;
      boxW = 0;
      boxH = h;
      break;
    // Alignments 7 to 9 keep the top values, and so does an unknown number, which is still passed
    // on to the box as it came.
    default:
      break;
  }

  box->setPos(x, y);
  box->setFontAngle(angle, false);
  box->setFontSize(fontSize, 0);
  box->setAlignment(textAlignment);
  box->setFontColor(fontColor);
  box->setText(text);
  box->setFontStyle(font, 0);
  if (sized) box->setSize(boxW, boxH);
  box->setBackground(bgColor, edgeColor, 0);
  // A centred title touches no side, so the thick frame does not widen its
  // margins.
  if (alignment != 5) box->setOwnerChart(this);
  // The box still belongs to the chart: the caller may go on styling it but must not destroy it.
  return box;
}

TextBox* BaseChartImpl::addTitle(const char* text, const char* font, double fontSize,
                                 int32_t fontColor, int32_t bgColor, int32_t edgeColor) {
  return addTitle2(8, text, font, fontSize, fontColor, bgColor, edgeColor);
}

// Unlike addTitle2, this passes the font on as given, without putting "bold" in place of a null or
// empty name.
TextBox* BaseChartImpl::addText(int32_t x, int32_t y, const char* text, const char* font,
                                double fontSize, int32_t fontColor, int32_t alignment, double angle,
                                bool vertical) {
  TextBox* box = createTextBox2(drawArea_);
  addDrawObj(box);
  box->setPos(x, y);
  box->setFontAngle(angle, vertical);
  box->setFontSize(fontSize, 0);
  box->setAlignment(alignment);
  box->setFontColor(fontColor);
  box->setText(text);
  box->setFontStyle(font, 0);
  return box;
}

Line* BaseChartImpl::addLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color,
                             int32_t width) {
  Line* line = createLine();
  addDrawObj(line);
  line->setPos(x1, y1, x2, y2);
  line->setColor(color);
  line->setWidth(width);
  return line;
}

GFMLTable* BaseChartImpl::addTable(int32_t x, int32_t y, int32_t alignment, int32_t columns,
                                   int32_t rows) {
  GFMLTable* table = createGFMLTable(drawArea_, columns, rows);
  table->setPos(x, y, alignment);
  addDrawObj(table);
  return table;
}

// Appends to the list that rendering paints from. Objects present at the first rendering are
// sorted by z-order, equal ones staying in the order added; those added later are painted on top
// by the next output, whatever their z-order. Null is ignored and returned.
DrawObj* BaseChartImpl::addDrawObj(DrawObj* obj) {
  // A null entry would reach the z-order sort and the painters. The chart
  // owns the object from here on, also when there is no room for it.
  if (obj) {
    try {
      drawObjs_.push_back(obj);
    } catch (...) {
      destroyDrawObj(obj);
      throw;
    }
  }
  return obj;
}

// --- legend -------------------------------------------------------------------

LegendBox* BaseChartImpl::getLegend() {
  // Asking for the legend creates it, and rendering paints any legend that exists. Use legendBox()
  // to look without creating one.
  if (!legend_) {
    legend_ = createLegendBox();
    // Marks a legend that was created but not yet given a place; addLegend2 overwrites this.
    legend_->setPos(kUnplaced, kUnplaced);
  }
  return legend_;
}

LegendBox* BaseChartImpl::addLegend(int32_t x, int32_t y, bool vertical, const char* font,
                                    double fontSize) {
  return addLegend2(x, y, vertical ? 1 : 0, font, fontSize);
}

LegendBox* BaseChartImpl::addLegend2(int32_t x, int32_t y, int32_t columns, const char* font,
                                     double fontSize) {
  // -2 is the legend's "as many columns as fit".
  if (!((columns >= 0 && columns <= 1000) || columns == -2)) columns = 1;
  // There is one legend per chart, so a second call moves and restyles the same box and keeps the
  // entries it has.
  LegendBox* legend = getLegend();
  legend->setPos(x, y);
  legend->setCols(columns);
  legend->setFontStyle(font, 0);
  legend->setFontSize(fontSize, 0);
  legend->setBackground(kNoColor, colorValue(0xFFFF0001u), 0);
  return legend;
}

// --- geometry -----------------------------------------------------------------

double BaseChartImpl::getAttribute(int32_t code) {
  // The code combines a group with a keypad-style position: 0x100 asks for a corner radius, 0x200
  // for an edge coordinate.
  switch (code) {
    case 0x100 | 7:
      return radii_[0];
    case 0x100 | 9:
      return radii_[1];
    case 0x100 | 3:
      return radii_[2];
    case 0x100 | 1:
      return radii_[3];
    // Edges are the last pixel, 359 for a height of 360. The conversion to double comes before the
    // subtraction, so it cannot overflow.
    case 0x200 | 2:
      return static_cast<double>(height_) - 1;
    case 0x200 | 6:
      return static_cast<double>(width_) - 1;
    // The left and top edges, 0x200 | 4 and 0x200 | 8, have no case of their own and get their 0
    // here, as does any unknown code.
    default:
      return 0;
  }
}

// --- handed to the DrawArea ---------------------------------------------------

void BaseChartImpl::setTransparentColor(int32_t color) { drawArea_->setTransparentColor(color); }

// This and the calls below go to drawArea_ directly, not through getDrawArea, so none of them
// causes the surface to be prepared. The chart keeps no copy of what they set.
void BaseChartImpl::setAntiAlias(bool shapeAntiAlias, int32_t textAntiAlias) {
  drawArea_->setAntiAlias(shapeAntiAlias, textAntiAlias);
}

void BaseChartImpl::setSearchPath(const char* path) { drawArea_->setSearchPath(path); }

void BaseChartImpl::setResource(const char* name, ByteBlock bytes) {
  drawArea_->setResource(name, bytes);
}

void BaseChartImpl::setResource2(const char* name, DrawArea* image) {
  drawArea_->setResource2(name, image);
}

void BaseChartImpl::setDefaultFonts(const char* normal, const char* bold, const char* italic,
                                    const char* boldItalic) {
  drawArea_->setDefaultFonts(normal, bold, italic, boldItalic);
}

void BaseChartImpl::setFontTable(int32_t index, const char* font) {
  drawArea_->setFontTable(index, font);
}

void BaseChartImpl::setOutputOptions(const char* options) { drawArea_->setOutputOptions(options); }

int32_t BaseChartImpl::getColor(int32_t color) { return drawArea_->getARGBColor(color); }

int32_t BaseChartImpl::halfColor(int32_t color) { return drawArea_->halfColor(color); }

int32_t BaseChartImpl::adjustBrightness(int32_t color, double factor) {
  return drawArea_->adjustBrightness(color, factor);
}

int32_t BaseChartImpl::dashLineColor(int32_t color, int32_t dashPattern) {
  return drawArea_->dashLineColor(color, dashPattern);
}

int32_t BaseChartImpl::patternColor3(const int32_t* colors, int32_t width, int32_t height,
                                     int32_t startX, int32_t startY) {
  return drawArea_->patternColor3(colors, width, height, startX, startY);
}

int32_t BaseChartImpl::patternColor(IntArray colors, int32_t height, int32_t startX,
                                    int32_t startY) {
  return drawArea_->patternColor(colors, height, startX, startY);
}

int32_t BaseChartImpl::patternColor2(const char* fileName, int32_t startX, int32_t startY) {
  return drawArea_->patternColor2(fileName, startX, startY);
}

// Takes the stops as a bare pointer without a count, whereas gradientColor2 passes an array that
// carries its length.
int32_t BaseChartImpl::gradientColor2a(const int32_t* stops, double angle, double scale,
                                       int32_t startX, int32_t startY) {
  return drawArea_->gradientColor2a(stops, angle, scale, startX, startY);
}

int32_t BaseChartImpl::gradientColor2(IntArray stops, double angle, double scale, int32_t startX,
                                      int32_t startY) {
  return drawArea_->gradientColor2(stops, angle, scale, startX, startY);
}

int32_t BaseChartImpl::gradientColor(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t color0,
                                     int32_t color1) {
  return drawArea_->gradientColor(x0, y0, x1, y1, color0, color1);
}

int32_t BaseChartImpl::linearGradientColor(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                           int32_t color0, int32_t color1, bool periodic) {
  return drawArea_->linearGradientColor(x0, y0, x1, y1, color0, color1, periodic);
}

int32_t BaseChartImpl::linearGradientColor2(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                            IntArray stops, bool periodic) {
  // The surface wants periodic before the stops, then the count before the pointer. Bool and
  // integer convert into each other silently, so a swapped pair would still compile.
  return drawArea_->linearGradientColor2(x0, y0, x1, y1, periodic, stops.len, stops.data);
}

int32_t BaseChartImpl::radialGradientColor(int32_t cx, int32_t cy, int32_t rx, int32_t ry,
                                           int32_t color0, int32_t color1, bool periodic) {
  return drawArea_->radialGradientColor(cx, cy, rx, ry, color0, color1, periodic);
}

int32_t BaseChartImpl::radialGradientColor2(int32_t cx, int32_t cy, int32_t rx, int32_t ry,
                                            IntArray stops, bool periodic) {
  // Here too periodic moves ahead of the stops, but the array goes over whole instead of as count
  // and pointer.
  return drawArea_->radialGradientColor2(cx, cy, rx, ry, periodic, stops);
}

}  // namespace zd
