#include "chart/image_map_area.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "core/stream.h"
#include "support/xpath_query.h"

namespace {

using zd::IntArray;

constexpr double kPi = std::numbers::pi;

std::string streamText(qor::ostrstream& s) {
  return std::string(s.start() ? s.start() : "", static_cast<size_t>(s.size()));
}

std::vector<int32_t> values(IntArray a) { return std::vector<int32_t>(a.begin(), a.end()); }

// The expansion every image-map writer runs, over fixed field texts.
zd::AreaTextExpander fieldsOf(std::map<std::string, std::string> fields) {
  return [fields](const char* text, uint32_t mode) {
    zd::FieldTemplate t(text, mode);
    while (const char* name = t.nextField()) {
      const auto it = fields.find(name);
      if (it != fields.end()) t.replaceField(it->second.c_str());
    }
    return std::string(t.expandComputedFields(nullptr));
  };
}

const zd::AreaTextExpander kAsWritten = fieldsOf({});

// Area text

TEST(ImageMapAreaTest, AreaShapeText) {
  const struct {
    std::vector<int32_t> coords;
    int32_t dx, dy;
    const char* text;  // null: nothing written, false returned
  } cases[] = {
      {{30, 40, 10, 20}, 5, 5, R"(shape="rect" coords="15,25,35,45")"},
      {{1, 2, 3, 4}, 0, -10, R"(shape="rect" coords="1,-8,3,-6")"},
      {{1, 2, 3, 4, 5, 6}, 10, 20, R"(shape="poly" coords="11,22,13,24,15,26")"},
      {{0, 0, 0, 0, 4, 0, 0, 0}, 1, 1, R"(shape="poly" coords="1,1,1,1,5,1,1,1")"},
      // An odd count: the value without a partner is not read.
      {{7, 8, 9}, 0, 0, R"(shape="poly" coords="7,8")"},
      {{7, 8, 9, 10, 11}, 0, 0, R"(shape="poly" coords="7,8,9,10")"},
      // Offsets that would leave the int32 range stop at its limit.
      {{INT32_MAX, 0, 0, INT32_MIN, 0, 0},
       5,
       -5,
       R"(shape="poly" coords="2147483647,-5,5,-2147483648,5,-5")"},
      {{1, 2}, 0, 0, nullptr},
      {{0, 0, 0, 0, 0, 0}, 3, 3, nullptr},
      {{0, 0, 0, 0}, 3, 3, nullptr},
  };
  for (const auto& c : cases) {
    const auto n = static_cast<int32_t>(c.coords.size());
    qor::ostrstream s;
    EXPECT_EQ(zd::writeAreaShape(s, n, c.coords.data(), c.dx, c.dy), c.text != nullptr);
    EXPECT_EQ(streamText(s), c.text ? c.text : "");
    EXPECT_EQ(zd::formatAreaShape(n, c.coords.data(), c.dx, c.dy), c.text ? c.text : "");
  }
  qor::ostrstream s;
  EXPECT_FALSE(zd::writeAreaShape(s, 6, nullptr, 0, 0));
  EXPECT_EQ(s.size(), 0);
}

TEST(ImageMapAreaTest, AreaTags) {
  const struct {
    const char* url;
    const char* attributes;
    const char* tail;
  } cases[] = {
      {"a.html", "title='x'", R"( title="x" href="a.html" />)"},
      {"", "title='x'", R"( title="x" />)"},
      {nullptr, nullptr, R"( />)"},
      {"a.html?x=1&y=2", "", R"( href="a.html?x=1&amp;y=2" />)"},
      {"u", " nohref  alt = \"\" target=_blank ", R"( nohref alt="" target="_blank" href="u" />)"},
  };
  const std::array<int32_t, 4> rect{30, 40, 10, 20};
  for (const auto& c : cases) {
    qor::ostrstream area;
    zd::writeImageMapArea(area, zd::formatAreaShape(4, rect.data(), 5, 5).c_str(), c.url,
                          c.attributes, kAsWritten);
    const std::string expected =
        std::string(R"(<area shape="rect" coords="15,25,35,45")") + c.tail + "\n";
    EXPECT_EQ(streamText(area), expected);

    qor::ostrstream polygon;
    zd::writeImageMapPolygon(polygon, 4, rect.data(), 5, 5, c.url, c.attributes, kAsWritten);
    EXPECT_EQ(streamText(polygon), expected);
  }

  qor::ostrstream s;
  const std::array<int32_t, 6> poly{0, 0, 10, 0, 0, 10};
  zd::writeImageMapPolygon(s, 6, poly.data(), 1, 2, "u", "alt=\"\"", kAsWritten);
  EXPECT_EQ(streamText(s),
            "<area shape=\"poly\" coords=\"1,2,11,2,1,12\" alt=\"\" href=\"u\" />\n");

  qor::ostrstream none;
  const std::array<int32_t, 6> zeros{};
  zd::writeImageMapPolygon(none, 6, zeros.data(), 1, 2, "u", "t", kAsWritten);
  zd::writeImageMapPolygon(none, 2, poly.data(), 1, 2, "u", "t", kAsWritten);
  EXPECT_EQ(none.size(), 0);
}

TEST(ImageMapAreaTest, ExtraAttributeTemplatesSplitIntoAttributes) {
  const struct {
    const char* text;
    std::vector<std::string> names, values;
  } cases[] = {
      {"title='{label}' target=\"_blank\" id=p{x}", {"title", "target", "id"},
       {"{label}", "_blank", "p{x}"}},
      // Quotes of the other kind are text; an open quote runs to the end.
      {"title=\"it's\" alt='say \"hi\"", {"title", "alt"}, {"it's", "say \"hi\""}},
      // Names that are no attribute names are dropped with their values.
      {"\"><script>x</script> on\"click=y title=ok", {"title"}, {"ok"}},
      {"  ", {}, {}},
  };
  for (const auto& c : cases) {
    const std::vector<zd::AreaAttribute> got = zd::parseAreaAttributes(c.text);
    ASSERT_EQ(got.size(), c.names.size()) << c.text;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].name, c.names[i]) << c.text;
      EXPECT_EQ(got[i].value, c.values[i]) << c.text;
      EXPECT_TRUE(got[i].hasValue) << c.text;
    }
  }
  EXPECT_TRUE(zd::parseAreaAttributes(nullptr).empty());
}

