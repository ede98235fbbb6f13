/*
 * Checks the process-wide serial counter and the mutex that counts its holders. The counter tests
 * compare against a value drawn first, because other tests in the same process may already have
 * advanced it; only the death test can expect an absolute 0. The mutex tests cover init, scoped
 * locking, static initialisation and real contention between threads.
 */
#include "core/serial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

#include "core/counted_mutex.h"

namespace {

TEST(NextSerialIdTest, TwoThreadsReceiveDistinctConsecutiveValues) {
  // The baseline: 2000 draws must then fill before + 1 to before + 2000 with no gap or duplicate,
  // provided nothing else draws meanwhile.
  const uint64_t before = zd::nextSerialId();
  std::vector<uint64_t> first, second;
  auto draw = [](std::vector<uint64_t>& out) {
    for (int i = 0; i < 1000; ++i) out.push_back(zd::nextSerialId());
  };
  // std::thread copies its arguments, so std::ref is needed for the results to reach the vectors
  // out here.
  std::thread a(draw, std::ref(first));
  std::thread b(draw, std::ref(second));
  a.join();
  b.join();

  std::vector<uint64_t> all = first;
  all.insert(all.end(), second.begin(), second.end());
  std::sort(all.begin(), all.end());
  ASSERT_EQ(all.size(), 2000u);
  for (size_t i = 0; i < all.size(); ++i) ASSERT_EQ(all[i], before + 1 + i) << "at " << i;
  // Each thread saw its own values in increasing order.
  EXPECT_TRUE(std::is_sorted(first.begin(), first.end()));
  EXPECT_TRUE(std::is_sorted(second.begin(), second.end()));
}

TEST(NextSerialIdTest, ReturnsTheValueBeforeTheIncrement) {
  const uint64_t a = zd::nextSerialId();
  const uint64_t b = zd::nextSerialId();
  EXPECT_EQ(b, a + 1);
}

// A fresh process (the threadsafe style re-executes the test binary) starts
// the counter at 0.
TEST(NextSerialIdTest, FirstCallInAProcessGivesZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const uint64_t first = zd::nextSerialId();
        const uint64_t second = zd::nextSerialId();
        std::_Exit(first == 0 && second == 1 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(CountedMutexTest, CountsHoldersAndLockReleasesOnScopeExit) {
  zd::CountedMutex m;
  ASSERT_EQ(m.init(), 0);
  EXPECT_EQ(m.holders(), 0);
  {
    zd::CountedLock hold(m);
    EXPECT_EQ(m.holders(), 1);
  }
  EXPECT_EQ(m.holders(), 0);
  EXPECT_EQ(m.lock(), 0);
  EXPECT_EQ(m.unlock(), 0);
  EXPECT_EQ(m.destroy(), 0);
}

TEST(CountedMutexTest, StaticInitialStateIsUsableWithoutInit) {
  // constinit makes the build fail if the initial state could not be formed at compile time.
  static constinit zd::CountedMutex early = zd::CountedMutex::initial();
  EXPECT_EQ(early.lock(), 0);
  EXPECT_EQ(early.holders(), 1);
  EXPECT_EQ(early.unlock(), 0);
  EXPECT_EQ(early.holders(), 0);
}

TEST(CountedMutexTest, SerialisesThreads) {
  zd::CountedMutex m;
  ASSERT_EQ(m.init(), 0);
  long total = 0;
  auto work = [&] {
    for (int i = 0; i < 20000; ++i) {
      zd::CountedLock hold(m);
      const long seen = total;
      // Yielding between the read and the write invites other threads in, so a lock that failed to
      // exclude them would lose increments and leave total below 4 * 20000 = 80000.
      std::this_thread::yield();
      total = seen + 1;
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) threads.emplace_back(work);
  for (auto& t : threads) t.join();
  EXPECT_EQ(total, 80000);
  EXPECT_EQ(m.destroy(), 0);
}

}  // namespace
