#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "axis/axis_fixture.h"
#include "axis/axis_impl.h"
#include "chart/field_template.h"
#include "chart/gfml_table.h"
#include "chart/json_writer.h"
#include "chart/text_box_impl2.h"
#include "chart/test_chart.h"
#include "draw/draw_area.h"
#include "support/html_text.h"

namespace zd {
namespace {

// --- reading the area tags back ---------------------------------------------------

struct Area {
  std::string shape;
  std::vector<int64_t> coords;
  std::string attrs;  // what stands between the coordinates and the href
  std::string href;
  bool hasHref = false;
};

// Splits an image map into its area tags; any line that is not a whole
// area tag fails the test.
std::vector<Area> parseAreas(const char* text) {
  std::vector<Area> areas;
  if (text == nullptr) return areas;
  std::string all(text);
  size_t pos = 0;
  while (pos < all.size()) {
    size_t eol = all.find('\n', pos);
    if (eol == std::string::npos) {
      ADD_FAILURE() << "area without line feed: " << all.substr(pos);
      break;
    }
    std::string line = all.substr(pos, eol - pos);
    pos = eol + 1;
    const std::string head = "<area shape=\"";
    const std::string tail = " />";
    if (line.compare(0, head.size(), head) != 0 || line.size() < head.size() + tail.size() ||
        line.compare(line.size() - tail.size(), tail.size(), tail) != 0) {
      ADD_FAILURE() << "not an area tag: " << line;
      continue;
    }
    line = line.substr(head.size(), line.size() - head.size() - tail.size());
    Area a;
    size_t q = line.find('"');
    a.shape = line.substr(0, q);
    const std::string coordsKey = " coords=\"";
    if (line.compare(q + 1, coordsKey.size(), coordsKey) != 0) {
      ADD_FAILURE() << "no coordinates: " << line;
      continue;
    }
    size_t c0 = q + 1 + coordsKey.size();
    size_t c1 = line.find('"', c0);
    std::string coords = line.substr(c0, c1 - c0);
    for (const char* s = coords.c_str(); *s;) {
      char* end = nullptr;
      a.coords.push_back(std::strtoll(s, &end, 10));
      s = *end == ',' ? end + 1 : end;
      if (end == s && *s) break;
    }
    std::string rest = line.substr(c1 + 1);
    const std::string hrefKey = " href=\"";
    size_t h = rest.rfind(hrefKey);
    if (h != std::string::npos && rest.back() == '"') {
      a.hasHref = true;
      a.href = test::decodeHtml(
          rest.substr(h + hrefKey.size(), rest.size() - h - hrefKey.size() - 1));
      rest = rest.substr(0, h);
    }
    if (!rest.empty()) {
      EXPECT_EQ(rest[0], ' ') << line;
      a.attrs = rest.substr(1);
    }
    areas.push_back(std::move(a));
  }
  return areas;
}

// The text of one query parameter of an href; "<absent>" when missing.
std::string param(const std::string& href, const std::string& name) {
  size_t q = href.find('?');
  if (q == std::string::npos) return "<absent>";
  std::string query = href.substr(q + 1);
  size_t pos = 0;
  while (pos <= query.size()) {
    size_t amp = query.find('&', pos);
    if (amp == std::string::npos) amp = query.size();
    std::string item = query.substr(pos, amp - pos);
    if (item.compare(0, name.size() + 1, name + "=") == 0) return item.substr(name.size() + 1);
    pos = amp + 1;
  }
  return "<absent>";
}

// --- reading the model back ---------------------------------------------------------

struct Json {
  enum Kind { Null, Number, String, Array, Object, Bool } kind = Null;
  double number = 0;
  std::string text;
  std::vector<Json> items;
  std::vector<std::pair<std::string, Json>> members;  // in order of writing

  const Json* member(const std::string& name) const {
    for (const auto& [k, v] : members)
      if (k == name) return &v;
    return nullptr;
  }
};

class JsonReader {
 public:
  explicit JsonReader(const char* s) : s_(s) {}
  bool read(Json& out) {
    if (!value(out)) return false;
    skip();
    return *s_ == '\0';
  }

