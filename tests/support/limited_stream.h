// A byte stream for tests of writers' failure paths: it takes bytes up to a
// limit and then refuses every write, marking itself failed, as a full disk or
// exhausted memory would.
#pragma once

#include <cstdint>
#include <cstring>

#include "core/stream.h"

namespace zd::test {

class LimitedStream : public qor::ostream {
 public:
  explicit LimitedStream(int32_t limit) : limit_(limit) {}
  void write(const void*, int32_t n) override {
    if (n > limit_ - written_)
      setFailed();
    else
      written_ += n;
  }
  ostream& puts(const char* t) override {
    write(t, static_cast<int32_t>(std::strlen(t)));
    return *this;
  }
  ostream& put(int) override {
    write("", 1);
    return *this;
  }
  int32_t tell() override { return written_; }
  void flush() override {}
  bool reserve(int32_t) override { return true; }

 private:
  int32_t limit_;
  int32_t written_ = 0;
};

}  // namespace zd::test
