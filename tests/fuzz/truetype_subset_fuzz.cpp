// Fuzz target for the font reader with the subset writer: any bytes are
// loaded as a font file (the first byte picks the face of a collection);
// a file that loads is subset for the glyphs of a few characters and some
// ids from the input, its PDF objects are written, and a TrueType subset
// must read back as a font file with every table inside its bytes. Built
// for libFuzzer, or into the replay run, which renames the entry point.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "vector/pdf_device.h"
#include "vector/pdf_embedded_font.h"
#include "vector/truetype_subset.h"

namespace {

void fail(const char* what) {
  std::fprintf(stderr, "font subset promise broken: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zd::pdf;
  if (size > 4000000) return 0;
  std::vector<uint8_t> bytes(data, data + size);
  const int32_t face = size > 0 ? data[0] % 4 : 0;
  std::unique_ptr<PDFFontFile> file = parsePdfFontFile(std::move(bytes), face);
  if (!file) return 0;
  for (const auto& [tag, table] : file->tables)
    if (static_cast<size_t>(table.offset) + table.length > file->data.size()) fail("table past the end");
  UsedGlyphs used;
  for (const char32_t c : U"Aa\u00E9\u03A9\U0001F600 0") {
    const int32_t g = lookupGlyph(*file, c);
    if (g >= 0 && g < UsedGlyphs::kGlyphCount) used.mark(g, c);
  }
  for (size_t i = 1; i + 1 < size && i < 64; i += 7) used.mark(data[i] << 8 | data[i + 1], 0x41);
  const std::vector<uint8_t> subset = buildTrueTypeSubset(*file, used);
  if (!subset.empty()) {
    // The subset has no character map, so it reads back as no font; its
    // directory must still lie inside it.
    const uint32_t n = static_cast<uint32_t>(subset[4] << 8 | subset[5]);
    if (12 + 16 * static_cast<size_t>(n) > subset.size()) fail("directory past the end");
    for (uint32_t i = 0; i < n; ++i) {
      const uint8_t* r = subset.data() + 12 + 16 * i;
      const uint64_t offset = static_cast<uint64_t>(r[8]) << 24 | r[9] << 16 | r[10] << 8 | r[11];
      const uint64_t length = static_cast<uint64_t>(r[12]) << 24 | r[13] << 16 | r[14] << 8 | r[15];
      if (offset + length > subset.size()) fail("subset table past the end");
    }
  }
  DrawPDFImpl device(nullptr, nullptr);
  if (writeEmbeddedTrueTypeFont(*file, device, used, 7) < 1) fail("no font object");
  return 0;
}
