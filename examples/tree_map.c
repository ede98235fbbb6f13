/* Tree maps as a portfolio report shows them: holdings in two levels, the
 * sectors of a fund and the positions in each, every rectangle's area in
 * proportion to the money in it.
 *   tree_map.png         squarify (near-square rectangles, largest first),
 *                        each position labelled with its name, its value
 *                        and, in small print, its sector ("{parent.label}");
 *   tree_map_slices.png  the same tree laid out in slices: sectors side by
 *                        side, positions stacked inside each, on a taller
 *                        chart, so that the smallest slices still hold the
 *                        three lines of their labels.
 * Each image comes with an HTML page (same name, .html) holding its image
 * map: one area per position with a tooltip naming it and its sector, whose
 * click shows the position's fields under the image. */
#include <stdio.h>

#include "zudori/zudori.h"
#include "map_page.h"


static const char* const kSectors[5] = {"Technology", "Health", "Energy", "Finance", "Retail"};
static const int kSectorColors[5] = {0x4F81BD, 0x9BBB59, 0xF79646, 0x8064A2, 0x4BACC6};
static const char* const kPositions[5][4] = {
    {"Chips", "Software", "Cloud", "Devices"},
    {"Pharma", "Clinics", "Devices", "Labs"},
    {"Oil", "Gas", "Wind", "Solar"},
    {"Banks", "Insurance", "Funds", ""},
    {"Stores", "Online", "", ""}};
static const double kValues[5][4] = {
    {42, 35, 28, 12}, {30, 18, 14, 9}, {22, 16, 11, 7}, {25, 15, 9, 0}, {14, 19, 0, 0}};
static const int kCounts[5] = {4, 4, 4, 3, 2};

static bool writePage(const char* stem, const char* title, CBaseChart* chart) {
  return writeMapPage(chart, stem, title, "#position", "name={label}&sector={parent.label}",
                      "title='{label} ({parent.label}): {value} million'");
}

static CTreeMapChart* newChart(const char* title, int height) {
  CTreeMapChart* tm = CTreeMapChart_create(640, height, 0xFFFFFF, 0x909090, 0);
  CBaseChart_setAntiAlias(TreeMapChart2BaseChart(tm), true, 1);
  CBaseChart_addTitle(TreeMapChart2BaseChart(tm), title, "bold", 14, 0x203040, ZD_TRANSPARENT,
                      ZD_TRANSPARENT);
  CTreeMapChart_setPlotArea(tm, 10, 35, 620, height - 45);
  CTreeMapNode* root = CTreeMapChart_getRootNode(tm);
  CTreeMapNode_setData(root, NULL, 0, kSectors, 5, kSectorColors, 5);
  for (int i = 0; i < 5; ++i)
    CTreeMapNode_setData(CTreeMapNode_getNode(root, i), kValues[i], kCounts[i], kPositions[i],
                         kCounts[i], NULL, 0);

  /* Sectors: their own colours, thick white borders. */
  CTreeMapNode* sectors = CTreeMapChart_getLevelPrototype(tm, 1);
  CTreeMapNode_setColors(sectors, -1, 0xFFFFFF, ZUDORI_NOT_GIVEN);
  /* Positions: the sector's colour shows through; thin white borders, and a
   * label in the middle of each. */
  CTreeMapNode* positions = CTreeMapChart_getLevelPrototype(tm, 2);
  CTreeMapNode_setColors(positions, ZD_TRANSPARENT, 0xFFFFFF, 0);
  CTreeMapNode_setLabelFormat(positions,
                              "<*block,halign=center*>{label}\n{value} M\n"
                              "<*font,size=7*>{parent.label}<*/*>",
                              "bold", 9, 0xFFFFFF, 5);
  return tm;
}

int main(void) {
  bool ok = true;

  CTreeMapChart* squarify = newChart("Fund holdings (squarify)", 440);
  ok = writePage("tree_map", "Fund holdings", TreeMapChart2BaseChart(squarify)) && ok;
  CBaseChart_destroy(TreeMapChart2BaseChart(squarify));

  /* A slice is as high as its share of its sector: Devices, 12 of the 117
   * million in Technology, gets a tenth of the plot's height, and the three
   * lines of its label need some 40 pixels of it. */
  CTreeMapChart* slices = newChart("Fund holdings (slices)", 540);
  CTreeMapNode_setLayoutMethod(CTreeMapChart_getRootNode(slices), 5, 0, 0);
  ok = writePage("tree_map_slices", "Fund holdings in slices", TreeMapChart2BaseChart(slices)) &&
       ok;
  CBaseChart_destroy(TreeMapChart2BaseChart(slices));

  if (!ok) fprintf(stderr, "tree_map: writing an image or its page failed\n");
  return ok ? 0 : 1;
}
