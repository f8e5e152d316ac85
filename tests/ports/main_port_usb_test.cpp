// USB adapters of the main port on a fixture sysfs tree: the port list names
// them and still opens the plain device, and auto-connect follows an adapter
// that comes back under another name. The devices are real ptys behind links
// named as the ttys are.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "ports/main_port_connection.h"
#include "support/fake_usb_sysfs.h"
#include "support/pty_pair.h"
#include "support/receive_path.h"

namespace lorvex {
namespace {

namespace fs = std::filesystem;
using test::PtyPair;
using test::TempDir;
using test::WaitUntil;

const UsbIdentity kAdapter{"0403", "6001", "FTDI", "FT232R USB UART", "A50285BI"};

struct UsbRig {
  UsbRig() { connection.SetBaudText("115200"); }

  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    for (const std::string& line : events.Lines()) out.push_back(line.substr(line.find(": ") + 2));
    return out;
  }
  // A pty reachable as <dev>/<tty>.
  std::unique_ptr<PtyPair> Plug(const std::string& tty) {
    auto pty = std::make_unique<PtyPair>();
    fs::create_symlink(pty->SlavePath(), dev.File(tty));
    return pty;
  }
  bool Receives(PtyPair& pty) {
    pty.Write("x");
    return WaitUntil([&] { return rig.fifo.Count() > 0; });
  }

  TempDir sysfsDir;
  test::FakeUsbSysfs sysfs{sysfsDir.Path()};
  TempDir dev;
  ManualClock clock;
  RecordingPrompt prompt;
  EventLog events;
  test::ReceiverRig rig{clock};
  MainPortConnection connection{clock, prompt, events, rig.receiver, sysfsDir.Path()};
};

TEST(MainPortUsb, TheListNamesUsbAdaptersAndItsChoiceIsThePlainName) {
  UsbRig r;
  r.sysfs.AddUsbSerial("ttyUSB0", "1-2", kAdapter);
  r.sysfs.AddUart("ttyS0");
  r.connection.ScanPorts(true);
  const std::vector<std::string> names = {"ttyS0", "ttyUSB0", "Demo device"};
  const std::vector<std::string> texts = {
      "ttyS0", "ttyUSB0 - FTDI FT232R USB UART (0403:6001, serial A50285BI)", "Demo device"};
  EXPECT_EQ(r.connection.PortList(), names);
  EXPECT_EQ(r.connection.PortListTexts(), texts);
  r.connection.SetPortName(texts[1]);
  EXPECT_EQ(r.connection.Settings().portName, "ttyUSB0");
  EXPECT_EQ(r.connection.ComPortColour(), PortColour::kWhite);
  r.connection.SetPortName("/dev/ttyUSB0");  // typed: taken as it is
  EXPECT_EQ(r.connection.Settings().portName, "/dev/ttyUSB0");
}

TEST(MainPortUsb, AutoConnectFollowsTheAdapterToItsNewNameOnly) {
  struct Case {
    const char* what;
    UsbIdentity comesBack;
    bool followed;
  };
  UsbIdentity otherSerial = kAdapter;
  otherSerial.serial = "A50285BJ";
  const Case cases[] = {{"the same adapter", kAdapter, true},
                        {"another adapter of the same kind", otherSerial, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UsbRig r;
    r.sysfs.AddUsbSerial("ttyUSB0", "1-2", kAdapter);
    auto first = r.Plug("ttyUSB0");
    const std::string oldName = r.dev.File("ttyUSB0");
    const std::string newName = r.dev.File("ttyUSB1");
    r.connection.SetPortName(oldName);
    r.connection.SetAutoConnect(true);
    r.connection.ToggleConnection();
    ASSERT_TRUE(r.connection.IsPortOpen());

    // Unplugged: the tty, its link and its sysfs entry go.
    first->CloseMaster();
    fs::remove(oldName);
    r.sysfs.Unplug("ttyUSB0", "1-2");
    r.connection.PresenceCheckTick();
    EXPECT_FALSE(r.connection.IsPortOpen());
    EXPECT_EQ(r.connection.ComPortColour(), PortColour::kYellow);

    // Back on another hub port, with the next free name.
    r.sysfs.AddUsbSerial("ttyUSB1", "1-3", c.comesBack);
    auto second = r.Plug("ttyUSB1");
    r.connection.PresenceCheckTick();
    EXPECT_EQ(r.connection.IsPortOpen(), c.followed);
    if (!c.followed) {
      EXPECT_EQ(r.connection.SavedPortName(), oldName);
      EXPECT_EQ(r.connection.ComPortColour(), PortColour::kYellow);
      continue;
    }
    EXPECT_EQ(r.connection.SavedPortName(), newName);
    EXPECT_EQ(r.connection.Settings().portName, newName);
    EXPECT_EQ(r.connection.ComPortColour(), PortColour::kLime);
    ASSERT_FALSE(r.Events().empty());
    EXPECT_EQ(r.Events().back(), "Port " + oldName +
                                     " is gone; the same device (0403:6001, serial A50285BI) is "
                                     "now " + newName + ": reconnecting to it");
    EXPECT_TRUE(r.Receives(*second));
  }
}

}  // namespace
}  // namespace lorvex
