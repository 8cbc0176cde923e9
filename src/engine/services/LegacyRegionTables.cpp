#include "engine/services/LegacyRegionTables.h"

#include "engine/services/CsmPolicy.h"
#include "engine/services/PlatformService.h"
#include "engine/support/Variables.h"
#include "platform/Hardware.h"
#include "platform/PerBinding.h"

namespace {

constexpr EFI_GUID kLegacyRegionCopyGuid = {
    0x01FA319E, 0xC36C, 0x4F19, {0x9D, 0x9D, 0xD0, 0x29, 0x0D, 0xBE, 0xE9, 0x28}};
constexpr EFI_GUID kAcpi20TableGuid = {
    0x8868E871, 0xE4F1, 0x11D3, {0xBC, 0x22, 0x00, 0x80, 0xC7, 0x3C, 0x88, 0x81}};
constexpr EFI_GUID kAcpi10TableGuid = {
    0xEB9D2D30, 0x2D88, 0x11D3, {0x9A, 0x16, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};
constexpr EFI_GUID kSmbiosTableGuid = {
    0xEB9D2D31, 0x2D88, 0x11D3, {0x9A, 0x16, 0x00, 0x90, 0x27, 0x3F, 0xC1, 0x4D}};

constexpr size_t kRsdpSize = 36;
constexpr size_t kSmbiosEntrySize = 31;
constexpr UINTN kParagraph = 16;
constexpr char kIfeSignature[] = "IFE$";

constexpr uint32_t kSysCfgMsr = 0xC0010010;
constexpr uint64_t kFixedMtrrModifyAndEnable = (1ull << 18) | (1ull << 19);
constexpr uint32_t kLegacyRegionMtrrs[] = {0x26E, 0x26F, 0x26C, 0x26D};
constexpr uint64_t kReadWriteDram = 0x1818181818181818;

struct LegacyCopy {
  uint64_t address = 0;
  uint64_t length = 0;
};
platform::PerBinding<LegacyCopy> gLegacyRsdpCopy;

using CopyToLegacyRegion = EFI_STATUS(EFIAPI*)(PlatformService* self, const void* data,
                                               UINTN alignment, UINTN size, uint64_t* address);

// Opens (or closes again) the legacy BIOS region for writing through the fixed-range MTRRs.
void UnlockLegacyRegion(bool open, uint64_t saved[4]) {
  const uint64_t sysCfg = platform::ReadMsr(kSysCfgMsr);
  platform::WriteMsr(kSysCfgMsr, sysCfg | kFixedMtrrModifyAndEnable);
  for (size_t i = 0; i < 4; ++i) {
    if (open) {
      saved[i] = platform::ReadMsr(kLegacyRegionMtrrs[i]);
      platform::WriteMsr(kLegacyRegionMtrrs[i], kReadWriteDram);
    } else {
      platform::WriteMsr(kLegacyRegionMtrrs[i], saved[i]);
    }
  }
  platform::WriteMsr(kSysCfgMsr, sysCfg);
}

}  // namespace

void CopyTablesToLegacyRegion() {
  const void* rsdp = platform::FindConfigurationTable(kAcpi20TableGuid);
  if (rsdp == nullptr) rsdp = platform::FindConfigurationTable(kAcpi10TableGuid);
  if (rsdp == nullptr) return;
  PlatformService* service = LocateService(kLegacyRegionCopyGuid);
  if (service == nullptr || VariableExists(u"Exitflag", kLegacyRegionCopyGuid)) return;
  auto copy = Function<CopyToLegacyRegion>(service, 1);
  uint64_t address = 0;
  if (!EFI_ERROR(copy(service, rsdp, kParagraph, kRsdpSize, &address)) && address != 0)
    gLegacyRsdpCopy.Get() = {address, kRsdpSize};
  copy(service, kIfeSignature, kParagraph, sizeof(kIfeSignature), nullptr);
  if (const void* smbios = platform::FindConfigurationTable(kSmbiosTableGuid))
    copy(service, smbios, kParagraph, kSmbiosEntrySize, nullptr);
}

void ClearLegacyRsdpCopy() {
  const LegacyCopy copy = gLegacyRsdpCopy.Get();
  if (copy.address == 0 || copy.length == 0 || !CsmInForce()) return;
  uint64_t saved[4] = {};
  UnlockLegacyRegion(true, saved);
  for (uint64_t i = 0; i < copy.length; ++i) platform::MmioWrite8(copy.address + i, 0);
  UnlockLegacyRegion(false, saved);
}
