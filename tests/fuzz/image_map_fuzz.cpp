// Fuzz target for reading image maps back: the bytes (to the first NUL) are
// a map. The handler is hit-tested at fixed points and at points of its own
// areas, with and without a chart that resolves dynamic areas by rewriting
// their values; the same text is also read as chart metrics. Beyond not
// crashing: every answer is 0 or a segment number, a hit has its pairs
// (first "path"), each key's value is found again, and a repeated point
// answers the same.
// Built for libFuzzer, or into the replay run, which renames the entry point.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "chart/test_chart.h"
#include "interact/image_map_handler.h"
#include "interact/view_port_manager.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "image map promise broken: %s\n", what);
    std::abort();
  }
}

// Resolves odd ids by rewriting every value, answers 0 for the others.
class RewritingChart : public zd::test::TestChart {
 public:
  int32_t resolveDynamicHotSpot(int32_t id, zd::ImageMapHandler* handler, double, double) override {
    if (id % 2 == 0) return 0;
    for (int32_t i = 0; handler->getKey(i) && i < 64; ++i) handler->setValue(i, "resolved");
    return 1;
  }
};

void probe(zd::ImageMapHandlerImpl& h, int32_t x, int32_t y, zd::BaseChart* chart) {
  const int32_t hit = chart ? h.getHotSpot2(x, y, chart) : h.getHotSpot(x, y);
  check(hit >= 0 && hit <= h.segmentCount(), "hit number outside the segments");
  if (hit == 0) {
    check(h.getKey(0) == nullptr, "pairs without a hit");
    return;
  }
  const char* first = h.getKey(0);
  check(first && std::string(first) == "path", "first pair is not path");
  for (int32_t i = 0; h.getKey(i); ++i) {
    check(h.getValue2(i) != nullptr, "key without a value");
    check(h.getValue(h.getKey(i)) != nullptr, "key not found again");
  }
  check((chart ? h.getHotSpot2(x, y, chart) : h.getHotSpot(x, y)) == hit, "repeated point moved");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;  // longer maps add nothing but time
  const std::string text(data ? reinterpret_cast<const char*>(data) : "", data ? size : 0);
  zd::ImageMapHandlerImpl h(text.c_str());
  std::vector<std::pair<int32_t, int32_t>> points = {
      {0, 0}, {5, 5}, {-1, -1}, {100, 100}, {INT32_MAX, INT32_MAX}, {INT32_MIN, 0}};
  const std::vector<int32_t>& c = h.coordValues();
  const std::vector<size_t>& start = h.coordStarts();
  for (size_t s = 0; s + 1 < start.size() && points.size() < 48; ++s) {
    const size_t n = start[s + 1] - start[s];
    if (n < 3) continue;
    const int32_t* v = c.data() + start[s];
    points.emplace_back(v[0], v[1]);
    points.emplace_back(static_cast<int32_t>((int64_t{v[0]} + v[2]) / 2),
                        static_cast<int32_t>((int64_t{v[1]} + (n > 3 ? v[3] : v[1])) / 2));
  }
  RewritingChart chart;
  for (const auto& [x, y] : points) probe(h, x, y, nullptr);
  for (const auto& [x, y] : points) probe(h, x, y, &chart);

  zd::ViewPortManager m;
  m.setChartMetrics(text.c_str());
  const zd::ChartMetrics metrics = zd::ViewPortManager::parseChartMetrics(text.c_str());
  check(!metrics.present[zd::ChartMetrics::kWidth] ||
            metrics.value[zd::ChartMetrics::kWidth] == m.getChartWidth(),
        "metrics read twice differ");
  return 0;
}
