#pragma once
// Who a USB serial adapter is, read from sysfs: the USB device folder found up
// the chain of the tty's "device" link holds idVendor, idProduct and, when
// the device reports them, manufacturer, product and serial. The root of
// sysfs is a parameter, so tests use a tree of their own.

#include <optional>
#include <string>

namespace lorvex {

struct UsbIdentity {
  std::string vendorId;   // "0403", as sysfs writes it
  std::string productId;  // "6001"
  std::string manufacturer;
  std::string product;
  std::string serial;  // empty when the device has none

  bool operator==(const UsbIdentity&) const = default;
};

// The identity of the tty name ("ttyUSB0") under <sysfsRoot>/class/tty;
// nothing when it is not a USB device or the tree has no such tty.
std::optional<UsbIdentity> UsbIdentityOfTty(const std::string& sysfsRoot, const std::string& tty);

// Whether both are the same physical device: same vendor, product and serial
// number. Devices without a serial number cannot be told apart: never the same.
bool SameUsbDevice(const UsbIdentity& a, const UsbIdentity& b);

// "ttyUSB0 - FTDI FT232R USB UART (0403:6001, serial A50285BI)"; the parts
// the device does not report are left out.
std::string UsbPortListText(const std::string& tty, const UsbIdentity& id);

}  // namespace lorvex
