#pragma once
// The answer templates of the emulator: per list five templates, each a text
// to look for in an answer and ten replacement texts, one of which is put in
// its place when the answer is sent. All 20 lists' templates form the one
// record of "CfgReplace" (282700 bytes).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lorvex {

inline constexpr int kTemplatesPerList = 5;
inline constexpr int kReplacementsPerTemplate = 10;

struct TemplateReplacement {
  std::string text;  // up to 255 characters
  bool on = false;
  bool operator==(const TemplateReplacement&) const = default;
};

struct AnswerTemplate {
  std::string text;  // up to 255 characters
  bool on = false;
  std::array<TemplateReplacement, kReplacementsPerTemplate> replacements;

  // Replacement k counted from 1.
  TemplateReplacement& Replacement(int k) { return replacements[static_cast<std::size_t>(k - 1)]; }
  const TemplateReplacement& Replacement(int k) const {
    return replacements[static_cast<std::size_t>(k - 1)];
  }
  bool operator==(const AnswerTemplate&) const = default;
};

// The template block of one list ("Copy List" / "Paste List" move it whole).
struct ListTemplates {
  std::array<AnswerTemplate, kTemplatesPerList> templates;

  // Template t counted from 1.
  AnswerTemplate& Template(int t) { return templates[static_cast<std::size_t>(t - 1)]; }
  const AnswerTemplate& Template(int t) const { return templates[static_cast<std::size_t>(t - 1)]; }
  bool operator==(const ListTemplates&) const = default;
};

struct TemplateStore {
  static constexpr std::size_t kRecordSize = 282700;
  static constexpr std::size_t kTextCapacity = 255;

  std::array<ListTemplates, 20> lists;

  // The templates of list n counted from 1.
  ListTemplates& List(int n) { return lists[static_cast<std::size_t>(n - 1)]; }
  const ListTemplates& List(int n) const { return lists[static_cast<std::size_t>(n - 1)]; }
  bool operator==(const TemplateStore&) const = default;
};

void EncodeTemplateStore(const TemplateStore& store,
                         std::span<uint8_t, TemplateStore::kRecordSize> rec);
void DecodeTemplateStore(std::span<const uint8_t, TemplateStore::kRecordSize> rec,
                         TemplateStore& store);

// "CLR Flags": all 5 templates and 50 replacements off.
void SwitchTemplatesOff(ListTemplates& block);
// "SET Flags": each on exactly when its text is not empty.
void SwitchTemplatesOnWhereText(ListTemplates& block);
// "Clear List": all off and all texts empty.
void ClearTemplates(ListTemplates& block);

// A replacement text whose length is a multiple of 3 and that begins with "$"
// is a sequence of "$XX" byte codes.
bool IsByteCodeText(std::string_view text);
// True for a byte-code text with a "$00" in it (the window paints it yellow).
bool ByteCodeTextHasZero(std::string_view text);
// The colour a replacement edit signals: yellow for a byte-code text with a
// "$00" in it (attention outweighs the switch), else lime while it is on.
enum class ReplacementSignal : uint8_t { kNone, kLime, kYellow };
ReplacementSignal ReplacementFieldSignal(const TemplateReplacement& replacement);
// The text a replacement puts into an answer: a byte-code text becomes the
// bytes themselves in ASCII mode and the codes "41 42" (upper case, single
// blanks between) in HEX mode; any other text stays as it is. A character
// that is not a hexadecimal digit counts as 0. Appends to out.
void AppendReplacementText(std::string_view text, bool hexMode, std::string& out);

}  // namespace lorvex
