/*
 * Builds the receive separation panel: six page buttons over pages of which at most one is
 * visible. The pages are the line-separator page with its pause, byte-count, line-end,
 * after-sequence and before-byte rules, four group boxes with empty layouts, and the FIFO page.
 * Controls write straight into settings_, and PaintRules colours each rule's fields lime while the
 * rule is on and red while their text does not parse. LoadFromCore fills the controls with
 * loading_ set, so the number edits do not store what is only being shown. The auto-reset FIFO
 * timer asks the terminal for each next interval.
 */
#include "ui/receive/separation_panel.h"
#include "ui/widgets/widget_helpers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "receive/separation_inputs.h"
#include "ui/widgets/button_busy.h"
#include "ui/widgets/rule_edits.h"
#include "ui/widgets/up_down_buttons.h"
#include "ui/widgets/widget_colours.h"

namespace {

using Rule = lorvex::SeparationSettings::AfterRule;

// The after-sequence rules in the order they are tried, with their controls.
struct AfterRuleNames {
  Rule rule;
  const char* caption;
  const char* box;
  // Object names of the rule's byte edits; an edit's index is the byte position it writes in
  // settings_.after[rule].bytes.
  std::vector<const char*> edits;
};

// A function-local static, built once on first use; the row order is the grid's row order, and
// each rule value indexes after_ and settings_.after.
const std::vector<AfterRuleNames>& AfterRuleTable() {
  static const std::vector<AfterRuleNames> table = {
      {Rule::kSequence1, "Seq. 1", "chk1", {"edt100", "edt101", "edt102", "edt103"}},
      {Rule::kSequence2, "Seq. 2", "chk2", {"edt2", "edt99", "edt104"}},
      {Rule::kSequence3, "Seq. 3", "CheckBox4", {"edt105", "edt106"}},
      {Rule::kSingleByte1, "Byte 1", "ChSepSymbol", {"EdtSymAdd"}},
      {Rule::kSequence4, "Seq. 4", "chk3", {"edt107", "edt108", "edt109", "edt110"}},
      {Rule::kSequence5, "Seq. 5", "chk4", {"edt111", "edt112", "edt113"}},
      {Rule::kSequence6, "Seq. 6", "chk5", {"edt114", "edt115"}},
      {Rule::kSingleByte2, "Byte 2", "CheckBox3", {"Edt98"}},
  };
  return table;
}

// Blocks textChanged so showing a stored byte does not run AfterByteEditChange or
// BeforeByteEditChange; the tooltip is therefore set here by hand.
void ShowByte(HexByteEdit* edit, uint8_t value) {
  const QSignalBlocker block(edit);
  edit->SetByte(value);
  edit->setToolTip(QString::fromStdString(lorvex::HexByteHint(value)));
}

// An off rule gets an invalid QColor, the value the rule_fields bindings use for a field in its
// normal look.
QColor RuleColour(bool on) { return on ? kLime : QColor(); }

}  // namespace

SeparationPanel::SeparationPanel(lorvex::MainTerminal& terminal, QWidget* parent)
    : QFrame(parent), terminal_(terminal), settings_(terminal.separation()) {
  setObjectName("pnlSep");
  setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* buttons = new QGridLayout();
  buttons->setSpacing(2);
  BuildPageButtons(buttons);
  layout->addLayout(buttons);

  // pages_ is indexed by PageIndex; the loop below gives the four remaining indices titled group
  // boxes, so every index holds a widget.
  pages_[kLineSep] = BuildLineSeparatorPage();
  const std::pair<PageIndex, std::pair<const char*, const char*>> placeholders[] = {
      {kAutoClear, {"grpAutoClear", "Autocleaning"}},
      {kEventAlert, {"grpEventAlert", "Event alert"}},
      {kEventLog, {"grpEventLog", "Event log"}},
      {kAddSettings, {"grpAddSettings", "Add. settings"}},
  };
  for (const auto& [index, names] : placeholders) {
    auto* page = new QGroupBox(names.second, this);
    page->setObjectName(names.first);
    new QVBoxLayout(page);
    pages_[index] = page;
  }
  pages_[kFifo] = BuildFifoPage();
  // All pages start hidden, stacked in index order; PageButtonClick shows at most one at a time.
  for (QWidget* page : pages_) {
    page->hide();
    layout->addWidget(page);
  }
  tmrAutoResetFIFO_.setParent(this);
  tmrAutoResetFIFO_.setObjectName("tmrAutoResetFIFO");
  connect(&tmrAutoResetFIFO_, &QTimer::timeout, this, &SeparationPanel::tmrAutoResetFIFOTimer);
  // Runs last because it writes to every control built above.
  LoadFromCore();
}

