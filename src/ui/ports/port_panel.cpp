/*
 * Builds the ConnOpt panel and writes each user change straight into the main port connection or
 * the terminal, then repaints from the connection. Whenever the panel sets field values itself
 * (LoadFromCore, ShowPortList, RefreshFromCore), it raises the flag loading_, so the combo box
 * handlers do not write those values back. The check boxes use clicked, which user ticks emit and
 * setChecked does not, so they need no flag. RefreshFromCore colours the port and baud fields and
 * enables the six line fields only when the connection allows. While connected, it keeps the port
 * field showing the connection's port name.
 */
#include "ui/ports/port_panel.h"
#include "ui/widgets/widget_helpers.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "ui/widgets/ui_path.h"
#include "ui/widgets/ui_text.h"
#include "ui/widgets/widget_colours.h"

namespace {

// kWhite, and any value outside the four named ones, falls through to white.
QColor ColourOf(lorvex::PortColour c) {
  switch (c) {
    case lorvex::PortColour::kLime: return kLime;
    case lorvex::PortColour::kYellow: return kYellow;
    case lorvex::PortColour::kRed: return kRed;
    case lorvex::PortColour::kWhite: break;
  }
  return kWhite;
}

QComboBox* MakeList(QWidget* parent, const char* name, const char* hint, const QStringList& items) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->setToolTip(hint);
  box->addItems(items);
  return box;
}

}  // namespace

PortPanel::PortPanel(lorvex::MainTerminal& terminal, QWidget* parent)
    : QFrame(parent), terminal_(terminal), connection_(terminal.connection()) {
  setObjectName("ConnOpt");
  setFrameShape(QFrame::StyledPanel);
  BuildControls();
  ConnectHandlers();
  LoadFromCore();
}

void PortPanel::BuildControls() {
  comPort_ = MakeList(this, "ComPort", "Port", {});
  // Editable, so a port missing from the list can be typed. NoInsert keeps typed names out of the
  // list.
  comPort_->setEditable(true);
  comPort_->setInsertPolicy(QComboBox::NoInsert);
  comPort_->setMinimumContentsLength(12);
  baudRate_ = MakeList(this, "BaudRate", "BaudRate", BaudRateListItems());
  baudRate_->setEditable(true);
  baudRate_->setInsertPolicy(QComboBox::NoInsert);
  // Only digits pass, and the empty text passes too. Whether the number is usable shows only
  // later, as BaudRateRed when the field is repainted.
  baudRate_->setValidator(
      new QRegularExpressionValidator(QRegularExpression("[0-9]*"), baudRate_));
  comBits_ = MakeList(this, "ComBits", "Bits", {"5", "6", "7", "8"});
  parityBox_ = MakeList(this, "ParityBox", "Parity check ", {"NO", "ODD", "EVEN", "MARK", "SPACE"});
  comStopBits_ = MakeList(this, "ComStopBits", "StopBit", {"1", "1,5", "2"});
  handsHaking_ = MakeList(this, "cbbHandsHaking", "HandsHaking", {"None", "RTC/CTS"});

  autoConnect_ = MakeCheck(this, "AutoConnect", "Auto connect when the port is restored (relevant for USB-COM)");
  aconnPort_ = MakeCheck(this, "ChAconnPort", "Auto connect to the last port when starting the program");
  sendAsReconn_ = MakeCheck(this, "SendAsReconn", "Send on connect");

  auto* actions = new QGroupBox("Actions on bytes", this);
  actions->setObjectName("grpByteActions");
  invert_ = MakeCheck(actions, "ChInv", "Inverting every bit");
  reverse_ = MakeCheck(actions, "Chchk2", "Reverse every byte");
  auto* actionsLayout = new QVBoxLayout(actions);
  actionsLayout->addWidget(invert_);
  actionsLayout->addWidget(reverse_);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 4, 6, 4);
  const std::pair<const char*, QWidget*> fields[] = {
      {"Port", comPort_}, {"Baud", baudRate_}, {"Bits", comBits_},
      {"Parity", parityBox_}, {"Stop", comStopBits_}, {"Handshake", handsHaking_}};
  int column = 0;
  // Captions go on row 0 and fields on row 1, one column each, giving columns 0 to 5. Row 2 puts
  // the three checks across columns 0 to 3 and the byte actions across 4 and 5.
  for (const auto& [caption, field] : fields) {
    grid->addWidget(new QLabel(caption, this), 0, column);
    grid->addWidget(field, 1, column);
    ++column;
  }
  auto* checks = new QVBoxLayout();
  checks->addWidget(autoConnect_);
  checks->addWidget(aconnPort_);
  checks->addWidget(sendAsReconn_);
  grid->addLayout(checks, 2, 0, 1, 4);
  grid->addWidget(actions, 2, 4, 1, 2);
  // column is 6 after the loop, so the stretch goes to the empty column right of the fields and
  // they keep their natural widths.
  grid->setColumnStretch(column, 1);
}

