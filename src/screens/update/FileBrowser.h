// The folder browser that the storage page and the O.C. profile page share: a folder's entries as
// list rows, and what choosing one of them does.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "screens/storage/UsbStorage.h"
#include "screens/update/FlashUtility.h"

namespace screens {

// One row an entry, as many as a list shows: date and time, then the size or "<DIR>", then the
// name.
std::vector<std::u16string> FileListRows(const DirectoryListing& listing);

enum class CHOSEN_ENTRY { NONE, FOLDER, FILE };
// The entry at `index` of a fresh listing of `folder` (a buffer of kFolderCapacity characters)
// whose files end in `filter` or `otherFilter`: a folder is entered in `folder`; a file's full
// path goes to `path`. NONE when the index names no entry (the listing may have changed) or the
// new path would not fit.
CHOSEN_ENTRY ChooseListedEntry(const VolumeList& volumes, char16_t* folder, const char16_t* filter,
                               const char16_t* otherFilter, size_t index,
                               std::array<char16_t, kFolderCapacity>& path);

}  // namespace screens
