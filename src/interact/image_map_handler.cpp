/*
 * Splits the text of an HTML image map at its '>' characters, reads the segments' coordinates into
 * one flat array and answers hit tests with one-based segment numbers, 0 meaning no area. A hit
 * test rounds the mouse position to a pixel and leaves the index of the segment it finds in
 * currentArea_. The key and value readers work on that area, so they return null until a hit test
 * has found one. selectArea builds the pairs on first use, and getHotSpot2 offers areas with a
 * dynamic value to the chart, moving on to later areas when it declines.
 */
#include "interact/image_map_handler.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "chart/base_chart.h"
#include "core/int_clamp.h"
#include "interact/image_map_handler_text.h"

namespace zd {

namespace {

// Maps with more segments than this keep the area already found while the
// point stays inside it, instead of scanning the map again.
constexpr size_t kShortcutSegments = 200;

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool keyEquals(const std::string& key, const char* name) {
  size_t i = 0;
  for (; i < key.size() && name[i]; ++i)
    if (lowerAscii(key[i]) != lowerAscii(name[i])) return false;
  return i == key.size() && !name[i];
}

// A mouse position as the integer pixel the areas are tested with, halves
// upward; false for NaN, which lies in no area.
bool roundedPixel(double v, int32_t& out) {
  if (std::isnan(v)) return false;
  // Adding 0.5 before floor sends halves upward on both sides of zero: 2.5 becomes 3 and -2.5
  // becomes -2.
  out = clampToInt32(std::floor(v + 0.5));
  return true;
}

}  // namespace

ImageMapHandler* ImageMapHandlerImpl::create(const char* mapText) {
  return new ImageMapHandlerImpl(mapText);
}

ImageMapHandlerImpl::ImageMapHandlerImpl(const char* mapText) : mapText_(mapText ? mapText : "") {
  // Each search for the '>' that ends a segment begins one character after
  // the segment's start, so a '>' right after another begins the next one.
  const size_t n = mapText_.size();
  char* text = mapText_.data();
  size_t p = 0;
  // The limit keeps a segment's index plus one within int32_t, the type the hit tests answer with.
  while (p < n && segments_.size() < static_cast<size_t>(INT32_MAX) - 1) {
    size_t q = p + 1;
    const char* close = nullptr;
    while (q < n && (close = static_cast<const char*>(std::memchr(text + q, '>', n - q)))) {
      q = static_cast<size_t>(close - text);
      if (text[q - 1] != '*') break;
      close = nullptr;
      ++q;
    }
    if (!close) break;
    text[q] = '\0';
    segments_.push_back(p);
    segmentEnds_.push_back(q);
    p = q + 1;
  }

  coordStarts_.reserve(segments_.size() + 1);
  // Entry s + 1 is both the end of segment s and the start of the next, so a rectangle followed by
  // a closing tag gives 0, 4, 4. Equal neighbours mark a segment without coordinates.
  coordStarts_.push_back(0);
  for (size_t s = 0; s < segments_.size(); ++s) {
    const std::string_view segment(text + segments_[s], segmentEnds_[s] - segments_[s]);
    appendAreaCoords(imageMapAttribute(segment, "coords"), coordValues_);
    coordStarts_.push_back(coordValues_.size());
  }
}

// --- hit testing --------------------------------------------------------------

bool ImageMapHandlerImpl::areaContains(const int32_t* c, size_t count, int32_t x, int32_t y) {
  if (count == 4) {
    const bool inX = (c[0] <= x && x <= c[2]) || (c[2] <= x && x <= c[0]);
    return inX && ((c[1] <= y && y <= c[3]) || (c[3] <= y && y <= c[1]));
  }
  if (count == 3) {
    // Differences of 32-bit values need 33 bits and their squares 66, so the
    // sum is compared piece by piece in unsigned 64 bits.
    const int64_t dx = int64_t{x} - c[0];
    const int64_t dy = int64_t{y} - c[1];
    const uint64_t dx2 = static_cast<uint64_t>(dx < 0 ? -dx : dx) * static_cast<uint64_t>(dx < 0 ? -dx : dx);
    const uint64_t dy2 = static_cast<uint64_t>(dy < 0 ? -dy : dy) * static_cast<uint64_t>(dy < 0 ? -dy : dy);
    const uint64_t r = static_cast<uint64_t>(c[2] < 0 ? -int64_t{c[2]} : int64_t{c[2]});
    const uint64_t r2 = r * r;
    // The first comparison keeps r2 - dx2 from wrapping below zero. For centre (10, 10), radius 5
    // and point (13, 14), 9 <= 25 holds and then 16 <= 25 - 9, so the point is on the rim and
    // inside.
    return dx2 <= r2 && dy2 <= r2 - dx2;
  }
  const size_t points = count / 2;
  if (points < 1) return false;
  bool inside = false;
  for (size_t i = 0, j = points - 1; i < points; j = i++) {
    const int32_t xi = c[2 * i], yi = c[2 * i + 1];
    const int32_t xj = c[2 * j], yj = c[2 * j + 1];
    // Only an edge with one end above y and the other not above it counts, so a vertex shared by
    // two edges is not counted twice and the divisor below is never zero. In the triangle (0,0),
    // (10,0), (0,10), the point (2,3) has crossings at x = 0 and x = 7; only 7 lies to its right,
    // one toggle, so it is inside.
    if ((yi > y) != (yj > y)) {
      const double cross = xj + static_cast<double>(int64_t{y} - yj) *
                                    static_cast<double>(int64_t{xi} - xj) /
                                    static_cast<double>(int64_t{yi} - yj);
      if (cross > x) inside = !inside;
    }
  }
  return inside;
}

int64_t ImageMapHandlerImpl::nextAreaContaining(int64_t after, int32_t x, int32_t y) const {
  const size_t* starts = coordStarts_.data();
  const int32_t* values = coordValues_.data();
  const size_t n = segments_.size();
  for (size_t s = static_cast<size_t>(after + 1); s < n; ++s)
    if (inArea(values + starts[s], starts[s + 1] - starts[s], x, y)) return static_cast<int64_t>(s);
  return -1;
}

int32_t ImageMapHandlerImpl::findArea(int32_t x, int32_t y) {
  // The same pixel again answers with the area left current, which may be a later one that
  // getHotSpot2 moved on to, or 0 if that search ran out.
  if (hasLastPoint_ && x == lastX_ && y == lastY_) return static_cast<int32_t>(currentArea_ + 1);
  hasLastPoint_ = true;
  lastX_ = x;
  lastY_ = y;
  if (currentArea_ != -1 && segments_.size() > kShortcutSegments &&
      segmentContains(static_cast<size_t>(currentArea_), x, y)) {
    // Areas that are resolved afresh for each point, and links that a page
    // treats specially ('!' and "~!"), are searched for again.
    const bool dynamic = currentDynamic() != nullptr;
    // currentDynamic has just run selectArea, so pairs_ belongs to the current area, and its first
    // pair is the "path" one. Reading it before that call could see another area's pairs.
    const std::string& path = pairs_[1];
    const bool special = path.starts_with('!') || path.starts_with("~!");
    if (!dynamic && !special) return static_cast<int32_t>(currentArea_ + 1);
  }
  currentArea_ = nextAreaContaining(-1, x, y);
  return static_cast<int32_t>(currentArea_ + 1);
}

// Without a chart no dynamic area can be accepted, so the answer is the first area at the point
// that has no dynamic value.
int32_t ImageMapHandlerImpl::getHotSpot(double x, double y) { return getHotSpot2(x, y, nullptr); }

int32_t ImageMapHandlerImpl::getHotSpot2(double x, double y, BaseChart* chart) {
  int32_t ix = 0;
  int32_t iy = 0;
  if (!roundedPixel(x, ix) || !roundedPixel(y, iy)) {
    // Forgetting both the area and the cached pixel makes the value readers return null and the
    // next hit test search again.
    currentArea_ = -1;
    hasLastPoint_ = false;
    return 0;
  }
  int32_t answer = findArea(ix, iy);
  if (answer == 0) return 0;
  for (const char* dynamic = currentDynamic(); dynamic; dynamic = currentDynamic()) {
    if (!*dynamic) return answer;
    // Every pass starts from the values as the map wrote them.
    pairs_ = savedPairs_;
    std::string& title = pairs_[static_cast<size_t>(2 * titlePair_ + 1)];
    if (!title.starts_with("<*")) title.insert(0, "<*gfml*>");
    if (chart) {
      const int32_t id = readDecimalInt32(pairs_[static_cast<size_t>(2 * dynamicPair_ + 1)]);
      // The chart gets the unrounded position, while the areas were tested with the rounded pixel.
      // A result of 0 or less rejects the area.
      if (chart->resolveDynamicHotSpot(id, this, x, y) > 0) return answer;
    }
    // The search resumes behind the rejected area, so areas that overlap it later in the text get
    // their turn.
    currentArea_ = nextAreaContaining(currentArea_, ix, iy);
    if (currentArea_ == -1) return 0;
    answer = static_cast<int32_t>(currentArea_ + 1);
  }
  return answer;
}

// --- pairs ----------------------------------------------------------------------

void ImageMapHandlerImpl::selectArea(int64_t i) {
  // Returning early keeps what setValue wrote to this area; the changes are lost once another area
  // is selected.
  if (pairsArea_ == i) return;
  pairsArea_ = i;
  pairs_.clear();
  savedPairs_.clear();
  titlePair_ = -1;
  dynamicPair_ = -1;

  // The area's own segment and the segments without coordinates after it.
  const size_t first = static_cast<size_t>(i);
  std::string text(mapText_, segments_[first], segmentEnds_[first] - segments_[first]);
  for (size_t s = first + 1; s < segments_.size() && coordStarts_[s + 1] == coordStarts_[s]; ++s)
    text.append(mapText_, segments_[s], segmentEnds_[s] - segments_[s]);

  appendQueryPairs(std::string(imageMapAttribute(text, "href")), pairs_);
  pairs_.emplace_back("coords");
  pairs_.emplace_back(imageMapAttribute(text, "coords"));
  // The pair's place is taken before it is appended. With href "a.htm?x=1" the list holds path, x
  // and coords, six strings, so the place is 3 and the title text lands at 2 * 3 + 1 = 7.
  titlePair_ = static_cast<int64_t>(pairs_.size() / 2);
  pairs_.emplace_back("title");
  std::string title(imageMapAttribute(text, "title"));
  decodeHtmlEntities(title);
  pairs_.push_back(std::move(title));
  const std::string_view dynamic = imageMapAttribute(text, "dynamic");
  if (!dynamic.empty()) {
    dynamicPair_ = static_cast<int64_t>(pairs_.size() / 2);
    pairs_.emplace_back("dynamic");
    pairs_.emplace_back(dynamic);
    // The copy is taken before a caller can change the pairs, and only dynamic areas need it,
    // since only getHotSpot2's loop restores from it.
    savedPairs_ = pairs_;
  }
}

const char* ImageMapHandlerImpl::currentDynamic() {
  if (currentArea_ < 0) return nullptr;
  selectArea(currentArea_);
  if (dynamicPair_ < 0) return nullptr;
  return pairs_[static_cast<size_t>(2 * dynamicPair_ + 1)].c_str();
}

const char* ImageMapHandlerImpl::getValue(const char* key) {
  if (!key || currentArea_ < 0) return nullptr;
  selectArea(currentArea_);
  // The first match wins, and the href's parameters stand before "coords", "title" and "dynamic".
  for (size_t k = 0; k + 1 < pairs_.size(); k += 2)
    if (keyEquals(pairs_[k], key)) return pairs_[k + 1].c_str();
  return nullptr;
}

void ImageMapHandlerImpl::setValue(int32_t i, const char* text) {
  // getKey checks the range and also selects the area, so pairs_ is current when the next line
  // indexes it.
  if (!getKey(i)) return;
  pairs_[2 * static_cast<size_t>(i) + 1] = text ? text : "";
}

const char* ImageMapHandlerImpl::getKey(int32_t i) {
  if (currentArea_ < 0 || i < 0) return nullptr;
  selectArea(currentArea_);
  const size_t k = 2 * static_cast<size_t>(i);
  return k + 1 < pairs_.size() ? pairs_[k].c_str() : nullptr;
}

const char* ImageMapHandlerImpl::getValue2(int32_t i) {
  if (!getKey(i)) return nullptr;
  return pairs_[2 * static_cast<size_t>(i) + 1].c_str();
}

}  // namespace zd
