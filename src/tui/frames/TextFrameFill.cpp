/*
 * Fills a page's frames with controls when the page is built. FillFrame lends the frame's
 * background to the shared colour scheme, dispatches on the frame kind and puts the scheme back.
 * Control lists and the tab bar go through the frame's AddControl, while text frames get one
 * wrapped text from AddFrameText. Records made here point at static opcode bytes in this file, so
 * those bytes must outlive the controls. The click handlers read the pointer action from the
 * screen's input event, and some write their answer to exitRequested, which ends the setup loop
 * once it is nonzero.
 */
#include "tui/frames/TextFrameFill.h"

#include <array>
#include <cstring>

#include "LumoStrings.h"
#include "engine/hooks/HookDispatch.h"
#include "engine/input/KeyMap.h"
#include "engine/support/HiiString.h"
#include "engine/text/TextColourScheme.h"
#include "engine/text/TextScreen.h"
#include "forms/ifr/IfrOpcode.h"
#include "forms/records/FormTables.h"
#include "forms/save/EngineMessages.h"
#include "forms/save/SaveActions.h"
#include "forms/save/SaveState.h"
#include "platform/Pool.h"
#include "tui/TuiInputEvent.h"
#include "tui/TuiWrappedText.h"
#include "tui/frames/PointerArray.h"
#include "tui/frames/TuiClickArea.h"
#include "tui/frames/TuiScreen.h"

