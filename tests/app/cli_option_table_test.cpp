// The option table against --help and the parser: every option --help shows
// is one the parser takes, with the value, range and words --help gives it.

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli_options.h"

namespace lorvex::cli {
namespace {

// Prepends the program name and appends --port, --log-text and --emulate, so that an option which
// needs one of them is not refused because it is missing; returns the parser's Error.
Error Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "lorvex-cli");
  // With the options some others go with.
  for (const char* more : {"--port", "ttyUSB0", "--log-text", "t.txt", "--emulate", "e.ecfg"}) {
    args.push_back(more);
  }
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  CliOptions options;
  return ParseCliOptions(static_cast<int>(argv.size()), argv.data(), options);
}

// Splits a choice list such as "a|b|c" into its words.
std::vector<std::string> Words(std::string_view choices) {
  std::vector<std::string> out;
  std::stringstream in{std::string(choices)};
  for (std::string word; std::getline(in, word, '|');) out.push_back(word);
  return out;
}

TEST(CliOptionTable, HelpShowsEveryOptionOnceAndNoOther) {
  const std::string usage = CliUsage();
  std::set<std::string> shown;
  std::istringstream lines(usage);
  for (std::string line; std::getline(lines, line);) {
    // Only lines that start with two spaces and "--" are option heads; the head runs to the next
    // space, so "  --baud N ..." gives "--baud".
    if (line.rfind("  --", 0) != 0) continue;
    const std::string head = line.substr(2, line.find(' ', 2) - 2);
    EXPECT_TRUE(shown.insert(head).second) << head << " shown twice";
  }
  std::set<std::string> inTable;
  for (const auto& row : CliOptionTable()) {
    if (!row.IsOption()) continue;
    inTable.insert(std::string(row.name));
    std::string head = "\n  " + std::string(row.name);
    if (row.TakesValue()) head += " " + std::string(row.value);
    // The row must appear at the start of a line as its name and value placeholder, followed by a
    // space if it has help text and by a newline if it has none.
    EXPECT_NE(usage.find(head + (row.help.empty() ? "\n" : " ")), std::string::npos) << head;
    EXPECT_NE(row.set, nullptr) << row.name;
  }
  // Equality checks both ways: no table option is missing from --help, and --help shows none that
  // is not in the table.
  EXPECT_EQ(shown, inTable);
}

TEST(CliOptionTable, ParserTakesWhatHelpShows) {
  for (const auto& row : CliOptionTable()) {
    if (!row.IsOption() || row.name == "--help") continue;
    const std::string name(row.name);
    SCOPED_TRACE(name);
    if (!row.TakesValue()) {
      EXPECT_FALSE(Parse({name}).failed());
      continue;
    }
    // Built by hand so that the option is the last argument; Parse would append "--port", which
    // would be read as its value.
    const Error missing = [&] {
      std::vector<const char*> argv{"lorvex-cli", "--port", "p", name.c_str()};
      CliOptions options;
      return ParseCliOptions(static_cast<int>(argv.size()), argv.data(), options);
    }();
    if (row.valueOptional) {
      EXPECT_FALSE(missing.failed()) << "the value may be left out";
    } else {
      EXPECT_EQ(missing.message, name + " needs a value");
    }
    if (row.HasRange()) {
      const std::string range =
          " is not a number from " + std::to_string(row.min) + " to " + std::to_string(row.max);
      // Both bounds are accepted: with min 1 and max 16, "16" passes and "17" gives "name: '17' is
      // not a number from 1 to 16".
      EXPECT_FALSE(Parse({name, std::to_string(row.min)}).failed());
      EXPECT_FALSE(Parse({name, std::to_string(row.max)}).failed());
      EXPECT_EQ(Parse({name, std::to_string(row.max + 1)}).message,
                name + ": '" + std::to_string(row.max + 1) + "'" + range);
      // The value below the range is tried only when min is above 0.
      if (row.min > 0) {
        EXPECT_EQ(Parse({name, std::to_string(row.min - 1)}).message,
                  name + ": '" + std::to_string(row.min - 1) + "'" + range);
      }
      // A value that is not a number is a usage error.
      EXPECT_EQ(Parse({name, "x"}).code, ErrorCode::kUsage);
    }
    if (!row.choices.empty()) {
      // The words are those --help shows, as the value or in the description.
      EXPECT_TRUE(row.value == row.choices || row.help.starts_with(row.choices)) << row.help;
      std::string list;
      for (const std::string& word : Words(row.choices)) {
        EXPECT_FALSE(Parse({name, word}).failed()) << word;
        list += (list.empty() ? "" : ", ") + word;
      }
      // The refusal lists the words in table order, joined by ", ": "a|b" gives "is not one of a,
      // b".
      EXPECT_EQ(Parse({name, "x"}).message, name + ": 'x' is not one of " + list);
    }
  }
}

}  // namespace
}  // namespace lorvex::cli
