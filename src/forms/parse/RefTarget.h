// Where a link leads: the page and question that a REF control opens, decided once the merged
// tables exist, since a link may lead into another form set.
#pragma once

#include "platform/uefi/Base.h"

namespace forms {

// Sets the target page and question of the REF control at `controlOffset` on page `pageId`;
// other controls are left as they are.
void ResolveRefTarget(uint32_t pageId, uint32_t controlOffset);

}  // namespace forms
