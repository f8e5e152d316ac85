#pragma once
// The window "Add ports [1..2]" (TFormAddPorts): the groups of the additional
// ports A1 and A2, the "Track events" switch and the window's timer, which
// ticks both ports (AdditionalPortsTick) and refreshes the counters. The
// window is created hidden at program start and ticks from then on; closing
// it closes both ports, stops their files and writes "PortsAddCfg".

#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "ports/add_port_sets.h"
#include "terminal/main_terminal.h"
#include "ui/ports/add_port_group.h"

class QPushButton;

class TFormAddPorts : public QWidget {
  Q_OBJECT

 public:
  // The main window's "A_1"/"A_2" buttons follow the ports: port 0 or 1,
  // open or closed, the port-name text while open.
  using PortStateHook = std::function<void(int port, bool open, const QString& name)>;
  // "Port 1 log" / "Port 2 log".
  using PortLogHook = std::function<void(int port)>;

  static constexpr int kTickMs = 1;
  // Group and window widths with the event area hidden and shown.
  static constexpr int kGroupWidth = 571;
  static constexpr int kWindowWidth = 585;
  static constexpr int kGroupWidthWithEvents = 915;
  static constexpr int kWindowWidthWithEvents = 929;

  TFormAddPorts(lorvex::MainTerminal& terminal, lorvex::AddPortSetBinding& binding,
                QWidget* parent = nullptr);

  void SetPortStateHook(PortStateHook hook) { portStateHook_ = std::move(hook); }
  void SetPortLogHook(PortLogHook hook) { portLogHook_ = std::move(hook); }
  // The folder the file dialogs start in (the log folder).
  void SetLogFolder(std::function<std::string()> folder) {
    dialogs_.logFolder = std::move(folder);
  }
  // The file, colour and viewer dialogs; tests replace them.
  AddPortDialogs& Dialogs() { return dialogs_; }

  AddPortGroup* Group(int port) const { return groups_[port == 1 ? 1 : 0]; }
  // Shows both ports' current sets again.
  void LoadFromCore();
  // The timer's work: both ports' tick, then the controls.
  void Tick();
  bool Ticking() const { return timer_.isActive(); }
  int TickInterval() const { return timer_.interval(); }

 signals:
  // The window closed: both ports are closed and "PortsAddCfg" is written.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void TrackEventsClick();
  void ApplyWidths();
  void StartTimer();
  void BringForward();

  lorvex::MainTerminal& terminal_;
  lorvex::AddPortSetBinding& binding_;
  AddPortDialogs dialogs_;
  PortStateHook portStateHook_;
  PortLogHook portLogHook_;
  std::array<AddPortGroup*, 2> groups_{};
  QPushButton* trackEvents_ = nullptr;
  std::array<uint32_t, 2> attention_{};
  QTimer timer_;
};
