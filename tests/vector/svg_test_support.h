// Helpers of the SVG device tests: a device to draw into and its document as
// text, ids normalised in order of appearance, the independent checks
// (xmllint, rsvg-convert, gzip), and a small glyph container with a face of
// chosen family and style for the text writer.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "core/stream.h"
#include "draw/draw_svg.h"
#include "draw/glyph_container.h"
#include "support/png_reader.h"
#include "text/font_face.h"
#include "text/packed_glyphs.h"

namespace zd::test {

// A device owned by the test; doc() writes its whole document.
class SvgDevice {
 public:
  explicit SvgDevice(MetaDraw* options = nullptr) : dev_(createDrawSVG(options, nullptr)) {}
  ~SvgDevice() { dev_->destroy(); }
  SvgDevice(const SvgDevice&) = delete;
  SvgDevice& operator=(const SvgDevice&) = delete;
  DrawSVG* operator->() const { return dev_; }
  DrawSVG* get() const { return dev_; }
  [[nodiscard]] std::string doc() const {
    qor::ostrstream out;
    EXPECT_TRUE(dev_->writeSvgDocument(out));
    const ByteBlock b = out.bytes();
    return std::string(b.data ? b.data : "", static_cast<size_t>(b.len));
  }
  // The body inside the default group.
  [[nodiscard]] std::string body() const {
    const std::string d = normalised(doc());
    const size_t g = d.find("stroke-miterlimit='1.42'>");
    const size_t end = d.rfind("</g></svg>");
    if (g == std::string::npos || end == std::string::npos) return d;
    const size_t start = g + std::string("stroke-miterlimit='1.42'>").size();
    return d.substr(start, end - start);
  }
  // The definitions inside "defs", empty without.
  [[nodiscard]] std::string defs() const {
    const std::string d = normalised(doc());
    const size_t a = d.find("<defs>");
    const size_t b = d.find("</defs><g font-family");
    return a == std::string::npos || b == std::string::npos ? "" : d.substr(a + 6, b - a - 6);
  }

  // Ids "bN", "gN", "lcpN", "ucpN" renumbered 1, 2, ... per letter group in
  // order of first appearance, so that texts do not depend on the serial
  // counter.
  static std::string normalised(const std::string& text) {
    std::map<std::string, int> numbers;  // "b" + serial or "g" + serial
    int counts[2] = {0, 0};
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
      // Ids stand after '#' or "id='": a prefix (lcp, ucp, b, g) and digits.
      const bool idStart = (i > 0 && text[i - 1] == '#') ||
                           (i >= 4 && text.compare(i - 4, 4, "id='") == 0);
      size_t prefix = 0;
      if (idStart) {
        if (text.compare(i, 3, "lcp") == 0 || text.compare(i, 3, "ucp") == 0)
          prefix = 3;
        else if (text[i] == 'b' || text[i] == 'g')
          prefix = 1;
      }
      size_t end = i + prefix;
      while (prefix && end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
      if (!prefix || end == i + prefix) {
        out.push_back(text[i++]);
        continue;
      }
      // lcp and ucp share the brush serial with b.
      const bool symbol = text[i] == 'g';
      const std::string key = (symbol ? "g" : "b") + text.substr(i + prefix, end - i - prefix);
      auto [pos, inserted] = numbers.emplace(key, 0);
      if (inserted) pos->second = ++counts[symbol ? 1 : 0];
      out.append(text, i, prefix);
      out.append(std::to_string(pos->second));
      i = end;
    }
    return out;
  }

 private:
  DrawSVG* dev_;
};

// (position, colour) stop words as the gradient operations take them.
inline ColorArray stopWords(const int32_t* stops, int32_t count) {
  return ColorArray(count, reinterpret_cast<const uint32_t*>(stops));
}

// A file of the output folder, named after the running test too: the test
// cases run as processes side by side, and two of them writing one name
// would read each other's halves.
inline std::string outputPath(const std::string& name) {
  std::string prefix;
  if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
    prefix = std::string(info->test_suite_name()) + "." + info->name() + ".";
  return std::string(ZUDORI_TEST_OUTPUT) + "/" + prefix + name;
}

inline void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline int run(const std::string& command) { return std::system(command.c_str()); }

// xmllint accepts the file as well-formed XML, without touching the network.
inline void expectWellFormed(const std::string& svg, const std::string& name) {
  const std::string path = outputPath(name);
  writeFile(path, svg);
  EXPECT_EQ(run("xmllint --noout --nonet '" + path + "'"), 0) << name << ":\n" << svg.substr(0, 2000);
}

// The share of pixels of two images of one size whose channels differ by more
// than limit in any of the four bytes; 1 when the sizes differ.
inline double differingShare(const PngImage& a, const PngImage& b, int limit) {
  if (a.width != b.width || a.height != b.height || a.pixels.empty()) return 1;
  size_t off = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    for (int k = 0; k < 32; k += 8) {
      const int ca = static_cast<int>((a.pixels[i] >> k) & 255u);
      const int cb = static_cast<int>((b.pixels[i] >> k) & 255u);
      if (std::abs(ca - cb) > limit) {
        ++off;
        break;
      }
    }
  }
  return static_cast<double>(off) / static_cast<double>(a.pixels.size());
}

