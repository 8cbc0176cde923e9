// Device paths: sizes, copies and joins of paths in the UEFI format. Every path returned is a
// new pool buffer that ends in an end-entire node; null means that the pool is exhausted (or
// that a node to append is malformed).
#pragma once

#include <span>

#include "platform/uefi/DevicePath.h"

// Bytes up to and including the end-entire node. A node of type 0 or of length 0 ends the walk
// early: the size so far, without an end node. Null gives 0.
UINTN GetDevicePathSize(const EFI_DEVICE_PATH_PROTOCOL* path);

// True when the bytes are whole nodes, each at least a header long, up to and including an
// end-entire node that ends them: the form a path from outside must have before it is walked.
bool IsWellFormedDevicePath(std::span<const uint8_t> bytes);

EFI_DEVICE_PATH_PROTOCOL* DuplicateDevicePath(const EFI_DEVICE_PATH_PROTOCOL* path);
// `first` without its end node, then all of `second`; one of them null gives a copy of the
// other, both null a lone end node.
EFI_DEVICE_PATH_PROTOCOL* AppendDevicePath(const EFI_DEVICE_PATH_PROTOCOL* first,
                                           const EFI_DEVICE_PATH_PROTOCOL* second);
// `path` without its end node, then `node` (its own length), then an end node. A null node
// gives a copy of the path (a lone end node for a null path).
EFI_DEVICE_PATH_PROTOCOL* AppendPathNode(const EFI_DEVICE_PATH_PROTOCOL* path,
                                         const EFI_DEVICE_PATH_PROTOCOL* node);
// A media file-path node holding `fileName`, then an end node; appended to the device path of
// `device` when it has one.
EFI_DEVICE_PATH_PROTOCOL* BuildFileDevicePath(EFI_HANDLE device, const char16_t* fileName);
