// A driver's Configuration Access callback as the engine calls it around a user's change: what
// the driver is given, what it may refuse or rewrite, and what reaches the cache.
#include "forms/callbacks/QuestionCallback.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/post/PostScreenProtocol.h"
#include "forms/cache/ConfigStringAccess.h"
#include "forms/cache/VariableCache.h"
#include "forms/callbacks/QuestionChange.h"
#include "forms/defaults/DefaultCaches.h"
#include "forms/expr/HiiValue.h"
#include "forms/save/SaveActions.h"
#include "forms/save/SaveState.h"
#include "platform/uefi/Hii.h"
#include "tests/firmware/FakeHii.h"
#include "tests/forms/parse/DriverForms.h"
#include "tests/forms/records/FormTablesFixture.h"

namespace forms {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr EFI_GUID kTunerVendor = {
    0x7D6C5B4A, 0x2222, 0x4333, {0x84, 0x44, 0xA5, 0x55, 0x66, 0x66, 0x77, 0x77}};
enum { kBoost, kLevel, kLevelCheck, kOwner };

struct Call {
  EFI_BROWSER_ACTION action;
  uint16_t questionId;
  uint8_t type;
  uint64_t value;
  std::u16string text;  // a STRING value's text at the time of the call
  bool browserOpen;     // the browser's data was reachable from inside
};

// The driver's side: every call it got, and how it answers.
struct Driver {
  EFI_HII_CONFIG_ACCESS_PROTOCOL access{};
  EFI_HII_HANDLE handle = nullptr;
  std::vector<Call> calls;
  EFI_STATUS answerChanging = EFI_SUCCESS;
  EFI_STATUS answerDefault = EFI_UNSUPPORTED;  // most drivers leave defaults to the browser
  std::optional<uint64_t> rewrite;             // what the driver puts into the value on CHANGING
  EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_NONE;
};
Driver* gDriver = nullptr;

EFI_STATUS EFIAPI DriverCallback(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, EFI_BROWSER_ACTION action,
                                 uint16_t questionId, uint8_t type, EFI_IFR_TYPE_VALUE* value,
                                 EFI_BROWSER_ACTION_REQUEST* request) {
  Call call{action, questionId, type, 0, {}, gInQuestionCallbacks.Get() && gInRoutingCall.Get()};
  std::memcpy(&call.value, value, sizeof(call.value));
  if (type == IFR_TYPE_STRING)
    call.text =
        fake::FakeHii::Current().StringAt(gDriver->handle, "en-US", value->string).value_or(u"?");
  gDriver->calls.push_back(call);
  if (action == EFI_BROWSER_ACTION_DEFAULT_STANDARD) return gDriver->answerDefault;
  if (action != EFI_BROWSER_ACTION_CHANGING) return EFI_SUCCESS;
  if (gDriver->rewrite) std::memcpy(value, &*gDriver->rewrite, sizeof(uint64_t));
  *request = gDriver->request;
  return gDriver->answerChanging;
}

struct Dialog {
  std::u16string title, text;
};
std::vector<Dialog>* gDialogs = nullptr;
EFI_STATUS EFIAPI RecordDialog(const char16_t* title, const char16_t* text, uint8_t, uint8_t*) {
  gDialogs->push_back({title, text});
  return EFI_SUCCESS;
}

class QuestionCallbackTest : public test::FormTablesTest {
 protected:
  QuestionCallbackTest() {
    gDriver = &driver;
    gDialogs = &dialogs;
    driver.access.Callback = DriverCallback;
    post.ShowMessageDialog = RecordDialog;
    EFI_HANDLE engine = nullptr;
    firmware.Install(&engine, POST_SCREEN_PROTOCOL_GUID, &post);
    EFI_HANDLE fontHandle = nullptr;
    firmware.Install(&fontHandle, EFI_HII_FONT_PROTOCOL_GUID, &font);
    firmware.SetVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE_GUID, {'e', 'n', '-', 'U', 'S', 0});
    firmware.SetVariable(u"TunerCfg", kTunerVendor, Bytes(32, 0));
  }
  ~QuestionCallbackTest() override {
    for (auto* cache :
         {&gVariableSnapshot, &gVariableCache, &gStdDefaultsCache, &gMfgDefaultsCache})
      cache->Get().Release();
    gHandleRecords = {};
    gDriver = nullptr;
    gDialogs = nullptr;
  }

