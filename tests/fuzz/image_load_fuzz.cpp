// Fuzz target for image loading through the exported functions, as a caller
// reaches it: the first byte picks a type code for CDrawArea_load2 (any
// type, one of the four formats, or a code without a reader), the rest are
// the image. The same bytes are loaded from memory with that code and, as a
// named resource, with CDrawArea_load and the typed load of the format the
// code names, each into a surface of 3 x 2 pixels painted in one colour.
// Beyond not crashing:
// - a load that fails leaves the surface as it was: its size and its colour;
// - a load that answers true gives a surface within the pixel limit whose
//   PNG output succeeds at the surface's size: a loaded image always draws;
// - the three loads agree where their types agree, to the byte of the PNG.
// The pixel limit is lowered for the run (unless the environment sets one),
// so that an announced size cannot make each run slow.
// Built for libFuzzer, or into the replay run, which renames the entry point.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "zudori/zudori.h"

namespace {

constexpr int kPixelLimit = 1 << 18;
constexpr int kColour = 0x123456;
constexpr const char* kResource = "image-load-fuzz";

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "image load promise broken: %s\n", what);
    std::abort();
  }
}

uint32_t be32(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3];
}

// What one load gave: its answer, and for a load that answered true the
// surface's PNG.
struct Outcome {
  bool loaded = false;
  std::string png;
};

template <typename Load>
Outcome loadInto(Load load) {
  CDrawArea* area = CDrawArea_create();
  CDrawArea_setSize(area, 3, 2, kColour);
  Outcome outcome;
  outcome.loaded = load(area);
  const int w = CDrawArea_getWidth(area);
  const int h = CDrawArea_getHeight(area);
  if (!outcome.loaded) {
    check(w == 3 && h == 2, "a failed load changed the size");
    check(CDrawArea_getPixel(area, 2, 1) == kColour, "a failed load changed the content");
  } else {
    check(w >= 1 && h >= 1 && int64_t{w} * h <= kPixelLimit, "loaded size out of bounds");
    const char* data = nullptr;
    int length = 0;
    check(CDrawArea_outPNG2(area, &data, &length) && data && length >= 24,
          "a loaded image does not draw");
    check(be32(data + 16) == static_cast<uint32_t>(w) && be32(data + 20) == static_cast<uint32_t>(h),
          "the PNG output is not the surface's size");
    outcome.png.assign(data, static_cast<size_t>(length));
  }
  CDrawArea_destroy(area);
  return outcome;
}

bool sameOutcome(const Outcome& a, const Outcome& b) {
  return a.loaded == b.loaded && a.png == b.png;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool limited = [] { return setenv("ZUDORI_PIXELLIMIT", "262144", 0) == 0; }();
  (void)limited;
  if (size < 1 || size > (1u << 20)) return 0;
  static constexpr int kTypes[] = {-1, 0, 1, 2, 4, 3};
  const int type = kTypes[data[0] % 6];
  const char* image = reinterpret_cast<const char*>(data + 1);
  const int length = static_cast<int>(size - 1);

  const Outcome fromMemory =
      loadInto([&](CDrawArea* a) { return CDrawArea_load2(a, image, length, type); });
  // The caller's bytes are not copied: registered for the two loads only.
  ZUdori_setResource(kResource, image, length);
  const std::string name = std::string("@/") + kResource;
  const Outcome byName = loadInto([&](CDrawArea* a) { return CDrawArea_load(a, name.c_str()); });
  const Outcome typed = loadInto([&](CDrawArea* a) {
    switch (type) {
      case 0: return CDrawArea_loadPNG(a, name.c_str());
      case 1: return CDrawArea_loadGIF(a, name.c_str());
      case 2: return CDrawArea_loadJPG(a, name.c_str());
      case 3: return CDrawArea_loadWMP(a, name.c_str());
      default: return CDrawArea_load(a, name.c_str());
    }
  });
  ZUdori_setResource(kResource, nullptr, 0);

  if (type == -1) check(sameOutcome(fromMemory, byName), "load2 with any type and load disagree");
  if (type == 0 || type == 1 || type == 2 || type == 3)
    check(sameOutcome(fromMemory, typed), "load2 and the typed load disagree");
  // A typed load that succeeds read bytes that load takes as well.
  if (typed.loaded) check(sameOutcome(typed, byName), "a typed load and load disagree");
  return 0;
}
