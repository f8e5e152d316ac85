/*
 * Lays out a header line and one grid row of widgets per parameter, and turns clicks into signals
 * carrying the row index. Plain labels give no click signals, so the name, value and count cells
 * are watched through eventFilter. Refresh reads the current list from the store and each row's
 * view from the engine. It changes a widget only when its text, font, colour or enabled state
 * differs. SetEditedRow and ShowGraphParam keep the two pieces of state that Refresh and the graph
 * buttons rely on.
 */
#include "ui/parsers/parser_rows.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "ui/widgets/ui_text.h"

namespace {

// Labels are this tall, and row buttons get two pixels more.
constexpr int kCellHeight = 18;
constexpr int kButtonWidth = 50;

QLabel* Cell(const QString& name, int minWidth, QWidget* parent) {
  auto* cell = new QLabel(parent);
  cell->setObjectName(name);
  cell->setFrameShape(QFrame::Panel);
  cell->setFrameShadow(QFrame::Sunken);
  cell->setAutoFillBackground(true);
  cell->setMinimumWidth(minWidth);
  cell->setFixedHeight(kCellHeight);
  return cell;
}

QPushButton* RowButton(const QString& caption, const QString& name, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setFixedHeight(kCellHeight + 2);
  b->setMaximumWidth(kButtonWidth);
  // Keeps a row button from becoming the default button and being pressed by Enter inside a
  // dialog.
  b->setAutoDefault(false);
  return b;
}

// These setters skip work when nothing changed. Refresh rewrites every cell of all rows on each
// call, and a needless set could trigger a relayout or repaint.
void SetTextIfChanged(QLabel* label, const QString& text) {
  if (label->text() != text) label->setText(text);
}

void SetTextIfChanged(QPushButton* button, const QString& text) {
  if (button->text() != text) button->setText(text);
}

void PaintCell(QWidget* cell, const QColor& background, const QColor& text) {
  QPalette p = cell->palette();
  if (p.color(QPalette::Window) == background && p.color(QPalette::WindowText) == text) return;
  p.setColor(QPalette::Window, background);
  p.setColor(QPalette::WindowText, text);
  cell->setPalette(p);
}

void SetBold(QLabel* label, bool bold) {
  if (label->font().bold() == bold) return;
  QFont f = label->font();
  f.setBold(bold);
  label->setFont(f);
}

// A row colour of 0 or a system colour code shows as the window's colour.
QColor RowColour(const lorvex::HexRowView& row, const QColor& windowColour) {
  // A set top byte marks a system colour code. 0x80000005 gives windowColour, as does 0, while
  // 0x0000FF00 goes through FromBgr.
  if (row.useWindowColour || row.colour == 0 || (row.colour & 0xFF000000u) != 0)
    return windowColour;
  return FromBgr(row.colour);
}

}  // namespace

ParserRows::ParserRows(QWidget* parent) : QWidget(parent) {
  setObjectName("pnlRows");
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(2);
  grid->setVerticalSpacing(1);
  int column = 1;
  // The captions fill columns 1 to 5, above name, time, value, the graph button (empty caption)
  // and hex; column 0 above the number buttons has none.
  for (const char* caption : {"\u041f\u0430\u0440\u0430\u043c\u0435\u0442\u0440",
                              "\u0412\u0440\u0435\u043c\u044f",
                              "\u0417\u043d\u0430\u0447\u0435\u043d\u0438\u0435", "", "HEX"}) {
    grid->addWidget(new QLabel(QString::fromUtf8(caption), this), 0, column++);
  }
  // Each radio button's id in the group is its row index.
  graphGroup_ = new QButtonGroup(this);
  for (int j = 0; j < kRows; ++j) {
    const QString n = QString::number(j + 1);
    Row& r = rows_[static_cast<std::size_t>(j)];
    r.number = RowButton(n, "BtNum" + n, this);
    r.number->setFixedWidth(28);
    r.name = Cell("LbName" + n, 120, this);
    r.name->setText(QString::fromUtf8("\u041f\u0430\u0440\u0430\u043c\u0435\u0442\u0440"));
    r.time = Cell("LbTime" + n, 88, this);
    r.value = Cell("LbValue" + n, 90, this);
    r.graph = new QRadioButton(this);
    r.graph->setObjectName("RbGraph" + n);
    r.graph->setToolTip("Allow plotter buffer flushing");
    graphGroup_->addButton(r.graph, j);
    r.hex = Cell("LbHex" + n, 60, this);
    r.copy = RowButton("Copy", "BtCopy" + n, this);
    r.paste = RowButton("Paste", "BtPaste" + n, this);
    r.del = RowButton("Del", "BtDel" + n, this);
    r.graphButton = RowButton("Graph", "BtGraph" + n, this);
    r.clearBuffer = RowButton("0.00%", "BtClrBuf" + n, this);
    r.clearBuffer->setToolTip("Clear plotter buffer");
    r.clearBuffer->setEnabled(false);
    r.clearBuffer->setMaximumWidth(64);
    r.chart = RowButton("Chart", "BtChart" + n, this);
    r.count = Cell("LbCount" + n, 50, this);
    r.count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Grid row 0 holds the captions, so parameter j sits on row j + 1, with its thirteen widgets
    // in columns 0 to 12.
    const int line = j + 1;
    int c = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{
             r.number, r.name, r.time, r.value, r.graph, r.hex, r.copy, r.paste, r.del,
             r.graphButton, r.clearBuffer, r.chart, r.count}) {
      grid->addWidget(w, line, c++);
    }
    // Labels emit no clicks, so the filter below catches presses on these three cells.
    for (QLabel* cell : {r.name, r.value, r.count}) cell->installEventFilter(this);

    // Each lambda captures its own j, so every signal names the row it came from.
    connect(r.number, &QPushButton::clicked, this, [this, j] { emit NumberClicked(j); });
    connect(r.graph, &QRadioButton::clicked, this, [this, j] { emit GraphParamChosen(j); });
    connect(r.copy, &QPushButton::clicked, this, [this, j] { emit CopyClicked(j); });
    connect(r.paste, &QPushButton::clicked, this, [this, j] { emit PasteClicked(j); });
    connect(r.del, &QPushButton::clicked, this, [this, j] { emit DeleteClicked(j); });
    connect(r.graphButton, &QPushButton::clicked, this, [this, j] { emit GraphClicked(j); });
    connect(r.clearBuffer, &QPushButton::clicked, this,
            [this, j] { emit ClearBufferClicked(j); });
    connect(r.chart, &QPushButton::clicked, this, [this, j] { emit ChartClicked(j); });
  }
  // Only the name and value columns take extra width, and name takes twice as much.
  grid->setColumnStretch(1, 2);
  grid->setColumnStretch(3, 1);
}

