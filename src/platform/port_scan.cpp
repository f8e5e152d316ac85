/*
 * Finds the serial ports by walking the sysfs tty class. It keeps each entry that has a device
 * link and is not a UART of type 0, then sorts the names with a natural-order comparison.
 * PortListChoices builds on the scan: it uses fixed name families when the scan finds nothing and
 * moves the last-used port to the front. The remaining functions turn a name into a /dev path and
 * judge whether a typed name could name any device.
 */
#include "platform/port_scan.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace lorvex {
namespace {

namespace fs = std::filesystem;

// Serial-core ports publish the UART type; 0 means no chip answered at that
// port (the kernel reserves ttyS0..ttyS3 and more on most PCs).
bool UartTypeIsUnknown(const fs::path& ttyDir) {
  std::ifstream in(ttyDir / "type");
  // A missing or unreadable type file counts as a known type, so ttys that publish none are kept.
  if (!in) return false;
  int type = -1;
  in >> type;
  // Only a 0 that was read successfully means no chip; if the parse fails the stream is false and
  // the port is kept.
  return in && type == 0;
}

bool HasHardware(const fs::path& ttyDir) {
  std::error_code ec;
  // The error_code keeps exists from throwing; an error counts as no device link.
  return fs::exists(ttyDir / "device", ec) && !UartTypeIsUnknown(ttyDir);
}

std::size_t DigitsStart(const std::string& s) {
  std::size_t i = s.size();
  while (i > 0 && std::isdigit(static_cast<unsigned char>(s[i - 1])) != 0) --i;
  // Returns the index where the trailing digits begin: "ttyS12" gives 4, and a name without
  // trailing digits gives its size.
  return i;
}

void AddFamily(std::vector<std::string>& names, const char* prefix, int count) {
  for (int i = 0; i < count; ++i) names.push_back(prefix + std::to_string(i));
}

}  // namespace

bool PortNameLess(const std::string& a, const std::string& b) {
  const std::size_t da = DigitsStart(a);
  const std::size_t db = DigitsStart(b);
  // The stems compare as text, so every ttyACM name comes before every ttyS name ('A' < 'S').
  const int stem = a.compare(0, da, b, 0, db);
  if (stem != 0) return stem < 0;
  const std::string na = a.substr(da);
  const std::string nb = b.substr(db);
  // Numbers without leading zeros compare by length first, then as text.
  const std::string ta = na.substr(std::min(na.find_first_not_of('0'), na.size()));
  const std::string tb = nb.substr(std::min(nb.find_first_not_of('0'), nb.size()));
  // Example: "ttyS2" against "ttyS10" gives the numbers "2" and "10", and the shorter one sorts
  // first. All-zero digits find no non-zero character, so min with the size gives an empty string.
  if (ta.size() != tb.size()) return ta.size() < tb.size();
  if (ta != tb) return ta < tb;
  // Numbers of equal value ("ttyS01" and "ttyS1") fall back to the raw digit text, so the order
  // stays strict: "01" comes before "1".
  return na < nb;
}

std::vector<std::string> ScanSerialPortNames(const std::string& sysfsRoot) {
  std::vector<std::string> names;
  std::error_code ec;
  const fs::path ttyClass = fs::path(sysfsRoot) / "class" / "tty";
  // An error from the constructor or from increment ends the loop quietly; a missing tty class
  // gives an empty list.
  for (fs::directory_iterator it(ttyClass, ec), end; !ec && it != end; it.increment(ec)) {
    if (HasHardware(it->path())) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end(), PortNameLess);
  return names;
}

std::vector<std::string> FallbackPortNames() {
  std::vector<std::string> names;
  AddFamily(names, "ttyUSB", 32);
  AddFamily(names, "ttyACM", 32);
  AddFamily(names, "ttyS", 32);
  return names;
}

std::string DevicePathOfPortName(const std::string& name) {
  if (name.empty()) return {};
  if (name.front() == '/') return name;
  return "/dev/" + name;
}

bool IsImpossiblePortName(std::string_view name, std::size_t maxLength) {
  if (name.empty()) return false;
  // maxLength is counted in bytes, not characters.
  if (name.size() > maxLength || name.back() == '/') return true;
  bool onlyBlanks = true;
  for (const char c : name) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) return true;
    if (b != ' ') onlyBlanks = false;
  }
  return onlyBlanks;
}

std::vector<std::string> PortListChoices(std::string_view lastUsed) {
  std::vector<std::string> names = ScanSerialPortNames();
  if (names.empty()) names = FallbackPortNames();
  const auto last = std::find(names.begin(), names.end(), lastUsed);
  // rotate moves only the last-used name to the front and shifts the names before it one place, so
  // the rest keep their natural order.
  if (!lastUsed.empty() && last != names.end()) std::rotate(names.begin(), last, last + 1);
  return names;
}

}  // namespace lorvex