 private:
  void skip() {
    while (*s_ == ' ' || *s_ == '\n' || *s_ == '\t' || *s_ == '\r') ++s_;
  }
  bool literal(const char* word) {
    size_t n = std::strlen(word);
    if (std::strncmp(s_, word, n) != 0) return false;
    s_ += n;
    return true;
  }
  bool string(std::string& out) {
    if (*s_ != '"') return false;
    ++s_;
    while (*s_ && *s_ != '"') {
      if (*s_ == '\\') {
        ++s_;
        switch (*s_) {
          case 'n': out += '\n'; break;
          case 't': out += '\t'; break;
          case 'u': {
            char hex[5] = {};
            for (int i = 0; i < 4; ++i) {
              if (!s_[1 + i]) return false;
              hex[i] = s_[1 + i];
            }
            long code = std::strtol(hex, nullptr, 16);
            if (code > 0x7F) return false;  // the tests use ASCII only
            out += static_cast<char>(code);
            s_ += 4;
            break;
          }
          case '\0': return false;
          default: out += *s_;
        }
        ++s_;
      } else {
        out += *s_++;
      }
    }
    if (*s_ != '"') return false;
    ++s_;
    return true;
  }
  bool value(Json& out) {
    skip();
    if (*s_ == '{') {
      out.kind = Json::Object;
      ++s_;
      skip();
      if (*s_ == '}') return ++s_, true;
      for (;;) {
        skip();
        std::string key;
        if (!string(key)) return false;
        skip();
        if (*s_++ != ':') return false;
        Json v;
        if (!value(v)) return false;
        out.members.emplace_back(std::move(key), std::move(v));
        skip();
        if (*s_ == ',') { ++s_; continue; }
        if (*s_ == '}') return ++s_, true;
        return false;
      }
    }
    if (*s_ == '[') {
      out.kind = Json::Array;
      ++s_;
      skip();
      if (*s_ == ']') return ++s_, true;
      for (;;) {
        Json v;
        if (!value(v)) return false;
        out.items.push_back(std::move(v));
        skip();
        if (*s_ == ',') { ++s_; continue; }
        if (*s_ == ']') return ++s_, true;
        return false;
      }
    }
    if (*s_ == '"') {
      out.kind = Json::String;
      return string(out.text);
    }
    if (literal("null")) return out.kind = Json::Null, true;
    if (literal("true")) return out.kind = Json::Bool, out.number = 1, true;
    if (literal("false")) return out.kind = Json::Bool, true;
    char* end = nullptr;
    out.number = std::strtod(s_, &end);
    if (end == s_) return false;
    out.kind = Json::Number;
    s_ = end;
    return true;
  }
  const char* s_;
};

// The axis' model entry, parsed; fails the test when it is not JSON.
Json modelOf(AxisImpl* axis) {
  JsonWriter writer;
  axis->writeJsChartModel(&writer);
  const char* text = writer.finish();
  Json root;
  EXPECT_NE(text, nullptr);
  if (text == nullptr) return root;
  EXPECT_TRUE(JsonReader(text).read(root)) << text;
  EXPECT_EQ(root.kind, Json::Object) << text;
  return root;
}

// --- fixtures ---------------------------------------------------------------------------

class AxisImageMapTest : public test::AxisFixture {
 protected:
  // A box at (x, y) of the given size, as label layout places one.
  static std::unique_ptr<TextBoxImpl2> placedBox(int32_t x, int32_t y, int32_t w, int32_t h) {
    auto box = std::make_unique<TextBoxImpl2>(nullptr);
    box->setPos(x, y);
    box->setSize(w, h);
    return box;
  }
  void setLabelTexts(const std::vector<std::string>& texts) {
    std::vector<const char*> p;
    for (const auto& t : texts) p.push_back(t.c_str());
    axis_->setLabels(StringArray(static_cast<int32_t>(p.size()), p.data()));
  }
  std::vector<Area> axisMap(int32_t segments, int32_t width, const char* url = "go.html",
                            const char* query = nullptr, const char* extra = nullptr,
                            int32_t dx = 0, int32_t dy = 0) {
    const char* text = axis_->getAxisImageMap(segments, width, url, query, extra, dx, dy);
    EXPECT_NE(text, nullptr);
    return parseAreas(text);
  }
};

// The extent of a rectangle area: left, top, right, bottom.
struct Box {
  int64_t l, t, r, b;
  bool operator==(const Box&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "(" << b.l << "," << b.t << ")-(" << b.r << "," << b.b << ")";
}
Box boxOf(const Area& a) {
  EXPECT_EQ(a.shape, "rect");
  if (a.coords.size() != 4) {
    ADD_FAILURE() << "rect with " << a.coords.size() << " coordinates";
    return {0, 0, 0, 0};
  }
  return {a.coords[0], a.coords[1], a.coords[2], a.coords[3]};
}

// --- hot spots along the axis ---------------------------------------------------------

TEST_F(AxisImageMapTest, SegmentsRunAlongTheAxisDirectionFromItsLocation) {
  // The pixel direction in which the axis runs from its location.
  const struct {
    int32_t side;
    double angle;
    int dirX, dirY;
  } cases[] = {
      {2, 0, 1, 0},   {8, 45, 1, 0},   {4, 0, 0, -1},  {6, 30, 0, -1}, {5, 0, 0, -1},
      {5, 90, 1, 0},  {5, 180, 0, 1},  {5, 270, -1, 0}, {5, -90, -1, 0}, {5, 450, 1, 0},
  };
  axis_->setLinearScale(0, 100, 25, 0);
  axis_->setLength(200);
  axis_->setLocation(30, 150, 0);
  axis_->setOffset(4, -6);
  const int64_t bx = 30 + 4 + 7;
  const int64_t by = 150 - 6 + 9;
  const int32_t width = 6;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << " angle " << c.angle);
    axis_->setAxisSide(c.side);
    axis_->setAngle(c.angle);
    const std::vector<Area> areas = axisMap(4, width, "go.html", nullptr, nullptr, 7, 9);
    ASSERT_EQ(areas.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      const int64_t e0x = bx + c.dirX * 50 * i, e0y = by + c.dirY * 50 * i;
      const int64_t e1x = bx + c.dirX * 50 * (i + 1), e1y = by + c.dirY * 50 * (i + 1);
      Box expected{std::min(e0x, e1x), std::min(e0y, e1y), std::max(e0x, e1x),
                   std::max(e0y, e1y)};
      // Widened across the axis: half the width to one side, the rest to the other.
      if (c.dirX != 0) {
        expected.t -= width / 2;
        expected.b += width - width / 2;
      } else {
        expected.l -= width / 2;
        expected.r += width - width / 2;
      }
      EXPECT_EQ(boxOf(areas[i]), expected) << "segment " << i;
      // The middle of segment i lies (i + 0.5) * 50 pixels along, at
      // (i + 0.5) * 25 on a scale of 100 over 200 pixels.
      ASSERT_TRUE(areas[i].hasHref);
      EXPECT_EQ(areas[i].href.substr(0, 8), "go.html?");
      EXPECT_DOUBLE_EQ(std::strtod(param(areas[i].href, "value").c_str(), nullptr),
                       (i + 0.5) * 25);
      EXPECT_EQ(param(areas[i].href, "label"), "");  // no tick at the middle values
    }
  }
}

TEST_F(AxisImageMapTest, SlantedAxisGivesAPolygonAlongItsDirection) {
  axis_->setLinearScale(0, 10, 1, 0);
  axis_->setLength(200);
  axis_->setLocation(100, 300, 0);
  axis_->setAxisSide(5);
  for (const double angle : {30.0, 135.0, 300.0}) {
    SCOPED_TRACE(angle);
    axis_->setAngle(angle);
    const std::vector<Area> areas = axisMap(2, 4);
    ASSERT_EQ(areas.size(), 2u);
    const double rad = angle * 3.14159265358979323846 / 180;
    for (int i = 0; i < 2; ++i) {
      ASSERT_EQ(areas[i].shape, "poly");
      ASSERT_EQ(areas[i].coords.size(), 8u);
      const auto& k = areas[i].coords;
      // Corners 0 and 1 straddle the segment's start, 2 and 3 its end.
      const double s = 100.0 * i, e = 100.0 * (i + 1);
      const double midStartX = (k[0] + k[2]) / 2.0, midStartY = (k[1] + k[3]) / 2.0;
      const double midEndX = (k[4] + k[6]) / 2.0, midEndY = (k[5] + k[7]) / 2.0;
      EXPECT_NEAR(midStartX, 100 + std::sin(rad) * s, 1.0);
      EXPECT_NEAR(midStartY, 300 - std::cos(rad) * s, 1.0);
      EXPECT_NEAR(midEndX, 100 + std::sin(rad) * e, 1.0);
      EXPECT_NEAR(midEndY, 300 - std::cos(rad) * e, 1.0);
      // The two corners at each end lie one band width apart, give or take rounding.
      EXPECT_NEAR(std::hypot(double(k[0] - k[2]), double(k[1] - k[3])), 4.0, 1.5);
      EXPECT_DOUBLE_EQ(std::strtod(param(areas[i].href, "value").c_str(), nullptr),
                       2.5 + 5 * i);
    }
  }
}

TEST_F(AxisImageMapTest, SegmentCountsBelowOneGiveOneAreaOverTheWholeAxis) {
  axis_->setLinearScale(0, 100, 25, 0);
  axis_->setLength(200);
  axis_->setLocation(30, 150, 0);
  axis_->setAxisSide(2);
  const std::string one = axis_->getAxisImageMap(1, 6, "go.html", nullptr, nullptr, 0, 0);
  const std::vector<Area> areas = parseAreas(one.c_str());
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(boxOf(areas[0]), (Box{30, 147, 230, 153}));
  EXPECT_EQ(param(areas[0].href, "value"), "50");
  for (const int32_t segments : {0, -1, -2147483647 - 1}) {
    SCOPED_TRACE(segments);
    const char* text = axis_->getAxisImageMap(segments, 6, "go.html", nullptr, nullptr, 0, 0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text), one);
  }
}