void PortPanel::ConnectHandlers() {
  // editTextChanged fires both for typing and for picking a list item. The repaint that follows
  // shows the connection's colour for the new name.
  connect(comPort_, &QComboBox::editTextChanged, this, [this](const QString& text) {
    if (loading_) return;
    connection_.SetPortName(ToPath(text));
    RefreshFromCore();
  });
  connect(baudRate_, &QComboBox::editTextChanged, this, [this](const QString& text) {
    if (loading_) return;
    connection_.SetBaudText(ToCp1251(text));
    RefreshFromCore();
  });
  connect(comBits_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Index 0 to 3 maps to 5 to 8 data bits; for example, index 3 gives 8.
    if (!loading_) connection_.SetDataBits(5 + index);
  });
  connect(parityBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!loading_) connection_.SetParity(lorvex::ParityFromIndex(index));
  });
  connect(comStopBits_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!loading_) connection_.SetStopBits(lorvex::StopBitsFromIndex(index));
  });
  connect(handsHaking_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!loading_) connection_.SetHandshake(lorvex::HandshakeFromIndex(index));
  });
  // clicked: only the user's ticks, not the loading of a settings set.
  connect(autoConnect_, &QCheckBox::clicked, this, [this](bool ticked) {
    // No loading_ check is needed here: setChecked in LoadFromCore does not emit clicked.
    connection_.SetAutoConnect(ticked);
  });
  connect(aconnPort_, &QCheckBox::clicked, this, [this](bool ticked) {
    connection_.SetAutoConnectAtStart(ticked);
  });
  connect(sendAsReconn_, &QCheckBox::clicked, this, [this](bool ticked) {
    connection_.SetSendOnConnect(ticked);
  });
  connect(invert_, &QCheckBox::clicked, this, [this](bool on) { terminal_.SetInvert(on); });
  connect(reverse_, &QCheckBox::clicked, this, [this](bool on) { terminal_.SetReverse(on); });
}

void PortPanel::LoadFromCore() {
  // Raised so that setting the fields below does not feed them back into the connection.
  // RefreshFromCore runs only after the flag drops.
  loading_ = true;
  const lorvex::MainPortSettings& s = connection_.Settings();
  comPort_->setEditText(FromPath(s.portName));
  baudRate_->setEditText(FromCp1251(s.baudText));
  // Data bits outside 5 to 8 are clamped first. A stored 9 shows as 8 (index 3), and a stored 4
  // shows as 5 (index 0).
  comBits_->setCurrentIndex(std::clamp(s.dataBits, 5, 8) - 5);
  // The enum's numeric value is used as the list index, so the parity, stop bit and handshake
  // items must stay in the enum's order.
  parityBox_->setCurrentIndex(static_cast<int>(s.parity));
  comStopBits_->setCurrentIndex(static_cast<int>(s.stopBits));
  handsHaking_->setCurrentIndex(static_cast<int>(s.handshake));
  autoConnect_->setChecked(s.autoConnect);
  aconnPort_->setChecked(s.autoConnectAtStart);
  sendAsReconn_->setChecked(s.sendOnConnect);
  // Read from the terminal's fifo, although the handlers write through terminal_.SetInvert and
  // SetReverse.
  invert_->setChecked(terminal_.fifo().Invert());
  reverse_->setChecked(terminal_.fifo().Reverse());
  loading_ = false;
  RefreshFromCore();
}

void PortPanel::ShowPortList() {
  loading_ = true;
  // clear() and addItem change the edit text; loading_ keeps those changes from reaching
  // SetPortName.
  comPort_->clear();
  // USB adapters are listed with who they are; choosing one gives its name.
  for (const std::string& text : connection_.PortListTexts()) comPort_->addItem(FromPath(text));
  comPort_->setCurrentIndex(connection_.SelectedPortIndex());
  // When the connection selects no entry, the edit text is emptied so no name from the old list
  // stays in the field.
  if (connection_.SelectedPortIndex() < 0) comPort_->setEditText(QString());
  loading_ = false;
  // Ignored by the connection while it is connected: the list never moves it.
  connection_.SetPortName(ToPath(comPort_->currentText()));
  RefreshFromCore();
}

void PortPanel::RefreshFromCore() {
  PaintField(comPort_, ColourOf(connection_.ComPortColour()));
  PaintField(baudRate_, connection_.BaudRateRed() ? kRed : kWhite);
  const bool enabled = connection_.LineControlsEnabled();
  // While connected the field shows the connection's port, also when the
  // connection followed its USB adapter to another name.
  const QString connectedName = enabled ? QString() : FromPath(connection_.Settings().portName);
  // The field is rewritten only when connected, a name was recorded by an earlier refresh, and the
  // connection's name now differs from it. The first refresh after connecting only records the
  // name. Example: recorded "COM3", connection now "COM5", so the field is set to "COM5".
  if (!enabled && !connectedName_.isEmpty() && connectedName != connectedName_) {
    // Guards the setEditText below, so it does not call SetPortName and run this refresh again
    // from the handler.
    loading_ = true;
    comPort_->setEditText(connectedName);
    loading_ = false;
  }
  connectedName_ = connectedName;
  // Only these six line fields follow the connection; the check boxes stay enabled either way.
  for (QWidget* w : {static_cast<QWidget*>(comPort_), static_cast<QWidget*>(baudRate_),
                     static_cast<QWidget*>(parityBox_), static_cast<QWidget*>(comBits_),
                     static_cast<QWidget*>(comStopBits_), static_cast<QWidget*>(handsHaking_)}) {
    w->setEnabled(enabled);
  }
}
