// AbstractAxis: how a chart lends one of its axes to the drawing surface.
// Zone and scale colours are defined in axis values, but their pixel form
// exists only after the chart has laid itself out; the recorded brush that
// stands for such a colour keeps the axis and asks it for coordinates when
// the colour is first used.
#pragma once

#include <memory>

namespace zd {

class AbstractAxis {
 public:
  virtual ~AbstractAxis() = default;

  // Destroys the object. The drawing surface owns an axis once it has been
  // handed over and gives it back through this, never through delete, so that
  // the implementing layer frees it with its own allocator and bookkeeping.
  virtual void release() { delete this; }
  // The axis runs vertically on the surface.
  [[nodiscard]] virtual bool isVertical() const = 0;
  // Pixel coordinates decrease as values increase.
  [[nodiscard]] virtual bool isDescending() const = 0;
  // The pixel coordinate of a value along the axis.
  [[nodiscard]] virtual double toCoordinate(double value) const = 0;

 protected:
  AbstractAxis() = default;
  AbstractAxis(const AbstractAxis&) = default;
  AbstractAxis& operator=(const AbstractAxis&) = default;
};

// Owning handle: releases the axis (when there is one) at the end of its life.
struct AbstractAxisRelease {
  void operator()(AbstractAxis* axis) const {
    if (axis) axis->release();
  }
};
using AbstractAxisPtr = std::unique_ptr<AbstractAxis, AbstractAxisRelease>;

}  // namespace zd
