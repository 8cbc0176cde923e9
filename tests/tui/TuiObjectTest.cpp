// The object model: create chains, the control base and the hot key.
#include "tui/TuiObject.h"

#include <gtest/gtest.h>

#include "engine/support/ShiftState.h"
#include "tests/firmware/FakeFirmware.h"
#include "tests/tui/KeyQueue.h"
#include "tui/TuiControl.h"
#include "tui/TuiHotKey.h"
#include "tui/TuiInputEvent.h"

namespace {

TEST(TuiObject, CreateAllocatesOnceAndEndsWithTheMostDerivedTable) {
  fake::FakeFirmware firmware;
  const size_t pool = firmware.LivePoolAllocations();
  TUI_OBJECT* object = nullptr;
  ASSERT_EQ(TuiControlCreate(&object), EFI_SUCCESS);
  EXPECT_EQ(firmware.LivePoolAllocations(), pool + 1);
  EXPECT_EQ(object->methods, &TUI_CONTROL_METHODS_TABLE.object);

  // An existing record is built again in place, its table reset.
  object->methods = &TUI_OBJECT_METHODS_TABLE;
  ASSERT_EQ(TuiControlCreate(&object), EFI_SUCCESS);
  EXPECT_EQ(firmware.LivePoolAllocations(), pool + 1);
  EXPECT_EQ(object->methods, &TUI_CONTROL_METHODS_TABLE.object);

  EXPECT_EQ(object->methods->Draw(object), EFI_SUCCESS);
  EXPECT_EQ(object->methods->HandleInput(object, nullptr), EFI_UNSUPPORTED);
  EXPECT_EQ(MethodsOf<TUI_CONTROL_METHODS>(object).SetFocus(AsControl(object), 1), EFI_UNSUPPORTED);
  EXPECT_EQ(object->methods->Destroy(object, 1), EFI_SUCCESS);
  EXPECT_EQ(firmware.LivePoolAllocations(), pool);
  EXPECT_EQ(TUI_OBJECT_METHODS_TABLE.Destroy(nullptr, 1), EFI_SUCCESS);

  firmware.FailPoolAfter(0);
  TUI_OBJECT* none = nullptr;
  EXPECT_EQ(TuiControlCreate(&none), EFI_OUT_OF_RESOURCES);
  EXPECT_EQ(none, nullptr);
}

TEST(TuiControl, InitTakesOnlyAnActiveRecordWithAnOpcode) {
  fake::FakeFirmware firmware;
  TUI_OBJECT* object = nullptr;
  ASSERT_EQ(TuiControlCreate(&object), EFI_SUCCESS);
  TUI_CONTROL* control = AsControl(object);

  forms::SETUP_CONTROL_RECORD record{};
  record.flags = forms::SETUP_CONTROL_ACTIVE;
  record.prompt = 0x1234;
  EXPECT_EQ(object->methods->Init(object, &record), EFI_UNSUPPORTED);
  EXPECT_EQ(control->control.prompt, 0);
  record.ifrOpcode = 0x1000;
  record.flags = 0;
  EXPECT_EQ(object->methods->Init(object, &record), EFI_UNSUPPORTED);
  EXPECT_EQ(object->methods->Init(object, nullptr), EFI_UNSUPPORTED);
  record.flags = forms::SETUP_CONTROL_ACTIVE;
  EXPECT_EQ(object->methods->Init(object, &record), EFI_SUCCESS);
  EXPECT_EQ(control->control.prompt, 0x1234);
  EXPECT_EQ(control->control.ifrOpcode, 0x1000u);

  const auto& methods = MethodsOf<TUI_CONTROL_METHODS>(object);
  methods.SetColors(control, 0x1F, 0x40);
  methods.SetColors(control, 0x0E, 0);
  EXPECT_EQ(control->colourA, 0x0E);
  EXPECT_EQ(control->colourB, 0x40);
  methods.MoveTo(control, 3, 4);
  methods.Resize(control, 50, 6);
  EXPECT_EQ(control->column + control->row + control->width + control->height, 63);
  object->methods->Destroy(object, 1);
}

struct Fired {
  int count = 0;
  TUI_OBJECT* sender = nullptr;
  static EFI_STATUS Notify(void* context, TUI_OBJECT* sender, void* cookie) {
    auto* fired = static_cast<Fired*>(context);
    EXPECT_EQ(cookie, context);
    ++fired->count;
    fired->sender = sender;
    return EFI_SUCCESS;
  }
};

TEST(TuiHotKey, FiresForItsKeyAndWantedShiftStateOnly) {
  fake::FakeFirmware firmware;
  TUI_OBJECT* hotKey = nullptr;
  ASSERT_EQ(TuiHotKeyCreate(&hotKey), EFI_SUCCESS);
  TUI_HOT_KEY_ROW row{
      .key = tui_test::kScanF3 | uint64_t{SHIFT_STATE_SHIFT} << 32, .handler = 0, .flag = 7};
  ASSERT_EQ(hotKey->methods->Init(hotKey, &row), EFI_SUCCESS);
  Fired fired;
  hotKey->methods->SetNotify(hotKey, &fired, Fired::Notify, &fired);

  TUI_INPUT_EVENT event{};
  event.methods = &TUI_INPUT_EVENT_METHODS_TABLE;
  struct Case {
    KEY_CODE_RECORD key;
    bool fires;
  };
  const Case cases[] = {
      {tui_test::Scan(tui_test::kScanF3, SHIFT_STATE_VALID | 0x01), true},  // right Shift
      {tui_test::Scan(tui_test::kScanF3, SHIFT_STATE_VALID | 0x02), true},  // left Shift
      {tui_test::Scan(tui_test::kScanF3, SHIFT_STATE_VALID), false},
      {tui_test::Scan(tui_test::kScanF4, SHIFT_STATE_VALID | 0x01), false},
  };
  for (const Case& c : cases) {
    fired.count = 0;
    event.actionType = INPUT_ACTION_KEY;
    event.action.key = c.key;
    EXPECT_EQ(hotKey->methods->HandleInput(hotKey, &event) == EFI_SUCCESS, c.fires);
    EXPECT_EQ(fired.count, c.fires ? 1 : 0);
    // A fired key is consumed; any other stays for the next object.
    EXPECT_EQ(event.actionType, c.fires ? INPUT_ACTION_NONE : INPUT_ACTION_KEY);
  }
  EXPECT_EQ(fired.sender, hotKey);
  event.actionType = INPUT_ACTION_TICK;
  EXPECT_EQ(hotKey->methods->HandleInput(hotKey, &event), EFI_UNSUPPORTED);
  hotKey->methods->Destroy(hotKey, 1);
}

}  // namespace
