#include "tests/firmware/FakeHii.h"

#include <algorithm>
#include <cstring>

#include "platform/ByteReader.h"
#include "platform/Firmware.h"

namespace fake {
namespace {

FakeHii* gCurrent = nullptr;

// String information block types of a string package.
constexpr uint8_t kBlockEnd = 0x00;
constexpr uint8_t kBlockStringScsu = 0x10;
constexpr uint8_t kBlockStringScsuFont = 0x11;
constexpr uint8_t kBlockStringsScsu = 0x12;
constexpr uint8_t kBlockStringsScsuFont = 0x13;
constexpr uint8_t kBlockStringUcs2 = 0x14;
constexpr uint8_t kBlockStringUcs2Font = 0x15;
constexpr uint8_t kBlockStringsUcs2 = 0x16;
constexpr uint8_t kBlockStringsUcs2Font = 0x17;
constexpr uint8_t kBlockDuplicate = 0x20;
constexpr uint8_t kBlockSkip1 = 0x21;
constexpr uint8_t kBlockSkip2 = 0x22;
constexpr uint8_t kBlockExt1 = 0x30;
constexpr uint8_t kBlockExt2 = 0x31;
constexpr uint8_t kBlockExt4 = 0x32;

constexpr size_t kListHeaderSize = sizeof(EFI_HII_PACKAGE_LIST_HEADER);
constexpr size_t kPackageHeaderSize = 4;
constexpr size_t kLanguageNameOffset = 44;
constexpr size_t kLanguageOffset = 46;

void PutU16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void SetPackageHeader(std::vector<uint8_t>& package, uint8_t type) {
  auto length = static_cast<uint32_t>(package.size());
  package[0] = static_cast<uint8_t>(length);
  package[1] = static_cast<uint8_t>(length >> 8);
  package[2] = static_cast<uint8_t>(length >> 16);
  package[3] = type;
}

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The bytes as one little-endian number, most significant digit first, in lower case.
std::u16string HexNumber(const uint8_t* bytes, size_t count) {
  std::u16string text;
  for (size_t i = count; i-- > 0;) {
    text += u"0123456789abcdef"[bytes[i] >> 4];
    text += u"0123456789abcdef"[bytes[i] & 0xF];
  }
  return text;
}

}  // namespace

// The strings of one language of a package list.
struct FakeHii::StringTable {
  std::string language;
  uint16_t languageName = 0;
  std::map<EFI_STRING_ID, std::u16string> strings;
  EFI_STRING_ID lastId = 0;  // ids up to here are taken, also the skipped ones
};

struct FakeHii::ListRecord {
  EFI_GUID guid{};
  EFI_HANDLE driver = nullptr;
  // Packages in their order; a string package is kept as its table and written out anew.
  struct Package {
    uint8_t type = 0;
    std::vector<uint8_t> bytes;
    size_t table = 0;
  };
  std::vector<Package> packages;
  std::vector<StringTable> tables;

  StringTable* Table(std::string_view language) {
    for (auto& table : tables) {
      if (table.language == language) return &table;
    }
    return nullptr;
  }
  EFI_STRING_ID LastId() const {
    EFI_STRING_ID last = 0;
    for (auto& table : tables) last = std::max(last, table.lastId);
    return last;
  }
};

struct FakeHii::NameRecord {
  EFI_COMPONENT_NAME2_PROTOCOL protocol{};  // first: the interface pointer finds the record
  EFI_HANDLE agent = nullptr;
  bool olderProtocol = false;
  std::string languages;
  std::map<std::pair<EFI_HANDLE, EFI_HANDLE>, std::u16string> names;
};

std::vector<uint8_t> StringPackage(std::string_view language,
                                   const std::vector<std::optional<std::u16string>>& strings) {
  std::vector<uint8_t> package(kLanguageOffset, 0);
  package.insert(package.end(), language.begin(), language.end());
  package.push_back(0);
  auto headerSize = static_cast<uint32_t>(package.size());
  std::memcpy(&package[4], &headerSize, 4);  // header size
  std::memcpy(&package[8], &headerSize, 4);  // string information offset
  package[kLanguageNameOffset] = 1;          // string 1 names the language
  for (const auto& text : strings) {
    if (!text) {
      package.push_back(kBlockSkip1);
      package.push_back(1);
      continue;
    }
    package.push_back(kBlockStringUcs2);
    for (char16_t c : *text) PutU16(package, c);
    PutU16(package, 0);
  }
  package.push_back(kBlockEnd);
  SetPackageHeader(package, EFI_HII_PACKAGE_STRINGS);
  return package;
}

std::vector<uint8_t> PackageList(const EFI_GUID& guid,
                                 const std::vector<std::vector<uint8_t>>& packages) {
  std::vector<uint8_t> list(kListHeaderSize, 0);
  std::memcpy(list.data(), &guid, sizeof(guid));
  for (const auto& package : packages) list.insert(list.end(), package.begin(), package.end());
  std::vector<uint8_t> end(kPackageHeaderSize, 0);
  SetPackageHeader(end, EFI_HII_PACKAGE_END);
  list.insert(list.end(), end.begin(), end.end());
  auto length = static_cast<uint32_t>(list.size());
  std::memcpy(&list[16], &length, 4);
  return list;
}

struct FakeHii::Impl {
  static FakeHii& H() { return *gCurrent; }

