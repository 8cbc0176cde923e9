#include "forms/conditions/ControlExpressionContext.h"

#include <algorithm>
#include <vector>

#include "engine/support/HiiString.h"
#include "forms/cache/VariableCache.h"
#include "forms/expr/ExpressionEvaluator.h"
#include "forms/ifr/IfrOpcode.h"
#include "forms/ifr/OpcodeFields.h"
#include "forms/records/FormTables.h"
#include "forms/records/RecordSearch.h"
#include "platform/Firmware.h"
#include "platform/PerBinding.h"
#include "platform/Pool.h"

namespace forms {
namespace {

// Rules may refer to rules; a chain this deep is a loop.
constexpr int kMaxRuleDepth = 8;
constexpr EFI_GUID EFI_USER_MANAGER_PROTOCOL_GUID = {
    0x6FD5B00C, 0xD426, 0x4283, {0x98, 0x87, 0x6C, 0xF5, 0xCF, 0x1C, 0xB1, 0xFE}};

bool IsQuestionRecord(const SETUP_CONTROL_RECORD& control) {
  const SETUP_CONTROL_KIND kind = ControlKind(control);
  return control.ifrOpcode != 0 && kind != SETUP_CONTROL_KIND::INCONSISTENT &&
         kind != SETUP_CONTROL_KIND::NOSUBMIT && kind != SETUP_CONTROL_KIND::RULE;
}

const SETUP_CONTROL_RECORD* FindOnPage(uint32_t pageId, EFI_HII_HANDLE handle, uint16_t id,
                                       bool rule) {
  const SETUP_PAGE_RECORD* page = GetPage(pageId);
  if (page == nullptr || page->hiiHandle != handle) return nullptr;
  for (uint32_t i = 0; i < page->controlCount; ++i) {
    const SETUP_CONTROL_RECORD* control = GetControl(page->controlOffsets[i]);
    if (control == nullptr || control->questionId != id) continue;
    if (rule ? ControlKind(*control) == SETUP_CONTROL_KIND::RULE : IsQuestionRecord(*control))
      return control;
  }
  return nullptr;
}

// The question on the control's own page, else on any page of its form set.
const SETUP_CONTROL_RECORD* FindQuestion(const SETUP_CONTROL_RECORD& from, uint16_t id) {
  if (auto* control = FindOnPage(from.pageId, from.hiiHandle, id, false)) return control;
  for (uint32_t page = 1; page < PageCount(); ++page)
    if (auto* control = FindOnPage(page, from.hiiHandle, id, false)) return control;
  return nullptr;
}

uint64_t LittleEndian(const std::vector<uint8_t>& bytes, size_t size) {
  uint64_t value = 0;
  for (size_t i = 0; i < size && i < bytes.size() && i < sizeof(value); ++i)
    value |= uint64_t{bytes[i]} << (8 * i);
  return value;
}

size_t TypeSize(uint8_t type) {
  switch (type) {
    case IFR_TYPE_UINT16:
      return 2;
    case IFR_TYPE_UINT32:
    case IFR_TYPE_DATE:
      return 4;
    case IFR_TYPE_UINT64:
      return 8;
    case IFR_TYPE_TIME:
      return 3;
    default:
      return 1;
  }
}

// Expressions that compute values run each time a page is drawn: bytes the cache already holds
// are not written again, so that running them changes nothing that counts as an edit.
EFI_STATUS StoreIfChanged(uint32_t index, UINTN offset, const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> cached(bytes.size());
  if (!EFI_ERROR(GetVariableValue(index, offset, cached.size(), cached.data(), false)) &&
      cached == bytes)
    return EFI_SUCCESS;
  return SetVariableValue(index, offset, bytes.size(), bytes.data());
}

}  // namespace

namespace {
platform::PerBinding<std::vector<platform::ByteReader>> gOpcodeCopies;
}  // namespace

void RegisterOpcodeCopy(const uint8_t* start, size_t size) {
  gOpcodeCopies->push_back(platform::ByteReader(start, size));
}

void ForgetOpcodeCopies() { gOpcodeCopies->clear(); }

std::optional<platform::ByteReader> OpcodeCopyHolding(uint64_t address) {
  for (const platform::ByteReader& copy : gOpcodeCopies.Get()) {
    const auto start = reinterpret_cast<uintptr_t>(copy.bytes().data());
    if (address >= start && address < start + copy.size()) return copy;
  }
  return std::nullopt;
}

std::optional<platform::ByteReader> FormsPackageHolding(uint64_t address) {
  for (const HII_HANDLE_RECORD& record : gHandleRecords) {
    const uint8_t* base = record.formsPackage.get();
    if (base == nullptr) continue;
    const size_t length = base[0] | base[1] << 8 | static_cast<size_t>(base[2]) << 16;
    const auto start = reinterpret_cast<uintptr_t>(base);
    if (address >= start && address < start + length) return platform::ByteReader(base, length);
  }
  return std::nullopt;
}

std::expected<HiiValue, EFI_STATUS> ReadQuestionValue(const SETUP_CONTROL_RECORD& question) {
  const uint8_t* op = ifr::QuestionOpcode(question);
  const uint8_t code = ifr::IfrOp(op).code();
  size_t width = ifr::GetQuestionWidth(op);
  if (code == ifr::ORDERED_LIST) width = question.valueWidth;
  if (question.variableIndex == kNoVariable || width == 0) return HiiValue::Undefined();
  std::vector<uint8_t> bytes(width);
  EFI_STATUS status = GetVariableValue(question.variableIndex, ifr::GetVariableOffset(question),
                                       width, bytes.data(), false);
  if (EFI_ERROR(status)) return std::unexpected(status);
  switch (code) {
    case ifr::ONE_OF:
    case ifr::NUMERIC: {
      const auto type =
          static_cast<uint8_t>(ifr::IfrOp(op).Get<uint8_t>(13) & ifr::kNumericSizeMask);
      return HiiValue::Number(type, LittleEndian(bytes, width));
    }
    case ifr::CHECKBOX:
      return HiiValue::Boolean(bytes[0] != 0);
    case ifr::DATE:
      return HiiValue::Number(IFR_TYPE_DATE, LittleEndian(bytes, width));
    case ifr::TIME:
      return HiiValue::Number(IFR_TYPE_TIME, LittleEndian(bytes, width));
    case ifr::STRING:
    case ifr::PASSWORD: {
      std::u16string text;
      for (size_t i = 0; i + 1 < width; i += 2) {
        const auto c = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
        if (c == 0) break;
        text += c;
      }
      return HiiValue::String(std::move(text));
    }
    case ifr::ORDERED_LIST:
      return HiiValue{IFR_TYPE_BUFFER, 0, {}, std::move(bytes)};
    default:
      return HiiValue::Undefined();
  }
}

EFI_STATUS WriteQuestionValue(const SETUP_CONTROL_RECORD& question, const HiiValue& value) {
  if (!value.isArithmetic()) return EFI_UNSUPPORTED;
  const size_t width = std::min<size_t>(ifr::GetQuestionWidth(ifr::QuestionOpcode(question)), 8);
  if (question.variableIndex == kNoVariable || width == 0) return EFI_UNSUPPORTED;
  std::vector<uint8_t> bytes(width);
  for (size_t i = 0; i < width; ++i) bytes[i] = static_cast<uint8_t>(value.number >> (8 * i));
  return StoreIfChanged(question.variableIndex, ifr::GetVariableOffset(question), bytes);
}

std::expected<HiiValue, EFI_STATUS> ControlExpressionContext::QuestionValue(uint16_t questionId) {
  const SETUP_CONTROL_RECORD* question = FindQuestion(control_, questionId);
  if (question == nullptr) return std::unexpected(EFI_NOT_FOUND);
  return ReadQuestionValue(*question);
}

std::expected<HiiValue, EFI_STATUS> ControlExpressionContext::ThisValue() {
  // A check record carries the question id of the question that owns it.
  return QuestionValue(control_.questionId);
}

std::expected<HiiValue, EFI_STATUS> ControlExpressionContext::GetStoreValue(uint16_t varStoreId,
                                                                            uint16_t offset,
                                                                            uint8_t type) {
  auto index = FindVariableIndexByVarStoreId(varStoreId, control_);
  if (!index) return std::unexpected(index.error());
  std::vector<uint8_t> bytes(TypeSize(type));
  EFI_STATUS status = GetVariableValue(*index, offset, bytes.size(), bytes.data(), false);
  if (EFI_ERROR(status)) return std::unexpected(status);
  return HiiValue::Number(type, LittleEndian(bytes, bytes.size()));
}

EFI_STATUS ControlExpressionContext::SetStoreValue(uint16_t varStoreId, uint16_t offset,
                                                   const HiiValue& value) {
  auto index = FindVariableIndexByVarStoreId(varStoreId, control_);
  if (!index) return index.error();
  if (!value.isArithmetic()) return EFI_UNSUPPORTED;
  std::vector<uint8_t> bytes(TypeSize(value.type));
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<uint8_t>(value.number >> (8 * i));
  return StoreIfChanged(*index, offset, bytes);
}

std::optional<std::u16string> ControlExpressionContext::String(EFI_STRING_ID id) {
  platform::PoolPtr<char16_t> text(HiiGetString(control_.hiiHandle, id, nullptr));
  if (!text) return std::nullopt;
  return std::u16string(text.get());
}

std::expected<HiiValue, EFI_STATUS> ControlExpressionContext::RuleValue(uint8_t ruleId) {
  if (ruleDepth_ >= kMaxRuleDepth) return std::unexpected(EFI_INVALID_PARAMETER);
  const SETUP_CONTROL_RECORD* rule = FindOnPage(control_.pageId, control_.hiiHandle, ruleId, true);
  if (rule == nullptr) return std::unexpected(EFI_NOT_FOUND);
  auto package = FormsPackageHolding(rule->conditionOpcode);
  if (!package) return std::unexpected(EFI_NOT_FOUND);
  const size_t offset =
      rule->conditionOpcode - reinterpret_cast<uintptr_t>(package->bytes().data());
  ControlExpressionContext nested(*rule, ruleDepth_ + 1);
  return EvaluateOperations(*package, offset, nested);
}

bool ControlExpressionContext::HasAccess(const EFI_GUID&) {
  // Without a user manager every user may do everything. The manager's own access check is not
  // consulted, so with one present nothing is granted.
  return platform::LocateProtocol<void>(EFI_USER_MANAGER_PROTOCOL_GUID) == nullptr;
}

std::optional<bool> ControlExpressionContext::MatchPattern(const std::u16string&,
                                                           const std::u16string&, const EFI_GUID&) {
  return std::nullopt;  // the platform offers no regular-expression service
}

}  // namespace forms
