// The parser window's buffer files and tools: "Save buffer" with its dialog,
// "Load buffer", "Сheck buffers", "Recalc", and the statistics group with its
// time window. The files, the tools and the statistics are the core's
// (parsers/plot_buffer_file, buffer_file_load, buffer_tools,
// buffer_statistics); messages go through the terminal's prompt.
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "parsers/buffer_file_load.h"
#include "parsers/buffer_tools.h"
#include "ui/parsers/parser_rows.h"
#include "ui/parsers/parser_window.h"
#include "ui/parsers/save_buf_dialog.h"
#include "ui/widgets/button_busy.h"
#include "ui/widgets/ui_path.h"
#include "ui/widgets/ui_text.h"

namespace {

// Makes a statistics-group button with an object name. Auto-default is off, so it never becomes
// the default button of an enclosing dialog. A minimum width of 36 lets it shrink.
QPushButton* StatButton(const char* caption, const char* name, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  b->setMinimumWidth(36);  // the group shares its row with two others: buttons may be narrow
  return b;
}

// Object-name suffixes for the six time edits of each end, from year to second. Index i matches
// the edit at index i and its hint in BufferTimeWindow::kHints.
constexpr std::array<const char*, lorvex::BufferTimeWindow::kFields> kFieldNames = {
    "Year", "Month", "Day", "Hour", "Minute", "Second"};

// Collects a pointer to each of the engine's buffers, slot j pointing at engine.Buffer(j). The set
// points into the engine, so it must not be kept beyond the engine's lifetime.
lorvex::PlotBufferSet BuffersOf(const lorvex::HexParser& engine) {
  lorvex::PlotBufferSet set{};
  for (std::size_t j = 0; j < set.size(); ++j) set[j] = &engine.Buffer(static_cast<int>(j));
  return set;
}

}  // namespace

// Builds the start and stop rows: six date edits and a "Now" button each. Then come the four
// statistic buttons, and "The whole buffer" and "Current". Typing writes into timeWindow_;
// finishing an edit redraws the edits from timeWindow_. The save dialog is also made here, once.
QGroupBox* TFormParser::BuildStatisticsGroup() {
  auto* box = new QGroupBox(this);
  box->setObjectName("GBStatistics");
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(4, 2, 4, 2);
  grid->setSpacing(2);
  // Builds one end's row. Picking startEdits_ or stopEdits_ by end keeps the array filled here the
  // same one that ShowTimeWindow and TimeEdited read.
  const auto buildEnd = [this, box, grid](lorvex::WindowEnd end, int row, const char* caption,
                                          const char* prefix, const char* nowName) {
    auto& edits = end == lorvex::WindowEnd::kStart ? startEdits_ : stopEdits_;
    grid->addWidget(new QLabel(caption, box), row, 0);
    // One digits-only validator is shared by the six edits of this end. Its parent is the group
    // box, so it lives as long as the edits do; an empty text is accepted.
    auto* validator = new QRegularExpressionValidator(QRegularExpression("[0-9]*"), box);
    for (std::size_t i = 0; i < edits.size(); ++i) {
      auto* e = new QLineEdit(box);
      e->setObjectName(QString(prefix) + kFieldNames[i]);
      e->setToolTip(QString::fromUtf8(lorvex::BufferTimeWindow::kHints[i].data(),
                                      static_cast<qsizetype>(
                                          lorvex::BufferTimeWindow::kHints[i].size())));
      // Each field has its own length limit. The year edit (i == 0) is wider: 38 instead of 24.
      e->setMaxLength(static_cast<int>(lorvex::BufferTimeWindow::MaxLength(i)));
      e->setValidator(validator);
      e->setFixedWidth(i == 0 ? 38 : 24);
      edits[i] = e;
      grid->addWidget(e, row, 1 + static_cast<int>(i));
      // textEdited fires only on user typing, not on setText. So ShowTimeWindow rewriting the
      // edits never loops back into TimeEdited.
      connect(e, &QLineEdit::textEdited, this, [this, end] { TimeEdited(end); });
      // When editing ends, the edits are rewritten from timeWindow_. Text that Edit rejected then
      // reverts to the stored end.
      connect(e, &QLineEdit::editingFinished, this, &TFormParser::ShowTimeWindow);
    }
    auto* now = StatButton("Now", nowName, box);
    grid->addWidget(now, row, 7);
    // "Now" sets this end to the terminal clock's current time and redraws both ends.
    connect(now, &QPushButton::clicked, this, [this, end] {
      timeWindow_.SetNow(end, terminal_.clock().Now());
      ShowTimeWindow();
    });
  };
  buildEnd(lorvex::WindowEnd::kStart, 0, "Time start:", "EdtStart", "BtStartNow");
  buildEnd(lorvex::WindowEnd::kStop, 1, "Time stop:", "EdtStop", "BtStopNow");

  // The table of statistic buttons. Each entry's statistic is copied into a local before capture
  // (below), so the lambda holds the value and not a reference into this local array.
  const struct {
    const char* caption;
    const char* name;
    lorvex::BufferStatistic statistic;
  } statistics[] = {{"Min", "BtMin", lorvex::BufferStatistic::kMin},
                    {"Max", "BtMax", lorvex::BufferStatistic::kMax},
                    {"Average", "BtAverage", lorvex::BufferStatistic::kAverage},
                    {"Max-Min", "BtMaxMin", lorvex::BufferStatistic::kMaxMin}};
  // Equal widths under the edits: the buttons have rows of their own.
  auto* statisticsRow = new QHBoxLayout;
  statisticsRow->setSpacing(2);
  for (const auto& s : statistics) {
    auto* b = StatButton(s.caption, s.name, box);
    statisticsRow->addWidget(b, 1);
    const lorvex::BufferStatistic statistic = s.statistic;
    connect(b, &QPushButton::clicked, this, [this, statistic] { StatisticClick(statistic); });
  }
  // The statistic row spans all eight grid columns: the caption, six edits and "Now".
  grid->addLayout(statisticsRow, 2, 0, 1, 8);
  auto* whole = StatButton("The whole buffer", "BtWholeBuffer", box);
  current_ = StatButton("Current", "BtCurrent", box);
  // "Current" starts disabled. StatisticClick enables it and CurrentClick disables it again.
  current_->setEnabled(false);
  auto* windowRow = new QHBoxLayout;
  windowRow->setSpacing(2);
  windowRow->addWidget(whole, 1);
  windowRow->addWidget(current_, 1);
  grid->addLayout(windowRow, 3, 0, 1, 8);
  connect(whole, &QPushButton::clicked, this, [this] {
    timeWindow_.WholeBuffer();
    ShowTimeWindow();
  });
  connect(current_, &QPushButton::clicked, this, &TFormParser::CurrentClick);
  // Fills the edits from the initial state of timeWindow_.
  ShowTimeWindow();
  // Parented to the window and reused. SaveBufferClick refills it on each use from the list and
  // from bufferTextOptions_.
  saveDialog_ = new TFormSaveBufData(this);  // made once, shown by "Save buffer"
  return box;
}

