// The data symbol as text draws it: a built-in symbol or custom polygon that
// a GFML "img" tag describes, painted once into a small image of its own.
// The symbols belong to the XY charts, which define the factory; text only
// reaches them through this interface.
#pragma once

#include <cstdint>

namespace zd {

class DrawArea;

class MarkupSymbol {
 public:
  virtual ~MarkupSymbol() = default;  // frees the symbol's own image

  // A built-in shape (a ShapeCode) of width x height pixels; a negative line
  // width counts as 0.
  virtual void setShape(int32_t shape, int32_t width, int32_t height, int32_t fillColor,
                        int32_t edgeColor, int32_t lineWidth) = 0;
  // A custom polygon (count integers, copied) of width x height pixels, line
  // width 1.
  virtual void setPolygon(int32_t count, const int32_t* points, int32_t width, int32_t height,
                          int32_t fillColor, int32_t edgeColor) = 0;
  // Makes the symbol's own image on surface, sized for the shape.
  virtual void createImage(DrawArea* surface) = 0;
  // Resolves unset colours (-1) from the given ones and paints the shape into
  // the symbol's image.
  virtual void renderImage(DrawArea* surface, int32_t dataColor, int32_t dataEdgeColor) = 0;
  // The symbol's image, owned by the symbol; may be null.
  [[nodiscard]] virtual DrawArea* getImage() = 0;

 protected:
  MarkupSymbol() = default;
  MarkupSymbol(const MarkupSymbol&) = delete;
  MarkupSymbol& operator=(const MarkupSymbol&) = delete;
};

// A new empty data symbol owned by the caller (defined with the data
// symbols).
[[nodiscard]] MarkupSymbol* createMarkupSymbol();

}  // namespace zd
