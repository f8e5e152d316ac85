#pragma once
// The packet generator: packets of 1 to 32 bytes drawn from per-position sets
// of allowed values, sent through the send pipeline one at a time ("Manual")
// or repeatedly at a random period ("Auto").
//
// Each position draws its byte in order ("Sequential "), so that successive
// packets walk through every combination like an odometer whose last position
// turns fastest, or at random ("Random"). A position with no allowed value is
// inactive and gives no byte. The generator works on a copy of the current
// configuration's value sets (loaded when a configuration is selected); every
// change made here goes into the stored configuration at once.
//
// Time is the caller's: Tick(now) with milliseconds of a steady clock sends
// when the drawn interval is over, so the window's timer, the command-line
// loop and the tests run it alike. Random numbers come from the RandomSource
// given, which the program seeds from the clock.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/clock.h"
#include "core/event_log.h"
#include "core/random_source.h"
#include "packettools/generator_config.h"
#include "packettools/generator_settings_file.h"
#include "send/send_pipeline.h"

namespace lorvex {

// The event line when no position up to the maximum length has an allowed value.
inline constexpr std::string_view kGeneratorNothingToSendText =
    "Packet generator: no byte position has an allowed value, nothing to send";

struct PacketGeneratorParts {
  RandomSource& random;
  SendPipeline& send;
  EventLog& events;
  const Clock& clock;
  GeneratorSettingsStore& store;
};

class PacketGenerator {
 public:
  static constexpr int kPositions = kGeneratorPositions;
  // The text of a packet: two hexadecimal digits and a blank per byte.
  static constexpr std::size_t kMaxTextLength = 128;
  // The timer's interval for a period text of 9 or more digits.
  static constexpr int64_t kLongestIntervalMs = 100'000'000;

  // Loads the working copy of the store's current configuration.
  explicit PacketGenerator(const PacketGeneratorParts& parts);
  ~PacketGenerator();
  PacketGenerator(const PacketGenerator&) = delete;
  PacketGenerator& operator=(const PacketGenerator&) = delete;

  // Makes the send pipeline's "Open port" dialog stop "Auto" (the pipeline
  // asks for it whenever a send finds the main port closed). Undone when the
  // generator goes.
  void ConnectStopHook();
  // Called when "Auto" stopped by itself (port closed, nothing to send), so a
  // window can show ">".
  void SetAutoStoppedHook(std::function<void()> hook) { autoStopped_ = std::move(hook); }

  // --- Configurations ---------------------------------------------------------
  int ConfigNumber() const { return store_.Current(); }
  const GeneratorConfig& Config() const { return store_.Config(store_.Current()); }
  // Makes configuration n (1..100) current: "Auto" stops and the working copy
  // is loaded from it (current values 0).
  void SelectConfig(int n);
  // The working copy from the current configuration, every current value 0.
  void LoadWorkingCopy();
  // "Read cfg": the file read again into the stored configurations (what it
  // found goes to the event log); the working copy stays as it is.
  void ReadFile();
  // "Clear cfg": every position of the working copy empty; position 1's stored
  // flags are cleared, the other positions' stay.
  void ClearWorkingCopy();
  // Refused (kBadInput) when longer than 64 characters; the old name stays.
  [[nodiscard]] Error SetName(std::string_view cp1251);

  // --- Positions 1..32 (a number outside gives position 1) -----------------
  const AllowedValues& Allowed(int position) const { return At(position).allowed; }
  int AllowedCount(int position) const { return At(position).count; }
  bool Active(int position) const { return At(position).count > 0; }
  uint8_t Current(int position) const { return At(position).current; }
  // One value box ticked or unticked.
  void SetAllowed(int position, uint8_t value, bool on);
  // Many boxes at once (a row, a column, "XX", "Paste").
  void SetAllowedValues(int position, const AllowedValues& values);

  // --- The value clipboard ------------------------------------------------------
  void Copy(int position);
  // 0 when nothing is copied or the copied position changed since.
  int CopiedPosition() const { return copiedFrom_; }
  bool CanPaste() const { return copiedFrom_ != 0; }
  void Paste(int position);

