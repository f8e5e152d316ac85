#pragma once
// The automatic sending modes of the main port: the mode chosen in
// CBModeSend, the command file ("Cmd file...", the list OldCmdList, "Cmd from
// file", "Cyclic sending"), the "Periodic" pace with its pause lines, sending
// after each answer, sending on connect and "Byte by byte". Everything goes
// out through SendPortData with the suffix field, the current send mode and
// history recording on.
//
// The window keeps the command panel's texts in panel() up to date (each
// change handler writes its field there) and repaints the mode's controls,
// the list and the period field from the view values below after each action
// and timer tick. Modal messages go through the Prompt.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "core/prompt.h"
#include "ports/main_port_connection.h"
#include "receive/receive_fifo.h"
#include "send/command_file.h"
#include "send/periodic_sender.h"
#include "send/send_mode.h"
#include "send/send_pipeline.h"
#include "send/sending_mode.h"

namespace lorvex {

inline constexpr std::string_view kAllCommandsSentText = "All commands sent";
// Caption of "Cmd file..." without and with a command file (bold, underlined).
inline constexpr std::string_view kCmdFileCaption = "Cmd file";
inline constexpr std::string_view kMacrosCaption = "Macros";

// The texts the modes send: the command line MainStrCmd, the suffix field
// AddStrCmd and the send mode cbbSendMode, in the 8-bit code page.
struct CommandPanelTexts {
  std::string commandLine;
  std::string suffix = "$0D";
  SendMode sendMode = SendMode::kAscii;
};

// What became of a macro click or a click in the command file list.
enum class ChoiceOutcome : uint8_t {
  kSent,               // "When choosing": sent at once
  kPutInCommandLine,   // panel().commandLine holds the command now
  kIgnored,            // no such line, or a click is still being handled
};

// What "Cmd file..." asks the window to do.
enum class ReadFileStep : uint8_t {
  kAskForFile,  // open the file dialog in CommandFileDialogFolder(commandDir)
  kUnloaded,    // the command file is gone; the macros are back
};

struct SendingModesParts {
  const Clock& clock;
  Prompt& prompt;
  SendPipeline& pipeline;
  MainPortConnection& connection;
  const ReceiveFifo& fifo;  // bytes received but not yet cut into packets
};

class SendingModes {
 public:
  // The window shows the loading progress once it takes longer than this.
  static constexpr int64_t kProgressAfterMs = 500;

  explicit SendingModes(const SendingModesParts& parts);
  SendingModes(const SendingModes&) = delete;
  SendingModes& operator=(const SendingModes&) = delete;

  CommandPanelTexts& panel() { return panel_; }
  const CommandPanelTexts& panel() const { return panel_; }
  PeriodicTimer& periodic() { return periodic_; }
  const PeriodicTimer& periodic() const { return periodic_; }

  // --- Mode, "Cyclic sending", period ------------------------------------------
  // CBModeSend changed (also once at start-up): "Periodic" starts
  // TimerPeriod, or leaves that to tmrDelay in the first second after
  // start-up.
  void SetMode(SendingMode mode);
  SendingMode Mode() const { return mode_; }
  SendingModeControls Controls() const { return SendingModeControlsOf(mode_, fileLoaded_); }
  void SetCyclic(bool ticked) { cyclic_ = ticked; }
  bool Cyclic() const { return cyclic_; }
  // The period of "Periodic" in ms (0..99999, see ParsePeriodMs).
  void SetPeriodMs(int32_t ms) { periodic_.SetPeriodMs(ms); }

