// The parser window's buffer files over the real main window and a pty peer:
// 600 packets fill the buffers, "Save buffer" writes them (its dialog in
// binary and text mode), "Load buffer" brings them back into the rows, and
// "Сheck buffers", the statistics and "Current" act on what was loaded.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <string>

#include "parsers/hex_parser_settings_store.h"
#include "parsers/plot_buffer_file.h"
#include "support/pty_pair.h"
#include "ui/parsers/parser_window.h"
#include "ui/parsers/save_buf_dialog.h"
#include "level_parameter.h"
#include "window_rig.h"

namespace {

using lorvex::uitest::LevelPacket;
using lorvex::uitest::SetUpLevel;
using lorvex::uitest::StartedProgram;

constexpr int kPackets = 600;

template <typename T>
T* Part(TFormParser* form, const char* name) {
  T* control = form->findChild<T*>(name);
  if (control == nullptr) qWarning("no control %s", name);
  return control;
}

void Click(QWidget* parent, const char* name) {
  auto* b = parent->findChild<QAbstractButton*>(name);
  if (b == nullptr) qWarning("no control %s", name);
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
}

}  // namespace

class ParserBuffersTest : public QObject {
  Q_OBJECT

 private slots:
  void savedBuffersLoadBackIntoTheRows();
};

