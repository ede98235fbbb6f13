// A per-thread object kept for the next call on the same thread (spare
// storage a call would otherwise allocate again), made on first use and
// destroyed when its thread ends.
//
// An ordinary thread_local object with a destructor registers that
// destructor with the C library at its thread's first use, and the C
// library ends the whole process when it has no memory for the
// registration, so that a thread whose first text comes when memory is
// spent would take the program with it. A ThreadSpare registers nothing on
// use: its key is made once, and a thread that cannot keep an object goes
// without one (the caller then uses storage of its own for that call).
#pragma once

#include <pthread.h>

#include <new>

namespace zd {

template <class T>
class ThreadSpare {
 public:
  // The calling thread's object, made now when it has none; null when none
  // can be had.
  [[nodiscard]] static T* get() noexcept {
    const Key& k = key();
    if (!k.made) return nullptr;
    if (void* held = pthread_getspecific(k.key)) return static_cast<T*>(held);
    T* made = new (std::nothrow) T();
    if (!made) return nullptr;
    if (pthread_setspecific(k.key, made) != 0) {
      delete made;
      return nullptr;
    }
    return made;
  }

 private:
  // Trivially destructible, so that the key itself registers nothing at
  // exit; it lives as long as the program.
  struct Key {
    pthread_key_t key{};
    bool made = false;
  };
  static void destroy(void* object) noexcept { delete static_cast<T*>(object); }
  static const Key& key() noexcept {
    static const Key k = [] {
      Key made;
      made.made = pthread_key_create(&made.key, &destroy) == 0;
      return made;
    }();
    return k;
  }
};

}  // namespace zd