namespace {

using forms::SETUP_CONTROL_KIND;
using forms::SETUP_CONTROL_RECORD;

// A SUBTITLE opcode: opcode, length 7, prompt, help, flags. The title, help and key-help frames
// share one record each, whose prompt each page sets before it draws.
using Subtitle = std::array<uint8_t, 7>;
// String ids are stored low byte first, as IFR lays them out: prompt 0x1234 becomes the bytes
// 0x34, 0x12 at offsets 2 and 3. Help and flags stay 0.
constexpr Subtitle SubtitleOf(EFI_STRING_ID prompt) {
  return {forms::ifr::SUBTITLE,
          7,
          static_cast<uint8_t>(prompt),
          static_cast<uint8_t>(prompt >> 8),
          0,
          0,
          0};
}
// Static and writable on purpose: a record carries the address of these bytes rather than a copy,
// so a later change of the prompt bytes shows through the address already handed out.
Subtitle gTitleText = SubtitleOf(0);
Subtitle gHelpText = SubtitleOf(0);
Subtitle gKeyHelpText = SubtitleOf(0);
// Only the starting opcode of the status control; FillTextFrame points that control at
// gVersionText straight after it is made.
Subtitle gStatusText = SubtitleOf(strings::STR_TEXT_ITEM_HELP);
// The status line shows the version line.
Subtitle gVersionText = SubtitleOf(strings::STR_VERSION_LINE);

// The tab bar's record names no opcode of a form; it points at this placeholder header.
uint8_t gTabBarOpcode[2] = {0x0E, 0x02};

// The root page's six entries: a statement header each (opcode and length 0, prompt, help, 0).
using LabelHeader = std::array<uint8_t, 8>;
// Prompt sits at bytes 2 and 3, help at bytes 4 and 5, both low byte first, the positions an IFR
// statement header uses.
constexpr LabelHeader LabelOf(EFI_STRING_ID prompt, EFI_STRING_ID help) {
  return {0,
          0,
          static_cast<uint8_t>(prompt),
          static_cast<uint8_t>(prompt >> 8),
          static_cast<uint8_t>(help),
          static_cast<uint8_t>(help >> 8),
          0,
          0};
}
// The order here is the order on the root page: entry 0 becomes control index 0, and so on down to
// 5.
const LabelHeader kRootLabels[] = {
    LabelOf(strings::STR_TEXT_LOAD_FAILSAFE, strings::STR_TEXT_LOAD_FAILSAFE),
    LabelOf(strings::STR_TEXT_LOAD_OPTIMIZED, strings::STR_TEXT_LOAD_OPTIMIZED),
    LabelOf(strings::STR_TEXT_SAVE_EXIT_SETUP, strings::STR_TEXT_SAVE_TO_NVRAM),
    LabelOf(strings::STR_TEXT_EXIT_WITHOUT_SAVING, strings::STR_TEXT_ABANDON_ALL),
    LabelOf(strings::STR_TEXT_SAVE_RESET, strings::STR_TEXT_SAVE_TO_NVRAM),
    LabelOf(strings::STR_TEXT_RESET_WITHOUT_SAVING, strings::STR_TEXT_ABANDON_ALL),
};

// The scheme values a frame lends its background to while it is filled, and the tab bar's.
constexpr size_t kBackgroundSlots[] = {1, 3, 5, 7, 8, 14};

// Fields not set here stay zero. The opcode is kept as an address, so pass only bytes with static
// lifetime, not a local buffer.
SETUP_CONTROL_RECORD EngineRecord(SETUP_CONTROL_KIND kind, const void* opcode) {
  SETUP_CONTROL_RECORD record{};
  record.hiiHandle = OwnHiiHandle();
  record.flags = forms::SETUP_CONTROL_ACTIVE;
  record.kind = static_cast<uint16_t>(kind);
  record.ifrOpcode = reinterpret_cast<uint64_t>(opcode);
  return record;
}

// Valid only for a control made by TuiWrappedTextCreate; the cast does not check the class.
const TUI_WRAPPED_TEXT_METHODS& WrappedTextMethods(TUI_CONTROL* control) {
  return MethodsOf<TUI_WRAPPED_TEXT_METHODS>(&control->object);
}

// On success AddFrameText leaves exactly one control in the frame, which is why controls[0] can be
// used without looking at the count.
EFI_STATUS FillTextFrame(TUI_FRAME* frame, uint32_t kind) {
  EFI_STATUS status = AddFrameText(frame, kind);
  if (EFI_ERROR(status)) return status;
  TUI_CONTROL* control = frame->controls[0];
  if (kind == FRAME_KIND_STATUS)
    control->control.ifrOpcode = reinterpret_cast<uint64_t>(gVersionText.data());
  const bool centred = kind == FRAME_KIND_TITLE || kind == FRAME_KIND_STATUS;
  WrappedTextMethods(control).SetAlignment(control, centred ? TEXT_ALIGN_CENTRE : TEXT_ALIGN_LEFT);
  return status;
}

// The scheme values set here replace some that FillFrame has just lent, slots 3 and 14 among them.
// They last only until FillFrame restores its copy, so they reach the tab bar because AddControl
// runs before that. A direct caller would have to restore the scheme itself.
EFI_STATUS FillTabBarFrame(TUI_FRAME* frame, const forms::SETUP_PAGE_RECORD* page) {
  std::array<uint8_t, 15>& scheme = TextColourScheme();
  scheme[3] = 0x70;
  scheme[2] = 0x01;
  scheme[14] = 0x10;
  scheme[13] = 0x07;
  SETUP_CONTROL_RECORD record = EngineRecord(SETUP_CONTROL_KIND::MENU, gTabBarOpcode);
  record.pageId = page != nullptr ? page->pageId : 0;
  return TUI_FRAME_METHODS_TABLE.AddControl(frame, &record);
}

// The general help: an Ok box whose key list is left-aligned.
constexpr uint8_t kGeneralHelpBox = MESSAGE_BOX_OK | (TEXT_ALIGN_LEFT << kMessageBoxAlignShift);

void ShowGeneralHelp() {
  // The message is a local passed by address, so it is valid only while the box call runs.
  const ENGINE_MESSAGE_RECORD message = forms::EngineMessage(forms::MSG_GENERAL_HELP);
  ShowMessageBox(&message, kGeneralHelpBox);
}

void LoadOptimizedDefaults() {
  const ENGINE_MESSAGE_RECORD message = forms::EngineMessage(forms::MSG_LOAD_OPTIMIZED_DEFAULTS);
  // The hook receives the address of the local message as an integer, so that argument must not be
  // kept beyond this call.
  RunHookWithArgs(HOOK_LOAD_DEFAULTS_REQUEST, forms::LoadDefaultsRequest,
                  &forms::gStdDefaultsCache.Get(), reinterpret_cast<uintptr_t>(&message));
}

// 1 when the values were saved and setup is to end.
uint8_t SaveAndExit() {
  const ENGINE_MESSAGE_RECORD message = forms::EngineMessage(forms::MSG_SAVE_AND_EXIT);
  // A save that did not go through returns 0, which keeps the setup loop running; the saved flag
  // is set only after a save that did.
  if (!forms::SaveChanges(&message)) return 0;
  forms::gValuesSavedInSetup.Get() = true;
  return 1;
}

}  // namespace