// An injected chooser takes precedence and gets no save flag. Otherwise a save dialog opens with
// the given default name, or an open dialog filtered to *.lvx with no default name. An empty
// result means cancelled.
QString TFormParser::ChooseBufferFile(const QString& caption, const QString& name, bool save) {
  if (chooseBufferFile_) return chooseBufferFile_(caption, name);
  if (save) return QFileDialog::getSaveFileName(this, caption, name);
  return QFileDialog::getOpenFileName(this, caption, QString(), "File plotter data (*.lvx)");
}

// Fills the dialog with the current list and the last text options, then runs it. A cancel leaves
// bufferTextOptions_ unchanged. Binary mode checks that there are enough points, then saves
// without a success message. Text mode requires sync by time, saves, and reports the line count.
// Every failure is shown through the terminal's prompt, and the window stays as it was.
void TFormParser::SaveBufferClick() {
  if (!engine_) return;
  const ButtonBusy busy(saveBuffer_);
  const lorvex::HexListSettings& list = store_->List(store_->CurrentList());
  saveDialog_->Fill(list, bufferTextOptions_);
  const bool ok = runSaveDialog_ ? runSaveDialog_(*saveDialog_)
                                 : saveDialog_->exec() == QDialog::Accepted;
  if (!ok) return;
  // The options are kept only after OK, so they survive into the next "Save buffer".
  bufferTextOptions_ = saveDialog_->Options();
  const lorvex::PlotBufferSet buffers = BuffersOf(*engine_);
  lorvex::Prompt& prompt = terminal_.prompt();
  if (!saveDialog_->TextMode()) {
    if (const lorvex::Error e = lorvex::CheckEnoughPoints(lorvex::LargestWriteIndex(buffers));
        e.failed()) {
      prompt.ShowMessage(e.message);
      return;
    }
    // The list name is the suggested file name. The binary path is passed through BufferFileName
    // before saving, while the text branch saves to the chosen path as it is.
    const QString chosen = ChooseBufferFile("Save plotter data", FromCp1251(list.name), true);
    if (chosen.isEmpty()) return;
    const std::string path = lorvex::BufferFileName(ToPath(chosen));
    uint32_t records = 0;
    if (const lorvex::Error e = lorvex::SaveBufferFile(path, buffers, list, records); e.failed())
      prompt.ShowMessage(e.message);
    return;
  }
  // The text export depends on the current list's "Sync. of graphs by time" option. It is rejected
  // before any file dialog opens.
  const bool sync = store_->Options(store_->CurrentList()).syncGraphsByTime;
  if (const lorvex::Error e = lorvex::CheckTimeSynchronised(sync); e.failed()) {
    prompt.ShowMessage(e.message);
    return;
  }
  const QString chosen = ChooseBufferFile("Save plotter data", FromCp1251(list.name), true);
  if (chosen.isEmpty()) return;
  uint32_t lines = 0;
  if (const lorvex::Error e =
          lorvex::SaveBufferText(ToPath(chosen), buffers, bufferTextOptions_, list, lines);
      e.failed()) {
    prompt.ShowMessage(e.message);
    return;
  }
  // Only the text export reports a count, the number of lines written.
  prompt.ShowMessage(lorvex::SavedRecordsText(lines));
}

