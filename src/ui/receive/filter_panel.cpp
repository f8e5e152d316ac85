/*
 * Shows the log filter row: the filter text, its mode, "Skip Reps" and the match counter. Typing
 * sets the live filter text at once and redraws the counter. Leaving the field copies the text
 * into the current set when RuleTextTaken allows it. The mode and the skip flag go into the global
 * settings. shownFilter_ and shownCount_ hold what the label last showed, so RefreshMatchLabel
 * redraws only when the count or text has moved, or when forced.
 */
#include "ui/receive/filter_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <algorithm>

#include "receive/log_filter.h"
#include "ui/widgets/rule_text_edit.h"
#include "ui/widgets/ui_text.h"
#include "ui/widgets/widget_colours.h"

FilterPanel::FilterPanel(lorvex::MainTerminal& terminal, QWidget* parent)
    : QFrame(parent), terminal_(terminal) {
  setObjectName("FilterPanel");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(new QLabel("Filter:", this));
  filterText_ = new RuleTextEdit("FiltrLog", this);
  filterText_->setToolTip("Message filter");
  filterText_->setMinimumWidth(140);
  filterMode_ = new QComboBox(this);
  filterMode_->setObjectName("cbbFilterLOg");
  for (const std::string_view item : lorvex::kFilterModeItems) filterMode_->addItem(FromCp1251(item));
  skipReps_ = new QCheckBox("Skip Reps", this);
  skipReps_->setObjectName("AScroll");
  skipReps_->setToolTip(
      "Preventing duplicate incoming packets from being displayed in the log window");
  matchLabel_ = new QLabel(FromCp1251(lorvex::kInitialMatchLabel), this);
  matchLabel_->setObjectName("CntCmpLvl");
  matchLabel_->setMinimumWidth(120);
  row->addWidget(filterText_, 1);
  row->addWidget(filterMode_);
  row->addWidget(skipReps_);
  row->addWidget(matchLabel_);

  // Seeded from the filter before the first LoadFromCore. That load then finds no new text, so the
  // label keeps kInitialMatchLabel.
  shownFilter_ = terminal_.rules().filter().FilterText();
  shownCount_ = terminal_.rules().filter().MatchCount();
  connect(filterText_, &QLineEdit::textChanged, this, &FilterPanel::FiltrLogChange);
  connect(filterText_, &RuleTextEdit::FocusLost, this, &FilterPanel::FiltrLogExit);
  connect(filterText_, &RuleTextEdit::Clicked, this, &FilterPanel::FiltrLogClick);
  connect(filterMode_, &QComboBox::currentIndexChanged, this, &FilterPanel::cbbFilterLOgChange);
  connect(skipReps_, &QCheckBox::clicked, this, &FilterPanel::AScrollClick);
  LoadFromCore();
}

void FilterPanel::LoadFromCore() {
  loading_ = true;
  const lorvex::LogRuleGlobalSettings& g = terminal_.rules().settings().global;
  const QString text = FromCp1251(terminal_.rules().filter().FilterText());
  // Written only when it differs from what the field shows. Even then, loading_ makes
  // FiltrLogChange return at once.
  if (filterText_->text() != text) filterText_->setText(text);
  {
    const QSignalBlocker block(filterMode_);
    // Modes 1 to 4 map to indexes 0 to 3, with anything else clamped: mode 0 shows index 0 and
    // mode 7 shows index 3. The blocker keeps cbbFilterLOgChange from running.
    filterMode_->setCurrentIndex(std::clamp(g.filterMode, 1, 4) - 1);
  }
  {
    const QSignalBlocker block(skipReps_);
    skipReps_->setChecked(g.skipRepeats);
  }
  // Painted as if the field had just been left.
  PaintFilterField(lorvex::FilterFieldEvent::kLeft);
  loading_ = false;
  // A loaded set shows its filter text with the count 0.
  if (terminal_.rules().filter().FilterText() != shownFilter_) ShowMatchLabel();
}

void FilterPanel::RefreshMatchLabel(bool force) {
  const lorvex::LogFilter& f = terminal_.rules().filter();
  // force redraws the label even when neither the count nor the text has changed.
  if (force || f.MatchCount() != shownCount_ || f.FilterText() != shownFilter_) ShowMatchLabel();
}

void FilterPanel::ShowMatchLabel() {
  const lorvex::LogFilter& f = terminal_.rules().filter();
  shownFilter_ = f.FilterText();
  shownCount_ = f.MatchCount();
  matchLabel_->setText(FromCp1251(f.MatchLabelText()));
}

// The filter follows the field as it is typed; the match count restarts.
void FilterPanel::FiltrLogChange() {
  if (loading_) return;
  // The live filter changes on every keystroke, but the set's filterText changes only when the
  // field is left.
  terminal_.rules().filter().SetFilterText(ToCp1251(filterText_->text()));
  ShowMatchLabel();
}

// Leaving the field stores the text in the current set when it is short
// enough, and paints the field for the mode.
void FilterPanel::FiltrLogExit() {
  const std::string text = ToCp1251(filterText_->text());
  // A text that RuleTextTaken refuses stays in the live filter but is not stored in the set.
  if (lorvex::RuleTextTaken(text)) terminal_.rules().settings().set.filterText = text;
  PaintFilterField(lorvex::FilterFieldEvent::kLeft);
}

void FilterPanel::FiltrLogClick() {
  PaintFilterField(lorvex::FilterFieldEvent::kClicked);
}

void FilterPanel::cbbFilterLOgChange(int index) {
  // Index -1, which a combo box reports when it has no current item, is skipped. The stored mode
  // is 1-based: index 2 becomes mode 3.
  if (loading_ || index < 0) return;
  terminal_.rules().settings().global.filterMode = index + 1;
  PaintFilterField(lorvex::FilterFieldEvent::kModeChanged);
}

// No loading_ check is needed: LoadFromCore blocks this box's signals while it sets the tick.
void FilterPanel::AScrollClick(bool on) { terminal_.rules().settings().global.skipRepeats = on; }

void FilterPanel::PaintFilterField(lorvex::FilterFieldEvent event) {
  // Uses the text now in the field, which may differ from the set's stored filterText.
  const bool yellow = lorvex::FilterFieldYellow(terminal_.rules().settings().global.filterMode,
                                                ToCp1251(filterText_->text()), event);
  PaintField(filterText_, yellow ? kYellow : QColor());
}
