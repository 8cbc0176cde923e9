#include "screens/update/FlashPages.h"

#include <array>
#include <iterator>

#include "LumoStrings.h"
#include "gui/widgets/LayoutAttribute.h"
#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/ListBox.h"
#include "gui/widgets/ValueText.h"
#include "screens/events/ItemEvents.h"
#include "screens/model/NodeTree.h"
#include "screens/model/ScreenBuilder.h"
#include "screens/model/ScreenRows.h"

namespace screens {
namespace {

using namespace gui::widgets;
using namespace strings;

constexpr uint32_t kGround = 0xFF15181D;
constexpr uint32_t kBar = 0xFF1E2228;
constexpr uint32_t kPanel = 0xFF1A1E24;
constexpr uint32_t kRowFocus = 0xFF26303A;
constexpr uint32_t kAccent = 0xFF1CECFE;
constexpr uint32_t kText = 0xFFFFFFFF;
constexpr uint32_t kQuietText = 0xFFA9B1BA;
constexpr uint32_t kSeparator = 0xFF3A3F47;
constexpr uint32_t kButton = 0xFF3A3D42;
constexpr uint32_t kBand = 0xFF2B2C2D;

enum STORAGE_NODE : int32_t {
  N_ROOT = 1,
  N_BACKGROUND,
  N_SMALL_IMAGE,
  N_TITLE_ART,
  N_TITLE,
  N_DECORATION,
  N_FLASH,
  N_MODEL,
  N_VERSION,
  N_DATE,
  N_PATH,
  N_DRIVE,
  N_FOLDER,
  N_INTERNET_PANEL,
  N_INTERNET,
  N_SEPARATOR,
  N_STORAGE_PANEL,
  N_STORAGE_MARK,
  N_STORAGE_HEADING,
  N_DRIVE_PANEL,
  N_FILE_LIST_PANEL,
  N_DRIVE_LIST,
  N_FILE_LIST,
  N_FILE_PANEL,
  N_FILE,
  N_FILE_LINE,
  N_FILE_MODEL,
  N_FILE_VERSION,
  N_FILE_DATE,
  N_HELP_PANEL,
  N_HELP_LINE,
  N_HELP,
  N_HELP_KEYS,
  N_STATUS,
  N_PROGRESS,
  N_EXIT_PANEL,
  N_EXIT,
};

enum STORAGE_KEY : uint32_t {
  K_BACKGROUND = 702465,
  K_SMALL_IMAGE,
  K_TITLE_ART,
  K_TITLE,
  K_DECORATION,
  K_FLASH,
  K_MODEL,
  K_VERSION,
  K_DATE,
  K_DRIVE = 702475,
  K_FOLDER,
  K_INTERNET_PANEL,
  K_SEPARATOR = 702479,
  K_STORAGE_PANEL,
  K_STORAGE_MARK,
  K_STORAGE_HEADING,
  K_DRIVE_PANEL,
  K_FILE_LIST_PANEL,
  K_FILE = 702488,
  K_FILE_LINE,
  K_FILE_MODEL,
  K_FILE_VERSION,
  K_FILE_DATE,
  K_HELP_LINE = 702494,
  K_HELP,
  K_HELP_KEYS,
  K_EXIT_PANEL = 702499,
};

constexpr LayoutRow kStorageRows[] = {
    Panel(0, N_ROOT, KEY_FLASH_ROOT),
    Box(N_ROOT, N_BACKGROUND, K_BACKGROUND),
    Box(N_ROOT, N_SMALL_IMAGE, K_SMALL_IMAGE),
    Box(N_ROOT, N_TITLE_ART, K_TITLE_ART),
    Label(N_ROOT, N_TITLE, K_TITLE, STR_FLASH_UTILITY_TITLE),
    Box(N_ROOT, N_DECORATION, K_DECORATION),
    Label(N_ROOT, N_FLASH, K_FLASH, STR_FLASH_HEADING),
    Label(N_ROOT, N_MODEL, K_MODEL),
    Label(N_ROOT, N_VERSION, K_VERSION),
    Label(N_ROOT, N_DATE, K_DATE),
    Label(N_ROOT, N_PATH, KEY_FLASH_PATH),
    Label(N_ROOT, N_DRIVE, K_DRIVE, STR_FLASH_DRIVE),
    Label(N_ROOT, N_FOLDER, K_FOLDER, STR_FLASH_FOLDER),
    Panel(N_ROOT, N_INTERNET_PANEL, K_INTERNET_PANEL),
    Button(N_INTERNET_PANEL, N_INTERNET, KEY_FLASH_INTERNET),
    Box(N_ROOT, N_SEPARATOR, K_SEPARATOR),
    Panel(N_ROOT, N_STORAGE_PANEL, K_STORAGE_PANEL),
    Box(N_STORAGE_PANEL, N_STORAGE_MARK, K_STORAGE_MARK),
    Label(N_STORAGE_PANEL, N_STORAGE_HEADING, K_STORAGE_HEADING, STR_FLASH_STORAGE_HEADING),
    Panel(N_ROOT, N_DRIVE_PANEL, K_DRIVE_PANEL),
    Panel(N_ROOT, N_FILE_LIST_PANEL, K_FILE_LIST_PANEL),
    ListBox(N_DRIVE_PANEL, N_DRIVE_LIST, KEY_FLASH_DRIVE_LIST),
    ListBox(N_FILE_LIST_PANEL, N_FILE_LIST, KEY_FLASH_FILE_LIST),
    Panel(N_ROOT, N_FILE_PANEL, KEY_FLASH_FILE_PANEL),
    Label(N_FILE_PANEL, N_FILE, K_FILE, STR_FLASH_FILE),
    Box(N_FILE_PANEL, N_FILE_LINE, K_FILE_LINE),
    Label(N_FILE_PANEL, N_FILE_MODEL, K_FILE_MODEL),
    Label(N_FILE_PANEL, N_FILE_VERSION, K_FILE_VERSION),
    Label(N_FILE_PANEL, N_FILE_DATE, K_FILE_DATE),
    Panel(N_ROOT, N_HELP_PANEL, KEY_FLASH_HELP_PANEL),
    Box(N_HELP_PANEL, N_HELP_LINE, K_HELP_LINE),
    Label(N_HELP_PANEL, N_HELP, K_HELP, STR_FLASH_HELP),
    Label(N_HELP_PANEL, N_HELP_KEYS, K_HELP_KEYS, STR_FLASH_HELP_KEYS),
    Label(N_ROOT, N_STATUS, KEY_FLASH_STATUS),
    Row(LAYOUT_TYPE_VALUE_BAR, N_ROOT, N_PROGRESS, KEY_FLASH_PROGRESS),
    Panel(N_ROOT, N_EXIT_PANEL, K_EXIT_PANEL),
    Button(N_EXIT_PANEL, N_EXIT, KEY_FLASH_EXIT, STR_FLASH_EXIT),
};
static_assert(std::size(kStorageRows) == 37);

#define PLACE(key, x, y, w, h)                                                   \
  AttrInt(key, ATTR_X, x), AttrInt(key, ATTR_Y, y), AttrInt(key, ATTR_WIDTH, w), \
      AttrInt(key, ATTR_HEIGHT, h)
#define TEXT(key, size, colour) \
  AttrInt(key, ATTR_FONT_SIZE, size), AttrColor(key, ATTR_TEXT_COLOR, colour)
#define BUTTON_LOOK(key)                                                    \
  AttrInt(key, ATTR_FONT_SIZE, 16), AttrColor(key, ATTR_TEXT_COLOR, kText), \
      AttrColor(key, ATTR_BACKGROUND_COLOR, kButton),                       \
      AttrColor(key, ATTR_FOCUS_TEXT_COLOR, kAccent),                       \
      AttrColor(key, ATTR_HOVER_TEXT_COLOR, kAccent)
#define LIST_LOOK(key)                                                                           \
  AttrInt(key, ATTR_FONT_SIZE, 15), AttrColor(key, ATTR_BACKGROUND_COLOR, kPanel),               \
      AttrColor(key, ATTR_LIST_COLOR, kText), AttrColor(key, ATTR_LIST_COLOR + 1, kPanel),       \
      AttrColor(key, ATTR_LIST_COLOR + 2, kAccent), AttrColor(key, ATTR_LIST_COLOR + 3, kPanel), \
      AttrColor(key, ATTR_LIST_COLOR + 4, kAccent), AttrColor(key, ATTR_LIST_COLOR + 5, kPanel), \
      AttrColor(key, RowColourAttribute(ROW_NORMAL_BACKGROUND), kPanel),                         \
      AttrColor(key, RowColourAttribute(ROW_NORMAL_TEXT), kText),                                \
      AttrColor(key, RowColourAttribute(ROW_FOCUSED_TEXT), kAccent),                             \
      AttrColor(key, RowColourAttribute(ROW_FOCUSED_BACKGROUND), kRowFocus),                     \
      AttrColor(key, RowColourAttribute(ROW_HOVERED_TEXT), kAccent),                             \
      AttrColor(key, RowColourAttribute(ROW_HOVERED_FOCUSED_TEXT), kAccent),                     \
      AttrColor(key, RowColourAttribute(ROW_HOVERED_FOCUSED_BACKGROUND), kRowFocus),             \
      AttrColor(key, ATTR_FILL_COLOR + uint32_t{VISUAL_NORMAL}, kPanel),                         \
      AttrColor(key, ATTR_FILL_COLOR + uint32_t{VISUAL_FOCUSED}, kPanel),                        \
      AttrColor(key, ATTR_BORDER_COLOR + uint32_t{VISUAL_NORMAL}, kSeparator),                   \
      AttrColor(key, ATTR_BORDER_COLOR + uint32_t{VISUAL_FOCUSED}, kSeparator)

constexpr LayoutAttributeRow kStorageStyle[] = {
    PLACE(KEY_FLASH_ROOT, 0, 0, 1024, 768),
    AttrColor(KEY_FLASH_ROOT, ATTR_BACKGROUND_COLOR, kGround),
    AttrEnd(KEY_FLASH_ROOT),
    PLACE(K_BACKGROUND, 0, 0, 1024, 768),
    AttrColor(K_BACKGROUND, ATTR_BACKGROUND_COLOR, kGround),
    AttrEnd(K_BACKGROUND),
    PLACE(K_TITLE_ART, 0, 0, 1024, 64),
    AttrColor(K_TITLE_ART, ATTR_BACKGROUND_COLOR, kBar),
    AttrEnd(K_TITLE_ART),
    PLACE(K_SMALL_IMAGE, 24, 20, 8, 24),
    AttrColor(K_SMALL_IMAGE, ATTR_BACKGROUND_COLOR, kAccent),
    AttrEnd(K_SMALL_IMAGE),
    PLACE(K_TITLE, 44, 16, 700, 32),
    TEXT(K_TITLE, 22, kAccent),
    AttrEnd(K_TITLE),
    PLACE(K_DECORATION, 0, 64, 1024, 2),
    AttrColor(K_DECORATION, ATTR_BACKGROUND_COLOR, kAccent),
    AttrEnd(K_DECORATION),
    PLACE(K_FLASH, 40, 84, 300, 30),
    TEXT(K_FLASH, 20, kText),
    AttrEnd(K_FLASH),
    PLACE(K_MODEL, 40, 122, 470, 26),
    TEXT(K_MODEL, 16, kQuietText),
    AttrEnd(K_MODEL),
    PLACE(K_VERSION, 40, 150, 470, 26),
    TEXT(K_VERSION, 16, kQuietText),
    AttrEnd(K_VERSION),
    PLACE(K_DATE, 40, 178, 470, 26),
    TEXT(K_DATE, 16, kQuietText),
    AttrEnd(K_DATE),
    PLACE(K_INTERNET_PANEL, 764, 80, 220, 40),
    AttrEnd(K_INTERNET_PANEL),
    PLACE(KEY_FLASH_INTERNET, 0, 0, 220, 38),
    BUTTON_LOOK(KEY_FLASH_INTERNET),
    AttrEnd(KEY_FLASH_INTERNET),
    PLACE(K_STORAGE_PANEL, 540, 150, 444, 34),
    AttrEnd(K_STORAGE_PANEL),
    PLACE(K_STORAGE_MARK, 0, 6, 6, 22),
    AttrColor(K_STORAGE_MARK, ATTR_BACKGROUND_COLOR, kAccent),
    AttrEnd(K_STORAGE_MARK),
    PLACE(K_STORAGE_HEADING, 16, 2, 420, 30),
    TEXT(K_STORAGE_HEADING, 18, kText),
    AttrEnd(K_STORAGE_HEADING),
    PLACE(K_SEPARATOR, 40, 214, 944, 2),
    AttrColor(K_SEPARATOR, ATTR_BACKGROUND_COLOR, kSeparator),
    AttrEnd(K_SEPARATOR),
    PLACE(KEY_FLASH_PATH, 40, 224, 944, 26),
    TEXT(KEY_FLASH_PATH, 15, kText),
    AttrEnd(KEY_FLASH_PATH),
    PLACE(K_DRIVE, 40, 258, 220, 24),
    TEXT(K_DRIVE, 15, kQuietText),
    AttrEnd(K_DRIVE),
    PLACE(K_FOLDER, 290, 258, 300, 24),
    TEXT(K_FOLDER, 15, kQuietText),
    AttrEnd(K_FOLDER),
    PLACE(K_DRIVE_PANEL, 40, 284, 230, 276),
    AttrColor(K_DRIVE_PANEL, ATTR_BACKGROUND_COLOR, kPanel),
    AttrEnd(K_DRIVE_PANEL),
    PLACE(K_FILE_LIST_PANEL, 290, 284, 694, 276),
    AttrColor(K_FILE_LIST_PANEL, ATTR_BACKGROUND_COLOR, kPanel),
    AttrEnd(K_FILE_LIST_PANEL),
    PLACE(KEY_FLASH_DRIVE_LIST, 0, 0, 230, 276),
    LIST_LOOK(KEY_FLASH_DRIVE_LIST),
    AttrEnd(KEY_FLASH_DRIVE_LIST),
    PLACE(KEY_FLASH_FILE_LIST, 0, 0, 694, 276),
    LIST_LOOK(KEY_FLASH_FILE_LIST),
    AttrEnd(KEY_FLASH_FILE_LIST),
    PLACE(KEY_FLASH_FILE_PANEL, 40, 572, 460, 112),
    AttrEnd(KEY_FLASH_FILE_PANEL),
    PLACE(K_FILE, 0, 0, 300, 24),
    TEXT(K_FILE, 16, kText),
    AttrEnd(K_FILE),
    PLACE(K_FILE_LINE, 0, 26, 460, 1),
    AttrColor(K_FILE_LINE, ATTR_BACKGROUND_COLOR, kSeparator),
    AttrEnd(K_FILE_LINE),
    PLACE(K_FILE_MODEL, 0, 32, 460, 24),
    TEXT(K_FILE_MODEL, 15, kQuietText),
    AttrEnd(K_FILE_MODEL),
    PLACE(K_FILE_VERSION, 0, 58, 460, 24),
    TEXT(K_FILE_VERSION, 15, kQuietText),
    AttrEnd(K_FILE_VERSION),
    PLACE(K_FILE_DATE, 0, 84, 460, 24),
    TEXT(K_FILE_DATE, 15, kQuietText),
    AttrEnd(K_FILE_DATE),
    PLACE(KEY_FLASH_STATUS, 530, 576, 454, 26),
    TEXT(KEY_FLASH_STATUS, 16, kAccent),
    AttrEnd(KEY_FLASH_STATUS),
    PLACE(KEY_FLASH_PROGRESS, 530, 610, 454, 24),
    AttrEnd(KEY_FLASH_PROGRESS),
    PLACE(KEY_FLASH_HELP_PANEL, 40, 694, 800, 60),
    AttrEnd(KEY_FLASH_HELP_PANEL),
    PLACE(K_HELP_LINE, 0, 0, 800, 1),
    AttrColor(K_HELP_LINE, ATTR_BACKGROUND_COLOR, kSeparator),
    AttrEnd(K_HELP_LINE),
    PLACE(K_HELP, 0, 6, 200, 22),
    TEXT(K_HELP, 15, kAccent),
    AttrEnd(K_HELP),
    PLACE(K_HELP_KEYS, 0, 30, 800, 24),
    TEXT(K_HELP_KEYS, 14, kQuietText),
    AttrEnd(K_HELP_KEYS),
    PLACE(K_EXIT_PANEL, 854, 708, 130, 40),
    AttrEnd(K_EXIT_PANEL),
    PLACE(KEY_FLASH_EXIT, 0, 0, 130, 36),
    BUTTON_LOOK(KEY_FLASH_EXIT),
    AttrEnd(KEY_FLASH_EXIT),
    kAttributeTableEnd,
};

enum METHOD_NODE : int32_t {
  M_ROOT = 101,
  M_OVERLAY,
  M_BAND,
  M_MARK,
  M_TITLE,
  M_TEXT,
  M_LINE,
  M_BUTTONS,
  M_STORAGE,
  M_INTERNET,
  M_NEXT,
};
enum METHOD_KEY : uint32_t {
  MK_OVERLAY = 702601,
  MK_BAND,
  MK_MARK,
  MK_TITLE,
  MK_TEXT,
  MK_LINE,
  MK_BUTTONS,
};

constexpr LayoutRow kMethodRows[] = {
    Row(LAYOUT_TYPE_ANIMATED_PAGE_CONTAINER, 0, M_ROOT, KEY_METHOD_ROOT),
    Box(M_ROOT, M_OVERLAY, MK_OVERLAY),
    Panel(M_ROOT, M_BAND, MK_BAND),
    Box(M_ROOT, M_MARK, MK_MARK),
    Label(M_ROOT, M_TITLE, MK_TITLE, STR_FLASH_METHOD_TITLE),
    Label(M_ROOT, M_TEXT, MK_TEXT, STR_FLASH_METHOD_TEXT),
    Box(M_ROOT, M_LINE, MK_LINE),
    Panel(M_ROOT, M_BUTTONS, MK_BUTTONS),
    Button(M_BUTTONS, M_STORAGE, KEY_METHOD_STORAGE, STR_FLASH_VIA_STORAGE),
    Button(M_BUTTONS, M_INTERNET, KEY_METHOD_INTERNET, STR_FLASH_VIA_INTERNET),
    Button(M_BUTTONS, M_NEXT, KEY_METHOD_NEXT, STR_FLASH_NEXT),
};
static_assert(std::size(kMethodRows) == 11);

constexpr LayoutAttributeRow kMethodStyle[] = {
    PLACE(KEY_METHOD_ROOT, 0, 0, 1024, 768),
    AttrEnd(KEY_METHOD_ROOT),
    PLACE(MK_OVERLAY, 0, 0, 1024, 768),
    AttrColor(MK_OVERLAY, ATTR_BACKGROUND_COLOR, 0x46000000),
    AttrEnd(MK_OVERLAY),
    PLACE(MK_BAND, 0, 229, 1024, 310),
    AttrColor(MK_BAND, ATTR_BACKGROUND_COLOR, kBand),
    AttrEnd(MK_BAND),
    PLACE(MK_MARK, 205, 252, 6, 24),
    AttrColor(MK_MARK, ATTR_BACKGROUND_COLOR, kAccent),
    AttrEnd(MK_MARK),
    PLACE(MK_TITLE, 225, 249, 600, 30),
    TEXT(MK_TITLE, 18, kAccent),
    AttrEnd(MK_TITLE),
    PLACE(MK_TEXT, 225, 289, 600, 28),
    TEXT(MK_TEXT, 15, kText),
    AttrEnd(MK_TEXT),
    PLACE(MK_LINE, 225, 327, 574, 1),
    AttrColor(MK_LINE, ATTR_BACKGROUND_COLOR, 0xFF777777),
    AttrEnd(MK_LINE),
    PLACE(MK_BUTTONS, 225, 344, 574, 180),
    AttrEnd(MK_BUTTONS),
    PLACE(KEY_METHOD_STORAGE, 0, 0, 300, 40),
    BUTTON_LOOK(KEY_METHOD_STORAGE),
    AttrEnd(KEY_METHOD_STORAGE),
    PLACE(KEY_METHOD_INTERNET, 0, 52, 300, 40),
    BUTTON_LOOK(KEY_METHOD_INTERNET),
    AttrEnd(KEY_METHOD_INTERNET),
    PLACE(KEY_METHOD_NEXT, 444, 140, 130, 35),
    BUTTON_LOOK(KEY_METHOD_NEXT),
    AttrEnd(KEY_METHOD_NEXT),
    kAttributeTableEnd,
};

#undef PLACE
#undef TEXT
#undef BUTTON_LOOK
#undef LIST_LOOK

uint32_t StorageKind(int32_t nodeId) {
  switch (nodeId) {
    case N_ROOT:
      return ITEM_FLASH_STORAGE_ROOT;
    case N_MODEL:
      return FlashTextKind(FLASH_TEXT_MODEL);
    case N_VERSION:
      return FlashTextKind(FLASH_TEXT_VERSION);
    case N_DATE:
      return FlashTextKind(FLASH_TEXT_DATE);
    case N_PATH:
      return FlashTextKind(FLASH_TEXT_PATH);
    case N_INTERNET:
      return FlashTextKind(FLASH_TEXT_INTERNET);
    case N_FILE_MODEL:
      return FlashTextKind(FLASH_TEXT_FILE_MODEL);
    case N_FILE_VERSION:
      return FlashTextKind(FLASH_TEXT_FILE_VERSION);
    case N_FILE_DATE:
      return FlashTextKind(FLASH_TEXT_FILE_DATE);
    case N_STATUS:
      return FlashTextKind(FLASH_TEXT_STATUS);
    case N_DRIVE_LIST:
    case N_FILE_LIST:
      return ITEM_FLASH_LIST;
    case N_EXIT:
      return ITEM_BUTTON;
    case N_TITLE:
    case N_FLASH:
    case N_DRIVE:
    case N_FOLDER:
    case N_STORAGE_HEADING:
    case N_FILE:
    case N_HELP:
    case N_HELP_KEYS:
      return ITEM_CAPTION;
    default:
      return ITEM_KIND_NONE;
  }
}

uint32_t MethodKind(int32_t nodeId) {
  switch (nodeId) {
    case M_ROOT:
      return ITEM_FLASH_METHOD_ROOT;
    case M_STORAGE:
    case M_INTERNET:
    case M_NEXT:
      return ITEM_BUTTON;
    case M_TITLE:
    case M_TEXT:
      return ITEM_CAPTION;
    default:
      return ITEM_KIND_NONE;
  }
}

void Wire(PageNode* root, uint32_t key, ItemCallback activate, ItemCallback cancel = nullptr,
          ItemCallback onKey = nullptr) {
  PageNode* node = FindNodeByKey(root, key);
  if (node == nullptr || node->item == nullptr || node->item->Layout() == nullptr) return;
  node->wantsEvents = 1;
  LayoutItemData* data = node->item->Layout();
  data->activate = activate;
  data->cancel = cancel;
  data->key = onKey;
}

}  // namespace

PageNode* BuildStoragePage(bool volumesPresent, bool hideSmallImage) {
  std::array<LayoutRow, std::size(kStorageRows) + 1> rows{};
  std::copy(std::begin(kStorageRows), std::end(kStorageRows), rows.begin());
  auto capacity = static_cast<uint32_t>(std::size(kStorageRows));
  if (hideSmallImage) RemoveLayoutRow(rows.data(), capacity, N_SMALL_IMAGE);
  if (!volumesPresent) {
    for (int32_t id : {N_DRIVE_LIST, N_FILE_LIST, N_DRIVE_PANEL, N_FILE_LIST_PANEL})
      RemoveLayoutRow(rows.data(), capacity, id);
  }
  PageNode* root =
      BuildScreen({std::span<const LayoutRow>(rows.data(), capacity), kStorageStyle, StorageKind});
  if (root == nullptr) return nullptr;
  const FlashCallbacks callbacks = FlashPageCallbacks();
  Wire(root, KEY_FLASH_ROOT, nullptr, callbacks.listLeft, callbacks.pageKey);
  Wire(root, KEY_FLASH_DRIVE_LIST, callbacks.driveList, callbacks.listLeft);
  Wire(root, KEY_FLASH_FILE_LIST, callbacks.fileList, callbacks.listLeft);
  Wire(root, KEY_FLASH_INTERNET, callbacks.networkButton, callbacks.listLeft);
  Wire(root, KEY_FLASH_EXIT, callbacks.exitButton, callbacks.listLeft);
  return root;
}

PageNode* BuildMethodPage() {
  PageNode* root = BuildScreen({kMethodRows, kMethodStyle, MethodKind});
  if (root == nullptr) return nullptr;
  const FlashCallbacks callbacks = FlashPageCallbacks();
  Wire(root, KEY_METHOD_ROOT, nullptr, callbacks.listLeft, callbacks.pageKey);
  Wire(root, KEY_METHOD_STORAGE, callbacks.viaStorage, callbacks.listLeft);
  Wire(root, KEY_METHOD_INTERNET, callbacks.viaInternet, callbacks.listLeft);
  Wire(root, KEY_METHOD_NEXT, callbacks.next, callbacks.listLeft);
  return root;
}

}  // namespace screens
