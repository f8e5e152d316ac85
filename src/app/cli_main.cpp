// lorvex-cli: the headless terminal over the same core as the window.
#include <cstdio>

#include "app/cli_options.h"
#include "app/cli_run.h"

int main(int argc, char** argv) {
  lorvex::cli::CliOptions options;
  if (const lorvex::Error error = lorvex::cli::ParseCliOptions(argc, argv, options);
      error.failed()) {
    std::fprintf(stderr, "lorvex-cli: %s\n", error.message.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(lorvex::cli::CliUsage().c_str(), stdout);
    return 0;
  }
  return lorvex::cli::RunCli(options);
}