TEST_F(AxisImageMapTest, LabelScaleSegmentsReportWholeLabelValues) {
  std::vector<std::string> texts;
  for (int i = 0; i < 10; ++i) texts.push_back("L" + std::to_string(i));
  setLabelTexts(texts);
  axis_->setAxisSide(2);
  axis_->setLength(300);
  // Label axes centre each label in its own slot, as the XY chart sets them up.
  axis_->setIndent(1);
  std::vector<Area> areas = axisMap(10, 8);
  ASSERT_EQ(areas.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(param(areas[i].href, "value"), std::to_string(i));
    EXPECT_EQ(param(areas[i].href, "label"), texts[static_cast<size_t>(i)]);
  }

  // Without the indent the middles fall at 0.45, 1.35, ...: far outside the
  // tolerance of a hundredth of a segment's range, so they stay as they are.
  axis_->setIndent(-1);
  areas = axisMap(10, 8);
  ASSERT_EQ(areas.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_DOUBLE_EQ(std::strtod(param(areas[i].href, "value").c_str(), nullptr), (i + 0.5) * 0.9);
    EXPECT_EQ(param(areas[i].href, "label"), "");
  }
}

TEST_F(AxisImageMapTest, DisableUrlGivesNullAndOtherUrlsMergeTheQuery) {
  axis_->setLinearScale(0, 10, 5, 0);
  axis_->ticks()[5.0].labelBox = placedBox(10, 10, 20, 10);
  EXPECT_EQ(axis_->getAxisImageMap(3, 4, "{disable}", nullptr, nullptr, 0, 0), nullptr);
  EXPECT_EQ(axis_->getHTMLImageMap("{disable}", nullptr, nullptr, 0, 0), nullptr);

  const struct {
    const char* url;
    const char* query;
    const char* href;
  } cases[] = {
      {"x{disable}", "q={value}", "x{disable}?q=5"},
      // The label of a scale tick is its formatted value.
      {"a.html?p=1", nullptr, "a.html?p=1&value=5&label=5"},
      {"a.html", "{default}&z={value|2}", "a.html?value=5&label=5&z=5.00"},
      {"s.php?{queryParam}&k=2", "v={value}", "s.php?v=5&k=2"},
      {"", "v={value}", ""},
      {nullptr, "v={value}", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url ? c.url : "(null)");
    const std::vector<Area> areas =
        parseAreas(axis_->getHTMLImageMap(c.url, c.query, nullptr, 0, 0));
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].hasHref, *c.href != '\0');
    EXPECT_EQ(areas[0].href, c.href);
  }
}

