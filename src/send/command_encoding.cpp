/*
 * Builds one outgoing packet from command and suffix text. EncodeCommandText prepares the text
 * into FullText, with the command first and the expanded suffix behind it. It then reads bytes
 * from FullText by send mode through a ByteSink that stops at kMaxPacketBytes, and refuses an
 * empty or full packet. After that it applies the byte actions (main port only) and renders the
 * wire bytes as hex, decimal, ASCII and custom texts. ParsePlatformInteger reads each DEC token.
 */
#include "send/command_encoding.h"

#include <limits>

#include "receive/packet_text.h"
#include "receive/receive_fifo.h"
#include "send/suffix_text.h"

namespace lorvex {
namespace {

constexpr char kBlank = ' ';

// Character at i, or NUL past the end: characters beyond the text read as 0.
char At(std::string_view text, std::size_t i) { return i < text.size() ? text[i] : '\0'; }

// Used for both HEX groups and "$" escapes; any character is passed to HexDigitValue unchecked.
uint8_t HexPair(char high, char low) {
  return static_cast<uint8_t>(HexDigitValue(high) * 16 + HexDigitValue(low));
}

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) {
  return IsDecimalDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Appends a byte and tells whether there is room for another.
class ByteSink {
 public:
  // Resets Count so a reused packet starts empty.
  explicit ByteSink(EncodedPacket& out) : out_(out) { out_.Count = 0; }
  // No bound check here; every reader tests Full() before each Put.
  void Put(uint8_t b) { out_.Bytes[out_.Count++] = b; }
  bool Full() const { return out_.Count >= kMaxPacketBytes; }

 private:
  EncodedPacket& out_;
};

// "ASCII": a dollar sign in the suffix part starts an escape of two hex
// digits; everywhere else a character is its own byte.
void ReadAscii(EncodedPacket& out, std::size_t commandLength, EncodeVariant variant,
               const DisplayTables& tables) {
  const std::string_view text = out.FullText;
  ByteSink sink(out);
  std::size_t i = 0;
  while (i < text.size() && !sink.Full()) {
    uint8_t b;
    bool escaped = false;
    // An escape counts only at or behind commandLength, so a "$" typed in the command stays a
    // plain byte.
    if (text[i] == '$' && i >= commandLength) {
      // A "$" near the end reads its missing digits as NUL through At.
      b = HexPair(At(text, i + 1), At(text, i + 2));
      escaped = true;
      // i may pass the end here, which ends the loop.
      i += 3;
    } else {
      b = static_cast<uint8_t>(text[i]);
      i += 1;
    }
    sink.Put(b);
    // The additional-port log shows typed characters as typed.
    if (variant == EncodeVariant::kAdditional && !escaped) {
      out.Text.push_back(static_cast<char>(b));
    } else {
      out.Text.append(tables.AsciiDisplayText(b));
    }
  }
}

// "HEX": two digits per group of three; the third character is skipped
// whatever it is.
void ReadHex(EncodedPacket& out) {
  const std::string_view text = out.FullText;
  ByteSink sink(out);
  // A last group of one character still gives a byte, its low digit read as NUL.
  for (std::size_t i = 0; i < text.size() && !sink.Full(); i += 3) {
    sink.Put(HexPair(At(text, i), At(text, i + 1)));
  }
}

// "DEC": blank-separated tokens; a token that is no number gives 0.
void ReadDec(EncodedPacket& out) {
  const std::string_view text = out.FullText;
  ByteSink sink(out);
  std::size_t i = 0;
  // Leading and repeated blanks are skipped, so "  1   2 " gives two bytes.
  while (!sink.Full()) {
    while (i < text.size() && text[i] == kBlank) ++i;
    if (i == text.size()) break;
    std::size_t end = text.find(kBlank, i);
    if (end == std::string_view::npos) end = text.size();
    const std::optional<int64_t> value = ParsePlatformInteger(text.substr(i, end - i));
    // Only the low eight bits are kept: "300" gives 44 and "-1" gives 255; a token that does not
    // parse gives 0.
    sink.Put(value ? static_cast<uint8_t>(static_cast<uint64_t>(*value) & 0xFFu) : uint8_t{0});
    i = end;
  }
}

void ApplyByteActions(EncodedPacket& out, ByteActions actions) {
  // Skips the byte loop when neither action is set.
  if (!actions.invert && !actions.reverse) return;
  for (uint32_t k = 0; k < out.Count; ++k) {
    uint8_t b = out.Bytes[k];
    if (actions.invert) b = static_cast<uint8_t>(b ^ 0xFFu);
    if (actions.reverse) b = ReverseBits(b);
    out.Bytes[k] = b;
  }
}

// Each byte as a decimal number without leading zeros and a blank.
void AppendPlainDecText(std::string& out, const uint8_t* bytes, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned v = bytes[i];
    // 205 gives "205 ", 7 gives "7 ".
    if (v >= 100) out.push_back(static_cast<char>('0' + v / 100));
    if (v >= 10) out.push_back(static_cast<char>('0' + v / 10 % 10));
    out.push_back(static_cast<char>('0' + v % 10));
    out.push_back(kBlank);
  }
}

// Runs after ApplyByteActions, so these texts show the bytes as they go on the wire.
void RenderWireTexts(EncodedPacket& out, const DisplayTables& tables) {
  const uint8_t* bytes = out.Bytes.data();
  AppendHexText(out.HexText, bytes, out.Count);
  AppendPlainDecText(out.DecText, bytes, out.Count);
  AppendAsciiText(out.AsciiText, tables, bytes, out.Count);
  AppendCustomText(out.CustomText, tables, bytes, out.Count);
}

void ClearTexts(EncodedPacket& out) {
  out.Text.clear();
  out.HexText.clear();
  out.DecText.clear();
  out.AsciiText.clear();
  out.CustomText.clear();
  out.FullText.clear();
  out.ExpandedSuffix.clear();
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  // The cast keeps characters of code 128 and above from counting as blanks.
  const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::optional<int64_t> ParsePlatformInteger(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // A bare sign or prefix, such as "-" or "$", is not a number.
  if (i == text.size()) return std::nullopt;
  // Decimal must fit a signed 32-bit value, hex any 32-bit pattern.
  const uint64_t limit = base == 16 ? 0xFFFFFFFFull
                         : negative ? 0x80000000ull
                                    : static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
  uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (base == 10 ? !IsDecimalDigit(c) : !IsHexDigit(c)) return std::nullopt;
    // HexDigitValue gives the digit value in both bases.
    magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(HexDigitValue(c));
    // Checking after each digit keeps magnitude far below the uint64 range.
    if (magnitude > limit) return std::nullopt;
  }
  if (base == 16 && !negative)
    return static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(magnitude)));
  return negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
}

