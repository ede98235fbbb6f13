/*
 * Checks how text templates are expanded: fields replaced by values, values escaped for their
 * target, and computed fields evaluated. Most tests are tables run through expand(), which asks
 * the template for one field name after another, hands back a value for the names it knows and
 * tries the extra data columns for the rest. The order matters: nextField() makes a field current,
 * fieldBuffer() and replaceField() then refer to it, and expandComputedFields() comes last, when
 * the values are in place. The final test compares running times for short and long templates.
 */
#include "chart/field_template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <variant>
#include <vector>

#include "chart/extra_field_list.h"
#include "chart/value_formatter.h"
#include "core/chart_time.h"

namespace zd {
namespace {

// One field the caller knows: a text, or a number that goes through the
// formatter with the field's format.
struct Field {
  std::string name;
  std::variant<std::string, double> value;
};

// What a caller brings to an expansion. With extra left null, names missing from fields stay as
// written; dataSet and item select the entry when extra columns are used.
struct Caller {
  std::vector<Field> fields;
  const ExtraFieldList* extra = nullptr;
  int32_t dataSet = 0;
  int32_t item = 0;
};

// The expansion loop every user of templates runs.
std::string expand(const char* text, uint32_t mode, const Caller& caller,
                   bool withFormatter = true) {
  ValueFormatter formatter;
  FieldTemplate t(text, mode);
  while (const char* name = t.nextField()) {
    bool known = false;
    for (const Field& f : caller.fields) {
      // The first field with the name wins, and the caller's own fields go before the extra
      // columns.
      if (f.name != name) continue;
      known = true;
      if (const auto* s = std::get_if<std::string>(&f.value)) {
        // Texts go in without the formatter, so a format part has no effect on them.
        t.replaceField(s->c_str());
      } else {
        // After nextField() the field buffer holds the part behind '|', so the format must be read
        // before moving to the next field.
        t.replaceField(formatter.format(t.fieldBuffer(), std::get<double>(f.value)));
      }
      break;
    }
    // If the extra columns do not know the name either, nothing is replaced and the loop goes on;
    // nextField() moves past the field by itself, so this cannot spin.
    if (!known) {
      (void)expandFieldTemplate(caller.extra, t, &formatter, caller.dataSet, caller.item, name);
    }
  }
  // Computed fields need the formatter for their result; a null one leaves them unevaluated.
  return t.expandComputedFields(withFormatter ? &formatter : nullptr);
}

struct Case {
  // Only the pointer is kept, so a template built at run time must be a named string that outlives
  // the table, as longField does.
  const char* text;
  uint32_t mode;
  std::vector<Field> fields;
  const char* expected;
};

void runCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    Caller caller;
    caller.fields = c.fields;
    EXPECT_EQ(expand(c.text, c.mode, caller), c.expected)
        << "template '" << c.text << "' mode " << c.mode;
  }
}

const Field kValue12{"value", 12.0};
// The '>' shows whether HTML escaping was on: it comes out as "&#62;" if so, and unchanged if not.
const Field kLabelGt{"label", std::string("a>b")};

TEST(FieldTemplateTest, PlainFieldsAndFormats) {
  // Longer than the 255 bytes kept of a name, so the lookup must succeed with the cut name.
  const std::string longName(300, 'a');
  const std::string longField = "{" + longName + "}";
  runCases({
      {"{value}", 0, {kValue12}, "12"},
      {"{value|2}", 0, {kValue12}, "12.00"},
      {"{value|}", 0, {kValue12}, "12"},
      {"{other} and {value}", 0, {kValue12}, "{other} and 12"},
      {"x{label}y{label}", 0, {kLabelGt}, "xa>bya>b"},
      {"{ value}", 0, {kValue12}, "{ value}"},
      {"{Value}", 0, {kValue12}, "{Value}"},
      {"", 0, {kValue12}, ""},
      // Fields close at the first '}' after their brace.
      {"{other {value}", 0, {kValue12}, "{other {value}"},
      // An opener at the very end is no field; a field left open ends the scan.
      {"}{value}{", 0, {kValue12}, "}12{"},
      {"{value", 0, {kValue12}, "{value"},
      {"{value}{label {value}", 0, {kValue12}, "12{label {value}"},
      {"{value}{value|x", 0, {kValue12}, "12{value|x"},
      // Inserted text is never scanned for fields.
      {"{label}!", 0, {{"label", std::string("{value}")}, kValue12}, "{value}!"},
      // Names are cut to 255 bytes.
      {longField.c_str(), 0, {{std::string(255, 'a'), std::string("cut")}}, "cut"},
  });
  Caller caller;
  caller.fields = {kValue12};
  // A null template acts like an empty one.
  EXPECT_EQ(expand(nullptr, 0, caller), "");
}

