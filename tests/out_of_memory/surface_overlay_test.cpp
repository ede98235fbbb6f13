// A surface with every kind of line laid over it (contours of z, axis grid
// lines, a zone's edge, a user line, the projection's lines) drawn the first
// time with each of its allocations refused in turn: the lines are traced
// and joined through the contour tracer while the cells are painted, so
// that a refusal there must leave nothing behind (LeakSanitizer watches the
// process) and the next drawing must be the whole chart, byte for byte.
//
// The allocations are shared out over several cases by their number.
#include <gtest/gtest.h>

#include <string>

#include "out_of_memory/failing_allocator.h"
#include "zudori/zudori.h"

namespace {

constexpr int kShards = 4;
constexpr int kPng = 0;
constexpr int kKvg = 8;

// Owns a surface chart with its overlays.
class OverlaidSurface {
 public:
  OverlaidSurface() {
    chart_ = CSurfaceChart_create(320, 260, 0xFFFFFF, static_cast<int>(0xFF000000u), 0);
    if (!chart_) return;
    static double z[100];
    static const double kAxis[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int i = 0; i < 100; ++i) z[i] = 0.3 * ((i % 10 - 4.5) * (i % 10 - 4.5) + (i / 10 - 3.5) * (i / 10 - 3.5));
    CThreeDChart* base = SurfaceChart2ThreeDChart(chart_);
    CThreeDChart_setPlotRegion(base, 160, 130, 150, 150, 100);
    CSurfaceChart_setData(chart_, kAxis, 10, kAxis, 10, z, 100);
    CSurfaceChart_setContourColor(chart_, 0x000000, 0x666666);
    CSurfaceChart_setSurfaceAxisGrid(chart_, 0x3333CC, -1, -1, -1);
    static const double kLineX[4] = {1, 4, 6, 8};
    static const double kLineY[4] = {8, 2, 7, 1};
    CSurfaceChart_addSurfaceLine(chart_, kLineX, 4, kLineY, 4, 0xCC0000, 2, 0);
    CSurfaceChart_addSurfaceZone(chart_, 2, 2, 5, 5, static_cast<int>(0x8000FF00u), 0x006600, 1);
    CSurfaceChart_addXYProjection(chart_, 0);
  }
  ~OverlaidSurface() {
    if (chart_) CBaseChart_destroy(chart());
  }
  OverlaidSurface(const OverlaidSurface&) = delete;
  OverlaidSurface& operator=(const OverlaidSurface&) = delete;

  [[nodiscard]] CBaseChart* chart() const {
    return ThreeDChart2BaseChart(SurfaceChart2ThreeDChart(chart_));
  }
  [[nodiscard]] std::string output(int format) const {
    const char* data = nullptr;
    int length = 0;
    if (!CBaseChart_makeChart2(chart(), format, &data, &length)) return "(failed)";
    return std::string(data, static_cast<size_t>(length));
  }

 private:
  CSurfaceChart* chart_ = nullptr;
};

class SurfaceOverlayOutOfMemory : public ::testing::TestWithParam<int> {};

TEST_P(SurfaceOverlayOutOfMemory, FirstDrawingLeavesNothingBehind) {
  std::string want;
  long long total = 0;
  // Twice, so that the library's caches (fonts, glyphs) are warm the second
  // time and the count is that of any later chart.
  for (int warm = 0; warm < 2; ++warm) {
    OverlaidSurface surface;
    ASSERT_NE(surface.chart(), nullptr);
    zdtest::failAt(1LL << 62);
    want = surface.output(kPng);
    total = zdtest::allocationsSinceMark();
    zdtest::unlimit();
  }
  ASSERT_NE(want, "(failed)");
  ASSERT_GT(total, 100);
  for (long long n = 1 + GetParam(); n <= total; n += kShards) {
    OverlaidSurface surface;
    const char* data = nullptr;
    int length = 0;
    zdtest::failAt(n);
    const bool drawn = CBaseChart_makeChart2(surface.chart(), kPng, &data, &length);
    const long long refused = zdtest::unlimit();
    if (refused == 0) continue;
    if (drawn) {
      ASSERT_EQ(std::string(data, static_cast<size_t>(length)), want)
          << "allocation " << n << " was refused and a part was called the chart";
    }
    ASSERT_EQ(surface.output(kPng), want) << "allocation " << n << " refused";
    ASSERT_NE(surface.output(kKvg), "(failed)");
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, SurfaceOverlayOutOfMemory, ::testing::Range(0, kShards));

}  // namespace
