#pragma once
// The modal dialog TOpenPortError, shown when a command is sent while the main
// port is closed: a message saying so and that the command was not sent, and a
// single button "Open port"; pressing it closes the dialog and the send
// pipeline then clicks BTConnect. Closing the dialog otherwise does nothing.

#include <QDialog>

class QPushButton;

class TOpenPortError : public QDialog {
  Q_OBJECT

 public:
  explicit TOpenPortError(QWidget* parent = nullptr);

  // Shows the dialog modally; true when "Open port" was pressed.
  bool Ask();

 private:
  void BtOpenPortClick();

  QPushButton* openButton_ = nullptr;
  bool pressed_ = false;
};
