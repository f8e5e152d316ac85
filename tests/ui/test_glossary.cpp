// The glossary of controls stays true: every named control of every window has a row in
// docs/glossary.md, every row names a control that exists, and every core method a row cites
// is declared in the core. LORVEX_GLOSSARY_SKELETON=<file> writes the rows found, to start a
// new row from.

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>
#include <map>

#include "ports/add_port_sets.h"
#include "support/pty_pair.h"
#include "ui/ports/add_ports_window.h"
#include "ui/ports/forwarding_dialog.h"
#include "ui/packettools/packet_generator_window.h"
#include "ui/ports/log_port_window.h"
#include "ui/ports/multi_port_window.h"
#include "terminal/settings_session.h"
#include "ui/packettools/packet_counter_window.h"
#include "window_rig.h"

namespace {

// The window a control belongs to: the object name of its top-level widget.
QString WindowOf(const QWidget* w) {
  const QWidget* top = w->window();
  return top->objectName();
}

QString CaptionOf(const QWidget* w) {
  const QVariant text = w->property("text");
  if (text.isValid() && !text.toString().isEmpty()) return text.toString();
  const QVariant title = w->property("title");
  if (title.isValid() && !title.toString().isEmpty()) return title.toString();
  if (w->isWindow()) return w->windowTitle();
  return {};
}

// Every named control of the program's windows, keyed "window/name".
std::map<QString, const QWidget*> NamedControls(QWidget& mainWindow) {
  std::map<QString, const QWidget*> found;
  QList<QWidget*> all = mainWindow.findChildren<QWidget*>();
  all.append(&mainWindow);
  for (QWidget* top : QApplication::topLevelWidgets()) {
    all.append(top);
    all.append(top->findChildren<QWidget*>());
  }
  for (const QWidget* w : all) {
    const QString name = w->objectName();
    if (name.isEmpty() || name.startsWith("qt_")) continue;
    found[WindowOf(w) + "/" + name] = w;
  }
  return found;
}

struct Row {
  QString window, name, doneBy;
};

QList<Row> GlossaryRows() {
  QFile file(QStringLiteral(LORVEX_SOURCE_DIR "/docs/glossary.md"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QList<Row> rows;
  static const QRegularExpression cell(R"(^\|\s*`([^`]*)`\s*\|\s*`([^`]+)`\s*\|)");
  for (const QByteArray& raw : file.readAll().split('\n')) {
    const QString line = QString::fromUtf8(raw);
    const auto m = cell.match(line);
    if (!m.hasMatch()) continue;
    static const QRegularExpression bar(R"((?<!\\)\|)");
    const QStringList cells = line.split(bar);
    rows.append({m.captured(1), m.captured(2), cells.size() > 6 ? cells[6].trimmed() : QString()});
  }
  return rows;
}

// The declarations of the core's headers, to find the methods a row cites.
QString CoreHeaders() {
  QString all;
  QDirIterator it(QStringLiteral(LORVEX_SOURCE_DIR "/src"), {"*.h"}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (path.contains("/src/ui/") || path.contains("/src/app/")) continue;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) all += QString::fromUtf8(f.readAll());
  }
  return all;
}

}  // namespace

class GlossaryTest : public QObject {
  Q_OBJECT
 private slots:
  void everyNamedControlHasARowAndEveryRowAControl() {
    lorvex::uitest::WindowRig<lorvex::ManualClock> rig;
    // The ports' window, which the main window makes once settings are
    // loaded (this rig loads none).
    lorvex::test::TempDir folder;
    lorvex::AddPortSettingsStore addPortStore(folder.Path());
    lorvex::AddPortSetBinding addPortBinding(addPortStore, rig.terminal.additionalPorts());
    TFormAddPorts addPorts(rig.terminal, addPortBinding);
    lorvex::HubPortSettingsStore hubStore(folder.Path());
    TFormMultiPort multiPort(rig.terminal, hubStore);
    lorvex::GeneratorSettingsStore generatorStore(folder.Path());
    TBruteForce generator(rig.terminal, generatorStore);
    TFormSetSendData forwarding(1, {});  // opened by the hub window's "ReSend"
    TFormLogPort logPort;                // made by a hub row's "Log" on first use
    lorvex::SettingsSession session(folder.Path(), rig.terminal);
    TFormPacketsCNT packetCounter(rig.terminal, session);  // "Packet filtering"
    const auto controls = NamedControls(rig.window);
    const QList<Row> rows = GlossaryRows();

    if (const QByteArray out = qgetenv("LORVEX_GLOSSARY_SKELETON"); !out.isEmpty()) {
      QFile skeleton(QString::fromUtf8(out));
      QVERIFY(skeleton.open(QIODevice::WriteOnly));
      for (const auto& [key, w] : controls) {
        const QString caption = CaptionOf(w).replace('|', "\\|").replace('\n', ' ');
        skeleton.write(QString("| `%1` | `%2` | %3 | %4 |  |  |\n")
                           .arg(WindowOf(w), w->objectName(),
                                caption.isEmpty() ? QString() : "\"" + caption + "\"",
                                w->metaObject()->className())
                           .toUtf8());
      }
    }

    // A row names one control, or a numbered family with <N> in its name (`Bt<N>`).
    QSet<QString> listed;
    QList<QRegularExpression> families;
    for (const Row& row : rows) {
      const QString key = row.window + "/" + row.name;
      QVERIFY2(!listed.contains(key), qPrintable("listed twice: " + key));
      listed.insert(key);
      if (row.name.contains("<N>")) {
        QStringList parts = key.split("<N>");
        for (QString& part : parts) part = QRegularExpression::escape(part);
        const QString pattern = parts.join("[0-9]+");
        families.append(QRegularExpression(QRegularExpression::anchoredPattern(pattern)));
        bool any = false;
        for (const auto& [name, w] : controls) any = any || families.back().match(name).hasMatch();
        QVERIFY2(any, qPrintable("the glossary names a missing family: " + key));
      } else {
        QVERIFY2(controls.count(key), qPrintable("the glossary names a missing control: " + key));
      }
    }
    QStringList missing;
    for (const auto& [key, w] : controls) {
      if (listed.contains(key)) continue;
      bool inFamily = false;
      for (const QRegularExpression& family : families) {
        inFamily = inFamily || family.match(key).hasMatch();
      }
      if (!inFamily) missing.append(key);
    }
    QVERIFY2(missing.isEmpty(), qPrintable("controls without a glossary row: " + missing.join(", ")));
  }

  void everyCitedCoreMethodIsDeclared() {
    const QString headers = CoreHeaders();
    static const QRegularExpression cited(R"(`([A-Za-z_][A-Za-z0-9_]*)::([A-Za-z_][A-Za-z0-9_]*)`)");
    for (const Row& row : GlossaryRows()) {
      auto it = cited.globalMatch(row.doneBy);
      while (it.hasNext()) {
        const auto m = it.next();
        const QRegularExpression declared("\\b" + m.captured(2) + "\\s*\\(");
        QVERIFY2(headers.contains(declared),
                 qPrintable(row.name + " cites " + m.captured(0) + ", not declared in the core"));
      }
    }
  }
};

QTEST_MAIN(GlossaryTest)
#include "test_glossary.moc"
