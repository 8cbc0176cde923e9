#include "board/console/PointerDevice.h"

#include <algorithm>
#include <array>

#include "engine/input/PointerDeviceProtocol.h"
#include "platform/ByteReader.h"
#include "platform/Firmware.h"
#include "platform/Pool.h"
#include "platform/Trace.h"
#include "platform/uefi/UsbIo.h"

namespace {

constexpr uint8_t kHidClass = 3;
constexpr uint8_t kBootSubclass = 1;
// The tablet reports absolute positions from 0 to 0x7FFF on each axis.
constexpr uint32_t kTabletRange = 0x8000;
// A report: the buttons, x and y (16 bits each), the wheel's signed notches.
constexpr size_t kReportSize = 6;
constexpr uint8_t kButtonLeft = 1 << 0;
constexpr uint8_t kButtonRight = 1 << 1;
constexpr uint8_t kButtonMiddle = 1 << 2;
constexpr UINTN kDefaultPollingMs = 8;

// One report as the transfer callback received it.
struct Report {
  uint16_t x = 0;
  uint16_t y = 0;
  uint8_t buttons = 0;
  int32_t wheel = 0;  // notches, up positive
};

// What the transfer callback received and Poll has not taken in yet. The callback runs at the
// USB bus's callback level, so Poll takes reports out with that level raised. Reports with the
// same buttons are merged, so that moves never pile up, while every change of the buttons, and
// of the wheel's direction, is kept for a Poll of its own: a quick press and release between
// two polls is still a click, and a turn up and back down is two steps, not none.
struct Arrived {
  static constexpr size_t kCapacity = 16;
  std::array<Report, kCapacity> reports{};
  size_t first = 0;
  size_t count = 0;
  bool failed = false;

