/*
 * Counts packets by substring: rows of substrings, each with an output box, set against columns of
 * ports. Each cell shows how many packets of that port contained that row's substring. Three tabs
 * pick the port list shown (one MAIN port, two A ports, sixteen B ports) and move the fields and
 * cells with absolute geometry. Counts, highlights, texts and output flags all live in the core's
 * PacketCounter. The window pushes edits into it and repaints the cells when its view change
 * number moves, driven by a refresh timer, a highlight-clearing colour timer, activation and tab
 * changes. Closing saves the lists, stops the file output and hides the log window.
 */
#include "ui/packettools/packet_counter_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

#include "receive/log_window_settings.h"
#include "ui/ports/log_port_window.h"
#include "ui/widgets/ui_path.h"
#include "ui/widgets/ui_text.h"
#include "ui/widgets/widget_colours.h"

namespace {

using lorvex::PacketCounter;
using lorvex::SubstrListId;

// Every geometry here is in fixed pixels, and the window itself has a fixed size.
constexpr int kEditMaxLength = 250;
constexpr int kEditX = 3;
constexpr int kHeaderY = 32;
constexpr int kFirstRowY = 56;
constexpr int kRowStep = 22;
constexpr int kRowHeight = 21;
// The reset row sits 2 pixels below the step after the last substring row, and the bottom controls
// sit 32 pixels below that.
constexpr int kResetY = kFirstRowY + lorvex::kSubstrRows * kRowStep + 2;
constexpr int kBottomY = kResetY + 32;
// The output boxes sit right of the widest layout: on the MAIN and A tabs the last column ends at
// 805 + 124 = 929.
constexpr int kBoxX = 935;

// The grid of a tab: its count columns and the edit fields' width.
struct TabLayout {
  SubstrListId list;
  int columns;
  int columnWidth;
  int editWidth;
  // MAIN has one column at 805, and A has columns at 680 and 805. B packs 16 columns 48 pixels
  // apart, so column 16 starts at 160 + 48 * 15 = 880 and, with a width of 47, ends at 927.
  int ColumnX(int k) const {  // k from 1
    if (columns == 1) return 805;
    if (columns == 2) return k == 1 ? 680 : 805;
    return 160 + 48 * (k - 1);
  }
  QString Title(int k) const {
    if (columns == 1) return "Port MAIN";
    if (columns == 2) return "PortA " + QString::number(k);
    return "PB " + QString::number(k);
  }
};

// The edit width leaves room for the first column. On B the field ends at 3 + 155 = 158, just
// before column 1 at 160. On A it ends at 678, before 680, and on MAIN at 803, before 805.
constexpr TabLayout kTabs[] = {
    {SubstrListId::kMain, 1, 124, 800},
    {SubstrListId::kA, 2, 124, 675},
    {SubstrListId::kB, 16, 47, 155},
};

// Row 0 with text "abc" gives "[F01]:abc" and row 9 gives "[F10]:…". An empty substring gives no
// hint at all.
QString RowHint(int row, const std::string& text) {
  if (text.empty()) return {};
  return QString("[F%1]:").arg(row + 1, 2, 10, QChar('0')) + FromCp1251(text);
}

}  // namespace

TFormPacketsCNT::TFormPacketsCNT(lorvex::MainTerminal& terminal, lorvex::SettingsSession& session,
                                 QWidget* parent)
    : QWidget(parent),
      terminal_(terminal),
      session_(session),
      counter_(terminal.packetCounter()) {
  setObjectName("FormPacketsCNT");
  setWindowFlag(Qt::Window);
  setWindowTitle("Counter of packets containing given substrings");
  setFixedSize(kWidth, kHeight);
  QFont f("Consolas");
  f.setBold(true);
  setFont(f);
  Build();
  // The log window is a separate top-level window owned by this one. Closing it by hand turns off
  // the counter's log output.
  log_ = new TFormLogPort(this);
  log_->setWindowFlag(Qt::Window);
  connect(log_, &TFormLogPort::closed, this, [this] { counter_.SetShowLog(false); });
  // The counter sends matching lines through AddPacketLine into the log window, and the destructor
  // detaches this sink first.
  counter_.SetLineSink(this);
  colourTimer_.setObjectName("tmrColorClr");
  colourTimer_.setInterval(kColourClearMs);
  // The colour timer clears the yellow highlights at its interval and repaints the cells.
  connect(&colourTimer_, &QTimer::timeout, this, [this] {
    counter_.ClearHighlights();
    ShowCells();
  });
  colourTimer_.start();
  refreshTimer_.setObjectName("tmrRefresh");
  refreshTimer_.setInterval(kRefreshMs);
  connect(&refreshTimer_, &QTimer::timeout, this, [this] {
    ShowCells();
    ShowFileState();  // a failed write ends the file output
  });
  // The boxes are set from the stored settings after Build has connected them, so toggled writes
  // the same values back to the counter.
  const lorvex::SubstrSettings& s = counter_.Settings();
  rx_->setChecked(s.rx);
  tx_->setChecked(s.tx);
  label_->setChecked(s.label);
  // The tabs were added before currentChanged was connected, so the first layout is applied by
  // hand.
  TabChanged(0);
}