TEST_F(AxisImageMapTest, FieldsAreEscapedForTheirOutput) {
  setLabelTexts({"A&B c", "x\"y'>"});
  axis_->setAxisSide(2);
  axis_->setLength(100);
  axis_->setIndent(1);
  const std::vector<Area> areas =
      axisMap(2, 4, "u.html", "l={label}", "title='{label}' alt=\"{value}\"");
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_EQ(areas[0].href, "u.html?l=A%26B%20c");
  // Every attribute value is escaped for HTML as a whole, once: the href
  // reads back as its URL text.
  EXPECT_EQ(areas[0].attrs, "title=\"A&amp;B c\" alt=\"0\"");
  EXPECT_EQ(areas[1].href, "u.html?l=x\"y'>");
  EXPECT_EQ(areas[1].attrs, "title=\"x&quot;y&#39;&gt;\" alt=\"1\"");
}

TEST_F(AxisImageMapTest, HugeSegmentCountsAndCoordinatesStayBounded) {
  axis_->setLinearScale(0, 100, 25, 0);
  axis_->setLength(2000);
  axis_->setAxisSide(2);
  // More hot spots than any pointer can tell apart are cut to a fixed cap.
  const std::string capped = axis_->getAxisImageMap(65536, 2, "u", nullptr, nullptr, 0, 0);
  const char* huge = axis_->getAxisImageMap(2147483647, 2, "u", nullptr, nullptr, 0, 0);
  ASSERT_NE(huge, nullptr);
  EXPECT_EQ(std::string(huge), capped);

  // Sums of positions and offsets beyond the int32 range stick to its ends.
  axis_->setLocation(2147483000, 2147483000, 0);
  axis_->setOffset(2147483647, 2147483647);
  axis_->setLength(2147483647);
  std::vector<Area> areas = axisMap(3, 10, "u", nullptr, nullptr, 2147483647, 2147483647);
  ASSERT_EQ(areas.size(), 3u);
  for (const Area& a : areas) {
    const Box b = boxOf(a);
    EXPECT_EQ(b.l, 2147483647);
    EXPECT_EQ(b.r, 2147483647);
  }
  // A vertical axis of the most negative length: its pixels are negated on
  // the way, which must not overflow.
  axis_->setLocation(0, 0, 0);
  axis_->setOffset(0, 0);
  axis_->setAxisSide(4);
  axis_->setLength(-2147483647 - 1);
  areas = axisMap(1, 10, "u", nullptr, nullptr, 0, 0);
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(boxOf(areas[0]).b, 2147483647);
}

