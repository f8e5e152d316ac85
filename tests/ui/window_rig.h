#pragma once
// What the window tests share: the main window over a real core with the
// clock a test chooses, controls found by their object names, and the device
// side of a pseudo-terminal read while the window keeps running.

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/clock.h"
#include "core/prompt.h"
#include "receive/log_store.h"
#include "support/pty_pair.h"
#include "terminal/main_terminal.h"
#include "terminal/settings_session.h"
#include "ui/terminal/main_window.h"

namespace lorvex::uitest {

// The main window over a core; SystemClock for tests on real time,
// ManualClock for tests that move time themselves.
template <typename ClockT>
struct WindowRig {
  ClockT clock;
  RecordingPrompt prompt;
  MainTerminal terminal{clock, prompt};
  TForm1 window{terminal};

  template <typename T = QWidget>
  T* Find(const char* name) {
    return window.findChild<T*>(name);
  }
};

// One run of the program on a settings folder, started the way the program
// starts: the files are read before the window is built.
struct StartedProgram {
  SystemClock clock;
  RecordingPrompt prompt;
  MainTerminal terminal{clock, prompt};
  SettingsSession session;
  std::unique_ptr<TForm1> window;

  explicit StartedProgram(const std::string& folder) : session(folder, terminal) {
    session.StartUp();
    window = std::make_unique<TForm1>(terminal);
    window->SetSettingsSession(&session);
    window->show();
  }
  template <typename T = QWidget>
  T* Find(const QString& name) {
    return window->findChild<T*>(name);
  }
};

// Shows the window and waits until it has the focus (key clicks go there).
inline void ActivateWindow(QWidget& window) {
  window.show();
  window.activateWindow();
  if (!QTest::qWaitForWindowActive(&window)) qWarning("the window did not become active");
}

inline void TypePortName(QWidget& window, const std::string& path) {
  auto* comPort = window.findChild<QComboBox*>("ComPort");
  comPort->lineEdit()->clear();
  QTest::keyClicks(comPort->lineEdit(), QString::fromStdString(path));
}

// Types the port's path and clicks "Connect".
inline void ConnectTo(QWidget& window, const std::string& path) {
  TypePortName(window, path);
  QTest::mouseClick(window.findChild<QPushButton*>("BTConnect"), Qt::LeftButton);
}

// What the device received, once count bytes have arrived or five seconds
// have passed (the window keeps running meanwhile).
inline std::vector<uint8_t> DeviceReads(test::PtyPair& pty, std::size_t count) {
  std::vector<uint8_t> got;
  QElapsedTimer since;
  since.start();
  while (got.size() < count && since.elapsed() < 5000) {
    QTest::qWait(2);
    const std::vector<uint8_t> more = pty.Read(count - got.size(), std::chrono::milliseconds(20));
    got.insert(got.end(), more.begin(), more.end());
  }
  return got;
}

inline std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

inline bool LogHasLine(const LogStore& store, std::string_view part) {
  for (std::size_t i = 0; i < store.LineCount(); ++i) {
    if (store.Line(i).find(part) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace lorvex::uitest
