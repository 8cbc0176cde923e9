#include "screens/advanced/ControlTick.h"

#include "engine/input/PointerDeviceProtocol.h"
#include "forms/callbacks/ControlRefresh.h"
#include "forms/callbacks/QuestionCallback.h"
#include "forms/ifr/IfrOpcode.h"
#include "forms/ifr/OpcodeFields.h"
#include "forms/records/FormTables.h"
#include "gui/widgets/KeyInputReady.h"
#include "screens/advanced/AdvancedMode.h"
#include "screens/forms/ControlRows.h"
#include "screens/launch/FrontEnd.h"
#include "screens/model/NodeTree.h"
#include "screens/navigation/PageNavigation.h"
#include "screens/session/SetupSession.h"

namespace screens {
namespace {

using forms::SETUP_CONTROL_KIND;
using forms::SETUP_CONTROL_RECORD;
using gui::widgets::gKeyInputReady;

// The form whose option lists are dragged with the pointer: they are not bound anew under it.
constexpr uint16_t kPointerListsFormId = 10013;
// An action under a SUPPRESS_IF that compares with this value asks its driver on every round.
constexpr uint16_t kPolledActionValue = 11;

bool Interactive(const SETUP_CONTROL_RECORD& control) {
  return (control.flags & forms::SETUP_CONTROL_INTERACTIVE) != 0;
}

uint8_t IfrInterval(const SETUP_CONTROL_RECORD& control) {
  return static_cast<uint8_t>((control.flags & forms::SETUP_CONTROL_REFRESH_INTERVAL_MASK) >>
                              forms::SETUP_CONTROL_REFRESH_INTERVAL_SHIFT);
}

bool PointerPressed() {
  POINTER_DEVICE_PROTOCOL* pointer = FrontEndPointerDevice();
  return pointer != nullptr && pointer->IsPressed != nullptr && pointer->IsPressed(pointer) != 0;
}

bool PointerListsFormShown() {
  const PageNode* page = Navigation().currentFormPage;
  return page != nullptr && page->item != nullptr && page->item->formId == kPointerListsFormId;
}

bool PolledAction(const SETUP_CONTROL_RECORD& control) {
  const auto* condition =
      reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(control.conditionOpcode));
  return forms::ifr::GetSuppressIfValue(condition, forms::ifr::QuestionOpcode(control)) ==
         kPolledActionValue;
}

// The list of rows the node's row stands in (the node's own parent when it is no row's).
PageNode* RowList(PageNode* node) {
  PageNode* row = node->parent;
  if (row != nullptr && row->item != nullptr && row->item->kind == ITEM_CONTROL_ROW)
    return row->parent != nullptr ? row->parent : row;
  return row != nullptr ? row : node;
}

// Reloads the countdown of a control whose countdown ran out.
void Reload(PageNode* node, const SETUP_CONTROL_RECORD& control) {
  PageItem& item = *node->item;
  item.refreshCountdown = ControlRefreshCountdown(control, item.refreshInterval);
  if (forms::ControlKind(control) != SETUP_CONTROL_KIND::ACTION || !PolledAction(control)) return;
  if (Interactive(control)) forms::CallRefQuestionCallback(control, control.questionId);
  // The driver may have changed anything the rows show.
  ForEachNode(RowList(node), [](PageNode* n) { n->RaiseRefresh(REFRESH_TEXT); });
}

struct Refreshed {
  bool done = false;  // false: the control was left for its next round
  EFI_STATUS status = EFI_SUCCESS;
  bool valueChanged = false;
};

Refreshed RefreshValue(const SETUP_CONTROL_RECORD& control) {
  switch (forms::ControlKind(control)) {
    case SETUP_CONTROL_KIND::OPTION_SELECTOR:
    case SETUP_CONTROL_KIND::ENGINE_OPTION_SELECTOR:
    case SETUP_CONTROL_KIND::STRING:
      // While the page takes no keys (it slides, or a combo box's list is open) the list would
      // be bound anew under the user's hands: it waits for its next round.
      if (gKeyInputReady == 0) return {};
      if (IfrInterval(control) == 0) break;
      if (PointerListsFormShown() && PointerPressed()) return {};
      if (Interactive(control) && forms::ControlKind(control) != SETUP_CONTROL_KIND::STRING)
        forms::CallQuestionCallback(control, control.questionId, 0, forms::QUESTION_CHANGING);
      return {true, EFI_SUCCESS, true};
    default:
      break;
  }
  return {true, forms::RefreshControlValue(control), false};
}

// A board value box beside a row shows what the board reads now: it is drawn again on each of
// its rounds while the page takes keys and no pointer press is under way.
void TickBoardValue(PageNode* node, bool& changed) {
  PageItem& item = *node->item;
  item.refreshCountdown = item.refreshInterval;
  if (gKeyInputReady == 0 || PointerPressed()) return;
  node->RaiseRefresh(REFRESH_TEXT);
  changed = true;
}

void TickNode(PageNode* node, bool& changed) {
  PageItem* item = node->item;
  if (item == nullptr || item->source != ITEM_SOURCE_FORM || item->refreshCountdown == 0) return;
  if (--item->refreshCountdown != 0) return;
  if (item->kind == ITEM_CONTROL_SUBITEM) {
    TickBoardValue(node, changed);
    return;
  }
  const auto* control = item->Source<SETUP_CONTROL_RECORD>();
  if (control == nullptr) return;
  Reload(node, *control);

  const Refreshed refreshed = RefreshValue(*control);
  if (!refreshed.done || EFI_ERROR(refreshed.status)) return;  // the old value and text stay
  changed = true;
  node->RaiseRefresh(REFRESH_TEXT);
  PageNode* row = node->parent;
  if (!refreshed.valueChanged) return;
  RefreshRowConditions(row, true);
  if (gKeyInputReady != 0 && Navigation().currentFormRoot == AdvancedModeRoot() &&
      node->itemKey == KEY_ONE_OF_VALUE)
    node->RaiseRefresh(REFRESH_VALUE);  // its option list is bound anew
}

}  // namespace

void RefreshControlTick(PageNode* node, bool& changed) {
  ForEachNode(node, [&](PageNode* n) { TickNode(n, changed); });
}

}  // namespace screens
