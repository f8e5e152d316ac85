/*
 * Builds one plain-text label per help line plus the switch button, then mirrors the core's
 * MacroHelp into them. Repaint copies the lines and the button caption; ApplyVisibility shows
 * either this panel or the statistics panel. A click toggles the choice in the core and hides the
 * command panel's send-to-port panel, then repaints and reapplies visibility in that order, so the
 * caption and the shown panel follow the new state.
 */
#include "ui/macros/help_panel.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/widgets/button_busy.h"
#include "ui/send/command_panel.h"
#include "ui/widgets/ui_text.h"

HelpPanel::HelpPanel(lorvex::MacroHelp& help, CommandPanel* commands, QWidget* statisticsPanel,
                     QWidget* parent)
    : QFrame(parent), help_(help), commands_(commands), statistics_(statisticsPanel) {
  setObjectName("HelpPanel");
  setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 4, 4, 4);
  layout->setSpacing(1);
  // The labels are named from i + 1 (STH1 first). The Ignored horizontal policy lets a long line
  // be cut instead of widening the panel, and the minimum height keeps an empty label one text
  // line high.
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    auto* line = new QLabel(this);
    line->setObjectName(QString("STH%1").arg(i + 1));
    line->setTextFormat(Qt::PlainText);
    line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    line->setMinimumHeight(line->fontMetrics().height());
    lines_[i] = line;
    layout->addWidget(line);
  }
  // The first line is the title.
  QFont title = lines_[0]->font();
  title.setBold(true);
  lines_[0]->setFont(title);
  layout->addStretch(1);

  switch_ = new QPushButton(this);
  switch_->setObjectName("BtHSBt");
  switch_->setFixedWidth(28);
  connect(switch_, &QPushButton::clicked, this, &HelpPanel::BtHSBtClick);
}

void HelpPanel::Repaint() {
  const lorvex::HelpLines& text = help_.Lines();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    // text is indexed by the label count, so HelpLines must hold at least that many entries. Only
    // a label whose text differs is set, so an unchanged line causes no relayout.
    const QString line = FromCp1251(text[i]);
    if (lines_[i]->text() != line) lines_[i]->setText(line);
  }
  switch_->setText(FromCp1251(help_.PanelSwitchCaption()));
}

void HelpPanel::ApplyVisibility() {
  const bool statistics = help_.StatisticsPanelVisible();
  setVisible(!statistics);
  // With no statistics panel, either never given or deleted (the QPointer is then null), only this
  // panel's visibility changes.
  if (!statistics_) return;
  // While the checksum marker list holds the statistics panel's place, the
  // list gives it back itself.
  if (commands_->MarkerList()->isVisible()) return;
  statistics_->setVisible(statistics);
}

void HelpPanel::BtHSBtClick() {
  {
    // The busy guard covers only the toggle and the hide; its scope closes before Repaint and
    // ApplyVisibility run.
    const ButtonBusy busy(switch_);
    help_.ToggleStatisticsPanel();
    commands_->SendToPortPanel()->hide();
  }
  Repaint();
  ApplyVisibility();
}
