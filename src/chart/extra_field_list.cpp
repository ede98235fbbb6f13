/*
 * Keeps deep copies of user columns and hands back single cells through checked lookups. Both
 * adders push one column even for empty input, so later columns keep their expected numbers. The
 * readers share one index check, which turns a bad column number into null.
 */
#include "chart/extra_field_list.h"

#include <cstring>

namespace zd {

void ExtraFieldList::addTexts(int32_t count, const char* const* texts) {
  Column c;
  c.kind = Kind::Texts;
  if (count > 0 && texts) {
    c.count = count;
    c.texts.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
      const char* t = texts[i];
      if (!t) {
        // The null keeps its slot: with "a", null, "c", row 2 is still "c".
        c.texts.emplace_back();
        continue;
      }
      const size_t len = std::strlen(t);
      auto copy = std::make_unique<char[]>(len + 1);
      std::memcpy(copy.get(), t, len + 1);
      c.texts.push_back(std::move(copy));
    }
  }
  // Moving a column leaves its character buffers in place, so pointers from text() survive later
  // additions.
  columns_.push_back(std::move(c));
}

void ExtraFieldList::addNumbers(int32_t count, const double* numbers) {
  Column c;
  c.kind = Kind::Numbers;
  if (count > 0 && numbers) {
    c.count = count;
    c.numbers.assign(numbers, numbers + count);
  }
  columns_.push_back(std::move(c));
}

const ExtraFieldList::Column* ExtraFieldList::column(int32_t index) const {
  if (index < 0 || index >= columnCount()) return nullptr;
  return &columns_[static_cast<size_t>(index)];
}

ExtraFieldList::Kind ExtraFieldList::kind(int32_t index) const {
  const Column* c = column(index);
  return c ? c->kind : Kind::Numbers;
}

int32_t ExtraFieldList::count(int32_t index) const {
  const Column* c = column(index);
  return c ? c->count : 0;
}

const char* ExtraFieldList::text(int32_t index, int32_t row) const {
  const Column* c = column(index);
  // The kind test must stay: a numeric column has a nonzero count but an empty texts vector.
  if (!c || c->kind != Kind::Texts || row < 0 || row >= c->count) return nullptr;
  return c->texts[static_cast<size_t>(row)].get();
}

bool ExtraFieldList::number(int32_t index, int32_t row, double& value) const {
  const Column* c = column(index);
  if (!c || c->kind != Kind::Numbers || row < 0 || row >= c->count) return false;
  value = c->numbers[static_cast<size_t>(row)];
  return true;
}

}  // namespace zd
