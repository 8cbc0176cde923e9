// Secure Boot key states for the Secure Boot page and the TPM page's live values.
#include "engine/security/SecureBootKeys.h"

#include <cstring>

#include "engine/post/BoardSetupVariables.h"
#include "engine/support/BrowserVariable.h"
#include "engine/support/Variables.h"
#include "forms/cache/VariableCache.h"
#include "forms/records/FormTables.h"
#include "forms/save/SaveState.h"
#include "platform/Firmware.h"
#include "platform/Hardware.h"
#include "platform/PerBinding.h"
#include "platform/Pool.h"
#include "platform/uefi/Guids.h"
#include "platform/uefi/ImageSecurity.h"

// The build names the recognised certificates by their SHA-256 thumbprints (64 hex digits).
#ifndef LUMO_KNOWN_CERTIFICATE_THUMBPRINT_A
#define LUMO_KNOWN_CERTIFICATE_THUMBPRINT_A ""
#endif
#ifndef LUMO_KNOWN_CERTIFICATE_THUMBPRINT_B
#define LUMO_KNOWN_CERTIFICATE_THUMBPRINT_B ""
#endif

namespace {

constexpr uint8_t HexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
  return 0;
}

// Anything but 64 hex digits gives all zeros, which recognises nothing.
template <size_t N>
constexpr CertificateThumbprint ParseThumbprint(const char (&text)[N]) {
  CertificateThumbprint bytes{};
  if (N != 65) return bytes;
  for (size_t i = 0; i < 32; ++i)
    bytes[i] = static_cast<uint8_t>(HexDigit(text[2 * i]) << 4 | HexDigit(text[2 * i + 1]));
  return bytes;
}

constexpr UINTN kMaximumKeySize = 0x20000;
constexpr UINTN kMinimumListSize = 45;
// A certificate list holds at least its header, an owner and a little data.
constexpr UINTN kMinimumCertificateListSize = 76;
constexpr UINTN kSignatureOwnerSize = sizeof(EFI_GUID);

struct KeyVariable {
  const char16_t* name;
  const EFI_GUID* vendor;
  const char16_t* defaultName;
};
constexpr KeyVariable kKeys[] = {
    {u"dbx", &EFI_IMAGE_SECURITY_DATABASE_GUID, u"dbxDefault"},
    {u"dbt", &EFI_IMAGE_SECURITY_DATABASE_GUID, u"dbtDefault"},
    {u"dbr", &EFI_IMAGE_SECURITY_DATABASE_GUID, u"dbrDefault"},
    {u"db", &EFI_IMAGE_SECURITY_DATABASE_GUID, u"dbDefault"},
    {u"KEK", &EFI_GLOBAL_VARIABLE_GUID, u"KEKDefault"},
    {u"PK", &EFI_GLOBAL_VARIABLE_GUID, u"PKDefault"},
};
constexpr size_t kKeyCount = sizeof(kKeys) / sizeof(kKeys[0]);

const EFI_GUID* const kAcceptedTypes[] = {
    &EFI_CERT_X509_SHA256_GUID,    &EFI_CERT_X509_SHA384_GUID,  &EFI_CERT_X509_SHA512_GUID,
    &EFI_CERT_SHA256_GUID,         &EFI_CERT_X509_GUID,         &EFI_CERT_RSA2048_GUID,
    &EFI_CERT_RSA2048_SHA256_GUID, &EFI_CERT_RSA2048_SHA1_GUID, &EFI_CERT_EXTERNAL_MANAGEMENT_GUID,
};

