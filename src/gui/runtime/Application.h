// The one application object of the graphical runtime: reads the keyboard and the pointer,
// hands what it reads to the registered listeners, runs the tickers and the per-pass events,
// and owns the main loop of setup and the loop of every modal dialog. Both loops poll and never
// wait; a byte flag ends each after a complete pass.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "engine/hooks/HookTable.h"
#include "engine/input/KeyCodeProtocol.h"
#include "gui/runtime/AppInterfaces.h"
#include "platform/uefi/Console.h"

namespace gui {

inline constexpr size_t MAX_KEY_LISTENERS = 5;
inline constexpr size_t MAX_POINTER_LISTENERS = 5;
inline constexpr size_t MAX_APP_TICKERS = 20;
inline constexpr size_t MAX_APP_EVENT_HANDLERS = 10;

// Set by the screens around RunModal to run exactly one pass (a repaint with input).
extern uint8_t gModalSinglePass;
// A page switch that the screens deferred to the main loop; `showDeferredPage` performs it.
extern uint8_t gPageSwitchPending;

// Where the pointer controller keeps the point of the press in progress.
struct PressPoint {
  int32_t x = -1;
  int32_t y = -1;
};

class CApplication {
 public:
  struct TickerRow {
    ITicker* ticker = nullptr;
    int32_t interval = 0;  // ms
    int64_t last = 0;      // ms of the last run
  };
  struct HandlerRow {
    IAppEventHandler* handler = nullptr;
    uint32_t type = 0;
    uint32_t argument = 0;
  };

  static CApplication& Instance();

  void Run();
  void RunModal();

  int32_t AddEventHandler(IAppEventHandler* handler, uint32_t type, uint32_t argument);
  void DispatchEvent(uint32_t type);

  void AddFocusTarget(CElement* element, bool enabled);
  void FocusFirst();
  void ClearFocus();
  void SetFocus(CElement* element);
  void ClearPointerHover();
  void CancelPointerCapture();

  int32_t PollKeyboard();
  int32_t PollPointer();
  void RunTickers();
  void DispatchKey();

  // Fields other modules read and write directly.
  uint8_t quit = 0;
  uint8_t modalExit = 0;
  // How many modal loops run now; a modal pass switches no pages.
  uint32_t modalDepth = 0;
  KEY_CODE_RECORD keyRecord{};
  uint8_t layoutPending = 0;
  uint8_t paintPending = 0;
  uint8_t animationPending = 0;
  uint32_t pointerX = 0;
  uint32_t pointerY = 0;
  uint8_t leftDown = 0;
  uint8_t middleDown = 0;
  uint8_t rightDown = 0;
  std::array<IKeyListener*, MAX_KEY_LISTENERS> keyListeners{};
  std::array<IPointerListener*, MAX_POINTER_LISTENERS> pointerListeners{};
  std::array<TickerRow, MAX_APP_TICKERS> tickers{};
  std::array<HandlerRow, MAX_APP_EVENT_HANDLERS> handlers{};
  APP_POINTER_STATE pointerState{};
  IPointerDevice* pointerDevice = nullptr;

  // The connections the other modules make when they start: the engine's default key map, the
  // display's pointer sprite, the pointer controller's press point, the screens' deferred page
  // switch and the form engine's drain of queued HII package changes (which itself leaves the
  // queue alone while a routing call or the text-mode page handler is busy with it).
  HookMapKeyFunction defaultKeyMap = nullptr;
  std::function<void(uint32_t x, uint32_t y)> movePointerSprite;
  PressPoint* pressPoint = nullptr;
  std::function<void()> showDeferredPage;
  std::function<void()> drainPackages;

  // Starts over with empty tables and looks the key interfaces up again (host tests).
  void Reset();

 private:
  CApplication() { Reset(); }
  void CommonPass();
  void HandleLeftButton();
  void HandleRightButton();
  void HandleMiddleButton();
  void HandleNoButton();
  template <typename F>
  void ToPointerListeners(F call);

  KEY_CODE_PROTOCOL* keyCode_ = nullptr;
  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* textInputEx_ = nullptr;
  EFI_KEY_DATA keyData_{};
};

}  // namespace gui
