#pragma once
// The window "Add ports [1..16]" (TFormMultiPort): the sixteen rows of the
// hub ports B1..B16, "Scan ports", "Disconnect all", the hub's log pane with
// the lines of the row chosen by ">", and the window's 1 ms timer, which
// ticks the hub (MainTerminal::HubTick) from the window's creation on.
// Closing it closes every hub port and writes "CfgPortsB_test1".

#include <QTimer>
#include <QWidget>
#include <array>

#include "ports/hub_port_settings_file.h"
#include "terminal/main_terminal.h"
#include "ui/ports/multi_port_row.h"

class HubLogPane;
class TFormLogPort;
class QLabel;
class MultiPortPanel;

class TFormMultiPort : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kTickMs = 1;

  TFormMultiPort(lorvex::MainTerminal& terminal, lorvex::HubPortSettingsStore& store,
                 QWidget* parent = nullptr);
  ~TFormMultiPort() override;

  MultiPortRow* Row(int index) const;
  // The file, colour and viewer dialogs; tests replace them.
  AddPortDialogs& Dialogs() { return dialogs_; }
  HubLogPane* Pane() const { return pane_; }
  MultiPortPanel* Panel() const { return panel_; }
  int SelectedPort() const { return selected_; }
  // ">" of row index (1..16): the pane shows that port's lines.
  void SelectPort(int index);
  void Tick();
  bool Ticking() const { return timer_.isActive(); }
  // A row's "Log": port index's log window, made on first use, shown in the
  // normal state; null before. "Logs": the same for every open port, the
  // windows tiled across the screen.
  TFormLogPort* ShowLog(int index);
  void ShowAllLogs();
  TFormLogPort* LogWindow(int index) const;

 signals:
  // The window closed: the hub ports are closed and their records written.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void DisconnectAll();
  void DestroyLogs();
  // The pane takes the main log's font size.
  void TakeLogFont();
  void PaintPane();
  void ShowCounters();

  lorvex::MainTerminal& terminal_;
  lorvex::HubPortSettingsStore& store_;
  AddPortDialogs dialogs_;
  std::array<MultiPortRow*, lorvex::kHubPortCount> rows_{};
  std::array<TFormLogPort*, lorvex::kHubPortCount> logs_{};
  HubLogPane* pane_ = nullptr;
  MultiPortPanel* panel_ = nullptr;
  int selected_ = 1;
  QLabel* received_ = nullptr;
  QLabel* output_ = nullptr;
  QLabel* lost_ = nullptr;
  QLabel* time_ = nullptr;
  QTimer timer_;
};
