/*
 * Builds the per-port log window with the "Out Log" radios, ties it to an additional port while
 * shown, and drops lines of the direction the filter leaves out before queuing the rest. Show
 * attaches a port and header only when none is held. closeEvent detaches, stores the background
 * back into the header and clears both pointers, so the next Show attaches afresh. The destructor
 * also detaches, but only when the port still names this window.
 */
#include "ui/ports/port_log_window.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QScreen>

namespace {

QRadioButton* MakeRadio(QWidget* parent, const char* name, const char* caption) {
  auto* r = new QRadioButton(caption, parent);
  r->setObjectName(name);
  return r;
}

}  // namespace

PortLogWindow::PortLogWindow(int index, lorvex::Prompt& prompt, QWidget* parent)
    : TextLogWindow(prompt, "CWinLog", parent), index_(index == 1 ? 1 : 0) {
  setObjectName(index_ == 0 ? "FormPort1Log" : "FormPort2Log");
  setWindowTitle(index_ == 0 ? "Port 1 log" : "Port 2 log");

  auto* group = new QGroupBox("Out Log", this);
  group->setObjectName("gbOutLog");
  auto* radios = new QHBoxLayout(group);
  both_ = MakeRadio(group, "rbTxRx", "TX + RX");
  sentOnly_ = MakeRadio(group, "rbTxOnly", "TX Only");
  receivedOnly_ = MakeRadio(group, "rbRxOnly", "RX Only");
  both_->setChecked(true);
  const struct {
    QRadioButton* button;
    lorvex::DirectionFilter filter;
  } choices[] = {{both_, lorvex::DirectionFilter::kBoth},
                 {sentOnly_, lorvex::DirectionFilter::kSentOnly},
                 {receivedOnly_, lorvex::DirectionFilter::kReceivedOnly}};
  for (const auto& c : choices) {
    radios->addWidget(c.button);
    // Switching radios fires toggled for the button turning off as well as the one turning on;
    // only the one turning on applies its filter.
    connect(c.button, &QRadioButton::toggled, this, [this, filter = c.filter](bool on) {
      if (on) MutableLog().SetDirectionFilter(filter);
    });
  }
  ButtonRow()->insertWidget(3, group);
}

// A window that goes while shown leaves its port; the header may be gone.
PortLogWindow::~PortLogWindow() {
  // The header is not touched here, since it may already be destroyed.
  if (port_ != nullptr && port_->LogWindow() == this) port_->SetLogWindow(nullptr);
}

void PortLogWindow::Show(lorvex::AdditionalPort& port, lorvex::AddPortHeader& header) {
  // A second Show while still shown keeps the first port and header. Only after closeEvent has
  // cleared them can another port be taken.
  if (port_ == nullptr) {
    port_ = &port;
    header_ = &header;
    port.SetLogWindow(this);
  }
  // Reads header_, which was set by this call or by an earlier Show since the last close.
  OpenLog(header_->logBackground);  // a log still open keeps its colour
  if (isMinimized() || isMaximized()) showNormal();
  if (const QScreen* s = screen(); s != nullptr) {
    QRect frame = frameGeometry();
    frame.moveCenter(s->availableGeometry().center());
    move(frame.topLeft());
  }
  show();
  raise();
  activateWindow();
}

void PortLogWindow::AddLine(std::string_view line, lorvex::LogColour colour,
                            lorvex::Direction direction) {
  // A line the direction filter refuses stops here, before it is queued, so it reaches neither the
  // view nor the file.
  if (!Log().Takes(direction)) return;
  QueueLine(line, colour);
}

void PortLogWindow::closeEvent(QCloseEvent* event) {
  if (port_ != nullptr && port_->LogWindow() == this) port_->SetLogWindow(nullptr);
  // Stored before header_ is cleared on the next lines; after that the header can no longer be
  // reached.
  if (header_ != nullptr) header_->logBackground = Log().Background();
  port_ = nullptr;
  header_ = nullptr;
  TextLogWindow::closeEvent(event);
}
