/*
 * Builds log file names and keeps the log name dialog's tick-box rules. DefaultLogPrefix formats a
 * time stamp as a dated prefix. SafeLogFileName turns prefix and extension into one file name with
 * no separators, and JoinFolder places that name in a folder. The direction setters keep each
 * kind's main flag equal to the OR of its two direction flags.
 */
#include "logfiles/log_name.h"

#include <cstdio>

namespace lorvex {

std::string DefaultLogPrefix(TimeStamp now) {
  const DateTimeParts p = DecodeTimeStamp(now);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d_%02d%02d%02d_", p.year, p.month, p.day, p.hour,
                p.minute, p.second);
  return text;
}

std::string SafeLogFileName(std::string_view prefix, std::string_view extension) {
  std::string name;
  name.reserve(prefix.size() + extension.size());
  name.append(prefix);
  name.append(extension);
  bool onlyDots = true;
  // For prefix "a/b" and extension ".txt" the loop gives "a_b.txt"; for prefix "." and extension
  // "." it sees only dots, so the result becomes "__".
  for (char& c : name) {
    if (c == '/' || c == '\\' || c == '\0') c = '_';
    if (c != '.') onlyDots = false;
  }
  // "." and ".." name folders, and an empty name would be the folder itself.
  if (onlyDots) name.assign(name.empty() ? 1 : name.size(), '_');
  return name;
}

std::string JoinFolder(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && path.back() != '/') path += '/';
  path.append(name);
  return path;
}

void LogNameDialog::SetTextTx(bool on) {
  choice_.textTx = on;
  choice_.text = choice_.textTx || choice_.textRx;
}

void LogNameDialog::SetTextRx(bool on) {
  choice_.textRx = on;
  choice_.text = choice_.textTx || choice_.textRx;
}

void LogNameDialog::SetBinaryTx(bool on) {
  choice_.binaryTx = on;
  choice_.binary = choice_.binaryTx || choice_.binaryRx;
}

void LogNameDialog::SetBinaryRx(bool on) {
  choice_.binaryRx = on;
  choice_.binary = choice_.binaryTx || choice_.binaryRx;
}

}  // namespace lorvex
