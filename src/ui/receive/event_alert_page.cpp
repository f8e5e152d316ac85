/*
 * Builds the event alert group and ties its controls to the current set's alert fields. Each
 * change to an alert's check box, number or text is followed by EventAlerts::AlertSettingChanged
 * for that alert's kind. The maximize check only stores its flag. The digit and text fields go
 * through the rule_fields helpers, which receive loading_ and a callback. LoadFromCore raises
 * loading_ around its own setText calls, so the helpers can tell a load from an edit.
 */
#include "ui/receive/event_alert_page.h"
#include "ui/widgets/widget_helpers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include "ui/receive/rule_fields.h"

EventAlertPage::EventAlertPage(lorvex::MainTerminal& terminal, QWidget* parent)
    : QGroupBox("Event alert", parent),
      settings_(terminal.rules().settings().set),
      alerts_(terminal.rules().alerts()) {
  setObjectName("GroupBox1");
  auto* grid = new QGridLayout(this);
  grid->setVerticalSpacing(3);
  restoreWindow_ = MakeCheck(this, "ChExpOnly", "Automatically maximize program window ");
  noData_ = MakeCheck(this, "ChCBNoData", "When there is no incoming data");
  noDataMs_ = new DigitEdit("EdtNoData", 7, this);
  noDataMs_->setMaximumWidth(90);
  substring_ = MakeCheck(this, "ChAexpStr", "When there is a line in the incoming packet:");
  substringText_ = new RuleTextEdit("EdtAExpStr", this);
  // The caption "When " is completed by the number field and the label "more bytes are received",
  // which byteRow places to its right.
  byteCount_ = MakeCheck(this, "ChCntExpBytes", "When ");
  byteCountValue_ = new DigitEdit("EdtCntExpBytes", 9, this);
  byteCountValue_->setMaximumWidth(90);
  fileSent_ = MakeCheck(this, "ChFileSendEv", "When the data file was sent");

  auto* noDataRow = new QHBoxLayout();
  noDataRow->addWidget(noData_);
  noDataRow->addWidget(noDataMs_);
  noDataRow->addWidget(new QLabel("ms", this));
  noDataRow->addStretch(1);
  auto* byteRow = new QHBoxLayout();
  byteRow->addWidget(byteCount_);
  byteRow->addWidget(byteCountValue_);
  byteRow->addWidget(new QLabel("more bytes are received", this));
  byteRow->addStretch(1);
  grid->addWidget(restoreWindow_, 0, 0);
  grid->addLayout(noDataRow, 1, 0);
  grid->addWidget(substring_, 2, 0);
  grid->addWidget(substringText_, 3, 0);
  grid->addLayout(byteRow, 4, 0);
  grid->addWidget(fileSent_, 5, 0);

  using lorvex::AlertKind;
  // This flag is not an alert kind, so no AlertSettingChanged follows it.
  connect(restoreWindow_, &QCheckBox::clicked, this,
          [this](bool on) { settings_.maximizeOnAlert = on; });
  BindAlertBox(noData_, settings_.noDataAlert, AlertKind::kNoData);
  BindAlertBox(substring_, settings_.substringAlert, AlertKind::kSubstring);
  BindAlertBox(byteCount_, settings_.byteCountAlert, AlertKind::kByteCount);
  BindAlertBox(fileSent_, settings_.fileSentAlert, AlertKind::kFileSent);
  // The extra callback tells the alerts that the no-data alert changed when its millisecond value
  // is edited.
  rule_fields::BindDigits(this, noDataMs_, settings_.noDataAlertMs, &lorvex::NoDataEditValue,
                          &loading_, [this] { alerts_.AlertSettingChanged(AlertKind::kNoData); });
  rule_fields::BindText(this, substringText_, settings_.alertSubstring, &loading_,
                        [this] { alerts_.AlertSettingChanged(AlertKind::kSubstring); });
  rule_fields::BindDigits(this, byteCountValue_, settings_.byteCountAlertThreshold,
                          &lorvex::ByteCountAlertEditValue, &loading_,
                          [this] { alerts_.AlertSettingChanged(AlertKind::kByteCount); });
  LoadFromCore();
}

void EventAlertPage::BindAlertBox(QCheckBox* box, bool& setting, lorvex::AlertKind kind) {
  // setting is captured by reference into the set object that settings_ names. That object must
  // stay alive as long as this connection.
  connect(box, &QCheckBox::clicked, this, [this, &setting, kind](bool on) {
    // The flag is written first, so anything AlertSettingChanged reads from the set already holds
    // the new tick.
    setting = on;
    alerts_.AlertSettingChanged(kind);
  });
}

void EventAlertPage::LoadFromCore() {
  loading_ = true;
  // Loading the boxes is not treated as a click, so it does not call AlertSettingChanged.
  SetChecked(restoreWindow_, settings_.maximizeOnAlert);
  SetChecked(noData_, settings_.noDataAlert);
  SetChecked(substring_, settings_.substringAlert);
  SetChecked(byteCount_, settings_.byteCountAlert);
  SetChecked(fileSent_, settings_.fileSentAlert);
  noDataMs_->setText(QString::number(settings_.noDataAlertMs));
  substringText_->setText(FromCp1251(settings_.alertSubstring));
  byteCountValue_->setText(QString::number(settings_.byteCountAlertThreshold));
  // The three value fields are painted with an empty QColor, as on the autocleaning page, so an
  // old colour does not stay after a load.
  for (QWidget* w : {static_cast<QWidget*>(noDataMs_), static_cast<QWidget*>(substringText_),
                     static_cast<QWidget*>(byteCountValue_)}) {
    PaintField(w, QColor());
  }
  loading_ = false;
}
