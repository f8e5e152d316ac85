// Sending whole files to a real pty: "Send File..." in timed HEX slices and
// "[sendfile:]" in raw writes. A peer thread drains the master side, so what
// the test compares is what a device would have received.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/code_page.h"
#include "send/file_image.h"
#include "support/pty_pair.h"
#include "terminal/main_terminal.h"

namespace lorvex {
namespace {

using namespace std::chrono_literals;

// A fixed seed gives the same bytes on every run; the tests pass the size as seed so each case has
// its own content.
std::vector<uint8_t> RandomBytes(std::size_t n, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(n);
  // Keeps the low 8 bits of each 32-bit mt19937 value.
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  return bytes;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  // trunc makes each case replace the previous file rather than extend it.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Reads everything the program writes to the pty.
class DrainingPeer {
 public:
  // Non-blocking: bytes poll() announced may be flushed before the read.
  explicit DrainingPeer(test::PtyPair& pty)
      : pty_(pty),
        nonBlocking_(fcntl(pty.MasterFd(), F_SETFL, fcntl(pty.MasterFd(), F_GETFL) | O_NONBLOCK)),
        thread_([this] { Run(); }) {}
  // stop_ is atomic so the reader thread sees it; the thread leaves within one 10 ms poll timeout,
  // and join waits for that.
  ~DrainingPeer() {
    stop_ = true;
    thread_.join();
  }
  // The getters lock the mutex because the reader thread appends to bytes_ at the same time; Bytes
  // returns a copy taken under the lock.
  std::size_t Count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return bytes_.size();
  }
  std::vector<uint8_t> Bytes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return bytes_;
  }

 private:
  void Run() {
    std::vector<uint8_t> buf(1 << 16);
    while (!stop_) {
      pollfd p{pty_.MasterFd(), POLLIN, 0};
      // The 10 ms timeout lets the loop check stop_ regularly even when no bytes come.
      if (poll(&p, 1, 10) <= 0) continue;
      const ssize_t n = read(pty_.MasterFd(), buf.data(), buf.size());
      // With O_NONBLOCK, a read that finds nothing fails at once instead of waiting, and the loop
      // simply polls again.
      if (n <= 0) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      bytes_.insert(bytes_.end(), buf.begin(), buf.begin() + n);
    }
  }

