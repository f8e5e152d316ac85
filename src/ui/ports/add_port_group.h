#pragma once
// One additional port's group ("PORT 1" / "PORT 2") of the window "Add ports
// [1..2]": line settings with "Connect", the line prefix and display mode,
// the colour, the receivers and files, the cutting rules, the set navigation,
// the two event watchers and the counters. A1 and A2 are built by the same
// code from a table of object names (add_port_group_names.h).
//
// Every control change goes through AddPortSetBinding::Edit, which writes the
// port's current set and its live settings; LoadFromCore shows the current set
// again (set switching, start). Nothing here decides a rule: the port, its
// binding and the separation inputs do.

#include <QColor>
#include <QGroupBox>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/prompt.h"
#include "logfiles/log_file.h"
#include "ports/add_port_sets.h"
#include "terminal/main_terminal.h"
#include "ui/ports/add_port_group_names.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class DigitEdit;
class HexByteEdit;
class UpDownButtons;

// The dialogs of the ports' window; tests replace them.
struct AddPortDialogs {
  // Picks a file: empty when cancelled.
  using FileChooser = std::function<QString(const QString& title, const QString& folder)>;
  // Picks a colour: invalid when cancelled.
  using ColourChooser = std::function<QColor(const QColor& initial)>;

  FileChooser chooseFile;
  ColourChooser chooseColour;
  // Shows a log file to the user (the desktop's viewer).
  std::function<void(const QString& path)> viewFile;
  // The folder the file dialogs start in.
  std::function<std::string()> logFolder;
  QString Folder() const;

  // A recording box ticked: the file dialog with this title, then the "File
  // recording method" question; nothing when either was cancelled or the
  // user changed their mind.
  struct Recording {
    QString path;
    lorvex::LogFileMode mode;
  };
  std::optional<Recording> ChooseRecording(lorvex::Prompt& prompt, const QString& title) const;

  // The program's own dialogs over owner; the files start in the program's
  // folder until the owner gives the log folder.
  static AddPortDialogs Standard(QWidget* owner, lorvex::MainTerminal& terminal);
};

class AddPortGroup : public QGroupBox {
  Q_OBJECT

 public:
  AddPortGroup(int port, const AddPortGroupNames& names, lorvex::MainTerminal& terminal,
               lorvex::AddPortSetBinding& binding, AddPortDialogs& dialogs,
               QWidget* parent = nullptr);

  int PortIndex() const { return port_; }
  // Shows the port's current set, its line settings stay as they are.
  void LoadFromCore();
  // Shows the line settings kept in the header (start).
  void LoadLineFromCore();
  // The timer's refresh: counters, time, file boxes, event counters, and a
  // port the core closed by itself ("Close port" event).
  void Refresh();
  // "Scan": fills the port-name list.
  void Scan();
  // "Connect" / "Disconnect".
  void ConnectClick();
  // The window closes: the port closes, the files stop.
  void CloseForWindow();
  // "Track events": the event area is shown or hidden.
  void ShowEvents(bool on);
  QWidget* EventArea() const { return eventArea_; }

 signals:
  // The port opened (with the port-name text) or closed (empty name).
  void portStateChanged(int port, bool open, const QString& name);
  // "Port 1 log" / "Port 2 log".
  void portLogRequested(int port);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct AfterRuleControls {
    QCheckBox* box = nullptr;
    std::vector<HexByteEdit*> edits;
  };
  struct BeforeByteControls {
    QCheckBox* box = nullptr;
    HexByteEdit* edit = nullptr;
  };
  struct EventControls {
    QGroupBox* group = nullptr;
    QLineEdit* text = nullptr;
    QCheckBox* setBaud = nullptr;
    DigitEdit* baud = nullptr;
    QCheckBox* closePort = nullptr;
    QCheckBox* expand = nullptr;
    QCheckBox* highlight = nullptr;
    QLabel* colour = nullptr;
    QLabel* count = nullptr;
  };

  // A control's change into the set and the live settings (not while the
  // controls are being filled from the set).
  void Edit(const std::function<void(lorvex::AddPortSet&)>& change);
  QCheckBox* SetCheck(const char* name, const QString& caption, bool lorvex::AddPortSet::*field);
  void PaintRules();
  void ShowLineState();
  lorvex::LineSettings LineFromControls();
  void ColourClick(QLabel* swatch, const std::function<uint32_t&(lorvex::AddPortSet&)>& field);
  void TextFileClick(bool on);
  void BinFileClick(bool on);
  void ViewFileClick();
  void ShowSetList();
  void PickSet(int row);
  void Report(const std::string& message);
  QString Folder() const;

  const int port_;
  lorvex::MainTerminal& terminal_;
  lorvex::AdditionalPort& aport_;
  lorvex::AddPortSetBinding& binding_;
  AddPortDialogs& dialogs_;
  bool loading_ = false;
  bool shownOpen_ = false;

  QComboBox* portName_ = nullptr;
  QComboBox* baud_ = nullptr;
  QComboBox* bits_ = nullptr;
  QComboBox* parity_ = nullptr;
  QComboBox* stopBits_ = nullptr;
  QComboBox* handshake_ = nullptr;
  QPushButton* scan_ = nullptr;
  QPushButton* connect_ = nullptr;

  // The check boxes that mirror one flag of the set each.
  std::vector<std::pair<QCheckBox*, bool lorvex::AddPortSet::*>> setChecks_;
  QComboBox* displayMode_ = nullptr;
  QLabel* colour_ = nullptr;
  QCheckBox* textFile_ = nullptr;
  QCheckBox* binFile_ = nullptr;
  QPushButton* viewFile_ = nullptr;

  QLineEdit* setName_ = nullptr;
  QPushButton* prevSet_ = nullptr;
  QPushButton* nextSet_ = nullptr;
  QPushButton* setListButton_ = nullptr;
  QListWidget* setList_ = nullptr;

  QCheckBox* pauseOn_ = nullptr;
  DigitEdit* pauseEdit_ = nullptr;
  QCheckBox* countOn_ = nullptr;
  DigitEdit* countEdit_ = nullptr;
  std::array<QCheckBox*, 4> lineEnds_{};  // $0A, $0D, $00, $0D+$0A
  std::array<AfterRuleControls, lorvex::SeparationSettings::kAfterRuleCount> after_{};
  std::array<BeforeByteControls, 2> before_{};

  QWidget* eventArea_ = nullptr;
  std::array<EventControls, 2> events_{};

  QLabel* received_ = nullptr;
  QLabel* output_ = nullptr;
  QLabel* lost_ = nullptr;
  QLabel* time_ = nullptr;
};
