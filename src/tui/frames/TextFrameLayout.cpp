/*
 * Holds the two fixed frame layouts and answers position queries from whichever is in force. One
 * flag, kept per binding, picks the table and the value column together, so the frames and the
 * controls inside them agree. InitTextFrameLayout sets it and must run before frames are built
 * from the rows.
 */
#include "tui/frames/TextFrameLayout.h"

#include "engine/console/ConsoleScreen.h"
#include "engine/post/TextScreenInfo.h"
#include "platform/PerBinding.h"
#include "tui/TuiWrappedText.h"

namespace {

constexpr uint8_t kVisible = 1;

// Takes left before top, while the structure stores top before left; the initialiser swaps them.
constexpr TEXT_FRAME_LAYOUT Row(uint32_t kind, uint8_t width, uint8_t height, uint8_t left,
                                uint8_t top, uint8_t colourA, uint8_t colourB) {
  return {kind, kVisible, 0, {}, width, height, top, left, colourA, colourB, {}};
}

// Title and tab bar on the first two lines, the control list on the left, item help and key
// help stacked on the right, the version line at the bottom.
constexpr TEXT_FRAME_LAYOUT kLayout100x31[kFramesPerPage] = {
    Row(FRAME_KIND_TITLE, 100, 1, 0, 0, 0x0F, 0x10),
    Row(FRAME_KIND_TAB_BAR, 100, 1, 0, 1, 0x07, 0x10),
    Row(FRAME_KIND_CONTROLS, 64, 26, 1, 3, 0x01, 0x70),
    Row(FRAME_KIND_HELP, 32, 11, 67, 3, 0x01, 0x70),
    Row(FRAME_KIND_KEY_HELP, 32, 13, 67, 16, 0x01, 0x70),
    Row(FRAME_KIND_STATUS, 100, 1, 0, 30, 0x07, 0x10),
};
// The control list covers rows 3 to 22 (top 3, height 20), directly above the status line on row
// 23. A change to one row must keep such neighbours apart.
constexpr TEXT_FRAME_LAYOUT kLayout80x24[kFramesPerPage] = {
    Row(FRAME_KIND_TITLE, 80, 1, 0, 0, 0x0F, 0x10),
    Row(FRAME_KIND_TAB_BAR, 80, 1, 0, 1, 0x07, 0x10),
    Row(FRAME_KIND_CONTROLS, 51, 20, 1, 3, 0x01, 0x70),
    Row(FRAME_KIND_HELP, 25, 9, 54, 3, 0x01, 0x70),
    Row(FRAME_KIND_KEY_HELP, 25, 9, 54, 13, 0x01, 0x70),
    Row(FRAME_KIND_STATUS, 80, 1, 0, 23, 0x07, 0x10),
};

constexpr uint8_t kControlIndent = 2;
constexpr uint8_t kPromptIndent = 2;
constexpr uint8_t kValueColumn80 = 24;
constexpr uint8_t kValueColumn100 = 37;

platform::PerBinding<bool> gWideLayout;

}  // namespace

const TEXT_FRAME_LAYOUT* TextFrameLayout() {
  return gWideLayout.Get() ? kLayout100x31 : kLayout80x24;
}

uint8_t ControlIndent() { return kControlIndent; }
uint8_t ValueColumn() { return gWideLayout.Get() ? kValueColumn100 : kValueColumn80; }
uint8_t PromptIndent() { return kPromptIndent; }

void InitTextFrameLayout() {
  // The mode is set before the width is read, since the choice depends on the resulting column
  // count: 100 picks the wide layout, 80 or any other width the narrow one.
  SetConsoleTextMode();
  gWideLayout.Get() = TextColumns() == 100;
}