void ParserBuffersTest::savedBuffersLoadBackIntoTheRows() {
  QTemporaryDir dir;
  lorvex::test::PtyPair pty;
  StartedProgram program(dir.path().toStdString());
  SetUpLevel(program.session.hexParser());
  program.Find<QComboBox>("cbbReadMode")->setCurrentIndex(1);  // HEX
  lorvex::SeparationSettings& sep = program.terminal.separation();
  sep.pauseOn = false;
  sep.byteCountOn = true;  // 3-byte packets, however the bytes arrive
  sep.byteCount = 3;
  lorvex::uitest::ConnectTo(*program.window, pty.SlavePath());
  QTest::mouseClick(program.Find<QPushButton>("BtAddFunctions"), Qt::LeftButton);
  QTest::mouseClick(program.Find<QPushButton>("BtParser"), Qt::LeftButton);
  auto* form = program.Find<TFormParser>("FormParser");
  QVERIFY(form->isVisible());
  (void)QTest::qWaitForWindowActive(form);

  // Buffering on: "Save buffer" and "Load buffer" wait for the pause.
  QVERIFY(!Part<QPushButton>(form, "BtSaveBuffer")->isEnabled());
  QVERIFY(!Part<QPushButton>(form, "BtCheckBuffers")->isEnabled());
  std::string stream;
  for (int k = 0; k < kPackets; ++k) {
    const int level = 1000 + k;
    stream += {'\x55', static_cast<char>(level & 0xFF), static_cast<char>(level >> 8)};
  }
  pty.Write(stream);
  auto* count = Part<QLabel>(form, "LbCount1");
  QTRY_COMPARE_WITH_TIMEOUT(count->text(), QString::number(kPackets), 20000);
  Click(form, "CBWriteBuffers");
  QVERIFY(Part<QPushButton>(form, "BtSaveBuffer")->isEnabled());
  QVERIFY(Part<QPushButton>(form, "BtLoadBuffer")->isEnabled());

  // Binary: the dialog opens in binary mode with the text options disabled;
  // the file dialog offers the list name and ".lvx" is appended.
  QString offered;
  const QString base = dir.filePath("levels");
  form->SetBufferFileChooser([&](const QString& caption, const QString& name) {
    offered = caption + "|" + name;
    return base;
  });
  bool dialogChecked = false;
  form->SetSaveDialogRunner([&](TFormSaveBufData& d) {
    dialogChecked = d.BinaryButton()->isChecked() &&
                    !d.findChild<QCheckBox*>("CBNumbering")->isEnabled() &&
                    !d.ParamBox(0)->isEnabled() && d.ParamBox(0)->text() == "Level";
    return true;
  });
  const std::size_t messages = program.prompt.messages.size();
  Click(form, "BtSaveBuffer");
  QVERIFY(dialogChecked);
  QCOMPARE(offered, QString::fromUtf8("Save plotter data|Parser \u2116 1"));
  const std::string lvx = (base + ".lvx").toStdString();
  QCOMPARE(std::filesystem::file_size(lvx), std::uintmax_t{(kPackets + 1) * 264});
  QCOMPARE(program.prompt.messages.size(), messages);

  // Text: the options and the enabled parameter's box come alive; a checked
  // box is on lime; without time sync the table is refused.
  form->SetSaveDialogRunner([&](TFormSaveBufData& d) {
    d.TextButton()->click();  // the dialog is not shown: clicked directly
    dialogChecked = d.findChild<QCheckBox*>("CBNumbering")->isEnabled() &&
                    d.ParamBox(0)->isEnabled() && !d.ParamBox(1)->isEnabled();
    if (!d.ParamBox(0)->isChecked()) d.ParamBox(0)->click();
    dialogChecked = dialogChecked && d.ParamBox(0)->palette().color(QPalette::Window) ==
                                         QColor(0, 255, 0);
    return true;
  });
  form->SetBufferFileChooser([&](const QString&, const QString&) {
    return dir.filePath("levels.txt");
  });
  Click(form, "BtSaveBuffer");
  QVERIFY(dialogChecked);
  QCOMPARE(program.prompt.messages.back(),
           std::string("The parameters are not synchronized in time!"));
  Click(form, "CBSyncGraphs");
  Click(form, "BtSaveBuffer");
  QCOMPARE(program.prompt.messages.back(), std::string("Saved 600 records"));

  // Another list name and empty buffers, then "Load buffer".
  Click(form, "BtClearBuffers");
  auto* name = Part<QLineEdit>(form, "EdtListName");
  name->selectAll();
  QTest::keyClicks(name, "Changed");
  form->SetBufferFileChooser([&](const QString& caption, const QString&) {
    offered = caption;
    return QString::fromStdString(lvx);
  });
  Click(form, "BtLoadBuffer");
  QCOMPARE(offered, QString("Download plotter data"));
  QCOMPARE(name->text(), QString::fromUtf8("Parser \u2116 1"));
  QCOMPARE(count->text(), QString::number(kPackets));
  QCOMPARE(Part<QLabel>(form, "LbName1")->text(), QString("Level"));
  auto* input = Part<QLineEdit>(form, "EdtInput");
  QCOMPARE(input->text(), "Data loaded from " + QString::fromStdString(lvx) + " file");
  QCOMPARE(input->palette().color(QPalette::Base), QColor(0, 255, 0));
  QCOMPARE(form->Engine()->Buffer(0).WriteIndex(), uint32_t{kPackets});
  QCOMPARE(form->Engine()->Buffer(0)[599].value, int64_t{1599});
  const lorvex::BufferTimeWindow::Texts start = form->TimeWindow().TextsOf(lorvex::WindowEnd::kStart);
  QCOMPARE(Part<QLineEdit>(form, "EdtStartYear")->text(), QString::fromStdString(start[0]));
  QCOMPARE(Part<QLineEdit>(form, "EdtStartSecond")->text(), QString::fromStdString(start[5]));

  // "Сheck buffers": nothing to remove in a saved file; used once.
  QVERIFY(Part<QPushButton>(form, "BtCheckBuffers")->isEnabled());
  Click(form, "BtCheckBuffers");
  QCOMPARE(program.prompt.messages.back(), std::string("0 unwritten blocks removed"));
  QVERIFY(!Part<QPushButton>(form, "BtCheckBuffers")->isEnabled());

  // The loaded points inside the window: 1000..1599 average to 1299.
  Click(form, "BtAverage");
  QCOMPARE(Part<QLabel>(form, "LbTime1")->text(), QString("Average"));
  QCOMPARE(Part<QLabel>(form, "LbValue1")->text(), QString("1299"));
  QVERIFY(!form->Engine()->LiveDisplay());
  // A window edit that is no date leaves the start; leaving shows it again.
  auto* month = Part<QLineEdit>(form, "EdtStartMonth");
  month->selectAll();
  QTest::keyClicks(month, "0-");  // month 0; the '-' is not taken
  QCOMPARE(month->text(), QString("0"));
  QCOMPARE(form->TimeWindow().TextsOf(lorvex::WindowEnd::kStart), start);
  QMetaObject::invokeMethod(month, "editingFinished");
  QCOMPARE(month->text(), QString::fromStdString(start[1]));
  Click(form, "BtWholeBuffer");
  QCOMPARE(Part<QLineEdit>(form, "EdtStartYear")->text(), QString("1970"));
  QCOMPARE(Part<QLineEdit>(form, "EdtStopYear")->text(), QString("2070"));
  Click(form, "BtMax");
  QCOMPARE(Part<QLabel>(form, "LbValue1")->text(), QString("1599"));
  QVERIFY(Part<QPushButton>(form, "BtCurrent")->isEnabled());
  Click(form, "BtCurrent");
  QVERIFY(!Part<QPushButton>(form, "BtCurrent")->isEnabled());
  QVERIFY(form->Engine()->LiveDisplay());
  form->close();
}

QTEST_MAIN(ParserBuffersTest)
#include "test_parser_buffers.moc"
