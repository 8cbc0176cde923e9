#include "engine/post/PostScreen.h"

uint32_t gPostPhase = POST_PHASE_NOT_STARTED;

namespace {

uint32_t EFIAPI GetPostPhase() { return gPostPhase; }

// Services whose module is not part of this build answer that they do not apply.
template <typename... Args>
EFI_STATUS EFIAPI NotAvailable(Args...) {
  return EFI_UNSUPPORTED;
}

POST_SCREEN_PROTOCOL gPostScreen = {
    .RunPostToBoot = NotAvailable<>,
    .PrintPostLine = NotAvailable<const char16_t*>,
    .PrintPostText = NotAvailable<const char16_t*, uint64_t>,
    .DrawTextAsImage =
        NotAvailable<const char16_t*, uint64_t, uint64_t, uint32_t, uint32_t, uint32_t>,
    .ShowMessageDialog = NotAvailable<const char16_t*, const char16_t*, uint8_t, uint8_t*>,
    .LeaveLogoScreen = NotAvailable<>,
    .MoveCursor = NotAvailable<uint64_t, uint64_t>,
    .ReadCursor = NotAvailable<uint64_t*, uint64_t*>,
    .StartProgressBar = NotAvailable<uint64_t, uint64_t, uint64_t, uint64_t, uint64_t>,
    .StepProgressBar = NotAvailable<>,
    .GetPostPhase = GetPostPhase,
    .ShowInfoDialog = NotAvailable<const char16_t*, const char16_t*, uint64_t, EFI_EVENT*>,
    .SetTextColour = NotAvailable<uint32_t>,
    .ShowSelectionDialog = NotAvailable<EFI_HII_HANDLE, uint16_t, uint16_t,
                                        const POST_SELECTION_ITEM*, uint16_t, uint16_t*>,
    .ShowMessageDialogEx = NotAvailable<const char16_t*, const char16_t*, const char16_t*, uint8_t,
                                        uint8_t, const uint16_t*, uint16_t, const KEY_CODE_RECORD*,
                                        uint16_t, uint8_t*, KEY_CODE_RECORD*>,
    .ShowProgressDialog = NotAvailable<uint8_t, const char16_t*, const char16_t*, const char16_t*,
                                       uint8_t, void**, KEY_CODE_RECORD*>,
    .GetTextColour = NotAvailable<uint8_t*>,
    .ShowInputDialog =
        NotAvailable<EFI_HII_HANDLE, uint16_t, POST_INPUT_FIELD*, uint16_t, PostInputFilter>,
};

}  // namespace

POST_SCREEN_PROTOCOL& EnginePostScreen() { return gPostScreen; }
