#pragma once
// Settings of the log filter, repeat skipping, auto-clean and event alerts.
// A terminal settings set keeps its part (LogRuleSetSettings) in this shape,
// so loading a set hands it over whole. Also the rules of their input fields,
// as pure functions the window calls.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lorvex {

// The fields of a terminal settings set.
struct LogRuleSetSettings {
  std::string filterText;      // FiltrLog (stored copy; the live text is LogFilter's)
  std::string autoCleanHex;    // EdtAutoClrStrHex
  std::string autoCleanAscii;  // EdtAutoClrStrAscii
  std::string alertSubstring;  // EdtAExpStr
  int32_t byteCountAlertThreshold = 100;  // EdtCntExpBytes
  int32_t noDataAlertMs = 10000;          // EdtNoData
  int32_t autoCleanLimit = 100000;        // EdtCntClr
  bool noDataAlert = false;       // ChCBNoData
  bool substringAlert = false;    // ChAexpStr
  bool byteCountAlert = false;    // ChCntExpBytes
  bool maximizeOnAlert = true;    // ChExpOnly
  bool fileSentAlert = false;     // ChFileSendEv
  bool autoCleanHexOn = false;    // ChClrLogStrHex
  bool autoCleanAsciiOn = false;  // ChClrLogStrAscii
  bool clearBeforeSend = false;   // ChWhSendClr

  bool operator==(const LogRuleSetSettings&) const = default;
};

// The fields of the global settings record.
struct LogRuleGlobalSettings {
  int32_t filterMode = 3;    // cbbFilterLOg item + 1; 3 "No filter"
  bool skipRepeats = false;  // AScroll "Skip Reps"
};

struct LogRuleSettings {
  LogRuleSetSettings set;
  LogRuleGlobalSettings global;
};

// The three text fields and the filter text are taken below this length;
// a longer text turns the field red and is not taken.
inline constexpr std::size_t kRuleTextLimit = 250;
bool RuleTextTaken(std::string_view text);

// EdtCntClr: 1 to 7 digits.
std::optional<int32_t> AutoCleanLimitEditValue(std::string_view text);
// EdtNoData: 1 to 7 digits.
std::optional<int32_t> NoDataEditValue(std::string_view text);
// EdtCntExpBytes: 1 to 9 digits.
std::optional<int32_t> ByteCountAlertEditValue(std::string_view text);
// EdtAutoClrStrHex lets through 0-9, A-F, the blank and backspace, so the
// text can only be written in the form the HEX log shows.
bool AutoCleanHexAcceptsKey(char key);

}  // namespace lorvex
