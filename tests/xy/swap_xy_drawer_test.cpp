// The swap-aware drawer: without swap it hands every call to the surface as
// it is; with swap the recording is the one without swap turned about the
// diagonal, the depth offsets changing sign.
#include "xy/swap_xy_drawer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "draw/draw_area.h"
#include "draw/line_obj.h"
#include "support/test_surface.h"

namespace zd {
namespace {

constexpr int32_t kSide = 200;
constexpr int32_t kDepthX = 5, kDepthY = 3;
constexpr int32_t kGrey = 0x808080;
constexpr int32_t kDataEntry = static_cast<int32_t>(0xFFFF0007u);

int32_t s32(uint32_t v) { return static_cast<int32_t>(v); }

// A straight line over the columns, as a layer's line object answers it.
class Ramp : public LineObj {
 public:
  Ramp(double start, double slope) : start_(start), slope_(slope) {}
  double valueAt(double position) override {
    setColumnFlag(false);
    return start_ + slope_ * position;
  }

 private:
  double start_, slope_;
};

// What every surface of a case holds before the drawing: palette entry 7 in
// grey and a gradient (the first dynamic colour) for the faces that take one.
struct Env {
  int32_t gradient = 0;
  Ramp* rampA = nullptr;
  Ramp* rampB = nullptr;
};

Env prepare(DrawArea* a, Ramp* rampA, Ramp* rampB) {
  a->setColor(7, kGrey);
  Env env;
  env.gradient = a->linearGradientColor(0, 0, 10, 10, 0xFF0000, 0x0000FF, false);
  env.rampA = rampA;
  env.rampB = rampB;
  return env;
}

// --- the recording as lines, and turned about the diagonal -----------------------

std::vector<std::string> linesOf(const std::string& script) {
  std::vector<std::string> out;
  std::istringstream in(script);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty()) out.push_back(l);
  }
  return out;
}

// The lines a surface recorded after the first skip lines.
std::vector<std::string> drawnLines(const test::Surface& s, size_t skip) {
  std::vector<std::string> all = linesOf(s.script());
  return skip >= all.size() ? std::vector<std::string>()
                            : std::vector<std::string>(all.begin() + static_cast<long>(skip),
                                                       all.end());
}

// The arguments of a record line at the top level (arrays stay one token).
std::vector<std::string> splitArgs(const std::string& args) {
  std::vector<std::string> out;
  std::string cur;
  int depth = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    const char ch = args[i];
    if (ch == '[') ++depth;
    if (ch == ']') --depth;
    if (ch == ',' && depth == 0) {
      out.push_back(cur);
      cur.clear();
      if (i + 1 < args.size() && args[i + 1] == ' ') ++i;
      continue;
    }
    cur += ch;
  }
  out.push_back(cur);
  return out;
}

std::string joinArgs(const std::vector<std::string>& t) {
  std::string out;
  for (size_t i = 0; i < t.size(); ++i) out += (i ? ", " : "") + t[i];
  return out;
}

// An array token "[a, b, c, d]" with each pair exchanged.
std::string swapPairsInArray(const std::string& token) {
  std::vector<std::string> v = splitArgs(token.substr(1, token.size() - 2));
  for (size_t i = 0; i + 1 < v.size(); i += 2) std::swap(v[i], v[i + 1]);
  return "[" + joinArgs(v) + "]";
}

void swapAt(std::vector<std::string>& t, size_t i, size_t j) {
  if (j < t.size()) std::swap(t[i], t[j]);
  else ADD_FAILURE() << "record too short: " << joinArgs(t);
}

