// The signature of a firmware capsule file, as the build's capsule tool writes it:
//
//   0    capsule header (32 bytes; its bytes 24-27 hold the file's length, 28-29 the image
//        offset)
//   32   "LSIG", u16 format (1), u16 signature length n
//   40   n bytes: RSA PKCS#1 v1.5 signature, SHA-256, by the board's signing key
//   40+n zero bytes up to the image offset, then the image
//
// The signature covers the file without its n signature bytes, so the header, the block's own
// fields, the padding and the image are all bound to it.
#pragma once

#include <cstdint>
#include <span>

namespace board {

enum class SignatureCheck {
  kAuthentic,
  kNotACapsule,   // no capsule header, or one whose length is not the file's
  kNoSignature,   // no signature block, or one that does not fit before the image
  kBadSignature,  // altered, truncated or signed by another key
};

// Checks `file` against the public key that the build compiled in.
SignatureCheck CheckCapsuleSignature(std::span<const uint8_t> file);

// The same against a given key (modulus and public exponent, big-endian), for the tests.
SignatureCheck CheckCapsuleSignature(std::span<const uint8_t> file,
                                     std::span<const uint8_t> modulus,
                                     std::span<const uint8_t> exponent);

const char* SignatureCheckName(SignatureCheck result);

}  // namespace board
