#pragma once
// What every notice window ("Event") shows: the yellow message ctxtreq1, the
// check box "Do not notify about this event" chk1, "OK" Bt2 (an optional
// button on the left of the row) and the one-shot 30-second timer tmr1. The
// window connects them to its own NoticeWindow.

class QCheckBox;
class QDialog;
class QPlainTextEdit;
class QPushButton;
class QTimer;

struct NoticeControls {
  QPlainTextEdit* message = nullptr;
  QCheckBox* doNotNotify = nullptr;
  QPushButton* ok = nullptr;
  QTimer* timer = nullptr;
};

// Sets the dialog's title and lays the controls out in it; `leftButton`
// (may be null) goes at the left of the button row.
NoticeControls BuildNoticeControls(QDialog* dialog, QPushButton* leftButton);