  // --- Command file ------------------------------------------------------------
  // "Cmd file...": with a command file loaded it is dropped; otherwise the
  // window is to ask for a file and then call LoadCommandFile, or
  // UnloadCommandFile when the dialog was cancelled.
  ReadFileStep ToggleCommandFile();
  // Starts reading the picked file (path in the 8-bit code page); the window
  // then calls ContinueLoading from a timer while it returns kReading. A file
  // that cannot be opened ends at once with "Invalid command file".
  CommandFileLoadState LoadCommandFile(const std::string& path);
  // Reads the next chunk. At the end: "Large file!" when the line limit was
  // hit (the lines read are kept); "Invalid command file" and the macros back
  // when the file gave no line to send.
  CommandFileLoadState ContinueLoading();
  // Reads the whole file in one go (the command-line program). stop is asked
  // between chunks; when it says so the loading is cancelled (kIdle).
  CommandFileLoadState LoadCommandFileNow(const std::string& path,
                                          const std::function<bool()>& stop = {});
  bool Loading() const { return loader_.Reading(); }
  // True once loading has taken longer than half a second.
  bool LoadingShowsProgress() const;
  int LoadingPercent() const { return loader_.Percent(); }
  // The progress window's "Cancel": the file is not taken.
  void CancelLoading();
  // Back to the macros: the list emptied, command file mode off.
  void UnloadCommandFile();

  bool CommandFileLoaded() const { return fileLoaded_; }
  const CommandFileList& CommandList() const { return list_; }
  // STListName's text while a command file is loaded.
  const std::string& CommandFilePath() const { return path_; }
  std::string_view CmdFileCaption() const { return fileLoaded_ ? kMacrosCaption : kCmdFileCaption; }
  std::size_t NextIndex() const { return next_; }
  // The list line to show selected.
  std::size_t SelectedLine() const { return selected_; }

  // --- Clicks ------------------------------------------------------------------
  // A line of the command file list clicked: sent in "When choosing", put
  // into the command line otherwise; the next command is that line.
  ChoiceOutcome ChooseListLine(std::size_t index);
  // A macro button or additional macro (RunMacro,
  // RunAdditionalMacro): sent in "When choosing", put into the command
  // line otherwise.
  ChoiceOutcome ChooseCommand(std::string_view command);
  // "Cmd from file" (SendStart).
  void StartSendCommands();

  // --- Timers and hand-offs ------------------------------------------------------
  // Every millisecond: tmrDelay, TimerPeriod, and an after-answer send that
  // had to wait for the previous packet.
  void TimerTick();
  // One tick of TimerPeriod (only while it runs).
  void PeriodTick();
  // The housekeeping tick (100 ms).
  void HousekeepingTick();
  // Hand-off 9 of the receive pump.
  void SendAfterAnswer();
  // The connect action and the reconnection, when "Send on connect" is ticked.
  void CheckSendDataAftConnect();
  // Ctrl+Enter / "->" in "Byte by byte" with the port open: sends one item
  // and returns what the command line keeps.
  std::string SendByteByByte(std::string_view line, std::string_view suffix, SendMode mode);

  // --- What the send pipeline asks -------------------------------------------------
  bool PeriodicModeActive() const { return mode_ == SendingMode::kPeriodic; }
  bool ByteByByteModeActive() const { return mode_ == SendingMode::kByteByByte; }
  // "[delay:]" N in "Periodic".
  void StartPeriodicPause(int64_t n) { periodic_.StartPause(n, clock_.Now()); }

 private:
  // Sends text from the command panel's suffix and mode; false when the
  // pipeline was busy and took nothing.
  bool Send(std::string_view text);
  bool SendCommandLine();
  // Sends the list line at the next index and moves on; false when busy.
  bool SendNextLine();
  void AfterAnswerSend();
  bool NoFurtherBytesWaiting();
  void EndLoading(CommandFileLoadState state);

  const Clock& clock_;
  Prompt& prompt_;
  SendPipeline& pipeline_;
  MainPortConnection& connection_;
  const ReceiveFifo& fifo_;

  CommandPanelTexts panel_;
  SendingMode mode_ = SendingMode::kManual;
  bool cyclic_ = false;
  PeriodicTimer periodic_;

  CommandFileList list_;
  CommandFileLoader loader_;
  TimeStamp loadStart_ = 0.0;
  std::string path_;
  bool fileLoaded_ = false;
  std::size_t next_ = 0;
  std::size_t selected_ = 0;

  bool clickInProgress_ = false;
  bool inTimerTick_ = false;
  bool afterAnswerPending_ = false;
};

}  // namespace lorvex
