/*
 * Collects the entries of a chart legend, lays them out once on a surface, then draws them or
 * lists them as image-map areas. The adding calls all end in insertEntry, which separates listed
 * entries from hidden ones. paintAt runs layout first: it sorts the entries, settles unset sizes,
 * creates the texts, arranges the entries from (0, 0) and lets placeBox turn the alignment point
 * into the top-left corner of the box. Painting and the image map then read the same stored
 * positions. save and restore enclose a drawing, so that a failed one can be undone and laid out
 * again.
 */
#include "chart/legend_box_impl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "chart/field_template.h"
#include "chart/image_map_area.h"
#include "core/int_clamp.h"
#include "draw/draw_area.h"
#include "draw/ttf_text.h"

namespace zd {

namespace {

// Positions below this count as "not placed": the chart parks a legend that
// getLegend made at (-8388607, -8388607) until the caller places it.
constexpr int32_t kPlacedLimit = -1048574;
// No wrapping, with room left for sums of sizes on top.
constexpr int64_t kUnlimitedWidth = 0x3FFFFFFF;
constexpr int32_t kLineColor = static_cast<int32_t>(0xFFFF0001u);
constexpr int32_t kNoColor = static_cast<int32_t>(0xFF000000u);
// Palette entry 7, which icons drawn in the entry's colour refer to.
constexpr int32_t kEntryColorSlot = static_cast<int32_t>(0xFFFF0007u);
constexpr const char* kDefaultTemplate = "{dataSetName}";
constexpr const char* kDefaultQuery = "dataSet={dataSet}&dataSetName={dataSetName}";

// Held one short of INT32_MIN, so that the alignment offsets may subtract 1.
int32_t clampSize(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, -INT32_MAX, INT32_MAX));
}

// Alignments are numbered like a numeric keypad: 7 8 9 is the top row, 4 5 6 the middle and 1 2 3
// the bottom. What neither test of an axis accepts is left or top, so 7 is top-left.
bool centredX(int32_t a) { return a == 2 || a == 5 || a == 8; }
bool rightX(int32_t a) { return a == 3 || a == 6 || a == 9; }
bool centredY(int32_t a) { return a == 4 || a == 5 || a == 6; }
bool bottomY(int32_t a) { return a == 1 || a == 2 || a == 3; }

}  // namespace

// UserLegendText

UserLegendText::UserLegendText(const char* text) : text_(text ? text : "") {}

const char* UserLegendText::getText(const char* templ, uint32_t mode) {
  // Mode 0 ignores the template, so a caller's key shows its own text whatever template the legend
  // has. Layout asks in this mode.
  if (mode == 0) return text_.c_str();
  FieldTemplate t(templ, mode);
  while (const char* name = t.nextField()) {
    if (std::strcmp(name, "label") == 0 || std::strcmp(name, "dataSetName") == 0)
      t.replaceField(text_.c_str());
  }
  const char* expanded = t.expandComputedFields(nullptr);
  // t is local, so the expansion is copied into the object; the returned pointer then holds until
  // the next call with a non-zero mode.
  result_ = expanded ? expanded : "";
  return result_.c_str();
}

// DrawAreaShape

int32_t DrawAreaShape::getWidth() { return area_ ? area_->getWidth() : 0; }

int32_t DrawAreaShape::getHeight() { return area_ ? area_->getHeight() : 0; }

void DrawAreaShape::paint(DrawArea* d, int32_t x, int32_t y) {
  if (area_ && d) area_->clone(d, x, y, 7, -1, -1);
}

// LegendBoxImpl - entries and settings

LegendBoxImpl::Entry::~Entry() {
  // savedLaidOut is not released here: it only repeats the pointer laidOut had at save(). The text
  // goes through its virtual destroy(), so an implementation may decide how it is freed.
  destroyText(laidOut);
  if (text) text->destroy();
  delete icon;
}

LegendBoxImpl::LegendBoxImpl() {
  fontSize_ = 10.0;
  alignment_ = 7;
}

