#include "draw/kvg_writer.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "core/number_text.h"
#include "core/stream.h"
#include "core/utf8.h"
#include "draw/glyph_container.h"
#include "draw/meta_draw_impl.h"
#include "draw/shaded_mesh.h"

namespace zd {

namespace {

// Reasons of the comments that stand for what cannot be printed; the number
// after a reason is the opcode, the path-item kind or the position in the
// letters, followed by the bytes left unprinted in the record.
constexpr const char* kUnknownOpCode = "Unknown OpCode";
constexpr const char* kExtraBytes = "Extra bytes following OpCode";
constexpr const char* kUnknownPathType = "Unknown path type";
constexpr const char* kInsufficientInput = "Insufficient input when reading format list ";
constexpr const char* kInsufficientFormat = "Insufficient format in format list ";
// A length word that cannot frame a record (below 2, or past the end of the
// stream): no later record can be found, so the script ends with this.
constexpr const char* kBadRecordLength = "Invalid record length";

// What scripts call the items of MultiLine and Shape records.
struct ItemLabel {
  Op record;
  uint32_t kind;
  const char* label;
};
constexpr ItemLabel kItemLabels[] = {
    {Op::MultiLine, 0, "style"}, {Op::MultiLine, 1, "coor"}, {Op::Shape, 0, "Line"},
    {Op::Shape, 1, "Arc"},       {Op::Shape, 2, "Arc2"},
};

constexpr bool labelsNameRecordItems() {
  for (const ItemLabel& l : kItemLabels) {
    bool found = false;
    for (const RecordItemInfo& item : detail::kRecordItems)
      found = found || (item.record == l.record && item.kind == l.kind);
    if (!found) return false;
  }
  return sizeof(kItemLabels) / sizeof(kItemLabels[0]) ==
         sizeof(detail::kRecordItems) / sizeof(detail::kRecordItems[0]);
}
static_assert(labelsNameRecordItems(), "every item of records.def has exactly one script label");

// MultiLine takes every kind but the style as a point.
constexpr uint32_t kMultiLineStyle = 0;
constexpr uint32_t kMultiLinePoint = 1;

// The Text record's first three words (glyph container, first, end) are
// printed as the text; the printer relies on their letters.
constexpr bool textLettersStartWithThreeInts() {
  const char* l = recordInfo(Op::Text).letters;
  return l[0] == 'i' && l[1] == 'i' && l[2] == 'i';
}
static_assert(textLettersStartWithThreeInts(), "Text starts with container, first and end");

const char* itemLabel(Op record, uint32_t kind) {
  for (const ItemLabel& l : kItemLabels)
    if (l.record == record && l.kind == kind) return l.label;
  return "";
}

void putNumber(qor::ostream& out, int64_t v) {
  char text[32];
  std::snprintf(text, sizeof text, "%" PRId64, v);
  out.puts(text);
}

// The end of a comment: " number, skipping bytes*/" and a newline. The byte
// count is taken in 64 bits: a record may hold more than 2^31 / 4 words.
void writeSkipping(qor::ostream& out, int32_t number, int64_t words) {
  char text[64];
  std::snprintf(text, sizeof text, " %" PRId32 ", skipping %" PRId64 " bytes*/\n", number,
                4 * words);
  out.puts(text);
}

// One character of a quoted script text, as its own UTF-8 (up to four
// bytes). A surrogate or a value past U+10FFFF has no UTF-8 form and is
// written as U+FFFD, so that a script is always valid UTF-8.
void writeScriptChar(qor::ostream& out, uint32_t c) {
  if (c == '\n') {
    out.puts("\\n");
  } else if (c == '"') {
    out.puts("\\\"");
  } else if (c == '\\') {
    // Escaped as well, or a text ending in a backslash would escape its own
    // closing quote and the rest of the text would read as records.
    out.puts("\\\\");
  } else if (c < 32) {
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02x", static_cast<unsigned>(c));
    out.puts(text);
  } else if (c < 128) {
    out.put(static_cast<int>(c));
  } else {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
    std::string bytes;
    appendUtf8(bytes, c);
    for (char b : bytes) out.put(static_cast<unsigned char>(b));
  }
}

// The characters of one quoted text, fed one unit at a time: texts may hold
// a character above U+FFFF as a UTF-16 pair (16-bit strings always do, wide
// text may), which is put back together here; a surrogate without its
// partner becomes U+FFFD.
class ScriptChars {
 public:
  explicit ScriptChars(qor::ostream& out) : out_(out) {}
  ScriptChars(const ScriptChars&) = delete;
  ScriptChars& operator=(const ScriptChars&) = delete;

