// Secure Boot key states as the Secure Boot page shows them, and the TPM page's values that a
// load of defaults puts back from the platform.
#include "engine/security/SecureBootKeys.h"

#include <gtest/gtest.h>

#include <cstring>

#include "forms/cache/VariableCache.h"
#include "platform/uefi/ImageSecurity.h"
#include "tests/forms/cache/BoardCacheFixture.h"

namespace forms::test {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes List(const EFI_GUID& type, uint32_t signatureSize, uint32_t signatures, uint8_t fill,
           uint32_t headerSize = 0) {
  const uint32_t listSize = 28 + headerSize + signatureSize * signatures;
  Bytes bytes(listSize, fill);
  EFI_SIGNATURE_LIST header{type, listSize, headerSize, signatureSize};
  std::memcpy(bytes.data(), &header, sizeof header);
  return bytes;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

EFI_STATUS Count(const Bytes& data, UINTN* count) {
  return CountSignatureLists(data.data(), data.size(), count);
}

TEST(SignatureLists, CountsSignaturesAndRefusesListsItCannotWalk) {
  const Bytes sha3 = List(EFI_CERT_SHA256_GUID, 48, 3, 0xAA);
  const Bytes sha2 = List(EFI_CERT_SHA256_GUID, 48, 2, 0xBB);
  UINTN count = 0;
  EXPECT_EQ(Count(Join({sha3, sha2}), &count), EFI_SUCCESS);
  EXPECT_EQ(count, 5u);
  // A few bytes after the last whole list are not a list.
  EXPECT_EQ(Count(Join({sha3, Bytes(20, 0)}), &count), EFI_SUCCESS);
  EXPECT_EQ(count, 3u);

  Bytes zeroStep = sha3;
  std::memset(zeroStep.data() + 24, 0, 4);
  Bytes pastList = sha3;
  const uint32_t tooLong = 500;
  std::memcpy(pastList.data() + 24, &tooLong, 4);
  const EFI_GUID unknown = {0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
  const struct {
    const char* what;
    Bytes data;
  } refused[] = {
      {"no data", {}},
      {"only a partial list", Bytes(20, 0)},
      {"a signature size of 0", zeroStep},
      {"a signature larger than its list", pastList},
      {"a signature smaller than its owner", List(EFI_CERT_SHA256_GUID, 8, 4, 0)},
      {"a type not accepted", List(unknown, 48, 1, 0)},
      {"a list header", List(EFI_CERT_X509_GUID, 48, 1, 0, 4)},
      {"a list below the smallest size", List(EFI_CERT_SHA256_GUID, 16, 1, 0)},
      {"more than a key may hold", Bytes(0x20001, 0)},
  };
  for (const auto& c : refused) EXPECT_EQ(Count(c.data, &count), EFI_SECURITY_VIOLATION) << c.what;
  EXPECT_EQ(CountSignatureLists(nullptr, 100, &count), EFI_SECURITY_VIOLATION);
}

// A digest that depends on every byte, enough for the fake platform's hash service.
void FakeDigest(const uint8_t* data, UINTN length, uint8_t* digest) {
  std::memset(digest, 0, 32);
  for (UINTN i = 0; i < length; ++i)
    digest[i % 32] = static_cast<uint8_t>(digest[i % 32] * 31 + data[i] + 1);
}

EFI_STATUS EFIAPI FakeHash(PLATFORM_HASH_PROTOCOL*, const EFI_GUID* algorithm, UINTN count,
                           const uint8_t** data, const UINTN* lengths, uint8_t* digest) {
  if (std::memcmp(algorithm, &EFI_HASH_ALGORITHM_SHA256_GUID, sizeof(EFI_GUID)) != 0 || count != 1)
    return EFI_UNSUPPORTED;
  FakeDigest(data[0], lengths[0], digest);
  return EFI_SUCCESS;
}

constexpr EFI_GUID kDb = EFI_IMAGE_SECURITY_DATABASE_GUID;

class SecureBootKeys : public BoardCache {
 protected:
  SecureBootKeys() {
    hii.SetBrowserVariable(SECURE_VAR_PRESENT_GUID, u"SecureVarPresent", Bytes(6, 0xEE));
    hii.SetBrowserVariable(kGlobalVendor, u"SecureBoot", {0xEE});
    firmware.SetVariable(u"SecureBoot", kGlobalVendor, {1});
  }
  ~SecureBootKeys() override { gKnownCertificateThumbprints = {}; }

  Bytes StatesStored() const { return Stored(u"SecureVarPresent", SECURE_VAR_PRESENT_GUID); }

  PLATFORM_HASH_PROTOCOL hash{{nullptr, nullptr}, FakeHash};
};

TEST_F(SecureBootKeys, AllKeysAbsentGiveZerosAndTheModesReachTheBrowser) {
  UpdateSecureBootKeyStatus();
  EXPECT_EQ(StatesStored(), Bytes(6, SB_KEY_ABSENT));
  EXPECT_EQ(*hii.BrowserVariable(SECURE_VAR_PRESENT_GUID, u"SecureVarPresent"), Bytes(6, 0));
  EXPECT_EQ(*hii.BrowserVariable(kGlobalVendor, u"SecureBoot"), Bytes{1});
}

TEST_F(SecureBootKeys, EachKeyIsComparedWithItsDefault) {
  const Bytes kek = List(EFI_CERT_X509_GUID, 64, 1, 0x11);
  const Bytes db = List(EFI_CERT_SHA256_GUID, 48, 2, 0x22);
  const Bytes extra = List(EFI_CERT_SHA256_GUID, 48, 1, 0x33);
  firmware.SetVariable(u"KEK", kGlobalVendor, kek);
  firmware.SetVariable(u"KEKDefault", kGlobalVendor, kek);
  firmware.SetVariable(u"db", kDb, Join({db, extra}));
  firmware.SetVariable(u"dbDefault", kGlobalVendor, db);
  // The default found after the key's first list still counts.
  firmware.SetVariable(u"dbx", kDb, Join({extra, db}));
  firmware.SetVariable(u"dbxDefault", kGlobalVendor, db);
  // A default larger than the key is not the key's.
  firmware.SetVariable(u"dbt", kDb, db);
  firmware.SetVariable(u"dbtDefault", kGlobalVendor, Join({db, extra}));
  firmware.SetVariable(u"dbr", kDb, extra);

  UpdateSecureBootKeyStatus();
  EXPECT_EQ(StatesStored(), (Bytes{SB_KEY_DEFAULT_EXTENDED, SB_KEY_PRESENT, SB_KEY_PRESENT,
                                   SB_KEY_DEFAULT_EXTENDED, SB_KEY_DEFAULT, SB_KEY_ABSENT}));
}

TEST_F(SecureBootKeys, AKnownCertificateWinsOverTheDefault) {
  Bytes db = List(EFI_CERT_X509_GUID, 80, 1, 0x44);
  firmware.SetVariable(u"db", kDb, db);
  firmware.SetVariable(u"dbDefault", kGlobalVendor, db);
  EFI_HANDLE handle = nullptr;
  firmware.Install(&handle, PLATFORM_HASH_PROTOCOL_GUID, &hash);

  // The certificate is the signature's data after its owner.
  FakeDigest(db.data() + 28 + 16, 80 - 16, gKnownCertificateThumbprints[1].data());
  UpdateSecureBootKeyStatus();
  EXPECT_EQ(StatesStored()[3], SB_KEY_KNOWN_CERTIFICATE);

  gKnownCertificateThumbprints[1][0] ^= 1;
  UpdateSecureBootKeyStatus();
  EXPECT_EQ(StatesStored()[3], SB_KEY_DEFAULT);
}

TEST_F(SecureBootKeys, OneInvalidKeyStopsTheWholeUpdate) {
  const Bytes kek = List(EFI_CERT_X509_GUID, 64, 1, 0x11);
  firmware.SetVariable(u"KEK", kGlobalVendor, kek);
  firmware.SetVariable(u"KEKDefault", kGlobalVendor, kek);
  firmware.SetVariable(u"SecureVarPresent", SECURE_VAR_PRESENT_GUID, Bytes(6, 7));
  Bytes dbx = List(EFI_CERT_SHA256_GUID, 48, 2, 0);
  std::memset(dbx.data() + 24, 0, 4);  // a signature size of 0 would never end the count
  firmware.SetVariable(u"dbx", kDb, dbx);

  UpdateSecureBootKeyStatus();
  EXPECT_EQ(StatesStored(), Bytes(6, 7));
  EXPECT_EQ(*hii.BrowserVariable(SECURE_VAR_PRESENT_GUID, u"SecureVarPresent"), Bytes(6, 0xEE));
}

// The TPM settings block, with the bytes the page copies numbered by their offset.
struct TpmBlock {
  uint8_t bytes[28];
};

class TpmPage : public BoardCache {
 protected:
  TpmPage() {
    for (uint8_t i = 0; i < 24; ++i) block.bytes[i] = static_cast<uint8_t>(0x40 + i);
    const uint32_t flags = 0x1B;  // bits 0, 1, 3 and 4
    std::memcpy(block.bytes + 24, &flags, 4);
    Bytes setup(455, 0xCC);
    setup[40] = 1;  // the page asks for a TPM
    firmware.SetVariable(u"Setup", kSetupVendor, setup);
    EXPECT_EQ(LoadVariableCache(nullptr), EFI_SUCCESS);
    firmware.onHardwareRead = [this](HARDWARE_ACCESS_KIND kind, uint64_t address, uint32_t,
                                     void* value) {
      if (kind != HardwareMemory || address != 0xFED40000) return false;
      *static_cast<uint8_t*>(value) = tpmRegister;
      return true;
    };
  }
  void InstallBlock() {
    EFI_HANDLE handle = nullptr;
    firmware.Install(&handle, TPM_SETTINGS_BLOCK_GUID, &block);
  }
  uint8_t At(UINTN offset) { return Cached(kSetupVariable).at(offset); }

  TpmBlock block{};
  uint8_t tpmRegister = 0xFF;
};

TEST_F(TpmPage, ThePlatformsSettingsReplaceThePageValues) {
  InstallBlock();
  firmware.SetVariable(u"PCRBitmap", PCR_BITMAP_GUID, {0x15, 0xFF});  // bits 0, 2 and 4
  RestoreTpmPageValues();
  const struct {
    UINTN offset;
    uint8_t value;
  } expected[] = {{20, 0x53}, {17, 0x43}, {9, 0x44},  {16, 0x48}, {10, 0x49}, {11, 0x4A},
                  {12, 0x4B}, {14, 0x4C}, {15, 0x4D}, {19, 0x4E}, {18, 1},    {28, 1},
                  {29, 0},    {30, 4},    {31, 0},    {32, 0x10}, {25, 0x57}, {33, 1},
                  {34, 2},    {35, 0},    {36, 8},    {37, 1},    {21, 0xCC}, {40, 1}};
  for (const auto& e : expected) EXPECT_EQ(At(e.offset), e.value) << "offset " << e.offset;
}

TEST_F(TpmPage, WithoutPcrBitmapTheBanksStayAndAnAnsweringTpmIsPresent) {
  InstallBlock();
  tpmRegister = 0x00;
  RestoreTpmPageValues();
  for (UINTN offset : {28, 29, 30, 31, 32}) EXPECT_EQ(At(offset), 0xCC) << "offset " << offset;
  EXPECT_EQ(At(18), 0);
  EXPECT_EQ(At(20), 0x53);
}

TEST_F(TpmPage, WithoutTheSettingsBlockNothingChanges) {
  RestoreTpmPageValues();
  EXPECT_EQ(Cached(kSetupVariable), [] {
    Bytes setup(455, 0xCC);
    setup[40] = 1;
    return setup;
  }());
}

}  // namespace
}  // namespace forms::test
