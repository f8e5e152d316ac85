#pragma once
// The consumers of the main port's packets and log lines that MainTerminal
// owns, gathered behind the pump's and the main log's plug-in interfaces.

#include <functional>
#include <string_view>
#include <utility>

#include "emulator/answer_emulator.h"
#include "logfiles/log_recording.h"
#include "packettools/packet_counter.h"
#include "parsers/hex_parser.h"
#include "parsers/text_parser.h"
#include "receive/log_rules.h"
#include "receive/main_log.h"
#include "receive/receive_pump.h"

namespace lorvex {

// Hand-offs of received packets to the subsystems that take them.
class TerminalConsumers final : public LogRulesConsumers {
 public:
  TerminalConsumers(LogRules& rules, LogRecording& recording)
      : LogRulesConsumers(rules), recording_(recording) {}
  // Hand-offs 1 and 6, the answer emulator: a check of its switch while its
  // packet input is off.
  void SetEmulator(AnswerEmulator* emulator) { emulator_ = emulator; }
  void EmulatorRawPacket(const uint8_t* bytes, std::size_t n) override {
    if (emulator_ != nullptr && emulator_->PacketInputOn()) emulator_->PacketReceived(bytes, n);
  }
  void EmulatorTextPacket(std::string_view prefix, std::string_view text, ReadMode mode) override {
    if (emulator_ != nullptr && emulator_->PacketInputOn())
      emulator_->PacketTextReceived(prefix, text, mode);
  }
  void BinaryLogPacket(const uint8_t* bytes, std::size_t n) override {
    recording_.WriteReceived(bytes, n);
  }
  // Hand-off 4, the packet counter: every packet of every port, from start.
  void SetPacketCounter(PacketCounter* counter) { packetCounter_ = counter; }
  void CountPacket(PortNumber port, std::string_view prefix, Direction direction,
                   std::string_view text) override {
    if (packetCounter_ != nullptr) packetCounter_->CountPacket(port, prefix, direction, text);
  }
  // Hand-off 7, the HEX parser: only while the main window's "Parser HEX"
  // switch is on.
  void SetHexParser(HexParser* parser) { hexParser_ = parser; }
  void SetHexParserOn(bool on) { hexParserOn_ = on; }
  bool HexParserOn() const { return hexParserOn_ && hexParser_ != nullptr; }
  void HexParserPacket(PortNumber port, std::string_view hexText, TimeStamp packetTime,
                       bool hexMode) override {
    if (HexParserOn()) hexParser_->ParseHexPacket(port, hexText, packetTime, hexMode);
  }
  // Hand-off 8, the TEXT parser: only while the main window's "Parser TEXT"
  // switch is on.
  void SetTextParser(TextParser* parser) { textParser_ = parser; }
  void SetTextParserOn(bool on) { textParserOn_ = on; }
  bool TextParserOn() const { return textParserOn_ && textParser_ != nullptr; }
  void TextParserPacket(PortNumber port, std::string_view text, std::size_t length,
                        TimeStamp packetTime, bool hexMode) override {
    if (TextParserOn()) textParser_->ParseTextPacket(port, text, length, packetTime, hexMode);
  }
  // Hand-off 9, the "After answering" sending mode.
  void SetAfterAnswer(std::function<void()> afterAnswer) { afterAnswer_ = std::move(afterAnswer); }
  void AfterAnswer() override {
    if (afterAnswer_) afterAnswer_();
  }

 private:
  LogRecording& recording_;
  AnswerEmulator* emulator_ = nullptr;
  HexParser* hexParser_ = nullptr;
  PacketCounter* packetCounter_ = nullptr;
  bool hexParserOn_ = false;
  TextParser* textParser_ = nullptr;
  bool textParserOn_ = false;
  std::function<void()> afterAnswer_;
};

// Every line written to the main log goes to the text log file and, when one
// is attached, to a listener (the console of the command-line program).
class TextLogFanout final : public TextLogSink {
 public:
  explicit TextLogFanout(LogRecording& recording) : recording_(recording) {}
  void SetListener(TextLogSink* listener) { listener_ = listener; }
  void WriteTextLogLine(std::string_view prefix, std::string_view text, TimeStamp t,
                        bool received) override {
    recording_.WriteTextLogLine(prefix, text, t, received);
    if (listener_ != nullptr) listener_->WriteTextLogLine(prefix, text, t, received);
  }

 private:
  LogRecording& recording_;
  TextLogSink* listener_ = nullptr;
};

}  // namespace lorvex
