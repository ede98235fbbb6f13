// LegendBoxImpl: the chart's legend. The text-box part holds position,
// alignment, margins, font, background and border, and its text is the
// template from which every entry's text is made; the legend adds the entry
// list, the key geometry and a layout of its own, in a grid of columns or in
// wrapped rows, and writes one image-map area per entry.
//
// The legend owns each entry's LegendText, laid-out text and icon. Layout
// runs once; entries added afterwards keep the position (0, 0) and no text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chart/legend_box.h"
#include "chart/text_box_impl.h"
#include "core/stream.h"

namespace zd {

class DrawArea;
class TTFText;

// The text of a key the caller adds: the text itself in mode 0, else the
// template with "label" and "dataSetName" standing for the text.
class UserLegendText : public LegendText {
 public:
  // Copied; null counts as empty.
  explicit UserLegendText(const char* text);
  const char* getText(const char* templ, uint32_t mode) override;

 private:
  std::string text_;
  std::string result_;
};

// An icon drawn from the caller's surface, which it does not own: the surface
// must outlive the legend.
class DrawAreaShape : public Shape {
 public:
  explicit DrawAreaShape(DrawArea* area) : area_(area) {}
  int32_t getWidth() override;
  int32_t getHeight() override;
  void paint(DrawArea* d, int32_t x, int32_t y) override;

 private:
  DrawArea* area_;
};

class LegendBoxImpl : public LegendBox, public TextBoxImpl {
 public:
  // Font size 10 and alignment 7 (top-left) instead of the text-box defaults.
  LegendBoxImpl();
  ~LegendBoxImpl() override;
  LegendBoxImpl(const LegendBoxImpl&) = delete;
  LegendBoxImpl& operator=(const LegendBoxImpl&) = delete;

  // Both bases name getImageCoor: the box area of the text box and the area
  // of one entry.
  const char* getImageCoor(int32_t offsetX, int32_t offsetY) override {
    return TextBoxImpl::getImageCoor(offsetX, offsetY);
  }
  const char* getImageCoor(int32_t index, int32_t offsetX, int32_t offsetY) override;

  void setCols(int32_t columns) override;
  void setReverse(bool reverse) override { reverse_ = reverse; }
  void addKey(const char* text, int32_t color, int32_t lineWidth, DrawArea* icon) override;
  void addEntry(int32_t sortKey, LegendText* text, int32_t color, int32_t lineWidth,
                DrawArea* icon) override;
  void addKey2(int32_t pos, const char* text, int32_t color, int32_t lineWidth,
               DrawArea* icon) override;
  void setKeySize(int32_t width, int32_t height, int32_t gap) override;
  void setKeySpacing(int32_t keySpacing, int32_t lineSpacing) override;
  void setKeyBorder(int32_t edgeColor, int32_t raisedEffect) override;
  const char* getHTMLImageMap(const char* url, const char* queryFormat, const char* extraAttr,
                              int32_t offsetX, int32_t offsetY) override;
  void setLineStyleKey(bool lineStyle) override { lineStyleKeys_ = lineStyle; }
  void insertEntry(int32_t sortKey, LegendText* text, int32_t color, int32_t lineWidth,
                   Shape* icon) override;
  int32_t getKeyWidth() override;
  int32_t getKeyHeight() override;
  void paintEntry(DrawArea* d, int32_t x, int32_t y, int32_t color, int32_t lineWidth,
                  Shape* icon, TTFText* text, int32_t fontColor) override;
  void layout(DrawArea* d) override;
  std::unique_ptr<Saved> save() override;
  void restore(Saved& saved) noexcept override;

  // The text box's own drawing gives way to the legend's.
  void layoutText(DrawArea* d) override { layout(d); }
  void paint(DrawArea* d) override { paintAt(d, 0, 0); }
  void drawAt(DrawArea* d, int32_t dx, int32_t dy) override { paintAt(d, dx, dy); }
  // The template.
  const char* getText() override { return TextBoxImpl::getText(); }
  // A plain TextBoxImpl with the legend's text-box settings.
  TextBox* clone() override;
  // The frame, then every entry, moved by (dx, dy); nothing when not placed.
  virtual void paintAt(DrawArea* d, int32_t dx, int32_t dy);

