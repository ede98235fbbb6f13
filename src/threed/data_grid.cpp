#include "threed/data_grid.h"

#include <cmath>
#include <cstddef>
#include <map>
#include <utility>

#include "core/value_array.h"

namespace zd {

namespace {

// A coordinate or value that cannot take part: the marker, or a NaN that
// slipped past the caller (a NaN key would break the ordered maps below).
bool dataGridAbsent(double v) { return v == MissingValue || std::isnan(v); }

// Counts the distinct values of v[0..k) into counts, giving up (false) as
// soon as a value not yet counted is met while limit values are held.
bool dataGridCount(const std::vector<double>& v, std::size_t k, std::size_t limit,
                   std::map<double, std::size_t>* counts) {
  for (std::size_t i = 0; i < k; ++i) {
    auto it = counts->find(v[i]);
    if (it != counts->end()) {
      ++it->second;
      continue;
    }
    if (counts->size() >= limit) return false;
    counts->emplace(v[i], 1);
  }
  return true;
}

// Gives each distinct value its ascending position and checks that every
// value occurs exactly `times` times.
bool dataGridNumber(std::map<double, std::size_t>* counts, std::size_t times) {
  std::size_t position = 0;
  for (auto& [value, count] : *counts) {
    if (count != times) return false;
    count = position++;
  }
  return true;
}

}  // namespace

void extractDataGrid(std::vector<double>* x, std::vector<double>* y, std::vector<double>* z,
                     std::vector<double>* w) {
  if (!x || !y || !z) return;
  const std::size_t n = x->size();
  if (y->size() != n || z->size() != n || n < 4) return;
  const bool withW = w && !w->empty();
  if (withW && w->size() < n) return;  // w could not follow its points

  // Points with a missing coordinate or value go behind the others.
  std::size_t k = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (dataGridAbsent((*x)[i]) || dataGridAbsent((*y)[i]) || dataGridAbsent((*z)[i])) continue;
    (*x)[k] = (*x)[i];
    (*y)[k] = (*y)[i];
    (*z)[k] = (*z)[i];
    if (withW) (*w)[k] = (*w)[i];
    ++k;
  }
  for (std::size_t i = k; i < n; ++i) {
    (*x)[i] = (*y)[i] = (*z)[i] = MissingValue;
    if (withW) (*w)[i] = MissingValue;
  }
  if (k < 4) return;

  // A grid of nx columns holds at most k / 2 of them (every column has two
  // rows or more), so counting stops early for scattered data.
  std::map<double, std::size_t> columns;
  if (!dataGridCount(*x, k, k / 2, &columns)) return;
  const std::size_t nx = columns.size();
  if (nx < 2 || k % nx != 0) return;
  const std::size_t ny = k / nx;
  if (!dataGridNumber(&columns, ny)) return;

  std::map<double, std::size_t> rows;
  if (!dataGridCount(*y, k, ny, &rows) || rows.size() != ny) return;
  if (!dataGridNumber(&rows, nx)) return;

  std::vector<double> grid(k, MissingValue);
  std::vector<double> wGrid;
  if (withW) wGrid.assign(k, 0.0);
  for (std::size_t i = 0; i < k; ++i) {
    const std::size_t at = rows.find((*y)[i])->second * nx + columns.find((*x)[i])->second;
    grid[at] = (*z)[i];
    if (withW) wGrid[at] = (*w)[i];
  }
  // Every x and y occurring the right number of times still lets one pair
  // occur twice and another never.
  for (double v : grid) {
    if (v == MissingValue) return;
  }

  x->clear();
  for (const auto& entry : columns) x->push_back(entry.first);
  y->clear();
  for (const auto& entry : rows) y->push_back(entry.first);
  *z = std::move(grid);
  if (withW) *w = std::move(wGrid);
}

}  // namespace zd
