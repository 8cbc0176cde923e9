// The variable stores of the form set being parsed: each var-store opcode becomes a variable
// record (or reuses one that describes the same store), and each question learns the variable
// index under which the variable cache keeps its bytes.
#pragma once

#include <expected>
#include <vector>

#include "forms/ifr/IfrOpcode.h"
#include "forms/records/FormTableBuilder.h"

namespace forms {

// The first variable record with this GUID named exactly "Setup" or "setup".
std::optional<uint32_t> FindSetupVariable(FormTableBuilder& tables, const EFI_GUID& formSetGuid);

class VarStoreMap {
 public:
  explicit VarStoreMap(FormTableBuilder& tables) : tables_(tables) {}

  // Records a VARSTORE, VARSTORE_EFI or VARSTORE_NAME_VALUE opcode of `handle`'s form set.
  // INVALID_PARAMETER for an opcode too short for its fields or whose name does not fit a
  // record (the store is then unknown, and its questions have no variable); OUT_OF_RESOURCES.
  EFI_STATUS AddVarStore(const ifr::IfrOp& op, EFI_HII_HANDLE handle);

  // The variable of a question of `handle`'s form set that names `varStoreId`; kNoVariable when
  // the form set declared no such store. A question of a name/value store gets a record of its
  // own, named by its name string. A question with var-store id 0 has no storage in its form
  // set: it gets a private record that is neither read from nor written to storage.
  uint32_t GetQuestionVariableIndex(uint16_t varStoreId, EFI_HII_HANDLE handle,
                                    const ifr::IfrOp& question);

  // Records on an EFI-variable or name/value store the var-store info of the last question of
  // it that was parsed.
  void NoteQuestionInfo(uint32_t variableIndex, uint16_t varStoreInfo);

  // Forgets the stores of the form set parsed; the records stay.
  void Clear() { nodes_.clear(); }

 private:
  struct Node {
    uint32_t varStoreId;
    uint32_t variableIndex;
    EFI_HII_HANDLE handle;
  };

  std::optional<uint32_t> FindSharedRecord(const SETUP_VARIABLE_RECORD& store);
  uint32_t NameValueQuestionIndex(uint32_t storeIndex, EFI_HII_HANDLE handle,
                                  const ifr::IfrOp& question);
  uint32_t PrivateValueIndex(EFI_HII_HANDLE handle, const ifr::IfrOp& question);

  FormTableBuilder& tables_;
  std::vector<Node> nodes_;
};

}  // namespace forms