// What an HTML parser makes of the first area of a map: xmllint reads the
// map as HTML and answers XPath questions about it, so the check does not
// rest on this library's idea of HTML.
class HtmlReader {
 public:
  explicit HtmlReader(const std::string& map) {
    path_ = std::string(ZUDORI_TEST_OUTPUT) + "/image_map_area_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".html";
    FILE* f = std::fopen(path_.c_str(), "wb");
    if (!f) return;
    const std::string page =
        "<!DOCTYPE html><html><body><map name=\"m\">" + map + "</map></body></html>";
    std::fwrite(page.data(), 1, page.size(), f);
    std::fclose(f);
  }

  // The result of an XPath string expression over the page.
  std::string query(const std::string& expression) const {
    return zd::test::xpathQuery(path_, expression);
  }

 private:
  std::string path_;
};

TEST(ImageMapAreaTest, AttributeValuesReadBackAsTheirText) {
  const std::string label = "x' onmouseover='alert(1)' \"<b>&amp;";
  const std::string xLabel = "a\"b') + evil('";
  const zd::AreaTextExpander expand = fieldsOf({{"label", label}, {"xLabel", xLabel}});
  const std::array<int32_t, 4> rect{1, 2, 3, 4};
  const struct {
    const char* url;
    const char* attributes;
    // What the parser must read: the attribute count, and name and value of
    // each attribute beyond shape and coords.
    std::vector<std::pair<std::string, std::string>> read;
  } cases[] = {
      // The template's own quotes and the value's: the JavaScript escapes
      // come first, then the HTML ones.
      {"javascript:f(\"{xLabel}\")", "", {{"href", "javascript:f(\"a\\\"b\\') + evil(\\'\")"}}},
      {"javascript:f('{label}')", "",
       {{"href", "javascript:f('x\\' onmouseover=\\'alert(1)\\' \\\"<b>\\x26amp;')"}}},
      // A URL: values escaped for the URL, the template's '&' for HTML.
      {"a.php?x=1&y={label}", "",
       {{"href", "a.php?x=1&y=x'%20onmouseover%3D'alert(1)'%20\"<b>%26amp;"}}},
      {"", "title='{label}' target=\"_blank\"", {{"title", label}, {"target", "_blank"}}},
      {"", "title=\"a & b < c > d\" alt='{xLabel}'", {{"title", "a & b < c > d"}, {"alt", xLabel}}},
      {"u", "\"><script>x</script> title={label}",
       {{"title", label}, {"href", "u"}}},
  };
  for (const auto& c : cases) {
    qor::ostrstream out;
    zd::writeImageMapPolygon(out, 4, rect.data(), 0, 0, c.url, c.attributes, expand);
    const std::string map = streamText(out);
    const HtmlReader html(map);
    ASSERT_EQ(html.query("count(//area)"), "1") << map;
    EXPECT_EQ(html.query("count(//area/@*)"), std::to_string(2 + c.read.size())) << map;
    EXPECT_EQ(html.query("count(//script)"), "0") << map;
    EXPECT_EQ(html.query("string(//area/@coords)"), "1,2,3,4") << map;
    for (const auto& [name, value] : c.read) {
      EXPECT_EQ(html.query("string(//area/@" + name + ")"), value) << map;
    }
  }
}

