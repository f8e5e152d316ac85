#pragma once
// A real pseudo-terminal pair for tests: the program opens the slave path like
// a serial port; the test plays the device on the master side.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace lorvex::test {

class PtyPair {
 public:
  PtyPair();  // opens the pair in raw mode; throws on failure
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  const std::string& SlavePath() const { return slavePath_; }
  int MasterFd() const { return master_; }

  // Device side: write bytes the program will receive.
  void Write(const std::vector<uint8_t>& bytes);
  void Write(const std::string& bytes);
  // Device side: read what the program sent, waiting up to timeout for count bytes.
  std::vector<uint8_t> Read(std::size_t count, std::chrono::milliseconds timeout);
  // Unplugs the device: closes the master, so the slave side sees a hang-up.
  void CloseMaster();

 private:
  int master_ = -1;
  int slaveKeepAlive_ = -1;  // keeps the pair usable until the program opens it
  std::string slavePath_;
};

// A temporary folder removed with its content at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Polls cond every millisecond until it holds or timeout passes.
template <typename Cond>
bool WaitUntil(Cond cond, std::chrono::milliseconds timeout = std::chrono::seconds(5));

}  // namespace lorvex::test

#include "support/pty_pair_inl.h"