TFormPacketsCNT::~TFormPacketsCNT() {
  counter_.SetLineSink(nullptr);
  counter_.SetShowLog(false);
}

void TFormPacketsCNT::Build() {
  tabs_ = new QTabBar(this);
  tabs_->setObjectName("tbc1");
  tabs_->addTab("Port MAIN");
  tabs_->addTab("PortA1 .. PortA2");
  tabs_->addTab("PortB1 .. PortB16");
  tabs_->setGeometry(0, 2, kWidth, 26);
  substrHeader_ = new QLabel("Substring in log", this);
  substrHeader_->setObjectName("ctxtIncomingSubstr");
  substrHeader_->setFrameShape(QFrame::Box);
  allOutputs_ = new QCheckBox(this);
  allOutputs_->setObjectName("CheckBox17");
  allOutputs_->setToolTip("Outputting packets to a file and a log window");
  allOutputs_->setGeometry(kBoxX, kHeaderY, 40, kRowHeight);
  for (int r = 0; r < lorvex::kSubstrRows; ++r) {
    const int y = kFirstRowY + kRowStep * r;
    QLineEdit* edit = new QLineEdit(this);
    edit->setObjectName("edt" + QString::number(r + 1));
    edit->setMaxLength(kEditMaxLength);
    edit->installEventFilter(this);
    edit->setGeometry(kEditX, y, 800, kRowHeight);
    // textEdited fires only for the user's typing, so the setText in LoadRows does not write back
    // into the counter.
    connect(edit, &QLineEdit::textEdited, this, [this, r](const QString& t) { RowEdited(r, t); });
    edits_[static_cast<std::size_t>(r)] = edit;
    QCheckBox* box = new QCheckBox(this);
    box->setObjectName("CheckBox" + QString::number(r + 1));
    box->setGeometry(kBoxX, y, 40, kRowHeight);
    // clicked is not emitted by setChecked, so rows loaded from the core are not written back.
    connect(box, &QCheckBox::clicked, this, [this, r](bool on) { OutputClicked(r, on); });
    outputs_[static_cast<std::size_t>(r)] = box;
  }
  for (int k = 0; k < PacketCounter::kColumns; ++k) {
    QLabel* title = new QLabel(this);
    title->setObjectName("ctxt" + QString::number(k + 1));
    title->setAlignment(Qt::AlignCenter);
    title->setFrameShape(QFrame::Box);
    titles_[static_cast<std::size_t>(k)] = title;
    QPushButton* reset = new QPushButton("Reset", this);
    reset->setObjectName("btn" + QString::number(k + 1));
    // ResetColumn takes columns counted from 1.
    connect(reset, &QPushButton::clicked, this, [this, k] {
      counter_.ResetColumn(k + 1);
      ShowCells();
    });
    resets_[static_cast<std::size_t>(k)] = reset;
  }
  for (int c = 0; c < PacketCounter::kCells; ++c) {
    QLabel* cell = new QLabel("0", this);
    cell->setObjectName("ctxtCount" + QString::number(c + 1));
    cell->setAlignment(Qt::AlignCenter);
    cell->setFrameShape(QFrame::Box);
    // The "cell" property marks a label as a count cell and gives its index to the double-click
    // reset in eventFilter.
    cell->setProperty("cell", c);
    cell->installEventFilter(this);
    cells_[static_cast<std::size_t>(c)] = cell;
  }
  clearList_ = new QPushButton("Clear List", this);
  clearList_->setObjectName("btn17");
  resetAll_ = new QPushButton("Reset All", this);
  resetAll_->setObjectName("btn18");
  resetAll_->setGeometry(805, kBottomY, 124, 26);
  copyList_ = new QPushButton("Copy list", this);
  copyList_->setObjectName("Bt1");
  copyList_->setGeometry(kEditX, kBottomY, 100, 26);
  pasteList_ = new QPushButton("Paste list", this);
  pasteList_->setObjectName("Bt2");
  pasteList_->setGeometry(kEditX + 104, kBottomY, 100, 26);
  pasteList_->setEnabled(false);  // until the first copy
  auto* packages = new QLabel("Packages:", this);
  packages->setObjectName("lbl1");
  packages->setGeometry(230, kBottomY, 90, 26);
  rx_ = new QCheckBox("RX", this);
  rx_->setObjectName("chk2");
  rx_->setGeometry(322, kBottomY, 56, 26);
  tx_ = new QCheckBox("TX", this);
  tx_->setObjectName("chk3");
  tx_->setGeometry(380, kBottomY, 56, 26);
  label_ = new QCheckBox("Display filter number in the log [FXX PORT]", this);
  label_->setObjectName("chk1");
  label_->setGeometry(kEditX, kBottomY + 34, 420, 26);
  startLog_ = new QPushButton("Start log", this);
  startLog_->setObjectName("Bt3");
  startLog_->setGeometry(440, kBottomY, 120, 26);
  showLog_ = new QPushButton("Show log", this);
  showLog_->setObjectName("Bt4");
  showLog_->setGeometry(564, kBottomY, 120, 26);

  connect(tabs_, &QTabBar::currentChanged, this, &TFormPacketsCNT::TabChanged);
  connect(allOutputs_, &QCheckBox::clicked, this, &TFormPacketsCNT::AllOutputsClicked);
  connect(clearList_, &QPushButton::clicked, this, &TFormPacketsCNT::ClearListClick);
  connect(resetAll_, &QPushButton::clicked, this, [this] {
    counter_.ResetAll();
    ShowCells();
  });
  connect(copyList_, &QPushButton::clicked, this, [this] {
    counter_.CopyList();
    pasteList_->setEnabled(counter_.PasteEnabled());
  });
  connect(pasteList_, &QPushButton::clicked, this, &TFormPacketsCNT::PasteListClick);
  connect(rx_, &QCheckBox::toggled, this, [this](bool on) { counter_.SetRx(on); });
  connect(tx_, &QCheckBox::toggled, this, [this](bool on) { counter_.SetTx(on); });
  connect(label_, &QCheckBox::toggled, this, [this](bool on) { counter_.SetLabel(on); });
  connect(startLog_, &QPushButton::clicked, this, &TFormPacketsCNT::StartLogClick);
  connect(showLog_, &QPushButton::clicked, this, &TFormPacketsCNT::ShowLogClick);
}

