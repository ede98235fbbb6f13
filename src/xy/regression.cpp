// Regression models: the straight-line family (plain, logarithmic,
// exponential, constrained), the polynomial model and the factory.
#include "xy/regression.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/value_array.h"

namespace qor {

namespace {

using zd::MissingValue;

// Every answer leaves through here: an overflow or an undefined operation
// inside becomes "missing" rather than an infinity or NaN at the caller.
double finiteOrMissing(double v) {
  // MissingValue must compare equal to itself, because the methods below recognise a missing
  // result with ==. A NaN passed on would fail that test.
  return std::isfinite(v) ? v : MissingValue;
}

}  // namespace

// LinearRegression

void LinearRegression::setOrigin(double, double) {}

// The first accepted point becomes the reference and adds zero offsets. Points (1000, 5) and
// (1002, 9) give sx_ 2, sy_ 4, sxx_ 4, syy_ 16 and sxy_ 8. Clearing lineKnown_ makes the next
// query solve the line again.
void LinearRegression::addPoint(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y) || n_ == std::numeric_limits<int32_t>::max()) {
    return;
  }
  if (n_ == 0) {
    refX_ = x;
    refY_ = y;
  }
  const double dx = x - refX_;
  const double dy = y - refY_;
  sx_ += dx;
  sy_ += dy;
  sxx_ += dx * dx;
  syy_ += dy * dy;
  sxy_ += dx * dy;
  ++n_;
  lineKnown_ = false;
}

void LinearRegression::computeLine() const {
  if (lineKnown_) {
    return;
  }
  lineKnown_ = true;
  const double n = n_;
  // This is n times the sum of squared deviations from the mean x, and it doesn't depend on the
  // reference point. For the points (1000, 5) and (1002, 9) it is 2 * 4 - 2 * 2 = 4.
  const double dx = n * sxx_ - sx_ * sx_;
  if (n_ == 0) {
    slope_ = MissingValue;
    intercept_ = MissingValue;
  } else if (!(dx > 0)) {
    // A vertical line: all x are equal (dx can only come out negative by
    // rounding). The intercept names the line's x position.
    slope_ = MissingValue;
    intercept_ = finiteOrMissing(refX_ + sx_ / n);
  } else {
    // The slope needs no correction for the reference, but the intercept must be taken back to
    // real coordinates. With (1000, 5) and (1002, 9), b = (2 * 8 - 2 * 4) / 4 = 2 and a = 7 - 2 *
    // 1001 = -1995.
    const double b = (n * sxy_ - sx_ * sy_) / dx;
    const double a = (refY_ + sy_ / n) - b * (refX_ + sx_ / n);
    // Both values are stored or neither is, so a missing slope beside a present intercept is left
    // to mean a vertical line. getValue and LogRegression::getCoefficient depend on that.
    if (std::isfinite(a) && std::isfinite(b)) {
      slope_ = b;
      intercept_ = a;
    } else {
      slope_ = MissingValue;
      intercept_ = MissingValue;
    }
  }
}

double LinearRegression::slope() const {
  computeLine();
  return slope_;
}

double LinearRegression::intercept() const {
  computeLine();
  return intercept_;
}

double LinearRegression::getValue(double x) const {
  if (!std::isfinite(x)) {
    return MissingValue;
  }
  const double a = intercept();
  const double b = slope();
  if (b == MissingValue) {
    return x == a ? a : MissingValue;
  }
  return finiteOrMissing(a + b * x);
}

// Two parameters are estimated, so the result is 0 for two points and negative below that.
int LinearRegression::getDegreesOfFreedom() const { return n_ - 2; }

double LinearRegression::getCoefficient(int i) const {
  switch (i) {
    case 0: return intercept();
    case 1: return slope();
    default: return MissingValue;
  }
}

// The factors of n cancel between numerator and root, and the sign of dxy survives, so a falling
// line gives a negative value. Without spread in x or in y, which includes an empty model, the
// answer is 1.
double LinearRegression::getCorrelation() const {
  const double n = n_;
  const double dx = n * sxx_ - sx_ * sx_;
  const double dy = n * syy_ - sy_ * sy_;
  const double dxy = n * sxy_ - sx_ * sy_;
  // sqrt(dx dy) taken as a product of roots, which cannot overflow.
  const double r = (dx > 0 && dy > 0) ? std::sqrt(dx) * std::sqrt(dy) : 0.0;
  if (r == 0) {
    return 1.0;
  }
  return finiteOrMissing(dxy / r);
}

