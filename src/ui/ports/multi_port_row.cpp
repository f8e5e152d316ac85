#include "ui/ports/multi_port_row.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/port_scan.h"
#include "ui/widgets/ui_path.h"
#include "ui/widgets/widget_colours.h"

namespace {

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

void Select(QComboBox* box, int position) {
  const QSignalBlocker block(box);
  box->setCurrentIndex(std::clamp(position, 0, box->count() - 1));
}

}  // namespace

MultiPortRow::MultiPortRow(int index, lorvex::MainTerminal& terminal,
                           lorvex::HubPortRecord& record, QWidget* parent)
    : QWidget(parent),
      index_(index),
      terminal_(terminal),
      port_(terminal.hub().Port(index)),
      record_(record) {
  setObjectName(Name("pnlRow", index));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(3);

  select_ = new QRadioButton(">", this);
  select_->setObjectName(Name("BtSelect", index));
  portName_ = MakeList(this, "cbbPort", index, {});
  portName_->setEditable(true);
  portName_->setInsertPolicy(QComboBox::NoInsert);
  portName_->setMinimumContentsLength(10);
  connect_ = new QPushButton("Connect", this);
  connect_->setObjectName(Name("BtConnect", index));
  baud_ = MakeList(this, "cbbBaud", index,
                   {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200",
                    "230400", "460800", "921600"});
  baud_->setEditable(true);
  baud_->setInsertPolicy(QComboBox::NoInsert);
  baud_->lineEdit()->setMaxLength(10);
  baud_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), baud_));
  bits_ = MakeList(this, "cbbBits", index, {"5", "6", "7", "8"});
  parity_ = MakeList(this, "cbbParity", index, {"NO", "ODD", "EVEN", "MARK", "SPACE"});
  stopBits_ = MakeList(this, "cbbStop", index, {"1", "1,5", "2"});
  handshake_ = MakeList(this, "cbbHandshake", index, {"None", "RTS/CTS"});
  mainLog_ = MakeBox(this, "ChMainLog", index, "MainLog");
  secondLog_ = MakeBox(this, "ChSecondLog", index, "SecondLog");
  parsers_ = MakeBox(this, "ChParsers", index, "Parsers");
  light_ = new QFrame(this);
  light_->setObjectName(Name("shpActivity", index));
  light_->setFixedSize(12, 12);
  light_->setFrameShape(QFrame::Box);

  for (QWidget* w : std::initializer_list<QWidget*>{
           select_, portName_, connect_, baud_, bits_, parity_, stopBits_, handshake_, mainLog_,
           secondLog_, parsers_, light_}) {
    row->addWidget(w);
  }
  row->addStretch(1);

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
  Scan();
  LoadFromRecord();
  lastTotal_ = port_.counters().ReceivedTotal;
}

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
  if (port_.IsOpen()) return;
  std::vector<std::string> names = lorvex::ScanSerialPortNames();
  if (names.empty()) names = lorvex::FallbackPortNames();
  // The port used last comes first when it is still there.
  const auto last = std::find(names.begin(), names.end(), record_.portName);
  if (!record_.portName.empty() && last != names.end()) {
    std::rotate(names.begin(), last, last + 1);
  }
  const QSignalBlocker block(portName_);
  portName_->clear();
  for (const std::string& name : names) portName_->addItem(FromPath(name));
  if (portName_->count() > 0) portName_->setCurrentIndex(0);
}

void MultiPortRow::StoreLine() {
  if (loading_) return;
  // The baud text is stored as a number while it is not empty.
  const QString baud = baud_->currentText();
  bool ok = false;
  const uint rate = baud.toUInt(&ok);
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
  if (const lorvex::Error e = port_.Open(path, line, line.handshake == lorvex::Handshake::kRtsOn);
      e.failed()) {
    Report(port_.DisplayName() + ": " + e.message);
    terminal_.prompt().ShowMessage("Port open error!");
    ShowLineState();
    return;
  }
  if (const lorvex::Error e = record_.SetPortName(ToPath(name)); e.failed()) Report(e.message);
  ShowLineState();
}

void MultiPortRow::Disconnect() {
  port_.Close();
  ShowLineState();
}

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

void MultiPortRow::Refresh() {
  const uint32_t total = port_.counters().ReceivedTotal;
  if (total != lastTotal_) {
    lastTotal_ = total;
    activity_ = kActivityTicks;
  } else if (activity_ > 0) {
    --activity_;
  }
  const QColor colour = activity_ > 0 ? kLime : QColor();
  if (light_->palette().color(QPalette::Window) != colour || light_->autoFillBackground() !=
                                                                 colour.isValid()) {
    PaintField(light_, colour);
  }
  if (port_.IsOpen() != shownOpen_) ShowLineState();
}

QCheckBox* MultiPortRow::Receiver(int which) const {
  return which == 0 ? mainLog_ : which == 1 ? secondLog_ : parsers_;
}

void MultiPortRow::Report(const std::string& message) {
  terminal_.events().WriteLogEvent(message, terminal_.clock().Now());
}
