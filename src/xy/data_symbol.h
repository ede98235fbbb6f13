// DataSymbol: the marker drawn at a data point, and the symbol that rich text
// shows for an "img" tag naming a built-in shape.
//
// A symbol is one of: a built-in shape (a ShapeCode) of a size with fill and
// edge colours and a line width, a custom polygon, an image file, or a
// drawing surface the caller lends. A chart draws the same symbol at many
// points, so the symbol is painted once into a small image of its own size
// (createImage, then renderImage once the data colours are known) and that
// image is copied at each point; draw paints directly where the copy would
// not look the same (another size, colours that depend on where they are
// drawn).
//
// The symbol owns its polygon and one reference to its own image; a surface
// lent by setImage stays the caller's and must outlive the symbol's use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text/markup_symbol.h"

namespace zd {

class DrawArea;

// The largest side of a symbol's own image. Sizes come from users' data and
// markup; a larger symbol is still drawn directly at its full size.
inline constexpr int32_t kMaxSymbolImageSize = 4096;

class DataSymbol : public MarkupSymbol {
 public:
  DataSymbol() = default;
  ~DataSymbol() override;

  // Frees the polygon, releases the symbol's own image, forgets the lent
  // surface and the file name; the shape becomes 0. Every setter starts here.
  void clear();

  // Colours are 32-bit colour values; -1 means the data colour, resolved by
  // renderImage. Sizes may be XYSizeCodes where the name says "Sized".
  void setImageFile(const char* fileName);  // null: no file
  // The surface is not counted: the caller keeps it alive.
  void setImage(DrawArea* image);
  void setShape(int32_t shape, int32_t width, int32_t height, int32_t fillColor,
                int32_t edgeColor, int32_t lineWidth) override;
  void setSizedShape(int32_t shape, int32_t size, int32_t fillColor, int32_t edgeColor,
                     int32_t lineWidth);
  // count integers of (x, y) pairs on the box -500..500 across, 0..1000 up,
  // copied; a negative count or null points is an empty polygon.
  void setPolygon(int32_t count, const int32_t* points, int32_t width, int32_t height,
                  int32_t fillColor, int32_t edgeColor) override;
  void setSizedPolygon(int32_t count, const int32_t* points, int32_t size, int32_t fillColor,
                       int32_t edgeColor);

  // Makes the symbol's own image on surface (a sub-area of the symbol's size,
  // or the loaded image file), replacing an earlier one. The circle, the
  // plain cross and the spheres get odd sizes here, so that they have a
  // centre pixel.
  void createImage(DrawArea* surface) override;
  // Resolves fill and edge colours of -1 from the data colours (kept from
  // then on) and paints the shape into the symbol's own image.
  void renderImage(DrawArea* surface, int32_t dataColor, int32_t dataEdgeColor) override;
  // The lent surface when there is one, else the symbol's own image; may be
  // null. Owned by the caller or the symbol, never by the one asking.
  [[nodiscard]] DrawArea* getImage() override;

  // Draws the symbol centred at (x, y) in a w x h box; nothing when either
  // side is not positive.
  void draw(DrawArea* target, int32_t x, int32_t y, int32_t w, int32_t h);
  // Paints the shape into the w x h rectangle with top-left corner (x, y).
  // The sphere shapes leave palette entry 7 of the target set to their
  // lighting colour; draw and renderImage restore it.
  void paintShape(DrawArea* target, int32_t x, int32_t y, int32_t w, int32_t h);

  // The settings createImage and renderImage resolve in place, for a chart
  // layout that has to give them back when it fails.
  struct Resolved {
    int32_t width = 0;
    int32_t height = 0;
    int32_t fillColor = 0;
    int32_t edgeColor = 0;
  };
  [[nodiscard]] Resolved resolved() const { return {width_, height_, fillColor_, edgeColor_}; }
  void restoreResolved(const Resolved& r) noexcept {
    width_ = r.width;
    height_ = r.height;
    fillColor_ = r.fillColor;
    edgeColor_ = r.edgeColor;
  }

  // What legends, image maps and layers read.
  [[nodiscard]] int32_t shape() const { return shape_; }
  [[nodiscard]] int32_t width() const { return width_; }
  [[nodiscard]] int32_t height() const { return height_; }
  [[nodiscard]] int32_t fillColor() const { return fillColor_; }
  [[nodiscard]] int32_t edgeColor() const { return edgeColor_; }
  [[nodiscard]] int32_t lineWidth() const { return lineWidth_; }
  [[nodiscard]] int32_t pointCount() const { return static_cast<int32_t>(points_.size()); }
  [[nodiscard]] const int32_t* points() const { return points_.empty() ? nullptr : points_.data(); }
  [[nodiscard]] const std::string& imageFile() const { return imageFile_; }

 private:
  void releaseCachedImage();
  void paintSphere(DrawArea* target, int32_t x, int32_t y, int32_t w, int32_t h);
  void paintPolygon(DrawArea* target, int32_t x, int32_t y, int32_t w, int32_t h);

  DrawArea* image_ = nullptr;        // lent by setImage, not counted
  DrawArea* cachedImage_ = nullptr;  // one reference held
  std::string imageFile_;
  int32_t shape_ = 0;
  std::vector<int32_t> points_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t fillColor_ = 0;
  int32_t edgeColor_ = 0;
  int32_t lineWidth_ = 0;
};

}  // namespace zd
