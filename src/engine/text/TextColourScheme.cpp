#include "engine/text/TextColourScheme.h"

#include <array>

namespace {

// EFI text attributes (or attribute parts) of the text-mode controls and dialogs, in the order
// of the hook's out-parameters.
std::array<uint8_t, 15> gTextColourScheme = {
    0x70, 0x08, 0x70, 0x01, 0x70, 0x0F, 0x70, 0x01, 0x70, 0x0F, 0x01, 0x10, 0x0F, 0x0F, 0x10,
};

}  // namespace

EFI_STATUS GetTextColourScheme(const ControlColourOutputs& colours) {
  for (size_t i = 0; i < colours.size(); ++i) {
    if (colours[i] != nullptr) *colours[i] = gTextColourScheme[i];
  }
  return EFI_SUCCESS;
}

std::array<uint8_t, 15>& TextColourScheme() { return gTextColourScheme; }
