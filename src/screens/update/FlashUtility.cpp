#include "screens/update/FlashUtility.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "LumoStrings.h"
#include "engine/input/KeyMap.h"
#include "engine/post/BoardSetupVariables.h"
#include "engine/services/SetupServices.h"
#include "engine/support/FirmwareVersion.h"
#include "engine/support/FormatText.h"
#include "engine/support/HiiString.h"
#include "forms/special/SpecialActions.h"
#include "gui/elements/Element.h"
#include "gui/runtime/AppInterfaces.h"
#include "gui/runtime/Application.h"
#include "gui/runtime/UpdateQueue.h"
#include "gui/widgets/BoundData.h"
#include "gui/widgets/LayoutAttribute.h"
#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/ListBox.h"
#include "gui/widgets/PopupPick.h"
#include "gui/widgets/ValueBar.h"
#include "gui/widgets/ValueBuffer.h"
#include "gui/widgets/ValueText.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "screens/advanced/ConfirmDialog.h"
#include "screens/events/ItemEvents.h"
#include "screens/launch/FrontEndMain.h"
#include "screens/model/NodeTree.h"
#include "screens/model/ScreenBuilder.h"
#include "screens/navigation/PageNavigation.h"
#include "screens/popups/MessageBox.h"
#include "screens/storage/UsbStorage.h"
#include "screens/update/FileBrowser.h"
#include "screens/update/FlashPages.h"
#include "screens/widgets/ItemValues.h"
#include "screens/widgets/ListRows.h"
#include "screens/widgets/NodeWidgets.h"
#include "update/flash/FlashUpdate.h"

