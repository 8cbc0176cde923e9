// Deleting boot options in setup: the list and the cached order change at once, the variable
// goes at the save, and a number that names nothing changes nothing.
#include "engine/boot/OptionDeletion.h"

#include <gtest/gtest.h>

#include "engine/boot/BootOptions.h"
#include "engine/post/PostScreenProtocol.h"
#include "forms/cache/VariableCache.h"
#include "platform/uefi/Guids.h"
#include "tests/engine/boot/LoadOptionBytes.h"
#include "tests/firmware/FakeCollation.h"
#include "tests/forms/cache/BoardCacheFixture.h"

namespace forms::test {
namespace {

using namespace boot_test;
using Bytes = std::vector<uint8_t>;

std::vector<std::u16string> gMessages;

EFI_STATUS EFIAPI ShowMessage(const char16_t* title, const char16_t* text, uint8_t, uint8_t*) {
  gMessages.push_back(std::u16string(title) + u"/" + text);
  return EFI_SUCCESS;
}

class OptionDeletionTest : public BoardCache {
 protected:
  OptionDeletionTest() {
    gMessages.clear();
    fake::InstallUnicodeCollation();
    post.ShowMessageDialog = ShowMessage;
    EFI_HANDLE handle = nullptr;
    firmware.Install(&handle, POST_SCREEN_PROTOCOL_GUID, &post);
    std::vector<uint8_t> path;
    AppendNode(path, HARDWARE_DEVICE_PATH, 1, {1, 0});
    AppendEnd(path);
    for (const char16_t* name : {u"Boot0001", u"Boot0002", u"Boot0003"})
      firmware.SetVariable(name, EFI_GLOBAL_VARIABLE_GUID, LoadOption(1, name, path, {}));
    firmware.SetVariable(u"BootOrder", EFI_GLOBAL_VARIABLE_GUID, U16Bytes({3, 1, 2}));
    EXPECT_EQ(EnumerateLoadOptions(), EFI_SUCCESS);
    EXPECT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);
  }
  POST_SCREEN_PROTOCOL post{};
};

TEST_F(OptionDeletionTest, ADeletedOptionLeavesTheOrderAtOnceAndItsVariableAtTheSave) {
  ASSERT_EQ(DeleteBootOption(1), EFI_SUCCESS);
  EXPECT_EQ(gMessages, std::vector<std::u16string>{u"SUCCESS/Boot Option Deleted Successfully"});
  EXPECT_EQ(Cached(kBootOrderVariable), U16Bytes({3, 2}));
  EXPECT_EQ(gBootOptions.size(), 2u);
  EXPECT_EQ(FindBootOption(1), nullptr);
  EXPECT_NE(firmware.GetVariable(u"Boot0001", EFI_GLOBAL_VARIABLE_GUID), nullptr)
      << "nothing reaches storage before the save";
  CommitDeletedOptions();
  EXPECT_EQ(firmware.GetVariable(u"Boot0001", EFI_GLOBAL_VARIABLE_GUID), nullptr);
  EXPECT_NE(firmware.GetVariable(u"Boot0002", EFI_GLOBAL_VARIABLE_GUID), nullptr);
  ASSERT_EQ(EnumerateLoadOptions(), EFI_SUCCESS);
  EXPECT_EQ(FindBootOption(1), nullptr) << "the next enumeration does not bring it back";
}

TEST_F(OptionDeletionTest, ANumberThatNamesNoOptionChangesNothing) {
  EXPECT_EQ(DeleteBootOption(9), EFI_NOT_FOUND);
  EXPECT_TRUE(gMessages.empty());
  EXPECT_EQ(Cached(kBootOrderVariable), U16Bytes({3, 1, 2}));
  EXPECT_EQ(gBootOptions.size(), 3u);
  CommitDeletedOptions();
  for (const char16_t* name : {u"Boot0001", u"Boot0002", u"Boot0003"})
    EXPECT_NE(firmware.GetVariable(name, EFI_GLOBAL_VARIABLE_GUID), nullptr);
}

}  // namespace
}  // namespace forms::test
