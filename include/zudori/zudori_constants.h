/* zudori: names for the codes the interface takes as plain ints.
 *
 * Every name here is a value the library already acts on; nothing new is
 * defined. They are macros, so that they work in C and C++ alike, in switch
 * labels and in static initialisers. Each yields an int: colours with the top
 * bit set (0x80RRGGBB, the palette and the transparent marker) are written
 * through ZD_COLOR, which converts a 32-bit value to the int of the same
 * bits without a cast at the caller and without a narrowing error in C++
 * initialiser lists. The function-like macros evaluate their arguments more
 * than once: pass plain values. */
#ifndef ZUDORI_CONSTANTS_H
#define ZUDORI_CONSTANTS_H

#include <stdint.h>

/* ---- Colours ----------------------------------------------------------
 * A colour is 0xTTRRGGBB: the top byte is transparency, 0 opaque and 0xFF
 * fully transparent (the reverse of an alpha value). */

/* The int of the same 32 bits as the value (0xFFFF0001 gives -65535). */
#define ZD_COLOR(value)                                                           \
  ((uint32_t)(value) >= 0x80000000u                                               \
       ? (int)((uint32_t)(value) - 0x80000000u) - 0x7FFFFFFF - 1                  \
       : (int)(uint32_t)(value))
/* A colour from transparency, red, green and blue, each 0 to 255. */
#define ZD_ARGB(transparency, red, green, blue)                                   \
  ZD_COLOR(((uint32_t)(transparency)&0xFFu) << 24 | ((uint32_t)(red)&0xFFu) << 16 | \
           ((uint32_t)(green)&0xFFu) << 8 | ((uint32_t)(blue)&0xFFu))
/* An opaque colour. */
#define ZD_RGB(red, green, blue) ZD_ARGB(0, red, green, blue)

/* No colour: whatever is drawn with it paints nothing (a background, an
 * edge or a fill left out). */
#define ZD_TRANSPARENT ZD_COLOR(0xFF000000u)

/* Entry i (0 to 0x7FFF) of the palette of the chart or surface; an index past
 * the palette wraps. The colour is looked up when the drawing is made, so
 * changing the palette recolours everything that names an entry. */
#define ZD_PALETTE_COLOR(i) ZD_COLOR(0xFFFF0000u | ((uint32_t)(i)&0x7FFFu))
/* The palette entries a chart fills with its scheme. */
#define ZD_BACKGROUND_COLOR ZD_PALETTE_COLOR(0)
#define ZD_LINE_COLOR ZD_PALETTE_COLOR(1)
#define ZD_TEXT_COLOR ZD_PALETTE_COLOR(2)
#define ZD_CONTEXT_COLOR0 ZD_PALETTE_COLOR(4)
#define ZD_CONTEXT_COLOR1 ZD_PALETTE_COLOR(5)
#define ZD_CONTEXT_COLOR2 ZD_PALETTE_COLOR(6)
/* The colour of the item being drawn (a data set's colour in its symbols). */
#define ZD_SAME_AS_MAIN_COLOR ZD_PALETTE_COLOR(7)
/* The first data colour; ZD_DATA_COLOR + k is data colour k. */
#define ZD_DATA_COLOR ZD_PALETTE_COLOR(8)

/* ---- Dash patterns ------------------------------------------------------
 * The dash code that CDrawArea_dashLineColor and CBaseChart_dashLineColor
 * take: four bytes, from the top: on, off, on, off, each a count of pixels
 * along the line. 0 is a solid line (the colour is returned unchanged). */
#define ZD_SOLID_LINE 0
/* on pixels drawn, then off pixels skipped, repeated. */
#define ZD_DASH_PATTERN(on, off) ((int)(((uint32_t)(on)&0xFFu) << 8 | ((uint32_t)(off)&0xFFu)))
/* Two dashes of their own lengths in one period (a dash and a dot ...). */
#define ZD_DASH_PATTERN2(on1, off1, on2, off2)                                   \
  ZD_COLOR(((uint32_t)(on1)&0xFFu) << 24 | ((uint32_t)(off1)&0xFFu) << 16 |     \
           ((uint32_t)(on2)&0xFFu) << 8 | ((uint32_t)(off2)&0xFFu))

