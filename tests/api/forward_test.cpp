// The shapes of the exported functions, expanded over a small interface made
// for the test: arrays and byte runs folded, ints widened, virtual operations
// reached, results handed out, objects made, ended and cast.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/shapes.h"
#include "zudori/zudori_base.h"

namespace zd {

// The operations between them cover the parameter and result forms under test: arrays, a byte run
// between other parameters, plain numbers, a returned pointer, and array and byte results.
class Probe {
 public:
  virtual ~Probe() = default;
  virtual double sum(DoubleArray values, int offset) = 0;
  virtual int countBytes(const char* label, ByteBlock bytes, int extra) = 0;
  virtual double widen(double x, int y, double z) = 0;
  virtual std::string* join(StringArray parts, IntArray weights) = 0;
  virtual DoubleArray history(int from) = 0;
  virtual ByteBlock encode(int n) = 0;
  virtual void release() = 0;
};

// The plain, non-virtual base for the identity cast. Child has it as its first and only base, so
// both share one address.
class FirstBase {
 public:
  virtual ~FirstBase() = default;
  virtual int tag() = 0;
};

class Child : public FirstBase {
 public:
  virtual int childTag() = 0;
};

// Placed before Probe in DerivedProbe and given data of its own, so that the Probe part cannot lie
// at the start of the object.
class Sibling {
 public:
  virtual ~Sibling() = default;
  int padding = 7;
};

// Probe is a virtual base, so its position depends on the complete object and a cast to it must be
// worked out at run time.
class DerivedProbe : public Sibling, public virtual Probe {
 public:
  virtual int depth() = 0;
};

class ProbeImpl : public DerivedProbe, public Child {
 public:
  // Static and owned by the fixture, so that the destructor's entry outlives the object. It must
  // be set before an operation that logs is called and must stay set until the last probe is gone.
  static std::vector<std::string>* log;
  explicit ProbeImpl(IntArray seed) : history_(seed.begin(), seed.end()) {}
  ~ProbeImpl() override { log->push_back("deleted"); }
  // The caller owns the result. The conversion to Probe* already moves the pointer to the virtual
  // base.
  static Probe* create(IntArray seed) { return new ProbeImpl(seed); }

  double sum(DoubleArray values, int offset) override {
    double s = offset;
    for (double v : values) s += v;
    log->push_back("sum of " + std::to_string(values.size()));
    return s;
  }
  int countBytes(const char* label, ByteBlock bytes, int extra) override {
    // Only len bytes are taken, whether or not more follow. A null pointer is replaced, since a
    // string must not be built from one.
    log->push_back(std::string(label) + ":" + std::string(bytes.data ? bytes.data : "", bytes.len));
    return bytes.len + extra;
  }
  // The weights 100, 10 and 1 give each argument its own digit, so swapped parameters change the
  // result.
  double widen(double x, int y, double z) override { return x * 100 + y * 10 + z; }
  std::string* join(StringArray parts, IntArray weights) override {
    joined_.clear();
    // The loop runs over parts alone, so weights must have at least as many entries.
    for (int i = 0; i < parts.size(); ++i) joined_ += parts[i] + std::to_string(weights[i]);
    // The string belongs to the probe and is rewritten by the next join, so callers must not
    // delete it.
    return &joined_;
  }
  DoubleArray history(int from) override {
    if (from >= static_cast<int>(history_.size())) return {};
    // Count first, then the pointer into history_. With the seed 3, 4, 5 and from = 1 this is two
    // values starting at 4.
    return DoubleArray(static_cast<int32_t>(history_.size()) - from, history_.data() + from);
  }
  ByteBlock encode(int n) override {
    if (n <= 0) return ByteBlock(0, nullptr);
    // Kept in a member because the block returned points into it; the next encode overwrites it.
    encoded_.assign(static_cast<size_t>(n), 'x');
    return ByteBlock(n, encoded_.data());
  }
  void release() override {
    // Logged before the object is gone, which puts "released" ahead of the destructor's "deleted".
    // Nothing may touch a member after delete this.
    log->push_back("released");
    delete this;
  }
  int depth() override { return 2; }
  int tag() override { return 11; }
  int childTag() override { return 12; }

 private:
  std::vector<double> history_;
  std::string joined_;
  std::string encoded_;
};

std::vector<std::string>* ProbeImpl::log = nullptr;

}  // namespace zd

