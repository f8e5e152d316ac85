/*
 * Lays out a read-only memo above Copy and Clear buttons and feeds it lines through AddLine. The
 * PortLogSink override reaches the same AddLine but drops colour and direction. SetLook restyles
 * only the memo, and closing emits closed so the feeder can stop.
 */
#include "ui/ports/log_port_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/widgets/ui_text.h"

TFormLogPort::TFormLogPort(QWidget* parent) : QWidget(parent) {
  setObjectName("FormLogPort");
  setWindowFlag(Qt::Window);
  auto* layout = new QVBoxLayout(this);
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName("CWinLogPort");
  memo_->setReadOnly(true);
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // A block count of 0 sets no line limit; size is held down by the character cap in AddLine
  // instead.
  memo_->setMaximumBlockCount(0);
  layout->addWidget(memo_, 1);
  auto* buttons = new QHBoxLayout();
  auto* copy = new QPushButton("Copy", this);
  copy->setObjectName("BtCopyLogPort");
  auto* clear = new QPushButton("Clear", this);
  clear->setObjectName("BtClearLogPort");
  buttons->addWidget(copy);
  buttons->addWidget(clear);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  connect(copy, &QPushButton::clicked, this,
          [this] { QApplication::clipboard()->setText(memo_->toPlainText()); });
  connect(clear, &QPushButton::clicked, memo_, &QPlainTextEdit::clear);
  resize(480, 360);
}

void TFormLogPort::SetLook(const QColor& background, const QColor& text, int fontSize) {
  QPalette p = memo_->palette();
  // Invalid colours fall back to the window's own palette entries.
  p.setColor(QPalette::Base, background.isValid() ? background : palette().color(QPalette::Base));
  p.setColor(QPalette::Text, text.isValid() ? text : palette().color(QPalette::Text));
  memo_->setPalette(p);
  QFont f = memo_->font();
  // A size of 0 or less keeps the memo's current font size.
  if (fontSize > 0) f.setPointSize(fontSize);
  memo_->setFont(f);
}

void TFormLogPort::AddLine(std::string_view line) {
  // The check runs before appending, so the memo can exceed the cap by one line before it is
  // emptied.
  if (memo_->document()->characterCount() > kCharacterCap) memo_->clear();
  memo_->appendPlainText(FromCp1251(line));
}

void TFormLogPort::closeEvent(QCloseEvent* event) {
  event->accept();
  emit closed();
}