// rsvg-convert's PNG of an SVG file, decoded; empty on failure.
inline PngImage renderWithRsvg(const std::string& svgPath, const std::string& pngPath) {
  if (run("rsvg-convert -f png '" + svgPath + "' -o '" + pngPath + "'") != 0) return {};
  const std::string png = readFile(pngPath);
  return readPng(png.data(), png.size());
}

// A font face of the family and style given; it renders nothing itself.
class NamedFace final : public FontFace {
 public:
  explicit NamedFace(std::string family, bool bold = false, bool italic = false, int size = 16)
      : family_(std::move(family)), bold_(bold), italic_(italic), size_(size) {}
  FontFace* createScaledFace(double) override { return nullptr; }
  FontGlyph* renderGlyph(int32_t, int32_t) override { return nullptr; }
  FontGlyph* fallbackGlyph(int32_t, int32_t) override { return nullptr; }
  void addRef() override {}
  void release() override {}
  bool isItalic() override { return italic_; }
  bool isBold() override { return bold_; }
  bool isSyntheticItalic() override { return false; }
  bool isSyntheticBold() override { return false; }
  int32_t getPixelSize() override { return size_; }
  const char* getFamilyName() override { return family_.c_str(); }
  const char* getPostScriptName() override { return nullptr; }
  const char* getFileName() override { return ""; }
  int32_t getFaceIndex() override { return 0; }

 private:
  std::string family_;
  bool bold_, italic_;
  int size_;
};

// Glyphs laid out on one line, each of advance 7 in one face: enough for the
// text writer, which reads characters, faces, advances and positions.
class LineOfGlyphs final : public GlyphContainer {
 public:
  explicit LineOfGlyphs(FontFace* face) : face_(face) {}
  ~LineOfGlyphs() override {
    for (GlyphRecord& r : records_) r.glyph = nullptr;
  }
  // Appends characters (UTF-32), coloured "as the text" unless a colour is
  // given; with rendered false they have no glyph.
  void add(const std::u32string& text, uint32_t color = 0xFFFFFFFFu, bool rendered = true,
           FontFace* face = nullptr) {
    for (char32_t c : text) {
      GlyphRecord r;
      r.character = static_cast<uint32_t>(c);
      r.color = color;
      r.x = pen_;
      r.x2 = pen_ + 7;
      if (rendered) {
        glyphs_.push_back(std::make_unique<FontGlyph>());
        glyphs_.back()->face = face ? face : face_;
        glyphs_.back()->advance = 7;
        r.glyph = glyphs_.back().get();
      }
      r.face = face ? face : face_;
      pen_ += 7;
      records_.push_back(r);
    }
  }
  void addRef() override {}
  void release() override {}
  GlyphContainer* scaledCopy(double, int32_t, int32_t) override { return nullptr; }
  int32_t getTag() override { return 0; }
  void setTag(int32_t) override {}
  // The library's own packed copy, as a recording keeps it.
  GlyphContainer* packedCopy(int32_t from, int32_t to, GlyphColorMap& colors) override {
    return PackedGlyphsImpl::pack(*this, from, to, colors);
  }
  GlyphRecord glyphAt(int32_t i) const override { return records_[static_cast<size_t>(i)]; }
  int32_t getGlyphCount() const override { return static_cast<int32_t>(records_.size()); }

 private:
  FontFace* face_;
  double pen_ = 0;
  std::vector<GlyphRecord> records_;
  std::vector<std::unique_ptr<FontGlyph>> glyphs_;
};

}  // namespace zd::test