// In C++ a handle is the class itself: the tests below assign a zd::ProbeImpl* to a CDerivedProbe*
// without a cast.
ZUDORI_HANDLE(Probe)
ZUDORI_HANDLE(DerivedProbe)
ZUDORI_HANDLE(FirstBase)
ZUDORI_HANDLE(Child)
ZUDORI_HANDLE(ProbeImpl)

using std::string;

// Each row gives the exported name, the class, the operation and the C types. A pointer followed
// by an int becomes one array or byte run, so "const double*, int, int" fits sum(DoubleArray,
// int). The three encode rows differ only in their return type.
ZD_PLAIN(CProbe_sum, Probe, sum, double, const double*, int, int)
ZD_PLAIN(CProbe_countBytes, Probe, countBytes, int, const char*, const char*, int, int)
ZD_PLAIN(CProbe_widen, Probe, widen, double, int, int, double)
ZD_PLAIN(CProbe_join, Probe, join, string*, const char* const*, int, const int*, int)
ZD_ARRAY_OUT(CProbe_history, Probe, history, double, int)
ZD_BYTES_OUT(CProbe_encode, Probe, encode, bool, int)
ZD_BYTES_OUT(CProbe_encodeLength, Probe, encode, int, int)
ZD_BYTES_OUT(CProbe_encodeQuiet, Probe, encode, void, int)
ZD_CREATE(CProbe_create, Probe, ProbeImpl, const int*, int)
ZD_DESTROY(CProbe_destroy, Probe, release)
ZD_DELETE(CProbeImpl_delete, ProbeImpl)
ZD_VCAST(DerivedProbe2Probe, DerivedProbe, Probe)
ZD_ICAST(Child2FirstBase, Child, FirstBase)

namespace {

class ForwardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes before the probe is made, as its operations and destructor write through this pointer.
    zd::ProbeImpl::log = &log_;
    const int seed[] = {3, 4, 5};
    probe_ = CProbe_create(seed, 3);
  }
  void TearDown() override {
    // The probe goes before the log pointer is cleared, because its destructor still writes there.
    // A test that ends the probe itself must set probe_ to null.
    if (probe_) CProbe_destroy(probe_);
    zd::ProbeImpl::log = nullptr;
  }
  std::vector<std::string> log_;
  CProbe* probe_ = nullptr;
};

TEST_F(ForwardTest, ArraysAreFoldedAndTheCountAloneSetsTheLength) {
  const double values[] = {1.5, 2.5, 4.0};
  // 10 + 1.5 + 2.5 + 4 = 18. With a count of 2 the next line leaves out the 4, although the array
  // still holds it.
  EXPECT_DOUBLE_EQ(CProbe_sum(probe_, values, 3, 10), 18.0);
  EXPECT_DOUBLE_EQ(CProbe_sum(probe_, values, 2, 0), 4.0);
  // Count 0 with a null pointer, and a negative count, reach the operation as empty arrays.
  EXPECT_DOUBLE_EQ(CProbe_sum(probe_, nullptr, 0, 1), 1.0);
  EXPECT_DOUBLE_EQ(CProbe_sum(probe_, values, -4, 2), 2.0);
  // The size logged is 0, so the -4 was turned into an empty array before it reached the
  // operation.
  EXPECT_EQ(log_.back(), "sum of 0");
}

TEST_F(ForwardTest, ByteRunsAreFoldedInPlaceAmongOtherParameters) {
  // Four of the six bytes are counted: 4 + 100 = 104. The label is a const char* too, but no int
  // follows it, so it stays a plain string.
  EXPECT_EQ(CProbe_countBytes(probe_, "img", "abcdef", 4, 100), 104);
  EXPECT_EQ(log_.back(), "img:abcd");
}

TEST_F(ForwardTest, IntsWidenToDoublesWhereTheOperationTakesDoubles) {
  EXPECT_DOUBLE_EQ(CProbe_widen(probe_, 1, 2, 0.5), 120.5);
}

TEST_F(ForwardTest, SeveralArraysKeepTheirOwnPairs) {
  const char* parts[] = {"a", "b", "c"};
  const int weights[] = {1, 2, 3};
  EXPECT_EQ(*CProbe_join(probe_, parts, 3, weights, 3), "a1b2c3");
}

