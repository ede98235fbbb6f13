// A configurable font face for the tests of glyph containers, runs and the
// bidirectional pass. It renders the characters it is given an advance for
// (or, when asked, every character), places a fixed bitmap box on each glyph,
// logs what it was asked to render, and scales into faces of its own. It owns
// its glyphs and the faces it scaled; the counts only count, as with the real
// faces, and releases or scalings made without textMutex held are counted.
#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "text/font_driver.h"
#include "text/font_face.h"

namespace zd::test {

// A glyph of a FakeFace; it remembers the character it was rendered for.
class FakeGlyph final : public FontGlyph {
 public:
  int32_t character = 0;
};

// The bitmap placement given to every glyph (no pixel bytes are attached).
struct FakeInk {
  int32_t left = 0, top = 8, pitch = 6, rows = 10, mode = kGlyphGrey;
};

class FakeFace final : public FontFace {
 public:
  // The metrics at scale 1.
  explicit FakeFace(int32_t asc = 10, int32_t desc = 3, int32_t spacing = 15)
      : FakeFace(asc, desc, spacing, 1.0) {}

  std::map<int32_t, double> advances;  // what renders, advance at scale 1
  bool rendersAll = false;  // every character renders, of advance 0 unless in advances
  std::set<int32_t> missing;  // renderGlyph yields null for these whatever the above
  FakeFace* fallback = nullptr;  // answers fallbackGlyph; without one it yields null
  FakeInk ink;

  std::vector<int32_t> rendered;    // the characters of the renderGlyph calls
  std::vector<int32_t> renderedAA;  // and their textAACode
  std::vector<std::pair<int32_t, int32_t>> fallbacks;  // fallbackGlyph (character, textAACode)
  int refs = 0;
  int unlockedReleases = 0;
  int unlockedScalings = 0;
  int scaledCalls = 0;
  std::vector<double> scales;  // of the createScaledFace calls
  std::vector<std::unique_ptr<FakeFace>> scaledFaces;

  // The same face at scale x its own; it shares the fallback.
  FontFace* createScaledFace(double scale) override {
    ++scaledCalls;
    if (textMutex.holders() == 0) ++unlockedScalings;
    scales.push_back(scale);
    std::unique_ptr<FakeFace> f(
        new FakeFace(baseAscent_, baseDescent_, baseLineSpacing_, scale_ * scale));
    f->advances = advances;
    f->rendersAll = rendersAll;
    f->missing = missing;
    f->fallback = fallback;
    f->ink = ink;
    f->addRef();
    scaledFaces.push_back(std::move(f));
    return scaledFaces.back().get();
  }
  FontGlyph* renderGlyph(int32_t c, int32_t textAACode) override {
    rendered.push_back(c);
    renderedAA.push_back(textAACode);
    if (missing.count(c) != 0) return nullptr;
    const auto it = advances.find(c);
    if (it == advances.end() && !rendersAll) return nullptr;
    std::unique_ptr<FakeGlyph>& g = glyphs_[c];
    if (!g) {
      g = std::make_unique<FakeGlyph>();
      g->face = this;
      g->character = c;
      g->advance = it == advances.end() ? 0.0 : it->second * scale_;
      g->verticalAdvance = -lineSpacing;
      g->left = ink.left;
      g->top = ink.top;
      g->pitch = ink.pitch;
      g->rows = ink.rows;
      g->pixelMode = ink.mode;
    }
    g->addRef();
    return g.get();
  }
  FontGlyph* fallbackGlyph(int32_t c, int32_t textAACode) override {
    fallbacks.emplace_back(c, textAACode);
    return fallback ? fallback->renderGlyph(c, textAACode) : nullptr;
  }
  void addRef() override { ++refs; }
  void release() override {
    --refs;
    if (textMutex.holders() == 0) ++unlockedReleases;
  }
  bool isItalic() override { return false; }
  bool isBold() override { return false; }
  bool isSyntheticItalic() override { return false; }
  bool isSyntheticBold() override { return false; }
  int32_t getPixelSize() override { return 16; }
  const char* getFamilyName() override { return "Fake"; }
  const char* getPostScriptName() override { return nullptr; }
  const char* getFileName() override { return "fake.ttf"; }
  int32_t getFaceIndex() override { return 0; }

  // The sums below take in the faces scaled from this one.
  [[nodiscard]] int glyphRefs() const {
    int n = 0;
    for (const auto& [c, g] : glyphs_) n += g->refCount;
    for (const auto& f : scaledFaces) n += f->glyphRefs();
    return n;
  }
  [[nodiscard]] int scaledRefs() const {
    int n = 0;
    for (const auto& f : scaledFaces) n += f->refs;
    return n;
  }
  [[nodiscard]] int unlocked() const {
    int n = unlockedReleases + unlockedScalings;
    for (const auto& f : scaledFaces) n += f->unlocked();
    return n;
  }

 private:
  FakeFace(int32_t asc, int32_t desc, int32_t spacing, double scale)
      : baseAscent_(asc), baseDescent_(desc), baseLineSpacing_(spacing), scale_(scale) {
    ascent = pixels(asc * scale);
    descent = pixels(desc * scale);
    lineSpacing = pixels(spacing * scale);
  }

  // Whole pixels of a metric; 0 for what an absurd scale makes of it.
  static int32_t pixels(double v) {
    return std::isfinite(v) && std::fabs(v) < 1e6 ? static_cast<int32_t>(v) : 0;
  }

  int32_t baseAscent_, baseDescent_, baseLineSpacing_;
  double scale_;
  std::map<int32_t, std::unique_ptr<FakeGlyph>> glyphs_;
};

}  // namespace zd::test
