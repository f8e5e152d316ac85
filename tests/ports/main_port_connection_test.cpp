/*
 * Tests the main port's connection against real ptys, a fake sysfs tree and a manual clock,
 * driving it mostly through ToggleConnection and its tick methods. Received bytes go through the
 * rig's receiver into a ReceiveFifo. Outcomes are read from the event log, the recording prompt
 * and the view values: caption, colours and enabled controls. The fixture wires one connection to
 * these recorders. The helpers drain the fifo, build fake scanned ports, and run an open in a
 * child without privileges so that permission and busy errors can be seen even when the tests run
 * as root.
 */
#include "ports/main_port_connection.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "support/pty_pair.h"
#include "support/receive_path.h"

namespace lorvex {
namespace {

namespace fs = std::filesystem;
using test::PtyPair;
using test::TempDir;
using test::WaitUntil;

// Claims up to the ring's whole size, so one pass takes everything that is waiting, copies the
// bytes in order, then commits exactly the claimed count.
std::string TakeAll(ReceiveFifo& fifo) {
  std::string out;
  ReceiveFifo::TakePass pass(fifo, kMainPortSizes.ringBytes);
  for (uint32_t i = 0; i < pass.Claimed(); ++i) out.push_back(static_cast<char>(pass.At(i)));
  pass.Commit(pass.Claimed());
  return out;
}

class MainPortConnectionTest : public ::testing::Test {
 protected:
  // The first hook only counts its runs; the tests compare that count with the send-on-connect
  // switch and the reconnection delay.
  MainPortConnectionTest() { connection.SetHooks({[this] { ++sendOnConnectRuns; }, {}}); }

  // Events without their time prefix.
  std::vector<std::string> Events() const {
    std::vector<std::string> out;
    // Each event line carries a time prefix ending in the first ": ", so the text after it can be
    // compared exactly whatever the clock read.
    for (const std::string& line : events.Lines()) out.push_back(line.substr(line.find(": ") + 2));
    return out;
  }

  // Baud text defaults to 115200, so tests that do not care about the rate still open with a
  // usable one.
  void Choose(const std::string& portName, const std::string& baud = "115200") {
    connection.SetPortName(portName);
    connection.SetBaudText(baud);
  }

