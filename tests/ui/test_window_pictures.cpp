// Pictures of any window: lorvex --screenshot FILE --window NAME opens the
// window as its button does and saves its picture; an unknown NAME lists the
// names; --demo starts connected to the demo device.
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QtTest>

#include "support/pty_pair.h"

class WindowPicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void windowOptionPicturesTheNamedWindow();
  void unknownWindowListsTheNames();
  void demoOptionConnectsToTheDemoDevice();
  void chartPicturesGoWithTheDemo();

 private:
  struct Run {
    int exitCode = -1;
    QByteArray err;
  };
  static Run Lorvex(const QStringList& args);
};

WindowPicturesTest::Run WindowPicturesTest::Lorvex(const QStringList& args) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  QProcess run;
  run.setProcessEnvironment(env);
  run.start(LORVEX_GUI_PATH, args);
  Run result;
  if (!run.waitForFinished(120000) || run.exitStatus() != QProcess::NormalExit) return result;
  result.exitCode = run.exitCode();
  result.err = run.readAllStandardError();
  return result;
}

void WindowPicturesTest::windowOptionPicturesTheNamedWindow() {
  lorvex::test::TempDir dir;
  const QString config = QString::fromStdString(dir.File("cfg"));
  const QString mainShot = QString::fromStdString(dir.File("main.png"));
  QCOMPARE(Lorvex({"--config-dir", config, "--screenshot", mainShot}).exitCode, 0);
  const QImage main(mainShot);
  QVERIFY(!main.isNull());
  // By class name and by object name.
  for (const QString& name : {QString("TFormAnsSensor"), QString("FormUtilites")}) {
    const QString shot = QString::fromStdString(dir.File(name.toStdString() + ".png"));
    const Run r = Lorvex({"--config-dir", config, "--screenshot", shot, "--window", name});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    const QImage image(shot);
    QVERIFY2(!image.isNull(), qPrintable(name));
    QVERIFY2(image.size() != main.size(), qPrintable(name));  // the window, not the main one
  }
}

void WindowPicturesTest::unknownWindowListsTheNames() {
  lorvex::test::TempDir dir;
  const QString shot = QString::fromStdString(dir.File("none.png"));
  const Run r = Lorvex({"--config-dir", QString::fromStdString(dir.File("cfg")), "--screenshot",
                        shot, "--window", "TNoSuchForm"});
  QCOMPARE(r.exitCode, 2);
  QVERIFY(r.err.contains("unknown window 'TNoSuchForm'"));
  for (const char* name : {"TForm1", "TFormAnsSensor", "TFormUtilites", "TfrmCustomTable"}) {
    QVERIFY2(r.err.contains(name), name);
  }
  QVERIFY(!QFile::exists(shot));
}

void WindowPicturesTest::demoOptionConnectsToTheDemoDevice() {
  lorvex::test::TempDir dir;
  const QString config = QString::fromStdString(dir.File("cfg"));
  const QString shot = QString::fromStdString(dir.File("demo.png"));
  const Run r = Lorvex({"--config-dir", config, "--demo", "--screenshot", shot,
                        "--screenshot-delay", "1500"});
  QVERIFY2(r.exitCode == 0, r.err.constData());
  QVERIFY(!QImage(shot).isNull());
  // A connection by the user's button keeps its port as the last one, which
  // the global settings file holds after the run.
  QFile global(QString::fromStdString(dir.File("cfg/CnfgLVX")));
  QVERIFY(global.open(QIODevice::ReadOnly));
  QVERIFY(global.readAll().contains("Demo device"));
}

// The chart windows picture the demo device's values: without --demo they are
// refused; with it the parser reads the telemetry and the graph draws a trace.
void WindowPicturesTest::chartPicturesGoWithTheDemo() {
  lorvex::test::TempDir dir;
  const QString config = QString::fromStdString(dir.File("cfg"));
  const QString shot = QString::fromStdString(dir.File("graph.png"));
  const Run alone =
      Lorvex({"--config-dir", config, "--screenshot", shot, "--window", "TFormGraph"});
  QCOMPARE(alone.exitCode, 2);
  QVERIFY(alone.err.contains("goes with --demo"));
  const Run r = Lorvex({"--config-dir", config, "--demo", "--screenshot", shot, "--window",
                        "TFormGraph", "--screenshot-delay", "4000"});
  QVERIFY2(r.exitCode == 0, r.err.constData());
  const QImage image(shot);
  QVERIFY(!image.isNull());
  // Black trace pixels inside the plot (the top 370 rows of the 900 x 480
  // window), away from its frame and from the value labels at its left.
  QCOMPARE(image.size(), QSize(900, 480));
  int black = 0;
  for (int y = 20; y < 360; ++y) {
    for (int x = 100; x < 850; ++x) {
      if (image.pixelColor(x, y) == QColor(Qt::black)) ++black;
    }
  }
  QVERIFY2(black > 0, "no trace");
}

QTEST_MAIN(WindowPicturesTest)
#include "test_window_pictures.moc"
