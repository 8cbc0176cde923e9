#include <algorithm>

#include "engine/hooks/HookDispatch.h"
#include "engine/support/HiiString.h"
#include "engine/text/TextColourScheme.h"
#include "engine/text/TextScreen.h"
#include "forms/conditions/ConditionState.h"
#include "forms/ifr/IfrOpcode.h"
#include "forms/ifr/OpcodeFields.h"
#include "platform/Pool.h"
#include "tui/TuiInputEvent.h"
#include "tui/controls/TuiLineControls.h"
#include "tui/frames/TuiFrame.h"

namespace {

using platform::PoolPtr;

constexpr uint8_t kGrayedText = 0x08;
// A TEXT statement: its prompt at byte 2, its second text at byte 6.
constexpr size_t kTextPrompt = 2;
constexpr size_t kTextTwo = 6;

TUI_TEXT* AsText(TUI_CONTROL* control) { return reinterpret_cast<TUI_TEXT*>(control); }

const uint8_t* Opcode(const TUI_CONTROL& control) {
  return reinterpret_cast<const uint8_t*>(control.control.ifrOpcode);
}

uint16_t OpcodeWord(const TUI_CONTROL& control, size_t offset) {
  const uint8_t* op = Opcode(control);
  if (op == nullptr || op[0] != forms::ifr::TEXT) return 0;
  return static_cast<uint16_t>(op[offset] | op[offset + 1] << 8);
}

uint8_t RefreshInterval(const TUI_CONTROL& control) {
  return static_cast<uint8_t>(
      (control.control.flags & forms::SETUP_CONTROL_REFRESH_INTERVAL_MASK) >>
      forms::SETUP_CONTROL_REFRESH_INTERVAL_SHIFT);
}

EFI_STATUS SetText(TUI_CONTROL* control, const char16_t* prompt, const char16_t* second) {
  TUI_TEXT* text = AsText(control);
  if (prompt != nullptr) {
    platform::FreePoolMemory(text->prompt);
    text->prompt = DuplicateString(prompt);
  }
  if (second != nullptr) {
    platform::FreePoolMemory(text->secondText);
    text->secondText = DuplicateString(second);
  }
  return EFI_SUCCESS;
}

// Both texts as HII has them now; false when a text the statement names is missing.
bool ReadTexts(TUI_CONTROL* control) {
  const EFI_STRING_ID promptId = OpcodeWord(*control, kTextPrompt);
  const EFI_STRING_ID secondId = OpcodeWord(*control, kTextTwo);
  PoolPtr<char16_t> prompt(
      promptId != 0 ? HiiGetString(control->control.hiiHandle, promptId, nullptr) : nullptr);
  PoolPtr<char16_t> second(
      secondId != 0 ? HiiGetString(control->control.hiiHandle, secondId, nullptr) : nullptr);
  if ((promptId != 0 && prompt == nullptr) || (secondId != 0 && second == nullptr)) return false;
  SetText(control, prompt.get(), second.get());
  return true;
}

EFI_STATUS Init(TUI_OBJECT* object, void* record) {
  EFI_STATUS status = TuiControlInit(object, record);
  if (EFI_ERROR(status)) return status;
  TUI_TEXT* text = AsText(AsControl(object));
  TUI_CONTROL& c = text->control;
  ControlColourOutputs colours{};
  colours[0] = &c.colourB;
  colours[1] = &c.colourA;
  GetControlColours(colours, GetTextColourScheme);
  c.control.help = forms::ifr::GetHelpStringId(Opcode(c));
  c.colourA = kGrayedText;
  text->valueColumn = ValueColumn();
  text->refreshCountdown = RefreshInterval(c);
  ReadTexts(&c);
  return EFI_SUCCESS;
}

void DrawPart(uint64_t column, uint64_t row, uint64_t room, uint16_t height, char16_t* part,
              uint8_t attribute) {
  if (height < 2) {
    if (TextColumnsOf(part) > room) part[GetCharsFittingWidth(part, room)] = u'\0';
    DrawString(column, row, part, attribute);
  } else {
    DrawTextLines(column, row, room, height, part, attribute);
  }
}

EFI_STATUS Draw(TUI_OBJECT* object) {
  TUI_TEXT* text = AsText(AsControl(object));
  TUI_CONTROL& c = text->control;
  const forms::CONDITION_STATE state = forms::GetControlConditionState(c.control);
  if (state != forms::CONDITION_NONE && state != forms::CONDITION_GRAYOUT) return EFI_UNSUPPORTED;
  if (!ReadTexts(&c)) return EFI_OUT_OF_RESOURCES;
  if (text->prompt == nullptr) return EFI_UNSUPPORTED;
  const uint8_t attribute = c.colourA | c.colourB;
  const uint64_t promptRoom = text->valueColumn > c.column ? text->valueColumn - c.column : 1;
  PoolPtr<char16_t> prompt(DuplicateString(text->prompt));
  if (prompt == nullptr) return EFI_OUT_OF_RESOURCES;
  DrawPart(c.column, c.row, promptRoom, c.height, prompt.get(), attribute);
  if (text->secondText != nullptr) {
    const int64_t room = int64_t{c.width} + c.column - text->valueColumn - 2;
    PoolPtr<char16_t> second(DuplicateString(text->secondText));
    if (second == nullptr) return EFI_OUT_OF_RESOURCES;
    if (room > 0) {
      DrawPart(uint64_t{c.column} + text->valueColumn, c.row, static_cast<uint64_t>(room), c.height,
               second.get(), attribute);
    }
  }
  MarkRowsDirty(c.row, uint64_t{c.row} + std::max<uint16_t>(c.height, 1) - 1);
  return EFI_SUCCESS;
}

EFI_STATUS HandleInput(TUI_OBJECT* object, TUI_INPUT_EVENT* event) {
  TUI_TEXT* text = AsText(AsControl(object));
  if (event->actionType != INPUT_ACTION_TICK) return EFI_UNSUPPORTED;
  const uint8_t interval = RefreshInterval(text->control);
  if (interval == 0 || text->refreshCountdown == 0) return EFI_UNSUPPORTED;
  if (--text->refreshCountdown != 0) return EFI_UNSUPPORTED;
  text->refreshCountdown = interval;
  return EFI_SUCCESS;
}

EFI_STATUS GetHeight(TUI_CONTROL* control, TUI_OBJECT* frameObject, uint16_t* height) {
  TUI_TEXT* text = AsText(control);
  ReadTexts(control);
  const TUI_FRAME* frame = frameObject != nullptr ? AsFrame(frameObject) : nullptr;
  const int64_t frameWidth = frame != nullptr ? frame->layout.width : control->width;
  const int64_t frameLeft = frame != nullptr ? frame->layout.left : 0;
  const int64_t secondRoom = frameWidth - text->valueColumn - 2;
  const int64_t promptRoom = int64_t{text->valueColumn} - frameLeft - ControlIndent();
  const uint16_t secondLines =
      text->secondText != nullptr && secondRoom > 0
          ? WrappedLineCount(text->secondText, static_cast<uint64_t>(secondRoom))
          : 1;
  const uint16_t promptLines =
      promptRoom > 0 ? WrappedLineCount(text->prompt, static_cast<uint64_t>(promptRoom)) : 1;
  *height = std::max(secondLines, promptLines);
  return EFI_SUCCESS;
}

EFI_STATUS Destroy(TUI_OBJECT* object, uint8_t freeRecord) {
  if (object == nullptr) return EFI_SUCCESS;
  TUI_TEXT* text = AsText(AsControl(object));
  platform::FreePoolMemory(text->prompt);
  platform::FreePoolMemory(text->secondText);
  text->prompt = text->secondText = nullptr;
  return TuiControlDestroy(object, freeRecord);
}

}  // namespace

const TUI_TEXT_METHODS TUI_TEXT_METHODS_TABLE = {
    .control =
        {
            .object =
                {
                    .Create = TuiTextCreate,
                    .Destroy = Destroy,
                    .Init = Init,
                    .Draw = Draw,
                    .HandleInput = HandleInput,
                    .SetNotify = TuiObjectSetNotify,
                },
            .SetFocus = TuiReturnUnsupported<TUI_CONTROL*, uint8_t>,
            .MoveTo = TuiControlMoveTo,
            .Resize = TuiControlResize,
            .SetColors = TuiControlSetColors,
        },
    .GetHeight = GetHeight,
    .SetText = SetText,
};

EFI_STATUS TuiTextCreate(TUI_OBJECT** object) {
  return TuiCreateControlOf(object, sizeof(TUI_TEXT), &TUI_TEXT_METHODS_TABLE.control.object);
}
