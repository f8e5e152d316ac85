#pragma once
// The macro editor "Macros Editer" (TFormEditHelpCmd), opened modally by a
// double click on a macro's edit field: the macro's name (CmdName), command
// text (CmdData) and help lines (mmo1, with the line count req1), the
// converter edt1 ("String -> HEX" rb1, "HEX -> String" rb2), "Send file..."
// (Bt1) and the copy of the converter's text to the clipboard. The rules are
// the core's MacroEditor.

#include <QDialog>
#include <functional>

#include "macros/macro_editor.h"
#include "terminal/settings_session.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class TFormEditHelpCmd : public QDialog {
  Q_OBJECT

 public:
  // Picks the file to send, starting in the given folder; empty: cancelled.
  using FileChooser = std::function<QString(const QString& folder)>;

  TFormEditHelpCmd(lorvex::MacroEditor& editor, lorvex::SettingsSession& session,
                   QWidget* parent);

  // Activation: the fields show the macro the editor was opened for.
  void ShowFromCore();
  // Replaces the file dialog of "Send file..." (tests).
  void SetFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

 signals:
  // The memo's lines went into the help panel.
  void HelpLinesChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CmdNameChange(const QString& text);
  void CmdDataChange(const QString& text);
  void rb1Click();
  void rb2Click();
  void mmo1Change();
  void Bt1Click();
  void CopyToClipboardClick();
  void ShowConverter();
  void ShowLineCount();

  lorvex::MacroEditor& editor_;
  lorvex::SettingsSession& session_;
  FileChooser chooser_;
  bool loading_ = false;

  QLineEdit* name_ = nullptr;         // CmdName
  QLineEdit* command_ = nullptr;      // CmdData
  QPlainTextEdit* memo_ = nullptr;    // mmo1
  QLabel* lineCount_ = nullptr;       // req1
  QRadioButton* toHex_ = nullptr;     // rb1
  QRadioButton* toText_ = nullptr;    // rb2
  QLineEdit* converter_ = nullptr;    // edt1
  QPushButton* sendFile_ = nullptr;   // Bt1
  QPushButton* copy_ = nullptr;       // "Copy to clipboard"
};