// One record line with x and y exchanged in every coordinate it holds.
std::string transposed(const std::string& line) {
  const size_t open = line.find('(');
  if (open == std::string::npos || line.back() != ')') return line;
  const std::string name = line.substr(0, open);
  std::vector<std::string> t = splitArgs(line.substr(open + 1, line.size() - open - 2));
  if (name == "Line" || name == "SetClipRect") {
    swapAt(t, 0, 1);
    swapAt(t, 2, 3);
  } else if (name == "PolyLine") {
    if (t.size() == 3) t[2] = swapPairsInArray(t[2]);
    else ADD_FAILURE() << line;
  } else if (name == "ExactPolygon") {
    swapAt(t, 1, 2);
  } else if (name == "Polygon") {
    swapAt(t, 2, 3);
  } else if (name == "GouraudShadedTriangle") {
    for (size_t k = 0; k < 9; k += 3) swapAt(t, k, k + 1);
  } else if (name == "Shape") {
    for (size_t i = 3; i < t.size();) {
      if (t[i] != "Line") {
        ADD_FAILURE() << "unexpected edge in " << line;
        break;
      }
      swapAt(t, i + 1, i + 2);
      swapAt(t, i + 3, i + 4);
      i += 7;
    }
  } else if (name == "MultiLine") {
    // Items of three tokens: "style", colour, width or "coor", x, y.
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      if (t[i] == "coor") swapAt(t, i + 1, i + 2);
    }
  } else if (name != "AdjustBrightness") {
    ADD_FAILURE() << "no rule to transpose " << line;
  }
  return name + "(" + joinArgs(t) + ")";
}

// --- the operations ------------------------------------------------------------

using DrawerOp = void (*)(SwapXYDrawer&, const Env&);
using DirectOp = void (*)(DrawArea*, const Env&);

struct OpCase {
  const char* name;
  DrawerOp viaDrawer;
  // The same drawing made on the surface directly, as the drawer without
  // swap and with depth (kDepthX, kDepthY) must make it.
  DirectOp direct;
};

const double kPolyX[4] = {12, 40.5, 33, 8};
const double kPolyY[4] = {70, 64, 101.25, 90};

