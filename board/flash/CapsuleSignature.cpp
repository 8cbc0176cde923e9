/*
 * Decides whether a flash capsule carries a valid RSA signature over its contents. The check goes
 * from the capsule header to the signature block right behind it, then hashes the file and
 * compares the digest with the one recovered from the signature. Each stage has its own result,
 * and later stages rely on the bounds set by earlier ones.
 */
#include "board/flash/CapsuleSignature.h"

#include <cstring>

#include "SigningKey.h"
#include "bearssl_hash.h"
#include "bearssl_rsa.h"
#include "platform/ByteReader.h"
#include "platform/uefi/Flash.h"

namespace board {
namespace {

constexpr size_t kHeaderSize = sizeof(FLASH_CAPSULE_HEADER);
constexpr size_t kBlockFieldsSize = 8;        // "LSIG", format, signature length
constexpr uint32_t kBlockMagic = 0x4749534C;  // "LSIG"
constexpr uint16_t kBlockFormat = 1;
constexpr size_t kSha256Size = 32;

}  // namespace

SignatureCheck CheckCapsuleSignature(std::span<const uint8_t> file,
                                     std::span<const uint8_t> modulus,
                                     std::span<const uint8_t> exponent) {
  platform::ByteReader reader(file.data(), file.size());
  const auto guid = reader.Read<EFI_GUID>(offsetof(FLASH_CAPSULE_HEADER, CapsuleGuid));
  const auto fileSize = reader.Read<uint32_t>(offsetof(FLASH_CAPSULE_HEADER, CapsuleImageSize));
  const auto imageOffset = reader.Read<uint16_t>(offsetof(FLASH_CAPSULE_HEADER, ImageOffset));
  // The size in the header must equal the real one, so a truncated or padded file stops here.
  if (!guid || !fileSize || !imageOffset || *fileSize != file.size() ||
      std::memcmp(&*guid, &FLASH_CAPSULE_GUID, sizeof(EFI_GUID)) != 0)
    return SignatureCheck::kNotACapsule;

  const auto magic = reader.Read<uint32_t>(kHeaderSize);
  const auto format = reader.Read<uint16_t>(kHeaderSize + 4);
  // The length must equal the modulus size: a 256 byte modulus needs exactly 256, which puts the
  // signature at bytes 8 to 263 after the header.
  const auto length = reader.Read<uint16_t>(kHeaderSize + 6);
  if (!magic || !format || !length || *magic != kBlockMagic || *format != kBlockFormat ||
      *length != modulus.size())
    return SignatureCheck::kNoSignature;
  const size_t signatureStart = kHeaderSize + kBlockFieldsSize;
  const size_t signatureEnd = signatureStart + *length;
  // The signature must end at or before the image, and the image must start inside the file.
  // Together they keep signatureEnd below file.size(), so the subtraction in the second hash
  // update cannot wrap.
  if (signatureEnd > *imageOffset || *imageOffset >= file.size())
    return SignatureCheck::kNoSignature;

  // The digest of everything but the signature's own bytes.
  br_sha256_context sha;
  br_sha256_init(&sha);
  // The first part includes the header and the block's fields, so changing those also changes the
  // digest.
  br_sha256_update(&sha, file.data(), signatureStart);
  br_sha256_update(&sha, file.data() + signatureEnd, file.size() - signatureEnd);
  uint8_t digest[kSha256Size];
  br_sha256_out(&sha, digest);

  br_rsa_public_key key = {const_cast<uint8_t*>(modulus.data()), modulus.size(),
                           const_cast<uint8_t*>(exponent.data()), exponent.size()};
  uint8_t signed_digest[kSha256Size];
  // A result of 1 means only that the padding was well formed and a digest was recovered.
  // Comparing that digest with the file's is left to the caller, so both tests are needed.
  if (br_rsa_i31_pkcs1_vrfy(file.data() + signatureStart, *length, BR_HASH_OID_SHA256, kSha256Size,
                            &key, signed_digest) != 1 ||
      std::memcmp(signed_digest, digest, kSha256Size) != 0)
    return SignatureCheck::kBadSignature;
  return SignatureCheck::kAuthentic;
}

SignatureCheck CheckCapsuleSignature(std::span<const uint8_t> file) {
  return CheckCapsuleSignature(file, signing::kModulus, signing::kExponent);
}

const char* SignatureCheckName(SignatureCheck result) {
  switch (result) {
    case SignatureCheck::kAuthentic:
      return "is signed by the board's key";
    case SignatureCheck::kNotACapsule:
      return "is not a capsule: refused";
    case SignatureCheck::kNoSignature:
      return "carries no signature: refused";
    case SignatureCheck::kBadSignature:
      return "has a signature that does not match: refused";
  }
  // Reached only by a value outside the enumeration, which still reads as a refusal.
  return "refused";
}

}  // namespace board
