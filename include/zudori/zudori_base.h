/* zudori: the basic declarations shared by every public header.
 *
 * Every public object is reached through an opaque handle, one type per
 * interface, named after the prefix of its functions (CDrawArea for the
 * CDrawArea_ functions). In C a handle is a pointer to an incomplete struct;
 * in C++ it is a pointer to the library's interface class, so that the casts
 * between interfaces are checked by the compiler. Handles of a virtual base
 * interface are obtained only through the cast functions (XYChart2BaseChart).
 * Every _destroy function accepts NULL and then does nothing, as free(NULL).
 *
 * A function that fails, for lack of memory or otherwise, answers its
 * failure value (false, NULL, -1, 0 or an empty result) and changes nothing a
 * later call can see: a chart whose drawing ran out of memory draws, once
 * memory is back, exactly as one that never ran out.
 */
#ifndef ZUDORI_BASE_H
#define ZUDORI_BASE_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__)
#define ZUDORI_API __attribute__((visibility("default")))
#else
#define ZUDORI_API
#endif

#ifdef __cplusplus
#define ZUDORI_BEGIN_DECLS extern "C" {
#define ZUDORI_END_DECLS }
#define ZUDORI_HANDLE(Name) \
  namespace zd {            \
  class Name;               \
  }                         \
  typedef zd::Name C##Name;
#else
#define ZUDORI_BEGIN_DECLS
#define ZUDORI_END_DECLS
#define ZUDORI_HANDLE(Name) typedef struct C##Name C##Name;
#endif

/* Colours are 0xTTRRGGBB, the top byte transparency (0 opaque). */
#define ZUDORI_TRANSPARENT 0xFF000000u
/* An absent data value in every data array. */
#define ZUDORI_NO_VALUE 1.7e308
/* An integer argument meaning "not given": the default applies. */
#define ZUDORI_NOT_GIVEN ((int)0x80000001)

/* The caller's resource loader: asked for a resource name (without "@/")
 * that nothing has registered. It places the bytes in memory obtained from
 * `allocate`, stores their address and length, and returns true; the library
 * frees them. */
typedef bool (*ZUdoriResourceLoader)(const char* name, void* (*allocate)(int size), char** data,
                                     int* length);

#endif /* ZUDORI_BASE_H */
