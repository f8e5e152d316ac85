#pragma once
// The editor "Command Edit" (TForm8): one row's command ("Cmd:") and help
// ("Help:"), "Save and exit" and "Send file...". The rules live in
// cmdlist/command_edit.

#include <QDialog>
#include <functional>

#include "cmdlist/command_edit.h"
#include "core/prompt.h"

class QLineEdit;
class QPushButton;

class TForm8 : public QDialog {
  Q_OBJECT

 public:
  // Chooses the file of "Send file..." (the file system's path; empty: none).
  using FileChooser = std::function<QString()>;

  TForm8(lorvex::Prompt& prompt, QWidget* parent);

  // Shows the editor modally with the row's command and help (code page
  // texts); returns what the row keeps afterwards.
  lorvex::CommandEdit Edit(const std::string& command, const std::string& help);
  void SetFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

 private:
  void Repaint(QLineEdit* field);
  void SaveClick();
  void SendFileClick();

  lorvex::Prompt& prompt_;
  lorvex::CommandEdit edit_;
  QLineEdit* cmd_ = nullptr;   // Cmd
  QLineEdit* help_ = nullptr;  // Help
  FileChooser chooser_;
};
