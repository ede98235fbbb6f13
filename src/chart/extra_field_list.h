// The extra fields of a chart, a layer or a tree map: user columns of texts
// or numbers that label templates show through the field names field<n>,
// diField<n>, dsField<n> and dsdiField<n>. Columns are numbered from 0 in
// the order they were added. The list owns copies of everything it is given;
// the caller keeps its arrays.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/value_array.h"

namespace zd {

class ExtraFieldList {
 public:
  enum class Kind : uint8_t { Numbers = 0, Texts = 1 };

  ExtraFieldList() = default;
  ExtraFieldList(const ExtraFieldList&) = delete;
  ExtraFieldList& operator=(const ExtraFieldList&) = delete;
  ExtraFieldList(ExtraFieldList&&) = default;
  ExtraFieldList& operator=(ExtraFieldList&&) = default;

  // Appends a column with a copy of every text; a null entry stays null.
  // A count of 0 or less, or a null array, adds an empty column.
  void addTexts(int32_t count, const char* const* texts);
  void addTexts(StringArray texts) { addTexts(texts.len, texts.data); }
  // Appends a column with a copy of the numbers.
  void addNumbers(int32_t count, const double* numbers);
  void addNumbers(DoubleArray numbers) { addNumbers(numbers.len, numbers.data); }

  [[nodiscard]] int32_t columnCount() const { return static_cast<int32_t>(columns_.size()); }
  // Kind::Numbers for a column that does not exist.
  [[nodiscard]] Kind kind(int32_t column) const;
  // Entries of the column; 0 for a column that does not exist.
  [[nodiscard]] int32_t count(int32_t column) const;
  // The text at row of a text column; null for a null entry, a row or column
  // outside the list, or a numeric column. Owned by the list.
  [[nodiscard]] const char* text(int32_t column, int32_t row) const;
  // The number at row of a numeric column into value; false (value
  // untouched) for a row or column outside the list, or a text column.
  [[nodiscard]] bool number(int32_t column, int32_t row, double& value) const;

 private:
  struct Column {
    Kind kind = Kind::Numbers;
    std::vector<std::unique_ptr<char[]>> texts;
    std::vector<double> numbers;
    int32_t count = 0;
  };

  const Column* column(int32_t index) const;

  std::vector<Column> columns_;
};

}  // namespace zd
