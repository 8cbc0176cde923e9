// The information box of the POST screen services: shown without buttons and closed by its own
// timer, while the caller goes on with its work.
#include <algorithm>

#include "engine/post/TextScreenInfo.h"
#include "engine/text/TextScreen.h"
#include "engine/text/TimerEvent.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "tui/dialogs/DialogTexts.h"
#include "tui/dialogs/PostDialogs.h"

namespace {

constexpr uint64_t kTicksPerSecond = 10'000'000;  // 100 ns units

ENGINE_MESSAGE_RECORD gInfoRecord{};
TUI_OBJECT* gInfoBox = nullptr;
// Counts the boxes shown; a timer knows the number of the box it was armed for, since a newer
// box may well sit at the freed address of an older one.
uintptr_t gInfoBoxNumber = 0;

// The screen as it was before the box, to put back under it when it goes.
SCREEN_BUFFER* gUnderInfoBox = nullptr;

// Puts back only the cells the box and its shadow covered: the caller may have drawn
// elsewhere on the screen since.
void RestoreUnderBox(const TUI_CONTROL& box) {
  SCREEN_BUFFER* live = ScreenBuffer();
  if (gUnderInfoBox == nullptr || live == nullptr) return;
  const uint64_t columns = TextColumns();
  const uint64_t lastRow = std::min<uint64_t>(box.row + box.height + 1u, TextRows());
  const uint64_t lastColumn = std::min<uint64_t>(box.column + box.width + 2u, columns);
  for (uint64_t row = box.row; row < lastRow; ++row) {
    for (uint64_t column = box.column; column < lastColumn; ++column) {
      const uint64_t cell = row * columns + column;
      if (cell >= kScreenCells) break;
      live->Character[cell] = gUnderInfoBox->Character[cell];
      live->Attribute[cell] = gUnderInfoBox->Attribute[cell];
    }
  }
  MarkRowsDirty(box.row, lastRow);
}

void DestroyInfoBox() {
  if (gInfoBox != nullptr) {
    RestoreUnderBox(*AsControl(gInfoBox));
    gInfoBox->methods->Destroy(gInfoBox, 1);
    FlushScreenBuffer();
  }
  gInfoBox = nullptr;
  platform::FreePoolMemory(gUnderInfoBox);
  gUnderInfoBox = nullptr;
}

// Each timer closes only the box it was armed for: a newer box has a timer of its own.
void EFIAPI CloseInfoBox(EFI_EVENT event, void* context) {
  if (gInfoBox != nullptr && reinterpret_cast<uintptr_t>(context) == gInfoBoxNumber)
    DestroyInfoBox();
  platform::BootServices().CloseEvent(event);
}

}  // namespace

EFI_STATUS EFIAPI RunInfoDialog(const char16_t* title, const char16_t* text, uint64_t seconds,
                                EFI_EVENT* closeEvent) {
  if (!SetDialogTexts(gInfoRecord, title, text)) return EFI_OUT_OF_RESOURCES;
  DestroyInfoBox();
  gUnderInfoBox = SaveScreen();
  EFI_STATUS status = EFI_SUCCESS;
  gInfoBox = CreateMessageBox(gInfoRecord, 0, nullptr, &status);
  ++gInfoBoxNumber;
  if (gInfoBox == nullptr) {
    DestroyInfoBox();
    return EFI_ERROR(status) ? status : EFI_OUT_OF_RESOURCES;
  }
  MethodsOf<TUI_MESSAGE_BOX_METHODS>(gInfoBox).SetType(AsControl(gInfoBox), MESSAGE_BOX_NO_BUTTONS);
  gInfoBox->methods->Draw(gInfoBox);
  if (seconds == 0) return EFI_SUCCESS;
  EFI_EVENT timer = nullptr;
  status = CreateTimerEvent(&timer, CloseInfoBox, reinterpret_cast<void*>(gInfoBoxNumber),
                            TimerRelative, seconds * kTicksPerSecond, TPL_CALLBACK);
  if (EFI_ERROR(status)) return status;
  if (closeEvent != nullptr) *closeEvent = timer;
  return EFI_SUCCESS;
}
