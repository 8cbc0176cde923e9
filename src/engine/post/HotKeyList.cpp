#include "engine/post/HotKeyList.h"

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

}  // namespace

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
