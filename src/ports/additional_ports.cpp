/*
 * Owns A1 and A2, points each at the other as its forwarding target, and ticks or closes them in
 * array order, A1 first.
 */
#include "ports/additional_ports.h"

namespace lorvex {

AdditionalPorts::AdditionalPorts(const AdditionalPortParts& parts)
    : ports_{std::make_unique<AdditionalPort>(kFirstAPort, parts),
             std::make_unique<AdditionalPort>(kLastAPort, parts)} {
  ports_[0]->SetOtherPort(ports_[1].get());
  ports_[1]->SetOtherPort(ports_[0].get());
}

void AdditionalPorts::Tick() {
  for (auto& port : ports_) port->Tick();
}

void AdditionalPorts::CloseAll() {
  for (auto& port : ports_) port->Close();
}

}  // namespace lorvex