void SeparationPanel::BuildPageButtons(QGridLayout* grid) {
  // A button's index i is the page index PageButtonClick shows, so this order must follow the
  // PageIndex order of pages_.
  const std::pair<const char*, const char*> buttons[kPageCount] = {
      {"BtLineSep", "Line separator"}, {"BtAutoClear", "Autocleaning"},
      {"BtFIFO", "Buffer FIFO"},       {"BtAutoExpand", "Event alert"},
      {"BtEventLive", "Event log"},    {"btnLOG", "Add. settings"}};
  for (int i = 0; i < kPageCount; ++i) {
    auto* b = new QPushButton(buttons[i].second, this);
    b->setObjectName(buttons[i].first);
    connect(b, &QPushButton::clicked, this, [this, i] { PageButtonClick(i); });
    pageButtons_[static_cast<std::size_t>(i)] = b;
    // Three buttons per row: i / 3 is the row and i % 3 the column, so the six buttons make a 2 by
    // 3 grid.
    grid->addWidget(b, i / 3, i % 3);
  }
}

void SeparationPanel::PageButtonClick(int index) {
  QPushButton* clicked = PageButton(index);
  const ButtonBusy busy(clicked);
  // Clicking the button of the page already shown hides it and leaves no page; any other button
  // shows its own page and hides the rest. shownPage_ -1 means no page is shown.
  const bool hideOwn = shownPage_ == index;
  for (int i = 0; i < kPageCount; ++i) {
    const bool show = !hideOwn && i == index;
    Page(i)->setVisible(show);
    QFont f = PageButton(i)->font();
    // Only the button of the shown page is bold and underlined; every other button is reset.
    f.setBold(show);
    f.setUnderline(show);
    PageButton(i)->setFont(f);
  }
  shownPage_ = hideOwn ? -1 : index;
  // Without a page the panel keeps only its buttons.
  adjustSize();
  updateGeometry();
  // In the main window the panel sits in a scrolling column.
  if (!hideOwn) ScrollIntoViewLater(Page(index));
}

QGroupBox* SeparationPanel::BuildLineSeparatorPage() {
  auto* page = new QGroupBox("Line separator in log", this);
  page->setObjectName("grpLineSeparator");
  page->setToolTip("Data will be unloaded forcibly when the buffer is 50% full (4MB)");
  auto* layout = new QVBoxLayout(page);
  layout->setSpacing(3);
  layout->addWidget(BuildPauseAndCountRows());
  layout->addWidget(BuildLineEndGroup());
  layout->addWidget(BuildAfterSequenceGroup());
  layout->addWidget(BuildBeforeByteGroup());
  return page;
}

QWidget* SeparationPanel::BuildPauseAndCountRows() {
  auto* rows = new QWidget(this);
  auto* grid = new QGridLayout(rows);
  grid->setContentsMargins(0, 0, 0, 0);
  sepTime_ = MakeCheck(rows, "ChSepTime", "Pause", "Packet separator is the specified time interval");
  pauseEdit_ = new DigitEdit("EdtPauseRx", 7, rows);
  // The edits start with the default texts; LoadFromCore, run at the end of the constructor,
  // replaces them with the stored values.
  pauseEdit_->setText(QString::fromLatin1(lorvex::kPauseEditDefaultText.data(),
                                          static_cast<qsizetype>(lorvex::kPauseEditDefaultText.size())));
  ud1_ = new UpDownButtons(rows);
  ud1_->setObjectName("ud1");
  sepCnt_ = MakeCheck(rows, "ChSepCnt", "Bytes rec", "Data is split into packets of fixed length");
  countEdit_ = new DigitEdit("EdtCntSep", 4, rows);
  countEdit_->setText(QString::fromLatin1(lorvex::kByteCountEditDefaultText.data(),
                                          static_cast<qsizetype>(lorvex::kByteCountEditDefaultText.size())));
  ud2_ = new UpDownButtons(rows);
  ud2_->setObjectName("ud2");
  grid->addWidget(sepTime_, 0, 0);
  grid->addWidget(pauseEdit_, 0, 1);
  grid->addWidget(ud1_, 0, 2);
  grid->addWidget(new QLabel("ms", rows), 0, 3);
  grid->addWidget(sepCnt_, 1, 0);
  grid->addWidget(countEdit_, 1, 1);
  grid->addWidget(ud2_, 1, 2);
  grid->setColumnStretch(4, 1);

  connect(sepTime_, &QCheckBox::clicked, this, &SeparationPanel::ChSepTimeClick);
  connect(pauseEdit_, &QLineEdit::textChanged, this, &SeparationPanel::EdtPauseRxChange);
  // Leaving the edit replaces whatever was typed with the value in force, so text that did not
  // parse is thrown away.
  connect(pauseEdit_, &DigitEdit::FocusLost, this, [this] {
    pauseEdit_->setText(QString::number(settings_.pauseMs));
  });
  // ud1Click only sets the edit's text; EdtPauseRxChange then parses that text and stores the
  // stepped value.
  connect(ud1_, &UpDownButtons::Up, this, [this] { ud1Click(true); });
  connect(ud1_, &UpDownButtons::Down, this, [this] { ud1Click(false); });
  connect(sepCnt_, &QCheckBox::clicked, this, &SeparationPanel::ChSepCntClick);
  connect(countEdit_, &QLineEdit::textChanged, this, &SeparationPanel::EdtCntSepChange);
  connect(countEdit_, &DigitEdit::FocusLost, this, [this] {
    countEdit_->setText(QString::number(settings_.byteCount));
  });
  connect(ud2_, &UpDownButtons::Up, this, [this] { ud2Click(true); });
  connect(ud2_, &UpDownButtons::Down, this, [this] { ud2Click(false); });
  return rows;
}

