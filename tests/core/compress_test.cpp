/*
 * Exercises the gzip and zlib compressors, their size bounds and the base64 encoder through their
 * return values and the bytes they write. Each round trip sizes a buffer by the bound, compresses
 * into it, cuts it to the returned length and inflates it with zlib, so an independent decoder
 * judges the result. A return of 0 stands for failure in the compressors and of a null pointer in
 * the encoder. Random inputs come from fixed seeds, so a failing case can be repeated.
 */
#include "core/compress.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "core/base64.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Assembles the value byte by byte, so the host's byte order and the pointer's alignment do not
// matter: 78 56 34 12 reads as 0x12345678. Widening each byte first keeps the shift by 24 out of
// signed int.
uint32_t le32(const unsigned char* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Inflates data with the given window bits (16 + 15: gzip only, 15: zlib
// only); false unless the stream ends exactly at the end of data.
bool inflateAll(const Bytes& data, int windowBits, Bytes* out) {
  // Zeroing leaves the allocator hooks null, which makes zlib use its own, and gives inflateInit2
  // the defined next_in it reads.
  z_stream zs{};
  if (inflateInit2(&zs, windowBits) != Z_OK) return false;
  zs.next_in = const_cast<unsigned char*>(data.data());
  zs.avail_in = static_cast<uInt>(data.size());
  out->clear();
  unsigned char chunk[16384];
  int rc = Z_OK;
  do {
    zs.next_out = chunk;
    zs.avail_out = sizeof chunk;
    // Truncated data cannot loop forever: once no progress is possible inflate returns
    // Z_BUF_ERROR, which ends the loop and fails the check below.
    rc = inflate(&zs, Z_NO_FLUSH);
    out->insert(out->end(), chunk, chunk + (sizeof chunk - zs.avail_out));
  } while (rc == Z_OK);
  // The avail_in test rejects bytes left after the stream, so callers must cut the buffer to the
  // compressed length first.
  const bool ok = rc == Z_STREAM_END && zs.avail_in == 0;
  inflateEnd(&zs);
  return ok;
}

Bytes randomBytes(size_t n, uint32_t seed) {
  std::mt19937 gen(seed);
  Bytes b(n);
  for (auto& x : b) x = static_cast<unsigned char>(gen() & 0x0F);  // some redundancy
  return b;
}

TEST(CompressTest, GzipOfEmptyInputIsTwentyBytes) {
  // The 0xAA fill proves that the zero bytes expected below were really written.
  Bytes out(static_cast<size_t>(zd::gzipBound(0)), 0xAA);
  // The header holds the time of compression, so it can only be checked against clock readings
  // taken on both sides of the call.
  const time_t before = std::time(nullptr);
  const int32_t n = zd::gzipCompress(out.data(), static_cast<int32_t>(out.size()), nullptr, 0, 6);
  const time_t after = std::time(nullptr);
  // 10 bytes of header, 2 of deflate data and 8 of trailer.
  ASSERT_EQ(n, 20);
  const Bytes head(out.begin(), out.begin() + 4);
  EXPECT_EQ(head, (Bytes{0x1F, 0x8B, 0x08, 0x00}));
  EXPECT_GE(le32(&out[4]), static_cast<uint32_t>(before));
  EXPECT_LE(le32(&out[4]), static_cast<uint32_t>(after));
  EXPECT_EQ(out[8], 0x02);
  EXPECT_EQ(out[9], 0xFF);
  // One final-block bit, two type bits and the seven zero bits of the end code make 10 bits,
  // padded to two bytes.
  EXPECT_EQ(out[10], 0x03);  // empty final fixed block
  EXPECT_EQ(out[11], 0x00);
  EXPECT_EQ(le32(&out[12]), 0u);
  EXPECT_EQ(le32(&out[16]), 0u);

  Bytes back;
  out.resize(static_cast<size_t>(n));
  EXPECT_TRUE(inflateAll(out, 16 + 15, &back));
  EXPECT_TRUE(back.empty());
}

TEST(CompressTest, OutputsInflateBackToTheInput) {
  // One byte has nothing to match, the long run is nearly all matches, and the last input exceeds
  // deflate's 32 KiB window.
  const Bytes inputs[] = {
      Bytes{'a'},
      Bytes(100000, 'z'),
      randomBytes(300000, 7),
  };
  for (const Bytes& in : inputs) {
    SCOPED_TRACE(in.size());
    const auto len = static_cast<int32_t>(in.size());

    Bytes gz(static_cast<size_t>(zd::gzipBound(len)));
    const int32_t gn =
        zd::gzipCompress(gz.data(), static_cast<int32_t>(gz.size()), in.data(), len, 6);
    // Header and trailer alone take 18 bytes; stopping here also keeps the trailer offsets below
    // from going negative.
    ASSERT_GT(gn, 18);
    gz.resize(static_cast<size_t>(gn));
    EXPECT_EQ(le32(&gz[static_cast<size_t>(gn) - 8]),
              static_cast<uint32_t>(crc32(0L, in.data(), static_cast<uInt>(len))));
    EXPECT_EQ(le32(&gz[static_cast<size_t>(gn) - 4]), static_cast<uint32_t>(len));
    Bytes back;
    EXPECT_TRUE(inflateAll(gz, 16 + 15, &back));
    EXPECT_EQ(back, in);

    Bytes zl(static_cast<size_t>(zd::zlibBound(len)));
    const int32_t zn =
        zd::zlibCompress(zl.data(), static_cast<int32_t>(zl.size()), in.data(), len, 6);
    ASSERT_GT(zn, 0);
    zl.resize(static_cast<size_t>(zn));
    back.clear();
    EXPECT_TRUE(inflateAll(zl, 15, &back));
    EXPECT_EQ(back, in);
  }
}

TEST(CompressTest, BoundsHoldIncompressibleInput) {
  std::mt19937 gen(11);
  Bytes in(70000);
  // All eight bits are random here, unlike in randomBytes, so deflate cannot shrink the data and
  // the frame makes the result longer than the input.
  for (auto& x : in) x = static_cast<unsigned char>(gen());
  const auto len = static_cast<int32_t>(in.size());
  // The gzip bound is the larger of the two, so one buffer serves both calls.
  Bytes out(static_cast<size_t>(zd::gzipBound(len)));
  EXPECT_GT(zd::gzipCompress(out.data(), zd::gzipBound(len), in.data(), len, 9), len);
  EXPECT_GT(zd::zlibCompress(out.data(), zd::zlibBound(len), in.data(), len, 9), len);
}

TEST(CompressTest, Failures) {
  // Each byte carries 4 random bits, so 5000 of them need about 2500 bytes, far beyond the 40
  // offered below.
  const Bytes in = randomBytes(5000, 3);
  const auto len = static_cast<int32_t>(in.size());
  Bytes out(static_cast<size_t>(zd::gzipBound(len)), 0);
  const int32_t cap = static_cast<int32_t>(out.size());
  const struct {
    const char* name;
    int32_t capacity;
    int level;
  } cases[] = {
      {"no room at all", 0, 6},
      {"less than the gzip frame", 17, 6},
      {"frame but too little data room", 40, 6},
      {"invalid level", cap, 10},
      {"negative capacity", -5, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(zd::gzipCompress(out.data(), c.capacity, in.data(), len, c.level), 0);
    EXPECT_EQ(zd::zlibCompress(out.data(), c.capacity, in.data(), len, c.level), 0);
  }
  EXPECT_EQ(zd::gzipCompress(out.data(), cap, in.data(), -1, 6), 0);
  // Null input fails only with a length above zero; the empty gzip test passes null with length 0
  // and succeeds.
  EXPECT_EQ(zd::zlibCompress(out.data(), cap, nullptr, 10, 6), 0);
  EXPECT_EQ(zd::gzipCompress(nullptr, cap, in.data(), len, 6), 0);
}

TEST(CompressTest, Bounds) {
  // The accepted rows fit n + n / 100 + 13 for zlib and 18 more for gzip: 100 gives 100 + 1 + 13 =
  // 114 and 132. Negative sizes, and sizes whose bound exceeds int32_t, give 0.
  const struct {
    int32_t n;
    int32_t gzip;
    int32_t zlib;
  } cases[] = {
      {0, 31, 13},
      {1, 32, 14},
      {100, 132, 114},
      {1000000, 1010031, 1010013},
      {-1, 0, 0},
      {INT32_MAX, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zd::gzipBound(c.n), c.gzip) << c.n;
    EXPECT_EQ(zd::zlibBound(c.n), c.zlib) << c.n;
  }
}

TEST(Base64Test, EncodedLength) {
  // Four characters for each started group of three bytes, plus the terminator: 4 bytes make two
  // groups, so 2 * 4 + 1 = 9. A negative size counts as empty.
  const struct {
    int32_t n;
    int32_t length;
  } cases[] = {
      {0, 1}, {1, 5}, {2, 5}, {3, 5}, {4, 9}, {-3, 1},
      // The largest input whose text fits 32 bits, and the first that does not.
      {1610612733, 2147483645}, {1610612736, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(zd::base64EncodedLength(c.n), c.length) << c.n;
}

TEST(Base64Test, Rfc4648Vectors) {
  const struct {
    std::string in;
    const char* out;
  } cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
      {std::string("\x00\xFF\xFE\x10", 4), "AP/+EA=="},
  };
  for (const auto& c : cases) {
    const auto n = static_cast<int32_t>(c.in.size());
    // Filled with '#' so that the terminator checked in the last place must come from the encoder.
    std::string out(static_cast<size_t>(zd::base64EncodedLength(n)), '#');
    const auto* in = reinterpret_cast<const unsigned char*>(c.in.data());
    EXPECT_EQ(zd::base64Encode(out.data(), in, n), out.data());
    EXPECT_EQ(out.back(), '\0') << c.out;
    EXPECT_STREQ(out.c_str(), c.out);
  }
  char none[1] = {'#'};
  // An oversized length is refused before either buffer is touched: the input is null and the
  // single output byte stays as it was.
  EXPECT_EQ(zd::base64Encode(none, nullptr, 1610612736), nullptr);
  EXPECT_EQ(none[0], '#');
}

}  // namespace
