#include "forms/parse/FormSetParser.h"

#include "forms/ifr/OpcodeFields.h"

namespace forms {
namespace {

constexpr size_t kPackageHeaderSize = 4;
constexpr size_t kPackageTypeOffset = 3;
constexpr uint8_t kFormsPackageType = 2;

// FORM_SET fields.
constexpr size_t kFormSetGuidOffset = 2;
constexpr size_t kFormSetTitleOffset = 18;
constexpr size_t kFormSetFlagsOffset = 22;
constexpr size_t kClassGuidsOffset = 23;
constexpr uint8_t kClassGuidCountMask = 0x03;

// Class and subclass GUID-extension opcodes.
constexpr size_t kExtendedOpcodeOffset = 18;
constexpr size_t kExtensionValueOffset = 19;
constexpr uint8_t kExtensionClass = 3;
constexpr uint8_t kExtensionSubclass = 4;

constexpr size_t kFormIdOffset = 2;
constexpr size_t kFormTitleOffset = 4;
constexpr size_t kFormMapMethodsOffset = 4;
constexpr size_t kFormMapMethodSize = 18;  // title, then the method GUID
constexpr size_t kFormMapMinimumLength = kFormMapMethodsOffset + kFormMapMethodSize;
constexpr size_t kRefFormIdOffset = 13;
constexpr size_t kRefQuestionIdOffset = 15;
constexpr size_t kRef2MinimumLength = 17;
constexpr size_t kRuleIdOffset = 2;
constexpr uint16_t kActionRefreshValue = 11;
constexpr uint32_t kActionRefresh = 1;

bool IsCondition(uint8_t code) {
  return code == ifr::SUPPRESS_IF || code == ifr::GRAYOUT_IF || code == ifr::DISABLE_IF;
}

bool IsHidden(const EFI_GUID& guid) {
  return guid == EFI_HII_DRIVER_HEALTH_FORMSET_GUID || guid == EFI_HII_USER_CREDENTIAL_FORMSET_GUID;
}

SETUP_CONTROL_KIND KindOf(uint8_t code) {
  switch (code) {
    case ifr::SUBTITLE:
      return SETUP_CONTROL_KIND::TUI_WRAPPED_TEXT;
    case ifr::TEXT:
      return SETUP_CONTROL_KIND::TEXT;
    case ifr::ONE_OF:
      return SETUP_CONTROL_KIND::OPTION_SELECTOR;
    case ifr::CHECKBOX:
      return SETUP_CONTROL_KIND::ENGINE_OPTION_SELECTOR;
    case ifr::NUMERIC:
      return SETUP_CONTROL_KIND::NUMERIC;
    case ifr::PASSWORD:
      return SETUP_CONTROL_KIND::PASSWORD;
    case ifr::ACTION:
      return SETUP_CONTROL_KIND::ACTION;
    case ifr::RESET_BUTTON:
      return SETUP_CONTROL_KIND::RESET_BUTTON;
    case ifr::DATE:
      return SETUP_CONTROL_KIND::DATE;
    case ifr::TIME:
      return SETUP_CONTROL_KIND::TIME;
    case ifr::STRING:
      return SETUP_CONTROL_KIND::STRING;
    case ifr::ORDERED_LIST:
      return SETUP_CONTROL_KIND::ORDERED_LIST;
    case ifr::REF:
      return SETUP_CONTROL_KIND::SUBMENU;
    case ifr::RULE:
      return SETUP_CONTROL_KIND::RULE;
    default:
      return SETUP_CONTROL_KIND::EMPTY;
  }
}

// Every opcode from the form set to the END that closes it has a length of at least its header
// that lies inside the package, and no END closes more than was opened. Only then are addresses
// of its opcodes recorded.
bool OpcodesHoldTogether(const platform::ByteReader& package) {
  size_t depth = 0;
  for (size_t at = kPackageHeaderSize; at < package.size();) {
    auto op = ifr::OpcodeAt(package, at);
    if (!op) return false;
    if (op->code() == ifr::END) {
      if (depth == 0) return false;
      if (--depth == 0) return true;
    } else if (op->opensScope()) {
      ++depth;
    }
    at += op->length();
  }
  return false;  // the form set never closed
}

// The offset past the scope the opcode at `offset` opens (past the opcode without one).
// The package's opcodes have been checked, so the walk ends inside it; an opcode that cannot be
// read ends it at the package's end.
size_t ScopeEnd(const platform::ByteReader& package, size_t offset) {
  auto first = ifr::OpcodeAt(package, offset);
  if (!first) return package.size();
  size_t at = offset + first->length();
  for (size_t depth = first->opensScope() ? 1 : 0; depth != 0;) {
    auto op = ifr::OpcodeAt(package, at);
    if (!op) return package.size();
    if (op->code() == ifr::END)
      --depth;
    else if (op->opensScope())
      ++depth;
    at += op->length();
  }
  return at;
}

class Parser {
 public:
  Parser(FormSetParseContext& context, EFI_HII_HANDLE handle, std::span<const uint8_t> package)
      : context_(context), handle_(handle), package_(package), stores_(context.tables) {}

