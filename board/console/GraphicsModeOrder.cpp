/*
 * Makes a chosen 1024 wide mode appear first by swapping two mode numbers on a graphics output.
 * Reorder finds the pair, saves the output's own QueryMode and SetMode in a slot of gOutputs and
 * puts the wrappers here in their place. From then on each wrapper finds the slot by its output
 * pointer, translates the mode number with Map and calls the saved function.
 */
#include "board/console/GraphicsModeOrder.h"

#include <array>

#include "platform/Firmware.h"
#include "platform/Trace.h"
#include "platform/uefi/GraphicsOutput.h"

namespace {

constexpr uint32_t kModeWidth = 1024;
constexpr size_t kMaxOutputs = 4;

// One output whose modes `first` (the first 1024 wide) and `wanted` trade places.
struct SwappedOutput {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* output = nullptr;
  decltype(EFI_GRAPHICS_OUTPUT_PROTOCOL::QueryMode) queryMode = nullptr;
  decltype(EFI_GRAPHICS_OUTPUT_PROTOCOL::SetMode) setMode = nullptr;
  uint32_t first = 0;
  uint32_t wanted = 0;

  // The swap is its own inverse and leaves other numbers alone. With first 1 and wanted 2, mode 1
  // becomes 2, 2 becomes 1 and 0 stays 0.
  uint32_t Map(uint32_t mode) const {
    if (mode == first) return wanted;
    if (mode == wanted) return first;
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

struct ModeSize {
  uint32_t width = 0;
  uint32_t height = 0;
};

bool SizeOf(EFI_GRAPHICS_OUTPUT_PROTOCOL* output, uint32_t mode, ModeSize* size) {
  UINTN infoSize = 0;
  EFI_GRAPHICS_OUTPUT_MODE_INFORMATION* info = nullptr;
  if (EFI_ERROR(output->QueryMode(output, mode, &infoSize, &info)) || info == nullptr) return false;
  *size = {info->HorizontalResolution, info->VerticalResolution};
  // QueryMode allocates the information from pool for its caller, so it is freed once the size is
  // copied.
  platform::BootServices().FreePool(info);
  return true;
}

void Reorder(EFI_GRAPHICS_OUTPUT_PROTOCOL* output, uint32_t height, std::string_view listed) {
  // An output that already has a slot is skipped: saving the wrapper as the original would make it
  // call itself without end.
  if (output == nullptr || output->Mode == nullptr || Find(output) != nullptr) return;
  uint32_t first = UINT32_MAX;
  uint32_t wanted = UINT32_MAX;
  for (uint32_t mode = 0; mode < output->Mode->MaxMode; ++mode) {
    ModeSize size;
    if (!SizeOf(output, mode, &size) || size.width != kModeWidth) continue;
    // UINT32_MAX means not found yet. For 800 x 600, 1024 x 600 and 1024 x 768 with height 768,
    // first becomes 1 and wanted 2.
    if (first == UINT32_MAX) first = mode;
    if (size.height == height) {
      wanted = mode;
      break;
    }
  }
  if (wanted == UINT32_MAX || first == wanted) return;
  // Unused slots hold a null output, so looking up null yields a free one. When all are taken the
  // output keeps its own order.
  SwappedOutput* slot = Find(nullptr);
  if (slot == nullptr) return;
  *slot = {output, output->QueryMode, output->SetMode, first, wanted};
  // The slot must be filled before this, as the wrappers depend on it.
  output->QueryMode = QueryMode;
  output->SetMode = SetMode;
  platform::TraceHex(listed, wanted);
}

}  // namespace

EFI_STATUS ListGraphicsModeFirst(uint32_t height, std::string_view listed) {
  UINTN count = 0;
  EFI_HANDLE* handles = nullptr;
  EFI_STATUS status = platform::BootServices().LocateHandleBuffer(
      ByProtocol, &EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID, nullptr, &count, &handles);
  if (EFI_ERROR(status)) return status;
  for (UINTN i = 0; i < count; ++i)
    Reorder(platform::HandleProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(
                handles[i], EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID),
            height, listed);
  platform::BootServices().FreePool(static_cast<void*>(handles));
  return EFI_SUCCESS;
}
