// IFR opcodes as the UEFI standard encodes them, and a view of one opcode that reads its fields
// only inside its own length.
//
// An opcode is a 2-byte header (the opcode, then 7 bits of length and a scope bit) and its
// fields. Records of the form tables point at opcodes inside the engine's copy of a forms
// package; the parser admits an opcode only when its whole length lies inside the package, so
// the header of every recorded opcode can be read, and a field beyond an opcode's own length
// (a driver's short opcode) reads as 0 instead of reaching into the next one.
#pragma once

#include <cstddef>

#include "forms/records/SetupControlRecord.h"
#include "platform/ByteReader.h"

namespace forms::ifr {

enum Opcode : uint8_t {
  FORM = 0x01,
  SUBTITLE = 0x02,
  TEXT = 0x03,
  IMAGE = 0x04,
  ONE_OF = 0x05,
  CHECKBOX = 0x06,
  NUMERIC = 0x07,
  PASSWORD = 0x08,
  ONE_OF_OPTION = 0x09,
  SUPPRESS_IF = 0x0A,
  LOCKED = 0x0B,
  ACTION = 0x0C,
  RESET_BUTTON = 0x0D,
  FORM_SET = 0x0E,
  REF = 0x0F,
  NO_SUBMIT_IF = 0x10,
  INCONSISTENT_IF = 0x11,
  EQ_ID_VAL = 0x12,
  EQ_ID_ID = 0x13,
  EQ_ID_VAL_LIST = 0x14,
  AND = 0x15,
  OR = 0x16,
  NOT = 0x17,
  RULE = 0x18,
  GRAYOUT_IF = 0x19,
  DATE = 0x1A,
  TIME = 0x1B,
  STRING = 0x1C,
  REFRESH = 0x1D,
  DISABLE_IF = 0x1E,
  TO_LOWER = 0x20,
  TO_UPPER = 0x21,
  MAP = 0x22,
  ORDERED_LIST = 0x23,
  VARSTORE = 0x24,
  VARSTORE_NAME_VALUE = 0x25,
  VARSTORE_EFI = 0x26,
  VARSTORE_DEVICE = 0x27,
  VERSION = 0x28,
  END = 0x29,
  MATCH = 0x2A,
  GET = 0x2B,
  SET = 0x2C,
  READ = 0x2D,
  WRITE = 0x2E,
  EQUAL = 0x2F,
  NOT_EQUAL = 0x30,
  GREATER_THAN = 0x31,
  GREATER_EQUAL = 0x32,
  LESS_THAN = 0x33,
  LESS_EQUAL = 0x34,
  BITWISE_AND = 0x35,
  BITWISE_OR = 0x36,
  BITWISE_NOT = 0x37,
  SHIFT_LEFT = 0x38,
  SHIFT_RIGHT = 0x39,
  ADD = 0x3A,
  SUBTRACT = 0x3B,
  MULTIPLY = 0x3C,
  DIVIDE = 0x3D,
  MODULO = 0x3E,
  RULE_REF = 0x3F,
  QUESTION_REF1 = 0x40,
  QUESTION_REF2 = 0x41,
  UINT8 = 0x42,
  UINT16 = 0x43,
  UINT32 = 0x44,
  UINT64 = 0x45,
  TRUE = 0x46,
  FALSE = 0x47,
  TO_UINT = 0x48,
  TO_STRING = 0x49,
  TO_BOOLEAN = 0x4A,
  MID = 0x4B,
  FIND = 0x4C,
  TOKEN = 0x4D,
  STRING_REF1 = 0x4E,
  STRING_REF2 = 0x4F,
  CONDITIONAL = 0x50,
  QUESTION_REF3 = 0x51,
  ZERO = 0x52,
  ONE = 0x53,
  ONES = 0x54,
  UNDEFINED = 0x55,
  LENGTH = 0x56,
  DUP = 0x57,
  THIS = 0x58,
  SPAN = 0x59,
  VALUE = 0x5A,
  DEFAULT = 0x5B,
  DEFAULTSTORE = 0x5C,
  FORM_MAP = 0x5D,
  CATENATE = 0x5E,
  GUID = 0x5F,
  SECURITY = 0x60,
  MODAL_TAG = 0x61,
  REFRESH_ID = 0x62,
  WARNING_IF = 0x63,
  MATCH2 = 0x64,
};

inline constexpr uint8_t kLengthMask = 0x7F;
inline constexpr uint8_t kScopeBit = 0x80;
inline constexpr size_t kHeaderSize = 2;

// Field offsets shared by statements and questions.
inline constexpr size_t kPromptOffset = 2;
inline constexpr size_t kHelpOffset = 4;
inline constexpr size_t kQuestionIdOffset = 6;
inline constexpr size_t kVarStoreIdOffset = 8;
inline constexpr size_t kVarStoreInfoOffset = 10;
inline constexpr size_t kQuestionFlagsOffset = 12;
inline constexpr size_t kQuestionDataOffset = 13;  // the first byte after the question header

// Question flags (byte 12).
inline constexpr uint8_t kQuestionReadOnly = 0x01;
inline constexpr uint8_t kQuestionCallback = 0x04;
inline constexpr uint8_t kQuestionResetRequired = 0x10;

// The low bits of a ONE_OF's or NUMERIC's flags give its value size: 1 << (flags & mask).
inline constexpr uint8_t kNumericSizeMask = 0x03;

// Whether an opcode is a question: it carries the question header.
constexpr bool IsQuestion(uint8_t code) {
  switch (code) {
    case ONE_OF:
    case CHECKBOX:
    case NUMERIC:
    case PASSWORD:
    case ACTION:
    case RESET_BUTTON:
    case REF:
    case DATE:
    case TIME:
    case STRING:
    case ORDERED_LIST:
      return true;
    default:
      return false;
  }
}

class IfrOp {
 public:
  // `op` is a recorded opcode (see above) or null, which reads as an empty opcode.
  explicit IfrOp(const uint8_t* op) : reader_(op, op == nullptr ? 0 : op[1] & kLengthMask) {}
  explicit IfrOp(platform::ByteReader bytes) : reader_(bytes) {}

