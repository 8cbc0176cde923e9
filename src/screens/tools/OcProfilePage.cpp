/*
 * Runs a modal page on which the user browses USB drives, loads an O.C. profile and saves profiles
 * or setting lists. InstallOcProfileScreen has to run first, since it registers the label texts
 * and lends out the launcher. LaunchOcProfileScreen then enumerates the drives, builds the page
 * from the constant tables below, runs the modal loop and puts the former page back. Widget
 * callbacks and the F2 listener lead to the On..., Save... and Exit... functions, which share the
 * current folder, row texts and page tree through gPage and redraw through ListOcProfileFolder or
 * ShowOcPage.
 */
#include "screens/tools/OcProfilePage.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "LumoStrings.h"
#include "engine/post/BoardSetupVariables.h"
#include "engine/support/FirmwareVersion.h"
#include "engine/support/FormatText.h"
#include "engine/support/HiiString.h"
#include "features/profiles/OcProfile.h"
#include "features/profiles/OcSettings.h"
#include "gui/elements/Element.h"
#include "gui/runtime/Application.h"
#include "gui/widgets/BoundData.h"
#include "gui/widgets/LayoutAttribute.h"
#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/ListBox.h"
#include "gui/widgets/PopupPick.h"
#include "gui/widgets/ValueBuffer.h"
#include "gui/widgets/ValueText.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "screens/advanced/ConfirmDialog.h"
#include "screens/events/ItemEvents.h"
#include "screens/model/NodeTree.h"
#include "screens/model/ScreenBuilder.h"
#include "screens/model/ScreenRows.h"
#include "screens/navigation/PageNavigation.h"
#include "screens/popups/EditBox.h"
#include "screens/popups/InstallPopups.h"
#include "screens/popups/MessageBox.h"
#include "screens/storage/UsbStorage.h"
#include "screens/tools/ToolLook.h"
#include "screens/update/FileBrowser.h"
#include "screens/update/FlashUtility.h"
#include "screens/widgets/ItemValues.h"
#include "screens/widgets/ListRows.h"
#include "screens/widgets/NodeWidgets.h"