TEST(ImageMapAreaTest, HtmlEscapingIsTheStandardOne) {
  std::string out = "=";
  zd::appendHtmlEscaped(out, "a&b<c>d\"e'f\xc3\xa9");
  EXPECT_EQ(out, "=a&amp;b&lt;c&gt;d&quot;e&#39;f\xc3\xa9");
}

// Hot-spot geometry

// The arc's points as the hot-spot rule places them, worked out
// independently of the step logic: a_i = min(start + i*30deg, end).
std::vector<int32_t> arcPoints(double r, double start, double end, int n) {
  std::vector<int32_t> pts;
  for (int i = 0; i <= n; ++i) {
    const double a = std::min(start + i * kPi / 6, end);
    pts.push_back(static_cast<int32_t>(std::floor(r * 1.035 * std::sin(a) + 0.5)));
    pts.push_back(static_cast<int32_t>(-std::floor(r * 1.035 * std::cos(a) + 0.5)));
  }
  return pts;
}

TEST(ImageMapAreaTest, ArcQuarterSector) {
  std::array<int32_t, zd::kArcPolygonCapacity> buf{};
  const IntArray arc =
      zd::arcToPolygon(buf.data(), zd::kArcPolygonCapacity, 60, 60, 0, 0, 0, kPi / 2);
  ASSERT_EQ(arc.size(), 10);
  EXPECT_EQ(arc.data, buf.data());
  // Radius 62.1: points at 0, 30, 60 and 90 degrees, then the centre.
  EXPECT_EQ(values(arc), (std::vector<int32_t>{0, -62, 31, -54, 54, -31, 62, 0, 0, 0}));
}

TEST(ImageMapAreaTest, ArcStepsAndRings) {
  const struct {
    double start, end;
    double inner;
    int n;             // steps expected
    double wrapStart;  // start of the arc as drawn
    double wrapEnd;
  } cases[] = {
      {0, 0.52, 0, 1, 0, 0.52},
      {0, 0.55, 0, 2, 0, 0.55},
      {1, 1 + kPi / 6 * 1.04, 0, 1, 1, 1 + kPi / 6 * 1.04},
      {1, 1 + kPi / 6 * 1.06, 0, 2, 1, 1 + kPi / 6 * 1.06},
      // End below start: on by a full turn.
      {5, 1, 0, 5, 5, 1 + 6.28318530717958},
      {0, 2 * kPi, 0, 12, 0, 6.28318530717958},
      {0, 2 * kPi, 10, 12, 0, 6.28318530717958},
      {0.3, 2.0, 40, 4, 0.3, 2.0},
  };
  for (const auto& c : cases) {
    std::array<int32_t, zd::kArcPolygonCapacity> buf{};
    const IntArray arc = zd::arcToPolygon(buf.data(), zd::kArcPolygonCapacity, 100, 100, c.inner,
                                          c.inner, c.start, c.end);
    const std::vector<int32_t> outer = arcPoints(100, c.wrapStart, c.wrapEnd, c.n);
    std::vector<int32_t> expected = outer;
    if (c.inner > 0) {
      const std::vector<int32_t> inner = arcPoints(c.inner, c.wrapStart, c.wrapEnd, c.n);
      for (int i = c.n; i >= 0; --i) {
        expected.push_back(inner[2 * i]);
        expected.push_back(inner[2 * i + 1]);
      }
    } else {
      expected.push_back(0);
      expected.push_back(0);
    }
    EXPECT_EQ(values(arc), expected) << c.start << " " << c.end;
  }
}

