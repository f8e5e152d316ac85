#pragma once
// The settings panel of the hub window: the display and cutting settings of
// the port whose ">" is chosen ("Port N"): alias, PORT+/TIME+/CNT+/DIR+,
// display mode, colours, the cutting rules, "Clear buffer when port is
// closed", and "Copy settings" / "Paste settings" / "Set for ALL". Every
// control writes straight into the port's record and applies it to the port.

#include <QColor>
#include <QGroupBox>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "ports/hub_port_settings_file.h"
#include "terminal/main_terminal.h"

class DigitEdit;
class HexByteEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TFormSetSendData;

class MultiPortPanel : public QGroupBox {
  Q_OBJECT

 public:
  // Picks a colour: invalid when cancelled. Tests replace it.
  using ColourChooser = std::function<QColor(const QColor& initial)>;

  MultiPortPanel(lorvex::MainTerminal& terminal, lorvex::HubPortSettingsStore& store,
                 QWidget* parent = nullptr);

  // Runs the forwarding dialog and gives its result (QDialog::Accepted or
  // Rejected). Tests replace it to answer without a modal loop.
  using ForwardingRunner = std::function<int(TFormSetSendData& dialog)>;

  void SetColourChooser(ColourChooser chooser) { chooseColour_ = std::move(chooser); }
  void SetForwardingRunner(ForwardingRunner runner) { runForwarding_ = std::move(runner); }
  int Port() const { return port_; }
  // Shows port index (1..16) and edits it from now on.
  void Load(int index);

 signals:
  // The background colour of the shown port changed (the pane takes it).
  void coloursChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using Record = lorvex::HubPortRecord;
  void Edit(const std::function<void(Record&)>& change);
  QCheckBox* Flag(const char* name, const QString& caption, bool Record::*field);
  QCheckBox* SepFlag(const char* name, const QString& caption,
                     bool lorvex::SeparationSettings::*field);
  void ColourClick(uint32_t Record::*field);
  void ShowColours();
  void PaintRules();
  void ApplyToAllPorts();
  // "ReSend": the forwarding dialog for the shown port.
  void ReSendClick();

  lorvex::MainTerminal& terminal_;
  lorvex::HubPortSettingsStore& store_;
  ColourChooser chooseColour_;
  ForwardingRunner runForwarding_;
  int port_ = 1;
  bool loading_ = false;
  std::optional<lorvex::HubCopyBuffer> copied_;

  QLabel* caption_ = nullptr;
  QLineEdit* alias_ = nullptr;
  QComboBox* display_ = nullptr;
  QLabel* colour_ = nullptr;
  QLabel* background_ = nullptr;
  DigitEdit* pause_ = nullptr;
  DigitEdit* count_ = nullptr;
  QPushButton* paste_ = nullptr;
  QPushButton* setForAll_ = nullptr;
  std::vector<std::pair<QCheckBox*, bool Record::*>> flags_;
  std::vector<std::pair<QCheckBox*, bool lorvex::SeparationSettings::*>> sepFlags_;
  struct AfterControls {
    QCheckBox* box = nullptr;
    std::vector<HexByteEdit*> edits;
  };
  std::array<AfterControls, lorvex::SeparationSettings::kAfterRuleCount> after_{};
  std::array<HexByteEdit*, 2> before_{};
};
