/*
 * Builds one hub port's row and keeps three things in step: the widgets, the port's stored record
 * and the running port. Each user edit goes through StoreLine, StoreReceivers or a file click,
 * which write the record and then push it with port_.Apply. The window's timer calls Refresh,
 * which moves state the other way, from port to widgets: activity, open state, file errors and a
 * binary recording that has stopped. LoadFromRecord, Scan and ResumeFiles run once in the
 * constructor, in that order, so the list is filled before the line state is shown and files
 * reopen after the record is applied.
 */
#include "ui/ports/multi_port_row.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <algorithm>
#include <string>
#include <vector>

#include "logfiles/file_recording_method.h"
#include "platform/port_scan.h"
#include "ui/widgets/ui_path.h"
#include "ui/widgets/widget_colours.h"
#include "ui/widgets/widget_helpers.h"

namespace {

// Object names are the base plus the row number, e.g. ("cbbBaud", 3) gives "cbbBaud3".
QByteArray Name(const char* base, int index) {
  return QByteArray(base) + QByteArray::number(index);
}

QComboBox* MakeList(QWidget* parent, const char* base, int index, const QStringList& items) {
  auto* box = new QComboBox(parent);
  box->setObjectName(Name(base, index));
  box->addItems(items);
  return box;
}

QCheckBox* MakeBox(QWidget* parent, const char* base, int index, const QString& caption) {
  auto* box = new QCheckBox(caption, parent);
  box->setObjectName(Name(base, index));
  return box;
}

// Signals are blocked so setting a stored index does not call StoreLine back. Out-of-range stored
// values are clamped to the list, e.g. 7 on the four-item bits list selects index 3 and -1 selects
// 0.
void Select(QComboBox* box, int position) {
  const QSignalBlocker block(box);
  box->setCurrentIndex(std::clamp(position, 0, box->count() - 1));
}

}  // namespace

MultiPortRow::MultiPortRow(int index, lorvex::MainTerminal& terminal,
                           lorvex::HubPortRecord& record, AddPortDialogs& dialogs,
                           QWidget* parent)
    : QWidget(parent),
      index_(index),
      terminal_(terminal),
      port_(terminal.hub().Port(index)),
      record_(record),
      dialogs_(dialogs) {
  setObjectName(Name("pnlRow", index));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(3);

  select_ = new QRadioButton(">", this);
  select_->setObjectName(Name("BtSelect", index));
  // Editable so a device name not in the scanned list can be typed; NoInsert keeps typed names out
  // of the list.
  portName_ = MakeList(this, "cbbPort", index, {});
  portName_->setEditable(true);
  portName_->setInsertPolicy(QComboBox::NoInsert);
  portName_->setMinimumContentsLength(10);
  connect_ = new QPushButton("Connect", this);
  connect_->setObjectName(Name("BtConnect", index));
  baud_ = MakeList(this, "cbbBaud", index, BaudRateListItems());
  baud_->setEditable(true);
  baud_->setInsertPolicy(QComboBox::NoInsert);
  baud_->lineEdit()->setMaxLength(10);
  // Only digits can be typed, so StoreLine's number check fails only on empty or overflowing text.
  baud_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), baud_));
  bits_ = MakeList(this, "cbbBits", index, {"5", "6", "7", "8"});
  parity_ = MakeList(this, "cbbParity", index, {"NO", "ODD", "EVEN", "MARK", "SPACE"});
  stopBits_ = MakeList(this, "cbbStop", index, {"1", "1,5", "2"});
  handshake_ = MakeList(this, "cbbHandshake", index, {"None", "RTS/CTS"});
  mainLog_ = MakeBox(this, "ChMainLog", index, "MainLog");
  secondLog_ = MakeBox(this, "ChSecondLog", index, "SecondLog");
  parsers_ = MakeBox(this, "ChParsers", index, "Parsers");
  textFile_ = MakeBox(this, "ChTextFile", index, "TextFile");
  binFile_ = MakeBox(this, "ChBinFile", index, "BinFile");
  binFile_->setToolTip("Write only received data to file");
  textErrors_ = new QLabel(this);
  textErrors_->setObjectName(Name("lblErrTxt", index));
  textErrors_->setMinimumWidth(30);
  textErrors_->setToolTip("Err.TXT");
  light_ = new QFrame(this);
  light_->setObjectName(Name("shpActivity", index));
  light_->setFixedSize(12, 12);
  light_->setFrameShape(QFrame::Box);
  log_ = new QPushButton("Log", this);
  log_->setObjectName(Name("BtLog", index));

  for (QWidget* w : std::initializer_list<QWidget*>{
           select_, portName_, connect_, baud_, bits_, parity_, stopBits_, handshake_, mainLog_,
           secondLog_, parsers_, textFile_, textErrors_, binFile_, light_, log_}) {
    row->addWidget(w);
  }
  row->addStretch(1);

  // Only the turn-on edge is reported; the radio group also fires toggled(false) on the row being
  // left.
  connect(select_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) emit selected(index_);
  });
  connect(connect_, &QPushButton::clicked, this, &MultiPortRow::ConnectClick);
  connect(baud_, &QComboBox::currentTextChanged, this, [this] { StoreLine(); });
  for (QComboBox* list : {bits_, parity_, stopBits_, handshake_}) {
    connect(list, &QComboBox::currentIndexChanged, this, [this] { StoreLine(); });
  }
  for (QCheckBox* box : {mainLog_, secondLog_, parsers_}) {
    connect(box, &QCheckBox::toggled, this, [this] { StoreReceivers(); });
  }
  connect(log_, &QPushButton::clicked, this, [this] { emit logRequested(index_); });
  connect(textFile_, &QCheckBox::clicked, this, &MultiPortRow::TextFileClick);
  connect(binFile_, &QCheckBox::clicked, this, &MultiPortRow::BinFileClick);
  // The order matters: the list is filled first, then the record's settings are shown and applied,
  // then recording files reopen.
  Scan();
  LoadFromRecord();
  ResumeFiles();
  // Taken last so bytes received before the row existed do not light the activity light on the
  // first Refresh.
  lastTotal_ = port_.counters().ReceivedTotal;
}

