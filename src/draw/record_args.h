// Reading a record's arguments as the types its letters in records.def name:
// readArgs<Op::SetSize>(in) is a tuple (int32_t, int32_t, uint32_t). The
// letters decide both the words read and the types handed on, so a reader
// written with readArgs cannot drift from the table.
//
// Letters: i int32_t, x uint32_t (colour), b bool, d double, I IntArray,
// X ColorArray (both point into the stream). Records with D (doubles copied
// into a buffer) or s (text) are read by hand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <utility>

#include "draw/meta_draw_stream.h"

namespace zd {

namespace detail {

template <char L>
struct LetterValue;
template <>
struct LetterValue<'i'> {
  static int32_t read(RecordReader& in) { return in.readInt(); }
};
template <>
struct LetterValue<'x'> {
  static uint32_t read(RecordReader& in) { return in.readColor(); }
};
template <>
struct LetterValue<'b'> {
  static bool read(RecordReader& in) { return in.readFlag(); }
};
template <>
struct LetterValue<'d'> {
  static double read(RecordReader& in) { return in.readDouble(); }
};
template <>
struct LetterValue<'I'> {
  static IntArray read(RecordReader& in) { return in.readInts(); }
};
template <>
struct LetterValue<'X'> {
  static ColorArray read(RecordReader& in) { return in.readColors(); }
};

constexpr size_t letterCount(const char* s) {
  size_t n = 0;
  while (s[n] != '\0') ++n;
  return n;
}

template <Op op, size_t... I>
auto readArgs(RecordReader& in, std::index_sequence<I...>) {
  // Braced initialisation reads the words in order.
  return std::tuple<decltype(LetterValue<recordInfo(op).letters[I]>::read(in))...>{
      LetterValue<recordInfo(op).letters[I]>::read(in)...};
}

}  // namespace detail

// The arguments of the record op, in the order of its letters. A read past
// the record's end leaves in.ok() false (and zero values).
template <Op op>
auto readArgs(RecordReader& in) {
  return detail::readArgs<op>(in,
                              std::make_index_sequence<detail::letterCount(recordInfo(op).letters)>{});
}

}  // namespace zd
