#pragma once
// The group "Replacing templates in responses" of the answer emulator
// window: the five templates of the current list ("Templates") and the ten
// replacements ("Auto Replace Template") of the template last entered, with
// "CLR Flags", "SET Flags", "Clear List", "Copy List" and "Paste List". Every
// change is stored at once through the terminal's EmulatorEditor.

#include <QGroupBox>
#include <array>

#include "terminal/main_terminal.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class EmulatorTemplatesPanel : public QGroupBox {
  Q_OBJECT

 public:
  EmulatorTemplatesPanel(lorvex::MainTerminal& terminal, QWidget* parent);

  // Shows the templates of the current list and the replacements of the
  // shown template.
  void ShowFromCore();
  int ShownTemplate() const { return shownTemplate_; }
  // Template t (1..5) gets its replacements shown.
  void ShowTemplate(int t);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildTemplates();
  QWidget* BuildReplacements();
  QWidget* BuildButtons();
  void ShowReplacements();
  void PaintReplacement(int k);

  void TemplateChange(int t, const QString& text);
  void TemplateOnClick(int t, bool on);
  void ReplacementChange(int k, const QString& text);
  void ReplacementOnClick(int k, bool on);
  void BlockClick(QPushButton* button, void (lorvex::EmulatorEditor::*action)());

  lorvex::EmulatorEditor& editor() { return terminal_.emulatorEditor(); }
  const lorvex::AnswerTemplate& Shown() {
    return terminal_.emulator().CurrentTemplates().Template(shownTemplate_);
  }

  lorvex::MainTerminal& terminal_;
  int shownTemplate_ = 1;
  std::array<QCheckBox*, lorvex::kTemplatesPerList> templateOn_{};          // ChTemplate<t>
  std::array<QLineEdit*, lorvex::kTemplatesPerList> templateText_{};        // EdTemplate<t>
  std::array<QCheckBox*, lorvex::kReplacementsPerTemplate> replaceOn_{};    // ChReplace<k>
  std::array<QLineEdit*, lorvex::kReplacementsPerTemplate> replaceText_{};  // EdReplace<k>
  QLabel* shownLabel_ = nullptr;  // LblShownTemplate
};
