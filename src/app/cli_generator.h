#pragma once
// The packet generator of a command-line run (--generate [N],
// --generate-count K): a configuration of "CfgPacketGenerator" read from the
// settings folder (never written), sent in "Auto" from the start of the run.

#include <memory>

#include "app/cli_options.h"
#include "terminal/main_terminal.h"

namespace lorvex::cli {

class CliGenerator {
 public:
  virtual ~CliGenerator() = default;
  // Starts "Auto" at nowMs (a steady clock's milliseconds).
  virtual void Start(int64_t nowMs) = 0;
  // The send timer; stops the generator once --generate-count packets went out.
  virtual void Tick(int64_t nowMs) = 0;
  // True while packets are still to come.
  virtual bool Running() const = 0;
};

// False (with a line on standard error) when the options do not go together.
bool CheckGeneratorOptions(const CliOptions& options);

// The generator the options ask for, or none. Reads the file (notes on
// standard error).
std::unique_ptr<CliGenerator> MakeCliGenerator(const CliOptions& options, MainTerminal& terminal);

}  // namespace lorvex::cli
