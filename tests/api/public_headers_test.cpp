// The public headers compile as C and as C++, and a C caller reaches the
// library through them.
#include <gtest/gtest.h>

#include "zudori/zudori.h"

extern "C" const char* zudori_c_check(void);

TEST(PublicHeaders, CCallerReachesTheLibrary) {
  const char* failed = zudori_c_check();
  EXPECT_EQ(failed, nullptr) << "failed: " << failed;
}