QGroupBox* SeparationPanel::BuildLineEndGroup() {
  auto* group = new QGroupBox("For ASCII mode only", this);
  group->setObjectName("grp3");
  auto* row = new QHBoxLayout(group);
  sep0D_ = MakeCheck(group, "ChSep0D", "$0D", "[$0D] [0x0D]");
  sep0A_ = MakeCheck(group, "ChSep0A", "$0A", "[$0A] [0x0A]");
  sep00_ = MakeCheck(group, "ChSep00", "$00", "[$00] [0x00]");
  sep0D0A_ = MakeCheck(group, "ChSep0D0A", "$0D+$0A", "[$0D][$0A] [0x0D 0x0A]");
  // All four boxes share LineEndClick, which reads every box, so the four settings always match
  // the boxes.
  for (QCheckBox* box : {sep0D_, sep0A_, sep00_, sep0D0A_}) {
    row->addWidget(box);
    connect(box, &QCheckBox::clicked, this, &SeparationPanel::LineEndClick);
  }
  row->addStretch(1);
  return group;
}

QGroupBox* SeparationPanel::BuildAfterSequenceGroup() {
  auto* group = new QGroupBox("After sequence", this);
  group->setObjectName("grp7");
  auto* grid = new QGridLayout(group);
  grid->setVerticalSpacing(2);
  int row = 0;
  for (const AfterRuleNames& names : AfterRuleTable()) {
    // The rule value converts implicitly to size_t, so Rule is an unscoped enum; the value indexes
    // after_ and settings_.after.
    const std::size_t rule = names.rule;
    AfterRuleControls& controls = after_[rule];
    controls.box = MakeCheck(group, names.box, names.caption);
    grid->addWidget(controls.box, row, 0);
    connect(controls.box, &QCheckBox::clicked, this,
            [this, rule](bool on) { AfterRuleClick(rule, on); });
    for (std::size_t i = 0; i < names.edits.size(); ++i) {
      auto* edit = new HexByteEdit(names.edits[i], group);
      // The two single-byte rules are recognised by their box's object name and are the only ones
      // that get this tooltip.
      if (controls.box->objectName() == "ChSepSymbol" || controls.box->objectName() == "CheckBox3") {
        edit->setToolTip("Character code in hexadecimal");
      }
      controls.edits.push_back(edit);
      grid->addWidget(edit, row, 1 + static_cast<int>(i));
      // Capturing rule and i lets one handler serve every byte edit; i is the byte position within
      // the rule.
      connect(edit, &QLineEdit::textChanged, this,
              [this, rule, i] { AfterByteEditChange(rule, i); });
    }
    ++row;
  }
  // The widest rule has four edits in columns 1 to 4, so column 5 stretches and keeps the edits
  // packed to the left.
  grid->setColumnStretch(5, 1);
  return group;
}

