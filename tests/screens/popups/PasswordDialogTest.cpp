#include "screens/popups/PasswordDialog.h"

#include <gtest/gtest.h>

#include "forms/parse/HiiFormSets.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/security/HddSecurity.h"
#include "engine/security/Passwords.h"
#include "platform/Pool.h"
#include "platform/uefi/DevicePath.h"

#include "engine/input/KeyMap.h"
#include "forms/cache/VariableCache.h"
#include "forms/ifr/IfrOpcode.h"
#include "gui/elements/Element.h"
#include "gui/runtime/Application.h"
#include "gui/widgets/TextField.h"
#include "screens/launch/FrontEnd.h"
#include "screens/model/NodeTree.h"
#include "screens/popups/InstallPopups.h"
#include "screens/session/SetupSession.h"
#include "screens/widgets/NodeWidgets.h"
#include "screens/widgets/WidgetClasses.h"
#include "tests/firmware/FakeGraphics.h"
#include "tests/firmware/FakeSecurityDrive.h"
#include "tests/forms/cache/BoardCacheFixture.h"
#include "tests/screens/launch/FrontEndOnBoardCache.h"
#include "tests/screens/launch/RestingPointer.h"

namespace screens {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kPasswordVariable = 5;

// A PASSWORD question of 3 to 20 characters at offset 40 of the password variable.
Bytes PasswordOp() {
  Bytes op(17, 0);
  op[0] = forms::ifr::PASSWORD;
  op[1] = static_cast<uint8_t>(op.size());
  op[forms::ifr::kVarStoreInfoOffset] = 40;
  op[13] = 3;
  op[15] = 20;
  return op;
}

class PasswordDialogTest : public test::FrontEndOnBoardCache {
 protected:
};

PageItem* gQuestion = nullptr;
constexpr uint32_t kCurrentFieldKey = 0x2007;
constexpr uint32_t kNewFieldKey = 0x2010;
constexpr uint32_t kConfirmFieldKey = 0x2013;
constexpr uint32_t kOkKey = 0x2014;

void Type(PageNode* root, uint32_t key, std::u16string_view text) {
  auto* field = static_cast<gui::widgets::CTextField*>(FindNodeByKey(root, key)->widget);
  for (char16_t c : text) {
    gui::CApplication::Instance().keyRecord.UnicodeChar = c;
    field->OnKey(KEYCODE_LETTER);
  }
}

void PressOk(PageNode* root) {
  PageItem* ok = FindNodeByKey(root, kOkKey)->item;
  ok->Layout()->activate(ok);
}

bool CurrentLineShown(PageNode* root) {
  return FindNodeByKey(root, kCurrentFieldKey)->widget->GetElement()->GetVisible();
}

// A new password is stored encoded, in upper case; the next opening asks for it.
TEST_F(PasswordDialogTest, ANewPasswordIsStoredAndThenAskedFor) {
  EFI_HANDLE handle = nullptr;
  ASSERT_EQ(firmware.Install(&handle, POINTER_DEVICE_PROTOCOL_GUID, &pointer.protocol),
            EFI_SUCCESS);
  ASSERT_EQ(forms::LoadVariableCache(nullptr), EFI_SUCCESS);
  const Bytes op = PasswordOp();
  forms::SETUP_CONTROL_RECORD control{};
  control.kind = static_cast<uint16_t>(forms::SETUP_CONTROL_KIND::PASSWORD);
  control.variableIndex = kPasswordVariable;
  control.ifrOpcode = reinterpret_cast<uintptr_t>(op.data());
  PageItem question;
  question.source = ITEM_SOURCE_FORM;
  question.kind = ITEM_CONTROL_PROMPT;
  question.sourceRecord = &control;
  gQuestion = &question;
  RegisterBuiltWidgetClasses();
  InstallPopups();
  InstallSessionScreens([] { return true; },
                        [] {
                          OpenPasswordDialog(*gQuestion);
                          return true;
                        });
  static bool firstShown;
  static bool secondShown;
  gui::CApplication::Instance().drainPackages = [] {
    PageNode* root = PasswordDialogRoot();
    firstShown = CurrentLineShown(root);
    Type(root, kNewFieldKey, u"Abc");
    Type(root, kConfirmFieldKey, u"aBC");  // the setup password store ignores case
    PressOk(root);
    OpenPasswordDialog(*gQuestion);
    secondShown = CurrentLineShown(PasswordDialogRoot());
    gui::CApplication::Instance().quit = 1;
  };
  EXPECT_EQ(RunFrontEnd(), EFI_SUCCESS);
  gui::CApplication::Instance().drainPackages = nullptr;
  InstallSessionScreens(nullptr, nullptr);
  // The session keeps its parse tables for a later entry; the test gives them back.
  forms::FreeParseTables();
  EXPECT_FALSE(firstShown);
  EXPECT_TRUE(secondShown);
  Bytes stored(40, 0);
  ASSERT_EQ(forms::GetVariableValue(kPasswordVariable, 40, stored.size(), stored.data(), false),
            EFI_SUCCESS);
  platform::PoolPtr<char16_t> expected(EncodePasswordCopy(u"ABC", stored.size()));
  ASSERT_TRUE(expected);
  EXPECT_EQ(std::memcmp(stored.data(), expected.get(), stored.size()), 0);
}

constexpr uint32_t kHddSecurityVariable = 6;
constexpr uint8_t kUserPasswordField = 16;
fake::FakeSecurityDrive* gDrive = nullptr;

class DrivePasswordTest : public PasswordDialogTest, public testing::WithParamInterface<bool> {};

// On the drive security page the current password is asked and checked by unlocking the drive;
// the new one goes to the drive as its user password and never into the page's variable. When
// the drive refuses it, the dialog says so and nothing reports it stored.
TEST_P(DrivePasswordTest, ADrivePasswordIsCheckedAndSetByTheDrive) {
  EFI_HANDLE pointerHandle = nullptr;
  ASSERT_EQ(firmware.Install(&pointerHandle, POINTER_DEVICE_PROTOCOL_GUID, &pointer.protocol),
            EFI_SUCCESS);
  fake::FakeSecurityDrive drive;
  drive.refusesNewPasswords = GetParam();
  gDrive = &drive;
  drive.InstallOn(firmware);
  ASSERT_EQ(EnumerateHddSecurityDevices(), 1);
  ASSERT_EQ(forms::LoadVariableCache(nullptr), EFI_SUCCESS);

  Bytes op = PasswordOp();
  op[forms::ifr::kVarStoreInfoOffset] = kUserPasswordField;
  op[13] = 0;  // a drive takes 0 to 32 characters
  op[15] = 32;
  forms::SETUP_CONTROL_RECORD control{};
  control.kind = static_cast<uint16_t>(forms::SETUP_CONTROL_KIND::PASSWORD);
  control.variableIndex = kHddSecurityVariable;
  control.ifrOpcode = reinterpret_cast<uintptr_t>(op.data());
  PageItem question;
  question.source = ITEM_SOURCE_FORM;
  question.kind = ITEM_CONTROL_PROMPT;
  question.sourceRecord = &control;
  gQuestion = &question;
  RegisterBuiltWidgetClasses();
  InstallPopups();
  InstallSessionScreens([] { return true; }, [] { return true; });
  static bool currentShown;
  static std::vector<std::string> unlocksBeforeOk;
  gui::CApplication::Instance().drainPackages = [] {
    // The page shows the drive with security enabled and a user password installed.
    Bytes page(kHddSecurityVariableSize, 0);
    page[4] = 1;
    page[12] = 1;
    forms::AssignCacheEntry(*forms::gVariableCache->entry(kHddSecurityVariable), page.data(),
                            page.size());
    OpenPasswordDialog(*gQuestion);
    PageNode* root = PasswordDialogRoot();
    currentShown = CurrentLineShown(root);
    unlocksBeforeOk = gDrive->unlocks;  // asking whether to show the line tries nothing
    Type(root, kCurrentFieldKey, u"abc");
    Type(root, kNewFieldKey, u"New1");
    Type(root, kConfirmFieldKey, u"nEW1");
    PressOk(root);
    gui::CApplication::Instance().quit = 1;
  };
  EXPECT_EQ(RunFrontEnd(), EFI_SUCCESS);
  gui::CApplication::Instance().drainPackages = nullptr;
  InstallSessionScreens(nullptr, nullptr);
  forms::FreeParseTables();
  EXPECT_TRUE(currentShown);
  EXPECT_TRUE(unlocksBeforeOk.empty());
  EXPECT_EQ(drive.unlocks, std::vector<std::string>{"ABC"});
  EXPECT_EQ(drive.unlockTypes, std::vector<uint16_t>{HDD_USER_PASSWORD});
  EXPECT_EQ(drive.sets, std::vector<std::string>{"0:NEW1"});
  Bytes field(64, 0xEE);
  ASSERT_EQ(forms::GetVariableValue(kHddSecurityVariable, kUserPasswordField, field.size(),
                                    field.data(), false),
            EFI_SUCCESS);
  EXPECT_EQ(field, Bytes(64, 0)) << "the drive's password reached the page's variable";
  const bool stored = firmware.trace().find("lumo: password stored") != std::string::npos;
  const bool refused =
      firmware.trace().find("lumo: the drive refused the new password") != std::string::npos;
  EXPECT_EQ(stored, !drive.refusesNewPasswords);
  EXPECT_EQ(refused, drive.refusesNewPasswords);
  ResetHddSecurity();
  gDrive = nullptr;
}

INSTANTIATE_TEST_SUITE_P(TakenOrRefused, DrivePasswordTest, testing::Bool());

}  // namespace
}  // namespace screens
