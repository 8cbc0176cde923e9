#include "screens/lumo/BootDeviceClass.h"

#include "engine/boot/BootOptions.h"
#include "platform/ByteReader.h"

namespace screens {
namespace {

constexpr uint8_t kMediaPath = 4;
constexpr uint8_t kMediaCdrom = 2;
constexpr uint8_t kBbsPath = 5;
constexpr uint8_t kBbsBbs101 = 1;
constexpr size_t kBbsDeviceTypeOffset = 4;
constexpr uint16_t kBbsFloppy = 1;
constexpr uint16_t kBbsCdrom = 3;
constexpr uint16_t kBbsUsb = 5;

}  // namespace

uint16_t BootDeviceClassOfPath(std::span<const uint8_t> devicePath) {
  const platform::ByteReader path(devicePath);
  const auto type = path.Read<uint8_t>(0);
  const auto subType = path.Read<uint8_t>(1);
  if (!type || !subType) return BOOT_CLASS_DISK;
  if (*type == kBbsPath && *subType == kBbsBbs101) {
    switch (path.Read<uint16_t>(kBbsDeviceTypeOffset).value_or(0)) {
      case kBbsFloppy:
        return BOOT_CLASS_FLOPPY;
      case kBbsUsb:
        return BOOT_CLASS_USB;
      case kBbsCdrom:
        return BOOT_CLASS_OPTICAL;
      default:
        return BOOT_CLASS_DISK;
    }
  }
  if (*type == kMediaPath && *subType == kMediaCdrom) return BOOT_CLASS_OPTICAL;
  return BOOT_CLASS_DISK;
}

gui::widgets::ValueBuffer BootEntryText(PageItem& item) {
  const auto* data = static_cast<const BootEntryData*>(item.Layout());
  const BOOT_OPTION* option = data != nullptr ? FindBootOption(data->optionNumber) : nullptr;
  if (option == nullptr) return gui::widgets::ValueBuffer::FromText(u"");
  return gui::widgets::ValueBuffer::FromText(option->description);
}

uint16_t GetBootDeviceClass(uint16_t optionNumber) {
  const BOOT_OPTION* option = FindBootOption(optionNumber);
  return option == nullptr ? BOOT_CLASS_DISK : BootDeviceClassOfPath(option->devicePath);
}

}  // namespace screens
