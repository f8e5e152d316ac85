/*
 * Turns the command line into CliOptions through a table of option rows. ParseCliOptions looks up
 * each argument with app::FindOption and takes its value when the row wants one.
 * app::CheckOptionValue then checks the range or choice and yields a number, and the row's set
 * function stores the result. Rows that carry only .help are help text; CliUsage prints the same
 * table between a fixed head and tail, so help and parsing come from one list. Rules that join
 * several options run after the last argument. ParseAPortChoice checks the port texts of --a1,
 * --a2 and --hub here, and the run parses those texts again when it opens the ports.
 */
#include "app/cli_options.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>

#include "ports/main_port_connection.h"

namespace lorvex::cli {
namespace {

// Every parse failure is a kUsage error carrying this message.
Error Usage(const std::string& message) { return Error::Make(ErrorCode::kUsage, message); }

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Expects a character that IsHexDigit accepted; anything else falls to the upper-case branch.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// "55AA01", "55 AA 01" or "55:aa:01": tokens of an even number of hex digits.
bool ParseHexBytes(std::string_view text, std::vector<uint8_t>& bytes) {
  // Spaces, colons and commas are skipped in any number. Each run of hex digits must have an even
  // length and end at a separator or the end. "55AA,01" gives 55 AA 01; "55AA 1" fails on its odd
  // "1"; "5G" fails because G is neither a digit nor a separator.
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
  // Text made only of separators, or empty text, also gives false.
  return !bytes.empty();
}

// Items are split at commas, and each must be written all lower-case or all upper-case, so "0D0a"
// is refused. An empty list is accepted and leaves all four ends off, but an empty item in a
// non-empty list, as in "0d,,0a" or "0d,", is refused.
bool ParseLineEnds(std::string_view list, LineEnds& ends) {
  ends = {};
  std::size_t start = 0;
  // The <= lets the empty item after a trailing comma be looked at, so it is refused instead of
  // ignored.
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

using Row = app::OptionRow<CliOptions>;
using app::OptionValue;

// The set number of --a1-set / --a2-set.
Error APortSet(CliOptions& o, int index, const OptionValue& v) {
  // v.number has already been held to the row's 1..100 range.
  o.aPorts[static_cast<std::size_t>(index)].set = static_cast<int>(v.number);
  return Error::None();
}

// The text is checked only; the raw text is stored, and ParseAPortChoice runs on it again when the
// port is opened.
Error APortChoiceOption(CliOptions& o, int index, const OptionValue& v) {
  APortChoice choice;
  if (Error e = ParseAPortChoice(v.text, choice); e.failed()) {
    return Usage(std::string(v.option) + ": " + e.message);
  }
  o.aPorts[static_cast<std::size_t>(index)].port = v.text;
  return Error::None();
}

// --hub N=PORT
Error HubPortOption(CliOptions& o, const OptionValue& v) {
  const std::string_view text = v.text;
  const std::size_t eq = text.find('=');
  int n = 0;
  // from_chars reads only the part before '='. Without '=' its range is empty, so it fails.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + (eq == text.npos ? 0 : eq), n);
  // end must land on the '=', so "3x=ttyS0" is refused, as are 0, 17 and text without '='. For
  // example, "4=ttyUSB1,9600" fills slot 3 with "ttyUSB1,9600".
  if (eq == text.npos || ec != std::errc{} || end != text.data() + eq || n < 1 || n > 16) {
    return Usage(std::string(v.option) + ": '" + std::string(text) +
                 "' is not N=PORT with N from 1 to 16");
  }
  APortChoice choice;
  if (Error e = ParseAPortChoice(text.substr(eq + 1), choice); e.failed()) {
    return Usage(std::string(v.option) + ": " + e.message);
  }
  o.hubPorts[static_cast<std::size_t>(n - 1)] = std::string(text.substr(eq + 1));
  return Error::None();
}

// --hub-forward S:D
Error HubForwardOption(CliOptions& o, const OptionValue& v) {
  const std::string_view text = v.text;
  const std::size_t colon = text.find(':');
  int from = 0;
  int to = 0;
  // mid is the colon, or the end of the text when there is none; in that case b is made to fail on
  // purpose.
  const char* mid = text.data() + (colon == text.npos ? text.size() : colon);
  const auto a = std::from_chars(text.data(), mid, from);
  const auto b = colon == text.npos ? std::from_chars_result{mid, std::errc::invalid_argument}
                                    : std::from_chars(mid + 1, text.data() + text.size(), to);
  // Each number must fill its side exactly, so "2:5" passes while "2:5x", "2:" and ":5" fail, as
  // does any number outside 1..16.
  if (a.ec != std::errc{} || a.ptr != mid || b.ec != std::errc{} ||
      b.ptr != text.data() + text.size() || from < 1 || from > 16 || to < 1 || to > 16) {
    return Usage(std::string(v.option) + ": '" + std::string(text) +
                 "' is not S:D with S and D from 1 to 16");
  }
  if (from == to) {
    return Usage(std::string(v.option) + ": a hub port cannot forward to itself");
  }
  // Repeated routes are kept as given and set in this order when the hub ports open.
  o.hubForwards.emplace_back(from, to);
  return Error::None();
}

Error Done() { return Error::None(); }

// A file or port name must not be empty.
Error NeedsName(const OptionValue& v, std::string_view what) {
  // Only emptiness is checked here.
  if (v.text.empty()) return Usage(std::string(v.option) + " needs " + std::string(what));
  return Done();
}

constexpr const char* kUsageHead = R"(Usage: lorvex-cli --port NAME [options]

Opens a serial port, cuts what arrives into packets and prints every log line
on standard output and every event line on standard error.
)";

// The numbers in this text are the ExitStatus values of cli_exit_status.h.
constexpr const char* kUsageTail = R"(
Exit status:
  0  normal end: --duration, --idle-exit, --exit-on-eof or a signal (a signal
     or the end of --duration also stops the loading of a command file;
     --duration counts from the start)
  1  the port cannot be opened, or was lost without --auto-connect
  2  usage error: an unknown option or a bad value, a baud rate of more than
     7 digits or one the port cannot use, a command file or --emulate file
     that cannot be used (missing, not a regular file, a command file larger
     than 64 MiB or without a line, an --emulate file not of 1 to 20 lists),
     a --cmd-list without the file "AddCmd" or whose list has no active row
  3  received bytes were lost: the driver dropped them (its overrun counts) or
     closing the port emptied the FIFO ("lost N bytes" on standard error);
     1, 2 and 4 take precedence
  4  a log file (--log-text, --log-bin, --events) could not be created or
     written ("Logging stopped"): the run ends at once
  5  a command of --send or standard input was refused (the port was
     closed, "Error packet"), or the --send-file file or a "[sendfile:]"
     file was not sent whole, also when --exit-on-eof ended the run, unless
     a failure above ended it
)";

// clang-format off
const Row kCliOptionTable[] = {
  {.help = ""},
  {.help = "Port:"},
  {.name = "--port", .value = "NAME",
   .help = "port name as listed (ttyUSB0) or a path starting with /;\n"
           "\"demo\" for the built-in demo device",
   .set = [](CliOptions& o, const OptionValue& v) {
     if (Error e = NeedsName(v, "a port name"); e.failed()) return e;
     o.port = v.text;
     return Done();
   }},
  {.name = "--baud", .value = "N",
   .help = "baud rate of 1 to 7 digits (default 1200); one the\n"
           "port cannot use is an error",
   .set = [](CliOptions& o, const OptionValue& v) {
     // The window falls back to 1200 for a longer text; here that would
     // run the port at a rate nobody asked for.
     if (!IsUsableBaudText(v.text)) {
       return Usage("--baud: '" + v.text + "' is not a baud rate of 1 to " +
                    std::to_string(MainPortConnection::kMaxBaudDigits) + " digits");
     }
     o.baud = v.text;
     return Done();
   }},
  {.name = "--bits", .value = "5|6|7|8", .help = "data bits (default 8)",
   .set = [](CliOptions& o, const OptionValue& v) {
     // CheckOptionValue has already held the number to .min and .max, 5..8.
     o.dataBits = static_cast<int>(v.number);
     return Done();
   }, .min = 5, .max = 8},
  {.name = "--parity", .value = "no|odd|even|mark|space",
   .set = [](CliOptions& o, const OptionValue& v) {
     // The index of the chosen word in .choices goes to ParityFromIndex: no 0, odd 1, even 2, mark
     // 3, space 4.
     o.parity = ParityFromIndex(static_cast<int>(v.number));
     return Done();
   }, .choices = "no|odd|even|mark|space"},
  {.name = "--stop", .value = "1|1.5|2", .help = "stop bits",
   .set = [](CliOptions& o, const OptionValue& v) {
     static constexpr StopBits kStops[] = {StopBits::kOne, StopBits::kOneAndHalf, StopBits::kTwo};
     // v.number is the index of the word in .choices, and the array follows that order, so "1.5"
     // is index 1, kOneAndHalf.
     o.stopBits = kStops[v.number];
     return Done();
   }, .choices = "1|1.5|2"},
  {.name = "--handshake", .value = "none|rtscts",
   .set = [](CliOptions& o, const OptionValue& v) {
     // With only two choices, any index other than 0 means rtscts.
     o.handshake = v.number == 0 ? Handshake::kNone : Handshake::kRtsOn;
     return Done();
   }, .choices = "none|rtscts"},
  {.name = "--auto-connect", .help = "reconnect when the device comes back after a loss",
   .set = [](CliOptions& o, const OptionValue&) { o.autoConnect = true; return Done(); }},
  {.name = "--dtr", .value = "on|off", .help = "DTR line (default on)",
   .set = [](CliOptions& o, const OptionValue& v) { o.dtr = v.number == 0; return Done(); },
   .choices = "on|off"},
  {.name = "--rts", .value = "on|off",
   .help = "RTS line (default off; --handshake rtscts holds it on)",
   .set = [](CliOptions& o, const OptionValue& v) { o.rts = v.number == 0; return Done(); },
   .choices = "on|off"},
  {.name = "--break", .value = "MS", .help = "send a break of MS milliseconds once the port is open",
   .set = [](CliOptions& o, const OptionValue& v) {
     // Held to 1..kMaxBreakMs by the row, so 0 cannot be given.
     o.breakMs = static_cast<int>(v.number);
     return Done();
   }, .min = 1, .max = ModemLineMonitor::kMaxBreakMs},
  {.help = "  Changes of the CTS, DSR, DCD and RI lines are event lines (\"Modem lines: CTS\n"
           "  on\"). A device without modem lines (a pty) says \"not supported by this\n"
           "  device\" for --dtr, --rts and --break."},
  {.help = ""},
  {.help = "Display:"},
  {.name = "--read-mode", .value = "ascii|hex|dec|custom",
   .set = [](CliOptions& o, const OptionValue& v) {
     static constexpr ReadMode kModes[] = {ReadMode::kAscii, ReadMode::kHex, ReadMode::kDec,
                                           ReadMode::kCustom};
     // The array follows the order of .choices: ascii 0, hex 1, dec 2, custom 3.
     o.readMode = kModes[v.number];
     return Done();
   }, .choices = "ascii|hex|dec|custom"},
  {.name = "--port-prefix", .help = "PORT+ prefix",
   .set = [](CliOptions& o, const OptionValue&) { o.portPrefix = true; return Done(); }},
  {.name = "--time", .help = "TIME+ prefix",
   .set = [](CliOptions& o, const OptionValue&) { o.timePrefix = true; return Done(); }},
  {.name = "--date", .help = "add the date to the time prefix",
   .set = [](CliOptions& o, const OptionValue&) { o.datePrefix = true; return Done(); }},
  {.name = "--count", .help = "CNT+ prefix",
   .set = [](CliOptions& o, const OptionValue&) { o.countPrefix = true; return Done(); }},
  {.name = "--dir", .help = "DIR prefix",
   .set = [](CliOptions& o, const OptionValue&) { o.directionPrefix = true; return Done(); }},
  {.help = ""},
  {.help = "Packet separation (defaults: pause 100 ms and all ASCII line ends):"},
  {.name = "--pause", .value = "MS", .help = "cut after a pause of MS milliseconds",
   .set = [](CliOptions& o, const OptionValue& v) {
     // The row allows 0 to 9999999 ms; turning the rule off is the separate --no-pause flag.
     o.pauseMs = static_cast<int32_t>(v.number);
     return Done();
   }, .min = 0, .max = 9'999'999},
  {.name = "--no-pause", .help = "no pause rule",
   .set = [](CliOptions& o, const OptionValue&) { o.noPause = true; return Done(); }},
  {.name = "--bytes", .value = "N", .help = "cut every N bytes (0..10000)",
   .set = [](CliOptions& o, const OptionValue& v) {
     // The row bounds it to 0..10000.
     o.byteCount = static_cast<int32_t>(v.number);
     return Done();
   }, .min = 0, .max = 10'000},
  {.name = "--eol", .value = "LIST",
   .help = "exactly these ASCII line ends, any of 0d,0a,00,0d0a\n"
           "(ASCII read mode only)",
   .set = [](CliOptions& o, const OptionValue& v) {
     LineEnds ends;
     // ends is reset inside ParseLineEnds, so a repeated --eol replaces the earlier list instead
     // of adding to it.
     if (!ParseLineEnds(v.text, ends)) {
       return Usage("--eol: '" + v.text + "' is not a list of 0d, 0a, 00, 0d0a");
     }
     o.lineEnds = ends;
     return Done();
   }},
  {.name = "--after", .value = "HEX",
   .help = "cut after this sequence of 1 to 4 bytes (repeatable,\n"
           "two sequences of each length)",
   .set = [](CliOptions& o, const OptionValue& v) {
     std::vector<uint8_t> bytes;
     // The length is checked after parsing, so "55AA0102FF" is refused as five bytes, and "55 AA"
     // is accepted as two.
     if (!ParseHexBytes(v.text, bytes) || bytes.size() > 4) {
       return Usage("--after: '" + v.text + "' is not 1 to 4 hex bytes of two digits each");
     }
     int sameLength = 0;
     // Counts earlier sequences of the same length. With 0D and 0A already given, a third one-byte
     // sequence is refused, while a two-byte one is still taken.
     for (const auto& a : o.after) sameLength += a.size() == bytes.size() ? 1 : 0;
     if (sameLength >= 2) {
       return Usage("--after: at most two sequences of " + std::to_string(bytes.size()) +
                    " bytes");
     }
     o.after.push_back(bytes);
     return Done();
   }},
  {.name = "--before", .value = "HEX", .help = "cut in front of this byte (up to twice)",
   .set = [](CliOptions& o, const OptionValue& v) {
     std::vector<uint8_t> bytes;
     if (!ParseHexBytes(v.text, bytes) || bytes.size() != 1) {
       return Usage("--before: '" + v.text + "' is not one hex byte of two digits");
     }
     // Only single bytes are allowed here, and at most two of them.
     if (o.before.size() >= 2) return Usage("--before: at most two bytes");
     o.before.push_back(bytes[0]);
     return Done();
   }},
  {.help = ""},
  {.help = "Filter:"},
  {.name = "--filter", .value = "TEXT", .help = "the log filter text",
   .set = [](CliOptions& o, const OptionValue& v) { o.filterText = v.text; return Done(); }},
  {.name = "--filter-mode", .value = "MODE",
   .help = "capture|out|none|no-out (\"Capture\", \"Out in log\",\n"
           "\"No filter\", \"No out in log\")",
   .set = [](CliOptions& o, const OptionValue& v) {
     // The choices are 0-based but the stored mode starts at 1: capture 1, out 2, none 3, no-out
     // 4.
     o.filterMode = static_cast<int32_t>(v.number) + 1;
     return Done();
   }, .choices = "capture|out|none|no-out"},
  {.name = "--skip-reps", .help = "do not show a line equal to the one before",
   .set = [](CliOptions& o, const OptionValue&) { o.skipRepeats = true; return Done(); }},
  {.help = ""},
  {.help = "Sending (each line read from standard input is sent as typed on the\n"
           "command line, with the suffix):"},
  {.name = "--send-mode", .value = "ascii|hex|dec",
   .set = [](CliOptions& o, const OptionValue& v) {
     static constexpr SendMode kModes[] = {SendMode::kAscii, SendMode::kHex, SendMode::kDec};
     // The array follows the order of .choices.
     o.sendMode = kModes[v.number];
     return Done();
   }, .choices = "ascii|hex|dec"},
  {.name = "--suffix", .value = "TEXT",
   .help = "suffix with escapes and checksum markers (default \"$0D\")",
   .set = [](CliOptions& o, const OptionValue& v) { o.suffix = v.text; return Done(); }},
  {.name = "--send", .value = "CMD",
   .help = "send CMD once the port is open (repeatable, in order)",
   .set = [](CliOptions& o, const OptionValue& v) { o.sends.push_back(v.text); return Done(); }},
  {.name = "--exit-on-eof", .help = "end when standard input ends and everything is sent",
   .set = [](CliOptions& o, const OptionValue&) { o.exitOnEof = true; return Done(); }},
  {.name = "--send-file", .value = "FILE",
   .help = "send FILE as \"Send File...\" does once the port is open:\n"
           "packets of 20480 bytes, progress on standard error; at\n"
           "most 16 MiB - 2 bytes; --idle-exit and --exit-on-eof\n"
           "wait until it is sent ('--send [sendfile:]FILE' sends\n"
           "it raw instead)",
   .set = [](CliOptions& o, const OptionValue& v) {
     if (Error e = NeedsName(v, "a file name"); e.failed()) return e;
     o.sendFile = v.text;
     return Done();
   }},
  {.help = ""},
  {.help = "Automatic sending:"},
  {.name = "--mode", .value = "MODE",
   .help = "manual|when-choosing|after-answer|periodic|byte-by-byte\n"
           "(the sending modes \"Manual\", \"When choosing\", \"After\n"
           "answering\", \"Periodic\", \"Byte by byte\")",
   .set = [](CliOptions& o, const OptionValue& v) {
     // Sending modes are numbered from 1, so manual is 1 and byte-by-byte is 5.
     o.mode = SendingModeFromNumber(static_cast<int>(v.number) + 1);
     return Done();
   }, .choices = "manual|when-choosing|after-answer|periodic|byte-by-byte"},
  {.name = "--line", .value = "TEXT",
   .help = "the command line: what \"Periodic\", \"After answering\",\n"
           "\"Send on connect\" and \"Byte by byte\" send without a\n"
           "command file",
   .set = [](CliOptions& o, const OptionValue& v) { o.line = v.text; return Done(); }},
  {.name = "--period", .value = "MS",
   .help = "period of \"Periodic\", 0..99999 ms (default 1000); as in\n"
           "the window, its timer starts one second after start-up",
   .set = [](CliOptions& o, const OptionValue& v) {
     // The row bounds it to 0..99999 ms.
     o.periodMs = static_cast<int32_t>(v.number);
     return Done();
   }, .min = 0, .max = 99'999},
  {.name = "--cmd-file", .value = "FILE",
   .help = "command file, one command per line; \"Cmd from file\" is\n"
           "pressed once the port is open; a line \"[delay:]N\"\n"
           "pauses \"Periodic\" for N ms and sets the period to 0",
   .set = [](CliOptions& o, const OptionValue& v) {
     if (Error e = NeedsName(v, "a file name"); e.failed()) return e;
     o.cmdFile = v.text;
     return Done();
   }},
  {.name = "--cyclic",
   .help = "\"Cyclic sending\": the command file starts over at its end",
   .set = [](CliOptions& o, const OptionValue&) { o.cyclic = true; return Done(); }},
  {.name = "--send-on-connect",
   .help = "\"Send on connect\": the command line, or the command\n"
           "file, goes out as soon as the port is open",
   .set = [](CliOptions& o, const OptionValue&) { o.sendOnConnect = true; return Done(); }},
  {.name = "--cmd-list", .value = "N",
   .help = "send command list N (1..999) of the file \"AddCmd\" in the\n"
           "settings folder (read only) in \"Auto\" once the port is\n"
           "open: its active rows, each followed by its pause",
   .set = [](CliOptions& o, const OptionValue& v) {
     // The row bounds it to 1..999, the list numbers of the file.
     o.cmdList = static_cast<int>(v.number);
     return Done();
   }, .min = 1, .max = 999},
  {.name = "--hex-parser",
   .help = "run the HEX parser with the lists of \"ParserCfgHex\" in the\n"
           "settings folder (read only); lists whose \"Main\" target is on\n"
           "print their \"[ParsH001] ...\" lines (needs --read-mode hex)",
   .set = [](CliOptions& o, const OptionValue&) { o.hexParser = true; return Done(); }},
  {.name = "--hex-parser-log", .value = "FILE",
   .help = "with --hex-parser: \"Start LOG in file\" into FILE",
   .set = [](CliOptions& o, const OptionValue& v) {
     o.hexParserLogPath = v.text;
     return Done();
   }},
  {.name = "--text-parser",
   .help = "run the TEXT parser with the lists of \"CfgParsASCII\" in the\n"
           "settings folder (read only); lists whose \"Main\" target is on\n"
           "print their \"[ParsA001] ...\" lines",
   .set = [](CliOptions& o, const OptionValue&) { o.textParser = true; return Done(); }},
  {.name = "--cmd-list-cyclic", .help = "\"Cyclic\": the command list starts over at its end",
   .set = [](CliOptions& o, const OptionValue&) { o.cmdListCyclic = true; return Done(); }},
  {.help = "  In \"Byte by byte\" an empty line on standard input sends the next item of the\n"
           "  command line (one character, HEX byte or DEC number) without the suffix."},
  {.help = ""},
  {.help = "Additional ports (A1, A2):"},
  {.name = "--a1", .value = "PORT",
   .help = "open A1 beside the main port; PORT is\n"
           "NAME[,BAUD[,BITS[,PARITY[,STOP]]]] with the values --baud,\n"
           "--bits, --parity and --stop take (default 1200,8,no,1); its\n"
           "packets are log lines with its prefix and colour",
   .set = [](CliOptions& o, const OptionValue& v) { return APortChoiceOption(o, 0, v); }},
  {.name = "--a2", .value = "PORT", .help = "the same for A2",
   .set = [](CliOptions& o, const OptionValue& v) { return APortChoiceOption(o, 1, v); }},
  {.name = "--a1-set", .value = "N",
   .help = "A1's settings set 1..100 of \"PortsAddCfg\" in --config-dir\n"
           "(default: its stored current set, or a new set's defaults)",
   .set = [](CliOptions& o, const OptionValue& v) { return APortSet(o, 0, v); },
   .min = 1, .max = 100},
  {.name = "--a2-set", .value = "N", .help = "the same for A2",
   .set = [](CliOptions& o, const OptionValue& v) { return APortSet(o, 1, v); },
   .min = 1, .max = 100},
  {.name = "--a1-forward", .help = "send every A1 packet on A2 (\"Additional port 2\")",
   .set = [](CliOptions& o, const OptionValue&) { o.aPorts[0].forward = true; return Done(); }},
  {.name = "--a2-forward", .help = "send every A2 packet on A1 (\"Additional port 1\")",
   .set = [](CliOptions& o, const OptionValue&) { o.aPorts[1].forward = true; return Done(); }},
  {.help = ""},
  {.help = "Port hub (B1..B16):"},
  {.name = "--hub", .value = "N=PORT",
   .help = "open hub port N (1..16) beside the main port (repeatable);\n"
           "PORT as for --a1; its record of \"CfgPortsB_test1\" in\n"
           "--config-dir (read only; defaults when missing) gives its\n"
           "alias, prefix, display mode, cutting rules and the files it\n"
           "records into (appended to); its packets are log lines\n"
           "prefixed with its alias (\"Port\" + N by default)",
   .set = HubPortOption},
  {.name = "--hub-forward", .value = "S:D",
   .help = "send every packet of hub port S on hub port D (repeatable)",
   .set = HubForwardOption},
  {.help = ""},
  {.help = "Packet counter:"},
  {.name = "--packet-counter",
   .help = "count the packets of every port that contain the substrings of\n"
           "\"FiltrSubstrConfig\" in the settings folder (read only); at\n"
           "exit one line per port and row with a count on standard\n"
           "error: \"packet counter PORT FNN COUNT\", PORT being MAIN,\n"
           "\"PA 1\", \"PA 2\" or PB01..PB16",
   .set = [](CliOptions& o, const OptionValue&) { o.packetCounter = true; return Done(); }},
  {.name = "--packet-counter-file", .value = "FILE",
   .help = "with the packet counter: its matching packets into FILE\n"
           "(created anew; CR LF lines); implies --packet-counter",
   .set = [](CliOptions& o, const OptionValue& v) {
     if (Error e = NeedsName(v, "a file name"); e.failed()) return e;
     // A file turns the counter on as well, so --packet-counter need not be given with it.
     o.packetCounter = true;
     o.packetCounterFile = v.text;
     return Done();
   }},
  {.help = ""},
  {.help = "Recording:"},
  {.name = "--log-text", .value = "FILE",
   .help = "record the log lines in a text file (CR LF, 8-bit code page)",
   .set = [](CliOptions& o, const OptionValue& v) {
     if (Error e = NeedsName(v, "a file name"); e.failed()) return e;
     o.logTextPath = v.text;
     return Done();
   }},
  {.name = "--log-delay", .help = "text log in the delay form, with \"[delay:]\" lines",
   .set = [](CliOptions& o, const OptionValue&) { o.logDelay = true; return Done(); }},
  {.name = "--log-bin", .value = "FILE", .help = "record the raw received and sent bytes",
   .set = [](CliOptions& o, const OptionValue& v) {
     if (Error e = NeedsName(v, "a file name"); e.failed()) return e;
     o.logBinaryPath = v.text;
     return Done();
   }},
  {.name = "--events", .value = "FILE", .help = "append the event lines to this file",
   .set = [](CliOptions& o, const OptionValue& v) {
     if (Error e = NeedsName(v, "a file name"); e.failed()) return e;
     o.eventsPath = v.text;
     return Done();
   }},
  {.help = ""},
  {.help = "Answer emulator:"},
  {.name = "--demo-device", .value = "PATH",
   .help = "run only the demo device, on a new pty linked at PATH,\n"
           "at the line settings given, until interrupted",
   .set = [](CliOptions& o, const OptionValue& v) {
     if (Error e = NeedsName(v, "a path"); e.failed()) return e;
     o.demoDevicePath = v.text;
     return Done();
   }},
  {.name = "--emulate", .value = "FILE",
   .help = "answer recognised requests by themselves with the\n"
           "lists of FILE (an \".ecfg\" file saved by the window's\n"
           "\"Save cfg as...\"), as the emulator's \"Auto\" mode does",
   .set = [](CliOptions& o, const OptionValue& v) {
     if (Error e = NeedsName(v, "a file name"); e.failed()) return e;
     o.emulateFile = v.text;
     return Done();
   }},
  {.name = "--emulate-list", .value = "N",
   .help = "search only list N (1..20) instead of all lists",
   .set = [](CliOptions& o, const OptionValue& v) {
     // The cross check after the loop refuses this without --emulate.
     o.emulateList = static_cast<int>(v.number);
     return Done();
   }, .min = 1, .max = 20},
  {.help = ""},
  {.help = "Packet generator:"},
  {.name = "--generate", .value = "[N]",
   .help = "send the packets of configuration N (1..100) of\n"
           "\"CfgPacketGenerator\" in --config-dir (read only; default its\n"
           "stored current one) in \"Auto\", at its period range, from\n"
           "the start",
   .set = [](CliOptions& o, const OptionValue& v) {
     // When no value is given, number is 0 and generate holds 0, which the generator reads as
     // keeping the stored current configuration.
     o.generate = static_cast<int>(v.number);
     return Done();
   }, .min = 1, .max = 100, .valueOptional = true},
  {.name = "--generate-count", .value = "K",
   .help = "stop the generator after K packets (with --idle-exit the\n"
           "run ends once they are sent)",
   .set = [](CliOptions& o, const OptionValue& v) {
     // The 1..INT32_MAX range fits in uint32_t, so the cast loses nothing.
     o.generateCount = static_cast<uint32_t>(v.number);
     return Done();
   }, .min = 1, .max = INT32_MAX},
  {.help = ""},
  {.help = "Settings:"},
  {.name = "--config-dir", .value = "DIR",
   .help = "read the settings files of this folder (the window's);\n"
           "the run uses them, options override single values;\n"
           "nothing in the folder is created, converted, renamed\n"
           "or written; a file that cannot be used is named on\n"
           "standard error and defaults are used for this run",
   .set = [](CliOptions& o, const OptionValue& v) { o.configDir = v.text; return Done(); }},
  {.name = "--set", .value = "N",
   .help = "terminal settings set 1..100 instead of the stored one\n"
           "(without --config-dir: the settings folder of the window)",
   .set = [](CliOptions& o, const OptionValue& v) {
     // The row bounds it to 1..100.
     o.set = static_cast<int>(v.number);
     return Done();
   }, .min = 1, .max = 100},
  {.help = ""},
  {.help = "Run:"},
  {.name = "--duration", .value = "MS", .help = "end after MS milliseconds",
   .set = [](CliOptions& o, const OptionValue& v) { o.durationMs = v.number; return Done(); },
   .min = 0, .max = INT32_MAX},
  {.name = "--idle-exit", .value = "MS",
   .help = "end once nothing was read for MS milliseconds and\n"
           "everything received is written out",
   .set = [](CliOptions& o, const OptionValue& v) { o.idleExitMs = v.number; return Done(); },
   .min = 0, .max = INT32_MAX},
  {.name = "--help", .help = "this text",
   .set = [](CliOptions& o, const OptionValue&) { o.help = true; return Done(); },
   .alias = "-h"},
};
// clang-format on

}  // namespace

// Gives the table as a span, which FindOption, CheckOptionValue and OptionUsageLines all work on.
std::span<const app::OptionRow<CliOptions>> CliOptionTable() { return kCliOptionTable; }

Error ParseCliOptions(int argc, const char* const* argv, CliOptions& out) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    const Row* row = app::FindOption(CliOptionTable(), option);
    if (row == nullptr) return Usage("unknown option '" + std::string(option) + "' (see --help)");
    std::string text;
    bool given = false;
    if (row->TakesValue()) {
      // An optional value is taken only when another argument follows and does not start with '-'.
      // "--generate --time" leaves --generate without a number, while "--generate 5" takes 5.
      given = i + 1 < argc && !(row->valueOptional && argv[i + 1][0] == '-');
      if (!given && !row->valueOptional) return Usage(std::string(option) + " needs a value");
      // ++i uses up the value, so the next pass starts after it.
      if (given) text = argv[++i];
    }
    int64_t number = 0;
    // Flags are checked too, with empty text; only a missing optional value skips the check,
    // leaving number at 0.
    if (given || !row->valueOptional) {
      if (Error e = app::CheckOptionValue(*row, option, text, number); e.failed()) return e;
    }
    // Options are applied in command-line order, so a later repeat of a single-valued option
    // overwrites the earlier one.
    if (Error e = row->set(out, OptionValue{option, text, number}); e.failed()) return e;
  }
  // --help, --config-dir or --demo-device without --port also gets past this check.
  if (!out.help && !out.port && !out.configDir && !out.demoDevicePath) {
    return Usage("--port is required (see --help)");
  }
  // These rules run after all arguments, so the order in which the options appear does not matter
  // to them.
  if (out.logDelay && !out.logTextPath) return Usage("--log-delay goes with --log-text");
  if (out.emulateList && !out.emulateFile) return Usage("--emulate-list goes with --emulate");
  return {};
}