TEST(ImageMapAreaTest, ArcEllipseRadii) {
  std::array<int32_t, zd::kArcPolygonCapacity> buf{};
  const IntArray arc =
      zd::arcToPolygon(buf.data(), zd::kArcPolygonCapacity, 200, 50, 100, 20, 0, kPi);
  ASSERT_EQ(arc.size(), 4 * 7);
  // Outer starts at the top (0, -51.75 -> -52), inner ends the outline there.
  EXPECT_EQ(arc[0], 0);
  EXPECT_EQ(arc[1], -52);
  EXPECT_EQ(arc[6 * 2], 0);
  EXPECT_EQ(arc[6 * 2 + 1], 52);
  EXPECT_EQ(arc[6 * 2 + 2], 0);   // inner point at the end angle comes first
  EXPECT_EQ(arc[6 * 2 + 3], 21);  // -floor(-20.7 + 0.5)
  EXPECT_EQ(arc[4 * 7 - 2], 0);   // inner point 0 comes last
  EXPECT_EQ(arc[4 * 7 - 1], -21);
}

TEST(ImageMapAreaTest, ArcSpanOfManyTurnsIsCutToOne) {
  // The buffer is exactly the documented size, so that the address sanitizer
  // catches a write past it.
  const auto capacity = static_cast<size_t>(zd::kArcPolygonCapacity);
  std::unique_ptr<int32_t[]> buf(new int32_t[capacity]);
  const IntArray full =
      zd::arcToPolygon(buf.get(), zd::kArcPolygonCapacity, 80, 60, 30, 20, 0.25, 0.25 + 2 * kPi);
  const std::vector<int32_t> fullTurn = values(full);
  ASSERT_EQ(fullTurn.size(), capacity);

  for (double end : {0.25 + 4 * kPi, 0.25 + 1000.0, 1e6, 1e300}) {
    const IntArray arc =
        zd::arcToPolygon(buf.get(), zd::kArcPolygonCapacity, 80, 60, 30, 20, 0.25, end);
    EXPECT_EQ(values(arc), fullTurn) << end;
  }
  std::unique_ptr<int32_t[]> sector(new int32_t[28]);
  EXPECT_EQ(zd::arcToPolygon(sector.get(), 28, 80, 60, 0, 0, -50, 50).size(), 28);
}