// --- field expansion -------------------------------------------------------------------

TEST_F(AxisImageMapTest, FormatImageMapFieldExpandsValueLabelAndLeavesUnknownFields) {
  axis_->setLinearScale(0, 10, 2, 0);
  axis_->addLabel(4, "Four");
  const struct {
    const char* templ;
    double value;
    const char* expected;
  } cases[] = {
      {"{value}", 2.5, "2.5"},
      {"v={value|2};", 2.5, "v=2.50;"},
      {"{label}", 4, "Four"},
      {"[{label}]", 3, "[]"},
      {"{value}-{label}", 4, "4-Four"},
      {"{field0}/{other}", 4, "{field0}/{other}"},  // no chart: left as written
      {"{={value}*3}", 2, "6"},
      {"plain", 7, "plain"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.templ);
    FieldTemplate t(c.templ, 0);
    const char* text = axis_->formatImageMapField(t, c.value);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, c.expected);
  }
}

TEST(AxisImageMapChartTest, ChartExtraFieldsAreReadAtTheNearestItem) {
  test::TestChart chart(300, 200);
  AxisImpl* axis = dynamic_cast<AxisImpl*>(
      createAxis(&chart, chart.getChartDrawArea(), chart.getValueFormatter()));
  ASSERT_NE(axis, nullptr);
  const char* names[] = {"north", "east", "south"};
  chart.extraFields().addTexts(3, names);
  const double numbers[] = {1.5, 2.5, 3.5};
  chart.extraFields().addNumbers(3, numbers);
  const struct {
    const char* templ;
    double value;
    const char* expected;
  } cases[] = {
      {"{field0}", 0, "north"},
      {"{field0}", 1.4, "east"},
      {"{field0}", 1.5, "south"},
      {"{field0}|{value}", -0.4, "north|-0.4"},
      {"{field0}", 7, ""},            // a text beyond its column is empty
      {"{field1|2}", 2, "3.50"},
      {"{field1}", 9, "{field1}"},    // a number beyond its column: left as written
      {"{field2}", 1, "{field2}"},    // no such column
      {"{unknown}", 1, "{unknown}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.templ << " at " << c.value);
    FieldTemplate t(c.templ, 0);
    EXPECT_STREQ(axis->formatImageMapField(t, c.value), c.expected);
  }

  // And through the areas of a label scale: one item per label.
  const char* labels[] = {"a", "b", "c"};
  axis->setLabels(StringArray(3, labels));
  axis->setIndent(1);
  axis->setAxisSide(2);
  axis->setLength(90);
  const std::vector<Area> areas =
      parseAreas(axis->getAxisImageMap(3, 4, "d.html", "f={field0}", "title='{field0}'", 0, 0));
  ASSERT_EQ(areas.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(areas[i].href, std::string("d.html?f=") + names[i]);
    EXPECT_EQ(areas[i].attrs, std::string("title=\"") + names[i] + "\"");
  }
  axis->destroy();
}

// --- hot spots over the labels ------------------------------------------------------

TEST_F(AxisImageMapTest, LabelAreasCoverThePaintedLabelBoxesOnly) {
  axis_->setLinearScale(0, 10, 5, 0);
  ASSERT_EQ(axis_->getTicks().size(), 3);
  // No label painted: an empty map, not a failure.
  const char* none = axis_->getHTMLImageMap("p.php", nullptr, nullptr, 0, 0);
  ASSERT_NE(none, nullptr);
  EXPECT_STREQ(none, "");

  axis_->ticks()[0.0].labelBox = placedBox(20, 30, 15, 9);
  axis_->ticks()[10.0].labelBox = placedBox(100, 31, 12, 8);
  const std::vector<Area> areas =
      parseAreas(axis_->getHTMLImageMap("p.php", "v={value}", "id='{value}'", 3, 4));
  ASSERT_EQ(areas.size(), 2u);
  EXPECT_EQ(boxOf(areas[0]), (Box{23, 34, 23 + 14, 34 + 8}));
  EXPECT_EQ(areas[0].href, "p.php?v=0");
  EXPECT_EQ(areas[0].attrs, "id=\"0\"");
  EXPECT_EQ(boxOf(areas[1]), (Box{103, 35, 103 + 11, 35 + 7}));
  EXPECT_EQ(areas[1].href, "p.php?v=10");

  // A label box of a value that is no tick position (outside the range) is
  // not among the ticks and gives no area.
  axis_->addLabel(50, "far");
  axis_->ticks()[50.0].labelBox = placedBox(200, 31, 12, 8);
  EXPECT_EQ(parseAreas(axis_->getHTMLImageMap("p.php", nullptr, nullptr, 0, 0)).size(), 2u);
}

TEST_F(AxisImageMapTest, LabelTableAreasCoverTheLabelCells) {
  for (const int32_t side : {2, 4}) {
    SCOPED_TRACE(side);
    setLabelTexts({"A", "B", "C"});
    axis_->setAxisSide(side);
    axis_->setLength(300);
    GFMLTable* table = axis_->makeLabelTable();
    ASSERT_NE(table, nullptr);
    table->setPos(10, 20, 7);
    table->paint(drawArea_);
    const bool vertical = side == 4;
    const std::vector<Area> areas =
        parseAreas(axis_->getHTMLImageMap("t.html", "v={value}&l={label}", nullptr, 5, 6));
    ASSERT_EQ(areas.size(), 3u);
    for (int32_t k = 0; k < 3; ++k) {
      // Horizontal tables list labels from the left, vertical ones from the top.
      const int32_t value = vertical ? 2 - k : k;
      TextBox* cell = vertical ? table->getCell(0, k) : table->getCell(k, 0);
      ASSERT_NE(cell, nullptr);
      int32_t outline[8] = {};
      ASSERT_EQ(cell->getOutline(outline), 4);
      EXPECT_EQ(boxOf(areas[k]), (Box{outline[0] + 5, outline[1] + 6, outline[2] + 5,
                                      outline[3] + 6}));
      EXPECT_EQ(param(areas[k].href, "v"), std::to_string(value));
      EXPECT_EQ(param(areas[k].href, "l"), std::string(1, char('A' + value)));
    }
    // The cells must differ, so that each area stands over its own label.
    EXPECT_NE(boxOf(areas[0]), boxOf(areas[1]));

    // Without the marked label row (column) nothing is written.
    TextBox* labelLine = vertical ? table->getColStyle(0) : table->getRowStyle(0);
    labelLine->setText("labels");
    EXPECT_STREQ(axis_->getHTMLImageMap("t.html", nullptr, nullptr, 0, 0), "");
  }
}

TEST_F(AxisImageMapTest, DrawnLabelsEachGetAnAreaBesideTheirTick) {
  for (const int32_t side : {2, 4}) {
    SCOPED_TRACE(side);
    axis_->setLinearScale(0, 100, 25, 0);
    axis_->setLength(200);
    axis_->setLocation(50, 250, 0);
    axis_->setAxisSide(side);
    axis_->multiFormatLabel();  // the label texts, as chart layout makes them
    axis_->draw();
    std::vector<std::pair<double, Box>> painted;
    for (auto& [v, e] : axis_->ticks()) {
      if (!e.labelBox) continue;
      int32_t k[8] = {};
      ASSERT_EQ(e.labelBox->getOutline(k), 4);
      painted.emplace_back(v, Box{k[0], k[1], k[2], k[3]});
    }
    ASSERT_GE(painted.size(), 2u);
    const std::vector<Area> areas =
        parseAreas(axis_->getHTMLImageMap("d.html", "v={value}", nullptr, 0, 0));
    ASSERT_EQ(areas.size(), painted.size());
    for (size_t i = 0; i < areas.size(); ++i) {
      const auto& [v, outline] = painted[i];
      SCOPED_TRACE(v);
      const Box b = boxOf(areas[i]);
      EXPECT_EQ(b, outline);
      EXPECT_DOUBLE_EQ(std::strtod(param(areas[i].href, "v").c_str(), nullptr), v);
      // Two pixels per value; a bottom axis has its labels below the line and
      // centred on the tick, a left axis to the left of it, centred likewise.
      if (side == 2) {
        EXPECT_GT(b.t, 250);
        EXPECT_NEAR((b.l + b.r) / 2.0, 50 + 2 * v, 2.0);
      } else {
        EXPECT_LT(b.r, 50);
        EXPECT_NEAR((b.t + b.b) / 2.0, 250 - 2 * v, 2.0);
      }
    }
    // Writing the model measures the axis again; the painted labels keep
    // their areas.
    const std::string before = axis_->getHTMLImageMap("d.html", "v={value}", nullptr, 0, 0);
    (void)modelOf(axis_);
    EXPECT_EQ(axis_->getHTMLImageMap("d.html", "v={value}", nullptr, 0, 0), before);
  }
}

TEST_F(AxisImageMapTest, LogAxisValuesNameTheRealTickAtEveryMagnitude) {
  // Over a hundred decades most ticks lie below anything six decimals hold;
  // the map names each tick and segment by its own value, never as 0, and a
  // label by the text the axis shows.
  axis_->setLength(400);
  axis_->setLocation(50, 450, 0);
  axis_->setAxisSide(4);
  axis_->setLogScaleMode(true);
  axis_->autoScale(1e-100, 1);
  axis_->draw();
  std::vector<std::pair<double, std::string>> painted;
  for (auto& [v, e] : axis_->ticks())
    if (e.labelBox) painted.emplace_back(v, e.text);
  ASSERT_GE(painted.size(), 5u);
  const std::vector<Area> labels =
      parseAreas(axis_->getHTMLImageMap("d.html", "v={value}&l={label}", nullptr, 0, 0));
  ASSERT_EQ(labels.size(), painted.size());
  for (size_t i = 0; i < labels.size(); ++i) {
    const auto& [v, text] = painted[i];
    SCOPED_TRACE(testing::Message() << v << " '" << text << "'");
    const std::string value = param(labels[i].href, "v");
    EXPECT_NE(value, "0");
    EXPECT_NEAR(std::strtod(value.c_str(), nullptr), v, 5e-4 * v);
    EXPECT_EQ(param(labels[i].href, "l"), text);
  }

  const std::vector<Area> segments = axisMap(8, 4, "s.html", "v={value}");
  ASSERT_EQ(segments.size(), 8u);
  // A segment's value keeps the automatic form, rounded as it rounds (a few
  // significant digits), except where that would read 0.
  for (int i = 0; i < 8; ++i) {
    const double middle = axis_->coorToValue((i + 0.5) * 50);
    SCOPED_TRACE(middle);
    const std::string value = param(segments[i].href, "v");
    EXPECT_NE(value, "0");
    EXPECT_NEAR(std::strtod(value.c_str(), nullptr), middle, 1e-2 * middle);
  }
}

// --- viewer model ------------------------------------------------------------------------

TEST_F(AxisImageMapTest, ModelMembersComeInOrderWithThePixelsOfTheEnds) {
  const struct {
    int32_t side;
    bool reverse;
    int32_t endMargin, startMargin;
    int64_t minC, maxC;
  } cases[] = {
      // Location (30, 150) + offset (4, -6); length 200; scale 0..100.
      {2, false, 0, 0, 34, 234},
      {8, false, 10, 20, 54, 224},
      {2, true, 0, 0, 34, 234},  // minV is 100 then: the value at the start
      {4, false, 0, 0, 144, -56},
      {6, true, 10, 20, 124, -46},
      {5, false, 0, 0, 144, -56},
  };
  axis_->setLinearScale(0, 100, 50, 0);
  axis_->setLength(200);
  axis_->setLocation(30, 150, 0);
  axis_->setOffset(4, -6);
  const char* order[] = {"x", "y", "l", "dir", "th", "st", "minV", "maxV", "minC", "maxC",
                         "labels"};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << " reverse " << c.reverse);
    axis_->setAxisSide(c.side);
    axis_->setReverse(c.reverse);
    axis_->setMargin(c.endMargin, c.startMargin);
    const Json m = modelOf(axis_);
    ASSERT_EQ(m.members.size(), std::size(order));
    for (size_t i = 0; i < std::size(order); ++i) EXPECT_EQ(m.members[i].first, order[i]);
    EXPECT_EQ(m.member("x")->number, 34);
    EXPECT_EQ(m.member("y")->number, 144);
    EXPECT_EQ(m.member("l")->number, 200);
    EXPECT_EQ(m.member("dir")->number, c.side);
    EXPECT_EQ(m.member("th")->number, axis_->getThickness());
    EXPECT_EQ(m.member("st")->number, AxisImpl::kScaleLinear);
    EXPECT_EQ(m.member("minV")->number, c.reverse ? 100 : 0);
    EXPECT_EQ(m.member("maxV")->number, c.reverse ? 0 : 100);
    EXPECT_EQ(m.member("minC")->number, c.minC);
    EXPECT_EQ(m.member("maxC")->number, c.maxC);
  }
}