std::optional<SubstrListId> TFormPacketsCNT::TabList() const {
  const int tab = tabs_->currentIndex();
  // Any index outside 0 to 2, such as -1 when no tab is current, has no list.
  if (tab < 0 || tab > 2) return std::nullopt;
  return kTabs[tab].list;
}

void TFormPacketsCNT::TabChanged(int tab) {
  if (tab < 0 || tab > 2) return;
  const TabLayout& layout = kTabs[tab];
  counter_.SetVisibleList(layout.list);
  for (QLineEdit* edit : edits_) edit->resize(layout.editWidth, kRowHeight);
  substrHeader_->setGeometry(kEditX, kHeaderY, layout.editWidth, kRowHeight);
  clearList_->setGeometry(kEditX, kResetY, layout.editWidth, 26);
  for (int k = 1; k <= PacketCounter::kColumns; ++k) {
    // Columns past the tab's count are hidden and their reset buttons disabled, and their cells
    // keep their old geometry.
    const bool shown = k <= layout.columns;
    const auto i = static_cast<std::size_t>(k - 1);
    QLabel* title = titles_[i];
    QPushButton* reset = resets_[i];
    title->setVisible(shown);
    reset->setVisible(shown);
    reset->setEnabled(shown);
    if (shown) {
      const int x = layout.ColumnX(k);
      title->setText(layout.Title(k));
      title->setGeometry(x, kHeaderY, layout.columnWidth, kRowHeight);
      reset->setGeometry(x, kResetY, layout.columnWidth, 26);
    }
    for (int r = 1; r <= lorvex::kSubstrRows; ++r) {
      // CellOf is called with column and row both counted from 1 and gives the index into cells_.
      QLabel* cell = cells_[static_cast<std::size_t>(PacketCounter::CellOf(k, r))];
      cell->setVisible(shown);
      if (shown) {
        cell->setGeometry(layout.ColumnX(k), kFirstRowY + kRowStep * (r - 1), layout.columnWidth,
                          kRowHeight);
      }
    }
  }
  // The new tab's rows are loaded first, and then the view number is forced so that every shown
  // cell repaints.
  LoadRows();
  // With all bits set, the next ShowCells differs from any counter value except all ones, so it
  // repaints.
  shownChanges_ = ~uint64_t{0};
  ShowCells();
}

