#pragma once
// An additional port (A1 or A2) at run time: a side port with the live
// settings of the port's current set and what the set's receivers make of
// each packet: a line in the main log in the port's colour, the second log,
// the parsers and the packet counter under the port's number, the packet
// sent on the other A port (a bridge), the text and binary files, the port's
// log window, and the two event watchers.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ports/add_port_settings.h"
#include "ports/side_port.h"

namespace lorvex {

class AdditionalPort final : public SidePort {
 public:
  // number: kFirstAPort (A1) or kLastAPort (A2).
  AdditionalPort(PortNumber number, const AdditionalPortParts& parts);
  ~AdditionalPort() override;

  // The device's path as opened ("" before the first open), shown by PORT+.
  const std::string& PortName() const { return DevicePath(); }

  // The live settings: the port's current set as the controls changed it.
  void ApplySet(const AddPortSet& set);
  const AddPortSet& Live() const { return live_; }
  // "Additional port 2" / "Additional port 1": the port packets are sent on.
  void SetOtherPort(AdditionalPort* other) { other_ = other; }
  // "Track events": the watchers run only while it is on; each toggle sets
  // their counters to 0.
  void SetTrackEvents(bool on);
  bool TrackEvents() const { return trackEvents_; }
  uint32_t EventMatches(int slot) const { return matches_[slot == 0 ? 0 : 1]; }
  // Counted up by an "Expand window" match; the window brings itself forward
  // when it changed.
  uint32_t AttentionRequests() const { return attention_; }

 protected:
  bool ClearOnClose() const override { return live_.clearOnClose; }
  bool FeedsParsers() const override { return live_.toParsers; }
  // The text file stops with an event line.
  void TextFileFailed(const Error& e) override;
  std::string BinFileErrorText() const override;
  // "Close port" and "Set baudrate" of the watchers.
  void AfterPackets() override;

 private:
  class Consumers final : public ConsumersBase {
   public:
    explicit Consumers(AdditionalPort& port) : ConsumersBase(port), port_(port) {}
    void BinaryLogPacket(const uint8_t* bytes, std::size_t n) override;
    void CountPacket(PortNumber port, std::string_view prefix, Direction direction,
                     std::string_view text) override;
    LogColour PacketColour(std::string_view text, LogColour colour) override;
    void PacketLine(std::string_view prefix, std::string_view text, LogColour colour) override;

   private:
    AdditionalPort& port_;
  };

  Consumers consumers_{*this};
  AddPortSet live_;
  AdditionalPort* other_ = nullptr;
  bool trackEvents_ = false;
  std::array<uint32_t, 2> matches_{};
  uint32_t attention_ = 0;
  bool closeRequested_ = false;
  uint32_t baudRequested_ = 0;
  // The packet being handed out was queued on the other port.
  bool forwarded_ = false;
  std::string lineText_;  // reused for the lines of each packet
};

}  // namespace lorvex
