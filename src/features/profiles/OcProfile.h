// O.C. profiles on a USB drive: a ".CMO" file holds exactly what the platform's settings export
// returned, and "<name>_setting.txt" lists the current settings for reading. Saving goes through
// ReplaceFileContents, so a failed write leaves any older file as it was; a typed name never
// leaves the folder it was typed in.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/SetupServices.h"
#include "platform/uefi/Base.h"
#include "screens/storage/UsbStorage.h"

namespace features {

// Folder buffers of the profile page hold this many characters, the terminator included.
inline constexpr size_t kOcPathCharacters = 350;
inline constexpr size_t kOcNameCharacters = 20;
// A line of the settings list keeps at most this many characters.
inline constexpr size_t kOcLineCharacters = 99;

inline constexpr char16_t kOcProfileSuffix[] = u".CMO";
inline constexpr char16_t kOcSettingsSuffix[] = u"_setting.txt";

// A name the user typed for a file of the current folder: not empty, at most 20 characters and
// no path separator.
bool IsValidOcProfileName(std::u16string_view name);

// folder + name + suffix; nothing when the name is not valid or the path does not fit.
std::optional<std::u16string> OcProfilePath(std::u16string_view folder, std::u16string_view name,
                                            std::u16string_view suffix);

enum class OcSave : uint8_t {
  Saved,
  Refused,     // a name that is not valid or a path that does not fit
  NotCreated,  // no file can be created on the drive
  NotWritten,  // the export failed or the write fell short; older files are unchanged
};

// Exports the settings through `callback` and writes them as folder + name + ".CMO".
OcSave SaveOcProfileFile(const screens::VolumeList& volumes, std::u16string_view folder,
                         std::u16string_view name, OcProfileCallback callback,
                         std::u16string* path);

// The whole settings-list file: byte-order mark, "[yyyy/mm/dd hh:mm:ss]", CR LF, then each line
// (cut to 99 characters) and CR LF, all UTF-16 little-endian.
std::vector<uint8_t> BuildOcSettingsText(const EFI_TIME& time,
                                         std::span<const std::u16string> lines);

// Writes the text as folder + name + "_setting.txt", replacing any older file whole.
OcSave SaveOcSettingsFile(const screens::VolumeList& volumes, std::u16string_view folder,
                          std::u16string_view name, std::span<const uint8_t> text,
                          std::u16string* path);

enum class OcLoad : uint8_t {
  Loaded,
  NotOpened,  // the file cannot be opened
  NotRead,    // the file cannot be read whole
  Damaged,
  OtherPlatform,
  OtherCpuFamily,
  Refused,  // any other answer of the import
};

// Reads the file of `path` whole and hands it to the platform's import.
OcLoad LoadOcProfileFile(const screens::VolumeList& volumes, const char16_t* path,
                         OcProfileCallback callback);

}  // namespace features
