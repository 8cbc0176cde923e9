// The element of the widget that last took the focus: written by widgets as they gain it, read
// and replaced by the scrolling and drag containers. Cleared when that element is destroyed.
#pragma once

namespace gui {
class CElement;
}

namespace gui::widgets {

extern CElement* gFocusedElement;

// Records the element, and makes sure the record is cleared when it goes.
void SetFocusedElement(CElement* element);

}  // namespace gui::widgets