EFI_STATUS FillFrame(TUI_FRAME* frame, uint32_t kind, const forms::SETUP_PAGE_RECORD* page) {
  std::array<uint8_t, 15>& scheme = TextColourScheme();
  // A copy by value, because `scheme` is a reference to the shared array. A second reference would
  // see the lent values and leave nothing to restore.
  const std::array<uint8_t, 15> saved = scheme;
  for (size_t slot : kBackgroundSlots) scheme[slot] = frame->layout.colourB;
  EFI_STATUS status = EFI_SUCCESS;
  switch (kind) {
    case FRAME_KIND_CONTROLS:
      status = FillControlListFrame(frame, page);
      break;
    case FRAME_KIND_TITLE:
    case FRAME_KIND_STATUS:
    case FRAME_KIND_HELP:
    case FRAME_KIND_KEY_HELP:
      status = FillTextFrame(frame, kind);
      break;
    case FRAME_KIND_TAB_BAR:
      status = FillTabBarFrame(frame, page);
      break;
    case FRAME_KIND_EMPTY:
      break;
    default:
      status = EFI_INVALID_PARAMETER;
  }
  // Every case breaks to this point, failures included, so a frame's colours do not leak into the
  // next frame filled.
  scheme = saved;
  return status;
}

// Needs a page. On other pages than the root a control that cannot be made is skipped and the
// result is still success; on the root page a label that fails ends the fill with its error.
EFI_STATUS FillControlListFrame(TUI_FRAME* frame, const forms::SETUP_PAGE_RECORD* page) {
  if (page == nullptr) return EFI_INVALID_PARAMETER;
  bool selected = false;
  for (uint32_t i = 0; i < page->controlCount; ++i) {
    uint32_t offset = 0;
    // The offsets are read as consecutive 4-byte values, entry 3 at byte 12; memcpy makes the read
    // independent of alignment.
    std::memcpy(&offset, reinterpret_cast<const uint8_t*>(page->controlOffsets) + i * 4,
                sizeof(offset));
    const SETUP_CONTROL_RECORD* record = forms::GetControl(offset);
    if (record == nullptr) continue;
    if (EFI_ERROR(TUI_FRAME_METHODS_TABLE.AddControl(frame, record))) continue;
    // Skipped records make the frame's indices run behind the page's: if page entry 1 is skipped,
    // entry 2 becomes control 1. Hence the index comes from controlCount and not from `i`. The
    // first control that accepts the focus keeps it.
    if (!selected && SelectControl(frame, frame->controlCount - 1)) selected = true;
  }
  if (page->pageId != forms::kRootPageId) return EFI_SUCCESS;
  for (uint32_t i = 0; i < frame->controlCount; ++i)
    frame->controls[i]->object.methods->Destroy(&frame->controls[i]->object, 1);
  // Must be reset before the labels are added, since AddControl copies controlCount old pointers
  // into its grown array and would carry over the controls just destroyed.
  frame->controlCount = 0;
  frame->selectedIndex = kNoSelection;
  uint32_t added = 0;
  selected = false;
  for (const LabelHeader& label : kRootLabels) {
    const EFI_STATUS status = AddFrameLabel(frame, label.data(), &added, &selected);
    if (EFI_ERROR(status)) return status;
  }
  return EFI_SUCCESS;
}

// `added` doubles as the index of the new label, so it matches the frame only if the frame was
// empty when counting began at 0. It advances only after a control was added.
EFI_STATUS AddFrameLabel(TUI_FRAME* frame, const uint8_t* statementHeader, uint32_t* added,
                         bool* selected) {
  const SETUP_CONTROL_RECORD record = EngineRecord(SETUP_CONTROL_KIND::LABEL, statementHeader);
  EFI_STATUS status = TUI_FRAME_METHODS_TABLE.AddControl(frame, &record);
  if (EFI_ERROR(status)) return status;
  if (!*selected && SelectControl(frame, *added)) {
    frame->selectedIndex = *added;
    *selected = true;
  }
  ++*added;
  return EFI_SUCCESS;
}

