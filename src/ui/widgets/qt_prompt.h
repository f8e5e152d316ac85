#pragma once
// Modal messages and questions of the core shown as message boxes. In
// screenshot mode nobody is there to answer: every message goes to standard
// error and every question takes its default answer.

#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/prompt.h"

class QtPrompt final : public lorvex::Prompt {
 public:
  explicit QtPrompt(bool unattended) : unattended_(unattended) {}

  // The window the boxes are centred on; may stay unset.
  void SetParent(QWidget* parent) { parent_ = parent; }
  bool Unattended() const { return unattended_; }

  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& text, bool defaultYes) override;
  // A message box titled `title` with one push button per entry; the button
  // at defaultIndex has the focus. Closing the box by its frame or Escape
  // gives -1.
  int AskChoice(const std::string& title, const std::string& text,
                const std::vector<lorvex::PromptButton>& buttons, int defaultIndex) override;

 private:
  bool unattended_;
  QPointer<QWidget> parent_;
  lorvex::StderrPrompt stderr_;
};
