// Text: laying out and drawing short labels with cold and warm glyph caches,
// one long wrapped block, and labels drawn from several threads at once (how
// far text scales under the one text lock). Fonts: the test fonts, through
// the font search path and their fontconfig file when the build has one.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_fonts.h"
#include "draw/draw_area.h"
#include "draw/ttf_text.h"

namespace {

using zd::bench::useTestFonts;

constexpr int32_t kLabels = 10000;

// Label i: a short axis-like text, so that most glyphs repeat.
std::string label(int32_t i) {
  char text[32];
  std::snprintf(text, sizeof text, "Q%d %d.%02d", i % 4 + 1, 2000 + i % 30, i % 100);
  return text;
}

// Lays out, records and rasterises kLabels labels at one font size.
void drawLabels(double size) {
  zd::DrawArea* area = zd::createDrawArea();
  area->setSize(1000, 1000, 0xFFFFFF);
  for (int32_t i = 0; i < kLabels; ++i) {
    area->text(label(i).c_str(), "arial.ttf", size, (i * 37) % 940, (i * 53) % 980, 0x000000);
  }
  benchmark::DoNotOptimize(area->outBMP3());
  area->release();
}

// Every iteration asks for a size no earlier iteration used (sizes are kept
// in twentieths of a point), so every glyph is rendered anew; the font file
// itself stays open.
void BM_LabelsColdGlyphs(benchmark::State& state) {
  useTestFonts();
  static int32_t round = 0;
  for (auto _ : state) {
    drawLabels(9 + 0.05 * (round++ % 2000));
  }
  state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_LabelsColdGlyphs)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LabelsWarmGlyphs(benchmark::State& state) {
  useTestFonts();
  drawLabels(9);
  for (auto _ : state) drawLabels(9);
  state.SetItemsProcessed(state.iterations() * kLabels);
}
BENCHMARK(BM_LabelsWarmGlyphs)->Unit(benchmark::kMillisecond);

// One label laid out (no drawing) at a size no earlier label used, so that
// each of its glyphs is rendered anew, against the same labels once their
// glyphs are cached. Both runs take the sizes 60 to 110 points, a twentieth
// of a point apart (the unit the faces are kept in); the warm run renders
// them before it is timed.
constexpr int32_t kLayoutSizes = 1000;

void layOutOne(zd::DrawArea* area, double size) {
  zd::TTFText* text = area->text3("Q3 2017.45", "arial.ttf", size);
  benchmark::DoNotOptimize(text->getWidth());
  area->close(text);
}

void BM_LabelLayoutColdGlyphs(benchmark::State& state) {
  useTestFonts();
  zd::DrawArea* area = zd::createDrawArea();
  // Each iteration one size never asked for before.
  static int32_t next = 0;
  for (auto _ : state) layOutOne(area, 60 + 0.05 * next++);
  area->release();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LabelLayoutColdGlyphs)->Iterations(kLayoutSizes);

void BM_LabelLayoutWarmGlyphs(benchmark::State& state) {
  useTestFonts();
  zd::DrawArea* area = zd::createDrawArea();
  for (int32_t i = 0; i < kLayoutSizes; ++i) layOutOne(area, 60 + 0.05 * i);
  int32_t i = 0;
  for (auto _ : state) layOutOne(area, 60 + 0.05 * (i++ % kLayoutSizes));
  area->release();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LabelLayoutWarmGlyphs);

void BM_WrappedBlock2000(benchmark::State& state) {
  useTestFonts();
  std::string text;
  const char* words[] = {"chart ", "axis ", "label ", "<*color=CC0000*>red<*/font*> ",
                         "value ", "series ", "legend "};
  for (int32_t i = 0; text.size() < 2000; ++i) text += words[i % 7];
  zd::DrawArea* area = zd::createDrawArea();
  area->setSize(420, 800, 0xFFFFFF);
  for (auto _ : state) {
    zd::TTFText* block =
        area->createText(text.c_str(), "arial.ttf", 0, 10, 10, 0, false, 400, 0x7FFFFFFF, 0);
    block->draw(10, 10, 0x000000, 7);
    area->close(block);
  }
  benchmark::DoNotOptimize(area->outBMP3());
  area->release();
}
BENCHMARK(BM_WrappedBlock2000)->Unit(benchmark::kMillisecond);

// Each thread lays out and records labels on a surface of its own; the
// glyph caches are warm, so the lock is held only for layout.
void BM_LabelsThreads(benchmark::State& state) {
  useTestFonts();
  zd::DrawArea* area = zd::createDrawArea();
  area->setSize(400, 400, 0xFFFFFF);
  int32_t i = 0;
  for (auto _ : state) {
    area->text(label(i).c_str(), "arial.ttf", 9, (i * 37) % 340, (i * 53) % 380, 0x000000);
    ++i;
  }
  area->release();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LabelsThreads)->Threads(1)->Threads(2)->Threads(4)->Threads(8)->UseRealTime();

}  // namespace
