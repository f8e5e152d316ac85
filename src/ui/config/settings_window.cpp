/*
 * Builds a three-row form of folder fields, each with a "..." browse button, and writes the edited
 * folders back to a global settings record. Open fills the fields from the record, while browsing
 * or typing changes only the field text. "Save and Exit" turns every field into a path, hands all
 * three to StoreDirectories in one call and closes only when every one is accepted. Refused fields
 * turn red and stay red until the user types in, clicks or browses into them, or the window
 * closes. Without a settings record the window neither reads nor stores anything, and saving just
 * closes it.
 */
#include "ui/config/settings_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "config/settings_directories.h"
#include "ui/widgets/button_busy.h"
#include "ui/widgets/ui_path.h"
#include "ui/widgets/widget_colours.h"

namespace {

// One folder row's object names, label and dialog title. kFields[i] labels the field that shows
// texts[i], so the order of the rows here is the order the directory texts are read and stored in.
struct FieldNames {
  const char* edit;
  const char* button;
  const char* label;
  const char* title;
};

constexpr FieldNames kFields[] = {
    {"EdtDirLog", "BtDirLog", "Log files dir:", "Directory for log files"},
    {"EditDirCmd", "BtDirCmd", "Command files dir:", "Directory for commands files"},
    {"EditDirSendFile", "BtDirSendFile", "Data files dir:", "Directory for data files"},
};

// A start folder that does not exist is passed as an empty text, leaving the dialog at its own
// default. A cancelled dialog returns an empty text.
QString SystemFolderBrowser(QWidget* parent, const QString& title, const QString& start) {
  return QFileDialog::getExistingDirectory(parent, title,
                                           QDir(start).exists() ? start : QString(),
                                           QFileDialog::ShowDirsOnly);
}

}  // namespace

TSettings::TSettings(lorvex::Prompt& prompt, QWidget* parent)
    : QWidget(parent, Qt::Window), prompt_(prompt) {
  setObjectName("Settings");
  setWindowTitle("Settings");
  resize(560, 150);
  auto* grid = new QGridLayout(this);
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const auto row = static_cast<int>(i);
    grid->addWidget(new QLabel(kFields[i].label, this), row, 0);
    fields_[i] = new QLineEdit(this);
    fields_[i]->setObjectName(kFields[i].edit);
    fields_[i]->installEventFilter(this);
    grid->addWidget(fields_[i], row, 1);
    browse_[i] = new QPushButton("...", this);
    browse_[i]->setObjectName(kFields[i].button);
    browse_[i]->setFixedWidth(30);
    grid->addWidget(browse_[i], row, 2);
    // Each lambda captures the row index by value, so row i's button and field always act on row
    // i.
    connect(browse_[i], &QPushButton::clicked, this, [this, i] { BrowseClick(i); });
    // Typing clears a red refusal mark from that field.
    connect(fields_[i], &QLineEdit::textEdited, this, [this, i] { PaintField(fields_[i], kWhite); });
  }
  saveButton_ = new QPushButton("Save and Exit", this);
  saveButton_->setObjectName("sendAnsBT1");
  // Row 3 lies under the three folder rows, spanning the field and button columns.
  grid->addWidget(saveButton_, 3, 1, 1, 2, Qt::AlignRight);
  connect(saveButton_, &QPushButton::clicked, this, &TSettings::sendAnsBT1Click);
}

void TSettings::Open() {
  LoadFields();
  show();
  raise();
  activateWindow();
}

// Besides filling the fields, this clears any red mark left from an earlier refused save.
void TSettings::LoadFields() {
  if (global_ == nullptr) return;
  const lorvex::DirectoryTexts texts = lorvex::DirectoriesFromGlobal(*global_);
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    fields_[i]->setText(FromPath(texts[i]));
    PaintField(fields_[i], kWhite);
  }
}

void TSettings::BrowseClick(std::size_t field) {
  const ButtonBusy busy(browse_[field]);
  const QString title = kFields[field].title;
  const QString start = fields_[field]->text();
  // The injected chooser is used when set, otherwise the system browser. Both start at the field's
  // current text.
  const QString chosen = chooser_ ? chooser_(title, start) : SystemFolderBrowser(this, title, start);
  if (chosen.isEmpty()) return;
  // The chosen folder passes through DirectoryFieldText before it is shown, so the field holds the
  // directory rules' form of it rather than the raw dialog result.
  fields_[field]->setText(FromPath(lorvex::DirectoryFieldText(ToPath(chosen))));
  PaintField(fields_[field], kWhite);
}

void TSettings::sendAnsBT1Click() {
  const ButtonBusy busy(saveButton_);
  if (global_ == nullptr) {
    close();
    return;
  }
  lorvex::DirectoryTexts texts;
  for (std::size_t i = 0; i < fields_.size(); ++i) texts[i] = ToPath(fields_[i]->text());
  const lorvex::DirectoriesCheck check = lorvex::StoreDirectories(texts, *global_);
  // Only refused fields are painted. Accepted ones keep their current colour.
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (check.refused[i]) PaintField(fields_[i], kRed);
  }
  // On any refusal one message is shown and the window stays open for correction.
  if (!check.AllAccepted()) {
    prompt_.ShowMessage(std::string(lorvex::kLongDirectoryPathMessage));
    return;
  }
  close();
}

bool TSettings::eventFilter(QObject* watched, QEvent* event) {
  // The press is passed on afterwards, so the click still reaches the field.
  if (event->type() == QEvent::MouseButtonPress) {
    for (QLineEdit* field : fields_) {
      if (watched == field) PaintField(field, kWhite);
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TSettings::closeEvent(QCloseEvent* event) {
  // Every mark is reset on close, so a reopened window shows no stale refusal.
  for (QLineEdit* field : fields_) PaintField(field, kWhite);
  emit Closed();
  QWidget::closeEvent(event);
}
