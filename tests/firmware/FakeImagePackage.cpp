#include "tests/firmware/FakeImagePackage.h"

#include <cstring>

namespace fake {

FakeImagePackage::FakeImagePackage(FakeFirmware& firmware) {
  interface_.owner = this;
  interface_.protocol.GetImageData = &GetImageData;
  interface_.protocol.GetFrameData = &GetFrameData;
  EFI_HANDLE handle = nullptr;
  firmware.Install(&handle, IMAGE_PACKAGE_PROTOCOL_GUID, &interface_.protocol);
}

FakeImagePackage::Key FakeImagePackage::MakeKey(const EFI_GUID& package, uint32_t id,
                                                int64_t frame) {
  std::vector<uint8_t> bytes(16);
  std::memcpy(bytes.data(), &package, 16);
  return {bytes, id, frame};
}

FakeImagePackage& FakeImagePackage::Owner(IMAGE_PACKAGE_PROTOCOL* self) {
  return *reinterpret_cast<Interface*>(self)->owner;
}

void FakeImagePackage::AddImage(const EFI_GUID& package, uint32_t id, std::vector<uint8_t> file) {
  files_[MakeKey(package, id, -1)] = std::move(file);
}

void FakeImagePackage::AddFrame(const EFI_GUID& package, uint32_t id, uint32_t frame,
                                std::vector<uint8_t> file) {
  files_[MakeKey(package, id, frame)] = std::move(file);
}

EFI_STATUS FakeImagePackage::Serve(const Key& key, const uint8_t** data, UINTN* size) {
  auto found = files_.find(key);
  if (found == files_.end()) return EFI_NOT_FOUND;
  *data = found->second.data();
  *size = found->second.size();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI FakeImagePackage::GetImageData(IMAGE_PACKAGE_PROTOCOL* self,
                                                 const EFI_GUID* package, uint32_t id,
                                                 const uint8_t** data, UINTN* size) {
  FakeImagePackage& owner = Owner(self);
  ++owner.imageReads_;
  return owner.Serve(MakeKey(*package, id, -1), data, size);
}

EFI_STATUS EFIAPI FakeImagePackage::GetFrameData(IMAGE_PACKAGE_PROTOCOL* self,
                                                 const EFI_GUID* package, uint32_t id,
                                                 uint32_t format, uint32_t frame,
                                                 const uint8_t** data, UINTN* size) {
  FakeImagePackage& owner = Owner(self);
  ++owner.frameReads_;
  owner.lastFrame_ = static_cast<int32_t>(frame);
  if (format != IMAGE_FRAME_FORMAT_FILE) return EFI_UNSUPPORTED;
  return owner.Serve(MakeKey(*package, id, frame), data, size);
}

}  // namespace fake
