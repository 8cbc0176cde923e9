#include "board/security/TpmSettings.h"

#include "platform/Firmware.h"

namespace board {
namespace {

constexpr EFI_GUID kTpmSettingsGuid = {
    0xBB6CBEFF, 0xE072, 0x40D2, {0xA6, 0xEB, 0xBA, 0xB7, 0x5B, 0xDE, 0x87, 0xE7}};

// PCR banks of the active-banks word.
constexpr uint32_t kBankSha256 = 0x02;

struct TpmSettings {
  uint8_t version;
  uint8_t reserved0[2];
  uint8_t supportEnabled;  // the firmware's TPM support is on
  uint8_t deviceEnabled;   // the TPM answers commands
  uint8_t reserved1[3];
  uint8_t pendingOperation;  // physical-presence request waiting for the next boot
  uint8_t deviceInterface;   // 0 none, 1 TPM 1.2, 2 TPM 2.0
  uint8_t platformHierarchy;
  uint8_t storageHierarchy;
  uint8_t endorsementHierarchy;
  uint8_t physicalPresence;      // asks before a clear
  uint8_t specificationVersion;  // 1: the 1.0 event log, 2: the crypto-agile one
  uint8_t reserved2[4];
  uint8_t devicePresent;  // found at power-on
  uint8_t reserved3[3];
  uint8_t measureBootOptions;
  uint32_t activeBanks;  // kBank* bits
};
static_assert(sizeof(TpmSettings) == 28);
static_assert(offsetof(TpmSettings, supportEnabled) == 3);
static_assert(offsetof(TpmSettings, pendingOperation) == 8);
static_assert(offsetof(TpmSettings, specificationVersion) == 14);
static_assert(offsetof(TpmSettings, devicePresent) == 19);
static_assert(offsetof(TpmSettings, measureBootOptions) == 23);
static_assert(offsetof(TpmSettings, activeBanks) == 24);

// The machine has no TPM: support is on, nothing answers, and the SHA-256 bank is the one a
// TPM 2.0 would be set up with.
TpmSettings gSettings = {
    .version = 1,
    .reserved0 = {},
    .supportEnabled = 1,
    .deviceEnabled = 0,
    .reserved1 = {},
    .pendingOperation = 0,
    .deviceInterface = 2,
    .platformHierarchy = 1,
    .storageHierarchy = 1,
    .endorsementHierarchy = 1,
    .physicalPresence = 1,
    .specificationVersion = 2,
    .reserved2 = {},
    .devicePresent = 0,
    .reserved3 = {},
    .measureBootOptions = 1,
    .activeBanks = kBankSha256,
};

}  // namespace

EFI_STATUS InstallTpmSettings() {
  EFI_HANDLE handle = nullptr;
  return platform::BootServices().InstallProtocolInterface(&handle, &kTpmSettingsGuid,
                                                           EFI_NATIVE_INTERFACE, &gSettings);
}

}  // namespace board
