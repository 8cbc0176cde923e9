// HII: package formats, the database and the string protocol.
#pragma once

#include "platform/uefi/SystemTable.h"

inline constexpr EFI_GUID EFI_HII_DATABASE_PROTOCOL_GUID = {
    0xEF9FC172, 0xA1B2, 0x4693, {0xB3, 0x27, 0x6D, 0x32, 0xFC, 0x41, 0x60, 0x42}};
inline constexpr EFI_GUID EFI_HII_STRING_PROTOCOL_GUID = {
    0x0FD96974, 0x23AA, 0x4CDC, {0xB9, 0xCB, 0x98, 0xD1, 0x77, 0x50, 0x32, 0x2A}};
inline constexpr EFI_GUID EFI_HII_CONFIG_ROUTING_PROTOCOL_GUID = {
    0x587E72D7, 0xCC50, 0x4F79, {0x82, 0x09, 0xCA, 0x29, 0x1F, 0xC1, 0xA1, 0x0F}};
inline constexpr EFI_GUID EFI_HII_FONT_PROTOCOL_GUID = {
    0xE9CA4775, 0x8657, 0x47FC, {0x97, 0xE7, 0x7E, 0xD6, 0x5A, 0x08, 0x43, 0x24}};
inline constexpr EFI_GUID EFI_HII_IMAGE_PROTOCOL_GUID = {
    0x31A6406A, 0x6BDF, 0x4E46, {0xB2, 0xA2, 0xEB, 0xAA, 0x89, 0xC4, 0x09, 0x20}};
inline constexpr EFI_GUID EFI_HII_PACKAGE_LIST_PROTOCOL_GUID = {
    0x6A1EE763, 0xD47A, 0x43B4, {0xAA, 0xBE, 0xEF, 0x1D, 0xE2, 0xAB, 0x56, 0xFC}};

// Package types.
inline constexpr uint8_t EFI_HII_PACKAGE_TYPE_ALL = 0x00;
inline constexpr uint8_t EFI_HII_PACKAGE_TYPE_GUID = 0x01;
inline constexpr uint8_t EFI_HII_PACKAGE_FORMS = 0x02;
inline constexpr uint8_t EFI_HII_PACKAGE_STRINGS = 0x04;
inline constexpr uint8_t EFI_HII_PACKAGE_FONTS = 0x05;
inline constexpr uint8_t EFI_HII_PACKAGE_IMAGES = 0x06;
inline constexpr uint8_t EFI_HII_PACKAGE_DEVICE_PATH = 0x08;
inline constexpr uint8_t EFI_HII_PACKAGE_END = 0xDF;

// Stored package layouts.
struct EFI_HII_PACKAGE_LIST_HEADER {
  EFI_GUID PackageListGuid;
  uint32_t PackageLength;
};
static_assert(sizeof(EFI_HII_PACKAGE_LIST_HEADER) == 20);

// A package header is a u32 of 24 bits of length and 8 bits of type.
struct EFI_HII_PACKAGE_HEADER {
  uint8_t LengthAndType[4];
};
constexpr uint32_t HiiPackageLength(const EFI_HII_PACKAGE_HEADER& header) {
  return header.LengthAndType[0] | (header.LengthAndType[1] << 8) |
         (static_cast<uint32_t>(header.LengthAndType[2]) << 16);
}
constexpr uint8_t HiiPackageType(const EFI_HII_PACKAGE_HEADER& header) {
  return header.LengthAndType[3];
}

// String package: header, then string information blocks.
inline constexpr uint8_t EFI_HII_SIBT_END = 0x00;
inline constexpr uint8_t EFI_HII_SIBT_STRING_UCS2 = 0x14;
inline constexpr uint8_t EFI_HII_SIBT_SKIP2 = 0x22;
inline constexpr uint8_t EFI_HII_SIBT_SKIP1 = 0x21;
inline constexpr size_t kHiiStringPackageFixedHeader = 4 + 4 + 4 + 32 + 2;  // before Language[]

using EFI_HII_DATABASE_NOTIFY_TYPE = UINTN;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_NEW_PACK = 0x01;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_REMOVE_PACK = 0x02;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_EXPORT_PACK = 0x04;
inline constexpr EFI_HII_DATABASE_NOTIFY_TYPE EFI_HII_DATABASE_NOTIFY_ADD_PACK = 0x08;

