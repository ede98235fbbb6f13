/*
 * Exercises the two name-keyed registries, one for raw bytes and one for reference-counted
 * surfaces, along with the loader callback, the resource name prefix and the font paths. A byte
 * lookup tries the registry first and then the loader, and hands the caller a block to free; a
 * surface lookup returns a borrowed pointer. The registries and the loader are shared by the whole
 * process, so the fixture resets the loader around each test, and the tests use their own names
 * and remove what they register. The doubles record reference counts, loader calls and whether
 * settingsMutex was held.
 */
#include "core/resources.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/settings.h"

namespace {

// A surface double that counts its references and deletes itself at 0 when it
// lives on the heap.
class CountingSurface final : public zd::ImageResource {
 public:
  // Without a flag the object never deletes itself, which is what a surface on the stack needs.
  explicit CountingSurface(bool* deleted = nullptr) : deleted_(deleted) {}
  void addRef() override { ++refs; }
  void release() override {
    // The flag is written before the delete because deleted_ is itself a member and is gone
    // afterwards.
    if (--refs == 0 && deleted_) {
      *deleted_ = true;
      delete this;
    }
  }
  // Starts at 1 for the creator's own reference, so a registered surface shows 2.
  int refs = 1;

 private:
  bool* deleted_;
};

// What the loader double answers, and what it saw.
enum class Answer { Bytes, NoData, ZeroLength, NegativeLength, Refuse };
struct LoaderLog {
  Answer answer = Answer::Bytes;
  int calls = 0;
  std::string name;
  // -1 means the loader has not run, which keeps "not called" apart from "called with no holders".
  int32_t holdersDuringCall = -1;
};
LoaderLog loaderLog;

// Follows the loader protocol: the block must come from allocate, because ownership passes to the
// library and then to whoever receives the found block. Returning true only says that the loader
// answered; data and length still decide whether there is a resource.
bool loaderDouble(const char* name, void* (*allocate)(int32_t), char** data, int32_t* length) {
  ++loaderLog.calls;
  loaderLog.name = name;
  loaderLog.holdersDuringCall = zd::settingsMutex.holders();
  if (*data != nullptr || *length != 0) return false;  // must arrive cleared
  switch (loaderLog.answer) {
    case Answer::Bytes:
      *data = static_cast<char*>(allocate(3));
      std::memcpy(*data, "xyz", 3);
      *length = 3;
      return true;
    // A length without data: the lookup must report length 0 here, not pass on the 10.
    case Answer::NoData:
      *length = 10;
      return true;
    case Answer::ZeroLength:
      *data = static_cast<char*>(allocate(4));  // left behind; the library frees it
      return true;
    case Answer::NegativeLength:
      *data = static_cast<char*>(allocate(4));
      *length = -4;
      return true;
    case Answer::Refuse:
      return false;
  }
  return false;
}

class ResourcesTest : public testing::Test {
 protected:
  void SetUp() override {
    zd::setResourceLoader(nullptr);
    loaderLog = LoaderLog();
  }
  void TearDown() override { zd::setResourceLoader(nullptr); }

