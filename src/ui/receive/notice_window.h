#pragma once
// The notice window TFormEvent ("Event"): the alert's message in a yellow box,
// "Do not notify about this event", "Event setup" and "OK". It is not modal:
// reception goes on while it is open. Every rule (the result, the 30-second
// time-out, what follows each end) is EventAlerts'; this window only shows the
// notice the core hands it and passes the user's clicks back.

#include <QDialog>
#include <QPointer>
#include <functional>

#include "receive/event_alerts.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class TFormEvent final : public QDialog, public lorvex::AlertPresenter {
  Q_OBJECT

 public:
  // mainWindow, when minimised, is restored by RestoreMainWindow; it centres
  // the notice.
  TFormEvent(lorvex::EventAlerts& alerts, QWidget* mainWindow);
  ~TFormEvent() override;

  // Called for "Event setup" of a log alert: opens the "Add menu..." panel
  // and the "Event alert" page.
  void SetEventSetupAction(std::function<void()> action) { eventSetup_ = std::move(action); }

  // AlertPresenter.
  void RestoreMainWindow() override;
  void ShowNotice(const lorvex::NoticeWindow& notice) override;
  void CloseNotice() override;
  void OpenEventAlertSetup() override;

  // tmr1, 30 s after the notice opened: the core decides whether the time
  // is up by its clock.
  void tmr1Timer();

 protected:
  // Closing by the frame counts as "OK".
  void closeEvent(QCloseEvent* event) override;
  // Escape counts as "OK" too (QDialog would only hide the window).
  void reject() override;

 private:
  void chk1Click(bool checked);
  void Bt1Click();
  void Bt2Click();

  lorvex::EventAlerts& alerts_;
  QPointer<QWidget> mainWindow_;
  std::function<void()> eventSetup_;
  QPlainTextEdit* message_ = nullptr;  // ctxtreq1
  QCheckBox* doNotNotify_ = nullptr;   // chk1
  QPushButton* eventSetupButton_ = nullptr;  // Bt1
  QPushButton* okButton_ = nullptr;          // Bt2
  QTimer* tmr1_ = nullptr;
  bool closingByCore_ = false;
};