  test::PtyPair& pty_;
  // Kept only so that fcntl sets the flag in the initializer list, before thread_ starts reading.
  int nonBlocking_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<uint8_t> bytes_;
  // Declared last, so every other member is built before Run starts on the thread.
  std::thread thread_;
};

// The main log's short lines (not the slices' long hex lines).
class LineRecorder final : public TextLogSink {
 public:
  void WriteTextLogLine(std::string_view prefix, std::string_view text, TimeStamp,
                        bool received) override {
    // Keeps only sent lines shorter than 300 characters, which leaves out the long hex lines of
    // file slices.
    if (!received && text.size() < 300) lines.push_back(std::string(prefix) + std::string(text));
  }
  bool Has(std::string_view piece) const {
    for (const std::string& l : lines) {
      if (l.find(piece) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> lines;
};

class FileSendingOnAPty : public ::testing::Test {
 protected:
  // Opens the pty's slave side at 115200 baud through the terminal, so each test starts with an
  // open port.
  FileSendingOnAPty() : terminal_(clock_, prompt_) {
    terminal_.log().SetKeepLines(false);
    terminal_.SetLogLineListener(&lines_);
    terminal_.connection().SetPortName(pty_.SlavePath());
    terminal_.connection().SetBaudText("115200");
    terminal_.ToggleConnection();
  }

  // The window's timers, back to back with a short rest, until done() or a
  // generous deadline.
  template <typename Done>
  bool Run(Done done, std::chrono::seconds limit = 60s) {
    // The deadline is taken from the steady clock, not clock_, so the limit is real elapsed time.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      // Each round runs the receive timer and then the file sender's timer, as the window's timers
      // would.
      terminal_.ReceiveTick();
      terminal_.fileSender().Tick();
      std::this_thread::sleep_for(100us);
    }
    return true;
  }
  bool Arrived(std::size_t n) {
    // Done when the peer has at least n bytes and the send pipeline has nothing left to write.
    return Run([&] { return peer_.Count() >= n && !terminal_.send().IsSending(); });
  }
  bool EventSeen(std::string_view piece) {
    for (const std::string& l : terminal_.events().Lines()) {
      if (l.find(piece) != std::string::npos) return true;
    }
    return false;
  }
  void SendFileNow(const std::string& utf8Path) {
    // A command text is code page text.
    terminal_.send().SendPortData(Utf8ToCp1251("[sendfile:]" + utf8Path), "", SendMode::kAscii,
                                  true);
  }

  // The pty is declared before terminal_ and peer_, so it outlives both. peer_ is declared last,
  // so it is destroyed first and stops reading before the terminal goes.
  test::PtyPair pty_;
  test::TempDir dir_;
  SystemClock clock_;
  RecordingPrompt prompt_;
  LineRecorder lines_;
  MainTerminal terminal_;
  DrainingPeer peer_{pty_};
};

#if defined(__SANITIZE_THREAD__)
// __SANITIZE_THREAD__ is defined when the build uses the thread sanitizer; the flag lets a test
// skip its largest case there.
constexpr bool kThreadSanitizer = true;
#else
constexpr bool kThreadSanitizer = false;
#endif

TEST_F(FileSendingOnAPty, SendFileGoesOutByteExactInSlices) {
  ASSERT_TRUE(terminal_.connection().IsPortOpen());
  terminal_.rules().settings().set.fileSentAlert = true;  // "When the data file was sent"
  // 0 bytes, one slice exactly, one slice and a byte, the largest file taken.
  const std::size_t sizes[] = {0, 20480, 20481, kFileBufferBytes - 2};
  std::vector<uint8_t> all;
  for (const std::size_t size : sizes) {
    SCOPED_TRACE(size);
    // Under the thread sanitizer 16 MiB of HEX slices take minutes; the
    // smaller files run the same threads.
    if (kThreadSanitizer && size > (1u << 20)) continue;
    // Each file is appended to all, so after every case the peer must hold the bytes of all cases
    // so far, in order.
    const std::vector<uint8_t> bytes = RandomBytes(size, static_cast<uint32_t>(size));
    WriteFile(dir_.File("data.bin"), bytes);
    // Sent keeps counting across cases, so the check uses the difference from before this case.
    const uint32_t sentBefore = terminal_.counters().Sent;
    ASSERT_TRUE(terminal_.fileSender().Start(dir_.File("data.bin")));
    ASSERT_TRUE(Run([&] { return !terminal_.fileSender().Running(); }));
    all.insert(all.end(), bytes.begin(), bytes.end());
    ASSERT_TRUE(Arrived(all.size()));
    EXPECT_EQ(terminal_.counters().Sent - sentBefore, size);
    // 20481 bytes are one full 20480-byte slice and a last slice of 1 byte, so the last packet
    // counted 1.
    if (size == 20481) {
      EXPECT_EQ(terminal_.send().LastPacket().Count, 1u);
      EXPECT_EQ(terminal_.fileSender().View().label, "SendFile: 20481 0");
    }
  }
  EXPECT_TRUE(peer_.Bytes() == all);
  EXPECT_TRUE(EventSeen("Start send file " + dir_.File("data.bin")));
  EXPECT_TRUE(EventSeen("File sent " + dir_.File("data.bin")));
  // Slices stay out of the history.
  EXPECT_TRUE(terminal_.send().history().Entry(1).empty());
}

TEST_F(FileSendingOnAPty, SendFileRefusesSixteenMebibytesLessOneAndMore) {
  // Start must refuse both sizes; truncate sets each size without writing any data.
  for (const std::size_t size : {kFileBufferBytes - 1, kFileBufferBytes + 1}) {
    std::ofstream(dir_.File("big.bin"), std::ios::binary | std::ios::trunc).close();
    ASSERT_EQ(truncate(dir_.File("big.bin").c_str(), static_cast<off_t>(size)), 0);
    EXPECT_FALSE(terminal_.fileSender().Start(dir_.File("big.bin")));
    EXPECT_FALSE(terminal_.fileSender().Running());
  }
  // One message for each refused size.
  EXPECT_EQ(prompt_.messages, (std::vector<std::string>{"Large file! Max size 16MB.",
                                                        "Large file! Max size 16MB."}));
  EXPECT_TRUE(EventSeen("Large file! Max size 16MB. " + dir_.File("big.bin")));
  // A zero limit runs at most one round of timers, which is enough to show that no refused file
  // began sending.
  Run([] { return false; }, 0s);
  EXPECT_EQ(terminal_.counters().Sent, 0u);
}

TEST_F(FileSendingOnAPty, PauseKeepsThePositionAndContinueGoesOnFromIt) {
  const std::vector<uint8_t> bytes = RandomBytes(10 * 20480 + 7, 7);
  WriteFile(dir_.File("fw.bin"), bytes);
  TimedFileSender& sender = terminal_.fileSender();
  ASSERT_TRUE(sender.Start(dir_.File("fw.bin")));
  // Waits until at least three 20480-byte slices are taken, so the pause falls in the middle of
  // the file.
  ASSERT_TRUE(Run([&] { return sender.Taken() >= 3 * 20480; }));
  sender.TogglePause();
  // While paused the sender wants no timer, and every byte taken before the pause must still reach
  // the peer.
  const std::size_t taken = sender.Taken();
  EXPECT_TRUE(sender.View().paused);
  EXPECT_FALSE(sender.TimerWanted());
  ASSERT_TRUE(Arrived(taken));
  // Paused: however long the timers run, nothing more goes out.
  const auto until = std::chrono::steady_clock::now() + 200ms;
  Run([&] { return std::chrono::steady_clock::now() > until; });
  EXPECT_EQ(sender.Taken(), taken);
  EXPECT_EQ(peer_.Count(), taken);
  // Continuing goes on from the taken position, and the peer must end with exactly the file, with
  // no slice repeated or lost.
  sender.TogglePause();
  ASSERT_TRUE(Run([&] { return !sender.Running(); }));
  ASSERT_TRUE(Arrived(bytes.size()));
  EXPECT_TRUE(peer_.Bytes() == bytes);
  EXPECT_TRUE(EventSeen("Pause send file " + dir_.File("fw.bin")));
  EXPECT_TRUE(EventSeen("File upload continued " + dir_.File("fw.bin")));
}

TEST_F(FileSendingOnAPty, SendFileNowWritesTheFileAsItIs) {
  // Random bytes under a name the code page holds; 0 bytes; exactly one
  // write; the largest file sent whole; a larger one sends its first 16 MiB.
  struct Case {
    std::size_t size;
    std::size_t sent;
  };
  // kFileBufferBytes - 1 goes out whole here, although the timed sender refuses that size;
  // kFileBufferBytes + 5 sends only its first kFileBufferBytes bytes.
  const Case cases[] = {{1000, 1000},
                        {0, 0},
                        {20480, 20480},
                        {kFileBufferBytes - 1, kFileBufferBytes - 1},
                        {kFileBufferBytes + 5, kFileBufferBytes}};
  // A Cyrillic name that the code page can hold, so the path survives the conversion in
  // SendFileNow.
  const std::string path = dir_.File("прошивка.bin");
  std::vector<uint8_t> all;
  terminal_.SetInvert(true);  // byte actions are the encoder's: not for files
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const std::vector<uint8_t> bytes = RandomBytes(c.size, static_cast<uint32_t>(c.size) + 1);
    WriteFile(path, bytes);
    const uint32_t sentBefore = terminal_.counters().Sent;
    SendFileNow(path);
    ASSERT_TRUE(Run([&] { return !terminal_.fileSendNow().Active(); }));
    // Only c.sent bytes are expected: the first part of a file that is too large.
    all.insert(all.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(c.sent));
    ASSERT_TRUE(Arrived(all.size()));
    EXPECT_EQ(terminal_.counters().Sent - sentBefore, c.sent);
  }
  EXPECT_TRUE(peer_.Bytes() == all);
  // The log shows the path as code page text, so it is compared after the same conversion.
  const std::string shown = Utf8ToCp1251(path);
  EXPECT_TRUE(lines_.Has("Read file: " + shown + "..."));
  EXPECT_TRUE(lines_.Has("Sending file: " + shown + "..."));
  EXPECT_TRUE(lines_.Has("File send OK "));
  EXPECT_TRUE(lines_.Has("File size exceeded 16 MB "));
  // Writing files counts no packet in the send statistics.
  EXPECT_EQ(terminal_.send().statistics().packets, 0u);

  // A missing file ends the send at once, with an error line and no activity.
  SendFileNow(dir_.File("missing.bin"));
  EXPECT_FALSE(terminal_.fileSendNow().Active());
  EXPECT_TRUE(lines_.Has("File access error or file does not exist"));
}

TEST_F(FileSendingOnAPty, SendFileNowKeepsReceivedInputAndTheOrderOfSends) {
  const std::vector<uint8_t> bytes = RandomBytes(3 << 20, 3);
  WriteFile(dir_.File("img.bin"), bytes);
  // The device talks before and while the file goes out.
  pty_.Write(std::string(5000, 'A'));
  // Waits until all 5000 bytes are received, so the file starts with that input already taken in.
  ASSERT_TRUE(Run([&] { return terminal_.counters().ReceivedTotal >= 5000; }, 10s));
  SendFileNow(dir_.File("img.bin"));
  ASSERT_TRUE(terminal_.fileSendNow().Active());
  // 3000 B bytes arrive while the file is being written and must be received alongside it.
  pty_.Write(std::string(3000, 'B'));
  // A command while the file goes out is refused, not slipped in between.
  EXPECT_EQ(terminal_.send().SendPortData("HELLO", "", SendMode::kAscii, false),
            SendOutcome::kBusy);
  ASSERT_TRUE(Run([&] { return !terminal_.fileSendNow().Active(); }));
  ASSERT_TRUE(Arrived(bytes.size()));
  EXPECT_TRUE(peer_.Bytes() == bytes);
  // The received total must be exactly 8000 and the fifo must report no loss, so writing 3 MiB
  // kept no input out.
  ASSERT_TRUE(Run([&] { return terminal_.counters().ReceivedTotal >= 8000; }, 10s));
  EXPECT_EQ(terminal_.counters().ReceivedTotal, 8000u);
  EXPECT_EQ(terminal_.fifo().LostBytes(), 0u);
  EXPECT_TRUE(EventSeen("Send refused: a file is being sent"));
  // Once the file is done, the same command goes out.
  EXPECT_EQ(terminal_.send().SendPortData("HELLO", "", SendMode::kAscii, false),
            SendOutcome::kSent);
}

TEST_F(FileSendingOnAPty, AFileThatChangesWhileReadIsReportedAndNotSent) {
  // Four loader chunks, so the file is read over several ticks and can change between them.
  const std::vector<uint8_t> bytes = RandomBytes(4 * FileImageLoader::kChunkBytes, 4);
  const std::string path = dir_.File("moving.bin");
  WriteFile(path, bytes);
  SendFileNow(path);
  // After the first chunk is read the file grows, which the reader must notice before sending
  // anything.
  terminal_.ReceiveTick();  // the first chunk
  { std::ofstream(path, std::ios::binary | std::ios::app) << "more"; }
  // Start and one Tick begin the timed sender's read, and the file grows again after that tick.
  ASSERT_TRUE(terminal_.fileSender().Start(path));
  terminal_.fileSender().Tick();
  { std::ofstream(path, std::ios::binary | std::ios::app) << "more"; }
  ASSERT_TRUE(Run([&] {
    return !terminal_.fileSendNow().Active() && !terminal_.fileSender().Running();
  }));
  EXPECT_TRUE(lines_.Has("File not sent, the file changed while it was read: " + path));
  EXPECT_TRUE(EventSeen("File not sent, the file changed while it was read: " + path));
  // A round of timers and a short wait give any stray byte time to reach the peer before the zero
  // checks.
  Run([] { return false; }, 0s);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(peer_.Count(), 0u);
  EXPECT_EQ(terminal_.counters().Sent, 0u);
}

}  // namespace
}  // namespace lorvex