namespace screens {
namespace {

using namespace gui::widgets;

constexpr size_t kSetupStoredBitlockerNotice = 13;
constexpr size_t kSetupCachedBitlockerShown = 18;
constexpr uint32_t kNonVolatileBootService = 3;
constexpr uint16_t kScanEscape = 0x17;
constexpr const char16_t* kCapsuleFilter = u".cap";
constexpr const char16_t* kCapsuleFilterUpper = u".CAP";

enum UPDATE_METHOD : uint8_t { METHOD_NONE = 0, METHOD_STORAGE = 1, METHOD_INTERNET = 2 };

struct Utility {
  bool volumesPresent = false;
  platform::PoolPtr<char16_t> folder;
  uint8_t hideSmallImage = 0;
  PageNode* storagePage = nullptr;
  PageNode* methodPage = nullptr;
  PageNode* savedPage = nullptr;
  PageItem* savedFocus = nullptr;
  bool savedOnce = false;
  uint8_t method = METHOD_NONE;
  bool online = false;
  InternetPath internet;
  // The texts the page's labels show, by the label's item kind.
  std::array<std::u16string, FLASH_TEXT_COUNT> texts;
  // The lists' rows; the option records point into them.
  std::vector<std::u16string> driveRows;
  std::vector<std::u16string> fileRows;
};
Utility gUtility;

PageNode* StorageNode(uint32_t key) { return FindNodeByKey(gUtility.storagePage, key); }

void SetLabel(FLASH_TEXT which, std::u16string text) {
  gUtility.texts[which] = std::move(text);
  if (gUtility.storagePage == nullptr && gUtility.methodPage == nullptr) return;
  const uint32_t kind = FlashTextKind(which);
  auto raise = [kind](PageNode* node) {
    if (node->item != nullptr && node->item->kind == kind) node->RaiseRefresh(REFRESH_TEXT);
  };
  ForEachNode(gUtility.storagePage, raise);
}

ValueBuffer LabelText(PageItem& item) {
  const size_t which = item.kind - FlashTextKind(FLASH_TEXT_MODEL);
  if (which >= FLASH_TEXT_COUNT) return {};
  return ValueBuffer::FromText(gUtility.texts[which]);
}

void SetPathLine(const char16_t* extra = u"") {
  SetLabel(FLASH_TEXT_PATH,
           OwnString(strings::STR_FLASH_FILE_PATH) + gUtility.folder.get() + std::u16string(extra));
}

// One pass of layout and paint, without reading the keyboard or the pointer.
void PaintOnly() {
  gui::CApplication& app = gui::CApplication::Instance();
  if (app.layoutPending != 0) {
    app.layoutPending = 0;
    app.DispatchEvent(gui::APP_EVENT_LAYOUT);
  }
  app.paintPending = 0;
  app.DispatchEvent(gui::APP_EVENT_PAINT);
  gui::CUpdateQueue::Instance().Flush();
}

void SetVisible(uint32_t key, bool visible) {
  if (gui::CElement* element = NodeElement(StorageNode(key))) {
    element->SetVisible(visible);
    element->MarkDirty();
  }
}

void SetFlashProgressMode(bool shown) { SetVisible(KEY_FLASH_PROGRESS, shown); }

PageItem* ItemOfKey(uint32_t key) {
  PageNode* node = StorageNode(key);
  return node != nullptr ? node->item : nullptr;
}

void ShowStoragePage(uint32_t focusKey) {
  if (gUtility.storagePage == nullptr) return;
  NavigationState& nav = Navigation();
  nav.currentFormRoot = gUtility.storagePage;
  PageItem* focus = focusKey != 0 ? ItemOfKey(focusKey) : nullptr;
  if (focus != nullptr) nav.currentItem = focus;
  const bool fresh = gUtility.storagePage->widget == nullptr;
  ShowPage(gUtility.storagePage, focus);
  if (fresh) {
    // New widgets take their texts once.
    ForEachNode(gUtility.storagePage, [](PageNode* node) { node->RaiseRefresh(REFRESH_VALUE); });
    RefreshNodeTree(gUtility.storagePage);
  }
  if (gui::CElement* element = NodeElement(FindNodeByItem(focus, gUtility.storagePage)))
    gui::CApplication::Instance().SetFocus(element);
}

void BindRows(uint32_t key, const std::vector<std::u16string>& rows) {
  BindListRows(StorageNode(key), rows);
}

void FillDriveList() {
  const VolumeList& volumes = Volumes();
  gUtility.driveRows.clear();
  for (uint64_t i = 0; i < volumes.HandleCount && i < volumes.Labels.size(); ++i)
    gUtility.driveRows.emplace_back(volumes.Labels[i] ? volumes.Labels[i].get() : u"");
  BindRows(KEY_FLASH_DRIVE_LIST, gUtility.driveRows);
}

std::unique_ptr<DirectoryListing> ListFolder() {
  return ListDirectory(Volumes(), gUtility.folder.get(), kCapsuleFilter, kCapsuleFilterUpper);
}

// The one answer of "Yes" and "No" boxes and "Ok" boxes alike.
bool Ask(uint16_t titleId, const char16_t* text) {
  uint8_t answer = kMessageBoxRefused;
  MessageBoxById(titleId, text, MESSAGE_BOX_YES_NO, &answer);
  return answer == kMessageBoxAccepted;
}

void Inform(uint16_t titleId, const char16_t* text) {
  MessageBoxById(titleId, text, MESSAGE_BOX_OK, nullptr);
}

// The update steps' view of the storage page.
class StorageFlashScreen final : public update::FlashScreen {
 public:
  void Inform(uint16_t title, const char16_t* text) override { screens::Inform(title, text); }
  bool Ask(uint16_t title, const char16_t* text) override { return screens::Ask(title, text); }
  void PrepareFlashProgress() override {
    SetLabel(FLASH_TEXT_STATUS, OwnString(strings::STR_UPDATE_PROCESSING));
    SetVisible(KEY_FLASH_STATUS, true);
    if (PageNode* help = StorageNode(KEY_FLASH_HELP_PANEL)) DestroyNodeWidgets(help);
    ShowProgress(0, 1);
    SetFlashProgressMode(true);
    RefreshNodeTree(gUtility.storagePage);
    PaintOnly();
  }
  void ShowFlashProgress(uint32_t done, uint32_t total) override {
    ShowProgress(done, total);
    PaintOnly();
  }
  void ShowNewBiosInfo(const char16_t* model, const char16_t* version,
                       const char16_t* date) override {
    SetLabel(FLASH_TEXT_FILE_MODEL, OwnString(strings::STR_FLASH_MODEL) + model);
    SetLabel(FLASH_TEXT_FILE_VERSION, OwnString(strings::STR_FLASH_VERSION) + version);
    SetLabel(FLASH_TEXT_FILE_DATE, OwnString(strings::STR_FLASH_DATE) + date);
    RefreshNodeTree(gUtility.storagePage);
  }
  void AnnounceImage(const char16_t* model, const char16_t* version) override {
    SetPathLine((std::u16string(model) + u"-ORVE-" + version + u".CAP").c_str());
    RefreshNodeTree(gUtility.storagePage);
  }
  void ShowPage() override {
    ShowStoragePage(0);
    PaintOnly();
  }