bool ParserRows::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Any event other than a press or double-click goes straight to the base filter.
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
    return QWidget::eventFilter(watched, event);
  for (int j = 0; j < kRows; ++j) {
    const Row& r = At(j);
    // Returning true consumes the event. A double-click on any name toggles the alignment of all
    // names; a single press on a name or count matches nothing and falls through.
    if (watched == r.name && type == QEvent::MouseButtonDblClick) {
      ToggleNameAlignment();
      return true;
    }
    if (watched == r.value && type == QEvent::MouseButtonPress) {
      emit ValueClicked(j);
      return true;
    }
    if (watched == r.count && type == QEvent::MouseButtonDblClick) {
      emit CountDoubleClicked(j);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ParserRows::ToggleNameAlignment() {
  namesCentred_ = !namesCentred_;
  const Qt::Alignment a = (namesCentred_ ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
  for (const Row& r : rows_) r.name->setAlignment(a);
}

void ParserRows::Refresh(const lorvex::HexParser& engine,
                         const lorvex::HexParserSettingsStore& store, const QColor& windowColour) {
  // Settings and counts are taken for the store's current list, while the row views are the
  // engine's rows 0..15.
  const int list = store.CurrentList();
  const lorvex::HexListSettings& settings = store.List(list);
  const QColor text = palette().color(QPalette::WindowText);
  for (int j = 0; j < kRows; ++j) {
    const Row& r = At(j);
    const lorvex::HexParamSettings& p = settings.params[static_cast<std::size_t>(j)];
    const lorvex::HexRowView& view = engine.Row(j);
    // A disabled parameter shows no name and no port hint on its number button.
    const QString hint = p.enabled ? FromCp1251(lorvex::PortDisplayName(p.sourcePort)) : QString();
    if (r.number->toolTip() != hint) r.number->setToolTip(hint);
    // The edited row's button is kept disabled here too, so Refresh does not undo SetEditedRow.
    if (r.number->isEnabled() != (j != editedRow_)) r.number->setEnabled(j != editedRow_);
    for (QWidget* cell : {static_cast<QWidget*>(r.name), static_cast<QWidget*>(r.time),
                          static_cast<QWidget*>(r.value), static_cast<QWidget*>(r.hex)}) {
      if (cell->isEnabled() != p.enabled) cell->setEnabled(p.enabled);
    }
    SetTextIfChanged(r.name, p.enabled ? FromCp1251(p.name) : QString());
    SetTextIfChanged(r.time, QString::fromStdString(view.timeText));
    SetTextIfChanged(r.value, FromCp1251(view.valueText));
    SetTextIfChanged(r.hex, QString::fromStdString(view.hexText));
    const int32_t count = engine.Count(list, j);
    // A count of 0 leaves the cell empty.
    SetTextIfChanged(r.count, count != 0 ? QString::number(count) : QString());
    SetBold(r.time, view.bold);
    SetBold(r.count, view.bold);
    const QColor colour = RowColour(view, windowColour);
    for (QLabel* cell : {r.name, r.time, r.value}) PaintCell(cell, colour, text);
    if (j == editedRow_) {
      // The edited row's hex cell is drawn white on black; the other hex cells and every count
      // cell use the window colour.
      PaintCell(r.hex, Qt::black, Qt::white);
    } else {
      PaintCell(r.hex, windowColour, text);
    }
    PaintCell(r.count, windowColour, text);
    // The clear button's caption shows the engine's fill text for the row, starting from "0.00%".
    SetTextIfChanged(r.clearBuffer, QString::fromStdString(engine.FillText(j)));
  }
}

void ParserRows::SetEditedRow(int param) {
  editedRow_ = param;
  // -1, or any value outside 0..15, enables every number button.
  for (int j = 0; j < kRows; ++j) At(j).number->setEnabled(j != param);
}

void ParserRows::ShowGraphParam(int param) {
  // An exclusive group cannot leave all its buttons unchecked. Exclusivity is therefore turned off
  // while the rows are set, so a param that matches no row (kNone) can clear every button, and
  // turned back on so clicks stay exclusive.
  graphGroup_->setExclusive(false);
  for (int j = 0; j < kRows; ++j) {
    const Row& r = At(j);
    r.graph->setChecked(j == param);
    r.clearBuffer->setEnabled(j == param);
  }
  graphGroup_->setExclusive(true);
}
