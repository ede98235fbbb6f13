// Text: laying out and drawing short labels with cold and warm glyph caches,
// one long wrapped block, and labels drawn from several threads at once (how
// far text scales under the one text lock). Fonts: the test fonts, through
// the font search path and their fontconfig file when the build has one.
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_fonts.h"
#include "chart_png.h"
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

// Texts of many distinct characters: each glyph is made once, so what counts
// is the cost of a glyph seen for the first time, fallback lookups included,
// and, for huge sizes, the bitmaps. Every iteration takes a size no earlier
// one used (tenths of a point apart, the unit the fallback faces are kept
// in), so its glyphs are new; per-glyph cost is 1 / items per second. Peak
// RSS is the process's, so run one case per process to read it per case.
namespace {

// The characters of the face that a second face lacks (or all of the first
// when no second is given), in code point order, at most `count`.
std::wstring coveredCharacters(const char* file, const char* lacking, size_t count) {
  std::wstring out;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return out;
  const std::string dir = ZUDORI_BENCH_FONTS;
  FT_Face face = nullptr;
  FT_Face other = nullptr;
  if (FT_New_Face(library, (dir + "/" + file).c_str(), 0, &face) == 0) {
    if (lacking) (void)FT_New_Face(library, (dir + "/" + lacking).c_str(), 0, &other);
    FT_UInt index = 0;
    for (FT_ULong c = FT_Get_First_Char(face, &index); index != 0 && out.size() < count;
         c = FT_Get_Next_Char(face, c, &index)) {
      // Markup and the advance mark stay out, and so do controls and blanks.
      if (c <= 0x20 || c == '<' || c == '*' || c == 0xFFFF || (c >= 0x7F && c <= 0xA0)) continue;
      if (other && FT_Get_Char_Index(other, c) != 0) continue;
      out += static_cast<wchar_t>(c);
    }
  }
  if (other) FT_Done_Face(other);
  if (face) FT_Done_Face(face);
  FT_Done_FreeType(library);
  return out;
}

// Lays the text out (measuring it) once per iteration, each at a new size.
void layOutDistinct(benchmark::State& state, const std::wstring& text, const char* font) {
  useTestFonts();
  zd::DrawArea* area = zd::createDrawArea();
  static int32_t round = 0;
  for (auto _ : state) {
    zd::TTFText* laidOut = area->text3w(text.c_str(), font, 6 + 0.1 * (round++ % 4000));
    benchmark::DoNotOptimize(laidOut->getWidth());
    area->close(laidOut);
  }
  area->release();
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  state.counters["peak_rss_MB"] = zd::bench::peakRssMegabytes();
}

// 4,000 CJK ideographs, which no test font has: every one is a fallback miss.
void BM_DistinctMissingNoFallback(benchmark::State& state) {
  std::wstring text;
  for (wchar_t c = 0x4E00; c < 0x4E00 + 4000; ++c) text += c;
  layOutDistinct(state, text, "arial.ttf");
}
BENCHMARK(BM_DistinctMissingNoFallback)->Unit(benchmark::kMillisecond)->Iterations(3);

// Characters Liberation Sans lacks and DejaVu Sans has: each is found by
// the fallback.
void BM_DistinctMissingWithFallback(benchmark::State& state) {
  static const std::wstring text =
      coveredCharacters("DejaVuSans.ttf", "LiberationSans-Regular.ttf", 4000);
  layOutDistinct(state, text, "arial.ttf");
}
BENCHMARK(BM_DistinctMissingWithFallback)->Unit(benchmark::kMillisecond)->Iterations(3);

// 4,000 characters the font has.
void BM_DistinctPresent(benchmark::State& state) {
  static const std::wstring text = coveredCharacters("DejaVuSans.ttf", nullptr, 4000);
  layOutDistinct(state, text, "DejaVuSans.ttf");
}
BENCHMARK(BM_DistinctPresent)->Unit(benchmark::kMillisecond)->Iterations(3);

// 70,000 distinct code points (most of them in no font), twice over.
void BM_Distinct70000Twice(benchmark::State& state) {
  std::wstring once;
  for (uint32_t c = 0x21; once.size() < 70000; ++c) {
    if (c == '<' || c == '*' || (c >= 0x7F && c <= 0xA0) || (c >= 0xD800 && c <= 0xDFFF) ||
        c == 0xFFFF)
      continue;
    once += static_cast<wchar_t>(c);
  }
  layOutDistinct(state, once + once, "arial.ttf");
}
BENCHMARK(BM_Distinct70000Twice)->Unit(benchmark::kMillisecond)->Iterations(1);

// A 2,000-point title of 200 distinct characters drawn on a 600 x 400
// surface and written as PNG: nearly all of it lies outside the surface.
void BM_HugeTitle(benchmark::State& state) {
  useTestFonts();
  static const std::wstring title = coveredCharacters("LiberationSans-Regular.ttf", nullptr, 200);
  static int32_t round = 0;
  for (auto _ : state) {
    zd::DrawArea* area = zd::createDrawArea();
    area->setSize(600, 400, 0xFFFFFF);
    area->textw(title.c_str(), "arial.ttf", 2000 + 0.1 * round++, -50, -100, 0x000000);
    benchmark::DoNotOptimize(area->outPNG3());
    area->release();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(title.size()));
  state.counters["peak_rss_MB"] = zd::bench::peakRssMegabytes();
}
BENCHMARK(BM_HugeTitle)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
