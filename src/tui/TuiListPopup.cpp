#include "tui/TuiListPopup.h"

#include <algorithm>
#include <string>

#include "engine/hooks/HookDispatch.h"
#include "engine/input/KeyMap.h"
#include "engine/post/TextScreenInfo.h"
#include "engine/support/HiiString.h"
#include "engine/support/ShiftState.h"
#include "engine/text/TextColourScheme.h"
#include "forms/conditions/OneOfOptions.h"
#include "forms/ifr/OpcodeFields.h"
#include "platform/Pool.h"
#include "tui/TuiInputEvent.h"

namespace {

using platform::PoolPtr;

constexpr uint8_t kAttributeSelected = 0x0F;
constexpr uint8_t kGrey = 0x07;
constexpr uint64_t kScreenMargin = 6;
constexpr uint64_t kTitleMargin = 9;
constexpr uint64_t kTitleRoom = 7;
constexpr uint64_t kRowsKeptFree = 10;
constexpr uint64_t kRowsAroundBar = 12;
constexpr EFI_STRING_ID kNoTitle = 0xFFFF;
// The colour scheme's entries for popups: out-parameters 14 and 15.
constexpr size_t kPopupColourA = 13;
constexpr size_t kPopupColourB = 14;

std::u16string ReadString(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  if (id == 0) return {};
  PoolPtr<char16_t> text(HiiGetString(handle, id, nullptr));
  return text == nullptr ? std::u16string() : std::u16string(text.get());
}

EFI_STRING_ID EntryId(const TUI_LIST_POPUP& list, uint16_t index) {
  if (list.items != nullptr) return list.items[index].labelId;
  return list.optionIds != nullptr ? list.optionIds[index] : 0;
}

uint64_t WidestLine(std::u16string_view text) {
  uint64_t widest = 0;
  while (true) {
    const size_t end = text.find(u'\n');
    std::u16string line(text.substr(0, end));
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    widest = std::max(widest, TextColumnsOf(line.c_str()));
    if (end == std::u16string_view::npos) return widest;
    text.remove_prefix(end + 1);
  }
}

void SetTitle(TUI_LIST_POPUP& list, EFI_STRING_ID id, uint64_t& width) {
  platform::FreePoolMemory(list.popup.title);
  list.popup.title = nullptr;
  if (id == 0 || id == kNoTitle) return;
  std::u16string title = ReadString(list.hiiHandle, id);
  const uint64_t room = TextColumns() > kTitleMargin ? TextColumns() - kTitleMargin : 1;
  if (TextColumnsOf(title.c_str()) + 3 > room) title.resize(std::min<size_t>(title.size(), room));
  list.popup.title = DuplicateString(title.c_str());
  width = std::max(width, TextColumnsOf(title.c_str()) + kTitleRoom);
}

EFI_STATUS Layout(TUI_LIST_POPUP& list, uint64_t width, uint64_t height) {
  TUI_CONTROL& c = list.popup.control;
  const uint64_t columns = TextColumns();
  const uint64_t rows = TextRows();
  width = std::min(width, columns > kScreenMargin ? columns - kScreenMargin : 1) + 4;
  list.selection = 0;
  list.firstShown = 0;
  if (rows > kRowsKeptFree + 3 && height > rows - kRowsKeptFree) {
    height = rows - kRowsKeptFree;
    ++width;
    list.lastShown = static_cast<uint16_t>(rows - 13);
  } else {
    list.lastShown = static_cast<uint16_t>(height > 3 ? height - 3 : 0);
  }
  c.width = static_cast<uint16_t>(width);
  c.height = static_cast<uint16_t>(height);
  ControlColourOutputs colours{};
  colours[kPopupColourA] = &c.colourA;
  colours[kPopupColourB] = &c.colourB;
  GetControlColours(colours, GetTextColourScheme);
  list.popup.frame = 1;
  if (list.savedScreen == nullptr) list.savedScreen = SaveScreen();
  return EFI_SUCCESS;
}

void FreeEntries(TUI_LIST_POPUP& list) {
  platform::FreePoolMemory(list.items);
  list.items = nullptr;
  platform::FreePoolMemory(list.popup.bodyText);
  list.popup.bodyText = nullptr;
}

EFI_STATUS InitWithItems(TUI_CONTROL* control, const TUI_LIST_RECORD* record) {
  if (record == nullptr || (record->count != 0 && record->items == nullptr))
    return EFI_INVALID_PARAMETER;
  auto& list = *reinterpret_cast<TUI_LIST_POPUP*>(control);
  FreeEntries(list);
  list.popup.body = 1;
  if (record->control != nullptr) control->control = *record->control;
  list.hiiHandle = control->control.hiiHandle;
  list.count = record->count;
  list.hiddenCount = std::min(record->hiddenCount, record->count);
  if (record->count != 0) {
    auto copy = platform::MakePoolArray<POST_SELECTION_ITEM>(record->count);
    if (!copy) return EFI_OUT_OF_RESOURCES;
    std::copy_n(record->items, record->count, copy.get());
    list.items = copy.release();
  }
  uint64_t width = 0;
  for (uint16_t i = 0; i < VisibleEntries(list); ++i)
    width = std::max(width, TextColumnsOf(ReadString(list.hiiHandle, EntryId(list, i)).c_str()));
  SetTitle(list, record->titleId, width);
  if (record->helpId != 0) {
    const std::u16string help = ReadString(list.hiiHandle, record->helpId);
    width = std::max(width, WidestLine(help) + 4);
    list.popup.bodyText = DuplicateString(help.c_str());
  }
  return Layout(list, width, VisibleEntries(list) + 2u);
}

// Plain mode: the options of the question, titled with its prompt.
EFI_STATUS InitFromQuestion(TUI_OBJECT* object, void* record) {
  EFI_STATUS status = TuiPopupInit(object, record);
  if (EFI_ERROR(status)) return status;
  TUI_LIST_POPUP& list = *AsListPopup(object);
  TUI_CONTROL& c = list.popup.control;
  const auto* op = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(c.control.ifrOpcode));
  c.control.help = forms::ifr::GetHelpStringId(op);
  list.hiddenCount = 0;
  FreeEntries(list);
  platform::FreePoolMemory(list.optionIds);
  list.optionIds = nullptr;
  list.count = 0;
  const std::vector<forms::OneOfOption> options =
      forms::GetControlOptions(c.control, &list.hiiHandle);
  if (!options.empty()) {
    auto ids = platform::MakePoolArray<EFI_STRING_ID>(options.size());
    if (!ids) return EFI_OUT_OF_RESOURCES;
    for (size_t i = 0; i < options.size(); ++i) ids.get()[i] = options[i].text;
    list.optionIds = ids.release();
    list.count = static_cast<uint16_t>(std::min<size_t>(options.size(), UINT16_MAX));
  }
  uint64_t width = 0;
  for (uint16_t i = 0; i < list.count; ++i)
    width = std::max(width, TextColumnsOf(ReadString(list.hiiHandle, EntryId(list, i)).c_str()));
  // The title is the question's prompt, from the question's own strings.
  const EFI_HII_HANDLE optionsHandle = list.hiiHandle;
  list.hiiHandle = c.control.hiiHandle;
  SetTitle(list, forms::ifr::GetPromptStringId(op), width);
  list.hiiHandle = optionsHandle;
  return Layout(list, width, list.count + 2u);
}

