#include "draw/output_options.h"

#include <gtest/gtest.h>

#include <memory>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "draw/meta_draw_impl.h"

namespace zd {
namespace {

using Options = std::vector<std::pair<std::string, std::string>>;

// Checks that the set holds exactly the given options.
void expectSet(const OutputOptions& set, const Options& expected, const std::string& where) {
  SCOPED_TRACE(where);
  EXPECT_EQ(set.size(), expected.size());
  for (const auto& [name, value] : expected) {
    const char* found = set.getOutputOption(name.c_str());
    ASSERT_NE(found, nullptr) << name;
    EXPECT_EQ(found, value) << name;
  }
}

struct ParseCase {
  const char* start;  // text the set is filled with first
  const char* text;   // text under test (may be null)
  Options expected;
};

TEST(OutputOptionsTest, ParsesModesItemsBlanksAndCase) {
  const ParseCase cases[] = {
      // Replacing: names and values trimmed of spaces and tabs, lower-cased.
      {"old=1", " \tCompress ; DPI = 300\t", {{"compress", ""}, {"dpi", "300"}}},
      {"", "Width=ABC;height=", {{"width", "abc"}, {"height", ""}}},
      {"", "a=1;a=2", {{"a", "2"}}},
      {"", "x=a=b", {{"x", "a=b"}}},
      {"", "p = \t", {{"p", ""}}},
      // Values keep inner blanks; names too.
      {"", "page width = A 4", {{"page width", "a 4"}}},
      // Adding keeps the rest and replaces what it names.
      {"compress;dpi=72", "+bitmap;DPI=300", {{"compress", ""}, {"dpi", "300"}, {"bitmap", ""}}},
      // Removing ignores values and unknown names.
      {"compress;dpi=72;bitmap", "-compress;dpi=1;nothere", {{"bitmap", ""}}},
      {"compress", "- COMPRESS ", {}},
      // A mode character counts only at the very first position.
      {"compress", " +bitmap", {{"+bitmap", ""}}},
      {"", "a;-b;+c=-1", {{"a", ""}, {"-b", ""}, {"+c", "-1"}}},
      {"compress", "+", {{"compress", ""}}},
      {"compress", "-", {{"compress", ""}}},
      // Items without a name are skipped; so are empty items.
      {"compress", ";; \t;=5; =6;;", {}},
      {"", ";a;;b;", {{"a", ""}, {"b", ""}}},
      {"compress", "+;=x;  ;y", {{"compress", ""}, {"y", ""}}},
      // Empty and null texts empty the set.
      {"compress;dpi=2", "", {}},
      {"compress;dpi=2", nullptr, {}},
  };
  for (const ParseCase& c : cases) {
    OutputOptions set;
    set.setOutputOptions(c.start);
    set.setOutputOptions(c.text);
    expectSet(set, c.expected, std::string("text: ") + (c.text ? c.text : "(null)"));
  }
}

TEST(OutputOptionsTest, LookupIsExactAndRefusesEmptyNames) {
  OutputOptions set;
  set.setOutputOptions("bitmap;=3");
  EXPECT_NE(set.getOutputOption("bitmap"), nullptr);
  EXPECT_EQ(set.getOutputOption("Bitmap"), nullptr);
  EXPECT_EQ(set.getOutputOption(" bitmap"), nullptr);
  EXPECT_EQ(set.getOutputOption(""), nullptr);
  EXPECT_EQ(set.getOutputOption(nullptr), nullptr);
}

TEST(OutputOptionsTest, ValuePointerSurvivesLookupsAndOtherReads) {
  OutputOptions set;
  set.setOutputOptions("dpi=300;width=20");
  const char* dpi = set.getOutputOption("dpi");
  ASSERT_NE(dpi, nullptr);
  EXPECT_EQ(set.getOutputOption("width"), std::string("20"));
  EXPECT_STREQ(dpi, "300");
  set.clear();
  EXPECT_TRUE(set.empty());
  EXPECT_EQ(set.getOutputOption("dpi"), nullptr);
}

struct NumberCase {
  const char* value;
  double number;    // number(value, 7)
  double positive;  // positive(value, 7)
};

TEST(OutputOptionsTest, ReadsNumbersAndPositiveNumbers) {
  const NumberCase cases[] = {
      {nullptr, 7, 7}, {"", 7, 7},         {"300", 300, 300}, {"1.5", 1.5, 1.5},
      {"abc", 0, 7},   {"0", 0, 7},        {"-2", -2, 7},     {"2e2", 200, 200},
      {"12px", 12, 12}, {" 4", 4, 4},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(null)");
    EXPECT_EQ(OutputOptions::number(c.value, 7), c.number);
    EXPECT_EQ(OutputOptions::positive(c.value, 7), c.positive);
  }
}

TEST(OutputOptionsTest, NotANumberIsNoPositiveNumber) {
  EXPECT_TRUE(std::isnan(OutputOptions::number("nan", 7)));
  EXPECT_EQ(OutputOptions::positive("nan", 7), 7);
}

// A recording answers from its parent when it has one, else from its option
// source, else from its own set.
TEST(OutputOptionsTest, RecordingsFollowParentThenSource) {
  auto parent = std::make_unique<MetaDrawImpl>(nullptr);
  auto source = std::make_unique<MetaDrawImpl>(nullptr);
  auto rec = std::make_unique<MetaDrawImpl>(nullptr);
  parent->setOutputOptions("bitmap;dpi=300");
  source->setOutputOptions("compress;dpi=-5;width=abc");
  rec->setOutputOptions("own;dpi=72");

  EXPECT_NE(rec->getOutputOption("own"), nullptr);
  EXPECT_EQ(rec->getOutputOptionNumber("dpi", 96), 72);

  EXPECT_EQ(rec->setOptionSource(source.get()), nullptr);
  EXPECT_EQ(rec->getOutputOption("own"), nullptr);
  EXPECT_NE(rec->getOutputOption("compress"), nullptr);
  EXPECT_EQ(rec->getOutputOptionNumber("dpi", 96), -5);
  EXPECT_EQ(rec->getOutputOptionPositive("dpi", 96), 96);
  EXPECT_EQ(rec->getOutputOptionNumber("width", 640), 0);
  EXPECT_EQ(rec->getOutputOptionPositive("width", 640), 640);
  EXPECT_EQ(rec->getOutputOptionNumber("height", 480), 480);

  // A parent wins over the source; the recording's own set is never read.
  rec->setSubDrawMode(parent.get());
  EXPECT_NE(rec->getOutputOption("bitmap"), nullptr);
  EXPECT_EQ(rec->getOutputOption("compress"), nullptr);
  EXPECT_EQ(rec->getOutputOptionPositive("dpi", 96), 300);
  rec->setOutputOptions("+dpi=1");
  EXPECT_EQ(rec->getOutputOptionNumber("dpi", 96), 300);
  parent->setOutputOptions(nullptr);
  EXPECT_EQ(rec->getOutputOption("bitmap"), nullptr);

  rec->setSubDrawMode(nullptr);
  EXPECT_EQ(rec->setOptionSource(nullptr), source.get());
  EXPECT_EQ(rec->getOutputOptionNumber("dpi", 96), 1);
}

}  // namespace
}  // namespace zd