  EFI_STATUS Run();

 private:
  EFI_STATUS FormSet(const ifr::IfrOp& op, size_t offset);
  EFI_STATUS AddRootEntry(uint16_t firstPageId);
  EFI_STATUS Form(const ifr::IfrOp& op, size_t& offset);
  EFI_STATUS Control(const ifr::IfrOp& op, size_t& offset, size_t condition, bool locked,
                     SETUP_PAGE_RECORD& page, std::vector<uint32_t>& controls);
  EFI_STATUS AppendControl(SETUP_CONTROL_RECORD header, const QuestionDetails* details,
                           std::vector<uint32_t>& controls);
  void TopPageRules(SETUP_PAGE_RECORD& page);
  std::expected<uint16_t, EFI_STATUS> FormSetIndex();
  uint64_t Address(size_t offset) const {
    return reinterpret_cast<uintptr_t>(package_.bytes().data() + offset);
  }

  FormSetParseContext& context_;
  EFI_HII_HANDLE handle_;
  platform::ByteReader package_;
  VarStoreMap stores_;
  FormTable forms_;
  EFI_GUID guid_{};
  uint16_t class_ = 0, subclass_ = 0;
  EFI_STRING_ID title_ = 0;
  size_t formSetCondition_ = 0;  // a condition around forms: every control gets it
  bool aborted_ = false;
};

std::expected<uint16_t, EFI_STATUS> Parser::FormSetIndex() {
  FormTableBuilder& tables = context_.tables;
  for (uint32_t i = 0; i < tables.formSetCount(); ++i) {
    const FORM_SET_INFO* info = tables.FormSetAt(i);
    if (info != nullptr && EFI_GUID(info->formSetGuid) == guid_ && info->formSetClass == class_ &&
        info->formSetSubclass == subclass_)
      return static_cast<uint16_t>(i);
  }
  FORM_SET_INFO info{guid_, class_, subclass_};
  uint32_t index = 0;
  EFI_STATUS status = tables.AppendFormSet(info, index);
  if (EFI_ERROR(status)) return std::unexpected(status);
  return static_cast<uint16_t>(index);
}

EFI_STATUS Parser::AppendControl(SETUP_CONTROL_RECORD header, const QuestionDetails* details,
                                 std::vector<uint32_t>& controls) {
  std::vector<uint8_t> values;
  if (details != nullptr) {
    header.valueWidth = header.recordValueWidth = details->width;
    header.defaultCount = static_cast<uint8_t>(std::min<size_t>(details->defaults.size(), 0xFF));
    if (details->width != 0) {
      values.insert(values.end(), details->manufacturing.begin(), details->manufacturing.end());
      values.insert(values.end(), details->standard.begin(), details->standard.end());
    }
    for (size_t i = 0; i < header.defaultCount; ++i) {
      const QuestionDefault& entry = details->defaults[i];
      values.push_back(static_cast<uint8_t>(entry.defaultId));
      values.push_back(static_cast<uint8_t>(entry.defaultId >> 8));
      values.insert(values.end(), entry.value.begin(), entry.value.end());
    }
  }
  header.keyA = header.questionId;
  if (header.keyB == 0) header.keyB = header.prompt;
  uint32_t offset = 0;
  EFI_STATUS status = context_.tables.AppendControl(header, values, offset);
  if (!EFI_ERROR(status)) controls.push_back(offset);
  return status;
}

EFI_STATUS Parser::Control(const ifr::IfrOp& op, size_t& offset, size_t condition, bool locked,
                           SETUP_PAGE_RECORD& page, std::vector<uint32_t>& controls) {
  const uint8_t code = op.code();
  SETUP_CONTROL_RECORD record{};
  record.hiiHandle = handle_;
  record.kind = static_cast<uint16_t>(KindOf(code));
  record.pageId = page.pageId;
  record.targetPageId = kNoTargetPage;
  record.flags = SETUP_CONTROL_ACTIVE | (locked ? SETUP_CONTROL_READ_ONLY : 0);
  record.ifrOpcode = Address(offset);
  const size_t conditionAt = formSetCondition_ != 0 ? formSetCondition_ : condition;
  record.conditionOpcode = conditionAt != 0 ? Address(conditionAt) : 0;
  record.prompt = op.Get<uint16_t>(ifr::kPromptOffset);
  if (code != ifr::SUBTITLE) record.help = op.Get<uint16_t>(ifr::kHelpOffset);

  if (code == ifr::RULE) {
    // A rule's record carries its expression; it changes nothing for the controls around it.
    record.questionId = op.Get<uint8_t>(kRuleIdOffset);
    record.prompt = record.help = 0;
    record.conditionOpcode = Address(offset + op.length());
    offset = ScopeEnd(package_, offset);
    return AppendControl(record, nullptr, controls);
  }
  if (!ifr::IsQuestion(code)) {
    offset = ScopeEnd(package_, offset);
    return AppendControl(record, nullptr, controls);
  }

  auto details = ParseQuestionDetails(package_, offset, handle_, stores_);
  if (!details) return EFI_VOLUME_CORRUPTED;
  record.questionId = op.Get<uint16_t>(ifr::kQuestionIdOffset);
  record.variableIndex = details->variableIndex;
  record.devicePathString = details->devicePathString;
  record.flags |= details->flags;
  if (details->computed && (page.flags & SETUP_PAGE_STANDARD_MAP) != 0)
    record.flags |= SETUP_CONTROL_COMPUTED_VALUE;
  if (details->marked && code == ifr::CHECKBOX)
    record.kind = static_cast<uint16_t>(SETUP_CONTROL_KIND::CHECKBOX_MARKED);
  if (code == ifr::REF) {
    record.targetPageId = forms_.PageId(op.Get<uint16_t>(kRefFormIdOffset));
    if (op.length() >= kRef2MinimumLength)
      record.refTargetQuestionId = op.Get<uint16_t>(kRefQuestionIdOffset);
  }
  if (code == ifr::ACTION && record.conditionOpcode != 0 &&
      ifr::GetSuppressIfValue(package_.bytes().data() + conditionAt,
                              package_.bytes().data() + offset) == kActionRefreshValue)
    record.flags |= kActionRefresh << SETUP_CONTROL_REFRESH_INTERVAL_SHIFT;
  EFI_STATUS status = AppendControl(record, &*details, controls);
  if (EFI_ERROR(status)) return status;

  // Each check of the question's scope follows it, once, as its own record.
  for (size_t check : details->checks) {
    auto checkOp = ifr::OpcodeAt(package_, check);
    if (!checkOp) return EFI_VOLUME_CORRUPTED;
    SETUP_CONTROL_RECORD checkRecord{};
    checkRecord.hiiHandle = handle_;
    checkRecord.kind = static_cast<uint16_t>(checkOp->code() == ifr::INCONSISTENT_IF
                                                 ? SETUP_CONTROL_KIND::INCONSISTENT
                                                 : SETUP_CONTROL_KIND::NOSUBMIT);
    checkRecord.pageId = page.pageId;
    checkRecord.targetPageId = kNoTargetPage;
    checkRecord.flags = SETUP_CONTROL_ACTIVE;
    checkRecord.questionId = record.questionId;
    checkRecord.conditionOpcode = Address(check);
    checkRecord.keyB = checkOp->Get<uint16_t>(ifr::kPromptOffset);  // its message
    status = AppendControl(checkRecord, nullptr, controls);
    if (EFI_ERROR(status)) return status;
  }
  offset = details->scopeEnd;
  return EFI_SUCCESS;
}

void Parser::TopPageRules(SETUP_PAGE_RECORD& page) {
  if (page.parentPageId != 0) return;
  for (const EFI_GUID& covered : context_.coveredGuids)
    if (covered == guid_) return;
  page.title = title_;
  if (!context_.sendForm) {
    page.flags |= SETUP_PAGE_NESTED;
    if (guid_ == EFI_HII_DRIVER_HEALTH_FORMSET_GUID) aborted_ = true;
    if (!IsHidden(guid_)) {
      page.flags |= SETUP_PAGE_DYNAMIC_TOP;
      page.parentPageId = context_.dynamicPagesParent;
    }
    return;
  }
  const bool asked = context_.sendFormGuid ? *context_.sendFormGuid == guid_ : !IsHidden(guid_);
  if (asked)
    page.flags &= ~SETUP_PAGE_NESTED;
  else
    page.flags |= SETUP_PAGE_NESTED;
}

EFI_STATUS Parser::Form(const ifr::IfrOp& op, size_t& offset) {
  SETUP_PAGE_RECORD page{};
  page.hiiHandle = handle_;
  auto formSetIndex = FormSetIndex();
  if (!formSetIndex) return formSetIndex.error();
  page.formSetIndex = *formSetIndex;
  page.formId = op.Get<uint16_t>(kFormIdOffset);
  page.pageId = static_cast<uint16_t>(context_.tables.pageCount());
  page.parentPageId = forms_.Parent(forms_.PageId(page.formId));
  if (op.code() == ifr::FORM) {
    page.title = op.Get<uint16_t>(kFormTitleOffset);
  } else {
    if (op.length() < kFormMapMinimumLength) return EFI_INVALID_PARAMETER;
    page.title = op.Get<uint16_t>(kFormMapMethodsOffset);
    for (size_t m = kFormMapMethodsOffset; m + kFormMapMethodSize <= op.length();
         m += kFormMapMethodSize) {
      if (op.Get<EFI_GUID>(m + 2) != kStandardFormGuid) continue;
      page.title = op.Get<uint16_t>(m);
      page.flags |= SETUP_PAGE_STANDARD_MAP;
      break;
    }
  }
  TopPageRules(page);

  std::vector<uint32_t> controls;
  std::vector<uint8_t> scopes;  // opcodes whose scope is open inside the form
  size_t conditionDepth = 0, condition = 0;
  bool locked = false;
  offset += op.length();
  for (;;) {
    auto next = ifr::OpcodeAt(package_, offset);
    if (!next) return EFI_VOLUME_CORRUPTED;
    const uint8_t code = next->code();
    if (code == ifr::END) {
      offset += next->length();
      if (scopes.empty()) break;  // the form closed
      if (IsCondition(scopes.back()) && --conditionDepth == 0) condition = 0;
      scopes.pop_back();
      continue;
    }
    if (IsCondition(code) && next->opensScope()) {
      if (conditionDepth++ == 0) condition = offset;
      scopes.push_back(code);
      offset += next->length();
      continue;
    }
    if (code == ifr::LOCKED) locked = true;
    if (code == ifr::MODAL_TAG) page.flags |= SETUP_PAGE_MODAL;
    if (code == ifr::VARSTORE || code == ifr::VARSTORE_EFI || code == ifr::VARSTORE_NAME_VALUE)
      stores_.AddVarStore(*next, handle_);
    const bool control =
        ifr::IsQuestion(code) || code == ifr::TEXT || code == ifr::SUBTITLE || code == ifr::RULE;
    auto inside = ifr::OpcodeAt(package_, offset + next->length());
    if (code == ifr::SUBTITLE && next->opensScope() && inside && inside->code() != ifr::END) {
      // A subtitle that holds statements: its record, then its contents as part of the form.
      size_t at = offset;
      EFI_STATUS status = Control(*next, at, condition, locked, page, controls);
      if (EFI_ERROR(status)) return status;
      scopes.push_back(code);
      offset += next->length();
      continue;
    }
    if (control) {
      EFI_STATUS status = Control(*next, offset, condition, locked, page, controls);
      if (EFI_ERROR(status)) return status;
      continue;
    }
    if (next->opensScope()) scopes.push_back(code);
    offset += next->length();
  }
  uint32_t pageId = 0;
  return context_.tables.AppendPage(page, controls, pageId);
}

EFI_STATUS Parser::AddRootEntry(uint16_t firstPageId) {
  context_.rootControls.push_back(kEmptyControlOffset);
  if (context_.rootEntryCount == 7) context_.rootControls.push_back(kEmptyControlOffset);
  SETUP_CONTROL_RECORD entry{};
  entry.hiiHandle = handle_;
  entry.kind = static_cast<uint16_t>(SETUP_CONTROL_KIND::SUBMENU);
  entry.targetPageId = firstPageId;
  entry.flags = SETUP_CONTROL_ACTIVE;
  ++context_.rootEntryCount;
  return AppendControl(entry, nullptr, context_.rootControls);
}

EFI_STATUS Parser::FormSet(const ifr::IfrOp& op, size_t offset) {
  guid_ = op.Get<EFI_GUID>(kFormSetGuidOffset);
  title_ = op.Get<uint16_t>(kFormSetTitleOffset);
  // Any class the form set lists admits it; the browser shows its caller's handles whatever
  // their class.
  bool admitted = context_.sendForm;
  const size_t classes = op.Get<uint8_t>(kFormSetFlagsOffset) & kClassGuidCountMask;
  for (size_t i = 0; i < classes; ++i) {
    const EFI_GUID listed = op.Get<EFI_GUID>(kClassGuidsOffset + i * sizeof(EFI_GUID));
    admitted = admitted || listed == EFI_HII_PLATFORM_SETUP_FORMSET_GUID ||
               listed == EFI_HII_DRIVER_HEALTH_FORMSET_GUID;
  }
  if (!admitted) return EFI_ABORTED;
  const auto firstPageId = static_cast<uint16_t>(context_.tables.pageCount());
  forms_.Build(package_, offset, firstPageId);
  return AddRootEntry(firstPageId);
}

EFI_STATUS Parser::Run() {
  if (package_.Read<uint8_t>(kPackageTypeOffset) != kFormsPackageType) return EFI_UNSUPPORTED;
  auto first = ifr::OpcodeAt(package_, kPackageHeaderSize);
  if (!first || first->code() != ifr::FORM_SET) return EFI_UNSUPPORTED;
  // The form set's scope holds everything else; the check below walks exactly that scope.
  if (!first->opensScope() || !OpcodesHoldTogether(package_)) return EFI_VOLUME_CORRUPTED;
  if (context_.tables.pageCount() == 0) return EFI_NOT_READY;  // the root page comes first

  EFI_STATUS status = FormSet(*first, kPackageHeaderSize);
  if (EFI_ERROR(status)) return status;
  size_t depth = 1;
  for (size_t at = kPackageHeaderSize + first->length(); depth != 0;) {
    auto op = ifr::OpcodeAt(package_, at);
    if (!op) return EFI_VOLUME_CORRUPTED;
    const uint8_t code = op->code();
    // A form is its scope; an opcode of a form without one holds nothing and is stepped over.
    if ((code == ifr::FORM || code == ifr::FORM_MAP) && op->opensScope()) {
      status = Form(*op, at);
      if (EFI_ERROR(status)) return status;
      continue;
    }
    if (code == ifr::GUID && op->Get<uint8_t>(kExtendedOpcodeOffset) == kExtensionClass)
      class_ = op->Get<uint16_t>(kExtensionValueOffset);
    if (code == ifr::GUID && op->Get<uint8_t>(kExtendedOpcodeOffset) == kExtensionSubclass)
      subclass_ = op->Get<uint16_t>(kExtensionValueOffset);
    if (code == ifr::VARSTORE || code == ifr::VARSTORE_EFI || code == ifr::VARSTORE_NAME_VALUE)
      stores_.AddVarStore(*op, handle_);
    if (IsCondition(code) && op->opensScope() && formSetCondition_ == 0) formSetCondition_ = at;
    if (code == ifr::END) {
      --depth;
      if (depth == 1) formSetCondition_ = 0;
    } else if (op->opensScope()) {
      ++depth;
    }
    at += op->length();
  }
  return aborted_ ? EFI_ABORTED : EFI_SUCCESS;
}

}  // namespace

EFI_STATUS ParseFormSet(FormSetParseContext& context, EFI_HII_HANDLE handle,
                        std::span<const uint8_t> package) {
  platform::ByteReader reader(package);
  auto length = reader.ReadU24(0);
  if (!length || *length < kPackageHeaderSize || *length > package.size())
    return EFI_VOLUME_CORRUPTED;
  return Parser(context, handle, package.first(*length)).Run();
}

}  // namespace forms
