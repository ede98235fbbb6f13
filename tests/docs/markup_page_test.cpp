// docs/markup.md against the library: every row of its tables is drawn or
// measured through the C interface and held to what the row says. The cells
// that say what markup gives are read as short phrases ("the same as `M`",
// "`T` at 20 points", "`T` moved 5 pixels right", "200 × 19 pixels" ...);
// a row whose words this test cannot check fails, so that no row goes
// unchecked.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "docs/doc_page.h"
#include "support/temp_dir.h"
#include "zudori/zudori.h"

namespace zd::docs {
namespace {

// What every table row is drawn with: 12 points of arial.ttf, in black, at
// (kX, kY) of a white surface.
constexpr int kWidth = 360;
constexpr int kHeight = 140;
constexpr int kX = 10;
constexpr int kY = 10;
constexpr int kWhite = 0xFFFFFF;
const char* const kFont = "arial.ttf";

struct Piece {
  std::string text;
  double width = 12;   // points
  double height = 12;  // points
  int colour = 0x000000;
  std::string font = kFont;
  int dx = 0;
  int dy = 0;
};

struct Picture {
  std::vector<int> pixels;  // kWidth × kHeight, rows from the top
  int at(int x, int y) const { return pixels[static_cast<size_t>(y * kWidth + x)]; }
  bool operator==(const Picture&) const = default;
};

CDrawArea* blankSurface() {
  CDrawArea* area = CDrawArea_create();
  CDrawArea_setSize(area, kWidth, kHeight, kWhite);
  CDrawArea_setAntiAlias(area, true, 1);
  return area;
}

Picture pictureOf(CDrawArea* area) {
  Picture picture;
  picture.pixels.reserve(static_cast<size_t>(kWidth * kHeight));
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) picture.pixels.push_back(CDrawArea_getPixel(area, x, y) & 0xFFFFFF);
  return picture;
}

void drawOn(CDrawArea* area, const Piece& p) {
  CDrawArea_text2(area, p.text.c_str(), p.font.c_str(), 0, p.width, p.height, 0, false, kX + p.dx,
                  kY + p.dy, p.colour, ZD_TOP_LEFT);
}

Picture draw(const std::vector<Piece>& pieces) {
  CDrawArea* area = blankSurface();
  for (const Piece& p : pieces) drawOn(area, p);
  Picture picture = pictureOf(area);
  CDrawArea_destroy(area);
  return picture;
}

Picture draw(const std::string& markup) { return draw(std::vector<Piece>{Piece{markup}}); }

struct Size {
  int width = 0;
  int height = 0;
  int lineDistance = 0;
};

Size measure(const Piece& p) {
  CDrawArea* area = CDrawArea_create();
  CTTFText* text = CDrawArea_text4(area, p.text.c_str(), p.font.c_str(), 0, p.width, p.height, 0, false);
  Size size{CTTFText_getWidth(text), CTTFText_getHeight(text), CTTFText_getLineDistance(text)};
  CTTFText_destroy(text);
  CDrawArea_destroy(area);
  return size;
}

Size measure(const std::string& markup) { return measure(Piece{markup}); }

int differing(const Picture& a, const Picture& b) {
  int n = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
  return n;
}

int count(const Picture& p, int colour) {
  return static_cast<int>(std::count(p.pixels.begin(), p.pixels.end(), colour));
}

bool blank(const Picture& p) { return count(p, kWhite) == kWidth * kHeight; }

// Words in a cell: the number written right after (or before) a phrase,
// and the six hexadecimal digits after one.
bool has(const std::string& s, const std::string& words) { return s.find(words) != std::string::npos; }

std::optional<int> intAfter(const std::string& s, const std::string& words) {
  const size_t at = s.find(words);
  if (at == std::string::npos) return std::nullopt;
  size_t i = at + words.size();
  const size_t start = i;
  if (i < s.size() && s[i] == '-') ++i;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  if (i == start || (i == start + 1 && s[start] == '-')) return std::nullopt;
  return std::stoi(s.substr(start, i - start));
}

std::optional<int> intBefore(const std::string& s, const std::string& words) {
  const size_t at = s.find(words);
  if (at == std::string::npos) return std::nullopt;
  size_t i = at;
  while (i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1]))) --i;
  if (i == at) return std::nullopt;
  return std::stoi(s.substr(i, at - i));
}

