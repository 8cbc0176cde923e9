// The image caches over a fake volume, a fake firmware volume and a fake image package.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gui/elements/Controller.h"
#include "gui/elements/Display.h"
#include "gui/elements/Element.h"
#include "gui/elements/PointerSprite.h"
#include "gui/images/ImageCache.h"
#include "gui/runtime/Application.h"
#include "platform/uefi/LoadedImage.h"
#include "tests/firmware/FakeFileSystem.h"
#include "tests/firmware/FakeFirmwareVolume.h"
#include "tests/firmware/FakeImagePackage.h"
#include "tests/gui/images/SolidPng.h"

namespace gui {
namespace {

using test::SolidPng;

constexpr EFI_GUID kOtherPackage = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
constexpr EFI_GUID kVolumeImage = {0xA1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 12}};

class ImageCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetImageCaches();
    loaded_.DeviceHandle = volume_.handle();
    EFI_HANDLE image = firmware_.image();
    firmware_.Install(&image, EFI_LOADED_IMAGE_PROTOCOL_GUID, &loaded_);
  }
  void TearDown() override { ResetImageCaches(); }
  static uint32_t Colour(const canvas::Bitmap* bitmap) {
    return bitmap == nullptr ? 0 : bitmap->At(0, 0);
  }

  fake::FakeFirmware firmware_;
  fake::FakeVolume volume_{firmware_, u"STICK"};
  fake::FakeFirmwareVolume firmwareVolume_{firmware_};
  fake::FakeImagePackage package_{firmware_};
  EFI_LOADED_IMAGE_PROTOCOL loaded_{};
};

TEST_F(ImageCacheTest, FilesAreDecodedOnceAndFailuresGiveThePlaceholderUncached) {
  volume_.AddFile(u"logo.png", SolidPng(4, 3, 0x102030));
  CPlaceholderImage& holder = GetPlaceholderImage();
  // Without an invalid.png on the volume the placeholder is the driver's own picture.
  ASSERT_NE(holder.Image(), nullptr);
  EXPECT_EQ(holder.Image()->Width(), 32);
  const canvas::Bitmap* first = LoadImageFromFile(holder, u"file://logo.png");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Width(), 4);
  EXPECT_EQ(Colour(first), 0xFF102030u);
  const uint32_t decodes = ImageDecodeCount();
  EXPECT_EQ(LoadImageFromFile(holder, u"file://logo.png"), first);
  EXPECT_EQ(ImageDecodeCount(), decodes);
  EXPECT_EQ(LoadImageFromFile(holder, u"file://missing.png"), holder.Image());
  EXPECT_EQ(LoadImageFromFile(holder, u"file://missing.png"), holder.Image());
  EXPECT_EQ(ImageDecodeCount(), decodes + 2);  // tried again each time
  // A path longer than any fixed entry is kept whole.
  const std::u16string longName = std::u16string(300, u'a') + u".png";
  volume_.AddFile(longName, SolidPng(1, 1, 0x0000FF));
  const std::u16string longPath = u"file://" + longName;
  const canvas::Bitmap* long1 = LoadImageFromFile(holder, longPath);
  ASSERT_NE(long1, nullptr);
  EXPECT_EQ(LoadImageFromFile(holder, longPath), long1);
  EXPECT_NE(LoadImageFromFile(holder, longPath.substr(0, 200)), long1);
}

TEST_F(ImageCacheTest, ThePlaceholderStandsInForEveryFailure) {
  volume_.AddFile(u"invalid.png", SolidPng(2, 2, 0xFF0000));
  CPlaceholderImage& holder = GetPlaceholderImage();
  ASSERT_NE(holder.Image(), nullptr);
  EXPECT_EQ(LoadImageFromFile(holder, u"file://none.png"), holder.Image());
  EXPECT_EQ(LoadImageFromResource(holder, IMAGE_PACKAGE_GUID, 77), holder.Image());
  EXPECT_EQ(LoadImageFromResource(holder, kVolumeImage, 0), holder.Image());
  const uint32_t pixel = 0xFF00FF00;
  EXPECT_EQ(LoadImageFromPixels(holder, &pixel, 4, 2, 1, kOtherPackage), holder.Image());
  EXPECT_EQ(LoadImageFromPixels(holder, nullptr, 4, 1, 1, kOtherPackage), holder.Image());
}

// The same id in two packages is two images; the high bits of an id are not part of it.
TEST_F(ImageCacheTest, ResourcesAreKeyedByPackageAndId) {
  package_.AddImage(IMAGE_PACKAGE_GUID, 5, SolidPng(1, 1, 0x111111));
  package_.AddImage(kOtherPackage, 5, SolidPng(1, 1, 0x222222));
  CPlaceholderImage& holder = GetPlaceholderImage();
  const canvas::Bitmap* own = LoadImageFromResource(holder, IMAGE_PACKAGE_GUID, 5);
  const canvas::Bitmap* other = LoadImageFromResource(holder, kOtherPackage, 5);
  EXPECT_EQ(Colour(own), 0xFF111111u);
  EXPECT_EQ(Colour(other), 0xFF222222u);
  EXPECT_EQ(LoadImageFromResource(holder, IMAGE_PACKAGE_GUID, 0x10005), own);
  EXPECT_EQ(package_.imageReads(), 2u);
}

