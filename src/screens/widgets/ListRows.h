// The rows of a list box that a screen fills with texts of its own (drives, files).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "screens/model/PageNode.h"

namespace screens {

// A list shows at most this many rows (the option list counts them in a byte).
inline constexpr size_t kMaxListRows = 255;

// Hands the node's list box its rows, the first one selected; the texts stay in `rows` while
// the list shows them. Nothing happens for a node without a widget.
void BindListRows(PageNode* node, const std::vector<std::u16string>& rows);

}  // namespace screens
