#include "engine/post/PostHotKeys.h"

#include <gtest/gtest.h>

#include <deque>

#include "engine/bootflow/BootFlowVariable.h"
#include "engine/graphics/LogoScreenState.h"
#include "engine/input/KeyCodeProtocol.h"
#include "engine/post/HotKeyList.h"
#include "engine/post/PostFlowState.h"
#include "tests/firmware/FakeFirmware.h"

namespace {

constexpr uint32_t kValid = 0x80000000;
constexpr uint32_t kLeftControl = 0x8;

struct FakeKeys {
  KEY_CODE_PROTOCOL protocol{};
  std::deque<KEY_CODE_RECORD> queue;
};
FakeKeys* gKeys = nullptr;

EFI_STATUS EFIAPI ReadKey(KEY_CODE_PROTOCOL*, KEY_CODE_RECORD* key) {
  if (gKeys->queue.empty()) return EFI_NOT_READY;
  *key = gKeys->queue.front();
  gKeys->queue.pop_front();
  return EFI_SUCCESS;
}

KEY_CODE_RECORD Key(uint16_t scan, char16_t c, uint32_t shift = kValid) {
  KEY_CODE_RECORD key{};
  key.ScanCode = scan;
  key.UnicodeChar = c;
  key.KeyShiftState = shift;
  return key;
}

class PostHotKeysTest : public ::testing::Test {
 protected:
  PostHotKeysTest() {
    gKeys = &keys;
    keys.protocol.ReadKeyCode = ReadKey;
    EFI_HANDLE input = nullptr;
    firmware.Install(&input, KEY_CODE_PROTOCOL_GUID, &keys.protocol);
    firmware.system()->ConsoleInHandle = input;
    gEnterSetupRequest = 0;
    gBootFlowRequest = 0;
    gHotKeyBootOption = UINT64_MAX;
    gHotKeyList.clear();
  }
  ~PostHotKeysTest() override { gKeys = nullptr; }
  void Poll(std::initializer_list<KEY_CODE_RECORD> pressed) {
    gEnterSetupRequest = 0;
    gBootFlowRequest = 0;
    keys.queue = pressed;
    EXPECT_EQ(PollPostHotKeysStatus(), EFI_SUCCESS);
  }
  fake::FakeFirmware firmware;
  FakeKeys keys;
};

TEST_F(PostHotKeysTest, DeleteF2AndDotOpenSetupButNotWithControl) {
  struct Case {
    KEY_CODE_RECORD key;
    uint8_t setup;
  };
  const Case cases[] = {
      {Key(0x08, 0), 1}, {Key(0x0C, 0), 1},
      {Key(0, u'.'), 1}, {Key(0x08, 0, kValid | kLeftControl), 0},
      {Key(0, u'x'), 0},
  };
  for (const auto& c : cases) {
    Poll({c.key});
    EXPECT_EQ(gEnterSetupRequest, c.setup) << c.key.ScanCode << " " << int(c.key.UnicodeChar);
  }
}

TEST_F(PostHotKeysTest, F8AsksForTheBootMenuAndQueuedKeysAreDropped) {
  Poll({Key(0x12, 0), Key(0x08, 0)});
  EXPECT_EQ(gBootFlowRequest, static_cast<uint32_t>(BOOT_FLOW_BOOT_MENU));
  EXPECT_EQ(gEnterSetupRequest, 0);
  EXPECT_TRUE(keys.queue.empty());
}

TEST_F(PostHotKeysTest, AShiftOnlyReportIsNoKey) {
  KEY_CODE_RECORD shiftOnly = Key(0, 0);
  shiftOnly.KeyToggleState = EFI_KEY_STATE_EXPOSED;
  Poll({shiftOnly, Key(0x08, 0)});
  EXPECT_EQ(gEnterSetupRequest, 0);
}

TEST_F(PostHotKeysTest, TheFirstMatchingBootKeyWins) {
  gHotKeyList.push_back({0, u'q', kValid | 0xC, 0, 3, 0, 0});
  gHotKeyList.push_back({0, u'q', kValid | 0xC, 0, 4, 0, 0});
  Poll({Key(0, u'q', kValid | kLeftControl)});
  EXPECT_EQ(gBootFlowRequest, static_cast<uint32_t>(BOOT_FLOW_HOT_KEY_BOOT));
  EXPECT_EQ(gHotKeyBootOption, 3u);
}

TEST_F(PostHotKeysTest, PlainTabTakesTheFullScreenLogoAway) {
  gLogoShown = true;
  Poll({Key(0, u'\t', kValid | 0x10)});  // Alt+Tab is not the key
  EXPECT_TRUE(gLogoShown);
  Poll({Key(0, u'\t')});
  EXPECT_FALSE(gLogoShown);
  EXPECT_EQ(gEnterSetupRequest, 0);
  EXPECT_EQ(gBootFlowRequest, 0u);
}

TEST(PostHotKeys, WithoutTheKeyCodeInterfaceThePollReportsTheLookup) {
  fake::FakeFirmware firmware;
  EXPECT_TRUE(EFI_ERROR(PollPostHotKeysStatus()));
}

}  // namespace
