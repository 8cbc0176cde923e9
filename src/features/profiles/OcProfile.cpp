#include "features/profiles/OcProfile.h"

#include <iterator>

#include "features/files/FileReplace.h"
#include "platform/Pool.h"

namespace features {
namespace {

OcSave FromWrite(FileWrite write) {
  switch (write) {
    case FileWrite::Written:
      return OcSave::Saved;
    case FileWrite::NotCreated:
      return OcSave::NotCreated;
    case FileWrite::NotWritten:
      break;
  }
  return OcSave::NotWritten;
}

void Append(std::vector<uint8_t>* bytes, std::u16string_view text) {
  for (const char16_t c : text) {
    bytes->push_back(static_cast<uint8_t>(c & 0xFF));
    bytes->push_back(static_cast<uint8_t>(c >> 8));
  }
}

// At least `width` decimal digits, zero-padded.
void AppendDigits(std::u16string* text, unsigned value, size_t width) {
  char16_t digits[8];
  size_t count = 0;
  do {
    digits[count++] = static_cast<char16_t>(u'0' + value % 10);
    value /= 10;
  } while (value != 0 && count < std::size(digits));
  for (size_t i = count; i < width; ++i) *text += u'0';
  while (count > 0) *text += digits[--count];
}

}  // namespace

bool IsValidOcProfileName(std::u16string_view name) {
  if (name.empty() || name.size() > kOcNameCharacters) return false;
  return name.find_first_of(u"\\/") == std::u16string_view::npos &&
         name.find(u'\0') == std::u16string_view::npos;
}

std::optional<std::u16string> OcProfilePath(std::u16string_view folder, std::u16string_view name,
                                            std::u16string_view suffix) {
  if (!IsValidOcProfileName(name)) return std::nullopt;
  std::u16string path(folder);
  path.append(name).append(suffix);
  if (path.size() + 1 > kOcPathCharacters) return std::nullopt;
  return path;
}

OcSave SaveOcProfileFile(const screens::VolumeList& volumes, std::u16string_view folder,
                         std::u16string_view name, OcProfileCallback callback,
                         std::u16string* path) {
  const std::optional<std::u16string> target = OcProfilePath(folder, name, kOcProfileSuffix);
  if (!target) return OcSave::Refused;
  if (path != nullptr) *path = *target;
  // The export comes first: when it fails, nothing on the drive has been touched.
  UINTN size = 0;
  void* buffer = nullptr;
  const INTN result = callback != nullptr ? callback(OC_PROFILE_EXPORT, &size, &buffer) : -4;
  const platform::PoolPtr<uint8_t> owned(static_cast<uint8_t*>(buffer));
  if (result != OC_PROFILE_OK || owned == nullptr || size == 0) return OcSave::NotWritten;
  return FromWrite(ReplaceFileContents(volumes, target->c_str(), {owned.get(), size}));
}

std::vector<uint8_t> BuildOcSettingsText(const EFI_TIME& time,
                                         std::span<const std::u16string> lines) {
  std::vector<uint8_t> bytes;
  Append(&bytes, u"\xFEFF");
  std::u16string stamp = u"[";
  AppendDigits(&stamp, time.Year, 4);
  stamp += u'/';
  AppendDigits(&stamp, time.Month, 2);
  stamp += u'/';
  AppendDigits(&stamp, time.Day, 2);
  stamp += u' ';
  AppendDigits(&stamp, time.Hour, 2);
  stamp += u':';
  AppendDigits(&stamp, time.Minute, 2);
  stamp += u':';
  AppendDigits(&stamp, time.Second, 2);
  stamp += u']';
  Append(&bytes, stamp);
  Append(&bytes, u"\r\n");
  for (const std::u16string& line : lines) {
    Append(&bytes, std::u16string_view(line).substr(0, kOcLineCharacters));
    Append(&bytes, u"\r\n");
  }
  return bytes;
}

OcSave SaveOcSettingsFile(const screens::VolumeList& volumes, std::u16string_view folder,
                          std::u16string_view name, std::span<const uint8_t> text,
                          std::u16string* path) {
  const std::optional<std::u16string> target = OcProfilePath(folder, name, kOcSettingsSuffix);
  if (!target) return OcSave::Refused;
  if (path != nullptr) *path = *target;
  return FromWrite(ReplaceFileContents(volumes, target->c_str(), text));
}

OcLoad LoadOcProfileFile(const screens::VolumeList& volumes, const char16_t* path,
                         OcProfileCallback callback) {
  EFI_FILE_PROTOCOL* file = screens::OpenVolumeFile(volumes, path, EFI_FILE_MODE_READ);
  if (file == nullptr) return OcLoad::NotOpened;
  platform::PoolPtr<uint8_t> data;
  UINTN size = 0;
  const UINTN read = screens::ReadWholeFile(file, &data, &size, 0);
  file->Close(file);
  if (read == 0 || read != size || data == nullptr) return OcLoad::NotRead;
  void* buffer = data.get();
  const INTN result = callback != nullptr ? callback(OC_PROFILE_IMPORT, &size, &buffer) : -4;
  switch (result) {
    case OC_PROFILE_OK:
      return OcLoad::Loaded;
    case OC_PROFILE_DAMAGED:
      return OcLoad::Damaged;
    case OC_PROFILE_OTHER_PLATFORM:
      return OcLoad::OtherPlatform;
    case OC_PROFILE_OTHER_CPU_FAMILY:
      return OcLoad::OtherCpuFamily;
    default:
      return OcLoad::Refused;
  }
}

}  // namespace features
