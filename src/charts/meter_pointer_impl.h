// MeterPointerImpl: the settings every pointer has; AngularPointer and
// LinearPointer place its outline on their meter. The outline is the
// caller's points when there are any, else the built-in shape of the kind.
#pragma once

#include <cstdint>
#include <vector>

#include "charts/meter_pointer.h"

namespace zd {

class AngularMeterImpl;
class LinearMeterImpl;

class MeterPointerImpl : public MeterPointer {
 public:
  void setColor(int32_t fillColor, int32_t edgeColor) override;
  void setPos(double value) override;
  void setShape(int32_t shape, double lengthRatio, double widthRatio) override;
  void setShape2(IntArray points, double lengthRatio, double widthRatio) override;
  void setShapeAndOffset(int32_t shape, double startOffset, double endOffset,
                         double widthRatio) override;
  void setShapeAndOffset2(IntArray points, double startOffset, double endOffset,
                          double widthRatio) override;

  [[nodiscard]] int32_t shape() const { return shape_; }
  [[nodiscard]] double value() const { return value_; }
  [[nodiscard]] double lengthRatio() const { return lengthRatio_; }
  [[nodiscard]] double widthRatio() const { return widthRatio_; }
  [[nodiscard]] double startOffset() const { return startOffset_; }
  [[nodiscard]] const std::vector<int32_t>& customPoints() const { return customPoints_; }

 protected:
  MeterPointerImpl(double value, int32_t fillColor, int32_t edgeColor, int32_t shape,
                   double lengthRatio);

  int32_t shape_;
  std::vector<int32_t> customPoints_;
  int32_t fillColor_;
  int32_t edgeColor_;
  double lengthRatio_;
  double widthRatio_ = 1.0;
  double startOffset_ = 0;
  double value_;
};

class AngularPointer final : public MeterPointerImpl {
 public:
  AngularPointer(AngularMeterImpl* meter, double value, int32_t fillColor, int32_t edgeColor);
  // The outline of a built-in shape (x, y pairs), for shape and start offset.
  [[nodiscard]] static IntArray builtInShape(int32_t shape, double startOffset);
  void paint(DrawArea* d) override;

 private:
  AngularMeterImpl* meter_;  // not owned
};

class LinearPointer final : public MeterPointerImpl {
 public:
  LinearPointer(LinearMeterImpl* meter, double value, int32_t fillColor, int32_t edgeColor);
  [[nodiscard]] static IntArray builtInShape(int32_t shape);
  void paint(DrawArea* d) override;

 private:
  LinearMeterImpl* meter_;  // not owned
};

}  // namespace zd
