/*
 * Builds the autocleaning group and binds each control to a field of the current rule set, which
 * settings_ refers to. The limit and the two texts go through the rule_fields helpers with the
 * shared loading_ flag. The three check boxes assign their fields directly from clicked handlers.
 * LoadFromCore copies the set's values back into the controls and clears the field colours,
 * raising loading_ around its setText calls.
 */
#include "ui/receive/auto_clean_page.h"
#include "ui/widgets/widget_helpers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

#include "ui/receive/rule_fields.h"

namespace {

// Long enough for a text that is refused (250 characters or more).
constexpr int kHexTextKeyLimit = 4096;

}  // namespace

AutoCleanPage::AutoCleanPage(lorvex::MainTerminal& terminal, QWidget* parent)
    : QGroupBox("Autocleaning the log", parent), settings_(terminal.rules().settings().set) {
  setObjectName("grp2");
  auto* grid = new QGridLayout(this);
  grid->setVerticalSpacing(3);
  auto* limitLabel = new QLabel("Bytes exceeded:", this);
  limit_ = new DigitEdit("EdtCntClr", 7, this);
  limit_->setToolTip("The log window is cleared when filled with a specified number of characters");
  limit_->setMaximumWidth(90);
  beforeSend_ = MakeCheck(this, "ChWhSendClr", "Before sending the next package",
                          "The log is cleared before sending the next packet to the port");
  auto* textLabel = new QLabel("When received on line HEX or ASCII of the sequence:", this);
  hexOn_ = MakeCheck(this, "ChClrLogStrHex", "H:");
  hexText_ = new RuleTextEdit("EdtAutoClrStrHex", this);
  hexText_->setToolTip("Example: \"12 DE 78 F0\"");
  // Only keys that AutoCleanHexAcceptsKey accepts get into the HEX field. The ASCII field below
  // has no validator, so any text can be typed there.
  hexText_->setValidator(
      new KeyRuleValidator(&lorvex::AutoCleanHexAcceptsKey, kHexTextKeyLimit, hexText_));
  asciiOn_ = MakeCheck(this, "ChClrLogStrAscii", "A:");
  asciiText_ = new RuleTextEdit("EdtAutoClrStrAscii", this);
  asciiText_->setToolTip("Example: \"Msg for clear\"");

  grid->addWidget(limitLabel, 0, 0, 1, 2);
  grid->addWidget(limit_, 1, 0, 1, 2, Qt::AlignLeft);
  grid->addWidget(beforeSend_, 2, 0, 1, 2);
  grid->addWidget(textLabel, 3, 0, 1, 2);
  grid->addWidget(hexOn_, 4, 0);
  grid->addWidget(hexText_, 4, 1);
  grid->addWidget(asciiOn_, 5, 0);
  grid->addWidget(asciiText_, 5, 1);
  grid->setColumnStretch(1, 1);

  // BindDigits is given the field, the setting it belongs to, AutoCleanLimitEditValue and the
  // loading flag. The flag is what separates LoadFromCore's setText calls from typing.
  rule_fields::BindDigits(this, limit_, settings_.autoCleanLimit,
                          &lorvex::AutoCleanLimitEditValue, &loading_);
  rule_fields::BindText(this, hexText_, settings_.autoCleanHex, &loading_);
  rule_fields::BindText(this, asciiText_, settings_.autoCleanAscii, &loading_);
  // clicked is emitted only for the user's ticks, so loading values into the boxes does not write
  // them back.
  connect(beforeSend_, &QCheckBox::clicked, this, [this](bool on) { settings_.clearBeforeSend = on; });
  connect(hexOn_, &QCheckBox::clicked, this, [this](bool on) { settings_.autoCleanHexOn = on; });
  connect(asciiOn_, &QCheckBox::clicked, this, [this](bool on) { settings_.autoCleanAsciiOn = on; });
  LoadFromCore();
}

void AutoCleanPage::LoadFromCore() {
  loading_ = true;
  limit_->setText(QString::number(settings_.autoCleanLimit));
  hexText_->setText(FromCp1251(settings_.autoCleanHex));
  asciiText_->setText(FromCp1251(settings_.autoCleanAscii));
  // After a load, each field is painted with an empty QColor, so a colour left by earlier edits
  // does not stay on a freshly loaded value.
  for (QWidget* w : {static_cast<QWidget*>(limit_), static_cast<QWidget*>(hexText_),
                     static_cast<QWidget*>(asciiText_)}) {
    PaintField(w, QColor());
  }
  SetChecked(beforeSend_, settings_.clearBeforeSend);
  SetChecked(hexOn_, settings_.autoCleanHexOn);
  SetChecked(asciiOn_, settings_.autoCleanAsciiOn);
  // Dropped last, after every setText above.
  loading_ = false;
}
