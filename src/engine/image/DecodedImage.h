// How the engine's image decoders hand out pixels: into the caller's buffer when it is large
// enough, else into pool memory they allocate and the caller frees.
#pragma once

#include "platform/uefi/GraphicsOutput.h"

// Images of this many pixels or more are refused before anything is allocated.
inline constexpr uint64_t kMaxDecodedPixels = 0x40000000;

// Makes `*buffer` hold at least `needed` bytes: allocates it when the caller passed none
// (OUT_OF_RESOURCES when that fails), else BUFFER_TOO_SMALL with the needed size.
EFI_STATUS PrepareDecodeBuffer(void** buffer, UINTN* bufferSize, UINTN needed);
