/* zudori: pie and donut charts (CPieChart_) and their sectors (CSector_).
 *
 * A pie chart shows one data series as sectors in proportion to the
 * magnitudes of the values, flat or in 3D, as a pie or a donut. It reaches
 * the CBaseChart_ functions through PieChart2BaseChart and ends with
 * CBaseChart_destroy, which deletes its sectors with it. The sectors are
 * made by CPieChart_setData, one per value, belong to the chart and are
 * replaced by its next setData; each one overrides the chart's styling where
 * it is given (-1 keeps the chart's).
 *
 * Angles are degrees clockwise from 12 o'clock. Label and image-map texts
 * are templates with the fields {label}, {value}, {percent} and {sector}
 * (also written between ampersands, "&label&"), the chart's extra fields and
 * computed fields. Colours are 0xTTRRGGBB; 0xFFFF0007 stands for the
 * sector's own colour. The functions test nothing: a handle must be a live
 * object of the function's interface; only the cast accepts NULL.
 * The templates and their formats: docs/templates.md.
 */
#ifndef ZUDORI_PIECHART_H
#define ZUDORI_PIECHART_H

#include "zudori/zudori_base.h"
#include "zudori/zudori_chart.h"
#include "zudori/zudori_drawobj.h"

ZUDORI_HANDLE(PieChart)
ZUDORI_HANDLE(Sector)

ZUDORI_BEGIN_DECLS

/* NULL for NULL; otherwise the chart's CBaseChart handle. */
ZUDORI_API CBaseChart* PieChart2BaseChart(CPieChart* chart);
/* A chart of width x height pixels with its background (as
 * CBaseChart_setBackground): a pie of radius 70 at (150, 100); owned by the
 * caller until CBaseChart_destroy. */
ZUDORI_API CPieChart* CPieChart_create(int width, int height, int bgColor, int edgeColor,
                                       int raisedEffect);

/* Size and shape. */
/* A pie of radius r (at least 1) centred at (x, y). */
ZUDORI_API void CPieChart_setPieSize(CPieChart* chart, int x, int y, int r);
/* A donut: the larger of r and r2 is the outer radius, the smaller the
 * radius of the hole. */
ZUDORI_API void CPieChart_setDonutSize(CPieChart* chart, int x, int y, int r, int r2);
/* A 3D pie depth pixels thick (-1: a twentieth of the chart height, 0: flat)
 * seen from angle degrees above (-1: 45); in shadow mode the pie stays round
 * and is extruded towards angle. A non-finite angle changes nothing. */
ZUDORI_API void CPieChart_set3D(CPieChart* chart, int depth, double angle, bool shadowMode);
/* A thickness per sector (the first count sectors), otherwise as set3D. A
 * non-finite angle or depth changes nothing. */
ZUDORI_API void CPieChart_set3D2(CPieChart* chart, const double* depths, int count, double angle,
                                 bool shadowMode);
/* Shading 0 to 8 (0 flat; 2 and 3 gradients over the face or the pie; 4 a
 * bevel; 5 a bright rim, 6 with a highlight; 7 and 8 for donuts), the edge
 * colour (-1: the sector's colour) and width of every sector; -1 leaves a
 * setting as it was. */
ZUDORI_API void CPieChart_setSectorStyle(CPieChart* chart, int shading, int edgeColor,
                                         int edgeWidth);
/* The first sector starts at angle and the pie runs clockwise, or it ends
 * there and the pie runs anticlockwise. A non-finite angle changes
 * nothing. */
ZUDORI_API void CPieChart_setStartAngle(CPieChart* chart, double angle, bool clockwise);
/* Moves sector i out of the pie by distance pixels (-1: a quarter of the
 * radius); sector -1: every sector along its own middle. */
ZUDORI_API void CPieChart_setExplode(CPieChart* chart, int sector, int distance);
/* Moves the sectors first to last (on past the last sector to the first
 * when first > last) out together; a group that would be the whole pie
 * stays. */
