// Device paths are built from byte strings here, so each case shows the nodes it holds.
#include "engine/support/DevicePath.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/support/Memory.h"
#include "platform/Pool.h"
#include "tests/firmware/FakeFirmware.h"

namespace {

using Bytes = std::vector<uint8_t>;

const Bytes kEnd = {0x7F, 0xFF, 0x04, 0x00};
const Bytes kPci = {0x01, 0x01, 0x06, 0x00, 0x00, 0x1F};  // hardware node, 6 bytes
const Bytes kUsb = {0x03, 0x05, 0x06, 0x00, 0x02, 0x00};  // messaging node, 6 bytes
const Bytes kInstanceEnd = {0x7F, 0x01, 0x04, 0x00};

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

const EFI_DEVICE_PATH_PROTOCOL* Path(const Bytes& bytes) {
  return bytes.empty() ? nullptr : reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(bytes.data());
}

// The bytes of a new path, which is freed.
Bytes Take(EFI_DEVICE_PATH_PROTOCOL* path) {
  platform::PoolPtr<EFI_DEVICE_PATH_PROTOCOL> owner(path);
  if (path == nullptr) return {};
  auto* bytes = reinterpret_cast<const uint8_t*>(path);
  return Bytes(bytes, bytes + GetDevicePathSize(path));
}

TEST(GetDevicePathSize, CountsUpToTheEndNodeOrWhereTheWalkStops) {
  struct Case {
    Bytes path;
    UINTN size;
  } cases[] = {
      {{}, 0},
      {kEnd, 4},
      {Join({kPci, kUsb, kEnd}), 16},
      {Join({kPci, kInstanceEnd, kUsb, kEnd}), 20},       // an instance end does not end it
      {Join({kPci, {0x00, 0x01, 0x04, 0x00}, kEnd}), 6},  // a type-0 node stops the walk
      {Join({kPci, {0x03, 0x05, 0x00, 0x00}, kEnd}), 6},  // so does a zero length
  };
  for (const Case& c : cases) EXPECT_EQ(GetDevicePathSize(Path(c.path)), c.size);
}

TEST(IsWellFormedDevicePath, WantsWholeNodesUpToAFinalEndNode) {
  struct Case {
    Bytes bytes;
    bool wellFormed;
  } cases[] = {
      {Join({kPci, kEnd}), true},
      {kEnd, true},
      {{}, false},
      {kPci, false},                                              // no end node
      {Join({kPci, kEnd, kUsb}), false},                          // bytes after the end
      {{0x01, 0x01, 0x40, 0x00, 0x7F, 0xFF, 0x04, 0x00}, false},  // a node past the bytes
      {{0x01, 0x01, 0x02, 0x00, 0x7F, 0xFF, 0x04, 0x00}, false},  // shorter than its header
      {{0x7F, 0xFF, 0x04}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsWellFormedDevicePath(c.bytes), c.wellFormed);
}

TEST(AppendDevicePath, JoinsWithOneEndNode) {
  fake::FakeFirmware firmware;
  Bytes first = Join({kPci, kEnd});
  Bytes second = Join({kUsb, kEnd});
  EXPECT_EQ(Take(AppendDevicePath(Path(first), Path(second))), Join({kPci, kUsb, kEnd}));
  EXPECT_EQ(Take(AppendDevicePath(Path(first), nullptr)), first);
  EXPECT_EQ(Take(AppendDevicePath(nullptr, Path(second))), second);
  EXPECT_EQ(Take(AppendDevicePath(nullptr, nullptr)), kEnd);
  // A path cut short by a zero-length node loses nothing and still gets its end node.
  Bytes cut = Join({kPci, {0x03, 0x05, 0x00, 0x00}});
  EXPECT_EQ(Take(AppendDevicePath(Path(cut), Path(second))), Join({kPci, kUsb, kEnd}));
  EXPECT_EQ(Take(DuplicateDevicePath(Path(cut))), Join({kPci, kEnd}));
  EXPECT_EQ(firmware.LivePoolAllocations(), 0u);
}

TEST(AppendPathNode, AddsOneNodeOfItsOwnLength) {
  fake::FakeFirmware firmware;
  Bytes path = Join({kPci, kEnd});
  Bytes usbThenMore = Join({kUsb, kPci});  // only the first node is taken
  EXPECT_EQ(Take(AppendPathNode(Path(path), Path(usbThenMore))), Join({kPci, kUsb, kEnd}));
  EXPECT_EQ(Take(AppendPathNode(nullptr, Path(kUsb))), Join({kUsb, kEnd}));
  EXPECT_EQ(Take(AppendPathNode(Path(path), nullptr)), path);
  EXPECT_EQ(Take(AppendPathNode(nullptr, nullptr)), kEnd);
  Bytes malformed = {0x03, 0x05, 0x02, 0x00};
  EXPECT_EQ(AppendPathNode(Path(path), Path(malformed)), nullptr);
  firmware.FailPoolAfter(0);
  EXPECT_EQ(AppendPathNode(Path(path), Path(kUsb)), nullptr);
}

TEST(BuildFileDevicePath, PutsTheFileBehindTheDevicesPath) {
  fake::FakeFirmware firmware;
  Bytes file = {0x04, 0x04, 0x0A, 0x00, 'a', 0, 'b', 0, 0, 0};
  EXPECT_EQ(Take(BuildFileDevicePath(nullptr, u"ab")), Join({file, kEnd}));

  Bytes devicePath = Join({kPci, kEnd});
  EFI_HANDLE disk = nullptr;
  firmware.Install(&disk, EFI_DEVICE_PATH_PROTOCOL_GUID, devicePath.data());
  EXPECT_EQ(Take(BuildFileDevicePath(disk, u"ab")), Join({kPci, file, kEnd}));
  EFI_HANDLE bare = firmware.NewHandle();
  EXPECT_EQ(Take(BuildFileDevicePath(bare, u"ab")), Join({file, kEnd}));

  std::u16string tooLong(40000, u'x');  // more than a node's length field can say
  EXPECT_EQ(BuildFileDevicePath(nullptr, tooLong.c_str()), nullptr);
  EXPECT_EQ(firmware.LivePoolAllocations(), 0u);
}

}  // namespace
