#pragma once
// The suffix of a command (the suffix field AddStrCmd): expansion of its
// checksum markers before it is turned into bytes, and the rules of the field
// itself that are not widget work.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "send/send_mode.h"

namespace lorvex {

inline constexpr std::string_view kSuffixFieldDefault = "$0D";
// The hint of AddStrCmd.
inline constexpr std::string_view kSuffixFieldHint =
    "Example: $0D$0A, *[XOR_8 (1..n)]$0D$0A. The list of algorithms for the counting of the "
    "control sum is controlled by pressing the \"Down arrow\".";
// Longest suffix a terminal settings set keeps.
inline constexpr std::size_t kStoredSuffixMax = 101;

// ConvAddStr: the suffix with every checksum marker replaced by the checksum
// of the command, computed over the command alone. In "DEC" mode markers mean
// nothing and the suffix comes back unchanged behind one blank, which keeps
// its numbers apart from the command's last number. Dollar escapes are left
// for the encoder.
std::string ConvAddStr(std::string_view command, std::string_view suffix, SendMode mode);
// The same, in place: suffix holds the suffix text on entry and the expanded
// text on return (no allocation once the string has room).
void ExpandSuffixInPlace(std::string& suffix, std::string_view command, SendMode mode);

// The suffix field loses the focus: the text to store in the current settings
// set (cut to 101 characters) when it differs from the stored one, after which
// the sets are saved; nothing when it is the same.
std::optional<std::string> SuffixToStoreOnLeave(std::string_view fieldText,
                                                std::string_view storedSuffix);

}  // namespace lorvex
