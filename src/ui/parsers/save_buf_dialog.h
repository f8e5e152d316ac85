#pragma once
// The dialog "Save buf data as..." (TFormSaveBufData) of "Save buffer": all
// parameters as a binary ".lvx" file, or the chosen parameters as a text
// table with "Numbering" and "Date". It answers OK or cancel, the mode and
// the options; which box is enabled or checked follows the rules in
// parsers/plot_buffer_file.h.

#include <QDialog>
#include <array>

#include "parsers/hex_list_settings.h"
#include "parsers/plot_buffer_file.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

class TFormSaveBufData : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kParams = static_cast<int>(lorvex::kBufferFileBuffers);

  explicit TFormSaveBufData(QWidget* parent);

  // The list's parameter names and enabled flags with the stored options;
  // binary mode selected.
  void Fill(const lorvex::HexListSettings& list, const lorvex::BufferTextOptions& options);
  bool TextMode() const;
  // The options as the boxes show them; a disabled parameter keeps its
  // stored selection.
  lorvex::BufferTextOptions Options() const;

  QRadioButton* BinaryButton() const { return binary_; }
  QRadioButton* TextButton() const { return text_; }
  QCheckBox* ParamBox(int j) const { return params_[static_cast<std::size_t>(j)]; }

 private:
  void ShowMode();
  void PaintChecked(QCheckBox* box);

  QRadioButton* binary_ = nullptr;     // RBSaveBinary
  QRadioButton* text_ = nullptr;       // RBSaveText
  QGroupBox* saved_ = nullptr;         // GBSavedParams
  QCheckBox* numbering_ = nullptr;     // CBNumbering
  QCheckBox* date_ = nullptr;          // CBDate
  std::array<QCheckBox*, lorvex::kBufferFileBuffers> params_{};  // CBSaveParam1..16
  QPushButton* ok_ = nullptr;          // BtOK
  QPushButton* cancel_ = nullptr;      // BtCancel
  std::array<bool, lorvex::kBufferFileBuffers> enabled_{};
  lorvex::BufferTextOptions stored_;
};