LegendBoxImpl::~LegendBoxImpl() = default;

// Any positive count, 1 included, and -2 select the grid. The rest, such as 0, select the flow
// layout.
void LegendBoxImpl::setCols(int32_t columns) {
  columns_ = columns;
  grid_ = columns > 0 || columns == -2;
}

void LegendBoxImpl::addKey(const char* text, int32_t color, int32_t lineWidth, DrawArea* icon) {
  // Hidden entries are not counted: with two listed entries and one hidden, the new key gets
  // position 3.
  addKey2(clampToInt32(static_cast<int64_t>(entries_.size()) + 1), text, color, lineWidth, icon);
}

void LegendBoxImpl::addEntry(int32_t sortKey, LegendText* text, int32_t color, int32_t lineWidth,
                             DrawArea* icon) {
  Shape* shape = nullptr;
  try {
    // The text already belongs to the legend at this point, so it must be destroyed if the icon
    // wrapper cannot be allocated; insertEntry would never see it.
    if (icon) shape = new DrawAreaShape(icon);
  } catch (...) {
    if (text) text->destroy();
    throw;
  }
  insertEntry(sortKey, text, color, lineWidth, shape);
}

void LegendBoxImpl::addKey2(int32_t pos, const char* text, int32_t color, int32_t lineWidth,
                            DrawArea* icon) {
  // A null caption still gives a text object, an empty one, so the entry is listed. Only pos equal
  // to kHiddenKey hides a key added here.
  addEntry(pos, new UserLegendText(text), color, lineWidth, icon);
}

// Takes effect on positions only before layout(), which replaces each -1 by a real size and places
// the entries once.
void LegendBoxImpl::setKeySize(int32_t width, int32_t height, int32_t gap) {
  keyWidth_ = width;
  keyHeight_ = height;
  keyGap_ = gap;
}

void LegendBoxImpl::setKeySpacing(int32_t keySpacing, int32_t lineSpacing) {
  keySpacing_ = keySpacing;
  lineSpacing_ = lineSpacing;
}

void LegendBoxImpl::setKeyBorder(int32_t edgeColor, int32_t raisedEffect) {
  keyBorderColor_ = edgeColor;
  keyBorderEffect_ = raisedEffect;
}

void LegendBoxImpl::insertEntry(int32_t sortKey, LegendText* text, int32_t color,
                                int32_t lineWidth, Shape* icon) {
  // The legend owns the text and the icon from here on, also when there is
  // no room for the entry.
  std::unique_ptr<Entry> e;
  try {
    e = std::make_unique<Entry>();
  } catch (...) {
    if (text) text->destroy();
    delete icon;
    throw;
  }
  // Once these fields are set, the entry's destructor answers for the text and icon, so a list
  // that fails to grow below releases both.
  e->sortKey = sortKey;
  e->text = text;
  e->color = color;
  e->lineWidth = lineWidth;
  e->icon = icon;
  // Hidden entries are kept, not discarded: they still own their text and icon, and they still
  // count when the default key size is worked out.
  if (sortKey == kHiddenKey || !text)
    hidden_.push_back(std::move(e));
  else
    entries_.push_back(std::move(e));
}

// Until layout has put a real size in place of -1, the rounded font size stands in, so the value
// can change when layout runs.
int32_t LegendBoxImpl::getKeyWidth() {
  return keyWidth_ != -1 ? keyWidth_ : roundToInt32(getFontSize());
}

int32_t LegendBoxImpl::getKeyHeight() {
  return keyHeight_ != -1 ? keyHeight_ : roundToInt32(getFontSize());
}

// The cast selects the text-box part alone, so the copy carries no entries and no key settings.
TextBox* LegendBoxImpl::clone() { return new TextBoxImpl(static_cast<const TextBoxImpl&>(*this)); }

bool LegendBoxImpl::placed() const { return x_ >= kPlacedLimit && y_ >= kPlacedLimit; }