using EFI_HII_DATABASE_NOTIFY = EFI_STATUS(EFIAPI*)(uint8_t packageType,
                                                    const EFI_GUID* packageGuid,
                                                    const EFI_HII_PACKAGE_HEADER* package,
                                                    EFI_HII_HANDLE handle,
                                                    EFI_HII_DATABASE_NOTIFY_TYPE notifyType);

struct EFI_HII_DATABASE_PROTOCOL {
  EFI_STATUS(EFIAPI* NewPackageList)(const EFI_HII_DATABASE_PROTOCOL* self,
                                     const EFI_HII_PACKAGE_LIST_HEADER* packageList,
                                     EFI_HANDLE driverHandle, EFI_HII_HANDLE* handle);
  EFI_STATUS(EFIAPI* RemovePackageList)(const EFI_HII_DATABASE_PROTOCOL* self,
                                        EFI_HII_HANDLE handle);
  EFI_STATUS(EFIAPI* UpdatePackageList)(const EFI_HII_DATABASE_PROTOCOL* self,
                                        EFI_HII_HANDLE handle,
                                        const EFI_HII_PACKAGE_LIST_HEADER* packageList);
  EFI_STATUS(EFIAPI* ListPackageLists)(const EFI_HII_DATABASE_PROTOCOL* self, uint8_t packageType,
                                       const EFI_GUID* packageGuid, UINTN* handleBufferLength,
                                       EFI_HII_HANDLE* handles);
  EFI_STATUS(EFIAPI* ExportPackageLists)(const EFI_HII_DATABASE_PROTOCOL* self,
                                         EFI_HII_HANDLE handle, UINTN* bufferSize,
                                         EFI_HII_PACKAGE_LIST_HEADER* buffer);
  EFI_STATUS(EFIAPI* RegisterPackageNotify)(const EFI_HII_DATABASE_PROTOCOL* self,
                                            uint8_t packageType, const EFI_GUID* packageGuid,
                                            EFI_HII_DATABASE_NOTIFY notify,
                                            EFI_HII_DATABASE_NOTIFY_TYPE notifyType,
                                            EFI_HANDLE* notifyHandle);
  EFI_STATUS(EFIAPI* UnregisterPackageNotify)(const EFI_HII_DATABASE_PROTOCOL* self,
                                              EFI_HANDLE notifyHandle);
  void* FindKeyboardLayouts;
  void* GetKeyboardLayout;
  void* SetKeyboardLayout;
  EFI_STATUS(EFIAPI* GetPackageListHandle)(const EFI_HII_DATABASE_PROTOCOL* self,
                                           EFI_HII_HANDLE packageListHandle,
                                           EFI_HANDLE* driverHandle);
};

struct EFI_FONT_INFO;

struct EFI_HII_STRING_PROTOCOL {
  EFI_STATUS(EFIAPI* NewString)(const EFI_HII_STRING_PROTOCOL* self, EFI_HII_HANDLE packageList,
                                EFI_STRING_ID* stringId, const char* language,
                                const char16_t* languageName, const char16_t* text,
                                const EFI_FONT_INFO* fontInfo);
  EFI_STATUS(EFIAPI* GetString)(const EFI_HII_STRING_PROTOCOL* self, const char* language,
                                EFI_HII_HANDLE packageList, EFI_STRING_ID stringId, char16_t* text,
                                UINTN* textSize, EFI_FONT_INFO** fontInfo);
  EFI_STATUS(EFIAPI* SetString)(const EFI_HII_STRING_PROTOCOL* self, EFI_HII_HANDLE packageList,
                                EFI_STRING_ID stringId, const char* language, const char16_t* text,
                                const EFI_FONT_INFO* fontInfo);
  EFI_STATUS(EFIAPI* GetLanguages)(const EFI_HII_STRING_PROTOCOL* self, EFI_HII_HANDLE packageList,
                                   char* languages, UINTN* languagesSize);
  EFI_STATUS(EFIAPI* GetSecondaryLanguages)(const EFI_HII_STRING_PROTOCOL* self,
                                            EFI_HII_HANDLE packageList, const char* primaryLanguage,
                                            char* secondaryLanguages,
                                            UINTN* secondaryLanguagesSize);
};
