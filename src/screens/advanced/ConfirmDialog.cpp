/*
 * Asks the user questions in one shared message box laid over the current page. An opener writes
 * the captions, stores a code in gCode and shows the box; the Ok and Cancel handlers later switch
 * on that code to save, reload, leave or move to another screen. Modal callers wait in a nested
 * application loop instead, which either button ends, and gCode is put back for the question
 * outside. BuildConfirmDialog has to run before a question can open. The front page and password
 * callbacks come from outside and are tested for null before use.
 */
#include "screens/advanced/ConfirmDialog.h"

#include "LumoStrings.h"
#include "engine/hooks/HookDispatch.h"
#include "engine/hooks/HookIds.h"
#include "features/overclock/TunerMode.h"
#include "forms/cache/VariableCache.h"
#include "forms/defaults/UserDefaults.h"
#include "forms/records/FormTables.h"
#include "forms/save/EngineMessages.h"
#include "forms/save/SaveActions.h"
#include "forms/save/SaveState.h"
#include "forms/special/SpecialActions.h"
#include "gui/elements/Element.h"
#include "gui/runtime/Application.h"
#include "gui/widgets/LayoutAttribute.h"
#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/PopupPick.h"
#include "gui/widgets/ValueText.h"
#include "platform/Firmware.h"
#include "platform/Trace.h"
#include "platform/uefi/Guids.h"
#include "screens/advanced/AdvancedMode.h"
#include "screens/advanced/ModeScreens.h"
#include "screens/events/ItemEvents.h"
#include "screens/glue/SaveSetup.h"
#include "screens/model/DesignScale.h"
#include "screens/model/NodeTree.h"
#include "screens/model/ScreenBuilder.h"
#include "screens/navigation/PageNavigation.h"
#include "screens/session/SetupSession.h"
#include "screens/widgets/NodeWidgets.h"

