#pragma once
// The file "CfgParsASCII" in the settings folder: the TEXT parser's 200
// lists, list 1 first (3,056,000 bytes). Read when the program starts (made
// with the defaults when missing); written when the parser's settings were
// changed and its window closes. A file shorter than 200 lists gives its
// complete lists (the rest keep their defaults) and is kept aside as
// "CfgParsASCII.bad" before it is rewritten; bytes past the 200 lists are
// ignored with a note. A parameter number 0 read from the file becomes 1.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"
#include "core/settings_file_load.h"
#include "parsers/text_list_settings.h"

namespace lorvex {

inline constexpr std::string_view kTextParserFileName = "CfgParsASCII";
inline constexpr int kTextParserListCount = 200;
inline constexpr std::size_t kTextParserFileSize =
    static_cast<std::size_t>(kTextParserListCount) * TextListSettings::kRecordSize;
static_assert(kTextParserFileSize == 3'056'000);

using TextParserLists = std::vector<TextListSettings>;  // always 200

TextParserLists DefaultTextParserLists();
[[nodiscard]] Error EncodeTextParserLists(const TextParserLists& lists, std::vector<uint8_t>& bytes);
// Overwrites the lists the bytes hold whole; true when all 200 were there.
bool DecodeTextParserLists(std::span<const uint8_t> bytes, TextParserLists& lists);

// The current list: the last list whose current-list marker is set, 1 if none.
int MarkedCurrentList(const TextParserLists& lists);

class TextParserSettingsStore {
 public:
  explicit TextParserSettingsStore(std::string folder);

  std::string Path() const;
  SettingsFileLoadReport Load();
  // For the command-line program: reads, never writes.
  SettingsFileLoadReport LoadReadOnly();
  // Writes all 200 lists (new file, then renamed over the old one).
  // "Error saving to file CfgParsASCII" with the reason on failure.
  [[nodiscard]] Error Save() const;

  const TextParserLists& Lists() const { return lists_; }
  void SetLists(const TextParserLists& lists);

 private:
  bool ReadFile(SettingsFileLoadReport& report);

  std::string folder_;
  TextParserLists lists_ = DefaultTextParserLists();
};

}  // namespace lorvex
