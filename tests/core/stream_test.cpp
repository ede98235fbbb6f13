/*
 * Exercises the two byte sinks, qor::ostrstream in memory and qor::ofstream on disk, alone and
 * through qor::ostream, the interface they share. The memory tests pin down the capacity after
 * each write, what a refused write leaves behind and what a move does to both streams. The file
 * tests write under the temporary directory with the process id in the name, so that parallel runs
 * don't collide, and read the bytes back independently. In both streams a failure is remembered
 * rather than thrown, so the tests ask failed(), or the result of close(), after the writes.
 */
#include "core/stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Built from start() and tell() rather than text(), so zero bytes count and the bytes can still be
// read while the stream is marked failed.
std::string contents(qor::ostrstream& s) {
  return std::string(s.start(), static_cast<size_t>(s.tell()));
}

// Growth: each step writes n bytes (or puts them one by one) and expects the
// capacity after it.
struct GrowthStep {
  int32_t n;
  bool byteByByte;
  // The total capacity expected after the step, not the amount added by it.
  int32_t capacity;
};

struct GrowthCase {
  const char* name;
  std::vector<GrowthStep> steps;
};

// The cases fit one rule: double the capacity if that holds the new total, otherwise add the size
// of the write to the old capacity. With 7000 bytes in 8000, a write of 10000 needs 17000; 16000
// is too small, so the result is 8000 + 10000 = 18000.
TEST(OstrstreamTest, GrowsGeometricallyOrByWhatOneWriteNeeds) {
  const GrowthCase cases[] = {
      {"first byte allocates 8000", {{1, true, 8000}}},
      {"8001st byte doubles", {{8000, true, 8000}, {1, true, 16000}}},
      {"doubling again",
       {{8000, false, 8000}, {8000, false, 16000}, {16000, false, 32000}, {16001, false, 64000}}},
      {"just past double", {{8000, false, 8000}, {8001, false, 16001}}},
      {"first large write takes exactly its size", {{20000, false, 20000}}},
      {"doubling would not leave room", {{7000, false, 8000}, {10000, false, 18000}}},
      {"zero-length write allocates nothing", {{0, false, 0}}},
  };
  for (const GrowthCase& c : cases) {
    SCOPED_TRACE(c.name);
    qor::ostrstream s;
    int64_t written = 0;
    for (const GrowthStep& step : c.steps) {
      std::vector<char> bytes(static_cast<size_t>(step.n));
      // The letters run on from step to step through written, so a byte lost or moved when the
      // buffer grows breaks the pattern.
      for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>('a' + (written + static_cast<int64_t>(i)) % 26);
      if (step.byteByByte) {
        for (char b : bytes) s.put(b);
      } else {
        s.write(bytes.data(), step.n);
      }
      written += step.n;
      EXPECT_EQ(s.capacity(), step.capacity);
      EXPECT_EQ(s.tell(), written);
    }
    // Checked after the last step, when early bytes may have been through several reallocations.
    // With nothing written the loop does not touch start().
    for (int64_t i = 0; i < written; ++i)
      ASSERT_EQ(s.start()[i], static_cast<char>('a' + i % 26)) << i;
    EXPECT_FALSE(s.failed());
  }
}

TEST(OstrstreamTest, InitialCapacityIsAllocatedAtOnce) {
  qor::ostrstream s(256);
  ASSERT_NE(s.start(), nullptr);
  EXPECT_EQ(s.capacity(), 256);
  EXPECT_EQ(s.tell(), 0);
  // Doubling to 512 holds 257 bytes, so the capacity is 512 and not 256 + 257 = 513.
  s.write(std::string(257, 'x').data(), 257);
  EXPECT_EQ(s.capacity(), 512);
  EXPECT_EQ(s.tell(), 257);
}

TEST(OstrstreamTest, TerminateAndPuts) {
  qor::ostrstream s;
  s.puts("abc");
  // The ending zero is not counted by tell(), so the next puts() overwrites it and the text runs
  // on as "abcde".
  ASSERT_TRUE(s.terminate());
  EXPECT_EQ(s.tell(), 3);
  EXPECT_EQ(std::string(s.start(), 4), std::string("abc\0", 4));
  s.puts("d").put('e').puts(nullptr);
  EXPECT_EQ(contents(s), "abcde");
  EXPECT_STREQ(s.text(), "abcde");
  EXPECT_EQ(s.tell(), 5);
  EXPECT_FALSE(s.failed());

  qor::ostrstream empty;
  // A stream without output gives an empty string; a null text() is the sign of a failed stream.
  EXPECT_STREQ(empty.text(), "");
}

