/*
 * Drives the main port connection against a pseudo-terminal pair, with a manual clock, a prompt
 * that records its messages, an event log, the receive FIFO and an empty fake sysfs folder. Each
 * test plays the user's clicks and timer ticks, then checks the open state, caption, port colour,
 * log lines and prompts. Opening, reading, writing, closing, failed opens, baud-rate text,
 * settings the device changed, unplug and replug, and port scanning are covered.
 */
#include "core/main_port_connection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "support/pty_pair.h"

namespace lorvex {
namespace {

namespace fs = std::filesystem;
using test::PtyPair;
using test::TempDir;
using test::WaitUntil;

// Claims up to the whole FIFO in one pass, copies the claimed bytes and commits them all, so the
// FIFO is empty afterwards.
std::string TakeAll(ReceiveFifo& fifo) {
  std::string out;
  ReceiveFifo::TakePass pass(fifo, ReceiveFifo::kSize);
  for (uint32_t i = 0; i < pass.Claimed(); ++i) out.push_back(static_cast<char>(pass.At(i)));
  pass.Commit(pass.Claimed());
  return out;
}

class MainPortConnectionTest : public ::testing::Test {
 protected:
  // The first hook counts send-on-connect runs so the tests can see when and how often it fires;
  // the second stays empty.
  MainPortConnectionTest() { connection.SetHooks({[this] { ++sendOnConnectRuns; }, {}}); }

  // Events without their time prefix.
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    for (const std::string& line : events.Lines()) out.push_back(line.substr(line.find(": ") + 2));
    return out;
  }

  void Choose(const std::string& portName, const std::string& baud = "115200") {
    connection.ComPortChange(portName);
    connection.BaudRateChange(baud);
  }