std::optional<int> hexAfter(const std::string& s, const std::string& words) {
  const size_t at = s.find(words);
  if (at == std::string::npos || at + words.size() + 6 > s.size()) return std::nullopt;
  const std::string digits = s.substr(at + words.size(), 6);
  for (char c : digits)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
  return static_cast<int>(std::stoul(digits, nullptr, 16));
}

bool startsWith(const std::string& s, const std::string& w) { return s.rfind(w, 0) == 0; }
bool endsWith(const std::string& s, const std::string& w) {
  return s.size() >= w.size() && s.compare(s.size() - w.size(), w.size(), w) == 0;
}

int brightness(int c) { return ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255); }

// The code spans of a cell, with the plain text around each.
struct Span {
  std::string code;
  std::string before;  // from the end of the span before
  std::string after;   // up to the next span or the end
};

std::vector<Span> spansOf(const std::string& cell) {
  std::vector<Span> spans;
  size_t at = 0;
  std::string pending;
  for (;;) {
    const size_t open = cell.find('`', at);
    if (open == std::string::npos) break;
    const size_t close = cell.find('`', open + 1);
    if (close == std::string::npos) break;
    Span span{cell.substr(open + 1, close - open - 1), cell.substr(at, open - at), ""};
    if (!spans.empty()) spans.back().after = span.before;
    spans.push_back(span);
    at = close + 1;
  }
  if (!spans.empty()) spans.back().after = cell.substr(at);
  return spans;
}

// The pieces a cell describes: each code span is a text to draw, with the
// words after it saying how ("at 20 points", "in colour CC0000", "moved 4
// pixels up", "at x = 40", "right after it", "on the next line"); a span
// after "in the font" names the font of the piece before it.
std::vector<Piece> piecesOf(const std::string& cell) {
  std::vector<Piece> pieces;
  int x = 0;  // where "right after it" puts the next piece
  for (const Span& span : spansOf(cell)) {
    if (!pieces.empty() && span.before.find("in the font") != std::string::npos) {
      pieces.back().font = span.code;
      continue;
    }
    Piece p{span.code};
    const std::string& words = span.after;
    if (auto n = intAfter(words, " at "); n && has(words, " points") && !has(words, "high"))
      p.width = p.height = *n;
    if (auto n = intBefore(words, " points high")) p.height = *n;
    if (auto n = intBefore(words, " points wide")) p.width = *n;
    if (auto c = hexAfter(words, "in colour ")) p.colour = *c;
    for (const char* way : {"right", "left", "up", "down"}) {
      const auto n = intBefore(words, std::string(" pixels ") + way);
      if (!n || !has(words, "moved ")) continue;
      const std::string w = way;
      p.dx += w == "right" ? *n : w == "left" ? -*n : 0;
      p.dy += w == "down" ? *n : w == "up" ? -*n : 0;
    }
    if (auto n = intAfter(words, " at x = ")) p.dx = *n;
    if (words.find("right after it") != std::string::npos) p.dx = x;
    if (words.find("on the next line") != std::string::npos && !pieces.empty())
      p.dy = measure(pieces.front()).lineDistance;
    x = p.dx + measure(p).width;
    pieces.push_back(p);
  }
  return pieces;
}

// The markup with the item "name=…" (or a bare "name") taken out of its tags.
std::string without(const std::string& markup, const std::string& name) {
  std::string out = markup;
  for (size_t at = out.find("," + name); at != std::string::npos; at = out.find("," + name, at)) {
    size_t end = at + 1 + name.size();
    if (end < out.size() && out[end] != '=' && out[end] != ',' && out[end] != '*') {
      at = end;
      continue;
    }
    while (end < out.size() && out[end] != ',' && out[end] != '*') ++end;
    out.erase(at, end - at);
  }
  return out;
}

