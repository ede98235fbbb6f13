// The replay of a recording into a vector device: one record loop for every
// device kind. A kind supplies only its factory and the way a nested
// recording is replayed into a child of it; the records reach the device
// through the VectorDevice operations.
#pragma once

#include <memory>

#include "draw/vector_device.h"

namespace zd {

class MetaDrawImpl;

// A kind of vector device, as the replay makes it.
struct VectorDeviceKind {
  // A new, empty device reading rec's output options, nested in parent
  // (null for a document's own device).
  VectorDevice* (*create)(MetaDrawImpl& rec, VectorDevice* parent);
  // The whole replay of nested (a DefineSymbol record's recording) into a new
  // child device of parent; null when nested is already being replayed.
  VectorDevice* (*replayNested)(MetaDrawImpl& nested, VectorDevice* parent);
};

// Replays every record of rec into a new device of the kind and returns it
// (owned by the caller, given back with destroy); null while rec is being
// replayed already, by this or by the raster replay.
[[nodiscard]] VectorDevice* replayIntoVectorDevice(MetaDrawImpl& rec, VectorDevice* parent,
                                                   const VectorDeviceKind& kind);

// A device held for the length of one output, given back however it ends.
struct DeviceDestroyer {
  void operator()(VectorDevice* d) const {
    if (d) d->destroy();
  }
};
using DevicePtr = std::unique_ptr<VectorDevice, DeviceDestroyer>;

}  // namespace zd
