// Regression models for trend lines and their error bands.
//
// A model accumulates observations one at a time and answers, at any moment,
// the fitted value at any x, its coefficients, the correlation, the standard
// error of the estimate and the standard errors of the fitted mean and of a
// new observation at x. The two quantile functions turn a confidence level
// into the multiplier of those standard errors.
//
// Nothing here fails: a quantity that the points do not define comes back as
// zd::MissingValue, and no NaN or infinity is ever returned. Points that are
// not finite are refused by every model.
//
// The queries are const; the linear family answers from running sums, the
// polynomial model refits on the first query after a new point and keeps
// the fit until the next one. A model is not safe for concurrent use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace qor {

class Regression {
 public:
  Regression() = default;
  Regression(const Regression&) = delete;
  Regression& operator=(const Regression&) = delete;
  virtual ~Regression() = default;

  // Anchor of the model: the point a constrained line passes through, the
  // x origin of the logarithmic model, the y asymptote of the exponential
  // one. The other models ignore it.
  virtual void setOrigin(double x0, double y0) = 0;
  virtual void addPoint(double x, double y) = 0;
  [[nodiscard]] virtual double getValue(double x) const = 0;
  [[nodiscard]] virtual int getDegreesOfFreedom() const = 0;
  [[nodiscard]] virtual double getCoefficient(int i) const = 0;
  [[nodiscard]] virtual double getCorrelation() const = 0;
  [[nodiscard]] virtual double getStdError() const = 0;
  // Standard error of the fitted mean at x, and of a new observation at x.
  [[nodiscard]] virtual double getConfidenceError(double x) const = 0;
  [[nodiscard]] virtual double getPredictionError(double x) const = 0;
};

// Least-squares line y = a + b x (coefficient 0 is a, 1 is b). When every
// x is the same the points lie on a vertical line: the slope is missing and
// coefficient 0 is that common x.
class LinearRegression : public Regression {
 public:
  void setOrigin(double x0, double y0) override;
  void addPoint(double x, double y) override;
  [[nodiscard]] double getValue(double x) const override;
  [[nodiscard]] int getDegreesOfFreedom() const override;
  [[nodiscard]] double getCoefficient(int i) const override;
  [[nodiscard]] double getCorrelation() const override;
  [[nodiscard]] double getStdError() const override;
  [[nodiscard]] double getConfidenceError(double x) const override;
  [[nodiscard]] double getPredictionError(double x) const override;

 protected:
  [[nodiscard]] double slope() const;
  [[nodiscard]] double intercept() const;
  [[nodiscard]] int pointCount() const { return n_; }

 private:
  void computeLine() const;
  [[nodiscard]] double meanError(double x, double extra) const;

  // The sums hold offsets from the first accepted point, so that data far
  // from zero (chart times are around 6e10 seconds) keep their spread instead
  // of losing it to cancellation in n Sxx - Sx^2.
  double refX_ = 0.0, refY_ = 0.0;
  double sx_ = 0.0, sy_ = 0.0, sxx_ = 0.0, syy_ = 0.0, sxy_ = 0.0;
  int32_t n_ = 0;
  mutable bool lineKnown_ = false;
  mutable double slope_ = 0.0, intercept_ = 0.0;
};

// y = a + b ln|x - x0|, answering only on the side of x0 where the first
// accepted point lies.
class LogRegression : public LinearRegression {
 public:
  void setOrigin(double x0, double y0) override;
  void addPoint(double x, double y) override;
  [[nodiscard]] double getValue(double x) const override;
  [[nodiscard]] double getCoefficient(int i) const override;
  [[nodiscard]] double getConfidenceError(double x) const override;
  [[nodiscard]] double getPredictionError(double x) const override;

 private:
  [[nodiscard]] bool onSide(double x) const;

  double origin_ = 0.0;
  int32_t side_ = 0;
};

