// A font opened, sized and rendered while memory runs out is not taken for a
// font without that face, size or glyph: once memory is back, the same text
// in the same font draws as if memory had never run out (a font not found is
// otherwise remembered for 10 seconds, and a glyph for the life of the
// process).
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "out_of_memory/failing_allocator.h"
#include "support/temp_dir.h"
#include "zudori/zudori.h"

namespace {

constexpr const char* kText = "Hxg 0123";

std::string pngOfText(const std::string& font) {
  CDrawArea* area = CDrawArea_create();
  CDrawArea_setSize(area, 160, 40, 0xFFFFFF);
  CDrawArea_text(area, kText, font.c_str(), 14, 4, 8, 0x000000);
  const char* data = nullptr;
  int length = 0;
  std::string png = CDrawArea_outPNG2(area, &data, &length) && data
                        ? std::string(data, static_cast<size_t>(length))
                        : std::string("(failed)");
  CDrawArea_destroy(area);
  return png;
}

// The text laid out in the font and given back: the font is looked up, sized
// and its glyphs rendered, and nothing is drawn.
void layOut(CDrawArea* area, const std::string& font) {
  CTTFText_destroy(CDrawArea_text3(area, kText, font.c_str(), 14));
}

TEST(FontMemory, AFontLookedUpWithoutMemoryIsFoundOnceMemoryIsBack) {
  zd::test::TempDir dir("font_memory");
  // Not the default font, which a text whose font is not found gets.
  const std::string font = std::string(ZUDORI_TEST_FONTS) + "/LiberationSerif-Regular.ttf";
  // Each lookup names the font by a link of its own, which the library has
  // not looked up before.
  int links = 0;
  auto newName = [&] {
    const std::string name = dir.file(std::to_string(links++) + ".ttf");
    EXPECT_EQ(symlink(font.c_str(), name.c_str()), 0);
    return name;
  };
  const std::string want = pngOfText(newName());
  ASSERT_GT(want.size(), 100u);
  ASSERT_NE(pngOfText(std::string(ZUDORI_TEST_FONTS) + "/LiberationSans-Regular.ttf"), want);

  CDrawArea* area = CDrawArea_create();
  ASSERT_NE(area, nullptr);
  const std::string counted = newName();
  zdtest::failAt(1LL << 62);
  layOut(area, counted);
  const long long total = zdtest::allocationsSinceMark();
  zdtest::unlimit();
  ASSERT_GT(total, 20);
  // Every allocation from the n-th on refused.
  for (long long n = 1; n <= total && !::testing::Test::HasFailure(); ++n) {
    const std::string name = newName();
    zdtest::failAt(n);
    layOut(area, name);
    if (zdtest::unlimit() == 0) break;
    EXPECT_TRUE(pngOfText(name) == want) << "allocation " << n << " of " << total << " refused";
  }
  // Only the allocations past a budget of live bytes refused: a large block
  // of FreeType's fails while the small ones after it succeed.
  for (long long bytes = 0; !::testing::Test::HasFailure(); bytes += 256 + bytes / 8) {
    const std::string name = newName();
    zdtest::limitLiveBytes(bytes);
    layOut(area, name);
    if (zdtest::unlimit() == 0) break;
    EXPECT_TRUE(pngOfText(name) == want) << bytes << " live bytes allowed";
  }
  CDrawArea_destroy(area);
}

}  // namespace
