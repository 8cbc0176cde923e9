// The readable list of the current settings that goes beside the O.C. profiles: one
// "prompt [value]" line per setting of the board's pages, taken from the engine's working copy,
// so edits not yet saved are included.
#pragma once

#include <string>
#include <vector>

namespace features {

std::vector<std::u16string> CollectOcSettingLines();

}  // namespace features
