/*
 * Tests the command file loader, which reads a text file step by step into a CommandFileList, and
 * the sending modes that drive it through the terminal. Start checks the file and returns kReading
 * or a final state such as kInvalid. Each Step then reads one bounded chunk until the state leaves
 * kReading, and Reason, Percent and LinesRead can be read in between. In the sending-mode test,
 * ToggleCommandFile asks for a file or unloads one and LoadCommandFileNow loads at once.
 * LoadCommandFile and ContinueLoading spread the load over calls, while a manual clock decides
 * when progress shows.
 */
#include "send/command_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/pty_pair.h"
#include "terminal/main_terminal.h"

namespace lorvex {
namespace {

using test::TempDir;

// Copies the list's lines into a vector, so a whole result can be compared with one EXPECT_EQ.
std::vector<std::string> LinesOf(const CommandFileList& list) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < list.Size(); ++i) out.emplace_back(list.Line(i));
  return out;
}

void Write(const std::string& path, const std::string& text) {
  // Binary mode writes the text byte for byte, so "\r\n" and "\r" reach the loader exactly as
  // given.
  std::ofstream(path, std::ios::binary) << text;
}

// Loads path through the loader in chunks of chunkBytes; counts the steps.
CommandFileLoadState LoadAll(CommandFileLoader& loader, const std::string& path,
                             CommandFileList& list, int* steps = nullptr) {
  // Start may already return a final state (an empty or refused file gives kInvalid); then the
  // loop never runs and the step count stays 0.
  CommandFileLoadState state = loader.Start(path, list);
  int n = 0;
  while (state == CommandFileLoadState::kReading) {
    state = loader.Step();
    ++n;
  }
  // n counts only the Step calls, not Start.
  if (steps != nullptr) *steps = n;
  return state;
}

TEST(CommandFileLoader, ReadsEveryLineEndAndSkipsLinesTooLong) {
  // 254 characters is the longest line the loader keeps; a 255-character line is dropped without
  // ending the load.
  const std::string max(254, 'x');
  const std::string tooLong(255, 'y');
  // Each case gives the file's text, the state the load must end in and the lines kept. A last
  // line without a terminator still counts, and a file that yields no line at all ends as kInvalid
  // even when it had bytes.
  const struct {
    const char* name;
    std::string text;
    CommandFileLoadState state;
    std::vector<std::string> lines;
  } cases[] = {
      {"lf", "AT\nATI\n", CommandFileLoadState::kLoaded, {"AT", "ATI"}},
      {"cr lf", "AT\r\nATI\r\n", CommandFileLoadState::kLoaded, {"AT", "ATI"}},
      {"cr", "AT\rATI\r", CommandFileLoadState::kLoaded, {"AT", "ATI"}},
      {"last line without end", "AT\nATI", CommandFileLoadState::kLoaded, {"AT", "ATI"}},
      {"empty lines are commands", "\n\nAT\n", CommandFileLoadState::kLoaded, {"", "", "AT"}},
      {"254 kept, 255 skipped", max + "\n" + tooLong + "\nEND", CommandFileLoadState::kLoaded,
       {max, "END"}},
      {"empty file", "", CommandFileLoadState::kInvalid, {}},
      {"only lines too long", tooLong + "\n" + tooLong, CommandFileLoadState::kInvalid, {}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write(dir.File("cmd.txt"), c.text);
    // Chunks of 7 bytes split line ends and long lines between two reads.
    CommandFileLoader loader(CommandFileLoader::kMaxLines, 7);
    // A fresh loader and list per case, so no line from an earlier case can leak into the
    // comparison.
    CommandFileList list;
    EXPECT_EQ(LoadAll(loader, dir.File("cmd.txt"), list), c.state);
    EXPECT_EQ(LinesOf(list), c.lines);
  }
  CommandFileLoader loader;
  CommandFileList list;
  // A missing path and a folder both fail in Start itself, with no Step needed.
  EXPECT_EQ(loader.Start(dir.File("missing.txt"), list), CommandFileLoadState::kInvalid);
  EXPECT_EQ(loader.Start(dir.Path(), list), CommandFileLoadState::kInvalid);
}

// Files that would block the loader (a FIFO nobody writes), never end
// (/dev/zero) or take seconds to be found useless (a sparse gigabyte) are
// refused when the loading starts, before a byte is read.
TEST(CommandFileLoader, RefusesWhatIsNoRegularFileOrTooLargeAtOnce) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0644), 0);
  // The link points at /dev/zero, so the refusal must judge the link's target, and the reason
  // names the device.
  std::filesystem::create_symlink("/dev/zero", dir.File("zero-link"));
  {
    // The scope closes the stream so the empty file exists before resize_file extends it.
    std::ofstream sparse(dir.File("sparse"), std::ios::binary);
  }
  // 1 << 30 is 1073741824 bytes, sixteen times the 67108864-byte (64 MiB) limit.
  std::filesystem::resize_file(dir.File("sparse"), int64_t{1} << 30);
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {"/dev/zero", "a character device, not a regular file"},
      {dir.File("zero-link"), "a character device, not a regular file"},
      {dir.File("fifo"), "a FIFO, not a regular file"},
      {dir.Path(), "a folder, not a regular file"},
      {dir.File("missing"), "No such file or directory"},
      {dir.File("sparse"), "1073741824 bytes, more than the 67108864 a command file may have"},
  };
  // A second Step after a refusal must stay kInvalid rather than begin reading; Reason holds the
  // text shown to the user.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    CommandFileLoader loader;
    CommandFileList list;
    EXPECT_EQ(loader.Start(c.path, list), CommandFileLoadState::kInvalid);
    EXPECT_EQ(loader.Reason(), c.reason);
    EXPECT_EQ(loader.Step(), CommandFileLoadState::kInvalid);
  }
  // The limit itself is still taken.
  std::filesystem::resize_file(dir.File("sparse"), CommandFileLoader::kMaxFileBytes);
  CommandFileLoader loader;
  CommandFileList list;
  // At exactly kMaxFileBytes Start accepts the file, so only a size above the limit is refused.
  EXPECT_EQ(loader.Start(dir.File("sparse"), list), CommandFileLoadState::kReading);
}

