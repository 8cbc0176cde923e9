// A test driver dispatched after the engine: shows a page of controls on the machine's screen
// (a number field of 0 to 100, a password field, an option box of three options and a list of
// 25) and runs the application's loop, so that machine tests can drive them with keys and look
// at the screen. Every report of the controls goes to the debug port.
#include <memory>

#include "engine/graphics/GraphicsModes.h"
#include "engine/input/KeyMap.h"
#include "gui/canvas/Typeface.h"
#include "gui/elements/Display.h"
#include "gui/elements/Element.h"
#include "gui/elements/FontTable.h"
#include "gui/elements/Label.h"
#include "gui/elements/MainWindow.h"
#include "gui/input/FocusDispatcher.h"
#include "gui/input/PointerController.h"
#include "gui/runtime/Application.h"
#include "gui/runtime/Screen.h"
#include "gui/widgets/BoundData.h"
#include "gui/widgets/ComboBox.h"
#include "gui/widgets/LayoutAttribute.h"
#include "gui/widgets/ListBox.h"
#include "gui/widgets/TextField.h"
#include "gui/widgets/TextLabel.h"
#include "gui/widgets/ValueText.h"
#include "platform/Firmware.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"

namespace {

using namespace gui;
using namespace gui::widgets;

// The controls' owner: every report is traced; a chosen option becomes the box's value.
CComboBox* gCombo = nullptr;

// Writes two trace lines for one event. The argument passes through uint32_t so that -1 shows as
// FFFFFFFF and isn't sign-extended to 64 bits; the code is widened directly.
void Report(const char* who, int32_t code, int32_t argument) {
  platform::Trace("controls probe: ");
  platform::Trace(who);
  platform::TraceHex(" event ", static_cast<uint64_t>(code));
  platform::TraceHex("controls probe: argument ",
                     static_cast<uint64_t>(static_cast<uint32_t>(argument)));
}

// On activation the arguments are read as one 64-bit value, not as a single int32_t. The copy by
// memcpy avoids reading a uint64_t through a pointer of another type. Other events are left before
// the read, so they needn't supply eight bytes.
void OnNumber(uint64_t, int32_t* code, int32_t* arguments) {
  if (*code != ITEM_EVENT_ACTIVATE) return;
  uint64_t value = 0;
  __builtin_memcpy(&value, arguments, sizeof(value));
  platform::TraceHex("controls probe: number set ", value);
}

void OnPassword(uint64_t, int32_t* code, int32_t* arguments) {
  Report("password", *code, *arguments);
}

// The argument of an activation is the index of the chosen option. It is written back as a
// two-byte value, the same form in which BuildPage sets the first one: choosing "Auto" stores 2.
void OnCombo(uint64_t, int32_t* code, int32_t* arguments) {
  Report("combo", *code, *arguments);
  if (*code != ITEM_EVENT_ACTIVATE || gCombo == nullptr) return;
  const auto index = static_cast<uint16_t>(*arguments);
  gCombo->SetText(ValueBuffer::FromBytes(&index, sizeof(index)));
  platform::TraceHex("controls probe: combo shows option ", index);
}

void OnList(uint64_t, int32_t* code, int32_t* arguments) { Report("list", *code, *arguments); }

void OnRefused(CWidget&, uint16_t title, uint16_t text) {
  platform::TraceHex("controls probe: refused, title string ", title);
  platform::TraceHex("controls probe: refused, text string ", text);
}

// The page: Tab and Down that the controls pass up move the focus on, Up moves it back.
class CProbePage final : public CController {
 public:
  // Returning true marks the key as used. Up isn't taken here; it moves the focus only when it
  // arrives as MSG_NAV_UP in OnMessage.
  bool OnKey(uint64_t code) override {
    if (code != KEYCODE_DOWN && code != KEYCODE_TAB) return false;
    Move(FOCUS_NEXT);
    return true;
  }
  // Every message is traced, also those that move nothing, so a test can see what the controls
  // pass up.
  void OnMessage(uint32_t code, uint64_t, uint64_t) override {
    platform::TraceHex("controls probe: page message ", code);
    if (code == MSG_NAV_TAB || code == MSG_NAV_DOWN) Move(FOCUS_NEXT);
    if (code == MSG_NAV_UP) Move(FOCUS_PREVIOUS);
  }

