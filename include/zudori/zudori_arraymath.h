/* zudori: array arithmetic and statistics (CArrayMath_).
 *
 * An ArrayMath object owns a copy of an array of doubles and transforms it in
 * place; every transforming function returns the handle itself so that calls
 * can be chained. An absent element is ZUDORI_NO_VALUE (1.7e308); NaN handed
 * in is stored as it. Arrays are a pointer followed by a count (a count of 0
 * or less is an empty array) and are read, not kept, except by
 * CArrayMath_aggregate, which writes over the caller's array.
 *
 * The date and spacing selections leave their answer in the array: an element
 * kept unchanged is a major position, -1.7e308 a minor one, ZUDORI_NO_VALUE
 * none. Array results point into storage of the object (or, for aggregate,
 * the caller's) and are not to be freed.
 */
#ifndef ZUDORI_ARRAYMATH_H
#define ZUDORI_ARRAYMATH_H

#include "zudori/zudori_base.h"

ZUDORI_HANDLE(ArrayMath)

ZUDORI_BEGIN_DECLS

/* A new object over a copy of the values, owned by the caller until
 * CArrayMath_destroy. */
ZUDORI_API CArrayMath* CArrayMath_create(const double* data, int count);
/* Ends the object; the handle must be live. */
ZUDORI_API void CArrayMath_destroy(CArrayMath* am);

/* Element-wise with b over the first min(count, b count) elements, or with a
 * constant; an absent operand gives ZUDORI_NO_VALUE. */
ZUDORI_API CArrayMath* CArrayMath_add(CArrayMath* am, const double* b, int count);
ZUDORI_API CArrayMath* CArrayMath_add2(CArrayMath* am, double v);
ZUDORI_API CArrayMath* CArrayMath_sub(CArrayMath* am, const double* b, int count);
ZUDORI_API CArrayMath* CArrayMath_sub2(CArrayMath* am, double v);
ZUDORI_API CArrayMath* CArrayMath_mul(CArrayMath* am, const double* b, int count);
ZUDORI_API CArrayMath* CArrayMath_mul2(CArrayMath* am, double v);
ZUDORI_API CArrayMath* CArrayMath_div(CArrayMath* am, const double* b, int count);
ZUDORI_API CArrayMath* CArrayMath_div2(CArrayMath* am, double v);
/* Division where 0/0 gives zeroByZero and anything else over 0 is absent. */
ZUDORI_API CArrayMath* CArrayMath_financeDiv(CArrayMath* am, const double* b, int count,
                                             double zeroByZero);

/* Running operations over the present elements; an offset below 1 does
 * nothing. shift moves values offset places later and fills the front. */
ZUDORI_API CArrayMath* CArrayMath_shift(CArrayMath* am, int offset, double fillValue);
ZUDORI_API CArrayMath* CArrayMath_delta(CArrayMath* am, int offset);
ZUDORI_API CArrayMath* CArrayMath_rate(CArrayMath* am, int offset);
ZUDORI_API CArrayMath* CArrayMath_abs(CArrayMath* am);
ZUDORI_API CArrayMath* CArrayMath_acc(CArrayMath* am);

/* Keep the elements whose test value (b, or the element itself when b is
 * empty) is >, >=, <, <=, == or != 0; the others become fillValue. */
ZUDORI_API CArrayMath* CArrayMath_selectGTZ(CArrayMath* am, const double* b, int count,
                                            double fillValue);
ZUDORI_API CArrayMath* CArrayMath_selectGEZ(CArrayMath* am, const double* b, int count,
                                            double fillValue);
ZUDORI_API CArrayMath* CArrayMath_selectLTZ(CArrayMath* am, const double* b, int count,
                                            double fillValue);
ZUDORI_API CArrayMath* CArrayMath_selectLEZ(CArrayMath* am, const double* b, int count,
                                            double fillValue);
ZUDORI_API CArrayMath* CArrayMath_selectEQZ(CArrayMath* am, const double* b, int count,
                                            double fillValue);
ZUDORI_API CArrayMath* CArrayMath_selectNEZ(CArrayMath* am, const double* b, int count,
                                            double fillValue);

/* Over chart times: mark the first element of each new calendar unit, every
 * majorStep-th as major and the others as minor. The first element counts as
 * a start when it lies no more than initialMargin seconds after one. */
ZUDORI_API CArrayMath* CArrayMath_selectStartOfSecond(CArrayMath* am, int majorStep,
                                                      double initialMargin);
ZUDORI_API CArrayMath* CArrayMath_selectStartOfMinute(CArrayMath* am, int majorStep,
                                                      double initialMargin);
