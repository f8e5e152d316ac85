#pragma once
// Edits of one emulator list as the window's rows and buttons make them. A
// text that is too long is refused and nothing is stored; the window paints
// the edit red.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "emulator/emulator_list.h"

namespace lorvex {

// kRefused: too long or out of range; nothing was stored.
enum class EditOutcome : uint8_t { kStored, kRefused };

inline constexpr std::size_t kListNameEditLimit = 249;
inline constexpr std::size_t kRequestEditLimit = 254;
inline constexpr std::size_t kAnswerEditLimit = 254;
inline constexpr std::size_t kTailEditLimit = 31;
// "[sendfile:]" + path must stay below this many characters.
inline constexpr std::size_t kSendFileCommandLimit = 255;
inline constexpr std::string_view kSendFileTooLongText =
    "Command length must be less than 255 characters";
// The tail every cleared answer gets: a carriage return.
inline constexpr std::string_view kClearedTail = "$0D";

EditOutcome StoreListName(EmulatorList& list, std::string_view name);
// The text is read in the request's mode (see request_text.h).
EditOutcome StoreRequestText(EmulatorRequest& request, std::string_view text);
EditOutcome StoreAnswerText(EmulatorAnswer& answer, std::string_view text);
EditOutcome StoreAnswerTail(EmulatorAnswer& answer, std::string_view tail);
// The answer becomes "[sendfile:]" followed by the path (a double click on
// the answer edit); refused at 255 characters or more (kSendFileTooLongText).
EditOutcome StoreAnswerFile(EmulatorAnswer& answer, std::string_view path);

// "Display in ASCII mode " / "Display in HEX mode" for all 16 requests.
void SetAllRequestModes(EmulatorList& list, bool hex);
void SetAllRequestsUsed(EmulatorList& list, bool used);
// "Send in ASCII mode " / "Send in HEX mode" for all 16 answers of a request.
void SetAllAnswerModes(EmulatorRequest& request, bool hex);
void SetAllAnswersEnabled(EmulatorRequest& request, bool enabled);

// "Clear list": name "CLEARED " + number, every request and answer emptied,
// tails "$0D", the reserved bytes at 149084 set to 0 and 1 and the reserved
// values at 220080 to 0. The delays stay.
void ClearList(EmulatorList& list, int number);
// "Clear no use cmd": every request that is not used, with all its answers.
void ClearUnusedRequests(EmulatorList& list);
// "Clear no use ans": every answer that is not enabled, in all requests.
void ClearDisabledAnswers(EmulatorList& list);

}  // namespace lorvex