const OpCase kOps[] = {
    {"line",
     [](SwapXYDrawer& d, const Env&) { d.line(1, 2, 3, 4, 0x112233, 2); },
     [](DrawArea* a, const Env&) { a->line(1, 2, 3, 4, 0x112233, 2); }},
    {"line with fractions",
     [](SwapXYDrawer& d, const Env&) { d.line(1.25, 70.5, 130.75, 2.5, kDataEntry, 1); },
     [](DrawArea* a, const Env&) { a->line(1.25, 70.5, 130.75, 2.5, kDataEntry, 1); }},
    {"polyline",
     [](SwapXYDrawer& d, const Env&) {
       d.polylineSegment(1, 2, 3, 4, 0x112233, 1);
       d.polylineSegment(3, 4, 70, 9, 0x112233, 1);
       d.polylineSegment(70, 9, 71, 90, 0x445566, 3);
       d.endPolyline();
       d.polylineSegment(5, 6, 7, 8, 0x112233, 1);
       d.endPolyline();
     },
     [](DrawArea* a, const Env&) {
       a->polylineSegment(1, 2, 3, 4, 0x112233, 1);
       a->polylineSegment(3, 4, 70, 9, 0x112233, 1);
       a->polylineSegment(70, 9, 71, 90, 0x445566, 3);
       a->endPolyline();
       a->polylineSegment(5, 6, 7, 8, 0x112233, 1);
       a->endPolyline();
     }},
    {"polygon",
     [](SwapXYDrawer& d, const Env&) {
       d.polygon(DoubleArray(4, kPolyX), DoubleArray(4, kPolyY), 0x111111, 0x222222);
     },
     [](DrawArea* a, const Env&) {
       a->polygon(DoubleArray(4, kPolyX), DoubleArray(4, kPolyY), 0x111111, 0x222222);
     }},
    {"surface",
     [](SwapXYDrawer& d, const Env&) { d.surface(10, 20, 30, 45, 0x111111, 0x222222); },
     [](DrawArea* a, const Env&) { a->surface(10, 20, 30, 45, kDepthX, kDepthY, 0x111111, 0x222222); }},
    {"face of one brightness",
     [](SwapXYDrawer& d, const Env&) { d.depthFace(kGrey, 10, 20, 0.5, 30, 45, 0.5); },
     [](DrawArea* a, const Env&) {
       const double x[4] = {10, 10 + kDepthX, 30 + kDepthX, 30};
       const double y[4] = {20, 20 - kDepthY, 45 - kDepthY, 45};
       a->exactPolygon(DoubleArray(4, x), DoubleArray(4, y),
                       s32(scaleColorBrightness(kGrey, 512)));
     }},
    {"face in a palette colour",
     // The palette entry is resolved before the brightness is applied, so the
     // face has a plain colour rather than one left to the replay.
     [](SwapXYDrawer& d, const Env&) { d.depthFace(kDataEntry, 10, 20, 0.5, 30, 45, 0.5); },
     [](DrawArea* a, const Env&) {
       const double x[4] = {10, 10 + kDepthX, 30 + kDepthX, 30};
       const double y[4] = {20, 20 - kDepthY, 45 - kDepthY, 45};
       a->exactPolygon(DoubleArray(4, x), DoubleArray(4, y),
                       s32(scaleColorBrightness(kGrey, 512)));
     }},
    {"face in a gradient",
     [](SwapXYDrawer& d, const Env& e) { d.depthFace(e.gradient, 10, 20, 0.75, 30, 45, 0.75); },
     [](DrawArea* a, const Env& e) {
       const double x[4] = {10, 10 + kDepthX, 30 + kDepthX, 30};
       const double y[4] = {20, 20 - kDepthY, 45 - kDepthY, 45};
       a->exactPolygon(DoubleArray(4, x), DoubleArray(4, y), a->adjustBrightness(e.gradient, 0.75));
     }},
    {"shaded face",
     [](SwapXYDrawer& d, const Env&) { d.depthFace(kGrey, 10, 20, 0.5, 30, 45, 0.8); },
     [](DrawArea* a, const Env&) {
       // Two triangles on the diagonal from (x1, y1) to the moved (x2, y2).
       a->shadedTriangle(kGrey, 10, 20, 0.5, 10 + kDepthX, 20 - kDepthY, 0.5, 30 + kDepthX,
                         45 - kDepthY, 0.8);
       a->shadedTriangle(kGrey, 10, 20, 0.5, 30 + kDepthX, 45 - kDepthY, 0.8, 30, 45, 0.8);
     }},
    {"band between curves",
     [](SwapXYDrawer& d, const Env& e) {
       d.fillBetweenCurves(e.rampA, e.rampB, 0x110000, 0x002200, 0x000033, 0x444444, 20, 30, 40,
                           100);
     },
     [](DrawArea* a, const Env& e) {
       a->fillBetweenCurves(false, e.rampA, e.rampB, 0x110000, 0x002200, 0x000033, 0x444444, 20,
                            30, 40, 100);
     }},
    {"clip around a line",
     [](SwapXYDrawer& d, const Env&) {
       int32_t r[4] = {10, 20, 30, 40};
       d.setClip(r);
       d.line(0, 0, 150, 150, 0x112233, 1);
       d.restoreClip(r);
     },
     [](DrawArea* a, const Env&) {
       a->setClipRect(10, 20, 10 + 30 - 1, 20 + 40 - 1);
       a->line(0, 0, 150, 150, 0x112233, 1);
       a->setClipRect(0, 0, kSide - 1, kSide - 1);
     }},
};

void PrintTo(const OpCase& c, std::ostream* os) { *os << c.name; }

class DrawerOps : public ::testing::TestWithParam<OpCase> {};

TEST_P(DrawerOps, WithoutSwapEveryCallReachesTheSurfaceUnchanged) {
  const OpCase& op = GetParam();
  Ramp a1(10, 0.5), b1(30, -0.5), a2(10, 0.5), b2(30, -0.5);
  test::Surface viaDrawer(kSide, kSide), direct(kSide, kSide);
  const Env e1 = prepare(viaDrawer.get(), &a1, &b1);
  const Env e2 = prepare(direct.get(), &a2, &b2);
  const size_t setup = linesOf(viaDrawer.script()).size();
  ASSERT_EQ(setup, linesOf(direct.script()).size());

  SwapXYDrawer drawer(viaDrawer.get(), false, kDepthX, kDepthY);
  op.viaDrawer(drawer, e1);
  op.direct(direct.get(), e2);

  const std::vector<std::string> got = drawnLines(viaDrawer, setup);
  ASSERT_FALSE(got.empty()) << op.name << " recorded nothing";
  EXPECT_EQ(got, drawnLines(direct, setup)) << op.name;
}

