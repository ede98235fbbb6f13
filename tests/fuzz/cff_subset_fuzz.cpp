// Fuzz target for the CFF subset: the input is a "CFF " table. Whatever the
// bytes, the subset either fails or is a table that the subset itself reads
// again, to the very same bytes (the rebuild is idempotent), whose kept
// glyphs have the source's charstrings and whose other glyphs are a lone
// endchar. A broken promise aborts, so that the fuzzer and the replay run
// both report it as a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "vector/cff_subset.h"

namespace {

void cffFuzzFail(const char* what) {
  std::fprintf(stderr, "CFF subset promise broken: %s\n", what);
  std::abort();
}

// The CharStrings INDEX of a table the subset accepted (so every structure
// on the way is known to be readable).
zd::CffIndex cffFuzzCharStrings(std::span<const uint8_t> table) {
  const uint32_t hdrSize = table[2];
  const auto namesSize = zd::cffIndexSize(table.subspan(hdrSize));
  if (!namesSize) cffFuzzFail("accepted table without a Name INDEX");
  const auto top = zd::parseCffIndex(table.subspan(hdrSize + *namesSize));
  if (!top || top->empty()) cffFuzzFail("accepted table without a Top DICT");
  const auto dict = zd::parseCffDict({top->front().bytes(), top->front().size()});
  if (!dict) cffFuzzFail("accepted table with a damaged Top DICT");
  const int32_t at = zd::cffDictInt(*dict, zd::kCffCharStrings);
  if (at < 0 || static_cast<size_t>(at) >= table.size()) cffFuzzFail("CharStrings outside the table");
  const auto charStrings = zd::parseCffIndex(table.subspan(static_cast<size_t>(at)));
  if (!charStrings) cffFuzzFail("accepted table with damaged CharStrings");
  return *charStrings;
}

bool cffFuzzSame(const zd::CffPiece& a, const uint8_t* bytes, uint32_t size) {
  if (a.size() != size) return false;
  for (uint32_t i = 0; i < size; ++i) {
    if (a.bytes()[i] != bytes[i]) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!data || size == 0) return 0;
  // Every third glyph used, and all of the first few.
  static const std::vector<int32_t> used = [] {
    std::vector<int32_t> u(65536, -1);
    for (int32_t g = 0; g < 65536; ++g) {
      if (g < 8 || g % 3 == 1) u[static_cast<size_t>(g)] = g;
    }
    return u;
  }();
  const std::span<const uint8_t> table(data, size);
  for (const zd::CffSubsetForm form : {zd::CffSubsetForm::Source, zd::CffSubsetForm::CidKeyed}) {
    const auto subset = zd::buildCffSubset(table, used, form);
    if (!subset) continue;
    const auto again = zd::buildCffSubset(*subset, used, form);
    if (!again) cffFuzzFail("a subset that cannot be subset again");
    if (*again != *subset) cffFuzzFail("a subset of the subset differs");
    const zd::CffIndex source = cffFuzzCharStrings(table);
    const zd::CffIndex kept = cffFuzzCharStrings(*subset);
    if (kept.size() != source.size()) cffFuzzFail("glyph count changed");
    static constexpr uint8_t kEndChar = 14;
    for (size_t g = 0; g < kept.size(); ++g) {
      const bool keep = g == 0 || used[g] >= 0;
      const bool same = keep ? cffFuzzSame(kept[g], source[g].bytes(), source[g].size())
                             : cffFuzzSame(kept[g], &kEndChar, 1);
      if (!same) cffFuzzFail(keep ? "a kept glyph changed" : "an unused glyph kept its charstring");
    }
  }
  return 0;
}
