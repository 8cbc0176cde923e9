// A test driver dispatched after the engine: it stores the user password "ABC" in the
// password variable, encoded as the engine stores it, so that the power-on flow asks for it.

#include "BuildSettings.h"
#include "platform/Firmware.h"
#include "platform/Trace.h"
#include "platform/runtime/ModuleEntry.h"

namespace {

constexpr EFI_GUID kVedadaSetupGuid = {
    0xC811FA38, 0x42C8, 0x4579, {0xA9, 0xBB, 0x60, 0xE9, 0x4E, 0xDD, 0xFB, 0x34}};
constexpr uint32_t kAttributes =
    EFI_VARIABLE_NON_VOLATILE | EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;
constexpr size_t kCharacters = 20;

}  // namespace

EFI_STATUS ModuleEntry(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  uint8_t variable[81] = {};
  char16_t user[kCharacters] = {u'A', u'B', u'C'};
  for (size_t k = 1; k <= kCharacters; ++k)
    user[k - 1] =
        static_cast<char16_t>(user[k - 1] ^ static_cast<uint16_t>(k * build::kPasswordEncodingKey));
  for (size_t i = 0; i < kCharacters; ++i) {
    variable[2 * i] = static_cast<uint8_t>(user[i]);
    variable[2 * i + 1] = static_cast<uint8_t>(user[i] >> 8);
  }
  platform::TraceHex(
      "password probe: written, status ",
      platform::RuntimeServices().SetVariable(u"VEDADASetup", &kVedadaSetupGuid, kAttributes,
                                              sizeof(variable), variable));
  return EFI_SUCCESS;
}
