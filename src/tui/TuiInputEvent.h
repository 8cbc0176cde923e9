// The input-action object every text-mode modal loop takes its keys and clock ticks from. A
// periodic timer counts 0.1-second ticks; GetAction hands out a pending action, else the ticks
// counted, else a key read within 50 ms. Whoever consumes an action clears it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/input/KeyRecord.h"
#include "platform/uefi/Base.h"

enum INPUT_ACTION : uint16_t {
  INPUT_ACTION_NONE = 0,
  INPUT_ACTION_KEY = 1,
  INPUT_ACTION_TICK = 2,
  INPUT_ACTION_POINTER = 3,
};

struct TUI_INPUT_EVENT;

struct TUI_INPUT_EVENT_METHODS {
  EFI_STATUS (*Create)(TUI_INPUT_EVENT** event);
  EFI_STATUS (*Destroy)(TUI_INPUT_EVENT* event, uint8_t freeRecord);
  // UNSUPPORTED when nothing is pending, no tick counted and no key came in time.
  EFI_STATUS (*GetAction)(TUI_INPUT_EVENT* event);
  EFI_STATUS (*ClearAction)(TUI_INPUT_EVENT* event);
};

// The data of an action, by its type.
union TUI_ACTION_DATA {
  KEY_CODE_RECORD key;
  uint32_t ticks;
  POINTER_ACTION_RECORD pointer;
  uint8_t bytes[20];
};
static_assert(sizeof(TUI_ACTION_DATA) == 20);

struct TUI_INPUT_EVENT {
  const TUI_INPUT_EVENT_METHODS* methods;
  uint16_t actionType;
  TUI_ACTION_DATA action;
  // Written by the timer's notify function at TPL_CALLBACK, read and reset by GetAction.
  volatile uint32_t tickCount;
  EFI_EVENT timer;
};
static_assert(offsetof(TUI_INPUT_EVENT, actionType) == 8);
static_assert(offsetof(TUI_INPUT_EVENT, action) == 12);
static_assert(offsetof(TUI_INPUT_EVENT, tickCount) == 32);
static_assert(offsetof(TUI_INPUT_EVENT, timer) == 40);

// 100 ms in the timer's 100 ns units.
inline constexpr uint64_t kInputTickPeriod = 1'000'000;

extern const TUI_INPUT_EVENT_METHODS TUI_INPUT_EVENT_METHODS_TABLE;

// SUCCESS once the record exists, whether or not the timer could be armed: without it the loops
// still get keys.
EFI_STATUS TuiInputEventCreate(TUI_INPUT_EVENT** event);
EFI_STATUS TuiInputEventDestroy(TUI_INPUT_EVENT* event, uint8_t freeRecord);
EFI_STATUS TuiInputEventGetAction(TUI_INPUT_EVENT* event);
EFI_STATUS TuiInputEventClearAction(TUI_INPUT_EVENT* event);
