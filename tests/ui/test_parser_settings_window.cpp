// The window "Parser HEX setting" over the real main window and settings
// folder: opened by the number button of a row of "Parser HEX", a parameter
// set up there and left with "Save and exit" shows in its row and, once the
// parser window has closed, is in "ParserCfgHex" and shows again after a
// second start; leaving without saving drops the edits; the edits refuse
// keys and turn yellow by the core's rules.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <string>

#include "parsers/hex_parser_file.h"
#include "parsers/hex_parser_settings_store.h"
#include "ui/parsers/parser_settings_window.h"
#include "ui/parsers/parser_window.h"
#include "ui/widgets/widget_colours.h"
#include "window_rig.h"

namespace {

using lorvex::uitest::StartedProgram;

TFormParser* OpenParser(StartedProgram& program) {
  auto* form = program.Find<TFormParser>("FormParser");
  if (form->isVisible()) return form;
  auto* button = program.Find<QPushButton>("BtParser");
  if (!button->isVisible()) {
    QTest::mouseClick(program.Find<QPushButton>("BtAddFunctions"), Qt::LeftButton);
  }
  if (!button->isEnabled()) qWarning("\"Parser HEX\" is disabled");
  QTest::mouseClick(button, Qt::LeftButton);
  if (!form->isVisible()) qWarning("the parser window did not open");
  return form;
}

// The number button "1" of the parser window.
TFormSettParser* OpenParserSettings(StartedProgram& program) {
  QTest::mouseClick(OpenParser(program)->findChild<QPushButton*>("BtNum1"), Qt::LeftButton);
  auto* form = program.Find<TFormSettParser>("FormSettParser");
  if (form == nullptr || !form->isVisible()) qWarning("the settings window did not open");
  return form;
}

template <typename T = QWidget>
T* Control(QWidget* form, const QString& name) {
  T* control = form->findChild<T*>(name);
  if (control == nullptr) qWarning("no control %s", qPrintable(name));
  return control;
}

void Retype(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

void Tick(QCheckBox* box) {
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

void ChooseType(QComboBox* combo, int index) {
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

// Sets up parameter 0 of list 1 the way a user would and saves it.
void SetUpParameter(TFormSettParser* form) {
  auto* use = Control<QCheckBox>(form, "CBUse");
  QVERIFY(!use->isChecked());
  QVERIFY(!Control<QLineEdit>(form, "EdtName")->isEnabled());
  Tick(use);
  QVERIFY(Control<QLineEdit>(form, "EdtName")->isEnabled());
  Retype(Control<QLineEdit>(form, "EdtName"), "Temperature");

  ChooseType(Control<QComboBox>(form, "CBType"), 3);  // int16
  QVERIFY(Control<QLineEdit>(form, "EdtPos1")->isEnabled());
  QVERIFY(!Control<QLineEdit>(form, "EdtPos2")->isEnabled());
  QCOMPARE(FieldColour(Control<QLineEdit>(form, "EdtPos2")),
           form->palette().color(QPalette::Window));
  Retype(Control<QLineEdit>(form, "EdtPos0"), "6");
  Retype(Control<QLineEdit>(form, "EdtPos1"), "5");

  // Mask byte 0: "1g" is refused key by key, "0a" gives 10.
  Tick(Control<QCheckBox>(form, "CBUseByte0"));
  auto* hex = Control<QLineEdit>(form, "EdtByteHex0");
  auto* dec = Control<QLineEdit>(form, "EdtByteDec0");
  QVERIFY(hex->isEnabled());
  hex->clear();
  QTest::keyClicks(hex, "1g");
  QCOMPARE(hex->text(), QString("1"));
  QCOMPARE(FieldColour(hex), kYellow);
  // Each key counts: "300" takes 3, then 30, then turns yellow and keeps 30.
  Retype(dec, "300");
  QCOMPARE(FieldColour(dec), kYellow);
  QCOMPARE(Control<QLabel>(form, "LbByte0")->text(), QString("1E"));
  Retype(hex, "0a");
  QCOMPARE(dec->text(), QString("10"));
  QCOMPARE(Control<QLabel>(form, "LbByte0")->text(), QString("0A"));

  // Zone 1: an upper bound of -5; a lone "-" keeps it and turns yellow.
  Tick(Control<QCheckBox>(form, "UseMaxCB1"));
  auto* max = Control<QLineEdit>(form, "EdtMax1");
  Retype(max, "-5");
  Retype(max, "-");
  QCOMPARE(FieldColour(max), kYellow);

  QTest::mouseClick(Control<QPushButton>(form, "BtSave"), Qt::LeftButton);
  QVERIFY(!form->isVisible());
}

}  // namespace

class ParserSettingsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void aSavedParameterIsInTheFileASecondStartReads();
  void leavingWithoutSavingDropsTheEdits();
};

void ParserSettingsWindowTest::aSavedParameterIsInTheFileASecondStartReads() {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  const std::string file = folder + "/" + std::string(lorvex::kHexParserFileName);
  {
    StartedProgram program(folder);
    QCOMPARE(std::filesystem::file_size(file), lorvex::kParserCfgHexSize);
    TFormSettParser* form = OpenParserSettings(program);
    QVERIFY(form != nullptr);
    auto* number = program.Find<QPushButton>("BtNum1");
    QVERIFY(!number->isEnabled());
    SetUpParameter(form);
    QVERIFY(number->isEnabled());
    const lorvex::HexParamSettings& p = program.session.hexParser().List(1).params[0];
    QCOMPARE(p.name, std::string("Temperature"));
    // The row shows it at once; the port is the number button's hint.
    QCOMPARE(program.Find<QLabel>("LbName1")->text(), QString("Temperature"));
    QCOMPARE(program.Find<QLabel>("LbValue1")->text(), QString("Wait..."));
    QCOMPARE(number->toolTip(), QString("Port MAIN"));
    // Closing the parser window writes the lists.
    OpenParser(program)->close();
    QVERIFY(!program.terminal.HexParserOn());
  }
  // The file holds the parameter: a fresh store reads it.
  lorvex::HexParserSettingsStore store(folder, 0);
  QCOMPARE(store.Load().source, lorvex::HexParserLoadSource::kCurrentFile);
  const lorvex::HexParamSettings& p = store.List(1).params[0];
  QVERIFY(p.enabled);
  QCOMPARE(p.type, uint8_t{3});
  QCOMPARE(p.positions[0], 6);
  QCOMPARE(p.positions[1], 5);
  QVERIFY(p.maskUsed[0]);
  QCOMPARE(p.mask[0], uint8_t{10});
  QCOMPARE(p.zones[1].upper, -5);

  // A second start shows it in the row and in the settings window.
  StartedProgram second(folder);
  OpenParser(second);
  QCOMPARE(second.Find<QLabel>("LbName1")->text(), QString("Temperature"));
  TFormSettParser* form = OpenParserSettings(second);
  QCOMPARE(Control<QLineEdit>(form, "EdtName")->text(), QString("Temperature"));
  QVERIFY(Control<QCheckBox>(form, "CBUse")->isChecked());
  QCOMPARE(Control<QComboBox>(form, "CBType")->currentText(), QString("int16"));
  QCOMPARE(Control<QLineEdit>(form, "EdtPos1")->text(), QString("5"));
  QCOMPARE(Control<QLineEdit>(form, "EdtPos2")->text(), QString());
  QCOMPARE(Control<QLineEdit>(form, "EdtByteHex0")->text(), QString("0A"));
  QCOMPARE(Control<QLineEdit>(form, "EdtMax1")->text(), QString("-5"));
  QVERIFY(!Control<QLineEdit>(form, "EdtMin1")->isEnabled());
  form->close();
}

void ParserSettingsWindowTest::leavingWithoutSavingDropsTheEdits() {
  QTemporaryDir dir;
  StartedProgram program(dir.path().toStdString());
  TFormSettParser* form = OpenParserSettings(program);
  Tick(Control<QCheckBox>(form, "CBUse"));
  Retype(Control<QLineEdit>(form, "EdtName"), "Dropped");
  // "Copy" still reaches the shared clipboard.
  QTest::mouseClick(Control<QPushButton>(form, "BtCopy"), Qt::LeftButton);
  QCOMPARE(Control<QPushButton>(form, "BtPaste")->toolTip(), QString("Insert: Dropped"));
  form->close();
  const lorvex::HexParserSettingsStore& store = program.session.hexParser();
  QCOMPARE(store.List(1).params[0].name, std::string());
  QVERIFY(!store.List(1).params[0].enabled);
  QCOMPARE(store.Clipboard().settings.name, std::string("Dropped"));

  // "Clear" in the reopened window empties the copy; "Paste" brings the clipboard back.
  form = OpenParserSettings(program);
  QCOMPARE(Control<QLineEdit>(form, "EdtName")->text(), QString());
  QTest::mouseClick(Control<QPushButton>(form, "BtPaste"), Qt::LeftButton);
  QCOMPARE(Control<QLineEdit>(form, "EdtName")->text(), QString("Dropped"));
  QTest::mouseClick(Control<QPushButton>(form, "BtClear"), Qt::LeftButton);
  QCOMPARE(Control<QLineEdit>(form, "EdtName")->text(), QString());
  QVERIFY(!Control<QCheckBox>(form, "CBUse")->isChecked());
  form->close();
}

QTEST_MAIN(ParserSettingsWindowTest)
#include "test_parser_settings_window.moc"
