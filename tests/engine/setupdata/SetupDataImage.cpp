#include "tests/engine/setupdata/SetupDataImage.h"

namespace engine::test {
namespace {

constexpr size_t kFiller = 3;
constexpr uint8_t kFillerByte = 0xEE;

class Writer {
 public:
  // Filler bytes, then the offset where the next part begins.
  uint32_t StartPart() {
    bytes_.insert(bytes_.end(), kFiller, kFillerByte);
    return Here();
  }
  uint32_t Here() const { return static_cast<uint32_t>(bytes_.size()); }
  void Bytes(const void* data, size_t size) {
    auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
  }
  template <typename T>
  void Value(const T& value) {
    Bytes(&value, sizeof(T));
  }
  void Zeros(size_t count) { bytes_.insert(bytes_.end(), count, 0); }
  // A u32 count and room for the offsets, filled in by SetOffset.
  uint32_t List(size_t count) {
    uint32_t at = StartPart();
    Value(static_cast<uint32_t>(count));
    Zeros(count * sizeof(uint32_t));
    return at;
  }
  void SetOffset(uint32_t list, size_t index, uint32_t offset) {
    Put(bytes_, list + sizeof(uint32_t) * (1 + index), offset);
  }
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

struct Listed {
  uint32_t list;
  std::vector<uint32_t> records;
};

// Records of one kind behind their list, each offset counting from the list's start.
template <typename Record>
Listed WriteListedRecords(Writer& out, const std::vector<Record>& records) {
  Listed placed{out.List(records.size()), {}};
  for (size_t i = 0; i < records.size(); ++i) {
    placed.records.push_back(out.StartPart());
    out.SetOffset(placed.list, i, placed.records.back() - placed.list);
    out.Value(records[i]);
  }
  return placed;
}

}  // namespace

uint32_t SetupDataImage::AddControl(const forms::SETUP_CONTROL_RECORD& header,
                                    std::vector<uint8_t> values) {
  controls_.push_back({header, std::move(values)});
  return static_cast<uint32_t>(controls_.size());
}

void SetupDataImage::AddPage(const forms::SETUP_PAGE_RECORD& header,
                             std::vector<uint32_t> controls) {
  pages_.push_back({std::move(controls), header});
}

void SetupDataImage::AddVariable(const forms::SETUP_VARIABLE_RECORD& variable) {
  variables_.push_back(variable);
}

void SetupDataImage::AddVarStore(const forms::SETUP_VARIABLE_RECORD& varStore) {
  varStores_.push_back(varStore);
}

void SetupDataImage::AddFormSet(const forms::FORM_SET_INFO& formSet, uint32_t packageLength) {
  if (!formSets_.empty()) packageLengths_.push_back(packageLength);
  formSets_.push_back(formSet);
}

std::vector<uint8_t> SetupDataImage::Build() {
  Writer out;
  header = {};
  header.rootFormSetGuid = rootFormSetGuid;
  out.Value(header);

  header.screenStringsOffset = out.StartPart();
  out.Value(screenStrings);

  header.pageListOffset = out.List(pages_.size());
  const uint32_t pageListOffset = header.pageListOffset;
  pageRecords.clear();
  std::vector<uint32_t> pageSlots;  // where each page's control offsets go
  for (size_t i = 0; i < pages_.size(); ++i) {
    pageRecords.push_back(out.StartPart());
    out.SetOffset(pageListOffset, i, pageRecords.back());  // pages count from the header
    forms::SETUP_PAGE_RECORD page = pages_[i].header;
    page.controlCount = static_cast<uint32_t>(pages_[i].controls.size());
    out.Value(page);
    pageSlots.push_back(out.Here());
    out.Zeros(pages_[i].controls.size() * sizeof(uint32_t));
  }

  header.controlAreaOffset = out.StartPart();
  controlRecords = {0};
  out.Zeros(forms::PaddedControlRecordSize(0, 0));  // the empty record
  for (const Control& control : controls_) {
    controlRecords.push_back(out.Here() - header.controlAreaOffset);
    out.Value(control.header);
    out.Bytes(control.values.data(), control.values.size());
    out.Zeros(forms::PaddedControlRecordSize(control.header.recordValueWidth,
                                             control.header.defaultCount) -
              sizeof(control.header) - control.values.size());
  }
  for (size_t i = 0; i < pages_.size(); ++i) {
    for (size_t slot = 0; slot < pages_[i].controls.size(); ++slot)
      Put(out.bytes(), pageSlots[i] + slot * 4, controlRecords[pages_[i].controls[slot]]);
  }

  Listed variables = WriteListedRecords(out, variables_);
  header.variableListOffset = variables.list;
  variableRecords = variables.records;
  header.formPackageTableOffset = out.StartPart();
  for (uint32_t length : packageLengths_) out.Value(FORM_PACKAGE_TABLE_ENTRY{length, 0});
  Listed varStores = WriteListedRecords(out, varStores_);
  header.varStoreListOffset = varStores.list;
  varStoreRecords = varStores.records;

  // Form sets lie back to back behind their list.
  header.formSetListOffset = out.List(formSets_.size());
  out.StartPart();
  formSetRecords.clear();
  for (size_t i = 0; i < formSets_.size(); ++i) {
    formSetRecords.push_back(out.Here());
    out.SetOffset(header.formSetListOffset, i, out.Here() - header.formSetListOffset);
    out.Value(formSets_[i]);
  }
  Put(out.bytes(), 0, header);
  return std::move(out.bytes());
}

forms::SETUP_VARIABLE_RECORD NamedVariable(std::u16string_view name, const EFI_GUID& vendor) {
  forms::SETUP_VARIABLE_RECORD variable{};
  variable.vendorGuid = vendor;
  for (size_t i = 0; i < name.size() && i + 1 < forms::kVariableNameCapacity; ++i)
    variable.name[i] = name[i];
  return variable;
}

}  // namespace engine::test
