// PDF device - text and fonts: laid-out glyphs as text objects, one per run
// of one colour, face, line and baseline, and the fonts they are shown in.
// A face whose font file can be read is embedded (pdf_embedded_font.h);
// any other is shown in the standard Type1 font its name and style choose,
// with WinAnsiEncoding, a character that encoding lacks written as code 0.
//
// A synthetically bold face strokes its outline too ("2 Tr"); the piece then
// sets the stroke colour to the text's own, so the outline is never the
// inherited black.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "draw/glyph_container.h"
#include "text/font_face.h"
#include "vector/pdf_device.h"
#include "vector/pdf_embedded_font.h"
#include "vector/pdf_font_cache.h"
#include "vector/text_runs.h"

namespace zd::pdf {

namespace {

// Serves as the stroke argument of paintPath when a run has no outline. Only this exact word
// counts as no colour; 0xFF123456 would still be handed on as a colour.
constexpr uint32_t kNoColor = 0xFF000000u;

struct WinAnsiEntry {
  uint32_t unicode;
  uint32_t code;
};
// Holds only characters whose code in the encoding differs from their Unicode value, all landing
// in 0x80 to 0x9F. 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no entry. The search is linear, so the
// order is free.
constexpr WinAnsiEntry kWinAnsi[] = {
    {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85},
    {0x2020, 0x86}, {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A},
    {0x2039, 0x8B}, {0x0152, 0x8C}, {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92},
    {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97},
    {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C},
    {0x017E, 0x9E}, {0x0178, 0x9F}};

// Serves both as the name to match when a face has no PostScript name and as the key of a face
// without a file. Bold "Courier New" becomes "CourierNew,Bold"; a null or empty family becomes
// "Unknown".
std::string styledFamilyName(FontFace& face) {
  const char* family = face.getFamilyName();
  std::string name = family && *family ? family : "Unknown";
  name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
  if (face.isBold() && face.isItalic())
    name.append(",BoldItalic");
  else if (face.isBold())
    name.append(",Bold");
  else if (face.isItalic())
    name.append(",Italic");
  return name;
}

// Bit 1 is bold and bit 2 slanted; the caller passes the slant word because Times says Italic
// where Courier and Helvetica say Oblique. Style 3 with "Oblique" gives "-BoldOblique", style 0 an
// empty string.
std::string standardStyleSuffix(int style, const char* word) {
  std::string s;
  if (style & 1) s.append("Bold");
  if (style & 2) s.append(word);
  return s.empty() ? s : "-" + s;
}

}  // namespace

uint32_t unicodeToWinAnsi(uint32_t code) {
  // Controls have no glyph in any standard font.
  if (code < 0x20) return 0;
  // ASCII and the upper Latin-1 half keep their value. 127 to 159 fall through to the table, which
  // has none of them, and end as 0.
  if (code < 127 || (code >= 160 && code <= 255)) return code;
  for (const WinAnsiEntry& e : kWinAnsi)
    if (e.unicode == code) return e.code;
  return 0;
}

// Matches by substring on the lower-cased name, so the order of the tests decides when a name
// contains two of the words. A bold face called "Arial-BoldMT" yields "Helvetica-Bold". Symbol and
// ZapfDingbats take no style suffix.
std::string standardFontName(FontFace& face) {
  const char* ps = face.getPostScriptName();
  std::string name = ps && *ps ? ps : styledFamilyName(face);
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!name.empty() && blank(name.back())) name.pop_back();
  name.erase(name.begin(), std::find_if_not(name.begin(), name.end(), blank));
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // bytes above 127 can be where char is signed.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const int style = (face.isBold() ? 1 : 0) + (face.isItalic() ? 2 : 0);
  const auto has = [&](const char* w) { return name.find(w) != std::string::npos; };
  if (has("times")) return "Times" + standardStyleSuffix(style, "Italic");
  if (has("courier")) return "Courier" + standardStyleSuffix(style, "Oblique");
  if (has("helvetica") || has("arial")) return "Helvetica" + standardStyleSuffix(style, "Oblique");
  if (has("symbol")) return "Symbol";
  if (has("zapf")) return "ZapfDingbats";
  return "Helvetica";
}

