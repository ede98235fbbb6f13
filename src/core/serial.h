// The process-wide serial counter: unique numbers for device and element ids,
// image-map areas, font resources and recordings.
#pragma once

#include <cstdint>

#include "core/counted_mutex.h"

namespace zd {

// Guards the serial counter. Innermost of the library-wide locks: it may be
// taken while textMutex or settingsMutex is held, never the other way round.
extern CountedMutex serialMutex;

// Returns the counter and advances it by one: the first call in a process
// gives 0, each later call one more. Never reset; wrapping is not handled.
[[nodiscard]] uint64_t nextSerialId();

// Called by the library's start-up and exit routines.
void initSerialCounter();
void shutdownSerialCounter();

}  // namespace zd