// The check boxes are not signal-blocked here, so loading_ keeps their toggled signals from
// writing half-loaded values back into the record. The record is applied once, after every widget
// shows it.
void MultiPortRow::LoadFromRecord() {
  loading_ = true;
  {
    const QSignalBlocker block(baud_);
    baud_->setEditText(QString::number(record_.baudRate));
  }
  Select(bits_, record_.dataBitsIndex);
  Select(parity_, record_.parityIndex);
  Select(stopBits_, record_.stopBitsIndex);
  Select(handshake_, record_.handshakeIndex);
  mainLog_->setChecked(record_.toMainLog);
  secondLog_->setChecked(record_.toSecondLog);
  parsers_->setChecked(record_.toParsers);
  loading_ = false;
  port_.Apply(record_);
  ShowLineState();
}

void MultiPortRow::Scan() {
  // An open port's list is left alone so its connected name stays shown.
  if (port_.IsOpen()) return;
  const std::vector<std::string> names = lorvex::PortListChoices(record_.portName);
  const QSignalBlocker block(portName_);
  portName_->clear();
  for (const std::string& name : names) portName_->addItem(FromPath(name));
  // Index 0 is the last used name, because PortListChoices is given the record's name.
  if (portName_->count() > 0) portName_->setCurrentIndex(0);
}

void MultiPortRow::StoreLine() {
  if (loading_) return;
  // The baud text is stored as a number while it is not empty.
  const QString baud = baud_->currentText();
  bool ok = false;
  const uint rate = baud.toUInt(&ok);
  // Empty text, or a number too large for uint (e.g. "99999999999"), makes ok false, so the
  // previous rate is kept while the other fields are still stored.
  if (!baud.isEmpty() && ok) record_.baudRate = rate;
  record_.dataBitsIndex = bits_->currentIndex();
  record_.parityIndex = parity_->currentIndex();
  record_.stopBitsIndex = stopBits_->currentIndex();
  record_.handshakeIndex = handshake_->currentIndex();
  port_.Apply(record_);
}

void MultiPortRow::StoreReceivers() {
  if (loading_) return;
  record_.toMainLog = mainLog_->isChecked();
  record_.toSecondLog = secondLog_->isChecked();
  record_.toParsers = parsers_->isChecked();
  port_.Apply(record_);
}

