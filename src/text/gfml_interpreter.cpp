// The text layout entries and the GFML interpreter: the block-level markup
// (line breaks, nested blocks, block ends, images) splits the text into runs,
// which the run builder fills; everything lands in a top-level TTFBlocks.
#include <cmath>
#include <cstring>
#include <cwchar>
#include <memory>
#include <new>
#include <vector>

#include "core/counted_mutex.h"
#include "core/utf8.h"
#include "text/block_attributes.h"
#include "text/font_driver.h"
#include "text/run_builder.h"
#include "text/text_blocks.h"
#include "text/text_layout.h"
#include "text/text_style.h"

namespace zd {

namespace {

// Nested blocks are interpreted, laid out and painted recursively. Markup
// comes from users' data, so the depth is bounded: a "block" tag deeper than
// this ends the interpretation, and the rest of the text is dropped.
constexpr int32_t kMaxBlockDepth = 64;

struct TextDeleter {
  void operator()(TTFText* t) const { destroyText(t); }
};

bool isBlank(wchar_t c) { return c == L' ' || c == L'\t'; }
wchar_t lowerAscii(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c; }

// A block-level tag name: the word, case-insensitively, followed by a blank,
// '*', ',', '=' or the end of the text.
bool tagNameIs(const wchar_t* name, const char* word) {
  for (; *word; ++name, ++word) {
    if (lowerAscii(*name) != static_cast<wchar_t>(*word)) return false;
  }
  wchar_t c = *name;
  return c == L' ' || c == L'\t' || c == L'*' || c == L',' || c == L'=' || c == 0;
}

// Cuts the segment that starts at attributes.next at its first block-level
// break point (a '\n' or a tag that the interpreter acts on), setting next
// and breakKind; reads the attributes of a "block" or "img" tag. One pass
// over the text: other tags are stepped over, a '\n' inside one still
// cutting the line there.
void cutSegment(BlockAttributes& a, wchar_t* segment, bool mayNest) {
  for (wchar_t* s = segment; *s; ++s) {
    if (*s == L'\n') {
      *s = 0;
      a.next = s + 1;
      a.breakKind = '\n';
      return;
    }
    if (s[0] != L'<' || s[1] != L'*') continue;
    if (s > segment && s[-1] == L'<') {
      ++s;  // a literal "<<*"; the loop steps past the '*'
      continue;
    }
    wchar_t* tag = s;
    wchar_t* close = tag + 1;
    while (*close && !(close[0] == L'*' && close[1] == L'>')) ++close;
    wchar_t* tagEnd = *close ? close + 2 : nullptr;
    wchar_t* name = tag + 2;
    while (isBlank(*name)) ++name;
    if (name[0] == L'/' &&
        (name[1] == L'b' || name[1] == L' ' || name[1] == L'\t' || name[1] == L'*')) {
      *tag = 0;
      a.next = tagEnd;
      return;
    }
    if (tagNameIs(name, "br")) {
      *tag = 0;
      a.next = tagEnd;
      a.breakKind = '\n';
      return;
    }
    bool block = tagNameIs(name, "block");
    if (block && !mayNest) {
      *tag = 0;
      a.next = nullptr;
      return;
    }
    if (block || tagNameIs(name, "img")) {
      parseBlockAttributes(a, name, tagEnd);
      *tag = 0;
      a.next = tagEnd;
      a.breakKind = block ? '<' : 'i';
      return;
    }
    if (!tagEnd) break;  // any other unclosed tag takes the rest into the run
    for (wchar_t* q = tag + 2; q < close; ++q) {
      if (*q == L'\n') {
        *q = 0;
        a.next = q + 1;
        a.breakKind = '\n';
        return;
      }
    }
    s = tagEnd - 1;
  }
  a.next = nullptr;
}

void addRun(TTFBlocks& block, DrawArea* area, TextStyle& style, const wchar_t* text,
            bool vertical, bool inkBox, int32_t line) {
  style.text = text;
  style.rtlSeen = false;
  std::unique_ptr<TTFTextImpl> run = buildTextRun(area, style, block.rtl, vertical, inkBox);
  block.addItem(run.get(), line);
  run.release();
}

void layoutBlock(TTFBlocks& block, DrawArea* area, BlockAttributes& a, TextStyle& style,
                 bool vertical, int32_t layoutMode, int32_t depth) {
  static const wchar_t kSpace[] = L" ";
  block.setAttributes(a);
  int32_t line = 1;
  bool lineHasItem = false;
  int32_t nestedMode = layoutMode == 2 ? 2 : -1;
  for (;;) {
    a.breakKind = '>';
    if (wchar_t* segment = a.next) {
      cutSegment(a, segment, depth < kMaxBlockDepth);
      if (*segment) {
        bool inkBox = layoutMode == 2 || (layoutMode == 1 && a.breakKind == '>');
        addRun(block, area, style, segment, vertical, inkBox, line);
        lineHasItem = true;
      }
      if (a.breakKind == '<') {
        // Styles changed inside the nested block do not reach the text after it.
        TextStyle nestedStyle;
        nestedStyle.copySettingsFrom(style);
        auto nested = std::make_unique<TTFBlocks>(area, false);
        layoutBlock(*nested, area, a, nestedStyle, vertical, nestedMode, depth + 1);
        block.addItem(nested.get(), line);
        nested.release();
        lineHasItem = true;
        a.breakKind = ' ';
        continue;
      }
      if (a.breakKind == 'i') {
        std::unique_ptr<TTFText, TextDeleter> image(createTTFImage(area, a));
        if (image) {
          block.addItem(image.get(), line);
          image.release();
          lineHasItem = true;
        }
        continue;
      }
    }
    // The end of a line: an empty line keeps the height of a space.
    if (!lineHasItem) addRun(block, area, style, kSpace, vertical, layoutMode == 2, line);
    ++line;
    lineHasItem = false;
    if (a.breakKind == '>') return;
  }
}

}  // namespace

void layoutMarkupBlock(TTFBlocks& block, DrawArea* area, BlockAttributes& attributes,
                       TextStyle& style, bool vertical, int32_t layoutMode) {
  layoutBlock(block, area, attributes, style, vertical, layoutMode, 0);
}

TTFText* createTTFText(DrawArea* area, wchar_t* text, const char* fontName, int32_t faceIndex,
                       bool vertical, int32_t textAACode, int32_t widthLimit, int32_t maxLines,
                       int32_t layoutMode, double size, double width, double angle) {
  if (widthLimit <= 0) widthLimit = 0x7FFFFFFF;
  // Declared before the lock: a top-level block locks textMutex itself when
  // it is destroyed, also on the way out of a failed interpretation.
  std::unique_ptr<TTFBlocks> block = TTFBlocks::makeTopLevel(area);
  {
    CountedLock lock(textMutex);
    (void)fontDriver();
    BlockAttributes attributes;
    attributes.reset();
    attributes.angle = angle;
    attributes.next = text;
    attributes.breakKind = '>';

    if (layoutMode == 0) {
      double r = angleRemainder(angle, 90);
      if (r < 0) r += 90;
      layoutMode = (r > 0.1 && r < 89.9) ? 1 : 0;
    }
    // Sub-pixel colour rendering only suits upright text; grey sub-pixel
    // rendering and automatic anti-aliasing step down for turned text.
    if (textAACode == 5) {
      if (layoutMode == 1 || layoutMode == 2 || !(angleRemainder(angle, 360) == 0)) textAACode = 4;
    } else if (textAACode == 2) {
      if (!(angleRemainder(angle, 90) == 0)) textAACode = 1;
    }

    TextStyle style;
    style.fontName = fontName ? fontName : "";
    style.faceIndex = faceIndex;
    style.size = size > 4096 ? 100 : size;
    style.width = width > 4096 ? 100 : width;
    style.textAACode = textAACode;
    layoutMarkupBlock(*block, area, attributes, style, vertical, layoutMode);
    // The block's own layout, in the same hold: giving the lock up between
    // the two only lets other threads queue up for it once more.
    block->layoutHoldingLock(widthLimit, maxLines);
  }
  return block.release();
}

TTFText* createTTFTextUtf8(DrawArea* area, const char* text, const char* fontName,
                           int32_t faceIndex, bool vertical, int32_t textAACode,
                           int32_t widthLimit, int32_t maxLines, int32_t layoutMode, double size,
                           double width, double angle) {
  if (!text) {
    return createTTFText(area, nullptr, fontName, faceIndex, vertical, textAACode, widthLimit,
                         maxLines, layoutMode, size, width, angle);
  }
  // A UTF-8 text has no more characters than bytes; a short one (a data
  // label) is widened on the stack. Short ASCII reads the same as UTF-8 and
  // in every locale: it is widened byte by byte.
  constexpr size_t kShortText = 128;
  wchar_t shortText[kShortText];
  size_t i = 0;
  while (i < kShortText && text[i] != 0 && static_cast<unsigned char>(text[i]) < 0x80) {
    shortText[i] = static_cast<wchar_t>(text[i]);
    ++i;
  }
  if (i < kShortText && text[i] == 0) {
    shortText[i] = 0;
    return createTTFText(area, shortText, fontName, faceIndex, vertical, textAACode, widthLimit,
                         maxLines, layoutMode, size, width, angle);
  }
  const size_t n = std::strlen(text) + 1;
  std::vector<wchar_t> longText(n > kShortText ? n : 0);
  wchar_t* wide = n > kShortText ? longText.data() : shortText;
  toWideString(wide, text);
  return createTTFText(area, wide, fontName, faceIndex, vertical, textAACode, widthLimit,
                       maxLines, layoutMode, size, width, angle);
}

TTFText* createTTFTextWide(DrawArea* area, const wchar_t* text, const char* fontName,
                           int32_t faceIndex, bool vertical, int32_t textAACode,
                           int32_t widthLimit, int32_t maxLines, int32_t layoutMode, double size,
                           double width, double angle) {
  // The interpreter edits the text, so it works on a copy; a copy that
  // cannot be made is laid out as the empty text.
  std::unique_ptr<wchar_t[]> copy;
  if (text) {
    size_t n = std::wcslen(text) + 1;
    copy.reset(new (std::nothrow) wchar_t[n]);
    if (copy) std::memcpy(copy.get(), text, n * sizeof(wchar_t));
  }
  return createTTFText(area, copy.get(), fontName, faceIndex, vertical, textAACode, widthLimit,
                       maxLines, layoutMode, size, width, angle);
}

bool testFont(const char* name, int32_t faceIndex, char* buffer, int32_t bufferLength,
              double size, double width) {
  CountedLock lock(textMutex);
  FontDriver* driver = fontDriver();
  if (size > 4096) size = 100;
  if (width > 4096) width = 100;
  bool result = false;
  if (driver) {
    result = driver->testFont(name, faceIndex, buffer, bufferLength, size, width);
  } else if (buffer && bufferLength >= 1) {
    buffer[0] = 0;
  }
  if (buffer && bufferLength >= 1) buffer[bufferLength - 1] = 0;
  return result;
}

}  // namespace zd
