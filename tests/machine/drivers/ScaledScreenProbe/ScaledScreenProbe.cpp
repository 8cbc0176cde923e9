// A test driver dispatched after the board's: it lists the graphics output's 1024 x 600 mode
// before 1024 x 768 again, as the platform does on its own, so that setup comes up on a screen
// that is not the design's and its screens are scaled.
#include <array>

#include "platform/Firmware.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"
#include "platform/uefi/GraphicsOutput.h"

namespace {

constexpr uint32_t kWidth = 1024;
constexpr uint32_t kScaledHeight = 600;
constexpr size_t kMaxOutputs = 4;

struct SwappedOutput {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* output = nullptr;
  decltype(EFI_GRAPHICS_OUTPUT_PROTOCOL::QueryMode) queryMode = nullptr;
  decltype(EFI_GRAPHICS_OUTPUT_PROTOCOL::SetMode) setMode = nullptr;
  uint32_t first = 0;
  uint32_t scaled = 0;

  uint32_t Map(uint32_t mode) const {
    if (mode == first) return scaled;
    if (mode == scaled) return first;
    return mode;
  }
};
std::array<SwappedOutput, kMaxOutputs> gOutputs;

SwappedOutput* Find(EFI_GRAPHICS_OUTPUT_PROTOCOL* output) {
  for (SwappedOutput& entry : gOutputs)
    if (entry.output == output) return &entry;
  return nullptr;
}

EFI_STATUS EFIAPI QueryMode(EFI_GRAPHICS_OUTPUT_PROTOCOL* self, uint32_t mode, UINTN* size,
                            EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
  SwappedOutput* entry = Find(self);
  if (entry == nullptr) return EFI_INVALID_PARAMETER;
  return entry->queryMode(self, entry->Map(mode), size, info);
}

EFI_STATUS EFIAPI SetMode(EFI_GRAPHICS_OUTPUT_PROTOCOL* self, uint32_t mode) {
  SwappedOutput* entry = Find(self);
  if (entry == nullptr) return EFI_INVALID_PARAMETER;
  return entry->setMode(self, entry->Map(mode));
}

bool HeightOf(EFI_GRAPHICS_OUTPUT_PROTOCOL* output, uint32_t mode, uint32_t* width,
              uint32_t* height) {
  UINTN size = 0;
  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* info = nullptr;
  if (EFI_ERROR(output->QueryMode(output, mode, &size, &info)) || info == nullptr) return false;
  *width = info->HorizontalResolution;
  *height = info->VerticalResolution;
  platform::BootServices().FreePool(info);
  return true;
}

void Reorder(EFI_GRAPHICS_OUTPUT_PROTOCOL* output) {
  if (output == nullptr || output->Mode == nullptr || Find(output) != nullptr) return;
  uint32_t first = UINT32_MAX;
  uint32_t scaled = UINT32_MAX;
  for (uint32_t mode = 0; mode < output->Mode->MaxMode; ++mode) {
    uint32_t width = 0, height = 0;
    if (!HeightOf(output, mode, &width, &height) || width != kWidth) continue;
    if (first == UINT32_MAX) first = mode;
    if (height == kScaledHeight) scaled = mode;
  }
  SwappedOutput* slot = Find(nullptr);
  if (scaled == UINT32_MAX || first == scaled || slot == nullptr) return;
  *slot = {output, output->QueryMode, output->SetMode, first, scaled};
  output->QueryMode = QueryMode;
  output->SetMode = SetMode;
  platform::TraceHex("scaled probe: 1024 x 600 listed first, was mode ", scaled);
}

}  // namespace

EFI_STATUS ModuleEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  UINTN count = 0;
  EFI_HANDLE* handles = nullptr;
  if (EFI_ERROR(platform::BootServices().LocateHandleBuffer(
          ByProtocol, &EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID, nullptr, &count, &handles)))
    return EFI_SUCCESS;
  for (UINTN i = 0; i < count; ++i)
    Reorder(platform::HandleProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(
        handles[i], EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID));
  platform::BootServices().FreePool(static_cast<void*>(handles));
  return EFI_SUCCESS;
}
