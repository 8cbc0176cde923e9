#include "screens/glue/EditorNotices.h"

#include "LumoStrings.h"
#include "gui/widgets/NoteEditor.h"
#include "gui/widgets/TextField.h"
#include "screens/advanced/ConfirmDialog.h"
#include "screens/navigation/PageNavigation.h"

namespace screens {
namespace {

// Widgets of the pages carry their item as user data; other values name no item.
PageItem* ItemOf(const gui::widgets::CWidget& widget) {
  const uint64_t data = widget.GetUserData();
  if (data == gui::widgets::USER_DATA_NONE || data == gui::widgets::USER_DATA_NONE_ALL_ONES)
    return nullptr;
  return reinterpret_cast<PageItem*>(static_cast<uintptr_t>(data));
}

void OnEntryRefused(gui::widgets::CWidget& field, uint16_t titleId, uint16_t textId) {
  PageItem* item = ItemOf(field);
  RunConfirmModal(titleId, textId, strings::STR_BUTTON_OK, 0);
  // The field is still handling its Enter (it puts its saved text back afterwards): the page
  // comes back once that is done.
  const NavigationState& nav = Navigation();
  RequestPageSwitch(nav.currentFormRoot, item != nullptr ? item : nav.currentItem);
}

void OnNoteLimit(gui::widgets::CWidget&, uint16_t titleId, uint16_t textId, uint32_t action) {
  OpenConfirmDialog(titleId, textId, action);
}

}  // namespace

void InstallEditorNotices() {
  gui::widgets::SetEntryRefusedHandler(OnEntryRefused);
  gui::widgets::SetNoteLimitHandler(OnNoteLimit);
}

}  // namespace screens
