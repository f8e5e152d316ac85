#pragma once
// The modem lines of a port: the DTR and RTS switches, the lamps of CTS, DSR,
// DCD and RI, and "Break" with its duration. Bound to a port's
// ModemLineMonitor; the lamps are repainted from it on each receive tick.

#include <QFrame>
#include <functional>

#include "ports/modem_line_monitor.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class ModemLinesPanel : public QFrame {
  Q_OBJECT

 public:
  // rtsHeld says whether the handshake holds RTS raised (the switch has no
  // say then).
  ModemLinesPanel(lorvex::ModemLineMonitor& lines, std::function<bool()> rtsHeld,
                  QWidget* parent = nullptr);

  // Repaints what changed since the last call; cheap when nothing did.
  void RefreshFromCore();

 private:
  void BtBreakClick();
  void PaintLamps();

  lorvex::ModemLineMonitor& lines_;
  std::function<bool()> rtsHeld_;
  QCheckBox* dtr_ = nullptr;
  QCheckBox* rts_ = nullptr;
  QLabel* lamps_[4] = {};  // CTS, DSR, DCD, RI
  QPushButton* breakButton_ = nullptr;
  QLineEdit* breakMs_ = nullptr;

  // What is painted now; the first refresh paints everything.
  bool painted_ = false;
  lorvex::ModemLineView shownView_;
  bool shownOpen_ = false;
  bool shownBreak_ = false;
  bool shownRtsHeld_ = false;
};