void FollowSelection(TUI_LIST_POPUP& list) {
  const uint16_t v = VisibleEntries(list);
  const uint16_t h = list.popup.control.height;
  if (h < 3 || v == 0) return;
  const uint16_t window = static_cast<uint16_t>(h - 3);
  const uint16_t s = list.selection;
  if (s < list.firstShown) {
    list.firstShown = s;
    list.lastShown = static_cast<uint16_t>(s + window);
  } else if (s > list.lastShown) {
    if (s < v - 1 && (list.lastShown + 1 >= s || s + window > v - 1)) {
      list.lastShown = s;
      list.firstShown = static_cast<uint16_t>(s > window ? s - window : 0);
    } else if (s == v - 1) {
      list.lastShown = static_cast<uint16_t>(v - 1);
      list.firstShown = static_cast<uint16_t>(v - 1 > window ? v - 1 - window : 0);
    } else {
      list.firstShown = s;
      list.lastShown = static_cast<uint16_t>(s + window);
    }
  }
}

void DrawScrollBar(const TUI_LIST_POPUP& list) {
  const TUI_CONTROL& c = list.popup.control;
  const uint8_t attribute = c.colourA | c.colourB;
  const uint64_t column = c.column + c.width - 2;
  DrawString(column, c.row + 1, u"\x25B2", attribute);
  DrawString(column, c.row + c.height - 2, u"\x25BC", attribute);
  const uint64_t v = VisibleEntries(list);
  const uint64_t span = c.height - 2u;
  const uint64_t thumbTop = c.row + 2 + span * list.firstShown / v;
  const uint64_t thumbEnd = c.row + 2 + span * list.lastShown / v;
  for (uint64_t row = c.row + 2; row + 3 <= uint64_t{c.row} + c.height; ++row)
    DrawString(column, row, row >= thumbTop && row < thumbEnd ? u"\x2588" : u"\x2591", attribute);
}