TEST(OstrstreamTest, PutKeepsTheLowByte) {
  qor::ostrstream s;
  // 0x141 keeps 0x41 and -1 becomes 0xFF. The zero is an ordinary byte and counts towards tell().
  s.put(0x141).put(-1).put(0);
  ASSERT_EQ(s.tell(), 3);
  EXPECT_EQ(static_cast<unsigned char>(s.start()[0]), 0x41);
  EXPECT_EQ(static_cast<unsigned char>(s.start()[1]), 0xFF);
  EXPECT_EQ(s.start()[2], '\0');
}

TEST(OstrstreamTest, RewindReusesTheBuffer) {
  qor::ostrstream s;
  s.puts("first output");
  char* buffer = s.start();
  const int32_t cap = s.capacity();
  s.rewind();
  EXPECT_EQ(s.tell(), 0);
  s.puts("2nd");
  EXPECT_EQ(s.start(), buffer);
  EXPECT_EQ(s.capacity(), cap);
  EXPECT_EQ(contents(s), "2nd");
}

TEST(OstrstreamTest, WriteFromItsOwnBufferSurvivesGrowth) {
  // Four bytes fill this buffer exactly, so the second write can't be served without a larger one.
  qor::ostrstream s(4);
  s.puts("abcd");
  s.write(s.start(), 4);  // needs growth: the source moves with the buffer
  EXPECT_EQ(contents(s), "abcdabcd");
  EXPECT_FALSE(s.failed());
}

TEST(OstrstreamTest, RefusedGrowthKeepsBytesAndIsRemembered) {
  qor::ostrstream s;
  s.puts("abc");
  const char* buffer = s.start();
  const char dummy[1] = {'x'};
  // Would take the stream past 2^31 - 1 bytes; refused before anything is
  // read from the source.
  s.write(dummy, INT32_MAX);
  EXPECT_TRUE(s.failed());
  EXPECT_EQ(s.tell(), 3);
  EXPECT_EQ(s.start(), buffer);
  // While the failure stands, bytes() and text() hand out nothing, so cut output can't be mistaken
  // for complete output.
  EXPECT_EQ(s.bytes().len, 0);
  EXPECT_EQ(s.bytes().data, nullptr);
  EXPECT_EQ(s.text(), nullptr);

  // Still usable, still failed until the owner clears it.
  s.puts("d");
  EXPECT_EQ(contents(s), "abcd");
  EXPECT_TRUE(s.failed());
  s.clearFailure();
  EXPECT_STREQ(s.text(), "abcd");
  EXPECT_EQ(s.bytes().len, 4);

  // Four bytes are held, so this asks for 4 + 2147483644 = 2147483648, one more than an int32_t
  // can count.
  EXPECT_FALSE(s.reserve(INT32_MAX - 3));
  EXPECT_TRUE(s.failed());
  // Starting over also drops the failure, since the output it spoiled is gone.
  s.rewind();
  EXPECT_FALSE(s.failed());

  qor::ostrstream t;
  t.write(dummy, -1);
  EXPECT_TRUE(t.failed());
  EXPECT_EQ(t.tell(), 0);
}

TEST(OstrstreamTest, MoveHandsOverTheBuffer) {
  qor::ostrstream a;
  a.puts("moved");
  qor::ostrstream b(std::move(a));
  EXPECT_EQ(contents(b), "moved");
  // The source must let go of the buffer, or two streams would own it.
  EXPECT_EQ(a.start(), nullptr);
  EXPECT_EQ(a.tell(), 0);
  qor::ostrstream c;
  // Gives the target a buffer of its own, so the assignment has to replace existing content.
  c.puts("old");
  c = std::move(b);
  EXPECT_EQ(contents(c), "moved");
}

TEST(OfstreamTest, WithoutFileAcceptsEverything) {
  qor::ofstream f;
  EXPECT_FALSE(f.isOpen());
  f.puts(nullptr);
  f.flush();
  EXPECT_TRUE(f.reserve(100));
  EXPECT_EQ(f.tell(), 0);
  EXPECT_FALSE(f.failed());
  // Nothing was written, so nothing was lost, and closing without a file succeeds.
  EXPECT_TRUE(f.close());
  // Bytes with nowhere to go are a lost write.
  f.puts("lost").put('x');
  EXPECT_EQ(f.tell(), 0);
  EXPECT_TRUE(f.failed());
  EXPECT_FALSE(f.close());
}

