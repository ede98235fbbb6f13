// FontDriver: the one object through which all text work obtains fonts, and
// the lock that guards it. The driver is made at the first text layout or
// font test from the library directory and font search path of that moment,
// never rebuilt, and deleted at exit.
#pragma once

#include <cstdint>

#include "core/counted_mutex.h"

namespace zd {

class FontFace;

// Guards the driver, its caches and every face and glyph count. Lock order:
// textMutex, then settingsMutex, then serialMutex.
extern constinit CountedMutex textMutex;

class FontDriver {
 public:
  virtual ~FontDriver() = default;

  // The face for a font name, a ';' list of names, or (null, blank, not
  // found) "arial.ttf"; sizes in points. One reference for the caller, or
  // null when not even the default font opens.
  [[nodiscard]] virtual FontFace* getFont(const char* name, int32_t faceIndex, double size,
                                          double width) = 0;
  // The face of exactly this name (no style words, no default font) with
  // synthetic style bits (2 bold, 4 italic); one reference, or null.
  [[nodiscard]] virtual FontFace* openFace(const char* name, int32_t faceIndex, int32_t style,
                                           double size, double width) = 0;
  // Writes the report of looking the font up into buffer (cut to
  // bufferLength - 1 bytes and NUL-terminated). False when bufferLength is
  // below 1 (nothing written) and when the face index, given or after a '|'
  // in the name, is negative (the report says it was refused).
  virtual bool testFont(const char* name, int32_t faceIndex, char* buffer, int32_t bufferLength,
                        double size, double width) = 0;

 protected:
  FontDriver() = default;
  FontDriver(const FontDriver&) = delete;
  FontDriver& operator=(const FontDriver&) = delete;
};

// The process's driver, made at the first call. The caller holds textMutex.
// Null only when FreeType cannot start.
[[nodiscard]] FontDriver* fontDriver();

// Start-up and exit of the text subsystem, called from the library's load
// routine: the lock, and at exit the driver's deletion under the lock.
void initTextSubsystem();
void shutdownTextSubsystem();

}  // namespace zd