QGroupBox* SeparationPanel::BuildBeforeByteGroup() {
  auto* group = new QGroupBox("Before byte(experimental setting) :", this);
  group->setObjectName("grp8");
  group->setToolTip("Experimental option");
  auto* row = new QHBoxLayout(group);
  const std::pair<const char*, const char*> names[2] = {{"ChCBBefByte1", "EdtBefSym1"},
                                                        {"ChCBBefByte2", "EdtBefSym2"}};
  for (int which = 0; which < 2; ++which) {
    BeforeByteControls& c = before_[static_cast<std::size_t>(which)];
    // These boxes have no caption; the group title names them.
    c.box = MakeCheck(group, names[which].first, QString());
    c.edit = new HexByteEdit(names[which].second, group);
    c.edit->setText(QString::fromLatin1(lorvex::kBeforeByteEditDefaultText.data(),
                                        static_cast<qsizetype>(lorvex::kBeforeByteEditDefaultText.size())));
    row->addWidget(c.box);
    row->addWidget(c.edit);
    connect(c.box, &QCheckBox::clicked, this, [this, which](bool on) { BeforeByteClick(which, on); });
    connect(c.edit, &QLineEdit::textChanged, this, [this, which] { BeforeByteEditChange(which); });
  }
  row->addStretch(1);
  return group;
}

QGroupBox* SeparationPanel::BuildFifoPage() {
  auto* page = new QGroupBox("FIFO", this);
  page->setObjectName("Fifo");
  auto* layout = new QVBoxLayout(page);
  resRingBuf_ = new QPushButton("Reset FIFO buffer", page);
  resRingBuf_->setObjectName("ResRingBuf");
  resetFifo_ = MakeCheck(page, "ResetFIFO", "Reset when port is closed ",
                         "To stop unloading unloaded data after the port is closed (Data will be lost) ");
  autoResetFifo_ = MakeCheck(page, "chk6", "Auto reset FIFO (1..1.5 sec.)");
  layout->addWidget(resRingBuf_);
  layout->addWidget(resetFifo_);
  layout->addWidget(autoResetFifo_);
  connect(resRingBuf_, &QPushButton::clicked, this, &SeparationPanel::ResRingBufClick);
  connect(resetFifo_, &QCheckBox::clicked, this,
          [this](bool on) { terminal_.connection().SetResetFifoOnClose(on); });
  connect(autoResetFifo_, &QCheckBox::clicked, this, &SeparationPanel::chk6Click);
  return page;
}

void SeparationPanel::LoadFromCore() {
  // loading_ stops EdtPauseRxChange and EdtCntSepChange from storing while their text is set; the
  // byte edits need no guard because ShowByte blocks their signals.
  loading_ = true;
  SetChecked(sepTime_, settings_.pauseOn);
  pauseEdit_->setText(QString::number(settings_.pauseMs));
  SetChecked(sepCnt_, settings_.byteCountOn);
  countEdit_->setText(QString::number(settings_.byteCount));
  SetChecked(sep0D_, settings_.lineEnd0D);
  SetChecked(sep0A_, settings_.lineEnd0A);
  SetChecked(sep00_, settings_.lineEnd00);
  SetChecked(sep0D0A_, settings_.lineEnd0D0A);
  // after_ and settings_.after share the rule index, and each rule's edits are indexed by byte
  // position.
  for (std::size_t rule = 0; rule < after_.size(); ++rule) {
    SetChecked(after_[rule].box, settings_.after[rule].on);
    for (std::size_t i = 0; i < after_[rule].edits.size(); ++i) {
      ShowByte(after_[rule].edits[i], settings_.after[rule].bytes[i]);
    }
  }
  SetChecked(before_[0].box, settings_.beforeByte1On);
  ShowByte(before_[0].edit, settings_.beforeByte1);
  SetChecked(before_[1].box, settings_.beforeByte2On);
  ShowByte(before_[1].edit, settings_.beforeByte2);
  SetChecked(resetFifo_, terminal_.connection().Settings().resetFifoOnClose);
  loading_ = false;
  // Painted once after loading, because the guarded handlers returned before painting.
  PaintRules();
}

