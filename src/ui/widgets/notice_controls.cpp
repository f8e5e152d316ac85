/*
 * Creates the shared controls of a notice dialog and returns them unconnected, so each notice
 * window wires OK, the check box and the timer to its own logic.
 */
#include "ui/widgets/notice_controls.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "receive/notice_window.h"
#include "ui/widgets/ui_text.h"
#include "ui/widgets/widget_colours.h"

NoticeControls BuildNoticeControls(QDialog* dialog, QPushButton* leftButton) {
  NoticeControls c;
  dialog->setWindowTitle(FromCp1251(lorvex::kNoticeCaption));
  // The dialog is non-modal, so an open notice does not block the rest of the program.
  dialog->setModal(false);
  auto* layout = new QVBoxLayout(dialog);
  c.message = new QPlainTextEdit(dialog);
  c.message->setObjectName("ctxtreq1");
  c.message->setReadOnly(true);
  // The read-only message takes no focus, which leaves Enter to the default OK button.
  c.message->setFocusPolicy(Qt::NoFocus);
  PaintField(c.message, kYellow);
  c.message->setMinimumSize(320, 90);
  c.doNotNotify = new QCheckBox(FromCp1251(lorvex::kNoticeDoNotNotifyCaption), dialog);
  c.doNotNotify->setObjectName("chk1");
  c.ok = new QPushButton(FromCp1251(lorvex::kNoticeOkCaption), dialog);
  c.ok->setObjectName("Bt2");
  c.ok->setDefault(true);
  auto* buttons = new QHBoxLayout();
  // The optional button sits at the left, and the stretch pushes OK to the right edge.
  if (leftButton != nullptr) buttons->addWidget(leftButton);
  buttons->addStretch(1);
  buttons->addWidget(c.ok);
  layout->addWidget(c.message, 1);
  layout->addWidget(c.doNotNotify);
  layout->addLayout(buttons);

  // The timer is only configured here (single-shot, with the notice timeout) and is never started.
  // The caller starts it and handles its timeout.
  c.timer = new QTimer(dialog);
  c.timer->setObjectName("tmr1");
  c.timer->setSingleShot(true);
  c.timer->setInterval(static_cast<int>(lorvex::NoticeWindow::kTimeoutMs));
  return c;
}
