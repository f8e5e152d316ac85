#pragma once
// The two additional ports, A1 and A2, each the other's forwarding target.
// Ticked together (A1 first) by the ports' window timer or the command line's
// loop.

#include <array>
#include <memory>

#include "ports/additional_port.h"

namespace lorvex {

class AdditionalPorts {
 public:
  explicit AdditionalPorts(const AdditionalPortParts& parts);

  // index 0 is A1, 1 is A2.
  AdditionalPort& Port(int index) { return *ports_[index == 1 ? 1 : 0]; }
  const AdditionalPort& Port(int index) const { return *ports_[index == 1 ? 1 : 0]; }
  bool AnyOpen() const { return ports_[0]->IsOpen() || ports_[1]->IsOpen(); }

  void Tick();
  void CloseAll();
  void SetOpenStateHook(const AdditionalPort::OpenStateHook& hook) {
    for (auto& port : ports_) port->SetOpenStateHook(hook);
  }

 private:
  std::array<std::unique_ptr<AdditionalPort>, 2> ports_;
};

}  // namespace lorvex
