/*
 * Hands out increasing numbers from one process-wide counter, reading and advancing it under one
 * lock so that threads never share a step.
 */
#include "core/serial.h"

namespace zd {

constinit CountedMutex serialMutex = CountedMutex::initial();

namespace {
uint64_t serialCounter = 0;  // guarded by serialMutex
}  // namespace

uint64_t nextSerialId() {
  CountedLock hold(serialMutex);
  const uint64_t value = serialCounter;
  serialCounter = value + 1;
  return value;
}

void initSerialCounter() { serialMutex.init(); }

void shutdownSerialCounter() { serialMutex.destroy(); }

}  // namespace zd
