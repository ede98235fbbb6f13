// IsaacRandom: seeding and refilling.
#include "core/isaac_random.h"

#include <initializer_list>

namespace zd {

namespace {

// Each step changes one word using only other words, so the mixing is reversible and two different
// inputs never end up the same.
void mix(uint32_t (&w)[8]) {
  uint32_t& a = w[0];
  uint32_t& b = w[1];
  uint32_t& c = w[2];
  uint32_t& d = w[3];
  uint32_t& e = w[4];
  uint32_t& f = w[5];
  uint32_t& g = w[6];
  uint32_t& h = w[7];
  a ^= b << 11; d += a; b += c;
  b ^= c >> 2;  e += b; c += d;
  c ^= d << 8;  f += c; d += e;
  d ^= e >> 16; g += d; e += f;
  e ^= f << 10; h += e; f += g;
  f ^= g >> 4;  a += f; g += h;
  g ^= h << 8;  b += g; h += a;
  h ^= a >> 9;  c += h; a += b;
}

}  // namespace

void IsaacRandom::seed32(uint32_t seed) {
  for (uint32_t& r : result_) r = seed;
  a_ = b_ = c_ = 0;
  uint32_t w[8];
  for (uint32_t& v : w) v = 0x9E3779B9u;
  for (int k = 0; k < 4; ++k) mix(w);
  // The first pass fills memory_ from the seed words and must come first, as memory_ holds nothing
  // before it. The second feeds memory_ back in, so that its last eight words also affect its
  // first eight.
  for (const uint32_t* from : {result_, memory_}) {
    for (int i = 0; i < 16; i += 8) {
      for (int k = 0; k < 8; ++k) w[k] += from[i + k];
      mix(w);
      for (int k = 0; k < 8; ++k) memory_[i + k] = w[k];
    }
  }
  refill();
  count_ = 16;
}

void IsaacRandom::refill() {
  c_ += 1;
  b_ += c_;
  for (int i = 0; i < 16; ++i) {
    const uint32_t x = memory_[i];
    switch (i & 3) {
      case 0: a_ ^= a_ << 13; break;
      case 1: a_ ^= a_ >> 6; break;
      case 2: a_ ^= a_ << 2; break;
      default: a_ ^= a_ >> 16; break;
    }
    a_ += memory_[(i + 8) & 15];
    const uint32_t y = memory_[(x >> 2) & 15] + a_ + b_;
    memory_[i] = y;
    // Must follow the store above: the index taken from y can be i itself, and then the new word
    // is read.
    b_ = memory_[(y >> 6) & 15] + x;
    result_[i] = b_;
  }
}

double boundedRandomStep(IsaacRandom& random, double value, double stepLo, double stepHi,
                         double lower, double upper) {
  double v = value;
  for (int attempt = 0; attempt < 10; ++attempt) {
    v = (random.next() / 4294967295.0 * (stepHi - stepLo) + value) + stepLo;
    if (v >= lower && v <= upper) return v;
  }
  // Ten misses end here: from 95 with steps of 10 to 20 and an upper bound of 100, the result is
  // 100.
  if (v < lower) return lower;
  return v < upper ? v : upper;
}

}  // namespace zd
