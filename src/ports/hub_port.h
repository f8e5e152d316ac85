#pragma once
// A port of the hub (B1..B16) at run time: a side port with the hub's live
// settings (alias, line prefix, display mode, colour, cutting rules,
// receivers) and what a packet becomes there: a line in the main log under
// the port's colour, the second log, the parsers and the packet counter
// under the port's number (3..18), the hub's pane while the port is the
// selected one, the port's log window and files, and a copy sent on every
// port its row of the forwarding matrix names.
//
// A forwarded packet goes out of the target's device only; it never enters
// the target's receive path, so a cycle in the matrix (B1 -> B2 -> B1)
// copies nothing by itself. Only devices that echo can bounce a packet
// back, and then each pass still gives one copy per target, bounded by each
// target's output queue.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ports/side_port.h"
#include "ports/hub_port_settings.h"

namespace lorvex {

class HubPort final : public SidePort {
 public:
  // index: 1..16 (B1..B16); its number towards the rest is index + 2.
  HubPort(int index, const AdditionalPortParts& parts);
  ~HubPort() override;

  int Index() const { return Number() - kFirstBPort + 1; }
  // The port's record as the hub's window keeps it: alias, prefix, display,
  // colour, cutting rules, receivers (the line settings and files are the
  // window's to use when it opens the port).
  void Apply(const HubPortRecord& record);
  const HubPortRecord& Live() const { return live_; }
  // The alias, else the device's path: what PORT+ shows and the port
  // buttons are named by.
  std::string ShownName() const;

  // The hub's pane while this port is the selected one; null otherwise.
  void SetPane(PortLogSink* pane) { pane_ = pane; }
  // The ports this port's packets are sent on (its row of the matrix);
  // the hub keeps the list, this port never sends to itself.
  void SetTargets(const std::array<HubPort*, kHubPortCount>* targets) { targets_ = targets; }
  // Lines the text file could not take ("Err.TXT"); 0 when a file is chosen.
  uint32_t TextFileErrors() const { return textErrors_; }
  [[nodiscard]] Error StartTextFile(const std::string& path, LogFileMode mode);

 protected:
  bool ClearOnClose() const override { return live_.clearOnClose; }
  bool FeedsParsers() const override { return live_.toParsers; }
  // The line is counted as an error; recording goes on with the next line.
  void TextFileFailed(const Error& e) override;
  std::string BinFileErrorText() const override;
  std::string PrefixName(const std::string& path) const override;
  void SentLine(std::string_view line, LogColour colour) override;

 private:
  class Consumers final : public ConsumersBase {
   public:
    explicit Consumers(HubPort& port) : ConsumersBase(port), port_(port) {}
    void BinaryLogPacket(const uint8_t* bytes, std::size_t n) override;
    void CountPacket(PortNumber port, std::string_view prefix, Direction direction,
                     std::string_view text) override;
    void PacketLine(std::string_view prefix, std::string_view text, LogColour colour) override;

   private:
    HubPort& port_;
  };

  void Forward(std::string_view text, LogColour colour);

  Consumers consumers_{*this};
  HubPortRecord live_;
  PortLogSink* pane_ = nullptr;
  const std::array<HubPort*, kHubPortCount>* targets_ = nullptr;
  // Targets the packet being handed out was queued on.
  std::array<HubPort*, kHubPortCount> sentTo_{};
  int sentCount_ = 0;
  std::size_t lastLength_ = 0;
  uint32_t textErrors_ = 0;
  std::string textPath_;
  std::string lineText_;  // reused for the lines of each packet
};

}  // namespace lorvex
