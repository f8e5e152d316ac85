/*
 * Owns the sixteen ports and the forwarding matrix, and keeps beside it a per-source list of
 * target pointers, whose row address each port gets at construction. Every matrix change rebuilds
 * the changed row, so the matrix and the lists stay in step. Tick, CloseAll and the hook go to
 * every port in slot order.
 */
#include "ports/port_hub.h"

#include <algorithm>

namespace lorvex {

PortHub::PortHub(const AdditionalPortParts& parts) {
  for (int i = 1; i <= kHubPortCount; ++i) {
    ports_[Slot(i)] = std::make_unique<HubPort>(i, parts);
    ports_[Slot(i)]->SetTargets(&targets_[Slot(i)]);
  }
}

std::size_t PortHub::Slot(int index) {
  // Out-of-range indices are clamped, not refused: Slot(0) gives 0 (B1) and Slot(20) gives 15
  // (B16).
  return static_cast<std::size_t>(std::clamp(index, 1, kHubPortCount) - 1);
}

bool PortHub::AnyOpen() const {
  return std::any_of(ports_.begin(), ports_.end(), [](const auto& p) { return p->IsOpen(); });
}

Error PortHub::SetForward(int source, int target, bool on) {
  if (source < 1 || source > kHubPortCount || target < 1 || target > kHubPortCount) {
    return Error::Make(ErrorCode::kUsage, "Data forwarding: the ports are B1 to B16");
  }
  // Turning a self-forward off is let through, since that cell can never have been set.
  if (source == target && on) {
    return Error::Make(ErrorCode::kUsage, "Data forwarding: PortB " + std::to_string(source) +
                                              " cannot forward to itself");
  }
  matrix_[Slot(source)][Slot(target)] = on;
  RebuildTargets(source);
  return Error::None();
}

bool PortHub::Forwards(int source, int target) const {
  return matrix_[Slot(source)][Slot(target)];
}

void PortHub::ClearForwarding() {
  for (int s = 1; s <= kHubPortCount; ++s) {
    matrix_[Slot(s)].fill(false);
    RebuildTargets(s);
  }
}

void PortHub::RebuildTargets(int source) {
  std::array<HubPort*, kHubPortCount>& row = targets_[Slot(source)];
  row.fill(nullptr);
  std::size_t k = 0;
  for (int t = 1; t <= kHubPortCount; ++t) {
    // Set columns pack to the front: row 2 with columns 5 and 9 set gives {B5, B9, null, ...}.
    if (matrix_[Slot(source)][Slot(t)] && t != source) row[k++] = ports_[Slot(t)].get();
  }
}

void PortHub::SelectForPane(int index, PortLogSink* pane) {
  for (int i = 1; i <= kHubPortCount; ++i) ports_[Slot(i)]->SetPane(i == index ? pane : nullptr);
}

void PortHub::Tick() {
  for (auto& port : ports_) port->Tick();
}

void PortHub::CloseAll() {
  for (auto& port : ports_) port->Close();
}

void PortHub::SetOpenStateHook(const SidePort::OpenStateHook& hook) {
  for (auto& port : ports_) port->SetOpenStateHook(hook);
}

}  // namespace lorvex
