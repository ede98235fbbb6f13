#include "chart/template_expression.h"

#include <cctype>
#include <cmath>
#include <cstddef>
#include <string>

#include "core/number_text.h"

namespace zd {

namespace {

// What x / 0 gives for x other than 0: the largest magnitude that still
// formats as a plain number.
constexpr double kDivideByZero = 1.79e308;

bool isOperator(char c) {
  return c == '+' || c == '-' || c == '*' || c == '/' || c == '%' || c == '^' || c == '(' ||
         c == ')';
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

class Evaluator {
 public:
  explicit Evaluator(std::string_view text) : s_(text) {}

  double expression() {
    double value = term();
    for (;;) {
      skipBlanks();
      if (at('+')) {
        ++pos_;
        value += term();
      } else if (at('-')) {
        ++pos_;
        value -= term();
      } else {
        return value;
      }
    }
  }

  bool tooDeep() const { return tooDeep_; }

 private:
  // An optional sign, a primary, then any run of the four operators that
  // share one precedence. The sign belongs to the first primary only.
  double term() {
    double value = signedPrimary();
    for (;;) {
      skipBlanks();
      if (pos_ >= s_.size()) return value;
      const char op = s_[pos_];
      if (op != '*' && op != '/' && op != '%' && op != '^') return value;
      ++pos_;
      value = apply(op, value, signedPrimary());
    }
  }

  double signedPrimary() {
    skipBlanks();
    bool negative = false;
    if (at('+') || at('-')) {
      negative = s_[pos_] == '-';
      ++pos_;
    }
    const double value = primary();
    return negative ? -value : value;
  }

  double primary() {
    skipBlanks();
    if (tooDeep_ || pos_ >= s_.size()) return 0.0;
    if (s_[pos_] == '(') {
      ++pos_;
      if (++depth_ > kMaxExpressionNesting) {
        tooDeep_ = true;
        return 0.0;
      }
      const double value = expression();
      --depth_;
      if (at(')')) ++pos_;
      while (pos_ < s_.size() && !isOperator(s_[pos_])) ++pos_;
      return value;
    }
    if (isOperator(s_[pos_])) return 0.0;
    return number();
  }

  // The text up to the next operator, blanks around it dropped. A sign
  // right after 'e' or 'E' in a number that begins with a digit is the
  // exponent's, which is how inserted values write large and small numbers.
  double number() {
    const size_t start = pos_;
    const bool digitFirst = std::isdigit(static_cast<unsigned char>(s_[start])) != 0;
    while (pos_ < s_.size()) {
      const char c = s_[pos_];
      if (isOperator(c)) {
        const bool exponentSign = (c == '+' || c == '-') && digitFirst && pos_ > start &&
                                  (s_[pos_ - 1] == 'e' || s_[pos_ - 1] == 'E');
        if (!exponentSign) break;
      }
      ++pos_;
    }
    size_t end = pos_;
    while (end > start && isBlank(s_[end - 1])) --end;
    // A copy, so that the reader stops where the token does.
    const std::string token(s_.substr(start, end - start));
    return parseNumber(token.c_str());
  }

  static double apply(char op, double a, double b) {
    switch (op) {
      case '*':
        return a * b;
      case '/':
        if (b == 0.0) {
          if (a == 0.0) return 1.0;
          return a > 0.0 ? kDivideByZero : -kDivideByZero;
        }
        return a / b;
      case '%':
        if (b == 0.0) return std::nan("");
        return std::fmod(a, b);
      default:
        return std::pow(a, b);
    }
  }

  bool at(char c) const { return pos_ < s_.size() && s_[pos_] == c; }

  void skipBlanks() {
    while (pos_ < s_.size() && isBlank(s_[pos_])) ++pos_;
  }

  std::string_view s_;
  size_t pos_ = 0;
  int depth_ = 0;
  bool tooDeep_ = false;
};

}  // namespace

bool evaluateExpression(std::string_view expression, double& result) {
  Evaluator evaluator(expression);
  const double value = evaluator.expression();
  if (evaluator.tooDeep()) return false;
  result = value;
  return true;
}

}  // namespace zd
