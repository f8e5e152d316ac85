/*
 * Shows four packet-statistics labels and a reset button in one row, taking every text from the
 * core: the received count and the wait times from the rules' statistics, and the sent count from
 * the send pipeline. Refresh runs in the constructor and after each reset, and the owner calls it
 * on its own ticks. The reset button clears the core's counts, repaints at once and then emits
 * StatisticsCleared.
 */
#include "ui/receive/statistics_labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "ui/widgets/button_busy.h"
#include "ui/widgets/ui_text.h"

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& hint) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  l->setToolTip(hint);
  return l;
}

// The core text is converted from CP1251 and compared first, so a refresh tick with an unchanged
// count causes no setText and no relayout.
void SetTextIfChanged(QLabel* label, const std::string& text) {
  const QString shown = FromCp1251(text);
  if (label->text() != shown) label->setText(shown);
}

}  // namespace

StatisticsLabels::StatisticsLabels(lorvex::MainTerminal& terminal, QWidget* parent)
    : QFrame(parent), terminal_(terminal) {
  setObjectName("PacketStatistics");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  read_ = MakeLabel(this, "LRead", QStringLiteral("Число принятых пакетов с учётом настроек фильтра"));
  send_ = MakeLabel(this, "LSend",
                    QStringLiteral("Число отправленных пакетов с учётом настроек фильтра"));
  minWait_ = MakeLabel(this, "MinTimeWait",
                       QStringLiteral("Минимальное время между принятыми пакетами"));
  maxWait_ = MakeLabel(this, "MaxTimeWait",
                       QStringLiteral("Максимальное время между принятыми пакетами"));
  reset_ = new QPushButton("R", this);
  reset_->setObjectName("BTClrStat");
  reset_->setToolTip(QStringLiteral("Обнулить статистику"));
  reset_->setFixedWidth(28);
  for (QLabel* l : {read_, send_, minWait_, maxWait_}) row->addWidget(l);
  row->addStretch(1);
  row->addWidget(reset_);
  connect(reset_, &QPushButton::clicked, this, &StatisticsLabels::BTClrStatClick);
  // Fills the labels before the first show so they never appear blank.
  Refresh();
}

void StatisticsLabels::Refresh() {
  const lorvex::PacketStatistics& s = terminal_.rules().statistics();
  SetTextIfChanged(read_, s.ReadText());
  SetTextIfChanged(send_, terminal_.send().statistics().PacketsText());
  SetTextIfChanged(minWait_, s.MinText());
  SetTextIfChanged(maxWait_, s.MaxText());
}

void StatisticsLabels::BTClrStatClick() {
  const ButtonBusy busy(reset_);
  terminal_.ResetStatistics();
  // Refresh runs before the signal, so a handler that reads the labels already sees the zeroed
  // texts.
  Refresh();
  emit StatisticsCleared();
}