TEST(FieldTemplateTest, FormatsAreCutAndHandedOverUnchanged) {
  const std::string longFormat = "{value|" + std::string(400, '2') + "}";
  FieldTemplate t(longFormat.c_str(), 0);
  ASSERT_STREQ(t.nextField(), "value");
  // The format has the same limit as the name: 255 of its 400 characters remain.
  EXPECT_EQ(std::string(t.fieldBuffer()), std::string(255, '2'));
  EXPECT_EQ(t.nextField(), nullptr);

  FieldTemplate computed("{={value|2}}", 0);
  ASSERT_STREQ(computed.nextField(), "value");
  // Inside a computed field the format is handed over with a leading byte 1. The literal is split
  // because "\x012" would take the 2 into the hex escape.
  EXPECT_STREQ(computed.fieldBuffer(), "\x01" "2");
  EXPECT_TRUE(computed.insideComputedField());
}

TEST(FieldTemplateTest, ReplaceFieldReportsTheScanPosition) {
  FieldTemplate t("ab{x}cd{y}", 0);
  ASSERT_STREQ(t.nextField(), "x");
  // The scan goes on right behind the inserted text: "ab" and "VALUE" make 7 bytes.
  EXPECT_EQ(t.replaceField("VALUE"), 7);
  // A second replacement of the same field changes nothing.
  EXPECT_EQ(t.replaceField("again"), 7);
  ASSERT_STREQ(t.nextField(), "y");
  // A null value removes the field just as an empty text would, and here, at the end of the
  // template, the call reports -1.
  EXPECT_EQ(t.replaceField(nullptr), -1);
  EXPECT_STREQ(t.text(), "abVALUEcd");
  EXPECT_EQ(t.nextField(), nullptr);
}

// The mode is a set of bits: 1 escapes for HTML, 2 for URLs, 8 for JavaScript, and 9 is 8 and 1
// together. URL escaping still writes quotes as HTML entities.
TEST(FieldTemplateTest, EscapingByMode) {
  // With HTML escaping on, markup between "<*" and "*>" is dropped and a br becomes a space,
  // unless {escape_gfml} keeps it. In the cases below, "<<*" yields a literal "<*", and markup
  // never closed swallows the rest of the value.
  const Field markup{"label", std::string("x<*color=FF0000*>y<*br*>z")};
  runCases({
      {"{label}", 1, {{"label", std::string("a'b\"c>d<e&f")}}, "a&#39;b&#34;c&#62;d<e&f"},
      {"{label}", 2, {{"label", std::string("a b&c")}}, "a%20b%26c"},
      {"{label}", 2, {{"label", std::string("%?+=#'/")}}, "%25%3F%2B%3D%23&#39;/"},
      {"{label}", 8, {{"label", std::string("it's \"q\" \\\n&%")}}, "it\\'s \\\"q\\\" \\\\\\n&%"},
      // JavaScript inside HTML: the JavaScript escapes come first, and '&'
      // and '%' become JavaScript escapes so that no decoding revives a quote.
      {"{label}", 9, {{"label", std::string("a'&b%")}}, "a\\&#39;\\x26b\\x25"},
      {"{label}", 0, {markup}, "x<*color=FF0000*>y<*br*>z"},
      {"{label}", 1, {markup}, "xy z"},
      {"{escape_gfml}{label}", 1, {markup}, "x<*color=FF0000*&#62;y<*br*&#62;z"},
      {"{noescape_gfml}{label}", 0, {markup}, "xy z"},
      {"{label}", 1, {{"label", std::string("a<<*b*>c")}}, "a<*b*&#62;c"},
      {"{label}", 1, {{"label", std::string("A<*BR*>B<*open")}}, "A B"},
      // Numbers are escaped like texts.
      {"{value|2.,-$}", 2, {{"value", -1234.5}}, "-$1.234,50"},
  });
}

