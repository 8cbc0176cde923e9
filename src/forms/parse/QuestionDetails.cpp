#include "forms/parse/QuestionDetails.h"

#include <cstring>

#include "engine/support/HiiString.h"
#include "forms/ifr/OpcodeFields.h"
#include "platform/Pool.h"

namespace forms {
namespace {

// IFR value types.
enum ValueType : uint8_t {
  kTypeUint8 = 0,
  kTypeUint16 = 1,
  kTypeUint32 = 2,
  kTypeUint64 = 3,
  kTypeBoolean = 4,
  kTypeTime = 5,
  kTypeDate = 6,
  kTypeString = 7,
  kTypeOther = 8,
  kTypeBuffer = 11,
  kTypeRef = 12,
};

constexpr size_t kOptionFlagsOffset = 4;
constexpr size_t kOptionTypeOffset = 5;
constexpr size_t kOptionValueOffset = 6;
constexpr uint8_t kOptionDefault = 0x10;
constexpr uint8_t kOptionManufacturingDefault = 0x20;
constexpr size_t kDefaultIdOffset = 2;
constexpr size_t kDefaultTypeOffset = 4;
constexpr size_t kDefaultValueOffset = 5;
constexpr size_t kCheckboxFlagsOffset = 13;
constexpr uint8_t kCheckboxDefault = 0x01;
constexpr uint8_t kCheckboxManufacturingDefault = 0x02;
constexpr size_t kOrderedListMaxContainersOffset = 13;
constexpr size_t kDateTimeFlagsOffset = 13;
constexpr uint8_t kDateTimeStorageMask = 0x30;
constexpr uint8_t kDateTimeInClock = 0x10;
constexpr size_t kRefreshIntervalOffset = 2;
constexpr size_t kDevicePathOffset = 2;
constexpr size_t kGuidOffset = 2;
constexpr uint32_t kClockRefresh = 5;
constexpr uint32_t kRefreshTicksPerSecond = 5;
constexpr uint32_t kMaxRefresh = 0xFF;
constexpr EFI_GUID kMarkedCheckboxGuid = {
    0x7FDE1BF0, 0xD936, 0x4E50, {0xAE, 0xF6, 0x56, 0xA1, 0x6D, 0x46, 0x1C, 0xB6}};

size_t TypeSize(uint8_t type) {
  switch (type) {
    case kTypeUint8:
    case kTypeBoolean:
      return 1;
    case kTypeUint16:
    case kTypeString:
      return 2;
    case kTypeUint32:
    case kTypeDate:
      return 4;
    case kTypeTime:
      return 3;
    case kTypeUint64:
      return 8;
    default:
      return 0;
  }
}

bool HasStorage(uint8_t code) {
  return ifr::IsQuestion(code) && code != ifr::REF && code != ifr::RESET_BUTTON;
}

// The bytes a question stores, as far as its opcode tells.
size_t OwnWidth(const ifr::IfrOp& question, uint8_t elementType) {
  if (question.code() == ifr::ORDERED_LIST) {
    const size_t element = TypeSize(elementType) != 0 ? TypeSize(elementType) : 1;
    return question.Get<uint8_t>(kOrderedListMaxContainersOffset) * element;
  }
  return ifr::GetQuestionWidth(question.data());
}

// A default's value. A STRING default names a string of the form set: its text is the value.
std::vector<uint8_t> DefaultValue(const ifr::IfrOp& op, size_t valueOffset, uint8_t type,
                                  EFI_HII_HANDLE handle) {
  auto bytes = [&](size_t size) {
    std::vector<uint8_t> value(size);
    for (size_t i = 0; i < size; ++i) value[i] = op.Get<uint8_t>(valueOffset + i);
    return value;
  };
  if (type == kTypeString) {
    platform::PoolPtr<char16_t> text(HiiGetString(handle, op.Get<uint16_t>(valueOffset), nullptr));
    std::vector<uint8_t> value;
    for (const char16_t* c = text.get(); c != nullptr && *c != 0; ++c) {
      value.push_back(static_cast<uint8_t>(*c));
      value.push_back(static_cast<uint8_t>(*c >> 8));
    }
    return value;
  }
  if (type == kTypeBuffer) return bytes(op.length() > valueOffset ? op.length() - valueOffset : 0);
  return bytes(TypeSize(type));
}

class QuestionWalk {
 public:
  QuestionWalk(const platform::ByteReader& package, EFI_HII_HANDLE handle, VarStoreMap& stores)
      : package_(package), handle_(handle), stores_(stores) {}

