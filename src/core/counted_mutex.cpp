/*
 * Forwards to a pthread mutex and keeps a holder count beside it.
 */
#include "core/counted_mutex.h"

namespace zd {

int CountedMutex::init() {
  holders_ = 0;
  return pthread_mutex_init(&handle_, nullptr);
}

int CountedMutex::destroy() { return pthread_mutex_destroy(&handle_); }

int CountedMutex::lock() {
  const int result = pthread_mutex_lock(&handle_);
  ++holders_;
  return result;
}

int CountedMutex::unlock() {
  // Must precede the unlock, after which another thread may be changing the count.
  --holders_;
  return pthread_mutex_unlock(&handle_);
}

}  // namespace zd