TEST(ImageMapAreaTest, ArcDegenerateInput) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  std::array<int32_t, zd::kArcPolygonCapacity> buf{};
  const int32_t cap = zd::kArcPolygonCapacity;

  // Nothing at all.
  for (const auto& [start, end] : std::vector<std::pair<double, double>>{
           {1, 1}, {nan, 1}, {0, nan}, {inf, 1}, {0, inf}, {-inf, inf}}) {
    const IntArray arc = zd::arcToPolygon(buf.data(), cap, 10, 10, 0, 0, start, end);
    EXPECT_TRUE(arc.empty()) << start << " " << end;
    EXPECT_EQ(arc.data, nullptr);
  }
  EXPECT_TRUE(zd::arcToPolygon(nullptr, cap, 10, 10, 0, 0, 0, 1).empty());
  // Too small a buffer for the points this arc needs: a quarter needs 10.
  EXPECT_TRUE(zd::arcToPolygon(buf.data(), 9, 10, 10, 0, 0, 0, kPi / 2).empty());
  EXPECT_EQ(zd::arcToPolygon(buf.data(), 10, 10, 10, 0, 0, 0, kPi / 2).size(), 10);

  // Radii that are not numbers or too large for an int give clamped points.
  IntArray arc = zd::arcToPolygon(buf.data(), cap, nan, 1e300, nan, 5, 0, kPi / 2);
  ASSERT_EQ(arc.size(), 10);  // a NaN inner radius is no ring
  EXPECT_EQ(arc[0], 0);
  EXPECT_EQ(arc[1], INT32_MIN);
  arc = zd::arcToPolygon(buf.data(), cap, inf, -inf, 0, 0, 0, kPi / 2);
  ASSERT_EQ(arc.size(), 10);
  EXPECT_EQ(arc[0], 0);  // inf * sin(0) is not a number
  EXPECT_EQ(arc[1], INT32_MAX);

  // More than a full turn backwards: one step, both ends at the end angle.
  arc = zd::arcToPolygon(buf.data(), cap, 100, 100, 0, 0, 20, 1);
  const std::vector<int32_t> p = arcPoints(100, 1 + 6.28318530717958, 1 + 6.28318530717958, 0);
  EXPECT_EQ(values(arc), (std::vector<int32_t>{p[0], p[1], p[0], p[1], 0, 0}));
}

TEST(ImageMapAreaTest, LinePolygons) {
  const struct {
    int32_t x1, y1, x2, y2, width;
    std::vector<int32_t> expected;
  } cases[] = {
      {0, 0, 10, 0, 5, {0, -2, 10, 3}},
      {5, 5, 5, 5, 4, {3, 3, 7, 7}},
      {3, 0, 3, 9, 3, {2, 0, 5, 9}},
      // Slanted: 3-4-5 triangle, k = 2: px = floor(0.5 - 8) = -8, py = 6.
      {0, 0, 3, 4, 10, {-4, 3, 4, -3, 7, 1, -1, 7}},
      {0, 0, 9, 9, 6, {-2, 2, 2, -2, 11, 7, 7, 11}},
      // px = floor(0.5 - 3) = -3 halves toward zero: hx = -1, rx = -2.
      {0, 0, 4, 3, 5, {-1, 2, 2, -2, 6, 1, 3, 5}},
      {0, 0, 10, 0, 0, {}},
      {0, 0, 10, 5, -3, {}},
      // Coordinates at the int32 limits stay there.
      {INT32_MIN, 0, INT32_MAX, 0, 4, {INT32_MIN, -2, INT32_MAX, 2}},
      {0, INT32_MAX, 0, INT32_MAX, 2, {-1, INT32_MAX - 1, 1, INT32_MAX}},
  };
  for (const auto& c : cases) {
    std::array<int32_t, zd::kLinePolygonCapacity> buf{};
    const IntArray p =
        zd::lineToPolygon(buf.data(), zd::kLinePolygonCapacity, c.x1, c.y1, c.x2, c.y2, c.width);
    EXPECT_EQ(values(p), c.expected) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    EXPECT_EQ(p.data, c.expected.empty() ? nullptr : buf.data());
  }

  std::array<int32_t, 8> buf{};
  EXPECT_TRUE(zd::lineToPolygon(buf.data(), 7, 0, 0, 3, 4, 2).empty());
  EXPECT_EQ(zd::lineToPolygon(buf.data(), 4, 0, 0, 3, 0, 2).size(), 4);
  EXPECT_TRUE(zd::lineToPolygon(buf.data(), 3, 0, 0, 3, 0, 2).empty());
  EXPECT_TRUE(zd::lineToPolygon(nullptr, 8, 0, 0, 3, 0, 2).empty());
  // Extreme slants stay within the int32 range.
  const IntArray wide =
      zd::lineToPolygon(buf.data(), 8, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX);
  EXPECT_EQ(wide.size(), 8);
}