  std::optional<QuestionDetails> Run(size_t offset);

 private:
  void Question(const ifr::IfrOp& op);
  void Scoped(const ifr::IfrOp& op, size_t offset);
  void Default(const ifr::IfrOp& op, size_t offset);
  void AddDefault(uint16_t id, std::vector<uint8_t> value);
  void Finish(const ifr::IfrOp& question);

  const platform::ByteReader& package_;
  EFI_HII_HANDLE handle_;
  VarStoreMap& stores_;
  QuestionDetails details_;
  bool hasDefault_ = false;
  uint8_t elementType_ = 0xFF;  // the type of the first option
  size_t valueSize_ = 0;        // the widest default value met
};

void QuestionWalk::AddDefault(uint16_t id, std::vector<uint8_t> value) {
  hasDefault_ = true;
  valueSize_ = std::max(valueSize_, value.size());
  if (id == kStandardDefaultId) details_.standard = value;
  if (id == kManufacturingDefaultId || id == kBoardManufacturingDefaultId)
    details_.manufacturing = value;
  details_.defaults.push_back({id, std::move(value)});
}

void QuestionWalk::Question(const ifr::IfrOp& op) {
  const uint8_t flags = op.Get<uint8_t>(ifr::kQuestionFlagsOffset);
  if (flags & ifr::kQuestionReadOnly) details_.flags |= SETUP_CONTROL_READ_ONLY;
  if (flags & ifr::kQuestionCallback) details_.flags |= SETUP_CONTROL_INTERACTIVE;
  if (flags & ifr::kQuestionResetRequired) details_.flags |= SETUP_CONTROL_RESET_REQUIRED;
  if (HasStorage(op.code())) {
    details_.variableIndex =
        stores_.GetQuestionVariableIndex(op.Get<uint16_t>(ifr::kVarStoreIdOffset), handle_, op);
    stores_.NoteQuestionInfo(details_.variableIndex, op.Get<uint16_t>(ifr::kVarStoreInfoOffset));
  }
  if (op.code() == ifr::CHECKBOX) {
    // A check box always has both defaults in its flags: off is a default too.
    const uint8_t defaults = op.Get<uint8_t>(kCheckboxFlagsOffset);
    hasDefault_ = true;
    valueSize_ = 1;
    details_.standard = {static_cast<uint8_t>((defaults & kCheckboxDefault) ? 1 : 0)};
    details_.manufacturing = {
        static_cast<uint8_t>((defaults & kCheckboxManufacturingDefault) ? 1 : 0)};
  }
  if ((op.code() == ifr::DATE || op.code() == ifr::TIME) &&
      (op.Get<uint8_t>(kDateTimeFlagsOffset) & kDateTimeStorageMask) == kDateTimeInClock)
    details_.flags |= kClockRefresh << SETUP_CONTROL_REFRESH_INTERVAL_SHIFT;
}

void QuestionWalk::Default(const ifr::IfrOp& op, size_t offset) {
  const uint16_t id = op.Get<uint16_t>(kDefaultIdOffset);
  const uint8_t type = op.Get<uint8_t>(kDefaultTypeOffset);
  if (!op.opensScope()) {
    AddDefault(id, DefaultValue(op, kDefaultValueOffset, type, handle_));
    return;
  }
  // A default given by an expression: a VALUE of one constant is that constant; anything else
  // cannot be loaded from the record.
  auto value = ifr::OpcodeAt(package_, offset + op.length());
  std::optional<ifr::IfrOp> constant;
  if (value && value->code() == ifr::VALUE)
    constant = ifr::OpcodeAt(package_, offset + op.length() + value->length());
  if (type != kTypeRef && constant && constant->code() >= ifr::UINT8 &&
      constant->code() <= ifr::UINT64) {
    AddDefault(id, DefaultValue(*constant, 2, static_cast<uint8_t>(constant->code() - ifr::UINT8),
                                handle_));
    return;
  }
  details_.flags |= SETUP_CONTROL_DEFAULT_NOT_LOADABLE;
  AddDefault(id, {});
}

void QuestionWalk::Scoped(const ifr::IfrOp& op, size_t offset) {
  switch (op.code()) {
    case ifr::ONE_OF_OPTION: {
      const uint8_t type = op.Get<uint8_t>(kOptionTypeOffset);
      if (elementType_ == 0xFF) elementType_ = type;
      const uint8_t flags = op.Get<uint8_t>(kOptionFlagsOffset);
      auto value = DefaultValue(op, kOptionValueOffset, type, handle_);
      if (flags & kOptionDefault) AddDefault(kStandardDefaultId, value);
      if (flags & kOptionManufacturingDefault) AddDefault(kManufacturingDefaultId, value);
      break;
    }
    case ifr::DEFAULT:
      Default(op, offset);
      break;
    case ifr::REFRESH: {
      const uint32_t ticks =
          std::min(kMaxRefresh, op.Get<uint8_t>(kRefreshIntervalOffset) * kRefreshTicksPerSecond);
      details_.flags = (details_.flags & ~SETUP_CONTROL_REFRESH_INTERVAL_MASK) |
                       (ticks << SETUP_CONTROL_REFRESH_INTERVAL_SHIFT);
      break;
    }
    case ifr::REFRESH_ID:
      details_.flags |= SETUP_CONTROL_REFRESH_ID;
      break;
    case ifr::LOCKED:
      details_.flags |= SETUP_CONTROL_READ_ONLY;
      break;
    case ifr::VARSTORE_DEVICE:
      details_.devicePathString = op.Get<uint16_t>(kDevicePathOffset);
      break;
    case ifr::GUID:
      if (op.Get<EFI_GUID>(kGuidOffset) == kMarkedCheckboxGuid) details_.marked = true;
      break;
    case ifr::READ:
    case ifr::WRITE:
    case ifr::MAP:
      details_.computed = true;
      break;
    case ifr::INCONSISTENT_IF:
    case ifr::NO_SUBMIT_IF:
      details_.checks.push_back(offset);
      break;
    default:
      break;
  }
}

void QuestionWalk::Finish(const ifr::IfrOp& question) {
  if (!hasDefault_) return;
  const size_t own = OwnWidth(question, elementType_);
  details_.width = static_cast<uint16_t>(own != 0 ? own : valueSize_);
  for (auto* value : {&details_.standard, &details_.manufacturing}) value->resize(details_.width);
  for (auto& entry : details_.defaults) entry.value.resize(details_.width);
}

std::optional<QuestionDetails> QuestionWalk::Run(size_t offset) {
  auto question = ifr::OpcodeAt(package_, offset);
  if (!question) return std::nullopt;
  Question(*question);
  size_t at = offset + question->length();
  size_t depth = question->opensScope() ? 1 : 0;
  size_t defaultDepth = 0;  // inside a DEFAULT's expression nothing speaks for the question
  while (depth != 0) {
    auto op = ifr::OpcodeAt(package_, at);
    if (!op) return std::nullopt;
    if (defaultDepth == 0) Scoped(*op, at);
    if (op->code() == ifr::END) {
      --depth;
      if (defaultDepth != 0) --defaultDepth;
    } else if (op->opensScope()) {
      ++depth;
      if (defaultDepth != 0 || op->code() == ifr::DEFAULT) ++defaultDepth;
    }
    at += op->length();
  }
  details_.scopeEnd = at;
  Finish(*question);
  return std::move(details_);
}

}  // namespace

std::optional<QuestionDetails> ParseQuestionDetails(const platform::ByteReader& package,
                                                    size_t offset, EFI_HII_HANDLE handle,
                                                    VarStoreMap& stores) {
  return QuestionWalk(package, handle, stores).Run(offset);
}

}  // namespace forms
