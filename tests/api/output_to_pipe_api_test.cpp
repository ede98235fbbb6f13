// Outputs named by a standard-output name while standard output is a pipe,
// as a CGI program or `prog | convert` writes them: the bytes reach the
// reader of the pipe, the same bytes as the output to memory.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/api_surface.h"
#include "support/fixed_pdf_date.h"
#include "zudori/zudori.h"

namespace {

using Surface = zd::test::ApiSurface;

void draw(CDrawArea* a) {
  const double x[] = {4, 60, 30};
  const double y[] = {4, 10, 44};
  CDrawArea_polygon(a, x, 3, y, 3, 0x000000, 0x3366CC);
  CDrawArea_circle(a, 40, 30, 12, 8, 0x000000, 0x80FF0000);
}

// What out(name) writes when the process's standard output is a pipe: the
// bytes read from the pipe, and whether out answered true (in a child
// process, whose standard output alone is the pipe).
bool outputThroughPipe(bool (*out)(CDrawArea*, const char*), CDrawArea* area, const char* name,
                       std::string& bytes) {
  int ends[2];
  if (::pipe(ends) != 0) return false;
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    ::close(ends[0]);
    if (::dup2(ends[1], STDOUT_FILENO) < 0) ::_exit(2);
    ::close(ends[1]);
    ::_exit(out(area, name) ? 0 : 1);
  }
  ::close(ends[1]);
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(ends[0], buffer, sizeof buffer)) > 0)
    bytes.append(buffer, static_cast<size_t>(n));
  ::close(ends[0]);
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(OutputToPipeApi, StandardOutputNamesCarryTheOutputIntoThePipe) {
  zd::test::FixedPdfDate date;
  Surface s(64, 48);
  draw(s.get());
  struct Format {
    const char* name;
    std::string magic;  // how the format's files begin
    bool (*out)(CDrawArea*, const char*);
    bool (*outMemory)(CDrawArea*, const char**, int*);
  };
  const Format formats[] = {
      {"png", std::string("\x89PNG\r\n\x1a\n", 8), CDrawArea_outPNG, CDrawArea_outPNG2},
      // The PDF's cross-reference offsets count from the start of the pipe.
      {"pdf", "%PDF-1.4", CDrawArea_outPDF, CDrawArea_outPDF2}};
  for (const Format& format : formats) {
    const char* data = nullptr;
    int length = 0;
    ASSERT_TRUE(format.outMemory(s.get(), &data, &length));
    const std::string memory(data, static_cast<size_t>(length));
    ASSERT_EQ(memory.substr(0, format.magic.size()), format.magic);
    for (const char* name : {"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
      SCOPED_TRACE(std::string(format.name) + " to " + name);
      std::string piped;
      EXPECT_TRUE(outputThroughPipe(format.out, s.get(), name, piped));
      EXPECT_TRUE(piped == memory) << piped.size() << " bytes, " << memory.size() << " expected";
    }
  }
}

}  // namespace
