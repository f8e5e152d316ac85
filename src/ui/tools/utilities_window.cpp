/*
 * Builds the "Utilites" window's two tabs and connects them to the core. On the generator tab, the
 * texts of the six edits are collected by EditTexts, checked by the core, and turned into numbers
 * with the window's random source; the result is written into MemoOut. On the comparison tab, two
 * files are loaded into a FileComparison that the window owns, and Compare is enabled only when
 * that object reports both sides ready. After each comparison the DumpModel is reset, so the grid
 * asks for its cells again, and the step buttons select whatever row the comparison returns. The
 * model reads files_ through a reference and keeps no copy of the dump.
 */
#include "ui/tools/utilities_window.h"

#include <QAbstractTableModel>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <random>

#include "ui/widgets/button_busy.h"
#include "ui/widgets/ui_text.h"
#include "ui/widgets/widget_colours.h"

using lorvex::DumpCellPaint;
using lorvex::FileComparison;
using lorvex::NumberSequence;

namespace {

// These are pixel sizes. The column widths are applied after every Compare, and each row of the
// dump has the same fixed height.
constexpr int kOffsetColumnWidth = 70;
constexpr int kSeparatorWidth = 5;
constexpr int kByteColumnWidth = 24;
constexpr int kRowHeight = 18;

}  // namespace

// The dump grid: asks the comparison for each cell it shows, so half a
// million rows cost nothing until they scroll into view.
class DumpModel final : public QAbstractTableModel {
 public:
  // Only a reference is kept, so whatever Load and Compare change in the window's FileComparison
  // shows up the next time the view asks.
  DumpModel(const FileComparison& files, QObject* parent)
      : QAbstractTableModel(parent), files_(files) {}

  // An empty reset pair is enough: the view drops everything it has cached and calls rowCount and
  // data again. Without it, the grid would keep the previous comparison's row count.
  void Refill() {
    beginResetModel();
    endResetModel();
  }

  // The table is flat. Only the invisible root has rows, and any valid parent answers 0 so that
  // cells never appear as tree nodes.
  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(files_.RowCount());
  }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : FileComparison::kColumnCount;
  }
  // Three roles are answered from the comparison. Every other role gets an empty QVariant, which
  // leaves the view's default in place.
  QVariant data(const QModelIndex& index, int role) const override {
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
      case Qt::DisplayRole:
        return QString::fromStdString(files_.CellText(row, index.column()));
      case Qt::BackgroundRole:
        return Background(files_.CellPaint(row, index.column()));
      case Qt::TextAlignmentRole:
        // The marked cells keep their text in the top left corner.
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignTop));
      default:
        return {};
    }
  }

 private:
  // Separator cells are black and differing bytes are red. kNormal falls through to an empty
  // QVariant, so the view paints its usual background.
  static QVariant Background(DumpCellPaint paint) {
    switch (paint) {
      case DumpCellPaint::kSeparator:
        return QColor(Qt::black);
      case DumpCellPaint::kDifferent:
        return kRed;
      case DumpCellPaint::kNormal:
        break;
    }
    return {};
  }

  const FileComparison& files_;
};

// The random source is seeded once from std::random_device. SetRandomSource can replace it later,
// and later Generate calls then use the new source. Qt::Window makes this widget a top-level
// window even though it has a parent.
TFormUtilites::TFormUtilites(lorvex::Prompt& prompt, QWidget* parent)
    : QWidget(parent, Qt::Window),
      prompt_(prompt),
      random_(std::make_unique<lorvex::MersenneRandomSource>(std::random_device{}())),
      files_(std::make_unique<FileComparison>()) {
  setObjectName("FormUtilites");
  setWindowTitle("Utilites");
  resize(900, 520);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* tabs = new QTabWidget(this);
  tabs->setObjectName("PageControl");
  tabs->addTab(BuildGeneratorPage(), "Number generator");
  tabs->addTab(BuildComparisonPage(), "File comparison");
  layout->addWidget(tabs);
}

TFormUtilites::~TFormUtilites() = default;

void TFormUtilites::SetRandomSource(std::unique_ptr<lorvex::RandomSource> random) {
  random_ = std::move(random);
}

// raise and activateWindow bring a window that is already open to the front instead of leaving it
// behind others.
void TFormUtilites::Open() {
  show();
  raise();
  activateWindow();
}

// Closed is emitted after the base handler, each time the window closes.
void TFormUtilites::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  emit Closed();
}

// --- Number generator -----------------------------------------------------------