std::string CliUsage() {
  // Help rows come from the same table the parser searches, so a new row appears in --help as
  // well.
  return kUsageHead + app::OptionUsageLines(CliOptionTable()) + kUsageTail;
}

// Splits at every comma and keeps empty parts: "ttyS0" gives one part and "ttyS0,9600,7,even,2"
// gives five. Values not given keep the LineSettings defaults.
Error ParseAPortChoice(std::string_view text, APortChoice& choice) {
  // Reset first, so a failed parse never leaves values from an earlier call.
  choice = APortChoice{};
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // Checked before any part is read, so "a,b,c,d,e,f" fails on its count alone.
  if (parts.size() > 5) return Usage("'" + std::string(text) + "' has more than five parts");
  // Empty text gives one empty part and fails here.
  if (parts[0].empty()) return Usage("a port name is missing");
  choice.name = std::string(parts[0]);
  if (parts.size() > 1) {
    // The explicit empty test refuses "ttyS0," and "ttyS0,,8", whatever IsUsableBaudText does with
    // empty text.
    if (!IsUsableBaudText(parts[1]) || parts[1].empty()) {
      return Usage("'" + std::string(parts[1]) + "' is not a baud rate of 1 to " +
                   std::to_string(MainPortConnection::kMaxBaudDigits) + " digits");
    }
    choice.line.baudRate = static_cast<uint32_t>(std::stoul(std::string(parts[1])));
  }
  if (parts.size() > 2) {
    // Exactly one character from 5 to 8, so "08" and "9" are refused.
    if (parts[2].size() != 1 || parts[2][0] < '5' || parts[2][0] > '8') {
      return Usage("'" + std::string(parts[2]) + "' is not 5, 6, 7 or 8 data bits");
    }
    choice.line.dataBits = static_cast<uint8_t>(parts[2][0] - '0');
  }
  if (parts.size() > 3) {
    static constexpr std::string_view kParities[] = {"no", "odd", "even", "mark", "space"};
    const auto* found = std::find(std::begin(kParities), std::end(kParities), parts[3]);
    if (found == std::end(kParities)) {
      return Usage("'" + std::string(parts[3]) + "' is not no, odd, even, mark or space");
    }
    // The index follows the order of the --parity choices, which go through the same
    // ParityFromIndex.
    choice.line.parity = ParityFromIndex(static_cast<int>(found - std::begin(kParities)));
  }
  if (parts.size() > 4) {
    // Only these three exact texts are accepted; "1.0" is refused.
    if (parts[4] == "1") {
      choice.line.stopBits = StopBits::kOne;
    } else if (parts[4] == "1.5") {
      choice.line.stopBits = StopBits::kOneAndHalf;
    } else if (parts[4] == "2") {
      choice.line.stopBits = StopBits::kTwo;
    } else {
      return Usage("'" + std::string(parts[4]) + "' is not 1, 1.5 or 2 stop bits");
    }
  }
  return Error::None();
}

}  // namespace lorvex::cli
