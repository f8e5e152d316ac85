// Details of the main window a user meets: the status line under a locale
// with a decimal comma, the byte-count up-down at the top of its field, an
// alert that leaves an open window where it is, and the log window settings
// reaching the command fields at once.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include "support/comma_locale.h"
#include "ui/receive/log_settings_window.h"
#include "ui/widgets/up_down_buttons.h"
#include "window_rig.h"

namespace {

using lorvex::AlertKind;

struct Rig : lorvex::uitest::WindowRig<lorvex::SystemClock> {
  lorvex::EventAlerts& Alerts() { return terminal.rules().alerts(); }
  void RaiseAndDeliver() {
    Alerts().RaiseAlert("Rec substring ( X )", clock.Now(), AlertKind::kSubstring);
    Alerts().DeliverAlerts();
    QApplication::processEvents();
  }
};

// A window of another program that has the focus.
void ActivateOther(QWidget& other) {
  other.show();
  other.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&other));
}

}  // namespace

class WindowDetailsTest : public QObject {
  Q_OBJECT

 private slots:
  void statusLineWritesADecimalPointUnderACommaLocale();
  void byteCountUpDownStaysWithinItsField();
  void alertRestoresOnlyAMinimisedWindow();
  void logWindowSettingsReachTheCommandFieldsAtOnce();
};

// QApplication switches to the user's locale, as in the program.
void WindowDetailsTest::statusLineWritesADecimalPointUnderACommaLocale() {
  const lorvex::test::CommaLocale comma;
  if (!comma.Active()) QSKIP(lorvex::test::CommaLocale::SkipReason());
  Rig rig;
  rig.window.show();
  rig.terminal.counters().MaxFillPercent = 12.25;
  QTRY_COMPARE(rig.Find<QLabel>("StaticText3")->text(), QString("T:0 R:0 O:0 OF:0.0(12.3)%"));
}

void WindowDetailsTest::byteCountUpDownStaysWithinItsField() {
  Rig rig;
  auto* count = rig.Find<QLineEdit>("EdtCntSep");
  auto* upDown = rig.Find<UpDownButtons>("ud2");
  count->setText("9998");
  QTest::mouseClick(upDown->UpButton(), Qt::LeftButton);
  QCOMPARE(count->text(), QString("9999"));
  QTest::mouseClick(upDown->UpButton(), Qt::LeftButton);
  QCOMPARE(count->text(), QString("9999"));
  QCOMPARE(rig.terminal.separation().byteCount, 9999);
  QTest::mouseClick(upDown->DownButton(), Qt::LeftButton);
  QCOMPARE(rig.terminal.separation().byteCount, 9998);
}

void WindowDetailsTest::alertRestoresOnlyAMinimisedWindow() {
  Rig rig;
  rig.window.show();
  QVERIFY(rig.terminal.rules().settings().set.maximizeOnAlert);  // on by default
  // The user turns the notice off: "Do not notify about this event", "OK".
  rig.RaiseAndDeliver();
  rig.Alerts().SetNoticeDoNotNotify(true);
  rig.Alerts().AcknowledgeNotice();
  QVERIFY(!rig.Alerts().Flags().Get(AlertKind::kSubstring, rig.Alerts().CurrentSet()));

  // An open window behind another program stays there.
  QWidget other;
  other.setWindowTitle("another program");
  ActivateOther(other);
  rig.RaiseAndDeliver();
  QTest::qWait(50);
  QCOMPARE(QApplication::activeWindow(), &other);
  QVERIFY(!rig.window.isActiveWindow());

  // A minimised one comes back.
  rig.window.showMinimized();
  QTRY_VERIFY(rig.window.isMinimized());
  rig.RaiseAndDeliver();
  QTRY_VERIFY(!rig.window.isMinimized());
}

void WindowDetailsTest::logWindowSettingsReachTheCommandFieldsAtOnce() {
  lorvex::test::TempDir dir;
  lorvex::uitest::StartedProgram p(dir.File("cfg"));
  TFormFont* form = p.window->FontWindow();
  const QColor sent(200, 10, 30);
  form->SetColourChooser([sent](const QColor&, const QString&) { return sent; });
  auto* line = p.Find<QLineEdit>("MainStrCmd");
  auto* suffix = p.Find<QLineEdit>("AddStrCmd");
  QVERIFY(!line->font().bold() && !suffix->font().bold());

  QTest::mouseClick(p.Find<QPushButton>("BTFont"), Qt::LeftButton);
  QTest::mouseClick(form->findChild<QPushButton*>("Button1"), Qt::LeftButton);  // SEND colour
  QTest::mouseClick(form->findChild<QCheckBox*>("chk1"), Qt::LeftButton);       // Bold
  for (QLineEdit* field : {line, suffix}) {
    QCOMPARE(field->palette().color(QPalette::Text), sent);
    QVERIFY(field->font().bold());
  }
  // Closing without "Save & Exit" takes both back.
  form->close();
  QVERIFY(line->palette().color(QPalette::Text) != sent);
  QVERIFY(!line->font().bold() && !suffix->font().bold());
}

QTEST_MAIN(WindowDetailsTest)
#include "test_window_details.moc"
