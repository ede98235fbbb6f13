// Number and date formatting and label templates: 100,000 values formatted
// by a number pattern, a date pattern and a template with a formatted field,
// and a chart model written as JSON.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "chart/field_template.h"
#include "chart/json_writer.h"
#include "chart/value_formatter.h"
#include "core/chart_time.h"

namespace {

constexpr int32_t kValues = 100000;

double valueAt(int32_t i) { return (i * 7919 % 2000003) * 1.37 - 1e6; }

void BM_FormatNumberPattern(benchmark::State& state) {
  zd::ValueFormatter formatter;
  for (auto _ : state) {
    for (int32_t i = 0; i < kValues; ++i) benchmark::DoNotOptimize(formatter.format("2,.", valueAt(i)));
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_FormatNumberPattern)->Unit(benchmark::kMillisecond);

void BM_FormatDatePattern(benchmark::State& state) {
  zd::ValueFormatter formatter;
  const double start = zd::chartTime(2020, 1, 1, 0, 0, 0);
  for (auto _ : state) {
    for (int32_t i = 0; i < kValues; ++i) {
      benchmark::DoNotOptimize(formatter.format("mmm dd, yyyy hh:nn", start + i * 3671.0));
    }
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_FormatDatePattern)->Unit(benchmark::kMillisecond);

// As a chart formats a value by template: every "value" field is formatted
// by its own pattern, the rest stays.
void BM_FormatTemplate(benchmark::State& state) {
  zd::ValueFormatter formatter;
  zd::FieldTemplate templ("", zd::FieldTemplate::kAmpersandFields);
  for (auto _ : state) {
    for (int32_t i = 0; i < kValues; ++i) {
      templ.reset("Sales: {value|2,.} USD ({={value}/1000|1}k)", zd::FieldTemplate::kAmpersandFields);
      while (const char* name = templ.nextField()) {
        if (std::strcmp(name, "value") == 0) {
          (void)templ.replaceField(formatter.format(templ.fieldBuffer(), valueAt(i)));
        }
      }
      benchmark::DoNotOptimize(templ.expandComputedFields(&formatter));
    }
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_FormatTemplate)->Unit(benchmark::kMillisecond);

void BM_JsonModel(benchmark::State& state) {
  double values[1000];
  for (int32_t i = 0; i < 1000; ++i) values[i] = valueAt(i);
  for (auto _ : state) {
    zd::JsonWriter writer;
    writer.beginObject();
    writer.addStringMember("title", "Revenue <by quarter>");
    for (int32_t layer = 0; layer < 10; ++layer) {
      writer.addKey("layer");
      writer.beginObject();
      writer.addIntMember("index", layer);
      writer.addDoubleArrayMember("data", 1000, values);
      writer.endObject();
    }
    writer.endObject();
    benchmark::DoNotOptimize(writer.finish());
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_JsonModel)->Unit(benchmark::kMillisecond);

}  // namespace