  // Laid-out state, for the chart and for tests.
  [[nodiscard]] int32_t entryCount() const { return static_cast<int32_t>(entries_.size()); }
  [[nodiscard]] int32_t hiddenEntryCount() const {
    return static_cast<int32_t>(hidden_.size());
  }
  [[nodiscard]] int32_t entrySortKey(int32_t i) const;
  [[nodiscard]] LegendText* entryText(int32_t i) const;
  [[nodiscard]] TTFText* entryLaidOutText(int32_t i) const;
  [[nodiscard]] int32_t entryX(int32_t i) const;
  [[nodiscard]] int32_t entryY(int32_t i) const;
  // Width and height of entry i from its laid-out text and the key size.
  [[nodiscard]] int32_t entryWidth(int32_t i);
  [[nodiscard]] int32_t entryHeight(int32_t i);
  [[nodiscard]] int32_t columns() const { return columns_; }
  [[nodiscard]] bool gridLayout() const { return grid_; }
  [[nodiscard]] bool lineStyleKeys() const { return lineStyleKeys_; }
  [[nodiscard]] int32_t keyGap() const { return keyGap_; }
  [[nodiscard]] int32_t keySpacing() const { return keySpacing_; }
  [[nodiscard]] int32_t lineSpacing() const { return lineSpacing_; }
  [[nodiscard]] int32_t marginLeft() const { return marginLeft_; }
  [[nodiscard]] int32_t marginRight() const { return marginRight_; }
  [[nodiscard]] int32_t marginTop() const { return marginTop_; }
  [[nodiscard]] int32_t marginBottom() const { return marginBottom_; }
  // Columns and column width of the last grid layout.
  [[nodiscard]] int32_t gridColumns() const { return gridColumns_; }
  [[nodiscard]] double columnWidth() const { return columnWidth_; }
  [[nodiscard]] bool placed() const;

 private:
  struct Entry {
    Entry() = default;
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    ~Entry();

    int32_t x = 0;
    int32_t y = 0;
    int32_t sortKey = 0;
    // Place in the list when the legend was saved; -1 for an entry added
    // since.
    int32_t savedPlace = -1;
    TTFText* savedLaidOut = nullptr;
    LegendText* text = nullptr;     // owned
    TTFText* laidOut = nullptr;     // owned
    int32_t color = 0;
    int32_t lineWidth = 0;
    Shape* icon = nullptr;          // owned
  };
  using EntryList = std::vector<std::unique_ptr<Entry>>;

  [[nodiscard]] int32_t fontWidthInt();
  [[nodiscard]] int32_t fontSizeInt();
  [[nodiscard]] int32_t gapValue();
  [[nodiscard]] int32_t measureWidth(const Entry& e);
  [[nodiscard]] int32_t measureHeight(const Entry& e);
  // The width the legend may take when neither a wrap width nor a box width
  // is set, from the surface's width and the legend's alignment point.
  [[nodiscard]] int64_t availableWidth(DrawArea* d) const;
  void resolveKeyDefaults(DrawArea* d);
  void layoutGrid(DrawArea* d, int32_t& contentWidth, int32_t& contentHeight);
  void layoutFlow(DrawArea* d, int32_t& contentWidth, int32_t& contentHeight);
  void placeBox(int32_t contentWidth, int32_t contentHeight);

  struct SavedState;
  // Puts the saved entries of list back in their saved order with the texts
  // they had, and drops those added since.
  static void restoreList(EntryList& list) noexcept;

  EntryList entries_;
  EntryList hidden_;
  int32_t keyWidth_ = -1;
  int32_t keyHeight_ = -1;
  int32_t keyGap_ = -1;
  int32_t keySpacing_ = -1;
  int32_t lineSpacing_ = -1;
  int32_t columns_ = 1;
  bool grid_ = true;
  bool reverse_ = false;
  bool lineStyleKeys_ = false;
  int32_t keyBorderColor_ = static_cast<int32_t>(0xFFFF0001u);
  int32_t keyBorderEffect_ = 0;
  qor::ostrstream imageMap_;
  std::string entryCoor_;
  bool laidOut_ = false;
  int32_t gridColumns_ = 0;
  double columnWidth_ = 0;
};

}  // namespace zd
