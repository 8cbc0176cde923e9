// The folder arithmetic of the storage page's browser, kept within the folder's buffer.
#include <cstddef>

#include "screens/update/FlashUtility.h"

namespace screens {
namespace {

size_t Length(const char16_t* text) {
  size_t n = 0;
  while (text[n] != u'\0') ++n;
  return n;
}

bool IsParent(const char16_t* name) { return name[0] == u'.' && name[1] == u'.' && name[2] == 0; }

}  // namespace

bool EnterFolder(char16_t* folder, const char16_t* name) {
  if (folder == nullptr || name == nullptr) return false;
  const size_t length = Length(folder);
  if (IsParent(name)) {
    // Cut after the backslash that precedes the final one; a volume's root stays as it is.
    if (length < 2) return true;
    size_t cut = length - 1;
    while (cut > 0 && folder[cut - 1] != u'\\') --cut;
    if (cut == 0) return true;
    folder[cut] = u'\0';
    return true;
  }
  const size_t added = Length(name);
  if (added == 0 || length + added + 1 >= kFolderCapacity) return false;
  for (size_t i = 0; i < added; ++i) folder[length + i] = name[i];
  folder[length + added] = u'\\';
  folder[length + added + 1] = u'\0';
  return true;
}

bool JoinFilePath(char16_t* path, const char16_t* folder, const char16_t* name) {
  if (path == nullptr || folder == nullptr || name == nullptr) return false;
  const size_t first = Length(folder);
  const size_t second = Length(name);
  if (second == 0 || first + second >= kFolderCapacity) return false;
  for (size_t i = 0; i < first; ++i) path[i] = folder[i];
  for (size_t i = 0; i < second; ++i) path[first + i] = name[i];
  path[first + second] = u'\0';
  return true;
}

}  // namespace screens