/* ---- Symbol shapes ------------------------------------------------------
 * Data symbols and the "@name" symbols of markup text. Each shape fills the
 * symbol's box; ZUdori_arrowShape makes the arrow codes. */
#define ZD_SHAPE_SQUARE 1
#define ZD_SHAPE_DIAMOND 2
/* Triangles pointing up, right, left and down. */
#define ZD_SHAPE_TRIANGLE 3
#define ZD_SHAPE_RIGHT_TRIANGLE 4
#define ZD_SHAPE_LEFT_TRIANGLE 5
#define ZD_SHAPE_INVERTED_TRIANGLE 6
#define ZD_SHAPE_CIRCLE 7
/* A plus sign and an x of lines of the symbol's line width. */
#define ZD_SHAPE_CROSS 8
#define ZD_SHAPE_CROSS2 9
#define ZD_SHAPE_GLASS_SPHERE 15
#define ZD_SHAPE_GLASS_SPHERE2 16
#define ZD_SHAPE_SOLID_SPHERE 17
/* The kind of every arrow code of ZUdori_arrowShape (an arrow pointing up). */
#define ZD_SHAPE_ARROW 18

/* Shapes with a parameter in bits 12 to 23 of the code. */
#define ZD_SHAPE_WITH_PARAMETER(kind, parameter) ((int)((kind) | ((uint32_t)(parameter)&0xFFFu) << 12))
/* A cross of bars, and the same turned by 45 degrees, whose bars are the
 * given fraction (0 to 1) of the symbol's width. */
#define ZD_CROSS_SHAPE(width) ZD_SHAPE_WITH_PARAMETER(8, (int)((width)*4095 + 0.5))
#define ZD_CROSS2_SHAPE(width) ZD_SHAPE_WITH_PARAMETER(9, (int)((width)*4095 + 0.5))
/* A regular polygon of 3 or more sides with a corner at the top, and the same
 * turned by half a corner (4 sides: the square); fewer sides give the
 * circle. */
#define ZD_POLYGON_SHAPE(sides) ZD_SHAPE_WITH_PARAMETER(11, sides)
#define ZD_POLYGON2_SHAPE(sides) ZD_SHAPE_WITH_PARAMETER(12, sides)
/* A star of 3 or more points; fewer give the circle. */
#define ZD_STAR_SHAPE(points) ZD_SHAPE_WITH_PARAMETER(13, points)

/* ---- Alignments ---------------------------------------------------------
 * Laid out like a numeric keypad: the point of a box that lands on the given
 * position, or where a text sits in its box. */
#define ZD_BOTTOM_LEFT 1
#define ZD_BOTTOM_CENTER 2
#define ZD_BOTTOM_RIGHT 3
#define ZD_LEFT 4
#define ZD_CENTER 5
#define ZD_RIGHT 6
#define ZD_TOP_LEFT 7
#define ZD_TOP_CENTER 8
#define ZD_TOP_RIGHT 9
/* The sides of a chart where an axis stands (with ZD_LEFT and ZD_RIGHT). */
#define ZD_BOTTOM ZD_BOTTOM_CENTER
#define ZD_TOP ZD_TOP_CENTER

/* ---- Output formats -----------------------------------------------------
 * The format codes of CBaseChart_makeChart2; any other code gives PNG.
 * (output: docs/output.md) */
#define ZD_PNG 0
#define ZD_GIF 1
#define ZD_JPG 2 /* quality 80 */
#define ZD_WMP 3 /* WBMP */
#define ZD_BMP 4
#define ZD_SVG 5
#define ZD_SVGZ 6 /* gzip-compressed SVG */
#define ZD_PDF 7
#define ZD_KVG 8 /* the KVG drawing script */
/* True colour without compression: a BMP with the default transparent
 * colour setting and an opaque background, otherwise a PNG stored without
 * compression. */
#define ZD_UNCOMPRESSED 9

#endif /* ZUDORI_CONSTANTS_H */
