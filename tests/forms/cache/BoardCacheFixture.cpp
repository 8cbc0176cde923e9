#include "tests/forms/cache/BoardCacheFixture.h"

#include <fstream>
#include <iterator>

#include "engine/setupdata/SetupDataIndex.h"
#include "engine/setupdata/SetupDataSection.h"
#include "forms/records/FormTables.h"

namespace forms::test {
namespace {

constexpr EFI_GUID kDriverFile = {
    0x90442112, 0xCD52, 0x450A, {0xB3, 0xD5, 0x74, 0x49, 0x19, 0x48, 0x99, 0xF6}};

std::vector<uint8_t> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

BoardCache::BoardCache() {
  volume.AddFile(kDriverFile, {fake::SubtypeGuidSection(engine::kSetupDataSectionGuid,
                                                        ReadFile(LUMO_BOARD_SETUP_DATA))});
  volume.LoadImageFrom(kDriverFile);
  EXPECT_EQ(engine::LoadSetupData(firmware.image()), EFI_SUCCESS);
  EXPECT_EQ(engine::IndexSetupData(), EFI_SUCCESS);
}

BoardCache::~BoardCache() {
  for (auto* cache : {&gVariableSnapshot, &gVariableCache, &gStdDefaultsCache, &gMfgDefaultsCache})
    cache->Get().Release();
  engine::ReleaseSetupData();
}

std::vector<uint8_t> BoardCache::Stored(const std::u16string& name, const EFI_GUID& vendor) const {
  const fake::Variable* variable = firmware.GetVariable(name, vendor);
  return variable == nullptr ? std::vector<uint8_t>{} : variable->data;
}

std::vector<uint8_t> BoardCache::Cached(uint32_t index) {
  VARIABLE_CACHE_ENTRY* entry = gVariableCache->entry(index);
  if (entry == nullptr || entry->data == nullptr) return {};
  return {entry->data, entry->data + entry->size};
}

}  // namespace forms::test