// Checks what a cell says the example draws; false when the cell says
// nothing this test knows how to check.
bool checkGives(const std::string& example, const std::string& gives) {
  SCOPED_TRACE(example + "  gives  " + gives);
  const Picture drawn = draw(example);
  const Size size = measure(example);
  const std::vector<Span> spans = spansOf(gives);
  bool checked = false;
  // The code spans of the cell, first and last.
  const std::string first = spans.empty() ? "" : spans.front().code;
  const std::string last = spans.empty() ? "" : spans.back().code;

  if (gives == "nothing") {
    EXPECT_TRUE(blank(drawn));
    return true;
  }
  if (endsWith(gives, " pixels") && spans.empty() && has(gives, " × ")) {
    EXPECT_EQ(std::to_string(size.width) + " × " + std::to_string(size.height) + " pixels", gives);
    return true;
  }
  if (auto n = intBefore(gives, " pixels wider than `")) {
    EXPECT_EQ(size.width, measure(last).width + *n);
    return true;
  }
  if (auto n = intBefore(gives, " pixels wider and "); n && startsWith(gives, std::to_string(*n))) {
    const Size plain = measure(last);
    EXPECT_EQ(size.width, plain.width + *n);
    EXPECT_EQ(size.height, plain.height + intBefore(gives, " pixels higher than").value_or(-1));
    return true;
  }
  if (auto n = intAfter(gives, "lines at most "); n && gives == "lines at most " + std::to_string(*n) + " pixels wide") {
    const int limit = *n;
    EXPECT_LE(size.width, limit);
    EXPECT_GT(measure(without(example, "maxwidth")).width, limit);  // it had to wrap
    EXPECT_GT(size.height, measure("Ab").height);
    return true;
  }
  if (auto n = intAfter(gives, "as high as "); n && gives == "as high as " + std::to_string(*n) + " lines") {
    std::string lines = "Ab";
    for (int i = 1; i < *n; ++i) lines += "<*br*>Ab";
    EXPECT_EQ(size.height, measure(lines).height);
    EXPECT_GT(measure(without(example, "truncate")).height, size.height);
    return true;
  }
  if (auto n = intAfter(gives, "lines "); n && gives == "lines " + std::to_string(*n) + " line distances apart") {
    const Size plain = measure(without(example, "linespacing"));
    EXPECT_EQ(size.height - plain.height, (*n - 1) * measure("Ab").lineDistance);
    return true;
  }
  if (auto n = intAfter(gives, " of a block "); n && endsWith(gives, " pixels wide") && spans.size() == 1) {
    const int w = measure(first).width;
    Piece p{first};
    EXPECT_TRUE(has(gives, "at the right end") || has(gives, "in the middle") || has(gives, "at the left end"));
    p.dx = has(gives, "at the right end") ? *n - w : has(gives, "in the middle") ? *n / 2 - w / 2 : 0;
    EXPECT_EQ(differing(drawn, draw({p})), 0);
    EXPECT_EQ(size.width, *n);
    return true;
  }
  if (auto n = intAfter(gives, " at the bottom of a block "); n && endsWith(gives, " pixels high")) {
    Piece p{first};
    p.dy = *n - measure(p).height;
    EXPECT_EQ(differing(drawn, draw({p})), 0);
    return true;
  }
  if (has(gives, " turned a quarter turn: width and height swap")) {
    const Size plain = measure(first);
    EXPECT_EQ(size.width, plain.height);
    EXPECT_EQ(size.height, plain.width);
    EXPECT_NE(plain.width, plain.height);
    return true;
  }
  if (auto c = hexAfter(gives, "on a background of ")) {
    const int colour = *c;
    EXPECT_GT(count(drawn, colour), 20);
    EXPECT_EQ(count(draw(first), colour), 0);
    checked = true;
  }
  if (auto c = hexAfter(gives, "a border of ")) {
    const int colour = *c;
    // The border is the box's outermost pixels; the margin inside it is not
    // filled.
    EXPECT_EQ(drawn.at(kX, kY + 5), colour);
    EXPECT_EQ(drawn.at(kX + 1, kY + 5), kWhite);
    EXPECT_EQ(drawn.at(kX + size.width - 1, kY + 5), colour);
    return true;
  }
  if (auto r = intAfter(gives, "corners rounded with a radius of ")) {
    const int colour = hexAfter(example, "bgcolor=").value_or(-1);
    EXPECT_EQ(drawn.at(kX, kY), kWhite);
    EXPECT_EQ(drawn.at(kX + 1, kY + 1), kWhite);
    EXPECT_EQ(drawn.at(kX, kY + *r), colour);
    EXPECT_EQ(drawn.at(kX + *r, kY), colour);
    EXPECT_EQ(draw(without(example, "roundedcorners")).at(kX, kY), colour);
    return true;
  }
  if (gives == "a raised border") {
    const int colour = hexAfter(example, "bgcolor=").value_or(-1);
    const int middle = kY + size.height / 2;
    // Lit on the left, shaded on the right, within the border's width.
    int lit = 0, shaded = 3 * 255;
    for (int i = 0; i < 3; ++i) {
      lit = std::max(lit, brightness(drawn.at(kX + i, middle)));
      shaded = std::min(shaded, brightness(drawn.at(kX + size.width - 1 - i, middle)));
    }
    EXPECT_GT(lit, brightness(colour));
    EXPECT_LT(shaded, brightness(colour));
    return true;
  }
  if (auto thick = intAfter(gives, "underlined by a line ")) {
    // The two pictures differ in whole rows of pixels, that many, one after
    // the other, below the text's ink.
    const Picture plain = draw(first);
    std::vector<int> rows;
    for (int y = 0; y < kHeight; ++y) {
      bool row = false;
      for (int x = 0; x < kWidth; ++x) row = row || drawn.at(x, y) != plain.at(x, y);
      if (row) rows.push_back(y);
    }
    const int n = *thick;
    EXPECT_EQ(static_cast<int>(rows.size()), n);
    if (!rows.empty()) {
      EXPECT_EQ(rows.back() - rows.front() + 1, n);
      EXPECT_EQ(count(drawn, 0x000000) - count(plain, 0x000000) > 0, true);
    }
    return true;
  }
  if (checked) return true;
  if (spans.empty()) return false;
  // The rest describe pieces to draw in the example's place.
  const std::vector<Piece> pieces = piecesOf(gives);
  EXPECT_EQ(differing(drawn, draw(pieces)), 0);
  EXPECT_FALSE(blank(drawn));
  return true;
}