double LinearRegression::getStdError() const {
  const double n = n_;
  const double dx = n * sxx_ - sx_ * sx_;
  const double dy = n * syy_ - sy_ * sy_;
  const double dxy = n * sxy_ - sx_ * sy_;
  if (!(dx > 0 && dy > 0)) {
    return 0.0;
  }
  const double sst = dy / n;
  // With fewer than three points n - 2 would be zero or negative, so n is the divisor instead.
  const double k = n_ >= 3 ? n - 2 : n;
  // (dx dy - dxy^2) / (dx dy), written so that no product of the two
  // determinants is formed.
  const double unexplained = 1.0 - (dxy / dx) * (dxy / dy);
  // For offsets (0, 0), (1, 1), (2, 1) the determinants are dx 6, dy 2, dxy 3. The unexplained
  // share is 1 - 0.5 * 1.5 = 0.25 and s2 = (2/3) / 1 * 0.25 = 1/6. Rounding can push a perfect fit
  // slightly below zero, which the next line turns into 0.
  const double s2 = sst / k * unexplained;
  return s2 > 0 ? finiteOrMissing(std::sqrt(s2)) : 0.0;
}

// Shared by both error queries: extra is 0 for the fitted mean and 1 for a new observation, which
// brings its own scatter. The error is smallest at the mean x and grows with the distance from it.
double LinearRegression::meanError(double x, double extra) const {
  if (!std::isfinite(x) || n_ <= 0) {
    return MissingValue;
  }
  const double n = n_;
  const double ssx = (n * sxx_ - sx_ * sx_) / n;
  if (!(ssx > 0)) {
    return MissingValue;
  }
  const double s = getStdError();
  if (s == MissingValue) {
    return MissingValue;
  }
  const double d = x - (refX_ + sx_ / n);
  const double arg = extra + 1.0 / n + d * d / ssx;
  return arg > 0 ? finiteOrMissing(s * std::sqrt(arg)) : 0.0;
}

double LinearRegression::getConfidenceError(double x) const { return meanError(x, 0.0); }

double LinearRegression::getPredictionError(double x) const { return meanError(x, 1.0); }

// LogRegression

void LogRegression::setOrigin(double x0, double) { origin_ = x0; }

// The logarithm is taken here and only its sums are kept, so the origin has to be set before the
// first point; a later change would not reach the points already added. Points on both sides of
// the origin are accepted through the absolute value.
void LogRegression::addPoint(double x, double y) {
  if (x == origin_) {
    return;
  }
  const double u = std::log(std::fabs(x - origin_));
  if (!std::isfinite(u) || !std::isfinite(y)) {
    return;
  }
  // The side comes from the first point the model keeps, so that a refused
  // point cannot fix it.
  if (side_ == 0) {
    side_ = x > origin_ ? 1 : -1;
  }
  LinearRegression::addPoint(u, y);
}

bool LogRegression::onSide(double x) const {
  // side_ is 0 until a point is kept, so the product is 0 and an empty model answers on neither
  // side. The origin itself is excluded too, where the logarithm is undefined.
  return std::isfinite(x) && side_ * (x - origin_) > 0;
}

double LogRegression::getValue(double x) const {
  if (!onSide(x)) {
    return MissingValue;
  }
  return LinearRegression::getValue(std::log(std::fabs(x - origin_)));
}

double LogRegression::getCoefficient(int i) const {
  if (i != 0) {
    return LinearRegression::getCoefficient(i);
  }
  if (pointCount() == 0) {
    return MissingValue;
  }
  const double a = intercept();
  // With a slope, or with nothing defined at all, the intercept is returned as it is. Otherwise it
  // holds ln|x - x0|, which is turned back into an x: origin 10 and points at x = 7 give 10 -
  // exp(ln 3) = 7.
  if (slope() != MissingValue || a == MissingValue) {
    return a;
  }
  // Every point has the same |x - x0|: the line is vertical at that x.
  return finiteOrMissing(origin_ + side_ * std::exp(a));
}