TEST_F(AxisImageMapTest, ModelLabelsListEveryTickEntry) {
  const double values[] = {10, 20.5, 30};
  axis_->setLabels2(DoubleArray(3, values), nullptr);  // entries 0, 1, 2 with label values
  axis_->addLabel(1, "one");                           // explicit text over entry 1
  // A minor tick and a hidden label take part too.
  ASSERT_NE(axis_->addTick(TickEntry::kScaleMinor, 0.5, 0.5), nullptr);
  ASSERT_NE(axis_->addTick(TickEntry::kNoLabel, 1.75, 4.25), nullptr);
  axis_->addLabel(0.1, "x\"<y");

  Json m = modelOf(axis_);
  EXPECT_EQ(m.member("st")->number, AxisImpl::kScaleMinMax);
  const Json* labels = m.member("labels");
  ASSERT_NE(labels, nullptr);
  ASSERT_EQ(labels->kind, Json::Object);
  ASSERT_EQ(labels->members.size(), axis_->ticks().size());
  size_t i = 0;
  for (const auto& [value, entry] : axis_->ticks()) {
    SCOPED_TRACE(value);
    const auto& [name, item] = labels->members[i++];
    // The member name is the exact value: it reads back to the same double.
    EXPECT_EQ(std::strtod(name.c_str(), nullptr), value) << name;
    ASSERT_EQ(item.kind, Json::Array);
    ASSERT_EQ(item.items.size(), 2u);
    EXPECT_EQ(item.items[0].kind, Json::String);
    EXPECT_EQ(item.items[0].text, entry.text);
    if (entry.labelValue == MissingValue) {
      EXPECT_EQ(item.items[1].kind, Json::Null);
    } else {
      ASSERT_EQ(item.items[1].kind, Json::Number);
      EXPECT_EQ(item.items[1].number, entry.labelValue);
    }
  }
  // The entries as this test made them, read from the model.
  const auto at = [&](const char* key) -> const Json& {
    for (const auto& [k, v] : labels->members)
      if (std::strtod(k.c_str(), nullptr) == std::strtod(key, nullptr)) return v;
    static const Json missing;
    ADD_FAILURE() << "no member " << key;
    return missing;
  };
  EXPECT_EQ(at("0").items.at(1).number, 10);
  EXPECT_EQ(at("0.1").items.at(0).text, "x\"<y");
  EXPECT_EQ(at("0.1").items.at(1).kind, Json::Null);
  EXPECT_EQ(at("0.5").items.at(0).text, "");
  EXPECT_EQ(at("1").items.at(0).text, "one");
  EXPECT_EQ(at("1.75").items.at(0).text, "");
  EXPECT_EQ(at("1.75").items.at(1).number, 4.25);
  EXPECT_EQ(at("2").items.at(1).number, 30);
}

TEST_F(AxisImageMapTest, ModelWithoutTicksHasAnEmptyLabelsObject) {
  Json m = modelOf(axis_);
  const Json* labels = m.member("labels");
  ASSERT_NE(labels, nullptr);
  EXPECT_EQ(labels->kind, Json::Object);
  EXPECT_TRUE(labels->members.empty());
  axis_->writeJsChartModel(nullptr);  // no writer: nothing to write to, and no crash
}

}  // namespace
}  // namespace zd
