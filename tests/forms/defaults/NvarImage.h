// NVRAM-store images made in a test: records in the order they are added, the GUID table at the
// end. Offsets of the records are kept so that a test can damage one.
#pragma once

#include <string_view>
#include <vector>

#include "platform/uefi/Base.h"

namespace forms::test {

class NvarImage {
 public:
  struct Options {
    bool asciiName = false;
    bool guidInRecord = true;
    int guidIndex = 0;  // when the GUID is not in the record
    bool checksum = false;
    uint8_t flags = 0;  // replaces the computed flags when nonzero
  };
  // A variable's first record; gives its offset.
  size_t Add(std::u16string_view name, const EFI_GUID& guid, std::vector<uint8_t> data,
             Options options);
  size_t Add(std::u16string_view name, const EFI_GUID& guid, std::vector<uint8_t> data) {
    return Add(name, guid, std::move(data), Options{});
  }
  // An update of the variable whose last record is at `previous`: a data-only record that the
  // previous one's next offset points to.
  size_t Update(size_t previous, std::vector<uint8_t> data);
  void AddTableGuid(const EFI_GUID& guid) { table_.push_back(guid); }
  std::vector<uint8_t> Build() const;

  std::vector<uint8_t> records;

 private:
  std::vector<EFI_GUID> table_;
};

}  // namespace forms::test