// Keywords leave no text behind and act from their position on, so a label before {escape_html}
// stays unescaped while the one after it changes. In mode 9 {noescape_html} ends the JavaScript
// escaping too, which is why the quote comes out bare.
TEST(FieldTemplateTest, EscapeKeywords) {
  const Field quote{"label", std::string("a'b>")};
  runCases({
      {"{escape_html}{label}", 0, {kLabelGt}, "a&#62;b"},
      {"{label}{escape_html}{label}", 0, {kLabelGt}, "a>ba&#62;b"},
      {"{noescape_html}{label}", 1, {kLabelGt}, "a>b"},
      {"{noescape_html}{label}", 9, {quote}, "a'b>"},
      {"{escape_url}{label}", 0, {{"label", std::string("a b>")}}, "a%20b&#62;"},
      {"{noescape_url}{label}", 2, {{"label", std::string("a b>")}}, "a b>"},
      {"{escape_js}{label}", 0, {quote}, "a\\'b>"},
      {"{noescape_js}{label}", 8, {quote}, "a'b>"},
      // With a format part a keyword is an ordinary field.
      {"{escape_html|x}{label}", 0, {kLabelGt}, "{escape_html|x}a>b"},
      // Inside a computed field a keyword is an ordinary field too.
      {"{={escape_html}}{label}", 0, {kLabelGt}, "0}a>b"},
      {"<{escape_html}>", 0, {}, "<>"},
  });
  FieldTemplate t("{escape_html}{escape_js}{noescape_gfml}", 0);
  // Keywords are consumed inside nextField() and never returned, so a template made only of them
  // has no field. The two escape keywords leave 1 + 8 = 9 in the mode.
  EXPECT_EQ(t.nextField(), nullptr);
  EXPECT_EQ(t.mode(), 9u);
  EXPECT_STREQ(t.text(), "");
}

// Bit 4 lets a pair of ampersands enclose a field, next to the braces. An unknown field uses up
// its closing ampersand: in "&other&value&" nothing opens a field for value, and the text stays.
// Mode 5 adds HTML escaping.
TEST(FieldTemplateTest, AmpersandFields) {
  runCases({
      {"&value&", 4, {kValue12}, "12"},
      {"&value&", 0, {kValue12}, "&value&"},
      {"&value|2&", 4, {kValue12}, "12.00"},
      // A brace between the ampersands: the brace field is taken.
      {"&a{value}&", 4, {kValue12}, "&a12&"},
      {"x&value&y{value}", 4, {kValue12}, "x12y12"},
      {"{value}&value&", 4, {kValue12}, "1212"},
      {"a&b", 4, {kValue12}, "a&b"},
      {"&other&value&", 4, {kValue12}, "&other&value&"},
      {"&label&", 5, {kLabelGt}, "a&#62;b"},
  });
}

