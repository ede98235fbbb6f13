// Text: laying out and drawing short labels with cold and warm glyph caches,
// one long wrapped block, and labels drawn from several threads at once (how
// far text scales under the one text lock). Fonts: the test fonts, through
// the font search path and their fontconfig file when the build has one.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/resources.h"
#include "draw/draw_area.h"
#include "draw/ttf_text.h"

namespace {

constexpr int32_t kLabels = 10000;

void useTestFonts() {
  static const bool done = [] {
    setenv("FONTCONFIG_FILE", ZUDORI_BENCH_FONTCONFIG, 0);
    zd::setFontSearchPath(ZUDORI_BENCH_FONTS);
    return true;
  }();
  (void)done;
}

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

// Layout alone (no drawing), warm: the cost of the interpreter and the
// line layout per label.
void BM_LabelLayoutOnly(benchmark::State& state) {
  useTestFonts();
  zd::DrawArea* area = zd::createDrawArea();
  area->setSize(100, 100, 0xFFFFFF);
  int32_t i = 0;
  for (auto _ : state) {
    zd::TTFText* text = area->text3(label(i++).c_str(), "arial.ttf", 9);
    benchmark::DoNotOptimize(text->getWidth());
    area->close(text);
  }
  area->release();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LabelLayoutOnly);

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