  static ListRecord* Find(EFI_HII_HANDLE handle) {
    for (auto& list : H().lists_) {
      if (list.get() == handle) return list.get();
    }
    return nullptr;
  }

  // --- String packages -----------------------------------------------------------------------

  // A NUL-terminated string of the block at `at`; moves `at` past it.
  static std::optional<std::u16string> ReadUcs2(const platform::ByteReader& r, size_t& at) {
    std::u16string text;
    while (auto c = r.Read<char16_t>(at)) {
      at += 2;
      if (*c == u'\0') return text;
      text += *c;
    }
    return std::nullopt;
  }

  // SCSU text in its initial single-byte mode, which is all a string package of plain text
  // needs: ASCII as it is, 0x80 to 0xFF in the first window (Latin-1). A tag byte that would
  // switch modes or windows is refused.
  static std::optional<std::u16string> ReadScsu(const platform::ByteReader& r, size_t& at) {
    std::u16string text;
    while (auto b = r.Read<uint8_t>(at)) {
      ++at;
      if (*b == 0) return text;
      bool literal = *b >= 0x20 || *b == 0x09 || *b == 0x0A || *b == 0x0D;
      if (!literal) return std::nullopt;
      text += static_cast<char16_t>(*b);
    }
    return std::nullopt;
  }

  // Reads `count` strings (UCS-2 or SCSU) into consecutive ids.
  static bool ReadStrings(const platform::ByteReader& r, size_t& at, size_t count, bool scsu,
                          StringTable& table, EFI_STRING_ID& id) {
    for (size_t i = 0; i < count; ++i) {
      auto text = scsu ? ReadScsu(r, at) : ReadUcs2(r, at);
      if (!text) return false;
      table.strings[id++] = *text;
    }
    return true;
  }

  // One block; false for a block that is malformed or that ends the package.
  static bool ReadBlock(const platform::ByteReader& r, size_t& at, StringTable& table,
                        EFI_STRING_ID& id, bool& ended) {
    auto type = r.Read<uint8_t>(at);
    if (!type) return false;
    ++at;
    bool scsu = *type >= kBlockStringScsu && *type <= kBlockStringsScsuFont;
    switch (*type) {
      case kBlockEnd:
        ended = true;
        return true;
      case kBlockStringScsu:
      case kBlockStringUcs2:
        return ReadStrings(r, at, 1, scsu, table, id);
      case kBlockStringScsuFont:
      case kBlockStringUcs2Font:
        return r.Read<uint8_t>(at++) && ReadStrings(r, at, 1, scsu, table, id);
      case kBlockStringsScsu:
      case kBlockStringsUcs2:
      case kBlockStringsScsuFont:
      case kBlockStringsUcs2Font: {
        if (*type == kBlockStringsScsuFont || *type == kBlockStringsUcs2Font) ++at;  // font id
        auto count = r.Read<uint16_t>(at);
        at += 2;
        return count && ReadStrings(r, at, *count, scsu, table, id);
      }
      case kBlockDuplicate: {
        auto original = r.Read<uint16_t>(at);
        at += 2;
        if (!original || !table.strings.contains(*original)) return false;
        table.strings[id] = table.strings[*original];
        ++id;
        return true;
      }
      case kBlockSkip1:
      case kBlockSkip2: {
        std::optional<uint16_t> count = r.Read<uint16_t>(at);
        if (*type == kBlockSkip1) count = r.Read<uint8_t>(at);
        at += *type == kBlockSkip1 ? 1 : 2;
        if (!count) return false;
        id = static_cast<EFI_STRING_ID>(id + *count);
        return true;
      }
      default:
        return SkipExtendedBlock(r, at, *type);
    }
  }

  // Extended blocks (fonts and the like) take no string id.
  static bool SkipExtendedBlock(const platform::ByteReader& r, size_t& at, uint8_t type) {
    size_t start = at - 1;
    std::optional<uint32_t> length;
    if (type == kBlockExt1) length = r.Read<uint8_t>(at + 1);
    if (type == kBlockExt2) length = r.Read<uint16_t>(at + 1);
    if (type == kBlockExt4) length = r.Read<uint32_t>(at + 1);
    if (!length || *length < at + 1 - start || !r.Contains(start, *length)) return false;
    at = start + *length;
    return true;
  }

