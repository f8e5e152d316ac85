#pragma once
// What the log windows of lines share ("ParserHEX Log", "Port 1 log", "Port
// 2 log"): a read-only view of coloured lines in the main log's font with
// "Clear", "Copy to clipboard", "Background color", "Start LOG" / "Stop LOG"
// and "View log". WindowTextLog decides when the text is cleared, which
// directions are taken and writes the file copy; the window shows.
//
// Lines arrive from the receive tick. They are queued and shown once per turn
// of the event loop in one edit of the document, so a flood of packets costs
// one layout per turn, not one per line; a failing file write is reported
// after the tick, never with a message box inside it.

#include <QColor>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"
#include "core/prompt.h"
#include "logfiles/window_text_log.h"
#include "receive/log_window_settings.h"

class QBoxLayout;
class QPlainTextEdit;
class QPushButton;

class TextLogWindow : public QWidget {
  Q_OBJECT

 public:
  // Picks a file: empty when cancelled.
  using FileChooser = std::function<QString(const QString& title, const QString& folder)>;
  using ColourChooser = std::function<QColor(const QColor& initial, const QString& title)>;

  // The view is named viewName.
  TextLogWindow(lorvex::Prompt& prompt, const char* viewName, QWidget* parent);

  // The main log's font size and boldness, taken each time the window opens.
  // Null: the default size.
  void SetLogFontSettings(const lorvex::LogWindowSettings* settings) { fontSettings_ = settings; }
  // The program's log folder, where the file dialogs start.
  void SetLogFolder(std::function<std::string()> folder) { logFolder_ = std::move(folder); }

  bool IsLogOpen() const { return log_.IsOpen(); }
  // Shows the queued lines now instead of at the next turn of the event loop.
  void Flush();
  const lorvex::WindowTextLog& Log() const { return log_; }

  // Replace the dialogs (tests).
  void SetStartLogChooser(FileChooser chooser) { startChooser_ = std::move(chooser); }
  void SetViewLogChooser(FileChooser chooser) { viewChooser_ = std::move(chooser); }
  void SetColourChooser(ColourChooser chooser) { colourChooser_ = std::move(chooser); }

 signals:
  // The window has closed: its file copy is stopped and its text cleared;
  // backgroundColour is what its owner keeps.
  void closed(uint32_t backgroundColour);

 protected:
  // A log not open yet opens with backgroundColour (0x00BBGGRR); the view
  // takes the font, the background and the file state.
  void OpenLog(uint32_t backgroundColour);
  // A line (code page bytes) in colour (0x00BBGGRR); ignored while the log
  // is closed.
  void QueueLine(std::string_view line, uint32_t colour);
  lorvex::WindowTextLog& MutableLog() { return log_; }
  // Below the view: the row of buttons, for what a window adds to it.
  QBoxLayout* ButtonRow() const { return buttonRow_; }
  // Stops the file copy, empties the text and closes the log, then emits
  // closed() when the log was open.
  void closeEvent(QCloseEvent* event) override;

 private:
  struct PendingLine {
    QString text;
    uint32_t colour;
  };

  void ClearClick();
  void CopyClick();
  void ColourClick();
  void StartLogClick();
  void ViewLogClick();

  void ApplyFont();
  void ApplyBackground();
  void ShowFileState();
  QString Folder() const;
  // Shown after the current event has been handled.
  void ReportLater(const lorvex::Error& error);

  lorvex::Prompt& prompt_;
  lorvex::WindowTextLog log_;
  const lorvex::LogWindowSettings* fontSettings_ = nullptr;
  std::function<std::string()> logFolder_;
  FileChooser startChooser_;
  FileChooser viewChooser_;
  ColourChooser colourChooser_;

  QPlainTextEdit* memo_ = nullptr;
  QBoxLayout* buttonRow_ = nullptr;
  QPushButton* clear_ = nullptr;     // btnClear
  QPushButton* copy_ = nullptr;      // btnCopy
  QPushButton* colour_ = nullptr;    // btnColor
  QPushButton* startLog_ = nullptr;  // btnStartLog
  QPushButton* viewLog_ = nullptr;   // btnViewLog

  std::vector<PendingLine> pending_;
  bool clearPending_ = false;  // the shown text is to be emptied before pending_
  QTimer flushTimer_;
};
