// Costs of the core helpers every output goes through: the in-memory stream,
// one-shot compression, base64, the calendar and the serial counter.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/base64.h"
#include "core/calendar.h"
#include "core/compress.h"
#include "core/serial.h"
#include "core/stream.h"

namespace {

// The seed is fixed, so the compression and base64 benchmarks get the same input at every run and
// their timings stay comparable.
std::vector<unsigned char> sampleBytes(size_t n) {
  std::vector<unsigned char> bytes(n);
  uint32_t x = 12345;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    // Takes bits 16 to 19 of the state, since the lowest bits of such a generator repeat after a
    // few steps. Sixteen equally likely letters carry 4 bits each, so entropy coding can at best
    // roughly halve the data.
    bytes[i] = static_cast<unsigned char>((x >> 16) % 16 + 'a');  // compressible, not trivial
  }
  return bytes;
}

void BM_StreamPut(benchmark::State& state) {
  const int64_t n = state.range(0);
  for (auto _ : state) {
    // A new stream per iteration, so the cost of filling it from empty is timed too.
    qor::ostrstream out;
    for (int64_t i = 0; i < n; ++i) out.put(static_cast<int>(i));
    benchmark::DoNotOptimize(out.start());
  }
  state.SetBytesProcessed(state.iterations() * n);
}
BENCHMARK(BM_StreamPut)->Arg(1 << 20);

void BM_StreamWriteShortTexts(benchmark::State& state) {
  const int64_t n = state.range(0);
  for (auto _ : state) {
    qor::ostrstream out;
    for (int64_t i = 0; i < n; ++i) out.puts("<area shape=\"rect\" ");
    benchmark::DoNotOptimize(out.start());
  }
  // 19 is the length of the text written above; change both together or the byte rate is wrong.
  state.SetBytesProcessed(state.iterations() * n * 19);
}
BENCHMARK(BM_StreamWriteShortTexts)->Arg(100000);

void BM_GzipCompress(benchmark::State& state) {
  const auto input = sampleBytes(static_cast<size_t>(state.range(0)));
  const int32_t n = static_cast<int32_t>(input.size());
  // Sized for the worst case and allocated before the loop, so only compression is timed.
  std::vector<unsigned char> output(static_cast<size_t>(zd::gzipBound(n)));
  for (auto _ : state) {
    int32_t len = zd::gzipCompress(output.data(), static_cast<int32_t>(output.size()), input.data(), n, 6);
    benchmark::DoNotOptimize(len);
  }
  state.SetBytesProcessed(state.iterations() * n);
}
BENCHMARK(BM_GzipCompress)->Arg(1 << 20);

void BM_Base64Encode(benchmark::State& state) {
  const auto input = sampleBytes(static_cast<size_t>(state.range(0)));
  const int32_t n = static_cast<int32_t>(input.size());
  std::vector<char> output(static_cast<size_t>(zd::base64EncodedLength(n)));
  for (auto _ : state) benchmark::DoNotOptimize(zd::base64Encode(output.data(), input.data(), n));
  state.SetBytesProcessed(state.iterations() * n);
}
BENCHMARK(BM_Base64Encode)->Arg(1 << 20);

void BM_CalendarRoundTrip(benchmark::State& state) {
  int64_t t = 63113904000;
  for (auto _ : state) {
    zd::CalendarTime c;
    zd::secondsToCalendar(c, t);
    // One day less a second: from 730485 * 86400, the first step lands on 23:59:59 of the same
    // day, the next on 23:59:58 a day later. Feeding t back makes each round depend on the last.
    t = zd::calendarToSeconds(c) + 86399;
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(BM_CalendarRoundTrip);

void BM_NextSerialId(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(zd::nextSerialId());
}
// Four threads draw from the same counter at once, which shows the cost of contention against the
// single-threaded run.
BENCHMARK(BM_NextSerialId)->Threads(1)->Threads(4);

}  // namespace
