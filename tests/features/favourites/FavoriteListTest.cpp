/*
 * Tests the list of favourites, one object shared by the whole program and reached through
 * Favorites(), together with the variables that keep it. The object outlives a test, so the
 * fixture resets it before and after. LoadMyFavorites fills the list from the variable, and
 * StoreMyFavorites writes it back. A list that does not exist differs from an empty one: the first
 * is not saved, the second is.
 */
#include "features/favourites/FavoriteList.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/firmware/FakeFirmware.h"

namespace features::favourites {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr FavoriteEntry kA{0x1001, 1810, 10009};
constexpr FavoriteEntry kB{0x1002, 1813, 10009};
constexpr FavoriteEntry kC{0x1010, 502, 10010};

class FavoriteListTest : public ::testing::Test {
 protected:
  FavoriteListTest() { Favorites().Reset(); }
  ~FavoriteListTest() override { Favorites().Reset(); }

  // Null means that the variable was never written, which is how a test shows that a save did
  // nothing.
  const fake::Variable* Stored(const char16_t* name) const {
    return firmware.GetVariable(name, kFavoritesVendor);
  }

  fake::FakeFirmware firmware;
};

TEST_F(FavoriteListTest, AnEntryIsAddedOnceAndRemovalKeepsTheOthersInOrder) {
  FavoriteList& list = Favorites();
  EXPECT_FALSE(list.Exists());
  EXPECT_TRUE(list.Add(kA));
  EXPECT_TRUE(list.Add(kB));
  EXPECT_TRUE(list.Add(kC));
  EXPECT_TRUE(list.Exists());
  // Returns the flag and clears it, so that the refused addition below can be seen to leave it
  // clear.
  EXPECT_TRUE(list.TakeChanged());
  // A second addition of the same question changes nothing, not even the changed flag.
  EXPECT_FALSE(list.Add(kB));
  EXPECT_FALSE(list.Changed());
  EXPECT_TRUE(list.Remove(kA));
  EXPECT_TRUE(list.Changed());
  EXPECT_EQ(std::vector(list.Entries().begin(), list.Entries().end()),
            (std::vector<FavoriteEntry>{kB, kC}));
  EXPECT_FALSE(list.Remove(kA));
}

TEST_F(FavoriteListTest, TheListGrowsPastTheRoomOfAHundredAdditions) {
  FavoriteList& list = Favorites();
  // Each n makes a different entry, so none is refused as a duplicate.
  for (uint16_t n = 0; n < 250; ++n) ASSERT_TRUE(list.Add({n, n, 10009}));
  EXPECT_EQ(list.Count(), 250u);
  EXPECT_TRUE(list.Contains({249, 249, 10009}));
}

TEST_F(FavoriteListTest, TheSaveStoresEveryEntryAsSixBytesAndTheNextStartReadsThemBack) {
  // Nothing is written before the list exists.
  EXPECT_EQ(StoreMyFavorites(), EFI_SUCCESS);
  EXPECT_EQ(Stored(kMyFavName), nullptr);
  Favorites().Add(kA);
  Favorites().Add(kC);
  ASSERT_EQ(StoreMyFavorites(), EFI_SUCCESS);
  const fake::Variable* stored = Stored(kMyFavName);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->attributes, kMyFavAttributes);
  // Three 16-bit numbers an entry, low byte first: 0x1001 is 01 10, 1810 is 0x0712 and so 12 07,
  // and 10009 is 0x2719 and so 19 27.
  EXPECT_EQ(stored->data,
            (Bytes{0x01, 0x10, 0x12, 0x07, 0x19, 0x27, 0x10, 0x10, 0xF6, 0x01, 0x1A, 0x27}));
  // Without the reset the list would still exist, and loading would leave it as it is.
  Favorites().Reset();
  LoadMyFavorites();
  EXPECT_EQ(std::vector(Favorites().Entries().begin(), Favorites().Entries().end()),
            (std::vector<FavoriteEntry>{kA, kC}));
}

// Eight bytes give one entry and the last two are dropped; three bytes give none. The variable
// still counts as stored in both cases, and only a missing one gives no value.
TEST_F(FavoriteListTest, StoredBytesAreReadAsWholeEntriesOnly) {
  struct Case {
    const char* label;
    Bytes data;
    size_t entries;
  } cases[] = {
      {"empty", {}, 0},
      {"one and a cut entry", {0x01, 0x10, 0x12, 0x07, 0x19, 0x27, 0xAA, 0xBB}, 1},
      {"shorter than one", {0x01, 0x10, 0x12}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    firmware.SetVariable(kMyFavName, kFavoritesVendor, c.data, kMyFavAttributes);
    const auto entries = ReadStoredFavorites();
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(entries->size(), c.entries);
    EXPECT_TRUE(StoredFavoritesExist());
  }
  firmware.variables().clear();
  EXPECT_FALSE(ReadStoredFavorites().has_value());
  EXPECT_FALSE(StoredFavoritesExist());
  // Without a stored list the start makes an empty one, which the save then stores.
  LoadMyFavorites();
  EXPECT_TRUE(Favorites().Exists());
  EXPECT_EQ(Favorites().Count(), 0u);
}

// The list in memory wins over the stored one, so loading again cannot discard additions that are
// not saved yet.
TEST_F(FavoriteListTest, LoadingKeepsAListThatExistsAlready) {
  firmware.SetVariable(kMyFavName, kFavoritesVendor, {0x01, 0x10, 0x12, 0x07, 0x19, 0x27},
                       kMyFavAttributes);
  Favorites().Assign({kC});
  LoadMyFavorites();
  EXPECT_EQ(std::vector(Favorites().Entries().begin(), Favorites().Entries().end()),
            (std::vector<FavoriteEntry>{kC}));
}

// The mark has a variable of its own and is written at once, without StoreMyFavorites. Before the
// first write it has no value, which differs from kFavoritesKept.
TEST_F(FavoriteListTest, DeleteAllIsRememberedAtOnceWithBootServiceAccess) {
  EXPECT_FALSE(ReadFavoritesDeletedAll().has_value());
  ASSERT_EQ(WriteFavoritesDeletedAll(kFavoritesDeletedAll), EFI_SUCCESS);
  const fake::Variable* stored = Stored(kCheckFavDelAllName);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->attributes, kCheckFavDelAllAttributes);
  EXPECT_EQ(ReadFavoritesDeletedAll(), kFavoritesDeletedAll);
  WriteFavoritesDeletedAll(kFavoritesKept);
  EXPECT_EQ(ReadFavoritesDeletedAll(), kFavoritesKept);
}

TEST_F(FavoriteListTest, AFailedSaveIsReported) {
  // Only the write of the list fails; its error reaches the caller unchanged.
  firmware.failSetVariable = [](const std::u16string& name) { return name == u"MyFav"; };
  Favorites().Add(kA);
  EXPECT_EQ(StoreMyFavorites(), EFI_DEVICE_ERROR);
}

}  // namespace
}  // namespace features::favourites