namespace screens {
namespace {

using namespace gui::widgets;
using namespace strings;

constexpr uint16_t kScanF2 = 0x0C;
constexpr uint16_t kScanEscape = 0x17;
// The UEFI shift-state bits of the right (0x04) and left (0x08) Control keys; either one is
// enough.
constexpr uint32_t kControlPressed = 0x04 | 0x08;
// Two spellings, because the name match in ListDirectory is case-sensitive: "a.cmo" and "a.CMO"
// are listed, "a.Cmo" is not.
constexpr const char16_t* kProfileFilter = u".cmo";
constexpr const char16_t* kProfileFilterUpper = u".CMO";
constexpr char kBoardModel[] = "TAMSO K17VQ-E";

// The labels whose texts the page composes, each with an item kind of its own.
enum OC_TEXT : uint32_t {
  OC_TEXT_MODEL,
  OC_TEXT_VERSION,
  OC_TEXT_DATE,
  OC_TEXT_PATH,
  OC_TEXT_COUNT
};
// Ties the enum to the number of item kinds set aside for these labels; a new label has to raise
// both.
static_assert(OC_TEXT_COUNT == kOcTextKinds);
// LabelText undoes this sum: OC_TEXT_DATE is 2, so its kind is ITEM_OC_TEXT_FIRST + 2 and leads
// back to texts[2].
constexpr uint32_t OcTextKind(uint32_t text) { return uint32_t{ITEM_OC_TEXT_FIRST} + text; }

// Ids start at 1 because the root's row gives 0 as its parent.
enum OC_NODE : int32_t {
  N_ROOT = 1,
  N_BACKGROUND,
  N_SMALL_IMAGE,
  N_TITLE_ART,
  N_INTRO,
  N_DECORATION,
  N_FLASH,
  N_MODEL,
  N_VERSION,
  N_DATE,
  N_PATH,
  N_DRIVE,
  N_FOLDER,
  N_DRIVE_PANEL,
  N_FILE_PANEL,
  N_DRIVE_LIST,
  N_FILE_LIST,
  N_HELP_PANEL,
  N_HELP_LINE,
  N_HELP,
  N_HELP_KEYS,
  N_EXIT_PANEL,
  N_EXIT,
};

// Keys join a layout row to its style rows and let Node find the built node. They count up from
// 702700, so K_EXIT is 702721.
enum OC_KEY : uint32_t {
  K_ROOT = 702700,
  K_BACKGROUND,
  K_SMALL_IMAGE,
  K_TITLE_ART,
  K_INTRO,
  K_DECORATION,
  K_FLASH,
  K_MODEL,
  K_VERSION,
  K_DATE,
  K_PATH,
  K_DRIVE,
  K_FOLDER,
  K_DRIVE_PANEL,
  K_FILE_PANEL,
  K_DRIVE_LIST,
  K_HELP_PANEL,
  K_HELP_LINE,
  K_HELP,
  K_HELP_KEYS,
  K_EXIT_PANEL,
  K_EXIT,
  // Lies outside the run and stands last, so that the keys above keep counting without a gap; one
  // added below it would continue from 702481.
  K_FILE_LIST = 702480,
};

// Each row gives parent, id and key, and a string where the text is fixed. The model, version,
// date and path labels have none, as their texts come from gPage.texts. Parents stand above their
// children.
constexpr LayoutRow kOcRows[] = {
    Panel(0, N_ROOT, K_ROOT),
    Box(N_ROOT, N_BACKGROUND, K_BACKGROUND),
    Box(N_ROOT, N_SMALL_IMAGE, K_SMALL_IMAGE),
    Box(N_ROOT, N_TITLE_ART, K_TITLE_ART),
    Label(N_ROOT, N_INTRO, K_INTRO, STR_OC_PAGE_INTRO),
    Box(N_ROOT, N_DECORATION, K_DECORATION),
    Label(N_ROOT, N_FLASH, K_FLASH, STR_FLASH_HEADING),
    Label(N_ROOT, N_MODEL, K_MODEL),
    Label(N_ROOT, N_VERSION, K_VERSION),
    Label(N_ROOT, N_DATE, K_DATE),
    Label(N_ROOT, N_PATH, K_PATH),
    Label(N_ROOT, N_DRIVE, K_DRIVE, STR_FLASH_DRIVE),
    Label(N_ROOT, N_FOLDER, K_FOLDER, STR_FLASH_FOLDER),
    Panel(N_ROOT, N_DRIVE_PANEL, K_DRIVE_PANEL),
    Panel(N_ROOT, N_FILE_PANEL, K_FILE_PANEL),
    ListBox(N_DRIVE_PANEL, N_DRIVE_LIST, K_DRIVE_LIST),
    ListBox(N_FILE_PANEL, N_FILE_LIST, K_FILE_LIST),
    Panel(N_ROOT, N_HELP_PANEL, K_HELP_PANEL),
    Box(N_HELP_PANEL, N_HELP_LINE, K_HELP_LINE),
    Label(N_HELP_PANEL, N_HELP, K_HELP, STR_FLASH_HELP),
    Label(N_HELP_PANEL, N_HELP_KEYS, K_HELP_KEYS, STR_OC_HELP_KEYS),
    Panel(N_ROOT, N_EXIT_PANEL, K_EXIT_PANEL),
    Button(N_EXIT_PANEL, N_EXIT, K_EXIT, STR_FLASH_EXIT),
};
static_assert(std::size(kOcRows) == 23);

#define FILL(key, colour) AttrColor(key, ATTR_BACKGROUND_COLOR, colour)
// The tools' list look, inside a quiet frame.
#define LIST_LOOK(key)                                                                        \
  TOOL_LIST_LOOK(key), AttrColor(key, ATTR_FILL_COLOR + uint32_t{VISUAL_NORMAL}, kToolPanel), \
      AttrColor(key, ATTR_FILL_COLOR + uint32_t{VISUAL_FOCUSED}, kToolPanel),                 \
      AttrColor(key, ATTR_BORDER_COLOR + uint32_t{VISUAL_NORMAL}, kToolLine),                 \
      AttrColor(key, ATTR_BORDER_COLOR + uint32_t{VISUAL_FOCUSED}, kToolLine)

// The rows of a key run up to its AttrEnd, and kAttributeTableEnd closes the table. Places are x,
// y, width and height on a 1024 by 768 page, and those inside a panel count from the panel's
// corner: the drive list at 0, 0 fills the 230 by 300 panel placed at 40, 284. A panel and its
// list have to be resized together.
constexpr LayoutAttributeRow kOcStyle[] = {
    TOOL_PLACE(K_ROOT, 0, 0, 1024, 768),
    FILL(K_ROOT, kToolGround),
    AttrEnd(K_ROOT),
    TOOL_PLACE(K_BACKGROUND, 0, 0, 1024, 768),
    FILL(K_BACKGROUND, kToolGround),
    AttrEnd(K_BACKGROUND),
    TOOL_PLACE(K_TITLE_ART, 0, 0, 1024, 64),
    FILL(K_TITLE_ART, kToolBar),
    AttrEnd(K_TITLE_ART),
    TOOL_PLACE(K_SMALL_IMAGE, 24, 20, 8, 24),
    FILL(K_SMALL_IMAGE, kToolAccent),
    AttrEnd(K_SMALL_IMAGE),
    TOOL_PLACE(K_INTRO, 44, 18, 960, 30),
    TOOL_TEXT(K_INTRO, 18, kToolAccent),
    AttrEnd(K_INTRO),
    TOOL_PLACE(K_DECORATION, 0, 64, 1024, 2),
    FILL(K_DECORATION, kToolAccent),
    AttrEnd(K_DECORATION),
    TOOL_PLACE(K_FLASH, 40, 84, 300, 30),
    TOOL_TEXT(K_FLASH, 20, kToolText),
    AttrEnd(K_FLASH),
    TOOL_PLACE(K_MODEL, 40, 122, 470, 26),
    TOOL_TEXT(K_MODEL, 16, kToolQuietText),
    AttrEnd(K_MODEL),
    TOOL_PLACE(K_VERSION, 40, 150, 470, 26),
    TOOL_TEXT(K_VERSION, 16, kToolQuietText),
    AttrEnd(K_VERSION),
    TOOL_PLACE(K_DATE, 40, 178, 470, 26),
    TOOL_TEXT(K_DATE, 16, kToolQuietText),
    AttrEnd(K_DATE),
    TOOL_PLACE(K_PATH, 40, 224, 944, 26),
    TOOL_TEXT(K_PATH, 15, kToolText),
    AttrEnd(K_PATH),
    TOOL_PLACE(K_DRIVE, 40, 258, 220, 24),
    TOOL_TEXT(K_DRIVE, 15, kToolQuietText),
    AttrEnd(K_DRIVE),
    TOOL_PLACE(K_FOLDER, 290, 258, 300, 24),
    TOOL_TEXT(K_FOLDER, 15, kToolQuietText),
    AttrEnd(K_FOLDER),
    TOOL_PLACE(K_DRIVE_PANEL, 40, 284, 230, 300),
    FILL(K_DRIVE_PANEL, kToolPanel),
    AttrEnd(K_DRIVE_PANEL),
    TOOL_PLACE(K_FILE_PANEL, 290, 284, 694, 300),
    FILL(K_FILE_PANEL, kToolPanel),
    AttrEnd(K_FILE_PANEL),
    TOOL_PLACE(K_DRIVE_LIST, 0, 0, 230, 300),
    LIST_LOOK(K_DRIVE_LIST),
    AttrEnd(K_DRIVE_LIST),
    TOOL_PLACE(K_FILE_LIST, 0, 0, 694, 300),
    LIST_LOOK(K_FILE_LIST),
    AttrEnd(K_FILE_LIST),
    TOOL_PLACE(K_HELP_PANEL, 40, 600, 780, 150),
    AttrEnd(K_HELP_PANEL),
    TOOL_PLACE(K_HELP_LINE, 0, 0, 780, 1),
    FILL(K_HELP_LINE, kToolLine),
    AttrEnd(K_HELP_LINE),
    TOOL_PLACE(K_HELP, 0, 8, 200, 22),
    TOOL_TEXT(K_HELP, 15, kToolAccent),
    AttrEnd(K_HELP),
    TOOL_PLACE(K_HELP_KEYS, 0, 34, 780, 90),
    TOOL_TEXT(K_HELP_KEYS, 14, kToolQuietText),
    AttrEnd(K_HELP_KEYS),
    TOOL_PLACE(K_EXIT_PANEL, 854, 708, 130, 40),
    AttrEnd(K_EXIT_PANEL),
    TOOL_PLACE(K_EXIT, 0, 0, 130, 36),
    AttrInt(K_EXIT, ATTR_FONT_SIZE, 16),
    AttrColor(K_EXIT, ATTR_TEXT_COLOR, kToolText),
    FILL(K_EXIT, kToolButton),
    AttrColor(K_EXIT, ATTR_FOCUS_TEXT_COLOR, kToolAccent),
    AttrColor(K_EXIT, ATTR_HOVER_TEXT_COLOR, kToolAccent),
    AttrEnd(K_EXIT),
    kAttributeTableEnd,
};

#undef FILL
#undef LIST_LOOK

// BuildScreen is given this function to learn what each node is. The four composed labels need
// kinds of their own, because the kind is all that LabelText and SetLabel have to tell them apart.
uint32_t OcKind(int32_t nodeId) {
  switch (nodeId) {
    case N_ROOT:
      return ITEM_OC_ROOT;
    case N_MODEL:
      return OcTextKind(OC_TEXT_MODEL);
    case N_VERSION:
      return OcTextKind(OC_TEXT_VERSION);
    case N_DATE:
      return OcTextKind(OC_TEXT_DATE);
    case N_PATH:
      return OcTextKind(OC_TEXT_PATH);
    case N_DRIVE_LIST:
    case N_FILE_LIST:
      return ITEM_OC_LIST;
    case N_EXIT:
      return ITEM_BUTTON;
    case N_INTRO:
    case N_FLASH:
    case N_DRIVE:
    case N_FOLDER:
    case N_HELP:
    case N_HELP_KEYS:
      return ITEM_CAPTION;
    default:
      return ITEM_KIND_NONE;
  }
}

// A null root means that no page is built, which SetLabel, ShowOcPage and the key listener test
// for. The other members outlive the page, so InitOcProfileScreen sets the folder anew at each
// launch. The folder always carries its volume prefix, as in "fs2:\", unless no drive name was
// found.
struct OcPage {
  PageNode* root = nullptr;
  OcProfileCallback callback = nullptr;
  std::u16string folder;
  std::array<std::u16string, OC_TEXT_COUNT> texts;
  std::vector<std::u16string> driveRows;
  std::vector<std::u16string> fileRows;
};
OcPage gPage;

PageNode* Node(uint32_t key) { return FindNodeByKey(gPage.root, key); }

void SetLabel(OC_TEXT which, std::u16string text) {
  // Stored before the root test, so a text set ahead of the build, as the path line is, is there
  // when the label first asks for it.
  gPage.texts[which] = std::move(text);
  if (gPage.root == nullptr) return;
  const uint32_t kind = OcTextKind(which);
  ForEachNode(gPage.root, [kind](PageNode* node) {
    if (node->item != nullptr && node->item->kind == kind) node->RaiseRefresh(REFRESH_TEXT);
  });
}

ValueBuffer LabelText(PageItem& item) {
  // Unsigned, so a kind below the first label wraps to a huge number and the one comparison below
  // refuses it too.
  const size_t which = item.kind - OcTextKind(OC_TEXT_MODEL);
  if (which >= OC_TEXT_COUNT) return {};
  return ValueBuffer::FromText(gPage.texts[which]);
}

void SetPathLine() { SetLabel(OC_TEXT_PATH, OwnString(STR_FLASH_FILE_PATH) + gPage.folder); }

void Inform(uint16_t titleId, uint16_t textId) {
  MessageBoxById(titleId, OwnString(textId).c_str(), MESSAGE_BOX_OK, nullptr);
}

bool Ask(uint16_t titleId, const char16_t* text) {
  // Starts as refused, so a box that closes without giving an answer counts as No.
  uint8_t answer = kMessageBoxRefused;
  MessageBoxById(titleId, text, MESSAGE_BOX_YES_NO, &answer);
  return answer == kMessageBoxAccepted;
}

// Makes the page current and shows it with the focus on the node of `focusKey`; 0, or a key
// without an item, leaves nav.currentItem as it was.
void ShowOcPage(uint32_t focusKey) {
  if (gPage.root == nullptr) return;
  NavigationState& nav = Navigation();
  nav.currentFormRoot = gPage.root;
  PageNode* focusNode = focusKey != 0 ? Node(focusKey) : nullptr;
  PageItem* focus = focusNode != nullptr ? focusNode->item : nullptr;
  if (focus != nullptr) nav.currentItem = focus;
  // Has to be read before ShowPage, after which the root may have its widget. Only the first
  // showing needs every value raised and refreshed.
  const bool fresh = gPage.root->widget == nullptr;
  ShowPage(gPage.root, focus);
  if (fresh) {
    ForEachNode(gPage.root, [](PageNode* node) { node->RaiseRefresh(REFRESH_VALUE); });
    RefreshNodeTree(gPage.root);
  }
  if (gui::CElement* element = NodeElement(focusNode))
    gui::CApplication::Instance().SetFocus(element);
}

void BindRows(uint32_t key, const std::vector<std::u16string>& rows) {
  BindListRows(Node(key), rows);
}

void FillDriveList() {
  const VolumeList& volumes = Volumes();
  gPage.driveRows.clear();
  // A missing name still gets a row, an empty one, so that row numbers stay equal to the USB
  // indices OnOcDriveListItem looks up.
  for (uint64_t k = 0; k < volumes.UsbCount && k < volumes.UsbNames.size(); ++k)
    gPage.driveRows.emplace_back(volumes.UsbNames[k] ? volumes.UsbNames[k].get() : u"");
  BindRows(K_DRIVE_LIST, gPage.driveRows);
}

std::unique_ptr<DirectoryListing> ListFolder() {
  return ListDirectory(Volumes(), gPage.folder.c_str(), kProfileFilter, kProfileFilterUpper);
}

// Gives 0, which keeps the image, when the variable cannot be read, is larger than the buffer, or
// ends at or before the mark. The size test is needed because GetVariable also succeeds for a
// shorter variable.
uint8_t HideSmallImage() {
  std::array<uint8_t, kSetupVariableSize> setup{};
  UINTN size = setup.size();
  EFI_GUID guid = SETUP_VARIABLE_GUID;
  if (EFI_ERROR(platform::RuntimeServices().GetVariable(const_cast<char16_t*>(u"Setup"), &guid,
                                                        nullptr, &size, setup.data())) ||
      size <= kSetupHideSmallMark)
    return 0;
  return setup[kSetupHideSmallMark];
}

// The callback gets only the item, so the chosen row is taken from the pick the list left behind.
void OnDriveList(PageItem*) { OnOcDriveListItem(PopupPick().index); }
void OnFileList(PageItem*) { OnOcFileListItem(PopupPick().index); }
void OnLeave(PageItem*) { ExitOcProfile(); }
void OnExitButton(PageItem*) { ExitOcProfile(); }

// Does nothing for a key without a built item, so a partly built page still gets the handlers it
// can take. Null for `activate` leaves only the cancel action.
void Wire(uint32_t key, ItemCallback activate, ItemCallback cancel) {
  PageNode* node = Node(key);
  if (node == nullptr || node->item == nullptr || node->item->Layout() == nullptr) return;
  node->wantsEvents = 1;
  LayoutItemData* data = node->item->Layout();
  data->activate = activate;
  data->cancel = cancel;
}

// F2 and Ctrl+F2 carry no action code of the key map, so no widget reports them: the page hears
// them beside the widgets while it runs, and only while it is the shown page (not under its
// own edit and message boxes).
class COcPageKeys final : public gui::IKeyListener {
 public:
  void OnKey(uint64_t) override {
    // The edit and message boxes run inside the page's own modal loop, so an F2 pressed there
    // arrives here as well; without this test it would start a second save on top of the first.
    if (gPage.root == nullptr || Navigation().shownPage != gPage.root) return;
    if (gui::CApplication::Instance().keyRecord.ScanCode == kScanF2) SaveOcProfile();
  }
  // This listener only hears keys. It owns no focus targets, so the rest of the interface is empty
  // and FindFocusTarget reports that it found none.
  void AddFocusTarget(gui::CElement*, bool) override {}
  void FocusFirst() override {}
  void UpdateFocusTargets(gui::CElement**, uint32_t) override {}
  void InsertFocusTargets(gui::CElement*, gui::CElement**, uint32_t) override {}
  void RemoveFocusTargets(gui::CElement*, gui::CElement**, uint32_t) override {}
  void Clear() override {}
  void EnsureFocus() override {}
  void SetFocus(gui::CElement*) override {}
  void KillFocus(gui::CElement*) override {}
  bool FindFocusTarget(int32_t, gui::CElement**) override { return false; }
};
// Lives as long as the program, so the pointer put into a listener slot cannot dangle.
COcPageKeys gPageKeys;

// The page's listener for as long as it runs.
class ListeningForPageKeys {
 public:
  ListeningForPageKeys() {
    // Takes the first empty slot and leaves the others alone. With no slot free, slot_ stays null,
    // the page runs without F2 and the destructor has nothing to undo.
    for (gui::IKeyListener*& slot : gui::CApplication::Instance().keyListeners) {
      if (slot != nullptr) continue;
      slot = &gPageKeys;
      slot_ = &slot;
      return;
    }
  }
  ~ListeningForPageKeys() {
    if (slot_ != nullptr) *slot_ = nullptr;
  }
  // A copy would empty the slot a second time, perhaps after another listener had taken it.
  ListeningForPageKeys(const ListeningForPageKeys&) = delete;
  ListeningForPageKeys& operator=(const ListeningForPageKeys&) = delete;