  // Publishes the form set, by a driver with a callback or (`withAccess` false) without one.
  void Publish(bool withAccess = true) {
    EFI_HANDLE agent = firmware.NewHandle();
    if (withAccess) firmware.Install(&agent, EFI_HII_CONFIG_ACCESS_PROTOCOL_GUID, &driver.access);
    std::ifstream in(CALLBACKS_PACKAGE, std::ios::binary);
    Bytes list{std::istreambuf_iterator<char>(in), {}};
    driver.handle = hii.Add(list, agent);
    const size_t length = list[20] | list[21] << 8 | list[22] << 16;
    records[0].formsPackage = platform::MakePoolArray<uint8_t>(length);
    std::memcpy(records[0].formsPackage.get(), list.data() + 20, length);
    records[0].hiiHandle = driver.handle;
    gHandleRecords = records;
    ASSERT_EQ(
        test::ParseDriverForms(builder, driver.handle, {records[0].formsPackage.get(), length}),
        EFI_SUCCESS);
    Install();
    ASSERT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);
    const SETUP_PAGE_RECORD* page = GetPage(1);
    for (uint32_t i = 0; i < page->controlCount; ++i) controls.push_back(page->controlOffsets[i]);
    ASSERT_EQ(controls.size(), 4u);
  }
  const SETUP_CONTROL_RECORD& Control(size_t n) { return *GetControl(controls[n]); }
  uint16_t Cached(size_t offset) {
    uint16_t value = 0xEEEE;
    EXPECT_EQ(GetVariableValue(Control(kBoost).variableIndex, offset, 2, &value, false),
              EFI_SUCCESS);
    return value;
  }
  std::vector<EFI_BROWSER_ACTION> Actions() const {
    std::vector<EFI_BROWSER_ACTION> actions;
    for (const Call& call : driver.calls) actions.push_back(call.action);
    return actions;
  }

  fake::FakeHii hii{firmware};
  POST_SCREEN_PROTOCOL post{};
  char font = 0;  // the HII services are located together; only the font's presence matters
  Driver driver;
  std::vector<Dialog> dialogs;
  HII_HANDLE_RECORD records[1];
  std::vector<uint32_t> controls;
};

TEST_F(QuestionCallbackTest, AcceptedChangeIsFollowedByChangedAndStaysInTheCache) {
  Publish();
  const uint16_t level = 4;
  ASSERT_EQ(ChangeQuestionValue(controls[kLevel], &level, 2), EFI_SUCCESS);
  EXPECT_EQ(Actions(), (std::vector<EFI_BROWSER_ACTION>{EFI_BROWSER_ACTION_CHANGING,
                                                        EFI_BROWSER_ACTION_CHANGED}));
  EXPECT_EQ(driver.calls[0].questionId, Control(kLevel).questionId);
  EXPECT_EQ(driver.calls[0].type, IFR_TYPE_UINT16);
  EXPECT_EQ(driver.calls[0].value, 4u);
  EXPECT_TRUE(driver.calls[0].browserOpen);
  EXPECT_EQ(Cached(2), 4);
  // Nothing reaches storage before a save.
  EXPECT_EQ(firmware.GetVariable(u"TunerCfg", kTunerVendor)->data[2], 0);
}

// Many drivers answer UNSUPPORTED to CHANGING and act on CHANGED; a driver without a callback
// interface has nothing to say. Either way the user's value is accepted.
TEST_F(QuestionCallbackTest, UnsupportedToChangingAcceptsTheValue) {
  Publish();
  driver.answerChanging = EFI_UNSUPPORTED;
  const uint8_t on = 1;
  EXPECT_EQ(ChangeQuestionValue(controls[kBoost], &on, 1), EFI_SUCCESS);
  EXPECT_EQ(Cached(0) & 0xFF, 1);
  EXPECT_EQ(Actions(), (std::vector<EFI_BROWSER_ACTION>{EFI_BROWSER_ACTION_CHANGING,
                                                        EFI_BROWSER_ACTION_CHANGED}));
}

TEST_F(QuestionCallbackTest, DriverWithoutCallbackInterfaceAcceptsTheValue) {
  Publish(false);
  const uint8_t on = 1;
  EXPECT_EQ(ChangeQuestionValue(controls[kBoost], &on, 1), EFI_SUCCESS);
  EXPECT_EQ(Cached(0) & 0xFF, 1);
  EXPECT_TRUE(driver.calls.empty());
}

TEST_F(QuestionCallbackTest, RefusedChangeRestoresThePreviousValue) {
  Publish();
  const uint16_t first = 3;
  ASSERT_EQ(ChangeQuestionValue(controls[kLevel], &first, 2), EFI_SUCCESS);
  driver.calls.clear();
  driver.answerChanging = EFI_ACCESS_DENIED;
  const uint16_t second = 7;
  EXPECT_EQ(ChangeQuestionValue(controls[kLevel], &second, 2), EFI_ACCESS_DENIED);
  EXPECT_EQ(Actions(), std::vector<EFI_BROWSER_ACTION>{EFI_BROWSER_ACTION_CHANGING});
  // The driver was asked about the new value while the cache held the old one.
  EXPECT_EQ(driver.calls[0].value, 7u);
  EXPECT_EQ(Cached(2), 3);
}

TEST_F(QuestionCallbackTest, DriverMayRewriteTheValueItIsGiven) {
  Publish();
  driver.rewrite = 5;
  const uint16_t level = 8;
  ASSERT_EQ(ChangeQuestionValue(controls[kLevel], &level, 2), EFI_SUCCESS);
  EXPECT_EQ(Cached(2), 5);
  EXPECT_EQ(driver.calls[1].value, 5u);  // CHANGED carries what the driver left
}