// These accessors accept any index: outside the listed entries they give 0 or null. The index
// follows the current order, which layout changes by sorting.
int32_t LegendBoxImpl::entrySortKey(int32_t i) const {
  return i >= 0 && i < entryCount() ? entries_[static_cast<size_t>(i)]->sortKey : 0;
}

LegendText* LegendBoxImpl::entryText(int32_t i) const {
  return i >= 0 && i < entryCount() ? entries_[static_cast<size_t>(i)]->text : nullptr;
}

TTFText* LegendBoxImpl::entryLaidOutText(int32_t i) const {
  return i >= 0 && i < entryCount() ? entries_[static_cast<size_t>(i)]->laidOut : nullptr;
}

int32_t LegendBoxImpl::entryX(int32_t i) const {
  return i >= 0 && i < entryCount() ? entries_[static_cast<size_t>(i)]->x : 0;
}

int32_t LegendBoxImpl::entryY(int32_t i) const {
  return i >= 0 && i < entryCount() ? entries_[static_cast<size_t>(i)]->y : 0;
}

int32_t LegendBoxImpl::entryWidth(int32_t i) {
  return i >= 0 && i < entryCount() ? measureWidth(*entries_[static_cast<size_t>(i)]) : 0;
}

int32_t LegendBoxImpl::entryHeight(int32_t i) {
  return i >= 0 && i < entryCount() ? measureHeight(*entries_[static_cast<size_t>(i)]) : 0;
}

// LegendBoxImpl - layout

int32_t LegendBoxImpl::fontWidthInt() { return clampToInt32(getFontWidth()); }

int32_t LegendBoxImpl::fontSizeInt() { return clampToInt32(getFontSize()); }

int32_t LegendBoxImpl::gapValue() {
  // The same rule layout uses for the default gap, half the font width rounded down: a font width
  // of 7 gives 3.
  return keyGap_ != -1 ? keyGap_ : clampToInt32(std::floor(fontWidthInt() * 0.5));
}

int32_t LegendBoxImpl::measureWidth(const Entry& e) {
  const int64_t tw = e.laidOut ? e.laidOut->getWidth() : 0;
  if (e.lineWidth == kNoKey) return clampSize(tw);
  // A text 40 wide with a key of 10 and a gap of 5 measures 55; as a text-only entry it measures
  // 40.
  return clampSize(tw + getKeyWidth() + gapValue());
}

int32_t LegendBoxImpl::measureHeight(const Entry& e) {
  const int64_t th = e.laidOut ? e.laidOut->getLineDistance() : 0;
  if (e.lineWidth == kNoKey) return clampSize(std::max<int64_t>(th, 1));
  // The extra 1 leaves an empty pixel row under a key taller than its text, so keys in adjacent
  // rows do not touch even with a line spacing of 0. A key of height 10 needs at least 11.
  return clampSize(std::max<int64_t>(th, int64_t{getKeyHeight()} + 1));
}

int64_t LegendBoxImpl::availableWidth(DrawArea* d) const {
  if (wrapWidth_ > 0) return wrapWidth_;
  if (width_ > 0) return width_;
  const int64_t s = d ? d->getWidth() : 0;
  const int64_t x = x_;
  // A centred box grows both ways from its alignment point, so the nearer edge limits it. On a
  // surface 500 wide with x = 200, that gives 2 * min(300, 200) = 400; a left-aligned box would
  // get 300 and a right-aligned one 200.
  if (centredX(alignment_)) return 2 * std::min(s - x, x);
  if (rightX(alignment_)) return x;
  return s - x;
}