double LogRegression::getConfidenceError(double x) const {
  if (!onSide(x)) {
    return MissingValue;
  }
  return LinearRegression::getConfidenceError(std::log(std::fabs(x - origin_)));
}

double LogRegression::getPredictionError(double x) const {
  if (!onSide(x)) {
    return MissingValue;
  }
  return LinearRegression::getPredictionError(std::log(std::fabs(x - origin_)));
}

// ExpRegression

void ExpRegression::setOrigin(double, double y0) { origin_ = y0; }

// The mirror image of the logarithmic model: here y is transformed, and y0 must be set before the
// first point for the same reason. A point on the asymptote has no logarithm and is skipped before
// it can set side_.
void ExpRegression::addPoint(double x, double y) {
  if (y == origin_) {
    return;
  }
  const double v = std::log(std::fabs(y - origin_));
  if (!std::isfinite(x) || !std::isfinite(v)) {
    return;
  }
  if (side_ == 0) {
    side_ = y > origin_ ? 1 : -1;
  }
  LinearRegression::addPoint(x, v);
}

double ExpRegression::getValue(double x) const {
  if (!std::isfinite(x)) {
    return MissingValue;
  }
  const double b = slope();
  if (b == MissingValue) {
    return LinearRegression::getValue(x);
  }
  // The line lives in logarithms and is turned back here. With y0 = 5 and points (0, 7), (1, 9), a
  // and b are both ln 2, so x = 2 gives 5 + exp(3 ln 2) = 13. The inherited error queries are not
  // converted and stay in units of ln|y - y0|.
  const double w = intercept() + b * x;
  return finiteOrMissing(origin_ + side_ * std::exp(w));
}

// ConstrainedLinearRegression

void ConstrainedLinearRegression::setOrigin(double x0, double y0) {
  x0_ = x0;
  y0_ = y0;
}

// Offsets are taken from the anchor as points arrive, so setOrigin has to come first; it does not
// shift existing sums.
void ConstrainedLinearRegression::addPoint(double x, double y) {
  const double dx = x - x0_;
  const double dy = y - y0_;
  // A non-finite point would turn every sum into NaN for good.
  if (!std::isfinite(dx) || !std::isfinite(dy) || n_ == std::numeric_limits<int32_t>::max()) {
    return;
  }
  sX_ += dx;
  sY_ += dy;
  sXX_ += dx * dx;
  sYY_ += dy * dy;
  sXY_ += dx * dy;
  ++n_;
}

double ConstrainedLinearRegression::getValue(double x) const {
  if (!std::isfinite(x)) {
    return MissingValue;
  }
  // Without spread from x0, or without points, the slope is undefined and the one known position
  // is the anchor.
  if (sXX_ == 0) {
    return x == x0_ ? y0_ : MissingValue;
  }
  // The slope is sXY_ / sXX_. Anchor (1, 2) with points (2, 5) and (3, 6) gives 11 / 5 = 2.2, so x
  // = 3 yields 2 + 2 * 2.2 = 6.4.
  return finiteOrMissing(y0_ + (x - x0_) * sXY_ / sXX_);
}

int ConstrainedLinearRegression::getDegreesOfFreedom() const { return n_ - 1; }

double ConstrainedLinearRegression::getCoefficient(int i) const {
  switch (i) {
    case 0: return sXX_ == 0 ? x0_ : finiteOrMissing(y0_ - x0_ * sXY_ / sXX_);
    case 1: return sXX_ == 0 ? MissingValue : finiteOrMissing(sXY_ / sXX_);
    default: return MissingValue;
  }
}

double ConstrainedLinearRegression::getCorrelation() const {
  const double n = n_;
  const double d = (n * sYY_ - sY_ * sY_) * sXX_;
  if (d == 0) {
    return 1.0;
  }
  // A line forced through the anchor can fit worse than the plain mean of y, which makes q
  // negative and the answer 0. Anchor (1, 2) with points (2, 5) and (3, 6) gives (242 - 245) / 5 =
  // -0.6. The root also drops the sign of the slope.
  const double q = (n * sXY_ * sXY_ - sXX_ * sY_ * sY_) / d;
  return q > 0 ? finiteOrMissing(std::sqrt(q)) : 0.0;
}