std::string lowered(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

TEST(MarkupPage, RunTagsDrawWhatTheTableSays) {
  const Page page = loadPage("markup.md");
  const Table& table = page.table("run-tags");
  ASSERT_GE(table.rows.size(), 15u);
  for (const auto& row : table.rows) {
    ASSERT_EQ(row.size(), 4u);
    const std::string tag = code(row[0]);
    const std::string example = code(row[2]);
    SCOPED_TRACE(example);
    EXPECT_NE(lowered(example).find(tag), std::string::npos) << "the example does not use " << tag;
    EXPECT_TRUE(checkGives(example, row[3])) << "nothing to check in: " << row[3];
    // Each tag changes the drawing: the example is not its text without tags.
    std::string plain;
    for (size_t i = 0; i < example.size(); ++i) {
      if (example.compare(i, 2, "<*") == 0) {
        i = example.find("*>", i) + 1;
        continue;
      }
      plain += example[i];
    }
    EXPECT_NE(differing(draw(example), draw(plain)), 0) << "the tag changes nothing";
  }
}

TEST(MarkupPage, FontNamesDrawAsTheTableSays) {
  const Page page = loadPage("markup.md");
  const Table& table = page.table("font-names");
  ASSERT_GE(table.rows.size(), 10u);
  for (const auto& row : table.rows) {
    ASSERT_EQ(row.size(), 3u);
    const std::string name = row[0] == "(empty)" ? "" : code(row[0]);
    const std::string same = code(row[2]);
    SCOPED_TRACE(name);
    const Picture drawn = draw("<*font=" + name + "*>Ab");
    EXPECT_EQ(differing(drawn, draw("<*font=" + same + "*>Ab")), 0) << "not the same as " << same;
    // Given as the call's font, the name draws the same.
    Piece asArgument{"Ab"};
    asArgument.font = name;
    EXPECT_EQ(differing(draw({asArgument}), drawn), 0);
    // Only the regular Arial draws as the plain text does.
    const std::string family = lowered(same);
    if (family != "arial" && family != "arial.ttf") {
      EXPECT_NE(differing(drawn, draw("Ab")), 0) << name << " draws as the regular font";
    }
  }
  // A list: a character the first font lacks comes from a later one, and
  // the order of the list decides which font draws the rest.
  EXPECT_NE(differing(draw("<*font=DejaVuSans.ttf;arial.ttf*>Ab"),
                      draw("<*font=arial.ttf;DejaVuSans.ttf*>Ab")), 0);
}

TEST(MarkupPage, BlockAttributesDoWhatTheTableSays) {
  const Page page = loadPage("markup.md");
  const Table& table = page.table("block-attributes");
  ASSERT_GE(table.rows.size(), 15u);
  for (const auto& row : table.rows) {
    ASSERT_EQ(row.size(), 5u);
    const std::string name = code(row[0]);
    const std::string example = code(row[3]);
    SCOPED_TRACE(example);
    EXPECT_NE(lowered(example).find("," + name + "="), std::string::npos)
        << "the example does not set " << name;
    EXPECT_TRUE(checkGives(example, row[4])) << "nothing to check in: " << row[4];
    // The attribute changes the block, and the default is what a block
    // without it has.
    const std::string bare = without(example, name);
    const Size sized = measure(example), plain = measure(bare);
    EXPECT_TRUE(differing(draw(example), draw(bare)) != 0 || sized.width != plain.width ||
                sized.height != plain.height)
        << name << " changes nothing";
    const std::string fallback = code(row[2]);
    const bool word = fallback == "left" || fallback == "right" || fallback == "center" ||
                      fallback == "top" || fallback == "bottom" || fallback == "baseline";
    if (word || (!fallback.empty() && std::all_of(fallback.begin(), fallback.end(), ::isdigit))) {
      std::string withDefault = bare;
      withDefault.insert(withDefault.find("<*block") + 7, "," + name + "=" + fallback);
      EXPECT_EQ(differing(draw(withDefault), draw(bare)), 0) << "default " << fallback;
    }
  }
}

TEST(MarkupPage, AlignmentWordsAlignAsTheTableSays) {
  const Page page = loadPage("markup.md");
  const Table& table = page.table("alignment-words");
  ASSERT_EQ(table.rows.size(), 9u);
  const Size ab = measure("Ab");
  // The text's ascent: its height less what it reaches below the bottom of
  // a picture standing on the baseline.
  const int ascent = ab.height - (measure("<*img=@square,size=30*>Ab").height - 30);
  const std::string square = "<*img=@square,size=30,color=CC0000*>";
  for (const auto& row : table.rows) {
    ASSERT_EQ(row.size(), 3u);
    const std::string word = code(row[0]);
    SCOPED_TRACE(word);
    Piece text{"Ab"};
    const std::string& h = row[1];
    text.dx = h == "right" ? 100 - ab.width : h == "centre" ? 50 - ab.width / 2 : 0;
    EXPECT_TRUE(h == "left" || h == "right" || h == "centre") << h;
    EXPECT_EQ(differing(draw("<*block,width=100,halign=" + word + "*>Ab<*/*>"), draw({text})), 0)
        << "halign";

    const std::string& v = row[2];
    Piece picture{square};
    Piece beside{"Ab"};
    beside.dx = 30;
    if (v == "tops") beside.dy = 0;
    else if (v == "bottoms") beside.dy = 30 - ab.height;
    else if (v == "baselines") beside.dy = 30 - ascent;
    else if (v == "middles") beside.dy = 15 - ab.height / 2;
    else if (v == "half ascents") beside.dy = 15 - ascent / 2;
    else ADD_FAILURE() << "unknown alignment " << v;
    EXPECT_EQ(differing(draw("<*block,valign=" + word + "*>" + square + "Ab<*/*>"),
                        draw({picture, beside})), 0)
        << "valign";
  }
  // The words that differ must give different pictures, so the checks above
  // can tell them apart.
  EXPECT_NE(15 - ab.height / 2, 15 - ascent / 2);
}

TEST(MarkupPage, SymbolsAreWhatTheTableSays) {
  const Page page = loadPage("markup.md");
  const Table& table = page.table("symbols");
  ASSERT_GE(table.rows.size(), 15u);
  std::vector<Picture> seen;
  for (const auto& row : table.rows) {
    ASSERT_EQ(row.size(), 2u);
    const std::string markup = code(row[0]);
    const std::string& gives = row[1];
    SCOPED_TRACE(markup);
    // "a CC0000 square, 12 × 12 pixels"
    const size_t colourAt = gives.find(' ') + 1;
    const size_t comma = gives.rfind(", ");
    ASSERT_TRUE(startsWith(gives, "a ") && comma != std::string::npos && endsWith(gives, " pixels")) << gives;
    const int colour = hexAfter(gives, gives.substr(0, colourAt)).value_or(-1);
    const std::string shape = gives.substr(colourAt + 7, comma - colourAt - 7);
    const int w = intAfter(gives, ", ").value_or(-1);
    const int h = intAfter(gives, " × ").value_or(-1);
    const Size size = measure(markup);
    EXPECT_EQ(size.width, w);
    EXPECT_EQ(size.height, h);
    const Picture drawn = draw(markup);
    const int middle = drawn.at(kX + w / 2, kY + h / 2);
    if (shape.find("sphere") != std::string::npos) {
      // Shaded: the middle is nearer the colour than white.
      auto distance = [](int a, int b) {
        int d = 0;
        for (int shift : {0, 8, 16}) d += std::abs(((a >> shift) & 255) - ((b >> shift) & 255));
        return d;
      };
      EXPECT_LT(distance(middle, colour), distance(middle, kWhite)) << "the middle of the symbol";
    } else {
      EXPECT_EQ(middle, colour) << "the middle of the symbol";
    }
    // The symbol stays in its box.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (x < kX || x >= kX + w || y < kY || y >= kY + h) {
          ASSERT_EQ(drawn.at(x, y), kWhite) << "at " << x << ", " << y;
        }
    // Ink in the four halves of the box, to tell the shapes apart.
    int top = 0, bottom = 0, left = 0, right = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool ink = drawn.at(kX + x, kY + y) != kWhite;
        top += ink && 2 * y < h - 1;
        bottom += ink && 2 * y > h - 1;
        left += ink && 2 * x < w - 1;
        right += ink && 2 * x > w - 1;
      }
    const bool corners = drawn.at(kX, kY) != kWhite;
    const bool nearCorner = drawn.at(kX + w / 5, kY + h / 5) != kWhite;
    const bool edgeMiddle = drawn.at(kX + w / 2, kY) != kWhite;
    if (shape == "square" || shape == "rectangle") {
      EXPECT_EQ(count(drawn, colour), w * h);
    } else if (shape.find("pointing up") != std::string::npos) {
      EXPECT_LT(top, bottom);
    } else if (shape.find("pointing down") != std::string::npos) {
      EXPECT_GT(top, bottom);
    } else if (shape.find("pointing left") != std::string::npos) {
      EXPECT_LT(left, right);
    } else if (shape.find("pointing right") != std::string::npos) {
      EXPECT_GT(left, right);
    } else if (shape == "diagonal cross") {
      EXPECT_TRUE(nearCorner);
      EXPECT_FALSE(edgeMiddle);
    } else if (shape.rfind("cross", 0) == 0) {
      EXPECT_FALSE(corners);
      EXPECT_TRUE(edgeMiddle);
    } else {
      EXPECT_FALSE(corners) << "a round or pointed shape leaves its corners empty";
    }
    // Different rows, different pictures (a symbol name the library did not
    // know would draw an empty box).
    if (shape != "square" && shape != "rectangle") {
      for (const Picture& other : seen) EXPECT_NE(differing(drawn, other), 0);
    }
    seen.push_back(drawn);
  }
}

