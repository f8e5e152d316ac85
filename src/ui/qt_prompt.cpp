/*
 * Shows messages and yes/no questions in Qt message boxes titled with the application name. When
 * unattended, it hands them to the stderr prompt instead, so no dialog waits for a user during an
 * unattended run.
 */
#include "ui/qt_prompt.h"

#include <QApplication>
#include <QMessageBox>

#include "ui/ui_text.h"

namespace {

QString BoxTitle() { return QApplication::applicationName(); }

}  // namespace

void QtPrompt::ShowMessage(const std::string& text) {
  if (unattended_) {
    stderr_.ShowMessage(text);
    return;
  }
  QMessageBox::information(parent_.data(), BoxTitle(), FromCp1251(text));
}

bool QtPrompt::AskYesNo(const std::string& text, bool defaultYes) {
  if (unattended_) return stderr_.AskYesNo(text, defaultYes);
  const QMessageBox::StandardButton answer = QMessageBox::question(
      parent_.data(), BoxTitle(), FromCp1251(text), QMessageBox::Yes | QMessageBox::No,
      defaultYes ? QMessageBox::Yes : QMessageBox::No);
  return answer == QMessageBox::Yes;
}
