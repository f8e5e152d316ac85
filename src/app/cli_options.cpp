#include "app/cli_options.h"

#include <charconv>
#include <string_view>

#include "core/main_port_connection.h"

namespace lorvex::cli {
namespace {

Error Usage(const std::string& message) { return Error::Make(ErrorCode::kUsage, message); }

bool ParseInt(std::string_view text, int64_t& value) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// "55AA01", "55 AA 01" or "55:aa:01": tokens of an even number of hex digits.
bool ParseHexBytes(std::string_view text, std::vector<uint8_t>& bytes) {
  bytes.clear();
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == ':' || text[i] == ',') {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && IsHexDigit(text[end])) ++end;
    const bool separatorOrEnd =
        end == text.size() || text[end] == ' ' || text[end] == ':' || text[end] == ',';
    if (end == i || (end - i) % 2 != 0 || !separatorOrEnd) return false;
    for (; i < end; i += 2) {
      bytes.push_back(static_cast<uint8_t>(HexValue(text[i]) * 16 + HexValue(text[i + 1])));
    }
  }
  return !bytes.empty();
}

bool ParseLineEnds(std::string_view list, LineEnds& ends) {
  ends = {};
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t comma = list.find(',', start);
    const std::string_view item =
        list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (item == "0d" || item == "0D") {
      ends.cr = true;
    } else if (item == "0a" || item == "0A") {
      ends.lf = true;
    } else if (item == "00") {
      ends.nul = true;
    } else if (item == "0d0a" || item == "0D0A") {
      ends.crlf = true;
    } else if (!(item.empty() && list.empty())) {
      return false;
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return true;
}

struct ArgReader {
  int argc;
  const char* const* argv;
  int index = 1;

  bool Next(std::string_view& option) {
    if (index >= argc) return false;
    option = argv[index++];
    return true;
  }
  Error Value(std::string_view option, std::string& value) {
    if (index >= argc) return Usage(std::string(option) + " needs a value");
    value = argv[index++];
    return {};
  }
};

Error ParseRanged(std::string_view option, const std::string& text, int64_t min, int64_t max,
                  int64_t& value) {
  if (!ParseInt(text, value) || value < min || value > max) {
    return Usage(std::string(option) + ": '" + text + "' is not a number from " +
                 std::to_string(min) + " to " + std::to_string(max));
  }
  return {};
}

}  // namespace

