/*
 * Checks a list of data columns, each holding texts or numbers, read back by column and row
 * counted from zero. Columns are numbered in the order they are added, whatever their kind or
 * length, and asking for something that is not there gives a null text or a failed number lookup.
 */
#include "chart/extra_field_list.h"

#include <gtest/gtest.h>

#include <string>

namespace zd {
namespace {

TEST(ExtraFieldListTest, ColumnsKeepTheirOrderKindAndOwnCopies) {
  ExtraFieldList list;
  char first[] = "first";
  // A null entry and an empty text are different values and must come back as such.
  const char* texts[] = {first, nullptr, ""};
  list.addTexts(3, texts);
  double numbers[] = {1.5, -2};
  list.addNumbers(DoubleArray(2, numbers));
  // The caller's storage may change or go once the column is added.
  first[0] = 'X';
  numbers[0] = 99;

  ASSERT_EQ(list.columnCount(), 2);
  EXPECT_EQ(list.kind(0), ExtraFieldList::Kind::Texts);
  EXPECT_EQ(list.kind(1), ExtraFieldList::Kind::Numbers);
  EXPECT_EQ(list.count(0), 3);
  EXPECT_EQ(list.count(1), 2);
  EXPECT_STREQ(list.text(0, 0), "first");
  // A different address with the same content shows that the list holds its own copy.
  EXPECT_NE(list.text(0, 0), first);
  EXPECT_EQ(list.text(0, 1), nullptr);
  EXPECT_STREQ(list.text(0, 2), "");
  double v = 0;
  ASSERT_TRUE(list.number(1, 0, v));
  EXPECT_EQ(v, 1.5);
  ASSERT_TRUE(list.number(1, 1, v));
  EXPECT_EQ(v, -2);
}

TEST(ExtraFieldListTest, OutsideTheListGivesNothing) {
  ExtraFieldList list;
  const char* texts[] = {"a"};
  list.addTexts(1, texts);
  const double numbers[] = {3};
  list.addNumbers(1, numbers);
  // Failed lookups must leave the output untouched, so this value has to survive the probes.
  double v = 7;
  struct Probe {
    int32_t column;
    int32_t row;
  };
  // The probe {1, 0} exists but holds a number: kinds are not converted. The others miss by row or
  // column.
  for (const Probe p : {Probe{0, -1}, Probe{0, 1}, Probe{1, 0}, Probe{2, 0}, Probe{-1, 0}}) {
    EXPECT_EQ(list.text(p.column, p.row), nullptr) << p.column << "," << p.row;
  }
  for (const Probe p : {Probe{1, -1}, Probe{1, 1}, Probe{0, 0}, Probe{2, 0}, Probe{-1, 0}}) {
    EXPECT_FALSE(list.number(p.column, p.row, v)) << p.column << "," << p.row;
  }
  EXPECT_EQ(v, 7);
  EXPECT_EQ(list.count(5), 0);
}

TEST(ExtraFieldListTest, EmptyColumnsStillTakeTheirIndex) {
  ExtraFieldList list;
  list.addTexts(0, nullptr);
  // A negative count acts as zero, yet the column is still numbered; otherwise later columns would
  // shift.
  list.addNumbers(-4, nullptr);
  list.addTexts(StringArray());
  const char* texts[] = {"third"};
  list.addTexts(1, texts);
  ASSERT_EQ(list.columnCount(), 4);
  EXPECT_EQ(list.count(0), 0);
  EXPECT_EQ(list.count(1), 0);
  EXPECT_EQ(list.kind(1), ExtraFieldList::Kind::Numbers);
  EXPECT_EQ(list.kind(2), ExtraFieldList::Kind::Texts);
  EXPECT_STREQ(list.text(3, 0), "third");
}

}  // namespace
}  // namespace zd
