#pragma once
// The window "ParserHEX Log" (TfrmParserLog): the lines the HEX parser writes
// for lists whose "Parser" target is on, each in its list's log colour, in
// the main log's font, with "Clear", "Copy to clipboard", "Background color",
// "Start LOG" / "Stop LOG" and "View log". ParserLog decides when the text is
// cleared and writes the file copy; the window shows.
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
#include "parsers/parser_log.h"
#include "receive/log_window_settings.h"

class QPlainTextEdit;
class QPushButton;

class ParserLogWindow : public QWidget {
  Q_OBJECT

 public:
  // Picks a file: empty when cancelled.
  using FileChooser = std::function<QString(const QString& title, const QString& folder)>;
  using ColourChooser = std::function<QColor(const QColor& initial, const QString& title)>;

  ParserLogWindow(lorvex::Prompt& prompt, QWidget* parent);

  // The main log's font size and boldness, taken each time the window opens.
  // Null: the default size.
  void SetLogFontSettings(const lorvex::LogWindowSettings* settings) { fontSettings_ = settings; }
  // The program's log folder, where the file dialogs start.
  void SetLogFolder(std::function<std::string()> folder) { logFolder_ = std::move(folder); }

  // Shows the window; a window not yet open takes backgroundColour (0x00BBGGRR).
  void Open(uint32_t backgroundColour);
  // A parser line (code page bytes) in colour (0x00BBGGRR); ignored while the
  // window is closed.
  void AddLine(std::string_view line, uint32_t colour);
  bool IsLogOpen() const { return log_.IsOpen(); }

  // Shows the queued lines now instead of at the next turn of the event loop.
  void Flush();
  const lorvex::ParserLog& Log() const { return log_; }

  // Replace the dialogs (tests).
  void SetStartLogChooser(FileChooser chooser) { startChooser_ = std::move(chooser); }
  void SetViewLogChooser(FileChooser chooser) { viewChooser_ = std::move(chooser); }
  void SetColourChooser(ColourChooser chooser) { colourChooser_ = std::move(chooser); }

 signals:
  // The window has closed: its file copy is stopped and its text cleared;
  // backgroundColour is what every list takes.
  void closed(uint32_t backgroundColour);

 protected:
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
  lorvex::ParserLog log_;
  const lorvex::LogWindowSettings* fontSettings_ = nullptr;
  std::function<std::string()> logFolder_;
  FileChooser startChooser_;
  FileChooser viewChooser_;
  ColourChooser colourChooser_;

  QPlainTextEdit* memo_ = nullptr;      // reLog
  QPushButton* clear_ = nullptr;        // btnClear
  QPushButton* copy_ = nullptr;         // btnCopy
  QPushButton* colour_ = nullptr;       // btnColor
  QPushButton* startLog_ = nullptr;     // btnStartLog
  QPushButton* viewLog_ = nullptr;      // btnViewLog

  std::vector<PendingLine> pending_;
  bool clearPending_ = false;  // the shown text is to be emptied before pending_
  QTimer flushTimer_;
};
