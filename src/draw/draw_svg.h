// DrawSVG: the SVG kind of vector device. The replay of a recording drives it
// through VectorDevice; the recording's document writer then asks it for the
// whole document. The vector subsystem defines the factory.
#pragma once

#include "draw/vector_device.h"

namespace qor {
class ostream;
}

namespace zd {

class MetaDraw;

class DrawSVG : public VectorDevice {
 public:
  // Writes the whole SVG document (nothing was written before). True unless
  // the stream reported a failure.
  [[nodiscard]] virtual bool writeSvgDocument(qor::ostream& out) = 0;

 protected:
  DrawSVG() = default;
};

// A new SVG device owned by the caller (its destroy). options is the recording
// whose output options the device reads (not owned); parent is the device a
// sub-drawing is merged into, or null for a document's own device.
[[nodiscard]] DrawSVG* createDrawSVG(MetaDraw* options, DrawSVG* parent);

}  // namespace zd