// Operators of one rank work from left to right, powers included: 2^3^2 is 8^2 = 64. A leading
// minus belongs to its number, so -2^2 is 4, and % keeps the sign of the left side. Dividing by
// zero gives the largest double with the sign of the dividend, and 0/0 gives 1.
TEST(FieldTemplateTest, ComputedFields) {
  // A missing ')' is tolerated, letters after a closed bracket are skipped, and a surplus ')' ends
  // the expression. The first '}' left in the text closes the field: in "{={other}+1}" the unknown
  // name keeps its brace, "{other" counts as 0, and "+1}" remains as text.
  runCases({
      {"{={value}*2}", 0, {{"value", 0.1}}, "0.2"},
      {"{= {value} / 0|E2}", 0, {{"value", 5.0}}, "1.79E+308"},
      {"{={value}/0|E2}", 0, {{"value", -5.0}}, "-1.79E+308"},
      {"{=0/0}", 0, {}, "1"},
      {"{=1+2+3}", 0, {}, "6"},
      {"{=10-2-3}", 0, {}, "5"},
      {"{=2+3*4}", 0, {}, "14"},
      {"{=2*3^2}", 0, {}, "36"},
      {"{=2^3^2}", 0, {}, "64"},
      {"{=-2^2}", 0, {}, "4"},
      {"{=3--2}", 0, {}, "5"},
      {"{=(1+2)*3}", 0, {}, "9"},
      {"{=(1+2}", 0, {}, "3"},
      {"{=(2)abc*3}", 0, {}, "6"},
      {"{=(2))+5}", 0, {}, "2"},
      {"{=7%3}", 0, {}, "1"},
      {"{=-7%3}", 0, {}, "-1"},
      {"{=}", 0, {}, "0"},
      {"{=1e-3*1000|0}", 0, {}, "1"},
      {"{=1/3|3}", 0, {}, "0.333"},
      {"{ \t=1+1}", 0, {}, "2"},
      {"a{=1+1}b{=2*2|1}c", 0, {}, "a2b4.0c"},
      {"{=0+0|yyyy-mm-dd}", 0, {}, "0001-01-01"},
      {"{={value}/1e30|2}", 0, {{"value", 1.25e30}}, "1.25"},
      {"{={value}^2}", 0, {{"value", -3.0}}, "9"},
      {"{=2-{value}}", 0, {{"value", -3.0}}, "5"},
      // Unclosed computed fields and unknown fields inside them stay.
      {"{=1+1", 0, {}, "{=1+1"},
      {"{={other}+1}", 0, {}, "0+1}"},
      // The result is escaped like any value.
      {"{=1+1|2.,~>}", 1, {}, "&#62;2,00"},
  });
  Caller none;
  // Without a formatter the result could not be written, so the field stays as it is.
  EXPECT_EQ(expand("{=1+1}", 0, none, false), "{=1+1}");
}

// Values are inserted before the expression is evaluated, so each must be reduced to a number
// first. " -2.5e1xyz" counts as -25 and gives -24 after adding 1, while "abc" has no leading
// number and counts as 0.
TEST(FieldTemplateTest, ValuesCannotChangeAComputedExpression) {
  runCases({
      // A value inside a computed field is one number: its leading number.
      {"{={label}*2}", 0, {{"label", std::string("1+99")}}, "2"},
      {"{=({label})*2}", 0, {{"label", std::string("0)+(50")}}, "0"},
      {"{={label}+1}", 0, {{"label", std::string("5}{=666")}}, "6"},
      {"{={label}+1}", 0, {{"label", std::string("abc")}}, "1"},
      {"{={label}+1}", 0, {{"label", std::string(" -2.5e1xyz")}}, "-24"},
      // A value outside computed fields cannot make one.
      {"{label}", 0, {{"label", std::string("{=1+1}")}}, "{=1+1}"},
      {"{label}{=1+1}", 0, {{"label", std::string("{=")}}, "{=2"},
  });
}

TEST(FieldTemplateTest, NestingIsBounded) {
  // A depth of 2 gives "{=((1+1))}".
  const auto nested = [](int depth) {
    return "{=" + std::string(static_cast<size_t>(depth), '(') + "1+1" +
           std::string(static_cast<size_t>(depth), ')') + "}";
  };
  const std::string ok = nested(64);
  const std::string deep = nested(65);
  // The brackets are never closed and far exceed the limit; this must return the text as written
  // and not use up the stack.
  const std::string huge = "{=" + std::string(200000, '(') + "}";
  // 64 open brackets are evaluated, giving 2; one more and the whole field stays as written.
  runCases({
      {ok.c_str(), 0, {}, "2"},
      {deep.c_str(), 0, {}, deep.c_str()},
      {huge.c_str(), 0, {}, huge.c_str()},
  });
}

