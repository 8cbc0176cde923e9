// The board's image-package interface on the fake: image files by (package, id) and frames by
// (package, id, frame), with a count of the reads.
#pragma once

#include <map>
#include <tuple>
#include <vector>

#include "gui/images/ImagePackageProtocol.h"
#include "tests/firmware/FakeFirmware.h"

namespace fake {

class FakeImagePackage {
 public:
  explicit FakeImagePackage(FakeFirmware& firmware);
  FakeImagePackage(const FakeImagePackage&) = delete;
  FakeImagePackage& operator=(const FakeImagePackage&) = delete;

  void AddImage(const EFI_GUID& package, uint32_t id, std::vector<uint8_t> file);
  void AddFrame(const EFI_GUID& package, uint32_t id, uint32_t frame, std::vector<uint8_t> file);
  size_t imageReads() const { return imageReads_; }
  size_t frameReads() const { return frameReads_; }
  // The frame index of the last frame read.
  int64_t lastFrame() const { return lastFrame_; }

 private:
  struct Interface {
    IMAGE_PACKAGE_PROTOCOL protocol;
    FakeImagePackage* owner;
  };
  using Key = std::tuple<std::vector<uint8_t>, uint32_t, int64_t>;
  static Key MakeKey(const EFI_GUID& package, uint32_t id, int64_t frame);
  static FakeImagePackage& Owner(IMAGE_PACKAGE_PROTOCOL* self);
  static EFI_STATUS EFIAPI GetImageData(IMAGE_PACKAGE_PROTOCOL* self, const EFI_GUID* package,
                                        uint32_t id, const uint8_t** data, UINTN* size);
  static EFI_STATUS EFIAPI GetFrameData(IMAGE_PACKAGE_PROTOCOL* self, const EFI_GUID* package,
                                        uint32_t id, uint32_t format, uint32_t frame,
                                        const uint8_t** data, UINTN* size);
  EFI_STATUS Serve(const Key& key, const uint8_t** data, UINTN* size);

  Interface interface_{};
  std::map<Key, std::vector<uint8_t>> files_;
  size_t imageReads_ = 0;
  size_t frameReads_ = 0;
  int64_t lastFrame_ = -2;
};

}  // namespace fake
