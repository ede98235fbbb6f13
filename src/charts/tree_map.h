// TreeMapChart and TreeMapNode: a tree of values drawn as nested rectangles
// whose areas are in proportion to the values. The caller builds the tree
// from the root down (setData gives a node its children) and styles nodes
// one by one or a whole depth at once through the level prototypes. The
// operations keep a fixed order, which the exported CTreeMapChart_ and
// CTreeMapNode_ functions follow; those marked internal have no exported
// function.
#pragma once

#include <cstdint>

#include "chart/base_chart.h"
#include "core/value_array.h"

namespace zd {

class TextBox;

class TreeMapNode {
 public:
  virtual ~TreeMapNode() = default;
  // Replaces the children: as many as the longest of the three arrays, child
  // i with value i (none past the end: the sum of its own children), label
  // i and fill colour i (-1: the level's). NaN and infinite values count as
  // none.
  virtual void setData(DoubleArray values, StringArray labels, IntArray colors) = 0;
  // Columns of texts or numbers for the children's label fields.
  virtual void addExtraField(StringArray texts) = 0;
  virtual void addExtraField2(DoubleArray numbers) = 0;
  // -1 (and 0x80000001 for the effect): the level prototype's.
  virtual void setColors(int32_t fillColor, int32_t edgeColor, int32_t raisedEffect) = 0;
  // A new label for this node (the template, font, size, colour and keypad
  // alignment in its rectangle); owned by the node.
  virtual TextBox* setLabelFormat(const char* format, const char* font, int32_t fontSize,
                                  int32_t fontColor, int32_t alignment) = 0;
  // Method 1 squarify, 2 strips, 3 halving by value, 4 halving by count, 5
  // slices, 6 none; the keypad corner the layout starts from; swap x and y
  // above 0. 0 or less inherits.
  virtual void setLayoutMethod(int32_t method, int32_t startCorner, int32_t swapXY) = 0;
  // Lays the children out as if the rectangle's width were ratio times its
  // height; a negative ratio inherits.
  virtual void setLayoutAspectRatio(double ratio) = 0;
  // ... as if the rectangle were multiplier times wider than it is.
  virtual void setLayoutAspectMultiplier(double multiplier) = 0;
  // -1 descending, 0 as given, 1 ascending; -2 or less inherits.
  virtual void setSorting(int32_t sorting) = 0;
  // Null outside the children.
  virtual TreeMapNode* getNode(int32_t index) = 0;
  virtual int32_t getNodeCount() = 0;
  // The magnitude of the node's own value, else the sum of its children's.
  virtual double getValue() = 0;
  virtual const char* getLabel() = 0;
  // The rectangle in pixels once laid out.
  virtual int32_t getLeftX() = 0;
  virtual int32_t getTopY() = 0;
  virtual int32_t getWidth() = 0;
  virtual int32_t getHeight() = 0;
  virtual int32_t getRightX() = 0;
  virtual int32_t getBottomY() = 0;
  // Places the node itself (for a parent whose method is 6).
  virtual void setPos(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
  // internal: the rectangle the layouts give the node.
  virtual void setRect(double x1, double y1, double x2, double y2) = 0;
};

class TreeMapChart : public virtual BaseChart {
 public:
  // The root's rectangle.
  virtual void setPlotArea(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
  virtual TreeMapNode* getRootNode() = 0;
  // The node whose settings every node of that depth (held to 0 ... 19)
  // inherits.
  virtual TreeMapNode* getLevelPrototype(int32_t depth) = 0;
  // The depth whose nodes get the image-map areas (-1: the leaves).
  virtual void setMapLevel(int32_t depth) = 0;
};

[[nodiscard]] TreeMapChart* createTreeMapChart(int32_t width, int32_t height, int32_t bgColor,
                                               int32_t edgeColor, int32_t raisedEffect);

}  // namespace zd