QWidget* TFormUtilites::BuildGeneratorPage() {
  // The edits are created before randomButton_, and their textChanged handlers are connected as
  // they are made.
  auto* page = new QWidget(this);
  page->setObjectName("TabNumbers");
  auto* layout = new QHBoxLayout(page);
  auto* side = new QVBoxLayout();
  auto* edits = new QGridLayout();
  // The last argument restricts a field to digits. Tail is the only free-text field, and its limit
  // of 0 means it has no length cap.
  min_ = AddEdit(edits, 0, "EdMin", "Min:", "Minimum value", "0", 10, true);
  max_ = AddEdit(edits, 1, "EdMax", "Max:", "Maximum value + 1", "100", 10, true);
  cnt_ = AddEdit(edits, 2, "EdCnt", "Cnt:", "Number of values", "1", 4, true);
  sub_ = AddEdit(edits, 3, "EdSub", "Sub:", "Number subtracted from each value", "0", 10, true);
  tail_ = AddEdit(edits, 4, "EdTail", "Tail:", "Divider between numbers", "", 0, false);
  col_ = AddEdit(edits, 5, "EdCol", "Col:", "Number of columns of numbers", "1", 2, true);
  side->addLayout(edits);
  randomButton_ = AddGeneratorButton("BtRandom", "Random numbers", NumberSequence::kRandom);
  side->addWidget(randomButton_);
  side->addWidget(
      AddGeneratorButton("BtSequential", "Sequential numbers", NumberSequence::kSequential));
  side->addWidget(AddGeneratorButton("BtSinusoid", "Sinusoid numbers", NumberSequence::kSinusoid));
  side->addWidget(
      AddGeneratorButton("BtTriangular", "Triangular numbers", NumberSequence::kTriangular));
  side->addStretch(1);
  layout->addLayout(side);
  output_ = new QPlainTextEdit(page);
  output_->setObjectName("MemoOut");
  output_->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(output_, 1);
  return page;
}

QLineEdit* TFormUtilites::AddEdit(QGridLayout* grid, int row, const char* name,
                                  const char* label, const char* hint, const char* text,
                                  int maxLength, bool digitsOnly) {
  auto* edit = new QLineEdit(text, grid->parentWidget());
  edit->setObjectName(name);
  edit->setToolTip(hint);
  // When maxLength is 0 or negative, QLineEdit's own default limit stays in place.
  if (maxLength > 0) edit->setMaxLength(maxLength);
  if (digitsOnly) {
    // The pattern also accepts an empty text, so a field can be cleared completely. Empty or
    // out-of-range values are caught later by the core's check in Generate.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
  }
  auto* caption = new QLabel(label, grid->parentWidget());
  caption->setToolTip(hint);
  caption->setBuddy(edit);
  grid->addWidget(caption, row, 0);
  grid->addWidget(edit, row, 1);
  // Any change to an edit, whether typed or set by code, clears that edit's yellow mark and
  // recomputes whether BtRandom is enabled.
  connect(edit, &QLineEdit::textChanged, this, [this, edit] { EditChanged(edit); });
  return edit;
}

QPushButton* TFormUtilites::AddGeneratorButton(const char* name, const char* caption,
                                               NumberSequence sequence) {
  auto* button = new QPushButton(caption, this);
  button->setObjectName(name);
  connect(button, &QPushButton::clicked, this,
          [this, button, sequence] { Generate(button, sequence); });
  return button;
}

// The aggregate is filled in field order: min, max, cnt, sub, tail, col. Only Tail is converted to
// CP1251, because the other fields hold digits only.
lorvex::NumberGeneratorEdits TFormUtilites::EditTexts() const {
  return {min_->text().toStdString(), max_->text().toStdString(), cnt_->text().toStdString(),
          sub_->text().toStdString(), ToCp1251(tail_->text()),    col_->text().toStdString()};
}

void TFormUtilites::EditChanged(QLineEdit* edit) {
  PaintField(edit, kWhite);
  // The edits are built one after another; the button comes after them.
  if (randomButton_ != nullptr) randomButton_->setEnabled(lorvex::RandomNumbersEnabled(EditTexts()));
}

// Every field the core marks is painted yellow. If the check fails, nothing is generated and the
// output box keeps its old text.
void TFormUtilites::Generate(QPushButton* button, NumberSequence sequence) {
  const ButtonBusy busy(button);
  const lorvex::NumberGeneratorCheck check = lorvex::CheckNumberGeneratorEdits(EditTexts());
  const lorvex::NumberGeneratorMarks& m = check.yellow;
  if (m.min) PaintField(min_, kYellow);
  if (m.max) PaintField(max_, kYellow);
  if (m.cnt) PaintField(cnt_, kYellow);
  if (m.sub) PaintField(sub_, kYellow);
  if (m.col) PaintField(col_, kYellow);
  if (!check.Valid()) return;
  PaintField(min_, kWhite);
  PaintField(max_, kWhite);
  output_->clear();
  // The generated text comes back in CP1251, because it can contain the Tail divider typed by the
  // user.
  QString text = FromCp1251(lorvex::GenerateNumbers(sequence, check.input, *random_));
  if (text.endsWith('\n')) text.chop(1);  // the box shows lines
  output_->setPlainText(text);
}

// --- File comparison ------------------------------------------------------------

