#include "forms/parse/VarStoreMap.h"

#include <cstring>

#include "engine/support/HiiString.h"
#include "forms/ifr/OpcodeFields.h"
#include "platform/Pool.h"

namespace forms {
namespace {

// Var-store opcode fields.
constexpr size_t kBufferGuidOffset = 2;
constexpr size_t kBufferIdOffset = 18;
constexpr size_t kBufferSizeOffset = 20;
constexpr size_t kBufferNameOffset = 22;
constexpr size_t kStoreIdOffset = 2;  // name/value and EFI-variable stores
constexpr size_t kStoreGuidOffset = 4;
constexpr size_t kNameValueLength = 20;
constexpr size_t kEfiAttributesOffset = 20;
constexpr size_t kEfiSizeOffset = 24;
constexpr size_t kEfiNameOffset = 26;

constexpr uint32_t kPrivateValueFlags = SETUP_STORE_READ_ONLY | SETUP_STORE_CACHE_ONLY;

// Copies a NUL-terminated name into the record; false when it does not fit with its NUL.
template <typename Char>
bool SetName(SETUP_VARIABLE_RECORD& record, const Char* name, size_t available) {
  size_t length = 0;
  while (length < available && name[length] != 0) ++length;
  if (length == available || length >= kVariableNameCapacity) return false;
  std::memset(record.name, 0, sizeof(record.name));
  for (size_t i = 0; i < length; ++i) {
    if constexpr (sizeof(Char) == 1)
      record.name[i] = static_cast<uint8_t>(name[i]);  // ASCII names are widened
    else
      record.name[i] = name[i];
  }
  return true;
}

bool SameName(const SETUP_VARIABLE_RECORD& a, const SETUP_VARIABLE_RECORD& b) {
  return VariableName(a) == VariableName(b);
}

// The record a var-store opcode describes, before it is matched against the list.
std::expected<SETUP_VARIABLE_RECORD, EFI_STATUS> ReadStore(const ifr::IfrOp& op) {
  SETUP_VARIABLE_RECORD store{};
  auto name = [&](size_t offset) {
    return op.length() > offset &&
           SetName(store, reinterpret_cast<const char*>(op.data() + offset), op.length() - offset);
  };
  switch (op.code()) {
    case ifr::VARSTORE:
      if (!name(kBufferNameOffset)) return std::unexpected(EFI_INVALID_PARAMETER);
      store.vendorGuid = op.Get<EFI_GUID>(kBufferGuidOffset);
      store.varStoreId = op.Get<uint16_t>(kBufferIdOffset);
      store.size = op.Get<uint16_t>(kBufferSizeOffset);
      return store;
    case ifr::VARSTORE_NAME_VALUE:
      if (op.length() < kNameValueLength) return std::unexpected(EFI_INVALID_PARAMETER);
      store.varStoreId = op.Get<uint16_t>(kStoreIdOffset);
      store.vendorGuid = op.Get<EFI_GUID>(kStoreGuidOffset);
      store.flags = SETUP_STORE_NAME_VALUE;
      return store;
    case ifr::VARSTORE_EFI:
      if (!name(kEfiNameOffset)) return std::unexpected(EFI_INVALID_PARAMETER);
      store.varStoreId = op.Get<uint16_t>(kStoreIdOffset);
      store.vendorGuid = op.Get<EFI_GUID>(kStoreGuidOffset);
      store.attributes = op.Get<uint32_t>(kEfiAttributesOffset);
      store.size = op.Get<uint16_t>(kEfiSizeOffset);
      store.flags = SETUP_STORE_EFI_VARIABLE;
      return store;
    default:
      return std::unexpected(EFI_INVALID_PARAMETER);
  }
}

}  // namespace

std::optional<uint32_t> FindSetupVariable(FormTableBuilder& tables, const EFI_GUID& formSetGuid) {
  for (uint32_t i = 0; i < tables.variableCount(); ++i) {
    const SETUP_VARIABLE_RECORD* variable = tables.VariableAt(i);
    if (variable == nullptr || EFI_GUID(variable->vendorGuid) != formSetGuid) continue;
    const std::u16string name = VariableName(*variable);
    if (name == u"Setup" || name == u"setup") return i;
  }
  return std::nullopt;
}

// A buffer or EFI-variable store is the same store as an existing record of the same GUID and
// name when that record is this form set's, or lives in NVRAM (every form set that declares it
// shares it), or is not bound yet and has the same size. Index 0 stays the engine's scratch.
std::optional<uint32_t> VarStoreMap::FindSharedRecord(const SETUP_VARIABLE_RECORD& store) {
  for (uint32_t i = 1; i < tables_.variableCount(); ++i) {
    const SETUP_VARIABLE_RECORD* record = tables_.VariableAt(i);
    if (record == nullptr || EFI_GUID(record->vendorGuid) != EFI_GUID(store.vendorGuid) ||
        !SameName(*record, store))
      continue;
    if (record->hiiHandle == store.hiiHandle || IsNvramBackedStore(i, record->flags)) return i;
    if (record->hiiHandle == nullptr && record->size == store.size) return i;
  }
  return std::nullopt;
}

EFI_STATUS VarStoreMap::AddVarStore(const ifr::IfrOp& op, EFI_HII_HANDLE handle) {
  auto store = ReadStore(op);
  if (!store) return store.error();
  store->hiiHandle = handle;
  // A name/value store always has a record of its own: its questions' values are named pairs,
  // not bytes of another store with the same GUID.
  std::optional<uint32_t> shared;
  if ((store->flags & SETUP_STORE_NAME_VALUE) == 0) shared = FindSharedRecord(*store);
  uint32_t index = 0;
  if (shared) {
    index = *shared;
    SETUP_VARIABLE_RECORD& record = *tables_.VariableAt(index);
    record.hiiHandle = handle;
    record.flags = store->flags;
    record.varStoreId = store->varStoreId;
    record.size = store->size;
  } else {
    EFI_STATUS status = tables_.AppendVariable(*store, index);
    if (EFI_ERROR(status)) return status;
  }
  nodes_.push_back({store->varStoreId, index, handle});
  return EFI_SUCCESS;
}

uint32_t VarStoreMap::GetQuestionVariableIndex(uint16_t varStoreId, EFI_HII_HANDLE handle,
                                               const ifr::IfrOp& question) {
  if (varStoreId == 0) return PrivateValueIndex(handle, question);
  for (const Node& node : nodes_) {
    if (node.varStoreId != varStoreId || node.handle != handle) continue;
    const SETUP_VARIABLE_RECORD* store = tables_.VariableAt(node.variableIndex);
    if (store != nullptr && (store->flags & SETUP_STORE_NAME_VALUE) != 0)
      return NameValueQuestionIndex(node.variableIndex, handle, question);
    return node.variableIndex;
  }
  return kNoVariable;
}

void VarStoreMap::NoteQuestionInfo(uint32_t variableIndex, uint16_t varStoreInfo) {
  SETUP_VARIABLE_RECORD* record = tables_.VariableAt(variableIndex);
  if (record != nullptr &&
      (record->flags & (SETUP_STORE_EFI_VARIABLE | SETUP_STORE_NAME_VALUE)) != 0)
    record->varStoreInfo = varStoreInfo;
}

uint32_t VarStoreMap::PrivateValueIndex(EFI_HII_HANDLE handle, const ifr::IfrOp& question) {
  SETUP_VARIABLE_RECORD value{};
  value.flags = kPrivateValueFlags;
  value.hiiHandle = handle;
  value.size = ifr::GetQuestionWidth(question.data());
  uint32_t index = kNoVariable;
  if (EFI_ERROR(tables_.AppendVariable(value, index))) return kNoVariable;
  return index;
}

// The record of one name of a name/value store: the store's own while it has no name yet, the
// record already made for that name, or a new copy named by the question.
uint32_t VarStoreMap::NameValueQuestionIndex(uint32_t storeIndex, EFI_HII_HANDLE handle,
                                             const ifr::IfrOp& question) {
  const uint16_t nameId = question.Get<uint16_t>(ifr::kVarStoreInfoOffset);
  if (nameId == 0xFFFF) return storeIndex;
  platform::PoolPtr<char16_t> text(HiiGetString(handle, nameId, nullptr));
  if (!text) return storeIndex;
  SETUP_VARIABLE_RECORD named = *tables_.VariableAt(storeIndex);
  if (!SetName(named, text.get(), kVariableNameCapacity)) return kNoVariable;
  named.size = ifr::GetQuestionWidth(question.data());

  SETUP_VARIABLE_RECORD& store = *tables_.VariableAt(storeIndex);
  if (store.name[0] == 0) {
    std::memcpy(store.name, named.name, sizeof(store.name));
    store.size = named.size;
    return storeIndex;
  }
  for (uint32_t i = storeIndex; i < tables_.variableCount(); ++i) {
    const SETUP_VARIABLE_RECORD* record = tables_.VariableAt(i);
    if (record != nullptr && record->hiiHandle == handle &&
        (record->flags & SETUP_STORE_NAME_VALUE) != 0 &&
        EFI_GUID(record->vendorGuid) == EFI_GUID(store.vendorGuid) && SameName(*record, named))
      return i;
  }
  uint32_t index = storeIndex;
  if (EFI_ERROR(tables_.AppendVariable(named, index))) return storeIndex;
  return index;
}

}  // namespace forms
