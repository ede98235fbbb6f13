/*
 * Drives a chart viewer through its attribute, rendering and conversion calls and checks what
 * comes back. Rendered HTML is searched as raw text where the exact escaping matters, or written
 * to disk by Page and queried with XPath where the parsed value matters. The state tests make a
 * round trip: attributes are rendered into a hidden input, read back through the parser and given
 * to a second viewer as ":state". The ":id" text prefixes the input ids, so it is set before
 * rendering wherever a query looks an input up by id.
 */
#include "interact/web_chart_viewer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "support/xpath_query.h"

namespace zd {
namespace {

struct Deleter {
  // The viewer is released through its own destroy(), so the smart pointer must not fall back to
  // delete.
  void operator()(WebChartViewer* v) const { v->destroy(); }
};
using Viewer = std::unique_ptr<WebChartViewer, Deleter>;

Viewer make() { return Viewer(WebChartViewerImpl::create()); }

// A page written to the test output, for xpathQuery.
class Page {
 public:
  explicit Page(const std::string& html, const char* tag) {
    // The tag alone tells the files apart. A page made with the same tag overwrites the earlier
    // one, so its queries must be finished by then.
    path_ = std::string(ZUDORI_TEST_OUTPUT) + "/web_viewer_" + tag + ".html";
    FILE* f = std::fopen(path_.c_str(), "wb");
    if (!f) return;
    const std::string page = "<!DOCTYPE html><html><head><meta charset='utf-8'></head><body>" + html + "</body></html>";
    std::fwrite(page.data(), 1, page.size(), f);
    std::fclose(f);
  }
  std::string query(const std::string& expression) const { return test::xpathQuery(path_, expression); }

