// A fresh axis for each test: made on its own drawing surface with its own
// formatter, and destroyed with them.
#pragma once

#include <gtest/gtest.h>

#include "axis/axis_impl.h"
#include "chart/value_formatter.h"
#include "draw/draw_area.h"

namespace zd::test {

class AxisFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    drawArea_ = createDrawArea();
    axis_ = dynamic_cast<AxisImpl*>(createAxis(nullptr, drawArea_, &formatter_));
    ASSERT_NE(axis_, nullptr);
  }
  void TearDown() override {
    if (axis_) axis_->destroy();
    drawArea_->release();
  }

  DrawArea* drawArea_ = nullptr;
  ValueFormatter formatter_;
  AxisImpl* axis_ = nullptr;
};

}  // namespace zd::test