void MultiPortRow::ConnectClick() {
  // The one button toggles: an open port is closed and nothing else happens.
  if (port_.IsOpen()) {
    Disconnect();
    return;
  }
  const QString name = portName_->currentText();
  if (name.isEmpty()) {
    terminal_.prompt().ShowMessage("Choose your port!");
    return;
  }
  const std::string path = lorvex::DevicePathOfPortName(ToPath(name));
  const lorvex::LineSettings line = lorvex::HubLineSettings(record_);
  // The record's name is only replaced after the open succeeds, so a failed open keeps the last
  // working name for the next Scan.
  if (const lorvex::Error e = port_.Open(path, line, line.handshake == lorvex::Handshake::kRtsOn);
      e.failed()) {
    Report(port_.DisplayName() + ": " + e.message);
    terminal_.prompt().ShowMessage("Port open error!");
    ShowLineState();
    return;
  }
  // A failure to store the name is only logged; the port stays open.
  if (const lorvex::Error e = record_.SetPortName(ToPath(name)); e.failed()) Report(e.message);
  ShowLineState();
}

void MultiPortRow::Disconnect() {
  port_.Close();
  ShowLineState();
}

// Line settings are locked while the port is open. The list is rescanned only on the change to
// closed, compared with shownOpen_. In the constructor shownOpen_ starts false, so a closed port
// is not scanned a second time.
void MultiPortRow::ShowLineState() {
  const bool open = port_.IsOpen();
  for (QWidget* w : std::initializer_list<QWidget*>{portName_, baud_, bits_, parity_, stopBits_,
                                                    handshake_}) {
    w->setEnabled(!open);
  }
  PaintField(portName_, open ? kLime : QColor());
  connect_->setText(open ? "Disconnect" : "Connect");
  if (open == shownOpen_) return;
  shownOpen_ = open;
  if (!open) Scan();
}

// Example: ReceivedTotal goes from 100 to 120, so activity_ becomes 50. Each later tick with no
// new bytes lowers it by one, and the light goes out after 50 quiet ticks. Any new byte restarts
// the count at 50.
void MultiPortRow::Refresh() {
  const uint32_t total = port_.counters().ReceivedTotal;
  if (total != lastTotal_) {
    lastTotal_ = total;
    activity_ = kActivityTicks;
  } else if (activity_ > 0) {
    --activity_;
  }
  // Only a change costs a repaint: the timer runs every millisecond.
  const bool lit = activity_ > 0;
  // autoFillBackground stands for the painted state here, so PaintField runs only when lit flips.
  if (lit != light_->autoFillBackground()) PaintField(light_, lit ? kLime : QColor());
  // This catches a port closed by the core rather than by the button, and unlocks and rescans the
  // row.
  if (port_.IsOpen() != shownOpen_) ShowLineState();
  // A failed text line counts in "Err.TXT" and paints the box red; recording goes on.
  if (const uint32_t errors = port_.TextFileErrors(); errors != shownErrors_) {
    shownErrors_ = errors;
    textErrors_->setText(errors > 0 ? QString::number(errors) : QString());
    PaintField(textFile_, errors > 0 ? kRed : QColor());
  }
  // A failed binary write ended the recording (the core said so).
  if (binFile_->isChecked() && !port_.BinFileOn()) {
    SetChecked(binFile_, false);
    PaintField(binFile_, kRed);
    record_.binaryFileOn = false;
  }
}

QString MultiPortRow::Folder() const {
  return dialogs_.Folder();
}

// Both files reopen in append mode so earlier content is kept. A failed text file only paints its
// box red and keeps its flag in the record. A failed binary file also clears its flag. Last, both
// boxes are set to what the port really records.
void MultiPortRow::ResumeFiles() {
  if (record_.textFileOn && !record_.textFile.empty()) {
    if (const lorvex::Error e = port_.StartTextFile(record_.textFile, lorvex::LogFileMode::kAppend);
        e.failed()) {
      Report(e.message);
      PaintField(textFile_, kRed);
    }
    textFile_->setToolTip(FromPath(record_.textFile));
  }
  if (record_.binaryFileOn && !record_.binaryFile.empty()) {
    if (const lorvex::Error e =
            port_.StartBinFile(record_.binaryFile, lorvex::LogFileMode::kAppend);
        e.failed()) {
      Report(e.message);
      record_.binaryFileOn = false;
      PaintField(binFile_, kRed);
    }
  }
  SetChecked(textFile_, port_.TextFileOn());
  SetChecked(binFile_, port_.BinFileOn());
}

