/*
 * Builds test fixtures for the emulator's binary formats and engine. FillDistinctList and
 * FillDistinctTemplates set every field to a value derived from its indices, and DistinctListBytes
 * and DistinctTemplateBytes write those same values at fixed offsets, so a test can compare an
 * encoder's output with them byte for byte. Both sides share the text helpers and ReservedPattern,
 * so a change to one side needs the same change on the other. ScriptedRandomSource and
 * RecordingAnswerSender take the place of the random source and the sending side and keep what
 * they were asked for, so tests can check it.
 */
#pragma once
// Emulator records with a different value in every field, their expected
// bytes built straight from the layout tables, and the doubles the engine
// tests use: a scripted random source and a sender that records.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_test_bytes.h"
#include "core/random_source.h"
#include "emulator/answer_sender.h"
#include "emulator/emulator_list.h"
#include "emulator/template_store.h"

namespace lorvex::test {

// Row r 0..16, column j 0..15, area a: a byte pattern no other cell repeats.
inline uint8_t ReservedPattern(std::size_t r, std::size_t j, std::size_t k, std::size_t a) {
  // The cast keeps only the low byte, so the sum wraps modulo 256; r 1, j 2, k 3, a 1 gives 31 +
  // 14 + 3 + 101 = 149.
  return static_cast<uint8_t>(r * 31 + j * 7 + k + a * 101);
}

// Row 0 is used for the reserve blocks of the requests and row i + 1 for the answers of request i,
// which matches the reserve rows DistinctListBytes writes.
inline void FillReserve(EmulatorCellReserve& c, std::size_t r, std::size_t j) {
  for (std::size_t k = 0; k < c.firstString.size(); ++k) {
    c.firstString[k] = ReservedPattern(r, j, k, 1);
    c.secondString[k] = ReservedPattern(r, j, k, 2);
  }
  c.byte = static_cast<uint8_t>(r * 16 + j);
  c.value = 0xABC00000u + static_cast<uint32_t>(r * 0x100 + j);
}

inline std::string AnswerText(std::size_t i, std::size_t j) {
  return "answer " + std::to_string(i) + "." + std::to_string(j);
}
inline std::string TailText(std::size_t i, std::size_t j) {
  return "[t" + std::to_string(i) + "." + std::to_string(j) + "]";
}

inline void FillDistinctList(EmulatorList& list) {
  list.name = "Distinct list";
  for (std::size_t i = 0; i < 16; ++i) {
    EmulatorRequest& q = list.requests[i];
    // Request i fills its whole buffer with i*13 + b, though its length is only i + 3, so bytes
    // past the length are checked as well.
    for (std::size_t b = 0; b < q.bytes.size(); ++b) q.bytes[b] = static_cast<uint8_t>(i * 13 + b);
    q.length = static_cast<uint32_t>(i + 3);
    q.hex = i % 2 == 0;
    q.used = i % 3 == 0;
    for (std::size_t b = 0; b < q.reservedTail.size(); ++b)
      q.reservedTail[b] = ReservedPattern(0, i, b, 3);
    FillReserve(q.reserve, 0, i);
    for (std::size_t j = 0; j < 16; ++j) {
      EmulatorAnswer& a = q.answers[j];
      a.text = AnswerText(i, j);
      a.tail = TailText(i, j);
      a.hex = (i + j) % 2 == 1;
      a.enabled = (i + j) % 3 == 1;
      FillReserve(a.reserve, i + 1, j);
    }
  }
  list.reservedAfterRequests = 0x5A;
  list.reservedMarks = {0x21, 0x22};
  list.reservedBeforeValues = {0x31, 0x32};
  list.reservedPair = {0x11223344, 0x55667788};
  list.reservedBeforeDelays = {1, 2, 3, 4, 5, 6, 7, 8};
  list.delayMinMs = 1234;
  list.delayMaxMs = 5678;
  for (std::size_t b = 0; b < list.reservedEnd.size(); ++b)
    list.reservedEnd[b] = static_cast<uint8_t>(0xE0 + b);
}

// The bytes of FillDistinctList's list, offset by offset from the layout.
inline Bytes DistinctListBytes() {
  Bytes b(EmulatorList::kRecordSize, 0);
  Str(b, 0, "Distinct list");
  for (std::size_t i = 0; i < 16; ++i) {
    for (std::size_t k = 0; k < 255; ++k)
      b.at(251 + 255 * i + k) = static_cast<uint8_t>(i * 13 + k);
    Le32(b, 4332 + 4 * i, static_cast<uint32_t>(i + 3));
    for (std::size_t j = 0; j < 16; ++j) {
      // Answer texts take 256 bytes each and 4096 per request; answer 3 of request 2 (i 1, j 2)
      // starts at 4396 + 4096 + 512 = 9004.
      Str(b, 4396 + 4096 * i + 256 * j, AnswerText(i, j));
      // Tails take 33 bytes each and 528 per row; row 0 of this area holds the requests' reserved
      // tails written further down, so the answers of request i use row i + 1.
      Str(b, 139564 + 528 * (i + 1) + 33 * j, TailText(i, j));
    }
  }
  for (std::size_t r = 0; r < 17; ++r) {
    for (std::size_t j = 0; j < 16; ++j) {
      for (std::size_t k = 0; k < 256; ++k) {
        b.at(69932 + 4096 * r + 256 * j + k) = ReservedPattern(r, j, k, 1);
        b.at(149086 + 4096 * r + 256 * j + k) = ReservedPattern(r, j, k, 2);
      }
      // Row 0 of each flag area describes request j itself and rows 1..16 the answers of request r
      // - 1, so hex and enabled are recomputed with the same rules FillDistinctList used.
      const std::size_t i = r == 0 ? j : r - 1;  // the request the cell belongs to
      const bool hex = r == 0 ? j % 2 == 0 : (i + j) % 2 == 1;
      const bool on = r == 0 ? j % 3 == 0 : (i + j) % 3 == 1;
      b.at(148540 + 16 * r + j) = hex ? 1 : 0;
      b.at(148812 + 16 * r + j) = on ? 1 : 0;
      b.at(218718 + 16 * r + j) = static_cast<uint8_t>(r * 16 + j);
      Le32(b, 218992 + 64 * r + 4 * j, 0xABC00000u + static_cast<uint32_t>(r * 0x100 + j));
    }
  }
  for (std::size_t j = 0; j < 16; ++j)
    for (std::size_t k = 0; k < 33; ++k) b.at(139564 + 33 * j + k) = ReservedPattern(0, j, k, 3);
  b.at(4331) = 0x5A;
  b.at(149084) = 0x21;
  b.at(149085) = 0x22;
  b.at(218990) = 0x31;
  b.at(218991) = 0x32;
  Le32(b, 220080, 0x11223344);
  Le32(b, 220084, 0x55667788);
  for (std::size_t k = 0; k < 8; ++k) b.at(220088 + k) = static_cast<uint8_t>(k + 1);
  Le32(b, 220096, 1234);
  Le32(b, 220100, 5678);
  for (std::size_t k = 0; k < 24; ++k) b.at(220104 + k) = static_cast<uint8_t>(0xE0 + k);
  return b;
}

inline std::string TemplateText(std::size_t n, std::size_t t) {
  return "tpl " + std::to_string(n) + "/" + std::to_string(t);
}
inline std::string ReplacementText(std::size_t n, std::size_t t, std::size_t k) {
  return "rep " + std::to_string(n) + "/" + std::to_string(t) + "/" + std::to_string(k);
}

inline void FillDistinctTemplates(TemplateStore& store) {
  for (std::size_t n = 0; n < 20; ++n)
    for (std::size_t t = 0; t < 5; ++t) {
      AnswerTemplate& tpl = store.lists[n].templates[t];
      tpl.text = TemplateText(n, t);
      tpl.on = (n + t) % 2 == 0;
      for (std::size_t k = 0; k < 10; ++k) {
        tpl.replacements[k].text = ReplacementText(n, t, k);
        tpl.replacements[k].on = (n + t + k) % 3 == 0;
      }
    }
}

inline Bytes DistinctTemplateBytes() {
  Bytes b(TemplateStore::kRecordSize, 0);
  for (std::size_t n = 0; n < 20; ++n)
    for (std::size_t t = 0; t < 5; ++t) {
      // Template texts are grouped by template first: template t of list n sits at 5120*t + 256*n.
      // Replacements are grouped by list, 12850 bytes a list, with their 50 flags in the last 50
      // bytes of each list's block.
      Str(b, 5120 * t + 256 * n, TemplateText(n, t));
      b.at(25600 + 20 * t + n) = (n + t) % 2 == 0 ? 1 : 0;
      for (std::size_t k = 0; k < 10; ++k) {
        Str(b, 25700 + 12850 * n + 2560 * t + 256 * k, ReplacementText(n, t, k));
        b.at(25700 + 12850 * n + 12800 + 10 * t + k) = (n + t + k) % 3 == 0 ? 1 : 0;
      }
    }
  return b;
}

// Hands out the scripted values in turn (each taken modulo the bound) and
// starts again at the end; an empty script gives 0.
class ScriptedRandomSource final : public RandomSource {
 public:
  ScriptedRandomSource() = default;
  explicit ScriptedRandomSource(std::vector<uint32_t> script) : script_(std::move(script)) {}
  // Replacing the script restarts it at its first value but keeps draws and bounds.
  void Script(std::vector<uint32_t> script) {
    script_ = std::move(script);
    next_ = 0;
  }
  // Every call is counted and its bound kept, even when it returns 0. The script position moves
  // only when a script value is used, so bound 0 does not use one up. With script {2, 9, 1, 0} and
  // bound 10 the calls return 2, 9, 1, 0, then 2 again.
  uint32_t Below(uint32_t bound) override {
    ++draws;
    bounds.push_back(bound);
    if (bound == 0 || script_.empty()) return 0;
    const uint32_t v = script_[next_ % script_.size()];
    ++next_;
    return v % bound;
  }
  int draws = 0;
  std::vector<uint32_t> bounds;

 private:
  std::vector<uint32_t> script_;
  std::size_t next_ = 0;
};

// Records every answer; busy stands for a send still in progress.
class RecordingAnswerSender final : public AnswerSender {
 public:
  struct Sent {
    std::string text;
    std::string tail;
    bool hex = false;
    bool operator==(const Sent&) const = default;
  };
  // Tests set busy themselves; Send records the answer whatever busy holds.
  bool IsSending() const override { return busy; }
  void Send(std::string_view text, std::string_view tail, bool hex) override {
    sent.push_back({std::string(text), std::string(tail), hex});
  }
  bool busy = false;
  std::vector<Sent> sent;
};

}  // namespace lorvex::test
