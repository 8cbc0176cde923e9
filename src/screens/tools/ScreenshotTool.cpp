#include "screens/tools/ScreenshotTool.h"

#include <array>
#include <span>
#include <string>
#include <vector>

#include "LumoStrings.h"
#include "engine/support/FormatText.h"
#include "engine/support/HiiString.h"
#include "features/files/FileReplace.h"
#include "features/screenshots/Screenshot.h"
#include "gui/elements/Display.h"
#include "gui/elements/Element.h"
#include "gui/runtime/Application.h"
#include "gui/widgets/BoundData.h"
#include "gui/widgets/ListBox.h"
#include "gui/widgets/PopupPick.h"
#include "gui/widgets/ValueText.h"
#include "platform/Firmware.h"
#include "platform/Trace.h"
#include "screens/advanced/ConfirmDialog.h"
#include "screens/glue/HotKeys.h"
#include "screens/model/NodeTree.h"
#include "screens/navigation/PageNavigation.h"
#include "screens/popups/MessageBox.h"
#include "screens/storage/UsbStorage.h"
#include "screens/tools/ScreenshotPicker.h"
#include "screens/update/FlashUtility.h"
#include "screens/widgets/NodeWidgets.h"

namespace screens {
namespace {

using namespace gui::widgets;

constexpr uint16_t kScanF12 = 0x16;
constexpr uint16_t kScanEscape = 0x17;
constexpr size_t kFileNameCharacters = 100;

struct ScreenshotTool {
  features::ScreenCapture capture;
  PageNode* savedPage = nullptr;
  PageItem* savedFocus = nullptr;
  bool busy = false;
  PageNode* picker = nullptr;
  std::vector<std::u16string> rows;  // the list's texts while it shows them
};
ScreenshotTool gTool;

// Message boxes return to the page they find current; ours is the one F12 was pressed on.
void ShowSavedPage() {
  NavigationState& nav = Navigation();
  if (gTool.savedPage == nullptr) return;
  nav.currentFormRoot = gTool.savedPage;
  nav.currentItem = gTool.savedFocus;
  ShowPage(gTool.savedPage, gTool.savedFocus);
}

void Inform(uint16_t titleId, const char16_t* text) {
  ShowSavedPage();
  MessageBoxById(titleId, text, MESSAGE_BOX_OK, nullptr);
}

void ClosePicker() {
  if (gui::CElement* element = NodeElement(gTool.picker)) {
    element->SendToBack();
    element->MarkDirty();
  }
}

void OnPickerList(PageItem*) { SaveScreenshotToDrive(PopupPick().index); }
void OnPickerLeft(PageItem*) { OnScreenshotPickerCancel(); }
void OnPickerKey(PageItem*) { OnScreenshotPickerKey(); }
void OnPickerCancel(PageItem*) { OnScreenshotPickerCancel(); }

void FillDriveList() {
  const VolumeList& volumes = Volumes();
  gTool.rows.clear();
  for (uint64_t k = 0; k < volumes.UsbCount && k < volumes.UsbLabels.size(); ++k)
    gTool.rows.emplace_back(volumes.UsbLabels[k] ? volumes.UsbLabels[k].get() : u"");
  PageNode* node = FindNodeByKey(gTool.picker, KEY_SHOT_LIST);
  if (node == nullptr || node->widget == nullptr) return;
  const size_t count = std::min<size_t>(gTool.rows.size(), UINT8_MAX);
  OPTION_LIST* list = MakeOptionList(static_cast<uint8_t>(count), nullptr);
  if (list == nullptr) return;
  for (size_t i = 0; i < count; ++i) {
    list->items[i].valueType = VALUE_TYPE_STRING;
    list->items[i].text = gTool.rows[i].c_str();
  }
  node->widget->BindData(list);
  auto* box = static_cast<CListBox*>(node->widget);
  box->SetSelectedIndex(0);
  box->Highlight(0, false);
  if (gui::CElement* element = NodeElement(node)) gui::CApplication::Instance().SetFocus(element);
}

void ShowPicker() {
  if (gTool.picker != nullptr) {
    ClosePicker();
    DestroyNodeWidgets(gTool.picker);
    FreePageTree(gTool.picker);
  }
  gTool.picker = BuildScreenshotPicker({.rootKey = OnPickerKey,
                                        .list = OnPickerList,
                                        .listLeft = OnPickerLeft,
                                        .cancel = OnPickerCancel});
  if (gTool.picker == nullptr) return;
  ShowPage(gTool.picker, nullptr);
  SaveScreenshotToDrive(kListFill);
  platform::Trace("lumo: screenshot drive picker shown\n");
}

bool TakeCapture() {
  gTool.capture = {};
  canvas::Bitmap& screen = gui::CDisplay::Instance().ScreenBitmap();
  if (screen.IsEmpty()) return false;
  const auto width = static_cast<uint32_t>(screen.Width());
  const auto height = static_cast<uint32_t>(screen.Height());
  const size_t pixels = screen.ByteSize() / sizeof(uint32_t);
  // The screen bitmap's rows follow each other without padding.
  gTool.capture = features::CaptureScreen(
      std::span<const uint32_t>(reinterpret_cast<const uint32_t*>(screen.Pixels()), pixels), width,
      height, width);
  return !gTool.capture.empty();
}

void WriteToVolume(uint64_t handleIndex) {
  const VolumeList& volumes = Volumes();
  EFI_TIME now{};
  platform::RuntimeServices().GetTime(&now, nullptr);
  const char16_t* volume = volumes.Names[handleIndex] ? volumes.Names[handleIndex].get() : u"";
  std::array<char16_t, kFileNameCharacters> path{};
  features::ScreenshotFileName(path.data(), path.size(), volume, now);

  size_t size = 0;
  platform::PoolPtr<uint8_t> file = features::EncodeBmp(gTool.capture, &size);
  features::FileWrite result = features::FileWrite::NotWritten;
  if (file)
    result = features::ReplaceFileContents(volumes, path.data(),
                                           std::span<const uint8_t>(file.get(), size));
  file.reset();
  switch (result) {
    case features::FileWrite::Written: {
      platform::Trace("lumo: screenshot saved\n");
      std::array<char16_t, kFileNameCharacters + 40> text{};
      FormatText(text.data(), u"%s %s", OwnString(strings::STR_SCREENSHOT_SAVED_IN).c_str(),
                 path.data());
      Inform(strings::STR_SCREENSHOT_SAVED, text.data());
      break;
    }
    case features::FileWrite::NotCreated:
      platform::Trace("lumo: screenshot not created\n");
      Inform(strings::STR_SCREENSHOT_FAILED,
             OwnString(strings::STR_TOOL_DRIVE_NOT_SUPPORTED).c_str());
      break;
    case features::FileWrite::NotWritten:
      platform::Trace("lumo: screenshot not written\n");
      Inform(strings::STR_SCREENSHOT_FAILED, OwnString(strings::STR_SCREENSHOT_NO_ROOM).c_str());
      break;
  }
}

}  // namespace

void OnPrintScreen() {
  NavigationState& nav = Navigation();
  // A message box runs its own loop over the page; a picture then would only nest another.
  if (gTool.busy || ConfirmModalRunning()) return;
  if (gTool.picker != nullptr && nav.shownPage == gTool.picker) return;
  gTool.savedPage = nav.currentFormRoot != nullptr ? nav.currentFormRoot : nav.shownPage;
  gTool.savedFocus = nav.currentItem;
  platform::Trace("lumo: screenshot requested\n");

  if (EFI_ERROR(EnumerateUsbVolumes()) || Volumes().UsbCount == 0) {
    FreeUsbVolumes();
    platform::Trace("lumo: screenshot without a drive\n");
    gTool.busy = true;
    Inform(strings::STR_SCREENSHOT_FAILED, OwnString(strings::STR_SCREENSHOT_NO_DRIVE).c_str());
    gTool.busy = false;
    ShowSavedPage();
    return;
  }
  // The picture is the screen as it was, before the picker covers it.
  if (!TakeCapture()) {
    FreeUsbVolumes();
    Inform(strings::STR_SCREENSHOT_FAILED, OwnString(strings::STR_SCREENSHOT_NO_ROOM).c_str());
    ShowSavedPage();
    return;
  }
  ShowPicker();
}

int32_t SaveScreenshotToDrive(int32_t request) {
  const VolumeList& volumes = Volumes();
  if (request == kListFill) {
    FillDriveList();
    return 0;
  }
  if (request == kListLeft) {
    if (gui::CApplication::Instance().keyRecord.ScanCode == kScanEscape) OnScreenshotPickerCancel();
    return 0;
  }
  if (request < 0 || static_cast<uint64_t>(request) >= volumes.UsbCount ||
      static_cast<uint64_t>(request) >= volumes.UsbToHandle.size())
    return 0;
  const uint64_t handle = volumes.UsbToHandle[static_cast<size_t>(request)];
  if (handle >= volumes.Names.size()) return 0;
  ClosePicker();
  WriteToVolume(handle);
  gTool.capture = {};
  FreeUsbVolumes();
  ShowSavedPage();
  return 0;
}

void OnScreenshotPickerCancel() {
  ClosePicker();
  ShowSavedPage();
}

void OnScreenshotPickerKey() {
  if (gui::CApplication::Instance().keyRecord.ScanCode == kScanEscape) OnScreenshotPickerCancel();
}

void InstallScreenshotTool() { SetHotKeyHandler(kScanF12, OnPrintScreen); }

}  // namespace screens
