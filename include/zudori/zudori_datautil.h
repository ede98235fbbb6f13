/* zudori: data utilities: the data accelerator (CDataAccelerator_), random
 * tables (CRanTable_), random series (CRanSeries_) and the finance simulator
 * (CFinanceSimulator_).
 *
 * A data accelerator thins very long, growing series that share one array of
 * x values, so that a line layer fed from it (CXYChart_addLineLayer3) draws
 * about as many points as the plot can show. It keeps the caller's pointers:
 * the x array and every series array are neither copied nor freed, and must
 * stay valid, growing only at their ends (then CDataAccelerator_extendLength),
 * until CDataAccelerator_destroy.
 *
 * The random objects draw from their own generator, seeded at creation: the
 * same seed and the same calls give the same numbers, and the C library's
 * rand state is never touched. Array results point into storage of the
 * object, valid until it is destroyed (a table's column changes when it is
 * filled again). Counts of 0 or less give no values; a get function asked
 * for more than 67108864 (2^26) values gives an empty array.
 *
 * Chart times are seconds from 0001-01-01 00:00:00. The functions test no
 * handle: each must be a live object of its interface.
 */
#ifndef ZUDORI_DATAUTIL_H
#define ZUDORI_DATAUTIL_H

#include "zudori/zudori_base.h"

ZUDORI_HANDLE(DataAccelerator)
ZUDORI_HANDLE(RanTable)
ZUDORI_HANDLE(RanSeries)
ZUDORI_HANDLE(FinanceSimulator)

ZUDORI_BEGIN_DECLS

/* A new accelerator over the caller's x values (ascending), kept by pointer. */
ZUDORI_API CDataAccelerator* CDataAccelerator_create(const double* x, int count);
ZUDORI_API void CDataAccelerator_destroy(CDataAccelerator* accelerator);
/* Adds the series under id (or brings it up to date), kept by pointer; an
 * id of NULL or "" replaces the x array instead. */
ZUDORI_API void CDataAccelerator_addDataSeries(CDataAccelerator* accelerator, const char* id,
                                               const double* values, int count);
/* The x array and every series array now hold count values; a count below
 * the current one is ignored. */
ZUDORI_API void CDataAccelerator_extendLength(CDataAccelerator* accelerator, int count);
/* The x range about to be shown and the number of points it can use. */
ZUDORI_API void CDataAccelerator_setSubsetRange(CDataAccelerator* accelerator, double x1, double x2,
                                                int pointCount);

/* A table of columns x rows random values (none when the product exceeds
 * 2^26). */
ZUDORI_API CRanTable* CRanTable_create(int seed, int columns, int rows);
ZUDORI_API void CRanTable_destroy(CRanTable* table);
/* Keeps, in every column, the rows whose value in the (ascending) column lies
 * in [startTime, endTime]; the number kept. */
ZUDORI_API int CRanTable_selectDate(CRanTable* table, int column, double startTime, double endTime);
/* Uniform values between a and b. */
ZUDORI_API void CRanTable_setCol(CRanTable* table, int column, double a, double b);
/* A random walk from start by steps between stepA and stepB, kept inside
 * [lowerLimit, upperLimit]. */
ZUDORI_API void CRanTable_setCol2(CRanTable* table, int column, double start, double stepA,
                                  double stepB, double lowerLimit, double upperLimit);
/* Chart times from startTime by timeStep seconds (steps of 30 days and more,
 * or weekdays only, on the calendar). */
ZUDORI_API void CRanTable_setDateCol(CRanTable* table, int column, double startTime, double timeStep,
                                     bool weekdaysOnly);
/* High, low, open and close prices in columns firstColumn to firstColumn + 3. */
ZUDORI_API void CRanTable_setHLOCCols(CRanTable* table, int firstColumn, double start, double stepA,
                                      double stepB, double lowerLimit, double upperLimit);
/* The column's values (NULL and 0 for a column that does not exist). */
ZUDORI_API void CRanTable_getCol(CRanTable* table, int column, const double** data, int* count);

ZUDORI_API CRanSeries* CRanSeries_create(int seed);
/* Frees the series and every array it handed out. */
ZUDORI_API void CRanSeries_destroy(CRanSeries* series);
/* The fill functions write count values into the caller's array. */
ZUDORI_API void CRanSeries_fillSeries(CRanSeries* series, double* values, int count, double minValue,
                                      double maxValue);
ZUDORI_API void CRanSeries_fillSeries2(CRanSeries* series, double* values, int count, double start,
                                       double stepA, double stepB, double lowerLimit,
                                       double upperLimit);
ZUDORI_API void CRanSeries_fillDateSeries(CRanSeries* series, double* values, int count,
                                          bool weekdaysOnly, double startTime, double timeStep);
/* The get functions hand out a new array each call, kept by the series. */
ZUDORI_API void CRanSeries_getSeries(CRanSeries* series, int count, double minValue, double maxValue,
                                     const double** data, int* outCount);
ZUDORI_API void CRanSeries_getSeries2(CRanSeries* series, int count, double start, double stepA,
                                      double stepB, double lowerLimit, double upperLimit,
                                      const double** data, int* outCount);
/* weekdaysOnly: non-zero skips Saturdays and Sundays. */
ZUDORI_API void CRanSeries_getDateSeries(CRanSeries* series, int count, int weekdaysOnly,
                                         double startTime, double timeStep, const double** data,
                                         int* outCount);
/* A smooth random surface of xCount x yCount values spanning [minValue,
 * maxValue], x varying fastest. */
ZUDORI_API void CRanSeries_get2DSeries(CRanSeries* series, int xCount, int yCount, double minValue,
                                       double maxValue, const double** data, int* outCount);
ZUDORI_API void CRanSeries_getGaussianSeries(CRanSeries* series, int count, double mean,
                                             double standardDeviation, const double** data,
                                             int* outCount);

/* Simulated trading data: stamps every interval seconds (days, weeks and
 * months on the calendar; daily and shorter ones in trading hours, 09:30 to
 * 16:00, Monday to Friday) from startTime to endTime, each with high, low,
 * open, close and volume. An interval of 0 or less gives no stamps. */
ZUDORI_API CFinanceSimulator* CFinanceSimulator_create(int seed, double startTime, double endTime,
                                                       int interval);
/* The same with the seed made from a text. */
ZUDORI_API CFinanceSimulator* CFinanceSimulator_create2(const char* seed, double startTime,
                                                        double endTime, int interval);
ZUDORI_API void CFinanceSimulator_destroy(CFinanceSimulator* simulator);
ZUDORI_API void CFinanceSimulator_getTimeStamps(CFinanceSimulator* simulator, const double** data,
                                                int* count);
ZUDORI_API void CFinanceSimulator_getHighData(CFinanceSimulator* simulator, const double** data,
                                              int* count);
ZUDORI_API void CFinanceSimulator_getLowData(CFinanceSimulator* simulator, const double** data,
                                             int* count);
ZUDORI_API void CFinanceSimulator_getOpenData(CFinanceSimulator* simulator, const double** data,
                                              int* count);
ZUDORI_API void CFinanceSimulator_getCloseData(CFinanceSimulator* simulator, const double** data,
                                               int* count);
ZUDORI_API void CFinanceSimulator_getVolData(CFinanceSimulator* simulator, const double** data,
                                             int* count);

ZUDORI_END_DECLS

#endif
