/*
 * Edits one command-list row's command and help in a modal dialog. Edit() loads the row into edit_
 * and into the Cmd and Help fields, runs the dialog, and returns edit_. SaveClick passes the field
 * texts through SaveAndExit before accepting. Every change to a field repaints that field red
 * while CommandEdit::TooLong rejects its code-page text. "Send file..." turns a chosen path into a
 * command through ChooseSendFile and shows any error through the prompt.
 */
#include "ui/cmdlist/command_edit_dialog.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/widgets/button_busy.h"
#include "ui/widgets/ui_path.h"
#include "ui/widgets/ui_text.h"
#include "ui/widgets/widget_colours.h"

TForm8::TForm8(lorvex::Prompt& prompt, QWidget* parent) : QDialog(parent), prompt_(prompt) {
  setObjectName("Form8");
  setWindowTitle("Command Edit");
  setMinimumWidth(520);
  auto* layout = new QVBoxLayout(this);
  auto* fields = new QFormLayout;
  cmd_ = new QLineEdit(this);
  cmd_->setObjectName("Cmd");
  help_ = new QLineEdit(this);
  help_->setObjectName("Help");
  fields->addRow("Cmd:", cmd_);
  fields->addRow("Help:", help_);
  layout->addLayout(fields);
  auto* buttons = new QHBoxLayout;
  auto* save = new QPushButton("Save and exit", this);
  save->setObjectName("btn1");
  auto* sendFile = new QPushButton("Send file...", this);
  sendFile->setObjectName("BtSendFile");
  buttons->addWidget(sendFile);
  buttons->addStretch();
  buttons->addWidget(save);
  layout->addLayout(buttons);

  for (QLineEdit* field : {cmd_, help_}) {
    connect(field, &QLineEdit::textChanged, this, [this, field] { Repaint(field); });
  }
  connect(save, &QPushButton::clicked, this, &TForm8::SaveClick);
  connect(sendFile, &QPushButton::clicked, this, [this, sendFile] {
    // The guard lives until SendFileClick returns, so it covers the file dialog and
    // ChooseSendFile.
    const ButtonBusy busy(sendFile);
    SendFileClick();
  });
}

lorvex::CommandEdit TForm8::Edit(const std::string& command, const std::string& help) {
  edit_.command = command;
  edit_.help = help;
  // At most the first 255 bytes of the code-page text are shown; edit_ still holds the full
  // command and help.
  cmd_->setText(FromCp1251(command.substr(0, 255)));
  help_->setText(FromCp1251(help.substr(0, 255)));
  exec();
  return edit_;
}

void TForm8::Repaint(QLineEdit* field) {
  PaintField(field, lorvex::CommandEdit::TooLong(ToCp1251(field->text())) ? kRed : QColor());
}

void TForm8::SaveClick() {
  edit_.SaveAndExit(ToCp1251(cmd_->text()), ToCp1251(help_->text()));
  accept();
}

void TForm8::SendFileClick() {
  const QString chosen = chooser_ ? chooser_() : QFileDialog::getOpenFileName(this, "Send file");
  // An empty path means no file was chosen, for example a cancelled QFileDialog, and nothing
  // changes.
  if (chosen.isEmpty()) return;
  std::string command;
  if (const lorvex::Error e = edit_.ChooseSendFile(ToPath(chosen), command); e.failed()) {
    prompt_.ShowMessage(e.message);
    return;
  }
  // setText fires textChanged, so the new command is checked for length at once.
  cmd_->setText(FromCp1251(command));
}
