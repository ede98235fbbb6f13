// The side columns of a pie's labels: labels that overlap are pushed apart
// within two vertical bounds, sharing the moves so that an upper label's
// accumulated shift and the lower label's move come out about equal.
#pragma once

#include <cstdint>
#include <vector>

namespace zd {

struct ColumnLabel {
  int64_t y;      // top of the box
  int64_t h;      // height of the box
  int64_t shift;  // the total vertical move the stacking gave it
};

// Stacks a column ordered from top to bottom between top and bottom. Labels
// are pushed up no further than the top bound; when the column is taller
// than the bounds the last ones run past the bottom. Linear in the column's
// length while it fits, and without recursion however long it is.
void stackLabelColumn(std::vector<ColumnLabel>& labels, int64_t top, int64_t bottom);

}  // namespace zd
