#pragma once
// Command-line options of lorvex-cli and their parsing. Every option the user
// does not give keeps the value of a new terminal settings set.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/option_table.h"
#include "core/error.h"
#include "platform/line_settings.h"
#include "receive/display_settings.h"
#include "send/send_mode.h"
#include "send/sending_mode.h"

namespace lorvex::cli {

struct LineEnds {
  bool cr = false;    // 0d
  bool lf = false;    // 0a
  bool nul = false;   // 00
  bool crlf = false;  // 0d0a
};

// An additional port as --a1 gives it: "NAME[,BAUD[,BITS[,PARITY[,STOP]]]]"
// with the values --baud, --bits, --parity and --stop take ("no", "odd", ...,
// "1", "1.5", "2"). NAME is a listed name or a path starting with /.
struct APortChoice {
  std::string name;
  LineSettings line;
};
Error ParseAPortChoice(std::string_view text, APortChoice& choice);

struct CliOptions {
  bool help = false;
  std::optional<std::string> configDir;
  std::optional<int> set;

  std::optional<std::string> port;
  std::optional<std::string> baud;
  std::optional<int> dataBits;
  std::optional<Parity> parity;
  std::optional<StopBits> stopBits;
  std::optional<Handshake> handshake;
  bool autoConnect = false;
  std::optional<bool> dtr;         // the DTR switch
  std::optional<bool> rts;         // the RTS switch
  std::optional<int> breakMs;      // a break of this length once the port is open

  std::optional<ReadMode> readMode;
  bool portPrefix = false;
  bool timePrefix = false;
  bool datePrefix = false;
  bool countPrefix = false;
  bool directionPrefix = false;

  std::optional<int32_t> pauseMs;  // ticks "Pause"
  bool noPause = false;
  std::optional<int32_t> byteCount;  // ticks "Bytes rec"
  std::optional<LineEnds> lineEnds;
  std::vector<std::vector<uint8_t>> after;  // 1..4 bytes each
  std::vector<uint8_t> before;              // at most two

  std::optional<std::string> filterText;
  std::optional<int32_t> filterMode;  // 1 capture, 2 out, 3 none, 4 no-out
  bool skipRepeats = false;

  std::optional<SendMode> sendMode;
  std::optional<std::string> suffix;
  std::vector<std::string> sends;  // --send, in order
  bool exitOnEof = false;
  std::optional<std::string> sendFile;  // --send-file, as "Send File..."

  // The automatic sending modes.
  std::optional<SendingMode> mode;
  std::optional<int32_t> periodMs;     // 0..99999
  std::optional<std::string> cmdFile;  // loaded before the port opens
  bool cyclic = false;
  bool sendOnConnect = false;
  std::optional<std::string> line;  // the command line the modes send

  // The command lists of "AddCmd" in the settings folder: list 1..999 in "Auto".
  std::optional<int> cmdList;
  bool cmdListCyclic = false;

  std::optional<std::string> logTextPath;
  std::optional<std::string> logBinaryPath;
  bool logDelay = false;
  std::optional<std::string> eventsPath;

  // The answer emulator: lists of an ".ecfg" file, answering by itself.
  std::optional<std::string> emulateFile;
  // The HEX parser with "ParserCfgHex" of the settings folder (read only),
  // its result lines on; --hex-parser-log also starts its file log.
  // --a1 / --a2: an additional port, its set and its forwarding.
  struct APortOptions {
    std::optional<std::string> port;  // NAME[,BAUD[,BITS[,PARITY[,STOP]]]]
    std::optional<int> set;           // 1..100
    bool forward = false;
  };
  std::array<APortOptions, 2> aPorts;
  // --hub N=PORT: hub port N (1..16); --hub-forward S:D: row S, column D of
  // the forwarding matrix.
  std::array<std::optional<std::string>, 16> hubPorts;
  std::vector<std::pair<int, int>> hubForwards;

  // --packet-counter: the packet counter with "FiltrSubstrConfig" of the
  // settings folder (read only), its counts printed at exit;
  // --packet-counter-file: its file of matching packets (implies it).
  bool packetCounter = false;
  std::optional<std::string> packetCounterFile;

  bool hexParser = false;
  std::optional<std::string> hexParserLogPath;
  // --text-parser: the TEXT parser with "CfgParsASCII" of the settings
  // folder (read only), its result lines on.
  bool textParser = false;
  std::optional<int> emulateList;  // "Only this one " with this list; else all lists

  // The demo device alone on a pty linked at this path, until a signal.
  std::optional<std::string> demoDevicePath;

  // --generate [N]: configuration N of "CfgPacketGenerator" in "Auto" (0: the
  // stored current one); --generate-count K: it stops after K packets.
  std::optional<int> generate;
  std::optional<uint32_t> generateCount;

  std::optional<int64_t> durationMs;
  std::optional<int64_t> idleExitMs;
};

// Every option with its value, range, setter and --help text, and the
// headings and notes of --help, in the order --help shows them.
std::span<const app::OptionRow<CliOptions>> CliOptionTable();

// Parses argv[1..] by CliOptionTable(); an Error with ErrorCode::kUsage and a one-line message on
// any unknown option, missing or malformed value.
Error ParseCliOptions(int argc, const char* const* argv, CliOptions& out);

// The text of --help: CliOptionTable() between an introduction and the exit
// statuses.
std::string CliUsage();

}  // namespace lorvex::cli
