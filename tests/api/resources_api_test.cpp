// Surfaces registered as named resources, through the shared library as a
// caller sees them: the registration keeps a destroyed handle alive until it
// is removed (ASan reports any use after the surface was freed, LSan any
// reference never given back).
#include <gtest/gtest.h>

#include "zudori/zudori.h"

namespace {

TEST(ResourcesApi, LibraryRegistrationKeepsTheSurfaceUntilRemoved) {
  CDrawArea* image = CDrawArea_create();
  CDrawArea_setSize(image, 12, 7, 0xFFFFFF);
  ZUdori_setResource2("api-test-img", image);
  ZUdori_setResource2("api-test-img", image);  // the same surface: still one reference
  CDrawArea_destroy(image);
  EXPECT_EQ(CDrawArea_getWidth(image), 12);
  EXPECT_EQ(CDrawArea_getHeight(image), 7);
  ZUdori_setResource2("api-test-img", nullptr);  // deletes it now
  ZUdori_setResource2("", nullptr);
  ZUdori_setResource2(nullptr, nullptr);
}

TEST(ResourcesApi, SurfaceRegistrationLastsAsLongAsTheHoldingSurface) {
  CDrawArea* holder = CDrawArea_create();
  CDrawArea* first = CDrawArea_create();
  CDrawArea* second = CDrawArea_create();
  CDrawArea_setSize(first, 3, 4, 0xFFFFFF);
  CDrawArea_setSize(second, 5, 6, 0xFFFFFF);
  CDrawArea_setResource2(holder, "img", first);
  CDrawArea_destroy(first);
  EXPECT_EQ(CDrawArea_getWidth(first), 3);
  CDrawArea_setResource2(holder, "img", second);  // gives first back: deleted
  CDrawArea_destroy(second);
  EXPECT_EQ(CDrawArea_getWidth(second), 5);
  CDrawArea_destroy(holder);  // gives second back: deleted
}

}  // namespace
