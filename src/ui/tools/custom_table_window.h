#pragma once
// The window "Custom Decoding Table View" (TfrmCustomTable): the 256 entries
// of the CUSTOM decoding table in a 16 x 16 grid of fields, the 32 template
// buttons, the five presets, "Clear", "Copy", "Paste", "Read CUSTOM", "Save
// as CUSTOM" and the template's name. The rules live in tools/custom_table.

#include <QColor>
#include <QWidget>
#include <array>
#include <vector>

#include "core/prompt.h"
#include "tools/custom_table.h"

class QLineEdit;
class QPushButton;

class TfrmCustomTable : public QWidget {
  Q_OBJECT

 public:
  TfrmCustomTable(lorvex::CustomTableEditor& editor, lorvex::Prompt& prompt, QWidget* parent);

  // Shows the window in the main window's colour (invalid: the normal one).
  void Open(const QColor& windowColour);
  // The program exits while the window is open: the templates are written.
  void SaveAtExit();

 signals:
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QPushButton* AddButton(const char* name, const QString& caption, const char* hint);
  void ShowFromCore();
  void ResetSelection();
  void Press(QPushButton* button);
  void SetFields(const lorvex::CustomTexts& texts);
  lorvex::CustomTexts FieldTexts() const;
  void FieldChanged(int b);
  void PresetClick(QPushButton* button, lorvex::CustomPreset preset);
  void TemplateClick(int number);
  void NameChanged();
  void ReadCustomClick();
  void SaveAsCustomClick();
  void ShowError(const lorvex::Error& e);

  lorvex::CustomTableEditor& editor_;
  lorvex::Prompt& prompt_;
  std::array<QLineEdit*, 256> fields_{};
  std::array<QPushButton*, lorvex::kCustomTemplateCount> templates_{};
  std::vector<QPushButton*> pressable_;  // template, preset and action buttons
  QLineEdit* name_ = nullptr;    // Edt257
  QPushButton* paste_ = nullptr;  // Bt2
};
