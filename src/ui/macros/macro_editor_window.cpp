/*
 * Edits one macro through the core's MacroEditor. Each user edit is converted with ToCp1251 and
 * handed to the editor, and the dialog reads back the converter text, the line count and its
 * colour. ShowFromCore must run first to fill the fields; its loading_ flag keeps the memo's
 * textChanged from writing the loaded text back into the editor. An event filter on the name and
 * command fields moves focus with Enter and Backspace. "Send file..." picks a file, lets the
 * editor take it and shows the command text that results.
 */
#include "ui/macros/macro_editor_window.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "ui/widgets/button_busy.h"
#include "ui/widgets/ui_path.h"
#include "ui/widgets/ui_text.h"
#include "ui/widgets/widget_colours.h"

namespace {

QString Text(std::string_view text) { return FromCp1251(text); }

bool IsEnterKey(const QKeyEvent* key) {
  return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// The memo's lines as a list of lines counts them: no line for an empty
// memo, none after a final line end.
std::vector<std::string> MemoLines(const QPlainTextEdit* memo) {
  std::vector<std::string> lines;
  const QString text = memo->toPlainText();
  if (text.isEmpty()) return lines;
  // For "a\nb\n" the split gives "a", "b", "" and the trailing empty part is dropped, leaving two
  // lines. A memo holding only "\n" gives "", "" and then one empty line. An empty memo has
  // already returned with no lines.
  QStringList parts = text.split('\n');
  if (parts.size() > 1 && parts.back().isEmpty()) parts.removeLast();
  lines.reserve(static_cast<std::size_t>(parts.size()));
  for (const QString& part : parts) lines.push_back(ToCp1251(part));
  return lines;
}

}  // namespace

TFormEditHelpCmd::TFormEditHelpCmd(lorvex::MacroEditor& editor, lorvex::SettingsSession& session,
                                   QWidget* parent)
    : QDialog(parent), editor_(editor), session_(session) {
  setObjectName("FormEditHelpCmd");
  setWindowTitle(Text(lorvex::kMacroEditorCaption));
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  auto* fields = new QGridLayout();
  name_ = new QLineEdit(this);
  name_->setObjectName("CmdName");
  // The lengths are capped at MacroEntry's capacities, so typing cannot exceed what an entry
  // holds.
  name_->setMaxLength(static_cast<int>(lorvex::MacroEntry::kNameCapacity));
  command_ = new QLineEdit(this);
  command_->setObjectName("CmdData");
  command_->setMaxLength(static_cast<int>(lorvex::MacroEntry::kCommandCapacity));
  fields->addWidget(new QLabel("Name", this), 0, 0);
  fields->addWidget(name_, 0, 1);
  fields->addWidget(new QLabel("Command line", this), 1, 0);
  fields->addWidget(command_, 1, 1);
  layout->addLayout(fields);

  auto* description = new QGroupBox("Command Description", this);
  auto* descriptionLayout = new QVBoxLayout(description);
  memo_ = new QPlainTextEdit(description);
  memo_->setObjectName("mmo1");
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The memo is at least thirteen text lines high.
  memo_->setMinimumHeight(memo_->fontMetrics().lineSpacing() * 13);
  lineCount_ = new QLabel(description);
  lineCount_->setObjectName("req1");
  descriptionLayout->addWidget(memo_);
  descriptionLayout->addWidget(lineCount_);
  layout->addWidget(description, 1);

  auto* converterBox = new QGroupBox(this);
  auto* converterLayout = new QGridLayout(converterBox);
  toHex_ = new QRadioButton("String -> HEX", converterBox);
  toHex_->setObjectName("rb1");
  toText_ = new QRadioButton("HEX -> String", converterBox);
  toText_->setObjectName("rb2");
  converter_ = new QLineEdit(converterBox);
  converter_->setObjectName("edt1");
  converter_->setReadOnly(true);
  copy_ = new QPushButton(Text(lorvex::kCopyToClipboardCaption), converterBox);
  copy_->setObjectName("BtCopyClipboard");
  sendFile_ = new QPushButton(Text(lorvex::kSendFileCaption), converterBox);
  sendFile_->setObjectName("Bt1");
  sendFile_->setToolTip(Text(lorvex::kSendFileHint));
  converterLayout->addWidget(toHex_, 0, 0);
  converterLayout->addWidget(toText_, 0, 1);
  converterLayout->addWidget(converter_, 1, 0, 1, 3);
  converterLayout->addWidget(copy_, 2, 0);
  converterLayout->addWidget(sendFile_, 2, 2);
  layout->addWidget(converterBox);
  // Without autoDefault, Enter inside the dialog does not press "Copy to clipboard" or "Send
  // file...".
  for (QPushButton* b : {copy_, sendFile_}) b->setAutoDefault(false);
  resize(560, 480);

  // The filters implement the Enter and Backspace focus moves in eventFilter.
  name_->installEventFilter(this);
  command_->installEventFilter(this);
  // textEdited fires only for user edits, so the setText calls in ShowFromCore and Bt1Click do not
  // reach SetName or SetCommand.
  connect(name_, &QLineEdit::textEdited, this, &TFormEditHelpCmd::CmdNameChange);
  connect(command_, &QLineEdit::textEdited, this, &TFormEditHelpCmd::CmdDataChange);
  connect(toHex_, &QRadioButton::clicked, this, &TFormEditHelpCmd::rb1Click);
  connect(toText_, &QRadioButton::clicked, this, &TFormEditHelpCmd::rb2Click);
  connect(memo_, &QPlainTextEdit::textChanged, this, &TFormEditHelpCmd::mmo1Change);
  connect(sendFile_, &QPushButton::clicked, this, &TFormEditHelpCmd::Bt1Click);
  connect(copy_, &QPushButton::clicked, this, &TFormEditHelpCmd::CopyToClipboardClick);
}

void TFormEditHelpCmd::ShowFromCore() {
  // The flag is raised before setPlainText, whose textChanged would otherwise run mmo1Change
  // mid-load.
  loading_ = true;
  name_->setText(Text(editor_.CmdName()));
  command_->setText(Text(editor_.CmdData()));
  QStringList lines;
  for (const std::string& line : editor_.MemoLines()) lines.append(Text(line));
  memo_->setPlainText(lines.join('\n'));
  // setChecked emits toggled, not clicked, so loading the direction does not call rb1Click or
  // rb2Click.
  toHex_->setChecked(editor_.Direction() == lorvex::ConverterDirection::kStringToHex);
  toText_->setChecked(editor_.Direction() == lorvex::ConverterDirection::kHexToString);
  loading_ = false;
  // Once loading is done, the line count and the converter are each shown once.
  ShowLineCount();
  ShowConverter();
  name_->setFocus();
}

void TFormEditHelpCmd::ShowConverter() { converter_->setText(Text(editor_.ConverterText())); }

void TFormEditHelpCmd::ShowLineCount() {
  lineCount_->setText(Text(editor_.LineCountText()));
  PaintField(lineCount_, editor_.LineCountYellow() ? kYellow : QColor());
}

void TFormEditHelpCmd::CmdNameChange(const QString& text) { editor_.SetName(ToCp1251(text)); }

void TFormEditHelpCmd::CmdDataChange(const QString& text) {
  editor_.SetCommand(ToCp1251(text));
  // The converter's output depends on the command text, so it is refreshed after every edit.
  ShowConverter();
}

void TFormEditHelpCmd::rb1Click() {
  editor_.SetDirection(lorvex::ConverterDirection::kStringToHex);
  ShowConverter();
}

void TFormEditHelpCmd::rb2Click() {
  editor_.SetDirection(lorvex::ConverterDirection::kHexToString);
  ShowConverter();
}

void TFormEditHelpCmd::mmo1Change() {
  // Also skips the HelpLinesChanged emission while loading.
  if (loading_) return;
  editor_.SetDescription(MemoLines(memo_));
  ShowLineCount();
  // Emitted only after the editor holds the new description and the count is shown.
  emit HelpLinesChanged();
}

void TFormEditHelpCmd::Bt1Click() {
  const ButtonBusy busy(sendFile_);
  const QString folder = FromPath(session_.config().Global().dataDir);
  // The dialog starts in the configured data folder only if that folder exists; otherwise an empty
  // start path is passed.
  const QString start = !folder.isEmpty() && QDir(folder).exists() ? folder : QString();
  // A chooser set through SetFileChooser replaces the file dialog.
  const QString path = chooser_ ? chooser_(start) : QFileDialog::getOpenFileName(this, {}, start);
  if (path.isEmpty()) return;
  // On failure the prompt shows the message and the command field is left as it was.
  if (const lorvex::Error e = editor_.ChooseSendFile(ToPath(path)); e.failed()) {
    session_.terminal().prompt().ShowMessage(e.message);
    return;
  }
  // setText does not emit textEdited, so CmdDataChange does not run and the converter is refreshed
  // explicitly.
  command_->setText(Text(editor_.CmdData()));
  ShowConverter();
}

void TFormEditHelpCmd::CopyToClipboardClick() {
  const ButtonBusy busy(copy_);
  QApplication::clipboard()->setText(Text(editor_.ClipboardText()));
}

// Only key presses are handled; returning true consumes the key so the field never sees it.
bool TFormEditHelpCmd::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (watched == name_ && IsEnterKey(key)) {
    command_->setFocus();
    return true;
  }
  if (watched == command_) {
    if (IsEnterKey(key)) {
      memo_->setFocus();
      return true;
    }
    // Backspace goes back to the name only when the command field is already empty; otherwise it
    // reaches the field and deletes a character.
    if (key->key() == Qt::Key_Backspace && command_->text().isEmpty()) {
      name_->setFocus();
      return true;
    }
  }
  return false;
}
