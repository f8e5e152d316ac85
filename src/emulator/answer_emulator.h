#pragma once
// The answer emulator: it watches the packets received on the main port,
// recognises those that begin with a stored request and replies with one of
// the request's answers after a random delay, by itself ("Auto") or when the
// user presses the answer's send button ("Manual").
//
// The receive pump puts packets into the incoming queue; the 1 ms timer runs
// MatchTick (every queued packet, within a time budget) and SendTick (every
// answer that is due, in order). Packets and answers lost to a full queue are
// counted and reported in one event line per burst.
// Everything the emulator window shows can be read here; the window's edits
// go through EmulatorEditor.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/clock.h"
#include "core/event_log.h"
#include "core/random_source.h"
#include "emulator/answer_queue.h"
#include "emulator/answer_sender.h"
#include "emulator/emulator_list.h"
#include "emulator/slot_ring.h"
#include "emulator/template_replacement.h"
#include "emulator/template_store.h"
#include "receive/display_settings.h"

namespace lorvex {

enum class EmulatorWorkMode : uint8_t { kManual = 0, kAuto = 1 };
// "All" searches lists 1..20; "Only this one " the current list.
enum class EmulatorListScope : uint8_t { kAll = 0, kOnlyThisOne = 1 };

// Per list: matched packets ("Read") and answers queued by number ("Send").
struct EmulatorCounters {
  uint32_t read = 0;
  std::array<uint32_t, kEmulatorAnswerCount> sent{};
};

struct AnswerEmulatorParts {
  const Clock& clock;
  RandomSource& random;
  AnswerSender& sender;
  EventLog* events = nullptr;  // where losses are reported
};

class AnswerEmulator {
 public:
  static constexpr std::size_t kIncomingSlots = 1024;
  static constexpr const char* kSendCountsAfterReset =
      "Send : 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
  static constexpr std::size_t kIncomingSlotBytes = 65535;
  // The incoming packet's mode field stays lime this long.
  static constexpr int64_t kIndicationMs = 300;
  // Answer draws before the first enabled answer is taken instead.
  static constexpr int kMaxAnswerDraws = 1024;
  // A tick stops matching or sending once it has taken this long; the rest
  // waits for the next tick.
  static constexpr int64_t kTickBudgetMs = 4;
  // Losses are reported once a tick passes without a new one, or after this
  // long in a loss that does not end.
  static constexpr int64_t kLossReportMs = 1000;

  explicit AnswerEmulator(const AnswerEmulatorParts& parts);
  AnswerEmulator(const AnswerEmulator&) = delete;
  AnswerEmulator& operator=(const AnswerEmulator&) = delete;

  // --- Lists and templates ------------------------------------------------
  // All 20 lists, list 1 first (for the files).
  std::span<EmulatorList> Lists() { return lists_; }
  std::span<const EmulatorList> Lists() const { return lists_; }
  EmulatorList& List(int n) { return lists_[static_cast<std::size_t>(n - 1)]; }
  const EmulatorList& List(int n) const { return lists_[static_cast<std::size_t>(n - 1)]; }
  TemplateStore& Templates() { return templates_; }
  const TemplateStore& Templates() const { return templates_; }

  int CurrentListNumber() const { return currentList_; }
  EmulatorList& CurrentList() { return List(currentList_); }
  const EmulatorList& CurrentList() const { return List(currentList_); }
  ListTemplates& CurrentTemplates() { return templates_.List(currentList_); }
  int SelectedRequestNumber() const { return selectedRequest_; }
  EmulatorRequest& SelectedRequest() { return CurrentList().Request(selectedRequest_); }
  const EmulatorRequest& SelectedRequest() const { return CurrentList().Request(selectedRequest_); }

  // Shows list n (1..20; others are ignored): it becomes the current list,
  // request 1 the selected one, and its counters are shown.
  void ShowList(int n);
  // "<<<" and ">>>", wrapping between 1 and 20.
  void ShowPreviousList() { ShowList(currentList_ == 1 ? kEmulatorListCount : currentList_ - 1); }
  void ShowNextList() { ShowList(currentList_ == kEmulatorListCount ? 1 : currentList_ + 1); }
  // The names for the list drop-down, list 1 first.
  std::vector<std::string> ListNames() const;
  // "+" of request i or a click in its edit (1..16; others are ignored).
  void SelectRequest(int i);
  // Shift and Ctrl over the marker, wrapping between 1 and 16.
  void SelectPreviousRequest() {
    SelectRequest(selectedRequest_ == 1 ? kEmulatorRequestCount : selectedRequest_ - 1);
  }
  void SelectNextRequest() {
    SelectRequest(selectedRequest_ == kEmulatorRequestCount ? 1 : selectedRequest_ + 1);
  }

  EmulatorWorkMode WorkMode() const { return workMode_; }
  void SetWorkMode(EmulatorWorkMode mode) { workMode_ = mode; }
  EmulatorListScope ListScope() const { return listScope_; }
  void SetListScope(EmulatorListScope scope) { listScope_ = scope; }