 private:
  // Asks the focus dispatcher for the neighbour in the given direction. When there is none, the
  // focus stays where it is and only a trace line is left.
  static void Move(int32_t direction) {
    CFocusDispatcher& focus = CPointerController::Instance().Focus();
    CElement* next = nullptr;
    if (!focus.FindFocusTarget(direction, &next) || next == nullptr) {
      platform::Trace("controls probe: no focus target\n");
      return;
    }
    CApplication::Instance().SetFocus(next);
    // The ids come from BuildPage: 1 number, 2 password, 3 option box, 4 list. Down from the
    // number field should thus report 2.
    platform::TraceHex("controls probe: focus on ", static_cast<uint64_t>(next->GetId()));
  }
};

// Creates a widget under the page and sets its id and rectangle. The creator's reference is
// released before the return, so callers get a plain pointer that they must not release again.
template <typename T>
T* Place(CElement* page, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h) {
  auto* widget = new T(page);
  CElement* e = widget->GetElement();
  e->SetId(id);
  e->SetX(x);
  e->SetY(y);
  e->SetWidth(w);
  e->SetHeight(h);
  widget->Release();
  return widget;
}

// An attribute list of colours and a padding, as a screen table would give it.
struct Look {
  uint32_t text = 0xFFFFFFFF;
  uint32_t background = 0xFF20262E;
  uint32_t focusBackground = 0xFF2E4A60;
  int32_t padding = 8;
  LAYOUT_ATTRIBUTE rows[4];
  // Links the rows into a list whose values point at this object's own members. The Look must
  // therefore stay alive and in place while the list is read, and a copy needs its own call. Each
  // call rewrites all four rows, which drops anything chained behind the last one.
  const LAYOUT_ATTRIBUTE* Head() {
    rows[0] = {ATTR_TEXT_COLOR, 4, &rows[1], reinterpret_cast<const uint8_t*>(&text)};
    rows[1] = {ATTR_BACKGROUND_COLOR, 4, &rows[2], reinterpret_cast<const uint8_t*>(&background)};
    rows[2] = {ATTR_FOCUS_BACKGROUND_COLOR, 4, &rows[3],
               reinterpret_cast<const uint8_t*>(&focusBackground)};
    rows[3] = {ATTR_PADDING_X, 4, nullptr, reinterpret_cast<const uint8_t*>(&padding)};
    return rows;
  }
};

const char16_t* const kListTexts[25] = {
    u"Option 1",  u"Option 2",  u"Option 3",  u"Option 4",  u"Option 5",
    u"Option 6",  u"Option 7",  u"Option 8",  u"Option 9",  u"Option 10",
    u"Option 11", u"Option 12", u"Option 13", u"Option 14", u"Option 15",
    u"Option 16", u"Option 17", u"Option 18", u"Option 19", u"Option 20",
    u"Option 21", u"Option 22", u"Option 23", u"Option 24", u"Option 25"};
const char16_t* const kComboTexts[3] = {u"Disabled", u"Enabled", u"Auto"};

// Builds the option list that a combo box or list box is bound to, with each item marked as a
// string. The result is null when the list can't be made. The count must not exceed the length of
// texts.
OPTION_LIST* Options(const char16_t* const* texts, uint8_t count) {
  OPTION_LIST* list = MakeOptionList(count, nullptr);
  if (list == nullptr) return nullptr;
  for (uint8_t i = 0; i < count; ++i) {
    list->items[i].valueType = VALUE_TYPE_STRING;
    list->items[i].text = texts[i];
  }
  return list;
}

// Captions share id 0 and never enter the focus list. They span x 60 to 260, which leaves 20
// pixels before the controls at 280.
void Caption(CElement* page, int32_t y, std::u16string_view text) {
  auto* label = Place<CTextLabel>(page, 0, 60, y, 200, 30);
  Look look;
  look.background = 0;
  label->ApplyAttributes(look.Head());
  label->SetValueType(VALUE_TYPE_STRING);
  label->SetText(ValueBuffer::FromText(text));
}

void BuildPage(CElement* page) {
  Caption(page, 64, u"Number (0-100)");
  auto* number = Place<CTextField>(page, 1, 280, 60, 200, 34);
  number->SetUserData(1);
  number->SetCallback(&OnNumber);
  // The range, the value type and the one-byte start value below must agree on the width. The
  // upper bound of 100 fits in uint8_t.
  number->BindData(MakeNumberRange<uint8_t>(0, 100, 1, DISPLAY_UINT_DEC));
  number->SetValueType(VALUE_TYPE_UINT8);
  // Serves both the number and the password field. It is a local, so its attribute list may be
  // read only until BuildPage returns.
  Look look;
  number->ApplyAttributes(look.Head());
  const uint8_t fifty = 50;
  number->SetText(ValueBuffer::FromBytes(&fifty, 1));

  Caption(page, 114, u"Password");
  auto* password = Place<CTextField>(page, 2, 280, 110, 200, 34);
  password->SetUserData(2);
  password->SetCallback(&OnPassword);
  password->BindData(MakeTextLimits(0, 12));
  password->SetValueType(VALUE_TYPE_PASSWORD);
  password->ApplyAttributes(look.Head());
  password->SetText(ValueBuffer::FromText(u""));

  Caption(page, 164, u"Option");
  // The pointer is stored before the callback is set, because OnCombo writes the choice back
  // through it.
  gCombo = Place<CComboBox>(page, 3, 280, 160, 200, 34);
  gCombo->SetUserData(3);
  gCombo->SetCallback(&OnCombo);
  gCombo->SetValueType(VALUE_TYPE_OPTION);
  gCombo->SetDataKind(DATA_KIND_OPTION_LIST);
  Look comboLook;
  comboLook.background = 0;
  comboLook.padding = 0;
  const int32_t buttonSize = 26;
  LAYOUT_ATTRIBUTE* rows = comboLook.rows;
  // Fills comboLook.rows, which rows already points to. It has to run before the last row is
  // relinked below.
  comboLook.Head();
  const uint32_t listText = 0xFFFFFFFF;
  const uint32_t listFocus = 0xFF1C6CFE;
  const int32_t textOffset = 8;
  // Further attributes that Look doesn't carry. ATTR_LIST_COLOR + 3 addresses a later slot counted
  // from the first list colour, here for the focus colour.
  LAYOUT_ATTRIBUTE button[5] = {
      {ATTR_BUTTON_WIDTH, 4, &button[1], reinterpret_cast<const uint8_t*>(&buttonSize)},
      {ATTR_BUTTON_HEIGHT, 4, &button[2], reinterpret_cast<const uint8_t*>(&buttonSize)},
      {ATTR_LIST_COLOR, 4, &button[3], reinterpret_cast<const uint8_t*>(&listText)},
      {ATTR_LIST_COLOR + 3, 4, &button[4], reinterpret_cast<const uint8_t*>(&listFocus)},
      {ATTR_COMBO_TEXT_OFFSET_X, 4, nullptr, reinterpret_cast<const uint8_t*>(&textOffset)}};
  // Replaces the null that ended the list, so ApplyAttributes walks nine rows: four from the Look,
  // then these five. Calling Head() again would cut the five off.
  rows[3].next = button;
  gCombo->ApplyAttributes(rows);
  gCombo->BindData(Options(kComboTexts, 3));  // its rows take the list colours above
  gCombo->DropButton().backgroundColors[VISUAL_NORMAL] = 0xFF3E5A70;
  // The colour was written straight into the button's array, so the visual state is updated by
  // hand afterwards.
  gCombo->DropButton().UpdateVisualState();
  // Index 0 as two bytes, used for both option controls: "Disabled" in the box and "Option 1" in
  // the list.
  const uint16_t first = 0;
  gCombo->SetText(ValueBuffer::FromBytes(&first, sizeof(first)));

  Caption(page, 264, u"List of 25");
  // The lowest and widest control: it reaches to x 520 and y 560, which fits the 1024 by 768 asked
  // for in ModuleEntry.
  auto* list = Place<CListBox>(page, 4, 280, 260, 240, 300);
  list->SetUserData(4);
  list->SetCallback(&OnList);
  list->SetValueType(VALUE_TYPE_OPTION);
  list->SetDataKind(DATA_KIND_OPTION_LIST);
  Look listLook;
  listLook.background = 0;
  list->ApplyAttributes(listLook.Head());
  list->rowColors[ROW_FOCUSED_BACKGROUND] = 0xFF1C6CFE;
  list->BindData(Options(kListTexts, 25));
  list->SetText(ValueBuffer::FromBytes(&first, sizeof(first)));

  // Into the focus list in the page's order.
  for (CWidget* widget : std::initializer_list<CWidget*>{number, password, gCombo, list}) {
    widget->SetFocusable(true);
    widget->RefreshFocus();
  }
  // Gives the keys a defined starting point: without any Tab, typing goes to the number field.
  CApplication::Instance().SetFocus(number->GetElement());
}

}  // namespace

