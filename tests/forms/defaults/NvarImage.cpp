#include "tests/forms/defaults/NvarImage.h"

#include <cstring>

#include "forms/defaults/NvarWalker.h"

namespace forms::test {
namespace {

void PutU16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
  bytes[at] = value & 0xFF;
  bytes[at + 1] = value >> 8;
}

// Header with size and no next; the caller appends the rest and fixes the size.
std::vector<uint8_t> Header(uint8_t flags) {
  return {'N', 'V', 'A', 'R', 0, 0, 0xFF, 0xFF, 0xFF, flags};
}

// Sets the size; a checksummed record gets its trailer (flags, then its own size of 3) and its
// last data byte balances the sum.
void Finish(std::vector<uint8_t>& record, bool checksum) {
  if (checksum) record.insert(record.end(), {NVAR_TRAILER_CHECKSUM, 3, 0});
  PutU16(record, 4, static_cast<uint16_t>(record.size()));
  if (!checksum) return;
  uint8_t sum = static_cast<uint8_t>(record[4] + record[5] + record[9]);
  for (size_t at = kNvarHeaderSize; at < record.size(); ++at)
    sum = static_cast<uint8_t>(sum + record[at]);
  record[record.size() - 4] = static_cast<uint8_t>(record[record.size() - 4] - sum);
}

}  // namespace

size_t NvarImage::Add(std::u16string_view name, const EFI_GUID& guid, std::vector<uint8_t> data,
                      Options options) {
  uint8_t flags = NVAR_IN_USE | (options.guidInRecord ? NVAR_GUID_IN_RECORD : 0) |
                  (options.asciiName ? NVAR_ASCII_NAME : 0) |
                  (options.checksum ? NVAR_HAS_TRAILER : 0);
  std::vector<uint8_t> record = Header(options.flags != 0 ? options.flags : flags);
  if (options.guidInRecord) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&guid);
    record.insert(record.end(), bytes, bytes + sizeof(guid));
  } else {
    record.push_back(static_cast<uint8_t>(options.guidIndex));
  }
  for (char16_t c : name) {
    record.push_back(static_cast<uint8_t>(c));
    if (!options.asciiName) record.push_back(static_cast<uint8_t>(c >> 8));
  }
  record.push_back(0);
  if (!options.asciiName) record.push_back(0);
  if (options.checksum) data.push_back(0);  // balanced by Finish
  record.insert(record.end(), data.begin(), data.end());
  Finish(record, options.checksum);
  size_t offset = records.size();
  records.insert(records.end(), record.begin(), record.end());
  return offset;
}

size_t NvarImage::Update(size_t previous, std::vector<uint8_t> data) {
  std::vector<uint8_t> record = Header(NVAR_IN_USE | NVAR_DATA_ONLY);
  record.insert(record.end(), data.begin(), data.end());
  Finish(record, false);
  size_t offset = records.size();
  size_t next = offset - previous;
  records[previous + 6] = next & 0xFF;
  records[previous + 7] = (next >> 8) & 0xFF;
  records[previous + 8] = (next >> 16) & 0xFF;
  records.insert(records.end(), record.begin(), record.end());
  return offset;
}

std::vector<uint8_t> NvarImage::Build() const {
  std::vector<uint8_t> image = records;
  // GUID index i lies 16 × (i + 1) bytes before the end: the table is written last first.
  for (auto it = table_.rbegin(); it != table_.rend(); ++it) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&*it);
    image.insert(image.end(), bytes, bytes + sizeof(EFI_GUID));
  }
  return image;
}

}  // namespace forms::test
