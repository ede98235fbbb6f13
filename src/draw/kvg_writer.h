// The KVG script: the text form of a recording, one line per record, its name
// and its arguments in parentheses. The library writes scripts and never
// reads them. MetaDrawImpl::dump (defined in kvg_writer.cpp) walks the
// records; the pieces below print the argument kinds the same way wherever
// they appear.
//
// Everything a record's words claim (lengths, counts) is checked against the
// words the record has: a record that cannot be printed becomes a comment
// "/* reason N, skipping M bytes*/" and the printer goes on with the next
// record, so a damaged stream never makes the printer read past a record.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qor {
class ostream;
}

namespace zd {

// A colour as scripts name it: the palette entries as "Chart.BackgroundColor",
// "Chart.LineColor", "Chart.TextColor", "Chart.ContextColor0" to 2,
// "Chart.SameAsMainColor", "Chart.DataColor + k" (k = entry - 8, negative for
// entry 3), 0xFF000000 as "Chart.Transparent"; anything else as "0x%06x".
void writeScriptColor(qor::ostream& out, uint32_t color);

// A double with twenty significant digits and '.' as the decimal point.
void writeScriptDouble(qor::ostream& out, double value);

// A quoted text of 32-bit characters, ending at the first 0; null prints the
// word null. Newline, '"' and the backslash are escaped with a backslash,
// other characters below 32 as \xNN; the rest is written as UTF-8 (one to
// four bytes). A UTF-16 pair of surrogates is its one character; a lone
// surrogate, or a value past U+10FFFF, is written as U+FFFD.
void writeScriptString(qor::ostream& out, const uint32_t* text);
// The same for at most n characters (still ending at a 0).
void writeScriptString(qor::ostream& out, const uint32_t* text, size_t n);

// A quoted narrow text of n bytes, ending at the first 0 byte; bytes are
// written unchanged apart from the escapes above.
void writeScriptBytes(qor::ostream& out, const char* bytes, size_t n);

}  // namespace zd
