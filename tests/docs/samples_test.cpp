// Every reference page of docs/ against the library: each code sample is the
// code of a docs example program, each printout is what that program prints
// when it runs, each image is one it draws, and each link leads to a page or
// heading that exists. A page cannot drift from the library unnoticed.
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "docs/doc_page.h"
#include "support/pdf_tools.h"
#include "support/temp_dir.h"

namespace zd::docs {
namespace {

// The lines of source between "/* sample NAME */" and "/* end NAME */";
// nullopt when the source has no such part.
std::optional<std::string> sampleIn(const std::string& source, const std::string& name) {
  std::istringstream in(source);
  std::vector<std::string> lines;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    const auto first = line.find_first_not_of(" \t");
    const std::string bare =
        first == std::string::npos ? "" : line.substr(first, line.find_last_not_of(" \t") + 1 - first);
    if (!inside && bare == "/* sample " + name + " */") {
      inside = true;
    } else if (inside && bare == "/* end " + name + " */") {
      return dedent(lines);
    } else if (inside) {
      lines.push_back(line);
    }
  }
  return std::nullopt;
}

// Section NAME of a printout: the lines after "== NAME ==" up to the next
// "== " line.
std::optional<std::string> sectionIn(const std::string& printout, const std::string& name) {
  std::istringstream in(printout);
  std::string text;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("== ", 0) == 0) {
      if (inside) return text;
      inside = line == "== " + name + " ==";
    } else if (inside) {
      text += line + "\n";
    }
  }
  if (inside) return text;
  return std::nullopt;
}

// A heading as the anchor a Markdown viewer gives it: lower case, spaces as
// hyphens, punctuation but hyphens and underscores dropped.
std::string anchorOf(const std::string& heading) {
  std::string anchor;
  for (unsigned char c : heading) {
    if (std::isalnum(c) || c == '-' || c == '_')
      anchor += static_cast<char>(std::tolower(c));
    else if (c == ' ')
      anchor += '-';
    else if (c >= 0x80)
      anchor += static_cast<char>(c);
  }
  return anchor;
}

std::set<std::string> anchorsOf(const std::string& path) {
  std::set<std::string> anchors;
  std::istringstream in(test::readBytes(path));
  bool fenced = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("```", 0) == 0) fenced = !fenced;
    if (fenced) continue;
    const auto text = line.find_first_not_of('#');
    if (text == 0 || text == std::string::npos || line[text] != ' ') continue;
    std::string heading = line.substr(text + 1);
    while (!heading.empty() && (heading.back() == ' ' || heading.back() == '\t')) heading.pop_back();
    anchors.insert(anchorOf(heading.substr(heading.find_first_not_of(' ') == std::string::npos ? 0 : heading.find_first_not_of(' '))));
  }
  return anchors;
}

// The pages "docs/NAME.md" a text names.
std::vector<std::string> pagesNamedIn(const std::string& text) {
  std::vector<std::string> pages;
  for (std::size_t at = text.find("docs/"); at != std::string::npos; at = text.find("docs/", at + 5)) {
    std::size_t end = at + 5;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) ||
                                 text[end] == '_' || text[end] == '-'))
      ++end;
    if (end > at + 5 && text.compare(end, 3, ".md") == 0) pages.push_back(text.substr(at + 5, end + 3 - at - 5));
  }
  return pages;
}

class DocsPage : public testing::TestWithParam<std::string> {
 protected:
  // The folder each program of the page ran in, run once each.
  const std::string& ranIn(const std::string& program) {
    auto found = runs_.find(program);
    if (found == runs_.end()) {
      auto dir = std::make_unique<test::TempDir>(("docs-" + program + "-").c_str());
      EXPECT_EQ(runProgram(program, dir->path()), 0) << program << " failed";
      found = runs_.emplace(program, std::move(dir)).first;
    }
    return found->second->path();
  }

  std::map<std::string, std::unique_ptr<test::TempDir>> runs_;
};

TEST_P(DocsPage, IsWellFormed) {
  const Page page = loadPage(GetParam());
  for (const std::string& error : page.errors) ADD_FAILURE() << page.path << ": " << error;
  // A code block no test runs could drift: only commands to type stand alone.
  for (const Block& block : page.unmarked)
    EXPECT_EQ(block.language, "sh") << page.path << ":" << block.line
                                    << ": a fenced block with neither a sample nor a prints marker";
}

