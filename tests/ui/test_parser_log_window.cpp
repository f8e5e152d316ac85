// The window "ParserHEX Log": lines show in their colours and the log font,
// "Clear" and the text cap empty it, "Start LOG" copies later lines into a
// file, a full disk closes that file and says so, and closing the window
// stops the file, empties the text and hands back the background colour.

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBlock>
#include <QtTest>
#include <string>

#include "core/prompt.h"
#include "parsers/hex_test_bytes.h"
#include "parsers/parser_log.h"
#include "receive/log_window_settings.h"
#include "support/pty_pair.h"
#include "ui/parsers/parser_log_window.h"
#include "ui/widgets/ui_path.h"
#include "ui/widgets/ui_text.h"

namespace {

struct Rig {
  lorvex::RecordingPrompt prompt;
  lorvex::LogWindowSettings font;
  ParserLogWindow window{prompt, nullptr};
  QString chosenFile;  // what the "Start LOG" dialog answers

  Rig() {
    font.fontSize = 14;
    font.bold = true;
    window.SetLogFontSettings(&font);
    window.SetStartLogChooser([this](const QString&, const QString&) { return chosenFile; });
  }
  template <typename T = QWidget>
  T* Find(const char* name) {
    T* w = window.findChild<T*>(name);
    if (w == nullptr) qWarning("no control %s", name);
    return w;
  }
  QPlainTextEdit* Memo() { return Find<QPlainTextEdit>("reLog"); }
  QString Shown() {
    window.Flush();
    return Memo()->toPlainText();
  }
  void Click(const char* name) { QTest::mouseClick(Find<QPushButton>(name), Qt::LeftButton); }
};

std::string FileText(const std::string& path) {
  const lorvex::test::Bytes bytes = lorvex::test::ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

QColor LineColour(const QTextBlock& block) {
  return block.begin().fragment().charFormat().foreground().color();
}

}  // namespace

class ParserLogWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void linesShowInTheirColoursAndClearEmpties();
  void textIsClearedOnlyBeyondTheCap();
  void startLogCopiesLaterLinesAndClosingStopsIt();
  void fileErrorsAreShown();
};

void ParserLogWindowTest::linesShowInTheirColoursAndClearEmpties() {
  Rig rig;
  QCOMPARE(rig.window.objectName(), QString("frmParserLog"));
  QCOMPARE(rig.window.windowTitle(), QString("ParserHEX Log"));
  rig.window.AddLine("before open", 0x0000FF);  // the log is closed: nothing shows
  QVERIFY(!rig.window.IsLogOpen());
  rig.window.Open(0x00FFFF);
  QVERIFY(rig.window.isVisible());
  QVERIFY(rig.window.IsLogOpen());
  QCOMPARE(rig.Memo()->palette().color(QPalette::Base), QColor(255, 255, 0));
  QCOMPARE(rig.Memo()->font().pointSize(), 14);
  QVERIFY(rig.Memo()->font().bold());

  rig.window.AddLine("[ParsH001] t=\xC0 ", 0x0000FF);  // code page text, red
  rig.window.AddLine("[ParsH002] p=2 ", 0x008000);     // green
  // Shown by the event loop on its own, without Flush.
  QTRY_COMPARE(rig.Memo()->toPlainText(), QString("[ParsH001] t=\u0410 \n[ParsH002] p=2 "));
  const QTextDocument* doc = rig.Memo()->document();
  QCOMPARE(LineColour(doc->findBlockByNumber(0)), QColor(255, 0, 0));
  QCOMPARE(LineColour(doc->findBlockByNumber(1)), QColor(0, 128, 0));

  rig.Click("btnCopy");
  QCOMPARE(QApplication::clipboard()->text(), rig.Memo()->toPlainText());

  rig.window.AddLine("queued", 0);
  rig.Click("btnClear");
  QCOMPARE(rig.Shown(), QString());  // the queued line went with the text
  QCOMPARE(rig.window.Log().Chars(), std::size_t{0});
  rig.window.AddLine("after", 0);
  QCOMPARE(rig.Shown(), QString("after"));

  rig.window.SetColourChooser([](const QColor&, const QString&) { return QColor(0, 0, 255); });
  rig.Click("btnColor");
  QCOMPARE(rig.Memo()->palette().color(QPalette::Base), QColor(0, 0, 255));
}

