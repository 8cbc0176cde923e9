// Checking and writing a firmware image: the capsule header is stepped over, the image's own
// flash driver is found inside it and, once the platform has authenticated the whole file,
// started in place of the running one; that driver accepts or refuses the image, the user
// confirms, the image is written with a progress bar and the machine resets. The same steps
// serve a file read from a drive, a download and a capsule that the platform handed over.
#pragma once

#include <cstdint>
#include <span>

#include "platform/uefi/Flash.h"

namespace update {

// What the steps need of the screen they run on (the update utility's storage page; a test
// double on the host). Titles and fixed texts are string ids of the program's own package, 0
// for an empty title; composed texts come ready.
class FlashScreen {
 public:
  virtual ~FlashScreen() = default;
  // A message box with "Ok".
  virtual void Inform(uint16_t title, const char16_t* text) = 0;
  // A message box with "Yes" and "No"; true for "Yes".
  virtual bool Ask(uint16_t title, const char16_t* text) = 0;
  // Status line "Processing...", help panel cleared, progress bar shown, one paint pass.
  virtual void PrepareFlashProgress() = 0;
  // The bar at done/total of its width and one paint pass. Paints only: input typed while the
  // flash is written must not act.
  virtual void ShowFlashProgress(uint32_t done, uint32_t total) = 0;
  // Model, version and date of the image whose driver runs, in the file-information panel.
  virtual void ShowNewBiosInfo(const char16_t* model, const char16_t* version,
                               const char16_t* date) = 0;
  // The name under which the image is announced while it is written (the storage path's
  // "File Path: " line); nothing on the other paths.
  virtual void AnnounceImage(const char16_t* model, const char16_t* version) = 0;
  // The page again, with one paint pass.
  virtual void ShowPage() = 0;
};

// The firmware image inside a file: behind the header of a capsule (a file longer than 28
// bytes whose first 16 bytes are the capsule GUID and whose bytes 24-27 give its size), else
// the whole file. Empty when a capsule's image offset lies at or beyond its end.
std::span<const uint8_t> FirmwareImageOf(std::span<const uint8_t> file);

// Finds the flash driver in the file's image, has the platform authenticate the whole file and
// starts the driver in place of the running flash interface. EFI_NOT_FOUND when the image holds
// no driver; EFI_SECURITY_VIOLATION when the platform refuses the file or has no check to ask;
// the image loader's failure otherwise. Whenever no driver ends up providing the interface, the
// instance that ran before is installed again.
EFI_STATUS LoadImageFlashDriver(const void* file, UINTN size);

// The running flash interface (the first instance), or null.
FLASH_INTERFACE* LocateFlashInterface();

// Success when the interface's Verify accepts the image, EFI_UNSUPPORTED otherwise.
EFI_STATUS VerifyFlashImage(const void* image, FLASH_INTERFACE* flash);

inline constexpr UINTN kFlashErrorTextLength = 256;

// Writes the image with a progress bar on `screen`. On failure fills `errorText` (of
// kFlashErrorTextLength characters, the terminator included; longer texts are cut) with the
// interface's own error text, or "Updating failed!" when there is no interface.
EFI_STATUS FlashImage(const void* image, FlashScreen& screen, char16_t* errorText);

// The steps for a file already in memory, up to a written image: the driver, its check, the
// confirmation and the flash. `download` puts "Download successfully!" before the image's facts;
// `storage` announces the image's name on the page. EFI_SUCCESS only when the image was written;
// every failure has been reported on the screen and the page shown again.
struct ImageSource {
  bool download = false;
  bool storage = false;
};
EFI_STATUS RunImageSequence(std::span<const uint8_t> file, FlashScreen& screen, ImageSource source);

// After a written image: a timer that resets the machine in five seconds whatever happens, the
// flash-tag call, a fresh console input, "Update successfully! System will be reset!" and the
// reset. Does not return.
[[noreturn]] void ResetAfterFlash(FlashScreen& screen);

// The capsule path of the flash-update boot mode: the handed-over capsule is checked and
// written without a question, then the machine resets. Returns only when there was no capsule
// or a step failed, after "Update failed!" was shown.
void RunCapsuleUpdate(FlashScreen& screen);

// The boot mode of the hand-off block list (the u32 at byte 12 of its first block), 0 when
// there is no list.
inline constexpr uint32_t kBootOnFlashUpdate = 0x12;
inline constexpr uint32_t kBootInRecoveryMode = 0x20;
uint32_t PlatformBootMode();

}  // namespace update