// In a URL template that starts with the javascript scheme, values land in script code, so URL
// escaping gives way to JavaScript and then HTML escaping; the space in "a'b c" stays a space. The
// scheme is found in any letter case, after leading spaces and with a tab inside it, but not
// behind another letter.
TEST(FieldTemplateTest, ScriptUrlsAreEscapedForJavaScriptThenHtml) {
  runCases({
      {"javascript:show('{label}')", 2, {{"label", std::string("a'b c")}},
       "javascript:show('a\\&#39;b c')"},
      {"  JavaScript:go(\"{label}\")", 2, {{"label", std::string("x\"y\\")}},
       "  JavaScript:go(\"x\\&#34;y\\\\\")"},
      {"java\tSCRIPT:f('{label}')", 2, {{"label", std::string("&#39;);alert(1);//%27")}},
       "java\tSCRIPT:f('\\x26#39;);alert(1);//\\x2527')"},
      {"http://x/?q={label}", 2, {{"label", std::string("a b'")}}, "http://x/?q=a%20b&#39;"},
      {"xjavascript:{label}", 2, {{"label", std::string("a b")}}, "xjavascript:a%20b"},
      // Only URL templates: HTML escaping alone stays as it is.
      {"javascript:{label}", 1, {{"label", std::string("a'b&")}}, "javascript:a&#39;b&"},
  });
  // Bit 2 is exchanged for 8 and 1, and other bits stay: 6 is 4 + 2 and becomes 4 + 9 = 13.
  // Without the colon it is no scheme, and the mode is unchanged.
  EXPECT_EQ(FieldTemplate("JAVASCRIPT:x", 2).mode(), 9u);
  EXPECT_EQ(FieldTemplate("javascript:x", 6).mode(), 13u);
  EXPECT_EQ(FieldTemplate("javascript", 2).mode(), 2u);
}

// Holds four columns of 3, 4, 3 and 6 entries. The unequal lengths let a wrong column or row show
// up as a different value or a miss.
class ExtraFieldsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* col0[] = {"zero", nullptr, "two"};
    list.addTexts(3, col0);
    day = chartTime(2024, 1, 5, 0, 0, 0);
    // The last two entries are midnight and one hour later, since chart time counts seconds.
    // Without a format they print as a date, the second with its time.
    const double col1[] = {1.5, 1234.5, day, day + 3600};
    list.addNumbers(4, col1);
    const char* col2[] = {"A", "B", "C"};
    list.addTexts(3, col2);
    const char* col3[] = {"r0", "r1", "r2", "r3", "r4", "r5"};
    list.addTexts(6, col3);
  }

  std::string run(const char* text, int32_t dataSet, int32_t item, uint32_t mode = 0) {
    Caller caller;
    caller.extra = &list;
    caller.dataSet = dataSet;
    caller.item = item;
    return expand(text, mode, caller);
  }

  ExtraFieldList list;
  double day = 0;
};

// {diFieldN} takes the item as its row and {dsFieldN} the data set. {dsdiFieldN} adds the data set
// to the column: N 1 with data set 2 reads column 3, row 5, "r5". A row outside a text column
// gives an empty text, but outside a numeric one the field stays. Digits are read up to the first
// other character, so "field0x" is column 0.
TEST_F(ExtraFieldsTest, ColumnsAndRows) {
  struct ExtraCase {
    const char* text;
    int32_t dataSet;
    int32_t item;
    const char* expected;
  };
  const ExtraCase cases[] = {
      {"{field0}", 0, 0, "zero"},
      {"[{field0}]", 0, 1, "[]"},
      {"[{field0}]", 0, 7, "[]"},
      {"{field1}", 0, 0, "1.5"},
      {"{field1|2}", 0, 1, "1234.50"},
      {"{field1}", 0, 9, "{field1}"},
      {"{diField2}", 9, 2, "C"},
      {"{dsField2}", 1, 9, "B"},
      {"{dsdiField1}", 2, 5, "r5"},
      {"{field00}", 0, 2, "two"},
      {"{field0x}", 0, 2, "two"},
      {"{field}", 0, 0, "{field}"},
      {"{field4}", 0, 0, "{field4}"},
      {"{field-1}", 0, 0, "{field-1}"},
      {"{field 0}", 0, 0, "{field 0}"},
      {"{field99999999999999999999}", 0, 0, "{field99999999999999999999}"},
      {"{Field0}", 0, 0, "{Field0}"},
      {"{dsdiField0}", -1, 0, "{dsdiField0}"},
      {"{field1}", 0, 2, "Jan 05, 2024"},
      {"{field1}", 0, 3, "Jan 05, 2024 01:00:00"},
      {"{field1|yyyy}", 0, 3, "2024"},
      {"{={field1}*2}", 0, 0, "3"},
      {"{={field0}+1}", 0, 0, "1"},
  };
  for (const ExtraCase& c : cases) {
    EXPECT_EQ(run(c.text, c.dataSet, c.item), c.expected)
        << c.text << " ds " << c.dataSet << " di " << c.item;
  }
}