void DrawSeparator(const TUI_LIST_POPUP& list, uint64_t row) {
  const TUI_CONTROL& c = list.popup.control;
  if (list.popup.frame == 0 || c.width < 2) return;
  std::u16string line(c.width - (list.scrollBar != 0 ? 1u : 0u), u'\x2500');
  line.front() = u'\x251C';
  if (list.scrollBar == 0) line.back() = u'\x2524';
  DrawString(c.column, row, line.c_str(), c.colourA | c.colourB);
}

uint8_t EntryAttribute(const TUI_LIST_POPUP& list, uint16_t index) {
  const TUI_CONTROL& c = list.popup.control;
  const bool grey = list.items != nullptr && list.items[index].kind == POST_SELECTION_SHOWN_ONLY;
  if (index == list.selection) return grey ? (c.colourB | kGrey) : kAttributeSelected;
  return grey ? (kGrey | c.colourB) : (c.colourA | c.colourB);
}

EFI_STATUS Draw(TUI_OBJECT* object) {
  EFI_STATUS status = TuiPopupDraw(object);
  if (EFI_ERROR(status)) return status;
  TUI_LIST_POPUP& list = *AsListPopup(object);
  const TUI_CONTROL& c = list.popup.control;
  const uint16_t v = VisibleEntries(list);
  list.scrollBar = TextRows() > kRowsAroundBar && v > TextRows() - kRowsAroundBar ? 1 : 0;
  if (list.scrollBar != 0) {
    FollowSelection(list);
    DrawScrollBar(list);
  }
  const uint64_t margin = list.scrollBar != 0 ? 5 : 4;
  const uint64_t room = c.width > margin ? c.width - margin : 0;
  for (uint16_t i = list.firstShown; i <= list.lastShown && i < v; ++i) {
    const uint64_t row = c.row + i - list.firstShown + 1;
    if (list.items != nullptr && list.items[i].labelId == kSelectionSeparator &&
        i != list.selection) {
      DrawSeparator(list, row);
      continue;
    }
    std::u16string text = ReadString(list.hiiHandle, EntryId(list, i));
    text.resize(GetCharsFittingWidth(text.c_str(), room));
    DrawString(c.column + 2, row, text.c_str(), EntryAttribute(list, i));
  }
  MarkRowsDirty(c.row >= 2 ? c.row - 2 : 0, c.row + c.height + 3u);
  return EFI_SUCCESS;
}

void Notify(TUI_OBJECT* object, uint16_t* index) {
  if (object->notify != nullptr) object->notify(object->notifyContext, object, index);
}

// One step at a time round the list, stepping over what cannot be highlighted; once round
// without a selectable entry leaves the selection where it was.
void Move(TUI_LIST_POPUP& list, bool up) {
  const uint16_t v = VisibleEntries(list);
  uint16_t at = list.selection;
  for (uint16_t step = 0; step < v; ++step) {
    at = up ? (at == 0 || at >= v ? v - 1 : at - 1) : (at + 1 >= v ? 0 : at + 1);
    if (IsSelectableEntry(list, at)) {
      list.selection = at;
      return;
    }
  }
}

void PageMove(TUI_LIST_POPUP& list, bool up) {
  if (list.items != nullptr || list.count == 0) return;
  const uint16_t page = list.popup.control.height > 3 ? list.popup.control.height - 3 : 1;
  list.selection = up ? (list.selection > page ? list.selection - page : 0)
                      : std::min<uint16_t>(list.selection + page, list.count - 1);
}

