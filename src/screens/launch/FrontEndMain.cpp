#include "screens/launch/FrontEndMain.h"

#include "engine/input/KeyMap.h"
#include "engine/post/PostScreen.h"
#include "engine/post/PostScreenProtocol.h"
#include "forms/parse/HiiFormSets.h"
#include "forms/session/SetupData.h"
#include "gui/elements/Display.h"
#include "gui/elements/Element.h"
#include "gui/elements/MainWindow.h"
#include "gui/elements/PointerSprite.h"
#include "gui/elements/Tooltip.h"
#include "gui/input/PointerController.h"
#include "gui/runtime/Application.h"
#include "platform/Firmware.h"
#include "platform/Trace.h"
#include "screens/launch/FontTable.h"
#include "screens/model/DesignScale.h"
#include "screens/session/SetupSession.h"

namespace screens {
namespace {

FlashUtilityLaunch gFlashUtility;
LentPostDialogs gLentDialogs;

EFI_STATUS EFIAPI SilentProgressBar(uint64_t, uint64_t, uint64_t, uint64_t, uint64_t) {
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI SilentProgressStep() { return EFI_SUCCESS; }

// The POST screen services that the front end answers while it runs; the engine's own come back
// when the main loop ends.
class LentPostServices {
 public:
  LentPostServices() {
    post_ = platform::LocateProtocol<POST_SCREEN_PROTOCOL>(POST_SCREEN_PROTOCOL_GUID);
    if (post_ == nullptr) return;
    startProgress_ = post_->StartProgressBar;
    stepProgress_ = post_->StepProgressBar;
    message_ = post_->ShowMessageDialog;
    selection_ = post_->ShowSelectionDialog;
    progress_ = post_->ShowProgressDialog;
    post_->StartProgressBar = SilentProgressBar;
    post_->StepProgressBar = SilentProgressStep;
    if (gLentDialogs.message != nullptr) post_->ShowMessageDialog = gLentDialogs.message;
    if (gLentDialogs.selection != nullptr) post_->ShowSelectionDialog = gLentDialogs.selection;
    if (gLentDialogs.progress != nullptr) post_->ShowProgressDialog = gLentDialogs.progress;
  }
  ~LentPostServices() {
    if (post_ == nullptr) return;
    post_->StartProgressBar = startProgress_;
    post_->StepProgressBar = stepProgress_;
    post_->ShowMessageDialog = message_;
    post_->ShowSelectionDialog = selection_;
    post_->ShowProgressDialog = progress_;
  }
  LentPostServices(const LentPostServices&) = delete;
  LentPostServices& operator=(const LentPostServices&) = delete;

 private:
  POST_SCREEN_PROTOCOL* post_ = nullptr;
  decltype(POST_SCREEN_PROTOCOL::StartProgressBar) startProgress_ = nullptr;
  decltype(POST_SCREEN_PROTOCOL::StepProgressBar) stepProgress_ = nullptr;
  decltype(POST_SCREEN_PROTOCOL::ShowMessageDialog) message_ = nullptr;
  decltype(POST_SCREEN_PROTOCOL::ShowSelectionDialog) selection_ = nullptr;
  decltype(POST_SCREEN_PROTOCOL::ShowProgressDialog) progress_ = nullptr;
};

// The screen root holds the content root (the screens' pages) and, above it, the tooltip and
// the pointer sprite. It is built once and lives to the end of the driver.
bool BuildElementTree() {
  gui::CMainWindow& window = gui::CMainWindow::Instance();
  const ScreenGeometry& screen = Geometry();
  // Known before the tree is built: the tooltip takes its text size from the screen's scale.
  window.screenWidth = screen.width;
  window.screenHeight = screen.height;
  if (window.screenRoot == nullptr) {
    auto* root = new gui::CElement(nullptr);
    root->SetWidth(static_cast<int32_t>(screen.width));
    root->SetHeight(static_cast<int32_t>(screen.height));
    window.screenRoot = root;
    auto* content = new gui::CElement(root);
    content->SetWidth(static_cast<int32_t>(screen.width));
    content->SetHeight(static_cast<int32_t>(screen.height));
    window.Retain();  // the element's reference; the singleton keeps its own
    content->SetController(&window);
    // Above the pages: the tooltip, then the pointer, which starts in the middle.
    auto* tooltip = new gui::CTooltip(root);
    tooltip->Release();
    window.tooltip = tooltip;
    gui::CController* sprite = gui::CreatePointerSprite(root);
    sprite->Release();
    window.pointerSprite = sprite;
    sprite->GetElement()->SetX(static_cast<int32_t>(screen.width / 2));
    sprite->GetElement()->SetY(static_cast<int32_t>(screen.height / 2));
  }
  gui::CDisplay& display = gui::CDisplay::Instance();
  if (!display.Start(window.screenRoot)) return false;
  if (window.tooltip != nullptr) display.tooltip = window.tooltip->GetElement();
  if (window.pointerSprite != nullptr) display.pointerSprite = window.pointerSprite->GetElement();
  gui::CApplication& app = gui::CApplication::Instance();
  // The engine's key table maps the keys whenever the board's hook table has no row of its own.
  app.defaultKeyMap = MapKeyByTable;
  app.movePointerSprite = [](uint32_t x, uint32_t y) {
    if (gui::CElement* arrow = gui::CDisplay::Instance().pointerSprite) {
      arrow->SetX(static_cast<int32_t>(x));
      arrow->SetY(static_cast<int32_t>(y));
    }
  };
  gui::CPointerController& pointer = gui::CPointerController::Instance();
  pointer.PushRoot(pointer.Root());
  pointer.SetRoot(window.GetElement());
  return true;
}

}  // namespace

void InstallFlashUtilityLaunch(const FlashUtilityLaunch& launch) { gFlashUtility = launch; }

void InstallLentPostDialogs(const LentPostDialogs& dialogs) { gLentDialogs = dialogs; }

EFI_STATUS RunFrontEndMain() {
  // The screen-sized bitmap and the elements' drawn surfaces are the front end's only while it
  // runs; the next visit draws them again.
  struct DisplayRelease {
    ~DisplayRelease() {
      if (gui::CElement* root = gui::CMainWindow::Instance().screenRoot) root->ReleaseCache();
      gui::CDisplay::Instance().Reset();
    }
  } release;
  if (!BuildElementTree()) return EFI_OUT_OF_RESOURCES;
  LoadFontResources();
  LentPostServices lent;
  gPostPhase = POST_PHASE_FRONT_END;
  platform::Trace("lumo: front end ready\n");
  const bool utilityOnly = gFlashUtility.run != nullptr &&
                           gFlashUtility.bootModeRunsUtility != nullptr &&
                           gFlashUtility.bootModeRunsUtility();
  if (utilityOnly) {
    gFlashUtility.run();
  } else {
    EFI_STATUS status = StartSetupSession();
    if (EFI_ERROR(status)) {
      platform::TraceHex("lumo: setup session not opened, status ", status);
      return status;
    }
  }
  // The utility clears the request when it runs, so it opens once.
  if (gFlashUtility.run != nullptr && gFlashUtility.requested != nullptr &&
      gFlashUtility.requested())
    gFlashUtility.run();
  // The first frame is the whole screen.
  gui::CDisplay::Instance().Invalidate(gui::CMainWindow::Instance().screenRoot);
  platform::Trace("lumo: setup shown\n");
  gui::CApplication::Instance().Run();
  if (!utilityOnly) ExitSetupSession();
  platform::Trace("lumo: setup left\n");
  return EFI_SUCCESS;
}

}  // namespace screens
