#include "forms/cache/VariableConversion.h"

namespace forms {

// The platform's language list and the boot and driver option model belong to the boot
// options; until the engine keeps them, a control cannot address the language or an order slot,
// and such a write is refused rather than stored unconverted, which would put a position into
// PlatformLang or a half order into BootOrder.
EFI_STATUS PrepareVariableValue(uint32_t index, UINTN offset, UINTN width, const void* data,
                                ConvertedValue& converted) {
  converted = {};
  switch (index) {
    case kLanguageVariable:
    case kBootOrderVariable:
    case kLegacyDevOrderVariable:
    case kDriverOrderVariable:
      return EFI_UNSUPPORTED;
    default:
      converted.data = data;
      converted.offset = offset;
      converted.width = width;
      return EFI_SUCCESS;
  }
}

}  // namespace forms
