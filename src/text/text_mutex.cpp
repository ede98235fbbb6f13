// The text lock. It works from the first instruction (static initialisation)
// and is torn down by the text subsystem's exit handler.
#include "text/font_driver.h"

namespace zd {

constinit CountedMutex textMutex = CountedMutex::initial();

}  // namespace zd
