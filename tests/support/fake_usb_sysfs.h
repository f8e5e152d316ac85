#pragma once
// A small sysfs tree in a folder, laid out as the kernel lays out USB serial
// adapters: class/tty/<tty> links to the tty's folder below the USB device,
// its "device" link to the usb-serial port (ttyUSB) or the interface (ttyACM),
// and the USB device folder above holds idVendor, idProduct, manufacturer,
// product and serial.

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/usb_identity.h"

namespace lorvex::test {

class FakeUsbSysfs {
 public:
  explicit FakeUsbSysfs(std::string root) : root_(std::move(root)) {
    std::filesystem::create_directories(Class());
  }

  // A USB adapter on hub port usbPort ("1-2"). An empty field of id is a file
  // the device does not have.
  void AddUsbSerial(const std::string& tty, const std::string& usbPort, const UsbIdentity& id) {
    namespace fs = std::filesystem;
    const fs::path usb = Usb() / usbPort;
    const std::string interface = usbPort + ":1.0";
    fs::create_directories(usb);
    Write(usb / "idVendor", id.vendorId);
    Write(usb / "idProduct", id.productId);
    Write(usb / "manufacturer", id.manufacturer);
    Write(usb / "product", id.product);
    Write(usb / "serial", id.serial);
    // ttyACM0 sits on the interface; ttyUSB0 on a usb-serial port below it.
    const bool acm = tty.rfind("ttyACM", 0) == 0;
    const fs::path device = acm ? usb / interface : usb / interface / tty;
    const fs::path ttyDir = device / "tty" / tty;
    fs::create_directories(ttyDir);
    Write(ttyDir / "dev", "188:0");
    fs::create_directory_symlink(acm ? "../../../" + interface : "../../../" + tty,
                                 ttyDir / "device");
    fs::create_directory_symlink(fs::relative(ttyDir, Class()), Class() / tty);
  }

  // An on-board UART: a tty with a device but nothing USB above it.
  void AddUart(const std::string& tty) {
    namespace fs = std::filesystem;
    const fs::path device = fs::path(root_) / "devices" / "platform" / "serial8250";
    const fs::path ttyDir = device / "tty" / tty;
    fs::create_directories(ttyDir);
    Write(ttyDir / "type", "4");
    fs::create_directory_symlink("../../../serial8250", ttyDir / "device");
    fs::create_directory_symlink(fs::relative(ttyDir, Class()), Class() / tty);
  }

  // The adapter unplugged: its class link and its USB device folder go.
  void Unplug(const std::string& tty, const std::string& usbPort) {
    std::filesystem::remove(Class() / tty);
    std::filesystem::remove_all(Usb() / usbPort);
  }

  const std::string& Root() const { return root_; }

 private:
  std::filesystem::path Class() const { return std::filesystem::path(root_) / "class" / "tty"; }
  std::filesystem::path Usb() const {
    return std::filesystem::path(root_) / "devices" / "pci0000:00" / "0000:00:14.0" / "usb1";
  }
  static void Write(const std::filesystem::path& file, const std::string& text) {
    if (!text.empty()) std::ofstream(file) << text << "\n";
  }

  std::string root_;
};

}  // namespace lorvex::test
