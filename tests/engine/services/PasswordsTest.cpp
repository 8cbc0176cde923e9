// The setup and boot passwords over the board's password variable: which entry gives which
// access, what a try costs, and how the stored form is made.
#include "engine/security/Passwords.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>

#include "BuildSettings.h"
#include "engine/bootflow/BootFlowTable.h"
#include "engine/input/KeyCodeProtocol.h"
#include "engine/post/BoardSetupVariables.h"
#include "engine/post/PostFlowState.h"
#include "forms/cache/VariableCache.h"
#include "forms/conditions/ConditionState.h"
#include "tests/forms/cache/BoardCacheFixture.h"

namespace forms::test {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr EFI_GUID kSystemAccess = {
    0xE770BB69, 0xBCB4, 0x4D04, {0x9E, 0x97, 0x23, 0xFF, 0x94, 0x56, 0xFE, 0xAC}};
constexpr EFI_GUID kVedadaSetup = {
    0xC811FA38, 0x42C8, 0x4579, {0xA9, 0xBB, 0x60, 0xE9, 0x4E, 0xDD, 0xFB, 0x34}};
constexpr uint16_t kScanEscape = 0x17;

// Keys typed once the prompt waits for them (it has stalled once), one after the other; once
// they are used up every key is Enter, so that a prompt that goes on asking ends its tries.
std::deque<KEY_CODE_RECORD> gKeys;
bool gWaiting = false;
using StallFunction = EFI_STATUS(EFIAPI*)(UINTN);
StallFunction gStall = nullptr;
EFI_STATUS EFIAPI Stall(UINTN microseconds) {
  gWaiting = true;
  return gStall(microseconds);
}
EFI_STATUS EFIAPI ReadKey(KEY_CODE_PROTOCOL*, KEY_CODE_RECORD* key) {
  *key = {};
  if (!gWaiting) return EFI_NOT_READY;
  if (gKeys.empty()) {
    key->UnicodeChar = u'\r';
    return EFI_SUCCESS;
  }
  *key = gKeys.front();
  gKeys.pop_front();
  return EFI_SUCCESS;
}
// A prompt starts by polling the hot keys, before it waits for a key.
void KeyBeforePrompt() { gWaiting = false; }
void Type(const std::u16string& text) {
  for (char16_t c : text) {
    KEY_CODE_RECORD key{};
    key.UnicodeChar = c;
    gKeys.push_back(key);
  }
}
void Escape() {
  KEY_CODE_RECORD key{};
  key.ScanCode = kScanEscape;
  gKeys.push_back(key);
}

Bytes Field(const std::u16string& text, bool encode) {
  Bytes field(kPasswordFieldBytes, 0);
  std::memcpy(field.data(), text.data(), text.size() * sizeof(char16_t));
  if (encode) EncodePassword(field.data(), field.size());
  return field;
}

class PasswordsTest : public BoardCache {
 protected:
  PasswordsTest() {
    gKeys.clear();
    gWaiting = false;
    gStall = firmware.system()->BootServices->Stall;
    firmware.system()->BootServices->Stall = Stall;
    gAccessLevel = ACCESS_UNDECIDED;
    keys.ReadKeyCode = ReadKey;
    EFI_HANDLE input = nullptr;
    firmware.Install(&input, KEY_CODE_PROTOCOL_GUID, &keys);
    firmware.system()->ConsoleInHandle = input;
  }
  ~PasswordsTest() override { gAccessLevel = ACCESS_UNDECIDED; }
  void Store(const Bytes& user, const Bytes& admin) {
    Bytes variable = user;
    variable.insert(variable.end(), admin.begin(), admin.end());
    variable.push_back(0);
    firmware.SetVariable(u"VEDADASetup", kVedadaSetup, variable);
  }
  int SystemAccess() const {
    const fake::Variable* access = firmware.GetVariable(u"SystemAccess", kSystemAccess);
    return access == nullptr || access->data.size() != 1 ? -1 : access->data[0];
  }
  KEY_CODE_PROTOCOL keys{};
};

TEST(PasswordEncoding, UpperCaseThenEachCharacterXorItsPositionTimesTheKey) {
  char16_t text[3] = {u'a', u'B', u'\0'};
  EncodePassword(text, sizeof(text));
  EXPECT_EQ(text[0],
            static_cast<char16_t>(u'A' ^ static_cast<uint16_t>(1 * build::kPasswordEncodingKey)));
  EXPECT_EQ(text[1],
            static_cast<char16_t>(u'B' ^ static_cast<uint16_t>(2 * build::kPasswordEncodingKey)));
  EXPECT_EQ(text[2], static_cast<char16_t>(static_cast<uint16_t>(3 * build::kPasswordEncodingKey)));
  EXPECT_NE(build::kPasswordEncodingKey, 0u);
}

TEST_F(PasswordsTest, OnlyAUserPasswordGivesAdministratorAccessAndSkipsTheSetupPrompt) {
  Store(Field(u"SECRET", true), Bytes(kPasswordFieldBytes, 0));
  EXPECT_EQ(GetPasswordInstalledStatus(), PASSWORD_USER_INSTALLED);
  KeyBeforePrompt();
  Type(u"secret\r");  // lower case is accepted
  EXPECT_EQ(BootPasswordCheck(), 1u);
  EXPECT_EQ(gAccessLevel, ACCESS_ADMINISTRATOR);
  EXPECT_EQ(SystemAccess(), 0);
  SetupPasswordCheck();  // already decided: no prompt, no keys read
  EXPECT_EQ(gAccessLevel, ACCESS_ADMINISTRATOR);
}

TEST_F(PasswordsTest, WithBothPasswordsEachGivesItsOwnAccess) {
  struct Case {
    std::u16string typed;
    uint32_t level;
    int systemAccess;
  };
  for (const Case& c :
       {Case{u"user\r", ACCESS_USER, 1}, Case{u"ADMIN\r", ACCESS_ADMINISTRATOR, 0}}) {
    gAccessLevel = ACCESS_UNDECIDED;
    // The administrator's field holds the plain upper-case text: that matches too.
    Store(Field(u"USER", true), Field(u"ADMIN", false));
    KeyBeforePrompt();
    Type(c.typed);
    uint8_t tries = 3;
    EXPECT_EQ(RunPasswordPrompt(&tries), c.level) << std::string(c.typed.begin(), c.typed.end());
    EXPECT_EQ(tries, 3);
    EXPECT_EQ(SystemAccess(), c.systemAccess);
  }
}

TEST_F(PasswordsTest, EscCostsNoTryAndThreeWrongEntriesGiveNoAccess) {
  Store(Field(u"SECRET", true), Bytes(kPasswordFieldBytes, 0));
  KeyBeforePrompt();
  Escape();
  Type(u"wrong\r\r");  // the message waits for Enter
  Type(u"secret\r");
  uint8_t tries = 3;
  EXPECT_EQ(RunPasswordPrompt(&tries), ACCESS_ADMINISTRATOR);
  EXPECT_EQ(tries, 2);

  gAccessLevel = ACCESS_UNDECIDED;
  KeyBeforePrompt();
  Type(u"one\r\rtwo\r\rthree\r");
  tries = 3;
  EXPECT_EQ(RunPasswordPrompt(&tries), ACCESS_UNDECIDED);
  EXPECT_EQ(tries, 0);
  EXPECT_EQ(gAccessLevel, ACCESS_UNDECIDED);
}

TEST_F(PasswordsTest, WithoutABootPolicyRecordThePromptIsStillAsked) {
  Store(Field(u"SECRET", true), Bytes(kPasswordFieldBytes, 0));
  KeyBeforePrompt();
  Type(u"secret\r");
  EXPECT_EQ(CheckBootPasswordPolicy(), 1u);
  EXPECT_EQ(gAccessLevel, ACCESS_ADMINISTRATOR);
}

TEST_F(PasswordsTest, AVariableOfTheWrongSizeMeansNoPassword) {
  firmware.SetVariable(u"VEDADASetup", kVedadaSetup, Bytes(80, 1));
  EXPECT_EQ(GetPasswordInstalledStatus(), 0u);
  EXPECT_EQ(BootPasswordCheck(), 0u);
  SetupPasswordCheck();
  EXPECT_EQ(gAccessLevel, ACCESS_ADMINISTRATOR);
  EXPECT_EQ(SystemAccess(), 0);
}

TEST_F(PasswordsTest, TheBootMenuStaysClosedToTheUserPassword) {
  firmware.SetVariable(kSetupVariableName, SETUP_VARIABLE_GUID, Bytes(kSetupVariableSize, 0));
  struct Case {
    bool user, administrator;
    uint32_t access;
    uint8_t opens;
  };
  const Case cases[] = {
      {true, false, ACCESS_ADMINISTRATOR, 0}, {true, true, ACCESS_USER, 0},
      {true, true, ACCESS_ADMINISTRATOR, 1},  {false, true, ACCESS_UNDECIDED, 1},
      {false, false, ACCESS_UNDECIDED, 1},
  };
  const Bytes none(kPasswordFieldBytes, 0);
  for (const auto& c : cases) {
    Store(c.user ? Field(u"USER", true) : none, c.administrator ? Field(u"ADMIN", true) : none);
    gAccessLevel = c.access;
    gEnterSetupRequest = 0;
    EXPECT_EQ(BootFlowEnterSetup(BOOT_FLOW_ENTRY{}), EFI_SUCCESS);
    EXPECT_EQ(gEnterSetupRequest, c.opens) << c.user << c.administrator << c.access;
  }
  gEnterSetupRequest = 0;
}

}  // namespace
}  // namespace forms::test