void TFormPacketsCNT::LoadRows() {
  const std::optional<SubstrListId> list = TabList();
  if (!list) return;
  const lorvex::SubstrList& rows = counter_.Settings().List(*list);
  for (int r = 0; r < lorvex::kSubstrRows; ++r) {
    const auto i = static_cast<std::size_t>(r);
    const QSignalBlocker block(edits_[i]);
    edits_[i]->setText(FromCp1251(rows.substrings[i]));
    outputs_[i]->setChecked(rows.output[i]);
    PaintRow(r);
  }
}

void TFormPacketsCNT::PaintRow(int row) {
  const std::optional<SubstrListId> list = TabList();
  if (!list) return;
  const auto i = static_cast<std::size_t>(row);
  const lorvex::SubstrList& rows = counter_.Settings().List(*list);
  const QColor window =
      windowColour_.isValid() ? windowColour_ : QPalette().color(QPalette::Window);
  // Rows with output on are white. The others take the window colour given to Open, or the default
  // palette's window colour if no valid colour was given.
  PaintField(edits_[i], rows.output[i] ? kWhite : window);
  const QString hint = RowHint(row, rows.substrings[i]);
  edits_[i]->setToolTip(hint);
  outputs_[i]->setToolTip(hint);
}

void TFormPacketsCNT::ShowCells() {
  // All work is skipped while the counter's view change number is unchanged since the last paint.
  if (counter_.ViewChanges() == shownChanges_) return;
  shownChanges_ = counter_.ViewChanges();
  const std::optional<SubstrListId> list = counter_.VisibleList();
  // Cells are painted for the counter's visible list, not for the tab bar, so with no visible list
  // nothing is painted.
  const int columns = list ? PacketCounter::PortCountOf(*list) : 0;
  // Only the first PortCountOf(list) times rows cell indices are painted, which is 2 times the row
  // count on the A tab.
  for (int c = 0; c < columns * lorvex::kSubstrRows; ++c) {
    QLabel* cell = cells_[static_cast<std::size_t>(c)];
    cell->setText(QString::number(counter_.CellCount(c)));
    PaintField(cell, counter_.Highlighted(c) ? kYellow : QColor());
  }
}

void TFormPacketsCNT::RowEdited(int row, const QString& text) {
  // A rejected text shows the core's message, but the row is still repainted from what the core
  // kept.
  if (const lorvex::Error e = counter_.SetRowText(row, ToCp1251(text)); e.failed()) {
    terminal_.prompt().ShowMessage(e.message);
  }
  PaintRow(row);
  ShowCells();
}

void TFormPacketsCNT::OutputClicked(int row, bool on) {
  counter_.SetRowOutput(row, on);
  PaintRow(row);
}

void TFormPacketsCNT::AllOutputsClicked(bool on) {
  for (int r = 0; r < lorvex::kSubstrRows; ++r) {
    // setChecked does not emit clicked, so each row is passed to OutputClicked directly.
    outputs_[static_cast<std::size_t>(r)]->setChecked(on);
    OutputClicked(r, on);
  }
}

void TFormPacketsCNT::ClearListClick() {
  counter_.ClearList();
  LoadRows();
  ShowCells();
}

void TFormPacketsCNT::PasteListClick() {
  counter_.PasteList();
  LoadRows();
  ShowCells();
}