 private:
  gui::IKeyListener** slot_ = nullptr;
};

void BuildOcProfilePage() {
  // A writable copy, since RemoveLayoutRow edits the rows and kOcRows is constant. The span below
  // uses `capacity` as it stands after that call.
  std::array<LayoutRow, std::size(kOcRows)> rows{};
  std::copy(std::begin(kOcRows), std::end(kOcRows), rows.begin());
  auto capacity = static_cast<uint32_t>(rows.size());
  if (HideSmallImage() != 0) RemoveLayoutRow(rows.data(), capacity, N_SMALL_IMAGE);
  gPage.root = BuildScreen({std::span<const LayoutRow>(rows.data(), capacity), kOcStyle, OcKind});
  if (gPage.root == nullptr) return;
  // Cancel on the root, on either list and on the button ends in the same exit question; the root
  // has no action of its own.
  Wire(K_ROOT, nullptr, OnLeave);
  Wire(K_DRIVE_LIST, OnDriveList, OnLeave);
  Wire(K_FILE_LIST, OnFileList, OnLeave);
  Wire(K_EXIT, OnExitButton, OnLeave);
}

// Focus, hover and shownPage are cleared first, so that nothing still points at the widgets when
// they go, and the widgets go before the tree that leads to them. A second call does nothing. The
// current form and item are left for LaunchOcProfileScreen to put back.
void ReleaseOcProfilePage() {
  if (gPage.root == nullptr) return;
  gui::CApplication& app = gui::CApplication::Instance();
  app.ClearFocus();
  app.ClearPointerHover();
  NavigationState& nav = Navigation();
  if (nav.shownPage == gPage.root) nav.shownPage = nullptr;
  DestroyNodeWidgets(gPage.root);
  FreePageTree(gPage.root);
  gPage.root = nullptr;
}

// The name typed into the edit box; empty when the user gave none.
std::u16string AskName(uint16_t promptId) {
  // One element longer than the limit given to the edit box and zeroed, so the text always ends
  // and an untouched buffer reads as an empty name.
  std::array<char16_t, features::kOcNameCharacters + 1> name{};
  RunEditBoxWithTexts(OwnString(STR_OC_PROFILE_TITLE).c_str(), OwnString(promptId).c_str(),
                      name.data(), features::kOcNameCharacters);
  return std::u16string(name.data());
}

void ReportSave(features::OcSave outcome, const std::u16string& path) {
  switch (outcome) {
    case features::OcSave::Saved:
      platform::Trace("lumo: o.c. profile saved\n");
      MessageBoxById(STR_OC_SAVED_TITLE, (OwnString(STR_OC_SAVED_TEXT) + path).c_str(),
                     MESSAGE_BOX_OK, nullptr);
      return;
    case features::OcSave::NotCreated:
      Inform(STR_OC_PROFILE_SHORT_TITLE, STR_OC_NTFS);
      return;
    // Both end in the general failure message below; only NotCreated has a text of its own.
    case features::OcSave::Refused:
    case features::OcSave::NotWritten:
      break;
  }
  platform::Trace("lumo: o.c. profile not saved\n");
  Inform(STR_OC_PROFILE_TITLE, STR_OC_SAVE_FAILED);
}

void SaveProfileFile() {
  const std::u16string name = AskName(STR_OC_SAVE_PROMPT);
  if (name.empty()) return;
  std::u16string path;
  // `path` is passed by reference, so ReportSave sees what the save wrote into it, whichever
  // argument is evaluated first.
  ReportSave(features::SaveOcProfileFile(Volumes(), gPage.folder, name, gPage.callback, &path),
             path);
}

void SaveSettingsFile() {
  const std::u16string name = AskName(STR_OC_SAVE_SETTINGS_PROMPT);
  if (name.empty()) return;
  const std::vector<std::u16string> lines = features::CollectOcSettingLines();
  // With no setting lines no file is written and no message appears.
  if (lines.empty()) return;
  EFI_TIME now{};
  platform::RuntimeServices().GetTime(&now, nullptr);
  const std::vector<uint8_t> text = features::BuildOcSettingsText(now, lines);
  std::u16string path;
  ReportSave(features::SaveOcSettingsFile(Volumes(), gPage.folder, name, text, &path), path);
}

void LoadProfile(const char16_t* path) {
  platform::Trace("lumo: o.c. profile load asked\n");
  if (!Ask(STR_OC_PROFILE_TITLE, OwnString(STR_OC_LOAD_QUESTION).c_str())) return;
  // The text for Refused, which leaves the switch without changing it; the other outcomes that
  // report something replace it.
  uint16_t text = STR_OC_LOAD_FAILED;
  switch (features::LoadOcProfileFile(Volumes(), path, gPage.callback)) {
    // A file that did not open ends the load without a message, just as a No to the question does.
    case features::OcLoad::NotOpened:
      return;
    case features::OcLoad::Loaded:
      platform::Trace("lumo: o.c. profile loaded\n");
      text = STR_OC_LOADED;
      break;
    case features::OcLoad::NotRead:
      text = STR_OC_READ_FAILED;
      break;
    case features::OcLoad::Damaged:
      text = STR_OC_LOAD_DAMAGED;
      break;
    case features::OcLoad::OtherPlatform:
      text = STR_OC_LOAD_OTHER_PLATFORM;
      break;
    case features::OcLoad::OtherCpuFamily:
      text = STR_OC_LOAD_OTHER_CPU;
      break;
    case features::OcLoad::Refused:
      break;
  }
  Inform(STR_OC_PROFILE_TITLE, text);
}

}  // namespace

void InitOcProfileScreen() {
  const VolumeList& volumes = Volumes();
  // Starts at the root of the first USB drive, for example "fs2:\". Without a name the folder is
  // empty, no directory opens and the file list stays bare.
  gPage.folder = volumes.UsbCount != 0 && !volumes.UsbNames.empty() && volumes.UsbNames[0]
                     ? volumes.UsbNames[0].get()
                     : u"";
  SetPathLine();
  BuildOcProfilePage();
  const FIRMWARE_VERSION& running = RunningFirmwareVersion();
  // %a takes 8-bit text and %s 16-bit text, so the board model and version fields, which are char
  // strings, go with %a.
  SetLabel(OC_TEXT_MODEL, FormatLine(u"%s %a", OwnString(STR_FLASH_MODEL).c_str(), kBoardModel));
  SetLabel(OC_TEXT_VERSION, FormatLine(u"%s %a%a", OwnString(STR_FLASH_VERSION).c_str(),
                                       running.Major, running.Minor));
  SetLabel(OC_TEXT_DATE, FormatLine(u"%s%a", OwnString(STR_FLASH_DATE).c_str(), running.Date));
  ListOcProfileFolder();
}

// Reads the folder from the drive on every call, so a file just saved shows up. A folder that
// cannot be opened gives an empty list.
void ListOcProfileFolder() {
  std::unique_ptr<DirectoryListing> listing = ListFolder();
  gPage.fileRows = listing != nullptr ? FileListRows(*listing) : std::vector<std::u16string>();
  BindRows(K_FILE_LIST, gPage.fileRows);
  PageNode* list = Node(K_FILE_LIST);
  // Before the first showing the list has no widget: the rows are bound and nothing is drawn.
  // InitOcProfileScreen relies on this, as ShowOcPage would already replace the navigation state
  // the launch has yet to save.
  if (list == nullptr || list->widget == nullptr) return;
  SetPathLine();
  ShowOcPage(K_FILE_LIST);
}

// `request` is either one of the two list codes or a row number, so the codes are tested before
// the range. With USB names "fs0:\" and "fs2:\", row 1 makes "fs2:\" the folder.
int32_t OnOcDriveListItem(int32_t request) {
  if (request == kListFill) {
    FillDriveList();
    return 0;
  }
  if (request == kListLeft) {
    ExitOcProfile();
    return 0;
  }
  const VolumeList& volumes = Volumes();
  if (request < 0 || static_cast<uint64_t>(request) >= volumes.UsbCount ||
      static_cast<size_t>(request) >= volumes.UsbNames.size() || !volumes.UsbNames[request])
    return 0;
  gPage.folder = volumes.UsbNames[request].get();
  ListOcProfileFolder();
  return 0;
}

int32_t OnOcFileListItem(int32_t request) {
  // Nothing to fill here: ListOcProfileFolder has bound the rows.
  if (request == kListFill) return 0;
  if (request == kListLeft) {
    ExitOcProfile();
    return 0;
  }
  if (request < 0) return 0;
  std::array<char16_t, kFolderCapacity> folder{};
  // ChooseListedEntry works on a fixed buffer that it may change, so it gets a copy, one character
  // short of full to keep the NUL. gPage.folder takes the result only when a folder was chosen.
  std::copy_n(gPage.folder.c_str(), std::min(gPage.folder.size(), folder.size() - 1),
              folder.begin());
  std::array<char16_t, kFolderCapacity> path{};
  // Uses the same folder and filters as ListFolder, because the row number means the same entry
  // only in the same listing.
  switch (ChooseListedEntry(Volumes(), folder.data(), kProfileFilter, kProfileFilterUpper,
                            static_cast<size_t>(request), path)) {
    case CHOSEN_ENTRY::FOLDER:
      gPage.folder = folder.data();
      ListOcProfileFolder();
      return 0;
    case CHOSEN_ENTRY::NONE:
      return 0;
    case CHOSEN_ENTRY::FILE:
      break;
  }
  LoadProfile(path.data());
  // The question and message boxes took the focus; this brings it back to the file list.
  ShowOcPage(K_FILE_LIST);
  return 0;
}

void SaveOcProfile() {
  // A reference to the live key record, so the keys are tested before an edit box runs and new
  // keystrokes replace it.
  const KEY_CODE_RECORD& key = gui::CApplication::Instance().keyRecord;
  if (key.ScanCode == kScanEscape) {
    ExitOcProfile();
    return;
  }
  if (key.ScanCode != kScanF2) return;
  // A shift state of 0x80000008 has the left Control bit set and saves the settings text;
  // 0x80000000 has neither and saves the profile.
  if ((key.KeyShiftState & kControlPressed) != 0)
    SaveSettingsFile();
  else
    SaveProfileFile();
  // Runs after a cancelled save too, since it also returns the focus to the file list.
  ListOcProfileFolder();
}

void ExitOcProfile() {
  platform::Trace("lumo: o.c. profile exit asked\n");
  if (Ask(STR_OC_EXIT_QUESTION, u"")) {
    // Only asks RunModal to end. The page is released by LaunchOcProfileScreen after the loop,
    // because a callback of one of its own widgets may still be running here.
    gui::CApplication::Instance().modalExit = 1;
    return;
  }
  platform::Trace("lumo: o.c. profile stays\n");
  ShowOcPage(K_FILE_LIST);
}

EFI_STATUS EFIAPI LaunchOcProfileScreen(OcProfileCallback callback) {
  // Without a USB drive there is nothing to browse, so the list is emptied and the page is never
  // built.
  if (EFI_ERROR(EnumerateUsbVolumes()) || Volumes().UsbCount == 0) {
    FreeUsbVolumes();
    Inform(STR_OC_LAUNCH_TITLE, STR_OC_LAUNCH_TEXT);
    return EFI_LOAD_ERROR;
  }
  platform::Trace("lumo: o.c. profile page\n");
  BuildConfirmDialog();
  ReleaseOcProfilePage();
  InitOcProfileScreen();
  if (gPage.root == nullptr) return EFI_OUT_OF_RESOURCES;
  NavigationState& nav = Navigation();
  // Saved before the first ShowOcPage, which puts this page and its items in their place.
  PageNode* savedPage = nav.currentFormRoot;
  PageItem* savedFocus = nav.currentItem;
  gPage.callback = callback;
  // The first showing comes before the lists are filled, so that ListOcProfileFolder below finds
  // the list's widget and draws the rows and the path.
  ShowOcPage(0);
  FillDriveList();
  ShowOcPage(K_FILE_LIST);
  ListOcProfileFolder();
  gui::CApplication& app = gui::CApplication::Instance();
  // A button still held from the click that opened the page must not count as pressed on it.
  app.leftDown = app.middleDown = app.rightDown = 0;
  {
    // The braces end the listening before the page is released.
    const ListeningForPageKeys keys;
    app.RunModal();
  }
  platform::Trace("lumo: o.c. profile left\n");
  ReleaseOcProfilePage();
  // The navigation state still points into the freed tree, so both pointers are replaced before
  // anything is shown again.
  nav.currentFormRoot = savedPage;
  nav.currentItem = savedFocus;
  if (savedPage != nullptr) ShowPage(savedPage, savedFocus);
  return EFI_SUCCESS;
}

void InstallOcProfileScreen() {
  // One handler serves all the label kinds; it finds the right text from the item's kind.
  for (uint32_t i = 0; i < OC_TEXT_COUNT; ++i) RegisterItemText(OcTextKind(i), LabelText);
  LendOcProfileScreen(LaunchOcProfileScreen);
}

}  // namespace screens
