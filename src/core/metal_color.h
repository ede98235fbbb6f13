// Metal colours: a colour value 0xFF800000 | q << 16 | body that a drawing
// surface resolves into a lighting gradient of its base colour. q is the
// shading angle in steps of 45 degrees (0 to 4); the body is a palette
// reference 0xF800 | index, a dynamic-colour reference 0xF000 | id, or the
// base colour's alpha, red, green and blue in four bits each (alpha never 15).
#pragma once

#include <cstdint>

namespace zd {

// The metal colour of a colour at an angle in degrees (taken modulo 180);
// 0xFF000000 (nothing drawn) for the colour 0xFFFFFFFF and for colours of
// transparency 247 or more. Palette indexes and dynamic ids keep their low 11 bits.
int32_t metalColor(int32_t colour, int32_t angle);

}  // namespace zd
