#include "engine/support/Variables.h"

#include <vector>

#include "engine/support/Memory.h"
#include "platform/Firmware.h"

bool VariableExists(const char16_t* name, const EFI_GUID& vendor) {
  UINTN size = 0;
  return platform::RuntimeServices().GetVariable(name, &vendor, nullptr, &size, nullptr) ==
         EFI_BUFFER_TOO_SMALL;
}

void* ReadVariableAlloc(const char16_t* name, const EFI_GUID* vendor, uint32_t* attributes,
                        UINTN* size) {
  EFI_RUNTIME_SERVICES& runtime = platform::RuntimeServices();
  *size = 0;
  if (runtime.GetVariable(name, vendor, attributes, size, nullptr) != EFI_BUFFER_TOO_SMALL)
    return nullptr;
  if (*size == UINTN(-1)) return nullptr;
  void* data = AllocZeroedBuffer(*size + 1);
  if (data == nullptr) return nullptr;
  if (EFI_ERROR(runtime.GetVariable(name, vendor, attributes, size, data))) FreeAndClear(&data);
  return data;
}

EFI_STATUS ReadVariableRealloc(const char16_t* name, const EFI_GUID* vendor, uint32_t* attributes,
                               UINTN* size, void** buffer) {
  EFI_RUNTIME_SERVICES& runtime = platform::RuntimeServices();
  if (*buffer == nullptr) *size = 0;
  EFI_STATUS status = runtime.GetVariable(name, vendor, attributes, size, *buffer);
  if (status != EFI_BUFFER_TOO_SMALL) return status;
  // The old buffer goes first: *size now names the new size, which it does not have.
  FreeAndClear(buffer);
  *buffer = AllocZeroedBuffer(*size);
  if (*buffer == nullptr) return EFI_OUT_OF_RESOURCES;
  return runtime.GetVariable(name, vendor, attributes, size, *buffer);
}

void ForEachVariableName(
    const std::function<void(char16_t* name, UINTN nameBytes, const EFI_GUID& vendor)>& visit) {
  constexpr size_t kFirstNameBufferBytes = 80;
  std::vector<char16_t> name(kFirstNameBufferBytes / sizeof(char16_t), 0);
  EFI_GUID vendor{};
  while (true) {
    UINTN size = name.size() * sizeof(char16_t);
    EFI_STATUS status =
        platform::RuntimeServices().GetNextVariableName(&size, name.data(), &vendor);
    if (status == EFI_BUFFER_TOO_SMALL) {
      name.resize((size + 1) / sizeof(char16_t), 0);
      continue;
    }
    if (EFI_ERROR(status)) return;
    visit(name.data(), size, vendor);
  }
}