// Builds the replacement first and destroys the old controls last, so running out of memory or a
// failed creation leaves the frame as it was.
EFI_STATUS AddFrameText(TUI_FRAME* frame, uint32_t kind) {
  uint8_t* opcode = nullptr;
  switch (kind) {
    case FRAME_KIND_TITLE:
      opcode = gTitleText.data();
      break;
    case FRAME_KIND_HELP:
      opcode = gHelpText.data();
      break;
    case FRAME_KIND_KEY_HELP:
      opcode = gKeyHelpText.data();
      break;
    case FRAME_KIND_STATUS:
      opcode = gStatusText.data();
      break;
    default:
      return EFI_UNSUPPORTED;
  }
  TUI_CONTROL** slots = AllocatePointerArray<TUI_CONTROL>(1);
  if (slots == nullptr) return EFI_OUT_OF_RESOURCES;
  TUI_OBJECT* created = nullptr;
  EFI_STATUS status = TuiWrappedTextCreate(&created);
  if (EFI_ERROR(status)) {
    // The slot array is not yet owned by the frame here, so this path must free it.
    FreePointerArray(slots);
    return status;
  }
  SETUP_CONTROL_RECORD record = EngineRecord(SETUP_CONTROL_KIND::TUI_WRAPPED_TEXT, opcode);
  TUI_CONTROL* control = AsControl(created);
  control->frameKind = frame->layout.kind;
  created->methods->Init(created, &record);
  const TEXT_FRAME_LAYOUT& l = frame->layout;
  const uint8_t inset = l.borderInset == 1 ? 1 : 0;
  const auto& methods = MethodsOf<TUI_CONTROL_METHODS>(created);
  methods.MoveTo(control, l.left + inset, l.top + inset);
  const int32_t narrower = kind == FRAME_KIND_HELP ? 1 : 0;
  // With a 32 x 11 help frame and no border the text gets 31 x 11; with borderInset 1 it would
  // start one cell in and get 29 x 9.
  methods.Resize(control, static_cast<uint16_t>(l.width - 2 * inset - narrower),
                 static_cast<uint16_t>(l.height - 2 * inset));
  methods.SetColors(control, l.colourA, l.colourB);
  for (uint32_t i = 0; i < frame->controlCount; ++i)
    frame->controls[i]->object.methods->Destroy(&frame->controls[i]->object, 1);
  FreePointerArray(frame->controls);
  frame->controls = slots;
  frame->controls[0] = control;
  frame->controlCount = 1;
  return status;
}

EFI_STATUS OnControlAreaClicked(void* context, TUI_OBJECT*, void*) {
  auto* screen = static_cast<TUI_SCREEN*>(context);
  if (screen == nullptr || screen->inputEvent == nullptr) return EFI_SUCCESS;
  if (screen->inputEvent->action.pointer.ButtonEvent != 1) return EFI_SUCCESS;
  // A declined confirmation writes 0, so the loop goes on with the next turn.
  screen->exitRequested = ConfirmExitWithoutSaving();
  return EFI_SUCCESS;
}

// The key-help lines that act, counted from the first line of the key help.
enum KEY_HELP_LINE : uint32_t {
  KEY_HELP_GENERAL_HELP = 4,
  KEY_HELP_PREVIOUS_VALUES = 5,
  KEY_HELP_OPTIMIZED_DEFAULTS = 6,
  KEY_HELP_SAVE_EXIT = 7,
  KEY_HELP_EXIT = 8,
};

// Handles a click on a key-help line. Actions other than the two accepted below are ignored, and
// the result is success in every case.
EFI_STATUS OnKeyHelpClicked(void* context, TUI_OBJECT* sender, void*) {
  auto* screen = static_cast<TUI_SCREEN*>(context);
  if (screen == nullptr || screen->inputEvent == nullptr || sender == nullptr) return EFI_SUCCESS;
  // A copy, so the mapper works on its own record and not on the event's.
  POINTER_ACTION_RECORD pointer = screen->inputEvent->action.pointer;
  const uint64_t action = MapPointerToAction(&pointer, MapPointerByKind);
  if (action != KEYCODE_POINTER_KIND_2 && action != KEYCODE_ENTER) return EFI_SUCCESS;
  const auto* area = reinterpret_cast<const TUI_CLICK_AREA*>(sender);
  const uint32_t line = pointer.Row - area->top;
  // On the root page the help, previous-values and defaults lines do nothing; the save and exit
  // lines still work.
  const bool root = screen->currentPage == forms::kRootPageId;
  switch (line) {
    case KEY_HELP_GENERAL_HELP:
      if (!root) ShowGeneralHelp();
      break;
    case KEY_HELP_PREVIOUS_VALUES:
      if (!root) forms::LoadPreviousValues(true, 0);
      break;
    case KEY_HELP_OPTIMIZED_DEFAULTS:
      if (!root) LoadOptimizedDefaults();
      break;
    case KEY_HELP_SAVE_EXIT:
      screen->exitRequested = SaveAndExit();
      break;
    case KEY_HELP_EXIT:
      GoBackFromKeyHelp();
      break;
    default:
      break;
  }
  return EFI_SUCCESS;
}

uint8_t ConfirmExitWithoutSaving() { return forms::ExitWithoutSaving() ? 1 : 0; }