TEST(ImageMapAreaTest, SwapPointXY) {
  std::vector<int32_t> pts{1, 2, 3, 4, 5};
  const IntArray r = zd::swapPointXY(5, pts.data());
  EXPECT_EQ(r.size(), 5);
  EXPECT_EQ(r.data, pts.data());
  EXPECT_EQ(pts, (std::vector<int32_t>{2, 1, 4, 3, 5}));
  EXPECT_TRUE(zd::swapPointXY(0, pts.data()).empty());
  EXPECT_TRUE(zd::swapPointXY(-2, pts.data()).empty());
  EXPECT_EQ(pts, (std::vector<int32_t>{2, 1, 4, 3, 5}));
}

// URL and template text

TEST(ImageMapAreaTest, MergeUrlQuery) {
  const struct {
    const char* url;
    const char* query;
    const char* merged;
  } cases[] = {
      {"a.html", "x=1", "a.html?x=1"},
      {"a.html?y=2", "x=1", "a.html?y=2&x=1"},
      {"a.html", "&x=1", "a.html&x=1"},
      {"a.html", "?x=1", "a.html?x=1"},
      {"a.html", " ", "a.html"},
      {"a.html", "", "a.html"},
      {"a.html", nullptr, "a.html"},
      {"", "x=1", ""},
      {nullptr, "x=1", ""},
      {"go?{queryParam}", "x=1&y=2", "go?x=1\x1Ey=2"},
      {"{queryParam}/{queryParam}", "a&b",
       "a\x1E"
       "b/a\x1E"
       "b"},
      {"go?{queryParam}", nullptr, "go?"},
      {"go?{queryParam}", " ", "go? "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(zd::mergeUrlQuery(c.url, c.query), c.merged)
        << (c.url ? c.url : "(null)") << " + " << (c.query ? c.query : "(null)");
}

TEST(ImageMapAreaTest, ReplacePlaceholder) {
  const struct {
    const char* text;
    const char* placeholder;
    const char* replacement;
    const char* result;
  } cases[] = {
      {"a{x}b{x}c", "{x}", "1", "a1b1c"},
      {"{x}{x}", "{x}", "{x}{x}", "{x}{x}{x}{x}"},  // inserted text is not searched
      {"xx", "x", "xx", "xxxx"},
      {"aaa", "aa", "b", "ba"},
      {"a{x}", "{x}", nullptr, "a"},
      {"abc", "", "z", "abc"},
      {"abc", nullptr, "z", "abc"},
      {nullptr, "{x}", "z", ""},
      {"", "{x}", "z", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(zd::replacePlaceholder(c.text, c.placeholder, c.replacement), c.result)
        << (c.text ? c.text : "(null)");
}

TEST(ImageMapAreaTest, ApplyDefaultTemplate) {
  EXPECT_EQ(zd::applyDefaultTemplate("<b>{default}</b>{default}", "D"), "<b>D</b>D");
  EXPECT_EQ(zd::applyDefaultTemplate("plain", "D"), "plain");
  EXPECT_EQ(zd::applyDefaultTemplate("{default}", nullptr), "");
  EXPECT_EQ(zd::applyDefaultTemplate("", "D"), "D");
  EXPECT_EQ(zd::applyDefaultTemplate(nullptr, "D"), "D");
  EXPECT_EQ(zd::applyDefaultTemplate(nullptr, nullptr), "");
}

TEST(ImageMapAreaTest, ParseIndexedName) {
  const struct {
    const char* text;
    const char* prefix;
    int32_t index;
  } cases[] = {
      {"field12", "field", 12},
      {"field", "field", -1},
      {"field0", "field", 0},
      {"field00", "field", 0},
      {"x1", "field", -2},
      {"fiel", "field", -2},
      {"field-3", "field", -3},
      {"field 7x", "field", 7},
      {"field+4", "field", 4},
      {"field 0", "field", -1},
      {"field-0", "field", -1},
      {"fieldx", "field", -1},
      {"field99999999999", "field", INT32_MAX},
      {"field-99999999999", "field", INT32_MIN},
      {"field-2147483648", "field", INT32_MIN},
      {"5", "", 5},
      {"5", nullptr, 5},
      {nullptr, "field", -2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(zd::parseIndexedName(c.text, c.prefix), c.index) << (c.text ? c.text : "(null)");
}

}  // namespace
