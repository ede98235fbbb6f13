// The arithmetic of computed label fields ("{=expression|format}"): a small
// evaluator over doubles with the operators + - * / % ^ and parentheses.
// Its grammar is deliberately loose, because the expressions are written by
// chart users and hold numbers that other fields inserted: empty operands
// count as 0, text that is no number reads as 0, division by zero gives fixed
// values, and text after the expression is ignored.
#pragma once

#include <string_view>

namespace zd {

// Parentheses may nest this deep; an expression nested deeper is refused,
// so that hostile templates cannot exhaust the stack.
inline constexpr int kMaxExpressionNesting = 64;

// Evaluates expression into result. '*', '/', '%' and '^' share one
// precedence and apply left to right ("2*3^2" is 36), above '+' and '-'; a
// leading sign applies to the first primary of a term ("-2^2" is 4); a
// missing ')' at the end is tolerated. 0/0 gives 1, x/0 gives +-1.79e308,
// and the remainder by 0 is NaN. Returns false (result untouched) only when
// the parentheses nest deeper than kMaxExpressionNesting.
[[nodiscard]] bool evaluateExpression(std::string_view expression, double& result);

}  // namespace zd