ZUDORI_API void CPieChart_setExplodeGroup(CPieChart* chart, int first, int last, int distance);

/* Labels. */
/* The label template of every sector (empty: the default, name and
 * percentage). (templates: docs/templates.md) */
ZUDORI_API void CPieChart_setLabelFormat(CPieChart* chart, const char* format);
/* The labels' font, size and colour (0xFF000000 hides them); returns the
 * label style, owned by the chart, for further styling. */
ZUDORI_API CTextBox* CPieChart_setLabelStyle(CPieChart* chart, const char* font, double fontSize,
                                             int fontColor);
/* The gap in pixels between the pie and its labels (negative: labels
 * inside the sectors) and the colour of the lines joining labels to their
 * sectors (-1: automatic). pos | 0x8000 puts the labels in two columns
 * beside the pie. */
ZUDORI_API void CPieChart_setLabelPos(CPieChart* chart, int pos, int joinLineColor);
/* Layout 1 puts the labels around the pie, 0 in two columns beside it,
 * stacked between topBound and bottomBound (-1: the chart's top and
 * bottom); pos as for setLabelPos. */
ZUDORI_API void CPieChart_setLabelLayout(CPieChart* chart, int layout, int pos, int topBound,
                                         int bottomBound);
ZUDORI_API void CPieChart_setJoinLine(CPieChart* chart, int joinLineColor, int joinLineWidth);
/* The sectors' edge colour and the join line colour; -1 leaves one as it
 * was. */
ZUDORI_API void CPieChart_setLineColor(CPieChart* chart, int edgeColor, int joinLineColor);

/* Data and sectors. */
/* One sector per value, in order; sector i is named by label i (markup:
 * docs/markup.md; none past the end of the labels). NaN and infinite values are missing: they keep
 * their place but are not drawn, labelled, listed or mapped. */
ZUDORI_API void CPieChart_setData(CPieChart* chart, const double* data, int count,
                                  const char* const* labels, int labelCount);
/* Sector i, NULL outside the sectors. */
ZUDORI_API CSector* CPieChart_sector(CPieChart* chart, int i);

/* Sectors, owned by their chart. A sector's label format is a template of
 * the fields above (templates: docs/templates.md). */
ZUDORI_API void CSector_setExplode(CSector* sector, int distance);
ZUDORI_API void CSector_setLabelFormat(CSector* sector, const char* format);
/* Styles this sector's label, which then keeps its own style; the box is
 * owned by the sector. */
ZUDORI_API CTextBox* CSector_setLabelStyle(CSector* sector, const char* font, double fontSize,
                                           int fontColor);
/* As CPieChart_setLabelPos for this sector; a join line colour of -1 keeps
 * the colour. */
ZUDORI_API void CSector_setLabelPos(CSector* sector, int pos, int joinLineColor);
ZUDORI_API void CSector_setLabelLayout(CSector* sector, int layout, int pos);
ZUDORI_API void CSector_setJoinLine(CSector* sector, int joinLineColor, int joinLineWidth);
/* Fill, edge and join line colours; -1 leaves one as it was. */
ZUDORI_API void CSector_setColor(CSector* sector, int color, int edgeColor, int joinLineColor);
ZUDORI_API void CSector_setStyle(CSector* sector, int shading, int edgeColor, int edgeWidth);
/* The shape and coords attributes of the sector's image-map area (a donut's
 * hole included) or of its label, moved by the offset; NULL for a missing
 * value or a sector without label. Held by the sector until the next call
 * of the same function. (output: docs/output.md) */
ZUDORI_API const char* CSector_getImageCoor(CSector* sector, int offsetX, int offsetY);
ZUDORI_API const char* CSector_getLabelCoor(CSector* sector, int offsetX, int offsetY);

ZUDORI_END_DECLS

#endif /* ZUDORI_PIECHART_H */
