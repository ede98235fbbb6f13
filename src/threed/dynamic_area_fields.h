// The rewriting of a dynamic image-map area at the pointer. The surface chart
// and the contour layer each cover their plot with one area whose attribute
// values are label templates ("x={x}&y={y}&z={z}"); when the image-map handler
// hits it, the owner computes the values under the pointer and fills the
// templates in through the handler's current area. Which field names stand
// for which value is the owner's; the walk over the attributes, the
// formatting and the computed fields are the same for both, and live here.
#pragma once

#include <cstdint>
#include <functional>

namespace zd {

class ImageMapHandler;
class ValueFormatter;

// What a field stands for: true with its value for a name the owner knows,
// false to leave the field as written.
using DynamicFieldValue = std::function<bool(const char* name, double& value)>;

// Rewrites every attribute value of the handler's current area that holds a
// '{': each known field becomes its value formatted with the field's own
// format (empty text without a formatter), the computed fields are expanded,
// and the result replaces the value. The attributes are walked from index 0
// until getKey answers null, or also an empty name when stopAtEmptyName.
void fillDynamicAreaFields(ImageMapHandler& handler, ValueFormatter* formatter,
                           bool stopAtEmptyName, const DynamicFieldValue& valueOf);

}  // namespace zd
