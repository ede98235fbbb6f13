// Makes every test process hermetic before main runs: fontconfig reads only
// the private configuration that lists the test fonts, FONTPATH adds no
// directories and HOME points into the build tree, whatever the environment
// the tests were started from.
#include <cstdlib>

namespace {

struct TestEnvironment {
  TestEnvironment() {
    setenv("FONTCONFIG_FILE", ZUDORI_TEST_FONTCONFIG, 1);
    setenv("FONTPATH", "", 1);
    setenv("HOME", ZUDORI_TEST_HOME, 1);
  }
};

const TestEnvironment environment;

}  // namespace