TEST_P(DocsPage, SamplesAreTheProgramsCode) {
  const Page page = loadPage(GetParam());
  for (const Block& block : page.samples) {
    const std::string source = programSource(block.program);
    ASSERT_FALSE(source.empty()) << page.path << ":" << block.line << ": no examples/"
                                 << block.program << ".c";
    const auto sample = sampleIn(source, block.name);
    ASSERT_TRUE(sample) << page.path << ":" << block.line << ": examples/" << block.program
                        << " has no sample " << block.name;
    EXPECT_EQ(block.text, *sample) << page.path << ":" << block.line;
  }
}

TEST_P(DocsPage, PrintoutsAreWhatTheProgramsPrint) {
  const Page page = loadPage(GetParam());
  for (const Block& block : page.prints) {
    const std::string printout = test::readBytes(ranIn(block.program) + "/" + block.program + ".txt");
    const auto section = sectionIn(printout, block.name);
    ASSERT_TRUE(section) << page.path << ":" << block.line << ": " << block.program
                         << ".txt has no section " << block.name;
    EXPECT_EQ(block.text, *section) << page.path << ":" << block.line;
  }
}

// The pages show the images their programs draw, from out/, where the README's
// first command writes them.
TEST_P(DocsPage, ImagesAreDrawnByItsPrograms) {
  const Page page = loadPage(GetParam());
  std::set<std::string> programs;
  for (const auto* blocks : {&page.samples, &page.prints})
    for (const Block& block : *blocks) programs.insert(block.program);
  for (const std::string& image : page.images) {
    ASSERT_EQ(image.rfind("../out/", 0), 0u) << page.path << ": " << image << " is not in out/";
    const std::string file = image.substr(7);
    bool drawn = false;
    for (const std::string& program : programs) {
      const std::string path = ranIn(program) + "/" + file;
      if (std::filesystem::exists(path)) {
        drawn = true;
        EXPECT_EQ(test::readBytes(path).substr(0, 8), "\x89PNG\r\n\x1a\n") << path;
      }
    }
    EXPECT_TRUE(drawn) << page.path << ": no program of the page draws " << file;
  }
}

// Links to other files and to headings lead somewhere.
TEST_P(DocsPage, LinksLeadToPagesAndHeadings) {
  const Page page = loadPage(GetParam());
  const std::string text = test::readBytes(page.path);
  for (std::size_t at = text.find("]("); at != std::string::npos; at = text.find("](", at + 2)) {
    const auto end = text.find(')', at);
    if (end == std::string::npos) break;
    const std::string target = text.substr(at + 2, end - at - 2);
    if (target.find("://") != std::string::npos || target.rfind("../out/", 0) == 0) continue;
    const auto hash = target.find('#');
    const std::string file = target.substr(0, hash);
    const std::string path = file.empty() ? page.path : std::string(ZUDORI_DOCS_DIR) + "/" + file;
    ASSERT_TRUE(std::filesystem::exists(path)) << page.path << ": link to " << target;
    if (hash != std::string::npos) {
      EXPECT_TRUE(anchorsOf(path).count(target.substr(hash + 1)))
          << page.path << ": no heading for " << target;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, DocsPage, testing::ValuesIn(pageNames()),
                         [](const testing::TestParamInfo<std::string>& page) {
                           return std::filesystem::path(page.param).stem().string();
                         });

// The README and the headers point at the pages, and every page they name
// exists.
TEST(DocsLinks, ReadmeAndHeadersNameOnlyPagesThatExist) {
  std::vector<std::string> files{std::string(ZUDORI_SOURCE_DIR) + "/README.md"};
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(ZUDORI_SOURCE_DIR) + "/include/zudori"))
    files.push_back(entry.path().string());
  for (const std::string& file : files) {
    const std::string text = test::readBytes(file);
    for (const std::string& page : pagesNamedIn(text))
      EXPECT_TRUE(std::filesystem::exists(std::string(ZUDORI_DOCS_DIR) + "/" + page))
          << file << " names docs/" << page;
  }
  const std::string readme = test::readBytes(std::string(ZUDORI_SOURCE_DIR) + "/README.md");
  for (const std::string& page : pageNames())
    EXPECT_NE(readme.find("docs/" + page), std::string::npos) << "README.md does not link docs/" << page;
}

}  // namespace
}  // namespace zd::docs