void LegendBoxImpl::resolveKeyDefaults(DrawArea* d) {
  const int64_t fw = fontWidthInt();
  const int64_t fs = fontSizeInt();
  int64_t kw = fw;
  int64_t kh = fs;
  // With a font width of 8 and size 10, the start values are a key 8 wide and 10 high, or 16 wide
  // for line keys. A 12 by 9 icon on a line entry raises them to 12, 10 and 24, so the line shows
  // on both sides of the icon.
  int64_t lkw = 2 * fw;
  bool anyLine = false;
  bool anyIcon = false;
  bool dynamicLine = false;
  for (const EntryList* list : {&hidden_, &entries_}) {
    for (const auto& e : *list) {
      const int64_t iw = e->icon ? e->icon->getWidth() : 0;
      const int64_t ih = e->icon ? e->icon->getHeight() : 0;
      const bool line = e->lineWidth > 0;
      if (iw != 0 && ih != 0) {
        kw = std::max(kw, iw);
        kh = std::max(kh, ih);
        lkw = std::max(lkw, line ? 2 * iw : iw);
        anyIcon = true;
      }
      if (line) {
        anyLine = true;
        // A dynamic colour (a gradient, pattern ...) shows better along a line.
        const uint32_t argb = static_cast<uint32_t>(d->getARGBColor(e->color));
        if ((argb >> 16) == 0xFFFEu) dynamicLine = true;
      }
    }
  }
  // Lines and icons in one legend switch it to line-style keys, even when the line and the icon
  // belong to different entries. This has to come before the key width, which depends on it.
  if (dynamicLine || (anyLine && anyIcon)) lineStyleKeys_ = true;

  if (keyWidth_ == -1) keyWidth_ = clampSize(lineStyleKeys_ && anyLine ? lkw : kw);
  if (keyHeight_ == -1) keyHeight_ = clampSize(kh);
  if (keyGap_ == -1) keyGap_ = clampToInt32(std::floor(static_cast<double>(fw) * 0.5));
  if (keySpacing_ == -1)
    keySpacing_ = clampToInt32(std::floor(static_cast<double>(fw) * (grid_ ? 2.0 : 3.0)));
  if (lineSpacing_ == -1) lineSpacing_ = clampToInt32(std::floor(static_cast<double>(fs) * 0.2));
  if (marginLeft_ == -1) marginLeft_ = clampSize(fw);
  // The right margin follows the left one, and the bottom the top, so the left and top must be
  // settled first. A left margin set to 5 also gives 5 on the right.
  if (marginRight_ == -1) marginRight_ = marginLeft_;
  if (marginTop_ == -1) marginTop_ = clampSize(fs);
  if (marginBottom_ == -1) marginBottom_ = marginTop_;
}

void LegendBoxImpl::layout(DrawArea* d) {
  // One run only, because placeBox changes the position and size in place: a second run would take
  // the finished corner for the alignment point and move the box again.
  if (laidOut_ || !d) return;
  // Set before the work starts, so a layout that throws is not repeated until restore() puts the
  // old flag back.
  laidOut_ = true;

  // A stable sort keeps entries with equal keys in the order they were added; reversing afterwards
  // turns that order round as well.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const auto& a, const auto& b) { return a->sortKey < b->sortKey; });
  if (reverse_) std::reverse(entries_.begin(), entries_.end());
  if (text_.empty()) text_ = kDefaultTemplate;
  if (edgeColor_ == -1) edgeColor_ = grid_ ? kLineColor : kNoColor;

  resolveKeyDefaults(d);
  // An unplaced legend has no point to measure room from. It gets its order and default sizes, but
  // no texts or positions.
  if (!placed()) return;

  const int64_t sideMargins = int64_t{marginLeft_} + marginRight_;
  int64_t w;
  if (columns_ == 0 || columns_ == 1) {
    w = wrapWidth_ > 0 ? wrapWidth_ - sideMargins : kUnlimitedWidth;
  } else {
    w = availableWidth(d) - sideMargins;
    // The spacings between columns come off before the width is shared. With 400 available, side
    // margins of 20 in total, 3 columns and a spacing of 10, each column gets (380 - 20) / 3 =
    // 120.
    if (grid_ && columns_ >= 2) w = (w - (int64_t{columns_} - 1) * keySpacing_) / columns_;
  }
  const int64_t keyed = w - keyWidth_ - keyGap_;
  for (const auto& e : entries_) {
    const char* text = e->text->getText(text_.c_str(), 0);
    // A text beside a key wraps in what the key and gap leave: 105 of 120 for a key of 10 and a
    // gap of 5. The lower bound of 1 covers columns narrower than the key.
    const int64_t limit = std::max<int64_t>(e->lineWidth == kNoKey ? w : keyed, 1);
    // The surface takes the width before the height, as the text boxes pass them.
    e->laidOut = d->createText(text, fontName_.c_str(), fontIndex_, getFontWidth(), getFontSize(),
                               0.0, false, clampToInt32(limit), maxLines_, 0);
  }

  int32_t contentWidth = 0;
  int32_t contentHeight = 0;
  if (grid_)
    layoutGrid(d, contentWidth, contentHeight);
  else
    layoutFlow(d, contentWidth, contentHeight);
  placeBox(contentWidth, contentHeight);
}