  // Grows whenever something the window shows outside the edits changed by
  // itself (a match switched the list, counters, the run state), so the
  // window's timer knows when to refresh.
  uint64_t Revision() const { return revision_; }

  // --- Packet input (the receive pump) -------------------------------------
  // On while the window is open.
  void SetPacketInput(bool on) { packetInput_ = on; }
  bool PacketInputOn() const { return packetInput_; }
  // Hand-off 1: the packet's bytes; a packet longer than 65535 bytes is cut
  // to that (a request is at most 255 bytes, so matching is not affected).
  void PacketReceived(const uint8_t* bytes, std::size_t n);
  // Hand-off 6: the packet's log line and the main port's read mode.
  void PacketTextReceived(std::string_view prefix, std::string_view text, ReadMode mode);
  // "Incoming packet": the last line, its mode's name, and whether the mode
  // field is lime (for 300 ms after the packet).
  const std::string& IncomingText() const { return incomingText_; }
  std::string_view IncomingModeText() const;
  bool IncomingModeLime() const;
  std::size_t IncomingCount() const { return incoming_.Count(); }

  // --- Running ---------------------------------------------------------------
  bool Running() const { return running_; }
  // The start button: ">" / "Get started" switches on, "||" / "Stop work"
  // off; both directions empty both queues.
  void ToggleRunning();
  std::string_view StartStopCaption() const { return running_ ? "||" : ">"; }
  std::string_view StartStopHint() const { return running_ ? "Stop work" : "Get started"; }
  // Closing the window: stops, empties the queues, packet input off.
  void Deactivate();
  // The sixteen "Send manual" buttons are enabled exactly while running.
  bool SendManualEnabled() const { return running_; }

  // --- Timer ticks (1 ms) --------------------------------------------------
  // Matches the queued packets in arrival order while running, as many as
  // the time budget allows; reports the losses of a burst that has ended.
  void MatchTick();
  // Sends, in order, every answer whose delay has passed, never while a
  // previous send is in progress.
  void SendTick();
  // Packets and answers lost to a full queue while running, since start-up.
  uint64_t LostPackets() const { return lostPacketsTotal_; }
  uint64_t LostAnswers() const { return lostAnswersTotal_; }

  // ">" of answer j (1..16) of the selected request, only while running.
  void QueueManualAnswer(int j);
  std::size_t QueuedAnswers() const { return answers_.Count(); }

  // --- Counters --------------------------------------------------------------
  const EmulatorCounters& Counters(int n) const {
    return counters_[static_cast<std::size_t>(n - 1)];
  }
  // The list whose counters the window shows: the list shown, or the list
  // that matched last.
  int CountersListNumber() const { return countersList_; }
  // "Read : 3" and "Send : 0 1 0 ..." (16 counts) of that list.
  std::string ReadCountText() const;
  std::string SendCountsText() const;
  // "R": all counters of all 20 lists to 0.
  void ResetCounters();

 private:
  struct Match {
    int list = 0;  // 0: none
    int request = 0;
  };

  Match FindMatch(std::span<const uint8_t> packet) const;
  Match FindMatchInList(int n, std::span<const uint8_t> packet) const;
  void AnswerMatch(const Match& m);
  int DrawEnabledAnswer(const EmulatorRequest& request);
  // Replaces the templates of answer j, queues it and counts it.
  void QueueAnswer(int list, int request, int j);
  int64_t DrawDelay(const EmulatorList& list);
  void EmptyQueues();
  // Writes the event lines of the losses not reported yet: when forced, or
  // once a tick has brought no new loss.
  void ReportLosses(bool force);
  int64_t NowMs() const;
  void Changed() { ++revision_; }

  const Clock& clock_;
  RandomSource& random_;
  AnswerSender& sender_;
  std::vector<EmulatorList> lists_;
  TemplateStore templates_;
  std::array<EmulatorCounters, kEmulatorListCount> counters_{};
  int currentList_ = 1;
  int selectedRequest_ = 1;
  int countersList_ = 1;
  bool countersJustReset_ = false;
  EmulatorWorkMode workMode_ = EmulatorWorkMode::kManual;
  EmulatorListScope listScope_ = EmulatorListScope::kAll;
  bool running_ = false;
  bool packetInput_ = false;
  uint64_t revision_ = 0;

  SlotRing incoming_;
  AnswerQueue answers_;
  TemplateReplacer replacer_;
  std::string incomingText_;
  ReadMode incomingMode_ = ReadMode::kAscii;
  int64_t indicationUntilMs_ = 0;

  EventLog* events_;
  uint64_t lostPacketsTotal_ = 0;
  uint64_t lostAnswersTotal_ = 0;
  uint32_t lostPackets_ = 0;  // not reported yet
  uint32_t lostAnswers_ = 0;
  uint64_t lossesAtLastTick_ = 0;
  int64_t firstLossMs_ = 0;
};

}  // namespace lorvex