  static std::optional<StringTable> ParseStringPackage(std::span<const uint8_t> bytes) {
    platform::ByteReader r(bytes);
    auto headerSize = r.Read<uint32_t>(4);
    auto infoOffset = r.Read<uint32_t>(8);
    auto languageName = r.Read<uint16_t>(kLanguageNameOffset);
    if (!headerSize || !infoOffset || !languageName || *headerSize > bytes.size()) return {};
    StringTable table;
    table.languageName = *languageName;
    for (size_t i = kLanguageOffset; i < *headerSize && bytes[i] != 0; ++i)
      table.language += static_cast<char>(bytes[i]);
    EFI_STRING_ID id = 1;
    size_t at = *infoOffset;
    for (bool ended = false; !ended;) {
      if (!ReadBlock(r, at, table, id, ended)) return {};
    }
    table.lastId = static_cast<EFI_STRING_ID>(id - 1);
    return table;
  }

  static std::vector<uint8_t> WriteStringPackage(const StringTable& table) {
    std::vector<std::optional<std::u16string>> strings(table.lastId);
    for (auto& [id, text] : table.strings) strings[id - 1] = text;
    std::vector<uint8_t> package = StringPackage(table.language, strings);
    std::memcpy(&package[kLanguageNameOffset], &table.languageName, 2);
    return package;
  }

  // --- Database ------------------------------------------------------------------------------

  static std::unique_ptr<ListRecord> ParseList(const EFI_HII_PACKAGE_LIST_HEADER* header) {
    auto length = platform::ByteReader(header, kListHeaderSize).Read<uint32_t>(16);
    if (!length || *length < kListHeaderSize) return nullptr;
    platform::ByteReader r(header, *length);
    auto list = std::make_unique<ListRecord>();
    list->guid = header->PackageListGuid;
    for (size_t at = kListHeaderSize;;) {
      auto packageHeader = r.Read<EFI_HII_PACKAGE_HEADER>(at);
      if (!packageHeader) return nullptr;
      uint32_t size = HiiPackageLength(*packageHeader);
      uint8_t type = HiiPackageType(*packageHeader);
      auto bytes = r.Slice(at, size);
      if (size < kPackageHeaderSize || !bytes) return nullptr;
      if (type == EFI_HII_PACKAGE_END) return list;
      ListRecord::Package package{type, {bytes->begin(), bytes->end()}, 0};
      if (type == EFI_HII_PACKAGE_STRINGS) {
        auto table = ParseStringPackage(*bytes);
        if (!table) return nullptr;
        package.table = list->tables.size();
        list->tables.push_back(std::move(*table));
      }
      list->packages.push_back(std::move(package));
      at += size;
    }
  }

  static std::vector<uint8_t> Export(const ListRecord& list) {
    std::vector<std::vector<uint8_t>> packages;
    for (auto& package : list.packages) {
      packages.push_back(package.type == EFI_HII_PACKAGE_STRINGS
                             ? WriteStringPackage(list.tables[package.table])
                             : package.bytes);
    }
    return PackageList(list.guid, packages);
  }

  static bool HasPackage(const ListRecord& list, uint8_t type, const EFI_GUID* guid) {
    if (type == EFI_HII_PACKAGE_TYPE_ALL) return true;
    for (auto& package : list.packages) {
      if (package.type != type) continue;
      if (type != EFI_HII_PACKAGE_TYPE_GUID) return true;
      if (guid != nullptr && package.bytes.size() >= 20 &&
          std::memcmp(package.bytes.data() + 4, guid, sizeof(*guid)) == 0)
        return true;
    }
    return false;
  }