// "Check buffers" is enabled as soon as a file is chosen, whether or not the load then succeeds.
// LoadBufferFile writes into the engine, the store and timeWindow_. Its notes are logged as
// events, and the list and time window are redrawn, all before the error check, so the window
// shows whatever state the load left. Only a successful load adds the input note and the forced
// repaint.
void TFormParser::LoadBufferClick() {
  if (!engine_) return;
  const ButtonBusy busy(loadBuffer_);
  const QString chosen = ChooseBufferFile("Download plotter data", QString(), false);
  if (chosen.isEmpty()) return;
  checkBuffers_->setEnabled(true);
  const std::string path = ToPath(chosen);
  lorvex::BufferLoadResult result;
  const lorvex::Error e = lorvex::LoadBufferFile(path, *engine_, *store_, timeWindow_, result);
  for (const std::string& note : lorvex::BufferLoadNotes(path, result)) Event(note);
  ShowList();
  ShowTimeWindow();
  if (e.failed()) {
    terminal_.prompt().ShowMessage(e.message);
    return;
  }
  engine_->ShowInputNote(lorvex::BufferLoadedText(path));
  Repaint(true);
}

// Disables itself until the next load, removes unwritten blocks from the engine's buffers,
// repaints, and reports how many blocks were removed.
void TFormParser::CheckBuffersClick() {
  if (!engine_) return;
  checkBuffers_->setEnabled(false);
  const uint32_t removed = lorvex::RemoveUnwrittenBlocks(*engine_);
  Repaint(true);
  terminal_.prompt().ShowMessage(lorvex::UnwrittenBlocksText(removed));
}

// ApplyMath runs first, so the recalculation uses the math controls as they stand now, even if the
// engine was never told of a change. Each message from the result is shown in turn.
void TFormParser::RecalcClick() {
  if (!engine_) return;
  auto* button = qobject_cast<QAbstractButton*>(sender());
  const ButtonBusy busy(button);
  ApplyMath();
  const lorvex::RecalcResult result = lorvex::RecalcMathBuffer(*engine_);
  Repaint(true);
  for (const std::string& m : lorvex::RecalcMessages(result)) terminal_.prompt().ShowMessage(m);
}

// Computes the statistic over the current list within timeWindow_. It then enables "Current" as
// the way back.
void TFormParser::StatisticClick(lorvex::BufferStatistic statistic) {
  if (!engine_) return;
  lorvex::ShowStatistic(*engine_, store_->List(store_->CurrentList()), timeWindow_, statistic);
  current_->setEnabled(true);
  Repaint(true);
}

// Returns the display to live values and disables "Current" until the next statistic is shown.
void TFormParser::CurrentClick() {
  if (!engine_) return;
  current_->setEnabled(false);
  engine_->SetLiveDisplay(true);
  Repaint(true);
}

// Reads all six texts of one end on every keystroke. The edits are not rewritten here, so a
// half-typed value stays visible until editing finishes.
void TFormParser::TimeEdited(lorvex::WindowEnd end) {
  const auto& edits = end == lorvex::WindowEnd::kStart ? startEdits_ : stopEdits_;
  lorvex::BufferTimeWindow::Texts texts;
  for (std::size_t i = 0; i < edits.size(); ++i) texts[i] = edits[i]->text().toStdString();
  (void)timeWindow_.Edit(end, texts);  // texts that are no date leave the end as it was
}

// Edits are null until BuildStatisticsGroup has run, so they are skipped. setText is called only
// when the text differs, which leaves an edit that already matches, and its cursor, untouched.
void TFormParser::ShowTimeWindow() {
  for (const lorvex::WindowEnd end : {lorvex::WindowEnd::kStart, lorvex::WindowEnd::kStop}) {
    const auto& edits = end == lorvex::WindowEnd::kStart ? startEdits_ : stopEdits_;
    const lorvex::BufferTimeWindow::Texts texts = timeWindow_.TextsOf(end);
    for (std::size_t i = 0; i < edits.size(); ++i) {
      if (edits[i] == nullptr) continue;
      const QString t = QString::fromStdString(texts[i]);
      if (edits[i]->text() != t) edits[i]->setText(t);
    }
  }
}
