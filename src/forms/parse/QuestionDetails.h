// What a question's opcode and its scope say about its storage, defaults, flags and checks.
#pragma once

#include <vector>

#include "forms/ifr/IfrOpcode.h"
#include "forms/parse/VarStoreMap.h"

namespace forms {

struct QuestionDefault {
  uint16_t defaultId;
  std::vector<uint8_t> value;
};

struct QuestionDetails {
  uint32_t variableIndex = kNoVariable;
  uint16_t width = 0;  // bytes of each stored default; 0 without any default
  std::vector<uint8_t> standard, manufacturing;  // `width` bytes each when width is not 0
  std::vector<QuestionDefault> defaults;         // in opcode order
  uint32_t flags = 0;                            // control flags the scope gives
  EFI_STRING_ID devicePathString = 0;
  bool marked = false;         // a CHECKBOX carrying the marked-checkbox GUID opcode
  bool computed = false;       // READ, WRITE or MAP in the scope
  std::vector<size_t> checks;  // offsets of its INCONSISTENT_IF and NO_SUBMIT_IF opcodes
  size_t scopeEnd = 0;         // offset just past the question's scope
};

// The question opcode at `offset` of `package` (whose opcodes have been checked). Returns
// nothing when its scope does not close inside the package.
std::optional<QuestionDetails> ParseQuestionDetails(const platform::ByteReader& package,
                                                    size_t offset, EFI_HII_HANDLE handle,
                                                    VarStoreMap& stores);

// The default ids that fill the stored defaults.
inline constexpr uint16_t kStandardDefaultId = 0x0000;
inline constexpr uint16_t kManufacturingDefaultId = 0x0001;
inline constexpr uint16_t kBoardManufacturingDefaultId = 0x0020;

}  // namespace forms