// Runs on user clicks only, with the box's new state. Ticking asks for a file and mode. A
// cancelled dialog or a failed start leaves recording off, and the closing lines untick the box.
// Each tick clears the shown error count and the red paint.
void MultiPortRow::TextFileClick(bool on) {
  if (on) {
    QString path;
    if (const auto rec =
            dialogs_.ChooseRecording(terminal_.prompt(), "Select a file to record the log")) {
      path = rec->path;
      if (const lorvex::Error e = port_.StartTextFile(ToPath(path), rec->mode); e.failed()) {
        Report(e.message);
        terminal_.prompt().ShowMessage("Error opening file");
      } else if (const lorvex::Error stored = record_.SetTextFile(ToPath(path)); stored.failed()) {
        Report(stored.message);
      }
    }
    textFile_->setToolTip(port_.TextFileOn() ? path : QString());
    shownErrors_ = 0;
    textErrors_->clear();
    PaintField(textFile_, QColor());
  } else if (port_.TextFileOn()) {
    if (const lorvex::Error e = port_.StopTextFile(); e.failed()) Report(e.message);
    const QString view = dialogs_.chooseFile("Select a file to view the log", Folder());
    if (!view.isEmpty() && dialogs_.viewFile) dialogs_.viewFile(view);
  }
  // Record and box follow the port's real state, whatever the dialogs returned.
  record_.textFileOn = port_.TextFileOn();
  SetChecked(textFile_, port_.TextFileOn());
}

// Works like TextFileClick without the error counter. A failed start restores the default tooltip,
// and unticking offers no viewer.
void MultiPortRow::BinFileClick(bool on) {
  if (on) {
    QString path;
    if (const auto rec = dialogs_.ChooseRecording(terminal_.prompt(), "Select a file to record")) {
      path = rec->path;
      if (const lorvex::Error e = port_.StartBinFile(ToPath(path), rec->mode); e.failed()) {
        Report(e.message);
        terminal_.prompt().ShowMessage("Error opening file");
      } else if (const lorvex::Error stored = record_.SetBinaryFile(ToPath(path));
                 stored.failed()) {
        Report(stored.message);
      }
    }
    binFile_->setToolTip(port_.BinFileOn() ? path : QString("Write only received data to file"));
    PaintField(binFile_, QColor());
  } else if (port_.BinFileOn()) {
    if (const lorvex::Error e = port_.StopBinFile(); e.failed()) Report(e.message);
  }
  record_.binaryFileOn = port_.BinFileOn();
  SetChecked(binFile_, port_.BinFileOn());
}

// Only the port's files are stopped; the record's file flags are not touched here.
void MultiPortRow::CloseFiles() {
  if (port_.TextFileOn()) {
    if (const lorvex::Error e = port_.StopTextFile(); e.failed()) Report(e.message);
  }
  if (port_.BinFileOn()) {
    if (const lorvex::Error e = port_.StopBinFile(); e.failed()) Report(e.message);
  }
}

QString MultiPortRow::PortText() const { return portName_->currentText(); }

// Success clears an earlier red paint; failure paints red.
void MultiPortRow::EmptyTextFile() {
  if (!port_.TextFileOn()) return;
  const lorvex::Error e = port_.EmptyTextFile();
  if (e.failed()) Report(e.message);
  PaintField(textFile_, e.failed() ? kRed : QColor());
}

void MultiPortRow::EmptyBinFile() {
  if (!port_.BinFileOn()) return;
  const lorvex::Error e = port_.EmptyBinFile();
  if (e.failed()) Report(e.message);
  PaintField(binFile_, e.failed() ? kRed : QColor());
}

QCheckBox* MultiPortRow::Receiver(int which) const {
  // Any value other than 0 or 1 gives the parsers box.
  return which == 0 ? mainLog_ : which == 1 ? secondLog_ : parsers_;
}

// Errors go to the terminal's event log, stamped with the terminal clock.
void MultiPortRow::Report(const std::string& message) {
  terminal_.events().WriteLogEvent(message, terminal_.clock().Now());
}