// s^2 of the residuals, MissingValue without a residual degree of freedom or
// without spread in x, never negative.
double ConstrainedLinearRegression::residualVariance() const {
  const double e = (n_ - 1.0) * sXX_;
  if (e == 0) {
    return MissingValue;
  }
  // For anchor (1, 2) and points (2, 5), (3, 6) this is (5 * 25 - 11 * 11) / 5 = 0.8, the squared
  // residuals 0.64 + 0.16 over one degree of freedom.
  const double s2 = (sXX_ * sYY_ - sXY_ * sXY_) / e;
  if (!std::isfinite(s2)) {
    return MissingValue;
  }
  return s2 > 0 ? s2 : 0.0;
}

double ConstrainedLinearRegression::getStdError() const {
  const double s2 = residualVariance();
  return s2 == MissingValue ? MissingValue : std::sqrt(s2);
}

double ConstrainedLinearRegression::getConfidenceError(double x) const {
  const double s2 = residualVariance();
  if (s2 == MissingValue || !std::isfinite(x)) {
    return MissingValue;
  }
  // The line is pinned at the anchor, so the error is 0 there and grows in proportion to the
  // distance. sXX_ cannot be 0 here, since residualVariance would have returned missing.
  return finiteOrMissing(std::fabs(x - x0_) * std::sqrt(s2 / sXX_));
}

double ConstrainedLinearRegression::getPredictionError(double x) const {
  const double s2 = residualVariance();
  if (s2 == MissingValue || !std::isfinite(x)) {
    return MissingValue;
  }
  const double d = x - x0_;
  return finiteOrMissing(std::sqrt(s2 * (d * d / sXX_ + 1.0)));
}

// PolynomialRegression

PolynomialRegression::PolynomialRegression(int degree)
    : degree_(std::clamp(degree, 0, kMaxDegree)) {}

void PolynomialRegression::setOrigin(double, double) {}

void PolynomialRegression::addPoint(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) {
    return;
  }
  xs_.push_back(x);
  ys_.push_back(y);
  fitDone_ = false;
  coef_.clear();
  rInverse_.clear();
}

