/*
 * Turns the events that widgets report into changes of the form engine's values or into calls of
 * the screens' callbacks. OnItemEvent makes a PageItem of the user data and picks by event code;
 * an activation then splits by the item's source. Form items are written to the cache, put to the
 * question's driver and redrawn, while layout items run the callbacks in their LayoutItemData. The
 * callbacks in gScreens are tested before each call, so an event that comes before they are
 * installed does nothing there. Answers go back to the widget through the argument.
 */
#include "screens/events/ItemEvents.h"

#include <cstring>

#include "engine/boot/OptionDeletion.h"
#include "engine/input/KeyMap.h"
#include "forms/cache/VariableCache.h"
#include "forms/callbacks/QuestionCallback.h"
#include "forms/ifr/IfrOpcode.h"
#include "forms/ifr/OpcodeFields.h"
#include "gui/runtime/Application.h"
#include "gui/widgets/TextField.h"
#include "gui/widgets/WidgetMessages.h"
#include "platform/Firmware.h"
#include "screens/events/SubmenuAction.h"
#include "screens/forms/ControlRows.h"
#include "screens/model/NodeTree.h"
#include "screens/navigation/PageNavigation.h"

namespace screens {
namespace {

using forms::SETUP_CONTROL_KIND;
using forms::SETUP_CONTROL_RECORD;
using namespace gui::widgets;

// InstallItemEventScreens replaces this as a whole, so a second install also drops the callbacks
// that it leaves null.
ItemEventScreens gScreens;
void (*gOpenPasswordDialog)(PageItem& question) = nullptr;

// What a password field may hold; anything else is refused.
constexpr int32_t kFirstPasswordCharacter = 0x20;
constexpr int32_t kLastPasswordCharacter = 0x7E;

constexpr uint16_t kScanF12 = 0x16;
// Holds back the shown page's tick only: an item with a tick callback of its own still gets the
// refresh event while this is false.
bool gRefreshOn = true;

// Both 0 and all ones mean "no item". Any other number is used as an address without a check, so
// an item has to outlive the widgets that report it.
PageItem* ItemOf(uint64_t userData) {
  if (userData == 0 || userData == ~0ull) return nullptr;
  return reinterpret_cast<PageItem*>(static_cast<uintptr_t>(userData));
}

SETUP_CONTROL_RECORD* ControlOf(const PageItem* item) {
  return item != nullptr && item->source == ITEM_SOURCE_FORM ? item->Source<SETUP_CONTROL_RECORD>()
                                                             : nullptr;
}

// A zero width fails before the cache is touched. The callers treat that like any failed write:
// they redraw the row's text and report no change.
EFI_STATUS WriteValue(const SETUP_CONTROL_RECORD& control, const void* value, UINTN width) {
  if (width == 0) return EFI_INVALID_PARAMETER;
  return forms::SetVariableValue(control.variableIndex, forms::ifr::GetVariableOffset(control),
                                 width, value);
}

// Only raises the level of the item's node; an item that is not in the current form tree is passed
// over.
void RaiseItemNode(const PageItem* item, uint8_t level) {
  PageNode* node = FindNodeByItem(item, Navigation().currentFormRoot);
  if (node != nullptr) node->RaiseRefresh(level);
}

void RefreshCurrentPage() {
  NavigationState& state = Navigation();
  // Just the current page is marked, or the whole tree when no page is current. The conditions
  // come before the redraw, because a new value can change which other questions are to be shown.
  PageNode* page = state.currentFormPage != nullptr ? state.currentFormPage : state.currentFormRoot;
  MarkNodesForRefresh(page);
  RefreshPageConditions(page, true);
  RefreshNodeTree(state.currentFormRoot);
}

// An interactive question's driver hears of the new value (and may refuse it, which puts the
// previous one back); other questions need no answer.
EFI_STATUS AskDriver(const SETUP_CONTROL_RECORD& control) {
  if ((control.flags & forms::SETUP_CONTROL_INTERACTIVE) == 0) return EFI_SUCCESS;
  return forms::CallQuestionCallback(control, control.questionId, 0, forms::QUESTION_CHANGING);
}

// The edited clock fields replace those of the clock's current time.
void ActivateDateTime(const SETUP_CONTROL_RECORD& control, const int32_t* argument) {
  // Without an argument the clock is left alone, but the page is still refreshed.
  if (argument != nullptr) {
    EFI_TIME edited{};
    // For these questions the argument leads to a whole EFI_TIME, not to a single int32_t, so the
    // widget must supply all of its bytes.
    std::memcpy(&edited, argument, sizeof(edited));
    EFI_TIME now{};
    // Starting from the current time keeps what the question does not edit: a time set to 10:30:00
    // leaves the day as it is. If the clock cannot be read, nothing is set.
    if (!EFI_ERROR(platform::RuntimeServices().GetTime(&now, nullptr))) {
      if (forms::ControlKind(control) == SETUP_CONTROL_KIND::DATE) {
        now.Year = edited.Year;
        now.Month = edited.Month;
        now.Day = edited.Day;
      } else {
        now.Hour = edited.Hour;
        now.Minute = edited.Minute;
        now.Second = edited.Second;
      }
      platform::RuntimeServices().SetTime(&now);
    }
  }
  RefreshAfterValueChange();
}

// The argument is an index into the item's options, not a value: with the values 0, 2 and 5, index
// 1 writes 2.
bool ActivateOption(PageItem& item, const SETUP_CONTROL_RECORD& control, const int32_t* argument) {
  uint64_t value = 0;
  // Going through uint32_t turns an index of -1 into 0xFFFFFFFF, which lies past the end of the
  // list and is refused, instead of a sign-extended number.
  if (argument == nullptr ||
      !OptionValueAt(item, static_cast<uint64_t>(static_cast<uint32_t>(*argument)), &value))
    return false;
  const UINTN width = forms::ifr::GetQuestionWidth(forms::ifr::QuestionOpcode(control));
  // This has to come before the write, while the cache still holds the old value that a refusing
  // driver brings back.
  forms::RememberPreviousValue(&control);
  // The order counts: the driver is asked only once the new value is in the cache. A question
  // wider than the 8 bytes of value is turned down before anything is read from it.
  if (width > sizeof(value) || EFI_ERROR(WriteValue(control, &value, width)) ||
      EFI_ERROR(AskDriver(control))) {
    RaiseItemNode(&item, REFRESH_TEXT);
    return false;
  }
  // Any entry of the delete selector but its first names the option to delete. The page is then
  // opened again, so that the priority slots and the selector list the options left.
  if (control.variableIndex == forms::kDeleteBootOptionVariable && *argument != 0) {
    DeleteBootOption(static_cast<uint16_t>(value));
    // The options are collected again before the page is reopened, so that the item no longer
    // offers the deleted one.
    BuildOptionVector(item);
    if (gScreens.goToForm != nullptr) gScreens.goToForm(Navigation().currentEnginePage);
    return true;
  }
  RefreshCurrentPage();
  return true;
}

// Here the argument leads to the value itself, and it must hold as many bytes as the question is
// wide, since that many are handed to the cache.
bool ActivateValue(PageItem& item, const SETUP_CONTROL_RECORD& control, const int32_t* argument) {
  const UINTN width = forms::ifr::GetQuestionWidth(forms::ifr::QuestionOpcode(control));
  forms::RememberPreviousValue(&control);
  if (argument == nullptr || EFI_ERROR(WriteValue(control, argument, width)) ||
      EFI_ERROR(AskDriver(control))) {
    RaiseItemNode(&item, REFRESH_TEXT);
    return false;
  }
  RefreshCurrentPage();
  return true;
}

// Only the option and plain value cases reach the reset check at the end; the other kinds return
// from within the switch.
void ActivateFormItem(PageItem& item, const int32_t* argument) {
  SETUP_CONTROL_RECORD* control = ControlOf(&item);
  if (control == nullptr || item.kind == ITEM_KIND_NONE) return;
  bool changed = false;
  switch (forms::ControlKind(*control)) {
    case SETUP_CONTROL_KIND::SUBMENU:
      // Special rows are tried first. One that was handled must not open its target page as well.
      if (OnSubmenuAction(*control)) return;
      if (control->targetPageId != forms::kNoTargetPage && gScreens.goToForm != nullptr)
        gScreens.goToForm(control->targetPageId);
      return;
    case SETUP_CONTROL_KIND::DATE:
    case SETUP_CONTROL_KIND::TIME:
      ActivateDateTime(*control, argument);
      return;
    case SETUP_CONTROL_KIND::OPTION_SELECTOR:
      changed = ActivateOption(item, *control, argument);
      break;
    case SETUP_CONTROL_KIND::PASSWORD:
      // Activating the value part of a password row opens nothing; other items of the question
      // open the dialog.
      if (item.kind != ITEM_CONTROL_VALUE && gOpenPasswordDialog != nullptr)
        gOpenPasswordDialog(item);
      return;
    case SETUP_CONTROL_KIND::ACTION:
      // The question's driver acts on it in its callback.
      if ((control->flags & forms::SETUP_CONTROL_INTERACTIVE) != 0)
        forms::CallQuestionCallback(*control, control->questionId, 0, forms::QUESTION_CHANGING);
      return;
    default:
      changed = ActivateValue(item, *control, argument);
      break;
  }
  if (changed && ChangeNeedsReset(*control)) forms::gResetNeeded.Get() = true;
}

// An item with both callbacks is decided by its kind: given an argument, a tab runs onValue and a
// button runs activate. Without an argument both run activate.
void ActivateLayoutItem(PageItem& item, int32_t* argument) {
  LayoutItemData* data = item.Layout();
  if (data == nullptr) return;
  // Tabs, drag lists (a drop's order), option picks (the index) and items that hear only their
  // value (a field's entry, a popup's pick) take it through onValue.
  if (data->onValue != nullptr && argument != nullptr &&
      (item.kind == ITEM_TAB || item.kind == ITEM_DRAG_LIST || item.kind == ITEM_OPTION_PICK ||
       data->activate == nullptr)) {
    data->onValue(&item, argument);
    return;
  }
  if (data->activate != nullptr) data->activate(&item);
}

// True when the item's screen took the Esc; a page container then stops passing it upward.
bool Cancel(PageItem& item) {
  if (const SETUP_CONTROL_RECORD* control = ControlOf(&item)) {
    const SETUP_CONTROL_KIND kind = forms::ControlKind(*control);
    // An edit given up halfway may have left other digits on the screen, so the fields are drawn
    // again. The Esc itself is still passed upward.
    if (kind == SETUP_CONTROL_KIND::DATE || kind == SETUP_CONTROL_KIND::TIME)
      RefreshAfterValueChange();
    return false;
  }
  switch (item.kind) {
    case ITEM_ADVANCED_ROOT:
      if (gScreens.escapeOnAdvancedMode != nullptr) gScreens.escapeOnAdvancedMode();
      return true;
    case ITEM_MESSAGE_BOX:
      // A message box is either run by a modal loop, which is told to end, or shown as a page,
      // which is replaced by the form tree with its former item.
      if (gScreens.modalRunning != nullptr && gScreens.modalRunning()) {
        if (gScreens.endModal != nullptr) gScreens.endModal();
        return true;
      }
      ShowPage(Navigation().currentFormRoot, Navigation().currentItem);
      return true;
    default:
      if (LayoutItemData* data = item.Layout(); data != nullptr && data->cancel != nullptr) {
        data->cancel(&item);
        return true;
      }
      return false;
  }
}

// The switch is set before the tick, so the event that turns refreshing on already ticks and the
// one that turns it off does not.
void Refresh(const int32_t* argument) {
  if (argument != nullptr && *argument == REFRESH_ARGUMENT_ON) gRefreshOn = true;
  if (argument != nullptr && *argument == REFRESH_ARGUMENT_OFF) gRefreshOn = false;
  if (gRefreshOn && gScreens.refreshTick != nullptr) gScreens.refreshTick();
}

// A key typed into a password field: printable ASCII and Backspace pass, the rest is refused.
bool PasswordKey(const PageItem* item, int32_t code, int32_t* character) {
  // True means that the key belongs to a password field, even if its character was refused, so it
  // goes no further to the hot keys.
  const SETUP_CONTROL_RECORD* control = ControlOf(item);
  if (control == nullptr || forms::ControlKind(*control) != SETUP_CONTROL_KIND::PASSWORD)
    return false;
  // The character is overwritten in place for the widget to see: 0x41 stays, 0x1F and 0x7F become
  // the refusal mark. Backspace is known by its code and skips the range test.
  if (character != nullptr && code != KEYCODE_BACKSPACE &&
      (*character < kFirstPasswordCharacter || *character > kLastPasswordCharacter))
    *character = PASSWORD_CHARACTER_REFUSED;
  return true;
}

void UnusedKey() {
  // While a popup's modal loop runs, F12 alone still reaches the hot keys. It is told by the scan
  // code of the application's key record, not by the event code.
  const bool modal = gScreens.modalRunning != nullptr && gScreens.modalRunning();
  const bool f12 = gui::CApplication::Instance().keyRecord.ScanCode == kScanF12;
  if ((!modal || f12) && gScreens.dispatchHotKey != nullptr) gScreens.dispatchHotKey();
}

}  // namespace

void InstallItemEventScreens(const ItemEventScreens& screens) { gScreens = screens; }

void InstallPasswordDialogOpener(void (*open)(PageItem& question)) { gOpenPasswordDialog = open; }

bool OptionValueAt(const PageItem& item, uint64_t index, uint64_t* value) {
  const OptionVector* vector = OptionsOf(item);
  // On false, value is left as the caller had it.
  if (vector == nullptr || index >= vector->options.size()) return false;
  *value = vector->options[index].value;
  return true;
}

// Both the flag and the kind must agree: a submenu or an action with the flag set does not count
// as a change.
bool ChangeNeedsReset(const SETUP_CONTROL_RECORD& control) {
  if ((control.flags & forms::SETUP_CONTROL_RESET_REQUIRED) == 0) return false;
  switch (forms::ControlKind(control)) {
    case SETUP_CONTROL_KIND::OPTION_SELECTOR:
    case SETUP_CONTROL_KIND::ENGINE_OPTION_SELECTOR:
    case SETUP_CONTROL_KIND::NUMERIC:
    case SETUP_CONTROL_KIND::ORDERED_LIST:
    case SETUP_CONTROL_KIND::STRING:
      return true;
    default:
      return false;
  }
}

void OnItemEvent(uint64_t userData, int32_t* eventCode, int32_t* argument) {
  PageItem* item = ItemOf(userData);
  if (eventCode == nullptr) return;
  switch (*eventCode) {
    case ITEM_EVENT_ACTIVATE:
      if (item == nullptr) return;
      if (item->source == ITEM_SOURCE_FORM)
        ActivateFormItem(*item, argument);
      else
        ActivateLayoutItem(*item, argument);
      return;
    case ITEM_EVENT_CANCEL:
      if (item != nullptr && Cancel(*item) && argument != nullptr) *argument = 1;
      return;
    case ITEM_EVENT_REFRESH:
      // An item with its own tick takes the whole event, so an on or off argument is not looked at
      // in that case.
      if (LayoutItemData* data = item != nullptr ? item->Layout() : nullptr;
          data != nullptr && data->tick != nullptr) {
        data->tick(item);
        return;
      }
      Refresh(argument);
      return;
    case ITEM_EVENT_EDIT:
      // A field whose screen wants to know that editing began (the date and time dialog).
      if (LayoutItemData* data = item != nullptr ? item->Layout() : nullptr;
          data != nullptr && data->notify != nullptr)
        data->notify(item, argument);
      return;
    case ITEM_EVENT_ROW_FOCUS:
      // The tree map's entries tell their screen, which shows the question's help.
      if (LayoutItemData* data = item != nullptr ? item->Layout() : nullptr;
          data != nullptr && item->kind == ITEM_TREE_MAP_ENTRY && data->notify != nullptr) {
        data->notify(item, argument);
        return;
      }
      // An argument equal to the event's own code means that the row lost the focus; a null or any
      // other argument means that it gained it.
      if (item != nullptr && item->kind == ITEM_CONTROL_ROW && gScreens.rowFocus != nullptr)
        gScreens.rowFocus(item, argument == nullptr || *argument != ITEM_EVENT_ROW_FOCUS);
      return;
    case ITEM_EVENT_FOCUS:
      // The pointer itself is the newly focused item here and is not read through; null clears the
      // current item.
      Navigation().currentItem = ItemOf(reinterpret_cast<uintptr_t>(argument));
      return;
    case ITEM_EVENT_POINTER_IN:
    case ITEM_EVENT_POINTER_OUT:
      if (LayoutItemData* data = item != nullptr ? item->Layout() : nullptr;
          data != nullptr && item->kind == ITEM_HOVER_BUTTON && data->notify != nullptr)
        data->notify(item, argument);
      return;
    case ITEM_EVENT_GOT_FOCUS:
    case ITEM_EVENT_LOST_FOCUS:
    case ITEM_EVENT_PRESS:
      return;
    default:
      // The remaining codes from 1 to 0xFF are keys. They go to a password field first, then to
      // the item's key callback, and last to the hot keys.
      if (*eventCode <= 0 || *eventCode >= 0x100) return;
      if (PasswordKey(item, *eventCode, argument)) return;
      if (LayoutItemData* data = item != nullptr ? item->Layout() : nullptr;
          data != nullptr && data->key != nullptr) {
        data->key(item);
        return;
      }
      UnusedKey();
      return;
  }
}

}  // namespace screens
