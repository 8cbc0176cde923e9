// Hard-disk security over fake drives: records, the POST unlock prompt, the page's values and
// password changes, and the freeze lock before an operating system starts.
#include "engine/security/HddSecurity.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/uefi/DevicePath.h"
#include "tests/firmware/FakeFirmware.h"

namespace {

// A drive with the ATA security feature set as the platform's interface presents it.
struct FakeDrive {
  HDD_SECURITY_PROTOCOL protocol{};
  std::u16string model = u"FAKE DISK";
  std::string userPassword;
  bool locked = false;
  bool exhausted = false;
  int freezes = 0;
  uint32_t passwordStatus = 0;
  struct Call {
    std::string what;
    uint16_t type;
    std::string password;
    bool terminated;  // the 33-byte buffer ends in a zero
  };
  std::vector<Call> calls;
  char16_t modelText[kHddModelCharacters] = {};

  FakeDrive() {
    protocol.GetStatus = GetStatus;
    protocol.SetPassword = SetPassword;
    protocol.Unlock = Unlock;
    protocol.RemovePassword = RemovePassword;
    protocol.FreezeLock = FreezeLock;
    protocol.GetPasswordStatus = GetPasswordStatus;
    protocol.busKind = 0;
  }
  static FakeDrive& Of(HDD_SECURITY_PROTOCOL* self) { return *reinterpret_cast<FakeDrive*>(self); }
  void Record(const char* what, uint16_t type, const uint8_t* password) {
    calls.push_back({what, type, reinterpret_cast<const char*>(password), password[32] == 0});
  }
  static EFI_STATUS EFIAPI GetStatus(HDD_SECURITY_PROTOCOL* self, uint16_t* status) {
    FakeDrive& d = Of(self);
    *status = HDD_SECURITY_SUPPORTED | (d.userPassword.empty() ? 0 : HDD_SECURITY_ENABLED) |
              (d.locked ? HDD_SECURITY_LOCKED : 0) | (d.freezes ? HDD_SECURITY_FROZEN : 0) |
              (d.exhausted ? HDD_SECURITY_ATTEMPTS_EXHAUSTED : 0);
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI SetPassword(HDD_SECURITY_PROTOCOL* self, uint16_t type, uint8_t* pw,
                                       uint64_t) {
    FakeDrive& d = Of(self);
    d.Record("set", type, pw);
    if (type == HDD_USER_PASSWORD) d.userPassword = reinterpret_cast<const char*>(pw);
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Unlock(HDD_SECURITY_PROTOCOL* self, uint16_t type, uint8_t* pw) {
    FakeDrive& d = Of(self);
    d.Record("unlock", type, pw);
    if (d.userPassword != reinterpret_cast<const char*>(pw)) return EFI_DEVICE_ERROR;
    d.locked = false;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI RemovePassword(HDD_SECURITY_PROTOCOL* self, uint16_t type, uint8_t* pw) {
    FakeDrive& d = Of(self);
    d.Record("remove", type, pw);
    if (d.userPassword != reinterpret_cast<const char*>(pw)) return EFI_DEVICE_ERROR;
    d.userPassword.clear();
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI FreezeLock(HDD_SECURITY_PROTOCOL* self) {
    ++Of(self).freezes;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI GetPasswordStatus(HDD_SECURITY_PROTOCOL* self, uint32_t* status) {
    *status = Of(self).passwordStatus;
    return EFI_SUCCESS;
  }
};
static_assert(offsetof(FakeDrive, protocol) == 0);

// PciRoot(0)/Pci(1F,2)/end, or without the PCI node.
std::vector<uint8_t> DrivePath(bool withPci) {
  std::vector<uint8_t> path = {ACPI_DEVICE_PATH, 1, 12, 0, 0xD0, 0x41, 0x03, 0x0A, 0, 0, 0, 0};
  if (withPci) path.insert(path.end(), {HARDWARE_DEVICE_PATH, 1, 6, 0, 2, 0x1F});
  path.insert(path.end(), {END_DEVICE_PATH_TYPE, END_ENTIRE_DEVICE_PATH_SUBTYPE, 4, 0});
  return path;
}

std::vector<EFI_HANDLE> gConnected;
EFI_STATUS EFIAPI RecordConnect(EFI_HANDLE controller, EFI_HANDLE*, EFI_DEVICE_PATH_PROTOCOL*,
                                BOOLEAN) {
  gConnected.push_back(controller);
  return EFI_SUCCESS;
}

// The prompt's pieces: texts typed in turn (an empty entry is Esc) and the messages shown.
struct PromptScript {
  explicit PromptScript(std::vector<std::u16string> text = {}) : typed(std::move(text)) {}
  std::vector<std::u16string> typed;
  size_t next = 0;
  std::vector<uint16_t> shown;
};
PromptScript* gScript = nullptr;

class HddSecurity : public ::testing::Test {
 protected:
  HddSecurity() {
    gConnected.clear();
    platform::BootServices().ConnectController = RecordConnect;
    gScript = &script;
    gHddPromptUi = {
        [](uint16_t, uint64_t, uint64_t* column, uint64_t* row) { *column = 10, *row = 10; },
        [](char16_t* buffer, uint64_t max, uint64_t, uint64_t) -> EFI_STATUS {
          if (gScript->next >= gScript->typed.size()) return EFI_ABORTED;
          const std::u16string& text = gScript->typed[gScript->next++];
          if (text.empty()) return EFI_ABORTED;
          text.copy(buffer, max);
          return EFI_SUCCESS;
        },
        [](uint64_t, uint16_t id, uint64_t, uint64_t, bool) { gScript->shown.push_back(id); },
    };
  }
  ~HddSecurity() override {
    ResetHddSecurity();
    gHddPromptUi = {};
    gScript = nullptr;
  }

  EFI_HANDLE Add(FakeDrive& drive, bool withPci = true, bool notify = true) {
    std::copy(drive.model.begin(), drive.model.end(), drive.modelText);
    std::fill(drive.modelText + drive.model.size(), drive.modelText + kHddModelCharacters, u' ');
    drive.protocol.busPrivate = drive.modelText;
    paths.push_back(DrivePath(withPci));
    EFI_HANDLE handle = nullptr;
    firmware.Install(&handle, HDD_SECURITY_PROTOCOL_GUID, &drive.protocol);
    firmware.Install(&handle, EFI_DEVICE_PATH_PROTOCOL_GUID, paths.back().data());
    if (notify) firmware.Install(&handle, HDD_SECURITY_NOTIFY_PROTOCOL_GUID, nullptr);
    return handle;
  }
  std::vector<uint8_t> Page() const {
    const fake::Variable* page =
        firmware.GetVariable(kHddSecurityVariableName, HDD_SECURITY_VARIABLE_GUID);
    return page == nullptr ? std::vector<uint8_t>{} : page->data;
  }

  fake::FakeFirmware firmware;
  std::vector<std::vector<uint8_t>> paths;
  PromptScript script;
};

TEST_F(HddSecurity, DrivesWithoutAPciNodeGetNoRecordAndEachInterfaceLearnsTheRecords) {
  FakeDrive first, noPci, second;
  first.locked = true;
  first.userPassword = "X";
  Add(first);
  Add(noPci, false);
  Add(second);

  EXPECT_EQ(EnumerateHddSecurityDevices(), 2);
  ASSERT_EQ(HddSecurityDevices().size(), 2u);
  EXPECT_EQ(HddSecurityDevices()[0].locked, 1);
  EXPECT_EQ(HddSecurityDevices()[1].locked, 0);
  EXPECT_EQ(*second.protocol.driveCount, 2);
  EXPECT_EQ(second.protocol.drives, HddSecurityDevices().data());
  EXPECT_EQ(noPci.protocol.drives, nullptr);
  EXPECT_EQ(GetHddSecurityDevice(2), nullptr);

  platform::PoolPtr<char16_t> model(GetHddModelText(HddSecurityDevices()[0].controller));
  ASSERT_TRUE(model);
  EXPECT_EQ(std::u16string(model.get()), u"FAKE DISK");
}

TEST_F(HddSecurity, UnlockSendsUpperCaseAtMost32CharactersAndKeepsTheBuffersEnd) {
  FakeDrive drive;
  drive.locked = true;
  drive.userPassword = std::string(32, 'A');
  Add(drive);
  HDD_SECURITY_DEVICE* record = GetHddSecurityDevice(0);
  ASSERT_NE(record, nullptr);

  EXPECT_EQ(UnlockHddWithPassword(u"wrong", *record, 1), EFI_ACCESS_DENIED);
  EXPECT_EQ(record->locked, 1);
  const std::u16string tooLong(40, u'a');
  EXPECT_EQ(UnlockHddWithPassword(tooLong.c_str(), *record, 1), EFI_SUCCESS);
  ASSERT_EQ(drive.calls.size(), 2u);
  EXPECT_EQ(drive.calls[0].password, "WRONG");
  EXPECT_EQ(drive.calls[1].password, std::string(32, 'A'));
  EXPECT_TRUE(drive.calls[1].terminated);
  EXPECT_EQ(drive.calls[1].type, HDD_USER_PASSWORD);
  EXPECT_EQ(record->locked, 0);
  EXPECT_EQ(record->unlockedWithMaster, 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record->password)), std::string(32, 'A'));
}

TEST_F(HddSecurity, ThePromptGivesThreeTriesEscEndsThemAndAnExhaustedDriveAsksForAPowerCycle) {
  struct Case {
    const char* what;
    std::vector<std::u16string> typed;
    bool exhausted;
    bool unlocked;
    std::vector<uint16_t> shown;
  };
  constexpr uint16_t P = kStringEnterUserPassword, W = kStringInvalidPassword, L = kStringHddLocked,
                     C = kStringPowerCycleToUnlock;
  const Case cases[] = {
      {"right at the third try", {u"a", u"b", u"secret"}, false, true, {P, W, P, W, P}},
      {"three wrong", {u"a", u"b", u"c"}, false, false, {P, W, P, W, P, L}},
      {"Esc costs the rest", {u"a", u""}, false, false, {P, W, P, L}},
      {"no tries left on the drive", {u"secret"}, true, false, {C}},
  };
  for (const Case& c : cases) {
    FakeDrive drive;
    drive.locked = true;
    drive.exhausted = c.exhausted;
    drive.userPassword = "SECRET";
    EFI_HANDLE handle = Add(drive);
    script = PromptScript{c.typed};
    OnHddSecurityReady(nullptr, nullptr);
    EXPECT_EQ(script.shown, c.shown) << c.what;
    EXPECT_EQ(drive.locked, !c.unlocked) << c.what;
    // Locked or not, every drive is connected, and the page learns the count.
    EXPECT_EQ(gConnected.size(), 1u) << c.what;
    EXPECT_EQ(Page().size(), kHddSecurityVariableSize) << c.what;
    EXPECT_EQ(Page()[0], 1) << c.what;
    // A drive is prompted once per boot.
    script = PromptScript{{u"secret"}};
    OnHddSecurityReady(nullptr, nullptr);
    EXPECT_TRUE(script.shown.empty()) << c.what;
    EXPECT_EQ(firmware.InstalledCount(HDD_SECURITY_DONE_GUID), 1u) << c.what;
    ResetHddSecurity();
    firmware.Uninstall(handle, HDD_SECURITY_PROTOCOL_GUID, &drive.protocol);
    firmware.Uninstall(handle, HDD_SECURITY_NOTIFY_PROTOCOL_GUID, nullptr);
    gConnected.clear();
  }
}

TEST_F(HddSecurity, ADriveAddedLaterIsTheOnlyOnePromptedAndTheCompletionIsSignalledAgain) {
  FakeDrive first, later;
  first.locked = later.locked = true;
  first.userPassword = "ONE";
  later.userPassword = "TWO";
  Add(first);
  script = PromptScript{{u"one"}};
  RegisterHddSecurityNotify();
  // The registration's own signal handles the drives already there.
  EXPECT_EQ(script.shown, (std::vector<uint16_t>{kStringEnterUserPassword}));
  EXPECT_FALSE(first.locked);
  EFI_HANDLE done = firmware.HandlesWith(HDD_SECURITY_DONE_GUID).at(0);

  script = PromptScript{{u"two"}};
  Add(later);  // the notification runs for the new drive
  EXPECT_EQ(script.shown, (std::vector<uint16_t>{kStringEnterUserPassword}));
  EXPECT_FALSE(later.locked);
  EXPECT_EQ(first.calls.size(), 1u);
  EXPECT_EQ(firmware.HandlesWith(HDD_SECURITY_DONE_GUID), std::vector<EFI_HANDLE>{done});
  EXPECT_EQ(firmware.InstalledCount(HDD_SECURITY_HANDLED_GUID), 2u);
}

TEST_F(HddSecurity, PasswordsAreSetAndRemovedOnlyOnAnUnlockedDrive) {
  FakeDrive drive;
  drive.locked = true;
  drive.userPassword = "OLD";
  Add(drive);
  HDD_SECURITY_DEVICE* record = GetHddSecurityDevice(0);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(SetHddPassword(0, u"new", 1), 0);  // locked
  EXPECT_TRUE(drive.calls.empty());
  ASSERT_EQ(UnlockHddWithPassword(u"old", *record, 1), EFI_SUCCESS);

  // Removing sends the password that unlocked the drive.
  EXPECT_EQ(SetHddPassword(0, u"", 1), 1);
  EXPECT_EQ(drive.calls.back().what, "remove");
  EXPECT_EQ(drive.calls.back().password, "OLD");
  EXPECT_EQ(record->password[0], 0);
  EXPECT_EQ(SetHddPassword(0, u"fresh", 1), 1);
  EXPECT_EQ(drive.calls.back().what, "set");
  EXPECT_EQ(drive.calls.back().password, "FRESH");
  EXPECT_EQ(drive.calls.back().type, HDD_USER_PASSWORD);
  EXPECT_EQ(SetHddPassword(0, u"master", 0), 1);
  EXPECT_EQ(drive.calls.back().type, HDD_MASTER_PASSWORD);
  EXPECT_EQ(SetHddPassword(5, u"any", 1), 0);  // no such drive
}

TEST_F(HddSecurity, ThePageShowsTheDrivesStatus) {
  FakeDrive drive;
  drive.userPassword = "PW";
  drive.passwordStatus = 1u << 16;
  Add(drive);
  uint8_t page[kHddSecurityVariableSize] = {};
  ReadHddSecurityStatus(page, 0);
  const uint8_t expected[] = {0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0};
  EXPECT_EQ(std::vector<uint8_t>(page, page + 16), std::vector<uint8_t>(expected, expected + 16));
  drive.passwordStatus = 1u << 17;
  ReadHddSecurityStatus(page, 0);
  EXPECT_EQ(page[10], 1);
  EXPECT_EQ(page[12], 0);
  EXPECT_EQ(page[14], 0);  // unlocked, by the user, bit 17 set
}

TEST_F(HddSecurity, FreezingOnceLocksEveryDriveAndWipesThePasswordsKept) {
  FakeDrive drive;
  drive.locked = true;
  drive.userPassword = "PW";
  Add(drive);
  HDD_SECURITY_DEVICE* record = GetHddSecurityDevice(0);
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(UnlockHddWithPassword(u"pw", *record, 1), EFI_SUCCESS);
  EXPECT_EQ(FreezeHddSecurityState(), EFI_SUCCESS);
  EXPECT_EQ(FreezeHddSecurityState(), EFI_SUCCESS);
  EXPECT_EQ(drive.freezes, 1);
  EXPECT_EQ(std::vector<uint8_t>(record->password, record->password + kHddPasswordBytes),
            std::vector<uint8_t>(kHddPasswordBytes, 0));
}

}  // namespace
