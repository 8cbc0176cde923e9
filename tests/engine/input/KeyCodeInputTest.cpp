// Keys through the key-code interface on the console-input handle.
#include "engine/input/KeyCodeInput.h"

#include <gtest/gtest.h>

#include <deque>

#include "tests/firmware/FakeFirmware.h"

namespace {

struct QueuedKeys {
  KEY_CODE_PROTOCOL protocol{};
  static inline std::deque<KEY_CODE_RECORD> waiting;
  static EFI_STATUS EFIAPI Read(KEY_CODE_PROTOCOL*, KEY_CODE_RECORD* key) {
    if (waiting.empty()) return EFI_NOT_READY;
    *key = waiting.front();
    waiting.pop_front();
    return EFI_SUCCESS;
  }
  QueuedKeys() {
    waiting.clear();
    protocol.ReadKeyCode = Read;
  }
};

KEY_CODE_RECORD Key(char16_t c) {
  KEY_CODE_RECORD key{};
  key.UnicodeChar = c;
  return key;
}

TEST(KeyCodeInput, FoundOnTheConsoleInputHandleOnly) {
  fake::FakeFirmware firmware;
  QueuedKeys keys;
  EXPECT_EQ(LocateKeyCodeProtocol(), nullptr);
  EFI_HANDLE elsewhere = nullptr;
  firmware.Install(&elsewhere, KEY_CODE_PROTOCOL_GUID, &keys.protocol);
  EXPECT_EQ(LocateKeyCodeProtocol(), nullptr);
  EFI_HANDLE console = firmware.NewHandle();
  firmware.Install(&console, KEY_CODE_PROTOCOL_GUID, &keys.protocol);
  firmware.system()->ConsoleInHandle = console;
  EXPECT_EQ(LocateKeyCodeProtocol(), &keys.protocol);
}

TEST(KeyCodeInput, DiscardingStopsAtTheFirstReadThatGivesNoKey) {
  fake::FakeFirmware firmware;
  QueuedKeys keys;
  KEY_CODE_RECORD stateOnly{};
  stateOnly.KeyToggleState = EFI_TOGGLE_STATE_VALID | EFI_KEY_STATE_EXPOSED;
  QueuedKeys::waiting = {Key(u'a'), Key(u'b'), stateOnly, Key(u'c')};
  DiscardWaitingKeys(&keys.protocol);
  ASSERT_EQ(QueuedKeys::waiting.size(), 1u);
  EXPECT_EQ(QueuedKeys::waiting.front().UnicodeChar, u'c');
  DiscardWaitingKeys(&keys.protocol);
  EXPECT_TRUE(QueuedKeys::waiting.empty());
  DiscardWaitingKeys(nullptr);
}

TEST(KeyCodeInput, ATimedReadTakesOneKeyAndDropsTheOnesBehindIt) {
  fake::FakeFirmware firmware;
  QueuedKeys keys;
  KEY_CODE_RECORD key{};
  EXPECT_TRUE(EFI_ERROR(ReadKeyTimed(&key))) << "no key-code interface";
  EFI_HANDLE console = firmware.NewHandle();
  firmware.Install(&console, KEY_CODE_PROTOCOL_GUID, &keys.protocol);
  firmware.system()->ConsoleInHandle = console;
  QueuedKeys::waiting = {Key(u'a'), Key(u'b')};
  ASSERT_EQ(ReadKeyTimed(&key), EFI_SUCCESS);
  EXPECT_EQ(key.UnicodeChar, u'a');
  EXPECT_TRUE(QueuedKeys::waiting.empty());
  const uint64_t before = firmware.Now();
  EXPECT_EQ(ReadKeyTimed(&key), EFI_NOT_READY);
  EXPECT_GE(firmware.Now() - before, 500'000u) << "waited its 50 ms";
}

}  // namespace