  // --- Modes, lengths and periods of the current configuration --------------
  GeneratorSendMode SendMode() const { return Config().SendMode(); }
  void SetSendMode(GeneratorSendMode mode);
  ByteBusting Busting() const { return Config().Busting(); }
  void SetBusting(ByteBusting busting);
  int MinLength() const;
  int MaxLength() const;
  // 1..32; raising the minimum above the maximum moves the maximum with it,
  // lowering the maximum below the minimum moves the minimum with it.
  void SetMinLength(int length);
  void SetMaxLength(int length);
  int32_t MinPeriodMs() const { return Config().minPeriodMs; }
  int32_t MaxPeriodMs() const { return Config().maxPeriodMs; }
  // The period edits (digits only): the timer's interval changes at once (an
  // empty text 1 ms, 9 or more digits kLongestIntervalMs), the value is stored
  // (1000 when it is not a number) and the other bound is pushed along when
  // the range would become empty.
  void SetMinPeriodText(std::string_view digits);
  void SetMaxPeriodText(std::string_view digits);
  // The send timer's interval.
  int64_t IntervalMs() const { return intervalMs_; }

  // --- Packets ------------------------------------------------------------------
  // Builds the next packet (length drawn, bytes drawn, odometer stepped) and
  // returns its text; empty when every position among the drawn length is
  // inactive.
  std::string_view BuildPacket();
  std::span<const uint8_t> PacketBytes() const { return {bytes_.data(), byteCount_}; }
  std::string_view PacketText() const { return text_; }
  // Whether any position up to the maximum length has an allowed value.
  bool CanBuild() const;
  // "R": every current value 0, the counter 0.
  void Reset();
  uint32_t SendCount() const { return sendCount_; }

  // --- Sending ----------------------------------------------------------------
  // ">" in "Manual": one packet built and sent, the counter one up (also when
  // the port is closed). Nothing to send: an event line says so.
  SendOutcome SendManual();
  bool AutoRunning() const { return autoRunning_; }
  // ">" in "Auto": the timer starts with its interval from now; refused with
  // an event line when there is nothing to send.
  void StartAuto(int64_t nowMs);
  void StopAuto();
  // The start button in "Auto": ">" starts, "||" stops.
  void ToggleAuto(int64_t nowMs);
  // The send timer: when its interval is over (and the pipeline is free) a
  // packet is built and sent, the counter grows and the next interval is
  // drawn. True when a packet went out.
  bool Tick(int64_t nowMs);
  int64_t NextDueMs() const { return nextDueMs_; }

 private:
  struct Position {
    AllowedValues allowed;
    uint8_t current = 0;
    int count = 0;
  };
  static std::size_t Slot(int position) {
    return position >= 1 && position <= kPositions ? static_cast<std::size_t>(position - 1) : 0;
  }
  const Position& At(int position) const { return positions_[Slot(position)]; }
  GeneratorConfig& StoredConfig() { return store_.Config(store_.Current()); }
  void Touched(int position);
  uint8_t DrawValue(const Position& p);
  void StepOdometer(int n);
  int64_t DrawInterval();
  void StoppedByItself();
  void SayNothingToSend();

  RandomSource& random_;
  SendPipeline& send_;
  EventLog& events_;
  const Clock& clock_;
  GeneratorSettingsStore& store_;
  bool hookConnected_ = false;
  std::function<void()> autoStopped_;

  std::array<Position, kPositions> positions_{};
  AllowedValues clipboard_;
  int copiedFrom_ = 0;
  uint32_t sendCount_ = 0;
  int64_t intervalMs_ = GeneratorConfig::kDefaultPeriodMs;
  bool autoRunning_ = false;
  int64_t nextDueMs_ = 0;
  std::array<uint8_t, kPositions> bytes_{};
  std::size_t byteCount_ = 0;
  std::string text_;
};

}  // namespace lorvex