  void put(uint32_t c) {
    if (high_ != 0 && c >= 0xDC00 && c <= 0xDFFF) {
      writeScriptChar(out_, 0x10000 + ((high_ - 0xD800) << 10) + (c - 0xDC00));
      high_ = 0;
      return;
    }
    flush();
    if (c >= 0xD800 && c <= 0xDBFF)
      high_ = c;
    else
      writeScriptChar(out_, c);
  }
  // Writes a high surrogate still waiting for its partner (as U+FFFD); due
  // before the closing quote.
  void flush() {
    if (high_ != 0) writeScriptChar(out_, high_);
    high_ = 0;
  }

 private:
  qor::ostream& out_;
  uint32_t high_ = 0;
};

// Prints the arguments of one record. The cursor never leaves the record:
// every item is read on a copy of the cursor first and printed only when the
// record holds all of it, so a count that claims more than the record has
// becomes a comment instead of a read past the record.
class RecordPrinter {
 public:
  RecordPrinter(qor::ostream& out, const MetaDrawImpl& recording, const uint32_t* words,
                const RecordSpan& span)
      : out_(out), recording_(recording), reader_(words, span) {}

  [[nodiscard]] bool atEnd() const { return reader_.atEnd(); }

  // The arguments of a record by its letters, separated by ", ". False when
  // a comment ended the line.
  bool writeArgs(const char* letters) {
    for (int32_t i = 0; letters[i] != '\0'; ++i) {
      if (reader_.atEnd()) return commentIn(kInsufficientInput, letters, i);
      switch (writeItem(letters[i], i > 0)) {
        case Item::kPrinted:
          break;
        case Item::kShort:
          return commentIn(kInsufficientInput, letters, i);
        case Item::kUnknownLetter:
          return commentIn(kInsufficientFormat, letters, i);
      }
    }
    return true;
  }

  // MultiLine: style and point items until the record's end.
  bool writeMultiLineItems() {
    for (bool first = true; !reader_.atEnd(); first = false) {
      if (!first) out_.puts(", ");
      const uint32_t kind = reader_.readWord() == kMultiLineStyle ? kMultiLineStyle
                                                                   : kMultiLinePoint;
      out_.puts(itemLabel(Op::MultiLine, kind));
      out_.puts(", ");
      if (!writeArgs(findRecordItem(Op::MultiLine, kind)->letters)) return false;
    }
    return true;
  }

  // Shape: the record's letters, then the path items until the record's end.
  bool writeShapeItems(const char* letters) {
    if (!writeArgs(letters)) return false;
    while (!reader_.atEnd()) {
      out_.puts(", ");
      const uint32_t kind = reader_.readWord();
      const RecordItemInfo* item = findRecordItem(Op::Shape, kind);
      if (!item) return comment(kUnknownPathType, static_cast<int32_t>(kind));
      out_.puts(itemLabel(Op::Shape, kind));
      out_.puts(", ");
      if (!writeArgs(item->letters)) return false;
    }
    return true;
  }