// Sets up mode, screen, window and display in that order, then builds the page and runs the loop.
// Missing graphics or a display that won't start still return EFI_SUCCESS, so a test must tell
// them apart by the trace.
EFI_STATUS ModuleEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  // Comes before the mode is read, so that width and height below are those really in force, which
  // may differ from the size asked for.
  SetGraphicsModeNearest(1024, 768);
  auto* graphics =
      platform::LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(EFI_GRAPHICS_OUTPUT_PROTOCOL_GUID);
  if (graphics == nullptr || graphics->Mode == nullptr || graphics->Mode->Info == nullptr) {
    platform::Trace("controls probe: no graphics\n");
    return EFI_SUCCESS;
  }
  const uint32_t width = graphics->Mode->Info->HorizontalResolution;
  const uint32_t height = graphics->Mode->Info->VerticalResolution;
  CScreen& screen = CScreen::Instance();
  screen.graphicsOutput = graphics;
  screen.screenWidth = width;
  screen.screenHeight = height;
  CMainWindow& window = CMainWindow::Instance();
  auto* root = new CElement(nullptr);
  root->SetWidth(static_cast<int32_t>(width));
  root->SetHeight(static_cast<int32_t>(height));
  root->SetBackgroundColor(0xFF101418);
  root->SetNeedsSurface(true);
  window.screenRoot = root;
  window.screenWidth = width;
  window.screenHeight = height;
  // The page fills the root and carries the controller. Display and window work with the root,
  // while pointer and focus handling start from the page.
  auto* page = new CElement(root);
  page->SetWidth(static_cast<int32_t>(width));
  page->SetHeight(static_cast<int32_t>(height));
  page->SetController(new CProbePage);
  if (!CDisplay::Instance().Start(root)) {
    platform::Trace("controls probe: no display\n");
    return EFI_SUCCESS;
  }
  // Done before BuildPage, which already enters the controls into the focus list and sets the
  // first focus.
  CPointerController::Instance().SetRoot(page);
  SetEntryRefusedHandler(&OnRefused);
  CApplication::Instance().defaultKeyMap = &MapKeyByTable;  // the engine's key table
  BuildPage(page);
  // The display was started while the page was still empty, so the whole root is marked for
  // drawing again now that the controls exist.
  CDisplay::Instance().Invalidate(root);
  platform::TraceHex("controls probe: screen width ", width);
  // Traced ahead of Run, which holds control while the loop lasts. It tells a test that the page
  // is built, not that a key has been handled yet.
  platform::Trace("controls probe: shown\n");
  CApplication::Instance().Run();
  return EFI_SUCCESS;
}