TEST_F(ForwardTest, ArrayResultsLeaveThroughTwoOutParameters) {
  const double* data = nullptr;
  // Starts at -1, so that a count of 0 can only come from the call.
  int count = -1;
  CProbe_history(probe_, 1, &data, &count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(data[0], 4.0);
  EXPECT_EQ(data[1], 5.0);
  // The start lies beyond the three values. Both outputs must be overwritten, or the caller would
  // keep the pointer of the previous result.
  CProbe_history(probe_, 9, &data, &count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(data, nullptr);
}

TEST_F(ForwardTest, ByteResultsLeaveThroughOutParametersPlacedAfterTheHandle) {
  const char* data = nullptr;
  int length = -1;
  // The operation's own argument, 5, comes last, after the two outputs. The bool tells whether
  // there are any bytes.
  EXPECT_TRUE(CProbe_encode(probe_, &data, &length, 5));
  EXPECT_EQ(std::string(data, static_cast<size_t>(length)), "xxxxx");
  EXPECT_FALSE(CProbe_encode(probe_, &data, &length, 0));
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(length, 0);
  // The same operation can also return its length or nothing at all; the outputs are filled either
  // way.
  EXPECT_EQ(CProbe_encodeLength(probe_, &data, &length, 7), 7);
  CProbe_encodeQuiet(probe_, &data, &length, 3);
  EXPECT_EQ(length, 3);
}

TEST_F(ForwardTest, CreateFoldsItsArrayAndDestroyReachesTheOperation) {
  EXPECT_TRUE(log_.empty());
  CProbe_destroy(probe_);
  // Keeps TearDown from destroying the probe a second time.
  probe_ = nullptr;
  EXPECT_EQ(log_, (std::vector<std::string>{"released", "deleted"}));
}

TEST_F(ForwardTest, DeletingDestroyIgnoresNull) {
  CProbeImpl_delete(nullptr);
  EXPECT_TRUE(log_.empty());
  const int seed[] = {1};
  // Made with new because this function takes the implementation class. It deletes directly, so
  // "released" is missing from the log.
  CProbeImpl_delete(new zd::ProbeImpl(zd::IntArray(1, seed)));
  EXPECT_EQ(log_, (std::vector<std::string>{"deleted"}));
}

TEST_F(ForwardTest, VirtualBaseCastAdjustsTheHandleAndKeepsNull) {
  // A static_cast cannot lead down from a virtual base, so a dynamic_cast is needed.
  auto* impl = dynamic_cast<zd::ProbeImpl*>(probe_);
  ASSERT_NE(impl, nullptr);
  CDerivedProbe* derived = impl;
  CProbe* base = DerivedProbe2Probe(derived);
  // Compared as void*, because comparing the typed pointers would first convert derived to its
  // base and find them equal.
  EXPECT_NE(static_cast<void*>(base), static_cast<void*>(derived));
  EXPECT_EQ(base, probe_);
  EXPECT_EQ(DerivedProbe2Probe(nullptr), nullptr);
  // The adjusted handle reaches the same object's operations.
  const double one[] = {1.0};
  EXPECT_DOUBLE_EQ(CProbe_sum(base, one, 1, 0), 1.0);
}

TEST_F(ForwardTest, IdentityCastReturnsTheSamePointerNullIncluded) {
  auto* impl = dynamic_cast<zd::ProbeImpl*>(probe_);
  CChild* child = impl;
  // The raw addresses are compared, so an adjustment by even one byte would show.
  EXPECT_EQ(static_cast<void*>(Child2FirstBase(child)), static_cast<void*>(child));
  EXPECT_EQ(Child2FirstBase(nullptr), nullptr);
}

// The frame's compile-time checks, seen from outside: the virtual-base test
// tells the two kinds of cast apart.
static_assert(zd::api::kIsVirtualBase<zd::Probe, zd::DerivedProbe>);
static_assert(!zd::api::kIsVirtualBase<zd::FirstBase, zd::Child>);
// An int may stand for a double, but a double would lose its fraction as an int. In the same way
// const may be added to a pointer but not dropped.
static_assert(zd::api::detail::kPassesAs<int, double>);
static_assert(!zd::api::detail::kPassesAs<double, int>);
static_assert(zd::api::detail::kPassesAs<char*, const char*>);
static_assert(!zd::api::detail::kPassesAs<const char*, char*>);

}  // namespace