// LegendBoxImpl - undoing a failed drawing

struct LegendBoxImpl::SavedState : LegendBox::Saved {
  int32_t x, y, width, height, edgeColor;
  int32_t margins[4];
  std::string text;
  int32_t keyWidth, keyHeight, keyGap, keySpacing, lineSpacing;
  bool lineStyleKeys, laidOut;
  int32_t gridColumns;
  double columnWidth;
  TTFText* layout;
};

std::unique_ptr<LegendBox::Saved> LegendBoxImpl::save() {
  // The only allocations of the undo happen here, before the drawing starts, which lets restore()
  // be noexcept.
  auto s = std::make_unique<SavedState>();
  s->text = text_;
  s->x = x_;
  s->y = y_;
  s->width = width_;
  s->height = height_;
  s->edgeColor = edgeColor_;
  s->margins[0] = marginLeft_;
  s->margins[1] = marginRight_;
  s->margins[2] = marginTop_;
  s->margins[3] = marginBottom_;
  s->keyWidth = keyWidth_;
  s->keyHeight = keyHeight_;
  s->keyGap = keyGap_;
  s->keySpacing = keySpacing_;
  s->lineSpacing = lineSpacing_;
  s->lineStyleKeys = lineStyleKeys_;
  s->laidOut = laidOut_;
  s->gridColumns = gridColumns_;
  s->columnWidth = columnWidth_;
  s->layout = layout_;
  for (EntryList* list : {&entries_, &hidden_}) {
    int32_t place = 0;
    // The entries are marked, not copied, so a legend supports one pending save at a time: another
    // save() overwrites these marks.
    for (const auto& e : *list) {
      e->savedPlace = place++;
      e->savedLaidOut = e->laidOut;
    }
  }
  return s;
}

void LegendBoxImpl::restoreList(EntryList& list) noexcept {
  // The saved entries to the front in their saved order, in place: the
  // partition and the sort of unique pointers take no memory they cannot do
  // without.
  const auto added = std::partition(list.begin(), list.end(),
                                    [](const auto& e) { return e->savedPlace >= 0; });
  std::sort(list.begin(), added,
            [](const auto& a, const auto& b) { return a->savedPlace < b->savedPlace; });
  // Erasing the added entries also frees their texts and icons, since each is owned by its entry.
  list.erase(added, list.end());
  for (const auto& e : list) {
    // A pointer that differs from the saved one was made since the save, so it is freed. An equal
    // one is still the saved text and must stay.
    if (e->laidOut != e->savedLaidOut) {
      destroyText(e->laidOut);
      e->laidOut = e->savedLaidOut;
    }
  }
}

