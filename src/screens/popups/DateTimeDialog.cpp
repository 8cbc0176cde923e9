#include "screens/popups/DateTimeDialog.h"

#include "LumoStrings.h"
#include "gui/widgets/BoundData.h"
#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/TextField.h"
#include "gui/widgets/ValueBuffer.h"
#include "gui/widgets/ValueText.h"
#include "platform/Firmware.h"
#include "platform/Trace.h"
#include "screens/events/ItemEvents.h"
#include "screens/model/ScreenBuilder.h"
#include "screens/navigation/PageNavigation.h"
#include "screens/popups/DateTimeFields.h"
#include "screens/popups/PopupScreen.h"
#include "screens/popups/PopupStyle.h"
#include "screens/widgets/ItemValues.h"

namespace screens {
namespace {

using namespace gui::widgets;

enum DATE_TIME_NODE : int32_t {
  NODE_ROOT = 0xA000,
  NODE_DIM = 0xA001,
  NODE_BAND = 0xA002,
  NODE_TITLE = 0xA003,
  NODE_HELP = 0xA004,
  NODE_DATE_LINE = 0xA005,
  NODE_YEAR_LABEL = 0xA006,
  NODE_YEAR = 0xA007,
  NODE_MONTH_LABEL = 0xA009,
  NODE_MONTH = 0xA00A,
  NODE_DATE_SLASH_1 = 0xA00B,
  NODE_DAY_LABEL = 0xA00C,
  NODE_DAY = 0xA00D,
  NODE_DATE_SLASH_2 = 0xA00E,
  NODE_TIME_LINE = 0xA00F,
  NODE_HOUR_LABEL = 0xA010,
  NODE_HOUR = 0xA011,
  NODE_TIME_COLON_1 = 0xA012,
  NODE_MINUTE_LABEL = 0xA013,
  NODE_MINUTE = 0xA014,
  NODE_TIME_COLON_2 = 0xA015,
  NODE_SECOND_LABEL = 0xA016,
  NODE_SECOND = 0xA017,
  NODE_BUTTON_LINE = 0xA018,
  NODE_SAVE = 0xA019,
  NODE_CANCEL = 0xA01A,
};
enum DATE_TIME_KEY : uint32_t {
  KEY_YEAR = 0xA022,
  KEY_MONTH = 0xA025,
  KEY_DAY = 0xA028,
  KEY_HOUR = 0xA02C,
  KEY_MINUTE = 0xA02F,
  KEY_SECOND = 0xA032,
  KEY_ROOT = 0xA01B,
  KEY_DIM = 0xA01C,
  KEY_BAND = 0xA01D,
  KEY_TITLE = 0xA01E,
  KEY_HELP = 0xA01F,
  KEY_DATE_LINE = 0xA020,
  KEY_YEAR_LABEL = 0xA021,
  KEY_MONTH_LABEL = 0xA024,
  KEY_DATE_SLASH_1 = 0xA026,
  KEY_DAY_LABEL = 0xA027,
  KEY_DATE_SLASH_2 = 0xA029,
  KEY_TIME_LINE = 0xA02A,
  KEY_HOUR_LABEL = 0xA02B,
  KEY_TIME_COLON_1 = 0xA02D,
  KEY_MINUTE_LABEL = 0xA02E,
  KEY_TIME_COLON_2 = 0xA030,
  KEY_SECOND_LABEL = 0xA031,
  KEY_BUTTON_LINE = 0xA033,
  KEY_SAVE = 0xA034,
  KEY_CANCEL = 0xA035,
};

void OnDateTimeSave(PageItem* item);
void OnDateTimeCancel(PageItem*) { ReturnToPage(); }

constexpr LayoutRow Row(int32_t layout, int32_t parent, int32_t node, uint32_t key,
                        int32_t caption = 0, int32_t valueType = VALUE_TYPE_STRING,
                        ItemCallback activate = nullptr) {
  return {activate, caption, valueType, layout, parent, node, key};
}

constexpr LayoutRow kRows[] = {
    Row(LAYOUT_TYPE_ANIMATED_PAGE_CONTAINER, 0, NODE_ROOT, KEY_ROOT, 0, 0),
    Row(LAYOUT_TYPE_IMAGE_BOX, NODE_ROOT, NODE_DIM, KEY_DIM, 0, 0),
    Row(LAYOUT_TYPE_IMAGE_BOX, NODE_ROOT, NODE_BAND, KEY_BAND, 0, 0),
    Row(LAYOUT_TYPE_LABEL, NODE_ROOT, NODE_TITLE, KEY_TITLE, strings::STR_DATE_TIME_TITLE),
    Row(LAYOUT_TYPE_LABEL, NODE_ROOT, NODE_HELP, KEY_HELP, strings::STR_DATE_TIME_HELP),
    // month / day / year
    Row(LAYOUT_TYPE_PAGE_CONTAINER, NODE_ROOT, NODE_DATE_LINE, KEY_DATE_LINE, 0, 0),
    Row(LAYOUT_TYPE_LABEL, NODE_DATE_LINE, NODE_MONTH_LABEL, KEY_MONTH_LABEL,
        strings::STR_DATE_TIME_MONTH),
    Row(LAYOUT_TYPE_LABEL, NODE_DATE_LINE, NODE_DAY_LABEL, KEY_DAY_LABEL,
        strings::STR_DATE_TIME_DAY),
    Row(LAYOUT_TYPE_LABEL, NODE_DATE_LINE, NODE_YEAR_LABEL, KEY_YEAR_LABEL,
        strings::STR_DATE_TIME_YEAR),
    Row(LAYOUT_TYPE_TEXT_FIELD, NODE_DATE_LINE, NODE_MONTH, KEY_MONTH, 0, VALUE_TYPE_INT16),
    Row(LAYOUT_TYPE_LABEL, NODE_DATE_LINE, NODE_DATE_SLASH_1, KEY_DATE_SLASH_1,
        strings::STR_DATE_SEPARATOR),
    Row(LAYOUT_TYPE_TEXT_FIELD, NODE_DATE_LINE, NODE_DAY, KEY_DAY, 0, VALUE_TYPE_INT16),
    Row(LAYOUT_TYPE_LABEL, NODE_DATE_LINE, NODE_DATE_SLASH_2, KEY_DATE_SLASH_2,
        strings::STR_DATE_SEPARATOR),
    Row(LAYOUT_TYPE_TEXT_FIELD, NODE_DATE_LINE, NODE_YEAR, KEY_YEAR, 0, VALUE_TYPE_INT16),
    // hour : minute : second
    Row(LAYOUT_TYPE_PAGE_CONTAINER, NODE_ROOT, NODE_TIME_LINE, KEY_TIME_LINE, 0, 0),
    Row(LAYOUT_TYPE_LABEL, NODE_TIME_LINE, NODE_HOUR_LABEL, KEY_HOUR_LABEL,
        strings::STR_DATE_TIME_HOUR),
    Row(LAYOUT_TYPE_LABEL, NODE_TIME_LINE, NODE_MINUTE_LABEL, KEY_MINUTE_LABEL,
        strings::STR_DATE_TIME_MINUTE),
    Row(LAYOUT_TYPE_LABEL, NODE_TIME_LINE, NODE_SECOND_LABEL, KEY_SECOND_LABEL,
        strings::STR_DATE_TIME_SECOND),
    Row(LAYOUT_TYPE_TEXT_FIELD, NODE_TIME_LINE, NODE_HOUR, KEY_HOUR, 0, VALUE_TYPE_INT16),
    Row(LAYOUT_TYPE_LABEL, NODE_TIME_LINE, NODE_TIME_COLON_1, KEY_TIME_COLON_1,
        strings::STR_TIME_SEPARATOR),
    Row(LAYOUT_TYPE_TEXT_FIELD, NODE_TIME_LINE, NODE_MINUTE, KEY_MINUTE, 0, VALUE_TYPE_INT16),
    Row(LAYOUT_TYPE_LABEL, NODE_TIME_LINE, NODE_TIME_COLON_2, KEY_TIME_COLON_2,
        strings::STR_TIME_SEPARATOR),
    Row(LAYOUT_TYPE_TEXT_FIELD, NODE_TIME_LINE, NODE_SECOND, KEY_SECOND, 0, VALUE_TYPE_INT16),
    // Save  Cancel
    Row(LAYOUT_TYPE_PAGE_CONTAINER, NODE_ROOT, NODE_BUTTON_LINE, KEY_BUTTON_LINE, 0, 0),
    Row(LAYOUT_TYPE_BUTTON, NODE_BUTTON_LINE, NODE_SAVE, KEY_SAVE, strings::STR_DATE_TIME_SAVE,
        VALUE_TYPE_STRING, OnDateTimeSave),
    Row(LAYOUT_TYPE_BUTTON, NODE_BUTTON_LINE, NODE_CANCEL, KEY_CANCEL, strings::STR_BUTTON_CANCEL,
        VALUE_TYPE_STRING, OnDateTimeCancel),
};

// A box of two or four digits, its caption above it.
constexpr StyleRows<8> BoxLook(uint32_t key) {
  return {AttrInt(key, ATTR_FONT_SIZE, 22),
          AttrColor(key, ATTR_TEXT_COLOR, kPopupText),
          AttrColor(key, ATTR_FOCUS_TEXT_COLOR, kPopupAccent),
          AttrColor(key, ATTR_FILL_COLOR + 0, kPopupField),
          AttrColor(key, ATTR_FILL_COLOR + 1, kPopupField),
          AttrColor(key, ATTR_BORDER_COLOR + 0, kPopupRule),
          AttrColor(key, ATTR_BORDER_COLOR + 1, kPopupAccent),
          AttrInt(key, ATTR_COMMIT_ON_LEAVE, 1)};
}

constexpr auto kStyle = StyleTable(
    Place(KEY_ROOT, 0, 0, kDesignWidth, kDesignHeight), End(KEY_ROOT),
    Place(KEY_DIM, 0, 0, kDesignWidth, kDesignHeight), Fill(KEY_DIM, kPopupDim), End(KEY_DIM),
    Place(KEY_BAND, 0, 216, kDesignWidth, 351), Fill(KEY_BAND, kPopupBand), End(KEY_BAND),
    Place(KEY_TITLE, 254, 224, 516, 28), Text(KEY_TITLE, 18, kPopupAccent), End(KEY_TITLE),
    Place(KEY_HELP, 254, 254, 516, 44), Text(KEY_HELP, 13, kPopupQuietText), End(KEY_HELP),
    Place(KEY_DATE_LINE, 0, 306, kDesignWidth, 80), End(KEY_DATE_LINE),
    Place(KEY_MONTH_LABEL, 370, 12, 80, 20), Text(KEY_MONTH_LABEL, 13, kPopupQuietText),
    End(KEY_MONTH_LABEL), Place(KEY_DAY_LABEL, 462, 12, 80, 20),
    Text(KEY_DAY_LABEL, 13, kPopupQuietText), End(KEY_DAY_LABEL),
    Place(KEY_YEAR_LABEL, 554, 12, 90, 20), Text(KEY_YEAR_LABEL, 13, kPopupQuietText),
    End(KEY_YEAR_LABEL), Place(KEY_MONTH, 370, 34, 70, 40), BoxLook(KEY_MONTH), End(KEY_MONTH),
    Place(KEY_DATE_SLASH_1, 444, 38, 16, 34), Text(KEY_DATE_SLASH_1, 24, kPopupQuietText),
    End(KEY_DATE_SLASH_1), Place(KEY_DAY, 462, 34, 70, 40), BoxLook(KEY_DAY), End(KEY_DAY),
    Place(KEY_DATE_SLASH_2, 536, 38, 16, 34), Text(KEY_DATE_SLASH_2, 24, kPopupQuietText),
    End(KEY_DATE_SLASH_2), Place(KEY_YEAR, 554, 34, 90, 40), BoxLook(KEY_YEAR), End(KEY_YEAR),
    Place(KEY_TIME_LINE, 0, 386, kDesignWidth, 80), End(KEY_TIME_LINE),
    Place(KEY_HOUR_LABEL, 370, 12, 80, 20), Text(KEY_HOUR_LABEL, 13, kPopupQuietText),
    End(KEY_HOUR_LABEL), Place(KEY_MINUTE_LABEL, 462, 12, 80, 20),
    Text(KEY_MINUTE_LABEL, 13, kPopupQuietText), End(KEY_MINUTE_LABEL),
    Place(KEY_SECOND_LABEL, 554, 12, 90, 20), Text(KEY_SECOND_LABEL, 13, kPopupQuietText),
    End(KEY_SECOND_LABEL), Place(KEY_HOUR, 370, 34, 70, 40), BoxLook(KEY_HOUR), End(KEY_HOUR),
    Place(KEY_TIME_COLON_1, 446, 36, 12, 34), Text(KEY_TIME_COLON_1, 24, kPopupQuietText),
    End(KEY_TIME_COLON_1), Place(KEY_MINUTE, 462, 34, 70, 40), BoxLook(KEY_MINUTE), End(KEY_MINUTE),
    Place(KEY_TIME_COLON_2, 538, 36, 12, 34), Text(KEY_TIME_COLON_2, 24, kPopupQuietText),
    End(KEY_TIME_COLON_2), Place(KEY_SECOND, 554, 34, 70, 40), BoxLook(KEY_SECOND), End(KEY_SECOND),
    Place(KEY_BUTTON_LINE, 0, 500, kDesignWidth, 60), End(KEY_BUTTON_LINE),
    Place(KEY_SAVE, 493, 10, 130, 35), ButtonLook(KEY_SAVE), End(KEY_SAVE),
    Place(KEY_CANCEL, 633, 10, 130, 35), ButtonLook(KEY_CANCEL), End(KEY_CANCEL));

struct DialogState {
  PageNode* root = nullptr;
  EFI_TIME time{};
  bool live = false;  // the boxes follow the platform clock until the first edit
};
DialogState gDialog;

constexpr struct {
  int32_t node;
  DATE_TIME_FIELD field;
  uint32_t kind;
} kBoxes[] = {
    {NODE_YEAR, FIELD_YEAR, ITEM_DATE_TIME_YEAR},
    {NODE_MONTH, FIELD_MONTH, ITEM_DATE_TIME_YEAR + 1},
    {NODE_DAY, FIELD_DAY, ITEM_DATE_TIME_YEAR + 2},
    {NODE_HOUR, FIELD_HOUR, ITEM_DATE_TIME_YEAR + 3},
    {NODE_MINUTE, FIELD_MINUTE, ITEM_DATE_TIME_YEAR + 4},
    {NODE_SECOND, FIELD_SECOND, ITEM_DATE_TIME_YEAR + 5},
};

bool IsBoxKind(uint32_t kind) {
  return kind >= ITEM_DATE_TIME_YEAR && kind <= ITEM_DATE_TIME_SECOND;
}

DATE_TIME_FIELD FieldOf(uint32_t kind) {
  return static_cast<DATE_TIME_FIELD>(kind - ITEM_DATE_TIME_YEAR);
}

uint32_t KindOf(int32_t nodeId) {
  for (const auto& box : kBoxes)
    if (box.node == nodeId) return box.kind;
  switch (nodeId) {
    case NODE_ROOT:
      return ITEM_POPUP_ROOT;
    case NODE_SAVE:
    case NODE_CANCEL:
      return ITEM_BUTTON;
    case NODE_DATE_LINE:
    case NODE_TIME_LINE:
    case NODE_BUTTON_LINE:
    case NODE_DIM:
    case NODE_BAND:
      return ITEM_KIND_NONE;
    default:
      return ITEM_CAPTION;
  }
}

// Any entry fits; the dialog holds it to the calendar when it is stored.
BOUND_DATA* BoxRange(PageItem&) { return MakeNumberRange<int16_t>(0, 9999, 1, DISPLAY_INT_DEC); }

ValueBuffer BoxValue(PageItem& item) {
  const auto value = static_cast<int16_t>(DateTimeFieldValue(gDialog.time, FieldOf(item.kind)));
  return ValueBuffer::FromBytes(&value, sizeof value);
}

void RefreshBoxes() {
  for (const auto& box : kBoxes)
    if (PageNode* node = FindPopupNode(gDialog.root, box.node)) node->RaiseRefresh(REFRESH_TEXT);
  RefreshNodeTree(gDialog.root);
}

void OnDateTimeTick(PageItem*) {
  if (!gDialog.live) return;
  platform::RuntimeServices().GetTime(&gDialog.time, nullptr);
  RefreshBoxes();
}

// Editing began: the clock no longer overwrites the entries.
void OnDateTimeEdit(PageItem*, void*) { gDialog.live = false; }

void OnDateTimeEntry(PageItem* item, void* argument) {
  if (item == nullptr || argument == nullptr || !IsBoxKind(item->kind)) return;
  gDialog.live = false;
  const auto value = static_cast<int64_t>(*static_cast<const uint64_t*>(argument));
  StoreDateTimeField(gDialog.time, FieldOf(item->kind), value);
  platform::TraceHex("lumo: date and time entry stored, value ",
                     static_cast<uint64_t>(DateTimeFieldValue(gDialog.time, FieldOf(item->kind))));
  RefreshBoxes();
}

void OnDateTimeSave(PageItem*) {
  const EFI_STATUS status = platform::RuntimeServices().SetTime(&gDialog.time);
  platform::TraceHex("lumo: clock set from the date and time dialog, year ", gDialog.time.Year);
  platform::TraceHex("lumo: clock set from the date and time dialog, status ", status);
  ReturnToPage();
}

}  // namespace

void InstallDateTimeDialog() {
  for (const auto& box : kBoxes) {
    RegisterItemData(box.kind, BoxRange);
    RegisterItemText(box.kind, BoxValue);
  }
}

void OpenDateTimeDialog() {
  gDialog.live = true;
  platform::RuntimeServices().GetTime(&gDialog.time, nullptr);
  RebuildPopupTree(gDialog.root, {kRows, kStyle, KindOf});
  if (gDialog.root == nullptr) return;
  MarkPopupForBinding(gDialog.root);
  gDialog.root->wantsEvents = 1;
  if (LayoutItemData* data = gDialog.root->item->Layout()) data->tick = OnDateTimeTick;
  for (const auto& box : kBoxes) {
    PageNode* node = FindPopupNode(gDialog.root, box.node);
    if (node == nullptr) continue;
    node->wantsEvents = 1;
    node->dataKind = DATA_KIND_INT16_RANGE;
    if (LayoutItemData* data = node->item->Layout()) {
      data->onValue = OnDateTimeEntry;
      data->notify = OnDateTimeEdit;
    }
  }
  for (int32_t id : {NODE_SAVE, NODE_CANCEL})
    if (PageNode* node = FindPopupNode(gDialog.root, id)) node->wantsEvents = 1;
  PageNode* month = FindPopupNode(gDialog.root, NODE_MONTH);
  ShowPage(gDialog.root, month != nullptr ? month->item : nullptr);
  platform::Trace("lumo: date and time dialog shown\n");
  platform::TraceHex("lumo: platform clock read, year ", gDialog.time.Year);
}

PageNode* DateTimeDialogRoot() { return gDialog.root; }

}  // namespace screens