void SeparationPanel::PaintRules() {
  // The number fields are judged by their text, not by the stored value: text that does not parse
  // is red whatever the rule's state, otherwise lime while on. The byte edits follow the on state
  // alone.
  PaintField(pauseEdit_, lorvex::PauseEditValue(pauseEdit_->text().toStdString())
                             ? RuleColour(settings_.pauseOn) : kRed);
  PaintField(countEdit_, lorvex::ByteCountEditValue(countEdit_->text().toStdString())
                             ? RuleColour(settings_.byteCountOn) : kRed);
  PaintField(sep0D_, RuleColour(settings_.lineEnd0D));
  PaintField(sep0A_, RuleColour(settings_.lineEnd0A));
  PaintField(sep00_, RuleColour(settings_.lineEnd00));
  PaintField(sep0D0A_, RuleColour(settings_.lineEnd0D0A));
  for (std::size_t rule = 0; rule < after_.size(); ++rule) {
    for (HexByteEdit* edit : after_[rule].edits) PaintField(edit, RuleColour(settings_.after[rule].on));
  }
  PaintField(before_[0].edit, RuleColour(settings_.beforeByte1On));
  PaintField(before_[1].edit, RuleColour(settings_.beforeByte2On));
}

void SeparationPanel::ChSepTimeClick(bool on) {
  settings_.pauseOn = on;
  PaintRules();
}

void SeparationPanel::EdtPauseRxChange() {
  if (loading_) return;
  // Only parsed text is stored; otherwise the previous pauseMs stays in force and the field turns
  // red.
  if (const auto value = lorvex::PauseEditValue(pauseEdit_->text().toStdString())) {
    settings_.pauseMs = *value;
  }
  PaintRules();
}

void SeparationPanel::ud1Click(bool up) {
  // Steps from the stored value, not from the edit's text, so after text that did not parse the
  // step starts from the last value taken.
  pauseEdit_->setText(QString::number(lorvex::StepPause(settings_.pauseMs, up)));
}

void SeparationPanel::ChSepCntClick(bool on) {
  settings_.byteCountOn = on;
  PaintRules();
}

void SeparationPanel::EdtCntSepChange() {
  if (loading_) return;
  if (const auto value = lorvex::ByteCountEditValue(countEdit_->text().toStdString())) {
    settings_.byteCount = *value;
  }
  PaintRules();
}

void SeparationPanel::ud2Click(bool up) {
  countEdit_->setText(QString::number(lorvex::StepByteCount(settings_.byteCount, up)));
}

void SeparationPanel::LineEndClick() {
  // Each flag is read back from its own box, so any combination of the four may be on.
  settings_.lineEnd0D = sep0D_->isChecked();
  settings_.lineEnd0A = sep0A_->isChecked();
  settings_.lineEnd00 = sep00_->isChecked();
  settings_.lineEnd0D0A = sep0D0A_->isChecked();
  PaintRules();
}

void SeparationPanel::AfterRuleClick(std::size_t rule, bool on) {
  settings_.after[rule].on = on;
  PaintRules();
}

// edt100Change, edt101Change, ... : one handler for all byte edits of the
// after-sequence rules.
void SeparationPanel::AfterByteEditChange(std::size_t rule, std::size_t position) {
  HexByteEdit* edit = after_[rule].edits[position];
  // Text that does not parse leaves the stored byte and the tooltip unchanged; these edits are not
  // repainted here.
  if (const auto value = lorvex::HexByteEditValue(edit->text().toStdString())) {
    settings_.after[rule].bytes[position] = *value;
    edit->setToolTip(QString::fromStdString(lorvex::HexByteHint(*value)));
  }
}

void SeparationPanel::BeforeByteClick(int which, bool on) {
  (which == 0 ? settings_.beforeByte1On : settings_.beforeByte2On) = on;
  PaintRules();
}

void SeparationPanel::BeforeByteEditChange(int which) {
  HexByteEdit* edit = before_[static_cast<std::size_t>(which)].edit;
  if (const auto value = lorvex::HexByteEditValue(edit->text().toStdString())) {
    (which == 0 ? settings_.beforeByte1 : settings_.beforeByte2) = *value;
    edit->setToolTip(QString::fromStdString(lorvex::HexByteHint(*value)));
  }
}

void SeparationPanel::ResRingBufClick() {
  const ButtonBusy busy(resRingBuf_);
  terminal_.ResetFifo();
}

void SeparationPanel::chk6Click(bool on) {
  if (on) {
    // The first tick comes after kAutoResetFifoFirstMs; each later interval is what
    // AutoResetFifoTick returns.
    tmrAutoResetFIFO_.start(lorvex::MainTerminal::kAutoResetFifoFirstMs);
  } else {
    tmrAutoResetFIFO_.stop();
  }
}

void SeparationPanel::tmrAutoResetFIFOTimer() {
  // The terminal's tick does the work and returns the delay to the next tick; setInterval on a
  // running QTimer restarts it with that delay.
  tmrAutoResetFIFO_.setInterval(terminal_.AutoResetFifoTick());
}