void TFormPacketsCNT::StartLogClick() {
  // The button toggles: a running file output is stopped, and otherwise a file is chosen and
  // started.
  if (counter_.FileOn()) {
    counter_.StopFile();
  } else {
    const QString folder = logFolder_ ? FromPath(logFolder_()) : QString();
    const QString title = "File for packet filter";
    // The file is made anew: an existing one is emptied without a question.
    const QString path =
        chooseFile_ ? chooseFile_(title, folder)
                    : QFileDialog::getSaveFileName(this, title, folder, {}, nullptr,
                                                   QFileDialog::DontConfirmOverwrite);
    // Cancelling gives an empty path and leaves the file state and the button text unchanged.
    if (path.isEmpty()) return;
    if (const lorvex::Error e = counter_.StartFile(ToPath(path)); e.failed()) {
      // A failed start writes its message to the event log, and the user sees only "Error".
      terminal_.events().WriteLogEvent(e.message, terminal_.clock().Now());
      terminal_.prompt().ShowMessage("Error");
    }
  }
  ShowFileState();
}

void TFormPacketsCNT::ShowFileState() {
  const bool on = counter_.FileOn();
  startLog_->setText(on ? "Stop log" : "Start log");
  startLog_->setToolTip(on ? FromPath(counter_.FilePath()) : QString());
}

void TFormPacketsCNT::ShowLogClick() {
  log_->setWindowTitle("Filtered packets");
  // The log window gets a white background, black text and the terminal's font size passed through
  // ClampFontSize, and it opens over this window's geometry.
  log_->SetLook(kWhite, QColor(Qt::black),
                lorvex::ClampFontSize(terminal_.windowSettings().fontSize));
  log_->setGeometry(geometry());
  log_->showNormal();
  log_->raise();
  // Line output to the log window is turned on only once the window is shown.
  counter_.SetShowLog(true);
}

void TFormPacketsCNT::AddPacketLine(std::string_view line) { log_->AddLine(line); }

void TFormPacketsCNT::Open(const QColor& windowColour) {
  windowColour_ = windowColour;
  QPalette p = palette();
  // An invalid colour falls back to the default palette's window colour.
  p.setColor(QPalette::Window,
             windowColour.isValid() ? windowColour : QPalette().color(QPalette::Window));
  setPalette(p);
  // The rows are repainted so that the rows without output take the new colour.
  for (int r = 0; r < lorvex::kSubstrRows; ++r) PaintRow(r);
  showNormal();
  raise();
  activateWindow();
}

void TFormPacketsCNT::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Marks that the window was shown during this run, which CloseAtExit checks.
  shownDuringRun_ = true;
  colourTimer_.start();
  refreshTimer_.start();
  // closeEvent cleared the counter's visible list, so showing the window lays out the tab again,
  // which sets the list, reloads the rows and repaints every cell.
  TabChanged(tabs_->currentIndex());  // the list again and the counts reached meanwhile
}

// Each activation: the colour timer runs and the cells show the counts again.
void TFormPacketsCNT::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Only a change to active counts; losing the focus does nothing.
  if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
  colourTimer_.start();
  shownChanges_ = ~uint64_t{0};
  ShowCells();
}

void TFormPacketsCNT::closeEvent(QCloseEvent* event) {
  event->accept();
  // With no visible list, ShowCells paints nothing until showEvent sets a list again.
  counter_.SetVisibleList(std::nullopt);
  colourTimer_.stop();
  refreshTimer_.stop();
  (void)session_.SavePacketCounterLists();  // a failure is an event line
  // The file output ends with the window, and the button text goes back to "Start log".
  counter_.StopFile();
  ShowFileState();
  counter_.SetShowLog(false);
  log_->close();
  emit Closed();
}

void TFormPacketsCNT::CloseAtExit() {
  // Closed by the user, it wrote its lists then; the lists change only here.
  if (shownDuringRun_ && isVisible()) close();
}

bool TFormPacketsCNT::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    for (int r = 0; r < lorvex::kSubstrRows; ++r) {
      if (watched != edits_[static_cast<std::size_t>(r)]) continue;
      edits_[static_cast<std::size_t>(r)]->clear();
      RowEdited(r, {});
      return true;
    }
  }
  if (event->type() == QEvent::MouseButtonDblClick) {
    // Only count cells carry the property, so a double click anywhere else passes on.
    const QVariant cell = watched->property("cell");
    if (cell.isValid()) {
      // A double click resets that single cell's count.
      counter_.ResetCell(cell.toInt());
      ShowCells();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
