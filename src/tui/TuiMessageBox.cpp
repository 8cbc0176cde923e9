#include "tui/TuiMessageBox.h"

#include <algorithm>
#include <string>

#include "LumoStrings.h"
#include "engine/console/ConsoleScreen.h"
#include "engine/hooks/HookDispatch.h"
#include "engine/input/KeyMap.h"
#include "engine/post/PostScreen.h"
#include "engine/post/PostScreenProtocol.h"
#include "engine/post/TextScreenInfo.h"
#include "engine/support/HiiString.h"
#include "engine/text/TextScreen.h"
#include "forms/ifr/IfrOpcode.h"
#include "platform/Pool.h"
#include "tui/TuiInputEvent.h"

namespace {

using platform::PoolPtr;

constexpr uint64_t kMaximumWidth = 45;
constexpr uint64_t kFooterMargin = 8;
constexpr uint64_t kButtonColumns = 10;
constexpr uint8_t kAttributeSelected = 0x0F;
constexpr uint8_t kBarColour = 0x03;  // cyan on the box's background
// Rows of the box around the message: top frame, a blank row, a blank row, bottom frame.
constexpr uint16_t kRowsAroundText = 4;
constexpr uint16_t kButtonRows = 2;

struct StyleColours {
  uint8_t style;
  uint8_t attribute;
};
constexpr StyleColours kStyles[] = {
    {1, 0x71}, {3, 0x2F}, {4, 0x4F}, {5, 0x4F}, {6, 0x7F}, {7, 0x7F},
};
constexpr uint8_t kDefaultStyleAttribute = 0x1F;

uint8_t StyleAttribute(uint8_t style) {
  for (const StyleColours& s : kStyles) {
    if (s.style == style) return s.attribute;
  }
  return kDefaultStyleAttribute;
}

// A SUBTITLE opcode: opcode, length, prompt, help, flags.
constexpr uint8_t kSubtitleLength = 7;

uint8_t Buttons(const TUI_MESSAGE_BOX& box) {
  const uint8_t buttons = box.type & kMessageBoxButtonMask;
  // A custom set without buttons is drawn and handled as a plain "Ok" box.
  if (buttons == MESSAGE_BOX_CUSTOM &&
      (box.customButtonCount == 0 || box.customButtons == nullptr)) {
    return MESSAGE_BOX_OK;
  }
  return buttons;
}

std::u16string CutToColumns(std::u16string text, uint64_t columns) {
  text.resize(GetCharsFittingWidth(text.c_str(), columns));
  return text;
}

uint64_t WidestLine(std::u16string_view text) {
  uint64_t widest = 0;
  while (true) {
    const size_t end = text.find(u"\r\n");
    widest = std::max(widest, TextColumnsOf(std::u16string(text.substr(0, end)).c_str()));
    if (end == std::u16string_view::npos) return widest;
    text.remove_prefix(end + 2);
  }
}

EFI_STATUS SetType(TUI_CONTROL* control, uint8_t type) {
  auto* box = reinterpret_cast<TUI_MESSAGE_BOX*>(control);
  box->type = type;
  if ((type & kMessageBoxButtonMask) != 0) control->height += kButtonRows;
  return EFI_SUCCESS;
}

EFI_STATUS InitChild(TUI_MESSAGE_BOX& box, const ENGINE_MESSAGE_RECORD& message) {
  TUI_CONTROL& c = box.popup.control;
  box.childOpcode = platform::MakePoolArray<uint8_t>(kSubtitleLength).release();
  if (box.childOpcode == nullptr) return EFI_OUT_OF_RESOURCES;
  box.childOpcode[0] = forms::ifr::SUBTITLE;
  box.childOpcode[1] = kSubtitleLength;
  box.childOpcode[2] = static_cast<uint8_t>(message.text);
  box.childOpcode[3] = static_cast<uint8_t>(message.text >> 8);
  forms::SETUP_CONTROL_RECORD record{};
  record.hiiHandle = message.hiiHandle;
  record.flags = forms::SETUP_CONTROL_ACTIVE;
  record.ifrOpcode = reinterpret_cast<uintptr_t>(box.childOpcode);
  TUI_OBJECT* child = box.text;
  const auto& methods = MethodsOf<TUI_WRAPPED_TEXT_METHODS>(child);
  EFI_STATUS status = child->methods->Init(child, &record);
  if (EFI_ERROR(status)) return status;
  methods.base.control.Resize(AsControl(child), c.width - 2, 0);
  uint16_t lines = 0;
  status = methods.base.GetHeight(AsControl(child), nullptr, &lines);
  if (EFI_ERROR(status)) return status;
  // A message taller than the screen is cut, so that the box and its buttons stay on it.
  const uint64_t rows = TextRows();
  const uint64_t room =
      rows > kRowsAroundText + kButtonRows + 2u ? rows - kRowsAroundText - kButtonRows - 2 : 1;
  c.height = static_cast<uint16_t>(std::min<uint64_t>(lines, room) + kRowsAroundText);
  methods.base.control.SetColors(AsControl(child), c.colourA, c.colourB);
  status = methods.base.control.Resize(AsControl(child), c.width - 2, c.height - 3);
  if (EFI_ERROR(status)) return status;
  return methods.SetAlignment(AsControl(child), TEXT_ALIGN_CENTRE);
}

EFI_STATUS Init(TUI_OBJECT* object, void* initRecord) {
  EFI_STATUS status = TuiPopupInit(object, initRecord);
  if (EFI_ERROR(status)) return status;
  TUI_MESSAGE_BOX* box = AsMessageBox(object);
  TUI_CONTROL& c = box->popup.control;
  const auto& message = *reinterpret_cast<const ENGINE_MESSAGE_RECORD*>(c.control.ifrOpcode);
  const uint8_t attribute = StyleAttribute(box->style);
  c.colourA = attribute & 0x0F;
  c.colourB = attribute & 0xF0;
  object->notifyContext = nullptr;
  box->popup.frame = 1;
  if (message.title != 0) {
    box->popup.title = HiiGetString(message.hiiHandle, message.title, nullptr);
    if (box->popup.title == nullptr)
      box->popup.title = platform::MakePoolArray<char16_t>(1).release();
  }
  PoolPtr<char16_t> text(HiiGetString(message.hiiHandle, message.text, nullptr));
  uint64_t width = text == nullptr ? 0 : WidestLine(text.get());
  if (box->popup.title != nullptr) width = std::max(width, TextColumnsOf(box->popup.title));
  width += 4;
  if (box->type == 0 && box->footer != nullptr && TextColumnsOf(box->footer) > width) {
    width = TextColumnsOf(box->footer) + kFooterMargin;
  }
  c.width = static_cast<uint16_t>(std::min(width, kMaximumWidth));
  if (gPostPhase == POST_PHASE_BOOTING) {
    ClearGraphicsScreen();
    ClearScreen();
  }
  // Whatever the phase, the screen under the box comes back whole when it closes: the console
  // is written again from the copy, so that no cell the box covered, or that the console lost
  // meanwhile, stays wrong.
  box->savedScreen = SaveScreen();
  return InitChild(*box, message);
}

void DrawSeparator(const TUI_CONTROL& c, uint64_t row) {
  if (c.width < 2) return;
  std::u16string line(c.width, u'\x2500');
  line.front() = u'\x251C';
  line.back() = u'\x2524';
  DrawString(c.column, row, line.c_str(), c.colourB | c.colourA);
}

void DrawTwoButtons(const TUI_MESSAGE_BOX& box, EFI_STRING_ID first, EFI_STRING_ID second) {
  const TUI_CONTROL& c = box.popup.control;
  const uint64_t row = c.row + c.height - 2;
  const std::u16string texts[] = {CutToColumns(OwnString(first), kButtonColumns),
                                  CutToColumns(OwnString(second), kButtonColumns)};
  const uint64_t starts[] = {uint64_t{c.column} + c.width / 3 - 2,
                             uint64_t{c.column} + c.width / 3 * 2 - 2};
  for (uint8_t i = 0; i < 2; ++i) {
    const uint8_t attribute = box.selection == i ? kAttributeSelected : (c.colourB | c.colourA);
    DrawString(starts[i], row, texts[i].c_str(), attribute);
  }
}

void DrawCustomButtons(const TUI_MESSAGE_BOX& box) {
  const TUI_CONTROL& c = box.popup.control;
  const uint64_t cell = c.width / box.customButtonCount;
  for (uint16_t i = 0; i < box.customButtonCount; ++i) {
    const std::u16string text = CutToColumns(OwnString(box.customButtons[i]), cell);
    const uint8_t attribute = box.selection == i ? kAttributeSelected : (c.colourB | c.colourA);
    const uint64_t start = c.column + i * cell;
    DrawStringAligned(start, start + cell, c.row + c.height - 2, TEXT_ALIGN_CENTRE, text.c_str(),
                      attribute);
  }
}

// The blocks of a bar that shows `percent`: one for every step begun, where a step is 100 over
// the largest number up to the inner width that divides 100, 99 or 98.
uint64_t ProgressBlocks(uint64_t inner, uint64_t percent) {
  if (percent >= 100) return inner;
  uint64_t divisor = std::min<uint64_t>(inner, 99);
  while (divisor > 1 && 100 % divisor != 0 && 99 % divisor != 0 && 98 % divisor != 0) --divisor;
  if (divisor == 0) return 0;
  const uint64_t step = 100 / divisor;
  return std::min(inner, (percent + step - 1) / step);
}

void DrawProgress(const TUI_MESSAGE_BOX& box) {
  const TUI_CONTROL& c = box.popup.control;
  const uint64_t percent = std::min<uint64_t>(box.percent, 100);
  const std::u16string label = std::u16string(u"") + [percent] {
    std::u16string digits;
    uint64_t value = percent;
    do {
      digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
      value /= 10;
    } while (value != 0);
    return digits + u"%";
  }();
  DrawStringAligned(c.column, c.column + c.width, c.row + c.height - 3, TEXT_ALIGN_CENTRE,
                    label.c_str(), c.colourB | c.colourA);
  const uint64_t inner = c.width - 2;
  const std::u16string bar(ProgressBlocks(inner, percent), u'\x2588');
  DrawString(c.column + 1, c.row + c.height - 2, bar.c_str(), c.colourB | kBarColour);
  if (box.footer != nullptr) {
    DrawStringAligned(c.column, c.column + c.width, c.row + c.height - 1, TEXT_ALIGN_CENTRE,
                      box.footer, c.colourB | c.colourA);
  }
}

void DrawButtonRow(const TUI_MESSAGE_BOX& box) {
  const TUI_CONTROL& c = box.popup.control;
  const uint8_t buttons = Buttons(box);
  if (buttons == MESSAGE_BOX_NO_BUTTONS) return;
  DrawSeparator(c, c.row + c.height - 3);
  switch (buttons) {
    case MESSAGE_BOX_OK_CANCEL:
      DrawTwoButtons(box, strings::STR_BUTTON_OK, strings::STR_BUTTON_CANCEL);
      break;
    case MESSAGE_BOX_YES_NO:
      DrawTwoButtons(box, strings::STR_BUTTON_YES, strings::STR_BUTTON_NO);
      break;
    case MESSAGE_BOX_CUSTOM:
      DrawCustomButtons(box);
      break;
    case MESSAGE_BOX_PROGRESS:
      DrawProgress(box);
      break;
    default:
      DrawString(c.column + c.width / 2, c.row + c.height - 2,
                 OwnString(strings::STR_BUTTON_OK).c_str(), kAttributeSelected);
      break;
  }
  MarkRowsDirty(c.row + c.height - 3, c.row + c.height);
}

EFI_STATUS Draw(TUI_OBJECT* object) {
  TUI_MESSAGE_BOX* box = AsMessageBox(object);
  EFI_STATUS status = TuiPopupDraw(object);
  if (EFI_ERROR(status)) return status;
  const TUI_CONTROL& c = box->popup.control;
  DrawButtonRow(*box);
  TUI_OBJECT* child = box->text;
  const auto& methods = MethodsOf<TUI_WRAPPED_TEXT_METHODS>(child);
  methods.base.control.MoveTo(AsControl(child), c.column + 1, c.row + 2);
  methods.SetAlignment(AsControl(child), box->type >> kMessageBoxAlignShift);
  child->methods->Draw(child);
  if (Buttons(*box) == MESSAGE_BOX_NO_BUTTONS && box->footer != nullptr) {
    std::u16string footer = box->footer;
    if (TextColumnsOf(footer.c_str()) > c.width - 2u) {
      footer = CutToColumns(footer, c.width - 5) + u"...";
    }
    const std::u16string line = u" " + footer + u" ";
    DrawStringAligned(0, TextColumns(), c.row + c.height - 1, TEXT_ALIGN_CENTRE, line.c_str(),
                      kAttributeKeep);
  }
  MarkRowsDirty(c.row, c.row + c.height);
  FlushScreenBuffer();
  return EFI_SUCCESS;
}

void Report(TUI_OBJECT* object, uint8_t result) {
  auto* cookie = static_cast<TUI_RESULT_COOKIE*>(object->notifyCookie);
  if (object->notify == nullptr || cookie == nullptr) return;
  cookie->result = result;
  object->notify(object->notifyContext, object, cookie);
}

void MoveSelection(TUI_MESSAGE_BOX& box, uint64_t code) {
  const uint8_t buttons = Buttons(box);
  if (buttons == MESSAGE_BOX_NO_BUTTONS || buttons == MESSAGE_BOX_OK) return;
  if (buttons == MESSAGE_BOX_CUSTOM) {
    if (code == KEYCODE_LEFT && box.selection > 0) --box.selection;
    if (code == KEYCODE_RIGHT && box.selection + 1 < box.customButtonCount) ++box.selection;
    return;
  }
  box.selection = code == KEYCODE_LEFT ? 0 : 1;
}

EFI_STATUS HandleInput(TUI_OBJECT* object, TUI_INPUT_EVENT* event) {
  if (event->actionType != INPUT_ACTION_KEY) return EFI_UNSUPPORTED;
  TUI_MESSAGE_BOX* box = AsMessageBox(object);
  const uint64_t code = MapKeyToAction(event->action.key, MapKeyByTable);
  switch (code) {
    case KEYCODE_LEFT:
    case KEYCODE_RIGHT:
      MoveSelection(*box, code);
      Draw(object);
      break;
    case KEYCODE_ENTER:
      if ((box->type & kMessageBoxButtonMask) != MESSAGE_BOX_NO_BUTTONS)
        Report(object, box->selection);
      break;
    case KEYCODE_ESCAPE:
      box->selection = 1;
      Report(object, 1);
      event->methods->ClearAction(event);
      break;
    default:
      break;
  }
  return EFI_SUCCESS;
}

EFI_STATUS Destroy(TUI_OBJECT* object, uint8_t freeRecord) {
  if (object == nullptr) return EFI_SUCCESS;
  TUI_MESSAGE_BOX* box = AsMessageBox(object);
  TuiPopupDestroy(object, 0);
  platform::FreePoolMemory(box->childOpcode);
  box->childOpcode = nullptr;
  if (box->text != nullptr) box->text->methods->Destroy(box->text, 1);
  box->text = nullptr;
  platform::FreePoolMemory(box->popup.title);
  box->popup.title = nullptr;
  RestoreScreen(box->savedScreen);
  platform::FreePoolMemory(box->savedScreen);
  box->savedScreen = nullptr;
  if (freeRecord == 0) return EFI_SUCCESS;
  platform::FreePoolMemory(box->footer);
  platform::FreePoolMemory(box->customButtons);
  platform::FreePoolMemory(box->popup.bodyText);
  platform::FreePoolMemory(object);
  return EFI_SUCCESS;
}

}  // namespace