  void Add(const Report& report) {
    if (count != 0) {
      Report& last = reports[(first + count - 1) % kCapacity];
      if (last.buttons == report.buttons && !(last.wheel < 0 && report.wheel > 0) &&
          !(last.wheel > 0 && report.wheel < 0)) {
        last.x = report.x;
        last.y = report.y;
        last.wheel += report.wheel;
        return;
      }
    }
    if (count == kCapacity) {  // the oldest change goes; the newest state is what counts
      first = (first + 1) % kCapacity;
      --count;
    }
    reports[(first + count) % kCapacity] = report;
    ++count;
  }
  bool Take(Report& report) {
    if (count == 0) return false;
    report = reports[first];
    first = (first + 1) % kCapacity;
    --count;
    return true;
  }
};

struct PointerDevice {
  POINTER_DEVICE_PROTOCOL protocol;
  EFI_USB_IO_PROTOCOL* usb = nullptr;
  uint8_t endpoint = 0;
  uint16_t packetSize = 0;
  UINTN pollingMs = kDefaultPollingMs;
  bool transferring = false;
  uint32_t mode = POINTER_MODE_OFF;
  uint32_t speed = POINTER_SPEED_NORMAL;
  Arrived arrived;
  // Taken in by Poll.
  uint16_t rawX = 0;
  uint16_t rawY = 0;
  uint8_t buttons = 0;
  int32_t wheelCount = 0;
  int32_t wheelPending = 0;
  bool lastCodeWasWheel = false;
  uint32_t left = 0;
  uint32_t top = 0;
  uint32_t right = 0;
  uint32_t bottom = 0;
};
PointerDevice gDevice;

PointerDevice& Of(POINTER_DEVICE_PROTOCOL* self) { return *reinterpret_cast<PointerDevice*>(self); }

EFI_STATUS EFIAPI OnReport(void* data, UINTN length, void* context, uint32_t status) {
  auto& device = *static_cast<PointerDevice*>(context);
  if (status != 0) {
    device.arrived.failed = true;
    return EFI_SUCCESS;
  }
  platform::ByteReader bytes(data, length);
  if (bytes.size() < kReportSize) return EFI_SUCCESS;
  Report report;
  report.buttons = bytes.Read<uint8_t>(0).value_or(0);
  report.x = bytes.Read<uint16_t>(1).value_or(0);
  report.y = bytes.Read<uint16_t>(3).value_or(0);
  const int32_t notches = bytes.Read<uint8_t>(5).value_or(0);  // two's complement
  report.wheel = notches < 0x80 ? notches : notches - 0x100;
  device.arrived.Add(report);
  return EFI_SUCCESS;
}

EFI_STATUS StartReports(PointerDevice& device) {
  if (device.usb == nullptr || device.transferring) return EFI_SUCCESS;
  EFI_STATUS status = device.usb->UsbAsyncInterruptTransfer(
      device.usb, device.endpoint, true, device.pollingMs, device.packetSize, OnReport, &device);
  device.transferring = !EFI_ERROR(status);
  return status;
}

void StopReports(PointerDevice& device) {
  if (device.usb == nullptr || !device.transferring) return;
  device.usb->UsbAsyncInterruptTransfer(device.usb, device.endpoint, false, 0, 0, nullptr, nullptr);
  device.transferring = false;
}

// The interrupt-in endpoint of a HID interface that is not a boot keyboard or mouse.
bool BindTablet(PointerDevice& device, EFI_USB_IO_PROTOCOL* usb) {
  EFI_USB_INTERFACE_DESCRIPTOR interface{};
  if (EFI_ERROR(usb->UsbGetInterfaceDescriptor(usb, &interface)) ||
      interface.InterfaceClass != kHidClass || interface.InterfaceSubClass == kBootSubclass)
    return false;
  for (uint8_t i = 0; i < interface.NumEndpoints; ++i) {
    EFI_USB_ENDPOINT_DESCRIPTOR endpoint{};
    if (EFI_ERROR(usb->UsbGetEndpointDescriptor(usb, i, &endpoint))) continue;
    if ((endpoint.EndpointAddress & USB_ENDPOINT_DIRECTION_IN) == 0 ||
        (endpoint.Attributes & USB_ENDPOINT_TYPE_MASK) != USB_ENDPOINT_INTERRUPT ||
        endpoint.MaxPacketSize < kReportSize)
      continue;
    device.usb = usb;
    device.endpoint = endpoint.EndpointAddress;
    device.packetSize = endpoint.MaxPacketSize;
    device.pollingMs = endpoint.Interval != 0 ? endpoint.Interval : kDefaultPollingMs;
    return true;
  }
  return false;
}

// The tablet may be enumerated after the driver started; each start of reports looks again.
bool FindTablet(PointerDevice& device) {
  if (device.usb != nullptr) return true;
  UINTN count = 0;
  EFI_HANDLE* handles = nullptr;
  if (EFI_ERROR(platform::BootServices().LocateHandleBuffer(ByProtocol, &EFI_USB_IO_PROTOCOL_GUID,
                                                            nullptr, &count, &handles)))
    return false;
  platform::PoolPtr<EFI_HANDLE> owned(handles);
  for (UINTN i = 0; i < count; ++i) {
    auto* usb = platform::HandleProtocol<EFI_USB_IO_PROTOCOL>(handles[i], EFI_USB_IO_PROTOCOL_GUID);
    if (usb != nullptr && BindTablet(device, usb)) {
      platform::Trace("board: pointer device reads the USB tablet\n");
      return true;
    }
  }
  return false;
}

int32_t OnRange(uint16_t raw, uint32_t low, uint32_t high) {
  if (high <= low) return static_cast<int32_t>(low);
  const uint64_t span = high - low;
  const uint64_t at =
      static_cast<uint64_t>(std::min<uint32_t>(raw, kTabletRange - 1)) * span / kTabletRange;
  return static_cast<int32_t>(low + at);
}

EFI_STATUS EFIAPI Stop(POINTER_DEVICE_PROTOCOL* self) {
  StopReports(Of(self));
  Of(self).mode = POINTER_MODE_OFF;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Poll(POINTER_DEVICE_PROTOCOL* self) {
  PointerDevice& device = Of(self);
  const EFI_TPL old = platform::BootServices().RaiseTPL(TPL_NOTIFY);
  Report report;
  // The next report waits until the wheel steps taken in are reported, so they keep their order.
  const bool fresh = device.wheelPending == 0 && device.arrived.Take(report);
  const bool failed = device.arrived.failed;
  device.arrived.failed = false;
  platform::BootServices().RestoreTPL(old);
  if (fresh) {
    device.rawX = report.x;
    device.rawY = report.y;
    device.buttons = report.buttons;
    // One notch is one wheel step at the normal speed, two at the fastest levels.
    const int32_t steps =
        report.wheel * std::max<int32_t>(1, static_cast<int32_t>(device.speed) / 2);
    device.wheelCount += steps;
    device.wheelPending += steps;
  }
  // A failed transfer is started again, so that a stalled report does not stop the pointer.
  if (failed && device.mode != POINTER_MODE_OFF) {
    StopReports(device);
    StartReports(device);
  }
  return device.usb != nullptr ? EFI_SUCCESS : EFI_NOT_READY;
}

EFI_STATUS EFIAPI SetRange(POINTER_DEVICE_PROTOCOL* self, uint32_t left, uint32_t top,
                           uint32_t right, uint32_t bottom) {
  if (right <= left || bottom <= top) return EFI_INVALID_PARAMETER;
  PointerDevice& device = Of(self);
  device.left = left;
  device.top = top;
  device.right = right;
  device.bottom = bottom;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Resume(POINTER_DEVICE_PROTOCOL* self) {
  PointerDevice& device = Of(self);
  if (device.mode == POINTER_MODE_OFF) return EFI_SUCCESS;
  return FindTablet(device) ? StartReports(device) : EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI Suspend(POINTER_DEVICE_PROTOCOL* self) {
  StopReports(Of(self));
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Reserved(POINTER_DEVICE_PROTOCOL*) { return EFI_UNSUPPORTED; }

EFI_STATUS EFIAPI GetPosition(POINTER_DEVICE_PROTOCOL* self, int32_t* x, int32_t* y,
                              int32_t* wheel) {
  if (x == nullptr || y == nullptr) return EFI_INVALID_PARAMETER;
  PointerDevice& device = Of(self);
  *x = OnRange(device.rawX, device.left, device.right);
  *y = OnRange(device.rawY, device.top, device.bottom);
  if (wheel != nullptr) *wheel = device.wheelCount;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetReportMode(POINTER_DEVICE_PROTOCOL* self, uint32_t mode) {
  PointerDevice& device = Of(self);
  if (mode == POINTER_MODE_OFF) {
    StopReports(device);
    device.mode = mode;
    return EFI_SUCCESS;
  }
  if (mode != POINTER_MODE_ABSOLUTE) return EFI_UNSUPPORTED;
  device.mode = mode;
  // Without a tablet the device reports a pointer at rest.
  return FindTablet(device) ? StartReports(device) : EFI_SUCCESS;
}

// The code of one event: a wheel step is reported once, and the held buttons' code always comes
// between two steps, so that a reader that compares codes sees each step.
EFI_STATUS EFIAPI GetButtonState(POINTER_DEVICE_PROTOCOL* self, uint32_t* code) {
  if (code == nullptr) return EFI_INVALID_PARAMETER;
  PointerDevice& device = Of(self);
  if (!device.lastCodeWasWheel && device.wheelPending != 0) {
    *code = device.wheelPending > 0 ? POINTER_CODE_WHEEL_UP : POINTER_CODE_WHEEL_DOWN;
    device.wheelPending += device.wheelPending > 0 ? -1 : 1;
    device.lastCodeWasWheel = true;
    return EFI_SUCCESS;
  }
  device.lastCodeWasWheel = false;
  *code = (device.buttons & kButtonLeft) != 0     ? POINTER_CODE_LEFT
          : (device.buttons & kButtonRight) != 0  ? POINTER_CODE_RIGHT
          : (device.buttons & kButtonMiddle) != 0 ? POINTER_CODE_MIDDLE
                                                  : POINTER_CODE_NONE;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetSpeed(POINTER_DEVICE_PROTOCOL* self, uint32_t level) {
  if (level == 0) return EFI_INVALID_PARAMETER;
  Of(self).speed = level;
  return EFI_SUCCESS;
}

BOOLEAN EFIAPI IsPressed(POINTER_DEVICE_PROTOCOL* self) { return Of(self).buttons != 0; }

}  // namespace

static_assert(offsetof(PointerDevice, protocol) == 0);

EFI_STATUS InstallPointerDevice() {
  POINTER_DEVICE_PROTOCOL& p = gDevice.protocol;
  p.Stop = Stop;
  p.Poll = Poll;
  p.SetRange = SetRange;
  p.Resume = Resume;
  p.Suspend = Suspend;
  p.Reserved5 = Reserved;
  p.GetPosition = GetPosition;
  p.Reserved7 = Reserved;
  p.SetReportMode = SetReportMode;
  p.GetButtonState = GetButtonState;
  for (PointerReserved& slot : p.Reserved10) slot = Reserved;
  p.SetSpeed = SetSpeed;
  for (PointerReserved& slot : p.Reserved17) slot = Reserved;
  p.IsPressed = IsPressed;
  // Until the front end sets its range, positions are those of a 1024 x 768 screen.
  gDevice.right = 1024;
  gDevice.bottom = 768;
  if (!FindTablet(gDevice)) platform::Trace("board: no USB tablet yet\n");
  EFI_HANDLE handle = nullptr;
  return platform::BootServices().InstallProtocolInterface(&handle, &POINTER_DEVICE_PROTOCOL_GUID,
                                                           EFI_NATIVE_INTERFACE, &gDevice.protocol);
}