void LegendBoxImpl::restore(Saved& saved) noexcept {
  auto& s = static_cast<SavedState&>(saved);
  restoreList(entries_);
  restoreList(hidden_);
  // Swapping needs no memory, but it leaves the newer template in saved, so one saved state serves
  // a single restore.
  text_.swap(s.text);
  x_ = s.x;
  y_ = s.y;
  width_ = s.width;
  height_ = s.height;
  edgeColor_ = s.edgeColor;
  marginLeft_ = s.margins[0];
  marginRight_ = s.margins[1];
  marginTop_ = s.margins[2];
  marginBottom_ = s.margins[3];
  keyWidth_ = s.keyWidth;
  keyHeight_ = s.keyHeight;
  keyGap_ = s.keyGap;
  keySpacing_ = s.keySpacing;
  lineSpacing_ = s.lineSpacing;
  lineStyleKeys_ = s.lineStyleKeys;
  laidOut_ = s.laidOut;
  gridColumns_ = s.gridColumns;
  columnWidth_ = s.columnWidth;
  if (layout_ != s.layout) {
    dropLaidOutText();
    layout_ = s.layout;
  }
}

void LegendBoxImpl::layoutGrid(DrawArea* d, int32_t& contentWidth, int32_t& contentHeight) {
  const int64_t n = static_cast<int64_t>(entries_.size());
  const int64_t ks = keySpacing_;
  const int64_t sideMargins = int64_t{marginLeft_} + marginRight_;
  std::vector<int32_t> heights;
  heights.reserve(entries_.size());
  int64_t m = 0;
  for (const auto& e : entries_) {
    m = std::max<int64_t>(m, measureWidth(*e));
    heights.push_back(measureHeight(*e));
  }

  int64_t c = columns_;
  if (c <= 0) {
    // As many columns as fit. Zero key spacing with no entries, or entries
    // of no width, leave nothing to divide by: one column then.
    const int64_t den = ks + m;
    // The last column needs no spacing after it, hence the ks added to the room. With 380 of room,
    // entries 120 wide and a spacing of 10, 390 / 130 gives 3 columns, which fill 3 * 120 + 2 * 10
    // = 380 exactly.
    c = den != 0 ? std::max<int64_t>((availableWidth(d) - sideMargins + ks) / den, 1) : 1;
    c = std::min<int64_t>(c, INT32_MAX);
  }
  double cw = static_cast<double>(m);
  if (width_ > 0) {
    const int64_t room = int64_t{width_} - sideMargins - (c - 1) * ks;
    // A fixed box width shares its room evenly and the widest entry no longer counts, so the
    // column width may be fractional and is at least 1.
    cw = std::max(static_cast<double>(room) / static_cast<double>(c), 1.0);
  }
  gridColumns_ = clampToInt32(c);
  columnWidth_ = cw;

  const double pitch = cw + static_cast<double>(ks);
  int64_t rowY = 0;
  int64_t rowHeight = 0;
  for (int64_t i = 0; i < n; ++i) {
    const int64_t col = i % c;
    if (col == 0 && i > 0) {
      rowY += rowHeight + lineSpacing_;
      rowHeight = 0;
    }
    Entry& e = *entries_[static_cast<size_t>(i)];
    // Rounding the product rather than adding rounded widths keeps errors from piling up: with a
    // pitch of 110.33 the columns start at 0, 110 and 221, not 220.
    e.x = roundToInt32(static_cast<double>(col) * pitch);
    e.y = clampSize(rowY);
    rowHeight = std::max<int64_t>(rowHeight, heights[static_cast<size_t>(i)]);
  }
  // No entries: an empty content rather than one of minus a key spacing.
  contentWidth =
      n > 0 ? roundToInt32(static_cast<double>(std::min(n, c)) * pitch - static_cast<double>(ks))
            : 0;
  // rowY is the top of the last row and rowHeight that row's tallest entry. Two rows of height 11
  // with a line spacing of 2 give 13 + 11 = 24.
  contentHeight = n > 0 ? clampSize(rowY + rowHeight) : 0;
}

