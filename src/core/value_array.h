// ValueArray and ByteBlock: the two small by-value types through which arrays
// and byte runs cross the library's interfaces, and MissingValue, the marker of
// an absent data value.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zd {

// An absent data value in every data array (NaN handed in is stored as this).
inline constexpr double MissingValue = 1.7e308;

// An array lent to an operation for the duration of the call: a count, then a
// pointer to the first element. The count alone sets the length; a count of 0
// or less, or a null pointer, is an empty array. Operations that keep values
// copy them.
template <class T>
struct ValueArray {
  int32_t len = 0;
  const T* data = nullptr;

  constexpr ValueArray() = default;
  constexpr ValueArray(int32_t count, const T* elements)
      : len(count > 0 && elements ? count : 0), data(len ? elements : nullptr) {}

  [[nodiscard]] constexpr int32_t size() const { return len; }
  [[nodiscard]] constexpr bool empty() const { return len == 0; }
  constexpr const T& operator[](int32_t i) const { return data[i]; }
  constexpr const T* begin() const { return data; }
  constexpr const T* end() const { return data + len; }
};

using DoubleArray = ValueArray<double>;
using IntArray = ValueArray<int32_t>;
using StringArray = ValueArray<const char*>;

// A run of bytes: a 32-bit length, then a pointer. Results point into storage
// of the object that produced them; (0, null) is the empty block, which is
// also how a failed output is reported.
struct ByteBlock {
  int32_t len = 0;
  const char* data = nullptr;

  constexpr ByteBlock() = default;
  constexpr ByteBlock(int32_t length, const char* bytes) : len(length), data(bytes) {}

  [[nodiscard]] constexpr bool empty() const { return len <= 0 || data == nullptr; }
};

}  // namespace zd
