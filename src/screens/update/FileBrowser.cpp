#include "screens/update/FileBrowser.h"

#include <array>

#include "engine/support/FormatText.h"
#include "screens/widgets/ListRows.h"

namespace screens {
std::vector<std::u16string> FileListRows(const DirectoryListing& listing) {
  std::vector<std::u16string> rows;
  for (uint64_t i = 0; i < listing.Count && i < kMaxListRows && i < listing.Names.size(); ++i) {
    const EFI_TIME& t = listing.Times[i];
    const std::u16string date =
        FormatLine(u"%02d/%02d/%d %02d:%02d", t.Month, t.Day, t.Year, t.Hour, t.Minute);
    const char16_t* name = listing.Names[i] ? listing.Names[i].get() : u"";
    if (listing.IsDirectory[i] != 0)
      rows.push_back(FormatLine(u"%s          %s        %s", date.c_str(), u"<DIR>", name));
    else
      rows.push_back(FormatLine(u"%s     %10d        %s", date.c_str(),
                                static_cast<uint32_t>(listing.Sizes[i]), name));
  }
  return rows;
}

CHOSEN_ENTRY ChooseListedEntry(const VolumeList& volumes, char16_t* folder, const char16_t* filter,
                               const char16_t* otherFilter, size_t index,
                               std::array<char16_t, kFolderCapacity>& path) {
  std::unique_ptr<DirectoryListing> listing = ListDirectory(volumes, folder, filter, otherFilter);
  if (listing == nullptr || index >= listing->Count || index >= listing->Names.size())
    return CHOSEN_ENTRY::NONE;
  const char16_t* name = listing->Names[index] ? listing->Names[index].get() : u"";
  if (listing->IsDirectory[index] != 0)
    return EnterFolder(folder, name) ? CHOSEN_ENTRY::FOLDER : CHOSEN_ENTRY::NONE;
  return JoinFilePath(path.data(), folder, name) ? CHOSEN_ENTRY::FILE : CHOSEN_ENTRY::NONE;
}

}  // namespace screens
