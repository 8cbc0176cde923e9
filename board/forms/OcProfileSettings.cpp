#include "board/forms/OcProfileSettings.h"

#include <cstring>

#include "platform/Firmware.h"
#include "platform/Hardware.h"
#include "platform/Pool.h"
#include "platform/Trace.h"

namespace board {
namespace {

constexpr EFI_GUID kSetupGuid = {
    0xEC87D643, 0xEBA4, 0x4BB5, {0xA1, 0xE5, 0x3F, 0x3E, 0x36, 0xB2, 0x0D, 0xA9}};
constexpr char kMark[8] = {'L', 'U', 'M', 'O', 'C', 'M', 'O', 1};
constexpr char kBoard[16] = "TAMSO K17VQ-E";
constexpr INTN kFailed = -4;

struct ProfileHeader {
  char mark[8];
  char board[16];
  uint32_t cpuFamily;
  uint32_t length;
  uint32_t crc;
  uint32_t reserved;
};
static_assert(sizeof(ProfileHeader) == 40);

uint32_t Crc32(const uint8_t* data, size_t length) {
  uint32_t crc = 0xFFFFFFFF;
  for (size_t i = 0; i < length; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

// Family and extended family of the processor, as CPUID leaf 1 reports them.
uint32_t CpuFamily() {
  const platform::CpuidResult id = platform::Cpuid(1);
  const uint32_t family = (id.eax >> 8) & 0xF;
  return family == 0xF ? family + ((id.eax >> 20) & 0xFF) : family;
}

// The engine's working copy of `Setup`.
bool SetupCopy(uint8_t** data, UINTN* size) {
  auto* services = platform::LocateProtocol<SETUP_SERVICES_PROTOCOL>(SETUP_SERVICES_PROTOCOL_GUID);
  if (services == nullptr || services->FindVariableBuffer == nullptr) return false;
  return !EFI_ERROR(services->FindVariableBuffer(u"Setup", &kSetupGuid, data, size)) &&
         *data != nullptr && *size != 0;
}

INTN Export(UINTN* size, void** buffer) {
  uint8_t* setup = nullptr;
  UINTN setupSize = 0;
  if (!SetupCopy(&setup, &setupSize)) return kFailed;
  const UINTN total = sizeof(ProfileHeader) + setupSize;
  auto* out = static_cast<uint8_t*>(platform::AllocatePoolChecked(total));
  if (out == nullptr) return kFailed;
  ProfileHeader header{};
  std::memcpy(header.mark, kMark, sizeof kMark);
  std::memcpy(header.board, kBoard, sizeof kBoard);
  header.cpuFamily = CpuFamily();
  header.length = static_cast<uint32_t>(setupSize);
  header.crc = Crc32(setup, setupSize);
  std::memcpy(out, &header, sizeof header);
  std::memcpy(out + sizeof header, setup, setupSize);
  *buffer = out;
  *size = total;
  return OC_PROFILE_OK;
}

INTN Import(UINTN size, const uint8_t* bytes) {
  ProfileHeader header{};
  if (bytes == nullptr || size < sizeof header) return OC_PROFILE_DAMAGED;
  std::memcpy(&header, bytes, sizeof header);
  if (std::memcmp(header.mark, kMark, sizeof kMark) != 0 || header.length != size - sizeof header ||
      Crc32(bytes + sizeof header, header.length) != header.crc)
    return OC_PROFILE_DAMAGED;
  uint8_t* setup = nullptr;
  UINTN setupSize = 0;
  if (!SetupCopy(&setup, &setupSize)) return kFailed;
  if (std::memcmp(header.board, kBoard, sizeof kBoard) != 0 || header.length != setupSize)
    return OC_PROFILE_OTHER_PLATFORM;
  if (header.cpuFamily != CpuFamily()) return OC_PROFILE_OTHER_CPU_FAMILY;
  std::memcpy(setup, bytes + sizeof header, setupSize);
  platform::Trace("board forms: profile settings taken\n");
  return OC_PROFILE_OK;
}

}  // namespace

INTN EFIAPI OcProfileSettings(UINTN operation, UINTN* size, void** buffer) {
  if (size == nullptr || buffer == nullptr) return kFailed;
  if (operation == OC_PROFILE_EXPORT) return Export(size, buffer);
  if (operation == OC_PROFILE_IMPORT) return Import(*size, static_cast<const uint8_t*>(*buffer));
  return kFailed;
}

}  // namespace board
