// The shapes of the exported functions.
//
// Every exported function is one row of a family table (src/api/*.def), in
// the order of its interface's operations. A row names the exported function,
// its target and its C types; the shape macro below expands it into the
// function's definition. The expanding file includes the public header first,
// so a row that drifts from the published prototype fails to compile, and
// forward.h checks the row against the target's own parameter list.
//
//   ZD_PLAIN(name, Iface, op, R, C types...)
//       R name(CIface*, C types...): calls op on the handle. Arrays (pointer,
//       count) and byte runs (pointer, length) are folded into the ValueArray
//       or ByteBlock the operation takes; ints widen to doubles where asked.
//   ZD_ARRAY_OUT(name, Iface, op, Element, C types...)
//       void name(CIface*, C types..., const Element** data, int* count)
//   ZD_BYTES_OUT(name, Iface, op, R, C types...)
//       R name(CIface*, const char** data, int* length, C types...); R is
//       void, bool (true when bytes came out) or int (the length).
//   ZD_CREATE(name, Iface, Impl, C types...)
//       CIface* name(C types...): Impl::create, owned by the caller.
//   ZD_DESTROY(name, Iface, op)       void name(CIface*): op on the handle;
//                                     null ignored, as free(NULL) is.
//   ZD_DELETE(name, Class)            void name(CClass*): deletes; null ignored.
//   ZD_VCAST(name, From, To)          CTo* name(CFrom*): to a virtual base.
//   ZD_ICAST(name, From, To)          CTo* name(CFrom*): to the first base.
//   ZD_STATIC(name, fn, R, C types...) R name(C types...): a library function.
//
// Every body runs inside ZD_GUARDED, so that no exception reaches the C
// caller. The few functions that fit no shape are written out in
// irregular.cpp, their bodies guarded the same way.
#pragma once

#include "api/forward.h"
#include "api/param_list.h"

#define ZD_EXPORT extern "C" __attribute__((visibility("default")))

// The body of every exported function; see guard in forward.h.
#define ZD_GUARDED(R, ...) return ::zd::api::guard<R>([&]() -> R { __VA_ARGS__; })

#define ZD_PLAIN(name, Iface, op, R, ...)                                         \
  ZD_EXPORT R name(C##Iface* h __VA_OPT__(, ) ZD_PARAMS(__VA_ARGS__)) {           \
    ZD_GUARDED(R, return ::zd::api::forward<&::zd::Iface::op>(h __VA_OPT__(, ) ZD_ARGS(__VA_ARGS__))); \
  }

#define ZD_ARRAY_OUT(name, Iface, op, Element, ...)                                                \
  ZD_EXPORT void name(C##Iface* h, __VA_OPT__(ZD_PARAMS(__VA_ARGS__), ) const Element** outData, \
                      int* outCount) {                                                           \
    ZD_GUARDED(void, ::zd::api::forwardArrayOut<&::zd::Iface::op>(h, outData, outCount __VA_OPT__(, ) ZD_ARGS(__VA_ARGS__))); \
  }

#define ZD_BYTES_OUT(name, Iface, op, R, ...)                                                  \
  ZD_EXPORT R name(C##Iface* h, const char** outData, int* outLength __VA_OPT__(, ) ZD_PARAMS(__VA_ARGS__)) { \
    ZD_GUARDED(R, return ::zd::api::forwardBytesOut<R, &::zd::Iface::op>(h, outData, outLength __VA_OPT__(, ) ZD_ARGS(__VA_ARGS__))); \
  }

#define ZD_CREATE(name, Iface, Impl, ...)                                           \
  ZD_EXPORT C##Iface* name(ZD_PARAMS(__VA_ARGS__)) {                                \
    ZD_GUARDED(C##Iface*, return ::zd::api::forwardStatic<&::zd::Impl::create>(ZD_ARGS(__VA_ARGS__))); \
  }

#define ZD_DESTROY(name, Iface, op) \
  ZD_EXPORT void name(C##Iface* h) { ZD_GUARDED(void, if (h) h->op()); }

#define ZD_DELETE(name, Class) \
  ZD_EXPORT void name(C##Class* h) { delete h; }

#define ZD_VCAST(name, From, To) \
  ZD_EXPORT C##To* name(C##From* h) { return ::zd::api::castToVirtualBase<::zd::To>(h); }

#define ZD_ICAST(name, From, To) \
  ZD_EXPORT C##To* name(C##From* h) { return ::zd::api::castToFirstBase<::zd::To>(h); }

#define ZD_STATIC(name, fn, R, ...)                                          \
  ZD_EXPORT R name(ZD_PARAMS(__VA_ARGS__)) {                                 \
    ZD_GUARDED(R, return ::zd::api::forwardStatic<&fn>(ZD_ARGS(__VA_ARGS__))); \
  }
