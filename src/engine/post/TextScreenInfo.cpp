#include "engine/post/TextScreenInfo.h"

#include "engine/post/BootLogoTable.h"

namespace {

TEXT_SCREEN_INFO_PROTOCOL gTextScreenInfo = {
    .MarkLogoRemoved = MarkBootLogoRemoved,
    .Rows = kDefaultTextRows,
    .Columns = kDefaultTextColumns,
};

}  // namespace

TEXT_SCREEN_INFO_PROTOCOL& EngineTextScreenInfo() { return gTextScreenInfo; }