  // Text: the characters of the glyph container's range, then the first and
  // end index and the rest of the letters.
  bool writeText(const char* letters) {
    if (reader_.remaining() < 3) return commentIn(kInsufficientInput, letters, reader_.remaining());
    const int32_t id = reader_.readInt();
    const int32_t first = reader_.readInt();
    const int32_t end = reader_.readInt();
    GlyphContainer* glyphs = nullptr;
    if (const auto* entry = recording_.findObject(id, MetaDrawImpl::ObjectKind::Glyphs))
      glyphs = static_cast<GlyphContainer*>(entry->object);
    // A range outside the container (which the recorder never writes) is
    // printed as a missing text rather than read outside the glyphs.
    if (glyphs && first >= 0 && end >= first && end <= glyphs->getGlyphCount()) {
      out_.put('"');
      ScriptChars chars(out_);
      for (int32_t i = first; i < end; ++i) {
        const uint32_t c = glyphs->glyphAt(i).character;
        if (c == 0) break;
        chars.put(c);
      }
      chars.flush();
      out_.put('"');
    } else {
      out_.puts("null");
    }
    out_.puts(", ");
    putNumber(out_, first);
    out_.puts(", ");
    putNumber(out_, end);
    out_.puts(", ");
    return writeArgs(letters + 3);
  }

  // DefineSymbol: the id closes the line; the nested recording prints its own
  // records after it, then EndDefineSymbol with the id, left open for the
  // common ")".
  bool writeSymbol(const char* letters) {
    RecordReader probe = reader_;
    const int32_t id = probe.readInt();
    if (!writeArgs(letters)) return false;
    out_.puts(")\n");
    out_.flush();
    if (const auto* entry = recording_.findObject(id, MetaDrawImpl::ObjectKind::Symbol)) {
      // A recording that is already being printed (a symbol that holds
      // itself) prints nothing here: its dump sees its own depth counter.
      if (entry->object) static_cast<MetaDrawImpl*>(entry->object)->dump(out_);
    }
    out_.puts("EndDefineSymbol(");
    putNumber(out_, id);
    return true;
  }

  // ShadedMesh: the records it replays as, a line each: the z colour's
  // TransformedColor before each triangle that takes it, then the
  // triangle's GouraudShadedTriangle, so that a script reads the same with
  // or without meshes. False, with nothing printed, when the arguments do
  // not fit the record.
  bool writeShadedMesh() {
    static_assert(detail::lettersAre(Op::TransformedColor, "xxdddddd"));
    static_assert(detail::lettersAre(Op::GouraudShadedTriangle, "dddddddddx"));
    RecordReader r = reader_;
    const bool whole = replayShadedMesh(
        r,
        [this](uint32_t id, uint32_t strip, const MeshTransform& t) {
          out_.puts(recordInfo(Op::TransformedColor).name);
          out_.put('(');
          writeScriptColor(out_, id);
          out_.puts(", ");
          writeScriptColor(out_, strip);
          for (const double v : t.m) {
            out_.puts(", ");
            writeScriptDouble(out_, v);
          }
          out_.puts(")\n");
        },
        [this](double x0, double y0, double k0, double x1, double y1, double k1, double x2,
               double y2, double k2, uint32_t c) {
          out_.puts(recordInfo(Op::GouraudShadedTriangle).name);
          out_.put('(');
          for (const double v : {x0, y0, k0, x1, y1, k1, x2, y2, k2}) {
            writeScriptDouble(out_, v);
            out_.puts(", ");
          }
          writeScriptColor(out_, c);
          out_.puts(")\n");
        });
    if (!whole) return false;
    reader_ = r;
    if (!reader_.atEnd()) comment(kExtraBytes, static_cast<int32_t>(opcodeOf(Op::ShadedMesh)));
    return true;
  }

  // A comment on a line of its own or after an item, skipping what is left.
  bool comment(const char* reason, int32_t number) { return commentIn(reason, nullptr, number); }

 private:
  enum class Item { kPrinted, kShort, kUnknownLetter };

