#include "engine/hii/FormSetStrings.h"

#include "forms/records/FormTables.h"

namespace {

// The FORM_SET opcode opens the forms package, after its 4-byte package header; its title and
// help ids follow the opcode header and the form set's GUID.
constexpr size_t kTitleOffset = 22;
constexpr size_t kHelpOffset = 24;

uint16_t ReadU16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

}  // namespace

EFI_STATUS GetFormSetStrings(EFI_HII_HANDLE handle, uint16_t* titleId, uint16_t* helpId) {
  if (handle == nullptr || titleId == nullptr || helpId == nullptr) return EFI_INVALID_PARAMETER;
  for (const forms::HII_HANDLE_RECORD& record : forms::gHandleRecords) {
    if (record.hiiHandle != handle || !record.formsPackage) continue;
    const uint8_t* package = record.formsPackage.get();
    const uint32_t length = package[0] | package[1] << 8 | package[2] << 16;
    if (length < kHelpOffset + 2) return EFI_INVALID_PARAMETER;
    *titleId = ReadU16(package + kTitleOffset);
    *helpId = ReadU16(package + kHelpOffset);
    return EFI_SUCCESS;
  }
  return EFI_INVALID_PARAMETER;
}
