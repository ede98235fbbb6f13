// Embedded PDF fonts, timed in process:
// - a chart written as PDF with its fonts embedded (the font cache warm)
//   against the same chart in the standard fonts;
// - subsets of 10, 1,000 and all glyphs of DejaVu Sans (the font program
//   and the ToUnicode map), which should grow with the glyphs kept and the
//   font's size, not with 65,536 ids;
// - the largest installed font loaded cold (read and parsed) against taken
//   from the warm cache;
// - documents with text in one warm font written on 1 and 8 threads.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_fonts.h"
#include "core/stream.h"
#include "draw/draw_area.h"
#include "draw/draw_area_impl.h"
#include "text/font_face.h"
#include "vector/pdf_device.h"
#include "vector/pdf_embedded_font.h"
#include "vector/pdf_font_cache.h"
#include "vector/truetype_subset.h"
#include "zudori/zudori.h"
#include "record_glyphs.h"

namespace {

using zd::bench::useTestFonts;

constexpr int kNone = static_cast<int>(0xFF000000u);

std::string dejaVuPath() { return std::string(ZUDORI_BENCH_FONTS) + "/DejaVuSans.ttf"; }

void BM_ChartPdf(benchmark::State& state) {
  useTestFonts();
  const bool embedded = state.range(0) != 0;
  zd::pdf::setPdfFontEmbedding(embedded);
  std::vector<double> y(200);
  for (size_t i = 0; i < y.size(); ++i) y[i] = 50 + 30 * std::sin(static_cast<double>(i) / 9);
  int length = 0;
  for (auto _ : state) {
    CXYChart* xy = CXYChart_create(640, 420, 0xFFFFFF, kNone, 0);
    CBaseChart* chart = XYChart2BaseChart(xy);
    CBaseChart_addTitle(chart, "Monthly revenue and units, 2026", "", 14, 0x000000, kNone, kNone);
    CXYChart_setPlotArea(xy, 70, 50, 540, 320, 0xFFFFFF, -1, 0x000000, 0xDDDDDD, 0xDDDDDD);
    CAxis_setTitle(CXYChart_xAxis(xy), "Month", "", 10, 0x000000);
    CAxis_setTitle(CXYChart_yAxis(xy), "Revenue (kEUR)", "", 10, 0x000000);
    CXYChart_addLineLayer(xy, y.data(), static_cast<int>(y.size()), 0x1F5FBF, "revenue", 0);
    const char* pdf = nullptr;
    if (!CBaseChart_makeChart2(chart, 7, &pdf, &length)) state.SkipWithError("no PDF");
    benchmark::DoNotOptimize(pdf);
    CBaseChart_destroy(chart);
  }
  zd::pdf::setPdfFontEmbedding(true);
  state.counters["bytes"] = length;
}
BENCHMARK(BM_ChartPdf)->ArgName("embedded")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

zd::pdf::PDFFontFile* dejaVu() {
  static zd::pdf::PDFFontFile* file = zd::pdf::acquirePdfFontFile(dejaVuPath(), 0);
  return file;
}

void BM_DejaVuSubset(benchmark::State& state) {
  zd::pdf::PDFFontFile* file = dejaVu();
  if (!file) {
    state.SkipWithError("no DejaVu Sans");
    return;
  }
  // The first n glyph ids the character map reaches, in code order.
  zd::pdf::UsedGlyphs used;
  int32_t n = 0;
  for (uint32_t c = 0x20; c < 0x10000 && n < state.range(0); ++c) {
    const int32_t g = zd::pdf::lookupGlyph(*file, c);
    if (g > 0 && used.code(g) < 0) {
      used.mark(g, c);
      ++n;
    }
  }
  if (state.range(0) > 60000)
    for (int32_t g = 1; g < file->locaEntries - 1; ++g)
      if (used.code(g) < 0) used.mark(g, 0x41);
  // The program and the text map are built afresh each time (a document
  // would take a program made for the same glyphs from the file's list).
  size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<uint8_t> program = zd::pdf::buildTrueTypeSubset(*file, used);
    const std::string map = zd::pdf::toUnicodeMap(used);
    bytes = program.size();
    benchmark::DoNotOptimize(map.data());
  }
  state.counters["glyphs"] = static_cast<double>(used.ids().size());
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_DejaVuSubset)->ArgName("glyphs")->Arg(10)->Arg(1000)->Arg(65536)->Unit(benchmark::kMillisecond);