  static EFI_STATUS EFIAPI NewPackageList(const EFI_HII_DATABASE_PROTOCOL*,
                                          const EFI_HII_PACKAGE_LIST_HEADER* packageList,
                                          EFI_HANDLE driver, EFI_HII_HANDLE* handle) {
    if (packageList == nullptr || handle == nullptr) return EFI_INVALID_PARAMETER;
    auto list = ParseList(packageList);
    if (!list) return EFI_INVALID_PARAMETER;
    list->driver = driver;
    *handle = list.get();
    H().lists_.push_back(std::move(list));
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI RemovePackageList(const EFI_HII_DATABASE_PROTOCOL*,
                                             EFI_HII_HANDLE handle) {
    auto& lists = H().lists_;
    auto it = std::find_if(lists.begin(), lists.end(), [&](auto& l) { return l.get() == handle; });
    if (it == lists.end()) return EFI_NOT_FOUND;
    lists.erase(it);
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI UpdatePackageList(const EFI_HII_DATABASE_PROTOCOL*, EFI_HII_HANDLE,
                                             const EFI_HII_PACKAGE_LIST_HEADER*) {
    return EFI_UNSUPPORTED;
  }

  template <typename T>
  static EFI_STATUS CopyOut(const std::vector<T>& items, UINTN* size, void* buffer) {
    UINTN needed = items.size() * sizeof(T);
    if (*size < needed) {
      *size = needed;
      return EFI_BUFFER_TOO_SMALL;
    }
    if (needed != 0) std::memcpy(buffer, items.data(), needed);
    *size = needed;
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI ListPackageLists(const EFI_HII_DATABASE_PROTOCOL*, uint8_t type,
                                            const EFI_GUID* guid, UINTN* length,
                                            EFI_HII_HANDLE* handles) {
    if (length == nullptr || (*length != 0 && handles == nullptr)) return EFI_INVALID_PARAMETER;
    if ((type == EFI_HII_PACKAGE_TYPE_GUID) != (guid != nullptr)) return EFI_INVALID_PARAMETER;
    std::vector<EFI_HII_HANDLE> found;
    for (auto& list : H().lists_) {
      if (HasPackage(*list, type, guid)) found.push_back(list.get());
    }
    if (found.empty()) return EFI_NOT_FOUND;
    return CopyOut(found, length, handles);
  }

  static EFI_STATUS EFIAPI ExportPackageLists(const EFI_HII_DATABASE_PROTOCOL*,
                                              EFI_HII_HANDLE handle, UINTN* size,
                                              EFI_HII_PACKAGE_LIST_HEADER* buffer) {
    if (size == nullptr || (*size != 0 && buffer == nullptr)) return EFI_INVALID_PARAMETER;
    std::vector<uint8_t> bytes;
    for (auto& list : H().lists_) {
      if (handle != nullptr && list.get() != handle) continue;
      auto exported = Export(*list);
      bytes.insert(bytes.end(), exported.begin(), exported.end());
    }
    if (handle != nullptr && bytes.empty()) return EFI_NOT_FOUND;
    return CopyOut(bytes, size, buffer);
  }

  static EFI_STATUS EFIAPI RegisterPackageNotify(const EFI_HII_DATABASE_PROTOCOL*, uint8_t,
                                                 const EFI_GUID*, EFI_HII_DATABASE_NOTIFY,
                                                 EFI_HII_DATABASE_NOTIFY_TYPE, EFI_HANDLE*) {
    return EFI_UNSUPPORTED;
  }

  static EFI_STATUS EFIAPI UnregisterPackageNotify(const EFI_HII_DATABASE_PROTOCOL*, EFI_HANDLE) {
    return EFI_NOT_FOUND;
  }

  static EFI_STATUS EFIAPI GetPackageListHandle(const EFI_HII_DATABASE_PROTOCOL*,
                                                EFI_HII_HANDLE handle, EFI_HANDLE* driver) {
    ListRecord* list = Find(handle);
    if (driver == nullptr) return EFI_INVALID_PARAMETER;
    if (list == nullptr) return EFI_INVALID_PARAMETER;
    *driver = list->driver;
    return EFI_SUCCESS;
  }

  // --- HII String ----------------------------------------------------------------------------

  static EFI_STATUS EFIAPI GetString(const EFI_HII_STRING_PROTOCOL*, const char* language,
                                     EFI_HII_HANDLE handle, EFI_STRING_ID id, char16_t* text,
                                     UINTN* size, EFI_FONT_INFO** fontInfo) {
    if (language == nullptr || size == nullptr || (*size != 0 && text == nullptr))
      return EFI_INVALID_PARAMETER;
    if (text == nullptr && H().rejectProbeWithoutBuffer) return EFI_INVALID_PARAMETER;
    if (id == 0) return EFI_INVALID_PARAMETER;
    ListRecord* list = Find(handle);
    if (list == nullptr) return EFI_NOT_FOUND;
    StringTable* table = list->Table(language);
    if (table == nullptr) return EFI_INVALID_LANGUAGE;
    auto it = table->strings.find(id);
    if (it == table->strings.end()) return EFI_NOT_FOUND;
    UINTN needed = (it->second.size() + 1) * sizeof(char16_t);
    if (*size < needed) {
      *size = needed;
      return EFI_BUFFER_TOO_SMALL;
    }
    std::memcpy(text, it->second.c_str(), needed);
    *size = needed;
    if (fontInfo != nullptr) *fontInfo = nullptr;
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI SetString(const EFI_HII_STRING_PROTOCOL*, EFI_HII_HANDLE handle,
                                     EFI_STRING_ID id, const char* language, const char16_t* text,
                                     const EFI_FONT_INFO*) {
    if (language == nullptr || text == nullptr) return EFI_INVALID_PARAMETER;
    ListRecord* list = Find(handle);
    if (list == nullptr) return EFI_NOT_FOUND;
    StringTable* table = list->Table(language);
    if (table == nullptr || id == 0 || id > list->LastId()) return EFI_NOT_FOUND;
    table->strings[id] = text;
    table->lastId = std::max(table->lastId, id);
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI NewString(const EFI_HII_STRING_PROTOCOL*, EFI_HII_HANDLE handle,
                                     EFI_STRING_ID* id, const char* language,
                                     const char16_t* languageName, const char16_t* text,
                                     const EFI_FONT_INFO*) {
    if (id == nullptr || language == nullptr || text == nullptr) return EFI_INVALID_PARAMETER;
    ListRecord* list = Find(handle);
    if (list == nullptr) return EFI_NOT_FOUND;
    // The new id is reserved in every language; only this language gets the text.
    auto newId = static_cast<EFI_STRING_ID>(list->LastId() + 1);
    StringTable* table = list->Table(language);
    if (table == nullptr) {
      list->tables.push_back({language, 0, {}, 0});
      list->packages.push_back({EFI_HII_PACKAGE_STRINGS, {}, list->tables.size() - 1});
      table = &list->tables.back();
    }
    table->strings[newId] = text;
    table->lastId = newId;
    *id = newId;
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI GetLanguages(const EFI_HII_STRING_PROTOCOL*, EFI_HII_HANDLE handle,
                                        char* languages, UINTN* size) {
    if (size == nullptr || (*size != 0 && languages == nullptr)) return EFI_INVALID_PARAMETER;
    ListRecord* list = Find(handle);
    if (list == nullptr) return EFI_NOT_FOUND;
    std::string joined;
    for (auto& table : list->tables) joined += (joined.empty() ? "" : ";") + table.language;
    std::vector<char> text(joined.begin(), joined.end());
    text.push_back('\0');
    return CopyOut(text, size, languages);
  }

  static EFI_STATUS EFIAPI GetSecondaryLanguages(const EFI_HII_STRING_PROTOCOL*, EFI_HII_HANDLE,
                                                 const char*, char*, UINTN*) {
    return EFI_NOT_FOUND;
  }

  // --- Configuration strings -----------------------------------------------------------------

  // A hex number of a configuration string at `at`; moves `at` past its digits.
  static std::optional<uint64_t> ReadNumber(std::u16string_view text, size_t& at) {
    size_t start = at;
    uint64_t value = 0;
    for (; at < text.size() && HexValue(text[at]) >= 0; ++at)
      value = value << 4 | HexValue(text[at]);
    if (at == start) return std::nullopt;
    return value;
  }

  static bool Expect(std::u16string_view text, size_t& at, std::u16string_view field) {
    if (text.substr(at).substr(0, field.size()) != field) return false;
    at += field.size();
    return true;
  }

  // "&OFFSET=<hex>&WIDTH=<hex>" at `at`: the offset and the width.
  static std::optional<std::pair<uint64_t, uint64_t>> ReadRange(std::u16string_view text,
                                                                size_t& at) {
    if (!Expect(text, at, u"&OFFSET=")) return std::nullopt;
    auto offset = ReadNumber(text, at);
    if (!offset || !Expect(text, at, u"&WIDTH=")) return std::nullopt;
    auto width = ReadNumber(text, at);
    if (!width) return std::nullopt;
    return std::pair{*offset, *width};
  }

  // Pool memory, as the caller of a routing service frees its results.
  static char16_t* PoolCopy(const std::u16string& text) {
    void* memory = nullptr;
    UINTN size = (text.size() + 1) * sizeof(char16_t);
    if (platform::BootServices().AllocatePool(EfiBootServicesData, size, &memory) != EFI_SUCCESS)
      return nullptr;
    std::memcpy(memory, text.c_str(), size);
    return static_cast<char16_t*>(memory);
  }

  static EFI_STATUS EFIAPI BlockToConfig(const EFI_HII_CONFIG_ROUTING_PROTOCOL*,
                                         const char16_t* request, const uint8_t* block,
                                         UINTN blockSize, char16_t** config, char16_t** progress) {
    if (request == nullptr || progress == nullptr || config == nullptr)
      return EFI_INVALID_PARAMETER;
    std::u16string_view text(request);
    *progress = const_cast<char16_t*>(request);
    if (block == nullptr) return EFI_INVALID_PARAMETER;
    size_t at = text.find(u"&OFFSET=");
    if (at == std::u16string_view::npos) return EFI_INVALID_PARAMETER;
    std::u16string result(text.substr(0, at));
    while (at < text.size()) {
      *progress = const_cast<char16_t*>(request + at);
      size_t start = at;
      auto range = ReadRange(text, at);
      if (!range) return EFI_INVALID_PARAMETER;
      auto [offset, width] = *range;
      if (offset > blockSize || width > blockSize - offset) return EFI_DEVICE_ERROR;
      result += std::u16string(text.substr(start, at - start));
      result += u"&VALUE=" + HexNumber(block + offset, width);
    }
    *config = PoolCopy(result);
    *progress = const_cast<char16_t*>(request + text.size());
    return *config == nullptr ? EFI_OUT_OF_RESOURCES : EFI_SUCCESS;
  }

  struct Element {
    uint64_t offset;
    uint64_t width;
    std::u16string_view value;
  };

  static EFI_STATUS ParseElements(std::u16string_view text, size_t at, std::vector<Element>& out,
                                  size_t& failed) {
    while (at < text.size()) {
      failed = at;
      auto range = ReadRange(text, at);
      if (!range || !Expect(text, at, u"&VALUE=")) return EFI_INVALID_PARAMETER;
      size_t start = at;
      while (at < text.size() && HexValue(text[at]) >= 0) ++at;
      if (at - start > range->second * 2) return EFI_INVALID_PARAMETER;
      out.push_back({range->first, range->second, text.substr(start, at - start)});
    }
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI ConfigToBlock(const EFI_HII_CONFIG_ROUTING_PROTOCOL*,
                                         const char16_t* response, uint8_t* block, UINTN* blockSize,
                                         char16_t** progress) {
    if (response == nullptr || blockSize == nullptr || progress == nullptr)
      return EFI_INVALID_PARAMETER;
    std::u16string_view text(response);
    *progress = const_cast<char16_t*>(response);
    size_t at = text.find(u"&OFFSET=");
    if (at == std::u16string_view::npos) return EFI_INVALID_PARAMETER;
    std::vector<Element> elements;
    size_t failed = at;
    if (EFI_ERROR(ParseElements(text, at, elements, failed))) {
      *progress = const_cast<char16_t*>(response + failed);
      return EFI_INVALID_PARAMETER;
    }
    UINTN needed = 0;
    for (auto& e : elements) needed = std::max<UINTN>(needed, e.offset + e.width);
    if (needed > *blockSize) {
      *blockSize = needed;
      return EFI_BUFFER_TOO_SMALL;
    }
    if (block == nullptr) return EFI_INVALID_PARAMETER;
    for (auto& e : elements) {
      std::fill_n(block + e.offset, e.width, 0);
      for (size_t fromLast = 0; fromLast < e.value.size(); ++fromLast) {
        auto nibble = static_cast<uint8_t>(HexValue(e.value[e.value.size() - 1 - fromLast]));
        block[e.offset + fromLast / 2] |= fromLast % 2 == 0 ? nibble : nibble << 4;
      }
    }
    // As the standard has it: the largest index of a byte that was written.
    *blockSize = needed == 0 ? 0 : needed - 1;
    *progress = const_cast<char16_t*>(response + text.size());
    return EFI_SUCCESS;
  }

  static EFI_STATUS EFIAPI UnsupportedExtract(const EFI_HII_CONFIG_ROUTING_PROTOCOL*,
                                              const char16_t*, char16_t**, char16_t**) {
    return EFI_UNSUPPORTED;
  }
  static EFI_STATUS EFIAPI UnsupportedExport(const EFI_HII_CONFIG_ROUTING_PROTOCOL*, char16_t**) {
    return EFI_UNSUPPORTED;
  }
  static EFI_STATUS EFIAPI UnsupportedRoute(const EFI_HII_CONFIG_ROUTING_PROTOCOL*, const char16_t*,
                                            char16_t**) {
    return EFI_UNSUPPORTED;
  }
  static EFI_STATUS EFIAPI UnsupportedAltConfig(const EFI_HII_CONFIG_ROUTING_PROTOCOL*,
                                                const char16_t*, const EFI_GUID*, const char16_t*,
                                                const EFI_DEVICE_PATH_PROTOCOL*, const uint16_t*,
                                                char16_t**) {
    return EFI_UNSUPPORTED;
  }

  // --- Form Browser 2 ------------------------------------------------------------------------

  static EFI_STATUS EFIAPI SendForm(const EFI_FORM_BROWSER2_PROTOCOL*, const EFI_HII_HANDLE*, UINTN,
                                    const EFI_GUID*, uint16_t, const EFI_SCREEN_DESCRIPTOR*,
                                    UINTN*) {
    return EFI_UNSUPPORTED;
  }

  // The browser answers "OFFSET=0&WIDTH=<size>&VALUE=<bytes>" for the whole variable, and stores
  // the VALUE= that follows the first WIDTH= of what it is given over the whole variable.
  static EFI_STATUS EFIAPI BrowserCallback(const EFI_FORM_BROWSER2_PROTOCOL*, UINTN* size,
                                           char16_t* results, BOOLEAN retrieve,
                                           const EFI_GUID* vendor, const char16_t* name) {
    if (size == nullptr || (*size != 0 && results == nullptr)) return EFI_INVALID_PARAMETER;
    if (vendor == nullptr || name == nullptr) return EFI_NOT_FOUND;
    auto it = H().browserVariables_.find(VariableKey{name, *vendor});
    if (it == H().browserVariables_.end()) return EFI_NOT_FOUND;
    std::vector<uint8_t>& data = it->second;
    if (retrieve) {
      std::u16string text = u"OFFSET=0&WIDTH=" + WidthText(data.size()) + u"&VALUE=" +
                            HexNumber(data.data(), data.size());
      std::vector<char16_t> out(text.begin(), text.end());
      out.push_back(u'\0');
      return CopyOut(out, size, results);
    }
    std::u16string_view text(results);
    size_t at = text.find(u"WIDTH=");
    at = at == std::u16string_view::npos ? at : text.find(u"&VALUE=", at);
    if (at == std::u16string_view::npos) return EFI_INVALID_PARAMETER;
    H().browserStores_.emplace_back(text);
    at += 7;
    size_t end = at;
    while (end < text.size() && HexValue(text[end]) >= 0) ++end;
    std::fill(data.begin(), data.end(), 0);
    for (size_t fromLast = 0; fromLast < end - at && fromLast / 2 < data.size(); ++fromLast) {
      auto nibble = static_cast<uint8_t>(HexValue(text[end - 1 - fromLast]));
      data[fromLast / 2] |= fromLast % 2 == 0 ? nibble : nibble << 4;
    }
    return EFI_SUCCESS;
  }

  static std::u16string WidthText(size_t width) {
    std::u16string text;
    do {
      text.insert(text.begin(), u"0123456789abcdef"[width & 0xF]);
      width >>= 4;
    } while (width != 0);
    while (text.size() < 4) text.insert(text.begin(), u'0');
    return text;
  }

  // --- Component names -----------------------------------------------------------------------

  static bool Supports(const NameRecord& record, std::string_view language) {
    if (record.olderProtocol) {
      for (size_t at = 0; at + 3 <= record.languages.size(); at += 3) {
        if (record.languages.compare(at, 3, language) == 0) return true;
      }
      return false;
    }
    std::string_view list(record.languages);
    for (size_t start = 0; start <= list.size();) {
      size_t end = std::min(list.find(';', start), list.size());
      if (list.substr(start, end - start) == language) return true;
      start = end + 1;
    }
    return false;
  }

  static EFI_STATUS EFIAPI GetDriverName(EFI_COMPONENT_NAME2_PROTOCOL*, const char*, char16_t**) {
    return EFI_UNSUPPORTED;
  }

  static EFI_STATUS EFIAPI GetControllerName(EFI_COMPONENT_NAME2_PROTOCOL* self,
                                             EFI_HANDLE controller, EFI_HANDLE child,
                                             const char* language, char16_t** name) {
    auto* record = reinterpret_cast<NameRecord*>(self);
    if (language == nullptr || name == nullptr) return EFI_INVALID_PARAMETER;
    if (!Supports(*record, language)) return EFI_UNSUPPORTED;
    auto it = record->names.find({controller, child});
    if (it == record->names.end()) return EFI_UNSUPPORTED;
    *name = it->second.data();
    return EFI_SUCCESS;
  }
};

FakeHii::FakeHii(FakeFirmware& firmware) : firmware_(firmware) {
  gCurrent = this;
  database_ = {Impl::NewPackageList,
               Impl::RemovePackageList,
               Impl::UpdatePackageList,
               Impl::ListPackageLists,
               Impl::ExportPackageLists,
               Impl::RegisterPackageNotify,
               Impl::UnregisterPackageNotify,
               nullptr,
               nullptr,
               nullptr,
               Impl::GetPackageListHandle};
  strings_ = {Impl::NewString, Impl::GetString, Impl::SetString, Impl::GetLanguages,
              Impl::GetSecondaryLanguages};
  routing_ = {Impl::UnsupportedExtract, Impl::UnsupportedExport, Impl::UnsupportedRoute,
              Impl::BlockToConfig,      Impl::ConfigToBlock,     Impl::UnsupportedAltConfig};
  browser_ = {Impl::SendForm, Impl::BrowserCallback};
  const std::pair<const EFI_GUID*, void*> interfaces[] = {
      {&EFI_HII_DATABASE_PROTOCOL_GUID, &database_},
      {&EFI_HII_STRING_PROTOCOL_GUID, &strings_},
      {&EFI_HII_CONFIG_ROUTING_PROTOCOL_GUID, &routing_},
      {&EFI_FORM_BROWSER2_PROTOCOL_GUID, &browser_},
  };
  for (auto [guid, interface] : interfaces) {
    EFI_HANDLE handle = nullptr;
    if (firmware_.Install(&handle, *guid, interface) == EFI_SUCCESS)
      installed_.push_back({handle, {guid, interface}});
  }
}

FakeHii::~FakeHii() {
  for (auto& [handle, protocol] : installed_)
    firmware_.Uninstall(handle, *protocol.first, protocol.second);
  gCurrent = nullptr;
}

FakeHii& FakeHii::Current() { return *gCurrent; }

EFI_HII_HANDLE FakeHii::Add(const std::vector<uint8_t>& packageList, EFI_HANDLE driver) {
  EFI_HII_HANDLE handle = nullptr;
  auto* header = reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(packageList.data());
  if (packageList.size() < kListHeaderSize ||
      Impl::NewPackageList(&database_, header, driver, &handle) != EFI_SUCCESS)
    return nullptr;
  return handle;
}

bool FakeHii::Replace(EFI_HII_HANDLE handle, const std::vector<uint8_t>& packageList) {
  if (packageList.size() < kListHeaderSize) return false;
  auto list =
      Impl::ParseList(reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(packageList.data()));
  ListRecord* record = Impl::Find(handle);
  if (!list || record == nullptr) return false;
  list->driver = record->driver;
  *record = std::move(*list);
  return true;
}

EFI_HII_HANDLE FakeHii::AddStrings(const std::vector<LanguageStrings>& languages) {
  std::vector<std::vector<uint8_t>> packages;
  for (auto& [language, strings] : languages) packages.push_back(StringPackage(language, strings));
  constexpr EFI_GUID kListGuid = {0x5A1B7C3E, 0x21D4, 0x4F60, {0x9B, 0x1E, 0, 0, 0, 0, 0, 1}};
  return Add(PackageList(kListGuid, packages));
}

std::optional<std::u16string> FakeHii::StringAt(EFI_HII_HANDLE handle, std::string_view language,
                                                EFI_STRING_ID id) const {
  for (auto& list : lists_) {
    if (list.get() != handle) continue;
    StringTable* table = list->Table(language);
    if (table == nullptr || !table->strings.contains(id)) return std::nullopt;
    return table->strings.at(id);
  }
  return std::nullopt;
}

void FakeHii::SetBrowserVariable(const EFI_GUID& vendor, const std::u16string& name,
                                 std::vector<uint8_t> data) {
  browserVariables_[VariableKey{name, vendor}] = std::move(data);
}

const std::vector<uint8_t>* FakeHii::BrowserVariable(const EFI_GUID& vendor,
                                                     const std::u16string& name) const {
  auto it = browserVariables_.find(VariableKey{name, vendor});
  return it == browserVariables_.end() ? nullptr : &it->second;
}

void FakeHii::AddControllerName(EFI_HANDLE agent, EFI_HANDLE controller, EFI_HANDLE child,
                                std::u16string name, std::string languages, bool olderProtocol) {
  auto it = std::find_if(names_.begin(), names_.end(), [&](auto& r) {
    return r->agent == agent && r->olderProtocol == olderProtocol;
  });
  if (it == names_.end()) {
    auto record = std::make_unique<NameRecord>();
    record->protocol = {Impl::GetDriverName, Impl::GetControllerName, nullptr};
    record->agent = agent;
    record->olderProtocol = olderProtocol;
    EFI_HANDLE handle = agent;
    const EFI_GUID& guid =
        olderProtocol ? EFI_COMPONENT_NAME_PROTOCOL_GUID : EFI_COMPONENT_NAME2_PROTOCOL_GUID;
    firmware_.Install(&handle, guid, &record->protocol);
    installed_.push_back({agent, {&guid, &record->protocol}});
    names_.push_back(std::move(record));
    it = names_.end() - 1;
  }
  (*it)->languages = std::move(languages);
  (*it)->protocol.SupportedLanguages = (*it)->languages.c_str();
  (*it)->names[{controller, child}] = std::move(name);
}

}  // namespace fake
