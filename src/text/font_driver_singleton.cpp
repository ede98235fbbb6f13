// The process's one font driver: made under textMutex at the first need from
// the library directory and font search path of that moment, never rebuilt,
// deleted by the exit handler the library's load routine registers.
#include "core/resources.h"
#include "draw/ttf_text.h"
#include "text/font_file.h"
#include "text/os_font_service.h"

namespace zd {
namespace {

LibTTFFontDriver* fontDriverSingleton = nullptr;

}  // namespace

FontDriver* fontDriver() {
  if (!fontDriverSingleton) {
    auto* driver = new LibTTFFontDriver(getLibraryDirectory(), getFontSearchPath());
    if (!driver->library) {
      delete driver;
      return nullptr;
    }
    fontDriverSingleton = driver;
  }
  return fontDriverSingleton;
}

void prepareTextEngine() noexcept { prepareOSFontService(); }

void initTextSubsystem() {
  CountedLock hold(textMutex);
  fontDriverSingleton = nullptr;
}

// The lock itself is not destroyed: a glyph container released by another
// exit handler after this one still locks it, and finds no driver.
void shutdownTextSubsystem() {
  CountedLock hold(textMutex);
  delete fontDriverSingleton;
  fontDriverSingleton = nullptr;
  shutdownOSFontService();
}

}  // namespace zd
