#pragma once
// The serial ports of the machine, found in sysfs (<root>/class/tty): every
// tty with hardware behind it (a "device" link) except UARTs whose "type" is 0
// (a port slot the kernel reserved with no chip behind it). Names are the
// device names below /dev ("ttyUSB0"), in natural order (ttyS2 before ttyS10).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lorvex {

inline constexpr const char* kDefaultSysfsRoot = "/sys";

std::vector<std::string> ScanSerialPortNames(const std::string& sysfsRoot = kDefaultSysfsRoot);

// The names offered when the scan finds nothing, so the user can still pick a
// likely device: ttyUSB0..31, ttyACM0..31, ttyS0..31.
std::vector<std::string> FallbackPortNames();

// What a port list offers: the scan's names, else the fallback names; the
// port used last first while it is among them.
std::vector<std::string> PortListChoices(std::string_view lastUsed = {});

// "ttyUSB0" -> "/dev/ttyUSB0"; a name starting with "/" is a path already.
// An empty name gives an empty path.
std::string DevicePathOfPortName(const std::string& name);

// Whether no device can have this name, so the port field shows it red: a
// name of blanks only, one with control characters, one ending in '/' (a
// folder), or one longer than maxLength bytes (what the settings can keep).
// An empty name is not impossible: it is simply not chosen yet.
bool IsImpossiblePortName(std::string_view name, std::size_t maxLength);

// Natural order of tty names: the letters compare as text, the trailing
// numbers as numbers.
bool PortNameLess(const std::string& a, const std::string& b);

}  // namespace lorvex
