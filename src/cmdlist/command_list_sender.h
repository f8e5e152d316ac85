#pragma once
// The sending of the command lists: a row by its button, the next row by ">"
// in "Manual", and row after row with each row's pause in "Auto", once or
// cyclically, through one list or a range of lists. Every row goes out
// through SendPipeline::SendPortData with its list's data mode and without
// entering the command history. "[sendcmdlist:]" N starts list N in "Auto".
//
// Tick() is the timer of "Auto"; the owner calls it from its 1 ms timer and
// tests move a ManualClock. The pauses run on the week clock. Messages that
// end a sending ("The whole list of the commands has been sent!") go to the
// event log and wait in TakeMessage() for the window, which shows them
// outside any timer tick.

#include <cstdint>
#include <string>
#include <vector>

#include "cmdlist/command_lists.h"
#include "cmdlist/command_lists_file.h"
#include "core/clock.h"
#include "core/event_log.h"
#include "send/send_pipeline.h"

namespace lorvex {

inline constexpr std::string_view kAllListsSentManualText = "All team lists have been sent!";
inline constexpr std::string_view kListSentManualText = "The entire list of teams has been sent!";
inline constexpr std::string_view kAllListsSentAutoText =
    "All lists of the commands have been sent!";
inline constexpr std::string_view kListSentAutoText =
    "The whole list of the commands has been sent!";

class CommandListSender {
 public:
  static constexpr int kListCount = CommandLists::kListCount;
  static constexpr int kRowCount = CommandList::kRowCount;

  CommandListSender(const Clock& clock, SendPipeline& send, EventLog& events);

  // --- The lists and their file --------------------------------------------
  CommandLists& lists() { return lists_; }
  const CommandLists& lists() const { return lists_; }
  // Start-up: reads "AddCmd" of folder and shows the list shown last.
  CommandListsLoadReport Load(std::string folder, bool readOnly);
  // The file was missing or damaged and was made anew at Load.
  bool CreatedAtLoad() const { return createdAtLoad_; }
  // SaveCfg: stops "Auto" and writes the file when anything differs.
  Error Save(bool& written);

  // --- The list shown ---------------------------------------------------------
  int CurrentList() const { return current_; }
  CommandList& Current() { return lists_.At(current_); }
  const CommandList& Current() const { return lists_.At(current_); }
  // UpdateListCmd: list n (1..999) becomes current and the one shown last.
  void ShowList(int n);
  // "<<<" and ">>>": the list before or after, 999 and 1 wrapping round.
  void PreviousList();
  void NextList();
  // "Copy list" / "Paste list" / "Clear list".
  void CopyList();
  bool HasCopy() const { return copied_; }
  const std::string& CopyHint() const { return copyHint_; }
  void PasteList();
  void ClearList();

  // --- The options ------------------------------------------------------------
  const CommandListOptions& options() const { return lists_.options; }
  bool IsAuto() const { return !lists_.options.manual; }
  // "Manual" / "Auto"; true when the current list changed (the window paints
  // its number and name yellow).
  bool ChooseManual();
  bool ChooseAuto();
  void SetCyclic(bool on);
  void SetAllLists(bool on);
  // LStart / LEnd: clamped to 1..999 and to each other.
  void SetFirstList(int32_t n);
  void SetLastList(int32_t n);
  // The data mode of the current list: 0 "ASCII", 1 "HEX", 2 "DEC".
  void SetDataMode(int32_t mode);
  // chk1 "One time": a row sent by its button becomes inactive.
  void SetOneTime(bool on) { oneTime_ = on; }
  bool OneTime() const { return oneTime_; }

  // --- Sending ---------------------------------------------------------------
  // A row's button ">>>" (1..32). Nothing happens while the port is closed
  // (the pipeline shows its dialog) or a packet is still going out.
  void SendRow(int r);
  // Button33 ">": the next row in "Manual"; start or stop in "Auto".
  void StartStop();
  // Stops "Auto" (">" again, the editor, closing the window or the port).
  void Stop();
  bool Running() const { return running_; }
  // The timer of "Auto" and of a list started by a command.
  void Tick();
  // "[sendcmdlist:]" N: list N (1..999) in "Auto", once, from the next tick.
  void StartFromCommand(int n);
  // PrepareListSend: list N, "Auto", not cyclic, not through the range.
  void PrepareListSend(int n);
  bool StartedByCommand() const { return startedByCommand_; }

  // --- What the window shows ------------------------------------------------
  int ManualNextRow() const { return manualNext_; }
  int AutoNextRow() const { return autoNext_; }
  int LastSentRow() const { return lastSent_; }  // 0: none
  // The row whose pause field shows the countdown Timeout; 0 when hidden.
  int CountdownRow() const { return countdownRow_; }
  int64_t RemainingMs() const;
  // Timeout: Enter with a number sets the deadline to now + ms.
  void SetRemainingMs(int64_t ms);
  uint32_t SentCount() const { return sentCount_; }
  // TimerCnt, every second: "SendPacket: N, FreqPacket: R".
  std::string CounterTick();
  // "ResCnt".
  void ResetCounter();
  // The next message for the window; empty when there is none.
  std::string TakeMessage();
  // Changes on every change of what the window shows.
  uint64_t Revision() const { return revision_; }
  // The command-list mode of the main window: the window is open.
  void SetModeActive(bool on) { modeActive_ = on; }
  bool ModeActive() const { return modeActive_; }

 private:
  void SendNextManual();
  void AutoTick();
  // Sends row r of the current list; false when nothing went out.
  bool SendListRow(int r);
  // The port is closed: the pipeline's answer to it (its dialog).
  void ReportPortClosed();
  void SkipInactive(int& row) const;
  // End of a list: the next list of the range; false when the range is done.
  bool NextListOfRange();
  void Finish(std::string_view message);
  void Changed() { ++revision_; }

  const Clock& clock_;
  SendPipeline& send_;
  EventLog& events_;
  CommandLists lists_;
  CommandListsFile file_;
  bool createdAtLoad_ = false;
  int current_ = 1;
  int manualNext_ = 1;
  int autoNext_ = 1;
  int lastSent_ = 0;
  int countdownRow_ = 0;
  int64_t deadline_ = 0;
  int64_t deadlineSetAt_ = 0;
  bool running_ = false;
  bool startedByCommand_ = false;
  int pendingCommandList_ = 0;
  bool oneTime_ = false;
  bool modeActive_ = false;
  CommandList copy_;
  bool copied_ = false;
  std::string copyHint_;
  uint32_t sentCount_ = 0;
  uint32_t previousCount_ = 0;
  int64_t previousTime_ = 0;
  std::vector<std::string> messages_;
  uint64_t revision_ = 0;
};

}  // namespace lorvex
