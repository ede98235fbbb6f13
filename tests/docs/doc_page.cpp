/*
 * Reads the Markdown pages of the documentation into tables, code blocks and image targets, and
 * finds and runs the example programs they refer to. loadPage goes through a page once: a marker
 * comment claims the table or fenced block on the next line, and fenced blocks without a marker
 * are kept apart. Mistakes in a page are collected as messages in its errors, so one load can
 * report several. The folders come from macros set by the build.
 */
#include "docs/doc_page.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "support/pdf_tools.h"

// POSIX leaves this declaration to the program. runProgram passes it on, so the child inherits the
// environment.
extern char** environ;

namespace zd::docs {
namespace {

std::string trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return std::string(s.substr(first, last - first + 1));
}

// "| a | b \| c |" as its cells "a" and "b | c".
std::vector<std::string> tableCells(const std::string& line) {
  std::string body = trim(line);
  if (!body.empty() && body.front() == '|') body.erase(0, 1);
  // A closing bar is dropped unless a backslash escapes it, in which case it belongs to the last
  // cell.
  if (!body.empty() && body.back() == '|' && (body.size() < 2 || body[body.size() - 2] != '\\'))
    body.pop_back();
  std::vector<std::string> cells;
  std::string cell;
  for (std::size_t i = 0; i < body.size(); ++i) {
    // Just the pair of backslash and bar is special; a backslash before anything else stays in the
    // cell.
    if (body[i] == '\\' && i + 1 < body.size() && body[i + 1] == '|') {
      cell += '|';
      ++i;
    } else if (body[i] == '|') {
      cells.push_back(trim(cell));
      cell.clear();
    } else {
      cell += body[i];
    }
  }
  // The last cell has no bar after it, so it is added here. An empty line therefore gives one
  // empty cell.
  cells.push_back(trim(cell));
  return cells;
}

// Matches opening and closing fences alike; loadPage tells them apart by position.
bool isFence(const std::string& line) { return trim(line).rfind("```", 0) == 0; }

// "<!-- KIND: A B -->" as its kind and words; false for any other line.
bool readMarker(const std::string& line, std::string& kind, std::vector<std::string>& words) {
  const std::string s = trim(line);
  // The length check keeps the two ends from overlapping: "<!-->" passes both other tests, but its
  // size minus 7 would wrap around.
  if (s.rfind("<!--", 0) != 0 || s.size() < 7 || s.compare(s.size() - 3, 3, "-->") != 0)
    return false;
  std::istringstream in(s.substr(4, s.size() - 7));
  in >> kind;
  // The colon must touch the word. Other comments are no markers and count as ordinary lines.
  if (kind != "sample:" && kind != "prints:" && kind != "table:") return false;
  kind.pop_back();
  words.clear();
  for (std::string word; in >> word;) words.push_back(word);
  return !words.empty();
}

// The targets of the images "![text](target)" in a line.
void imagesIn(const std::string& line, std::vector<std::string>& images) {
  for (std::size_t at = line.find("!["); at != std::string::npos; at = line.find("![", at + 2)) {
    const auto close = line.find("](", at);
    // A missing "](" is passed on as npos, so an unfinished image is skipped. In "![a](b.png)"
    // close is 3 and end is 10, which leaves 5 characters from position 5.
    const auto end = close == std::string::npos ? close : line.find(')', close);
    if (end != std::string::npos) images.push_back(line.substr(close + 2, end - close - 2));
  }
}

}  // namespace

const Table& Page::table(std::string_view name) const {
  for (const Table& t : tables)
    if (t.name == name) return t;
  // Records a failure without stopping the test; the empty table then lets the caller go on. It is
  // static because a reference to it is returned.
  ADD_FAILURE() << path << " has no table marked \"" << name << "\"";
  static const Table none;
  return none;
}

std::vector<std::string> pageNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(ZUDORI_DOCS_DIR))
    if (entry.path().extension() == ".md") names.push_back(entry.path().filename().string());
  // Directory order is unspecified, so sorting keeps the order of pages the same between runs.
  std::sort(names.begin(), names.end());
  return names;
}

