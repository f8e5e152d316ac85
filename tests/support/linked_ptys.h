#pragma once
// Two programs on one line: two real pseudo-terminals whose device sides are
// joined by a relay thread, so what one program writes to its port the other
// reads from its own, as over a null-modem cable. Each side may be opened and
// closed again while the link lasts; bytes written while the other side is
// not open are lost, as on a cable without a listener.

#include <atomic>
#include <string>
#include <thread>

#include "support/pty_pair.h"

namespace lorvex::test {

class LinkedPtys {
 public:
  LinkedPtys();  // starts the relay; throws when a pty cannot be opened
  ~LinkedPtys();
  LinkedPtys(const LinkedPtys&) = delete;
  LinkedPtys& operator=(const LinkedPtys&) = delete;

  const std::string& PathA() const { return a_.SlavePath(); }
  const std::string& PathB() const { return b_.SlavePath(); }

 private:
  void Relay();

  PtyPair a_;
  PtyPair b_;
  std::atomic<bool> stop_{false};
  std::thread relay_;
};

}  // namespace lorvex::test