  bool empty() const { return reader_.size() < kHeaderSize; }
  uint8_t code() const { return Get<uint8_t>(0); }
  uint8_t length() const { return static_cast<uint8_t>(reader_.size()); }
  bool opensScope() const { return (Get<uint8_t>(1) & kScopeBit) != 0; }
  const uint8_t* data() const { return reader_.bytes().data(); }

  // The field at `offset`, or 0 when the opcode is too short for it.
  template <typename T>
  T Get(size_t offset) const {
    return reader_.Read<T>(offset).value_or(T{});
  }
  const platform::ByteReader& bytes() const { return reader_; }

 private:
  platform::ByteReader reader_;
};

// The opcode at `offset` of a package's bytes when its header and whole length lie inside them
// and its length covers at least the header; nothing otherwise.
inline std::optional<IfrOp> OpcodeAt(const platform::ByteReader& package, size_t offset) {
  auto length = package.Read<uint8_t>(offset + 1);
  if (!length) return std::nullopt;
  const size_t size = *length & kLengthMask;
  if (size < kHeaderSize) return std::nullopt;
  auto bytes = package.Sub(offset, size);
  if (!bytes) return std::nullopt;
  return IfrOp(*bytes);
}

// The opcodes a run-time control record points at (null when it has none).
inline const uint8_t* QuestionOpcode(const SETUP_CONTROL_RECORD& control) {
  return reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(control.ifrOpcode));
}
inline const uint8_t* ConditionOpcode(const SETUP_CONTROL_RECORD& control) {
  return reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(control.conditionOpcode));
}

}  // namespace forms::ifr