bool SameGuid(const EFI_GUID& a, const EFI_GUID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool IsAcceptedType(const EFI_GUID& type) {
  for (const EFI_GUID* accepted : kAcceptedTypes)
    if (SameGuid(type, *accepted)) return true;
  return false;
}

EFI_SIGNATURE_LIST ListAt(const uint8_t* data, UINTN offset) {
  EFI_SIGNATURE_LIST list;
  std::memcpy(&list, data + offset, sizeof list);
  return list;
}

platform::PerBinding<PLATFORM_HASH_PROTOCOL*> gHash;
platform::PerBinding<bool> gHashLooked;

PLATFORM_HASH_PROTOCOL* HashService() {
  if (!gHashLooked.Get()) {
    gHash.Get() = platform::LocateProtocol<PLATFORM_HASH_PROTOCOL>(PLATFORM_HASH_PROTOCOL_GUID);
    gHashLooked.Get() = true;
  }
  return gHash.Get();
}

bool IsKnownThumbprint(const uint8_t* digest) {
  constexpr CertificateThumbprint kNone{};
  for (const CertificateThumbprint& known : gKnownCertificateThumbprints)
    if (known != kNone && std::memcmp(known.data(), digest, known.size()) == 0) return true;
  return false;
}

// Reads a variable whose size is known into a new buffer of exactly that size; *size is what was
// read. Null when it could not be read in that space.
platform::PoolPtr<uint8_t> ReadAtMost(const char16_t* name, const EFI_GUID& vendor, UINTN* size) {
  platform::PoolPtr<uint8_t> buffer = platform::MakePoolArray<uint8_t>(*size);
  if (!buffer) return nullptr;
  if (EFI_ERROR(
          platform::RuntimeServices().GetVariable(name, &vendor, nullptr, size, buffer.get())))
    return nullptr;
  return buffer;
}

// The key holds its default at one of its list boundaries.
SECURE_BOOT_KEY_STATE CompareWithDefault(const KeyVariable& key, const uint8_t* data, UINTN size) {
  UINTN defaultSize = size;
  platform::PoolPtr<uint8_t> defaults =
      ReadAtMost(key.defaultName, EFI_GLOBAL_VARIABLE_GUID, &defaultSize);
  if (!defaults || defaultSize == 0) return SB_KEY_PRESENT;
  for (UINTN offset = 0; size - offset >= sizeof(EFI_SIGNATURE_LIST);) {
    const UINTN listSize = ListAt(data, offset).SignatureListSize;
    if (listSize < kMinimumListSize || listSize > kMaximumKeySize) break;
    if (defaultSize <= size - offset &&
        std::memcmp(data + offset, defaults.get(), defaultSize) == 0)
      return defaultSize < size ? SB_KEY_DEFAULT_EXTENDED : SB_KEY_DEFAULT;
    if (listSize > size - offset) break;
    offset += listSize;
  }
  return SB_KEY_PRESENT;
}

// One of the key's RSA-2048 or X.509 lists starts with a recognised certificate.
bool HoldsKnownCertificate(const uint8_t* data, UINTN size) {
  PLATFORM_HASH_PROTOCOL* hash = HashService();
  if (hash == nullptr || hash->Hash == nullptr) return false;
  for (UINTN offset = 0; size - offset >= sizeof(EFI_SIGNATURE_LIST);) {
    const EFI_SIGNATURE_LIST list = ListAt(data, offset);
    const UINTN listSize = list.SignatureListSize;
    if (listSize < kMinimumCertificateListSize || listSize > kMaximumKeySize ||
        listSize > size - offset)
      break;
    const UINTN first = sizeof(EFI_SIGNATURE_LIST) + list.SignatureHeaderSize;
    if ((SameGuid(list.SignatureType, EFI_CERT_RSA2048_GUID) ||
         SameGuid(list.SignatureType, EFI_CERT_X509_GUID)) &&
        list.SignatureSize > kSignatureOwnerSize && first <= listSize &&
        list.SignatureSize <= listSize - first) {
      const uint8_t* certificate = data + offset + first + kSignatureOwnerSize;
      const UINTN length = list.SignatureSize - kSignatureOwnerSize;
      uint8_t digest[32] = {};
      if (!EFI_ERROR(hash->Hash(hash, &EFI_HASH_ALGORITHM_SHA256_GUID, 1, &certificate, &length,
                                digest)) &&
          IsKnownThumbprint(digest))
        return true;
    }
    offset += listSize;
  }
  return false;
}

void PushVariable(const char16_t* name, const EFI_GUID& vendor, UINTN size) {
  uint8_t data[8] = {};
  if (EFI_ERROR(platform::RuntimeServices().GetVariable(name, &vendor, nullptr, &size, data)))
    return;
  UpdateBrowserVariable(size, data, &vendor, name);
}

// The live cache of the Setup variable, which holds the TPM page's values, and its index.
uint8_t* LiveSetupBuffer(UINTN* size, uint32_t* setupIndex) {
  static constexpr char16_t kSetupName[] = u"Setup";
  for (uint32_t index = 0; index < forms::VariableCount(); ++index) {
    const forms::SETUP_VARIABLE_RECORD* record = forms::GetVariable(index);
    if (record == nullptr ||
        std::memcmp(&record->vendorGuid, &SETUP_VARIABLE_GUID, sizeof SETUP_VARIABLE_GUID) != 0 ||
        std::memcmp(record->name, kSetupName, sizeof kSetupName) != 0)
      continue;
    forms::VARIABLE_CACHE_ENTRY* entry = forms::gVariableCache->entry(index);
    if (entry == nullptr || entry->data == nullptr) return nullptr;
    *size = static_cast<UINTN>(entry->size);
    *setupIndex = index;
    return entry->data;
  }
  return nullptr;
}

}  // namespace

std::array<CertificateThumbprint, 2> gKnownCertificateThumbprints = {
    ParseThumbprint(LUMO_KNOWN_CERTIFICATE_THUMBPRINT_A),
    ParseThumbprint(LUMO_KNOWN_CERTIFICATE_THUMBPRINT_B),
};

