#include "update/flash/FlashCapsule.h"

#include <cstring>

#include "engine/support/CapsuleHob.h"
#include "platform/ByteReader.h"
#include "platform/Firmware.h"
#include "platform/uefi/Guids.h"
#include "platform/uefi/Hob.h"

namespace update {
namespace {

bool SameGuid(const EFI_GUID& a, const EFI_GUID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

EFI_GUID OuterCapsuleGuid() {
  EFI_GUID guid = FLASH_OUTER_CAPSULE_GUID;
  EFI_GUID stored{};
  UINTN size = sizeof(stored);
  if (!EFI_ERROR(platform::RuntimeServices().GetVariable(
          const_cast<char16_t*>(kCapsuleGuidVariable), &FLASH_CAPSULE_VARIABLE_GUID, nullptr, &size,
          &stored)) &&
      size == sizeof(stored))
    guid = stored;
  return guid;
}

}  // namespace

std::span<const uint8_t> FindImageInCapsuleBlock(std::span<const uint8_t> block,
                                                 const EFI_GUID& outer) {
  platform::ByteReader reader(block);
  auto header = reader.Read<EFI_CAPSULE_HEADER>(0);
  if (header && SameGuid(header->CapsuleGuid, outer)) {
    if (header->HeaderSize > block.size()) return {};
    block = block.subspan(header->HeaderSize);
    header = platform::ByteReader(block).Read<EFI_CAPSULE_HEADER>(0);
  }
  if (!header || block.empty() || !SameGuid(header->CapsuleGuid, FLASH_CAPSULE_GUID) ||
      block.size() < header->CapsuleImageSize)
    return {};
  return block;
}

void FindFlashCapsule(uint64_t* address, uint64_t* length) {
  const EFI_GUID outer = OuterCapsuleGuid();
  void* hob = platform::FindConfigurationTable(EFI_HOB_LIST_GUID);
  while (hob != nullptr && !EFI_ERROR(FindNextCapsuleHob(nullptr, &hob))) {
    const auto* capsule = static_cast<const EFI_HOB_UEFI_CAPSULE*>(hob);
    if (capsule->Header.HobLength < sizeof(EFI_HOB_UEFI_CAPSULE) || capsule->BaseAddress == 0)
      continue;
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the block's physical address, identity mapped
    const auto* base = reinterpret_cast<const uint8_t*>(capsule->BaseAddress);
    std::span<const uint8_t> image =
        FindImageInCapsuleBlock({base, static_cast<size_t>(capsule->Length)}, outer);
    if (image.empty()) continue;
    *address = reinterpret_cast<uintptr_t>(image.data());
    *length = image.size();
    return;
  }
}

}  // namespace update
