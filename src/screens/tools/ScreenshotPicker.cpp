#include "screens/tools/ScreenshotPicker.h"

#include <iterator>

#include "LumoStrings.h"
#include "gui/widgets/LayoutAttribute.h"
#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/ListBox.h"
#include "gui/widgets/ValueText.h"
#include "screens/events/ItemEvents.h"
#include "screens/model/NodeTree.h"
#include "screens/model/ScreenBuilder.h"
#include "screens/tools/ToolLook.h"

namespace screens {
namespace {

using namespace gui::widgets;
using namespace strings;

enum PICKER_NODE : int32_t {
  P_ROOT = 1,
  P_VEIL,
  P_BAND,
  P_MARK,
  P_TITLE,
  P_LINE,
  P_LIST,
  P_CANCEL,
};
enum PICKER_KEY : uint32_t {
  PK_VEIL = 0x9A01,
  PK_BAND,
  PK_MARK,
  PK_TITLE,
  PK_LINE,
};

constexpr LayoutRow kPickerRows[] = {
    Panel(0, P_ROOT, KEY_SHOT_ROOT),
    Box(P_ROOT, P_VEIL, PK_VEIL),
    Box(P_ROOT, P_BAND, PK_BAND),
    Box(P_ROOT, P_MARK, PK_MARK),
    Label(P_ROOT, P_TITLE, PK_TITLE, STR_SCREENSHOT_PICK_DRIVE),
    Box(P_ROOT, P_LINE, PK_LINE),
    ListBox(P_ROOT, P_LIST, KEY_SHOT_LIST),
    Button(P_ROOT, P_CANCEL, KEY_SHOT_CANCEL, STR_BUTTON_CANCEL),
};
static_assert(std::size(kPickerRows) == 8);

// A band across the dimmed screen, like the other popups; the list holds a handful of drives.
constexpr LayoutAttributeRow kPickerStyle[] = {
    TOOL_PLACE(KEY_SHOT_ROOT, 0, 0, 1024, 768),
    AttrEnd(KEY_SHOT_ROOT),
    TOOL_PLACE(PK_VEIL, 0, 0, 1024, 768),
    AttrColor(PK_VEIL, ATTR_BACKGROUND_COLOR, kToolVeil),
    AttrEnd(PK_VEIL),
    TOOL_PLACE(PK_BAND, 0, 264, 1024, 240),
    AttrColor(PK_BAND, ATTR_BACKGROUND_COLOR, kToolBand),
    AttrEnd(PK_BAND),
    TOOL_PLACE(PK_MARK, 312, 288, 6, 24),
    AttrColor(PK_MARK, ATTR_BACKGROUND_COLOR, kToolAccent),
    AttrEnd(PK_MARK),
    TOOL_PLACE(PK_TITLE, 330, 284, 480, 32),
    TOOL_TEXT(PK_TITLE, 18, kToolAccent),
    AttrEnd(PK_TITLE),
    TOOL_PLACE(PK_LINE, 312, 324, 400, 1),
    AttrColor(PK_LINE, ATTR_BACKGROUND_COLOR, kToolLine),
    AttrEnd(PK_LINE),
    TOOL_PLACE(KEY_SHOT_LIST, 312, 336, 400, 96),
    TOOL_LIST_LOOK(KEY_SHOT_LIST),
    AttrEnd(KEY_SHOT_LIST),
    TOOL_PLACE(KEY_SHOT_CANCEL, 582, 448, 130, 35),
    TOOL_BUTTON_LOOK(KEY_SHOT_CANCEL),
    AttrEnd(KEY_SHOT_CANCEL),
    kAttributeTableEnd,
};

uint32_t PickerKind(int32_t nodeId) {
  switch (nodeId) {
    case P_ROOT:
      return ITEM_SHOT_PICKER_ROOT;
    case P_LIST:
      return ITEM_SHOT_PICKER_LIST;
    case P_CANCEL:
      return ITEM_BUTTON;
    case P_TITLE:
      return ITEM_CAPTION;
    default:
      return ITEM_KIND_NONE;
  }
}

}  // namespace

PageNode* BuildScreenshotPicker(const ScreenshotPickerCallbacks& callbacks) {
  PageNode* root = BuildScreen({kPickerRows, kPickerStyle, PickerKind});
  if (root == nullptr) return nullptr;
  WireToolNode(root, KEY_SHOT_ROOT, nullptr, callbacks.listLeft, callbacks.rootKey);
  WireToolNode(root, KEY_SHOT_LIST, callbacks.list, callbacks.listLeft);
  WireToolNode(root, KEY_SHOT_CANCEL, callbacks.cancel, callbacks.listLeft);
  return root;
}

}  // namespace screens