TEST(CommandFileLoader, ReadsNoFurtherThanTheSizeItStartedWith) {
  TempDir dir;
  Write(dir.File("growing.txt"), "A\nB\n");
  // Chunks of 2 bytes make the load take several Steps, so the append below happens while it is
  // under way.
  CommandFileLoader loader(CommandFileLoader::kMaxLines, 2);
  CommandFileList list;
  ASSERT_EQ(loader.Start(dir.File("growing.txt"), list), CommandFileLoadState::kReading);
  std::ofstream(dir.File("growing.txt"), std::ios::app) << "C\nD\n";  // a log still written
  while (loader.Step() == CommandFileLoadState::kReading) {
  }
  // Only the 4 bytes present when Start ran are read; the appended C and D are ignored.
  EXPECT_EQ(loader.State(), CommandFileLoadState::kLoaded);
  EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"A", "B"}));
}

TEST(CommandFileLoader, StopsAtTheLineLimitKeepingWhatWasRead) {
  TempDir dir;
  Write(dir.File("cmd.txt"), "A\nB\nC\nD\nE\n");
  // Line limit 3 with 4096-byte chunks: the whole 10-byte file comes in one read, yet only three
  // lines are kept.
  CommandFileLoader loader(3, 4096);
  CommandFileList list;
  // kLargeFile reports the cut, while the lines already read stay in the list.
  EXPECT_EQ(LoadAll(loader, dir.File("cmd.txt"), list), CommandFileLoadState::kLargeFile);
  EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(loader.LinesRead(), 3u);
}