void PolynomialRegression::fit() const {
  if (fitDone_) {
    return;
  }
  // The flag is set before the work, so a fit that fails is not tried again until addPoint clears
  // it. An empty coef_ is what tells the queries that there is no fit.
  fitDone_ = true;
  coef_.clear();
  qr_.clear();
  rDiag_.clear();
  rInverse_.clear();
  m_ = xs_.size();
  c_ = 0;
  sse_ = 0.0;
  sst_ = 0.0;
  if (m_ == 0) {
    return;
  }

  double mean = 0.0;
  for (const double y : ys_) {
    mean += y;
  }
  mean /= static_cast<double>(m_);
  for (const double y : ys_) {
    sst_ += (y - mean) * (y - mean);
  }

  // Repeated x values add no information about the shape: with fewer
  // distinct x than coefficients the system is singular, so the degree is
  // lowered to what the points determine.
  std::vector<double> sorted = xs_;
  std::sort(sorted.begin(), sorted.end());
  const auto distinct =
      static_cast<size_t>(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
  sorted = {};
  // The highest degree the points can carry. Degree 4 with x values 1, 1, 2, 3 gives min(4, 3, 2)
  // = 2.
  int k = static_cast<int>(std::min({static_cast<size_t>(degree_), m_ - 1, distinct - 1}));
  if (k < 1 || static_cast<uint64_t>(m_) * static_cast<uint64_t>(k + 1) > kMaxFactorElements) {
    return;
  }
  while (k >= 1) {
    // factor overwrites qr_ with a new column count, so a lower degree starts from a fresh matrix.
    // When column bad fails, columns 0 to bad - 1 are usable, which is degree bad - 1. Both
    // failure paths lower k, so the loop ends.
    const int bad = factor(k);
    if (bad < 0) {
      if (solve(k)) {
        break;
      }
      --k;
    } else {
      k = bad - 1;
    }
  }
  if (k < 1) {
    qr_.clear();
    rDiag_.clear();
    c_ = 0;
    return;
  }
  // solve leaves k + 1 coefficients. Padding with zeros lets getCoefficient index up to the
  // requested degree and does not change evaluate.
  coef_.resize(static_cast<size_t>(degree_) + 1, 0.0);
  for (size_t i = 0; i < m_; ++i) {
    const double e = evaluate(xs_[i]) - ys_[i];
    sse_ += e * e;
  }
}

int PolynomialRegression::factor(int k) const {
  const size_t m = m_;
  const size_t c = static_cast<size_t>(k) + 1;
  c_ = c;
  qr_.assign(m * c, 0.0);
  rDiag_.assign(c, 0.0);
  for (size_t i = 0; i < m; ++i) {
    double p = 1.0;
    for (size_t j = 0; j < c; ++j) {
      qr_[i * c + j] = p;
      p *= xs_[i];
    }
  }
  auto at = [&](size_t i, size_t j) -> double& { return qr_[i * c + j]; };
  for (size_t j = 0; j < c; ++j) {
    double scale = 0.0;
    // Dividing by the largest entry keeps the squares below from overflowing or underflowing when
    // high powers of x are large or tiny.
    for (size_t i = j; i < m; ++i) {
      scale = std::max(scale, std::fabs(at(i, j)));
    }
    if (!(scale > 0) || !std::isfinite(scale)) {
      return static_cast<int>(j);
    }
    double sum = 0.0;
    for (size_t i = j; i < m; ++i) {
      const double t = at(i, j) / scale;
      sum += t * t;
    }
    double norm = scale * std::sqrt(sum);
    if (!(norm > 0) || !std::isfinite(norm)) {
      return static_cast<int>(j);
    }
    // Giving norm the sign of the pivot makes the two add instead of cancel. For a column (3, 4),
    // norm is 5, the stored vector becomes (1.6, 0.8) and the diagonal of R is -5.
    if (at(j, j) < 0) {
      norm = -norm;
    }
    for (size_t i = j; i < m; ++i) {
      at(i, j) /= norm;
    }
    // The pivot is now 1 + |A[j][j] / norm| >= 1, a safe divisor below.
    at(j, j) += 1.0;
    for (size_t l = j + 1; l < c; ++l) {
      double s = 0.0;
      for (size_t i = j; i < m; ++i) {
        s += at(i, j) * at(i, l);
      }
      // Because the scaled column has length 1 before the pivot gains 1, the squared length of the
      // reflection vector is twice its pivot. The usual factor 2 / (v.v) therefore shrinks to 1 /
      // pivot.
      s = -s / at(j, j);
      for (size_t i = j; i < m; ++i) {
        at(i, l) += s * at(i, j);
      }
    }
    // The diagonal of R is kept apart because its place in qr_ holds the pivot of the reflection
    // vector. Above the diagonal qr_ holds R, on and below it the vectors.
    rDiag_[j] = -norm;
  }
  return -1;
}

// Must follow a successful factor(k), whose column count sets the row stride used here. The
// reflections are applied to a copy of y in the order they were built, then R is solved from the
// last row upwards.
bool PolynomialRegression::solve(int k) const {
  const size_t m = m_;
  const size_t c = static_cast<size_t>(k) + 1;
  auto at = [&](size_t i, size_t j) { return qr_[i * c + j]; };
  std::vector<double> b = ys_;
  for (size_t j = 0; j < c; ++j) {
    double s = 0.0;
    for (size_t i = j; i < m; ++i) {
      s += at(i, j) * b[i];
    }
    s = -s / at(j, j);
    for (size_t i = j; i < m; ++i) {
      b[i] += s * at(i, j);
    }
  }
  for (size_t j = c; j-- > 0;) {
    b[j] /= rDiag_[j];
    for (size_t i = 0; i < j; ++i) {
      b[i] -= b[j] * at(i, j);
    }
  }
  b.resize(c);
  if (!std::all_of(b.begin(), b.end(), [](double v) { return std::isfinite(v); })) {
    return false;
  }
  coef_ = std::move(b);
  return true;
}

double PolynomialRegression::evaluate(double x) const {
  double v = 0.0;
  for (size_t i = coef_.size(); i-- > 0;) {
    v = v * x + coef_[i];
  }
  return v;
}

double PolynomialRegression::getValue(double x) const {
  fit();
  if (coef_.empty() || !std::isfinite(x)) {
    return MissingValue;
  }
  return finiteOrMissing(evaluate(x));
}

int PolynomialRegression::getDegreesOfFreedom() const {
  // Counts the requested degree, not a lowered one, and can be negative. The subtraction is done
  // in 64 bits so that the unsigned size does not wrap.
  const int64_t dof = static_cast<int64_t>(xs_.size()) - degree_ - 1;
  return static_cast<int>(std::min<int64_t>(dof, std::numeric_limits<int>::max()));
}

double PolynomialRegression::getCoefficient(int i) const {
  fit();
  if (i < 0 || i > degree_ || coef_.empty()) {
    return MissingValue;
  }
  return coef_[static_cast<size_t>(i)];
}

double PolynomialRegression::getCorrelation() const {
  if (xs_.empty()) {
    return 1.0;
  }
  fit();
  if (sst_ == 0) {
    return 1.0;
  }
  // The share of the variation in y that the curve explains: sst_ 10 and sse_ 1.9 give 0.81 and a
  // correlation of 0.9.
  const double q = (sst_ - sse_) / sst_;
  return q > 0 ? finiteOrMissing(std::sqrt(q)) : 0.0;
}

double PolynomialRegression::getStdError() const {
  const int dof = getDegreesOfFreedom();
  if (dof <= 0) {
    return 0.0;
  }
  fit();
  const double s2 = sse_ / dof;
  return s2 > 0 ? finiteOrMissing(std::sqrt(s2)) : 0.0;
}

// h(x) = v^T (R^T R)^-1 v with v = (1, x, ..., x^k): the squared length of
// R^-T v. R^-1 is built once per fit.
double PolynomialRegression::leverage(double x) const {
  fit();
  if (coef_.empty()) {
    return 0.0;
  }
  const size_t c = c_;
  if (rInverse_.empty()) {
    rInverse_.assign(c * c, 0.0);
    auto inv = [&](size_t i, size_t j) -> double& { return rInverse_[i * c + j]; };
    // Rows are filled from the bottom up, because row j needs the finished rows below it. The
    // diagonal comes from rDiag_ and the rest of R from the upper part of qr_.
    for (size_t j = c; j-- > 0;) {
      inv(j, j) = 1.0 / rDiag_[j];
      for (size_t l = j + 1; l < c; ++l) {
        double s = 0.0;
        for (size_t i = j + 1; i <= l; ++i) {
          s += qr_[j * c + i] * inv(i, l);
        }
        inv(j, l) = -inv(j, j) * s;
      }
    }
  }
  double h = 0.0;
  for (size_t l = 0; l < c; ++l) {
    double t = 0.0;
    double p = 1.0;
    // R^-1 is upper triangular, so column l has entries in rows 0 to l alone; p runs through the
    // powers of x alongside.
    for (size_t j = 0; j <= l; ++j) {
      t += rInverse_[j * c + l] * p;
      p *= x;
    }
    h += t * t;
  }
  return h;
}

double PolynomialRegression::getConfidenceError(double x) const {
  if (!std::isfinite(x)) {
    return MissingValue;
  }
  const double s = getStdError();
  if (s == MissingValue) {
    return MissingValue;
  }
  return finiteOrMissing(s * std::sqrt(leverage(x)));
}

double PolynomialRegression::getPredictionError(double x) const {
  if (!std::isfinite(x)) {
    return MissingValue;
  }
  const double s = getStdError();
  if (s == MissingValue) {
    return MissingValue;
  }
  return finiteOrMissing(s * std::sqrt(1.0 + leverage(x)));
}

// Factory

std::unique_ptr<Regression> createRegression(int type) {
  if (type == 0) {
    return std::make_unique<ConstrainedLinearRegression>();
  }
  if (type == -1) {
    return std::make_unique<ExpRegression>();
  }
  if (type == -2) {
    return std::make_unique<LogRegression>();
  }
  // Type 1 is left out, so it ends in the plain line, which works from sums and stores no points.
  if (type >= 2 && type <= PolynomialRegression::kMaxDegree) {
    return std::make_unique<PolynomialRegression>(type);
  }
  return std::make_unique<LinearRegression>();
}

}  // namespace qor
