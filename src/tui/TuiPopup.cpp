/*
 * Draws a centred popup in one of two layouts and frees the strings it owns. Each Draw works out
 * the position again from the screen size and writes it back to the control, so a position set
 * earlier does not last. It then paints either a plain window or the body layout, puts the title
 * on top, and ends with the base control's Draw. Input and height questions are answered with
 * UNSUPPORTED, which leaves them to derived classes.
 */
#include "tui/TuiPopup.h"

#include <string>

#include "engine/post/TextScreenInfo.h"
#include "engine/support/ColourCodes.h"
#include "engine/support/HiiString.h"
#include "engine/text/TextScreen.h"
#include "forms/ifr/IfrOpcode.h"
#include "platform/Pool.h"

const TUI_POPUP_METHODS TUI_POPUP_METHODS_TABLE = {
    .control =
        {
            .object =
                {
                    .Create = TuiPopupCreate,
                    .Destroy = TuiPopupDestroy,
                    .Init = TuiPopupInit,
                    .Draw = TuiPopupDraw,
                    .HandleInput = TuiReturnUnsupported<TUI_OBJECT*, TUI_INPUT_EVENT*>,
                    .SetNotify = TuiObjectSetNotify,
                },
            .SetFocus = TuiReturnSuccess<TUI_CONTROL*, uint8_t>,
            .MoveTo = TuiControlMoveTo,
            .Resize = TuiControlResize,
            .SetColors = TuiControlSetColors,
        },
    .GetHeight = TuiReturnUnsupported<TUI_CONTROL*, TUI_OBJECT*, uint16_t*>,
};