  Item writeItem(char letter, bool separate) {
    RecordReader r = reader_;
    switch (letter) {
      case 'i': {
        const int32_t v = r.readInt();
        if (!r.ok()) return Item::kShort;
        separator(separate);
        putNumber(out_, v);
        break;
      }
      case 'x': {
        const uint32_t v = r.readColor();
        if (!r.ok()) return Item::kShort;
        separator(separate);
        writeScriptColor(out_, v);
        break;
      }
      case 'b': {
        const uint32_t v = r.readWord();
        if (!r.ok()) return Item::kShort;
        separator(separate);
        out_.puts(v != 0 ? "true" : "false");
        break;
      }
      case 'd': {
        const double v = r.readDouble();
        if (!r.ok()) return Item::kShort;
        separator(separate);
        writeScriptDouble(out_, v);
        break;
      }
      case 's': {
        if (!r.readText(text_)) return Item::kShort;
        separator(separate);
        writeScriptBytes(out_, text_.data(), text_.size());
        break;
      }
      case 'w': {
        const uint32_t n = r.readWord();
        const int64_t words = (int64_t{n} + 1) / 2;
        if (!r.ok() || words > r.remaining()) return Item::kShort;
        separator(separate);
        out_.put('"');
        ScriptChars chars(out_);
        bool ended = false;
        for (int64_t k = 0; k < words; ++k) {
          const uint32_t w = r.readWord();
          for (int half = 0; half < 2 && !ended && 2 * k + half < int64_t{n}; ++half) {
            const uint32_t c = (w >> (16 * half)) & 0xFFFF;
            if (c == 0)
              ended = true;
            else
              chars.put(c);
          }
        }
        chars.flush();
        out_.put('"');
        break;
      }
      case 'I': {
        const IntArray a = r.readInts();
        if (!r.ok()) return Item::kShort;
        separator(separate);
        out_.put('[');
        for (int32_t k = 0; k < a.size(); ++k) {
          if (k > 0) out_.puts(", ");
          putNumber(out_, a[k]);
        }
        out_.put(']');
        break;
      }
      case 'X': {
        const ColorArray a = r.readColors();
        if (!r.ok()) return Item::kShort;
        separator(separate);
        out_.put('[');
        for (int32_t k = 0; k < a.size(); ++k) {
          if (k > 0) out_.puts(", ");
          writeScriptColor(out_, a[k]);
        }
        out_.put(']');
        break;
      }
      case 'D': {
        if (!r.readDoubles(doubles_)) return Item::kShort;
        separator(separate);
        out_.put('[');
        for (size_t k = 0; k < doubles_.size(); ++k) {
          if (k > 0) out_.puts(", ");
          writeScriptDouble(out_, doubles_[k]);
        }
        out_.put(']');
        break;
      }
      default:
        return Item::kUnknownLetter;
    }
    reader_ = r;
    return Item::kPrinted;
  }

  void separator(bool separate) {
    if (separate) out_.puts(", ");
  }

  // "/* reason[letters at] number, skipping bytes*/" and a newline; the
  // cursor moves to the end of the record. Always false: the line ends here.
  bool commentIn(const char* reason, const char* letters, int32_t number) {
    out_.puts("/* ");
    out_.puts(reason);
    if (letters) {
      out_.puts(letters);
      out_.puts(" at");
    }
    writeSkipping(out_, number, reader_.remaining());
    reader_.skipToEnd();
    return false;
  }

