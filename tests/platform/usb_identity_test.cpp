/*
 * Builds fake sysfs trees holding USB serial devices and a plain UART. It checks that the USB
 * identity of a tty is found by looking up its device chain and then turned into list text, and
 * that odd attribute values are sanitised and length-bounded. Two readings count as the same
 * device only when both carry a serial number.
 */
#include "platform/usb_identity.h"

#include <gtest/gtest.h>

#include "platform/port_scan.h"
#include "support/fake_usb_sysfs.h"
#include "support/pty_pair.h"

namespace lorvex {
namespace {

// Fields are vendor id, product id, manufacturer, product and serial, in the order the list text
// shows them.
const UsbIdentity kFtdi{"0403", "6001", "FTDI", "FT232R USB UART", "A50285BI"};
const UsbIdentity kAcm{"2341", "0043", "Arduino (www.arduino.cc)", "", "75735303"};
// With no manufacturer and no serial, the list text drops the empty name and leaves out the ",
// serial" part.
const UsbIdentity kNoSerial{"1a86", "7523", "", "USB Serial", ""};

TEST(UsbIdentity, TheListTextNamesTheDeviceFoundUpTheChain) {
  test::TempDir dir;
  test::FakeUsbSysfs sys(dir.Path());
  sys.AddUsbSerial("ttyUSB0", "1-2", kFtdi);
  sys.AddUsbSerial("ttyACM0", "1-3", kAcm);
  sys.AddUsbSerial("ttyUSB1", "1-4", kNoSerial);
  sys.AddUart("ttyS4");

  struct Case {
    const char* tty;
    const char* text;  // nullptr: not a USB device
  };
  const Case cases[] = {
      {"ttyUSB0", "ttyUSB0 - FTDI FT232R USB UART (0403:6001, serial A50285BI)"},
      {"ttyACM0", "ttyACM0 - Arduino (www.arduino.cc) (2341:0043, serial 75735303)"},
      {"ttyUSB1", "ttyUSB1 - USB Serial (1a86:7523)"},
      {"ttyS4", nullptr},
      {"ttyUSB9", nullptr},      // no such tty
      {"../ttyUSB0", nullptr},   // never a path
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tty);
    const std::optional<UsbIdentity> id = UsbIdentityOfTty(sys.Root(), c.tty);
    ASSERT_EQ(id.has_value(), c.text != nullptr);
    if (id) {
      EXPECT_EQ(UsbPortListText(c.tty, *id), c.text);
    }
  }
  // The scan still lists every one of them by its plain name.
  const std::vector<std::string> names = {"ttyACM0", "ttyS4", "ttyUSB0", "ttyUSB1"};
  EXPECT_EQ(ScanSerialPortNames(sys.Root()), names);
}

TEST(UsbIdentity, OddAttributesAreShownSafely) {
  test::TempDir dir;
  test::FakeUsbSysfs sys(dir.Path());
  const std::string longProduct(300, 'x');
  // A tab in the manufacturer name comes back as '?', and a 300-character product is cut to 256
  // characters.
  sys.AddUsbSerial("ttyUSB0", "1-2", {"0403", "6001", "Bad\tName", longProduct, "S1"});
  const std::optional<UsbIdentity> id = UsbIdentityOfTty(sys.Root(), "ttyUSB0");
  ASSERT_TRUE(id.has_value());
  EXPECT_EQ(id->manufacturer, "Bad?Name");
  EXPECT_EQ(id->product.size(), 256u);  // bounded read
}

TEST(UsbIdentity, OnlyASerialNumberMakesTwoReadingsTheSameDevice) {
  // Matching vendor id, product id and serial makes two readings the same device, even if the
  // names differ. A different serial or product id does not, and two readings without a serial
  // never match, not even the same one twice.
  EXPECT_TRUE(SameUsbDevice(kFtdi, UsbIdentity{"0403", "6001", "", "", "A50285BI"}));
  EXPECT_FALSE(SameUsbDevice(kFtdi, UsbIdentity{"0403", "6001", "FTDI", "", "A50285BJ"}));
  EXPECT_FALSE(SameUsbDevice(kFtdi, UsbIdentity{"0403", "6015", "FTDI", "", "A50285BI"}));
  EXPECT_FALSE(SameUsbDevice(kNoSerial, kNoSerial));
}

}  // namespace
}  // namespace lorvex