TEST_F(ExtraFieldsTest, TextsAreEscapedAndReportedHandled) {
  const char* col[] = {"a'b"};
  // The fixture already fills columns 0 to 3, so this one becomes {field4}.
  list.addTexts(1, col);
  EXPECT_EQ(run("{field4}", 0, 0, 1), "a&#39;b");

  ValueFormatter formatter;
  FieldTemplate t("{field1}{field9}", 0);
  ASSERT_STREQ(t.nextField(), "field1");
  // A numeric entry outside its column is handled, yet stays as written.
  EXPECT_TRUE(expandFieldTemplate(&list, t, &formatter, 0, 50, "field1"));
  // A numeric column cannot be used without a formatter, so the field counts as not handled.
  EXPECT_FALSE(expandFieldTemplate(&list, t, nullptr, 0, 0, "field1"));
  ASSERT_STREQ(t.nextField(), "field9");
  // Neither a column past the end nor a null list is an error; both report false, and the caller
  // may look elsewhere.
  EXPECT_FALSE(expandFieldTemplate(&list, t, &formatter, 0, 0, "field9"));
  EXPECT_FALSE(expandFieldTemplate(nullptr, t, &formatter, 0, 0, "field0"));
  EXPECT_STREQ(t.expandComputedFields(&formatter), "{field1}{field9}");
}


// --- cost ------------------------------------------------------------------------

// The fastest of three expansions of count copies of one piece, in seconds.
double expansionTime(const std::string& piece, uint32_t mode, int count, std::string* result) {
  std::string text;
  text.reserve(piece.size() * static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) text += piece;
  Caller caller;
  caller.fields = {kValue12, {"label", std::string("a'b")}};
  double best = 1e9;
  // Other load on the machine can only add time, so the fastest run is the closest to the real
  // cost.
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    *result = expand(text.c_str(), mode, caller);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

TEST(FieldTemplateTest, CostGrowsWithTheLengthNotItsSquare) {
  // Eight times the fields take about eight times as long; splicing each
  // value into one string, or searching the rest of the text for each
  // field, made it some sixty times. The bound leaves room for a loaded
  // machine and the sanitizers, and a floor for timer noise.
  const std::string deep = "{=" + std::string(65, '(') + "1";
  struct Shape {
    const char* what;
    std::string piece;
    uint32_t mode;
    // The expansion of one piece, repeated for the comparison. Empty means the text is not
    // compared, just the time.
    std::string expandsTo;
  } shapes[] = {
      {"fields", "{value}", FieldTemplate::kAmpersandFields, "12"},
      {"fields with formats", "{value|2} ", 0, "12.00 "},
      {"ampersand fields", "&value&", FieldTemplate::kAmpersandFields, "12"},
      {"escaped fields", "{label}", FieldTemplate::kEscapeHtml, "a&#39;b"},
      {"unknown fields", "{other}", 0, "{other}"},
      {"computed fields", "{={value}*2}", 0, "24"},
      {"computed fields in one", "{={value}+", 0, ""},
      {"refused fields in one", deep, 0, ""},
  };
  constexpr int kCount = 10000;
  for (const Shape& c : shapes) {
    std::string small;
    std::string large;
    const double t1 = expansionTime(c.piece, c.mode, kCount, &small);
    const double t8 = expansionTime(c.piece, c.mode, 8 * kCount, &large);
    // Linear cost gives a factor near 8 and quadratic cost one near 64; 24 lies well clear of
    // both.
    EXPECT_LT(t8, 24 * t1 + 0.05) << c.what << ": " << t1 << " s, then " << t8 << " s";
    if (!c.expandsTo.empty()) {
      std::string want;
      for (int i = 0; i < kCount; ++i) want += c.expandsTo;
      EXPECT_EQ(small, want) << c.what;
    }
  }
}

}  // namespace
}  // namespace zd
