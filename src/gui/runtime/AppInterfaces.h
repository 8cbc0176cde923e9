// What plugs into the application object: key and pointer listeners, tickers, handlers of the
// per-pass events, and the pointer device the screens supply.
#pragma once

#include <cstdint>

#include "platform/uefi/Base.h"

namespace gui {

class CElement;

enum APP_EVENT_TYPE : uint32_t {
  APP_EVENT_LAYOUT = 1,
  APP_EVENT_PAINT = 2,
  APP_EVENT_ANIMATE = 3,
};

class IKeyListener {
 public:
  virtual void OnKey(uint64_t keyCode) = 0;
  virtual void Reserved() {}
  virtual void AddFocusTarget(CElement* element, bool enabled) = 0;
  virtual void FocusFirst() = 0;
  virtual void UpdateFocusTargets(CElement** elements, uint32_t count) = 0;
  virtual void InsertFocusTargets(CElement* element, CElement** elements, uint32_t count) = 0;
  virtual void RemoveFocusTargets(CElement* element, CElement** elements, uint32_t count) = 0;
  virtual void Clear() = 0;
  virtual void EnsureFocus() = 0;
  virtual void SetFocus(CElement* element) = 0;
  virtual void KillFocus(CElement* element) = 0;
  virtual bool FindFocusTarget(int32_t direction, CElement** found) = 0;

 protected:
  ~IKeyListener() = default;
};

class IPointerListener {
 public:
  virtual void OnPointerMove(uint32_t x, uint32_t y, uint32_t flags) = 0;
  virtual void OnLeftDown(uint32_t x, uint32_t y, uint32_t flags) = 0;
  virtual void OnLeftUp(uint32_t x, uint32_t y, uint32_t flags) = 0;
  virtual void OnRightDown(uint32_t x, uint32_t y, uint32_t flags) = 0;
  virtual void OnRightUp(uint32_t x, uint32_t y, uint32_t flags) = 0;
  virtual void OnMiddleButton(uint32_t x, uint32_t y, uint32_t flags) = 0;
  virtual void OnExtraButton1(uint32_t, uint32_t, uint32_t) {}
  virtual void OnExtraButton2(uint32_t, uint32_t, uint32_t) {}
  virtual void OnExtraButton3(uint32_t, uint32_t, uint32_t) {}
  virtual void ClearHover() = 0;

 protected:
  ~IPointerListener() = default;
};

class ITicker {
 public:
  virtual void Tick() = 0;

 protected:
  ~ITicker() = default;
};

class IAppEventHandler {
 public:
  virtual void OnAppEvent(uint32_t type, uint32_t argument) = 0;

 protected:
  ~IAppEventHandler() = default;
};

// One pointer report: absolute position and the five button flags.
struct APP_POINTER_STATE {
  uint32_t x;
  uint32_t y;
  uint8_t left;
  uint8_t right;
  uint8_t middle;
  uint8_t wheelUp;
  uint8_t wheelDown;
};

// The screens' pointer device: one report per read (an error status when nothing changed),
// and a refresh at the end of every main-loop pass.
class IPointerDevice {
 public:
  virtual EFI_STATUS Read(APP_POINTER_STATE* state) = 0;
  virtual void Refresh() = 0;

 protected:
  ~IPointerDevice() = default;
};

}  // namespace gui