  // Members are built in declaration order, and the connection needs the clock, prompt, events and
  // rig above it. Any scan looks only at this empty directory unless AddScannedPorts fills it.
  TempDir sysfs;  // empty fake /sys: no machine device is ever looked at
  ManualClock clock;
  RecordingPrompt prompt;
  EventLog events;
  test::ReceiverRig rig{clock};
  ReceiveFifo& fifo = rig.fifo;
  MainPortConnection connection{clock, prompt, events, rig.receiver, sysfs.Path()};
  int sendOnConnectRuns = 0;
};

TEST_F(MainPortConnectionTest, ConnectReceiveAndDisconnectOnAPty) {
  PtyPair pty;
  // Only "fresh" may reach the fifo: the wait below for exactly five bytes shows that these five
  // stale bytes were dropped at open.
  pty.Write("stale");  // waiting in the driver before the connect: discarded
  Choose(pty.SlavePath());
  connection.SetSendOnConnect(true);
  EXPECT_TRUE(connection.LineControlsEnabled());

  connection.ToggleConnection();
  ASSERT_TRUE(connection.IsPortOpen());
  EXPECT_EQ(Events(), std::vector<std::string>{"Port open OK " + pty.SlavePath()});
  EXPECT_TRUE(prompt.messages.empty());
  EXPECT_STREQ(connection.ConnectCaption(), "Disconnect");
  EXPECT_EQ(connection.ComPortColour(), PortColour::kLime);
  EXPECT_TRUE(connection.ConnectionWanted());
  EXPECT_TRUE(connection.ConnectedIndication());
  EXPECT_FALSE(connection.LineControlsEnabled());
  EXPECT_EQ(connection.SavedPortName(), pty.SlavePath());
  // Opening with send-on-connect on runs the hook once, at once; no pending tick is needed at a
  // user connect.
  EXPECT_EQ(sendOnConnectRuns, 1);

  pty.Write("fresh");
  // The reader fills the fifo on its own, without a tick from the test, so the test polls until
  // the count arrives.
  ASSERT_TRUE(WaitUntil([&] { return fifo.Count() == 5; }));
  EXPECT_EQ(rig.receiver.reader().TakeReadReport().bytes, 5u);
  EXPECT_EQ(TakeAll(fifo), "fresh");

  const uint8_t command[] = {'A', 'T', '\r'};
  ASSERT_FALSE(connection.Write(command, sizeof command).failed());
  // The bytes must leave the slave before the master is read; without the drain the two-second
  // read could race the write.
  EXPECT_TRUE(connection.WaitOutputDrained());
  EXPECT_EQ(pty.Read(3, std::chrono::seconds(2)), std::vector<uint8_t>(command, command + 3));

  connection.ToggleConnection();
  EXPECT_FALSE(connection.IsPortOpen());
  EXPECT_EQ(Events().back(), "Port close OK " + pty.SlavePath());
  EXPECT_STREQ(connection.ConnectCaption(), "Connect");
  EXPECT_EQ(connection.ComPortColour(), PortColour::kWhite);
  EXPECT_FALSE(connection.ConnectedIndication());
  EXPECT_TRUE(connection.LineControlsEnabled());
  EXPECT_EQ(connection.Device(), nullptr);
  // After close the device pointer is null and a write returns an error instead of touching it.
  EXPECT_TRUE(connection.Write(command, 1).failed());  // closed: refused, no crash
}

// The waits on the window's thread are measured by the injected clock: moving
// it past the bound ends them, however long the bound would take in real time.
TEST_F(MainPortConnectionTest, BlockedWriteGivesUpWhenTheInjectedClockPassesItsBound) {
  // Nothing reads the master, so the write blocks once the driver's buffer is full, and only the
  // clock bound can end it.
  PtyPair pty;  // nobody reads the master: the slave's buffer fills and stays full
  Choose(pty.SlavePath(), "9600");
  connection.ToggleConnection();
  ASSERT_TRUE(connection.IsPortOpen());

  std::atomic<bool> done{false};
  // The manual clock jumps a minute every 10 ms of real time, so any bound measured by it passes
  // within moments. The thread runs until after the close, because the close also waits for the
  // output by the same clock.
  std::thread mover([&] {
    while (!done.load()) {
      clock.AdvanceMillis(60'000);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  // 1 MiB at 9600 baud is about 960 bytes per second with 10 bits a byte: 1,048,576 / 960 ≈ 1092
  // s, roughly 18 minutes.
  const std::vector<uint8_t> data(1 << 20, 'x');  // some 18 minutes at 9600 baud
  const auto start = std::chrono::steady_clock::now();
  const Error e = connection.Write(data.data(), data.size());
  const auto took = std::chrono::steady_clock::now() - start;
  connection.ToggleConnection();  // closing waits for the output by the same clock
  done.store(true);
  mover.join();

  EXPECT_EQ(e.code, ErrorCode::kIo);
  EXPECT_EQ(e.message, "write timed out");
  // Three real minutes is far below the 18 the data needs, so passing shows the injected clock
  // ended the wait.
  EXPECT_LT(took, std::chrono::minutes(3));
  const std::vector<std::string> told = Events();
  EXPECT_TRUE(std::any_of(told.begin(), told.end(), [](const std::string& line) {
    return line.starts_with("Port did not take the data in time, ");
  }));
  EXPECT_FALSE(connection.IsPortOpen());
}

TEST_F(MainPortConnectionTest, FailedOpensTellTheUserWhy) {
  TempDir dir;
  std::ofstream(dir.File("plain")) << "x";
  // One character past the limit; the expected messages below give that limit as 250.
  const std::string longName(MainPortConnection::kMaxPortNameLength + 1, 'p');
  struct Case {
    std::string portName;
    std::vector<std::string> messages;
    std::string event;
  };
  const Case cases[] = {
      // No earlier path to fall back on.
      {"", {"Choose your port!"}, "Port open ERROR  (no device path)"},
      {"/nonexistent/ttyUSB9",
       {"Port open error\n/nonexistent/ttyUSB9: No such file or directory"},
       "Port open ERROR /nonexistent/ttyUSB9 (No such file or directory)"},
      {"ttyLorvexNone",
       {"Port open error\n/dev/ttyLorvexNone: No such file or directory"},
       "Port open ERROR ttyLorvexNone (No such file or directory)"},
      {dir.File("plain"),
       {"Port open error\n" + dir.File("plain") + ": not a serial device"},
       "Port open ERROR " + dir.File("plain") + " (not a serial device)"},
      // Refused before any open: it could not be saved whole.
      {longName,
       {"Port open error: the name is longer than 250 characters"},
       "Port open ERROR " + longName + " (the name is longer than 250 characters)"},
  };
  // All cases share one connection, so the prompt is cleared each time; the events are not, and
  // only the last line is checked.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.portName);
    prompt.messages.clear();
    Choose(c.portName);
    connection.ToggleConnection();
    EXPECT_FALSE(connection.IsPortOpen());
    EXPECT_EQ(prompt.messages, c.messages);
    EXPECT_EQ(Events().back(), c.event);
    EXPECT_STREQ(connection.ConnectCaption(), "Connect");
    EXPECT_TRUE(connection.LineControlsEnabled());
  }
  // The too-long name was refused before any open, so the device path still holds the last name
  // that reached an open, the plain file.
  EXPECT_EQ(connection.DevicePath(), dir.File("plain"));
}

// Runs fn in a child process as a user without privileges (root becomes
// "nobody", whom file modes and exclusive terminals bind) and returns what it
// gave; nothing when the child could not drop its privileges.
std::optional<std::string> RunUnprivileged(const std::function<std::string()>& fn) {
  // Parent and child talk through a pipe. The child's output goes in; the parent reads until end
  // of file, which comes once the child has exited and the parent has closed its own write end.
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    // Supplementary groups and the gid are dropped before the uid, because once setuid gives up
    // root the process can no longer change its groups. A child that is not root runs fn
    // unchanged.
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
      // _exit leaves the child without running the test framework's exit handlers. Code 2 means
      // the drop failed and 3 a short write; both turn into nullopt in the parent.
      _exit(2);
    }
    const std::string out = fn();
    const ssize_t written = write(fds[1], out.data(), out.size());
    _exit(written == static_cast<ssize_t>(out.size()) ? 0 : 3);
  }
  close(fds[1]);
  std::string out;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child that crashed, failed to drop its privileges or wrote short all give nullopt; only exit
  // code 0 yields the output.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

// The message a user without the right to the device, or whose device is
// held by another program, sees.
std::string OpenMessageOf(const std::string& path) {
  // A whole rig is built inside the child, so nothing from the parent's fixture is used after the
  // fork. The result is the first prompt message, "|", then the last event without its time
  // prefix.
  TempDir sysfs;
  ManualClock clock;
  RecordingPrompt prompt;
  EventLog events;
  test::ReceiverRig rig{clock};
  MainPortConnection connection{clock, prompt, events, rig.receiver, sysfs.Path()};
  connection.SetPortName(path);
  connection.ToggleConnection();
  std::string out = prompt.messages.empty() ? "" : prompt.messages.front();
  const std::string& event = events.Lines().back();
  return out + "|" + event.substr(event.find(": ") + 2);
}

TEST_F(MainPortConnectionTest, PermissionAndBusyFailuresSayWhatToDo) {
  PtyPair pty;
  const std::string path = pty.SlavePath();
  const std::string dialout =
      "Serial ports can be opened only by members of the 'dialout' group: add the user with "
      "\"sudo usermod -aG dialout $USER\" and log in again.";

  // Mode 0 denies the unprivileged child, while the root parent is unaffected.
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  const std::optional<std::string> denied = RunUnprivileged([&] { return OpenMessageOf(path); });
  // A child that could not drop its privileges cannot show the permission case, so the test is
  // skipped, not failed.
  if (!denied) GTEST_SKIP() << "cannot run a child without privileges here";
  EXPECT_EQ(*denied, "Port open error\n" + path + ": Permission denied\n" + dialout +
                         "|Port open ERROR " + path + " (Permission denied)");

  // Write access is given back so that the second child fails only because the parent holds the
  // port open, which shows up as busy.
  ASSERT_EQ(chmod(path.c_str(), 0666), 0);
  SerialDevice holder;  // another program holds the port
  ASSERT_FALSE(holder.Open(path).failed());
  const std::optional<std::string> busy = RunUnprivileged([&] { return OpenMessageOf(path); });
  ASSERT_TRUE(busy);
  EXPECT_EQ(*busy, "Port open error\n" + path + ": Device or resource busy|Port open ERROR " +
                       path + " (Device or resource busy)");
}

TEST_F(MainPortConnectionTest, BaudRateTextRules) {
  PtyPair pty;
  // Eight digits is past what the rules take: the field is marked red and the port opens at 1200,
  // not at the typed rate.
  Choose(pty.SlavePath(), "12345678");  // 8 digits: red, opens at 1200
  connection.ToggleConnection();
  ASSERT_TRUE(connection.IsPortOpen());
  EXPECT_TRUE(connection.BaudRateRed());
  EXPECT_EQ(connection.AppliedSettings().baudRate, 1200u);
  connection.ToggleConnection();
  connection.SetBaudText("1843200");  // typing clears the mark
  EXPECT_FALSE(connection.BaudRateRed());

  connection.ToggleConnection();
  ASSERT_TRUE(connection.IsPortOpen());
  EXPECT_EQ(connection.AppliedSettings().baudRate, 1843200u);
  connection.ToggleConnection();

  // An empty rate reads as baud rate 0 and is refused, instead of setting the line to rate 0.
  Choose(pty.SlavePath(), "");  // no rate at all: refused instead of hanging up the line
  connection.ToggleConnection();
  EXPECT_FALSE(connection.IsPortOpen());
  EXPECT_EQ(prompt.messages,
            std::vector<std::string>{"Port open error\n" + pty.SlavePath() + ": baud rate 0"});
}

// What the command-line program refuses instead of running at 1200, or at a
// rate the driver fell back to.
TEST(BaudRateRules, UsableTextsAndRatesTheDeviceTook) {
  // The table shows the rule: one to seven ASCII digits with a value other than zero. So "7" is
  // usable, while "0000000", eight digits, signs, spaces and a trailing newline are not.
  const struct {
    const char* text;
    bool usable;
  } texts[] = {{"1200", true},      {"1843200", true}, {"9999999", true}, {"7", true},
               {"", false},         {"0", false},      {"0000000", false}, {"12345678", false},
               {"99999999999999999999", false},        {"96OO", false},   {" 9600", false},
               {"-9600", false},    {"9600\n", false}};
  for (const auto& t : texts) EXPECT_EQ(IsUsableBaudText(t.text), t.usable) << "'" << t.text << "'";

  // The rate the device took counts if it lies within 2 % of the one asked. 250000 to 255000 is
  // exactly 2.0 % and is taken; 256000 is 2.4 % and is not. A taken rate of 0 never counts.
  const struct {
    uint32_t asked;
    uint32_t taken;
    bool took;
  } rates[] = {{115200, 115200, true}, {115000, 115200, true},  // the nearest standard rate
               {250000, 255000, true}, {250000, 256000, false},  // beyond 2 %
               {5000000, 9600, false},                           // the driver's fallback
               {9600, 0, false}};
  for (const auto& r : rates) {
    EXPECT_EQ(DeviceTookBaudRate(r.asked, r.taken), r.took) << r.asked << " " << r.taken;
  }
}

// When the device keeps different line settings, the difference is logged as the first event,
// before the open line.
TEST_F(MainPortConnectionTest, WhatTheDeviceTookInsteadIsLogged) {
  PtyPair pty;
  Choose(pty.SlavePath(), "1843200");
  connection.SetParity(Parity::kEven);
  connection.SetStopBits(StopBits::kOneAndHalf);
  connection.ToggleConnection();
  ASSERT_TRUE(connection.IsPortOpen());
  // A pty keeps the rate and the long stop but forces 8 bits without parity.
  EXPECT_EQ(Events().front(),
            "Port " + pty.SlavePath() + " took 1843200 8 NO 2 instead of 1843200 8 EVEN 1,5");
  EXPECT_EQ(Events().back(), "Port open OK " + pty.SlavePath());
  EXPECT_EQ(LineSettingsText(connection.TakenSettings()), "1843200 8 NO 2");
  // A handshake change while open is applied at once and does not close the port, even on a device
  // without the line.
  connection.SetHandshake(Handshake::kRtsOn);  // applied at once; a pty has no RTS line
  EXPECT_TRUE(connection.IsPortOpen());
}

// Only impossible names are red: over 250 characters, all blanks, tabs or newlines inside, or a
// directory. Long by-id paths and non-ASCII names stay white.
TEST_F(MainPortConnectionTest, OnlyNamesNoDeviceCanHaveAreRed) {
  struct Case {
    std::string name;
    PortColour colour;
  };
  const Case cases[] = {
      {"", PortColour::kWhite},  // not chosen yet: "Choose your port!" at connect
      {"ttyUSB1234", PortColour::kWhite},
      {"/dev/pts/10", PortColour::kWhite},
      {"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", PortColour::kWhite},
      {"/dev/ttyÜ0", PortColour::kWhite},
      {std::string(250, 'p'), PortColour::kWhite},
      {std::string(251, 'p'), PortColour::kRed},  // cannot be saved whole
      {"   ", PortColour::kRed},
      {"tty\tS0", PortColour::kRed},
      {"/dev/ttyS0\n", PortColour::kRed},
      {"/dev/", PortColour::kRed},  // a folder
  };
  for (const Case& c : cases) {
    connection.SetPortName(c.name);
    EXPECT_EQ(connection.ComPortColour(), c.colour) << "'" << c.name << "'";
  }
}

TEST_F(MainPortConnectionTest, ViewValuesOfTheSettings) {
  connection.SetPortName("ttyUSB0");
  connection.SetBaudText("9600");
  connection.SetDataBits(7);
  connection.SetParity(ParityFromIndex(9));  // out of range reads as NO
  connection.SetStopBits(StopBits::kTwo);
  EXPECT_EQ(connection.OptConnHint(), "ttyUSB0 9600 7 NO 2");

  // Turning AutoConnect on prompts its warning once; turning it off adds nothing, and it does not
  // turn on auto connect at start.
  connection.SetAutoConnect(true);
  connection.SetAutoConnect(false);
  EXPECT_EQ(prompt.messages,
            std::vector<std::string>{"With AutoConnect enabled, some COM port drivers may have errors!"});
  EXPECT_FALSE(connection.ShouldAutoConnectAtStart());
  connection.SetAutoConnectAtStart(true);
  EXPECT_TRUE(connection.ShouldAutoConnectAtStart());
}

// ClosePort works on a port that is not open. The fifo is reset only with the flag on, and the
// 1000 discarded bytes then count as lost.
TEST_F(MainPortConnectionTest, ClosingResetsTheFifoWhenAskedEvenWhenNotOpen) {
  const uint8_t bytes[1000] = {};
  fifo.WriteRingBuf(bytes, sizeof bytes, 1.0);
  connection.ClosePort();
  EXPECT_EQ(fifo.Count(), 1000u);
  connection.SetResetFifoOnClose(true);
  connection.ClosePort();
  EXPECT_EQ(fifo.Count(), 0u);
  EXPECT_EQ(fifo.LostBytes(), 1000u);
}

// A symlink stands for the device, so removing it and closing the master makes the path vanish,
// and a new link to a new pty brings it back.
TEST_F(MainPortConnectionTest, UnplugAndReplugWithAutoConnect) {
  TempDir dir;
  const std::string link = dir.File("ttyV0");
  auto pty = std::make_unique<PtyPair>();
  fs::create_symlink(pty->SlavePath(), link);
  Choose(link);
  connection.SetAutoConnect(true);
  connection.SetSendOnConnect(true);
  connection.ToggleConnection();
  ASSERT_TRUE(connection.IsPortOpen());
  EXPECT_EQ(sendOnConnectRuns, 1);
  const std::size_t eventsAfterConnect = events.Lines().size();

  connection.PresenceCheckTick();  // present: nothing changes
  EXPECT_TRUE(connection.IsPortOpen());
  EXPECT_EQ(connection.ComPortColour(), PortColour::kLime);

  pty->CloseMaster();
  fs::remove(link);
  // With AutoConnect on, a missing device closes the port but the connection stays wanted: yellow,
  // and the caption still reads Disconnect.
  connection.PresenceCheckTick();
  EXPECT_FALSE(connection.IsPortOpen());
  EXPECT_EQ(connection.ComPortColour(), PortColour::kYellow);
  EXPECT_STREQ(connection.ConnectCaption(), "Disconnect");  // still wanted
  connection.PresenceCheckTick();  // still missing
  EXPECT_EQ(connection.ComPortColour(), PortColour::kYellow);

  pty = std::make_unique<PtyPair>();
  fs::create_symlink(pty->SlavePath(), link);
  // The presence tick reopens the port without an event line and without running send-on-connect
  // at once.
  connection.PresenceCheckTick();
  ASSERT_TRUE(connection.IsPortOpen());
  EXPECT_EQ(connection.ComPortColour(), PortColour::kLime);
  EXPECT_EQ(events.Lines().size(), eventsAfterConnect);  // a reconnection is silent

  // Send-on-connect after a reconnection waits on the clock: 1999 ms is not enough, 2000 ms runs
  // it, and the next tick does not run it again.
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

  // After the user's disconnect, presence ticks no longer reopen the port.
  connection.ToggleConnection();
  connection.PresenceCheckTick();  // not wanted any more: white, stays closed
  EXPECT_FALSE(connection.IsPortOpen());
  EXPECT_EQ(connection.ComPortColour(), PortColour::kWhite);
}

TEST_F(MainPortConnectionTest, UnplugWithoutAutoConnectPaintsRed) {
  PtyPair pty;
  Choose(pty.SlavePath());
  connection.ToggleConnection();
  ASSERT_TRUE(connection.IsPortOpen());
  pty.CloseMaster();
  // The loss is seen by the reader asynchronously, so the test polls for it before the presence
  // tick acts on it.
  ASSERT_TRUE(WaitUntil([&] { return connection.DeviceGone(); }));
  connection.PresenceCheckTick();
  EXPECT_FALSE(connection.IsPortOpen());
  EXPECT_EQ(connection.ComPortColour(), PortColour::kRed);
  connection.ToggleConnection();  // the user's disconnect still works
  EXPECT_STREQ(connection.ConnectCaption(), "Connect");
}

// Builds sysfs-style class/tty entries. tty0 gets no device subdirectory, and the scan tests never
// list it, while the three with one are listed.
void AddScannedPorts(const std::string& sysfsRoot) {
  for (const char* name : {"ttyS1", "ttyUSB0", "ttyACM0", "tty0"}) {
    const fs::path tty = fs::path(sysfsRoot) / "class" / "tty" / name;
    fs::create_directories(tty);
    if (std::string(name) != "tty0") fs::create_directories(tty / "device");
  }
}

// While connected, neither the refilled port field nor a settings switch may move the connection
// off the open device.
TEST_F(MainPortConnectionTest, TheListNeverMovesTheOpenConnection) {
  AddScannedPorts(sysfs.Path());
  PtyPair pty;
  Choose(pty.SlavePath());
  connection.ToggleConnection();
  ASSERT_TRUE(connection.IsPortOpen());

  connection.ScanPorts(false);  // the "Port" panel opened while connected
  EXPECT_EQ(connection.PortList().front(), pty.SlavePath());
  EXPECT_EQ(connection.SelectedPortIndex(), 0);
  connection.SetPortName("ttyS1");  // what the refilled field would report
  EXPECT_EQ(connection.Settings().portName, pty.SlavePath());
  EXPECT_EQ(connection.ComPortColour(), PortColour::kLime);
  MainPortSettings set = connection.Settings();  // a settings set switch
  set.portName = "ttyACM0";
  connection.LoadSettings(set);
  EXPECT_EQ(connection.Settings().portName, pty.SlavePath());

  connection.ToggleConnection();
  EXPECT_EQ(Events().back(), "Port close OK " + pty.SlavePath());
  connection.SetPortName("ttyS1");  // free again once disconnected
  EXPECT_EQ(connection.Settings().portName, "ttyS1");
}

// Each pass builds its own connection on its own scan root but shares the fixture's clock, events
// and rig. The saved link comes first whether the scan finds the three fake ports (3 + link + demo
// = 5) or falls back to the fallback names.
TEST_F(MainPortConnectionTest, ASavedPortTheScanMissesIsOfferedFirstAndOpened) {
  TempDir dir;
  const std::string link = dir.File("lorvex-device-with-a-long-name");  // a symlink to a pty
  PtyPair pty;
  fs::create_symlink(pty.SlavePath(), link);
  for (const bool scanFindsPorts : {true, false}) {
    SCOPED_TRACE(scanFindsPorts);
    TempDir scanRoot;
    if (scanFindsPorts) AddScannedPorts(scanRoot.Path());
    RecordingPrompt startPrompt;
    MainPortConnection started{clock, startPrompt, events, rig.receiver, scanRoot.Path()};
    started.SetSavedPortName(link);  // as the settings give it at start-up
    started.ScanPorts(true);
    EXPECT_EQ(started.PortList().front(), link);
    // With the demo device last.
    EXPECT_EQ(started.PortList().size(), scanFindsPorts ? 5u : FallbackPortNames().size() + 2);
    EXPECT_EQ(started.SelectedPortIndex(), 0);
    EXPECT_EQ(started.Settings().portName, link);
    started.ToggleConnection();  // "Auto connect" at start-up
    EXPECT_TRUE(started.IsPortOpen());
    EXPECT_EQ(started.SavedPortName(), link);
    started.ToggleConnection();
  }
}

// The saved port comes first and the rest follow in name order. A saved "Demo device" moves from
// last to first and is not listed twice.
TEST_F(MainPortConnectionTest, ScanPutsTheSavedPortFirst) {
  AddScannedPorts(sysfs.Path());
  connection.SetSavedPortName("ttyUSB0");
  connection.ScanPorts(false);
  EXPECT_EQ(connection.PortList(),
            (std::vector<std::string>{"ttyUSB0", "ttyACM0", "ttyS1", "Demo device"}));
  EXPECT_EQ(connection.SelectedPortIndex(), 0);
  EXPECT_EQ(connection.Settings().portName, "ttyUSB0");
  EXPECT_TRUE(prompt.messages.empty());
  // The demo device as the last port: first, and once.
  connection.SetSavedPortName("Demo device");
  connection.ScanPorts(false);
  EXPECT_EQ(connection.PortList(),
            (std::vector<std::string>{"Demo device", "ttyACM0", "ttyS1", "ttyUSB0"}));
}

// When the scan finds nothing, the fallback names and the demo device are offered, with nothing
// selected, and the typed name is kept. A start-up scan stays silent, while a later scan shows two
// prompt messages.
TEST_F(MainPortConnectionTest, ScanFindingNothingOffersFallbackNames) {
  connection.SetPortName("ttyX");
  connection.ScanPorts(true);  // start-up: no messages
  EXPECT_TRUE(prompt.messages.empty());
  std::vector<std::string> offered = FallbackPortNames();
  offered.emplace_back("Demo device");
  EXPECT_EQ(connection.PortList(), offered);
  EXPECT_EQ(connection.SelectedPortIndex(), -1);
  EXPECT_EQ(connection.Settings().portName, "ttyX");
  connection.ScanPorts(false);
  EXPECT_EQ(prompt.messages,
            (std::vector<std::string>{
                ":-(", "Run the program from the name of the administrator, or select the port manually"}));
}

}  // namespace
}  // namespace lorvex