TEST_F(ImageCacheTest, FramedIdsAskForTheirFrame) {
  struct Case {
    uint16_t id;
    int64_t frame;  // -1: a whole image
  };
  for (Case c : {Case{2384, -1}, {2385, 0}, {2414, 29}, {2415, 0}, {2444, 29}, {2445, -1}}) {
    if (c.frame < 0) {
      package_.AddImage(IMAGE_PACKAGE_GUID, c.id, SolidPng(1, 1, c.id));
    } else {
      package_.AddFrame(IMAGE_PACKAGE_GUID, c.id, static_cast<uint32_t>(c.frame),
                        SolidPng(1, 1, c.id));
    }
    const canvas::Bitmap* image =
        LoadImageFromResource(GetPlaceholderImage(), IMAGE_PACKAGE_GUID, c.id);
    EXPECT_EQ(Colour(image), 0xFF000000u | c.id) << c.id;
    if (c.frame >= 0) EXPECT_EQ(package_.lastFrame(), c.frame) << c.id;
  }
  EXPECT_EQ(package_.imageReads(), 2u);
  EXPECT_EQ(package_.frameReads(), 4u);
}

// Firmware-volume images and pixel images share one cache; a pixel image replaced under its key
// keeps its bitmap object, so whoever shows it sees the new picture.
TEST_F(ImageCacheTest, PixelImagesReplaceTheirPictureInPlace) {
  const std::vector<uint8_t> png = SolidPng(2, 2, 0x00AA00);
  firmwareVolume_.AddFile(kVolumeImage, {fake::RawSection(png)});
  CPlaceholderImage& holder = GetPlaceholderImage();
  const canvas::Bitmap* fromVolume = LoadImageFromResource(holder, kVolumeImage, 0);
  EXPECT_EQ(Colour(fromVolume), 0xFF00AA00u);

  const std::vector<uint32_t> red(6, 0xFFFF0000), blue(4, 0xFF0000FF);
  const canvas::Bitmap* first = LoadImageFromPixels(holder, red.data(), 24, 3, 2, kOtherPackage);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Width(), 3);
  const canvas::Bitmap* second = LoadImageFromPixels(holder, blue.data(), 16, 2, 2, kOtherPackage);
  EXPECT_EQ(second, first);
  EXPECT_EQ(second->Width(), 2);
  EXPECT_EQ(Colour(second), 0xFF0000FFu);
  // The key of the volume image is taken by pixels now.
  EXPECT_EQ(LoadImageFromPixels(holder, blue.data(), 16, 2, 2, kVolumeImage), fromVolume);
  EXPECT_EQ(LoadImageFromResource(holder, kVolumeImage, 0), fromVolume);
  EXPECT_EQ(Colour(fromVolume), 0xFF0000FFu);
  // A byte count that does not match the size is refused and the cached picture stays.
  EXPECT_EQ(LoadImageFromPixels(holder, red.data(), 24, 2, 2, kOtherPackage), holder.Image());
  EXPECT_EQ(Colour(first), 0xFF0000FFu);
}

// The pointer sprite shows the arrow of the front end's package, and the hand on request; asking
// again for the picture it shows redraws nothing.
TEST_F(ImageCacheTest, ThePointerSpriteShowsTheArrowAndTheHand) {
  package_.AddImage(IMAGE_PACKAGE_GUID, POINTER_IMAGE_ARROW, SolidPng(32, 32, 0xFFFFFF));
  package_.AddImage(IMAGE_PACKAGE_GUID, POINTER_IMAGE_HAND, SolidPng(32, 32, 0x808080));
  CApplication::Instance().Reset();
  auto* root = new CElement;
  root->SetWidth(100);
  root->SetHeight(80);
  CDisplay& display = CDisplay::Instance();
  ASSERT_TRUE(display.Start(root));
  CController* sprite = CreatePointerSprite(root);
  sprite->Release();
  CElement* element = sprite->GetElement();
  EXPECT_EQ(element->GetWidth(), 32);
  EXPECT_TRUE(element->GetImageVisible());
  EXPECT_EQ(Colour(element->GetImage()), 0xFFFFFFFFu);
  display.pointerSprite = element;
  ShowPointerImage(POINTER_IMAGE_HAND);
  EXPECT_EQ(Colour(element->GetImage()), 0xFF808080u);
  display.OnAppEvent(APP_EVENT_LAYOUT, 0);
  display.OnAppEvent(APP_EVENT_PAINT, 1);
  ShowPointerImage(POINTER_IMAGE_HAND);
  EXPECT_FALSE(display.LayoutRequested());
  root->Release();
  display.Reset();
}

}  // namespace
}  // namespace gui
