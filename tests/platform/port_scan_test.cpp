/*
 * Checks the serial port discovery helpers against a fake sysfs tree in a temporary folder. The
 * scan keeps only ttys with a device link, drops slots whose UART type is 0, and sorts the names
 * so numbers compare by value. The test also covers a missing tree, the fallback name list, device
 * path building and the name ordering rule.
 */
#include "platform/port_scan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/pty_pair.h"

namespace lorvex {
namespace {

namespace fs = std::filesystem;

// A fake /sys: class/tty/<name> with an optional device link and UART type.
class FakeSysfs {
 public:
  FakeSysfs() { fs::create_directories(Tty()); fs::create_directories(Devices()); }
  const std::string& Root() const { return dir_.Path(); }
  // A hardware tty gets a "device" symlink into devices/, and a uartType of 0 or more writes a
  // "type" file; without these, the scan sees a plain tty.
  void Add(const std::string& name, bool hardware, int uartType = -1) {
    const fs::path tty = Tty() / name;
    fs::create_directories(tty);
    if (hardware) {
      fs::create_directories(Devices() / name);
      fs::create_symlink(Devices() / name, tty / "device");
    }
    if (uartType >= 0) std::ofstream(tty / "type") << uartType << "\n";
  }

 private:
  fs::path Tty() const { return fs::path(dir_.Path()) / "class" / "tty"; }
  fs::path Devices() const { return fs::path(dir_.Path()) / "devices"; }
  test::TempDir dir_;
};

// tty0, console and ptmx have no device link, and ttyS0 and ttyAMA0 report UART type 0, so all
// five are dropped. Among the rest, ttyS2 comes before ttyS10 because their numbers compare by
// value.
TEST(PortScan, KeepsHardwarePortsInNaturalOrder) {
  FakeSysfs sys;
  sys.Add("tty0", false);
  sys.Add("console", false);
  sys.Add("ptmx", false);
  sys.Add("ttyS0", true, 0);  // reserved slot, no UART behind it
  sys.Add("ttyS10", true, 4);
  sys.Add("ttyS2", true, 4);
  sys.Add("ttyS1", true, 4);
  sys.Add("ttyUSB0", true);
  sys.Add("ttyACM1", true);
  sys.Add("ttyACM0", true);
  sys.Add("ttyAMA0", true, 0);
  const std::vector<std::string> expected = {"ttyACM0", "ttyACM1", "ttyS1", "ttyS2", "ttyS10", "ttyUSB0"};
  EXPECT_EQ(ScanSerialPortNames(sys.Root()), expected);
}

TEST(PortScan, MissingTreeGivesNothing) {
  test::TempDir dir;
  EXPECT_TRUE(ScanSerialPortNames(dir.File("nothing")).empty());
}

TEST(PortScan, FallbackNamesCoverTheCommonFamilies) {
  const std::vector<std::string> names = FallbackPortNames();
  ASSERT_EQ(names.size(), 96u);
  EXPECT_EQ(names.front(), "ttyUSB0");
  EXPECT_EQ(names.back(), "ttyS31");
}

TEST(PortScan, DevicePathsAndNameOrder) {
  // A bare name gets "/dev/" in front, an absolute path is kept as it is, "pts/3" also gains the
  // prefix, and an empty name stays empty.
  EXPECT_EQ(DevicePathOfPortName("ttyUSB0"), "/dev/ttyUSB0");
  EXPECT_EQ(DevicePathOfPortName("/tmp/link"), "/tmp/link");
  EXPECT_EQ(DevicePathOfPortName("pts/3"), "/dev/pts/3");
  EXPECT_EQ(DevicePathOfPortName(""), "");
  EXPECT_TRUE(PortNameLess("ttyS2", "ttyS10"));
  EXPECT_FALSE(PortNameLess("ttyS10", "ttyS2"));
  EXPECT_TRUE(PortNameLess("ttyACM9", "ttyS0"));
  // A name that is a prefix of another sorts first, and equal names are not less than each other.
  EXPECT_TRUE(PortNameLess("ttyS", "ttyS0"));
  EXPECT_FALSE(PortNameLess("ttyS3", "ttyS3"));
}

}  // namespace
}  // namespace lorvex