void ChooseByHotKey(TUI_OBJECT* object, const KEY_CODE_RECORD& key) {
  TUI_LIST_POPUP& list = *AsListPopup(object);
  if (list.items == nullptr || list.count == 0) return;
  for (uint16_t step = 0; step < list.count; ++step) {
    uint16_t i = static_cast<uint16_t>((list.selection + step) % list.count);
    const POST_SELECTION_ITEM& item = list.items[i];
    if (item.kind == POST_SELECTION_SHOWN_ONLY || item.kind == POST_SELECTION_HOT_KEY_CLOSES ||
        !HasHotKey(item) || item.hotKeyScanCode != key.ScanCode ||
        item.hotKeyCharacter != key.UnicodeChar ||
        !MatchShiftState(key.KeyShiftState, item.hotKeyShiftState))
      continue;
    if (item.kind == POST_SELECTION_HOT_KEY_CHOICE) {
      Notify(object, &i);
    } else {
      list.selection = i;
      Notify(object, &list.selection);
    }
    return;
  }
}

EFI_STATUS HandleInput(TUI_OBJECT* object, TUI_INPUT_EVENT* event) {
  if (event->actionType != INPUT_ACTION_KEY) return EFI_UNSUPPORTED;
  TUI_LIST_POPUP& list = *AsListPopup(object);
  switch (MapKeyToAction(event->action.key, MapKeyByTable)) {
    case KEYCODE_UP:
      Move(list, true);
      break;
    case KEYCODE_DOWN:
      Move(list, false);
      break;
    case KEYCODE_PAGE_UP:
      PageMove(list, true);
      break;
    case KEYCODE_PAGE_DOWN:
      PageMove(list, false);
      break;
    case KEYCODE_ENTER:
      if (IsSelectableEntry(list, list.selection)) Notify(object, &list.selection);
      break;
    case KEYCODE_ESCAPE:
      Notify(object, nullptr);
      break;
    default:
      ChooseByHotKey(object, event->action.key);
      break;
  }
  return EFI_SUCCESS;
}

EFI_STATUS Destroy(TUI_OBJECT* object, uint8_t freeRecord) {
  if (object == nullptr) return EFI_SUCCESS;
  TUI_LIST_POPUP& list = *AsListPopup(object);
  TuiPopupDestroy(object, 0);
  RestoreScreen(list.savedScreen);
  if (freeRecord == 0) return EFI_SUCCESS;
  FreeEntries(list);
  platform::FreePoolMemory(list.popup.title);
  platform::FreePoolMemory(list.optionIds);
  platform::FreePoolMemory(object);
  return EFI_SUCCESS;
}

EFI_STATUS SetFocus(TUI_CONTROL* control, uint8_t focus) {
  control->focused = focus;
  return EFI_SUCCESS;
}

}  // namespace

bool IsSelectableEntry(const TUI_LIST_POPUP& list, uint16_t index) {
  if (index >= VisibleEntries(list)) return false;
  if (list.items == nullptr) return true;
  const POST_SELECTION_ITEM& item = list.items[index];
  return item.labelId != kSelectionSeparator && item.kind == POST_SELECTION_SELECTABLE;
}

const TUI_LIST_POPUP_METHODS TUI_LIST_POPUP_METHODS_TABLE = {
    .popup =
        {
            .control =
                {
                    .object =
                        {
                            .Create = TuiListPopupCreate,
                            .Destroy = Destroy,
                            .Init = InitFromQuestion,
                            .Draw = Draw,
                            .HandleInput = HandleInput,
                            .SetNotify = TuiObjectSetNotify,
                        },
                    .SetFocus = SetFocus,
                    .MoveTo = TuiControlMoveTo,
                    .Resize = TuiControlResize,
                    .SetColors = TuiControlSetColors,
                },
            .GetHeight = TuiReturnUnsupported<TUI_CONTROL*, TUI_OBJECT*, uint16_t*>,
        },
    .InitWithItems = InitWithItems,
};

EFI_STATUS TuiListPopupCreate(TUI_OBJECT** object) {
  return TuiCreateDerived(object, sizeof(TUI_LIST_POPUP), TuiPopupCreate,
                          &TUI_LIST_POPUP_METHODS_TABLE.popup.control.object);
}