TEST_P(DrawerOps, WithSwapTheRecordingIsTransposedAndTheDepthTurned) {
  const OpCase& op = GetParam();
  Ramp a1(10, 0.5), b1(30, -0.5), a2(10, 0.5), b2(30, -0.5);
  test::Surface plain(kSide, kSide), swapped(kSide, kSide);
  const Env e1 = prepare(plain.get(), &a1, &b1);
  const Env e2 = prepare(swapped.get(), &a2, &b2);
  const size_t setup = linesOf(plain.script()).size();
  ASSERT_EQ(setup, linesOf(swapped.script()).size());

  // With swap the screen offsets are (depthY, depthX); turned back about the
  // diagonal they point the other way: (-depthX, -depthY) in the layer frame.
  SwapXYDrawer plainDrawer(plain.get(), false, -kDepthX, -kDepthY);
  SwapXYDrawer swapDrawer(swapped.get(), true, kDepthX, kDepthY);
  op.viaDrawer(plainDrawer, e1);
  op.viaDrawer(swapDrawer, e2);

  std::vector<std::string> expected;
  for (const std::string& l : drawnLines(plain, setup)) expected.push_back(transposed(l));
  const std::vector<std::string> got = drawnLines(swapped, setup);
  ASSERT_FALSE(got.empty()) << op.name << " recorded nothing";
  // A drawing symmetric about the diagonal would prove nothing.
  EXPECT_NE(got, drawnLines(plain, setup)) << op.name;
  EXPECT_EQ(got, expected) << op.name;
}

std::string caseName(const ::testing::TestParamInfo<OpCase>& param) {
  std::string n;
  for (const char* p = param.param.name; *p; ++p) n += (*p == ' ') ? '_' : *p;
  return n;
}

INSTANTIATE_TEST_SUITE_P(Table, DrawerOps, ::testing::ValuesIn(kOps), caseName);

TEST(SwapXYDrawer, SwappedLineAndSurfaceOffsets) {
  test::Surface swapped(kSide, kSide), direct(kSide, kSide);
  SwapXYDrawer d(swapped.get(), true, kDepthX, kDepthY);
  d.line(1, 2, 3, 4, 0x112233, 1);
  d.surface(10, 20, 30, 45, 0x111111, 0x222222);
  direct->line(2, 1, 4, 3, 0x112233, 1);
  direct->surface(20, 10, 45, 30, kDepthY, kDepthX, 0x111111, 0x222222);
  EXPECT_EQ(linesOf(swapped.script()), linesOf(direct.script()));
}

// --- clip --------------------------------------------------------------------------

struct ClipCase {
  bool swap;
  int32_t before[4];  // clip in force: left, top, right, bottom
  int32_t rect[4];    // x, y, width, height in the layer's frame
  int32_t after[4];
};

const ClipCase kClips[] = {
    {false, {0, 0, 199, 199}, {10, 20, 30, 40}, {10, 20, 39, 59}},
    {true, {0, 0, 199, 199}, {10, 20, 30, 40}, {20, 10, 59, 39}},
    // Inside a narrower clip only the overlap remains.
    {false, {15, 5, 100, 30}, {10, 20, 30, 40}, {15, 20, 39, 30}},
    {true, {15, 5, 100, 30}, {10, 20, 30, 40}, {20, 10, 59, 30}},
    {true, {30, 0, 199, 25}, {10, 20, 30, 40}, {30, 10, 59, 25}},
    // The far edges are summed without wrapping.
    {false, {0, 0, 199, 199}, {10, 20, INT32_MAX, INT32_MAX}, {10, 20, 199, 199}},
    {true, {5, 6, 150, 160}, {INT32_MAX, 20, INT32_MAX, 40}, {20, INT32_MAX, 59, 160}},
    {false, {0, 0, 199, 199}, {-50, -60, 100, 100}, {0, 0, 49, 39}},
};

void PrintTo(const ClipCase& c, std::ostream* os) {
  *os << (c.swap ? "swap" : "no swap") << " rect " << c.rect[0] << " " << c.rect[1] << " "
      << c.rect[2] << " " << c.rect[3];
}

class DrawerClip : public ::testing::TestWithParam<ClipCase> {};

