// The tick values of an axis as a caller reads them through CAxis_getTicks.
#pragma once

#include <vector>

#include "zudori/zudori.h"

inline std::vector<double> ticks(CAxis* axis) {
  const double* data = nullptr;
  int count = -1;
  CAxis_getTicks(axis, &data, &count);
  if (count <= 0 || !data) return {};
  return {data, data + count};
}