// Two faces with equal keys share one PDF font, so the key must hold whatever changes that font.
// Face 0 of "a.ttf" with synthetic bold gives "a.ttf_0_1". Without a file the styled family name
// is upper-cased, so names differing only in case share a font.
std::string pdfFontKey(FontFace& face) {
  const char* file = face.getFileName();
  if (file && *file) {
    // File names keep their case: "A.ttf" and "a.ttf" are two files.
    char tail[48];
    std::snprintf(tail, sizeof tail, "_%d_%d", face.getFaceIndex(),
                  (face.isSyntheticBold() ? 1 : 0) + (face.isSyntheticItalic() ? 2 : 0));
    return std::string(file) + tail;
  }
  std::string key = styledFamilyName(face);
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

// Appends exactly two hex digits, as these fonts use one-byte codes: 0x20AC appends "80" and
// returns 128. A return of 0 marks a missing character and makes drawPdfText skip the width
// correction.
int32_t PDFUnknownFont::writeGlyph(std::string& out, uint32_t code) {
  static const char kHex[] = "0123456789ABCDEF";
  const uint32_t c = unicodeToWinAnsi(code);
  out.push_back(kHex[(c >> 4) & 0xF]);
  out.push_back(kHex[c & 0xF]);
  return static_cast<int32_t>(c);
}

// The name follows the slash unescaped, which works because standardFontName returns only letters
// and hyphens. The encoding named here must stay the one writeGlyph produces codes for.
int32_t PDFUnknownFont::writeFontObject(DrawPDFImpl& device) {
  const std::string dict =
      "/Type/Font /Subtype/Type1 /BaseFont /" + baseFont_ + " /Encoding /WinAnsiEncoding ";
  return device.addPdfObject(dict.c_str(), 0, nullptr);
}

// PDF device - fonts -----------------------------------------------------------------------------

PDFFont& DrawPDFImpl::selectPdfFont(FontFace& face) {
  // Climbs to the device without a parent, so nested devices share one table and font numbers
  // cannot clash between them.
  if (parent_) return parent_->selectPdfFont(face);
  const std::string key = pdfFontKey(face);
  const auto it = fontTable_.find(key);
  if (it != fontTable_.end()) return *it->second;
  // Read before the insertion, so the first font gets 0. Numbers stay unique only as long as
  // entries are not removed from the table.
  const auto n = static_cast<int32_t>(fontTable_.size());
  std::unique_ptr<PDFFont> font;
  const char* fileName = face.getFileName();
  if (PDFFontFile* file = acquirePdfFontFile(fileName ? fileName : "", face.getFaceIndex())) {
    const int32_t style = (face.isSyntheticBold() ? kSyntheticBold : 0) |
                          (face.isSyntheticItalic() ? kSyntheticItalic : 0);
    try {
      font = std::make_unique<PDFTTFFont>(n, style, key, file);
    } catch (...) {
      // No font object exists to take over the acquired file at this point, so it is given back
      // before the exception travels on.
      releasePdfFontFile(file);
      throw;
    }
  } else {
    font = std::make_unique<PDFUnknownFont>(n, standardFontName(face));
  }
  // Taken before the move empties the pointer. It stays valid because moving a unique_ptr leaves
  // the font itself where it is.
  PDFFont& f = *font;
  fontTable_[key] = std::move(font);
  return f;
}

// PDF device - text --------------------------------------------------------------------------------

void DrawPDFImpl::text(GlyphContainer* glyphs, int32_t from, int32_t to, int32_t x, int32_t y,
                       uint32_t color) {
  forEachTextRun(glyphs, from, to, color, kNoColor, true,
                 [&](int32_t first, int32_t last, uint32_t runColor) {
                   drawPdfText(glyphs, first, last, x, y, runColor);
                 });
}

void DrawPDFImpl::drawPdfText(GlyphContainer* glyphs, int32_t from, int32_t to, int32_t x,
                              int32_t y, uint32_t color) {
  if (from >= to) return;
  FontFace* face = nullptr;
  // Leading records may have no glyph, so the face comes from the first that has one. A run
  // without any returns before a font is registered.
  for (int32_t i = from; i < to && !face; ++i) {
    const GlyphRecord r = glyphs->glyphAt(i);
    if (r.glyph) face = r.glyph->face;
  }
  if (!face) return;
  PDFFont& font = selectPdfFont(*face);
  const GlyphRecord first = glyphs->glyphAt(from);
  const double X = x + std::floor(first.xOffset + first.x + 0.5);
  // The caller's y is subtracted because PDF's y axis points up, while the glyph's own offset is
  // added: y 100 with offset 0 gives -100.
  const double Y = std::floor(first.yOffset + first.y + 0.5) - y;

  // Builds the matrix "1 0 s 1 X Y Tm". A shear s of 0.25 slants synthetic italics, moving a point
  // 8 units above the baseline 2 units to the right.
  std::string t = "BT 1 0 ";
  writePdfNumber(t, font.isSyntheticItalic() ? 0.25 : 0);
  t.append("1 ");
  writePdfNumber(t, pdfRound(X));
  writePdfNumber(t, pdfRound(Y));
  t.append("Tm ");
  if (font.isSyntheticBold()) {
    t.append("2 Tr");
  }
  t.append(" /F");
  appendInt(t, font.getFontNumber());
  t.push_back(' ');
  const int32_t size = face->getPixelSize();
  appendInt(t, size);
  t.append(" Tf [<");
  // Turns pixels into thousandths of the font size, the unit of TJ: at size 20 an advance of 10
  // becomes 500. The lower bound of 1 keeps a zero size from dividing by zero.
  const double scale = 1000.0 / std::max(size, 1);
  for (int32_t i = from; i < to; ++i) {
    const GlyphRecord r = glyphs->glyphAt(i);
    if (!r.glyph) continue;
    const uint32_t code = r.shapedCharacter != 0 ? r.shapedCharacter : r.character;
    const int32_t g = font.writeGlyph(t, code);
    if (g > 0 && preciseText_) {
      const int32_t w = font.getGlyphWidth(g);
      if (w >= -1073741822) {
        // TJ subtracts its numbers from the position, so the correction is font width minus
        // laid-out advance. Width 556 against 500 gives 56 and pulls the next glyph back;
        // differences of up to 10 either way are left alone.
        const double adj = std::floor(w - r.glyph->advance * scale + 0.5);
        if (adj < -10 || adj > 10) {
          // Closes the hex string, puts the number between strings and opens a new one for the
          // glyphs that follow.
          t.append("> ");
          // Clamping comes first because converting a double outside the integer's range is
          // undefined.
          appendInt(t, static_cast<int64_t>(std::clamp(adj, -1e9, 1e9)));
          t.append(" <");
        }
      }
    }
  }
  t.append(">] TJ ET ");
  // The outline of "2 Tr" takes the stroke colour: the text's own.
  append(paintPath(t, font.isSyntheticBold() ? color : kNoColor, color));
}

}  // namespace zd::pdf