Error ParseCliOptions(int argc, const char* const* argv, CliOptions& out) {
  ArgReader args{argc, argv};
  std::string_view option;
  std::string value;
  int64_t number = 0;
  while (args.Next(option)) {
    if (option == "--help" || option == "-h") {
      out.help = true;
    } else if (option == "--config-dir") {
      if (Error e = args.Value(option, value); e.failed()) return e;
      out.configDir = value;
    } else if (option == "--set") {
      if (Error e = args.Value(option, value); e.failed()) return e;
      if (Error e = ParseRanged(option, value, 1, 100, number); e.failed()) return e;
      out.set = static_cast<int>(number);
    } else if (option == "--filter") {
      if (Error e = args.Value(option, value); e.failed()) return e;
      out.filterText = value;
    } else if (option == "--filter-mode") {
      if (Error e = args.Value(option, value); e.failed()) return e;
      static const char* const kModes[] = {"capture", "out", "none", "no-out"};
      for (int i = 0; i < 4; ++i) {
        if (value == kModes[i]) out.filterMode = i + 1;
      }
      if (!out.filterMode) {
        return Usage("--filter-mode: '" + value + "' is not one of capture, out, none, no-out");
      }
    } else if (option == "--skip-reps") {
      out.skipRepeats = true;
    } else if (option == "--send-mode") {
      if (Error e = args.Value(option, value); e.failed()) return e;
      if (value == "ascii") {
        out.sendMode = SendMode::kAscii;
      } else if (value == "hex") {
        out.sendMode = SendMode::kHex;
      } else if (value == "dec") {
        out.sendMode = SendMode::kDec;
      } else {
        return Usage("--send-mode: '" + value + "' is not one of ascii, hex, dec");
      }
    } else if (option == "--suffix") {
      if (Error e = args.Value(option, value); e.failed()) return e;
      out.suffix = value;
    } else if (option == "--send") {
      if (Error e = args.Value(option, value); e.failed()) return e;
      out.sends.push_back(value);
    } else if (option == "--exit-on-eof") {
      out.exitOnEof = true;
    } else if (option == "--mode") {
      if (Error e = args.Value(option, value); e.failed()) return e;
      static const char* const kModes[] = {"manual", "when-choosing", "after-answer", "periodic",
                                           "byte-by-byte"};
      for (int i = 0; i < 5; ++i) {
        if (value == kModes[i]) out.mode = SendingModeFromNumber(i + 1);
      }
      if (!out.mode) {
        return Usage("--mode: '" + value +
                     "' is not one of manual, when-choosing, after-answer, periodic, byte-by-byte");
      }
    } else if (option == "--period") {
      if (Error e = args.Value(option, value); e.failed()) return e;
      if (Error e = ParseRanged(option, value, 0, 99'999, number); e.failed()) return e;
      out.periodMs = static_cast<int32_t>(number);
    } else if (option == "--cmd-file") {
      if (Error e = args.Value(option, value); e.failed()) return e;
      if (value.empty()) return Usage("--cmd-file needs a file name");
      out.cmdFile = value;
    } else if (option == "--cyclic") {
      out.cyclic = true;
    } else if (option == "--send-on-connect") {
      out.sendOnConnect = true;
    } else if (option == "--line") {
      if (Error e = args.Value(option, value); e.failed()) return e;
      out.line = value;
    } else if (option == "--port") {
      if (Error e = args.Value(option, value); e.failed()) return e;
      if (value.empty()) return Usage("--port needs a port name");
      out.port = value;
    } else if (option == "--baud") {
      if (Error e = args.Value(option, value); e.failed()) return e;
      // The window falls back to 1200 for a longer text; here that would
      // run the port at a rate nobody asked for.
      if (!IsUsableBaudText(value)) {
        return Usage("--baud: '" + value + "' is not a baud rate of 1 to " +
                     std::to_string(MainPortConnection::kMaxBaudDigits) + " digits");
      }
      out.baud = value;
    } else if (option == "--bits") {
      if (Error e = args.Value(option, value); e.failed()) return e;
      if (Error e = ParseRanged(option, value, 5, 8, number); e.failed()) return e;
      out.dataBits = static_cast<int>(number);
    } else if (option == "--parity") {
      if (Error e = args.Value(option, value); e.failed()) return e;
      static const char* const kNames[] = {"no", "odd", "even", "mark", "space"};
      bool found = false;
      for (int i = 0; i < 5; ++i) {
        if (value == kNames[i]) {
          out.parity = ParityFromIndex(i);
          found = true;
        }
      }
      if (!found) return Usage("--parity: '" + value + "' is not one of no, odd, even, mark, space");
    } else if (option == "--stop") {
      if (Error e = args.Value(option, value); e.failed()) return e;
      if (value == "1") {
        out.stopBits = StopBits::kOne;
      } else if (value == "1.5") {
        out.stopBits = StopBits::kOneAndHalf;
      } else if (value == "2") {
        out.stopBits = StopBits::kTwo;
      } else {
        return Usage("--stop: '" + value + "' is not one of 1, 1.5, 2");
      }
    } else if (option == "--handshake") {
      if (Error e = args.Value(option, value); e.failed()) return e;
      if (value == "none") {
        out.handshake = Handshake::kNone;
      } else if (value == "rtscts") {
        out.handshake = Handshake::kRtsOn;
      } else {
        return Usage("--handshake: '" + value + "' is not one of none, rtscts");
      }
    } else if (option == "--auto-connect") {
      out.autoConnect = true;
    } else if (option == "--read-mode") {
      if (Error e = args.Value(option, value); e.failed()) return e;
      if (value == "ascii") {
        out.readMode = ReadMode::kAscii;
      } else if (value == "hex") {
        out.readMode = ReadMode::kHex;
      } else if (value == "dec") {
        out.readMode = ReadMode::kDec;
      } else if (value == "custom") {
        out.readMode = ReadMode::kCustom;
      } else {
        return Usage("--read-mode: '" + value + "' is not one of ascii, hex, dec, custom");
      }
    } else if (option == "--port-prefix") {
      out.portPrefix = true;
    } else if (option == "--time") {
      out.timePrefix = true;
    } else if (option == "--date") {
      out.datePrefix = true;
    } else if (option == "--count") {
      out.countPrefix = true;
    } else if (option == "--dir") {
      out.directionPrefix = true;
    } else if (option == "--pause") {
      if (Error e = args.Value(option, value); e.failed()) return e;
      if (Error e = ParseRanged(option, value, 0, 9'999'999, number); e.failed()) return e;
      out.pauseMs = static_cast<int32_t>(number);
    } else if (option == "--no-pause") {
      out.noPause = true;
    } else if (option == "--bytes") {
      if (Error e = args.Value(option, value); e.failed()) return e;
      if (Error e = ParseRanged(option, value, 0, 10'000, number); e.failed()) return e;
      out.byteCount = static_cast<int32_t>(number);
    } else if (option == "--eol") {
      if (Error e = args.Value(option, value); e.failed()) return e;
      LineEnds ends;
      if (!ParseLineEnds(value, ends)) {
        return Usage("--eol: '" + value + "' is not a list of 0d, 0a, 00, 0d0a");
      }
      out.lineEnds = ends;
    } else if (option == "--after") {
      if (Error e = args.Value(option, value); e.failed()) return e;
      std::vector<uint8_t> bytes;
      if (!ParseHexBytes(value, bytes) || bytes.size() > 4) {
        return Usage("--after: '" + value + "' is not 1 to 4 hex bytes of two digits each");
      }
      int sameLength = 0;
      for (const auto& a : out.after) sameLength += a.size() == bytes.size() ? 1 : 0;
      if (sameLength >= 2) {
        return Usage("--after: at most two sequences of " + std::to_string(bytes.size()) +
                     " bytes");
      }
      out.after.push_back(bytes);
    } else if (option == "--before") {
      if (Error e = args.Value(option, value); e.failed()) return e;
      std::vector<uint8_t> bytes;
      if (!ParseHexBytes(value, bytes) || bytes.size() != 1) {
        return Usage("--before: '" + value + "' is not one hex byte of two digits");
      }
      if (out.before.size() >= 2) return Usage("--before: at most two bytes");
      out.before.push_back(bytes[0]);
    } else if (option == "--log-text" || option == "--log-bin" || option == "--events") {
      if (Error e = args.Value(option, value); e.failed()) return e;
      if (value.empty()) return Usage(std::string(option) + " needs a file name");
      (option == "--log-text" ? out.logTextPath
                              : option == "--log-bin" ? out.logBinaryPath : out.eventsPath) = value;
    } else if (option == "--log-delay") {
      out.logDelay = true;
    } else if (option == "--emulate") {
      if (Error e = args.Value(option, value); e.failed()) return e;
      if (value.empty()) return Usage("--emulate needs a file name");
      out.emulateFile = value;
    } else if (option == "--emulate-list") {
      if (Error e = args.Value(option, value); e.failed()) return e;
      if (Error e = ParseRanged(option, value, 1, 20, number); e.failed()) return e;
      out.emulateList = static_cast<int>(number);
    } else if (option == "--duration") {
      if (Error e = args.Value(option, value); e.failed()) return e;
      if (Error e = ParseRanged(option, value, 0, INT32_MAX, number); e.failed()) return e;
      out.durationMs = number;
    } else if (option == "--idle-exit") {
      if (Error e = args.Value(option, value); e.failed()) return e;
      if (Error e = ParseRanged(option, value, 0, INT32_MAX, number); e.failed()) return e;
      out.idleExitMs = number;
    } else {
      return Usage("unknown option '" + std::string(option) + "' (see --help)");
    }
  }
  if (!out.help && !out.port && !out.configDir) return Usage("--port is required (see --help)");
  if (out.logDelay && !out.logTextPath) return Usage("--log-delay goes with --log-text");
  if (out.emulateList && !out.emulateFile) return Usage("--emulate-list goes with --emulate");
  return {};
}

std::string CliUsage() {
  return R"(Usage: lorvex-cli --port NAME [options]

Opens a serial port, cuts what arrives into packets and prints every log line
on standard output and every event line on standard error.

Port:
  --port NAME            port name as listed (ttyUSB0) or a path starting with /
  --baud N               baud rate of 1 to 7 digits (default 1200); one the
                         port cannot use is an error
  --bits 5|6|7|8         data bits (default 8)
  --parity no|odd|even|mark|space
  --stop 1|1.5|2         stop bits
  --handshake none|rtscts
  --auto-connect         reconnect when the device comes back after a loss

Display:
  --read-mode ascii|hex|dec|custom
  --port-prefix          PORT+ prefix
  --time                 TIME+ prefix
  --date                 add the date to the time prefix
  --count                CNT+ prefix
  --dir                  DIR prefix

Packet separation (defaults: pause 100 ms and all ASCII line ends):
  --pause MS             cut after a pause of MS milliseconds
  --no-pause             no pause rule
  --bytes N              cut every N bytes (0..10000)
  --eol LIST             exactly these ASCII line ends, any of 0d,0a,00,0d0a
                         (ASCII read mode only)
  --after HEX            cut after this sequence of 1 to 4 bytes (repeatable,
                         two sequences of each length)
  --before HEX           cut in front of this byte (up to twice)

Filter:
  --filter TEXT          the log filter text
  --filter-mode MODE     capture|out|none|no-out ("Capture", "Out in log",
                         "No filter", "No out in log")
  --skip-reps            do not show a line equal to the one before

Sending (each line read from standard input is sent as typed on the
command line, with the suffix):
  --send-mode ascii|hex|dec
  --suffix TEXT          suffix with escapes and checksum markers (default "$0D")
  --send CMD             send CMD once the port is open (repeatable, in order)
  --exit-on-eof          end when standard input ends and everything is sent

Automatic sending:
  --mode MODE            manual|when-choosing|after-answer|periodic|byte-by-byte
                         (the sending modes "Manual", "When choosing", "After
                         answering", "Periodic", "Byte by byte")
  --line TEXT            the command line: what "Periodic", "After answering",
                         "Send on connect" and "Byte by byte" send without a
                         command file
  --period MS            period of "Periodic", 0..99999 ms (default 1000); as in
                         the window, its timer starts one second after start-up
  --cmd-file FILE        command file, one command per line; "Cmd from file" is
                         pressed once the port is open; a line "[delay:]N"
                         pauses "Periodic" for N ms and sets the period to 0
  --cyclic               "Cyclic sending": the command file starts over at its end
  --send-on-connect      "Send on connect": the command line, or the command
                         file, goes out as soon as the port is open
  In "Byte by byte" an empty line on standard input sends the next item of the
  command line (one character, HEX byte or DEC number) without the suffix.

Recording:
  --log-text FILE        record the log lines in a text file (CR LF, 8-bit code page)
  --log-delay            text log in the delay form, with "[delay:]" lines
  --log-bin FILE         record the raw received and sent bytes
  --events FILE          append the event lines to this file

Answer emulator:
  --emulate FILE         answer recognised requests by themselves with the
                         lists of FILE (an ".ecfg" file saved by the window's
                         "Save cfg as..."), as the emulator's "Auto" mode does
  --emulate-list N       search only list N (1..20) instead of all lists

Settings:
  --config-dir DIR       read the settings files of this folder (the window's);
                         the run uses them, options override single values;
                         nothing in the folder is created, converted, renamed
                         or written; a file that cannot be used is named on
                         standard error and defaults are used for this run
  --set N                terminal settings set 1..100 instead of the stored one
                         (without --config-dir: the settings folder of the window)

Run:
  --duration MS          end after MS milliseconds
  --idle-exit MS         end once nothing was read for MS milliseconds and
                         everything received is written out
  --help                 this text

Exit status:
  0  normal end: --duration, --idle-exit, --exit-on-eof or a signal (a signal
     or the end of --duration also stops the loading of a command file;
     --duration counts from the start)
  1  the port cannot be opened, or was lost without --auto-connect
  2  usage error: an unknown option or a bad value, a baud rate of more than
     7 digits or one the port cannot use, a command file or --emulate file
     that cannot be used (missing, not a regular file, a command file larger
     than 64 MiB or without a line, an --emulate file not of 1 to 20 lists)
  3  received bytes were lost: the driver dropped them (its overrun counts) or
     closing the port emptied the FIFO ("lost N bytes" on standard error);
     1, 2 and 4 take precedence
  4  a log file (--log-text, --log-bin, --events) could not be created or
     written ("Logging stopped"): the run ends at once
  5  a command of --send or standard input was refused (the port was
     closed, "Error packet"), also when --exit-on-eof ended the run, unless
     a failure above ended it
)";
}

}  // namespace lorvex::cli