void LegendBoxImpl::layoutFlow(DrawArea* d, int32_t& contentWidth, int32_t& contentHeight) {
  const int64_t limit = availableWidth(d) - marginLeft_ - marginRight_;
  const int64_t ks = keySpacing_;
  int64_t rowY = 0;
  int64_t rowHeight = 0;
  int64_t end = 0;
  int64_t widest = 0;
  bool first = true;
  for (const auto& e : entries_) {
    const int64_t w = measureWidth(*e);
    const int64_t h = measureHeight(*e);
    int64_t x = 0;
    if (!first) {
      // The comparison is strict. With a limit of 300, a row ending at 200 and a spacing of 24, an
      // entry 75 wide stays in the row at x = 224, while one 76 wide reaches 300 and wraps. The
      // first entry is never wrapped, and an entry wider than the limit takes a row of its own.
      if (end + ks + w < limit) {
        x = end + ks;
      } else {
        rowY += rowHeight + lineSpacing_;
        rowHeight = 0;
      }
    }
    first = false;
    e->x = clampSize(x);
    e->y = clampSize(rowY);
    end = x + w;
    widest = std::max(widest, end);
    rowHeight = std::max(rowHeight, h);
  }
  contentWidth = clampSize(widest);
  contentHeight = entries_.empty() ? 0 : clampSize(rowY + rowHeight);
}

void LegendBoxImpl::placeBox(int32_t contentWidth, int32_t contentHeight) {
  const int32_t a = alignment_;
  const int64_t l = marginLeft_, r = marginRight_, t = marginTop_, b = marginBottom_;
  // Without a set width the box fits its content. Content of 100 with margins of 10 gives a width
  // of 120; an alignment point of 200 then puts the left edge at 140 when centred, or at 81 when
  // right-aligned, so that the last pixel column is 200 itself.
  if (width_ <= 0) {
    width_ = clampSize(l + contentWidth + r);
    if (centredX(a))
      x_ = clampSize(int64_t{x_} - (contentWidth / 2 + l));
    else if (rightX(a))
      x_ = clampSize(int64_t{x_} - width_ + 1);
  } else {
    x_ = clampSize(int64_t{x_} - alignmentOffsetX(width_, a));
    // In a box of fixed width the spare room moves the entries as one block by the same alignment.
    // A box 200 wide with content of 100 and margins of 10 has 80 to spare.
    const int64_t shift = alignmentOffsetX(clampSize(width_ - contentWidth - l - r), a);
    for (const auto& e : entries_) e->x = clampSize(e->x + shift);
  }
  if (height_ <= 0) {
    height_ = clampSize(t + contentHeight + b);
    if (centredY(a))
      y_ = clampSize(int64_t{y_} - (contentHeight / 2 + t));
    else if (bottomY(a))
      y_ = clampSize(int64_t{y_} - height_ + 1);
  } else {
    y_ = clampSize(int64_t{y_} - alignmentOffsetY(height_, a));
    const int64_t shift = alignmentOffsetY(clampSize(height_ - contentHeight - t - b), a);
    for (const auto& e : entries_) e->y = clampSize(e->y + shift);
  }
}

// LegendBoxImpl - painting

void LegendBoxImpl::paintAt(DrawArea* d, int32_t dx, int32_t dy) {
  if (!d || !placed()) return;
  // Must come before the frame and the two sums below, because layout changes the position, the
  // size and the margins they read.
  layout(d);
  paintFrame(d, dx, dy);
  const int64_t left = int64_t{x_} + dx + marginLeft_;
  const int64_t top = int64_t{y_} + dy + marginTop_;
  for (const auto& e : entries_) {
    const int32_t argb = d->getARGBColor(e->color);
    // Set again for each entry before it is painted, since icons share this one palette slot and
    // would otherwise show the previous entry's colour.
    d->setColorTable(&argb, 1, kEntryColorSlot);
    paintEntry(d, clampSize(left + e->x), clampSize(top + e->y), e->color, e->lineWidth, e->icon,
               e->laidOut, fontColor_);
  }
}

