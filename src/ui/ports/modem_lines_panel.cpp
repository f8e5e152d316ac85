/*
 * Shows a port's modem lines from a ModemLineMonitor. Clicks on the DTR and RTS boxes go straight
 * to the monitor, and Break starts a timed break. RefreshFromCore mirrors the monitor back into
 * the boxes, the lamps and the Break button. It caches what it last painted and returns early when
 * the line view, open state, break state and RTS hold all match, so it can run on every tick; the
 * constructor's call paints everything once.
 */
#include "ui/ports/modem_lines_panel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "ui/widgets/button_busy.h"
#include "ui/widgets/widget_colours.h"
#include "ui/widgets/widget_helpers.h"

namespace {

// Name, caption and long name of each lamp, in the CTS, DSR, DCD, RI order that LineOn's indices
// follow.
struct LampInfo {
  const char* name;
  const char* caption;
  const char* hint;
};

constexpr LampInfo kLamps[] = {
    {"LampCts", "CTS", "Clear To Send"},
    {"LampDsr", "DSR", "Data Set Ready"},
    {"LampDcd", "DCD", "Data Carrier Detect"},
    {"LampRi", "RI", "Ring Indicator"},
};

const QColor kLampOff(255, 255, 255);
const QColor kLampGrey(192, 192, 192);
// The caption of a grey lamp stays readable on its grey.
const QColor kLampGreyText(80, 80, 80);

// Maps a lamp index to its line; any index other than 0, 1 or 2 reads RI.
bool LineOn(const lorvex::ModemLines& lines, int index) {
  switch (index) {
    case 0: return lines.cts;
    case 1: return lines.dsr;
    case 2: return lines.dcd;
    default: return lines.ri;
  }
}

}  // namespace

ModemLinesPanel::ModemLinesPanel(lorvex::ModemLineMonitor& lines, std::function<bool()> rtsHeld,
                                 QWidget* parent)
    : QFrame(parent), lines_(lines), rtsHeld_(std::move(rtsHeld)) {
  setObjectName("pnlModemLines");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(3);
  dtr_ = MakeCheck(this, "ChDtr", "DTR", "Data Terminal Ready: raised while ticked");
  rts_ = MakeCheck(this, "ChRts", "RTS", "Request To Send: raised while ticked");
  row->addWidget(dtr_);
  row->addWidget(rts_);
  for (int i = 0; i < 4; ++i) {
    auto* lamp = new QLabel(kLamps[i].caption, this);
    lamp->setObjectName(kLamps[i].name);
    lamp->setAlignment(Qt::AlignCenter);
    lamp->setFrameShape(QFrame::Panel);
    lamp->setFrameShadow(QFrame::Sunken);
    lamp->setMinimumWidth(32);
    QPalette palette = lamp->palette();
    // Lamps are disabled while their lines are unsupported, so this disabled text colour is the
    // one seen on the grey field.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, kLampGreyText);
    lamp->setPalette(palette);
    lamps_[i] = lamp;
    row->addWidget(lamp);
  }
  breakButton_ = new QPushButton("Break", this);
  breakButton_->setObjectName("BtBreak");
  breakButton_->setToolTip("Holds the transmit line in break for the milliseconds beside");
  breakMs_ = new QLineEdit(QString::number(lorvex::ModemLineMonitor::kDefaultBreakMs), this);
  breakMs_->setObjectName("EdtBreakMs");
  breakMs_->setToolTip("Break duration, ms");
  breakMs_->setMaxLength(5);
  breakMs_->setFixedWidth(48);
  // Digits only and at most five of them, so the field holds 0 to 99999 ms.
  breakMs_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), breakMs_));
  row->addWidget(breakButton_);
  row->addWidget(breakMs_);

  // A click writes the line to the monitor at once; RefreshFromCore later shows the monitor's
  // value.
  connect(dtr_, &QCheckBox::clicked, this, [this](bool on) { lines_.SetDtr(on); });
  connect(rts_, &QCheckBox::clicked, this, [this](bool on) { lines_.SetRts(on); });
  connect(breakButton_, &QPushButton::clicked, this, &ModemLinesPanel::BtBreakClick);
  RefreshFromCore();
}

void ModemLinesPanel::BtBreakClick() {
  {
    // The inner scope ends the ButtonBusy before RefreshFromCore sets the button's enabled state.
    const ButtonBusy busy(breakButton_);
    // An empty field is 0, which the core refuses with an event line.
    lines_.StartBreak(breakMs_->text().toInt());
  }
  RefreshFromCore();
}

void ModemLinesPanel::RefreshFromCore() {
  const bool open = lines_.IsOpen();
  const bool breakActive = lines_.BreakActive();
  const bool rtsHeld = rtsHeld_ && rtsHeld_();
  // All five values must match the cached ones to skip; the first call always paints because
  // painted_ starts false.
  if (painted_ && lines_.View() == shownView_ && open == shownOpen_ &&
      breakActive == shownBreak_ && rtsHeld == shownRtsHeld_) {
    return;
  }
  painted_ = true;
  shownView_ = lines_.View();
  shownOpen_ = open;
  shownBreak_ = breakActive;
  shownRtsHeld_ = rtsHeld;
  SetChecked(dtr_, lines_.Dtr());
  // While the handshake holds RTS the box shows ticked and is locked, whatever the monitor's own
  // RTS value.
  SetChecked(rts_, rtsHeld || lines_.Rts());
  rts_->setEnabled(!rtsHeld);
  // Break is offered only on an open port with no break running.
  breakButton_->setEnabled(open && !breakActive);
  PaintLamps();
}

void ModemLinesPanel::PaintLamps() {
  // Paints from the view RefreshFromCore just cached.
  const lorvex::ModemLineView& view = shownView_;
  const bool supported = view.support == lorvex::ModemLineSupport::kSupported;
  for (int i = 0; i < 4; ++i) {
    QLabel* lamp = lamps_[i];
    lamp->setEnabled(supported);
    // Unsupported or closed: all lamps are grey and disabled. For kNotSupported the tooltip pairs
    // the short caption with the monitor's hint; otherwise it pairs the long name with the
    // closed-port note.
    if (!supported) {
      PaintField(lamp, kLampGrey);
      lamp->setToolTip(view.support == lorvex::ModemLineSupport::kNotSupported
                           ? QString("%1: %2").arg(kLamps[i].caption,
                                                   lorvex::ModemLineMonitor::kNotSupportedHint)
                           : QString("%1: the port is closed").arg(kLamps[i].hint));
      continue;
    }
    const bool on = LineOn(view.lines, i);
    // Supported: lime for a raised line, white for a low one.
    PaintField(lamp, on ? kLime : kLampOff);
    lamp->setToolTip(QString("%1: %2").arg(kLamps[i].hint, on ? "on" : "off"));
  }
}
