// What a message box shows: the record the engine's boxes and other modules hand around.
#pragma once

#include "platform/uefi/Base.h"
#include "platform/uefi/Hii.h"

// A handle of OwnHiiHandle() means the engine's own strings.
struct ENGINE_MESSAGE_RECORD {
  EFI_STRING_ID title;  // 0: no title
  EFI_HII_HANDLE hiiHandle;
  EFI_STRING_ID text;
};