// 1500 lines of 999 characters and their line ends fill the text to exactly
// the cap: the next line is added; the one after clears the text first, also
// when the lines before it were still queued.
void ParserLogWindowTest::textIsClearedOnlyBeyondTheCap() {
  Rig rig;
  rig.window.Open(0xFFFFFF);
  const std::string line(999, 'a');
  for (int i = 0; i < 1500; ++i) rig.window.AddLine(line, 0);
  QCOMPARE(rig.window.Log().Chars(), lorvex::ParserLog::kMaxChars);
  rig.window.Flush();
  QCOMPARE(rig.Memo()->document()->blockCount(), 1500);
  rig.window.AddLine("x", 0);
  QVERIFY(rig.Shown().endsWith("a\nx"));
  QCOMPARE(rig.Memo()->document()->blockCount(), 1501);
  rig.window.AddLine("yz", 0);
  QCOMPARE(rig.Shown(), QString("yz"));

  rig.Click("btnClear");
  for (int i = 0; i < 1501; ++i) rig.window.AddLine(line, 0);
  rig.window.AddLine("queued", 0);  // clears 1501 lines that were never shown
  QCOMPARE(rig.Shown(), QString("queued"));
}

void ParserLogWindowTest::startLogCopiesLaterLinesAndClosingStopsIt() {
  lorvex::test::TempDir dir;
  Rig rig;
  const std::string path = dir.File("parser \xD0\xBB\xD0\xBE\xD0\xB3.txt");  // UTF-8 name
  rig.chosenFile = FromPath(path);
  std::string askedFolder;
  rig.window.SetLogFolder([&] { return dir.Path(); });
  rig.window.SetStartLogChooser([&](const QString&, const QString& folder) {
    askedFolder = ToPath(folder);
    return rig.chosenFile;
  });
  QSignalSpy closed(&rig.window, &ParserLogWindow::closed);
  rig.window.Open(0x00C0FFFF);
  rig.window.AddLine("before start", 0);
  auto* startLog = rig.Find<QPushButton>("btnStartLog");
  QCOMPARE(startLog->text(), QString("Start LOG"));
  rig.Click("btnStartLog");
  QCOMPARE(askedFolder, dir.Path());
  QCOMPARE(startLog->text(), QString("Stop LOG"));
  QCOMPARE(startLog->toolTip(), FromPath(path));
  rig.window.AddLine("[ParsH003] v=\xC0\xFF ", 0x0000FF);
  rig.window.AddLine("second", 0);
  QCOMPARE(FileText(path), std::string("[ParsH003] v=\xC0\xFF \r\nsecond\r\n"));

  rig.window.close();
  QCOMPARE(closed.count(), 1);
  QCOMPARE(closed.at(0).at(0).value<uint32_t>(), uint32_t{0x00C0FFFF});
  QVERIFY(!rig.window.IsLogOpen());
  QVERIFY(!rig.window.Log().FileOpen());
  QCOMPARE(startLog->text(), QString("Start LOG"));
  QCOMPARE(rig.Memo()->toPlainText(), QString());
  rig.window.AddLine("after close", 0);
  QCOMPARE(FileText(path), std::string("[ParsH003] v=\xC0\xFF \r\nsecond\r\n"));
  QCOMPARE(rig.Shown(), QString());

  // Opened again: empty, in its last colour, and "Stop LOG" stops by hand.
  rig.window.Open(0xFFFFFF);
  QCOMPARE(rig.Memo()->palette().color(QPalette::Base), QColor(255, 255, 255));
  rig.Click("btnStartLog");
  rig.window.AddLine("third", 0);
  rig.Click("btnStartLog");
  QCOMPARE(startLog->text(), QString("Start LOG"));
  rig.window.AddLine("not written", 0);
  QCOMPARE(FileText(path), std::string("third\r\n"));
  QVERIFY(rig.prompt.messages.empty());
}

void ParserLogWindowTest::fileErrorsAreShown() {
  lorvex::test::TempDir dir;
  Rig rig;
  rig.window.Open(0xFFFFFF);
  auto* startLog = rig.Find<QPushButton>("btnStartLog");
  rig.chosenFile = FromPath(dir.File("missing/folder/x.txt"));
  rig.Click("btnStartLog");
  QCOMPARE(startLog->text(), QString("Start LOG"));
  QCOMPARE(rig.prompt.messages.size(), std::size_t{1});
  QVERIFY2(rig.prompt.messages[0].rfind("Open file error: ", 0) == 0, rig.prompt.messages[0].c_str());

  // A full disk: the line still shows, the file is closed and the message
  // comes after the line was added, not inside AddLine.
  rig.chosenFile = "/dev/full";
  rig.Click("btnStartLog");
  QCOMPARE(startLog->text(), QString("Stop LOG"));
  rig.window.AddLine("does not fit", 0);
  QCOMPARE(rig.prompt.messages.size(), std::size_t{1});
  QCOMPARE(startLog->text(), QString("Start LOG"));
  QTRY_COMPARE(rig.prompt.messages.size(), std::size_t{2});
  QVERIFY2(rig.prompt.messages[1].find("No space left on device") != std::string::npos,
           rig.prompt.messages[1].c_str());
  QCOMPARE(rig.Shown(), QString("does not fit"));
}

QTEST_MAIN(ParserLogWindowTest)
#include "test_parser_log_window.moc"
