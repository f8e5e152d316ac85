#pragma once
// A program's command-line options as one table. Each row names an option,
// says how its value is checked, what it sets and what --help says about it,
// so that the parser and the usage text are made from the same rows and cannot
// drift apart. Rows without a name are lines of the usage text (headings,
// notes, blank lines).

#include <charconv>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/error.h"

namespace lorvex::app {

// A value as the setter gets it: the text given, and the number it is (for a
// row with a range) or the index of its word (for a row with choices).
struct OptionValue {
  std::string_view option;
  const std::string& text;
  int64_t number = 0;
};

template <typename Options>
struct OptionRow {
  // "--baud"; empty for a line of usage text.
  std::string_view name{};
  // The value as the usage shows it ("N", "ascii|hex|dec"); empty for a flag.
  std::string_view value{};
  // The description beside the option, each '\n' starting a line under the
  // first; for a line of usage text, the text.
  std::string_view help{};
  // Sets what the option stands for; an Error refuses the value.
  Error (*set)(Options& out, const OptionValue& value) = nullptr;
  // A decimal number from min to max, when min <= max.
  int64_t min = 0;
  int64_t max = -1;
  // The words the value may be, separated by '|', when not empty.
  std::string_view choices{};
  // A second name ("-h"), not shown in the usage.
  std::string_view alias{};
  // The value may be left out ("--generate" alone): the next argument is the
  // value unless it is an option; the setter then gets an empty text.
  bool valueOptional = false;

  bool IsOption() const { return !name.empty(); }
  bool TakesValue() const { return !value.empty(); }
  bool HasRange() const { return min <= max; }
};

// The column where the descriptions of the usage text start.
inline constexpr std::size_t kOptionHelpColumn = 25;

template <typename Options>
const OptionRow<Options>* FindOption(std::span<const OptionRow<Options>> table,
                                     std::string_view name) {
  for (const OptionRow<Options>& row : table) {
    if (row.IsOption() && (row.name == name || (!row.alias.empty() && row.alias == name))) {
      return &row;
    }
  }
  return nullptr;
}

// Checks text against the row's range or words; number receives the value
// or the word's index. Messages name the option as the user wrote it.
template <typename Options>
Error CheckOptionValue(const OptionRow<Options>& row, std::string_view option,
                       const std::string& text, int64_t& number) {
  number = 0;
  if (row.HasRange()) {
    const bool digits =
        !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (!digits || ec != std::errc() || end != text.data() + text.size() || number < row.min ||
        number > row.max) {
      return Error::Make(ErrorCode::kUsage, std::string(option) + ": '" + text +
                                                "' is not a number from " +
                                                std::to_string(row.min) + " to " +
                                                std::to_string(row.max));
    }
  }
  if (!row.choices.empty()) {
    std::string list;
    int64_t index = 0;
    for (std::size_t start = 0;; ++index) {
      const std::size_t bar = row.choices.find('|', start);
      const std::string_view word = row.choices.substr(start, bar - start);
      if (word == text) {
        number = index;
        return Error::None();
      }
      list += list.empty() ? "" : ", ";
      list += word;
      if (bar == std::string_view::npos) break;
      start = bar + 1;
    }
    return Error::Make(ErrorCode::kUsage,
                       std::string(option) + ": '" + text + "' is not one of " + list);
  }
  return Error::None();
}

// The rows as lines of the usage text: an option with its value, its
// description from kOptionHelpColumn on; a text row as it is.
template <typename Options>
std::string OptionUsageLines(std::span<const OptionRow<Options>> table) {
  const std::string indent(kOptionHelpColumn, ' ');
  std::string out;
  for (const OptionRow<Options>& row : table) {
    if (!row.IsOption()) {
      out += row.help;
      out += '\n';
      continue;
    }
    std::string head = "  " + std::string(row.name);
    if (row.TakesValue()) head += " " + std::string(row.value);
    out += head;
    if (!row.help.empty()) {
      out += std::string(head.size() < kOptionHelpColumn ? kOptionHelpColumn - head.size() : 1,
                         ' ');
      for (const char c : row.help) {
        out += c;
        if (c == '\n') out += indent;
      }
    }
    out += '\n';
  }
  return out;
}

}  // namespace lorvex::app
