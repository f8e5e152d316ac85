/*
 * Implements the prompt with message boxes. Each call first checks for unattended mode and, if
 * set, hands the call to the stderr prompt instead. Texts arrive as CP1251 bytes and are converted
 * before Qt shows them.
 */
#include "ui/widgets/qt_prompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "ui/widgets/ui_text.h"

namespace {

QString BoxTitle() { return QApplication::applicationName(); }

}  // namespace

void QtPrompt::ShowMessage(const std::string& text) {
  if (unattended_) {
    stderr_.ShowMessage(text);
    return;
  }
  // parent_ is a QPointer, so if no parent was set or the parent has been destroyed, the box
  // simply has no owner window.
  QMessageBox::information(parent_.data(), BoxTitle(), FromCp1251(text));
}

bool QtPrompt::AskYesNo(const std::string& text, bool defaultYes) {
  if (unattended_) return stderr_.AskYesNo(text, defaultYes);
  const QMessageBox::StandardButton answer = QMessageBox::question(
      parent_.data(), BoxTitle(), FromCp1251(text), QMessageBox::Yes | QMessageBox::No,
      defaultYes ? QMessageBox::Yes : QMessageBox::No);
  return answer == QMessageBox::Yes;
}

int QtPrompt::AskChoice(const std::string& title, const std::string& text,
                        const std::vector<lorvex::PromptButton>& buttons, int defaultIndex) {
  // Buttons are added with ActionRole in the order given, which lets the returned index match the
  // position in buttons.
  if (unattended_) return stderr_.AskChoice(title, text, buttons, defaultIndex);
  QMessageBox box(parent_.data());
  box.setWindowTitle(FromCp1251(title));
  box.setText(FromCp1251(text));
  box.setIcon(QMessageBox::Question);
  std::vector<QPushButton*> pushButtons;
  for (const lorvex::PromptButton& b : buttons) {
    QPushButton* button = box.addButton(FromCp1251(b.caption), QMessageBox::ActionRole);
    button->setEnabled(b.enabled);
    pushButtons.push_back(button);
  }
  // A negative or out-of-range defaultIndex sets no default button and no focus.
  if (defaultIndex >= 0 && static_cast<std::size_t>(defaultIndex) < pushButtons.size()) {
    QPushButton* focused = pushButtons[static_cast<std::size_t>(defaultIndex)];
    box.setDefaultButton(focused);
    focused->setFocus();
  }
  // Escape and the frame's close button end the box without an answer.
  QPushButton* escape = box.addButton(QMessageBox::Cancel);
  escape->hide();
  box.setEscapeButton(escape);
  box.exec();
  // The clicked button is mapped back to its index. The hidden Cancel button, reached through
  // Escape or the frame's close button, matches no entry and gives -1.
  for (std::size_t i = 0; i < pushButtons.size(); ++i) {
    if (box.clickedButton() == pushButtons[i]) return static_cast<int>(i);
  }
  return -1;
}
