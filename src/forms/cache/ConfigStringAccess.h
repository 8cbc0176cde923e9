// Reading and writing drivers' var stores with HII configuration strings: buffer stores through
// Configuration Routing, reads of a name/value store straight from the owning driver's
// Configuration Access.
#pragma once

#include <string>

#include "forms/records/SetupControlRecord.h"
#include "forms/records/SetupVariableRecord.h"
#include "platform/PerBinding.h"
#include "platform/uefi/Base.h"

namespace forms {

// Set while the engine is inside a driver's configuration routing or access, so that the
// driver may call back into the browser.
extern platform::PerBinding<bool> gInRoutingCall;

// Marks a call into a driver for as long as it lives; nested marks leave the flag set.
class RoutingCallScope {
 public:
  RoutingCallScope();
  ~RoutingCallScope();
  RoutingCallScope(const RoutingCallScope&) = delete;
  RoutingCallScope& operator=(const RoutingCallScope&) = delete;

 private:
  bool outer_;
};

// The var store that a driver's call refers to: the top of a stack of at most this many calls.
inline constexpr uint32_t kCallbackContextDepth = 10;
// A non-null handle pushes (a full stack is left as it is); null pops (nothing when empty).
void SetCallbackContext(EFI_HII_HANDLE handle, uint32_t variableIndex);
EFI_HII_HANDLE CallbackHiiHandle();  // null when the stack is empty
uint32_t CallbackVariableIndex();    // 0 when the stack is empty

// Bytes needed for the header of a var store named `nameLength` characters, owned by a driver
// whose device path has `pathBytes` bytes.
UINTN ConfigHeaderBufferSize(UINTN pathBytes, UINTN nameLength);
// "GUID=…&NAME=…&PATH=…" for the var store into `buffer`; BUFFER_TOO_SMALL with the size needed
// in *size when it does not fit. The status of the driver handle's device path.
EFI_STATUS FormatConfigHeader(char16_t* buffer, UINTN* size, const EFI_GUID& guid,
                              const char16_t* name, EFI_HANDLE driver);
// The record's header in a new pool string (*header, any previous one released); *size is its
// byte size with the NUL.
EFI_STATUS BuildConfigHeader(const SETUP_VARIABLE_RECORD& record, char16_t** header, UINTN* size);
// Appends "&OFFSET=%x&WIDTH=%x" to a pool string, growing it.
// Lower-case hexadecimal without leading zeros, as OFFSET= and WIDTH= carry numbers.
std::u16string HexNumber(UINTN value);

EFI_STATUS AppendOffsetWidth(char16_t** text, UINTN* size, UINTN offset, UINTN width);

// SUCCESS when an answer holds its fields in order: GUID= at the start, &NAME=, &PATH=, and for
// a buffer store &OFFSET=, &WIDTH=, &VALUE=. NOT_FOUND otherwise.
EFI_STATUS ValidateConfigResponse(const char16_t* answer, bool nameValue);
// A hex number text as little-endian bytes into *buffer (a pool buffer of *size bytes, or null),
// which is replaced by a larger one when it is too small. *size becomes the bytes decoded.
EFI_STATUS DecodeConfigNumber(uint8_t** buffer, UINTN* size, const char16_t* text);
// A name/value text: up to 8 bytes a number, wider a UCS-2 string; the buffer holds at least
// `width` bytes, zero past the value.
EFI_STATUS DecodeNameValue(uint8_t** buffer, const char16_t* text, UINTN width);

// `width` bytes at `offset` of the var store in a new pool buffer (*buffer), zero-extended when
// the driver answers with fewer.
EFI_STATUS ReadVariableByConfigString(const SETUP_VARIABLE_RECORD& record, uint8_t** buffer,
                                      UINTN offset, UINTN width);
// Writes `size` bytes from offset 0 through RouteConfig. A name/value value of up to 8 bytes is
// sent as a number unless `asString`, wider values always as a string.
EFI_STATUS WriteVariableByConfigString(const SETUP_VARIABLE_RECORD& record, const void* data,
                                       UINTN size, bool asString = false);

// Sends the configuration string of an ACTION question (its long form) to Configuration
// Routing and returns RouteConfig's status. SUCCESS without a call when the opcode carries no
// string, or an empty one; UNSUPPORTED without an opcode.
EFI_STATUS RouteRefConfigString(const SETUP_CONTROL_RECORD& control);

}  // namespace forms
