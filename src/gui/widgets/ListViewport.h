// The size rule of the scrolling lists: the client, the viewport and the content (unless it
// sizes itself to its children) take the list element's size less the padding.
#pragma once

namespace gui {
class CElement;
class CScrollView;
}  // namespace gui

namespace gui::widgets {

class CFramedController;

void FitListWidth(CFramedController& list, CElement& content, CScrollView& view);
void FitListHeight(CFramedController& list, CElement& content, CScrollView& view);

}  // namespace gui::widgets