  qor::ostream& out_;
  const MetaDrawImpl& recording_;
  RecordReader reader_;
  std::string text_;
  std::vector<double> doubles_;
};

// Raises a recording's replay depth for the duration of its dump.
class DepthGuard {
 public:
  explicit DepthGuard(int32_t& depth) : depth_(depth) { ++depth_; }
  ~DepthGuard() { --depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  int32_t& depth_;
};

}  // namespace

// KVG - values -----------------------------------------------------------------

void writeScriptColor(qor::ostream& out, uint32_t color) {
  if (color == 0xFF000000u) {
    out.puts("Chart.Transparent");
    return;
  }
  if ((color & 0xFFFF0000u) == 0xFFFF0000u && (color & 0xFFFFu) < 0x8000u) {
    const auto entry = static_cast<int32_t>(color & 0xFFFFu);
    switch (entry) {
      case 0: out.puts("Chart.BackgroundColor"); return;
      case 1: out.puts("Chart.LineColor"); return;
      case 2: out.puts("Chart.TextColor"); return;
      case 4: case 5: case 6:
        out.puts("Chart.ContextColor");
        putNumber(out, entry - 4);
        return;
      case 7: out.puts("Chart.SameAsMainColor"); return;
      default:
        out.puts("Chart.DataColor + ");
        putNumber(out, entry - 8);
        return;
    }
  }
  char text[16];
  std::snprintf(text, sizeof text, "0x%06" PRIx32, color);
  out.puts(text);
}

// As printf's "%.20g" writes it in the C locale, which to_chars is bound to,
// at a fraction of its cost: a surface's script is mostly these numbers.
void writeScriptDouble(qor::ostream& out, double value) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::general, 20);
  *end.ptr = '\0';
  out.puts(text);
}

void writeScriptString(qor::ostream& out, const uint32_t* text) {
  writeScriptString(out, text, SIZE_MAX);
}

void writeScriptString(qor::ostream& out, const uint32_t* text, size_t n) {
  if (!text) {
    out.puts("null");
    return;
  }
  out.put('"');
  ScriptChars chars(out);
  for (size_t i = 0; i < n && text[i] != 0; ++i) chars.put(text[i]);
  chars.flush();
  out.put('"');
}

void writeScriptBytes(qor::ostream& out, const char* bytes, size_t n) {
  if (!bytes) {
    out.puts("null");
    return;
  }
  out.put('"');
  for (size_t i = 0; i < n && bytes[i] != '\0'; ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 32 || c == '"' || c == '\\')
      writeScriptChar(out, c);
    else
      out.put(c);
  }
  out.put('"');
}

// KVG - records -----------------------------------------------------------------

void MetaDrawImpl::dump(qor::ostream& out) {
  // A recording already being printed or replayed (a symbol that contains
  // itself) prints nothing.
  if (replayDepth > 0) return;
  DepthGuard guard(replayDepth);

  const int32_t end = closeForReading();
  for (int32_t pos = 0; pos < end && !out.failed();) {
    // Fetched per record: a nested dump may flush that recording's lines,
    // and nothing may keep a pointer into a stream across that.
    const uint32_t* words = stream_.words();
    const RecordSpan span = recordAt(words, pos, end);
    if (!span.valid) {
      out.puts("/* ");
      out.puts(kBadRecordLength);
      writeSkipping(out, static_cast<int32_t>(words[pos]), int64_t{end} - pos);
      break;
    }
    RecordPrinter printer(out, *this, words, span);
    const RecordInfo* info = findRecord(span.opcode);
    if (!info) {
      printer.comment(kUnknownOpCode, static_cast<int32_t>(span.opcode));
      break;
    }
    // A mesh that cannot be read as its triangles is printed as itself, so
    // that the comment shows where its arguments fall short.
    if (span.opcode == opcodeOf(Op::ShadedMesh) && printer.writeShadedMesh()) {
      pos = span.end;
      continue;
    }
    out.puts(info->name);
    out.put('(');
    bool whole = false;
    switch (info->layout) {
      case RecordLayout::Plain: whole = printer.writeArgs(info->letters); break;
      case RecordLayout::Items: whole = printer.writeMultiLineItems(); break;
      case RecordLayout::ShapeItems: whole = printer.writeShapeItems(info->letters); break;
      case RecordLayout::Text: whole = printer.writeText(info->letters); break;
      case RecordLayout::Symbol: whole = printer.writeSymbol(info->letters); break;
    }
    if (whole) {
      out.puts(")\n");
      if (!printer.atEnd()) printer.comment(kExtraBytes, static_cast<int32_t>(span.opcode));
    }
    pos = span.end;
  }
  out.flush();
}

}  // namespace zd
