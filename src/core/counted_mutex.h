// CountedMutex: the one lock type of the library. Library-wide instances are
// plain globals that must work without any dynamic initialisation, so the type
// is trivial: it carries no constructor or destructor, and is created and
// destroyed explicitly with init and destroy.
#pragma once

#include <pthread.h>

#include <cstdint>

namespace zd {

// A non-recursive operating-system mutex (default attributes) with a count of
// holders. A thread must not lock it again while it holds it. The pthread
// result codes are handed back unchanged; the library does not test them.
class CountedMutex {
 public:
  // The state of a statically initialised, unlocked mutex. Library-wide locks
  // are defined `constinit CountedMutex x = CountedMutex::initial();` so that a
  // call reaching them before the start-up routine still finds a usable lock.
  static constexpr CountedMutex initial() {
    CountedMutex m;
    m.handle_ = PTHREAD_MUTEX_INITIALIZER;
    m.holders_ = 0;
    return m;
  }

  // Creates the mutex with default attributes. Not to be called while any
  // thread uses it.
  int init();
  // Destroys the mutex; it must not be held.
  int destroy();
  // Blocks until the mutex is free, then counts one more holder.
  int lock();
  // Counts one holder less, then frees the mutex.
  int unlock();

  // The number of holders (0 or 1). Only meaningful to the thread that holds
  // the lock, or when no other thread can touch it.
  [[nodiscard]] int32_t holders() const { return holders_; }

 private:
  pthread_mutex_t handle_;
  int32_t holders_;
};

// Holds a CountedMutex for the life of a scope, so that every path out of a
// function, the early returns included, gives the lock back.
class CountedLock {
 public:
  explicit CountedLock(CountedMutex& mutex) : mutex_(mutex) { mutex_.lock(); }
  ~CountedLock() { mutex_.unlock(); }
  CountedLock(const CountedLock&) = delete;
  CountedLock& operator=(const CountedLock&) = delete;

 private:
  CountedMutex& mutex_;
};

}  // namespace zd
