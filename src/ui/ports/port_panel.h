#pragma once
// The panel ConnOpt: the main port's line settings, the connection switches
// and the byte actions. Every change is written into the core at once; the
// panel repaints itself from the core.

#include <QFrame>

#include "terminal/main_terminal.h"

class QCheckBox;
class QComboBox;
class QGroupBox;

class PortPanel : public QFrame {
  Q_OBJECT

 public:
  explicit PortPanel(lorvex::MainTerminal& terminal, QWidget* parent = nullptr);

  // Puts the core's settings into the controls (start-up, settings sets).
  void LoadFromCore();
  // Refills ComPort from the core's port list.
  void ShowPortList();
  // Colours of ComPort and BaudRate, enabled line controls.
  void RefreshFromCore();

  QComboBox* ComPort() const { return comPort_; }

 private:
  void BuildControls();
  void ConnectHandlers();

  lorvex::MainTerminal& terminal_;
  lorvex::MainPortConnection& connection_;
  QComboBox* comPort_ = nullptr;
  QComboBox* baudRate_ = nullptr;
  QComboBox* comBits_ = nullptr;
  QComboBox* parityBox_ = nullptr;
  QComboBox* comStopBits_ = nullptr;
  QComboBox* handsHaking_ = nullptr;
  QCheckBox* autoConnect_ = nullptr;
  QCheckBox* aconnPort_ = nullptr;
  QCheckBox* sendAsReconn_ = nullptr;
  QCheckBox* invert_ = nullptr;
  QCheckBox* reverse_ = nullptr;
  bool loading_ = false;
  QString connectedName_;  // the connection's port while connected
};