EFI_STATUS CountSignatureLists(const uint8_t* data, UINTN size, UINTN* count) {
  if (count != nullptr) *count = 0;
  if (data == nullptr || count == nullptr || size == 0 || size > kMaximumKeySize)
    return EFI_SECURITY_VIOLATION;
  EFI_STATUS status = EFI_SECURITY_VIOLATION;
  for (UINTN offset = 0; size - offset >= sizeof(EFI_SIGNATURE_LIST);) {
    const EFI_SIGNATURE_LIST list = ListAt(data, offset);
    const UINTN listSize = list.SignatureListSize;
    if (listSize > size - offset) break;  // a partial list at the end is ignored
    if (!IsAcceptedType(list.SignatureType) || listSize < kMinimumListSize ||
        listSize > kMaximumKeySize || list.SignatureHeaderSize != 0 ||
        list.SignatureSize < kSignatureOwnerSize ||
        list.SignatureSize > listSize - sizeof(EFI_SIGNATURE_LIST))
      return EFI_SECURITY_VIOLATION;
    for (UINTN at = sizeof(EFI_SIGNATURE_LIST); at < listSize; at += list.SignatureSize) ++*count;
    status = EFI_SUCCESS;
    offset += listSize;
  }
  return status;
}

void UpdateSecureBootKeyStatus() {
  uint8_t states[kKeyCount] = {};
  for (size_t position = 0; position < kKeyCount; ++position) {
    const KeyVariable& key = kKeys[position];
    UINTN size = 0;
    if (platform::RuntimeServices().GetVariable(key.name, key.vendor, nullptr, &size, nullptr) !=
        EFI_BUFFER_TOO_SMALL)
      continue;
    states[position] = SB_KEY_PRESENT;
    platform::PoolPtr<uint8_t> data = ReadAtMost(key.name, *key.vendor, &size);
    UINTN signatures = 0;
    if (!data || EFI_ERROR(CountSignatureLists(data.get(), size, &signatures))) return;
    states[position] = CompareWithDefault(key, data.get(), size);
    if (HoldsKnownCertificate(data.get(), size)) states[position] = SB_KEY_KNOWN_CERTIFICATE;
  }
  platform::RuntimeServices().SetVariable(kSecureVarPresentName, &SECURE_VAR_PRESENT_GUID,
                                          EFI_VARIABLE_BOOTSERVICE_ACCESS, sizeof states, states);
  PushSecureBootModes();
}

void PushSecureBootModes() {
  bool& inCallbacks = forms::gInQuestionCallbacks.Get();
  const bool outer = inCallbacks;
  inCallbacks = true;
  PushVariable(kSecureVarPresentName, SECURE_VAR_PRESENT_GUID, kKeyCount);
  for (const char16_t* mode :
       {u"SetupMode", u"SecureBoot", u"VendorKeys", u"AuditMode", u"DeployedMode"})
    PushVariable(mode, EFI_GLOBAL_VARIABLE_GUID, 1);
  inCallbacks = outer;
}

void RestoreTpmPageValues() {
  UINTN setupSize = 0;
  uint32_t setupIndex = 0;
  const uint8_t* setup = LiveSetupBuffer(&setupSize, &setupIndex);
  if (setup == nullptr) return;
  constexpr UINTN kTpmRequiredOffset = 40;
  constexpr uint64_t kTpmRegisterWindow = 0xFED40000;
  const uint8_t tpmAbsent = setupSize > kTpmRequiredOffset && setup[kTpmRequiredOffset] != 0 &&
                            platform::MmioRead8(kTpmRegisterWindow) == 0xFF;
  const auto* block = platform::LocateProtocol<const uint8_t>(TPM_SETTINGS_BLOCK_GUID);
  if (block == nullptr) return;

  uint8_t pcr[20] = {};
  UINTN pcrSize = sizeof pcr;
  const bool pcrRead = !EFI_ERROR(platform::RuntimeServices().GetVariable(
                           u"PCRBitmap", &PCR_BITMAP_GUID, nullptr, &pcrSize, pcr)) &&
                       pcrSize != 0;
  uint32_t flags = 0;
  std::memcpy(&flags, block + 24, sizeof flags);

  auto put = [setupIndex](UINTN offset, uint8_t value) {
    forms::SetVariableValue(setupIndex, offset, 1, &value);
  };
  put(20, block[19]);
  put(17, block[3]);
  put(9, block[4]);
  put(16, block[8]);
  put(10, block[9]);
  put(11, block[10]);
  put(12, block[11]);
  put(14, block[12]);
  put(15, block[13]);
  put(19, block[14]);
  put(18, tpmAbsent);
  // Without PCRBitmap the page keeps the banks it shows.
  if (pcrRead) {
    put(28, pcr[0] & 0x01);
    put(29, pcr[0] & 0x02);
    put(30, pcr[0] & 0x04);
    put(31, pcr[0] & 0x08);
    put(32, pcr[0] & 0x10);
  }
  put(25, block[23]);
  put(33, static_cast<uint8_t>(flags & 1));
  put(34, static_cast<uint8_t>(flags & 2));
  put(35, static_cast<uint8_t>(flags & 4));
  put(36, static_cast<uint8_t>(flags & 8));
  put(37, static_cast<uint8_t>((flags >> 4) & 1));
}