ZUDORI_API CArrayMath* CArrayMath_selectStartOfHour(CArrayMath* am, int majorStep,
                                                    double initialMargin);
ZUDORI_API CArrayMath* CArrayMath_selectStartOfDay(CArrayMath* am, int majorStep,
                                                   double initialMargin);
/* Weeks begin on Sunday. */
ZUDORI_API CArrayMath* CArrayMath_selectStartOfWeek(CArrayMath* am, int majorStep,
                                                    double initialMargin);
ZUDORI_API CArrayMath* CArrayMath_selectStartOfMonth(CArrayMath* am, int majorStep,
                                                     double initialMargin);
ZUDORI_API CArrayMath* CArrayMath_selectStartOfYear(CArrayMath* am, int majorStep,
                                                    double initialMargin);
/* Marks by index distance from initialMargin: multiples of majorStep major,
 * of minorStep (when at least 1) minor. */
ZUDORI_API CArrayMath* CArrayMath_selectRegularSpacing(CArrayMath* am, int majorStep,
                                                       int minorStep, int initialMargin);

/* Keeps length elements from startIndex (a negative length: up to the end). */
ZUDORI_API CArrayMath* CArrayMath_trim(CArrayMath* am, int startIndex, int length);
/* Inserts before position; a position outside the array appends. */
ZUDORI_API CArrayMath* CArrayMath_insert(CArrayMath* am, const double* b, int count, int position);
ZUDORI_API CArrayMath* CArrayMath_insert2(CArrayMath* am, double value, int count, int position);
ZUDORI_API CArrayMath* CArrayMath_replace(CArrayMath* am, double from, double to);

/* Moving-window statistics over the present elements; an interval below 2
 * does nothing, and the first interval - 1 elements become absent. */
ZUDORI_API CArrayMath* CArrayMath_movAvg(CArrayMath* am, int interval);
ZUDORI_API CArrayMath* CArrayMath_expAvg(CArrayMath* am, double smoothingFactor);
ZUDORI_API CArrayMath* CArrayMath_movMed(CArrayMath* am, int interval);
ZUDORI_API CArrayMath* CArrayMath_movPercentile(CArrayMath* am, int interval, double percentile);
ZUDORI_API CArrayMath* CArrayMath_movMax(CArrayMath* am, int interval);
ZUDORI_API CArrayMath* CArrayMath_movMin(CArrayMath* am, int interval);
ZUDORI_API CArrayMath* CArrayMath_movStdDev(CArrayMath* am, int interval);
/* Moving correlation with b, or with the index when b is empty. */
ZUDORI_API CArrayMath* CArrayMath_movCorr(CArrayMath* am, int interval, const double* b, int count);
/* LOWESS smoothing against the index, or against x. */
ZUDORI_API CArrayMath* CArrayMath_lowess(CArrayMath* am, double smoothness, int iterations);
ZUDORI_API CArrayMath* CArrayMath_lowess2(CArrayMath* am, const double* x, int count,
                                          double smoothness, int iterations);

/* The current array, valid until CArrayMath_insert, CArrayMath_insert2 or
 * CArrayMath_destroy. */
ZUDORI_API void CArrayMath_result(CArrayMath* am, const double** data, int* count);
/* Statistics of the present elements: max gives -1.7e308 and min
 * ZUDORI_NO_VALUE when there are none, the others 0. */
ZUDORI_API double CArrayMath_max(CArrayMath* am);
ZUDORI_API double CArrayMath_min(CArrayMath* am);
ZUDORI_API double CArrayMath_avg(CArrayMath* am);
ZUDORI_API double CArrayMath_sum(CArrayMath* am);
ZUDORI_API double CArrayMath_med(CArrayMath* am);
ZUDORI_API double CArrayMath_stdDev(CArrayMath* am);
ZUDORI_API double CArrayMath_percentile(CArrayMath* am, double percentile);
/* The first index of the largest (smallest) element, -1 when none. */
ZUDORI_API int CArrayMath_maxIndex(CArrayMath* am);
ZUDORI_API int CArrayMath_minIndex(CArrayMath* am);
/* Reduces source to one value per group, a group starting at index 0 and at
 * each element of the object's array that is not absent. Method: 0 sum,
 * 1 average (also any other code), 2 standard deviation, 3 minimum, 4 median,
 * 5 maximum, 6 percentile parameter, 7 first, 8 last, 9 count. The results
 * are written over the front of source, followed by the source elements
 * beyond the object's count; data receives source itself. */
ZUDORI_API void CArrayMath_aggregate(CArrayMath* am, double* source, int count, int method,
                                     double parameter, const double** data, int* resultCount);

ZUDORI_END_DECLS

#endif /* ZUDORI_ARRAYMATH_H */
