// ExactSteps: a value that moves by a fixed step, added one step at a time
// in floating point, and when those additions are all exact. The line walk
// uses it to find where a run of one minor coordinate ends without walking
// it: when the start, the step and every value on the way are whole
// multiples of one power of two and fit 53 bits of it, the value after j
// steps is start + j step to the last bit, just as the additions give it.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace zd {

// err moved by the step t >= 0 up (sign +1) or down (-1), n steps at most.
// When err and t are whole multiples of one power of two G and neither err,
// the value after n steps nor n t exceeds 2^53 G, every addition on the way
// is exact: after(j) is then the value the additions give after j steps.
class ExactSteps {
 public:
  ExactSteps(double err, double t, int64_t n, double sign) : err_(err), t_(t), sign_(sign) {
    const double g = std::min(lowestBit(err), lowestBit(t));
    if (g == 0) return;  // a subnormal or non-finite value: walk it
    if (g > 1e300) {      // both 0
      ok_ = true;
      return;
    }
    // The values are linear in j, so the largest lies at an end (the start
    // is exact; the margins cover the rounding of the bound at the other).
    const double limit = g * 9007199254740992.0;  // 2^53 G
    const double span = static_cast<double>(n) * t;
    const double end = std::fabs(err + sign * span);
    ok_ = std::fabs(err) <= limit && span + span * 0x1p-50 <= limit &&
          end + (end + span) * 0x1p-50 <= limit;
  }
  [[nodiscard]] bool ok() const { return ok_; }
  // The value after j <= n steps, exactly.
  [[nodiscard]] double after(int64_t j) const {
    return err_ + sign_ * (static_cast<double>(j) * t_);
  }

 private:
  // The place value of the lowest set bit of v: +infinity for 0, 0 for
  // subnormal and non-finite values.
  static double lowestBit(double v) {
    if (v == 0) return std::numeric_limits<double>::infinity();
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    const auto e = static_cast<int32_t>((bits >> 52) & 0x7FFu);
    if (e == 0 || e == 0x7FF) return 0;
    const uint64_t significand = (bits & 0xFFFFFFFFFFFFFull) | (uint64_t{1} << 52);
    const int32_t place = e - 52 + std::countr_zero(significand);  // biased exponent
    if (place < 1) return 0;
    return std::bit_cast<double>(static_cast<uint64_t>(place) << 52);
  }
  double err_, t_, sign_;
  bool ok_ = false;
};

}  // namespace zd