namespace {

constexpr uint64_t kNarrowedMargin = 10;
constexpr uint8_t kAttributeTitle = kAttributeKeep;

// The opcode of a control that shows a form's question; none for the engine's own boxes, whose
// record points at a message record instead of an opcode.
uint8_t QuestionOpcode(const TUI_CONTROL& control) {
  // The handle is tested first because the opcode address may be read as opcode bytes only when
  // the record is not one of the engine's own.
  if (control.control.hiiHandle == OwnHiiHandle() || control.control.ifrOpcode == 0) return 0;
  return *reinterpret_cast<const uint8_t*>(control.control.ifrOpcode);
}

// "..." in place of the end of a text wider than `columns`.
std::u16string CutToWidth(std::u16string text, uint64_t columns, uint64_t keep) {
  if (TextColumnsOf(text.c_str()) <= columns) return text;
  // `keep` leaves room for the three dots: the body layout passes c.width - 4 and c.width - 7, so
  // at width 40 a line over 36 columns is cut to 33 and ends at 36 again.
  const uint16_t fitting = GetCharsFittingWidth(text.c_str(), keep);
  text.resize(fitting);
  return text + u"...";
}

void DrawTitleLine(const TUI_POPUP& popup, uint64_t row) {
  const TUI_CONTROL& control = popup.control;
  const uint8_t opcode = QuestionOpcode(control);
  std::u16string title = popup.title;
  const bool plain =
      forms::ControlKind(control.control) == forms::SETUP_CONTROL_KIND::OPTION_SELECTOR ||
      opcode == forms::ifr::STRING || opcode == forms::ifr::REF;
  if (plain) title = StripColourCodes(title);
  if (opcode == forms::ifr::PASSWORD || opcode == forms::ifr::STRING) {
    const uint64_t width = control.width == 0 ? 1 : control.width;
    // Rounds up: 45 characters at width 20 give (45 + 19) / 20 = 3 lines. The 1 in place of a zero
    // width keeps the division defined.
    const uint64_t lines = (title.size() + width - 1) / width;
    DrawTextLines(control.column + 2, row, control.width - 3, lines, title.c_str(), 0);
    return;
  }
  const uint16_t fitting = GetCharsFittingWidth(title.c_str(), control.width);
  if (TextColumnsOf(title.c_str()) > control.width) {
    // Seven characters go, to make room for the dots, the two spaces added below and a little
    // margin: when 40 fit, 33 stay and the line is 38 long. The test avoids wrapping below zero in
    // a very narrow box.
    title.resize(fitting > 7 ? fitting - 7 : 0);
    title += u"...";
  }
  const std::u16string line = u" " + title + u" ";
  DrawStringAligned(0, TextColumns(), row, TEXT_ALIGN_CENTRE, line.c_str(), kAttributeTitle);
}

uint64_t LineCount(const char16_t* text) {
  uint64_t lines = 1;
  for (const char16_t* c = text; *c != u'\0'; ++c) {
    if (*c == u'\n') ++lines;
  }
  return lines;
}

// Neighbouring boxes share a border row. With row 7, height 10, a title and three body lines,
// extra is 2, top is 5 and bodyRows is 4: the title box covers rows 5 to 7, the main area ends on
// row 16 where the body box begins, the body text takes rows 17 to 19, and row 20 closes the outer
// frame.
void DrawBodyLayout(const TUI_POPUP& popup) {
  const TUI_CONTROL& c = popup.control;
  const uint8_t attribute = c.colourB | c.colourA;
  const uint64_t extra = popup.title != nullptr ? 2 : 0;
  const uint64_t bodyRows = LineCount(popup.bodyText) + 1;
  const uint64_t top = c.row >= extra ? c.row - extra : 0;
  FillArea(c.column, top, c.width, c.height + extra + bodyRows, attribute);
  if (popup.title != nullptr) DrawFrame(c.column, top, c.width, extra + 1);
  DrawFrame(c.column, c.row + c.height - 1, c.width, bodyRows + 1);
  DrawFrame(c.column, top, c.width, c.height + extra + bodyRows);
  if (popup.title != nullptr && c.row > 0) DrawTitleLine(popup, c.row - 1);
  std::u16string_view rest = popup.bodyText;
  // An empty text still gets one pass, and a final line break ends the loop without drawing
  // another line, although LineCount has reserved a row for it.
  for (uint64_t i = 0; !rest.empty() || i == 0; ++i) {
    const size_t end = rest.find(u'\n');
    std::u16string line(rest.substr(0, end));
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    // Indented like the entries above, with room for the frame on the right.
    line = CutToWidth(line, c.width - 4, c.width - 7);
    DrawString(c.column + 2, c.row + c.height + i, line.c_str(), attribute);
    if (end == std::u16string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
}

}  // namespace

EFI_STATUS TuiPopupCreate(TUI_OBJECT** object) {
  return TuiCreateDerived(object, sizeof(TUI_POPUP), TuiControlCreate,
                          &TUI_POPUP_METHODS_TABLE.control.object);
}

EFI_STATUS TuiPopupDestroy(TUI_OBJECT* object, uint8_t freeRecord) {
  if (object == nullptr) return EFI_SUCCESS;
  // The base is called with a zero flag so that the record stays readable for the two strings.
  // Both must come from the pool, since they are released to it here.
  TuiControlDestroy(object, 0);
  if (freeRecord == 0) return EFI_SUCCESS;
  TUI_POPUP* popup = AsPopup(object);
  platform::FreePoolMemory(popup->title);
  platform::FreePoolMemory(popup->bodyText);
  platform::FreePoolMemory(object);
  return EFI_SUCCESS;
}

EFI_STATUS TuiPopupInit(TUI_OBJECT* object, void* controlRecord) {
  return TuiControlInit(object, controlRecord);
}

EFI_STATUS TuiPopupDraw(TUI_OBJECT* object) {
  TUI_POPUP* popup = AsPopup(object);
  TUI_CONTROL& c = popup->control;
  const uint64_t columns = TextColumns();
  const uint64_t rows = TextRows();
  // The narrowed width is stored, so later draws start from it: a box of 100 on 80 columns becomes
  // 70 wide and starts at column 5.
  if (c.width > columns) c.width = static_cast<uint16_t>(columns - kNarrowedMargin);
  // A box taller than the screen starts on its top row rather than above it.
  if (c.height > rows) c.height = static_cast<uint16_t>(rows);
  c.row = static_cast<uint16_t>((rows - c.height) / 2);
  c.column = static_cast<uint16_t>((columns - c.width) / 2);
  if (popup->body == 0 || popup->bodyText == nullptr) {
    DrawWindow(c.column, c.row, c.width, c.height, c.colourB | c.colourA, popup->frame != 0, true);
    if (popup->title != nullptr) DrawTitleLine(*popup, c.row);
  } else {
    DrawBodyLayout(*popup);
  }
  return TUI_CONTROL_METHODS_TABLE.object.Draw(object);
}
