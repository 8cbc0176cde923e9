// The kind of device a boot option starts, by the first node of its device path: it picks the
// style and icon of the option's entry in the boot lists.
#pragma once

#include <cstdint>
#include <span>

#include "gui/widgets/ValueText.h"
#include "screens/model/PageNode.h"

namespace screens {

enum BOOT_DEVICE_CLASS : uint16_t {
  BOOT_CLASS_FLOPPY = 1,
  BOOT_CLASS_DISK = 2,
  BOOT_CLASS_OPTICAL = 3,
  BOOT_CLASS_USB = 5,
};

// A legacy (BBS) path gives its device type (floppy, USB, CD-ROM; others are disks); a CD-ROM
// media path is optical; every other path, and a number without an option, is a disk.
uint16_t GetBootDeviceClass(uint16_t optionNumber);
uint16_t BootDeviceClassOfPath(std::span<const uint8_t> devicePath);

// The record of a boot list's entry (the Boot page's and the Lumo Mode's boot priority): the
// Boot#### number it stands for. Its text is the option's description, empty for a number
// without an option.
struct BootEntryData : LayoutItemData {
  uint16_t optionNumber = 0;
};
gui::widgets::ValueBuffer BootEntryText(PageItem& item);

}  // namespace screens
