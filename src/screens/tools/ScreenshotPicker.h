// The screenshot tool's drive picker: a popup titled "Please select the USB flash drive" with
// the drive list and "Cancel", as a build-time table.
#pragma once

#include <cstdint>

#include "screens/model/PageNode.h"

namespace screens {

enum SCREENSHOT_PICKER_KEY : uint32_t {
  KEY_SHOT_ROOT = 0x9A00,
  KEY_SHOT_LIST = 0x9A06,
  KEY_SHOT_CANCEL = 0x9A07,
};

struct ScreenshotPickerCallbacks {
  ItemCallback rootKey = nullptr;
  ItemCallback list = nullptr;
  ItemCallback listLeft = nullptr;
  ItemCallback cancel = nullptr;
};

PageNode* BuildScreenshotPicker(const ScreenshotPickerCallbacks& callbacks);

}  // namespace screens
