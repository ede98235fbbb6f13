// The rewriting of a dynamic image-map area's templates at the pointer.
#include "threed/dynamic_area_fields.h"

#include <cstring>

#include "chart/field_template.h"
#include "chart/image_map_handler.h"
#include "chart/value_formatter.h"

namespace zd {

void fillDynamicAreaFields(ImageMapHandler& handler, ValueFormatter* formatter,
                           bool stopAtEmptyName, const DynamicFieldValue& valueOf) {
  for (int32_t k = 0;; ++k) {
    const char* key = handler.getKey(k);
    if (!key || (stopAtEmptyName && !*key)) break;
    const char* value = handler.getValue2(k);
    // Text without a '{' holds no field, so the attribute is left untouched.
    if (!value || !std::strchr(value, '{')) continue;
    FieldTemplate templ(value, 0);
    while (const char* name = templ.nextField()) {
      double v = 0;
      // An unknown name stays as written, and the loop moves on to the next field.
      if (!valueOf(name, v)) continue;
      templ.replaceField(formatter ? formatter->format(templ.fieldBuffer(), v) : "");
    }
    // Runs after the loop, when the known fields already hold their values. A null result is
    // stored as empty text.
    const char* done = templ.expandComputedFields(formatter);
    handler.setValue(k, done ? done : "");
  }
}

}  // namespace zd
