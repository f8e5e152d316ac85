#pragma once
// The hub: sixteen ports B1..B16 and the forwarding matrix between them
// (row = the port a packet was received on, column = a port it is sent on;
// all clear at start, not stored). Ticked as one by the hub's window timer
// or the command line's loop; the selected port's lines go to the pane.

#include <array>
#include <memory>

#include "core/error.h"
#include "ports/hub_port.h"

namespace lorvex {

class PortHub {
 public:
  explicit PortHub(const AdditionalPortParts& parts);

  // index 1..16.
  HubPort& Port(int index) { return *ports_[Slot(index)]; }
  const HubPort& Port(int index) const { return *ports_[Slot(index)]; }
  bool AnyOpen() const;

  // Row source, column target. A port never forwards to itself: that is
  // refused with a message.
  [[nodiscard]] Error SetForward(int source, int target, bool on);
  bool Forwards(int source, int target) const;
  void ClearForwarding();

  // The port whose lines the pane shows (1..16); pane may be null.
  void SelectForPane(int index, PortLogSink* pane);

  void Tick();
  void CloseAll();
  void SetOpenStateHook(const SidePort::OpenStateHook& hook);

 private:
  static std::size_t Slot(int index);
  void RebuildTargets(int source);

  std::array<std::unique_ptr<HubPort>, kHubPortCount> ports_;
  std::array<std::array<bool, kHubPortCount>, kHubPortCount> matrix_{};
  // Per source: the open-or-not ports of its row, in column order (null
  // after the last); the ports read their row from here.
  std::array<std::array<HubPort*, kHubPortCount>, kHubPortCount> targets_{};
};

}  // namespace lorvex
