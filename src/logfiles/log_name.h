#pragma once
// The log name dialog (TFormLogName, "The prefix of the LOG file name"): the
// prefix proposed from the date and time, the two extensions, which kinds are
// recorded in which directions and "Save Delay". Also the rule that makes a
// file name out of the user's prefix and extension without leaving the log
// folder.

#include <string>
#include <string_view>

#include "core/time_stamp.h"

namespace lorvex {

inline constexpr std::string_view kLogNameCaption = "The prefix of the LOG file name";
inline constexpr std::string_view kTextLogFilter = "Log text|*.txt|All files|*.*";
inline constexpr std::string_view kBinLogFilter = "Log bin|*.bin|All files|*.*";

// "yyyy-mm-dd_hhnnss_" of the given moment.
std::string DefaultLogPrefix(TimeStamp now);

// prefix + extension as the name of a file inside the log folder: path
// separators ('/' and '\') become '_', and a name made only of dots (or an
// empty one) becomes underscores, so no prefix reaches another folder.
std::string SafeLogFileName(std::string_view prefix, std::string_view extension);

// folder + name, with a '/' between them when the folder does not end with
// one; an empty folder gives the name alone.
std::string JoinFolder(std::string_view folder, std::string_view name);

// What OK takes from the dialog.
struct LogNameChoice {
  std::string prefix;
  std::string textExtension = ".txt";
  std::string binaryExtension = ".bin";
  bool text = true;  // ChText
  bool textTx = true;
  bool textRx = true;
  bool saveDelay = false;  // ChKeepPauses
  bool binary = false;     // ChBin
  bool binaryTx = false;
  bool binaryRx = false;

  // A kind is recorded only when its main box and a direction box are ticked.
  bool RecordsText() const { return text && (textTx || textRx); }
  bool RecordsBinary() const { return binary && (binaryTx || binaryRx); }
};

// The dialog's rules without the dialog; its choices stay for the run.
class LogNameDialog {
 public:
  // Every opening proposes the current date and time as the prefix.
  void Open(TimeStamp now) { choice_.prefix = DefaultLogPrefix(now); }

  // LogFileName, Edit1, Edit2.
  void SetPrefix(std::string_view prefix) { choice_.prefix.assign(prefix); }
  void SetTextExtension(std::string_view extension) { choice_.textExtension.assign(extension); }
  void SetBinaryExtension(std::string_view extension) {
    choice_.binaryExtension.assign(extension);
  }

  // ChText, ChBin, ChKeepPauses.
  void SetRecordText(bool on) { choice_.text = on; }
  void SetRecordBinary(bool on) { choice_.binary = on; }
  void SetSaveDelay(bool on) { choice_.saveDelay = on; }
  // ChTxText, ChRxText, ChTxBin, ChRxBin: a direction box ticks its kind's
  // main box exactly while one of the two direction boxes is ticked.
  void SetTextTx(bool on);
  void SetTextRx(bool on);
  void SetBinaryTx(bool on);
  void SetBinaryRx(bool on);

  // sendAnsBT1 "OK": enabled only while at least one kind would be recorded.
  bool OkEnabled() const { return choice_.RecordsText() || choice_.RecordsBinary(); }
  // ChTxText, ChRxText and ChKeepPauses follow ChText; ChTxBin, ChRxBin follow ChBin.
  bool TextOptionsEnabled() const { return choice_.text; }
  bool BinaryDirectionsEnabled() const { return choice_.binary; }

  const LogNameChoice& Choice() const { return choice_; }

 private:
  LogNameChoice choice_;
};

}  // namespace lorvex
