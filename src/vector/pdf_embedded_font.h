// Embedded fonts of the PDF device: PDFTTFFont, a font resource over a
// loaded TrueType or OpenType file, and the objects that embed it: a Type0
// font with the identity encoding "Identity-H" over one CID font whose
// character ids are the file's glyph ids, a descriptor, the subset font
// program (FontFile2 for TrueType outlines, FontFile3 with a CID-keyed CFF
// program for PostScript outlines) and a ToUnicode map for text extraction.
#pragma once

#include <cstdint>
#include <string>

#include "vector/pdf_device.h"
#include "vector/truetype_subset.h"

namespace zd::pdf {

// Style flags of an embedded font.
inline constexpr int32_t kSyntheticBold = 1;
inline constexpr int32_t kSyntheticItalic = 2;

class PDFTTFFont final : public PDFFont {
 public:
  // Takes over one reference to file (not null).
  PDFTTFFont(int32_t number, int32_t styleFlags, std::string key, PDFFontFile* file);
  // Gives the file's reference back to the font cache.
  ~PDFTTFFont() override;
  PDFTTFFont(const PDFTTFFont&) = delete;
  PDFTTFFont& operator=(const PDFTTFFont&) = delete;

  int32_t getFontNumber() const override { return number_; }
  // Four hexadecimal digits of the glyph of code; glyph 0 ("0000") and the
  // answer 0 for a character the file does not map.
  int32_t writeGlyph(std::string& out, uint32_t code) override;
  int32_t writeFontObject(DrawPDFImpl& device) override;
  bool isSyntheticItalic() const override { return (style_ & kSyntheticItalic) != 0; }
  bool isSyntheticBold() const override { return (style_ & kSyntheticBold) != 0; }
  int32_t getGlyphWidth(int32_t glyph) const override;
  [[nodiscard]] const UsedGlyphs& usedGlyphs() const { return used_; }
  [[nodiscard]] const PDFFontFile& file() const { return *file_; }

 private:
  PDFFontFile* file_;
  int32_t number_;
  int32_t style_;
  std::string key_;
  UsedGlyphs used_;
};

// The advance of glyph g in thousandths of the em from "hmtx" (the last
// long metric for later glyphs); kUnknownWidth without metrics.
[[nodiscard]] int32_t glyphWidth(const PDFFontFile& file, int32_t glyph);

// Writes the embedded font's objects into the device's object table and
// returns the Type0 font's object number. tagSeed seeds the six letters of
// the subset tag.
int32_t writeEmbeddedTrueTypeFont(const PDFFontFile& file, DrawPDFImpl& device,
                                  const UsedGlyphs& used, uint32_t tagSeed);

// A PDF name's characters for raw bytes: delimiters, '#', blanks and bytes
// outside 33 to 126 as #xx; NUL bytes, which no name may hold, dropped.
[[nodiscard]] std::string pdfNameText(const std::string& raw);
// Six capitals drawn from the library's generator seeded with seed, and "+".
[[nodiscard]] std::string subsetTag(uint32_t seed);
// The seed of a font's tag: a hash of its key and the glyphs it used, so that
// one drawing always gives the same bytes.
[[nodiscard]] uint32_t subsetTagSeed(const std::string& key, const UsedGlyphs& used);
// The ToUnicode character map of the used glyphs 1 and above; empty when
// there is none. Characters above U+FFFF are written as surrogate pairs.
[[nodiscard]] std::string toUnicodeMap(const UsedGlyphs& used);

}  // namespace zd::pdf
