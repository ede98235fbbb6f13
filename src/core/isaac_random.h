// IsaacRandom: the library's one pseudo-random generator, a small ISAAC with
// a 16-word state seeded from 32 bits. Everything random in the library draws
// from an instance of it that its object owns, so that the same seed and the
// same calls repeat the same numbers, and the C library's rand state is left
// to the caller.
#pragma once

#include <cstdint>

namespace zd {

class IsaacRandom {
 public:
  explicit IsaacRandom(uint32_t seed) { seed32(seed); }

  // The next 32-bit draw: results are used from word 15 down to word 0, with
  // a refill of all 16 once they are spent.
  uint32_t next() {
    if (count_ == 0) {
      refill();
      count_ = 16;
    }
    return result_[--count_];
  }
  // u / 4294967295 scaled into [lo, hi]: a draw of 0 gives lo exactly and
  // one of 4294967295 gives hi.
  double uniform(double lo, double hi) { return next() / 4294967295.0 * (hi - lo) + lo; }

 private:
  void seed32(uint32_t seed);
  void refill();

  uint32_t count_ = 0;
  uint32_t result_[16];
  uint32_t memory_[16];
  uint32_t a_ = 0;
  uint32_t b_ = 0;
  uint32_t c_ = 0;
};

// One step of a bounded random walk from value by a uniform step between
// stepLo and stepHi: the first of ten tries that lands in [lower, upper], or
// the tenth clamped into it.
double boundedRandomStep(IsaacRandom& random, double value, double stepLo, double stepHi,
                         double lower, double upper);

}  // namespace zd
