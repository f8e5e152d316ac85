#include "send/suffix_text.h"

#include "send/checksum_markers.h"

namespace lorvex {

void ExpandSuffixInPlace(std::string& suffix, std::string_view command, SendMode mode) {
  if (mode == SendMode::kDec) {
    suffix.insert(suffix.begin(), ' ');
    return;
  }
  for (int algorithm = 1; algorithm <= kChecksumMarkerCount; ++algorithm) {
    const std::string_view marker = kChecksumMarkers[static_cast<std::size_t>(algorithm - 1)];
    std::size_t at = suffix.find(marker);
    if (at == std::string::npos) continue;
    // The same checksum for every occurrence: it depends on the command only.
    std::string rendered;  // at most five characters, kept in the small buffer
    AppendChecksumText(rendered, algorithm, CalcCsum(command, algorithm, mode));
    // The rendered digits hold no bracket, so no new marker can appear and
    // the search from the start ends.
    while (at != std::string::npos) {
      suffix.replace(at, marker.size(), rendered);
      at = suffix.find(marker);
    }
  }
}

std::string ConvAddStr(std::string_view command, std::string_view suffix, SendMode mode) {
  std::string out(suffix);
  ExpandSuffixInPlace(out, command, mode);
  return out;
}

std::optional<std::string> SuffixToStoreOnLeave(std::string_view fieldText,
                                                std::string_view storedSuffix) {
  const std::string_view kept = fieldText.substr(0, kStoredSuffixMax);
  if (kept == storedSuffix) return std::nullopt;
  return std::string(kept);
}

}  // namespace lorvex
