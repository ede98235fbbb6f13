// ImageMapHandlerImpl: hit testing of an HTML image map read back from its
// text.
//
// The text is split once, at construction, into segments ended by the '>' of
// each tag (a '>' after '*', the end of a GFML tag inside a title, ends
// none); every segment counts in the numbers the hit tests answer, also those
// that hold no area. The coordinates are read once into one flat array, so a
// hit test is one pass over integers. The pairs of an area (its href's query
// under "path" and the parameters' names, then "coords", "title" and
// "dynamic") are built only when read, and once while the area stays current.
//
// A segment without coordinates directly after an area (the tail of a tag
// that a '>' inside a quoted value split, or a closing tag) is read as part
// of that area's text, so its attributes are still found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "chart/image_map_handler.h"

namespace zd {

class ImageMapHandlerImpl final : public ImageMapHandler {
 public:
  // A new handler over a copy of the map text; null reads as empty.
  [[nodiscard]] static ImageMapHandler* create(const char* mapText);
  explicit ImageMapHandlerImpl(const char* mapText);

  void destroy() override { delete this; }
  int32_t getHotSpot(double x, double y) override;
  int32_t getHotSpot2(double x, double y, BaseChart* chart) override;
  const char* getValue(const char* key) override;
  void setValue(int32_t i, const char* text) override;
  const char* getKey(int32_t i) override;
  const char* getValue2(int32_t i) override;

  // The split, as the hit tests see it.
  [[nodiscard]] int32_t segmentCount() const { return static_cast<int32_t>(segments_.size()); }
  // Coordinates of segment s: coordValues()[coordStarts()[s] ...
  // coordStarts()[s + 1]); empty for a segment that is never hit.
  [[nodiscard]] const std::vector<int32_t>& coordValues() const { return coordValues_; }
  [[nodiscard]] const std::vector<size_t>& coordStarts() const { return coordStarts_; }

  // Whether the integer point lies in an area of count values: 4 a
  // rectangle (edges included, corners in either order), 3 a circle (the
  // rim included), any other count of 5 or more a polygon of its pairs under
  // the even-odd rule (an odd last value has no partner and is left out).
  [[nodiscard]] static bool areaContains(const int32_t* coords, size_t count, int32_t x, int32_t y);

 private:
  [[nodiscard]] bool segmentContains(size_t s, int32_t x, int32_t y) const {
    const size_t start = coordStarts_[s];
    return inArea(coordValues_.data() + start, coordStarts_[s + 1] - start, x, y);
  }
  // areaContains with the rectangle, by far the most common area, tested
  // in line: a hit test is one pass of these over the map.
  [[nodiscard]] static bool inArea(const int32_t* c, size_t count, int32_t x, int32_t y) {
    if (count == 4)
      return ((c[0] <= x && x <= c[2]) || (c[2] <= x && x <= c[0])) &&
             ((c[1] <= y && y <= c[3]) || (c[3] <= y && y <= c[1]));
    return count != 0 && areaContains(c, count, x, y);
  }
  // The search of a hit test: the cache point, the shortcut of maps of more
  // than 200 segments, then every segment in text order.
  int32_t findArea(int32_t x, int32_t y);
  // The first segment after `after` that contains the point, or -1.
  int64_t nextAreaContaining(int64_t after, int32_t x, int32_t y) const;
  // Builds the pairs of segment i unless they are built already.
  void selectArea(int64_t i);
  // The current area's own "dynamic" value, or null when it has none.
  const char* currentDynamic();

  std::vector<std::string> pairs_;
  std::vector<std::string> savedPairs_;
  int64_t pairsArea_ = -1;
  // The places of the pairs that selectArea appended for the area's own
  // title and dynamic attributes (-1 for none), so that an href parameter of
  // the same name never stands in for them.
  int64_t titlePair_ = -1;
  int64_t dynamicPair_ = -1;
  std::string mapText_;
  std::vector<size_t> segments_;     // start of each segment in mapText_
  std::vector<size_t> segmentEnds_;  // its NUL (the overwritten '>')
  std::vector<int32_t> coordValues_;
  std::vector<size_t> coordStarts_;  // one more entry than segments_
  int64_t currentArea_ = -1;
  int32_t lastX_ = 0;
  int32_t lastY_ = 0;
  bool hasLastPoint_ = false;
};

}  // namespace zd
