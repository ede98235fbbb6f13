/*
 * Describes small charts of many kinds as lists of steps, which buildChart runs in order on one
 * ChartUnderTest. The steps share no variables except that object: a step that makes something
 * puts it in a numbered handle slot, and later steps fetch it from there. A filled slot is not
 * filled again, and a step whose object is missing does nothing, so a list can run on after a
 * failed creation or be run again on the same object. Slot 0 holds the main chart, and its
 * base-class pointer is kept beside it for shared calls and for the destructor.
 */
#include "out_of_memory/chart_kinds.h"

namespace zdtest {

namespace {

// The literal is too large for a signed int, so it is written as unsigned and cast. The bits stay
// the same and the value becomes negative, here -16777216. The translucent colours further down,
// such as 0x8033CC33u, are cast for the same reason.
constexpr int kNone = static_cast<int>(0xFF000000u);
constexpr int kAuto = static_cast<int>(0xFFFF0008u);

// The data arrays stand at namespace scope, so the steps can use them without a capture, long
// after the function that made the step has returned. Lengths are passed by hand at each call and
// must not exceed the array: pies use the first five values and the pyramid the first four.
const double kValues[6] = {5, 3, 8, 1, 9, 4};
const double kOther[6] = {2, 4, 3, 5, 2, 6};
const double kXs[6] = {0, 1, 2, 3, 4, 5};
const char* const kDays[6] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
// Has one entry fewer than kValues, which is why the pies and the tree map pass 5 for both.
const char* const kNames[5] = {"Labor", "Machinery", "Rent", "Tax", "Other"};

// The steps of kinds that share their beginning.
template <class T>
T* handle(ChartUnderTest& c, int i) {
  // The cast is unchecked, so a slot must be read as exactly the type that was stored. Slot 1 is a
  // bar layer in one kind and a pie's neighbour in another, so a slot number means something only
  // within its own kind. An empty slot gives null, which the callers test.
  return static_cast<T*>(c.handles[i]);
}

// Fits only the kinds that begin with xyStart. In multi() slot 0 holds a different chart type and
// the XY chart is in slot 1.
CXYChart* xy(ChartUnderTest& c) { return handle<CXYChart>(c, 0); }

// An XY chart with a title, a legend, a plot area and weekday labels: the
// steps every XY kind starts with.
std::vector<ChartStep> xyStart(bool legend) {
  // The list has five steps with a legend and four without. It uses slots 0, 6 and 7, which leaves
  // slots 1 to 5 to the steps a kind adds.
  std::vector<ChartStep> steps;
  steps.push_back([](ChartUnderTest& c) {
    // Making a second chart here would overwrite both pointers to the first, and the destructor
    // could no longer reach it.
    if (c.handles[0]) return;
    CXYChart* chart = CXYChart_create(320, 240, 0xFFFFFF, kNone, 0);
    c.handles[0] = chart;
    c.chart = XYChart2BaseChart(chart);
  });
  steps.push_back([](ChartUnderTest& c) {
    // The slot is tested as well as the chart, so running the list again does not put a second
    // title on it.
    if (c.chart && !c.handles[7])
      c.handles[7] =
          CBaseChart_addTitle(c.chart, "<*b*>Weekly<*/*> totals", "", 11, 0x000000, kNone, kNone);
  });
  if (legend) {
    steps.push_back([](ChartUnderTest& c) {
      if (c.chart && !c.handles[6]) c.handles[6] = CBaseChart_addLegend(c.chart, 60, 22, false, "", 8);
    });
  }
  steps.push_back([](ChartUnderTest& c) {
    // Plain settings like this need no slot, since repeating them sets the same values again.
    if (xy(c)) CXYChart_setPlotArea(xy(c), 40, 44, 260, 160, 0xFFFFFF, -1, kNone, 0xCCCCCC, kNone);
  });
  steps.push_back([](ChartUnderTest& c) {
    // Six labels match the six values of the series, one for each position on the axis.
    if (xy(c)) CAxis_setLabels(CXYChart_xAxis(xy(c)), kDays, 6);
  });
  return steps;
}

std::vector<ChartStep> with(std::vector<ChartStep> steps, std::vector<ChartStep> more) {
  // Both lists are taken by value, so the steps can be moved rather than copied. The shared steps
  // stay in front because the added ones need the chart they create.
  for (ChartStep& s : more) steps.push_back(std::move(s));
  return steps;
}

// One bar layer with two data sets: the layer is kept in slot 1 and the second data set in slot 2.
// The steps after the first reach the layer through slot 1 and convert it to the general layer
// type for calls common to all layers.
ChartKind bars() {
  return {"Bars", with(xyStart(true), {
                      [](ChartUnderTest& c) {
                        if (c.handles[1]) return;
                        if (xy(c))
                          c.handles[1] = CXYChart_addBarLayer(xy(c), kValues, 6, kAuto, "bars", 0);
                      },
                      [](ChartUnderTest& c) {
                        if (auto* l = handle<CBarLayer>(c, 1))
                          CLayer_setDataLabelFormat(BarLayer2Layer(l), "{value}");
                      },
                      [](ChartUnderTest& c) {
                        // The layer was created with its first data set, so this adds a second.
                        // The slot test keeps a repeated run from adding a third.
                        if (auto* l = handle<CBarLayer>(c, 1))
                          if (!c.handles[2])
                            c.handles[2] = CLayer_addDataSet(BarLayer2Layer(l), kOther, 6, kAuto, "more");
                      },
                      [](ChartUnderTest& c) {
                        if (auto* l = handle<CBarLayer>(c, 1))
                          CLayer_setHTMLImageMap(BarLayer2Layer(l), "bar.html", "d={xLabel}",
                                                 "title='{value}'");
                      },
                  })};
}

// Takes the same values as bars() but passes 8 instead of 0 as the last layer argument, uses one
// fixed colour and has no legend.
ChartKind bars3D() {
  return {"Bars3D", with(xyStart(false), {
                        [](ChartUnderTest& c) {
                          if (c.handles[1]) return;
                          if (xy(c))
                            c.handles[1] =
                                CXYChart_addBarLayer(xy(c), kValues, 6, 0x3366CC, "bars", 8);
                        },
                        [](ChartUnderTest& c) {
                          if (auto* l = handle<CBarLayer>(c, 1))
                            CBarLayer_setBarGap(l, 0.3, 0.1);
                        },
                    })};
}

ChartKind lines() {
  return {"Lines", with(xyStart(true), {
                       [](ChartUnderTest& c) {
                         if (c.handles[1]) return;
                         if (xy(c))
                           c.handles[1] =
                               CXYChart_addLineLayer(xy(c), kValues, 6, 0xCC3333, "line", 0);
                       },
                       [](ChartUnderTest& c) {
                         // Data set 0 is the one that came with the layer, as no other is added in
                         // this kind.
                         if (auto* l = handle<CLineLayer>(c, 1))
                           CDataSet_setDataSymbol(CLayer_getDataSet(LineLayer2Layer(l), 0), 2, 7,
                                                  0xFFFF00, 0x000000, 1);
                       },
                       [](ChartUnderTest& c) {
                         if (auto* l = handle<CLineLayer>(c, 1))
                           CLayer_setLineWidth(LineLayer2Layer(l), 2);
                       },
                       [](ChartUnderTest& c) {
                         // Goes through the chart rather than the layer, so the axis title is set
                         // even if the layer could not be made.
                         if (xy(c))
                           CAxis_setTitle(CXYChart_yAxis(xy(c)), "Units", "", 8, 0x333333);
                       },
                   })};
}

ChartKind areas() {
  return {"Areas", with(xyStart(true), {
                       [](ChartUnderTest& c) {
                         if (c.handles[1]) return;
                         if (xy(c))
                           c.handles[1] =
                               CXYChart_addAreaLayer(xy(c), kValues, 6, kAuto, "first", 0);
                       },
                       [](ChartUnderTest& c) {
                         if (auto* l = handle<CAreaLayer>(c, 1))
                           if (!c.handles[2])
                             c.handles[2] = CLayer_addDataSet(AreaLayer2Layer(l), kOther, 6, kAuto, "second");
                       },
                       [](ChartUnderTest& c) {
                         if (auto* l = handle<CAreaLayer>(c, 1))
                           CLayer_setDataLabelFormat(AreaLayer2Layer(l), "{percent|0}%");
                       },
                   })};
}

// The spline goes in slot 1, the step line in slot 2 and the layer between them in slot 3.
ChartKind curves() {
  return {"Curves", with(xyStart(true), {
                        [](ChartUnderTest& c) {
                          if (c.handles[1]) return;
                          if (xy(c))
                            c.handles[1] = CXYChart_addSplineLayer(xy(c), kValues, 6, 0x3366CC,
                                                                   "spline");
                        },
                        [](ChartUnderTest& c) {
                          if (c.handles[2]) return;
                          if (xy(c))
                            c.handles[2] = CXYChart_addStepLineLayer(xy(c), kOther, 6, 0xCC6600,
                                                                     "steps");
                        },
                        [](ChartUnderTest& c) {
                          auto* a = handle<CSplineLayer>(c, 1);
                          auto* b = handle<CStepLineLayer>(c, 2);
                          // The fill needs a line from both layers and is left out if either is
                          // missing. The chart needs no test of its own, because neither layer can
                          // exist without it.
                          if (a && b && !c.handles[3])
                            c.handles[3] = CXYChart_addInterLineLayer(
                                xy(c), CLineLayer_getLine(SplineLayer2LineLayer(a), 0),
                                CLineLayer_getLine(StepLineLayer2LineLayer(b), 0),
                                static_cast<int>(0x8033CC33u), static_cast<int>(0x80CC3333u));
                        },
                    })};
}

ChartKind prices() {
  // These arrays are static because the steps run after prices() has returned, and a captureless
  // lambda can name a static local. On each day the low and high enclose the open and close, as on
  // the first with 7, 8, 9 and 10. Four days close above their open and two below, so both
  // directions are drawn.
  static const double kHigh[6] = {10, 11, 12, 11, 13, 14};
  static const double kLow[6] = {7, 8, 9, 8, 9, 10};
  static const double kOpen[6] = {8, 10, 9, 10, 10, 11};
  static const double kClose[6] = {9, 9, 11, 9, 12, 13};
  return {"Prices", with(xyStart(false), {
                        [](ChartUnderTest& c) {
                          if (c.handles[1]) return;
                          if (xy(c))
                            c.handles[1] = CXYChart_addCandleStickLayer(
                                xy(c), kHigh, 6, kLow, 6, kOpen, 6, kClose, 6, 0x00CC00, 0xCC0000,
                                0x000000);
                        },
                        [](ChartUnderTest& c) {
                          // A second layer over the same prices, kept apart in slot 2 so that the
                          // image map step still finds the candlesticks in slot 1.
                          if (xy(c) && !c.handles[2])
                            c.handles[2] = CXYChart_addHLOCLayer(xy(c), kHigh, 6, kLow, 6, kOpen, 6, kClose, 6,
                                                  0x3333CC);
                        },
                        [](ChartUnderTest& c) {
                          if (auto* l = handle<CCandleStickLayer>(c, 1))
                            CLayer_setHTMLImageMap(
                                BaseBoxLayer2Layer(CandleStickLayer2BaseBoxLayer(l)), "day.html",
                                "", "title='{open}-{close}'");
                        },
                    })};
}

ChartKind boxes() {
  // For each position the values rise in the order min, bottom, mid, top, max, for example 1, 3,
  // 5, 7, 9 at the first. Keep that order when changing a number. The call takes the arrays in
  // another order, top and bottom first.
  static const double kTop[6] = {7, 6, 9, 5, 8, 7};
  static const double kBottom[6] = {3, 2, 5, 1, 4, 3};
  static const double kMax[6] = {9, 8, 11, 7, 10, 9};
  static const double kMin[6] = {1, 1, 2, 0, 2, 1};
  static const double kMid[6] = {5, 4, 7, 3, 6, 5};
  return {"BoxWhisker", with(xyStart(false), {
                            [](ChartUnderTest& c) {
                              if (xy(c) && !c.handles[1])
                                c.handles[1] = CXYChart_addBoxWhiskerLayer(xy(c), kTop, 6, kBottom, 6, kMax, 6,
                                                            kMin, 6, kMid, 6, 0x99CCFF, 0x000000,
                                                            0x333333);
                            },
                        })};
}

ChartKind trend() {
  return {"Trend", with(xyStart(true), {
                       [](ChartUnderTest& c) {
                         // The points are drawn from the same x and y arrays that the trend is
                         // fitted to. They use slot 2, although they are added first, and slot 1
                         // is left for the trend layer.
                         if (xy(c) && !c.handles[2]) c.handles[2] = CXYChart_addScatterLayer(xy(c), kXs, 6, kValues, 6, "points",
                                                             1, 7, 0x3366CC, 0x000000);
                       },
                       [](ChartUnderTest& c) {
                         if (c.handles[1]) return;
                         if (xy(c))
                           c.handles[1] = CXYChart_addTrendLayer2(xy(c), kXs, 6, kValues, 6,
                                                                  0xCC3333, "trend", 0);
                       },
                       [](ChartUnderTest& c) {
                         // Only the trend layer can carry the confidence band, so the step reads
                         // slot 1 and is skipped while that is empty.
                         if (auto* l = handle<CTrendLayer>(c, 1))
                           CTrendLayer_addConfidenceBand(l, 0.95, static_cast<int>(0x806666FFu),
                                                         kNone, 1, kAuto, kNone, 1);
                       },
                   })};
}

// Grids of z over the six x and six y values.
const double* grid() {
  // Static storage keeps the returned pointer valid after the call. Each call writes the same
  // numbers again, so calling it from several steps changes nothing.
  static double z[36];
  // The remainder is the column and the integer quotient the row. Index 0 gives -2.5 * -2.5 =
  // 6.25, index 5 gives 2.5 * -2.5 = -6.25 and index 8, column 2 in row 1, gives -0.5 * -1.5 =
  // 0.75. The surface therefore takes both signs.
  for (int i = 0; i < 36; ++i) z[i] = (i % 6 - 2.5) * (i / 6 - 2.5);
  return z;
}

ChartKind heatMap() {
  return {"HeatMap", with(xyStart(false), {
                         [](ChartUnderTest& c) {
                           if (c.handles[1]) return;
                           // The 36 values are passed with a row length of 6, which must agree
                           // with how grid() lays them out.
                           if (xy(c))
                             c.handles[1] = CXYChart_addDiscreteHeatMapLayer2(xy(c), grid(), 36, 6);
                         },
                         [](ChartUnderTest& c) {
                           if (auto* l = handle<CDiscreteHeatMapLayer>(c, 1))
                             CLayer_setDataLabelFormat(DiscreteHeatMapLayer2Layer(l), "{z|1}");
                         },
                         [](ChartUnderTest& c) {
                           if (auto* l = handle<CDiscreteHeatMapLayer>(c, 1))
                             CDiscreteHeatMapLayer_setColorAxis(l, 305, 44, 7, 160, 1);
                         },
                     })};
}

ChartKind vectors() {
  // Lengths and angles pair up by index with the points from kXs and kValues, so the second point,
  // at 1 and 3, gets length 2 and angle 45.
  static const double kLengths[6] = {1, 2, 3, 2, 1, 2};
  static const double kAngles[6] = {0, 45, 90, 135, 180, 225};
  return {"Vectors", with(xyStart(false), {
                         [](ChartUnderTest& c) {
                           if (xy(c) && !c.handles[1])
                             c.handles[1] = CXYChart_addVectorLayer(xy(c), kXs, 6, kValues, 6, kLengths, 6,
                                                     kAngles, 6, 10, 0x3366CC, "wind");
                         },
                     })};
}

ChartKind contour() {
  // The coordinates are static so that the steps can read them after contour() has returned. They
  // are written in full before any step can run.
  static double xs[36];
  static double ys[36];
  for (int i = 0; i < 36; ++i) {
    // Uses the same index rule as grid(), so the three arrays describe the same points: index 8 is
    // x 2, y 1 and z 0.75. Changing the layout in one place means changing it in the other.
    xs[i] = i % 6;
    ys[i] = i / 6;
  }
  return {"Contour", with(xyStart(false), {
                         [](ChartUnderTest& c) {
                           if (c.handles[1]) return;
                           if (xy(c))
                             c.handles[1] =
                                 CXYChart_addContourLayer(xy(c), xs, 36, ys, 36, grid(), 36);
                         },
                         [](ChartUnderTest& c) {
                           if (auto* l = handle<CContourLayer>(c, 1))
                             CContourLayer_setColorAxis(l, 305, 44, 7, 160, 4);
                         },
                     })};
}

// Builds two kinds from one list. The flag chooses the sizing call and the label layout, and adds
// one step for the 3D settings, giving seven steps instead of six.
ChartKind pie(bool threeD) {
  std::vector<ChartStep> steps;
  steps.push_back([](ChartUnderTest& c) {
    if (c.handles[0]) return;
    CPieChart* pie = CPieChart_create(360, 240, 0xFFFFFF, kNone, 0);
    c.handles[0] = pie;
    c.chart = PieChart2BaseChart(pie);
  });
  steps.push_back([](ChartUnderTest& c) {
    if (c.chart && !c.handles[7])
      c.handles[7] = CBaseChart_addTitle(c.chart, "Costs", "", 11, 0x000000, kNone, kNone);
  });
  // The flag is captured by value because the step runs after pie() has returned and its parameter
  // is gone.
  steps.push_back([threeD](ChartUnderTest& c) {
    if (auto* pie = handle<CPieChart>(c, 0)) {
      if (threeD) {
        CPieChart_setDonutSize(pie, 180, 130, 70, 30);
      } else {
        CPieChart_setPieSize(pie, 180, 130, 70);
      }
    }
  });
  if (threeD) {
    steps.push_back([](ChartUnderTest& c) {
      if (auto* pie = handle<CPieChart>(c, 0)) CPieChart_set3D(pie, 15, 45, false);
    });
  }
  steps.push_back([](ChartUnderTest& c) {
    if (auto* pie = handle<CPieChart>(c, 0)) CPieChart_setData(pie, kValues, 5, kNames, 5);
  });
  steps.push_back([threeD](ChartUnderTest& c) {
    if (auto* pie = handle<CPieChart>(c, 0)) CPieChart_setLabelLayout(pie, threeD ? 1 : 0, -1, -1, -1);
  });
  steps.push_back([](ChartUnderTest& c) {
    if (auto* pie = handle<CPieChart>(c, 0)) CPieChart_setExplode(pie, 2, 10);
  });
  // Inside a braced initializer a local is not moved by itself, so without std::move the whole
  // list of steps would be copied.
  return {threeD ? "Pie3D" : "Pie", std::move(steps)};
}

ChartKind treeMap() {
  // Runs parallel to kNames and the first five of kValues: the first node is Labor with value 5
  // and colour 0x3366CC.
  static const int kColors[5] = {0x3366CC, 0xCC3333, 0x33CC33, 0xCCCC33, 0x9933CC};
  return {"TreeMap",
          {
              [](ChartUnderTest& c) {
                if (c.handles[0]) return;
                CTreeMapChart* map = CTreeMapChart_create(300, 200, 0xFFFFFF, kNone, 0);
                c.handles[0] = map;
                c.chart = TreeMapChart2BaseChart(map);
              },
              [](ChartUnderTest& c) {
                if (auto* map = handle<CTreeMapChart>(c, 0))
                  CTreeMapChart_setPlotArea(map, 10, 10, 280, 180);
              },
              [](ChartUnderTest& c) {
                // The root node is fetched from the map, not created separately. It is kept in
                // slot 1 for the data step, which is skipped if there is no root.
                if (c.handles[1]) return;
                if (auto* map = handle<CTreeMapChart>(c, 0))
                  c.handles[1] = CTreeMapChart_getRootNode(map);
              },
              [](ChartUnderTest& c) {
                if (auto* root = handle<CTreeMapNode>(c, 1))
                  CTreeMapNode_setData(root, kValues, 5, kNames, 5, kColors, 5);
              },
          }};
}

ChartKind angularMeter() {
  return {"AngularMeter",
          {
              [](ChartUnderTest& c) {
                if (c.handles[0]) return;
                CAngularMeter* meter = CAngularMeter_create(240, 240, 0xEEEEEE, 0x000000, 0);
                c.handles[0] = meter;
                // The base-class pointer is reached through two conversions, so a failed creation
                // is caught first and leaves it null. The destructor then has no main chart to
                // destroy.
                c.chart = meter ? BaseMeter2BaseChart(AngularMeter2BaseMeter(meter)) : nullptr;
              },
              [](ChartUnderTest& c) {
                if (auto* m = handle<CAngularMeter>(c, 0)) CAngularMeter_setMeter(m, 120, 130, 90, -135, 135);
              },
              [](ChartUnderTest& c) {
                // The scale runs from 0 to 100, and the zone from 70 to 100, the label at 50 and
                // the pointer at 42 used below all lie within it.
                if (auto* m = handle<CAngularMeter>(c, 0))
                  CBaseMeter_setScale(AngularMeter2BaseMeter(m), 0, 100, 10, 5, 1);
              },
              [](ChartUnderTest& c) {
                if (auto* m = handle<CAngularMeter>(c, 0))
                  CAngularMeter_addRing(m, 0, 90, 0xFFFFFF, 0x888888);
              },
              [](ChartUnderTest& c) {
                if (auto* m = handle<CAngularMeter>(c, 0))
                  CAngularMeter_addZone(m, 70, 100, 60, 90, 0xFF9999, kNone);
              },
              [](ChartUnderTest& c) {
                if (auto* m = handle<CAngularMeter>(c, 0))
                  CBaseMeter_addLabel(AngularMeter2BaseMeter(m), 50, "<*b*>Half");
              },
              [](ChartUnderTest& c) {
                if (auto* m = handle<CAngularMeter>(c, 0))
                  CBaseMeter_addPointer(AngularMeter2BaseMeter(m), 42, 0xCC3333, -1);
              },
          }};
}

ChartKind linearMeter() {
  return {"LinearMeter",
          {
              [](ChartUnderTest& c) {
                if (c.handles[0]) return;
                CLinearMeter* meter = CLinearMeter_create(300, 80, 0xEEEEEE, 0x000000, 0);
                c.handles[0] = meter;
                // As with the angular meter, both conversions are skipped when the meter could not
                // be made.
                c.chart = meter ? BaseMeter2BaseChart(LinearMeter2BaseMeter(meter)) : nullptr;
              },
              [](ChartUnderTest& c) {
                if (auto* m = handle<CLinearMeter>(c, 0)) CLinearMeter_setMeter(m, 20, 20, 260, 20, 8, false);
              },
              [](ChartUnderTest& c) {
                if (auto* m = handle<CLinearMeter>(c, 0))
                  CBaseMeter_setScale(LinearMeter2BaseMeter(m), 0, 100, 20, 10, 0);
              },
              [](ChartUnderTest& c) {
                // This zone ends at 60, where the next one begins, so together they cover the
                // scale from 0 to 100 without a gap. The pointer at 42 falls in the lower one.
                if (auto* m = handle<CLinearMeter>(c, 0)) CLinearMeter_addZone(m, 0, 60, 0x99FF99, "Low");
              },
              [](ChartUnderTest& c) {
                if (auto* m = handle<CLinearMeter>(c, 0)) CLinearMeter_addZone(m, 60, 100, 0xFF9999, "High");
              },
              [](ChartUnderTest& c) {
                if (auto* m = handle<CLinearMeter>(c, 0))
                  CBaseMeter_addPointer(LinearMeter2BaseMeter(m), 42, 0x3333CC, -1);
              },
          }};
}

ChartKind polar() {
  // One direction for each of the six values in the two polar series.
  static const char* const kDirs[6] = {"N", "NE", "SE", "S", "SW", "NW"};
  return {"Polar",
          {
              [](ChartUnderTest& c) {
                if (c.handles[0]) return;
                CPolarChart* polar = CPolarChart_create(300, 300, 0xFFFFFF, kNone, 0);
                c.handles[0] = polar;
                c.chart = PolarChart2BaseChart(polar);
              },
              [](ChartUnderTest& c) {
                if (c.chart && !c.handles[6]) c.handles[6] = CBaseChart_addLegend(c.chart, 10, 10, true, "", 8);
              },
              [](ChartUnderTest& c) {
                if (auto* p = handle<CPolarChart>(c, 0))
                  CPolarChart_setPlotArea(p, 150, 160, 110, 0xFFFFFF, 0x888888, 1);
              },
              [](ChartUnderTest& c) {
                // The declaration in the condition lets one test cover both the chart and the
                // slot. The area layer goes in slot 2 although it is added before the line, which
                // takes slot 1.
                if (auto* p = handle<CPolarChart>(c, 0); p && !c.handles[2])
                  c.handles[2] = CPolarChart_addSplineAreaLayer(p, kValues, 6, static_cast<int>(0x803366CCu),
                                                 "area");
              },
              [](ChartUnderTest& c) {
                if (c.handles[1]) return;
                if (auto* p = handle<CPolarChart>(c, 0))
                  c.handles[1] = CPolarChart_addLineLayer(p, kOther, 6, 0xCC3333, "line");
              },
              [](ChartUnderTest& c) {
                // The symbols belong to the line layer, so this step has to follow the one that
                // fills slot 1. The area layer in slot 2 keeps its default look.
                if (auto* l = handle<CPolarLineLayer>(c, 1))
                  CPolarLayer_setDataSymbol(PolarLineLayer2PolarLayer(l), 1, 7, 0xCC3333,
                                            0x000000, 1);
              },
              [](ChartUnderTest& c) {
                if (auto* p = handle<CPolarChart>(c, 0))
                  CAngularAxis_setLabels(CPolarChart_angularAxis(p), kDirs, 6);
              },
          }};
}

ChartKind pyramid() {
  return {"Pyramid",
          {
              [](ChartUnderTest& c) {
                if (c.handles[0]) return;
                CPyramidChart* p = CPyramidChart_create(300, 300, 0xFFFFFF, kNone, 0);
                c.handles[0] = p;
                c.chart = PyramidChart2BaseChart(p);
              },
              [](ChartUnderTest& c) {
                if (auto* p = handle<CPyramidChart>(c, 0)) CPyramidChart_setPyramidSize(p, 120, 150, 100, 240);
              },
              [](ChartUnderTest& c) {
                // Uses four of the five names, so values and names are both cut to 4 and the last
                // name does not appear.
                if (auto* p = handle<CPyramidChart>(c, 0)) CPyramidChart_setData(p, kValues, 4, kNames, 4);
              },
              [](ChartUnderTest& c) {
                if (auto* p = handle<CPyramidChart>(c, 0))
                  CPyramidChart_setRightLabel(p, "{label} {percent|0}%", "", 8, 0x000000);
              },
              [](ChartUnderTest& c) {
                // The layer is looked up after the data has been set and kept in slot 1 for the
                // label step that follows. If the lookup gives null, the slot stays empty and that
                // label is left out.
                if (c.handles[1]) return;
                if (auto* p = handle<CPyramidChart>(c, 0))
                  c.handles[1] = CPyramidChart_getLayer(p, 1);
              },
              [](ChartUnderTest& c) {
                if (auto* l = handle<CPyramidLayer>(c, 1))
                  CPyramidLayer_setCenterLabel(l, "{value}", "", 9, 0xFFFFFF);
              },
          }};
}

ChartKind surface() {
  static double z[64];
  static const double kAxis[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  // An 8 by 8 grid with the column in the remainder and the row in the quotient. Index 10 gives 2
  // * 1 * 0.1 = 0.2 and the last, index 63, gives 7 * 7 * 0.1 = 4.9. The length 64 passed later
  // must stay the product of the two axis lengths.
  for (int i = 0; i < 64; ++i) z[i] = (i % 8) * (i / 8) * 0.1;
  return {"Surface",
          {
              [](ChartUnderTest& c) {
                if (c.handles[0]) return;
                CSurfaceChart* s = CSurfaceChart_create(300, 240, 0xFFFFFF, kNone, 0);
                c.handles[0] = s;
                c.chart = s ? ThreeDChart2BaseChart(SurfaceChart2ThreeDChart(s)) : nullptr;
              },
              [](ChartUnderTest& c) {
                if (auto* s = handle<CSurfaceChart>(c, 0))
                  CThreeDChart_setPlotRegion(SurfaceChart2ThreeDChart(s), 150, 120, 140, 140, 90);
              },
              [](ChartUnderTest& c) {
                // The same axis array serves for x and y, since the grid is square.
                if (auto* s = handle<CSurfaceChart>(c, 0))
                  CSurfaceChart_setData(s, kAxis, 8, kAxis, 8, z, 64);
              },
              [](ChartUnderTest& c) {
                if (auto* s = handle<CSurfaceChart>(c, 0))
                  CAxis_setTitle(CThreeDChart_xAxis(SurfaceChart2ThreeDChart(s)), "X", "", 8,
                                 0x000000);
              },
              [](ChartUnderTest& c) {
                if (auto* s = handle<CSurfaceChart>(c, 0)) CSurfaceChart_addXYProjection(s, 0);
              },
          }};
}

ChartKind scatter3D() {
  // The third coordinate of the points whose x and y come from kXs and kValues; the first point is
  // 0, 5, 1.
  static const double kZ[6] = {1, 4, 2, 5, 3, 6};
  return {"Scatter3D",
          {
              [](ChartUnderTest& c) {
                if (c.handles[0]) return;
                CThreeDScatterChart* s = CThreeDScatterChart_create(300, 240, 0xFFFFFF, kNone, 0);
                c.handles[0] = s;
                c.chart = s ? ThreeDChart2BaseChart(ThreeDScatterChart2ThreeDChart(s)) : nullptr;
              },
              [](ChartUnderTest& c) {
                if (auto* s = handle<CThreeDScatterChart>(c, 0))
                  CThreeDChart_setPlotRegion(ThreeDScatterChart2ThreeDChart(s), 150, 120, 140,
                                             140, 90);
              },
              [](ChartUnderTest& c) {
                if (auto* s = handle<CThreeDScatterChart>(c, 0); s && !c.handles[1])
                  c.handles[1] = CThreeDScatterChart_addScatterGroup(s, kXs, 6, kValues, 6, kZ, 6, "points", 2,
                                                      9, 0x3366CC, 0x000000);
              },
          }};
}

// A multi-chart holding a labelled bar chart and a pie.
ChartKind multi() {
  // Slot 0 holds the multi-chart, slot 1 the bar chart, slot 2 its bar layer, slot 3 the pie and
  // slot 7 the caption. Both inner charts are completed before they are placed, and each is placed
  // by a step of its own, so one can still appear when the other is missing.
  std::vector<ChartStep> steps;
  steps.push_back([](ChartUnderTest& c) {
    if (c.handles[0]) return;
    CMultiChart* m = CMultiChart_create(480, 260, 0xFFFFFF, kNone, 0);
    c.handles[0] = m;
    c.chart = MultiChart2BaseChart(m);
  });
  steps.push_back([](ChartUnderTest& c) {
    if (c.handles[1]) return;
    CXYChart* chart = CXYChart_create(240, 240, 0xFFFFFF, kNone, 0);
    c.handles[1] = chart;
    // The inner charts are listed in members so that the destructor can destroy them. Nulls are
    // kept out, and the slot test above ensures that a chart is listed once even when the steps
    // run again.
    if (chart) c.members.push_back(XYChart2BaseChart(chart));
  });
  steps.push_back([](ChartUnderTest& c) {
    if (auto* chart = handle<CXYChart>(c, 1))
      CXYChart_setPlotArea(chart, 30, 20, 190, 190, 0xFFFFFF, -1, kNone, 0xCCCCCC, kNone);
  });
  steps.push_back([](ChartUnderTest& c) {
    if (c.handles[2]) return;
    if (auto* chart = handle<CXYChart>(c, 1))
      c.handles[2] = CXYChart_addBarLayer(chart, kValues, 6, 0x3366CC, "bars", 0);
  });
  steps.push_back([](ChartUnderTest& c) {
    if (auto* l = handle<CBarLayer>(c, 2)) CLayer_setDataLabelFormat(BarLayer2Layer(l), "{value}");
  });
  steps.push_back([](ChartUnderTest& c) {
    if (c.handles[3]) return;
    CPieChart* pie = CPieChart_create(220, 240, 0xFFFFFF, kNone, 0);
    c.handles[3] = pie;
    if (pie) c.members.push_back(PieChart2BaseChart(pie));
  });
  steps.push_back([](ChartUnderTest& c) {
    if (auto* pie = handle<CPieChart>(c, 3)) CPieChart_setPieSize(pie, 110, 120, 60);
  });
  steps.push_back([](ChartUnderTest& c) {
    if (auto* pie = handle<CPieChart>(c, 3)) CPieChart_setData(pie, kValues, 5, kNames, 5);
  });
  steps.push_back([](ChartUnderTest& c) {
    auto* m = handle<CMultiChart>(c, 0);
    // Needs both the multi-chart and the bar chart, and leaves the placing out if either was not
    // made.
    if (m && c.handles[1]) CMultiChart_addChart(m, 0, 10, XYChart2BaseChart(handle<CXYChart>(c, 1)));
  });
  steps.push_back([](ChartUnderTest& c) {
    auto* m = handle<CMultiChart>(c, 0);
    if (m && c.handles[3]) CMultiChart_addChart(m, 250, 10, PieChart2BaseChart(handle<CPieChart>(c, 3)));
  });
  steps.push_back([](ChartUnderTest& c) {
    if (c.chart && !c.handles[7]) c.handles[7] = CBaseChart_addText(c.chart, 240, 250, "<*i*>two charts", "", 8, 0x555555, 2, 0, false);
  });
  return {"Multi", std::move(steps)};
}

}  // namespace

ChartUnderTest::~ChartUnderTest() {
  // The main chart goes first, then the inner charts that were placed in it. A chart must not be
  // both here and in members, or it would be destroyed twice. Nothing in the handle slots is
  // destroyed directly.
  if (chart) CBaseChart_destroy(chart);
  for (CBaseChart* m : members) CBaseChart_destroy(m);
}

const std::vector<ChartKind>& chartKinds() {
  // The table is built on the first call, so the memory it needs is taken then and not on later
  // calls. If building it throws, the next call tries again. Once built it lasts until the program
  // ends, which keeps references and pointers into it valid.
  static const std::vector<ChartKind> kinds = {
      bars(),    bars3D(),  lines(),        areas(),       curves(), prices(),  boxes(),
      trend(),   heatMap(), vectors(),      contour(),     pie(false), pie(true), treeMap(),
      angularMeter(), linearMeter(), polar(), pyramid(), surface(), scatter3D(), multi()};
  return kinds;
}

// Compares the stored name exactly, including case, so boxes() is found as "BoxWhisker" and
// pie(true) as "Pie3D". An unknown name gives null, which the caller must test.
const ChartKind* findChartKind(const std::string& name) {
  for (const ChartKind& kind : chartKinds())
    if (kind.name == name) return &kind;
  return nullptr;
}

void buildChart(const ChartKind& kind, ChartUnderTest& chart) {
  // No result is checked between steps, since each tests for the objects it needs. An exception
  // passes straight through, leaving the chart partly built with its finished parts still recorded
  // in the object.
  for (const ChartStep& step : kind.steps) step(chart);
}

}  // namespace zdtest
