#include "gui/images/ImageCache.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "gui/images/ImageDecode.h"
#include "gui/runtime/vfs/VfsFile.h"

namespace gui {

namespace {

constexpr std::u16string_view kPlaceholderPath = u"file://invalid.png";

struct GuidKey {
  uint8_t bytes[16];
  explicit GuidKey(const EFI_GUID& guid) { std::memcpy(bytes, &guid, sizeof(bytes)); }
  friend bool operator<(const GuidKey& a, const GuidKey& b) {
    return std::memcmp(a.bytes, b.bytes, sizeof(a.bytes)) < 0;
  }
};

// A resource is named by its package and its id together: the same id in two packages is two
// images.
struct ResourceKey {
  GuidKey package;
  uint16_t id;
  friend bool operator<(const ResourceKey& a, const ResourceKey& b) {
    if (a.package < b.package) return true;
    if (b.package < a.package) return false;
    return a.id < b.id;
  }
};

// The bitmaps sit behind pointers so that their addresses stay put while the maps grow.
using Owned = std::unique_ptr<canvas::Bitmap>;

struct Caches {
  std::map<std::u16string, Owned, std::less<>> paths;
  std::map<ResourceKey, Owned> resources;
  std::map<GuidKey, Owned> guids;  // firmware-volume files and pixel images
  CPlaceholderImage* placeholder = nullptr;
  uint32_t decodes = 0;
};

Caches& TheCaches() {
  static Caches* caches = new Caches();
  return *caches;
}

const canvas::Bitmap* Keep(Owned& slot, std::optional<canvas::Bitmap> decoded) {
  ++TheCaches().decodes;
  if (!decoded) return nullptr;
  slot = std::make_unique<canvas::Bitmap>(std::move(*decoded));
  return slot.get();
}

}  // namespace

CPlaceholderImage& GetPlaceholderImage() {
  Caches& caches = TheCaches();
  if (caches.placeholder == nullptr) {
    caches.placeholder = new CPlaceholderImage();
    // The placeholder goes through the path cache like any file, so it is decoded once.
    caches.placeholder->image_ = LoadImageFromFile(*caches.placeholder, kPlaceholderPath);
    // A board without the file on a volume gets the driver's own picture.
    if (caches.placeholder->image_ == nullptr)
      caches.placeholder->image_ = LoadImageFromFile(*caches.placeholder, VFS_BUILTIN_PLACEHOLDER);
  }
  return *caches.placeholder;
}

const canvas::Bitmap* LoadImageFromFile(CPlaceholderImage& holder, std::u16string_view path) {
  auto& paths = TheCaches().paths;
  if (auto found = paths.find(path); found != paths.end()) return found->second.get();
  Owned bitmap;
  if (Keep(bitmap, DecodeImageFile(path)) == nullptr) return holder.Image();
  return paths.emplace(std::u16string(path), std::move(bitmap)).first->second.get();
}

const canvas::Bitmap* LoadImageFromResource(CPlaceholderImage& holder, const EFI_GUID& package,
                                            uint32_t id) {
  const auto shortId = static_cast<uint16_t>(id & 0xFFFF);
  Caches& caches = TheCaches();
  Owned bitmap;
  if (shortId != 0) {
    const ResourceKey key{GuidKey(package), shortId};
    if (auto found = caches.resources.find(key); found != caches.resources.end())
      return found->second.get();
    if (Keep(bitmap, DecodeResourceImage(package, shortId)) == nullptr) return holder.Image();
    return caches.resources.emplace(key, std::move(bitmap)).first->second.get();
  }
  const GuidKey key(package);
  if (auto found = caches.guids.find(key); found != caches.guids.end()) return found->second.get();
  if (Keep(bitmap, DecodeFirmwareVolumeImage(package)) == nullptr) return holder.Image();
  return caches.guids.emplace(key, std::move(bitmap)).first->second.get();
}

// A replaced picture moves into the bitmap object already cached, so elements that show the
// key never hold a freed bitmap.
const canvas::Bitmap* LoadImageFromPixels(CPlaceholderImage& holder, const void* pixels,
                                          uint64_t byteCount, int32_t width, int32_t height,
                                          const EFI_GUID& key) {
  if (pixels == nullptr || byteCount == 0 || width <= 0 || height <= 0 ||
      byteCount != static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4)
    return holder.Image();
  canvas::Bitmap fresh;
  if (!fresh.Allocate(width, height)) return holder.Image();
  std::memcpy(fresh.Pixels(), pixels, static_cast<size_t>(byteCount));
  Owned& slot = TheCaches().guids[GuidKey(key)];
  if (slot) {
    *slot = std::move(fresh);
  } else {
    slot = std::make_unique<canvas::Bitmap>(std::move(fresh));
  }
  return slot.get();
}

void ResetImageCaches() {
  Caches& caches = TheCaches();
  caches.paths.clear();
  caches.resources.clear();
  caches.guids.clear();
  delete caches.placeholder;
  caches.placeholder = nullptr;
  caches.decodes = 0;
}

uint32_t ImageDecodeCount() { return TheCaches().decodes; }

}  // namespace gui