// A 40 × 40 picture to show in text: blue with a yellow square inside, or
// the other way round.
CDrawArea* picture(bool yellowOutside) {
  CDrawArea* pic = CDrawArea_create();
  const int outside = yellowOutside ? 0xFFC020 : 0x2050A0;
  const int inside = yellowOutside ? 0x2050A0 : 0xFFC020;
  CDrawArea_setSize(pic, 40, 40, outside);
  CDrawArea_rect(pic, 10, 10, 29, 29, inside, inside, 0);
  return pic;
}

// The picture as a text showing it at (kX, kY) should draw it.
Picture merged(CDrawArea* pic) {
  CDrawArea* area = blankSurface();
  CDrawArea_merge(area, pic, kX, kY, ZD_TOP_LEFT, 0);
  Picture drawn = pictureOf(area);
  CDrawArea_destroy(area);
  return drawn;
}

Picture drawWith(const std::string& name, CDrawArea* image, const std::string& markup) {
  CDrawArea* area = blankSurface();
  CDrawArea_setResource2(area, name.c_str(), image);
  drawOn(area, Piece{markup});
  Picture drawn = pictureOf(area);
  CDrawArea_destroy(area);
  return drawn;
}

TEST(MarkupPage, PictureSourcesShowWhatTheTableSays) {
  const Page page = loadPage("markup.md");
  const Table& table = page.table("image-sources");
  ASSERT_EQ(table.rows.size(), 5u);
  test::TempDir dir("markup-page-");
  CDrawArea* pic = picture(false);
  const Picture expected = merged(pic);
  const std::string file = dir.file("pic.png");
  ASSERT_TRUE(CDrawArea_outPNG(pic, file.c_str()));
  for (const auto& row : table.rows) {
    ASSERT_EQ(row.size(), 2u);
    const std::vector<Span> spans = spansOf(row[0]);
    const std::string form = spans.empty() ? row[0] : spans.front().code;
    SCOPED_TRACE(form);
    if (form == "@name") {
      const Picture star = draw("<*img=@star(5),size=20,color=CC0000*>");
      EXPECT_EQ(star.at(kX + 10, kY + 10), 0xCC0000);
      EXPECT_NE(differing(star, draw("<*img=@star(7),size=20,color=CC0000*>")), 0);
      EXPECT_NE(differing(star, draw("<*img=@square,size=20,color=CC0000*>")), 0);
    } else if (form == "@/name") {
      EXPECT_TRUE(has(row[1], "CDrawArea_setResource2") && has(row[1], "CDrawArea_setResource"));
      EXPECT_EQ(differing(drawWith("pic", pic, "<*img=@/pic*>"), expected), 0) << "a surface";
      // PNG bytes, registered without a copy.
      const char* bytes = nullptr;
      int length = 0;
      ASSERT_TRUE(CDrawArea_outPNG2(pic, &bytes, &length));
      const std::string png(bytes, static_cast<size_t>(length));
      CDrawArea* area = blankSurface();
      CDrawArea_setResource(area, "pic.png", png.data(), static_cast<int>(png.size()));
      drawOn(area, Piece{"<*img=@/pic.png*>"});
      EXPECT_EQ(differing(pictureOf(area), expected), 0) << "bytes";
      CDrawArea_destroy(area);
    } else if (form == "@@n") {
      EXPECT_TRUE(has(row[1], "CLayer_getLegendIcon"));
      // The key of a red line layer, in a free text of its chart.
      CXYChart* xy = CXYChart_create(240, 120, 0xFFFFFF, ZD_TRANSPARENT, 0);
      CBaseChart* chart = XYChart2BaseChart(xy);
      CXYChart_setPlotArea(xy, 120, 10, 100, 100, 0xFFFFFF, -1, ZD_TRANSPARENT, ZD_TRANSPARENT,
                           ZD_TRANSPARENT);
      const double data[] = {1, 2, 3};
      CLayer* layer = LineLayer2Layer(CXYChart_addLineLayer(xy, data, 3, 0xCC0000, "Sales", 0));
      const std::string icon = CLayer_getLegendIcon(layer, 0);
      EXPECT_TRUE(startsWith(icon, "<*img=@@")) << icon;
      CBaseChart_addText(chart, 10, 10, icon.c_str(), kFont, 12, 0x000000, ZD_TOP_LEFT, 0, false);
      CDrawArea* drawn = CBaseChart_makeChart3(chart);
      int red = 0;
      for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x) red += (CDrawArea_getPixel(drawn, x, y) & 0xFFFFFF) == 0xCC0000;
      EXPECT_GT(red, 3) << "the key's red beside the plot";
      CBaseChart_destroy(chart);
    } else if (form == "*file.png") {
      // The surface keeps a file it loaded by name: written anew, the file
      // still shows as it was, unless the name begins with '*'.
      CDrawArea* area = blankSurface();
      drawOn(area, Piece{"<*img=" + file + "*>"});
      CDrawArea* other = picture(true);
      const std::string otherFile = dir.file("changing.png");
      ASSERT_TRUE(CDrawArea_outPNG(pic, otherFile.c_str()));
      drawOn(area, Piece{"<*img=" + otherFile + "*>"});
      ASSERT_TRUE(CDrawArea_outPNG(other, otherFile.c_str()));
      CDrawArea_rect(area, 0, 0, kWidth - 1, kHeight - 1, kWhite, kWhite, 0);
      drawOn(area, Piece{"<*img=" + otherFile + "*>"});
      EXPECT_EQ(differing(pictureOf(area), expected), 0) << "kept";
      drawOn(area, Piece{"<*img=*" + otherFile + "*>"});
      EXPECT_EQ(differing(pictureOf(area), merged(other)), 0) << "loaded again";
      CDrawArea_destroy(other);
      CDrawArea_destroy(area);
    } else if (form == "anything else") {
      EXPECT_EQ(differing(draw("<*img=" + file + "*>"), expected), 0);
      EXPECT_EQ(measure("<*img=" + file + ",width=20*>").width, 20);
      EXPECT_EQ(measure("<*img=" + file + ",width=20*>").height, 20) << "in proportion";
      EXPECT_EQ(measure("<*img=" + file + ",height=10*>").width, 10) << "in proportion";
      EXPECT_EQ(measure("<*img=" + file + ",width=20,height=10*>").height, 10);
      // The other kinds of file the row names.
      for (const char* kind : {"GIF", "JPEG", "BMP"}) {
        EXPECT_TRUE(has(row[1], kind)) << kind;
        const std::string ending = std::string(kind) == "JPEG" ? ".jpg" : "." + lowered(kind);
        const std::string other = dir.file(std::string("pic") + ending);
        ASSERT_TRUE(CDrawArea_out(pic, other.c_str())) << other;
        EXPECT_EQ(measure("<*img=" + other + "*>").width, 40) << other;
        // JPEG loses a little: the middle is yellow within a few steps.
        const int middle = draw("<*img=" + other + "*>").at(kX + 20, kY + 20);
        for (int shift : {0, 8, 16})
          EXPECT_LE(std::abs(((middle >> shift) & 255) - ((0xFFC020 >> shift) & 255)), 24) << other;
      }
      // Looked for in the search path.
      CDrawArea* area = blankSurface();
      CDrawArea_setSearchPath(area, dir.path().c_str());
      drawOn(area, Piece{"<*img=pic.png*>"});
      EXPECT_EQ(differing(pictureOf(area), expected), 0) << "found in the search path";
      CDrawArea_destroy(area);
    } else {
      ADD_FAILURE() << "no check for the source " << form;
    }
  }
  CDrawArea_destroy(pic);
}