// y = y0 + side exp(a + b x), side being the sign of y - y0 of the first
// accepted point. The statistics are those of the line fitted to
// (x, ln|y - y0|), so coefficient 0 is the logarithm of the scale factor.
class ExpRegression : public LinearRegression {
 public:
  void setOrigin(double x0, double y0) override;
  void addPoint(double x, double y) override;
  [[nodiscard]] double getValue(double x) const override;

 private:
  double origin_ = 0.0;
  int32_t side_ = 0;
};

// Least-squares line through the origin point (x0, y0).
class ConstrainedLinearRegression : public Regression {
 public:
  void setOrigin(double x0, double y0) override;
  void addPoint(double x, double y) override;
  [[nodiscard]] double getValue(double x) const override;
  [[nodiscard]] int getDegreesOfFreedom() const override;
  [[nodiscard]] double getCoefficient(int i) const override;
  [[nodiscard]] double getCorrelation() const override;
  [[nodiscard]] double getStdError() const override;
  [[nodiscard]] double getConfidenceError(double x) const override;
  [[nodiscard]] double getPredictionError(double x) const override;

 private:
  [[nodiscard]] double residualVariance() const;

  double sX_ = 0.0, sY_ = 0.0, sXX_ = 0.0, sYY_ = 0.0, sXY_ = 0.0;
  int32_t n_ = 0;
  double x0_ = 0.0, y0_ = 0.0;
};

// Least-squares polynomial c[0] + c[1] x + ... + c[d] x^d by Householder QR
// of the Vandermonde matrix. The fitted degree drops below d when the points
// cannot determine it (fewer distinct x values than d + 1, or powers of x
// that leave the double range); the missing high coefficients are then 0.
class PolynomialRegression : public Regression {
 public:
  // Degrees are clamped into [0, kMaxDegree]; degree 0 never fits.
  static constexpr int kMaxDegree = 255;
  // Largest QR factor matrix (points x fitted coefficients) the model
  // allocates; a larger fit is refused, and every fitted quantity is missing.
  static constexpr uint64_t kMaxFactorElements = uint64_t{1} << 25;

  explicit PolynomialRegression(int degree);

  void setOrigin(double x0, double y0) override;
  void addPoint(double x, double y) override;
  [[nodiscard]] double getValue(double x) const override;
  [[nodiscard]] int getDegreesOfFreedom() const override;
  [[nodiscard]] double getCoefficient(int i) const override;
  [[nodiscard]] double getCorrelation() const override;
  [[nodiscard]] double getStdError() const override;
  [[nodiscard]] double getConfidenceError(double x) const override;
  [[nodiscard]] double getPredictionError(double x) const override;

 private:
  void fit() const;
  // Factorises the Vandermonde matrix with k + 1 columns; returns -1, or the
  // first column whose reflection is undefined (zero or non-finite norm).
  [[nodiscard]] int factor(int k) const;
  [[nodiscard]] bool solve(int k) const;
  [[nodiscard]] double leverage(double x) const;
  [[nodiscard]] double evaluate(double x) const;

  int degree_;
  std::vector<double> xs_, ys_;
  mutable bool fitDone_ = false;
  mutable std::vector<double> coef_;  // degree_ + 1 entries; empty: no fit
  mutable std::vector<double> qr_;    // m x c, row by row
  mutable std::vector<double> rDiag_;
  mutable std::vector<double> rInverse_;  // c x c; empty: not computed
  mutable size_t m_ = 0;
  mutable size_t c_ = 0;
  mutable double sse_ = 0.0;
  mutable double sst_ = 0.0;
};

// Model for a trend layer's regression type: 0 constrained line, -1
// exponential, -2 logarithmic, 2 to 255 polynomial of that degree, anything
// else a straight line.
[[nodiscard]] std::unique_ptr<Regression> createRegression(int type);

// Standard normal quantile at probability p: 0 outside [0, 1], MissingValue
// at exactly 0 and 1, where it is infinite.
[[nodiscard]] double inverseNormalCdf(double p);
// Student t quantile with n degrees of freedom at lower-tail probability p;
// -1.0 when p is not inside (0, 1) or n <= 0.
[[nodiscard]] double inverseStudentT(int n, double p);

}  // namespace qor
