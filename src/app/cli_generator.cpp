/*
 * Builds the packet generator for --generate. A Generator loads the generator settings store
 * read-only and prints its notes and errors on standard error. It can switch to the configuration
 * that was asked for, then wraps a PacketGenerator wired to the terminal's send path, event log,
 * clock, the random source and the store. The caller calls Start once and then Tick again and
 * again; Running turns false once automatic sending stops. store_ and random_ are declared before
 * generator_, so they are built before it and destroyed after it.
 */
#include "app/cli_generator.h"

#include <cstdio>
#include <string>

#include "config/settings_folder.h"
#include "core/code_page.h"
#include "core/random_source.h"
#include "packettools/packet_generator.h"

namespace lorvex::cli {
namespace {

class Generator final : public CliGenerator {
 public:
  Generator(const CliOptions& options, MainTerminal& terminal)
      : store_(ResolveSettingsFolder(SettingsFolderInputsFromEnvironment(options.configDir))),
        random_(static_cast<uint32_t>(terminal.clock().SteadyMillis())),
        limit_(options.generateCount.value_or(0)) {
    const GeneratorLoadReport report = store_.LoadReadOnly();
    for (const std::string& note : report.notes)
      std::fprintf(stderr, "lorvex-cli: %s\n", Cp1251ToUtf8(note).c_str());
    for (const Error& e : report.errors)
      std::fprintf(stderr, "lorvex-cli: %s\n", Cp1251ToUtf8(e.message).c_str());
    // 0 means --generate came without a number, so the store's current configuration stays
    // selected.
    if (*options.generate != 0) store_.SetCurrent(*options.generate);
    generator_ = std::make_unique<PacketGenerator>(PacketGeneratorParts{
        random_, terminal.send(), terminal.events(), terminal.clock(), store_});
    generator_->ConnectStopHook();
  }

  void Start(int64_t nowMs) override {
    std::fprintf(stderr, "lorvex-cli: packet generator: configuration %03d \"%s\"\n",
                 generator_->ConfigNumber(), Cp1251ToUtf8(generator_->Config().name).c_str());
    generator_->StartAuto(nowMs);
  }

  void Tick(int64_t nowMs) override {
    (void)generator_->Tick(nowMs);  // a refused packet says so in the log
    // Checked after every Tick, so once SendCount reaches the limit (3 of 3, say) StopAuto runs in
    // that same call.
    if (limit_ != 0 && generator_->SendCount() >= limit_) generator_->StopAuto();
  }

  bool Running() const override { return generator_->AutoRunning(); }

 private:
  GeneratorSettingsStore store_;
  MersenneRandomSource random_;
  uint32_t limit_;
  std::unique_ptr<PacketGenerator> generator_;
};

}  // namespace

bool CheckGeneratorOptions(const CliOptions& options) {
  if (options.generateCount && !options.generate) {
    std::fprintf(stderr, "lorvex-cli: --generate-count goes with --generate\n");
    return false;
  }
  return true;
}

std::unique_ptr<CliGenerator> MakeCliGenerator(const CliOptions& options, MainTerminal& terminal) {
  // Without --generate no generator is built and the generator settings file is not read.
  if (!options.generate) return nullptr;
  return std::make_unique<Generator>(options, terminal);
}

}  // namespace lorvex::cli