  // Takes a found block, checks it and frees it.
  static std::string take(zd::ByteBlock block) {
    // Each found block may be taken only once, since this frees it. A null block becomes "(none)",
    // which keeps it distinct from a block with contents.
    if (!block.data) return "(none)";
    std::string bytes(block.data, static_cast<size_t>(block.len));
    std::free(const_cast<char*>(block.data));
    return bytes;
  }
};

TEST_F(ResourcesTest, RegisteredBytesAreFoundAsFreshCopies) {
  char bytes[] = "abcd";
  zd::setResource("rt-fresh", zd::ByteBlock(4, bytes));
  const zd::ByteBlock first = zd::findResource("rt-fresh");
  const zd::ByteBlock second = zd::findResource("rt-fresh");
  ASSERT_NE(first.data, nullptr);
  ASSERT_NE(second.data, nullptr);
  EXPECT_NE(first.data, static_cast<const char*>(bytes));
  EXPECT_NE(first.data, second.data);

  // The registry keeps the caller's pointer, not a copy, so the bytes must outlive the entry. That
  // is why the tests remove an entry before its local array goes out of scope.
  bytes[0] = 'Z';  // later lookups see the change, earlier copies do not
  EXPECT_EQ(take(zd::findResource("rt-fresh")), "Zbcd");
  EXPECT_EQ(take(first), "abcd");
  EXPECT_EQ(take(second), "abcd");
  zd::setResource("rt-fresh", zd::ByteBlock());
}

TEST_F(ResourcesTest, ReplacingAnEntry) {
  const char a[] = "first";
  const char b[] = "second";
  zd::setResource("rt-replace", zd::ByteBlock(5, a));
  zd::setResource("rt-replace", zd::ByteBlock(6, b));
  EXPECT_EQ(take(zd::findResource("rt-replace")), "second");
  zd::setResource("rt-replace", zd::ByteBlock());
}

TEST_F(ResourcesTest, ZeroLengthOrNullDataRemovesAndTheLoaderIsAsked) {
  const char bytes[] = "abc";
  zd::setResourceLoader(loaderDouble);
  // Both forms of removal go through the same steps: the registry answers "abc" without a loader
  // call, then after removal the loader answers "xyz". The call count is reset at the end so that
  // the second pass starts from 0 too.
  for (zd::ByteBlock removal : {zd::ByteBlock(0, bytes), zd::ByteBlock(3, nullptr)}) {
    zd::setResource("rt-remove", zd::ByteBlock(3, bytes));
    EXPECT_EQ(take(zd::findResource("rt-remove")), "abc");
    EXPECT_EQ(loaderLog.calls, 0);
    zd::setResource("rt-remove", removal);
    EXPECT_EQ(take(zd::findResource(zd::resourceName("@/rt-remove"))), "xyz");
    EXPECT_EQ(loaderLog.calls, 1);
    EXPECT_EQ(loaderLog.name, "rt-remove");
    loaderLog.calls = 0;
  }
}

TEST_F(ResourcesTest, NegativeLengthIsStoredButYieldsNothing) {
  const char bytes[] = "abc";
  zd::setResourceLoader(loaderDouble);
  // Unlike length 0, a negative length does not remove the entry. The entry still shadows the
  // loader, so the lookup finds nothing and the loader is not asked until the entry is gone.
  zd::setResource("rt-negative", zd::ByteBlock(-3, bytes));
  EXPECT_EQ(take(zd::findResource("rt-negative")), "(none)");
  EXPECT_EQ(loaderLog.calls, 0);
  zd::setResource("rt-negative", zd::ByteBlock());
  EXPECT_EQ(take(zd::findResource("rt-negative")), "xyz");
  EXPECT_EQ(loaderLog.calls, 1);
}

TEST_F(ResourcesTest, EmptyOrNullNames) {
  const char bytes[] = "abc";
  // Neither call registers anything; otherwise the lookup of the empty name below would find
  // "abc".
  zd::setResource("", zd::ByteBlock(3, bytes));
  zd::setResource(nullptr, zd::ByteBlock(3, bytes));
  EXPECT_EQ(take(zd::findResource(nullptr)), "(none)");
  EXPECT_EQ(take(zd::findResource("")), "(none)");  // nothing registered, no loader

  zd::setResourceLoader(loaderDouble);
  EXPECT_EQ(take(zd::findResource(nullptr)), "(none)");
  EXPECT_EQ(loaderLog.calls, 0);
  EXPECT_EQ(take(zd::findResource("")), "xyz");  // the empty name goes to the loader
  EXPECT_EQ(loaderLog.calls, 1);
}

TEST_F(ResourcesTest, LoaderAnswers) {
  struct Case {
    Answer answer;
    const char* expected;
  };
  const Case cases[] = {
      {Answer::Bytes, "xyz"},
      {Answer::NoData, "(none)"},
      // The block the loader allocated is freed (the leak checker would see it).
      {Answer::ZeroLength, "(none)"},
      {Answer::NegativeLength, "(none)"},
      {Answer::Refuse, "(none)"},
  };
  EXPECT_EQ(take(zd::findResource("rt-unregistered")), "(none)");  // no loader yet
  zd::setResourceLoader(loaderDouble);
  for (const auto& c : cases) {
    loaderLog = LoaderLog();
    loaderLog.answer = c.answer;
    const zd::ByteBlock block = zd::findResource("rt-unregistered");
    if (!block.data) {
      EXPECT_EQ(block.len, 0);
    }
    EXPECT_EQ(take(block), c.expected) << static_cast<int>(c.answer);
    EXPECT_EQ(loaderLog.calls, 1);
    EXPECT_EQ(loaderLog.holdersDuringCall, 0) << "loader called under settingsMutex";
  }
  // No lookup above, whether it succeeded or failed, left the mutex held.
  EXPECT_EQ(zd::settingsMutex.holders(), 0);
}

TEST_F(ResourcesTest, ResourceLoaderIsKept) {
  EXPECT_EQ(zd::getResourceLoader(), nullptr);
  zd::setResourceLoader(loaderDouble);
  EXPECT_EQ(zd::getResourceLoader(), &loaderDouble);
  zd::setResourceLoader(nullptr);
  EXPECT_EQ(zd::getResourceLoader(), nullptr);
}

TEST_F(ResourcesTest, SurfacesHoldOneRegistryReference) {
  CountingSurface a, b;
  zd::setResource2("rt-surface", &a);
  // Registering the same surface again must not add a second reference: the count stays at 2, one
  // for the owner and one for the registry.
  zd::setResource2("rt-surface", &a);
  EXPECT_EQ(a.refs, 2);
  EXPECT_EQ(zd::getImageResource("rt-surface"), &a);
  EXPECT_EQ(a.refs, 2);  // a lookup adds none

  // Replacement moves the registry's reference: a drops from 2 to 1 and b rises from 1 to 2.
  zd::setResource2("rt-surface", &b);
  EXPECT_EQ(a.refs, 1);
  EXPECT_EQ(b.refs, 2);
  EXPECT_EQ(zd::getImageResource("rt-surface"), &b);

  zd::setResource2("rt-surface", nullptr);
  EXPECT_EQ(b.refs, 1);
  EXPECT_EQ(zd::getImageResource("rt-surface"), nullptr);
  zd::setResource2("rt-surface", nullptr);  // removing again is harmless
  EXPECT_EQ(b.refs, 1);

  // Unusable names must be refused before a reference is taken, so the count of a stays at 1.
  zd::setResource2("", &a);
  zd::setResource2(nullptr, &a);
  EXPECT_EQ(a.refs, 1);
  EXPECT_EQ(zd::getImageResource(""), nullptr);
  EXPECT_EQ(zd::getImageResource(nullptr), nullptr);
  EXPECT_EQ(zd::settingsMutex.holders(), 0);
}

TEST_F(ResourcesTest, RemovalDeletesASurfaceItsOwnerAlreadyGaveUp) {
  bool deleted = false;
  auto* surface = new CountingSurface(&deleted);
  zd::setResource2("rt-owned", surface);
  surface->release();  // the caller destroys its handle; the registry keeps it alive
  EXPECT_FALSE(deleted);
  EXPECT_EQ(zd::getImageResource("rt-owned"), surface);
  // The registry holds the last reference, so removal takes the count from 1 to 0 and surface
  // dangles from here on.
  zd::setResource2("rt-owned", nullptr);
  EXPECT_TRUE(deleted);
}

TEST_F(ResourcesTest, ShutdownEmptiesTheRegistries) {
  bool deleted = false;
  auto* surface = new CountingSurface(&deleted);
  const char bytes[] = "abc";
  zd::setResource2("rt-shutdown", surface);
  surface->release();
  zd::setResource("rt-shutdown", zd::ByteBlock(3, bytes));

  zd::shutdownResourceRegistries();
  // Checked before the registries are set up again, to show that shutdown itself drops the
  // references. The init call then makes them usable for the lookups below and for later tests.
  EXPECT_TRUE(deleted);
  zd::initResourceRegistries();
  EXPECT_EQ(zd::getImageResource("rt-shutdown"), nullptr);
  EXPECT_EQ(take(zd::findResource("rt-shutdown")), "(none)");
}

TEST(ResourceNameTest, Cases) {
  const char* logo = "@/logo.png";
  // Compares addresses, not text: the result points into the argument just past "@/", so it is
  // valid only as long as the argument is.
  EXPECT_EQ(zd::resourceName(logo), logo + 2);
  EXPECT_STREQ(zd::resourceName("@/"), "");
  EXPECT_EQ(zd::resourceName("@logo.png"), nullptr);
  EXPECT_EQ(zd::resourceName("/@/x"), nullptr);
  EXPECT_EQ(zd::resourceName("@"), nullptr);
  EXPECT_EQ(zd::resourceName(""), nullptr);
  EXPECT_EQ(zd::resourceName(nullptr), nullptr);

  const wchar_t* wide = L"@/logo.png";
  EXPECT_EQ(zd::resourceNameW(wide), wide + 2);
  EXPECT_EQ(zd::resourceNameW(L"@logo.png"), nullptr);
  EXPECT_EQ(zd::resourceNameW(L"/@/x"), nullptr);
  EXPECT_EQ(zd::resourceNameW(nullptr), nullptr);
}

TEST(FontSearchPathTest, StoresACopy) {
  // Copied into a string because the setter calls below replace the stored path; the last line
  // puts it back for other tests.
  const std::string saved = zd::getFontSearchPath();
  char path[] = "/a/fonts;/b/fonts";
  zd::setFontSearchPath(path);
  path[0] = 'X';
  EXPECT_STREQ(zd::getFontSearchPath(), "/a/fonts;/b/fonts");
  zd::setFontSearchPath(nullptr);
  ASSERT_NE(zd::getFontSearchPath(), nullptr);
  EXPECT_STREQ(zd::getFontSearchPath(), "");
  zd::setFontSearchPath(saved.c_str());
}

TEST(LibraryDirectoryTest, IsTheFontsFolderBesideTheLibraryFile) {
  const char* dir = zd::getLibraryDirectory();
  ASSERT_NE(dir, nullptr);
  const std::string text = dir;
  // Stops the test on a shorter text, where size() - 6 would wrap around and substr would throw.
  ASSERT_GE(text.size(), 6u);
  EXPECT_EQ(text.substr(text.size() - 6), "/fonts");
  EXPECT_EQ(zd::getLibraryDirectory(), dir);  // computed once
  // The part before "/fonts" is the directory holding this (statically linked)
  // code, which exists.
  struct stat info {};
  ASSERT_EQ(stat(text.substr(0, text.size() - 6).c_str(), &info), 0) << text;
  EXPECT_TRUE(S_ISDIR(info.st_mode));
}

}  // namespace