QWidget* TFormUtilites::BuildComparisonPage() {
  // Builds the comparison tab: a bar with the two file buttons, Compare and the two step buttons,
  // and below it the dump grid.
  auto* page = new QWidget(this);
  page->setObjectName("TabFiles");
  auto* layout = new QVBoxLayout(page);
  auto* bar = new QHBoxLayout();
  const char* names[2] = {"BtFirstFile", "BtSecondFile"};
  const char* captions[2] = {"First file...", "Second file..."};
  // The captured index selects both the button in fileButton_ and the file slot in files_. Slot 0
  // is the first file and slot 1 the second.
  for (int which = 0; which < 2; ++which) {
    fileButton_[which] = new QPushButton(captions[which], page);
    fileButton_[which]->setObjectName(names[which]);
    connect(fileButton_[which], &QPushButton::clicked, this, [this, which] { LoadFileClick(which); });
    bar->addWidget(fileButton_[which], 1);
  }
  // All three buttons start disabled. Compare waits until CanCompare allows it, and the step
  // buttons wait until a comparison reports CanStep.
  compare_ = new QPushButton("Compare", page);
  compare_->setObjectName("BtCompare");
  compare_->setEnabled(false);
  previous_ = new QPushButton("<<<", page);
  previous_->setObjectName("BtPrevious");
  previous_->setEnabled(false);
  next_ = new QPushButton(">>>", page);
  next_->setObjectName("BtNext");
  next_->setEnabled(false);
  connect(compare_, &QPushButton::clicked, this, &TFormUtilites::CompareClick);
  connect(previous_, &QPushButton::clicked, this, [this] { StepClick(previous_, false); });
  connect(next_, &QPushButton::clicked, this, [this] { StepClick(next_, true); });
  bar->addWidget(compare_);
  bar->addWidget(previous_);
  bar->addWidget(next_);
  layout->addLayout(bar);

  // The model binds to *files_, which the constructor has already created at this point.
  model_ = new DumpModel(*files_, this);
  grid_ = new QTableView(page);
  grid_->setObjectName("DumpGrid");
  grid_->setModel(model_);
  // One whole row at a time can be selected, so SelectRow highlights exactly the row the
  // comparison returns.
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->horizontalHeader()->hide();
  grid_->verticalHeader()->hide();
  // Fixed row heights: the view never measures the rows one by one.
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
  // Lowers the header's minimum section width so that the separator column can be as narrow as
  // kSeparatorWidth.
  grid_->horizontalHeader()->setMinimumSectionSize(kSeparatorWidth);
  layout->addWidget(grid_, 1);
  return page;
}

// If chooser_ is set, it replaces the file dialog. An empty path means the user cancelled, and
// nothing changes.
void TFormUtilites::LoadFileClick(int which) {
  QPushButton* button = fileButton_[which];
  const ButtonBusy busy(button);
  const QString title = which == 0 ? "First file" : "Second file";
  const QString path = chooser_ ? chooser_(title) : QFileDialog::getOpenFileName(this, title);
  if (path.isEmpty()) return;
  // When loading fails, the button keeps its caption if the slot still holds a loaded file.
  // Compare is re-evaluated either way, and then the error is shown.
  const FileComparison::LoadResult result = files_->Load(which, path.toStdString());
  if (!result.opened) {
    if (!files_->Loaded(which)) button->setText(which == 0 ? "First file..." : "Second file...");
    compare_->setEnabled(files_->CanCompare());
    prompt_.ShowMessage(result.error);
    return;
  }
  // A file over the limit still loads: the warning is shown first, then the caption is updated.
  if (result.overLimit) prompt_.ShowMessage(FileComparison::kOverLimitMessage);
  button->setText(QString::fromStdString(result.caption));
  compare_->setEnabled(files_->CanCompare());
}

// The model is reset first, then the widths are set. Column 0 is 70 px, the separator column is 5
// px, and every other column from 1 on is 24 px.
void TFormUtilites::CompareClick() {
  const ButtonBusy busy(compare_);
  files_->Compare();
  model_->Refill();
  grid_->setColumnWidth(FileComparison::kOffsetColumn, kOffsetColumnWidth);
  for (int column = 1; column < FileComparison::kColumnCount; ++column) {
    grid_->setColumnWidth(column, column == FileComparison::kSeparatorColumn ? kSeparatorWidth
                                                                             : kByteColumnWidth);
  }
  // After a comparison the selection starts at row index 1. The step buttons are enabled only if
  // the comparison reports there are differences to step to.
  SelectRow(1);
  previous_->setEnabled(files_->CanStep());
  next_->setEnabled(files_->CanStep());
}

// The target row comes from NextDifference or PreviousDifference, so the comparison decides where
// each step lands.
void TFormUtilites::StepClick(QPushButton* button, bool forward) {
  const ButtonBusy busy(button);
  SelectRow(forward ? files_->NextDifference() : files_->PreviousDifference());
}

// Qt's views index rows with int, so the size_t is narrowed. scrollTo on column 0 brings the row
// into view if it is off screen.
void TFormUtilites::SelectRow(std::size_t row) {
  grid_->selectRow(static_cast<int>(row));
  grid_->scrollTo(model_->index(static_cast<int>(row), 0));
}
