#include "engine/services/PlatformHooks.h"

#include "engine/services/PlatformService.h"
#include "platform/Hardware.h"

namespace {

constexpr EFI_GUID kPlatformHotKeysGuid = {
    0xC7D5F90C, 0x142D, 0x4378, {0x9C, 0xEA, 0x50, 0x99, 0x9C, 0x88, 0x39, 0x13}};
constexpr EFI_GUID kPlatformImageGuid = {
    0xA33319B5, 0x8EE1, 0x45E0, {0x8C, 0x9F, 0x80, 0x9F, 0x5B, 0x09, 0x02, 0xCC}};
constexpr EFI_GUID kCpuInformationGuid = {
    0x9851740C, 0x22E0, 0x440D, {0x90, 0x90, 0xEF, 0x2D, 0x71, 0xC2, 0x51, 0xC9}};

constexpr uint32_t kCpuTypeQuery = 0x83B0;

}  // namespace

void PollPlatformHotKeys(void*, uint64_t) {
  if (PlatformService* service = LocateService(kPlatformHotKeysGuid))
    Function<EFI_STATUS(EFIAPI*)(PlatformService*, uint64_t)>(service, 0)(service, 0);
}

void PlatformBeforeImageStart() {
  if (PlatformService* service = LocateService(kPlatformImageGuid))
    Function<EFI_STATUS(EFIAPI*)()>(service, 0)();
}

void PlatformImageReturned() {
  if (PlatformService* service = LocateService(kPlatformImageGuid))
    Function<EFI_STATUS(EFIAPI*)()>(service, 1)();
}

EFI_STATUS GetCpuTypeCode(uint8_t* type, uint8_t* flag) {
  PlatformService* service = LocateService(kCpuInformationGuid);
  if (service == nullptr) return EFI_NOT_FOUND;
  uint8_t code = 0;
  const EFI_STATUS status = Function<EFI_STATUS(EFIAPI*)(PlatformService*, uint32_t, uint8_t*)>(
      service, 0)(service, kCpuTypeQuery, &code);
  if (type != nullptr) *type = code & 0x0F;
  if (flag != nullptr) *flag = (code & 0x80) != 0 ? 1 : 0;
  return status;
}

bool IsCpuFamily17hModel08h() { return (platform::Cpuid(0x80000001).eax & 0xFF0FF0) == 0x800F80; }
