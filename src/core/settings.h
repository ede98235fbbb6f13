// Library settings: "@TextAA", "@FileLimit" and "@PixelLimit", each read once
// from its source and then cached for the life of the process.
//
// Source: the environment. A setting's variable is its name without the "@",
// in capitals, after "ZUDORI_" ("@FileLimit" is read from ZUDORI_FILELIMIT).
// An unset variable reads as the empty text.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "core/counted_mutex.h"

namespace zd {

// Guards the named-resource registries and the setting caches. May be taken
// while textMutex or the PDF font cache lock is held, and may itself be held
// while serialMutex is taken; never in another order.
extern CountedMutex settingsMutex;

// One cached setting. Filled at most once, under settingsMutex; `ready` is
// published with release order after `value` is stored, so a reader that sees
// it set with acquire order also sees the value.
struct SettingCache {
  std::atomic<bool> ready{false};
  int32_t value = 0;
};

// The environment variable that holds the setting `name` ("@TextAA" ->
// "ZUDORI_TEXTAA"); an empty text for a null name.
[[nodiscard]] std::string settingVariableName(const char* name);

// The text of the setting `name` from its source; "" when absent, never null.
[[nodiscard]] const char* settingText(const char* name);

// The text anti-alias code from "@TextAA", read once; 5 when absent.
// Bits 0-5 mode (0-5), bits 6-15 gamma x 100 (modes 4 and 5), bits 16-19
// hinting mode, bits 20-23 auto-hinting flag.
[[nodiscard]] int32_t parseTextAAOption();

// "@FileLimit" (default 200000000; below 1 means no limit) and "@PixelLimit"
// (default 125000000; 0 or less means no limit), each read once.
[[nodiscard]] int32_t fileLimitSetting();
[[nodiscard]] int32_t pixelLimitSetting();

// The value of the numeric setting `name`, read once into `cache`.
[[nodiscard]] int32_t getNumericOption(SettingCache& cache, const char* name,
                                       int32_t defaultValue);

// The pure parsers behind the readers above.
// The anti-alias code of a "@TextAA" text (null reads as empty).
[[nodiscard]] int32_t parseTextAAText(const char* text);
// A numeric setting's text: empty (or null) gives the default; otherwise the
// number rounded half up, limited to the 32-bit range, NaN giving the default.
[[nodiscard]] int32_t parseNumericSetting(const char* text, int32_t defaultValue);

}  // namespace zd