 private:
  std::string path_;
};

size_t countOf(const std::string& text, const std::string& what) {
  size_t n = 0;
  // Stepping on by one character counts overlapping matches too: "aa" occurs twice in "aaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(WebChartViewer, StateInTheHiddenField) {
  auto v = make();
  v->setAttrText(":id", "c1");
  EXPECT_NE(std::string(v->renderHTML("/c", "", nullptr)).find("value='24**'"), std::string::npos);
  v->setAttrNumber("4", 0.25);
  v->setAttrText("name", "it's");
  const std::string html = v->renderHTML("/c", "", nullptr);
  // The literal is split after \x1E because a hex escape takes in every hex digit that follows, so
  // "\x1E24" would be read as one escape. The number forms an outer record, key*value, while the
  // named text sits inside the text of record 24 as key**text.
  EXPECT_NE(html.find("value='4*0.25\x1E" "24**name**it&#39;s'"), std::string::npos) << html;
  const Page page(html, "state");
  EXPECT_EQ(page.query("string(//input[@id='c1_zdState']/@value)"), "4*0.25\x1E" "24**name**it's");
  // The text read back decodes to the same attributes.
  auto back = make();
  back->setAttrText(":state", page.query("string(//input[@id='c1_zdState']/@value)").c_str());
  EXPECT_EQ(back->getAttrNumber("4", 0), 0.25);
  EXPECT_STREQ(back->getAttrText("name", ""), "it's");
}

TEST(WebChartViewer, DecodingTakesOnlyStateRecords) {
  auto v = make();
  v->setAttrText(":id", "c1");
  v->setAttrNumber("9", 3);
  // Inside record 24 the records are parted by \x1F. The rejected ones cover a missing value, a
  // missing star, keys with a space or a quote, a number that overflows a double, and one that is
  // not a number.
  v->setAttrText(":state", "4*0.5\x1E" "24**a**x\x1F" "b*2\x1F" "23*5\x1F" "7*\x1F" "noStar\x1F"
                           ":id*evil\x1F" ":url**javascript:x\x1F" "a b*1\x1F" "'q'*1\x1F"
                           "big*1e999\x1F" "nn*nan\x1F" "b*3\x1F" "__ok_9**t");
  EXPECT_EQ(v->getAttrNumber("4", -1), 0.5);
  EXPECT_STREQ(v->getAttrText("a", ""), "x");
  EXPECT_EQ(v->getAttrNumber("b", -1), 2);  // the first record counts
  EXPECT_STREQ(v->getAttrText("__ok_9", ""), "t");
  // Getting the default -1 back shows that the key is absent. Key 9 was set before decoding, so
  // this also shows that new state replaces the old numbers, while the ":id" set earlier stays.
  for (const char* gone : {"9", "23", "7", "noStar", "a b", "'q'", "big", "nn"})
    EXPECT_EQ(v->getAttrNumber(gone, -1), -1) << gone;
  EXPECT_STREQ(v->getAttrText(":id", ""), "c1");
  EXPECT_STREQ(v->getAttrText(":url", "none"), "none");
  // A megabyte of state is read through without harm.
  std::string big;
  while (big.size() < (1u << 20)) big += "k" + std::to_string(big.size()) + "*1\x1F";
  // The keys come from the buffer's length, k0, k5, k10 and so on, so none repeats and k0 is the
  // very first record.
  v->setAttrText(":state", big.c_str());
  EXPECT_EQ(v->getAttrNumber("k0", 0), 1);
}

TEST(WebChartViewer, CallbackUrls) {
  struct Case {
    const char* path;
    const char* query;
    const char* expected;
  };
  const std::string longQuery(10000, 'q');
  // A leading question mark is dropped, and an existing zdLoopBack marker is cut off with all that
  // follows it, so y=2 is lost. A null query leaves no stray ampersand. The null expectation marks
  // the long query, which is checked separately: 254 of its 10000 characters are kept.
  const std::vector<Case> cases = {
      {"/chart", "x=1", "/chart?x=1&zdLoopBack=1"},
      {"/chart", "?x=1&zdLoopBack=1&y=2", "/chart?x=1&zdLoopBack=1"},
      {"/chart", nullptr, "/chart?zdLoopBack=1"},
      {"/chart", "a='b'", "/chart?a=%27b%27&zdLoopBack=1"},
      {"/chart", longQuery.c_str(), nullptr},
  };
  for (const Case& c : cases) {
    auto v = make();
    v->setAttrText(":id", "c");
    const Page page(v->renderHTML(c.path, c.query, nullptr), "callback");
    const std::string got = page.query("string(//input[@id='c_zdCallback']/@value)");
    if (c.expected)
      EXPECT_EQ(got, c.expected) << c.query;
    else
      EXPECT_EQ(got, "/chart?" + longQuery.substr(0, 254) + "&zdLoopBack=1");
  }
}

TEST(WebChartViewer, PartialReplies) {
  auto v = make();
  v->setAttrText(":id", "c");
  std::string reply = v->renderPartialUpdate("line\n\"two\"", 3);
  EXPECT_NE(reply.find("msgBox(\"line\\n\\\"two\\\"\",3);"), std::string::npos) << reply;
  EXPECT_NE(reply.find("this.zdOnPartialLoad(false);"), std::string::npos);
  reply = v->renderPartialUpdate("", 0);
  EXPECT_EQ(reply.find("msgBox"), std::string::npos);
  EXPECT_NE(reply.find("window['c_zdPendingModel']={};"), std::string::npos);
  v->setAttrText(":url", "/img?a=\"1\"");
  // The text before the first tag is left out of the reply. A map without a tag, set further down,
  // counts as no map in both the partial reply and the full page.
  v->setAttrText(":map", " lead <area shape='rect' coords='1,2,3,4'>");
  reply = v->renderPartialUpdate(nullptr, 0);
  EXPECT_NE(reply.find("zdImageBuffer.src=\"/img?a=%221%22\";"), std::string::npos) << reply;
  EXPECT_NE(reply.find("<!--ZD_MAP <area shape='rect' coords='1,2,3,4'> ZD_MAP-->"), std::string::npos);
  v->setAttrText(":map", "no tag here");
  EXPECT_EQ(std::string(v->renderPartialUpdate(nullptr, 0)).find("ZD_MAP"), std::string::npos);
  EXPECT_EQ(std::string(v->renderHTML("/", "", nullptr)).find("usemap"), std::string::npos);
}

TEST(WebChartViewer, HostileTextsCloseNothing) {
  // Holds sequences that would end an HTML comment, a script element, a quoted attribute or a
  // script line. The two three-byte groups are U+2028 and U+2029, which older JavaScript treats as
  // line ends inside string literals.
  const std::string hostile = "--> </script><script>alert(1)</script> \r\n \xE2\x80\xA8 \xE2\x80\xA9 & ' \"";
  auto v = make();
  v->setAttrText(":id", "c");
  v->setAttrText(":url", "/img");
  v->setAttrText(":model", ("{\"t\":\"" + hostile + "\"}</script><img src=x onerror=alert(1)>").c_str());
  v->setAttrText(":map", "<area shape='rect' coords='0,0,9,9' href='a'>");
  v->setAttrText(":state", ("s**" + hostile).c_str());
  v->setAttrText("n", hostile.c_str());
  const std::string reply = v->renderPartialUpdate(hostile.c_str(), 1);
  EXPECT_EQ(countOf(reply, "-->"), 2u) << reply;  // the two comments' own ends
  for (const char* bad : {"</script", "<script", "\r", "\n", "\xE2\x80\xA8", "\xE2\x80\xA9"})
    EXPECT_EQ(reply.find(bad), std::string::npos) << bad;

  const std::string html = v->renderHTML("/c", "x=1'><script>alert(1)</script>", "alt='chart'");
  // Line ends in attribute values are written as references, so that a
  // parser's line-end folding cannot change the state.
  for (const char* bad : {"\r", "\n"})
    EXPECT_EQ(html.find(bad), std::string::npos) << bad;
  const Page page(html, "hostile");
  EXPECT_EQ(page.query("count(//input[@type='hidden'])"), "2");
  EXPECT_EQ(page.query("count(//img)"), "1");
  EXPECT_EQ(page.query("count(//script)"), "1");
  EXPECT_EQ(page.query("count(//map/area)"), "1");
  // Read with the next check, this pins the one element that has an event attribute to the image
  // and its onload.
  EXPECT_EQ(page.query("count(//*[@*[starts-with(name(), 'on')]])"), "1");
  EXPECT_EQ(page.query("count(//img[@onload])"), "1");
  // The state still reads back whole.
  auto back = make();
  back->setAttrText(":state", page.query("string(//input[@id='c_zdState']/@value)").c_str());
  EXPECT_EQ(std::string(back->getAttrText("s", "")), hostile);
  EXPECT_EQ(std::string(back->getAttrText("n", "")), hostile);
}

TEST(WebChartViewer, CompressedTextInflatesBack) {
  auto v = make();
  EXPECT_TRUE(v->compressText("", 6).empty());
  EXPECT_TRUE(v->compressText(nullptr, 6).empty());
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "<p>row " + std::to_string(i) + "</p>\n";
  const ByteBlock z = v->compressText(text.c_str(), 6);
  ASSERT_GT(z.len, 0);
  EXPECT_LT(z.len, static_cast<int32_t>(text.size()));
  // The block is unpacked by the gzip tool, so the check does not lean on the library's own code.
  // A zero exit status also covers the checksum and length at the end of the stream.
  const std::string path = std::string(ZUDORI_TEST_OUTPUT) + "/web_viewer_text.gz";
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(z.data, 1, static_cast<size_t>(z.len), f);
  std::fclose(f);
  FILE* pipe = popen(("gzip -dc '" + path + "'").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_EQ(out, text);
}

TEST(WebChartViewer, ViewPortValuesAndMetrics) {
  auto v = make();
  // A range of zero width yields its one value at any position. The later checks are linear, 10 +
  // 0.5 * 10 = 15 and (12 - 10) / 10 = 0.2, and logarithmic, 1 * 100^0.5 = 10.
  v->setFullRange("x", 5, 5);
  EXPECT_EQ(v->getValueAtViewPort("x", 0.7, false), 5);
  v->setFullRange("x", 10, 20);
  EXPECT_DOUBLE_EQ(v->getValueAtViewPort("x", 0.5, false), 15);
  EXPECT_DOUBLE_EQ(v->getViewPortAtValue("x", 12, false), 0.2);
  v->setFullRange("y", 1, 100);
  EXPECT_DOUBLE_EQ(v->getValueAtViewPort("y", 0.5, true), 10);
  // The vh value does not fit 32 bits and is held at the largest signed value. The unknown name zz
  // does not disturb the others.
  v->setAttrText(":metrics", "w=800&h=600&vl=50&vt=20&vw=700&vh=99999999999&zz=1");
  EXPECT_EQ(v->getAttrNumber("31", 0), 800);
  EXPECT_EQ(v->getAttrNumber("3", 0), 2147483647);
  // Empty metrics set key 0 to zero but keep the earlier size, which the rendered image then uses.
  v->setAttrText(":metrics", "");
  EXPECT_EQ(v->getAttrNumber("0", -1), 0);
  EXPECT_EQ(v->getAttrNumber("31", 0), 800);
  const std::string html = v->renderHTML("/", "", nullptr);
  EXPECT_NE(html.find(" width='800' height='600'"), std::string::npos);
}

}  // namespace
}  // namespace zd
