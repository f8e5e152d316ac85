// "Send File..." on the window against a device on a real pty: the button
// turns into "Stop send", the pause button holds the file at its position
// and continues it, the label counts, and the device gets the file
// byte-exact; a "[sendfile:]" command typed on the command line goes out too.

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <atomic>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/clock.h"
#include "core/prompt.h"
#include "support/pty_pair.h"
#include "terminal/main_terminal.h"
#include "ui/send/file_send_panel.h"
#include "ui/terminal/command_tools.h"
#include "ui/terminal/main_window.h"
#include "window_rig.h"

namespace {

// Reads what the window sends, on its own thread, as a device would.
class Device {
 public:
  explicit Device(lorvex::test::PtyPair& pty) : fd_(pty.MasterFd()) {
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    thread_ = std::thread([this] {
      std::vector<uint8_t> buf(1 << 16);
      while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, 10) <= 0) continue;
        const ssize_t n = read(fd_, buf.data(), buf.size());
        if (n <= 0) continue;
        const std::lock_guard<std::mutex> lock(mutex_);
        bytes_.insert(bytes_.end(), buf.begin(), buf.begin() + n);
      }
    });
  }
  ~Device() {
    stop_ = true;
    thread_.join();
  }
  std::vector<uint8_t> Bytes() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return bytes_;
  }

 private:
  int fd_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<uint8_t> bytes_;
  std::thread thread_;
};

std::vector<uint8_t> WriteRandomFile(const std::string& path, std::size_t n) {
  std::vector<uint8_t> bytes(n);
  std::mt19937 random(49);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(n));
  return bytes;
}

}  // namespace

class FileSendTest : public QObject {
  Q_OBJECT

 private slots:
  void SendFilePausesContinuesAndArrivesWhole();
};

void FileSendTest::SendFilePausesContinuesAndArrivesWhole() {
  lorvex::test::PtyPair pty;
  lorvex::test::TempDir dir;
  lorvex::uitest::WindowRig<lorvex::SystemClock> rig;
  rig.terminal.log().SetKeepLines(false);
  rig.window.show();
  lorvex::uitest::ConnectTo(rig.window, pty.SlavePath());
  QVERIFY(rig.terminal.connection().IsPortOpen());
  Device device(pty);
  const std::string path = dir.File("firmware.bin");
  const std::vector<uint8_t> bytes = WriteRandomFile(path, 40 * 20480 + 11);
  QString folderAsked = "none";
  rig.window.CommandSide()->FileSending()->SetFileChooser([&](const QString& folder) {
    folderAsked = folder;
    return QString::fromStdString(path);
  });
  auto* sendFile = rig.Find<QPushButton>("Button49");
  auto* pause = rig.Find<QPushButton>("SendFilePause");
  auto* label = rig.Find<QLabel>("SendFileLavel");
  QVERIFY(sendFile && pause && label);
  QCOMPARE(sendFile->text(), QString("Send File..."));
  QVERIFY(pause->isHidden());

  QTest::mouseClick(sendFile, Qt::LeftButton);
  QCOMPARE(folderAsked, QString());  // no "Data files dir:" set
  QCOMPARE(sendFile->text(), QString("Stop send"));
  QVERIFY(sendFile->font().bold() && sendFile->font().underline());
  lorvex::TimedFileSender& sender = rig.terminal.fileSender();
  QTRY_VERIFY_WITH_TIMEOUT(sender.Taken() >= 3 * 20480, 20000);
  QTest::mouseClick(pause, Qt::LeftButton);
  QCOMPARE(pause->text(), QString("Continue file send"));
  const std::size_t taken = sender.Taken();
  QVERIFY(taken < bytes.size());
  QTRY_COMPARE_WITH_TIMEOUT(device.Bytes().size(), taken, 20000);
  QTest::qWait(150);  // paused: the window runs, the file stays where it is
  QCOMPARE(sender.Taken(), taken);
  QCOMPARE(device.Bytes().size(), taken);
  QCOMPARE(label->text(),
           QString("SendFile: %1 %2").arg(taken).arg(bytes.size() - taken));

  QTest::mouseClick(pause, Qt::LeftButton);
  QCOMPARE(pause->text(), QString("Pause file send"));
  QTRY_COMPARE_WITH_TIMEOUT(device.Bytes().size(), bytes.size(), 60000);
  QVERIFY(device.Bytes() == bytes);
  QTRY_COMPARE_WITH_TIMEOUT(sendFile->text(), QString("Send File..."), 5000);
  QVERIFY(!sendFile->font().bold());
  QVERIFY(pause->isHidden());
  QCOMPARE(label->text(), QString("SendFile: %1 0").arg(bytes.size()));

  // "[sendfile:]" typed on the command line: the same bytes once more, raw.
  auto* line = rig.Find<QLineEdit>("MainStrCmd");
  line->setText(QString::fromStdString("[sendfile:]" + path));
  QTest::keyClick(line, Qt::Key_Return);
  QTRY_COMPARE_WITH_TIMEOUT(device.Bytes().size(), 2 * bytes.size(), 60000);
  const std::vector<uint8_t> all = device.Bytes();
  QVERIFY(std::equal(bytes.begin(), bytes.end(), all.begin() + static_cast<long>(bytes.size())));
  QTRY_VERIFY_WITH_TIMEOUT(!rig.terminal.fileSendNow().Active(), 5000);
}

QTEST_MAIN(FileSendTest)
#include "test_file_send.moc"