Error EncodeCommandText(std::string_view command, std::string_view suffix, SendMode mode,
                        EncodeVariant variant, ByteActions actions, const DisplayTables& tables,
                        EncodedPacket& out) {
  // The packet is reused, so every text starts empty.
  ClearTexts(out);
  // 1. Preparation of "HEX" texts.
  if (mode == SendMode::kHex) {
    if (variant == EncodeVariant::kMain) {
      command = TrimBlanks(command);
      suffix = TrimBlanks(suffix);
    } else if (!suffix.empty() && suffix.front() == kBlank) {
      suffix.remove_prefix(1);
    }
  }
  out.FullText.append(command);
  if (mode == SendMode::kHex) {
    while (out.FullText.size() % 3 != 0) out.FullText.push_back(kBlank);
  }
  // 2., 3. The suffix part starts behind the prepared command.
  const std::size_t commandLength = out.FullText.size();
  out.ExpandedSuffix.append(suffix);
  // The expander is handed the prepared command in FullText before the suffix is appended to it.
  ExpandSuffixInPlace(out.ExpandedSuffix, out.FullText, mode);
  out.FullText.append(out.ExpandedSuffix);

  // 4. Reading.
  switch (mode) {
    case SendMode::kAscii:
      ReadAscii(out, commandLength, variant, tables);
      break;
    case SendMode::kHex:
      ReadHex(out);
      out.Text.append(out.FullText);
      break;
    case SendMode::kDec:
      ReadDec(out);
      out.Text.append(out.FullText);
      break;
  }
  // 7. Size rule, checked before any further work.
  if (out.Count == 0 || out.Count >= kMaxPacketBytes) {
    return Error::Make(ErrorCode::kBadInput, std::string(kErrorPacketText));
  }
  // 5., 6.
  if (variant == EncodeVariant::kMain) ApplyByteActions(out, actions);
  RenderWireTexts(out, tables);
  return Error::None();
}

}  // namespace lorvex