std::string largestFont() {
  std::string best;
  std::uintmax_t size = 0;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator("/usr/share/fonts", error);
       it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (error) break;
    const std::string ext = it->path().extension().string();
    if (!it->is_regular_file() || (ext != ".ttf" && ext != ".otf")) continue;
    if (it->file_size() > size) {
      size = it->file_size();
      best = it->path().string();
    }
  }
  return best;
}

void BM_LoadLargestFont(benchmark::State& state) {
  static const std::string path = largestFont();
  const bool warm = state.range(0) != 0;
  if (warm) zd::pdf::releasePdfFontFile(zd::pdf::acquirePdfFontFile(path, 0));
  for (auto _ : state) {
    zd::pdf::PDFFontFile* f = warm ? zd::pdf::acquirePdfFontFile(path, 0)
                                   : zd::pdf::loadPdfFontFile(path.c_str(), 0);
    if (!f) {
      state.SkipWithError("the largest font does not load");
      break;
    }
    if (warm)
      zd::pdf::releasePdfFontFile(f);
    else
      delete f;
  }
  state.SetLabel(std::filesystem::path(path).filename().string());
}
BENCHMARK(BM_LoadLargestFont)->ArgName("warm")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A face of DejaVu Sans for the device, which reads only its file and size.
class BenchFace final : public zd::FontFace {
 public:
  zd::FontFace* createScaledFace(double) override { return nullptr; }
  zd::FontGlyph* renderGlyph(int32_t, int32_t) override { return nullptr; }
  zd::FontGlyph* fallbackGlyph(int32_t, int32_t) override { return nullptr; }
  void addRef() override {}
  void release() override {}
  bool isItalic() override { return false; }
  bool isBold() override { return false; }
  bool isSyntheticItalic() override { return false; }
  bool isSyntheticBold() override { return false; }
  int32_t getPixelSize() override { return 12; }
  const char* getFamilyName() override { return "DejaVu Sans"; }
  const char* getPostScriptName() override { return nullptr; }
  const char* getFileName() override { return path_.c_str(); }
  int32_t getFaceIndex() override { return 0; }

 private:
  std::string path_ = dejaVuPath();
};

// One line of glyphs 7 pixels apart.
class BenchLine final : public zd::bench::RecordGlyphs {
 public:
  BenchLine(zd::FontFace* face, const std::u32string& text) {
    glyphs_ = std::make_unique<zd::FontGlyph[]>(text.size());
    records.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
      glyphs_[i].face = face;
      glyphs_[i].advance = 7;
      records[i].character = text[i];
      records[i].face = face;
      records[i].glyph = &glyphs_[i];
      records[i].x = 7.0 * static_cast<double>(i);
    }
  }

 private:
  std::unique_ptr<zd::FontGlyph[]> glyphs_;
};

void BM_WarmFontDocuments(benchmark::State& state) {
  BenchFace face;
  BenchLine line(&face, U"Revenue by quarter: 1,234.5 kEUR \u00E9\u00E8 \u03A9 (2026)");
  if (state.thread_index() == 0) zd::pdf::releasePdfFontFile(zd::pdf::acquirePdfFontFile(dejaVuPath(), 0));
  for (auto _ : state) {
    zd::DrawArea* area = zd::createDrawArea();
    area->setSize(600, 400, static_cast<int32_t>(0xFF000000u));
    auto* device = new zd::pdf::DrawPDFImpl(static_cast<zd::DrawAreaImpl*>(area)->getMetaDraw(), nullptr);
    device->setSize(600, 400, 0xFF000000u);
    for (int row = 0; row < 20; ++row)
      device->text(&line, 0, line.getGlyphCount(), 10, 20 + 16 * row, 0x000000);
    qor::ostrstream out;
    if (!device->writePdfDocument(out, 0, nullptr)) state.SkipWithError("no PDF");
    benchmark::DoNotOptimize(out.bytes().len);
    device->destroy();
    area->release();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WarmFontDocuments)->Threads(1)->Threads(8)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