TEST_P(DrawerClip, IntersectsReturnsThePreviousClipAndRestoresIt) {
  const ClipCase& c = GetParam();
  test::Surface s(kSide, kSide);
  s->setClipRect(c.before[0], c.before[1], c.before[2], c.before[3]);
  SwapXYDrawer d(s.get(), c.swap, kDepthX, kDepthY);

  int32_t r[4] = {c.rect[0], c.rect[1], c.rect[2], c.rect[3]};
  d.setClip(r);
  int32_t now[4] = {};
  s->getClipRect(now);
  // The surface cuts what lies outside it.
  const int32_t expected[4] = {std::max(c.after[0], 0), std::max(c.after[1], 0),
                               std::min(c.after[2], kSide - 1), std::min(c.after[3], kSide - 1)};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(now[i], expected[i]) << "clip value " << i;
    EXPECT_EQ(r[i], c.before[i]) << "previous clip value " << i;
  }

  d.restoreClip(r);
  s->getClipRect(now);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(now[i], c.before[i]) << "restored value " << i;
}

INSTANTIATE_TEST_SUITE_P(Table, DrawerClip, ::testing::ValuesIn(kClips));

// --- colours -----------------------------------------------------------------------

TEST(SwapXYDrawer, IsDifferentColorComparesResolvedColours) {
  test::Surface s(kSide, kSide);
  s->setColor(8, 0x123456);
  s->setColor(9, 0x123456);
  s->setColor(10, 0x654321);
  const int32_t entry8 = s32(0xFFFF0008u), entry9 = s32(0xFFFF0009u), entry10 = s32(0xFFFF000Au);
  struct {
    int32_t a, b;
    bool different;
  } const cases[] = {
      {0x123456, 0x123456, false}, {entry8, 0x123456, false}, {0x123456, entry8, false},
      {entry8, entry9, false},     {entry8, entry10, true},   {entry8, 0x123457, true},
      {0x123456, 0x654321, true},  {entry8, entry8, false},
  };
  for (bool swap : {false, true}) {
    SwapXYDrawer d(s.get(), swap, kDepthX, kDepthY);
    for (const auto& c : cases) {
      EXPECT_EQ(d.isDifferentColor(c.a, c.b), c.different)
          << std::hex << c.a << " " << c.b << " swap " << swap;
    }
  }
}

// Faces in one dynamic colour at alternating brightness: each face's colour
// must still mean its own brightness when the face is replayed, so an id the
// surface caches for one brightness is never handed out again for another.
TEST(SwapXYDrawer, FacesKeepTheirBrightnessAcrossAlternatingShades) {
  test::Surface s(kSide, kSide);
  const int32_t g = s->linearGradientColor(0, 0, 10, 10, 0xFF0000, 0x0000FF, false);
  SwapXYDrawer d(s.get(), false, kDepthX, kDepthY);
  const double shades[] = {0.5, 0.75, 0.5, 0.75, 0.25};
  for (double b : shades) d.depthFace(g, 10, 20, b, 30, 45, b);

  char gradientName[16];
  std::snprintf(gradientName, sizeof gradientName, "0x%06x", static_cast<unsigned>(g));
  // The definition in force for each colour id as the records go by.
  std::map<std::string, std::vector<std::string>> definition;
  std::vector<std::string> faceColours;
  std::vector<std::vector<std::string>> faceDefinitions;
  for (const std::string& l : linesOf(s.script())) {
    const size_t open = l.find('(');
    const std::vector<std::string> t = splitArgs(l.substr(open + 1, l.size() - open - 2));
    const std::string name = l.substr(0, open);
    if (name == "AdjustBrightness") definition[t[0]] = t;
    if (name == "ExactPolygon") faceDefinitions.push_back(definition[t[0]]);
  }
  ASSERT_EQ(faceDefinitions.size(), std::size(shades));
  for (size_t i = 0; i < std::size(shades); ++i) {
    const std::vector<std::string>& def = faceDefinitions[i];
    ASSERT_EQ(def.size(), 3u) << "face " << i << " has no adjusted colour";
    EXPECT_EQ(def[1], gradientName) << "face " << i;
    EXPECT_DOUBLE_EQ(std::stod(def[2]), shades[i]) << "face " << i;
  }
  // An id made after the faces is not one of theirs.
  const int32_t fresh = s->newDynamicColor();
  char freshName[16];
  std::snprintf(freshName, sizeof freshName, "0x%06x", static_cast<unsigned>(fresh));
  EXPECT_EQ(definition.count(freshName), 0u);
}

}  // namespace
}  // namespace zd
