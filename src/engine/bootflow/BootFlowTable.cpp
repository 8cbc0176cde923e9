#include "engine/bootflow/BootFlowTable.h"

#include <cstring>

#include "engine/boot/BootDevices.h"
#include "engine/boot/BootLaunch.h"
#include "engine/bootflow/BootFlowVariable.h"
#include "engine/post/PostFlowState.h"
#include "engine/support/ProtocolEvent.h"
#include "forms/records/FormTables.h"
#include "platform/Firmware.h"

uint32_t gFirstSetupPage = UINT32_MAX;
BootFlowHandler gKeyCallbackHandler = nullptr;

namespace {

std::span<const BOOT_FLOW_ENTRY> gTable;

// Signalled before the built-in shell is tried, when no option and no loader booted.
constexpr EFI_GUID kBeforeBuiltInShellGuid = {
    0x06449BC5, 0x4494, 0x4F8C, {0x87, 0x73, 0x1D, 0x24, 0x64, 0xC0, 0xE7, 0xEC}};
// The board's built-in shell in the firmware volume.
constexpr EFI_GUID kBuiltInShellFileGuid = {
    0xC57AD6B7, 0x0515, 0x40A8, {0x9D, 0x21, 0x55, 0x16, 0x52, 0x85, 0x4E, 0x37}};

}  // namespace

void InstallBootFlowTable(std::span<const BOOT_FLOW_ENTRY> table) { gTable = table; }

uint32_t EffectiveBootFlowValue() {
  uint32_t tpm = 0;
  UINTN size = sizeof(tpm);
  if (!EFI_ERROR(platform::RuntimeServices().GetVariable(
          TPM_BOOT_FLOW_VARIABLE_NAME, &TPM_BOOT_FLOW_VARIABLE_GUID, nullptr, &size, &tpm)) &&
      size == sizeof(tpm) && tpm != 0)
    return tpm;
  return ReadBootFlowVariable();
}

const BOOT_FLOW_ENTRY* FindBootFlowRow() {
  uint32_t value = EffectiveBootFlowValue();
  for (const auto& row : gTable) {
    if (row.value == BOOT_FLOW_TABLE_END) break;
    if (row.value == value) return &row;
  }
  return nullptr;
}

void SelectBootFlowPage(const BOOT_FLOW_ENTRY& row) {
  for (uint32_t id = 0; id < forms::PageCount(); ++id) {
    const forms::SETUP_PAGE_RECORD* page = forms::GetPage(id);
    if (page == nullptr || page->formId != row.formId) continue;
    const forms::FORM_SET_INFO* formSet = forms::GetFormSet(page->formSetIndex);
    if (formSet == nullptr || formSet->formSetClass != row.formSetClass ||
        formSet->formSetSubclass != row.formSetSubclass)
      continue;
    gEnterSetupRequest = 1;
    gFirstSetupPage = id;
    return;
  }
}

EFI_STATUS RunBootFlowEntry() {
  const BOOT_FLOW_ENTRY* row = FindBootFlowRow();
  if (row == nullptr) return EFI_SUCCESS;
  EFI_STATUS status = row->handler != nullptr ? row->handler(*row) : EFI_SUCCESS;
  if (row->openPage && row->formSetClass != 0) SelectBootFlowPage(*row);
  if (row->skipSetup) {
    gEnterSetupRequest = 0;
    return EFI_NOT_STARTED;
  }
  return row->returnHandlerResult ? status : EFI_UNSUPPORTED;
}

EFI_STATUS RunBootFlowBoot() {
  const BOOT_FLOW_ENTRY* row = FindBootFlowRow();
  if (row == nullptr) return EFI_SUCCESS;
  if (row->formSetClass != 0) {
    SelectBootFlowPage(*row);
    return EFI_NOT_STARTED;
  }
  if (row->defaultLoader) {
    BootFilePath(REMOVABLE_MEDIA_LOADER);
    SignalProtocolEvent(kBeforeBuiltInShellGuid);
    BootFirmwareFile(kBuiltInShellFileGuid);
  }
  return row->notStarted ? EFI_NOT_STARTED : EFI_UNSUPPORTED;
}

EFI_STATUS BootFlowHotKeyBoot(const BOOT_FLOW_ENTRY&) {
  if (gHotKeyBootOption == UINT64_MAX) return EFI_NOT_FOUND;
  return BootOptionByNumber(static_cast<uint16_t>(gHotKeyBootOption), nullptr, 0);
}

EFI_STATUS BootFlowBootOnce(const BOOT_FLOW_ENTRY&) {
  gBootFlowRequest = BOOT_FLOW_BOOT_ONCE;
  return EFI_SUCCESS;
}

EFI_STATUS BootFlowKeyCallback(const BOOT_FLOW_ENTRY& row) {
  return gKeyCallbackHandler != nullptr ? gKeyCallbackHandler(row) : EFI_SUCCESS;
}
