/*
 * Finds the USB identity of a tty by resolving its sysfs device link and walking up the parent
 * folders until one holds both idVendor and idProduct, then reads that folder's attribute files.
 * Each attribute is read up to a fixed length, its trailing newlines and blanks are trimmed and
 * its control bytes are replaced. The identity feeds a same-device test, which needs a serial
 * number, and the text of a port-list entry.
 */
#include "platform/usb_identity.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace lorvex {
namespace {

namespace fs = std::filesystem;

// Attribute files are one short line; a device could report anything, so the
// read is bounded and control characters are shown as '?'.
constexpr std::size_t kMaxAttributeBytes = 256;

std::string ReadAttribute(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::string text(kMaxAttributeBytes, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // gcount gives the bytes actually read, so a short file shrinks the text and a longer one is cut
  // at 256 bytes.
  text.resize(static_cast<std::size_t>(in.gcount()));
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  for (char& c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) c = '?';
  }
  return text;
}

bool IsUsbDeviceFolder(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / "idVendor", ec) && fs::is_regular_file(dir / "idProduct", ec);
}

}  // namespace

std::optional<UsbIdentity> UsbIdentityOfTty(const std::string& sysfsRoot, const std::string& tty) {
  // A name with a slash could reach outside class/tty, so it is refused, as is an empty name.
  if (tty.empty() || tty.find('/') != std::string::npos) return std::nullopt;
  std::error_code ec;
  // The root is resolved the same way as dir, so the stop test below matches even when sysfsRoot
  // is relative or passes through links.
  const fs::path root = fs::weakly_canonical(fs::path(sysfsRoot), ec);
  if (ec) return std::nullopt;
  fs::path dir = fs::canonical(fs::path(sysfsRoot) / "class" / "tty" / tty / "device", ec);
  if (ec) return std::nullopt;
  // Up from the tty's device (the USB interface or the usb-serial port) to
  // the USB device, never above the root.
  for (; dir.has_relative_path() && dir != root; dir = dir.parent_path()) {
    // The first folder on the way up that holds both ids is taken.
    if (!IsUsbDeviceFolder(dir)) continue;
    UsbIdentity id;
    id.vendorId = ReadAttribute(dir / "idVendor");
    id.productId = ReadAttribute(dir / "idProduct");
    id.manufacturer = ReadAttribute(dir / "manufacturer");
    id.product = ReadAttribute(dir / "product");
    id.serial = ReadAttribute(dir / "serial");
    return id;
  }
  return std::nullopt;
}

bool SameUsbDevice(const UsbIdentity& a, const UsbIdentity& b) {
  // An empty serial on a gives false, and b's serial must equal a's, so b needs one too.
  return !a.serial.empty() && a.vendorId == b.vendorId && a.productId == b.productId &&
         a.serial == b.serial;
}

std::string UsbPortListText(const std::string& tty, const UsbIdentity& id) {
  // Example: "ttyUSB0" with no manufacturer, product or serial gives "ttyUSB0 - (0403:6001)".
  std::string text = tty + " -";
  for (const std::string* part : {&id.manufacturer, &id.product}) {
    if (!part->empty()) text += " " + *part;
  }
  text += " (" + id.vendorId + ":" + id.productId;
  if (!id.serial.empty()) text += ", serial " + id.serial;
  text += ")";
  return text;
}

}  // namespace lorvex