 private:
  static void ShowProgress(uint32_t done, uint32_t total) {
    PageNode* node = StorageNode(KEY_FLASH_PROGRESS);
    if (node == nullptr || node->widget == nullptr) return;
    static_cast<CValueBar*>(node->widget)
        ->SetText(ValueBuffer::FromBytes(&done, sizeof(done)), total);
  }
};
StorageFlashScreen gFlashScreen;

}  // namespace

// The stored `Setup` and the engine's cached copy, reached through the setup services, ask for
// the notice together; without the services there is no notice.
bool BitlockerNoticeWanted() {
  auto* services = platform::LocateProtocol<SETUP_SERVICES_PROTOCOL>(SETUP_SERVICES_PROTOCOL_GUID);
  if (services == nullptr || services->FindVariableBuffer == nullptr) return false;
  std::array<uint8_t, kSetupVariableSize> stored{};
  UINTN size = stored.size();
  EFI_GUID guid = SETUP_VARIABLE_GUID;
  if (EFI_ERROR(platform::RuntimeServices().GetVariable(const_cast<char16_t*>(u"Setup"), &guid,
                                                        nullptr, &size, stored.data())) ||
      size <= kSetupStoredBitlockerNotice)
    return false;
  uint8_t* cached = nullptr;
  UINTN cachedSize = 0;
  if (EFI_ERROR(
          services->FindVariableBuffer(u"Setup", &SETUP_VARIABLE_GUID, &cached, &cachedSize)) ||
      cached == nullptr || cachedSize <= kSetupCachedBitlockerShown)
    return false;
  return cached[kSetupCachedBitlockerShown] == 0 && stored[kSetupStoredBitlockerNotice] == 1;
}

namespace {

// The storage path's steps before the image sequence: the notice, the question, the read.
EFI_STATUS FlashChosenFile(const char16_t* path) {
  if (BitlockerNoticeWanted() &&
      !Ask(strings::STR_FLASH_NOTICE_TITLE, OwnString(strings::STR_FLASH_BITLOCKER_NOTICE).c_str()))
    return EFI_ABORTED;
  if (!Ask(strings::STR_UPDATE_TITLE, OwnString(strings::STR_FLASH_READ_FILE).c_str()))
    return EFI_ABORTED;
  EFI_FILE_PROTOCOL* file = OpenVolumeFile(Volumes(), path, EFI_FILE_MODE_READ);
  if (file == nullptr) return EFI_LOAD_ERROR;
  platform::PoolPtr<uint8_t> data;
  UINTN size = 0;
  const UINTN read = ReadWholeFile(file, &data, &size, 0);
  file->Close(file);
  if (read == 0 || !data) {
    Inform(strings::STR_UPDATE_TITLE, OwnString(strings::STR_FLASH_READ_FAILED).c_str());
    return EFI_LOAD_ERROR;
  }
  const EFI_STATUS status =
      update::RunImageSequence(std::span<const uint8_t>(data.get(), read), gFlashScreen,
                               {.download = false, .storage = true});
  if (!EFI_ERROR(status)) update::ResetAfterFlash(gFlashScreen);
  return status;
}

void OnDriveList(PageItem*) { OnDriveListItem(PopupPick().index); }
void OnFileList(PageItem*) { OnFileListItem(PopupPick().index); }
void OnListLeft(PageItem*) { ExitFlashUtility(); }
void OnPageKey(PageItem*) { OnFlashPageKey(); }
void OnExitButton(PageItem*) { OnFlashExitButton(); }
void OnStorageButton(PageItem*) { OnUpdateViaStorage(); }
void OnInternetButton(PageItem*) { OnUpdateViaInternet(); }
void OnNextButton(PageItem*) { OnUpdateMethodNext(); }
void OnNetworkButton(PageItem*) {
  if (gUtility.internet.openNetworkPage != nullptr) gUtility.internet.openNetworkPage();
}

void ShowMethodDialog() {
  if (gUtility.methodPage == nullptr) return;
  Navigation().currentFormRoot = gUtility.methodPage;
  PageNode* first = FindNodeByKey(gUtility.methodPage, KEY_METHOD_STORAGE);
  PageItem* focus = first != nullptr ? first->item : nullptr;
  Navigation().currentItem = focus;
  ShowPage(gUtility.methodPage, focus);
}

void InternetSecondPress() {
  if (gUtility.internet.enableInternetUpdate == nullptr ||
      !gUtility.internet.enableInternetUpdate())
    return;
  gUtility.method = METHOD_NONE;
  if (gUtility.internet.openNetworkPage != nullptr) gUtility.internet.openNetworkPage();
}

void StorageSecondPress() {
  gUtility.method = METHOD_NONE;
  ShowStoragePage(gUtility.volumesPresent ? KEY_FLASH_DRIVE_LIST : 0);
}

void ReadSetupSettings() {
  std::array<uint8_t, kSetupVariableSize> setup{};
  UINTN size = setup.size();
  EFI_GUID guid = SETUP_VARIABLE_GUID;
  gUtility.hideSmallImage = 0;
  if (!EFI_ERROR(platform::RuntimeServices().GetVariable(const_cast<char16_t*>(u"Setup"), &guid,
                                                         nullptr, &size, setup.data())) &&
      size > kSetupHideSmallMark)
    gUtility.hideSmallImage = setup[kSetupHideSmallMark];
}

EFI_STATUS ClearEnterLumoUpdate() {
  EFI_GUID guid = ENTER_LUMO_UPDATE_VARIABLE_GUID;
  uint8_t value = 0;
  UINTN size = sizeof(value);
  platform::RuntimeServices().GetVariable(const_cast<char16_t*>(u"EnterLumoUpdate"), &guid, nullptr,
                                          &size, &value);
  value = 0;
  return platform::RuntimeServices().SetVariable(const_cast<char16_t*>(u"EnterLumoUpdate"), &guid,
                                                 kNonVolatileBootService, sizeof(value), &value);
}

bool UtilityRequested() {
  EFI_GUID guid = ENTER_LUMO_UPDATE_VARIABLE_GUID;
  uint8_t value = 0;
  UINTN size = sizeof(value);
  return !EFI_ERROR(platform::RuntimeServices().GetVariable(
             const_cast<char16_t*>(u"EnterLumoUpdate"), &guid, nullptr, &size, &value)) &&
         size == 1 && value == 1;
}

bool BootModeRunsUtility() {
  const uint32_t mode = update::PlatformBootMode();
  return mode == update::kBootOnFlashUpdate || mode == update::kBootInRecoveryMode;
}

void SpecialActionHandler() { LaunchFlashUtility(); }

}  // namespace

FlashCallbacks FlashPageCallbacks() {
  FlashCallbacks callbacks;
  callbacks.pageKey = OnPageKey;
  callbacks.driveList = OnDriveList;
  callbacks.fileList = OnFileList;
  callbacks.listLeft = OnListLeft;
  callbacks.exitButton = OnExitButton;
  callbacks.networkButton = OnNetworkButton;
  callbacks.viaStorage = OnStorageButton;
  callbacks.viaInternet = OnInternetButton;
  callbacks.next = OnNextButton;
  return callbacks;
}

void BuildFlashUtilityPage() {
  if (gUtility.storagePage != nullptr) return;
  gUtility.storagePage = BuildStoragePage(gUtility.volumesPresent, gUtility.hideSmallImage != 0);
}

void BuildUpdateMethodPage() {
  if (gUtility.methodPage == nullptr) gUtility.methodPage = BuildMethodPage();
}

void ShowCurrentBiosInfo() {
  FLASH_INTERFACE* flash = update::LocateFlashInterface();
  if (flash == nullptr || flash->Info == nullptr) return;
  const FIRMWARE_VERSION& running = RunningFirmwareVersion();
  SetLabel(FLASH_TEXT_MODEL,
           FormatLine(u"%s %a", OwnString(strings::STR_FLASH_MODEL).c_str(), flash->Info->Model));
  SetLabel(FLASH_TEXT_VERSION, FormatLine(u"%s %a%a", OwnString(strings::STR_FLASH_VERSION).c_str(),
                                          running.Major, running.Minor));
  SetLabel(FLASH_TEXT_DATE,
           FormatLine(u"%s%a", OwnString(strings::STR_FLASH_DATE).c_str(), running.Date));
}

void ListCurrentFolder() {
  std::unique_ptr<DirectoryListing> listing = ListFolder();
  if (listing == nullptr) return;
  gUtility.fileRows = FileListRows(*listing);
  BindRows(KEY_FLASH_FILE_LIST, gUtility.fileRows);
  PageNode* list = StorageNode(KEY_FLASH_FILE_LIST);
  if (list == nullptr || list->widget == nullptr) return;
  SetPathLine();
  ShowStoragePage(KEY_FLASH_FILE_LIST);
  SetFlashProgressMode(false);
}

int32_t OnDriveListItem(int32_t request) {
  if (request == kListFill) {
    FillDriveList();
    return 0;
  }
  if (request == kListLeft) {
    ExitFlashUtility();
    return 0;
  }
  if (request < 0 || static_cast<uint64_t>(request) >= Volumes().HandleCount) return 0;
  platform::TraceHex("lumo: flash utility drive ", static_cast<uint64_t>(request));
  const std::u16string root = FormatLine(u"fs%d:\\", request);
  for (size_t i = 0; i <= root.size() && i < kFolderCapacity; ++i)
    gUtility.folder.get()[i] = root.c_str()[i];
  ListCurrentFolder();
  return 0;
}

int32_t OnFileListItem(int32_t request) {
  if (Volumes().HandleCount == 0) EnumerateUsbVolumes();
  if (request == kListFill) return 0;
  if (request == kListLeft) {
    ExitFlashUtility();
    return 0;
  }
  if (request < 0) return 0;
  platform::TraceHex("lumo: flash utility entry ", static_cast<uint64_t>(request));
  std::array<char16_t, kFolderCapacity> path{};
  switch (ChooseListedEntry(Volumes(), gUtility.folder.get(), kCapsuleFilter, kCapsuleFilterUpper,
                            static_cast<size_t>(request), path)) {
    case CHOSEN_ENTRY::FOLDER:
      ListCurrentFolder();
      return 0;
    case CHOSEN_ENTRY::NONE:
      return 0;
    case CHOSEN_ENTRY::FILE:
      break;
  }
  FlashChosenFile(path.data());
  ShowStoragePage(KEY_FLASH_FILE_LIST);
  return 0;
}

int32_t OnFlashPageKey() {
  if (gui::CApplication::Instance().keyRecord.ScanCode == kScanEscape) ExitFlashUtility();
  return 0;
}

int32_t OnFlashExitButton() {
  ExitFlashUtility();
  return 0;
}

void ExitFlashUtility() {
  if (!Ask(strings::STR_UPDATE_TITLE, OwnString(strings::STR_FLASH_LEAVE).c_str())) {
    NavigationState& nav = Navigation();
    ShowPage(nav.currentFormRoot, nav.currentItem);
    return;
  }
  NavigationState& nav = Navigation();
  if (gUtility.savedPage != nullptr) {
    nav.currentFormRoot = gUtility.savedPage;
    nav.currentItem = gUtility.savedFocus;
    ShowPage(gUtility.savedPage, gUtility.savedFocus);
  }
  if (update::PlatformBootMode() == update::kBootInRecoveryMode) {
    platform::RuntimeServices().ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
    for (;;) {
    }
  }
  gUtility.method = METHOD_NONE;
  // Entered without a page of setup under it: leaving ends the front end.
  if (gUtility.savedPage == nullptr) gui::CApplication::Instance().quit = 1;
}

int32_t OnUpdateViaStorage() {
  if (gUtility.method == METHOD_STORAGE)
    StorageSecondPress();
  else
    gUtility.method = METHOD_STORAGE;
  return 0;
}

int32_t OnUpdateViaInternet() {
  if (gUtility.method != METHOD_INTERNET) {
    gUtility.method = METHOD_INTERNET;
    platform::Trace("lumo: flash utility method internet\n");
  } else {
    InternetSecondPress();
  }
  return 0;
}

int32_t OnUpdateMethodNext() {
  if (gUtility.method == METHOD_STORAGE) StorageSecondPress();
  if (gUtility.method == METHOD_INTERNET) InternetSecondPress();
  return 0;
}

void InstallInternetPath(const InternetPath& path) { gUtility.internet = path; }

void SetInternetOnline(bool online) {
  gUtility.online = online;
  SetLabel(FLASH_TEXT_INTERNET, OwnString(online ? strings::STR_FLASH_INTERNET_ONLINE
                                                 : strings::STR_FLASH_INTERNET_OFFLINE));
  if (gUtility.storagePage != nullptr) RefreshNodeTree(gUtility.storagePage);
}

void ShowFlashStoragePage() { ShowStoragePage(gUtility.volumesPresent ? KEY_FLASH_DRIVE_LIST : 0); }

EFI_STATUS FlashDownloadedImage(std::span<const uint8_t> image) {
  const EFI_STATUS status =
      update::RunImageSequence(image, gFlashScreen, {.download = true, .storage = false});
  if (!EFI_ERROR(status)) update::ResetAfterFlash(gFlashScreen);
  return status;
}

EFI_STATUS RunFlashUtility() {
  platform::Trace("lumo: flash utility\n");
  BuildConfirmDialog();
  gUtility.volumesPresent = true;
  if (EFI_ERROR(EnumerateUsbVolumes()) || Volumes().HandleCount == 0) {
    FreeUsbVolumes();
    gUtility.volumesPresent = false;
  }
  ReadSetupSettings();
  if (!gUtility.folder) gUtility.folder = platform::MakePoolArray<char16_t>(kFolderCapacity);
  if (!gUtility.folder) return EFI_OUT_OF_RESOURCES;
  const std::u16string start = u"fs0:\\";
  for (size_t i = 0; i <= start.size(); ++i) gUtility.folder.get()[i] = start.c_str()[i];
  SetPathLine();
  BuildFlashUtilityPage();
  SetInternetOnline(gUtility.online);
  ShowCurrentBiosInfo();

  // The page the utility returns to; a second run keeps the first one's.
  NavigationState& nav = Navigation();
  if (!gUtility.savedOnce && nav.currentFormRoot != gUtility.storagePage) {
    gUtility.savedPage = nav.currentFormRoot;
    gUtility.savedFocus = nav.currentItem;
    gUtility.savedOnce = true;
  }
  ShowStoragePage(0);
  if (gUtility.volumesPresent) {
    FillDriveList();
    // The drive list has the focus until a folder is listed.
    ShowStoragePage(KEY_FLASH_DRIVE_LIST);
    ListCurrentFolder();
  }
  SetFlashProgressMode(false);
  SetVisible(KEY_FLASH_STATUS, false);

  update::RunCapsuleUpdate(gFlashScreen);

  const uint32_t mode = update::PlatformBootMode();
  if (mode != update::kBootOnFlashUpdate && mode != update::kBootInRecoveryMode) {
    BuildUpdateMethodPage();
    ShowMethodDialog();
  }
  return ClearEnterLumoUpdate();
}

EFI_STATUS LaunchFlashUtility() { return RunFlashUtility(); }

void InstallFlashUtility() {
  RegisterItemText(FlashTextKind(FLASH_TEXT_MODEL), LabelText);
  for (size_t i = 0; i < FLASH_TEXT_COUNT; ++i)
    RegisterItemText(FlashTextKind(static_cast<FLASH_TEXT>(i)), LabelText);
  forms::SetSpecialActionHandler(forms::SPECIAL_ACTION_FLASH_UTILITY, SpecialActionHandler);
  InstallFlashUtilityLaunch({BootModeRunsUtility, UtilityRequested, RunFlashUtility});
}

}  // namespace screens
