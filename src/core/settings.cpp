#include "core/settings.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "core/number_text.h"
#include "core/packed_codes.h"

namespace zd {

constinit CountedMutex settingsMutex = CountedMutex::initial();

namespace {

constexpr int32_t kDefaultFileLimit = 200000000;
constexpr int32_t kDefaultPixelLimit = 125000000;
constexpr int32_t kAutomaticTextAA = 5;

constinit SettingCache textAACache;
constinit SettingCache fileLimitCache;
constinit SettingCache pixelLimitCache;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Reads a setting once. The text is fetched before the lock is taken; under the
// lock the cache is tested again, since another thread may have filled it
// meanwhile, and that thread's value wins.
template <class Compute>
int32_t readOnce(SettingCache& cache, const char* name, Compute compute) {
  if (cache.ready.load(std::memory_order_acquire)) return cache.value;
  const char* text = settingText(name);
  CountedLock hold(settingsMutex);
  if (!cache.ready.load(std::memory_order_relaxed)) {
    cache.value = compute(text);
    cache.ready.store(true, std::memory_order_release);
  }
  return cache.value;
}

// The parts of a "@TextAA" text, the last token of a kind winning.
struct TextAAState {
  int32_t mode = -1;  // -1: no token chose a mode
  int32_t hinting = 0;
  int32_t autoHinting = 0;
  double gamma = 0.0;

  // One token, already lower-case and not empty.
  void apply(std::string_view token) {
    if (token == "noantialias") mode = 0;
    else if (token == "antialias") mode = 1;
    else if (token == "autoantialias" || token == "compatantialias") mode = 2;
    else if (token == "cleartype") mode = 3;
    else if (token == "cleartypemono") mode = 4;
    else if (token == "cleartypecolor") mode = 5;
    else if (token == "defaulthint") hinting = 0;
    else if (token == "nativehint") hinting = 1;
    else if (token == "autohint") autoHinting = 1;
    else if (token == "precisehint") hinting = 3;
    else if (token == "nohint") hinting = 4;
    else if ((token[0] >= '0' && token[0] <= '9') || token[0] == '.')
      gamma = parseNumber(std::string(token).c_str());
  }
};

}  // namespace

std::string settingVariableName(const char* name) {
  if (!name) return std::string();
  if (*name == '@') ++name;
  std::string variable = "ZUDORI_";
  for (; *name; ++name) {
    const char c = *name;
    variable += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return variable;
}

const char* settingText(const char* name) {
  const std::string variable = settingVariableName(name);
  const char* text = variable.empty() ? nullptr : std::getenv(variable.c_str());
  return text ? text : "";
}

int32_t parseTextAAText(const char* text) {
  std::string lowered = text ? text : "";
  for (char& c : lowered)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');

  // Tokens are separated by commas. Blanks after a comma (and at the start) are
  // skipped; blanks before a comma are dropped; the last token keeps whatever
  // follows it.
  TextAAState state;
  const std::string_view all(lowered);
  size_t start = 0;
  while (true) {
    while (start < all.size() && isBlank(all[start])) ++start;
    const size_t comma = all.find(',', start);
    size_t end = comma == std::string_view::npos ? all.size() : comma;
    if (comma != std::string_view::npos)
      while (end > start && isBlank(all[end - 1])) --end;
    if (end > start) state.apply(all.substr(start, end - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }

  const int32_t hintBits = (state.hinting & 0xF) << 16 | (state.autoHinting & 0xF) << 20;
  if (state.mode < 0) return kAutomaticTextAA | hintBits;
  // Gamma x 100 fills the ten bits above the mode of the two subpixel modes.
  const int32_t modePart =
      state.mode == 4 || state.mode == 5 ? clearTypeModePart(state.mode, state.gamma) : state.mode;
  return modePart | hintBits;
}

int32_t parseNumericSetting(const char* text, int32_t defaultValue) {
  if (!text || !*text) return defaultValue;
  const double rounded = std::floor(parseNumber(text) + 0.5);
  if (std::isnan(rounded)) return defaultValue;
  if (rounded <= static_cast<double>(INT32_MIN)) return INT32_MIN;
  if (rounded >= static_cast<double>(INT32_MAX)) return INT32_MAX;
  return static_cast<int32_t>(rounded);
}

int32_t getNumericOption(SettingCache& cache, const char* name, int32_t defaultValue) {
  return readOnce(cache, name,
                  [defaultValue](const char* text) { return parseNumericSetting(text, defaultValue); });
}

int32_t parseTextAAOption() { return readOnce(textAACache, "@TextAA", parseTextAAText); }

int32_t fileLimitSetting() { return getNumericOption(fileLimitCache, "@FileLimit", kDefaultFileLimit); }

int32_t pixelLimitSetting() { return getNumericOption(pixelLimitCache, "@PixelLimit", kDefaultPixelLimit); }

}  // namespace zd