const TUI_MESSAGE_BOX_METHODS TUI_MESSAGE_BOX_METHODS_TABLE = {
    .popup =
        {
            .control =
                {
                    .object =
                        {
                            .Create = TuiMessageBoxCreate,
                            .Destroy = Destroy,
                            .Init = Init,
                            .Draw = Draw,
                            .HandleInput = HandleInput,
                            .SetNotify = TuiObjectSetNotify,
                        },
                    .SetFocus =
                        [](TUI_CONTROL* control, uint8_t focus) {
                          control->focused = focus;
                          return EFI_SUCCESS;
                        },
                    .MoveTo = TuiControlMoveTo,
                    .Resize = TuiControlResize,
                    .SetColors = TuiControlSetColors,
                },
            .GetHeight = TuiReturnUnsupported<TUI_CONTROL*, TUI_OBJECT*, uint16_t*>,
        },
    .SetType = SetType,
};

EFI_STATUS TuiMessageBoxCreate(TUI_OBJECT** object) {
  const bool allocated = object != nullptr && *object == nullptr;
  EFI_STATUS status = TuiAllocateRecord(object, sizeof(TUI_MESSAGE_BOX));
  if (EFI_ERROR(status)) return status;
  status = TuiPopupCreate(object);
  if (!EFI_ERROR(status)) {
    (*object)->methods = &TUI_MESSAGE_BOX_METHODS_TABLE.popup.control.object;
    status = TuiWrappedTextCreate(&AsMessageBox(*object)->text);
    if (!EFI_ERROR(status)) return EFI_SUCCESS;
  }
  if (allocated) {
    platform::FreePoolMemory(*object);
    *object = nullptr;
  }
  return status;
}

EFI_STATUS TuiMessageBoxSetFooter(TUI_OBJECT* object, const char16_t* footer) {
  TUI_MESSAGE_BOX* box = AsMessageBox(object);
  char16_t* copy = nullptr;
  if (footer != nullptr) {
    const size_t length = std::u16string_view(footer).size();
    copy = platform::MakePoolArray<char16_t>(length + 1).release();
    if (copy == nullptr) return EFI_OUT_OF_RESOURCES;
    std::copy_n(footer, length, copy);
  }
  platform::FreePoolMemory(box->footer);
  box->footer = copy;
  return EFI_SUCCESS;
}
