// A typed value of an IFR expression. Numbers are unsigned 64-bit; a STRING carries its text
// (expressions read and make texts; a string id is made only where a stored value needs one); a
// BUFFER carries its bytes.
#pragma once

#include <string>
#include <vector>

#include "platform/uefi/Base.h"

namespace forms {

// IFR value types.
enum IfrType : uint8_t {
  IFR_TYPE_UINT8 = 0,
  IFR_TYPE_UINT16 = 1,
  IFR_TYPE_UINT32 = 2,
  IFR_TYPE_UINT64 = 3,
  IFR_TYPE_BOOLEAN = 4,
  IFR_TYPE_TIME = 5,
  IFR_TYPE_DATE = 6,
  IFR_TYPE_STRING = 7,
  IFR_TYPE_OTHER = 8,
  IFR_TYPE_UNDEFINED = 9,
  IFR_TYPE_ACTION = 0x0A,
  IFR_TYPE_BUFFER = 0x0B,
  IFR_TYPE_REF = 0x0C,
};

struct HiiValue {
  uint8_t type = IFR_TYPE_UNDEFINED;
  uint64_t number = 0;         // numbers, BOOLEAN (0 or 1), DATE and TIME bytes, little-endian
  std::u16string text;         // STRING
  std::vector<uint8_t> bytes;  // BUFFER

  static HiiValue Number(uint8_t type, uint64_t value) { return {type, value, {}, {}}; }
  static HiiValue Uint64(uint64_t value) { return Number(IFR_TYPE_UINT64, value); }
  static HiiValue Boolean(bool value) { return Number(IFR_TYPE_BOOLEAN, value ? 1 : 0); }
  static HiiValue String(std::u16string value) {
    return {IFR_TYPE_STRING, 0, std::move(value), {}};
  }
  static HiiValue Undefined() { return {}; }

  bool isNumber() const { return type <= IFR_TYPE_UINT64; }
  // The number-like types that arithmetic and bit operations take.
  bool isArithmetic() const { return type <= IFR_TYPE_DATE; }
  bool isString() const { return type == IFR_TYPE_STRING; }
  bool isBoolean() const { return type == IFR_TYPE_BOOLEAN; }
};

}  // namespace forms