void LegendBoxImpl::paintEntry(DrawArea* d, int32_t x, int32_t y, int32_t color,
                               int32_t lineWidth, Shape* icon, TTFText* text,
                               int32_t fontColor) {
  if (!d) return;
  // A text-only entry starts at x itself and shows no icon, even if it has one.
  if (lineWidth == kNoKey) {
    if (text) text->draw(x, y, fontColor, 7);
    return;
  }
  const int64_t kw = getKeyWidth();
  const int64_t kh = getKeyHeight();
  const int64_t g = gapValue();
  const int64_t th = text ? text->getLineHeight() : 0;
  if (!icon && (lineWidth <= 0 || !lineStyleKeys_)) {
    // The lower of key and text is centred against the higher. A key of 10 beside a text of 16
    // starts 3 pixels down; a text of 10 beside a key of 16 is moved down by 3 further on.
    const int64_t top = y + std::max<int64_t>(th - kh, 0) / 2;
    // The corners are inclusive, so a key 10 wide at x = 50 runs from 50 to 59.
    d->rect(x, clampSize(top), clampSize(x + kw - 1), clampSize(top + kh - 1), keyBorderColor_,
            color, keyBorderEffect_);
  } else {
    const int64_t cy = y + std::max(kh, th) / 2;
    if (lineWidth > 0)
      d->line(static_cast<double>(x), static_cast<double>(cy), static_cast<double>(x + kw - 1),
              static_cast<double>(cy), color, lineWidth);
    // The icon is painted after the line, so it lies on top, centred on the line's height and in
    // the key's width.
    if (icon) {
      const int64_t iw = icon->getWidth();
      const int64_t ih = icon->getHeight();
      icon->paint(d, clampSize(x + (kw - iw) / 2), clampSize(cy - ih / 2));
    }
  }
  if (text)
    text->draw(clampSize(x + kw + g), clampSize(y + std::max<int64_t>(kh - th, 0) / 2), fontColor,
               7);
}

// LegendBoxImpl - image map

const char* LegendBoxImpl::getImageCoor(int32_t index, int32_t offsetX, int32_t offsetY) {
  if (index < 0 || index >= entryCount()) return nullptr;
  Entry& e = *entries_[static_cast<size_t>(index)];
  // Meaningful after layout: before it, each entry is still at (0, 0) and x_ and y_ may be the
  // alignment point instead of the corner. Sums are made in 64 bits and limited only when printed.
  const int64_t x1 = int64_t{offsetX} + x_ + marginLeft_ + e.x;
  const int64_t y1 = int64_t{offsetY} + y_ + marginTop_ + e.y;
  const int64_t x2 = x1 + measureWidth(e) - 1;
  const int64_t y2 = y1 + measureHeight(e) - 1;
  // Four numbers of at most 11 characters make the text at most 69 characters long, so it fits.
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "shape=\"rect\" coords=\"%d,%d,%d,%d\"", clampToInt32(x1),
                clampToInt32(y1), clampToInt32(x2), clampToInt32(y2));
  entryCoor_ = buffer;
  return entryCoor_.c_str();
}

const char* LegendBoxImpl::getHTMLImageMap(const char* url, const char* queryFormat,
                                           const char* extraAttr, int32_t offsetX,
                                           int32_t offsetY) {
  if (!placed()) return nullptr;
  const char* query = queryFormat && *queryFormat ? queryFormat : kDefaultQuery;
  const std::string joined = mergeUrlQuery(url, query);
  // The stream is a member, so the returned text belongs to the legend and the next call starts it
  // over.
  imageMap_.rewind();
  for (int32_t i = 0; i < entryCount(); ++i) {
    const char* coor = getImageCoor(i, offsetX, offsetY);
    if (!coor) continue;
    const std::string shape = coor;
    LegendText* text = entries_[static_cast<size_t>(i)]->text;
    writeImageMapArea(imageMap_, shape.c_str(), joined.c_str(), extraAttr,
                      [text](const char* templ, uint32_t mode) {
                        // Copied at once, because the text object keeps its result only until its
                        // next call, and one area may ask for several expansions.
                        const char* expanded = text->getText(templ, mode);
                        return std::string(expanded ? expanded : "");
                      });
  }
  return imageMap_.text();
}

// The chart's factory; the chart places the legend itself.
LegendBox* createLegendBox() { return new LegendBoxImpl(); }

}  // namespace zd
