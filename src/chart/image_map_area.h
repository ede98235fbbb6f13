// The pieces every writer of HTML image maps shares: the text of one area
// tag, hot-spot polygons for arcs and thick lines, URL and query merging,
// placeholder replacement and indexed field names. Layers, axes, legends,
// sectors, meters and the 3D charts call these directly, so the text they
// write is fixed to the byte.
//
// Coordinate arrays are the caller's: signed 32-bit integers holding x, y
// pairs, the count being the number of integers. Functions that fill one take
// its capacity (in integers) and return (count, the caller's pointer), or
// (0, null) when they produce nothing or the array is too small.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/field_template.h"
#include "core/stream.h"
#include "core/value_array.h"

namespace zd {

// Area text

// Writes shape="rect" coords="l,t,r,b" for exactly 4 values (two corners,
// put in order) or shape="poly" coords="x,y,x,y,..." for any other count,
// each coordinate moved by the offsets. Writes nothing and returns false when
// the count is below 3, the array is null or every value is 0. A trailing
// odd value is ignored.
bool writeAreaShape(qor::ostream& out, int32_t count, const int32_t* coords, int32_t offsetX,
                    int32_t offsetY);

// The text of writeAreaShape as a string; empty when it writes nothing.
[[nodiscard]] std::string formatAreaShape(int32_t count, const int32_t* coords, int32_t offsetX,
                                          int32_t offsetY);

// shape="rect" coords="l,t,r,b" for the box of the size at (left, top),
// whatever its values (a text box's area).
[[nodiscard]] std::string formatBoxArea(int64_t left, int64_t top, int32_t width,
                                        int32_t height);

// Expands one attribute value's template with the given FieldTemplate mode
// bits, for the data the area stands for, and returns the text.
using AreaTextExpander = std::function<std::string(const char* valueTemplate, uint32_t mode)>;

// The mode bits for an href template and for the value templates of the
// extra attributes: values are escaped for the URL (or the script of a
// "javascript:" URL) or marked up as text, and the whole value for HTML by
// the area writer.
inline constexpr uint32_t kAreaUrlMode = FieldTemplate::kEscapeUrl | FieldTemplate::kHtmlByWriter;
inline constexpr uint32_t kAreaAttributeMode =
    FieldTemplate::kEscapeHtml | FieldTemplate::kHtmlByWriter;

// Appends text escaped for an HTML attribute value in double quotes: '&',
// '<', '>', '"' and '\'' become "&amp;", "&lt;", "&gt;", "&quot;" and
// "&#39;", which every HTML parser reads back as the text.
void appendHtmlEscaped(std::string& out, std::string_view text);

// One attribute of an extra-attribute template: a name and, unless it stands
// alone, the template of its value.
struct AreaAttribute {
  std::string name;
  std::string value;
  bool hasValue = false;
};

// Splits the caller's extra-attribute text (such as "title='{label}'
// target=_blank") into attributes: a name, then optionally '=' and a value
// in single or double quotes (to the matching quote or the end) or unquoted
// (to the next blank). A name that is not made of letters, digits, '-', '_',
// ':' and '.' is dropped with its value, so that the template's own text
// cannot add markup either.
[[nodiscard]] std::vector<AreaAttribute> parseAreaAttributes(const char* text);

// Writes one area tag: "<area ", the shape text unchanged (the library's own
// shape and coords attributes), then each extra attribute and the href. The
// value templates of the extra attributes are expanded with
// kAreaAttributeMode, the URL template with kAreaUrlMode; every value is then
// escaped for HTML as a whole, so that neither data nor the template's own
// text can leave its quotes. An href whose expansion is empty is left out.
// Ends with " />" and a line feed.
void writeImageMapArea(qor::ostream& out, const char* shape, const char* urlTemplate,
                       const char* extraAttributes, const AreaTextExpander& expand);

// writeImageMapArea with the shape text of writeAreaShape; writes nothing
// when that would write nothing.
void writeImageMapPolygon(qor::ostream& out, int32_t count, const int32_t* coords, int32_t offsetX,
                          int32_t offsetY, const char* urlTemplate, const char* extraAttributes,
                          const AreaTextExpander& expand);

// Hot-spot geometry

// Integers an arc polygon may need: 4 per point, 13 points for a full turn.
inline constexpr int32_t kArcPolygonCapacity = 52;
// Integers a line polygon may need: four corners.
inline constexpr int32_t kLinePolygonCapacity = 8;

// The outline of a sector (inner radii 0) or ring segment around (0, 0),
// radii enlarged by 3.5 % so that the hot spot covers the anti-aliased edge.
// Angles are radians, 0 pointing up and growing clockwise on screen; an end
// below the start is moved on by a full turn, and a span beyond a full turn
// is cut to one. Points are 30 degrees apart. Needs kArcPolygonCapacity
// integers at most; non-finite angles give (0, null).
[[nodiscard]] IntArray arcToPolygon(int32_t* buffer, int32_t capacity, double rx, double ry,
                                    double innerRx, double innerRy, double startAngle,
                                    double endAngle);

// The hot spot around a line of the given width: four corners (count 8) for
// a slanted line, two rectangle corners (count 4) otherwise; (0, null) for a
// width of 0 or less.
[[nodiscard]] IntArray lineToPolygon(int32_t* buffer, int32_t capacity, int32_t x1, int32_t y1,
                                     int32_t x2, int32_t y2, int32_t width);

// Exchanges x and y of every pair in place, for charts with swapped axes.
IntArray swapPointXY(int32_t count, int32_t* coords);

// URL and template text. Inputs are NUL-terminated texts, null allowed.

// Joins a URL and its query string: into every "{queryParam}" of the URL
// (with each '&' of the query turned into the byte 0x1E there), or appended
// with '?' or '&' as the URL needs. A null or empty URL gives "".
[[nodiscard]] std::string mergeUrlQuery(const char* url, const char* query);

// Replaces every placeholder from left to right; text brought in by a
// replacement is not searched again. A null or empty placeholder replaces
// nothing.
[[nodiscard]] std::string replacePlaceholder(const char* text, const char* placeholder,
                                             const char* replacement);

// The user template with every "{default}" replaced by the default template,
// or the default template when the user gave none.
[[nodiscard]] std::string applyDefaultTemplate(const char* userTemplate,
                                               const char* defaultTemplate);

// The index in a name such as field2 for the prefix field: -2 when the text
// does not begin with the prefix, -1 when no number follows it, else the
// number (read as atoi reads it, held inside the int32 range).
[[nodiscard]] int32_t parseIndexedName(const char* text, const char* prefix);

}  // namespace zd
