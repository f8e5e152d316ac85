#pragma once
// The windows "Port 1 log" (TFormPort1Log) and "Port 2 log" (TFormPort2Log):
// the lines of one A port, received and sent, in their colours, with what
// every log window of lines has (TextLogWindow) and the group "Out Log",
// which keeps the lines of one direction only ("TX Only", "RX Only").
//
// While shown the window is the port's log window (AdditionalPort::
// SetLogWindow): the port's tick hands it its lines, which are queued and
// shown at the next turn of the event loop. Its background colour lives in
// the port's header: taken when the window is shown after being closed,
// stored back when it closes.

#include <QWidget>
#include <string_view>

#include "core/prompt.h"
#include "logfiles/window_text_log.h"
#include "ports/add_port_settings.h"
#include "ports/additional_port.h"
#include "ui/logfiles/text_log_window.h"

class QCloseEvent;
class QRadioButton;

class PortLogWindow : public TextLogWindow, public lorvex::PortLogSink {
  Q_OBJECT

 public:
  // index 0 serves A1 ("Port 1 log"), 1 serves A2 ("Port 2 log").
  PortLogWindow(int index, lorvex::Prompt& prompt, QWidget* parent);
  ~PortLogWindow() override;

  int Index() const { return index_; }

  // "Port 1 log" / "Port 2 log": shows the window in the centre of the
  // screen in the normal state. The first time since it was closed it
  // becomes port's log window and takes its background from header; both
  // must outlive the window's closing (the port also its destruction).
  void Show(lorvex::AdditionalPort& port, lorvex::AddPortHeader& header);
  // The port the window serves while shown; null while closed.
  const lorvex::AdditionalPort* Port() const { return port_; }

  // A line of the port (code page bytes) in colour; a line of the direction
  // "Out Log" leaves out is neither shown nor written to the file.
  void AddLine(std::string_view line, lorvex::LogColour colour,
               lorvex::Direction direction) override;

 protected:
  // Leaves the port, stores the background into the header, then empties
  // the view and stops the file copy.
  void closeEvent(QCloseEvent* event) override;

 private:
  const int index_;
  lorvex::AdditionalPort* port_ = nullptr;
  lorvex::AddPortHeader* header_ = nullptr;
  QRadioButton* both_ = nullptr;          // rbTxRx
  QRadioButton* sentOnly_ = nullptr;      // rbTxOnly
  QRadioButton* receivedOnly_ = nullptr;  // rbRxOnly
};

// The two windows by the names the rest of the program knows them by.
class TFormPort1Log : public PortLogWindow {
  Q_OBJECT

 public:
  TFormPort1Log(lorvex::Prompt& prompt, QWidget* parent) : PortLogWindow(0, prompt, parent) {}
};

class TFormPort2Log : public PortLogWindow {
  Q_OBJECT

 public:
  TFormPort2Log(lorvex::Prompt& prompt, QWidget* parent) : PortLogWindow(1, prompt, parent) {}
};