Page loadPage(const std::string& name) {
  Page page;
  page.path = std::string(ZUDORI_DOCS_DIR) + "/" + name;
  const std::vector<std::string> lines = linesOf(test::readBytes(page.path));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Lines inside fenced blocks and marked tables are jumped over below, so images there are not
    // collected.
    imagesIn(lines[i], page.images);
    std::string kind;
    std::vector<std::string> words;
    const bool marked = readMarker(lines[i], kind, words);
    const int markerLine = static_cast<int>(i) + 1;
    if (marked) {
      if (kind == "table") {
        Table table{words[0], {}, {}, markerLine};
        std::size_t j = i + 1;
        if (j < lines.size() && trim(lines[j]).rfind('|', 0) == 0) {
          table.header = tableCells(lines[j]);
          // Steps over the header and the separator row under it. With the header at index 5, the
          // rows start at 7.
          for (j += 2; j < lines.size() && trim(lines[j]).rfind('|', 0) == 0; ++j)
            table.rows.push_back(tableCells(lines[j]));
        }
        if (table.rows.empty())
          page.errors.push_back("line " + std::to_string(markerLine) + ": no table after its marker");
        else
          page.tables.push_back(std::move(table));
        // The loop's own increment then lands on the first line after the table.
        i = j - 1;
        continue;
      }
      // The fence must follow directly. After an error only the marker is dropped, so a fence
      // below it is still read as an unmarked block.
      if (words.size() != 2 || i + 1 >= lines.size() || !isFence(lines[i + 1])) {
        page.errors.push_back("line " + std::to_string(markerLine) +
                              ": a marker needs a program, a name and a fenced block after it");
        continue;
      }
      ++i;
    } else if (!isFence(lines[i])) {
      continue;
    }
    // A fenced block, at lines[i].
    Block block;
    // The marker's line for a marked block, the opening fence's line for an unmarked one.
    block.line = markerLine;
    if (marked) {
      block.program = words[0];
      block.name = words[1];
    }
    block.language = trim(trim(lines[i]).substr(3));
    std::size_t j = i + 1;
    for (; j < lines.size() && !isFence(lines[j]); ++j) block.text += lines[j] + "\n";
    // Text up to the end of the page is still stored as a block, along with the error.
    if (j == lines.size())
      page.errors.push_back("line " + std::to_string(i + 1) + ": a fenced block is not closed");
    i = j;
    if (!marked)
      page.unmarked.push_back(std::move(block));
    else if (kind == "sample")
      page.samples.push_back(std::move(block));
    else
      page.prints.push_back(std::move(block));
  }
  return page;
}

// A final newline adds no empty last line, and empty text gives no lines.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string code(const std::string& cell) {
  std::string s = trim(cell);
  std::size_t ticks = 0;
  while (ticks < s.size() && s[ticks] == '`') ++ticks;
  // Two fences must fit, so a cell made of backticks alone is returned as it is.
  if (ticks == 0 || s.size() < 2 * ticks) return s;
  const std::string fence(ticks, '`');
  if (s.compare(s.size() - ticks, ticks, fence) != 0) return s;
  std::string inner = s.substr(ticks, s.size() - 2 * ticks);
  // "`a` and `b`" starts and ends with a backtick but is two spans; the fence found inside shows
  // this, and the cell stays whole.
  if (inner.find(fence) != std::string::npos) return s;
  // `` x `` holds x: one space each side is padding.
  if (ticks > 1 && inner.size() >= 2 && inner.front() == ' ' && inner.back() == ' ')
    inner = inner.substr(1, inner.size() - 2);
  return inner;
}

std::string dedent(const std::vector<std::string>& lines) {
  std::size_t indent = std::string::npos;
  // Blank lines don't count, or an empty line inside the code would bring the common indent down
  // to 0.
  for (const std::string& line : lines)
    if (line.find_first_not_of(' ') != std::string::npos)
      indent = std::min(indent, line.find_first_not_of(' '));
  std::string text;
  // Indents of 4 and 6 become 0 and 2. Blank lines no longer than the indent come out empty, also
  // when all lines are blank and indent is still npos.
  for (const std::string& line : lines)
    text += (line.size() > indent ? line.substr(indent) : trim(line)) + "\n";
  return text;
}

// The .c file wins if both exist. Without either the result is empty.
std::string programSource(const std::string& program) {
  for (const char* ending : {".c", ".cpp"}) {
    const std::string path = std::string(ZUDORI_EXAMPLES_DIR) + "/" + program + ending;
    if (std::filesystem::exists(path)) return test::readBytes(path);
  }
  return {};
}

int runProgram(const std::string& program, const std::string& folder) {
  const std::string path = std::string(ZUDORI_EXAMPLE_PROGRAMS) + "/" + program;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Changes the folder in the child alone, so the test process stays where it is. This happens
  // before the program is started, so a relative program path would be looked up from that folder.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  // argv takes pointers to non-const characters, hence a writable copy with its own ending zero.
  std::vector<char> file(path.begin(), path.end());
  file.push_back('\0');
  char* argv[] = {file.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, file.data(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  // Waiting also reaps the child. A program ended by a signal gives -1, which no exit status from
  // 0 to 255 can equal.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace zd::docs
