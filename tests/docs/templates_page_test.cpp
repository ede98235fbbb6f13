// docs/templates.md against the library: every row of its tables of
// templates, fields, number and date formats and defaults is what the
// library prints, read through the public interface as a caller would
// (CBaseChart_formatValue, the image maps, the drawn PNG).
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docs/doc_page.h"
#include "support/html_text.h"
#include "zudori/zudori.h"

namespace zd::docs {
namespace {

// A chart that ends with the scope.
struct ChartDeleter {
  // unique_ptr calls its deleter only for a non-null pointer, so CBaseChart_destroy gets no null
  // from here.
  void operator()(CBaseChart* chart) const { CBaseChart_destroy(chart); }
};
using Chart = std::unique_ptr<CBaseChart, ChartDeleter>;

// The page is loaded on the first call and kept until the process ends, so the tests share one
// copy and the Table references taken from it stay valid.
const Page& page() {
  static const Page loaded = loadPage("templates.md");
  return loaded;
}

// strtod must consume the whole cell: "12abc" leaves end at the "a" and fails the test. The
// failure does not stop the row, so the caller still gets the number parsed so far, or 0 when
// there is none.
double number(const std::string& cell) {
  char* end = nullptr;
  const double v = std::strtod(cell.c_str(), &end);
  EXPECT_TRUE(end && *end == '\0' && !cell.empty()) << "not a number: " << cell;
  return v;
}

// A format cell: "(none)" for the empty format, else its code.
std::string formatCell(const std::string& cell) { return cell == "(none)" ? "" : code(cell); }

// "2024-03-05 00:30:00" as a chart time.
double chartTime(const std::string& cell) {
  // The parts start at zero because a short cell fails the check below but still goes on to
  // ZUdori_chartTime, which then reads only set values.
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  EXPECT_EQ(std::sscanf(cell.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s), 6) << cell;
  return ZUdori_chartTime(y, mo, d, h, mi, s);
}

// The date-time all the date tables but the last use: Tuesday 2024-03-05
// 14:07:09.25.
double tableDate() { return ZUdori_chartTime(2024, 3, 5, 14, 7, 9) + 0.25; }

// A chart without layers is enough for formatValue, which these tests call without drawing first.
Chart plainChart() { return Chart(XYChart2BaseChart(CXYChart_create(100, 100, 0xFFFFFF, -1, 0))); }

// The text is copied into a std::string before the chart can go away. A null result becomes
// "(null)", since building a std::string from null is undefined, and the row then fails with a
// readable value.
std::string formatted(CBaseChart* chart, double value, const std::string& format) {
  const char* text = CBaseChart_formatValue(chart, value, format.c_str());
  return text ? text : "(null)";
}

// Checks each row's last cell against what print(row) gives.
void checkRows(const char* table,
               const std::function<std::string(const std::vector<std::string>&)>& print) {
  // The inputs are a row's leading cells and the last cell is the expected text. An empty table
  // fails here, as the loop below would otherwise pass without checking anything.
  const Table& t = page().table(table);
  ASSERT_FALSE(t.rows.empty()) << table;
  for (const auto& row : t.rows) {
    // At least two cells are needed so that row[0] and row.back() are different cells. A shorter
    // row ends this table's check but not the calling test, because ASSERT only returns from this
    // helper.
    ASSERT_GE(row.size(), 2u) << table << ":" << t.line;
    EXPECT_EQ(print(row), code(row.back())) << "table " << table << ", row " << row[0];
  }
}

// --- fields read back through the image map ------------------------------------------

// The decoded attribute v of the area with id="id" in an image map.
std::string mapField(const char* map, const std::string& id) {
  // Problems come back as bracketed text instead of stopping the test, so the caller's comparison
  // fails and shows what went wrong.
  if (!map) return "(no map)";
  const std::string text = map;
  // The key holds the closing quote of the id, so id "1" does not match "11", and the leading
  // space keeps it from matching the tail of a longer attribute name. It also needs v directly
  // after id, the order in which the callers write the two attributes.
  const std::string key = " id=\"" + id + "\" v=\"";
  const size_t at = text.find(key);
  if (at == std::string::npos) return "(no area " + id + ")";
  const size_t begin = at + key.size();
  // The value is cut at the next double quote before it is decoded. Decoding first could turn an
  // escaped quote into a real one and end the value too early.
  return test::decodeHtml(text.substr(begin, text.find('"', begin) - begin));
}

// The decoded value of the attribute v of the first area whose attribute id
// is id, in a chart's image map made with the extra attributes
// id='idTemplate' v='field'.
std::string areaField(CBaseChart* chart, const std::string& idTemplate, const std::string& id,
                      const std::string& field) {
  // The id attribute comes first and v right after it, because mapField searches for the two as
  // one string. Each area expands both templates with its own values, so the id found tells which
  // area v belongs to.
  const std::string extra = "id='" + idTemplate + "' v='" + field + "'";
  return mapField(CBaseChart_getHTMLImageMap(chart, "", "", extra.c_str(), 0, 0), id);
}

// idTemplate labels the areas and id picks one: "{dataSet}/{dataItem}" with "1/1" reads the area
// of the second data set at its second item. The first cell of each row is the field to expand
// there.
void checkFields(const char* table, CBaseChart* chart, const std::string& idTemplate,
                 const std::string& id) {
  // The chart is drawn once, before the rows ask for its image map. If drawing fails, the table is
  // skipped and the test is marked as failed.
  ASSERT_TRUE(CBaseChart_makeChart(chart, nullptr));
  checkRows(table, [&](const std::vector<std::string>& row) {
    return areaField(chart, idTemplate, id, code(row[0]));
  });
}

// The columns total 40, 80 and 40. At item 1 North is 20 of 80, a share of 25 percent, and South
// is 60 of 80, or 75 percent. Changing these numbers changes what the page's tables must say.
const double kNorth[] = {10, 20, 30};
const double kSouth[] = {30, 60, 10};
const char* const kDays[] = {"Mon", "Tue", "Wed"};

// The stacked bars of the XY table; percentage: the same as shares.
Chart stackedBars(bool percentage = false, CXYChart** handle = nullptr) {
  CXYChart* xy = CXYChart_create(300, 200, 0xFFFFFF, -1, 0);
  // The handle gives callers the typed pointer they need to reach an axis. The returned Chart
  // still owns the object, so the handle is valid only while that Chart lives.
  if (handle) *handle = xy;
  CXYChart_setPlotArea(xy, 30, 20, 250, 150, -1, -1, -1, -1, -1);
  CAxis_setLabels(CXYChart_xAxis(xy), kDays, 3);
  CLayer* layer = BarLayer2Layer(CXYChart_addBarLayer2(xy, percentage ? 4 : 2, 0));
  CLayer_addDataSet(layer, kNorth, 3, 0xFF0000, "North");
  CLayer_addDataSet(layer, kSouth, 3, 0x00FF00, "South");
  return Chart(XYChart2BaseChart(xy));
}

TEST(TemplatesPage, XYLayerFields) {
  Chart chart = stackedBars();
  const char* notes[] = {"n0", "n1", "n2"};
  // One note for each of the three data items, so the extra column lines up with the days.
  CBaseChart_addExtraField(chart.get(), notes, 3);
  checkFields("xy-fields", chart.get(), "{dataSet}/{dataItem}", "1/1");
}

TEST(TemplatesPage, PriceAndBoxFields) {
  {
    // The inner block destroys the first chart before the second is built and lets both use the
    // names xy and chart.
    CXYChart* xy = CXYChart_create(300, 200, 0xFFFFFF, -1, 0);
    CXYChart_setPlotArea(xy, 30, 20, 250, 150, -1, -1, -1, -1, -1);
    const double hi[] = {12, 14}, lo[] = {8, 9}, op[] = {9, 13}, cl[] = {11, 10};
    CXYChart_addCandleStickLayer(xy, hi, 2, lo, 2, op, 2, cl, 2, 0x00FF00, 0xFF0000, 0);
    Chart chart(XYChart2BaseChart(xy));
    // Area 1 is the second candle: high 14, low 9, open 13 and close 10.
    checkFields("price-fields", chart.get(), "{x}", "1");
  }
  CXYChart* xy = CXYChart_create(300, 200, 0xFFFFFF, -1, 0);
  CXYChart_setPlotArea(xy, 30, 20, 250, 150, -1, -1, -1, -1, -1);
  const double top[] = {7, 8}, bottom[] = {3, 4}, max[] = {9, 10}, min[] = {1, 2}, med[] = {5, 6};
  CXYChart_addBoxWhiskerLayer(xy, top, 2, bottom, 2, max, 2, min, 2, med, 2, 0x8080FF, -1, 0);
  Chart chart(XYChart2BaseChart(xy));
  // Area 0 is the first box: top 7, bottom 3, maximum 9, minimum 1 and median 5, five different
  // numbers, so a mix-up of two fields shows.
  checkFields("box-fields", chart.get(), "{x}", "0");
}

// The values add up to 100, so each one is also its sector's percentage. The defaults test builds
// its pie from this function too, so a change here reaches both tests.
Chart fruitPie() {
  CPieChart* pie = CPieChart_create(300, 200, 0xFFFFFF, -1, 0);
  const double data[] = {25, 50, 25};
  const char* labels[] = {"Apples", "Pears", "Plums"};
  CPieChart_setData(pie, data, 3, labels, 3);
  return Chart(PieChart2BaseChart(pie));
}

// As with the pie, the values total 100 and can be read as percentages: 10, 30 and 60.
Chart layeredPyramid() {
  CPyramidChart* pyramid = CPyramidChart_create(300, 200, 0xFFFFFF, -1, 0);
  const double data[] = {10, 30, 60};
  const char* labels[] = {"Low", "Mid", "Top"};
  CPyramidChart_setData(pyramid, data, 3, labels, 3);
  return Chart(PyramidChart2BaseChart(pyramid));
}

Chart foodTreeMap() {
  CTreeMapChart* map = CTreeMapChart_create(300, 200, 0xFFFFFF, -1, 0);
  CTreeMapChart_setPlotArea(map, 0, 0, 300, 200);
  CTreeMapNode* root = CTreeMapChart_getRootNode(map);
  const char* kinds[] = {"Fruit", "Nuts"};
  // The root gets labels but no values; the numbers are set on the nodes below it. Its two entries
  // are set before getNode asks for them by index.
  CTreeMapNode_setData(root, nullptr, 0, kinds, 2, nullptr, 0);
  const double fruit[] = {30, 10};
  const char* fruitLabels[] = {"Apples", "Pears"};
  CTreeMapNode_setData(CTreeMapNode_getNode(root, 0), fruit, 2, fruitLabels, 2, nullptr, 0);
  const double nuts[] = {20};
  const char* nutLabels[] = {"Walnuts"};
  // This is the node the field table reads: "{parent.index}/{index}" equal to "1/0" is Walnuts,
  // entry 0 under Nuts, which is entry 1 of the root.
  CTreeMapNode_setData(CTreeMapNode_getNode(root, 1), nuts, 1, nutLabels, 1, nullptr, 0);
  return Chart(TreeMapChart2BaseChart(map));
}

Chart probeScatter() {
  CThreeDScatterChart* scatter = CThreeDScatterChart_create(300, 300, 0xFFFFFF, -1, 0);
  const double x[] = {1, 2}, y[] = {3, 4}, z[] = {5, 6};
  CThreeDScatterChart_addScatterGroup(scatter, x, 2, y, 2, z, 2, "Probe", 1, 5, -1, -1);
  // The base handle is reached in two steps, from the scatter chart to the 3D chart and from there
  // to the base chart.
  return Chart(ThreeDChart2BaseChart(ThreeDScatterChart2ThreeDChart(scatter)));
}

TEST(TemplatesPage, FieldsOfOtherChartKinds) {
  // The temporary Chart lives until the end of the whole statement, so the pointer from get()
  // stays valid while checkFields draws the chart and reads its map.
  checkFields("pie-fields", fruitPie().get(), "{sector}", "1");
  checkFields("pyramid-fields", layeredPyramid().get(), "{index}", "2");
  checkFields("treemap-fields", foodTreeMap().get(), "{parent.index}/{index}", "1/0");
  checkFields("scatter3d-fields", probeScatter().get(), "{dataItem}", "1");
  CPolarChart* polar = CPolarChart_create(300, 300, 0xFFFFFF, -1, 0);
  const double radii[] = {4, 8, 6};
  CPolarChart_addLineLayer(polar, radii, 3, 0xFF0000, "Wind");
  checkFields("polar-fields", Chart(PolarChart2BaseChart(polar)).get(), "{i}", "1");
}

TEST(TemplatesPage, AxisAndLegendFields) {
  // The typed pointer is kept next to the owner because the axis map is asked of the axis, not of
  // the chart.
  CXYChart* xy = nullptr;
  Chart chart = stackedBars(false, &xy);
  const char* notes[] = {"north note", "south note"};
  // Two notes here, one for each data set, where the layer test gives one for each data item.
  CBaseChart_addExtraField(chart.get(), notes, 2);
  CLegendBox* legend = CBaseChart_addLegend(chart.get(), 10, 10, false, "", 8);
  CLegendBox_addKey(legend, "Target", 0x0000FF, 0, nullptr);
  // The chart is drawn here, not by checkFields, because both tables read maps of its parts from
  // one drawing.
  ASSERT_TRUE(CBaseChart_makeChart(chart.get(), nullptr));
  checkRows("axis-fields", [&](const auto& row) {
    const std::string extra = "id='{value}' v='" + code(row[0]) + "'";
    return mapField(CAxis_getHTMLImageMap(CXYChart_xAxis(xy), "", "", extra.c_str(), 0, 0), "1");
  });
  // A key has no data set: its id attribute keeps the field as written.
  const std::map<std::string, std::string> ids = {{"South", "1"}, {"Target", "{dataSet}"}};
  // The first cell names the legend entry and the second the field. An entry missing from ids
  // yields a text that cannot match, so a new row on the page fails until it is added above.
  checkRows("legend-fields", [&](const auto& row) -> std::string {
    const auto id = ids.find(row[0]);
    if (id == ids.end()) return "(no entry " + row[0] + ")";
    const std::string extra = "id='{dataSet}' v='" + code(row[1]) + "'";
    return mapField(CLegendBox_getHTMLImageMap(legend, "", "", extra.c_str(), 0, 0), id->second);
  });
}

TEST(TemplatesPage, ExtraFields) {
  CXYChart* xy = CXYChart_create(300, 200, 0xFFFFFF, -1, 0);
  CXYChart_setPlotArea(xy, 30, 20, 250, 150, -1, -1, -1, -1, -1);
  const double values[] = {5, 7};
  CLayer_addDataSet(BarLayer2Layer(CXYChart_addBarLayer2(xy, 0, 0)), values, 2, 0xFF0000, "A");
  Chart chart(XYChart2BaseChart(xy));
  const double day = ZUdori_chartTime(2024, 1, 5, 0, 0, 0);
  const double times[] = {day, day + 3600};
  // The times are added before the texts, and the order matters: {field0} is the column added
  // first. At item 1, the area read below, the time is 01:00 and the text is "b".
  CBaseChart_addExtraField2(chart.get(), times, 2);
  const char* texts[] = {"a", "b"};
  CBaseChart_addExtraField(chart.get(), texts, 2);
  checkFields("extra-fields", chart.get(), "{dataItem}", "1");
}

// --- formatValue -------------------------------------------------------------------

TEST(TemplatesPage, SyntaxComputedFieldsAndNumbers) {
  // One chart serves all four tables, since nothing here changes its settings.
  Chart chart = plainChart();
  checkRows("syntax",
            [&](const auto& row) { return formatted(chart.get(), 1234.5, code(row[0])); });
  checkRows("computed", [&](const auto& row) { return formatted(chart.get(), 0.1, code(row[0])); });
  // Each row brings its own value and format, and formatCell lets a row ask for the empty format.
  checkRows("numbers", [&](const auto& row) {
    return formatted(chart.get(), number(row[0]), formatCell(row[1]));
  });
  // This table has its format in the fourth cell and its value in the fifth, with the result after
  // them. checkRows asks for only two cells, so the columns must keep this layout.
  checkRows("number-parts",
            [&](const auto& row) { return formatted(chart.get(), number(row[4]), code(row[3])); });
}

// The three characters of a cell such as `',' '.' '-'`.
void applyNumberFormat(CBaseChart* chart, const std::string& cell) {
  const std::string c = code(cell);
  // The length is checked before any character is indexed. Three quoted characters with two spaces
  // between them make 3 * 3 + 2 = 11.
  ASSERT_EQ(c.size(), 11u) << cell;
  ASSERT_TRUE(c[0] == '\'' && c[4] == '\'' && c[8] == '\'') << cell;
  // In ',' '.' '-' the quotes open at 0, 4 and 8, so the characters themselves sit at 1, 5 and 9.
  CBaseChart_setNumberFormat(chart, c[1], c[5], c[9]);
}

TEST(TemplatesPage, NumberSettings) {
  checkRows("number-settings", [](const auto& row) {
    // Each row gets a new chart, so one row's separators do not carry over to the next.
    Chart chart = plainChart();
    applyNumberFormat(chart.get(), row[0]);
    return formatted(chart.get(), number(row[2]), formatCell(row[1]));
  });
}

TEST(TemplatesPage, DateFormats) {
  Chart chart = plainChart();
  // The tables with the built-in names are read first, because the setters further down change
  // this chart for the rest of the test.
  checkRows("date-codes",
            [&](const auto& row) { return formatted(chart.get(), tableDate(), code(row[0])); });
  checkRows("date-formats",
            [&](const auto& row) { return formatted(chart.get(), tableDate(), code(row[0])); });
  // These rows carry their own date-time in the first cell instead of using tableDate.
  checkRows("date-times", [&](const auto& row) {
    return formatted(chart.get(), chartTime(row[0]), code(row[1]));
  });
  // The list starts with January and the one below with Sunday. The table's date takes index 2 of
  // both: March and Tuesday.
  const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                          "July",    "August",   "September", "October", "November", "December"};
  const char* days[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                        "Thursday", "Friday", "Saturday"};
  CBaseChart_setMonthNames(chart.get(), months, 12);
  CBaseChart_setWeekDayNames(chart.get(), days, 7);
  CBaseChart_setAMPM(chart.get(), "a.m.", "p.m.");
  // The same date-time as before, now printed with the names set above, so only the names can make
  // a difference.
  checkRows("date-names",
            [&](const auto& row) { return formatted(chart.get(), tableDate(), code(row[0])); });
}

// --- escaping --------------------------------------------------------------------------

// The attributes an area gets after its shape: from the end of coords="..."
// to the end of the tag.
std::string areaAttributes(const char* map) {
  // The attributes are returned as written, without decoding, since the escaping itself is what
  // the table shows.
  if (!map) return "(no map)";
  const std::string text = map;
  const size_t coords = text.find("coords=\"");
  if (coords == std::string::npos) return "(no area)";
  // coords=" is 8 characters long, so the search starts inside the value and finds its closing
  // quote; adding 2 skips that quote and the space. In coords="1,2" href="x" /> the quote is at
  // 11, begin is 13 and the result is href="x".
  const size_t begin = text.find('"', coords + 8) + 2;
  const size_t end = text.find(" />", begin);
  return text.substr(begin, end - begin);
}

TEST(TemplatesPage, Escaping) {
  CXYChart* xy = CXYChart_create(300, 200, 0xFFFFFF, -1, 0);
  CXYChart_setPlotArea(xy, 30, 20, 250, 150, -1, -1, -1, -1, -1);
  const double values[] = {10};
  // The data set name holds an ampersand, an apostrophe, a markup tag and a percent sign, and a
  // single bar gives areaAttributes one area to read.
  CLayer_addDataSet(BarLayer2Layer(CXYChart_addBarLayer2(xy, 0, 0)), values, 1, 0xFF0000,
                    "Tom & Jerry's <*br*>50%");
  Chart chart(XYChart2BaseChart(xy));
  ASSERT_TRUE(CBaseChart_makeChart(chart.get(), nullptr));
  checkRows("escaping", [&](const auto& row) -> std::string {
    // The first cell names the argument of the image-map call that takes the template in the
    // second cell, so the same field can be seen in a query and in an attribute.
    const std::string templ = code(row[1]);
    if (row[0] == "queryFormat")
      return areaAttributes(
          CBaseChart_getHTMLImageMap(chart.get(), "p.html", templ.c_str(), "", 0, 0));
    if (row[0] == "extraAttr")
      return areaAttributes(CBaseChart_getHTMLImageMap(chart.get(), "", "", templ.c_str(), 0, 0));
    // An argument name not handled above becomes a text that fails the comparison.
    return "(unknown argument " + row[0] + ")";
  });
}

// --- defaults --------------------------------------------------------------------------

std::string png(CBaseChart* chart) {
  const char* data = nullptr;
  int length = 0;
  // Both a failed call and a null buffer give an empty string, which expectSameImage reports.
  if (!CBaseChart_makeChart2(chart, 0, &data, &length) || !data) return {};
  // The length is passed on because image data can hold zero bytes, at which a plain C string
  // would end. The copy also outlives the chart.
  return std::string(data, static_cast<size_t>(length));
}

// Two charts built alike but for one text, left out in the first and given
// as the default in the second, draw the same image.
void expectSameImage(const std::function<Chart(const char*)>& build, const std::string& text) {
  const std::string made = png(build(nullptr).get());
  const std::string written = png(build(text.c_str()).get());
  // Two failed drawings would both be empty and so equal; this check catches that.
  EXPECT_FALSE(made.empty());
  // EXPECT_TRUE on the comparison keeps the bytes of two images out of the failure message and
  // names the default text instead.
  EXPECT_TRUE(made == written) << "the default is not " << text;
}

// An image map made with the query left out and with the default written out.
void expectSameMap(CBaseChart* chart, const std::string& query) {
  // Both maps come from one drawing, so only the query can make them differ.
  ASSERT_TRUE(CBaseChart_makeChart(chart, nullptr));
  const std::string made = CBaseChart_getHTMLImageMap(chart, "p", "", "", 0, 0);
  const std::string written = CBaseChart_getHTMLImageMap(chart, "p", query.c_str(), "", 0, 0);
  // Two maps without links would compare equal and prove nothing about the query, so a link must
  // be present.
  EXPECT_NE(made.find("href"), std::string::npos);
  EXPECT_EQ(made, written);
}

// Bars with data labels in black, their template left to the default or
// given.
Chart labelledBars(bool percentage, const char* format) {
  CXYChart* xy = CXYChart_create(300, 200, 0xFFFFFF, -1, 0);
  CXYChart_setPlotArea(xy, 30, 20, 250, 150, -1, -1, -1, -1, -1);
  CLayer* layer = BarLayer2Layer(CXYChart_addBarLayer2(xy, percentage ? 4 : 2, 0));
  CLayer_addDataSet(layer, kNorth, 3, 0xFF0000, "North");
  CLayer_addDataSet(layer, kSouth, 3, 0x00FF00, "South");
  // The labels must be drawn: without them the two images would match whatever the template said.
  CLayer_setDataLabelStyle(layer, "", 8, 0x000000, 0);
  // A null format skips the call, so the layer keeps its own default.
  if (format) CLayer_setDataLabelFormat(layer, format);
  return Chart(XYChart2BaseChart(xy));
}

// The fruit pie with its labels around it (layout -1: as by default) or in
// two columns (0), their template left to the default or given, with "\n"
// read as a line break.
Chart labelledPie(int layout, const char* format) {
  CPieChart* pie = CPieChart_create(300, 200, 0xFFFFFF, -1, 0);
  const double data[] = {25, 50, 25};
  const char* labels[] = {"Apples", "Pears", "Plums"};
  CPieChart_setData(pie, data, 3, labels, 3);
  // With -1 the layout is not set at all, which leaves the pie's own default in force.
  if (layout >= 0) CPieChart_setLabelLayout(pie, layout, 20, -1, -1);
  if (format) {
    std::string text = format;
    // The page writes a line break as a backslash and an n, two characters that become one here.
    // The search can resume at the same position because the line break put there cannot match
    // again.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at))
      text.replace(at, 2, "\n");
    CPieChart_setLabelFormat(pie, text.c_str());
  }
  return Chart(PieChart2BaseChart(pie));
}

Chart priceChart(bool box) {
  CXYChart* xy = CXYChart_create(300, 200, 0xFFFFFF, -1, 0);
  CXYChart_setPlotArea(xy, 30, 20, 250, 150, -1, -1, -1, -1, -1);
  // Both layers draw on these arrays: HLOC takes a, b, c and d as high, low, open and close, while
  // the box layer takes c, b, a, b and e as top, bottom, maximum, minimum and median.
  const double a[] = {12, 14}, b[] = {8, 9}, c[] = {9, 13}, d[] = {11, 10}, e[] = {10, 11};
  if (box)
    CXYChart_addBoxWhiskerLayer(xy, c, 2, b, 2, a, 2, b, 2, e, 2, 0x8080FF, -1, 0);
  else
    CXYChart_addHLOCLayer(xy, a, 2, b, 2, c, 2, d, 2, -1);
  return Chart(XYChart2BaseChart(xy));
}

// The field {field0} of a bar chart whose extra column holds a midnight and
// an hour later, at item (0 or 1), with the format given.
std::string extraDate(int item, const std::string& format) {
  CXYChart* xy = CXYChart_create(300, 200, 0xFFFFFF, -1, 0);
  CXYChart_setPlotArea(xy, 30, 20, 250, 150, -1, -1, -1, -1, -1);
  // Only the first two values of kNorth are used, one bar for each of the two times below.
  CLayer_addDataSet(BarLayer2Layer(CXYChart_addBarLayer2(xy, 0, 0)), kNorth, 2, 0xFF0000, "A");
  Chart chart(XYChart2BaseChart(xy));
  const double day = ZUdori_chartTime(2024, 1, 5, 0, 0, 0);
  const double times[] = {day, day + 3600};
  CBaseChart_addExtraField2(chart.get(), times, 2);
  if (!CBaseChart_makeChart(chart.get(), nullptr)) return "(not drawn)";
  // A given format goes after a bar inside the braces: "yyyy" makes {field0|yyyy}. Without one the
  // plain field shows the library's default.
  return areaField(chart.get(), "{dataItem}", std::to_string(item),
                   format.empty() ? "{field0}" : "{field0|" + format + "}");
}

// CAxis_getFormattedLabel of a date, hours later, with the format given.
std::string axisDate(int hours, const char* format) {
  CXYChart* xy = CXYChart_create(100, 100, 0xFFFFFF, -1, 0);
  Chart chart(XYChart2BaseChart(xy));
  // With hours 0 the time is midnight and with 1 it is 01:00, the two cases the page lists
  // separate defaults for.
  const double day = ZUdori_chartTime(2024, 1, 5, hours, 0, 0);
  // The label is read without drawing the chart. The result is copied on return, before the chart
  // is destroyed.
  const char* text = CAxis_getFormattedLabel(CXYChart_yAxis(xy), day, format);
  return text ? text : "(null)";
}

// Each row of the defaults table names a setting and the text said to be its default. The test
// looks up a check by that name and runs it with the text, comparing the setting left out with the
// setting written out.
TEST(TemplatesPage, Defaults) {
  using Check = std::function<void(const std::string&)>;
  // The builder is captured by copy because the returned check outlives this call.
  const auto imageOf = [](std::function<Chart(const char*)> build) -> Check {
    return [build](const std::string& text) { expectSameImage(build, text); };
  };
  const auto mapOf = [](std::function<Chart()> build) -> Check {
    // The built chart is a temporary that lasts until expectSameMap returns, so the raw pointer
    // stays valid throughout.
    return [build](const std::string& query) { expectSameMap(build().get(), query); };
  };
  // The keys must equal the first cells of the page's rows letter for letter, since the lookup is
  // exact.
  const std::map<std::string, Check> checks = {
      {"data labels of a layer", imageOf([](const char* t) { return labelledBars(false, t); })},
      {"data labels of a percentage layer",
       imageOf([](const char* t) { return labelledBars(true, t); })},
      {"legend text", imageOf([](const char* t) {
         Chart chart = stackedBars();
         CLegendBox* legend = CBaseChart_addLegend(chart.get(), 10, 10, false, "", 8);
         // The legend's text is set through its text box, and only when a text is given.
         if (t) CTextBox_setText(LegendBox2TextBox(legend), t);
         return chart;
       })},
      {"sector labels of a pie", imageOf([](const char* t) { return labelledPie(-1, t); })},
      {"sector labels of a pie in two columns",
       imageOf([](const char* t) { return labelledPie(0, t); })},
      {"image-map query of an XY layer", mapOf([] { return stackedBars(); })},
      {"image-map query of a percentage layer", mapOf([] { return stackedBars(true); })},
      {"image-map query of an HLOC layer", mapOf([] { return priceChart(false); })},
      {"image-map query of a box-whisker layer", mapOf([] { return priceChart(true); })},
      {"image-map query of a pie", mapOf(fruitPie)},
      {"image-map query of a pyramid", mapOf(layeredPyramid)},
      {"image-map query of a tree map", mapOf(foodTreeMap)},
      {"image-map query of a 3D scatter chart", mapOf(probeScatter)},
      {"image-map query of an axis",
       [](const std::string& query) {
         CXYChart* xy = nullptr;
         Chart chart = stackedBars(false, &xy);
         ASSERT_TRUE(CBaseChart_makeChart(chart.get(), nullptr));
         CAxis* axis = CXYChart_yAxis(xy);
         // The steps are those of expectSameMap, repeated because this map comes from the axis
         // instead of the chart.
         const std::string made = CAxis_getHTMLImageMap(axis, "p", "", "", 0, 0);
         const std::string written = CAxis_getHTMLImageMap(axis, "p", query.c_str(), "", 0, 0);
         EXPECT_NE(made.find("href"), std::string::npos);
         EXPECT_EQ(made, written);
       }},
      {"image-map query of a legend",
       [](const std::string& query) {
         Chart chart = stackedBars();
         // The legend is reached through a plain pointer, so chart must stay in scope until both
         // maps have been read.
         CLegendBox* legend = CBaseChart_addLegend(chart.get(), 10, 10, false, "", 8);
         ASSERT_TRUE(CBaseChart_makeChart(chart.get(), nullptr));
         const std::string made = CLegendBox_getHTMLImageMap(legend, "p", "", "", 0, 0);
         const std::string written =
             CLegendBox_getHTMLImageMap(legend, "p", query.c_str(), "", 0, 0);
         EXPECT_NE(made.find("href"), std::string::npos);
         EXPECT_EQ(made, written);
       }},
      {"date in a number extra field",
       [](const std::string& format) { EXPECT_EQ(extraDate(0, ""), extraDate(0, format)); }},
      {"date and time in a number extra field",
       [](const std::string& format) { EXPECT_EQ(extraDate(1, ""), extraDate(1, format)); }},
      {"date given to CAxis_getFormattedLabel",
       [](const std::string& format) {
         // A null format asks for the default, here at midnight, where the page lists a date
         // without a time.
         EXPECT_EQ(axisDate(0, nullptr), axisDate(0, format.c_str()));
       }},
      {"date and time given to CAxis_getFormattedLabel",
       [](const std::string& format) {
         EXPECT_EQ(axisDate(1, nullptr), axisDate(1, format.c_str()));
       }},
  };
  const Table& t = page().table("defaults");
  ASSERT_FALSE(t.rows.empty());
  for (const auto& row : t.rows) {
    const auto check = checks.find(row[0]);
    if (check == checks.end()) {
      // A row without a check fails the test, but the loop goes on so that the remaining rows are
      // still compared.
      ADD_FAILURE() << "no check for the default of " << row[0];
      continue;
    }
    // The checks share their helpers, so a failure inside one would not tell which row it came
    // from; the trace adds the row's name.
    SCOPED_TRACE(row[0]);
    check->second(code(row[1]));
  }
}

// The list of names is kept by hand. A table added to the page fails here until its name is
// listed, which should happen together with a test that reads it.
TEST(TemplatesPage, EveryTableIsChecked) {
  const std::set<std::string> checked = {
      "syntax",         "xy-fields",      "price-fields", "box-fields",       "pie-fields",
      "pyramid-fields", "treemap-fields", "polar-fields", "scatter3d-fields", "extra-fields",
      "computed",       "escaping",       "number-parts", "numbers",          "number-settings",
      "date-codes",     "date-formats",   "date-names",   "date-times",       "defaults",
      "axis-fields",    "legend-fields"};
  for (const Table& t : page().tables)
    EXPECT_TRUE(checked.count(t.name)) << "no test reads table " << t.name;
}

}  // namespace
}  // namespace zd::docs