// Binary mode keeps each byte as it is. A file that can't be opened reads as an empty string.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(OfstreamTest, WritesARealFile) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("zd_ofstream_" + std::to_string(::getpid()) + ".bin");
  {
    qor::ofstream f;
    ASSERT_TRUE(f.open(path.c_str()));
    EXPECT_FALSE(f.open(path.c_str()));  // one file at a time
    f.puts("head").put(0).write("\x01\x02", 2);
    f.put(0x1FF);
    // 4 bytes of "head", the zero, 2 from write() and the 0xFF left of 0x1FF make 8.
    EXPECT_EQ(f.tell(), 8);
    f.flush();
    EXPECT_FALSE(f.failed());
    EXPECT_TRUE(f.close());
    EXPECT_FALSE(f.isOpen());
  }
  EXPECT_EQ(readFile(path), std::string("head\0\x01\x02\xFF", 8));

  {
    // A file never closed is not complete: the destructor drops it.
    qor::ofstream f;
    ASSERT_TRUE(f.open(path.c_str()));
    f.puts("again");
  }
  // The second open() did not truncate the file at this path; new bytes replace it only on a
  // successful close().
  EXPECT_EQ(readFile(path), std::string("head\0\x01\x02\xFF", 8));
  std::filesystem::remove(path);
}

// A writer that throws part way (out of memory, say) leaves the older file
// as it was, and no temporary file beside it.
TEST(OfstreamTest, AWriterThatThrowsKeepsTheOlderFile) {
  // A folder of its own makes the count of entries below meaningful.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zd_ofstream_throw_" + std::to_string(::getpid()));
  std::filesystem::create_directory(folder);
  const std::filesystem::path path = folder / "out.svg";
  ASSERT_TRUE(qor::writeFile(path.c_str(), [](qor::ostream& out) {
    out.puts("older");
    return true;
  }));
  // The exception must reach the caller of writeFile, not be turned into a false result.
  EXPECT_THROW((void)qor::writeFile(path.c_str(),
                                    [](qor::ostream& out) -> bool {
                                      out.puts("newer, cut short");
                                      throw std::bad_alloc();
                                    }),
               std::bad_alloc);
  EXPECT_EQ(readFile(path), "older");
  // A single entry means that just out.svg is left; a forgotten temporary file beside it would
  // make two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator()),
            1);
  std::filesystem::remove_all(folder);
}

// A writer sees only qor::ostream: both streams must carry the same bytes.
void writeSample(qor::ostream& out) {
  // The sample mixes text, a newline, a zero byte, a byte above 0x7F and a null string, where two
  // implementations could easily differ.
  out.puts("<svg>").put('\n');
  out.write("\0\xFE", 2);
  out.puts(nullptr).puts("</svg>");
}

TEST(OfstreamTest, SameBytesAsTheMemoryStream) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("zd_ofstream_same_" + std::to_string(::getpid()) + ".bin");
  qor::ostrstream mem;
  writeSample(mem);
  qor::ofstream file;
  ASSERT_TRUE(file.open(path.c_str()));
  writeSample(file);
  EXPECT_EQ(file.tell(), mem.tell());
  ASSERT_TRUE(file.close());
  EXPECT_EQ(readFile(path), contents(mem));
  std::filesystem::remove(path);
}

TEST(OfstreamTest, OpenFailsForAnUnwritablePath) {
  qor::ofstream f;
  EXPECT_FALSE(f.open("/nonexistent-zd-dir/out.png"));
  EXPECT_FALSE(f.open(nullptr));
  EXPECT_FALSE(f.isOpen());
  EXPECT_EQ(f.tell(), 0);
}

TEST(OfstreamTest, FullDeviceIsReportedByClose) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  qor::ofstream f;
  // Opening this Linux device works; it is writing that fails, for lack of space.
  ASSERT_TRUE(f.open("/dev/full"));
  f.puts("bytes that the device refuses");
  // Pushes buffered bytes to the device, so that the error is known before close().
  f.flush();
  EXPECT_TRUE(f.failed());
  EXPECT_FALSE(f.close());
}

}  // namespace
