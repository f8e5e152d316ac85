#pragma once
// The window "Packet generator" (TBruteForce): the 32 byte positions with
// their counts of allowed values, the 256 value boxes of the shown position
// with their row, column and "XX" boxes, "Copy"/"Paste", the "HEX:" and
// "ASCII:" rows of the last packet, the send mode with its period range, the
// byte busting, the length range, the start button, "R" and the counter, and
// the configurations (number, name, the list of 100, "Clear cfg", "Read cfg").
// Every change goes into the stored configuration at once; the file is
// written at exit by the settings session. The window owns the generator and
// its send timer; closing it stops "Auto" and selects "Manual".

#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>

#include "core/random_source.h"
#include "packettools/generator_settings_file.h"
#include "packettools/packet_generator.h"
#include "terminal/main_terminal.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;

class TBruteForce : public QWidget {
  Q_OBJECT

 public:
  // The timer's step while "Auto" runs; the generator decides when a packet is due.
  static constexpr int kTickMs = 1;

  TBruteForce(lorvex::MainTerminal& terminal, lorvex::GeneratorSettingsStore& store,
              QWidget* parent = nullptr);
  ~TBruteForce() override;

  lorvex::PacketGenerator& Generator() { return *generator_; }
  int ShownPosition() const { return shown_; }
  // Shows position 1..32: its value boxes.
  void ShowPosition(int position);
  // Every control from the generator and the current configuration.
  void LoadFromCore();
  // The send timer's step (tests call it to run "Auto" without waiting).
  void Tick();

 signals:
  // The window closed: "Auto" stopped, "Manual" selected.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildPositions(QWidget* box);
  void BuildValues(QWidget* box);
  void BuildPacketRows(QWidget* box);
  void BuildModes(QWidget* box);
  void BuildConfigs(QWidget* box);

  void ValueClicked(int value, bool on);
  void SetMany(const lorvex::AllowedValues& mask, bool on);
  void StartClicked();
  void SelectConfig(int n);
  void ShowConfigList();
  void ShowValues();
  void ShowPositionCells();
  void ShowPacket();
  void ShowCounter();
  void ShowRunning();
  void ShowLengths();
  void ShowPeriods();

  lorvex::MainTerminal& terminal_;
  lorvex::GeneratorSettingsStore& store_;
  lorvex::MersenneRandomSource random_;
  std::unique_ptr<lorvex::PacketGenerator> generator_;
  int shown_ = 1;
  bool loading_ = false;

  std::array<QPushButton*, lorvex::kGeneratorPositions> posButtons_{};  // btnPos<N>
  std::array<QLabel*, lorvex::kGeneratorPositions> posCells_{};         // cbPos<N>
  std::array<QCheckBox*, 256> values_{};                                 // chVal<N>
  std::array<QLabel*, lorvex::kGeneratorPositions> hexCells_{};
  std::array<QLabel*, lorvex::kGeneratorPositions> asciiCells_{};
  QPushButton* paste_ = nullptr;
  QRadioButton* manual_ = nullptr;
  QRadioButton* auto_ = nullptr;
  QRadioButton* sequential_ = nullptr;
  QRadioButton* random_button_ = nullptr;
  QLineEdit* minPeriod_ = nullptr;
  QLineEdit* maxPeriod_ = nullptr;
  QSlider* minLength_ = nullptr;
  QSlider* maxLength_ = nullptr;
  QLabel* minLengthText_ = nullptr;
  QLabel* maxLengthText_ = nullptr;
  QPushButton* start_ = nullptr;
  QLabel* counter_ = nullptr;
  QLineEdit* number_ = nullptr;
  QPushButton* prevConfig_ = nullptr;
  QPushButton* nextConfig_ = nullptr;
  QLineEdit* name_ = nullptr;
  QListWidget* configList_ = nullptr;
  QTimer timer_;
};
