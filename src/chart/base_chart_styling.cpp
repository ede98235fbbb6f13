// BaseChartImpl - styling: background and frame, drop shadow, wallpaper, the
// palette, and the number and date formats. These only store values; the
// surface preparation and the renderer draw them.
#include <cstdint>

#include "chart/base_chart_impl.h"
#include "draw/draw_area.h"

namespace zd {

namespace {

constexpr int32_t kPaletteBackground = static_cast<int32_t>(0xFFFF0000u);
constexpr int32_t kEndOfColors = static_cast<int32_t>(0xFFFFFFFFu);
// A colour list is searched this far for its end marker; a list without one
// there is taken as not ended and stores nothing.
constexpr int32_t kColorListSearch = 65535;

}  // namespace

// --- background and frame -----------------------------------------------------

void BaseChartImpl::setBackground(int32_t color, int32_t edgeColor, int32_t raisedEffect) {
  if (color != kPaletteBackground) setColor(kPaletteBackground, color);
  edgeColor_ = edgeColor;
  raisedEffect_ = raisedEffect;
  if (surfacePrepared_) prepareSurface();
}

void BaseChartImpl::setBorder(int32_t color) { edgeColor_ = color; }

void BaseChartImpl::setRoundedFrame(int32_t outsideColor, int32_t r1, int32_t r2, int32_t r3,
                                    int32_t r4) {
  outsideColor_ = outsideColor;
  radii_[0] = r1;
  radii_[1] = r2 == -1 ? r1 : r2;
  radii_[2] = r3 == -1 ? r1 : r3;
  radii_[3] = r4 == -1 ? r1 : r4;
}

void BaseChartImpl::setThickFrame(int32_t width, int32_t frameColor, int32_t edgeColor,
                                  int32_t innerEdgeColor) {
  frameWidth_ = width < 0 ? 0 : width;
  if (edgeColor != -1) edgeColor_ = edgeColor;
  frameColor_ = frameColor == -1 ? edgeColor_ : frameColor;
  // The inner edge follows the frame colour as given, -1 included.
  innerEdgeColor_ = innerEdgeColor == -1 ? frameColor : innerEdgeColor;
}

void BaseChartImpl::setDropShadow(int32_t color, int32_t offsetX, int32_t offsetY, int32_t blur) {
  shadowColor_ = color;
  shadowOffsetX_ = offsetX;
  shadowOffsetY_ = offsetY == 0x7FFFFFFF ? offsetX : offsetY;
  shadowBlur_ = blur;
}

void BaseChartImpl::setWallpaper(const char* fileName) {
  bgImage_ = fileName ? fileName : "";
  bgImageAlignment_ = -1;
}

void BaseChartImpl::setBgImage(const char* fileName, int32_t alignment) {
  bgImage_ = fileName ? fileName : "";
  bgImageAlignment_ = alignment;
}

// --- palette ------------------------------------------------------------------

void BaseChartImpl::setColor(int32_t paletteEntry, int32_t color) {
  drawArea_->setColorTableAt(1, &color, paletteEntry & 0xFFFF);
}

void BaseChartImpl::setColorList(int32_t first, const int32_t* colors) {
  if (!colors) return;
  for (int32_t n = 0; n < kColorListSearch; ++n) {
    if (colors[n] == kEndOfColors) {
      if (n > 0) drawArea_->setColorTableAt(n, colors, first);
      return;
    }
  }
}

void BaseChartImpl::setColors(int32_t first, IntArray colors) {
  drawArea_->setColorTableAt(colors.len, colors.data, first);
}

void BaseChartImpl::setPalette(const int32_t* colors) { setColorList(0, colors); }

void BaseChartImpl::setPaletteArray(IntArray colors) { setColors(0, colors); }

int32_t BaseChartImpl::nextDataColor() {
  const int32_t color = nextDataColor_;
  // Unsigned: the code runs on through the palette references and wraps
  // rather than overflowing.
  nextDataColor_ = static_cast<int32_t>(static_cast<uint32_t>(color) + 1u);
  return color;
}

// --- number and date formats --------------------------------------------------

void BaseChartImpl::setNumberFormat(char thousandSeparator, char decimalPoint, char negativeSign) {
  formatter_.setNumberFormat(thousandSeparator, decimalPoint, negativeSign);
}

void BaseChartImpl::setMonthNames(StringArray names) {
  formatter_.setMonthNames(names.data, names.len);
}

void BaseChartImpl::setWeekDayNames(StringArray names) {
  formatter_.setWeekDayNames(names.data, names.len);
}

void BaseChartImpl::setAMPM(const char* am, const char* pm) { formatter_.setAMPM(am, pm); }

}  // namespace zd
