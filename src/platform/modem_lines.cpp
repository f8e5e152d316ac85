/*
 * Compares two readings of the modem input lines one by one and joins the changed ones, each with
 * its new level, in a fixed order.
 */
#include "platform/modem_lines.h"

namespace lorvex {

std::string ModemLineChangeText(const ModemLines& before, const ModemLines& after) {
  struct Line {
    const char* name;
    bool was;
    bool is;
  };
  const Line lines[] = {{"CTS", before.cts, after.cts},
                        {"DSR", before.dsr, after.dsr},
                        {"DCD", before.dcd, after.dcd},
                        {"RI", before.ri, after.ri}};
  std::string text;
  for (const Line& line : lines) {
    // Unchanged lines are skipped, so two equal readings give an empty string.
    if (line.was == line.is) continue;
    if (!text.empty()) text += ", ";
    text += line.name;
    text += line.is ? " on" : " off";
  }
  return text;
}

}  // namespace lorvex