TEST(MarkupPage, RightToLeftTextIsOrderedAsTheTableSays) {
  const Page page = loadPage("markup.md");
  const Table& table = page.table("rtl");
  ASSERT_GE(table.rows.size(), 4u);
  for (const auto& row : table.rows) {
    ASSERT_EQ(row.size(), 2u);
    const std::string example = code(row[0]);
    EXPECT_TRUE(checkGives(example, row[1])) << "nothing to check in: " << row[1];
    // The order matters: the text written the other way round differs.
    const std::vector<Span> spans = spansOf(row[1]);
    if (spans.size() > 1) {
      std::vector<Piece> pieces = piecesOf(row[1]);
      std::swap(pieces.front().text, pieces.back().text);
      EXPECT_NE(differing(draw(example), draw(pieces)), 0) << example;
    }
  }
}

TEST(MarkupPage, MistakesGiveWhatTheTableSays) {
  const Page page = loadPage("markup.md");
  const Table& table = page.table("mistakes");
  ASSERT_GE(table.rows.size(), 10u);
  for (const auto& row : table.rows) {
    ASSERT_EQ(row.size(), 3u);
    const std::string example = code(row[0]);
    EXPECT_TRUE(checkGives(example, row[1])) << "nothing to check in: " << row[1];
  }
}

}  // namespace
}  // namespace zd::docs