TEST_F(QuestionCallbackTest, DiscardRequestedFromChangingKeepsTheValueOut) {
  Publish();
  driver.request = EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD;
  SetBrowserActionRequestHandler([](EFI_BROWSER_ACTION_REQUEST) {
    gDiscardRequested.Get() = true;
    return EFI_SUCCESS;
  });
  driver.rewrite = 6;
  EXPECT_EQ(CallQuestionCallback(Control(kLevel), Control(kLevel).questionId, 0, QUESTION_CHANGING),
            EFI_SUCCESS);
  SetBrowserActionRequestHandler(nullptr);
  EXPECT_EQ(Cached(2), 0);
}

TEST_F(QuestionCallbackTest, FormOpenCarriesNoValueAndWritesNothingBack) {
  Publish();
  const uint16_t level = 6;
  ASSERT_EQ(SetVariableValue(Control(kLevel).variableIndex, 2, 2, &level), EFI_SUCCESS);
  driver.rewrite = 0;
  CallAllQuestionCallbacks(QUESTION_FORM_OPEN);
  ASSERT_EQ(driver.calls.size(), 3u);  // the three interactive questions
  for (const Call& call : driver.calls) {
    EXPECT_EQ(call.action, EFI_BROWSER_ACTION_FORM_OPEN);
    EXPECT_EQ(call.type, IFR_TYPE_UNDEFINED);
    EXPECT_TRUE(call.browserOpen);
  }
  EXPECT_EQ(Cached(2), 6);
}

TEST_F(QuestionCallbackTest, UnknownRequestIsUnsupported) {
  Publish();
  EXPECT_EQ(CallQuestionCallback(Control(kLevel), Control(kLevel).questionId, 0, 7),
            EFI_UNSUPPORTED);
  EXPECT_TRUE(driver.calls.empty());
}

TEST_F(QuestionCallbackTest, InconsistentValueIsRefusedWithTheDriversMessage) {
  Publish();
  const uint16_t good = 2, bad = 9;
  ASSERT_EQ(ChangeQuestionValue(controls[kLevel], &good, 2), EFI_SUCCESS);
  driver.calls.clear();
  EXPECT_EQ(ChangeQuestionValue(controls[kLevel], &bad, 2), EFI_ABORTED);
  EXPECT_EQ(Cached(2), 2);
  EXPECT_TRUE(driver.calls.empty());
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].text, u"Level 9 melts the part");
}

// The typed secret reaches the driver as a string of its package; afterwards that string is
// blank, and the cache keeps what the driver accepted.
TEST_F(QuestionCallbackTest, TypedPasswordDoesNotStayInTheDriversStrings) {
  Publish();
  const char16_t typed[8] = u"hunter2";
  ASSERT_EQ(ChangeQuestionValue(controls[kOwner], typed, sizeof(typed)), EFI_SUCCESS);
  ASSERT_EQ(driver.calls.size(), 2u);
  EXPECT_EQ(driver.calls[0].type, IFR_TYPE_STRING);
  EXPECT_EQ(driver.calls[0].text, u"hunter2");
  const EFI_STRING_ID id = static_cast<EFI_STRING_ID>(driver.calls[0].value);
  EXPECT_EQ(hii.StringAt(driver.handle, "en-US", id).value_or(u"?"), u"");
  char16_t cached[8] = {};
  ASSERT_EQ(GetVariableValue(Control(kOwner).variableIndex, 4, sizeof(cached), cached, false),
            EFI_SUCCESS);
  EXPECT_EQ(std::u16string(cached), u"hunter2");
}

// The form's own defaults reach the default caches; loading them asks the driver first and
// copies only what it leaves to the browser.
TEST_F(QuestionCallbackTest, DefaultsComeFromTheFormUnlessTheDriverSetsThemItself) {
  Publish();
  ASSERT_EQ(BuildDefaultCaches(), EFI_SUCCESS);
  uint16_t standard = 0, manufacturing = 0;
  const uint32_t index = Control(kLevel).variableIndex;
  ASSERT_EQ(GetVariableValue(index, 2, 2, &standard, true), EFI_SUCCESS);
  ASSERT_EQ(
      AccessCacheEntry(CacheAccess::Read, gMfgDefaultsCache.Get(), index, 2, 2, &manufacturing),
      EFI_SUCCESS);
  EXPECT_EQ(standard, 5);
  EXPECT_EQ(manufacturing, 6);

  LoadDefaults(gStdDefaultsCache.Get(), nullptr);
  EXPECT_EQ(Cached(2), 5);
  EXPECT_EQ(driver.calls.size(), 3u);  // each interactive question was asked first
  const uint16_t edited = 2;
  ASSERT_EQ(SetVariableValue(index, 2, 2, &edited), EFI_SUCCESS);
  driver.answerDefault = EFI_SUCCESS;
  LoadDefaults(gStdDefaultsCache.Get(), nullptr);
  EXPECT_EQ(Cached(2), 2);
  EXPECT_TRUE(gResetNeeded.Get());
  gResetNeeded.Get() = false;
}

}  // namespace
}  // namespace forms
