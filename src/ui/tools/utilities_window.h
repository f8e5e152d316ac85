#pragma once
// The window "Utilites" (TFormUtilites) with its two tabs: "Number generator"
// writes generated integers into a text box, "File comparison" shows two
// files side by side as hexadecimal dumps with the differing bytes in red.
// The rules live in tools/number_generator and tools/file_comparison.

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/prompt.h"
#include "core/random_source.h"
#include "tools/file_comparison.h"
#include "tools/number_generator.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QGridLayout;
class DumpModel;

class TFormUtilites : public QWidget {
  Q_OBJECT

 public:
  // Returns the chosen file, or an empty text when the dialog was cancelled.
  using FileChooser = std::function<QString(const QString& title)>;

  TFormUtilites(lorvex::Prompt& prompt, QWidget* parent);
  ~TFormUtilites() override;

  void Open();
  void SetFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
  void SetRandomSource(std::unique_ptr<lorvex::RandomSource> random);

 signals:
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* BuildGeneratorPage();
  QWidget* BuildComparisonPage();
  QLineEdit* AddEdit(QGridLayout* grid, int row, const char* name, const char* label,
                     const char* hint, const char* text, int maxLength, bool digitsOnly);
  QPushButton* AddGeneratorButton(const char* name, const char* caption,
                                  lorvex::NumberSequence sequence);

  lorvex::NumberGeneratorEdits EditTexts() const;
  void EditChanged(QLineEdit* edit);
  void Generate(QPushButton* button, lorvex::NumberSequence sequence);

  void LoadFileClick(int which);
  void CompareClick();
  void StepClick(QPushButton* button, bool forward);
  void SelectRow(std::size_t row);

  lorvex::Prompt& prompt_;
  std::unique_ptr<lorvex::RandomSource> random_;
  std::unique_ptr<lorvex::FileComparison> files_;
  FileChooser chooser_;

  QLineEdit* min_ = nullptr;      // EdMin
  QLineEdit* max_ = nullptr;      // EdMax
  QLineEdit* cnt_ = nullptr;      // EdCnt
  QLineEdit* sub_ = nullptr;      // EdSub
  QLineEdit* tail_ = nullptr;     // EdTail
  QLineEdit* col_ = nullptr;      // EdCol
  QPushButton* randomButton_ = nullptr;  // BtRandom
  QPlainTextEdit* output_ = nullptr;      // MemoOut

  QPushButton* fileButton_[2] = {nullptr, nullptr};  // BtFirstFile, BtSecondFile
  QPushButton* compare_ = nullptr;   // BtCompare
  QPushButton* previous_ = nullptr;  // BtPrevious "<<<"
  QPushButton* next_ = nullptr;      // BtNext ">>>"
  QTableView* grid_ = nullptr;       // DumpGrid
  DumpModel* model_ = nullptr;
};
