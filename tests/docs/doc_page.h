// The reference pages of docs/ as the tests read them: the marked code
// samples, the marked printouts, the marked tables and the image links.
//
// A page marks what the tests check with a comment on the line before it:
//
//   <!-- sample: PROGRAM NAME -->   a fenced block that is, line for line,
//                                   the part of examples/PROGRAM.c between
//                                   the lines "/* sample NAME */" and
//                                   "/* end NAME */" (less their common
//                                   indentation);
//   <!-- prints: PROGRAM NAME -->   a fenced block that is the section NAME
//                                   of PROGRAM.txt, the file PROGRAM writes
//                                   when it runs: the lines after "== NAME =="
//                                   up to the next "== " line or the end;
//   <!-- table: NAME -->            a table, which a test of its own reads
//                                   row by row and checks against the library.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zd::docs {

struct Block {
  std::string program;  // for samples and printouts
  std::string name;
  std::string language;  // the word after the opening fence
  std::string text;      // the lines inside the fences, each ended by '\n'
  int line = 0;          // of the marker, from 1
};

struct Table {
  std::string name;
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;  // cells trimmed, "\|" read as '|'
  int line = 0;
};

struct Page {
  std::string path;
  std::vector<Block> samples;
  std::vector<Block> prints;
  std::vector<Block> unmarked;  // fenced blocks with no marker
  std::vector<Table> tables;
  std::vector<std::string> images;  // the targets of ![..](target)
  std::vector<std::string> errors;  // markers that mark nothing, unclosed fences

  // The table of that name; fails the calling test when there is none.
  [[nodiscard]] const Table& table(std::string_view name) const;
};

// docs/<name>, e.g. "markup.md".
[[nodiscard]] Page loadPage(const std::string& name);

// Every .md file of docs/, by name.
[[nodiscard]] std::vector<std::string> pageNames();

// A table cell as code: the text between its backticks when the whole cell
// is one code span (`x` or `` x ``), else the cell as it stands.
[[nodiscard]] std::string code(const std::string& cell);

// The lines of a text, without their line feeds.
[[nodiscard]] std::vector<std::string> linesOf(const std::string& text);

// The lines, each ended by '\n', less their common leading spaces.
[[nodiscard]] std::string dedent(const std::vector<std::string>& lines);

// The source of examples/PROGRAM (.c or .cpp); empty when there is none.
[[nodiscard]] std::string programSource(const std::string& program);

// Runs example-programs/PROGRAM in folder; its exit status, or -1 when it
// could not run.
int runProgram(const std::string& program, const std::string& folder);

}  // namespace zd::docs
