// The forwarding templates behind every exported function.
//
// An exported function receives plain C parameters and hands them on to one
// target: a virtual operation of an interface, a factory, or a library-wide
// function. The templates here read the target's own parameter list and fold
// the C parameters into it, so that the rows of the export tables need only
// name the target and the C types:
//   - a (pointer, count) pair becomes one ValueArray where the target takes one;
//   - a (pointer, length) pair becomes one ByteBlock where the target takes one;
//   - an int is widened to a double where the target takes a double;
//   - anything else must match the target's type (a non-const pointer may
//     become const).
// Every mismatch is a compile error, and so is a row whose C parameters do not
// use up the target's parameters exactly. The templates test no argument and
// take no lock: they are the thinnest layer between C and the object model.
//
// No exception may cross into a C caller, so every exported function runs its
// target inside `guard`: an exception (running out of memory, a length error
// of the standard library) ends the call with the function's failure value,
// and the objects it touched stay destroyable. A thread being cancelled is
// let through, as the unwinder requires.
#pragma once

#include <cxxabi.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

#include "core/value_array.h"

namespace zd::api {

namespace detail {

// --- what a target looks like ------------------------------------------------

template <class F>
struct Target;

template <class R, class... P>
struct Target<R (*)(P...)> {
  using Result = R;
  using Object = void;
  using Params = std::tuple<P...>;
};

template <class R, class C, class... P>
struct Target<R (C::*)(P...)> {
  using Result = R;
  using Object = C;
  using Params = std::tuple<P...>;
};

template <class R, class C, class... P>
struct Target<R (C::*)(P...) const> {
  using Result = R;
  using Object = const C;
  using Params = std::tuple<P...>;
};

// --- how many C parameters one target parameter takes -----------------------

template <class T>
struct IsValueArray : std::false_type {};
template <class T>
struct IsValueArray<ValueArray<T>> : std::true_type {
  using Element = T;
};

template <class M>
inline constexpr bool kIsPair =
    IsValueArray<std::remove_cvref_t<M>>::value || std::is_same_v<std::remove_cvref_t<M>, ByteBlock>;

template <class M>
inline constexpr std::size_t kWidth = kIsPair<M> ? 2 : 1;

template <class Tuple>
struct Layout;

template <class... M>
struct Layout<std::tuple<M...>> {
  static constexpr std::size_t kCount = sizeof...(M);
  static constexpr std::size_t kTotal = (kWidth<M> + ... + 0);
  // Index of the first C parameter of each target parameter.
  static constexpr std::array<std::size_t, sizeof...(M)> kStart = [] {
    std::array<std::size_t, sizeof...(M)> start{};
    std::size_t c = 0;
    std::size_t i = 0;
    ((start[i++] = c, c += kWidth<M>), ...);
    (void)c;
    (void)i;
    return start;
  }();
};

// --- one C parameter handed on as one target parameter ----------------------

template <class C, class M>
inline constexpr bool kPassesAs =
    std::is_same_v<C, M> ||
    (std::is_same_v<C, int> && std::is_same_v<M, double>) ||
    (std::is_pointer_v<C> && std::is_pointer_v<M> &&
     std::is_same_v<std::remove_cv_t<std::remove_pointer_t<C>>, std::remove_cv_t<std::remove_pointer_t<M>>> &&
     std::is_const_v<std::remove_pointer_t<M>>) ||
    (std::is_pointer_v<C> && std::is_pointer_v<M> && std::is_base_of_v<std::remove_pointer_t<M>, std::remove_pointer_t<C>>);

template <class C>
inline constexpr bool kIsByteData =
    std::is_same_v<C, const char*> || std::is_same_v<C, char*> || std::is_same_v<C, const unsigned char*> ||
    std::is_same_v<C, unsigned char*> || std::is_same_v<C, const void*> || std::is_same_v<C, void*>;

template <class M, std::size_t S, class Tuple>
decltype(auto) take(Tuple& args) {
  using Arg = std::remove_cvref_t<M>;
  if constexpr (IsValueArray<Arg>::value) {
    using Element = typename IsValueArray<Arg>::Element;
    using Ptr = std::tuple_element_t<S, Tuple>;
    using Count = std::tuple_element_t<S + 1, Tuple>;
    static_assert(std::is_pointer_v<Ptr> &&
                      std::is_same_v<std::remove_cv_t<std::remove_pointer_t<Ptr>>, std::remove_cv_t<Element>>,
                  "an array parameter must be a pointer to the element type the operation takes");
    static_assert(std::is_same_v<Count, int>, "an array pointer must be followed by its int count");
    return Arg(std::get<S + 1>(args), std::get<S>(args));
  } else if constexpr (std::is_same_v<Arg, ByteBlock>) {
    using Ptr = std::tuple_element_t<S, Tuple>;
    using Length = std::tuple_element_t<S + 1, Tuple>;
    static_assert(kIsByteData<Ptr>, "a byte run must be a pointer to bytes");
    static_assert(std::is_same_v<Length, int>, "a byte pointer must be followed by its int length");
    return ByteBlock(std::get<S + 1>(args), reinterpret_cast<const char*>(std::get<S>(args)));
  } else {
    using C = std::tuple_element_t<S, Tuple>;
    static_assert(kPassesAs<C, M>, "a parameter's C type does not match the operation's parameter");
    return static_cast<M>(std::get<S>(args));
  }
}

// Calls the target with the C arguments folded into its parameters.
template <auto Fn, class Object, class... CArgs>
decltype(auto) invoke(Object* object, CArgs... cargs) {
  using T = Target<decltype(Fn)>;
  using L = Layout<typename T::Params>;
  static_assert(L::kTotal == sizeof...(CArgs), "the C parameters do not cover the operation's parameters exactly");
  auto args = std::tuple<CArgs...>(cargs...);
  return [&]<std::size_t... J>(std::index_sequence<J...>) -> decltype(auto) {
    if constexpr (std::is_void_v<typename T::Object>) {
      return Fn(take<std::tuple_element_t<J, typename T::Params>, L::kStart[J]>(args)...);
    } else {
      static_assert(std::is_base_of_v<std::remove_const_t<typename T::Object>, Object>,
                    "the handle is not of the operation's interface");
      return (object->*Fn)(take<std::tuple_element_t<J, typename T::Params>, L::kStart[J]>(args)...);
    }
  }(std::make_index_sequence<L::kCount>{});
}

// What an exported function answers when its operation could not finish:
// null, false, -1 for an integer (an index or an identifier that does not
// exist), 0 for a number.
template <class R>
R failureValue() {
  if constexpr (std::is_pointer_v<R> || std::is_same_v<R, bool>) {
    return R{};
  } else if constexpr (std::is_integral_v<R> && std::is_signed_v<R>) {
    return R{-1};
  } else {
    return R{};
  }
}

}  // namespace detail

// Runs one exported function's body; see the top of this file.
template <class R, class Body>
R guard(Body&& body) {
  try {
    return body();
  } catch (abi::__forced_unwind&) {
    throw;
  } catch (...) {
    if constexpr (!std::is_void_v<R>) return detail::failureValue<R>();
  }
}

// An operation of the handle's interface, reached through its operation table.
template <auto Op, class Handle, class... CArgs>
decltype(auto) forward(Handle* handle, CArgs... args) {
  return detail::invoke<Op>(handle, args...);
}

// A library-wide function or a factory.
template <auto Fn, class... CArgs>
decltype(auto) forwardStatic(CArgs... args) {
  return detail::invoke<Fn, void>(nullptr, args...);
}

// An operation that returns a ValueArray, reached with two out-parameters.
template <auto Op, class Handle, class Element, class... CArgs>
void forwardArrayOut(Handle* handle, const Element** outData, int* outCount, CArgs... args) {
  // Empty until the operation answers, so that a call that fails hands back
  // no array.
  if (outData) *outData = nullptr;
  if (outCount) *outCount = 0;
  ValueArray<Element> result = detail::invoke<Op>(handle, args...);
  if (outData) *outData = result.data;
  if (outCount) *outCount = result.len;
}

// An operation that returns a ByteBlock, reached with two out-parameters;
// the exported function returns nothing, true when bytes were produced, or the
// length, as its C result type says.
template <class Result, auto Op, class Handle, class... CArgs>
Result forwardBytesOut(Handle* handle, const char** outData, int* outLength, CArgs... args) {
  if (outData) *outData = nullptr;
  if (outLength) *outLength = 0;
  ByteBlock result = detail::invoke<Op>(handle, args...);
  if (result.len <= 0 || result.data == nullptr) result = ByteBlock();
  if (outData) *outData = result.data;
  if (outLength) *outLength = result.len;
  if constexpr (std::is_same_v<Result, bool>) {
    return result.len != 0;
  } else if constexpr (std::is_same_v<Result, int>) {
    return result.len;
  } else {
    static_assert(std::is_void_v<Result>, "a bytes-out function returns void, bool or int");
  }
}

// Casts between interfaces. To a virtual base the handle is adjusted (null
// stays null); to a first, non-virtual base it is the same pointer.
template <class Base, class Derived>
inline constexpr bool kIsVirtualBase =
    std::is_base_of_v<Base, Derived> && !requires(Base* b) { static_cast<Derived*>(b); };

template <class Base, class Derived>
Base* castToVirtualBase(Derived* handle) {
  static_assert(kIsVirtualBase<Base, Derived>, "not a virtual base: use the identity cast");
  return handle;  // the implicit conversion keeps null as null
}

template <class Base, class Derived>
Base* castToFirstBase(Derived* handle) {
  static_assert(std::is_base_of_v<Base, Derived> && !kIsVirtualBase<Base, Derived>,
                "a virtual base: use the adjusting cast");
  return handle;
}

}  // namespace zd::api
