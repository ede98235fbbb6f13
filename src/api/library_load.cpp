// Start-up and tear-down of the library's shared state.
//
// The library-wide objects are built once, when the library is loaded, in a
// fixed order; each registers its clean-up with the process's exit handlers
// right after it is made, so that at exit they are torn down in the reverse
// order. Keeping the whole sequence in this one function makes the order
// visible and independent of how the linker orders static initialisers.
// No library call may run during or after the tear-down.
#include <cstdlib>

#include "chart/text_box_impl2.h"
#include "core/resources.h"
#include "core/serial.h"
#include "text/font_driver.h"
#include "vector/pdf_font_cache.h"

namespace zd {
namespace {

__attribute__((constructor)) void loadLibrary() {
  // The label formatter's date range (1800-01-01 to 2200-01-01) is a
  // compile-time constant of the calendar and needs no step here.

  // The root of every text style chain comes first and goes last: any
  // later object may hold text boxes that read it.
  initDefaultTextBox();
  std::atexit([] { shutdownDefaultTextBox(); });

  initSerialCounter();
  std::atexit([] { shutdownSerialCounter(); });

  pdf::initPdfFontCache();
  std::atexit([] { pdf::shutdownPdfFontCache(); });

  initResourceRegistries();
  std::atexit([] { shutdownResourceRegistries(); });

  // The font driver itself is made at the first text call; its exit handler
  // runs before the registries go, so the rebuilt fonts it registered are
  // withdrawn while the registry still exists.
  initTextSubsystem();
  std::atexit([] { shutdownTextSubsystem(); });

  // First of all at exit: the registered surfaces, whose recordings may hold
  // laid-out text (glyph containers refer to the driver's faces and glyphs).
  std::atexit([] { releaseImageResources(); });
}

}  // namespace
}  // namespace zd
