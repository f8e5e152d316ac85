#include "receive/log_rule_settings.h"

namespace lorvex {
namespace {

std::optional<int32_t> DigitsValue(std::string_view text, std::size_t maxDigits) {
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  int32_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

bool RuleTextTaken(std::string_view text) { return text.size() < kRuleTextLimit; }

std::optional<int32_t> AutoCleanLimitEditValue(std::string_view text) {
  return DigitsValue(text, 7);
}

std::optional<int32_t> NoDataEditValue(std::string_view text) { return DigitsValue(text, 7); }

std::optional<int32_t> ByteCountAlertEditValue(std::string_view text) {
  return DigitsValue(text, 9);
}

bool AutoCleanHexAcceptsKey(char key) {
  return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'F') || key == ' ' || key == '\b';
}

}  // namespace lorvex
