// Costs of the raster canvas's hot paths on a chart-sized canvas: a long
// anti-aliased polyline (a line chart of 100,000 points), many small
// filled anti-aliased polygons (bars, areas, symbols) and the glyphs of
// many short data labels.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench_fonts.h"
#include "bench_shapes.h"
#include "core/counted_mutex.h"
#include "raster/draw_bmp_impl.h"
#include "text/font_driver.h"
#include "text/font_face.h"
#include "record_glyphs.h"

namespace {

using zd::bench::PolygonSet;
using zd::bench::polygons;
using zd::bench::seriesPoints;

void BM_Polyline100k(benchmark::State& state) {
  const int n = 100000;
  const auto lineWidth = static_cast<int32_t>(state.range(0));
  zd::DrawBMPImpl canvas(nullptr, nullptr);
  canvas.setSize(800, 600, 0x00FFFFFFu);
  const std::vector<double> xy = seriesPoints(n, 800, 600);
  for (auto _ : state) {
    canvas.beginPolyline();
    for (int i = 1; i < n; ++i) {
      const size_t a = static_cast<size_t>(2 * (i - 1));
      canvas.polylineSegment(0x00204080u, lineWidth, xy[a], xy[a + 1], xy[a + 2], xy[a + 3]);
    }
    benchmark::DoNotOptimize(canvas.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * (n - 1));
}
BENCHMARK(BM_Polyline100k)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

// The plot of a dense line chart drawn point for point: 1,000,000 points of
// a noisy sine across 690 pixels, a solid band about 100 pixels tall.
void BM_DenseBand1M(benchmark::State& state) {
  const int n = 1000000;
  zd::DrawBMPImpl canvas(nullptr, nullptr);
  canvas.setSize(800, 600, 0x00FFFFFFu);
  std::vector<double> xy;
  xy.reserve(static_cast<size_t>(2 * n));
  uint32_t seed = 12345u;
  for (int i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const double x = 100.0 * i / (n - 1);
    const double y = 30 * std::sin(6.283185307179586 * x / 25) + 20 * (seed / 4294967296.0 - 0.5);
    xy.push_back(80 + 6.9 * x);
    xy.push_back(295 - 4.9 * y);
  }
  for (auto _ : state) {
    canvas.setSize(800, 600, 0x00FFFFFFu);
    canvas.beginPolyline();
    for (int i = 1; i < n; ++i) {
      const size_t a = static_cast<size_t>(2 * (i - 1));
      canvas.polylineSegment(0x001F5FBFu, 1, xy[a], xy[a + 1], xy[a + 2], xy[a + 3]);
    }
    benchmark::DoNotOptimize(canvas.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * (n - 1));
}
BENCHMARK(BM_DenseBand1M)->Unit(benchmark::kMillisecond);

void BM_Polygons10k(benchmark::State& state) {
  const bool outlined = state.range(0) != 0;
  const PolygonSet set = polygons(10000);
  zd::DrawBMPImpl canvas(nullptr, nullptr);
  canvas.setSize(800, 600, 0x00FFFFFFu);
  for (auto _ : state) {
    for (size_t p = 0; p < set.xs.size(); ++p) {
      const auto n = static_cast<int32_t>(set.xs[p].size());
      canvas.polygon(zd::DoubleArray(n, set.xs[p].data()), zd::DoubleArray(n, set.ys[p].data()),
                     outlined ? 0x00000000u : 0xFF000000u, set.colors[p]);
    }
    benchmark::DoNotOptimize(canvas.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(set.xs.size()));
}
BENCHMARK(BM_Polygons10k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The glyphs of one label, placed along the pen; the records hold one
// reference to each glyph, given back under the text lock.
class LabelGlyphs final : public zd::bench::RecordGlyphs {
 public:
  ~LabelGlyphs() override {
    zd::CountedLock lock(zd::textMutex);
    for (zd::GlyphRecord& r : records) {
      if (r.glyph != nullptr) r.glyph->release();
    }
  }
  std::vector<double> pens;  // each record's pen position from the label's start
};

// 1,000 labels like "35.970459" in an 8-point face with the glyphs of the
// anti-alias code (1 grey, 5 subpixel colour).
std::vector<std::unique_ptr<LabelGlyphs>> labelGlyphs(int32_t textAACode) {
  zd::bench::useTestFonts();
  zd::CountedLock lock(zd::textMutex);
  zd::FontFace* face = zd::fontDriver()->getFont("LiberationSans-Regular.ttf", 0, 8, 8);
  std::vector<std::unique_ptr<LabelGlyphs>> labels;
  uint32_t seed = 3u;
  for (int i = 0; i < 1000; ++i) {
    seed = seed * 1103515245u + 12345u;
    char text[32];
    const double value = 10 + 80 * static_cast<double>((seed >> 8) & 0xFFFF) / 65536.0;
    std::snprintf(text, sizeof text, "%.6f", value);
    auto label = std::make_unique<LabelGlyphs>();
    double pen = 0;
    for (const char* c = text; *c != 0; ++c) {
      zd::GlyphRecord r;
      r.glyph = face->renderGlyph(*c, textAACode);
      label->pens.push_back(pen);
      if (r.glyph != nullptr) pen += r.glyph->advance;
      label->records.push_back(r);
    }
    labels.push_back(std::move(label));
  }
  face->release();
  return labels;
}

// 100,000 labels of about 9 glyphs on a white 800 x 600 canvas, at
// positions of every third of a pixel: BM_GlyphLabels100k/A/C, glyphs of
// anti-alias code A, labels in black (C = 1) or in turn in C colours.
void BM_GlyphLabels100k(benchmark::State& state) {
  const auto labels = labelGlyphs(static_cast<int32_t>(state.range(0)));
  zd::DrawBMPImpl canvas(nullptr, nullptr);
  canvas.setAntiAlias(true, 5);
  const int n = 100000;
  const uint32_t colours[] = {0x000000u, 0xC03020u, 0x2060A0u, 0x208040u, 0x806020u};
  const auto palette = static_cast<int>(state.range(1));
  for (auto _ : state) {
    canvas.setSize(800, 600, 0x00FFFFFFu);
    uint32_t seed = 7u;
    for (int i = 0; i < n; ++i) {
      seed = seed * 1664525u + 1013904223u;
      const auto x = static_cast<int32_t>((seed >> 8) % 740);
      const auto y = static_cast<int32_t>((seed >> 20) % 580);
      LabelGlyphs& label = *labels[static_cast<size_t>(i) % labels.size()];
      for (size_t g = 0; g < label.records.size(); ++g) {
        label.records[g].x = label.pens[g] + (i % 3) / 3.0;
      }
      const uint32_t colour = colours[static_cast<size_t>(i % palette)];
      canvas.text(&label, 0, label.getGlyphCount(), x, y, colour);
    }
    benchmark::DoNotOptimize(canvas.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_GlyphLabels100k)
    ->Args({1, 1})
    ->Args({5, 1})
    ->Args({5, 5})
    ->Unit(benchmark::kMillisecond);

}  // namespace
