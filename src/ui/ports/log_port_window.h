#pragma once
// TFormLogPort: a plain log window of lines in one colour, with "Copy" and
// "Clear". Each hub port has one (made on first use of its row's "Log"), and
// the packet counter has one for its "Filtered packets". AddLine empties the
// memo first when it holds more than 50,000 characters, so a window left
// open on a busy port stays small.

#include <QColor>
#include <QWidget>
#include <string_view>

#include "ports/side_port.h"

class QPlainTextEdit;

class TFormLogPort : public QWidget, public lorvex::PortLogSink {
  Q_OBJECT

 public:
  static constexpr int kCharacterCap = 50000;

  explicit TFormLogPort(QWidget* parent = nullptr);

  // The memo's look: background, text colour (invalid colours keep the
  // system's) and the main log's font size.
  void SetLook(const QColor& background, const QColor& text, int fontSize);
  // One line (code page bytes).
  void AddLine(std::string_view line);
  void AddLine(std::string_view line, lorvex::LogColour, lorvex::Direction) override {
    AddLine(line);
  }
  QPlainTextEdit* Memo() const { return memo_; }

 signals:
  // The user closed the window: whoever fed it stops doing so.
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QPlainTextEdit* memo_ = nullptr;
};