namespace screens {
namespace {

using namespace gui::widgets;

// KindOf tests a range from the title to Cancel, so those four ids have to stay consecutive, with
// the root, overlay and band outside it.
enum CONFIRM_NODE : int32_t {
  NODE_CONFIRM_ROOT = 62,
  NODE_CONFIRM_OVERLAY = 63,
  NODE_CONFIRM_BAND = 64,
  NODE_CONFIRM_TITLE = 65,
  NODE_CONFIRM_TEXT = 66,
  NODE_CONFIRM_OK = 67,
  NODE_CONFIRM_CANCEL = 68,
};
enum CONFIRM_KEY : uint32_t {
  KEY_CONFIRM_ROOT = 0x1000,
  KEY_CONFIRM_OVERLAY = 0x1001,
  KEY_CONFIRM_BAND = 0x1002,
  KEY_CONFIRM_TITLE = 0x1003,
  KEY_CONFIRM_TEXT = 0x1004,
  KEY_CONFIRM_OK = 0x1005,
  KEY_CONFIRM_CANCEL = 0x1006,
};

constexpr uint32_t kBand = 0xFF2B2C2D;
constexpr uint32_t kAccent = 0xFF1CECFE;
constexpr uint32_t kText = 0xFFFFFFFF;
constexpr uint32_t kButton = 0xFF3A3D42;

// Declared ahead of their bodies because kRows stores their addresses.
void OnConfirmOk(PageItem* item);
void OnConfirmCancel(PageItem* item);

// Title and text carry string id 0 here: OpenConfirmDialog fills them in for each question. The
// root comes first and is the parent of all the other rows, so the buttons are placed in screen
// coordinates, not relative to the band.
constexpr LayoutRow kRows[] = {
    {nullptr, 0, 0, LAYOUT_TYPE_ANIMATED_PAGE_CONTAINER, 0, NODE_CONFIRM_ROOT, KEY_CONFIRM_ROOT},
    {nullptr, 0, 0, LAYOUT_TYPE_IMAGE_BOX, NODE_CONFIRM_ROOT, NODE_CONFIRM_OVERLAY,
     KEY_CONFIRM_OVERLAY},
    {nullptr, 0, 0, LAYOUT_TYPE_PAGE_CONTAINER, NODE_CONFIRM_ROOT, NODE_CONFIRM_BAND,
     KEY_CONFIRM_BAND},
    {nullptr, 0, VALUE_TYPE_STRING, LAYOUT_TYPE_LABEL, NODE_CONFIRM_ROOT, NODE_CONFIRM_TITLE,
     KEY_CONFIRM_TITLE},
    {nullptr, 0, VALUE_TYPE_STRING, LAYOUT_TYPE_LABEL, NODE_CONFIRM_ROOT, NODE_CONFIRM_TEXT,
     KEY_CONFIRM_TEXT},
    {OnConfirmOk, strings::STR_BUTTON_OK, VALUE_TYPE_STRING, LAYOUT_TYPE_BUTTON, NODE_CONFIRM_ROOT,
     NODE_CONFIRM_OK, KEY_CONFIRM_OK},
    {OnConfirmCancel, strings::STR_BUTTON_CANCEL, VALUE_TYPE_STRING, LAYOUT_TYPE_BUTTON,
     NODE_CONFIRM_ROOT, NODE_CONFIRM_CANCEL, KEY_CONFIRM_CANCEL},
};

// Positions are in the 1024 x 768 design. The band spans y 229 to 579, and the buttons end at 534
// + 35 = 569, inside it. Ok ends at 520 + 130 = 650, ten units before Cancel at 660. The x of Ok
// repeats kOkBesideCancelX, to which ArrangeButtons returns it, so change both together.
constexpr LayoutAttributeRow kStyle[] = {
    AttrInt(KEY_CONFIRM_ROOT, ATTR_X, 0),
    AttrInt(KEY_CONFIRM_ROOT, ATTR_Y, 0),
    AttrInt(KEY_CONFIRM_ROOT, ATTR_WIDTH, 1024),
    AttrInt(KEY_CONFIRM_ROOT, ATTR_HEIGHT, 768),
    AttrEnd(KEY_CONFIRM_ROOT),
    AttrInt(KEY_CONFIRM_OVERLAY, ATTR_X, 0),
    AttrInt(KEY_CONFIRM_OVERLAY, ATTR_Y, 0),
    AttrInt(KEY_CONFIRM_OVERLAY, ATTR_WIDTH, 1024),
    AttrInt(KEY_CONFIRM_OVERLAY, ATTR_HEIGHT, 768),
    AttrColor(KEY_CONFIRM_OVERLAY, ATTR_BACKGROUND_COLOR, 0x46000000),
    AttrEnd(KEY_CONFIRM_OVERLAY),
    AttrInt(KEY_CONFIRM_BAND, ATTR_X, 0),
    AttrInt(KEY_CONFIRM_BAND, ATTR_Y, 229),
    AttrInt(KEY_CONFIRM_BAND, ATTR_WIDTH, 1024),
    AttrInt(KEY_CONFIRM_BAND, ATTR_HEIGHT, 350),
    AttrColor(KEY_CONFIRM_BAND, ATTR_BACKGROUND_COLOR, kBand),
    AttrEnd(KEY_CONFIRM_BAND),
    AttrInt(KEY_CONFIRM_TITLE, ATTR_X, 225),
    AttrInt(KEY_CONFIRM_TITLE, ATTR_Y, 239),
    AttrInt(KEY_CONFIRM_TITLE, ATTR_WIDTH, 600),
    AttrInt(KEY_CONFIRM_TITLE, ATTR_HEIGHT, 30),
    AttrInt(KEY_CONFIRM_TITLE, ATTR_FONT_SIZE, 18),
    AttrColor(KEY_CONFIRM_TITLE, ATTR_TEXT_COLOR, kAccent),
    AttrEnd(KEY_CONFIRM_TITLE),
    AttrInt(KEY_CONFIRM_TEXT, ATTR_X, 225),
    AttrInt(KEY_CONFIRM_TEXT, ATTR_Y, 279),
    AttrInt(KEY_CONFIRM_TEXT, ATTR_WIDTH, 600),
    AttrInt(KEY_CONFIRM_TEXT, ATTR_HEIGHT, 200),
    AttrInt(KEY_CONFIRM_TEXT, ATTR_FONT_SIZE, 14),
    AttrColor(KEY_CONFIRM_TEXT, ATTR_TEXT_COLOR, kText),
    AttrEnd(KEY_CONFIRM_TEXT),
    AttrInt(KEY_CONFIRM_OK, ATTR_X, 520),
    AttrInt(KEY_CONFIRM_OK, ATTR_Y, 534),
    AttrInt(KEY_CONFIRM_OK, ATTR_WIDTH, 130),
    AttrInt(KEY_CONFIRM_OK, ATTR_HEIGHT, 35),
    AttrInt(KEY_CONFIRM_OK, ATTR_FONT_SIZE, 16),
    AttrColor(KEY_CONFIRM_OK, ATTR_TEXT_COLOR, kText),
    AttrColor(KEY_CONFIRM_OK, ATTR_BACKGROUND_COLOR, kButton),
    AttrColor(KEY_CONFIRM_OK, ATTR_FOCUS_TEXT_COLOR, kAccent),
    AttrColor(KEY_CONFIRM_OK, ATTR_HOVER_TEXT_COLOR, kAccent),
    AttrEnd(KEY_CONFIRM_OK),
    AttrInt(KEY_CONFIRM_CANCEL, ATTR_X, 660),
    AttrInt(KEY_CONFIRM_CANCEL, ATTR_Y, 534),
    AttrInt(KEY_CONFIRM_CANCEL, ATTR_WIDTH, 130),
    AttrInt(KEY_CONFIRM_CANCEL, ATTR_HEIGHT, 35),
    AttrInt(KEY_CONFIRM_CANCEL, ATTR_FONT_SIZE, 16),
    AttrColor(KEY_CONFIRM_CANCEL, ATTR_TEXT_COLOR, kText),
    AttrColor(KEY_CONFIRM_CANCEL, ATTR_BACKGROUND_COLOR, kButton),
    AttrColor(KEY_CONFIRM_CANCEL, ATTR_FOCUS_TEXT_COLOR, kAccent),
    AttrColor(KEY_CONFIRM_CANCEL, ATTR_HOVER_TEXT_COLOR, kAccent),
    AttrEnd(KEY_CONFIRM_CANCEL),
    kAttributeTableEnd,
};

// Null while the dialog is not built; the openers then return without asking anything.
PageNode* gRoot = nullptr;
// Code of the question asked last. It is not cleared when the box closes, so it tells which
// question came last, not that one is open.
uint32_t gCode = 0;
bool gModal = false;
bool gModalOk = false;
// Set once a save went through in this visit. Discard then leaves the reset request alone, since
// values already stored may still need the reset.
bool gSavedInVisit = false;
// Callbacks into screens this code does not call by name. Members may be null, so test each before
// calling it.
FrontPageScreens gFrontPage;
PasswordAnswers gPasswordAnswers;

// Design x of the Ok button beside Cancel, and alone.
constexpr int32_t kOkBesideCancelX = 520;
constexpr int32_t kOkAloneX = 480;

// Gives the root the kind that OpenConfirmDialog and RunConfirmModal insist on; with another kind
// here no question would open. Ids 65 to 68 become page parts, while the overlay (63) and the band
// (64) get no kind.
uint32_t KindOf(int32_t nodeId) {
  if (nodeId == NODE_CONFIRM_ROOT) return ITEM_MESSAGE_BOX;
  if (nodeId >= NODE_CONFIRM_TITLE && nodeId <= NODE_CONFIRM_CANCEL) return ITEM_PAGE_PART;
  return ITEM_KIND_NONE;
}

// Walks the tree until the id matches; returning true from the lambda stops the walk. The result
// is null when no node has the id, which the callers test for.
PageNode* Node(int32_t nodeId) {
  PageNode* found = nullptr;
  ForEachNodeUntil(gRoot, [&](PageNode* node) {
    if (node->nodeId != static_cast<uint32_t>(nodeId)) return false;
    found = node;
    return true;
  });
  return found;
}

// Writes the string id into the item's layout and raises a text refresh, without which the widget
// would not be told of the new caption. A node without an item or layout is skipped.
void SetCaption(int32_t nodeId, uint16_t stringId) {
  PageNode* node = Node(nodeId);
  if (node == nullptr || node->item == nullptr || node->item->Layout() == nullptr) return;
  node->item->Layout()->value = stringId;
  node->RaiseRefresh(REFRESH_TEXT);
}

// Relies on the navigation state still naming the form page and item beneath the box, and shows
// them again.
void Back() {
  NavigationState& nav = Navigation();
  ShowPage(nav.currentFormRoot, nav.currentItem);
}

// Back, focusing the tab of the page when the Advanced Mode is the screen: its values changed
// underneath the row that had the focus.
void BackToTab() {
  NavigationState& nav = Navigation();
  PageItem* focus = nav.currentItem;
  if (nav.currentFormRoot == AdvancedModeRoot() && LastActivatedTab() != nullptr)
    focus = LastActivatedTab();
  ShowPage(nav.currentFormRoot, focus);
}

// Only raises the application's quit flag and returns, so statements after a call still run.
void Leave() { gui::CApplication::Instance().quit = 1; }

// Throws the edits away: the cache is read from storage again.
void Discard() {
  // A reset asked for by edits that are now dropped is no longer needed, but one that belongs to
  // an earlier save in this visit is. This test must come before gSavedInVisit is cleared below.
  if (!gSavedInVisit) forms::gResetNeeded.Get() = false;
  forms::VariableCacheArray& cache = forms::gVariableCache.Get();
  for (uint32_t index = 0; index < cache.count(); ++index)
    if (forms::VARIABLE_CACHE_ENTRY* entry = cache.entry(index))
      forms::ReloadCacheEntry(*entry, index);
  gSavedInVisit = false;
}

void SaveAndLeave(bool reset) {
  // A refused save (a NO_SUBMIT_IF fired) keeps the edits and stays in setup.
  if (SaveAllSetupVariables() == EFI_ABORTED) {
    Back();
    return;
  }
  if (gFrontPage.saveLayoutOrder != nullptr) gFrontPage.saveLayoutOrder();
  gSavedInVisit = true;
  // Raised only past the refusal check above: a save that was refused must not leave a reset
  // pending while the user goes on editing.
  if (reset) forms::gResetNeeded.Get() = true;
  Leave();
}

// Saves and stays; a refused or failed save keeps the edits, the user was told.
void SaveValues() {
  // Stricter than SaveAndLeave: any error status, not just EFI_ABORTED, leaves gSavedInVisit as it
  // was.
  if (!EFI_ERROR(SaveAllSetupVariables())) gSavedInVisit = true;
  Back();
}

// The order matters: load the values, take the overclocking settings as the new baseline, mark the
// screens, and only then show the page, so that it is shown with the loaded values.
void LoadPrevious() {
  forms::LoadPreviousValues(false, CONFIRM_LOAD_PREVIOUS);
  // The overclocking flags now reloaded are no change of the user's on another page.
  features::overclock::RememberOcSettings();
  MarkScreensForRefresh();
  BackToTab();
}

void LoadOptimizedDefaults() {
  RunHookWithArgs(HOOK_LOAD_DEFAULTS_REQUEST, forms::LoadDefaultsRequest,
                  &forms::gStdDefaultsCache.Get(), 0);
  features::overclock::RememberOcSettings();
  MarkScreensForRefresh();
  BackToTab();
  // Lumo Mode's dragged order and preset give way to the defaults, and its list shows them.
  if (auto reload = InstalledModeScreens().reloadLumoSettings) reload();
}

// Runs one of the front page's screens, or goes back to the screen shown before the question.
void ShowOrBack(void (*show)()) {
  if (show != nullptr) {
    show();
    return;
  }
  Back();
}

// The UEFI specification defines BootOrder with these three attributes, and SetVariable refuses to
// rewrite an existing variable under different ones.
constexpr uint32_t kBootOrderAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

// The Boot page's order reaches NVRAM; a refused write is told, and the front page follows.
void SaveBootOrder() {
  // Without the callback the order is empty, and an empty order skips the write: SetVariable with
  // a size of 0 would delete BootOrder instead of storing it.
  const std::vector<uint16_t> order = gFrontPage.takeNewBootOrder != nullptr
                                          ? gFrontPage.takeNewBootOrder()
                                          : std::vector<uint16_t>{};
  if (!order.empty()) {
    // The size is in bytes: three boot entries of 16 bits make 6.
    const EFI_STATUS status = platform::RuntimeServices().SetVariable(
        u"BootOrder", &EFI_GLOBAL_VARIABLE_GUID, kBootOrderAttributes,
        order.size() * sizeof(uint16_t), order.data());
    platform::TraceHex("lumo: boot page order saved, status ", status);
    if (EFI_ERROR(status)) {
      ShowNoticeModal(strings::STR_ENTRY_ERROR_TITLE, strings::STR_SAVE_FAILED_TEXT);
    } else if (forms::gVariableCache->count() > forms::kBootOrderVariable) {
      // The settings being edited hold the boot order too: they take the stored one, so that
      // a later save does not put the old order back.
      if (forms::VARIABLE_CACHE_ENTRY* entry =
              forms::gVariableCache->entry(forms::kBootOrderVariable))
        forms::ReloadCacheEntry(*entry, forms::kBootOrderVariable);
    }
  }
  // Reached after a failed write too, once the notice has been dismissed, and when there was
  // nothing to write.
  ShowOrBack(gFrontPage.showFrontPage);
}

// The changes go, the session ends and the front page is shown; without a front page to go
// to, the user leaves setup.
void LeaveSetupPage() {
  // The edits have to be reloaded while the session still exists, so this comes before
  // ExitSetupSession.
  Discard();
  MarkScreensForRefresh();
  if (gFrontPage.showFrontPage == nullptr) {
    Leave();
    return;
  }
  ExitSetupSession();
  gSavedInVisit = false;
  platform::Trace("lumo: setup pages left for the front page\n");
  gFrontPage.showFrontPage();
}

// Unlike exiting without saving, this does not go through Discard: the cache is not reloaded, and
// the reset request is raised rather than withdrawn.
void ResetWithoutSaving() {
  forms::gResetNeeded.Get() = true;
  gSavedInVisit = false;
  Leave();
}

void OnConfirmOk(PageItem* item) {
  // An all-ones pointer is a marker and not an item, so it is compared and never dereferenced.
  // Without this return such a call would count as an answer.
  if (item == reinterpret_cast<PageItem*>(~uintptr_t{0})) return;
  switch (gCode) {
    case CONFIRM_SAVE_AND_EXIT:
      SaveAndLeave(false);
      return;
    case CONFIRM_SAVE_AND_RESET:
      SaveAndLeave(true);
      return;
    case CONFIRM_EXIT_WITHOUT_SAVING:
      Discard();
      Leave();
      return;
    case CONFIRM_SAVE_VALUES:
      SaveValues();
      return;
    case CONFIRM_LOAD_PREVIOUS:
      LoadPrevious();
      return;
    case CONFIRM_LOAD_OPTIMIZED:
      LoadOptimizedDefaults();
      return;
    case CONFIRM_SAVE_USER_DEFAULTS:
      forms::SaveUserDefaults();
      Back();
      return;
    case CONFIRM_RESTORE_USER_DEFAULTS:
      forms::RestoreUserDefaults();
      MarkScreensForRefresh();
      BackToTab();
      return;
    case CONFIRM_RESET_WITHOUT_SAVING:
      ResetWithoutSaving();
      return;
    case CONFIRM_SAVE_BOOT_ORDER:
      SaveBootOrder();
      return;
    case CONFIRM_LEAVE_SETUP_PAGE:
      LeaveSetupPage();
      return;
    case CONFIRM_CLEAR_PASSWORD:
      ShowOrBack(gPasswordAnswers.clear);
      return;
    case CONFIRM_REOPEN_PASSWORD:
      ShowOrBack(gPasswordAnswers.reopen);
      return;
    case CONFIRM_SHOW_FRONT_PAGE:
      ShowOrBack(gFrontPage.showFrontPage);
      return;
    case CONFIRM_LEAVE_MODAL:
      // Recorded before the loop is told to end, because RunConfirmModal reads it once RunModal
      // returns. No page is shown here: the code that ran the loop goes on and decides what comes
      // next.
      gModalOk = true;
      EndConfirmModal();
      return;
    // Codes without a case, such as CONFIRM_CLOSE from the help box, merely close the box.
    default:
      Back();
      return;
  }
}

// For most questions Cancel returns to the page beneath. The cases listed lead elsewhere:
// declining to clear the password, for instance, reopens the password screen. For a modal question
// gModalOk stays false, which is the refusal.
void OnConfirmCancel(PageItem* item) {
  if (item == reinterpret_cast<PageItem*>(~uintptr_t{0})) return;
  switch (gCode) {
    case CONFIRM_LEAVE_MODAL:
      EndConfirmModal();
      return;
    case CONFIRM_SAVE_BOOT_ORDER:
      ShowOrBack(gFrontPage.showBootPage);
      return;
    case CONFIRM_SHOW_FRONT_PAGE:
      ShowOrBack(gFrontPage.showBbsMenu);
      return;
    case CONFIRM_CLEAR_PASSWORD:
      ShowOrBack(gPasswordAnswers.reopen);
      return;
    default:
      Back();
      return;
  }
}

// Ok alone in the middle of the band, or Ok beside Cancel.
void ArrangeButtons(bool withCancel) {
  PageNode* ok = Node(NODE_CONFIRM_OK);
  PageNode* cancel = Node(NODE_CONFIRM_CANCEL);
  if (gui::CElement* element = NodeElement(ok)) {
    const float scale = Geometry().horizontal;
    // Design units are scaled to the screen and truncated: at a horizontal scale of 1.25, Ok goes
    // to 650 beside Cancel and to 600 alone.
    element->SetX(static_cast<int32_t>(
        static_cast<float>(withCancel ? kOkBesideCancelX : kOkAloneX) * scale));
  }
  if (gui::CElement* element = NodeElement(cancel)) {
    element->SetVisible(withCancel);
    // Hiding alone is not enough: an invisible Cancel that could still take the focus would leave
    // the user on a button that cannot be seen.
    element->SetFocusable(withCancel);
  }
}

void ReportSaveFailure() {
  ShowNoticeModal(strings::STR_ENTRY_ERROR_TITLE, strings::STR_SAVE_FAILED_TEXT);
}

}  // namespace

// Does nothing when the dialog exists already, so repeated calls neither leak a tree nor replace
// nodes in use.
void BuildConfirmDialog() {
  if (gRoot != nullptr) return;
  gRoot = BuildScreen({kRows, kStyle, KindOf});
  if (gRoot == nullptr) return;
  gRoot->wantsEvents = 1;
  if (PageNode* ok = Node(NODE_CONFIRM_OK)) ok->wantsEvents = 1;
  if (PageNode* cancel = Node(NODE_CONFIRM_CANCEL)) cancel->wantsEvents = 1;
  MarkOverlayPage(gRoot);
  // Comes last because the report is shown in this very box, and ShowNoticeModal returns silently
  // while gRoot is null.
  InstallSaveErrorReport(ReportSaveFailure);
}

PageNode* ConfirmDialogRoot() { return gRoot; }

void ReleaseConfirmDialog() {
  if (gRoot == nullptr) return;
  // The navigation must not keep pointing at a tree about to be freed. The widgets are destroyed
  // next, while the nodes that lead to them still exist; clearing gRoot afterwards lets the dialog
  // be built again.
  if (Navigation().shownPage == gRoot) Navigation().shownPage = nullptr;
  DestroyNodeWidgets(gRoot);
  FreePageTree(gRoot);
  gRoot = nullptr;
}

// Returns at once, without waiting for the answer, which arrives later through the button
// handlers. Both button captions are set each time because RunConfirmModal may have replaced them
// for an earlier question. The focus starts on Ok.
void OpenConfirmDialog(uint16_t titleId, uint16_t textId, uint32_t code) {
  if (gRoot == nullptr || gRoot->item == nullptr || gRoot->item->kind != ITEM_MESSAGE_BOX) return;
  SetCaption(NODE_CONFIRM_TITLE, titleId);
  SetCaption(NODE_CONFIRM_TEXT, textId);
  SetCaption(NODE_CONFIRM_OK, strings::STR_BUTTON_OK);
  SetCaption(NODE_CONFIRM_CANCEL, strings::STR_BUTTON_CANCEL);
  gCode = code;
  platform::TraceHex("lumo: question asked, code ", code);
  PageNode* ok = Node(NODE_CONFIRM_OK);
  ShowPage(gRoot, ok != nullptr ? ok->item : nullptr);
}

namespace {

// The engine's own title and question for the message, as its text message box shows them.
void OpenEngineQuestion(forms::ENGINE_MESSAGE message, uint32_t code) {
  const ENGINE_MESSAGE_RECORD record = forms::EngineMessage(message);
  OpenConfirmDialog(record.title, record.text, code);
}

}  // namespace

void OpenConfirmExit() {
  OpenEngineQuestion(forms::MSG_EXIT_WITHOUT_SAVING, CONFIRM_EXIT_WITHOUT_SAVING);
}

void OpenConfirmSaveReset() {
  OpenEngineQuestion(forms::MSG_SAVE_AND_RESET, CONFIRM_SAVE_AND_RESET);
}

void OpenConfirmSaveExit() { OpenEngineQuestion(forms::MSG_SAVE_AND_EXIT, CONFIRM_SAVE_AND_EXIT); }

void OpenConfirmSaveValues() { OpenEngineQuestion(forms::MSG_SAVE_VALUES, CONFIRM_SAVE_VALUES); }

void OpenConfirmLoadPrevious() {
  OpenEngineQuestion(forms::MSG_LOAD_PREVIOUS_VALUES, CONFIRM_LOAD_PREVIOUS);
}

void OpenConfirmLoadDefaults() {
  OpenEngineQuestion(forms::MSG_LOAD_OPTIMIZED_DEFAULTS, CONFIRM_LOAD_OPTIMIZED);
}

void OpenConfirmSaveUserDefaults() {
  OpenEngineQuestion(forms::MSG_SAVE_USER_DEFAULTS, CONFIRM_SAVE_USER_DEFAULTS);
}

void OpenConfirmRestoreUserDefaults() {
  OpenEngineQuestion(forms::MSG_RESTORE_USER_DEFAULTS, CONFIRM_RESTORE_USER_DEFAULTS);
}

void OpenConfirmReset() {
  OpenEngineQuestion(forms::MSG_RESET_WITHOUT_SAVING, CONFIRM_RESET_WITHOUT_SAVING);
}

// Shares its wording with save and exit, but the code differs: Ok writes only the boot order, and
// Cancel returns to the boot page.
void OpenConfirmSaveBootOrder() {
  OpenEngineQuestion(forms::MSG_SAVE_AND_EXIT, CONFIRM_SAVE_BOOT_ORDER);
}

// Ok here saves nothing: it just shows the front page, and Cancel shows the BBS menu.
void OpenConfirmShowFrontPage() {
  OpenEngineQuestion(forms::MSG_SAVE_AND_EXIT, CONFIRM_SHOW_FRONT_PAGE);
}

void OpenConfirmLeaveSetupPage() {
  OpenEngineQuestion(forms::MSG_EXIT_WITHOUT_SAVING, CONFIRM_LEAVE_SETUP_PAGE);
}

// Keeps a copy of the struct, so the caller's own need not outlive the call. A later call replaces
// all the callbacks.
void InstallFrontPageScreens(const FrontPageScreens& screens) { gFrontPage = screens; }

void InstallPasswordAnswers(const PasswordAnswers& answers) { gPasswordAnswers = answers; }

void OpenGeneralHelp() {
  // Help opens only from the Advanced Mode itself, so it cannot replace a question that is already
  // on the screen.
  if (AdvancedModeRoot() == nullptr || Navigation().shownPage != AdvancedModeRoot()) return;
  OpenConfirmDialog(strings::STR_HELP_TITLE, strings::STR_HELP_KEYS, CONFIRM_CLOSE);
}

// Ties the special actions of the forms to the openers above, so that choosing one asks first and
// the work is done from OnConfirmOk. The questions about the boot order and the front page are not
// special actions and are opened by direct calls.
void RegisterConfirmActions() {
  using forms::SetSpecialActionHandler;
  SetSpecialActionHandler(forms::SPECIAL_ACTION_SAVE_AND_EXIT, OpenConfirmSaveExit);
  SetSpecialActionHandler(forms::SPECIAL_ACTION_EXIT, OpenConfirmExit);
  SetSpecialActionHandler(forms::SPECIAL_ACTION_SAVE_VALUES, OpenConfirmSaveValues);
  SetSpecialActionHandler(forms::SPECIAL_ACTION_LOAD_PREVIOUS, OpenConfirmLoadPrevious);
  SetSpecialActionHandler(forms::SPECIAL_ACTION_LOAD_OPTIMIZED, OpenConfirmLoadDefaults);
  SetSpecialActionHandler(forms::SPECIAL_ACTION_SAVE_USER_DEFAULTS, OpenConfirmSaveUserDefaults);
  SetSpecialActionHandler(forms::SPECIAL_ACTION_RESTORE_USER_DEFAULTS,
                          OpenConfirmRestoreUserDefaults);
  SetSpecialActionHandler(forms::SPECIAL_ACTION_SAVE_RESET_PAGE, OpenConfirmSaveReset);
  SetSpecialActionHandler(forms::SPECIAL_ACTION_RESET, OpenConfirmReset);
}

// For use after values changed in bulk. Besides marking the nodes, it has the conditions of the
// current form page evaluated anew, as these may depend on the changed values. Without an Advanced
// Mode there is nothing to mark.
void MarkScreensForRefresh() {
  NavigationState& nav = Navigation();
  if (PageNode* root = AdvancedModeRoot()) {
    MarkNodesForRefresh(root);
    if (nav.currentFormPage != nullptr) RefreshPageConditions(nav.currentFormPage, true);
  }
}

uint32_t ConfirmDialogCode() { return gCode; }

void ShowNoticeModal(uint16_t titleId, uint16_t textId) {
  if (gRoot == nullptr) return;
  // A notice can come up while another question is being answered, as when SaveBootOrder fails
  // inside OnConfirmOk. Opening it overwrites gCode, so the outer code is kept and put back.
  const uint32_t outer = gCode;
  OpenConfirmDialog(titleId, textId, CONFIRM_LEAVE_MODAL);
  gModal = true;
  gui::CApplication::Instance().RunModal();
  gModal = false;
  gCode = outer;
}

// Blocks until the box is answered and returns true only for Ok. False also means that the box
// could not open. A cancelId of 0 asks with Ok alone.
bool RunConfirmModal(uint16_t titleId, uint16_t textId, uint16_t okId, uint16_t cancelId) {
  if (gRoot == nullptr || gRoot->item == nullptr || gRoot->item->kind != ITEM_MESSAGE_BOX)
    return false;
  const uint32_t outer = gCode;
  const bool outerModal = gModal;
  OpenConfirmDialog(titleId, textId, CONFIRM_LEAVE_MODAL);
  // Must follow OpenConfirmDialog, which has just written the standard captions over both buttons.
  SetCaption(NODE_CONFIRM_OK, okId);
  if (cancelId != 0) SetCaption(NODE_CONFIRM_CANCEL, cancelId);
  RefreshNodeTree(gRoot);
  ArrangeButtons(cancelId != 0);
  gui::CApplication& app = gui::CApplication::Instance();
  // The press that opened the box is not a press inside it.
  app.leftDown = app.middleDown = app.rightDown = 0;
  gModal = true;
  // Cleared before the loop starts, so that ending it by any way other than Ok, such as Esc,
  // counts as a refusal, and an earlier Ok is not taken for this answer.
  gModalOk = false;
  app.RunModal();
  const bool ok = gModalOk;
  // Restored rather than cleared: when this box was opened from inside another modal question,
  // that outer loop is still running and must still be seen as such.
  gModal = outerModal;
  gCode = outer;
  // The widgets are shared by all questions, so Cancel has to be visible again and Ok back at its
  // place for the next one.
  ArrangeButtons(true);
  return ok;
}

// The popups' modal loops count too: Esc ends them, and the hot keys wait.
bool ConfirmModalRunning() { return gModal || gui::widgets::PopupPick().modal != 0; }

void EndConfirmModal() {
  // With no modal loop running the exit flag is left untouched. Otherwise the flag only asks the
  // loop to end; the code that started it resumes when RunModal returns.
  if (!ConfirmModalRunning()) return;
  gui::CApplication::Instance().modalExit = 1;
}

}  // namespace screens
