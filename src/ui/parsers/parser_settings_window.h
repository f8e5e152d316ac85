#pragma once
// The window "Parser HEX setting" (TFormSettParser): edits one parameter of a
// HEX parser list through a HexParamEditor, which decides every rule; the
// window only fills its controls from the editor and paints the edits by the
// states the editor returns. It is created once and reused: Open hands it a
// fresh editor, Closed tells the owner to take the editor back (the store
// keeps the copy only when "Save and exit" was pressed).
//
// The window is application-modal but opened with show(), so no nested event
// loop runs while it is open and reception goes on.

#include <QColor>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "parsers/hex_param_editor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFormSettParser : public QWidget {
  Q_OBJECT

 public:
  using ColourChooser = std::function<QColor(const QColor& initial, const QString& title)>;

  explicit TFormSettParser(QWidget* parent);

  // Shows the window for the editor's parameter in the main window's colour.
  void Open(lorvex::HexParamEditor editor, const QColor& windowColour);
  bool HasEditor() const { return editor_.has_value(); }
  const lorvex::HexParamEditor& Editor() const { return *editor_; }

  // Replaces the colour dialog (tests).
  void SetColourChooser(ColourChooser chooser) { chooser_ = std::move(chooser); }

 signals:
  // The window has closed; Editor() holds what was edited.
  void Closed();
  // A port other than the main one was chosen as data source: its parser
  // feed is to be switched on.
  void ParserFeedRequested(int port);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  struct MaskByte {
    QCheckBox* use = nullptr;      // CBUseByteN
    QLineEdit* decimal = nullptr;  // EdtByteDecN, "#"
    QLineEdit* hex = nullptr;      // EdtByteHexN, "$"
    QLabel* label = nullptr;       // LbByteN
  };
  struct Zone {
    QCheckBox* useMax = nullptr;  // UseMaxCBN, "Val <="
    QLineEdit* max = nullptr;     // EdtMaxN
    QCheckBox* useMin = nullptr;  // UseMinCBN, "Val >="
    QLineEdit* min = nullptr;     // EdtMinN
    QCheckBox* expand = nullptr;  // AutoMaxCBN
  };

  QWidget* BuildValueGroup();
  QWidget* BuildMaskGroup();
  QWidget* BuildLengthGroup();
  QWidget* BuildZonesGroup();
  QWidget* BuildButtons();

  // Fills every control from the editor's copy under the loading guard.
  void FillControls();
  void ApplyEnabled();
  void ShowActiveBytes();
  void ShowMaskByte(int i);
  void ShowZone(int z);
  void ShowColours();
  QColor ChooseColour(const QColor& initial, const QString& title);

  void CheckBoxUseByte(int i);
  void EdtByteDecChange(int i);
  void EdtByteHexChange(int i);
  void UseMaxCBClick(int z);
  void UseMinCBClick(int z);
  void EdtMaxChange(int z);
  void EdtMinChange(int z);
  void AutoMaxCBClick(int z);
  void TypeChange();
  void SourceChange();
  void ColourClick();
  void ChangeColourClick();
  void CopyClick();
  void PasteClick();
  void ClearClick();
  void SaveClick();

  std::optional<lorvex::HexParamEditor> editor_;
  ColourChooser chooser_;
  QColor windowColour_;
  bool filling_ = false;

  QLineEdit* name_ = nullptr;              // EdtName
  QCheckBox* use_ = nullptr;               // CBUse
  QPushButton* colour_ = nullptr;          // BtColor
  QLabel* sample_ = nullptr;               // LbTest
  QComboBox* type_ = nullptr;              // CBType
  QLabel* xLabel_ = nullptr;               // LbX
  QLineEdit* multiplier_ = nullptr;        // EdtMult
  std::array<QLineEdit*, 4> positions_{};  // EdtPos0..3
  std::array<MaskByte, 16> mask_{};
  QRadioButton* anyLength_ = nullptr;    // RBAny
  QRadioButton* fixedLength_ = nullptr;  // RBFixed
  QLineEdit* length_ = nullptr;          // EdtLength
  std::array<Zone, 4> zones_{};
  QCheckBox* changeColourOn_ = nullptr;  // CBChangeColor
  QPushButton* changeColour_ = nullptr;  // BtChangeColor
  QCheckBox* expandOnChange_ = nullptr;  // CBExpandChange
  QComboBox* source_ = nullptr;          // CBSource
  QPushButton* copy_ = nullptr;          // BtCopy
  QPushButton* paste_ = nullptr;         // BtPaste
  QPushButton* clear_ = nullptr;         // BtClear
  QPushButton* save_ = nullptr;          // BtSave
};
