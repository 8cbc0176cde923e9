// Drives with the ATA security feature set: a record per drive, the POST prompt that unlocks
// locked drives, the hard-disk security page's values and password changes, and the freeze lock
// just before an operating system starts.
#pragma once

#include <span>

#include "LumoStrings.h"
#include "platform/uefi/Base.h"
#include "platform/uefi/HddSecurity.h"
#include "platform/uefi/Hii.h"

inline constexpr EFI_GUID HDD_UNLOCK_PROMPT_STARTS_GUID = {
    0x8E8D584A, 0x6E32, 0x44BF, {0xB9, 0x6E, 0x1D, 0x27, 0x07, 0xC4, 0xEB, 0x5C}};
inline constexpr EFI_GUID HDD_UNLOCK_PROMPT_ENDS_GUID = {
    0xE22AF903, 0xFD6F, 0x4D22, {0x94, 0xCE, 0xF8, 0x49, 0xC6, 0x14, 0xC3, 0x45}};
inline constexpr EFI_GUID HDD_SECURITY_HANDLED_GUID = {
    0x1FD29BE6, 0x70D0, 0x42A4, {0xA6, 0xE7, 0xE5, 0xD1, 0x0E, 0x6A, 0xC3, 0x76}};
inline constexpr EFI_GUID HDD_SECURITY_DONE_GUID = {
    0x6DE538E4, 0xE391, 0x4881, {0x80, 0x6C, 0xC8, 0xF9, 0x66, 0xFB, 0xEE, 0x35}};
inline constexpr EFI_GUID HDD_SECURITY_VARIABLE_GUID = {
    0x3DD0DE67, 0x02D7, 0x4129, {0x91, 0x4A, 0x9F, 0x37, 0x7C, 0xC3, 0x4B, 0x0D}};
inline constexpr char16_t kHddSecurityVariableName[] = u"IDESecDev";
inline constexpr UINTN kHddSecurityVariableSize = 144;

struct HDD_SECURITY_DEVICE {
  HDD_SECURITY_PROTOCOL* interface;
  EFI_HII_HANDLE hiiHandle;
  uint16_t nameId;
  uint16_t displayNameId;
  uint8_t locked;
  uint8_t unlockedWithMaster;
  uint8_t prompted;
  uint8_t password[kHddPasswordBytes];
  EFI_HANDLE controller;
};

// The password prompt's pieces, shared with the setup and boot password prompts.
struct HDD_PROMPT_UI {
  void (*drawBox)(uint16_t titleId, uint64_t minimumWidth, uint64_t* column, uint64_t* row);
  // SUCCESS with the text, ABORTED for Esc.
  EFI_STATUS (*readText)(char16_t* buffer, uint64_t maxCharacters, uint64_t column, uint64_t row);
  void (*showMessage)(uint64_t width, uint16_t stringId, uint64_t column, uint64_t row, bool wait);
};
// The setup and boot password prompts' pieces; a member left null (a test's choice) leaves a
// locked drive locked and POST goes on.
extern HDD_PROMPT_UI gHddPromptUi;

// Texts of the program's package. "Invalid Password" keeps the number that the setup and boot
// password prompts give it.
inline constexpr uint16_t kStringInvalidPassword = 20;
inline constexpr uint16_t kStringHddPasswordNotSupported = strings::STR_HDD_PASSWORD_NOT_SUPPORTED;
inline constexpr uint16_t kStringHddLocked = strings::STR_HDD_LOCKED;
inline constexpr uint16_t kStringHdd = strings::STR_HDD_TITLE;
inline constexpr uint16_t kStringEnterUserPassword = strings::STR_HDD_ENTER_USER_PASSWORD;
inline constexpr uint16_t kStringPowerCycleToUnlock = strings::STR_HDD_POWER_CYCLE_TO_UNLOCK;
inline constexpr uint16_t kStringEscForMasterPassword = strings::STR_HDD_ESC_FOR_MASTER_PASSWORD;

// The HOOK_BOOT_PASSWORD row's function: watches for HDD-security notifications and handles
// the drives there are already. Returns 0 (it draws nothing over the screen itself).
uint64_t RegisterHddSecurityNotify();
void EFIAPI OnHddSecurityReady(EFI_EVENT event, void* context);

uint16_t EnumerateHddSecurityDevices();
// Enumerates first when there are no records; null past the records.
HDD_SECURITY_DEVICE* GetHddSecurityDevice(uint16_t index);
std::span<HDD_SECURITY_DEVICE> HddSecurityDevices();

void PromptLockedDrives();
void UnlockDrivePrompt(uint16_t titleId, HDD_SECURITY_DEVICE& device);
// Upper-cases the text, sends at most 32 characters; SUCCESS or ACCESS_DENIED.
EFI_STATUS UnlockHddWithPassword(const char16_t* text, HDD_SECURITY_DEVICE& device,
                                 uint8_t userFlag);
// Sets (non-empty text) or removes (empty text) the user (flag 1) or master (flag 0) password;
// 1 when done.
uint8_t SetHddPassword(uint32_t drive, const char16_t* text, uint8_t firstFieldFlag);
// Fills offsets 2 to 14 of a page record of 144 bytes and makes the drive the current one.
void ReadHddSecurityStatus(uint8_t* page, uint16_t drive);
uint16_t UpdateHddSecurityVariable(uint32_t drive);
void RefreshHddSecurityPage();
uint16_t CurrentHddDrive();
// Locks the security state of every drive until the next reset and wipes the passwords kept.
EFI_STATUS EFIAPI FreezeHddSecurityState();
// A new pool string: the drive's model text without trailing blanks; null without an interface.
char16_t* GetHddModelText(EFI_HANDLE drive);

// Forgets every record (the host's tests start each case from nothing).
void ResetHddSecurity();
