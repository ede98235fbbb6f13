// The multi-page PDF written to a file: the file holds the document's bytes,
// and a write that fails leaves an older file at the path as it was.
#include "draw/multi_page_pdf.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "draw/draw_area_impl.h"
#include "draw_area_records.h"
#include "support/file_size_limit.h"
#include "support/fixed_pdf_date.h"
#include "support/temp_dir.h"

namespace zd {
namespace {

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Document {
  MultiPagePDF* pdf = MultiPagePDF::create();
  ~Document() { pdf->destroy(); }
};

TEST(MultiPagePdf, AFailedFileWriteKeepsTheOlderFile) {
  constexpr rlim_t kLimit = 200;
  const test::FixedPdfDate date;
  test::TempDir dir("multi_page");
  const std::string path = dir.file("report.pdf");
  const std::string older = "the older report\n";
  std::ofstream(path, std::ios::binary) << older;
  const std::vector<std::string> justTheReport{"report.pdf"};

  Document doc;
  // No page yet: nothing to write, and the older file stays.
  EXPECT_FALSE(doc.pdf->outPDF(path.c_str()));
  EXPECT_EQ(fileBytes(path), older);
  EXPECT_EQ(test::filesIn(dir.path()), justTheReport);

  for (const int32_t side : {120, 80}) {
    test::Area page(side, side);
    page->rect(10, 10, side - 10, side - 10, 0x000000, 0x3366CC, 0);
    doc.pdf->addPage(&*page);
  }
  const ByteBlock bytes = doc.pdf->outPDF2();
  const std::string whole(bytes.data, static_cast<size_t>(bytes.len));
  ASSERT_GT(whole.size(), kLimit);
  EXPECT_EQ(test::answerUnderFileSizeLimit(kLimit, [&] { return doc.pdf->outPDF(path.c_str()); }),
            0);
  EXPECT_EQ(fileBytes(path), older);
  EXPECT_EQ(test::filesIn(dir.path()), justTheReport);

  ASSERT_TRUE(doc.pdf->outPDF(path.c_str()));
  EXPECT_EQ(fileBytes(path), whole);
  EXPECT_EQ(test::filesIn(dir.path()), justTheReport);
}

}  // namespace
}  // namespace zd
