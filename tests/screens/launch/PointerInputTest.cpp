#include "screens/launch/PointerInput.h"

#include <gtest/gtest.h>

namespace screens {
namespace {

// A pointer device that reports what the test sets.
struct ScriptedPointer {
  POINTER_DEVICE_PROTOCOL protocol{};
  int32_t x = 0;
  int32_t y = 0;
  uint32_t code = POINTER_CODE_NONE;

  ScriptedPointer() {
    protocol.Poll = Poll;
    protocol.GetPosition = GetPosition;
    protocol.GetButtonState = GetButtonState;
  }
  static EFI_STATUS EFIAPI Poll(POINTER_DEVICE_PROTOCOL*) { return EFI_SUCCESS; }
  static EFI_STATUS EFIAPI GetPosition(POINTER_DEVICE_PROTOCOL* self, int32_t* px, int32_t* py,
                                       int32_t* wheel) {
    auto* me = reinterpret_cast<ScriptedPointer*>(self);
    *px = me->x;
    *py = me->y;
    *wheel = 0;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI GetButtonState(POINTER_DEVICE_PROTOCOL* self, uint32_t* out) {
    *out = reinterpret_cast<ScriptedPointer*>(self)->code;
    return EFI_SUCCESS;
  }
};
static_assert(offsetof(ScriptedPointer, protocol) == 0);

struct Flags {
  uint8_t left, right, middle, up, down;
  bool operator==(const Flags&) const = default;
};
Flags FlagsOf(const gui::APP_POINTER_STATE& s) {
  return {s.left, s.right, s.middle, s.wheelUp, s.wheelDown};
}

TEST(PointerInput, EachButtonCodeSetsExactlyItsFlag) {
  const struct {
    uint32_t code;
    Flags flags;
  } cases[] = {
      {POINTER_CODE_LEFT, {1, 0, 0, 0, 0}},       {POINTER_CODE_RIGHT, {0, 1, 0, 0, 0}},
      {POINTER_CODE_MIDDLE, {0, 0, 1, 0, 0}},     {POINTER_CODE_WHEEL_UP, {0, 0, 0, 1, 0}},
      {POINTER_CODE_WHEEL_DOWN, {0, 0, 0, 0, 1}}, {3, {0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    ScriptedPointer device;
    CPointerInput input(&device.protocol, 1024, 768);
    device.code = c.code;
    gui::APP_POINTER_STATE state{};
    ASSERT_EQ(input.Read(&state), EFI_SUCCESS) << c.code;
    EXPECT_EQ(FlagsOf(state), c.flags) << c.code;
  }
}

TEST(PointerInput, OnlyAChangeMakesAReport) {
  ScriptedPointer device;
  device.x = 10;
  device.y = 20;
  CPointerInput input(&device.protocol, 1024, 768);
  gui::APP_POINTER_STATE state{};
  EXPECT_EQ(input.Read(&state), EFI_NOT_READY);  // as it was at the start

  device.x = 11;
  EXPECT_EQ(input.Read(&state), EFI_SUCCESS);
  EXPECT_EQ(state.x, 11u);
  EXPECT_EQ(input.Read(&state), EFI_NOT_READY);

  device.code = POINTER_CODE_LEFT;  // the button alone
  EXPECT_EQ(input.Read(&state), EFI_SUCCESS);
  EXPECT_EQ(state.left, 1);
}

TEST(PointerInput, PositionsOffTheScreenArePinnedToItsEdge) {
  ScriptedPointer device;
  CPointerInput input(&device.protocol, 1024, 768);
  device.x = -5;
  device.y = 5000;
  gui::APP_POINTER_STATE state{};
  ASSERT_EQ(input.Read(&state), EFI_SUCCESS);
  EXPECT_EQ(state.x, 0u);
  EXPECT_EQ(state.y, 767u);
}

TEST(PointerInput, WithoutADeviceNothingIsRead) {
  CPointerInput input(nullptr, 1024, 768);
  gui::APP_POINTER_STATE state{};
  EXPECT_TRUE(EFI_ERROR(input.Read(&state)));
}

}  // namespace
}  // namespace screens
