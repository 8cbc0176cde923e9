#include "engine/post/HotKeyList.h"

#include <cstring>

#include "engine/boot/UnicodeCollation.h"
#include "engine/support/FormatText.h"
#include "engine/support/ShiftState.h"
#include "engine/support/Variables.h"
#include "platform/ByteReader.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/uefi/Guids.h"

std::vector<HOT_KEY_ENTRY> gHotKeyList;

namespace {

// EFI_KEY_OPTION as stored: KeyData, BootOptionCrc, BootOption, then the input keys.
constexpr size_t kKeyDataOffset = 0;
constexpr size_t kCrcOffset = 4;
constexpr size_t kBootOptionOffset = 8;
constexpr size_t kKeysOffset = 10;
constexpr size_t kInputKeySize = 4;  // u16 scan code, u16 character
constexpr uint32_t kInputKeyCountShift = 30;

struct ModifierBit {
  uint32_t keyDataBit;
  uint32_t shiftState;
};
constexpr ModifierBit kModifiers[] = {
    {1u << 8, SHIFT_STATE_SHIFT},
    {1u << 9, SHIFT_STATE_CONTROL},
    {1u << 10, SHIFT_STATE_ALT},
    {1u << 11, SHIFT_STATE_LOGO},
    {1u << 12, 0x100},
    {1u << 13, 0x200},
};

constexpr size_t kKeyNameBytes = sizeof(u"KeyXXXX");
constexpr uint32_t kBootOptionSupportKey = 0x00000001;

platform::PoolPtr<uint8_t> ReadGlobal(const char16_t* name, UINTN* size) {
  return platform::PoolPtr<uint8_t>(
      static_cast<uint8_t*>(ReadVariableAlloc(name, &EFI_GLOBAL_VARIABLE_GUID, nullptr, size)));
}

bool BootOptionCrcMatches(uint16_t number, uint32_t crc) {
  char16_t name[16];
  FormatText(name, u"Boot%04X", static_cast<int32_t>(number));
  UINTN size = 0;
  auto option = ReadGlobal(name, &size);
  if (!option || size == 0) return false;
  uint32_t actual = 0;
  return !EFI_ERROR(platform::BootServices().CalculateCrc32(option.get(), size, &actual)) &&
         actual == crc;
}

// Key options are supported: bit 0 of BootOptionSupport, the variable's other bits kept.
void AdvertiseKeyOptionSupport() {
  uint32_t support = 0;
  uint32_t attributes = EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
  UINTN size = sizeof(support);
  if (EFI_ERROR(platform::RuntimeServices().GetVariable(
          u"BootOptionSupport", &EFI_GLOBAL_VARIABLE_GUID, &attributes, &size, &support)) ||
      size != sizeof(support)) {
    support = 0;
    attributes = EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
  }
  support |= kBootOptionSupportKey;
  platform::RuntimeServices().SetVariable(u"BootOptionSupport", &EFI_GLOBAL_VARIABLE_GUID,
                                          attributes, sizeof(support), &support);
}

}  // namespace

bool IsKeyOptionName(EFI_UNICODE_COLLATION_PROTOCOL* collation, char16_t* name, UINTN nameBytes) {
  return nameBytes == kKeyNameBytes &&
         MatchesPattern(collation, name, u"Key[0-9a-f][0-9a-f][0-9a-f][0-9a-f]");
}

void BuildKeyOptionList() {
  gHotKeyList.clear();
  AdvertiseKeyOptionSupport();
  EFI_UNICODE_COLLATION_PROTOCOL* collation = nullptr;
  if (EFI_ERROR(LocateUnicodeCollation(&collation))) return;
  // Options are read under the global GUID, so a name of another vendor adds nothing.
  ForEachVariableName([collation](char16_t* name, UINTN nameBytes, const EFI_GUID& vendor) {
    if (std::memcmp(&vendor, &EFI_GLOBAL_VARIABLE_GUID, sizeof(vendor)) == 0 &&
        IsKeyOptionName(collation, name, nameBytes))
      AddKeyOptionHotKey(name);
  });
  gHotKeyList.shrink_to_fit();
}

void AddKeyOptionHotKey(const char16_t* variableName) {
  UINTN size = 0;
  auto data = ReadGlobal(variableName, &size);
  if (!data) return;
  platform::ByteReader reader(data.get(), size);
  auto keyData = reader.Read<uint32_t>(kKeyDataOffset);
  auto crc = reader.Read<uint32_t>(kCrcOffset);
  auto bootOption = reader.Read<uint16_t>(kBootOptionOffset);
  if (!keyData || !crc || !bootOption) return;
  uint32_t keyCount = *keyData >> kInputKeyCountShift;
  if (!reader.Contains(kKeysOffset, keyCount * kInputKeySize)) return;
  if (!BootOptionCrcMatches(*bootOption, *crc)) return;

  HOT_KEY_ENTRY entry{};
  entry.shiftState = SHIFT_STATE_VALID;
  for (const auto& modifier : kModifiers)
    if (*keyData & modifier.keyDataBit) entry.shiftState |= modifier.shiftState;
  for (uint32_t i = 0; i < keyCount; ++i) {
    size_t offset = kKeysOffset + i * kInputKeySize;
    entry.scanCode |= reader.Read<uint16_t>(offset).value_or(0);
    entry.unicodeChar |= reader.Read<uint16_t>(offset + 2).value_or(0);
  }
  entry.bootOption = *bootOption;
  entry.bootOptionCrc = *crc;
  gHotKeyList.push_back(entry);
}
