// Regression models and quantile functions. Fits are checked against
// independent textbook computations done here (two-pass sums, normal
// equations in long double, numerical integration of the t density), and
// against data built from known curves.
#include "xy/regression.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/value_array.h"

namespace qor {
namespace {

// The models answer with this value when they have no result. It is an ordinary finite number and
// not a NaN, so EXPECT_EQ can match it and the finiteness check on hostile input accepts it.
constexpr double kMissing = zd::MissingValue;
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Pt {
  double x, y;
};

template <class Model>
void feed(Model& model, const std::vector<Pt>& pts) {
  for (const Pt& p : pts) {
    model.addPoint(p.x, p.y);
  }
}

// Deterministic scatter for noisy data sets.
double noise(int i) { return 0.3 * std::sin(1.7 * i + 0.4) + 0.1 * std::cos(5.1 * i); }

// The tolerance is relative for large values and absolute for those below 1. With rel = 1e-9, an
// expected 0.001 allows 1e-9 and an expected 5000 allows 5e-6. This keeps results near zero from
// demanding impossible precision.
void expectRel(double actual, double expected, double rel, const std::string& what) {
  EXPECT_NEAR(actual, expected, rel * std::fmax(1.0, std::fabs(expected))) << what;
}

// Every query of a model, at a few x, for differential checks and for the
// check that no NaN or infinity ever leaves a model.
std::vector<double> allAnswers(const Regression& m, const std::vector<double>& xs) {
  // The answers come in a fixed order, so two models can be compared element by element.
  // Coefficients are asked from -1 to 4, which takes in indices outside the range of the smaller
  // models.
  std::vector<double> out = {static_cast<double>(m.getDegreesOfFreedom()), m.getCorrelation(),
                             m.getStdError()};
  for (int i = -1; i <= 4; ++i) {
    out.push_back(m.getCoefficient(i));
  }
  for (const double x : xs) {
    out.push_back(m.getValue(x));
    out.push_back(m.getConfidenceError(x));
    out.push_back(m.getPredictionError(x));
  }
  return out;
}

// Straight line: two-pass least squares -----------------------------------

struct LineRef {
  // Here b is the slope, a the intercept, r the correlation and s the standard error of the
  // residuals. ssx is the sum of squared distances of x from its mean, needed for the error at a
  // given x.
  double n, meanX, meanY, ssx, b, a, r, s;
};

// Means are taken first and deviations summed after, so that large x values do not cancel in the
// sums. At least three points with differing x are needed. For (0,0), (1,1), (2,3): sxx = 2, sxy =
// 3, so b = 1.5; the residual sum is 4.667 - 4.5 = 0.167, and s = 0.408 with one degree of
// freedom.
LineRef referenceLine(const std::vector<Pt>& pts) {
  long double mx = 0, my = 0;
  for (const Pt& p : pts) {
    mx += p.x;
    my += p.y;
  }
  const auto n = static_cast<long double>(pts.size());
  mx /= n;
  my /= n;
  long double sxx = 0, syy = 0, sxy = 0;
  for (const Pt& p : pts) {
    sxx += (p.x - mx) * (p.x - mx);
    syy += (p.y - my) * (p.y - my);
    sxy += (p.x - mx) * (p.y - my);
  }
  const long double b = sxy / sxx;
  const long double sse = syy - b * sxy;
  return {static_cast<double>(n),
          static_cast<double>(mx),
          static_cast<double>(my),
          static_cast<double>(sxx),
          static_cast<double>(b),
          static_cast<double>(my - b * mx),
          static_cast<double>(sxy / std::sqrt(sxx * syy)),
          static_cast<double>(std::sqrt(sse / (n - 2)))};
}

// With extra = 0 this is the error of the fitted line itself, and with extra = 1 that of a single
// new observation, which adds its own scatter. It is smallest at the mean of x, where the first
// form becomes s divided by the root of n.
double lineError(const LineRef& f, double x, double extra) {
  return f.s * std::sqrt(extra + 1 / f.n + (x - f.meanX) * (x - f.meanX) / f.ssx);
}

TEST(RegressionLinear, ExactLinesGiveExactCoefficientsAndNoResidual) {
  struct Case {
    std::vector<double> xs;
    double a, b;
  };
  const Case cases[] = {
      {{1, 2, 3}, 0, 2},
      {{-4, 0.5, 2, 9, 11}, 3.25, -0.75},
      {{100, 101, 103, 110}, -7, 1e-3},
      {{-1, 1}, 5, 4},
  };
  for (const Case& c : cases) {
    LinearRegression m;
    for (const double x : c.xs) {
      m.addPoint(x, c.a + c.b * x);
    }
    const std::string what = "a=" + std::to_string(c.a) + " b=" + std::to_string(c.b);
    expectRel(m.getCoefficient(0), c.a, 1e-12, what);
    expectRel(m.getCoefficient(1), c.b, 1e-12, what);
    EXPECT_EQ(m.getCoefficient(2), kMissing) << what;
    EXPECT_EQ(m.getCoefficient(-1), kMissing) << what;
    expectRel(m.getValue(42.5), c.a + c.b * 42.5, 1e-12, what);
    // For the plain line the correlation carries the sign of the slope, unlike in the constrained
    // and polynomial models below.
    EXPECT_NEAR(m.getCorrelation(), c.b > 0 ? 1.0 : -1.0, 1e-12) << what;
    // The bound is looser than the others because a square root magnifies rounding: a leftover of
    // 1e-14 in the residual sum becomes 1e-7. The last case has two points and no degrees of
    // freedom, and still has to report about 0 and not a missing value.
    EXPECT_NEAR(m.getStdError(), 0.0, 1e-6) << what;
    EXPECT_EQ(m.getDegreesOfFreedom(), static_cast<int>(c.xs.size()) - 2) << what;
  }
}

TEST(RegressionLinear, NoisyDataMatchTwoPassLeastSquares) {
  struct Case {
    const char* name;
    double x0, dx, a, b;
    int n;
  };
  const Case cases[] = {
      {"small", 0, 1, 2, 0.5, 12},
      {"falling", -30, 2.5, 40, -1.25, 25},
      // Minutes in chart time (seconds near 6.3e10): the spread of x is tiny
      // next to its magnitude.
      {"chart time", 6.3e10, 60, 5, 1e-3, 60},
  };
  for (const Case& c : cases) {
    std::vector<Pt> pts;
    for (int i = 0; i < c.n; ++i) {
      const double x = c.x0 + c.dx * i;
      // The height is computed from the offset to x0, so the chart-time data stay small in y while
      // their x lies near 6.3e10. The whole x range there is 59 * 60 = 3540.
      pts.push_back({x, c.a + c.b * (x - c.x0) + noise(i)});
    }
    LinearRegression m;
    feed(m, pts);
    const LineRef ref = referenceLine(pts);
    expectRel(m.getCoefficient(1), ref.b, 1e-9, c.name);
    // The intercept lies far outside the data when x is large, so its tolerance grows with slope
    // times mean. For chart time that is about 1e-3 * 6.3e10 = 6.3e7, which allows 0.063.
    EXPECT_NEAR(m.getCoefficient(0), ref.a, 1e-9 * (std::fabs(ref.a) + std::fabs(ref.b * ref.meanX)))
        << c.name;
    expectRel(m.getCorrelation(), ref.r, 1e-9, c.name);
    expectRel(m.getStdError(), ref.s, 1e-9, c.name);
    for (const double x : {pts.front().x, ref.meanX, pts.back().x + 7 * c.dx}) {
      expectRel(m.getValue(x), ref.meanY + ref.b * (x - ref.meanX), 1e-9, c.name);
      expectRel(m.getConfidenceError(x), lineError(ref, x, 0), 1e-9, c.name);
      expectRel(m.getPredictionError(x), lineError(ref, x, 1), 1e-9, c.name);
    }
  }
}

TEST(RegressionLinear, CommonXIsAVerticalLine) {
  const std::vector<double> commonX = {5, 0.1, -3e9};
  for (const double x : commonX) {
    for (const int count : {1, 4}) {
      LinearRegression m;
      for (int i = 0; i < count; ++i) {
        m.addPoint(x, 1.5 * i - 2);
      }
      const std::string what = "x=" + std::to_string(x) + " n=" + std::to_string(count);
      EXPECT_EQ(m.getCoefficient(1), kMissing) << what;
      // Without a slope, coefficient 0 holds the common x itself, and getValue answers only at
      // that x. Equality is exact, so averaging a value like 0.1 over four points must not change
      // its last digit. A single point counts as this case too.
      EXPECT_EQ(m.getCoefficient(0), x) << what;
      EXPECT_EQ(m.getValue(x), x) << what;
      EXPECT_EQ(m.getValue(x + 1), kMissing) << what;
      EXPECT_EQ(m.getStdError(), 0.0) << what;
      EXPECT_EQ(m.getCorrelation(), 1.0) << what;
      EXPECT_EQ(m.getConfidenceError(x), kMissing) << what;
      EXPECT_EQ(m.getPredictionError(x), kMissing) << what;
    }
  }
}

TEST(RegressionLinear, EmptyModelHasNothingToSay) {
  LinearRegression m;
  EXPECT_EQ(m.getCoefficient(0), kMissing);
  EXPECT_EQ(m.getCoefficient(1), kMissing);
  EXPECT_EQ(m.getValue(0), kMissing);
  EXPECT_EQ(m.getConfidenceError(0), kMissing);
  // The count is simply points minus two and is not held at zero, so an empty model reports -2.
  EXPECT_EQ(m.getDegreesOfFreedom(), -2);
  m.setOrigin(3, 4);  // no anchor for the plain line
  m.addPoint(1, 1);
  m.addPoint(2, 3);
  EXPECT_DOUBLE_EQ(m.getCoefficient(0), -1);
  EXPECT_DOUBLE_EQ(m.getCoefficient(1), 2);
}

// Logarithmic and exponential models ---------------------------------------

TEST(RegressionLog, FitsLogarithmOfDistanceFromOrigin) {
  struct Case {
    double x0, a, b;
    std::vector<double> xs;
  };
  const Case cases[] = {
      {1, 3, 2, {1.5, 2, 4, 9, 20}},
      {0, -1, 0.5, {-0.25, -2, -3, -8}},
      {-10, 0, -4, {-9, -5, 0, 30}},
  };
  for (const Case& c : cases) {
    LogRegression m;
    m.setOrigin(c.x0, 1e6);  // y0 plays no part
    std::vector<Pt> transformed;
    for (const double x : c.xs) {
      const double u = std::log(std::fabs(x - c.x0));
      m.addPoint(x, c.a + c.b * u + noise(static_cast<int>(x * 10)));
      // The same points with ln|x - x0| in place of x. The noise index is computed by the same
      // expression in both calls, so the two models see identical y values.
      transformed.push_back({u, c.a + c.b * u + noise(static_cast<int>(x * 10))});
    }
    LinearRegression line;
    feed(line, transformed);
    // Within each case all x lie on one side of the origin, so the first one tells the side on
    // which the model is defined.
    const double side = c.xs.front() > c.x0 ? 1 : -1;
    const std::string what = "x0=" + std::to_string(c.x0);
    // Exact equality is required here: the model has to do the same arithmetic as a plain line fed
    // with the logarithms, and not merely come close to it.
    EXPECT_EQ(m.getCoefficient(0), line.getCoefficient(0)) << what;
    EXPECT_EQ(m.getCoefficient(1), line.getCoefficient(1)) << what;
    EXPECT_EQ(m.getStdError(), line.getStdError()) << what;
    EXPECT_EQ(m.getCorrelation(), line.getCorrelation()) << what;
    EXPECT_EQ(m.getDegreesOfFreedom(), line.getDegreesOfFreedom()) << what;
    for (const double d : {0.5, 3.0, 40.0}) {
      // These distances and origins are exact in binary, so x - x0 gives back d without rounding.
      // Without that the exact comparisons below could fail in the last digit.
      const double x = c.x0 + side * d;
      const double u = std::log(d);
      EXPECT_EQ(m.getValue(x), line.getValue(u)) << what;
      EXPECT_EQ(m.getConfidenceError(x), line.getConfidenceError(u)) << what;
      EXPECT_EQ(m.getPredictionError(x), line.getPredictionError(u)) << what;
      // The far side of the origin, and the origin itself, have no value.
      EXPECT_EQ(m.getValue(c.x0 - side * d), kMissing) << what;
      EXPECT_EQ(m.getConfidenceError(c.x0 - side * d), kMissing) << what;
      EXPECT_EQ(m.getPredictionError(c.x0 - side * d), kMissing) << what;
    }
    EXPECT_EQ(m.getValue(c.x0), kMissing) << what;
  }

  LogRegression exact;
  exact.setOrigin(1, 0);
  for (const double x : {2.0, 3.0, 5.0, 11.0}) {
    exact.addPoint(x, 3 + 2 * std::log(x - 1));
  }
  EXPECT_NEAR(exact.getCoefficient(0), 3, 1e-12);
  EXPECT_NEAR(exact.getCoefficient(1), 2, 1e-12);
  EXPECT_NEAR(exact.getValue(7), 3 + 2 * std::log(6.0), 1e-12);
  EXPECT_NEAR(exact.getStdError(), 0, 1e-6);
}

TEST(RegressionLog, NegativeSideAndIgnoredOrigin) {
  LogRegression m;
  // The kept points follow y = log2|x|: -2 gives 1, -4 gives 2 and -8 gives 3. Hence the slope 1 /
  // ln 2 and the value 4 at -16. One degree of freedom, 3 - 2, shows that the point at the origin
  // was not counted.
  m.addPoint(-2, 1);
  m.addPoint(0, 100);  // at the origin: ignored
  m.addPoint(-4, 2);
  m.addPoint(-8, 3);
  EXPECT_EQ(m.getDegreesOfFreedom(), 1);
  EXPECT_NEAR(m.getValue(-16), 4, 1e-12);
  EXPECT_NEAR(m.getCoefficient(1), 1 / std::log(2.0), 1e-12);
  EXPECT_EQ(m.getValue(2), kMissing);
  EXPECT_EQ(m.getValue(16), kMissing);
}

TEST(RegressionLog, SideIsTakenFromTheFirstKeptPoint) {
  LogRegression m;
  // Both of these points have a positive x but a y that is not finite. They must neither be
  // counted nor settle the side, which the point at -1 then makes negative. The kept points give
  // intercept 0 and slope 1, hence the value 2 at a distance of e squared.
  m.addPoint(3, std::nan(""));
  m.addPoint(5, kInf);
  m.addPoint(-1, 0);
  m.addPoint(-std::exp(1.0), 1);
  EXPECT_EQ(m.getDegreesOfFreedom(), 0);
  EXPECT_NEAR(m.getValue(-std::exp(2.0)), 2, 1e-12);
  EXPECT_EQ(m.getValue(3), kMissing);
}

TEST(RegressionLog, CommonDistanceIsAVerticalLine) {
  for (const double x0 : {1.0, -2.5}) {
    for (const double x : {x0 + 2, x0 - 0.5}) {
      LogRegression m;
      m.setOrigin(x0, 0);
      EXPECT_EQ(m.getCoefficient(0), kMissing);
      m.addPoint(x, 1);
      m.addPoint(x, 4);
      EXPECT_EQ(m.getCoefficient(1), kMissing);
      // Coefficient 0 is the position in x and not the logarithm of its distance: for x0 = 1 and x
      // = 3 it is 3, not ln 2. The value has to be brought back from the logarithm, so it is
      // compared with a small tolerance.
      EXPECT_NEAR(m.getCoefficient(0), x, 1e-12);
    }
  }
}

TEST(RegressionExp, FitsExponentialAboutTheAsymptote) {
  struct Case {
    double y0, side, a, b;
  };
  // The side is +1 for curves above the asymptote y0 and -1 for curves below it. The second case
  // is the first one mirrored and moved up to 10, with the same coefficients expected.
  const Case cases[] = {{0, 1, 0.5, 0.3}, {10, -1, 0.5, 0.3}, {-3, 1, -2, -0.8}};
  for (const Case& c : cases) {
    ExpRegression exact;
    ExpRegression noisy;
    LinearRegression line;
    exact.setOrigin(1e6, c.y0);  // x0 plays no part
    noisy.setOrigin(0, c.y0);
    for (int i = -3; i <= 6; ++i) {
      const double x = 0.7 * i;
      exact.addPoint(x, c.y0 + c.side * std::exp(c.a + c.b * x));
      const double v = c.a + c.b * x + noise(i);
      noisy.addPoint(x, c.y0 + c.side * std::exp(v));
      // Feeds the logarithm of the distance from the asymptote to a plain line. The model gets
      // that distance by subtracting y0 from a sum, which rounds differently, so the two are
      // compared with a tolerance and not for equality.
      line.addPoint(x, std::log(std::fabs(c.side * std::exp(v))));
    }
    const std::string what = "y0=" + std::to_string(c.y0);
    EXPECT_NEAR(exact.getCoefficient(0), c.a, 1e-12) << what;
    EXPECT_NEAR(exact.getCoefficient(1), c.b, 1e-12) << what;
    for (const double x : {-5.0, 0.0, 2.5, 9.0}) {
      expectRel(exact.getValue(x), c.y0 + c.side * std::exp(c.a + c.b * x), 1e-12, what);
      expectRel(noisy.getValue(x),
                c.y0 + c.side * std::exp(line.getCoefficient(0) + line.getCoefficient(1) * x),
                1e-9, what);
      // Both errors, like the standard error and the coefficients, are in units of the logarithm
      // and equal those of the plain line. They are not converted back to units of y, so a band
      // around the curve must be formed before taking the exponential.
      expectRel(noisy.getConfidenceError(x), line.getConfidenceError(x), 1e-9, what);
      expectRel(noisy.getPredictionError(x), line.getPredictionError(x), 1e-9, what);
    }
    expectRel(noisy.getCoefficient(0), line.getCoefficient(0), 1e-9, what);
    expectRel(noisy.getCoefficient(1), line.getCoefficient(1), 1e-9, what);
    expectRel(noisy.getStdError(), line.getStdError(), 1e-9, what);
    expectRel(noisy.getCorrelation(), line.getCorrelation(), 1e-9, what);
    EXPECT_EQ(noisy.getDegreesOfFreedom(), line.getDegreesOfFreedom()) << what;
  }
}

TEST(RegressionExp, PointsOnTheAsymptoteAndVerticalLines) {
  ExpRegression m;
  m.setOrigin(0, 2);
  m.addPoint(1, 2);  // on the asymptote: ignored
  EXPECT_EQ(m.getValue(1), kMissing);
  m.addPoint(3, 2 - std::exp(1.0));
  m.addPoint(3, 2 - std::exp(2.0));
  EXPECT_EQ(m.getDegreesOfFreedom(), 0);
  // Both points at x = 3: no slope, and the value is the line's own.
  EXPECT_EQ(m.getCoefficient(1), kMissing);
  // As for the plain line, points with one common x make a vertical line, and the answer there is
  // x itself. It does not pass through the exponential or the asymptote.
  EXPECT_EQ(m.getValue(3), 3);
  EXPECT_EQ(m.getValue(4), kMissing);
  // The distances are now e and e squared at x = 3 and e cubed at x = 4, so the logarithm rises
  // from a mean of 1.5 to 3. The curve goes down from 2 ever faster, because the kept points lie
  // below the asymptote.
  m.addPoint(4, 2 - std::exp(3.0));
  EXPECT_LT(m.getValue(10), 2);  // side taken from the first kept point
}

TEST(RegressionExp, ValueOverflowIsMissing) {
  ExpRegression m;
  // The two points lie on e to the power x. At x = 1000 that exceeds the range of a double, and
  // the model has to answer with a missing value in place of infinity.
  m.addPoint(0, 1);
  m.addPoint(1, std::exp(1.0));
  EXPECT_NEAR(m.getValue(2), std::exp(2.0), 1e-12);
  EXPECT_EQ(m.getValue(1000), kMissing);
}

// Line through a fixed point ------------------------------------------------

TEST(RegressionConstrained, MatchesLeastSquaresThroughTheAnchor) {
  struct Case {
    double x0, y0, b;
  };
  const Case cases[] = {{0, 0, 2}, {1, 1, 3}, {-5, 20, -0.4}};
  for (const Case& c : cases) {
    ConstrainedLinearRegression exact;
    ConstrainedLinearRegression noisy;
    exact.setOrigin(c.x0, c.y0);
    noisy.setOrigin(c.x0, c.y0);
    std::vector<Pt> d;  // offsets from the anchor
    for (int i = 1; i <= 9; ++i) {
      // The offsets run from -2.7 to 7.7 and do not hit 0, so there are points on both sides of
      // the anchor and each of them says something about the slope.
      const double dx = 1.3 * i - 4;
      exact.addPoint(c.x0 + dx, c.y0 + c.b * dx);
      d.push_back({dx, c.b * dx + noise(i)});
      noisy.addPoint(c.x0 + dx, c.y0 + d.back().y);
    }
    const std::string what = "anchor " + std::to_string(c.x0) + "," + std::to_string(c.y0);
    expectRel(exact.getCoefficient(1), c.b, 1e-12, what);
    expectRel(exact.getCoefficient(0), c.y0 - c.b * c.x0, 1e-12, what);
    EXPECT_NEAR(exact.getStdError(), 0, 1e-6) << what;
    // The correlation is 1 for the falling line with slope -0.4 as well, since it is a root of
    // explained variation and has no sign.
    EXPECT_NEAR(exact.getCorrelation(), 1, 1e-9) << what;
    EXPECT_EQ(exact.getValue(c.x0), c.y0) << what;

    long double sxx = 0, sxy = 0, my = 0;
    for (const Pt& p : d) {
      sxx += p.x * p.x;
      sxy += p.x * p.y;
      my += p.y;
    }
    my /= d.size();
    // The line is pinned to the anchor, so the slope is the sum of xy over the sum of x squared,
    // taken from the anchor and not from the means. The mean of y is needed only for the total
    // variation behind the correlation.
    const long double b = sxy / sxx;
    long double sse = 0, sst = 0;
    for (const Pt& p : d) {
      sse += (p.y - b * p.x) * (p.y - b * p.x);
      sst += (p.y - my) * (p.y - my);
    }
    // Only the slope is estimated, so one degree of freedom is lost and not two: nine points leave
    // 8.
    const double s = static_cast<double>(std::sqrt(sse / (d.size() - 1)));
    expectRel(noisy.getCoefficient(1), static_cast<double>(b), 1e-9, what);
    expectRel(noisy.getStdError(), s, 1e-9, what);
    expectRel(noisy.getCorrelation(), static_cast<double>(std::sqrt((sst - sse) / sst)), 1e-9,
              what);
    EXPECT_EQ(noisy.getDegreesOfFreedom(), 8) << what;
    for (const double dx : {-3.0, 0.0, 12.0}) {
      const double x = c.x0 + dx;
      expectRel(noisy.getValue(x), c.y0 + static_cast<double>(b) * dx, 1e-9, what);
      // The line is certain at the anchor, so its own error there is 0 and grows in proportion to
      // the distance. The prediction error does not drop below s, as a new observation still
      // scatters.
      expectRel(noisy.getConfidenceError(x), std::fabs(dx) * s / std::sqrt(static_cast<double>(sxx)),
                1e-9, what);
      expectRel(noisy.getPredictionError(x), s * std::sqrt(dx * dx / static_cast<double>(sxx) + 1),
                1e-9, what);
    }
  }
}

TEST(RegressionConstrained, NoSpreadInX) {
  ConstrainedLinearRegression m;
  m.setOrigin(2, 7);
  // Without spread in x the line is taken as vertical through the anchor. Coefficient 0 is then
  // the anchor's x, even before a point is added, and getValue at that x returns the anchor's y,
  // which is 7 whatever the points say.
  EXPECT_EQ(m.getCoefficient(0), 2);
  EXPECT_EQ(m.getStdError(), kMissing);
  for (const double y : {1.0, 9.0}) {
    m.addPoint(2, y);
  }
  EXPECT_EQ(m.getValue(2), 7);
  EXPECT_EQ(m.getValue(3), kMissing);
  EXPECT_EQ(m.getCoefficient(0), 2);
  EXPECT_EQ(m.getCoefficient(1), kMissing);
  EXPECT_EQ(m.getCoefficient(2), kMissing);
  EXPECT_EQ(m.getStdError(), kMissing);
  EXPECT_EQ(m.getConfidenceError(2), kMissing);
  EXPECT_EQ(m.getPredictionError(5), kMissing);

  // The anchor is at (0, 0) by default, so one point at (3, 6) settles the slope 2. No freedom
  // remains, 1 - 1 = 0, and the errors are missing; the plain line through two points reports a
  // standard error of 0 instead.
  ConstrainedLinearRegression single;  // spread, but no residual freedom
  single.addPoint(3, 6);
  EXPECT_EQ(single.getCoefficient(1), 2);
  EXPECT_EQ(single.getDegreesOfFreedom(), 0);
  EXPECT_EQ(single.getStdError(), kMissing);
  EXPECT_EQ(single.getConfidenceError(1), kMissing);
}

// Polynomial ----------------------------------------------------------------

double horner(const std::vector<double>& c, double x) {
  double v = 0;
  for (size_t i = c.size(); i-- > 0;) {
    v = v * x + c[i];
  }
  return v;
}

// Least squares by the normal equations, solved in long double: coefficients
// and (X^T X)^-1.
struct PolyRef {
  std::vector<long double> coef;
  std::vector<std::vector<long double>> inverse;
};

PolyRef referencePoly(const std::vector<Pt>& pts, int degree) {
  const int c = degree + 1;
  // Each row holds three parts: the c columns of the normal matrix, c columns that start as the
  // identity and turn into the inverse, and one column for the right-hand side.
  std::vector<std::vector<long double>> a(c, std::vector<long double>(2 * c + 1, 0));
  for (const Pt& p : pts) {
    for (int i = 0; i < c; ++i) {
      for (int j = 0; j < c; ++j) {
        a[i][j] += std::pow(static_cast<long double>(p.x), i + j);
      }
      a[i][2 * c] += std::pow(static_cast<long double>(p.x), i) * p.y;
    }
  }
  for (int i = 0; i < c; ++i) {
    a[i][c + i] = 1;
  }
  // Gauss-Jordan elimination clears each column above and below its pivot, so a diagonal matrix
  // remains. The largest entry is taken as pivot to limit rounding. There must be at least degree
  // + 1 distinct x; otherwise a pivot would be zero and the division would fail.
  for (int col = 0; col < c; ++col) {
    int pivot = col;
    for (int r = col + 1; r < c; ++r) {
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) {
        pivot = r;
      }
    }
    std::swap(a[col], a[pivot]);
    for (int r = 0; r < c; ++r) {
      if (r != col) {
        const long double f = a[r][col] / a[col][col];
        // Starting at col is enough, since the pivot row already has zeros to the left of it.
        for (int k = col; k <= 2 * c; ++k) {
          a[r][k] -= f * a[col][k];
        }
      }
    }
  }
  PolyRef ref;
  for (int i = 0; i < c; ++i) {
    // The rows have not been scaled during elimination, so the solution and the inverse are
    // divided by the diagonal here.
    ref.coef.push_back(a[i][2 * c] / a[i][i]);
    ref.inverse.emplace_back();
    for (int j = 0; j < c; ++j) {
      ref.inverse[i].push_back(a[i][c + j] / a[i][i]);
    }
  }
  return ref;
}

TEST(RegressionPolynomial, ExactPolynomialsAreRecovered) {
  struct Case {
    int degree;
    std::vector<double> coef;  // the curve sampled
    std::vector<double> xs;
  };
  const Case cases[] = {
      {2, {1, -2, 0.5}, {-2, -1, 0, 1, 2, 3}},
      {3, {0.25, 1, 0, -0.125}, {-3, -1.5, 0, 1, 2, 4, 5}},
      {2, {4, 3}, {0, 1, 2, 3}},  // a line: the quadratic term is 0
      // Degree above what the points determine: fitted as a quadratic with
      // the cubic term 0, and no freedom left for a standard error.
      {3, {2, -1, 3}, {1, 2, 4}},
      {6, {-1, 0.5}, {3, 8}},
      {1, {7, -2}, {0, 1, 2, 5}},
  };
  for (const Case& c : cases) {
    PolynomialRegression m(c.degree);
    for (const double x : c.xs) {
      m.addPoint(x, horner(c.coef, x));
    }
    const std::string what = "degree " + std::to_string(c.degree) + " on " +
                             std::to_string(c.xs.size()) + " points";
    for (int i = 0; i <= c.degree; ++i) {
      // Terms beyond the sampled curve are expected to be 0, whether the points rule them out or
      // are too few to fit them.
      const double expected = i < static_cast<int>(c.coef.size()) ? c.coef[i] : 0.0;
      EXPECT_NEAR(m.getCoefficient(i), expected, 1e-9) << what << " c" << i;
    }
    EXPECT_EQ(m.getCoefficient(c.degree + 1), kMissing) << what;
    EXPECT_EQ(m.getCoefficient(-1), kMissing) << what;
    // The count uses the degree asked for and not the one that could be fitted, so it may be
    // negative: degree 6 on two points gives 2 - 6 - 1 = -5.
    EXPECT_EQ(m.getDegreesOfFreedom(), static_cast<int>(c.xs.size()) - c.degree - 1) << what;
    EXPECT_NEAR(m.getStdError(), 0, 1e-6) << what;
    EXPECT_NEAR(m.getCorrelation(), 1, 1e-9) << what;
    for (const double x : {-0.7, 2.2, 6.0}) {
      expectRel(m.getValue(x), horner(c.coef, x), 1e-9, what);
    }
  }
}

TEST(RegressionPolynomial, NoisyDataMatchNormalEquations) {
  for (const int degree : {1, 2, 3, 5}) {
    std::vector<Pt> pts;
    for (int i = 0; i < 17; ++i) {
      const double x = -2 + 0.3 * i;
      pts.push_back({x, 1 + x - 0.5 * x * x + noise(i)});
    }
    PolynomialRegression m(degree);
    feed(m, pts);
    const PolyRef ref = referencePoly(pts, degree);
    std::vector<double> coef;
    for (const long double v : ref.coef) {
      coef.push_back(static_cast<double>(v));
    }
    long double sse = 0, my = 0, sst = 0;
    for (const Pt& p : pts) {
      sse += (horner(coef, p.x) - p.y) * (horner(coef, p.x) - p.y);
      my += p.y;
    }
    my /= pts.size();
    for (const Pt& p : pts) {
      sst += (p.y - my) * (p.y - my);
    }
    const int dof = static_cast<int>(pts.size()) - degree - 1;
    const double s = static_cast<double>(std::sqrt(sse / dof));
    const std::string what = "degree " + std::to_string(degree);
    for (int i = 0; i <= degree; ++i) {
      expectRel(m.getCoefficient(i), coef[i], 1e-9, what);
    }
    EXPECT_EQ(m.getDegreesOfFreedom(), dof) << what;
    expectRel(m.getStdError(), s, 1e-9, what);
    expectRel(m.getCorrelation(), static_cast<double>(std::sqrt(1 - sse / sst)), 1e-9, what);
    for (const double x : {-2.5, 0.0, 1.7, 4.0}) {
      // h is the quadratic form v^T (X^T X)^-1 v, where v holds the powers of x from 0 up to the
      // degree. The error of the curve is s times the root of h; the error of a new observation
      // adds 1 under the root.
      long double h = 0;
      for (int i = 0; i <= degree; ++i) {
        for (int j = 0; j <= degree; ++j) {
          h += std::pow(static_cast<long double>(x), i + j) * ref.inverse[i][j];
        }
      }
      expectRel(m.getValue(x), horner(coef, x), 1e-9, what);
      expectRel(m.getConfidenceError(x), s * static_cast<double>(std::sqrt(h)), 1e-8, what);
      expectRel(m.getPredictionError(x), s * static_cast<double>(std::sqrt(1 + h)), 1e-8, what);
    }
  }
}

TEST(RegressionPolynomial, RepeatedXLowersTheFittedDegree) {
  // Two distinct x under a quadratic: the line through (1, mean of 2 and 4)
  // and (2, 9).
  PolynomialRegression m(2);
  // The quadratic term is dropped because there are only two distinct x. The fitted line goes
  // through (1, 3) and (2, 9), so the slope is 6, the intercept 3 - 6 = -3 and the value at 3 is
  // 15.
  feed(m, {{1, 2}, {1, 4}, {2, 9}});
  EXPECT_NEAR(m.getCoefficient(1), 6, 1e-12);
  EXPECT_NEAR(m.getCoefficient(0), -3, 1e-12);
  EXPECT_EQ(m.getCoefficient(2), 0);
  EXPECT_NEAR(m.getValue(3), 15, 1e-12);
  EXPECT_EQ(m.getDegreesOfFreedom(), 0);

  // One distinct x, or one point: nothing to fit.
  for (const std::vector<Pt>& pts : {std::vector<Pt>{{3, 1}, {3, 5}, {3, 2}, {3, 8}},
                                     std::vector<Pt>{{3, 1}}, std::vector<Pt>{}}) {
    PolynomialRegression none(2);
    feed(none, pts);
    EXPECT_EQ(none.getValue(3), kMissing);
    EXPECT_EQ(none.getCoefficient(0), kMissing);
    EXPECT_EQ(none.getCoefficient(2), kMissing);
    // With no fit, the value and the coefficients are missing, but the error queries answer 0. A
    // caller cannot conclude from an error of 0 that a curve exists.
    EXPECT_EQ(none.getConfidenceError(3), 0);
    EXPECT_EQ(none.getStdError(), 0);
  }
}

TEST(RegressionPolynomial, RefitsAfterEachNewPoint) {
  const std::vector<Pt> pts = {{0, 1}, {1, 3}, {2, 2}, {3, 7}, {4, 4}, {5, 9}};
  PolynomialRegression grown(2);
  for (size_t i = 0; i < pts.size(); ++i) {
    // Each round asks the grown model for answers before the next point is added, so a result kept
    // from the shorter data set would differ from the fresh model. The fresh model is fed the
    // first i + 1 points only, and equality has to be exact.
    grown.addPoint(pts[i].x, pts[i].y);
    PolynomialRegression fresh(2);
    feed(fresh, std::vector<Pt>(pts.begin(), pts.begin() + static_cast<long>(i) + 1));
    // Ask in different orders so that stale caches would show.
    const double c = grown.getConfidenceError(2.5);
    EXPECT_EQ(allAnswers(grown, {-1, 2.5, 8}), allAnswers(fresh, {-1, 2.5, 8})) << i;
    EXPECT_EQ(c, fresh.getConfidenceError(2.5)) << i;
  }
}

TEST(RegressionPolynomial, DegreeIsBounded) {
  constexpr int kMax = PolynomialRegression::kMaxDegree;
  struct Case {
    int asked, used;
  };
  const Case cases[] = {{INT_MAX, kMax}, {kMax + 1, kMax}, {kMax, kMax}, {-7, 0}, {INT_MIN, 0}};
  for (const Case& c : cases) {
    PolynomialRegression m(c.asked);
    // The points lie on x squared + x + 1, so a degree of 2 or more must give 1 for the quadratic
    // term and 0 for the highest one. The degree used also shows in the degrees of freedom, 3 -
    // used - 1.
    feed(m, {{0, 1}, {1, 3}, {2, 7}});
    EXPECT_EQ(m.getDegreesOfFreedom(), 3 - c.used - 1) << c.asked;
    EXPECT_EQ(m.getCoefficient(c.used + 1), kMissing) << c.asked;
    if (c.used >= 2) {
      EXPECT_NEAR(m.getCoefficient(2), 1, 1e-12) << c.asked;
      EXPECT_EQ(m.getCoefficient(c.used), 0) << c.asked;
    } else {
      EXPECT_EQ(m.getValue(1), kMissing) << c.asked;  // degree 0 never fits
    }
  }
}

TEST(RegressionPolynomial, OversizedFitIsRefused) {
  constexpr int kMax = PolynomialRegression::kMaxDegree;
  // This is the smallest number of points whose product with the coefficient count exceeds the
  // limit. With a limit of 10 and 4 coefficients it would be 10 / 4 + 1 = 3 points: 12 is over,
  // while 8 for two points is not.
  const uint64_t points = PolynomialRegression::kMaxFactorElements / (kMax + 1) + 1;
  PolynomialRegression m(kMax);
  for (uint64_t i = 0; i < points; ++i) {
    // The x values are all distinct and y is constant, so the data could be fitted. The missing
    // answers therefore come from the size limit and not from repeated x.
    m.addPoint(static_cast<double>(i) * 1e-6, 1);
  }
  EXPECT_EQ(m.getValue(0), kMissing);
  EXPECT_EQ(m.getCoefficient(0), kMissing);
}

TEST(RegressionPolynomial, PowersBeyondDoubleRangeLowerTheDegree) {
  // x^k overflows from k = 7 on; the fit stays finite and exact for a line.
  PolynomialRegression m(PolynomialRegression::kMaxDegree);
  for (int i = 1; i <= 12; ++i) {
    // The largest x is 1.2e46. Its sixth power is about 3e276 and still fits in a double, but the
    // seventh power of even the smallest x, 1e45, would be 1e315.
    m.addPoint(i * 1e45, 2);
  }
  EXPECT_NEAR(m.getValue(3e45), 2, 1e-6);
  EXPECT_NEAR(m.getCoefficient(0), 2, 1e-6);
  EXPECT_EQ(m.getCoefficient(PolynomialRegression::kMaxDegree), 0);
}

// All models ----------------------------------------------------------------

TEST(RegressionFactory, TypeCodesSelectModels) {
  struct Case {
    int type;
    const std::type_info& model;
    int dofOnTenPoints;
  };
  // Codes 0, -1 and -2 choose special models, and for the polynomial the code is also the degree.
  // Other codes, however extreme, fall back to the plain line. The freedom on ten points tells
  // degrees apart: code 7 gives 10 - 8 = 2.
  const Case cases[] = {
      {0, typeid(ConstrainedLinearRegression), 9},
      {-1, typeid(ExpRegression), 8},
      {-2, typeid(LogRegression), 8},
      {1, typeid(LinearRegression), 8},
      {2, typeid(PolynomialRegression), 7},
      {7, typeid(PolynomialRegression), 2},
      {255, typeid(PolynomialRegression), 10 - 256},
      {256, typeid(LinearRegression), 8},
      {-3, typeid(LinearRegression), 8},
      {INT_MIN, typeid(LinearRegression), 8},
      {INT_MAX, typeid(LinearRegression), 8},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<Regression> m = createRegression(c.type);
    ASSERT_NE(m, nullptr);
    // The type is taken from a reference to the object and not from the pointer, because typeid
    // looks up the dynamic type only for an object of a polymorphic class.
    const Regression& model = *m;
    EXPECT_EQ(typeid(model), c.model) << c.type;
    for (int i = 1; i <= 10; ++i) {
      m->addPoint(i, i * 0.5 + 1);
    }
    EXPECT_EQ(m->getDegreesOfFreedom(), c.dofOnTenPoints) << c.type;
  }
}

constexpr int kAllTypes[] = {0, -1, -2, 1, 2, 5};

TEST(RegressionAllModels, NonFinitePointsAreRefused) {
  const double inf = kInf, nan = std::nan("");
  for (const int type : kAllTypes) {
    const std::unique_ptr<Regression> clean = createRegression(type);
    const std::unique_ptr<Regression> dirty = createRegression(type);
    // With the origin at (-1, -1), all finite points lie to the right of it and above it. The
    // logarithmic and exponential models therefore keep each of them, and both models work from
    // the same points.
    clean->setOrigin(-1, -1);
    dirty->setOrigin(-1, -1);
    // Bad points come first as well as between good ones. If one of them were counted, or settled
    // the side of the origin, the degrees of freedom or the values would differ from those of the
    // clean model.
    dirty->addPoint(nan, 1);
    dirty->addPoint(1, inf);
    for (int i = 0; i < 8; ++i) {
      clean->addPoint(i, 1 + i * 0.5 + noise(i));
      dirty->addPoint(i, 1 + i * 0.5 + noise(i));
      dirty->addPoint(i, nan);
      dirty->addPoint(-inf, i);
    }
    EXPECT_EQ(allAnswers(*dirty, {0.5, 3, 20}), allAnswers(*clean, {0.5, 3, 20})) << type;
  }
}

TEST(RegressionAllModels, HostileInputNeverYieldsNaNOrInfinity) {
  // The square of the first number overflows, and the second is the smallest positive double,
  // whose square becomes 0. Together they push the sums behind a fit out of range at both ends.
  const double big = 1.7e308, tiny = 4.9e-324;
  const std::vector<std::vector<Pt>> sets = {
      {},
      {{0, 0}},
      {{1, 1}, {1, 1}, {1, 1}},
      {{big, big}, {-big, -big}, {big, -big}},
      {{tiny, 1}, {2 * tiny, 2}, {3 * tiny, 3}},
      {{1e200, 1}, {2e200, 2}, {3e200, -1e200}},
      {{-1, 1e-300}, {1, 1e300}, {2, -1e300}, {3, 0}},
  };
  // The queries themselves also include infinities and NaN. A model has to answer those with a
  // finite number too, such as the missing value.
  const std::vector<double> xs = {0, -1, 1, big, -big, tiny, kInf, -kInf, std::nan("")};
  for (const int type : kAllTypes) {
    for (size_t s = 0; s < sets.size(); ++s) {
      const std::unique_ptr<Regression> m = createRegression(type);
      feed(*m, sets[s]);
      for (const double v : allAnswers(*m, xs)) {
        EXPECT_TRUE(std::isfinite(v)) << "type " << type << " set " << s;
      }
    }
  }
}

// Quantiles -----------------------------------------------------------------

// z with P(Z <= z) = p by Newton's method on erfc, which keeps full relative
// precision in the lower tail; from 0 the iterates fall monotonically onto
// the root because the cdf is convex there.
double referenceNormalQuantile(double p) {
  // Reflection keeps the search in the lower half, where the argument of erfc is not negative and
  // the cdf is convex. For p = 0.1 the first step goes from 0 to -0.4 / 0.3989, about -1.003, on
  // the way to -1.2816.
  if (p > 0.5) {
    return -referenceNormalQuantile(1 - p);
  }
  double z = 0;
  for (int i = 0; i < 100; ++i) {
    const double f = 0.5 * std::erfc(-z / std::sqrt(2.0)) - p;
    z -= f / (std::exp(-z * z / 2) / std::sqrt(2 * std::numbers::pi));
  }
  return z;
}

TEST(RegressionQuantiles, NormalQuantile) {
  struct Known {
    double p, z;
  };
  // Standard table values.
  const Known known[] = {{0.5, 0},          {0.9, 1.2815516},  {0.95, 1.6448536},
                         {0.975, 1.959964}, {0.995, 2.5758293}, {0.999, 3.0902323}};
  for (const Known& k : known) {
    EXPECT_NEAR(inverseNormalCdf(k.p), k.z, 1e-6) << k.p;
    EXPECT_NEAR(inverseNormalCdf(1 - k.p), -k.z, 1e-6) << k.p;
  }
  for (double p = 1e-4; p < 0.5; p *= 1.2) {
    for (const double q : {p, 1 - p}) {
      EXPECT_NEAR(inverseNormalCdf(q), referenceNormalQuantile(q), 1e-6) << q;
    }
    // The two tails have to mirror each other exactly, not just within the tolerance used against
    // the reference.
    EXPECT_EQ(inverseNormalCdf(p), -inverseNormalCdf(1 - p)) << p;
  }
  // Arguments outside 0 to 1, and NaN, give 0, while the two ends themselves, where the quantile
  // is infinite, give the missing value. The Student function below treats both groups alike and
  // returns -1.
  for (const double p : {-0.1, 1.5, -kInf, kInf, std::nan("")}) {
    EXPECT_EQ(inverseNormalCdf(p), 0) << p;
  }
  EXPECT_EQ(inverseNormalCdf(0), kMissing);
  EXPECT_EQ(inverseNormalCdf(1), kMissing);
}

// P(T <= t) by Simpson's rule on the t density.
double studentCdf(int n, double t) {
  const double df = n;
  // Logarithms of the gamma function are used because the gamma values themselves overflow for
  // large n such as 10000. For n = 1 the result is -ln(pi), which gives the density 1 / pi at 0.
  const double logNorm =
      std::lgamma((df + 1) / 2) - std::lgamma(df / 2) - 0.5 * std::log(df * std::numbers::pi);
  auto density = [&](double u) { return std::exp(logNorm - (df + 1) / 2 * std::log1p(u * u / df)); };
  // Simpson's rule needs an even number of steps. Odd inner points get weight 4 and even ones 2.
  // The integral runs from 0 to t only, and the half below 0 is added as 0.5 because the density
  // is symmetric.
  const int steps = 20000;
  const double h = t / steps;
  double sum = density(0) + density(t);
  for (int i = 1; i < steps; ++i) {
    sum += (i % 2 ? 4 : 2) * density(i * h);
  }
  return 0.5 + sum * h / 3;
}

TEST(RegressionQuantiles, StudentTQuantile) {
  struct Known {
    int n;
    double p, t;
  };
  // Standard table values.
  const Known known[] = {
      {1, 0.975, 12.7062047}, {2, 0.975, 4.3026527}, {3, 0.975, 3.1824463}, {10, 0.975, 2.2281389},
      {1, 0.95, 6.3137515},   {2, 0.95, 2.9199856},  {4, 0.995, 4.6040949}, {5, 0.95, 2.0150484},
      {30, 0.975, 2.0422725}, {3, 0.9, 1.6377444},   {120, 0.975, 1.9799304},
      {4, 0.975, 2.7764451},  {5, 0.99, 3.3649300},  {3, 0.75, 0.7648923},
  };
  for (const Known& k : known) {
    EXPECT_NEAR(inverseStudentT(k.n, k.p), k.t, 1e-4) << k.n << " " << k.p;
    EXPECT_EQ(inverseStudentT(k.n, 1 - k.p), -inverseStudentT(k.n, k.p)) << k.n << " " << k.p;
  }
  for (const int n : {1, 2, 3, 4, 5, 7, 10, 30, 100, 10000}) {
    for (const double p : {0.6, 0.75, 0.9, 0.95, 0.975, 0.99, 0.999}) {
      const double t = inverseStudentT(n, p);
      // The tolerance shrinks with the upper tail, so the far quantiles are held to the same
      // relative accuracy: it is 8e-6 at p = 0.6 and 2e-8 at p = 0.999.
      EXPECT_NEAR(studentCdf(n, t), p, 2e-5 * (1 - p)) << n << " " << p;
    }
    EXPECT_NEAR(inverseStudentT(n, 0.5), 0, 1e-15) << n;
  }
  for (const double p : {0.0, 1.0, -0.5, 2.0, std::nan("")}) {
    EXPECT_EQ(inverseStudentT(5, p), -1.0) << p;
  }
  // The degrees of freedom must be at least 1. Zero and negative counts return -1, just as an
  // unusable probability does.
  EXPECT_EQ(inverseStudentT(0, 0.975), -1.0);
  EXPECT_EQ(inverseStudentT(-3, 0.975), -1.0);
  EXPECT_EQ(inverseStudentT(INT_MIN, 0.975), -1.0);
  EXPECT_TRUE(std::isfinite(inverseStudentT(INT_MAX, 0.975)));
  // With very many degrees of freedom the t distribution approaches the normal one, so the largest
  // int has to give a finite result that agrees with the normal quantile.
  EXPECT_NEAR(inverseStudentT(INT_MAX, 0.975), inverseNormalCdf(0.975), 1e-6);
}

}  // namespace
}  // namespace qor
