/*
 * Checks the lookup of a point in the text of an HTML image map. The text is cut into segments
 * numbered from 1, including tags that are no areas, and a query returns the number of the segment
 * hit, or 0. A hit also makes that area current, and the key and value calls read only the current
 * area, so a query has to come before them. State lasts between queries: in large maps the current
 * area can win over an earlier one. Dynamic areas need a chart to confirm them.
 */
#include "interact/image_map_handler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chart/test_chart.h"

namespace zd {
namespace {

struct Deleter {
  void operator()(ImageMapHandler* h) const { h->destroy(); }
};
using Handler = std::unique_ptr<ImageMapHandler, Deleter>;

Handler make(const char* text) { return Handler(ImageMapHandlerImpl::create(text)); }

std::string area(const std::string& coords, const std::string& rest = "") {
  return "<area shape=\"poly\" coords=\"" + coords + "\"" + (rest.empty() ? "" : " " + rest) + " />\n";
}

// Every pair of the current area, keys and values in turn.
std::vector<std::string> pairsOf(ImageMapHandler& h) {
  std::vector<std::string> out;
  // getKey returns null past the last pair, and also when no area is current, so the list is then
  // empty.
  for (int32_t i = 0; h.getKey(i); ++i) {
    out.emplace_back(h.getKey(i));
    out.emplace_back(h.getValue2(i));
  }
  return out;
}

TEST(ImageMapHandler, HitNumbersCountEverySegment) {
  // Segments: the map tag, two areas, the closing tag.
  const std::string map = "<map name='m'>\n" + area("10,10,20,20", "href='a'") +
                          area("50,50,5", "href='b'") + "</map>";
  auto h = make(map.c_str());
  // Points are rounded first and edges belong to the area: 9.5 becomes 10 and hits, 20.49 becomes
  // 20 and hits, 20.5 becomes 21 and misses. For the circle around (50,50) with radius 5, (54,53)
  // gives 16 + 9 = 25, exactly on the edge.
  const struct {
    double x, y;
    int32_t hit;
  } cases[] = {
      {15, 15, 2}, {10, 20, 2},     {20, 10, 2},  {21, 15, 0},  {50, 55, 3},   {54, 53, 3},
      {50, 56, 0}, {19.6, 19.4, 2}, {20.5, 15, 0}, {20.49, 15, 2}, {55, 50.2, 3}, {9.5, 9.5, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(h->getHotSpot(c.x, c.y), c.hit) << c.x << "," << c.y;
    if (c.hit) {
      EXPECT_STREQ(h->getValue("path"), c.hit == 2 ? "a" : "b");
    }
  }
  EXPECT_EQ(static_cast<ImageMapHandlerImpl*>(h.get())->segmentCount(), 4);
}

TEST(ImageMapHandler, TheCountOfValuesDecidesTheShape) {
  // Written as "poly" every time: four values are a rectangle (corners in
  // either order), three a circle, two never hit, five a polygon of two
  // points (no area), six a triangle.
  const std::string map = area("40,40,30,30") + area("100,100,10") + area("200,200") +
                          area("300,300,310,310,5") + area("0,0,60,0,0,60");
  auto h = make(map.c_str());
  // No map tag precedes the areas, so the first one is segment 1. In the circle of radius 10,
  // (107,107) gives 49 + 49 = 98, within 100, while (108,108) gives 128. The triangle's long side
  // is x + y = 60, so (1,58) is inside and (2,59) outside.
  const struct {
    int32_t x, y, hit;
  } cases[] = {{35, 35, 1}, {30, 40, 1}, {100, 110, 2}, {107, 107, 2}, {108, 108, 0},
               {200, 200, 0}, {305, 305, 0}, {10, 10, 5}, {40, 25, 0}, {1, 58, 5}, {2, 59, 0}};
  for (const auto& c : cases) EXPECT_EQ(h->getHotSpot(c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST(ImageMapHandler, NegativeAndHugeCoordinates) {
  // 99999999999 is clamped to the largest int32, so the second area is a strip a single x wide.
  // The empty value in the last list counts as 0.
  const std::string map = area("-20,-20,5,5") + area("2147483647,0,99999999999,10") +
                          area("0,0,2147483647") + area("1,,2,3");
  auto h = make(map.c_str());
  EXPECT_EQ(h->getHotSpot(-10, -3), 1);
  EXPECT_EQ(h->getHotSpot(2147483647.0, 5), 2);
  // The circle's squares overflow 64 bits nowhere.
  EXPECT_EQ(h->getHotSpot(-2147483647.0, 0), 3);
  EXPECT_EQ(h->getHotSpot(-2147483648.0, 0), 0);
  // Query points are clamped too: 1e300 lands on the strip of area 2, while -1e300 as y ends up
  // one beyond the circle's radius.
  EXPECT_EQ(h->getHotSpot(1e300, 0), 2);
  EXPECT_EQ(h->getHotSpot(0, -1e300), 0);
  EXPECT_EQ(h->getHotSpot(1.5, 0.2), 1);
  EXPECT_EQ(h->getHotSpot(std::nan(""), 0), 0);
  EXPECT_EQ(h->getKey(0), nullptr);
}

TEST(ImageMapHandler, QueryPairsThenCoordsAndTitle) {
  const std::string map = area("0,0,10,10", "title=\"A &#66; &amp; C\" href=\"page?A=1&amp;a=2&amp;b\"") +
                          area("20,0,30,10", "href='x?path=p2&title=param' title='own'") +
                          area("40,0,50,10", "href='plain.html'");
  auto h = make(map.c_str());
  EXPECT_EQ(h->getKey(0), nullptr);  // before any hit
  EXPECT_EQ(h->getValue("path"), nullptr);
  ASSERT_EQ(h->getHotSpot(5, 5), 1);
  // Keys are in lower case, and a repeated key joins its values with \x1F. The literal is split
  // because \x1F2 would be read as a single hex escape.
  EXPECT_EQ(pairsOf(*h), (std::vector<std::string>{"path", "page", "a", "1\x1F" "2", "b", "",
                                                   "coords", "0,0,10,10", "title", "A B & C"}));
  EXPECT_EQ(h->getKey(-1), nullptr);
  EXPECT_EQ(h->getKey(5), nullptr);
  EXPECT_EQ(h->getValue2(5), nullptr);
  EXPECT_STREQ(h->getValue("COORDS"), "0,0,10,10");
  EXPECT_EQ(h->getValue("missing"), nullptr);
  EXPECT_EQ(h->getValue(nullptr), nullptr);

  ASSERT_EQ(h->getHotSpot(25, 5), 2);
  EXPECT_STREQ(h->getValue("path"), "x\x1Fp2");
  // The query's "title" comes first; the area's own title follows it.
  EXPECT_STREQ(h->getValue("title"), "param");
  // The pairs are path, title, coords, title. A lookup by name stops at index 1, so the second
  // title can be reached only by its index.
  EXPECT_STREQ(h->getValue2(3), "own");

  ASSERT_EQ(h->getHotSpot(45, 5), 3);
  EXPECT_EQ(pairsOf(*h), (std::vector<std::string>{"path", "plain.html", "coords", "40,0,50,10",
                                                   "title", ""}));
  // A miss drops the current area, so values of the earlier hit can't be read afterwards.
  EXPECT_EQ(h->getHotSpot(100, 100), 0);
  EXPECT_EQ(h->getKey(0), nullptr);
  EXPECT_EQ(h->getValue("path"), nullptr);
}

TEST(ImageMapHandler, TitlesWithMarkupAndSplitTags) {
  // "*>" of a GFML tag ends no segment; a plain '>' splits the tag, and the
  // pairs are still read from both parts, without that '>'.
  const std::string map = area("0,0,10,10", "title='<*font color=red*>hot' href='a?x=1'") +
                          area("20,0,30,10", "title='1 > 0' href='b?y=2'");
  auto h = make(map.c_str());
  // The first area is one segment and the second is two; the line end after the last tag adds
  // none.
  EXPECT_EQ(static_cast<ImageMapHandlerImpl*>(h.get())->segmentCount(), 3);
  ASSERT_EQ(h->getHotSpot(5, 5), 1);
  EXPECT_STREQ(h->getValue("title"), "<*font color=red*>hot");
  ASSERT_EQ(h->getHotSpot(25, 5), 2);
  EXPECT_STREQ(h->getValue("title"), "1  0");
  EXPECT_STREQ(h->getValue("y"), "2");
}

TEST(ImageMapHandler, AttributesAreFoundOnlyWhereTheyBegin) {
  // A lookup by name alone would take the coords inside data-x.
  auto h = make("<area data-x='coords=\"90,90,99,99\"' coords=\"0,0,10,10\" subtitle='sub' "
                "href='p?q=title=x'>");
  EXPECT_EQ(h->getHotSpot(95, 95), 0);
  ASSERT_EQ(h->getHotSpot(5, 5), 1);
  EXPECT_STREQ(h->getValue2(2), "0,0,10,10");
  EXPECT_STREQ(h->getValue("title"), "");
  EXPECT_STREQ(h->getValue("q"), "title=x");
}

TEST(ImageMapHandler, FirstHitAtTheOriginTestsTheAreas) {
  auto h = make(area("0,0,4,4").c_str());
  // A handler that remembers its last point and starts from zero could take this first query for a
  // repeat and answer that there is no area.
  EXPECT_EQ(h->getHotSpot(0, 0), 1);
  EXPECT_EQ(h->getHotSpot(0, 0), 1);
}

// A map of n segments: filler areas far away, then two overlapping areas.
std::string overlapMap(int segments) {
  std::string map;
  for (int i = 0; i < segments - 2; ++i) map += area("1000,1000,1001,1001");
  return map + area("0,0,100,100", "href='first'") + area("50,50,150,150", "href='second'");
}

TEST(ImageMapHandler, LargeMapsKeepTheAreaAlreadyFound) {
  const struct {
    int segments;
    // Both of the last areas contain (75,75). With 200 segments the first of them in order wins
    // again; with 201 the area hit last is kept as long as it still contains the point.
    int32_t afterSecond;
  } cases[] = {{200, 199}, {201, 201}};
  for (const auto& c : cases) {
    const std::string map = overlapMap(c.segments);
    auto h = make(map.c_str());
    const int32_t first = c.segments - 1, second = c.segments;
    EXPECT_EQ(h->getHotSpot(75, 75), first) << c.segments;
    EXPECT_EQ(h->getHotSpot(140, 140), second) << c.segments;
    EXPECT_EQ(h->getHotSpot(75, 75), c.afterSecond) << c.segments;
    EXPECT_EQ(h->getHotSpot(500, 500), 0);
    // The miss before this left no current area to keep, so the order of the map decides again.
    EXPECT_EQ(h->getHotSpot(76, 76), first) << c.segments;
  }
}

TEST(ImageMapHandler, TheShortcutPassesOverSpecialLinks) {
  for (const char* path : {"!action", "~!action"}) {
    std::string map;
    // With the two areas below this makes 201 segments, enough for the current area to be kept.
    // One whose path starts with "!" or "~!" loses that advantage, so the first match in order
    // wins.
    for (int i = 0; i < 199; ++i) map += area("1000,1000,1001,1001");
    map += area("0,0,100,100", "href='first'") + area("50,50,150,150", std::string("href='") + path + "'");
    auto h = make(map.c_str());
    ASSERT_EQ(h->getHotSpot(140, 140), 201);
    EXPECT_EQ(h->getHotSpot(75, 75), 200) << path;
  }
}

// A chart that owns dynamic area 7: it answers the id it was given and
// fills in the point for the templates.
class DynamicChart : public test::TestChart {
 public:
  // Records the call before deciding, so refused queries can be checked too. The area's pairs must
  // already be readable through the handler here, since a positive answer rewrites them with
  // setValue. v is a copy, so it stays intact while the handler replaces its own text.
  int32_t resolveDynamicHotSpot(int32_t id, ImageMapHandler* handler, double x, double y) override {
    ++calls;
    lastId = id;
    lastX = x;
    lastY = y;
    if (id != 7) return -1;
    if (answer > 0) {
      for (int32_t i = 0; handler->getKey(i) && *handler->getKey(i); ++i) {
        std::string v = handler->getValue2(i);
        const size_t at = v.find("{x}");
        if (at != std::string::npos) handler->setValue(i, v.replace(at, 3, std::to_string(x)).c_str());
      }
    }
    return answer;
  }
  int32_t answer = 1;
  int calls = 0;
  int32_t lastId = 0;
  double lastX = 0, lastY = 0;
};

TEST(ImageMapHandler, DynamicAreasAreResolvedOrPassedOver) {
  const std::string map = area("0,0,100,100", "dynamic=' 7x' href='surf?x={x}' title=''") +
                          area("0,0,100,100", "href='below' title='t'");
  // Both areas cover the same rectangle, so passing over the dynamic one shows as hit 2. Its id is
  // read as a leading integer, so ' 7x' gives 7. Zero and negative answers have the same effect.
  const struct {
    int32_t answer;
    int32_t hit;
    const char* path;
  } cases[] = {{1, 1, "surf"}, {0, 2, "below"}, {-1, 2, "below"}};
  for (const auto& c : cases) {
    auto h = make(map.c_str());
    DynamicChart chart;
    chart.answer = c.answer;
    EXPECT_EQ(h->getHotSpot2(12.25, 30, &chart), c.hit) << c.answer;
    EXPECT_EQ(chart.calls, 1);
    EXPECT_EQ(chart.lastId, 7);
    // The chart gets the exact point, not the rounded one.
    EXPECT_EQ(chart.lastX, 12.25);
    EXPECT_EQ(chart.lastY, 30);
    EXPECT_STREQ(h->getValue("path"), c.path);
    if (c.hit == 1) {
      EXPECT_STREQ(h->getValue("x"), "12.250000");
      // The map gives this area an empty title; once the area is resolved, it reads as this marker
      // instead.
      EXPECT_STREQ(h->getValue("title"), "<*gfml*>");
      EXPECT_STREQ(h->getValue("dynamic"), " 7x");
      // The next pass starts again from the values as the map wrote them.
      EXPECT_EQ(h->getHotSpot2(12.25, 30, &chart), 1);
      EXPECT_EQ(chart.calls, 2);
      EXPECT_STREQ(h->getValue("x"), "12.250000");
      EXPECT_STREQ(h->getValue("title"), "<*gfml*>");
    }
  }
  // Without a chart the dynamic area is never the answer.
  auto h = make(map.c_str());
  EXPECT_EQ(h->getHotSpot(50, 50), 2);
  // Nothing behind it: no area.
  auto alone = make(area("0,0,10,10", "dynamic='7'").c_str());
  EXPECT_EQ(alone->getHotSpot(5, 5), 0);
  EXPECT_EQ(alone->getKey(0), nullptr);
  DynamicChart other;
  other.answer = 0;
  EXPECT_EQ(alone->getHotSpot2(6, 5, &other), 0);
}

TEST(ImageMapHandler, AQueryParameterNamedDynamicIsNoDynamicArea) {
  // Only an attribute of the tag itself makes an area dynamic. The key from the query is an
  // ordinary pair, and no chart is needed for the hit.
  auto h = make((area("0,0,10,10", "href='p?dynamic=3'")).c_str());
  EXPECT_EQ(h->getHotSpot(5, 5), 1);
  EXPECT_STREQ(h->getValue("dynamic"), "3");
}

TEST(ImageMapHandler, SetValueRewritesOnlyPairsThatExist) {
  auto h = make(area("0,0,10,10", "href='p?a=1'").c_str());
  h->setValue(0, "ignored");  // no current area
  ASSERT_EQ(h->getHotSpot(1, 1), 1);
  h->setValue(1, "2");
  h->setValue(-1, "x");
  h->setValue(9, "x");
  h->setValue(0, nullptr);
  // Null was stored as an empty string, and the writes to indexes -1 and 9 changed nothing.
  EXPECT_EQ(pairsOf(*h), (std::vector<std::string>{"path", "", "a", "2", "coords", "0,0,10,10",
                                                   "title", ""}));
}

TEST(ImageMapHandler, HostileText) {
  // Null, no '>' at all, unclosed tags, '>' inside quotes.
  for (const char* text : {static_cast<const char*>(nullptr), "", "<area coords='0,0,9,9'",
                           ">>>>", "<area coords='0,0,9,9' title='a>b>c' <area coords='1"}) {
    auto h = make(text);
    const int32_t hit = h->getHotSpot(5, 5);
    EXPECT_TRUE(hit == 0 || hit == 1) << (text ? text : "null");
    if (hit == 0) {
      EXPECT_EQ(h->getKey(0), nullptr);
    }
  }
  auto h = make("<area coords='0,0,9,9' title='a>b>c' href='u'>");
  ASSERT_EQ(h->getHotSpot(5, 5), 1);
  // Two plain '>' cut this tag into three segments, yet the href in the last one is still found.
  EXPECT_STREQ(h->getValue("title"), "abc");
  EXPECT_STREQ(h->getValue("path"), "u");
}

TEST(ImageMapHandler, ALargeHostileMap) {
  // 200,000 areas in about 10 MB, every tenth with a '>' inside its title and
  // unclosed at the end.
  std::string map;
  map.reserve(11u << 20);
  for (int i = 0; i < 200000; ++i) {
    const int x = (i % 400) * 10, y = (i / 400) * 10;
    map += "<area shape=\"rect\" coords=\"" + std::to_string(x) + "," + std::to_string(y) + "," +
           std::to_string(x + 9) + "," + std::to_string(y + 9) + "\" title=\"" +
           (i % 10 == 0 ? "a>b" : "area") + std::string(12, ' ') + "\" href=\"detail.html?i=" +
           std::to_string(i) + "\" />\n";
  }
  map += "<area coords='0,0,1";
  auto h = make(map.c_str());
  const auto* impl = static_cast<ImageMapHandlerImpl*>(h.get());
  // 20,000 areas are split in two, and the unclosed tag at the end adds no segment.
  EXPECT_EQ(impl->segmentCount(), 220000);
  // Area 80100 (column 100, row 200) follows 80100 areas, 8010 of them
  // split in two by the '>' of their title; it is split itself.
  EXPECT_EQ(h->getHotSpot(1005, 2005), 88111);
  EXPECT_STREQ(h->getValue("i"), "80100");
  EXPECT_EQ(std::string(h->getValue("title")), "ab" + std::string(12, ' '));
  EXPECT_EQ(h->getHotSpot(3995, 4995), 220000);
  EXPECT_STREQ(h->getValue("i"), "199999");
  EXPECT_EQ(h->getHotSpot(-5, -5), 0);
}

}  // namespace
}  // namespace zd
