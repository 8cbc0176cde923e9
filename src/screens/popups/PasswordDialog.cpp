#include "screens/popups/PasswordDialog.h"

#include <cstring>
#include <vector>

#include "LumoStrings.h"
#include "engine/security/HddSecurity.h"
#include "engine/security/Passwords.h"
#include "engine/support/WideString.h"
#include "forms/cache/ControlValueSize.h"
#include "forms/cache/VariableCache.h"
#include "forms/callbacks/QuestionCallback.h"
#include "forms/ifr/IfrOpcode.h"
#include "forms/ifr/OpcodeFields.h"
#include "gui/elements/Element.h"
#include "gui/widgets/LayoutTypes.h"
#include "gui/widgets/TextField.h"
#include "gui/widgets/ValueText.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "screens/advanced/ConfirmDialog.h"
#include "screens/glue/HddPasswordItems.h"
#include "screens/model/NodeTree.h"
#include "screens/model/ScreenBuilder.h"
#include "screens/navigation/PageNavigation.h"
#include "screens/popups/PasswordCheck.h"
#include "screens/popups/PopupScreen.h"
#include "screens/popups/PopupStyle.h"
#include "screens/widgets/NodeWidgets.h"
#include "tui/controls/TuiTextQuestions.h"

namespace screens {
namespace {

using forms::SETUP_CONTROL_RECORD;
using namespace gui::widgets;

enum PASSWORD_NODE : int32_t {
  NODE_ROOT = 24,
  NODE_DIM = 25,
  NODE_BAND = 26,
  NODE_TITLE = 27,
  NODE_CURRENT_LABEL = 30,
  NODE_CURRENT_FIELD = 31,
  NODE_NEW_LABEL = 33,
  NODE_NEW_FIELD = 34,
  NODE_CONFIRM_LABEL = 36,
  NODE_CONFIRM_FIELD = 37,
  NODE_OK = 38,
  NODE_CANCEL = 39,
};
enum PASSWORD_KEY : uint32_t {
  KEY_ROOT = 0x2000,
  KEY_DIM = 0x2001,
  KEY_BAND = 0x2002,
  KEY_TITLE = 0x2003,
  KEY_CURRENT_LABEL = 0x2006,
  KEY_CURRENT_FIELD = 0x2007,
  KEY_NEW_LABEL = 0x2009,
  KEY_NEW_FIELD = 0x2010,
  KEY_CONFIRM_LABEL = 0x2012,
  KEY_CONFIRM_FIELD = 0x2013,
  KEY_OK = 0x2014,
  KEY_CANCEL = 0x2015,
};

// The engine's password variable and the hard-disk security page keep upper-case passwords.
using forms::kHddSecurityVariable;
using forms::kPasswordVariable;

void OnPasswordOk(PageItem* item);
void OnPasswordCancel(PageItem*) { ReturnToPage(); }

// Each line's label and field sit side by side on the band, so that Down and Enter walk from
// field to field and on to the buttons.
constexpr LayoutRow kRows[] = {
    {nullptr, 0, 0, LAYOUT_TYPE_ANIMATED_PAGE_CONTAINER, 0, NODE_ROOT, KEY_ROOT},
    {nullptr, 0, 0, LAYOUT_TYPE_IMAGE_BOX, NODE_ROOT, NODE_DIM, KEY_DIM},
    {nullptr, 0, 0, LAYOUT_TYPE_IMAGE_BOX, NODE_ROOT, NODE_BAND, KEY_BAND},
    {nullptr, strings::STR_PASSWORD_PROMPT, VALUE_TYPE_STRING, LAYOUT_TYPE_LABEL, NODE_ROOT,
     NODE_TITLE, KEY_TITLE},
    {nullptr, strings::STR_PASSWORD_CURRENT, VALUE_TYPE_STRING, LAYOUT_TYPE_LABEL, NODE_ROOT,
     NODE_CURRENT_LABEL, KEY_CURRENT_LABEL},
    {nullptr, 0, VALUE_TYPE_PASSWORD, LAYOUT_TYPE_TEXT_FIELD, NODE_ROOT, NODE_CURRENT_FIELD,
     KEY_CURRENT_FIELD},
    {nullptr, strings::STR_PASSWORD_NEW, VALUE_TYPE_STRING, LAYOUT_TYPE_LABEL, NODE_ROOT,
     NODE_NEW_LABEL, KEY_NEW_LABEL},
    {nullptr, 0, VALUE_TYPE_PASSWORD, LAYOUT_TYPE_TEXT_FIELD, NODE_ROOT, NODE_NEW_FIELD,
     KEY_NEW_FIELD},
    {nullptr, strings::STR_PASSWORD_CONFIRM, VALUE_TYPE_STRING, LAYOUT_TYPE_LABEL, NODE_ROOT,
     NODE_CONFIRM_LABEL, KEY_CONFIRM_LABEL},
    {nullptr, 0, VALUE_TYPE_PASSWORD, LAYOUT_TYPE_TEXT_FIELD, NODE_ROOT, NODE_CONFIRM_FIELD,
     KEY_CONFIRM_FIELD},
    {OnPasswordOk, strings::STR_BUTTON_OK, VALUE_TYPE_STRING, LAYOUT_TYPE_BUTTON, NODE_ROOT,
     NODE_OK, KEY_OK},
    {OnPasswordCancel, strings::STR_BUTTON_CANCEL, VALUE_TYPE_STRING, LAYOUT_TYPE_BUTTON, NODE_ROOT,
     NODE_CANCEL, KEY_CANCEL},
};

constexpr StyleRows<8> FieldLook(uint32_t key) {
  return {AttrInt(key, ATTR_FONT_SIZE, 18),
          AttrInt(key, ATTR_PADDING_X, 10),
          AttrInt(key, ATTR_PADDING_Y, 6),
          AttrColor(key, ATTR_TEXT_COLOR, kPopupText),
          AttrColor(key, ATTR_FILL_COLOR + 0, kPopupField),
          AttrColor(key, ATTR_FILL_COLOR + 1, kPopupField),
          AttrColor(key, ATTR_BORDER_COLOR + 0, kPopupRule),
          AttrColor(key, ATTR_BORDER_COLOR + 1, kPopupAccent)};
}

// The lines start under the title, 50 apart.
constexpr auto kStyle = StyleTable(
    Place(KEY_ROOT, 0, 0, kDesignWidth, kDesignHeight), End(KEY_ROOT),
    Place(KEY_DIM, 0, 0, kDesignWidth, kDesignHeight), Fill(KEY_DIM, kPopupDim), End(KEY_DIM),
    Place(KEY_BAND, 0, 229, kDesignWidth, 350), Fill(KEY_BAND, kPopupBand), End(KEY_BAND),
    Place(KEY_TITLE, 200, 244, 600, 40), Text(KEY_TITLE, 25, kPopupAccent), End(KEY_TITLE),
    Place(KEY_CURRENT_LABEL, 200, 325, 290, 30), Text(KEY_CURRENT_LABEL, 15, kPopupText),
    End(KEY_CURRENT_LABEL), Place(KEY_CURRENT_FIELD, 500, 320, 280, 30),
    FieldLook(KEY_CURRENT_FIELD), End(KEY_CURRENT_FIELD), Place(KEY_NEW_LABEL, 200, 375, 290, 30),
    Text(KEY_NEW_LABEL, 15, kPopupText), End(KEY_NEW_LABEL),
    Place(KEY_NEW_FIELD, 500, 370, 280, 30), FieldLook(KEY_NEW_FIELD), End(KEY_NEW_FIELD),
    Place(KEY_CONFIRM_LABEL, 200, 425, 290, 30), Text(KEY_CONFIRM_LABEL, 15, kPopupText),
    End(KEY_CONFIRM_LABEL), Place(KEY_CONFIRM_FIELD, 500, 420, 280, 30),
    FieldLook(KEY_CONFIRM_FIELD), End(KEY_CONFIRM_FIELD), Place(KEY_OK, 500, 526, 120, 36),
    ButtonLook(KEY_OK), End(KEY_OK), Place(KEY_CANCEL, 636, 526, 120, 36), ButtonLook(KEY_CANCEL),
    End(KEY_CANCEL));

struct DialogState {
  PageNode* root = nullptr;
  PageItem* question = nullptr;
  bool currentRequired = false;
};
DialogState gDialog;

uint32_t KindOf(int32_t nodeId) {
  switch (nodeId) {
    case NODE_ROOT:
      return ITEM_PASSWORD_ROOT;
    case NODE_TITLE:
    case NODE_CURRENT_LABEL:
    case NODE_NEW_LABEL:
    case NODE_CONFIRM_LABEL:
    case NODE_OK:
    case NODE_CANCEL:
      return ITEM_PAGE_PART;
    default:
      return ITEM_KIND_NONE;
  }
}

const SETUP_CONTROL_RECORD* Question() {
  return gDialog.question != nullptr ? gDialog.question->Source<SETUP_CONTROL_RECORD>() : nullptr;
}

uint16_t WidthOf(const SETUP_CONTROL_RECORD& control) {
  return forms::ifr::GetQuestionWidth(forms::ifr::QuestionOpcode(control));
}

bool OnDrivePage(const SETUP_CONTROL_RECORD& control) {
  return control.variableIndex == kHddSecurityVariable;
}

bool UpperCaseStore(const SETUP_CONTROL_RECORD& control) {
  return control.variableIndex == kPasswordVariable ||
         control.variableIndex == kHddSecurityVariable;
}

std::vector<uint8_t> StoredValue(const SETUP_CONTROL_RECORD& control) {
  std::vector<uint8_t> stored(WidthOf(control), 0);
  if (stored.empty() || EFI_ERROR(forms::GetVariableValue(control.variableIndex,
                                                          forms::ifr::GetVariableOffset(control),
                                                          stored.size(), stored.data(), false)))
    stored.assign(stored.size(), 0);
  return stored;
}

// The value as it is kept: the text in the question's width, encoded for the engine's own
// password questions. Empty when the encoding cannot be made.
std::vector<uint8_t> KeptForm(const SETUP_CONTROL_RECORD& control, const std::u16string& text) {
  const size_t width = WidthOf(control);
  std::vector<uint8_t> kept(width, 0);
  std::memcpy(kept.data(), text.data(), std::min(width, text.size() * sizeof(char16_t)));
  if (text.empty() || !forms::GetPasswordControlState(control)) return kept;
  platform::PoolPtr<char16_t> encoded(EncodePasswordCopy(text.c_str(), width));
  if (!encoded) return {};
  std::memcpy(kept.data(), encoded.get(), width);
  return kept;
}

// The item a field edits: the question itself, seen as its value, and not owned.
void BindField(PageNode* field, const PageItem& question) {
  if (field == nullptr) return;
  delete field->item;
  auto* item = new PageItem{};
  item->source = ITEM_SOURCE_FORM;
  item->kind = ITEM_CONTROL_VALUE;
  item->sourceRecord = question.sourceRecord;
  item->pageId = question.pageId;
  item->formId = question.formId;
  field->item = item;
  field->dataKind = DATA_KIND_TEXT;
  field->wantsEvents = 1;
  field->RaiseRefresh(REFRESH_VALUE);
}

std::u16string Typed(int32_t nodeId) {
  PageNode* node = FindPopupNode(gDialog.root, nodeId);
  auto* field = node != nullptr ? static_cast<CTextField*>(node->widget) : nullptr;
  if (field == nullptr || field->GetState() == WIDGET_STATE_HIDDEN) return {};
  return std::u16string(field->Entry().Edit());
}

void HideCurrentLine() {
  for (int32_t id : {NODE_CURRENT_LABEL, NODE_CURRENT_FIELD}) {
    PageNode* node = FindPopupNode(gDialog.root, id);
    if (node == nullptr) continue;
    node->refreshLevel = REFRESH_NONE;
    if (gui::CElement* element = NodeElement(node)) element->SetVisible(false);
    if (node->widget == nullptr) continue;
    node->widget->SetState(WIDGET_STATE_HIDDEN);
    node->widget->RefreshFocus();
  }
}

// Empties the fields and shows the dialog again, the first field focused.
void ShowDialogAgain() {
  for (int32_t id : {NODE_CURRENT_FIELD, NODE_NEW_FIELD, NODE_CONFIRM_FIELD}) {
    PageNode* node = FindPopupNode(gDialog.root, id);
    if (node == nullptr || (id == NODE_CURRENT_FIELD && !gDialog.currentRequired)) continue;
    node->RaiseRefresh(REFRESH_VALUE);
  }
  PageNode* first =
      FindPopupNode(gDialog.root, gDialog.currentRequired ? NODE_CURRENT_FIELD : NODE_NEW_FIELD);
  ShowPage(gDialog.root, first != nullptr ? first->item : nullptr);
}

bool Store(const SETUP_CONTROL_RECORD& control, const std::vector<uint8_t>& value) {
  if (value.empty()) return false;
  forms::RememberChangingValue(control, value.data());
  forms::RememberPreviousValue(&control);
  const EFI_STATUS status = forms::SetVariableValue(
      control.variableIndex, forms::ifr::GetVariableOffset(control), value.size(), value.data());
  if (EFI_ERROR(status)) return false;
  if ((control.flags & forms::SETUP_CONTROL_INTERACTIVE) != 0)
    forms::CallQuestionCallback(control, control.questionId, 0, 0);
  return true;
}

// A drive's password goes to the drive, never into the page's variable or to a callback (which
// sees the field empty); the page then shows the drive's new state. A refused password leaves
// no change behind.
bool StoreOnDrive(const SETUP_CONTROL_RECORD& control, const std::u16string& text) {
  if (EFI_ERROR(SetHddPasswordItem(control, text.c_str()))) return false;
  const std::vector<uint8_t> empty(WidthOf(control) + sizeof(char16_t), 0);
  forms::RememberChangingValue(control, empty.data());
  forms::RememberPreviousValue(&control);
  RefreshHddSecurityPage();
  if ((control.flags & forms::SETUP_CONTROL_INTERACTIVE) != 0)
    forms::CallQuestionCallback(control, control.questionId, 0, 0);
  return true;
}

void BackToUpdatedPage() {
  NavigationState& nav = Navigation();
  RefreshPageConditions(nav.currentFormPage != nullptr ? nav.currentFormPage : nav.currentFormRoot,
                        true);
  ReturnToPage();
}

// Asks Ok/Cancel over the dialog; true for Ok.
bool Ask(uint16_t titleId, uint16_t textId) {
  return RunConfirmModal(titleId, textId, strings::STR_BUTTON_OK, strings::STR_BUTTON_CANCEL);
}

void OnPasswordOk(PageItem* item) {
  const SETUP_CONTROL_RECORD* control = Question();
  if (item == nullptr || control == nullptr) return;
  PasswordEntries entries{Typed(NODE_CURRENT_FIELD), Typed(NODE_NEW_FIELD),
                          Typed(NODE_CONFIRM_FIELD)};
  // The typed passwords do not outlive the check.
  struct Wipe {
    PasswordEntries& entries;
    ~Wipe() {
      for (std::u16string* text : {&entries.current, &entries.fresh, &entries.confirm}) {
        volatile char16_t* wipe = text->data();
        for (size_t i = 0; i < text->size(); ++i) wipe[i] = 0;
      }
    }
  } wipe{entries};
  if (UpperCaseStore(*control)) {
    for (std::u16string* text : {&entries.current, &entries.fresh, &entries.confirm})
      ConvertToUpperCase(text->data(), text->size());
  }
  const uint8_t* op = forms::ifr::QuestionOpcode(*control);
  PasswordRules rules;
  rules.currentRequired = gDialog.currentRequired;
  rules.minimum = static_cast<uint16_t>(forms::ifr::GetMinimumValue(op));
  rules.maximum = static_cast<uint16_t>(forms::ifr::GetMaximumValue(op));
  const bool drive = OnDrivePage(*control);
  rules.clearAsked = !drive;
  bool matches = false;
  if (!entries.current.empty()) {
    // The drive itself checks its password: the typed one must unlock it.
    matches = drive ? CheckHddPasswordItem(*control, entries.current.c_str(), true) == EFI_SUCCESS
                    : KeptForm(*control, entries.current) == StoredValue(*control);
  }
  switch (DecidePassword(entries, rules, matches)) {
    case PASSWORD_ACCEPTED:
      if (drive && !StoreOnDrive(*control, entries.fresh)) {
        platform::Trace("lumo: the drive refused the new password\n");
        OpenConfirmDialog(strings::STR_ENTRY_ERROR_TITLE, strings::STR_PASSWORD_INVALID,
                          CONFIRM_REOPEN_PASSWORD);
        return;
      }
      if (!drive && !Store(*control, KeptForm(*control, entries.fresh))) {
        if (Ask(strings::STR_ENTRY_ERROR_TITLE, strings::STR_SAVE_FAILED_TEXT))
          ShowDialogAgain();
        else
          ReturnToPage();
        return;
      }
      platform::Trace("lumo: password stored\n");
      BackToUpdatedPage();
      return;
    case PASSWORD_CLEAR:
      platform::Trace("lumo: password dialog asks to clear\n");
      OpenConfirmDialog(strings::STR_PASSWORD_WARNING_TITLE, strings::STR_PASSWORD_CLEAR,
                        CONFIRM_CLEAR_PASSWORD);
      return;
    case PASSWORD_INVALID_CURRENT:
      platform::Trace("lumo: password dialog refused the current password\n");
      OpenConfirmDialog(strings::STR_ENTRY_ERROR_TITLE, strings::STR_PASSWORD_INVALID_CURRENT,
                        CONFIRM_REOPEN_PASSWORD);
      return;
    case PASSWORD_INVALID:
      platform::Trace("lumo: password dialog refused the new password\n");
      OpenConfirmDialog(strings::STR_ENTRY_ERROR_TITLE, strings::STR_PASSWORD_INVALID,
                        CONFIRM_REOPEN_PASSWORD);
      return;
    default:
      return;
  }
}

// Ok on "Clear Old Password. Continue?": the question's whole width becomes zeros.
void ClearQuestion() {
  const SETUP_CONTROL_RECORD* control = Question();
  if (control == nullptr) {
    ReturnToPage();
    return;
  }
  if (!Store(*control, std::vector<uint8_t>(WidthOf(*control), 0))) {
    platform::Trace("lumo: password could not be cleared\n");
    ShowNoticeModal(strings::STR_ENTRY_ERROR_TITLE, strings::STR_SAVE_FAILED_TEXT);
    ReturnToPage();
    return;
  }
  platform::Trace("lumo: password cleared\n");
  BackToUpdatedPage();
}

}  // namespace

void OpenPasswordDialog(PageItem& question) {
  InstallPasswordAnswers({ClearQuestion, ShowDialogAgain});
  const auto* control = question.Source<SETUP_CONTROL_RECORD>();
  if (question.source != ITEM_SOURCE_FORM || control == nullptr) return;
  RebuildPopupTree(gDialog.root, {kRows, kStyle, KindOf});
  if (gDialog.root == nullptr) return;
  gDialog.question = &question;
  MarkPopupForBinding(gDialog.root);
  gDialog.root->wantsEvents = 1;
  if (LayoutItemData* data = gDialog.root->item->Layout()) data->cancel = OnPasswordCancel;
  for (int32_t id : {NODE_OK, NODE_CANCEL})
    if (PageNode* node = FindPopupNode(gDialog.root, id)) node->wantsEvents = 1;
  for (int32_t id : {NODE_CURRENT_FIELD, NODE_NEW_FIELD, NODE_CONFIRM_FIELD})
    BindField(FindPopupNode(gDialog.root, id), question);
  // A drive asks for its current password whenever it has the one the question changes.
  gDialog.currentRequired =
      OnDrivePage(*control)
          ? CheckHddPasswordItem(*control, nullptr, false) == EFI_SUCCESS
          : PasswordIsSet(StoredValue(*control), control->variableIndex == kPasswordVariable);
  CreateNodeWidgets(gDialog.root);
  BindNodeWidgets(gDialog.root, BIND_ATTRIBUTES);
  if (!gDialog.currentRequired) HideCurrentLine();
  ShowDialogAgain();
  platform::Trace(gDialog.currentRequired ? "lumo: password dialog shown, current password asked\n"
                                          : "lumo: password dialog shown\n");
}

PageNode* PasswordDialogRoot() { return gDialog.root; }

}  // namespace screens
