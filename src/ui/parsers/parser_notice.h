#pragma once
// The notice of a HEX parser value alert ("Event"): the parameter's number
// and name in a yellow box, "Do not notify about this event" and "OK". The
// rules (result, 30-second time-out) are NoticeWindow's, as for the log's
// alerts; the window is not modal, reception goes on while it is open. When
// it ends, Answered carries the alert's list and parameter and the result.

#include <QDialog>

#include "core/clock.h"
#include "receive/notice_window.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class TFormParserEvent final : public QDialog {
  Q_OBJECT

 public:
  TFormParserEvent(const lorvex::Clock& clock, QWidget* parent);

  // Shows the notice of parameter param (0..15) of list; a notice already
  // open stays and this one is dropped (the engine asks again only after the
  // parser window was deactivated).
  void ShowAlert(int list, int param, const std::string& text);
  bool IsOpen() const { return notice_.IsOpen(); }

 signals:
  void Answered(int list, int param, bool doNotNotify);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void Finish();

  lorvex::NoticeWindow notice_;
  int list_ = 1;
  QPlainTextEdit* message_ = nullptr;  // ctxtreq1
  QCheckBox* doNotNotify_ = nullptr;   // chk1
  QPushButton* okButton_ = nullptr;    // Bt2
  QTimer* tmr1_ = nullptr;
};
