// Clean-up code destroys what may be null, as it frees what may be null:
// every destroy function of the interface accepts NULL and does nothing. The
// list is the export tables' own destroy rows, so a new one is tested too.
#include <gtest/gtest.h>

#include "zudori/zudori.h"

namespace {

struct Destroyer {
  const char* name;
  void (*destroyNull)();
};

const Destroyer kDestroyers[] = {
#define ZD_NULL_DESTROY(fn, ...) Destroyer{#fn, [] { fn(nullptr); }},
#define ZD_IGNORE(...)
#define ZD_PLAIN ZD_IGNORE
#define ZD_ARRAY_OUT ZD_IGNORE
#define ZD_BYTES_OUT ZD_IGNORE
#define ZD_CREATE ZD_IGNORE
#define ZD_DESTROY ZD_NULL_DESTROY
#define ZD_DELETE ZD_NULL_DESTROY
#define ZD_VCAST ZD_IGNORE
#define ZD_ICAST ZD_IGNORE
#define ZD_STATIC ZD_IGNORE
#define ZD_IRREGULAR ZD_IGNORE
#include "api/exports.def"
};

TEST(DestroyNull, EveryDestroyAcceptsNull) {
  ASSERT_GE(std::size(kDestroyers), 13u);
  for (const Destroyer& d : kDestroyers) {
    SCOPED_TRACE(d.name);
    d.destroyNull();
  }
  // The library is still whole afterwards.
  CDrawArea* area = CDrawArea_create();
  ASSERT_NE(area, nullptr);
  CDrawArea_destroy(area);
}

}  // namespace