TEST(CommandFileLoader, LoadsAMillionLinesInChunks) {
  TempDir dir;
  const std::string path = dir.File("big.txt");
  constexpr int kLines = 1'000'000;
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // Each line is 13 bytes ("CMD ", seven digits, "\r\n"), so the file holds 13,000,000 bytes,
    // about fifty 256 KiB chunks.
    for (int i = 0; i < kLines; ++i) std::fprintf(f, "CMD %07d\r\n", i);
    std::fclose(f);
  }
  CommandFileLoader loader;
  CommandFileList list;
  ASSERT_EQ(loader.Start(path, list), CommandFileLoadState::kReading);
  int steps = 0;
  int lastPercent = 0;
  bool percentGrows = true;
  // Percent is sampled after every Step to check that it never goes down.
  while (loader.Reading()) {
    loader.Step();
    ++steps;
    percentGrows = percentGrows && loader.Percent() >= lastPercent;
    lastPercent = loader.Percent();
  }
  EXPECT_EQ(loader.State(), CommandFileLoadState::kLoaded);
  // 13 MB in chunks of 256 KiB: each call reads a bounded piece.
  EXPECT_GT(steps, 40);
  EXPECT_TRUE(percentGrows);
  // Lookups at the first, a middle and the last index show that no line was lost or split at a
  // chunk border.
  ASSERT_EQ(list.Size(), static_cast<std::size_t>(kLines));
  EXPECT_EQ(list.Line(0), "CMD 0000000");
  EXPECT_EQ(list.Line(123'456), "CMD 0123456");
  EXPECT_EQ(list.Line(kLines - 1), "CMD 0999999");
}

TEST(CommandFileSending, LoadingAndUnloadingThroughCmdFile) {
  TempDir dir;
  ManualClock clock;
  RecordingPrompt prompt;
  MainTerminal terminal(clock, prompt);
  SendingModes& modes = terminal.sendingModes();

  // With nothing loaded, the toggle asks for a file instead of unloading.
  EXPECT_EQ(modes.ToggleCommandFile(), ReadFileStep::kAskForFile);
  Write(dir.File("empty.txt"), "");
  EXPECT_EQ(modes.LoadCommandFileNow(dir.File("empty.txt")), CommandFileLoadState::kInvalid);
  // The message for an empty file has no reason line; the refused device below adds the path and
  // the reason after a newline.
  EXPECT_EQ(prompt.messages, std::vector<std::string>{"Invalid command file"});
  EXPECT_FALSE(modes.CommandFileLoaded());
  prompt.messages.clear();
  EXPECT_EQ(modes.LoadCommandFileNow("/dev/zero"), CommandFileLoadState::kInvalid);
  EXPECT_EQ(prompt.messages, std::vector<std::string>{
                                 "Invalid command file\n/dev/zero: a character device, not a "
                                 "regular file"});
  prompt.messages.clear();
  // Asked to stop (a signal, "Cancel"): nothing is loaded, nothing is said.
  Write(dir.File("two.txt"), "A\nB\n");
  // The callable answers whether to stop; answering true at once ends the load in kIdle, loads
  // nothing and leaves the caption unchanged.
  EXPECT_EQ(modes.LoadCommandFileNow(dir.File("two.txt"), [] { return true; }),
            CommandFileLoadState::kIdle);
  EXPECT_FALSE(modes.CommandFileLoaded());
  EXPECT_TRUE(prompt.messages.empty());
  EXPECT_EQ(modes.CmdFileCaption(), "Cmd file");

  // A big file shows its progress once it takes longer than half a second.
  std::string text;
  // 100,000 lines keep the load in kReading after LoadCommandFile returns, as the ASSERT requires.
  for (int i = 0; i < 100'000; ++i) text += "LINE " + std::to_string(i) + "\n";
  Write(dir.File("cmd.txt"), text);
  ASSERT_EQ(modes.LoadCommandFile(dir.File("cmd.txt")), CommandFileLoadState::kReading);
  EXPECT_FALSE(modes.LoadingShowsProgress());
  // 501 ms on the manual clock is just past half a second, so progress now shows; at 0 ms it did
  // not.
  clock.AdvanceMillis(501);
  EXPECT_TRUE(modes.LoadingShowsProgress());
  while (modes.ContinueLoading() == CommandFileLoadState::kReading) {
  }
  EXPECT_TRUE(modes.CommandFileLoaded());
  // Once the file is loaded, progress is hidden again, the caption changes and sending starts at
  // index 0.
  EXPECT_FALSE(modes.LoadingShowsProgress());
  EXPECT_EQ(modes.CommandList().Size(), 100'000u);
  EXPECT_EQ(modes.CommandFilePath(), dir.File("cmd.txt"));
  EXPECT_EQ(modes.CmdFileCaption(), "Macros");
  EXPECT_EQ(modes.NextIndex(), 0u);

  // A toggle with a file loaded unloads it and empties the list; the next toggle asks for a file
  // again.
  EXPECT_EQ(modes.ToggleCommandFile(), ReadFileStep::kUnloaded);
  EXPECT_FALSE(modes.CommandFileLoaded());
  EXPECT_TRUE(modes.CommandList().Empty());
  EXPECT_EQ(modes.ToggleCommandFile(), ReadFileStep::kAskForFile);

  // The dialog starts in the given folder when it exists, and gets an empty string otherwise.
  EXPECT_EQ(CommandFileDialogFolder(dir.Path()), dir.Path());
  EXPECT_EQ(CommandFileDialogFolder(dir.File("none")), "");
}

}  // namespace
}  // namespace lorvex