  TempDir sysfs;  // empty fake /sys: no machine device is ever looked at
  ManualClock clock;
  RecordingPrompt prompt;
  EventLog events;
  ReceiveFifo fifo;
  // Declared after the members it takes, so they are already built when it gets them, since
  // members initialize in declaration order.
  MainPortConnection connection{clock, prompt, events, fifo, sysfs.Path()};
  int sendOnConnectRuns = 0;
};

TEST_F(MainPortConnectionTest, ConnectReceiveAndDisconnectOnAPty) {
  PtyPair pty;
  pty.Write("stale");  // waiting in the driver before the connect: discarded
  Choose(pty.SlavePath());
  // With this on, connecting runs the hook once, as the count of 1 below shows.
  connection.SendAsReconnClick(true);
  EXPECT_TRUE(connection.LineControlsEnabled());

  connection.BTConnectClick();
  ASSERT_TRUE(connection.IsPortOpen());
  EXPECT_EQ(Events(), std::vector<std::string>{"Port open OK " + pty.SlavePath()});
  EXPECT_TRUE(prompt.messages.empty());
  EXPECT_STREQ(connection.ConnectCaption(), "Disconnect");
  EXPECT_EQ(connection.ComPortColour(), PortColour::kLime);
  EXPECT_TRUE(connection.ConnectionWanted());
  EXPECT_TRUE(connection.ConnectedIndication());
  EXPECT_FALSE(connection.LineControlsEnabled());
  // Only the first 10 characters of the path are kept as the saved name.
  EXPECT_EQ(connection.SavedPortName(), pty.SlavePath().substr(0, 10));
  EXPECT_EQ(sendOnConnectRuns, 1);

  pty.Write("fresh");
  // Received bytes reach the FIFO without a call from the test, so it waits until all 5 are there
  // before checking the read report.
  ASSERT_TRUE(WaitUntil([&] { return fifo.Count() == 5; }));
  EXPECT_EQ(connection.TakeReadReport().bytes, 5u);
  EXPECT_EQ(TakeAll(fifo), "fresh");

  const uint8_t command[] = {'A', 'T', '\r'};
  // Write returns false when it succeeds; the refused write on a closed port below returns true.
  ASSERT_FALSE(connection.Write(command, sizeof command));
  EXPECT_TRUE(connection.WaitOutputDrained());
  EXPECT_EQ(pty.Read(3, std::chrono::seconds(2)), std::vector<uint8_t>(command, command + 3));

  connection.BTConnectClick();
  EXPECT_FALSE(connection.IsPortOpen());
  EXPECT_EQ(Events().back(), "Port close OK " + pty.SlavePath());
  EXPECT_STREQ(connection.ConnectCaption(), "Connect");
  EXPECT_EQ(connection.ComPortColour(), PortColour::kWhite);
  EXPECT_FALSE(connection.ConnectedIndication());
  EXPECT_TRUE(connection.LineControlsEnabled());
  EXPECT_EQ(connection.Device(), nullptr);
  EXPECT_TRUE(connection.Write(command, 1));  // closed: refused, no crash
}

TEST_F(MainPortConnectionTest, FailedOpensTellTheUser) {
  struct Case {
    std::string portName;
    std::vector<std::string> messages;
  };
  // A bare name gets /dev/ in front, as DevicePath shows afterwards, and an empty name asks the
  // user to choose a port instead of reporting an open error.
  const Case cases[] = {
      {"/nonexistent/ttyUSB9", {"Port open error"}},
      {"ttyLorvexNone", {"Port open error"}},
      {"", {"Choose your port!"}},  // no earlier path to fall back on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.portName);
    prompt.messages.clear();
    Choose(c.portName);
    connection.BTConnectClick();
    EXPECT_FALSE(connection.IsPortOpen());
    EXPECT_EQ(prompt.messages, c.messages);
    EXPECT_EQ(Events()[Events().size() - 2], "Port open ERROR " + c.portName);
    EXPECT_STREQ(connection.ConnectCaption(), "Connect");
    EXPECT_TRUE(connection.LineControlsEnabled());
  }
  EXPECT_EQ(connection.DevicePath(), "/dev/ttyLorvexNone");
}

TEST_F(MainPortConnectionTest, BaudRateTextRules) {
  PtyPair pty;
  Choose(pty.SlavePath(), "12345678");  // 8 digits: red, opens at 1200
  connection.BTConnectClick();
  ASSERT_TRUE(connection.IsPortOpen());
  EXPECT_TRUE(connection.BaudRateRed());
  EXPECT_EQ(connection.AppliedSettings().baudRate, 1200u);
  connection.BTConnectClick();
  connection.BaudRateChange("1843200");  // typing clears the mark
  EXPECT_FALSE(connection.BaudRateRed());

  connection.BTConnectClick();
  ASSERT_TRUE(connection.IsPortOpen());
  EXPECT_EQ(connection.AppliedSettings().baudRate, 1843200u);
  connection.BTConnectClick();

  Choose(pty.SlavePath(), "");  // no rate at all: refused instead of hanging up the line
  connection.BTConnectClick();
  EXPECT_FALSE(connection.IsPortOpen());
  EXPECT_EQ(prompt.messages, std::vector<std::string>{"Port open error"});
}

TEST_F(MainPortConnectionTest, WhatTheDeviceTookInsteadIsLogged) {
  PtyPair pty;
  Choose(pty.SlavePath(), "1843200");
  // Parity 2 and stop bits 1 ask for EVEN and 1,5, as the log line below shows.
  connection.ParityBoxChange(2);
  connection.ComStopBitsChange(1);
  connection.BTConnectClick();
  ASSERT_TRUE(connection.IsPortOpen());
  // A pty keeps the rate and the long stop but forces 8 bits without parity.
  EXPECT_EQ(Events().front(),
            "Port " + pty.SlavePath() + " took 1843200 8 NO 2 instead of 1843200 8 EVEN 1,5");
  EXPECT_EQ(Events().back(), "Port open OK " + pty.SlavePath());
  connection.cbbHandsHakingChange(1);  // applied at once; a pty has no RTS line
  EXPECT_TRUE(connection.IsPortOpen());
}

TEST_F(MainPortConnectionTest, ViewValuesOfTheSettings) {
  // A 9-character name stays white and a 10-character name turns red.
  connection.ComPortChange("ttyUSB123");
  EXPECT_EQ(connection.ComPortColour(), PortColour::kWhite);
  connection.ComPortChange("ttyUSB1234");
  EXPECT_EQ(connection.ComPortColour(), PortColour::kRed);
  connection.ComPortChange("ttyUSB0");
  connection.BaudRateChange("9600");
  connection.ComBitsChange(7);
  connection.ParityBoxChange(9);  // out of range reads as NO
  connection.ComStopBitsChange(2);
  // The hint is port, rate, data bits, parity and stop bits, separated by spaces.
  EXPECT_EQ(connection.OptConnHint(), "ttyUSB0 9600 7 NO 2");

  // Only switching auto-connect on warns, and switching it off adds nothing; connecting at start
  // follows ChAconnPort, not AutoConnect.
  connection.AutoConnectClick(true);
  connection.AutoConnectClick(false);
  EXPECT_EQ(prompt.messages,
            std::vector<std::string>{"With AutoConnect enabled, some COM port drivers may have errors!"});
  EXPECT_FALSE(connection.ShouldAutoConnectAtStart());
  connection.ChAconnPortClick(true);
  EXPECT_TRUE(connection.ShouldAutoConnectAtStart());
}

TEST_F(MainPortConnectionTest, ClosingResetsTheFifoWhenAskedEvenWhenNotOpen) {
  const uint8_t bytes[1000] = {};
  // With the reset switch off, closing keeps the 1000 bytes; with it on, closing empties the FIFO
  // and counts them as lost, though no port was ever open.
  fifo.WriteRingBuf(bytes, sizeof bytes, 1.0);
  connection.ClosePort();
  EXPECT_EQ(fifo.Count(), 1000u);
  connection.ResetFIFOClick(true);
  connection.ClosePort();
  EXPECT_EQ(fifo.Count(), 0u);
  EXPECT_EQ(fifo.LostBytes(), 1000u);
}

TEST_F(MainPortConnectionTest, UnplugAndReplugWithAutoConnect) {
  TempDir dir;
  // The port is reached through a symlink, so removing and recreating it stands for unplugging the
  // device and plugging it back at the same path.
  const std::string link = dir.File("ttyV0");
  auto pty = std::make_unique<PtyPair>();
  fs::create_symlink(pty->SlavePath(), link);
  Choose(link);
  connection.AutoConnectClick(true);
  connection.SendAsReconnClick(true);
  connection.BTConnectClick();
  ASSERT_TRUE(connection.IsPortOpen());
  EXPECT_EQ(sendOnConnectRuns, 1);
  const std::size_t eventsAfterConnect = events.Lines().size();

  connection.CheckConnectTimer();  // present: nothing changes
  EXPECT_TRUE(connection.IsPortOpen());
  EXPECT_EQ(connection.ComPortColour(), PortColour::kLime);

  // Closing the master and removing the link make the device disappear; with auto-connect on, the
  // timer closes the port but keeps it wanted, yellow and captioned Disconnect.
  pty->CloseMaster();
  fs::remove(link);
  connection.CheckConnectTimer();
  EXPECT_FALSE(connection.IsPortOpen());
  EXPECT_EQ(connection.ComPortColour(), PortColour::kYellow);
  EXPECT_STREQ(connection.ConnectCaption(), "Disconnect");  // still wanted
  connection.CheckConnectTimer();  // still missing
  EXPECT_EQ(connection.ComPortColour(), PortColour::kYellow);

  pty = std::make_unique<PtyPair>();
  fs::create_symlink(pty->SlavePath(), link);
  // Once the link is back, the timer reopens the port and paints it lime without adding any log
  // line.
  connection.CheckConnectTimer();
  ASSERT_TRUE(connection.IsPortOpen());
  EXPECT_EQ(connection.ComPortColour(), PortColour::kLime);
  EXPECT_EQ(events.Lines().size(), eventsAfterConnect);  // a reconnection is silent

  // The send-on-connect after a reconnection waits: the first tick starts the wait, 1999 ms later
  // it has not run, at 2000 ms it runs once and a later tick does not repeat it.
  connection.PendingActionsTick();
  clock.AdvanceMillis(1999);
  connection.PendingActionsTick();
  EXPECT_EQ(sendOnConnectRuns, 1);
  clock.AdvanceMillis(1);
  connection.PendingActionsTick();
  EXPECT_EQ(sendOnConnectRuns, 2);
  connection.PendingActionsTick();
  EXPECT_EQ(sendOnConnectRuns, 2);

  pty->Write("back");
  ASSERT_TRUE(WaitUntil([&] { return fifo.Count() == 4; }));
  EXPECT_EQ(TakeAll(fifo), "back");

  // The user's disconnect ends the wish to connect, so the timer leaves the port closed and white.
  connection.BTConnectClick();
  connection.CheckConnectTimer();  // not wanted any more: white, stays closed
  EXPECT_FALSE(connection.IsPortOpen());
  EXPECT_EQ(connection.ComPortColour(), PortColour::kWhite);
}

TEST_F(MainPortConnectionTest, UnplugWithoutAutoConnectPaintsRed) {
  PtyPair pty;
  Choose(pty.SlavePath());
  connection.BTConnectClick();
  ASSERT_TRUE(connection.IsPortOpen());
  // Without auto-connect the loss is shown red; the test waits for DeviceGone because the closed
  // master is noticed without a call from the test.
  pty.CloseMaster();
  ASSERT_TRUE(WaitUntil([&] { return connection.DeviceGone(); }));
  connection.CheckConnectTimer();
  EXPECT_FALSE(connection.IsPortOpen());
  EXPECT_EQ(connection.ComPortColour(), PortColour::kRed);
  connection.BTConnectClick();  // the user's disconnect still works
  EXPECT_STREQ(connection.ConnectCaption(), "Connect");
}

TEST_F(MainPortConnectionTest, ScanPutsTheSavedPortFirst) {
  // tty0 gets no device folder and is left out of the list; the saved ttyUSB0 comes first and
  // becomes both the selection and the port name.
  for (const char* name : {"ttyS1", "ttyUSB0", "ttyACM0", "tty0"}) {
    const fs::path tty = fs::path(sysfs.Path()) / "class" / "tty" / name;
    fs::create_directories(tty);
    if (std::string(name) != "tty0") fs::create_directories(tty / "device");
  }
  connection.SetSavedPortName("ttyUSB0");
  connection.ScanPorts(false);
  EXPECT_EQ(connection.PortList(), (std::vector<std::string>{"ttyUSB0", "ttyACM0", "ttyS1"}));
  EXPECT_EQ(connection.SelectedPortIndex(), 0);
  EXPECT_EQ(connection.Settings().portName, "ttyUSB0");
  EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(MainPortConnectionTest, ScanFindingNothingOffersFallbackNames) {
  // When a scan finds nothing, the fallback names are listed with no selection and the typed name
  // is kept; only a scan not at start-up shows the two messages.
  connection.ComPortChange("ttyX");
  connection.ScanPorts(true);  // start-up: no messages
  EXPECT_TRUE(prompt.messages.empty());
  EXPECT_EQ(connection.PortList(), FallbackPortNames());
  EXPECT_EQ(connection.SelectedPortIndex(), -1);
  EXPECT_EQ(connection.Settings().portName, "ttyX");
  connection.ScanPorts(false);
  EXPECT_EQ(prompt.messages,
            (std::vector<std::string>{
                ":-(", "Run the program from the name of the administrator, or select the port manually"}));
}

}  // namespace
}  // namespace lorvex
