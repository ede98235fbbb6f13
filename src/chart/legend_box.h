// The legend box and the two interfaces its entries are made of.
//
// A chart type hands each of its series to the legend, in its
// addLegendEntries hook, with a sort key, a LegendText that makes the entry's
// text from the legend's template, a colour, a line width and an optional
// icon; callers add their own keys with addKey and addKey2. The legend owns
// every text and icon it is given.
#pragma once

#include <cstdint>
#include <memory>

#include "chart/text_box.h"

namespace zd {

class TTFText;

// The text of one legend entry, made from the legend's template.
class LegendText {
 public:
  virtual ~LegendText() = default;
  virtual void destroy() { delete this; }
  // The template expanded against the entry's own fields in the escape mode
  // of FieldTemplate; kept by the object until its next call.
  virtual const char* getText(const char* templ, uint32_t mode) = 0;
};

// The icon of a legend entry.
class Shape {
 public:
  virtual ~Shape() = default;
  virtual int32_t getWidth() = 0;
  virtual int32_t getHeight() = 0;
  // Draws the icon with its top-left corner at (x, y).
  virtual void paint(DrawArea* d, int32_t x, int32_t y) = 0;
};

class LegendBox : public virtual TextBox {
 public:
  // Sort key of an entry kept out of the legend.
  static constexpr int32_t kHiddenKey = 0x7FFFFFFF;
  // Line width of a text-only entry (no key).
  static constexpr int32_t kNoKey = -999;

  // 0 flow layout; n > 0 a grid of n columns; -2 as many columns as fit.
  virtual void setCols(int32_t columns) = 0;
  virtual void setReverse(bool reverse) = 0;
  // addKey2 with the position (number of entries + 1).
  virtual void addKey(const char* text, int32_t color, int32_t lineWidth, DrawArea* icon) = 0;
  // Wraps a non-null surface (not owned; it must outlive the legend) in an
  // icon and calls insertEntry.
  virtual void addEntry(int32_t sortKey, LegendText* text, int32_t color, int32_t lineWidth,
                        DrawArea* icon) = 0;
  virtual void addKey2(int32_t pos, const char* text, int32_t color, int32_t lineWidth,
                       DrawArea* icon) = 0;
  // -1 for any of them: the default.
  virtual void setKeySize(int32_t width, int32_t height, int32_t gap) = 0;
  virtual void setKeySpacing(int32_t keySpacing, int32_t lineSpacing) = 0;
  virtual void setKeyBorder(int32_t edgeColor, int32_t raisedEffect) = 0;
  // The image-map shape of entry index, or null; held until the next call.
  // (The box's own getImageCoor, the area of the whole legend, stays.)
  using Box::getImageCoor;
  virtual const char* getImageCoor(int32_t index, int32_t offsetX, int32_t offsetY) = 0;
  // One area per entry, or null for a legend that is not placed.
  virtual const char* getHTMLImageMap(const char* url, const char* queryFormat,
                                      const char* extraAttr, int32_t offsetX,
                                      int32_t offsetY) = 0;
  virtual void setLineStyleKey(bool lineStyle) = 0;
  // Stores an entry; the legend takes text and icon. A sort key of
  // kHiddenKey or a null text keeps it out of the listing.
  virtual void insertEntry(int32_t sortKey, LegendText* text, int32_t color, int32_t lineWidth,
                           Shape* icon) = 0;
  virtual int32_t getKeyWidth() = 0;
  virtual int32_t getKeyHeight() = 0;
  virtual void paintEntry(DrawArea* d, int32_t x, int32_t y, int32_t color, int32_t lineWidth,
                          Shape* icon, TTFText* text, int32_t fontColor) = 0;
  // Sorts and lays the entries out once; later calls do nothing.
  virtual void layout(DrawArea* d) = 0;

  // What the chart's layout and painting change in the legend (the entries
  // the chart adds, their order and texts, the settings layout resolves and
  // the box it places), kept while the chart draws so that a drawing that
  // fails part way leaves the legend as it was.
  class Saved {
   public:
    virtual ~Saved() = default;
  };
  [[nodiscard]] virtual std::unique_ptr<Saved> save() = 0;
  // Returns to saved, taken on this legend; allocates nothing.
  virtual void restore(Saved& saved) noexcept = 0;
};

// An empty legend (font size 10, alignment 7); the chart sets its position.
[[nodiscard]] LegendBox* createLegendBox();

}  // namespace zd
