#include "board/security/LockableDrive.h"

#include <cstring>

#include "bearssl_hash.h"
#include "board/loader/BoardVariables.h"
#include "platform/Firmware.h"
#include "platform/Hardware.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "platform/uefi/BlockIo.h"
#include "platform/uefi/DevicePath.h"
#include "platform/uefi/DiskInfo.h"
#include "platform/uefi/HddSecurity.h"

namespace board {
namespace {

constexpr EFI_GUID kBlockIo2Guid = {
    0xA77B2472, 0xE282, 0x4E9F, {0xA2, 0x45, 0xC2, 0xC0, 0xE2, 0x7B, 0xBC, 0xC1}};

struct BlockIo2 {
  EFI_BLOCK_IO_MEDIA* Media;
  EFI_STATUS(EFIAPI* Reset)(BlockIo2* self, BOOLEAN extendedVerification);
  EFI_STATUS(EFIAPI* ReadBlocksEx)(BlockIo2* self, uint32_t mediaId, uint64_t lba, void* token,
                                   UINTN size, void* buffer);
  EFI_STATUS(EFIAPI* WriteBlocksEx)(BlockIo2* self, uint32_t mediaId, uint64_t lba, void* token,
                                    UINTN size, void* buffer);
  EFI_STATUS(EFIAPI* FlushBlocksEx)(BlockIo2* self, void* token);
};

constexpr uint32_t kSecurityAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS;
// A drive counts failed unlocks and refuses every further one until it is power-cycled.
constexpr uint8_t kUnlockAttempts = 5;
// Words 27 to 46 of the identify data: the model, two ASCII characters a word, high byte first.
constexpr size_t kIdentifyModelWord = 27;
constexpr size_t kIdentifyBytes = 512;
constexpr size_t kPasswordField = kHddPasswordCharacters;

struct Drive {
  HDD_SECURITY_PROTOCOL security{};
  EFI_HANDLE handle = nullptr;
  char16_t model[kHddModelCharacters] = {};
  DriveSecurityRecord record{};
  bool locked = false;
  bool frozen = false;
  uint8_t failedUnlocks = 0;
  // While the drive is locked its block interfaces are replaced by ones that refuse every
  // transfer, as a locked drive aborts them.
  EFI_BLOCK_IO_PROTOCOL* blockIo = nullptr;
  BlockIo2* blockIo2 = nullptr;
  EFI_BLOCK_IO_PROTOCOL lockedIo{};
  BlockIo2 lockedIo2{};
};
Drive gDrive;

using Digest = uint8_t[32];

void DigestOf(const uint8_t* password, Digest out) {
  br_sha256_context sha;
  br_sha256_init(&sha);
  br_sha256_update(&sha, gDrive.record.salt, sizeof gDrive.record.salt);
  br_sha256_update(&sha, password, kPasswordField);
  br_sha256_out(&sha, out);
  std::memset(&sha, 0, sizeof sha);
}

bool Matches(const uint8_t* password, const Digest expected) {
  Digest digest;
  DigestOf(password, digest);
  uint8_t difference = 0;
  for (size_t i = 0; i < sizeof digest; ++i) difference |= digest[i] ^ expected[i];
  std::memset(digest, 0, sizeof digest);
  return difference == 0;
}

void LoadRecord() {
  DriveSecurityRecord record{};
  UINTN size = sizeof record;
  uint32_t attributes = 0;
  const EFI_STATUS status = platform::RuntimeServices().GetVariable(
      kDriveSecurityVariable, &kBoardVariableGuid, &attributes, &size, &record);
  // A record of another layout, or one the operating system could have read, installs nothing.
  if (EFI_ERROR(status) || size != sizeof record || record.version != kDriveSecurityVersion ||
      (attributes & EFI_VARIABLE_RUNTIME_ACCESS) != 0) {
    if (!EFI_ERROR(status)) platform::Trace("board: drive security record ignored\n");
    gDrive.record = {};
    gDrive.record.version = kDriveSecurityVersion;
    return;
  }
  gDrive.record = record;
}

EFI_STATUS StoreRecord() {
  return platform::RuntimeServices().SetVariable(kDriveSecurityVariable, &kBoardVariableGuid,
                                                 kSecurityAttributes, sizeof gDrive.record,
                                                 &gDrive.record);
}

void NewSalt() {
  br_sha256_context sha;
  br_sha256_init(&sha);
  const uint64_t now = platform::ReadTimeStampCounter();
  br_sha256_update(&sha, &now, sizeof now);
  br_sha256_update(&sha, gDrive.record.salt, sizeof gDrive.record.salt);
  Digest digest;
  br_sha256_out(&sha, digest);
  std::memcpy(gDrive.record.salt, digest, sizeof gDrive.record.salt);
}

bool Installed(uint8_t which) { return (gDrive.record.installed & which) != 0; }

// Transfers of a locked drive.
EFI_STATUS EFIAPI LockedReset(EFI_BLOCK_IO_PROTOCOL*, BOOLEAN) { return EFI_SUCCESS; }
EFI_STATUS EFIAPI LockedRead(EFI_BLOCK_IO_PROTOCOL*, uint32_t, uint64_t, UINTN, void*) {
  return EFI_DEVICE_ERROR;
}
EFI_STATUS EFIAPI LockedWrite(EFI_BLOCK_IO_PROTOCOL*, uint32_t, uint64_t, UINTN, const void*) {
  return EFI_DEVICE_ERROR;
}
EFI_STATUS EFIAPI LockedFlush(EFI_BLOCK_IO_PROTOCOL*) { return EFI_SUCCESS; }
EFI_STATUS EFIAPI LockedReset2(BlockIo2*, BOOLEAN) { return EFI_SUCCESS; }
EFI_STATUS EFIAPI LockedTransfer2(BlockIo2*, uint32_t, uint64_t, void*, UINTN, void*) {
  return EFI_DEVICE_ERROR;
}
EFI_STATUS EFIAPI LockedFlush2(BlockIo2*, void*) { return EFI_SUCCESS; }

// Swaps the block interfaces; the platform reconnects the disk's partitions and file systems
// over the ones in place.
void LockBlocks() {
  auto& boot = platform::BootServices();
  gDrive.lockedIo = {gDrive.blockIo->Revision,
                     gDrive.blockIo->Media,
                     LockedReset,
                     LockedRead,
                     LockedWrite,
                     LockedFlush};
  EFI_STATUS status = boot.ReinstallProtocolInterface(gDrive.handle, &EFI_BLOCK_IO_PROTOCOL_GUID,
                                                      gDrive.blockIo, &gDrive.lockedIo);
  platform::TraceHex("board: drive blocks locked, status ", status);
  if (gDrive.blockIo2 != nullptr) {
    gDrive.lockedIo2 = {gDrive.blockIo2->Media, LockedReset2, LockedTransfer2, LockedTransfer2,
                        LockedFlush2};
    boot.ReinstallProtocolInterface(gDrive.handle, &kBlockIo2Guid, gDrive.blockIo2,
                                    &gDrive.lockedIo2);
  }
}

void UnlockBlocks() {
  auto& boot = platform::BootServices();
  if (gDrive.blockIo2 != nullptr)
    boot.ReinstallProtocolInterface(gDrive.handle, &kBlockIo2Guid, &gDrive.lockedIo2,
                                    gDrive.blockIo2);
  EFI_STATUS status = boot.ReinstallProtocolInterface(gDrive.handle, &EFI_BLOCK_IO_PROTOCOL_GUID,
                                                      &gDrive.lockedIo, gDrive.blockIo);
  platform::TraceHex("board: drive blocks unlocked, status ", status);
}

// The drive's commands.
EFI_STATUS EFIAPI GetStatus(HDD_SECURITY_PROTOCOL*, uint16_t* status) {
  if (status == nullptr) return EFI_INVALID_PARAMETER;
  uint16_t word = HDD_SECURITY_SUPPORTED;
  if (Installed(kUserInstalled)) word |= HDD_SECURITY_ENABLED;
  if (gDrive.locked) word |= HDD_SECURITY_LOCKED;
  if (gDrive.frozen) word |= HDD_SECURITY_FROZEN;
  if (gDrive.failedUnlocks >= kUnlockAttempts) word |= HDD_SECURITY_ATTEMPTS_EXHAUSTED;
  *status = word;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetPasswordStatus(HDD_SECURITY_PROTOCOL*, uint32_t* status) {
  if (status == nullptr) return EFI_INVALID_PARAMETER;
  *status = (Installed(kUserInstalled) ? HDD_USER_PASSWORD_INSTALLED : 0) |
            (Installed(kMasterInstalled) ? HDD_MASTER_PASSWORD_INSTALLED : 0);
  return EFI_SUCCESS;
}

bool KnownType(uint16_t type) { return type == HDD_USER_PASSWORD || type == HDD_MASTER_PASSWORD; }

EFI_STATUS EFIAPI Unlock(HDD_SECURITY_PROTOCOL*, uint16_t type, uint8_t* password) {
  if (password == nullptr || !KnownType(type)) return EFI_INVALID_PARAMETER;
  if (gDrive.frozen || gDrive.failedUnlocks >= kUnlockAttempts) return EFI_DEVICE_ERROR;
  const bool user = type == HDD_USER_PASSWORD;
  const bool ok = Installed(user ? kUserInstalled : kMasterInstalled) &&
                  Matches(password, user ? gDrive.record.userDigest : gDrive.record.masterDigest);
  if (!ok) {
    ++gDrive.failedUnlocks;
    platform::Trace("board: drive refused the password\n");
    return EFI_DEVICE_ERROR;
  }
  gDrive.failedUnlocks = 0;
  if (gDrive.locked) {
    gDrive.locked = false;
    UnlockBlocks();
    platform::Trace(user ? "board: drive unlocked with the user password\n"
                         : "board: drive unlocked with the master password\n");
  }
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetPassword(HDD_SECURITY_PROTOCOL*, uint16_t type, uint8_t* password, uint64_t) {
  if (password == nullptr || !KnownType(type)) return EFI_INVALID_PARAMETER;
  if (gDrive.locked || gDrive.frozen) return EFI_DEVICE_ERROR;
  const DriveSecurityRecord before = gDrive.record;
  if (gDrive.record.installed == 0) NewSalt();
  const bool user = type == HDD_USER_PASSWORD;
  DigestOf(password, user ? gDrive.record.userDigest : gDrive.record.masterDigest);
  gDrive.record.installed |= user ? kUserInstalled : kMasterInstalled;
  const EFI_STATUS status = StoreRecord();
  if (EFI_ERROR(status)) gDrive.record = before;
  platform::TraceHex(user ? "board: drive user password set, status "
                          : "board: drive master password set, status ",
                     status);
  return EFI_ERROR(status) ? EFI_DEVICE_ERROR : EFI_SUCCESS;
}

EFI_STATUS EFIAPI RemovePassword(HDD_SECURITY_PROTOCOL*, uint16_t type, uint8_t* password) {
  if (password == nullptr || !KnownType(type)) return EFI_INVALID_PARAMETER;
  if (gDrive.locked || gDrive.frozen) return EFI_DEVICE_ERROR;
  const bool user = type == HDD_USER_PASSWORD;
  const uint8_t which = user ? kUserInstalled : kMasterInstalled;
  if (!Installed(which) ||
      !Matches(password, user ? gDrive.record.userDigest : gDrive.record.masterDigest))
    return EFI_DEVICE_ERROR;
  const DriveSecurityRecord before = gDrive.record;
  gDrive.record.installed &= static_cast<uint8_t>(~which);
  std::memset(user ? gDrive.record.userDigest : gDrive.record.masterDigest, 0, sizeof(Digest));
  const EFI_STATUS status = StoreRecord();
  if (EFI_ERROR(status)) gDrive.record = before;
  platform::TraceHex("board: drive password removed, status ", status);
  return EFI_ERROR(status) ? EFI_DEVICE_ERROR : EFI_SUCCESS;
}

EFI_STATUS EFIAPI FreezeLock(HDD_SECURITY_PROTOCOL*) {
  if (!gDrive.frozen) platform::Trace("board: drive security frozen\n");
  gDrive.frozen = true;
  return EFI_SUCCESS;
}

bool HasSataNode(EFI_HANDLE handle) {
  auto* path =
      platform::HandleProtocol<EFI_DEVICE_PATH_PROTOCOL>(handle, EFI_DEVICE_PATH_PROTOCOL_GUID);
  for (auto* node = reinterpret_cast<const uint8_t*>(path); node != nullptr;) {
    const uint16_t length = static_cast<uint16_t>(node[2] | node[3] << 8);
    if ((node[0] & 0x7F) == END_DEVICE_PATH_TYPE || length < sizeof(EFI_DEVICE_PATH_PROTOCOL))
      return false;
    if (node[0] == MESSAGING_DEVICE_PATH && node[1] == MSG_SATA_DP) return true;
    node += length;
  }
  return false;
}

// The whole SATA disk: the handle whose Disk Info is on a SATA port and whose blocks are the
// disk's, not a partition's.
EFI_HANDLE FindSataDisk() {
  EFI_HANDLE* handles = nullptr;
  UINTN count = 0;
  if (EFI_ERROR(platform::BootServices().LocateHandleBuffer(
          ByProtocol, &EFI_DISK_INFO_PROTOCOL_GUID, nullptr, &count, &handles)))
    return nullptr;
  platform::PoolPtr<EFI_HANDLE> owner(handles);
  for (UINTN i = 0; i < count; ++i) {
    auto* io =
        platform::HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(handles[i], EFI_BLOCK_IO_PROTOCOL_GUID);
    if (io != nullptr && io->Media != nullptr && !io->Media->LogicalPartition &&
        !io->Media->RemovableMedia && HasSataNode(handles[i]))
      return handles[i];
  }
  return nullptr;
}

void ReadModel(EFI_HANDLE disk) {
  constexpr char16_t kUnknownModel[] = u"SATA DISK";
  for (char16_t& c : gDrive.model) c = u' ';
  std::memcpy(gDrive.model, kUnknownModel, sizeof kUnknownModel - sizeof(char16_t));
  auto* info = platform::HandleProtocol<EFI_DISK_INFO_PROTOCOL>(disk, EFI_DISK_INFO_PROTOCOL_GUID);
  uint8_t identify[kIdentifyBytes] = {};
  uint32_t size = sizeof identify;
  if (info == nullptr || info->Identify == nullptr ||
      EFI_ERROR(info->Identify(info, identify, &size)) ||
      size < 2 * kIdentifyModelWord + kHddModelCharacters)
    return;
  for (size_t i = 0; i < kHddModelCharacters; ++i) {
    const uint8_t c = identify[2 * kIdentifyModelWord + (i ^ 1)];
    gDrive.model[i] = c >= 0x20 && c < 0x7F ? c : u' ';
  }
}

}  // namespace

EFI_STATUS InstallLockableDrive() {
  EFI_HANDLE disk = FindSataDisk();
  if (disk == nullptr) return EFI_NOT_FOUND;
  gDrive.handle = disk;
  gDrive.blockIo =
      platform::HandleProtocol<EFI_BLOCK_IO_PROTOCOL>(disk, EFI_BLOCK_IO_PROTOCOL_GUID);
  gDrive.blockIo2 = platform::HandleProtocol<BlockIo2>(disk, kBlockIo2Guid);
  ReadModel(disk);
  LoadRecord();

  HDD_SECURITY_PROTOCOL& security = gDrive.security;
  security.GetStatus = GetStatus;
  security.SetPassword = SetPassword;
  security.Unlock = Unlock;
  security.RemovePassword = RemovePassword;
  security.FreezeLock = FreezeLock;
  security.GetPasswordStatus = GetPasswordStatus;
  security.busPrivate = gDrive.model;
  security.busKind = HDD_BUS_IDE_CHANNEL;

  // A drive with a user password comes up locked.
  if (Installed(kUserInstalled)) {
    gDrive.locked = true;
    LockBlocks();
  }
  auto& boot = platform::BootServices();
  EFI_STATUS status = boot.InstallProtocolInterface(&gDrive.handle, &HDD_SECURITY_PROTOCOL_GUID,
                                                    EFI_NATIVE_INTERFACE, &gDrive.security);
  if (EFI_ERROR(status)) {
    if (gDrive.locked) UnlockBlocks();
    gDrive.locked = false;
    return status;
  }
  platform::Trace(gDrive.locked ? "board: SATA disk locked\n" : "board: SATA disk unlocked\n");
  return boot.InstallProtocolInterface(&gDrive.handle, &HDD_SECURITY_NOTIFY_PROTOCOL_GUID,
                                       EFI_NATIVE_INTERFACE, nullptr);
}

}  // namespace board
