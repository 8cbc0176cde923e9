// The update utility's two screens as build-time tables: the storage page (37 rows) and the
// update-method dialog (11 rows), with the keys the utility finds their nodes by.
#pragma once

#include <cstdint>

#include "screens/model/ItemKinds.h"
#include "screens/model/PageNode.h"

namespace screens {

enum FLASH_PAGE_KEY : uint32_t {
  KEY_FLASH_ROOT = 702464,
  KEY_FLASH_PATH = 702474,
  KEY_FLASH_INTERNET = 702478,
  KEY_FLASH_DRIVE_LIST = 702485,
  KEY_FLASH_FILE_LIST = 702486,
  KEY_FLASH_FILE_PANEL = 702487,
  KEY_FLASH_HELP_PANEL = 702493,
  KEY_FLASH_STATUS = 702497,
  KEY_FLASH_PROGRESS = 702498,
  KEY_FLASH_EXIT = 702500,
  KEY_METHOD_ROOT = 702600,
  KEY_METHOD_STORAGE = 702608,
  KEY_METHOD_INTERNET = 702609,
  KEY_METHOD_NEXT = 702610,
};

// The labels whose texts the utility composes at run time; each has an item kind of its own.
enum FLASH_TEXT : uint32_t {
  FLASH_TEXT_MODEL,
  FLASH_TEXT_VERSION,
  FLASH_TEXT_DATE,
  FLASH_TEXT_PATH,
  FLASH_TEXT_INTERNET,
  FLASH_TEXT_FILE_MODEL,
  FLASH_TEXT_FILE_VERSION,
  FLASH_TEXT_FILE_DATE,
  FLASH_TEXT_STATUS,
  FLASH_TEXT_COUNT,
};
static_assert(FLASH_TEXT_COUNT == kFlashTextKinds);
constexpr uint32_t FlashTextKind(FLASH_TEXT text) {
  return uint32_t{ITEM_FLASH_TEXT_FIRST} + uint32_t{text};
}

struct FlashCallbacks {
  ItemCallback pageKey = nullptr;
  ItemCallback driveList = nullptr;
  ItemCallback fileList = nullptr;
  ItemCallback listLeft = nullptr;
  ItemCallback exitButton = nullptr;
  ItemCallback networkButton = nullptr;
  ItemCallback viaStorage = nullptr;
  ItemCallback viaInternet = nullptr;
  ItemCallback next = nullptr;
};
FlashCallbacks FlashPageCallbacks();

// Without volumes the drive and file lists are left out; `hideSmallImage` drops the small image
// beside the title.
PageNode* BuildStoragePage(bool volumesPresent, bool hideSmallImage);
PageNode* BuildMethodPage();

}  // namespace screens
