#include "engine/setupdata/SetupDataIndex.h"

#include "engine/setupdata/ProgressBarState.h"
#include "engine/setupdata/SetupDataSection.h"
#include "forms/records/FormTables.h"
#include "platform/ByteReader.h"

namespace engine {

SetupDataTables gSetupDataTables;
platform::PoolPtr<PROGRESS_BAR_STATE> gProgressBarState;

namespace {

using forms::OffsetTable;

// The list at `listOffset`, its offsets counting from `baseOffset`, when the count and every
// offset lie inside the section.
std::optional<OffsetTable> ListAt(std::span<uint8_t> section, uint32_t listOffset,
                                  uint32_t baseOffset) {
  platform::ByteReader reader(section);
  auto count = reader.Read<uint32_t>(listOffset);
  if (!count) return std::nullopt;
  const uint64_t listSize = forms::OffsetListSize(*count);
  if (!reader.Contains(listOffset, listSize)) return std::nullopt;
  return OffsetTable{section.subspan(listOffset, listSize), section.subspan(baseOffset)};
}

// Parts do not overlap, so the control area, whose size the header does not give, ends where the
// next part begins (or with the section).
size_t ControlAreaEnd(const SETUP_DATA_HEADER& header, size_t sectionSize) {
  size_t end = sectionSize;
  for (uint32_t part :
       {header.screenStringsOffset, header.pageListOffset, header.variableListOffset,
        header.formPackageTableOffset, header.varStoreListOffset, header.formSetListOffset}) {
    if (part > header.controlAreaOffset && part < end) end = part;
  }
  return end;
}

bool PartsFollowHeader(const SETUP_DATA_HEADER& header) {
  for (uint32_t part : {header.screenStringsOffset, header.pageListOffset, header.controlAreaOffset,
                        header.variableListOffset, header.formPackageTableOffset,
                        header.varStoreListOffset, header.formSetListOffset}) {
    if (part < sizeof(SETUP_DATA_HEADER)) return false;
  }
  return true;
}

// Every page record, and every control that a page lists, lies inside its part.
bool PagesInside(const SetupDataTables& tables) {
  for (uint32_t id = 0; id < tables.pages.count(); ++id) {
    const forms::SETUP_PAGE_RECORD* page = forms::PageAt(tables.pages, id);
    if (page == nullptr) return false;
    for (uint32_t slot = 0; slot < page->controlCount; ++slot) {
      if (forms::ControlAt(tables.controls, page->controlOffsets[slot]) == nullptr) return false;
    }
  }
  return true;
}

bool RecordsInside(const OffsetTable& table, size_t recordSize) {
  for (uint32_t i = 0; i < table.count(); ++i) {
    if (table.Entry(i, recordSize) == nullptr) return false;
  }
  return true;
}

// Form sets are read as an array from the first record, and each offset must hold one too.
bool FormSetsInside(const OffsetTable& formSets) {
  const uint32_t count = formSets.count();
  if (!RecordsInside(formSets, sizeof(forms::FORM_SET_INFO))) return false;
  return count == 0 || forms::FormSetAt(formSets, count - 1) != nullptr;
}

bool RecordsAllInside(const SetupDataTables& tables) {
  return PagesInside(tables) &&
         RecordsInside(tables.variables, sizeof(forms::SETUP_VARIABLE_RECORD)) &&
         RecordsInside(tables.varStores, sizeof(EFI_GUID)) && FormSetsInside(tables.formSets);
}

}  // namespace

std::expected<SetupDataTables, EFI_STATUS> ReadSetupDataTables(std::span<uint8_t> section) {
  const auto corrupt = std::unexpected(EFI_VOLUME_CORRUPTED);
  platform::ByteReader reader(section);
  auto header = reader.Read<SETUP_DATA_HEADER>(0);
  if (!header || !PartsFollowHeader(*header)) return corrupt;
  if (!reader.Contains(header->screenStringsOffset, sizeof(SCREEN_STRINGS))) return corrupt;
  if (header->controlAreaOffset > section.size()) return corrupt;
  if (header->formPackageTableOffset > header->varStoreListOffset) return corrupt;

  auto pages = ListAt(section, header->pageListOffset, 0);
  auto variables = ListAt(section, header->variableListOffset, header->variableListOffset);
  auto varStores = ListAt(section, header->varStoreListOffset, header->varStoreListOffset);
  auto formSets = ListAt(section, header->formSetListOffset, header->formSetListOffset);
  if (!pages || !variables || !varStores || !formSets) return corrupt;

  const size_t controlEnd = ControlAreaEnd(*header, section.size());
  SetupDataTables tables{
      .header = reinterpret_cast<SETUP_DATA_HEADER*>(section.data()),
      .screenStrings =
          reinterpret_cast<SCREEN_STRINGS*>(section.data() + header->screenStringsOffset),
      .pages = *pages,
      .controls =
          section.subspan(header->controlAreaOffset, controlEnd - header->controlAreaOffset),
      .variables = *variables,
      .formPackageTable =
          section.subspan(header->formPackageTableOffset,
                          header->varStoreListOffset - header->formPackageTableOffset),
      .varStores = *varStores,
      .formSets = *formSets,
  };
  if (!RecordsAllInside(tables)) return corrupt;
  return tables;
}

EFI_STATUS IndexSetupData() {
  auto section = LoadedSetupData();
  if (!section) return EFI_NOT_READY;
  auto tables = ReadSetupDataTables(*section);
  if (!tables) return tables.error();
  // The entry indexes the section just before it needs the progress bar, so the state comes
  // into being here.
  auto progressBar = platform::MakePoolArray<PROGRESS_BAR_STATE>(1);
  if (!progressBar) return EFI_OUT_OF_RESOURCES;

  gSetupDataTables = *tables;
  forms::gPageList = tables->pages;
  forms::gControlData = tables->controls;
  forms::gVariableList = tables->variables;
  forms::gFormSetList = tables->formSets;
  gProgressBarState = std::move(progressBar);
  return EFI_SUCCESS;
}

void ForgetSetupDataTables() {
  SetupDataTables& section = gSetupDataTables;
  if (forms::gPageList.list.data() == section.pages.list.data()) forms::gPageList = {};
  if (forms::gControlData.data() == section.controls.data()) forms::gControlData = {};
  if (forms::gVariableList.list.data() == section.variables.list.data()) forms::gVariableList = {};
  if (forms::gFormSetList.list.data() == section.formSets.list.data()) forms::gFormSetList = {};
  section = {};
}

std::optional<uint32_t> FormPackageLength(uint32_t formSetIndex) {
  if (formSetIndex == forms::kRootFormSetIndex) return std::nullopt;
  platform::ByteReader table(gSetupDataTables.formPackageTable);
  auto entry = table.Read<FORM_PACKAGE_TABLE_ENTRY>(uint64_t{formSetIndex - 1} *
                                                    sizeof(FORM_PACKAGE_TABLE_ENTRY));
  if (!entry) return std::nullopt;
  return entry->packageLength & kFormPackageLengthMask;
}

}  // namespace engine
