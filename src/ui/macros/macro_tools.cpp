/*
 * Builds the macro area at the end of the command panel (set selector, editor note and macro
 * tabs), puts the help panel right after the statistics panel, and creates the macro editor
 * window. It then binds the core objects it owns to these widgets. The core's panel, sets, hot
 * keys, help and editor talk back through hooks set in BindCore, and the window reaches them
 * through signal connections and an event filter. After construction the main window calls Start
 * once, then RxTick and HousekeepingTick from its timers, and LoadFromCore whenever it reloads its
 * panels.
 */
#include "ui/macros/macro_tools.h"

#include <QBoxLayout>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "terminal/settings_session.h"
#include "ui/send/command_panel.h"
#include "ui/macros/help_panel.h"
#include "ui/macros/macro_editor_window.h"
#include "ui/macros/macro_tabs.h"
#include "ui/send/sending_mode_panel.h"
#include "ui/macros/set_selector.h"
#include "ui/widgets/ui_text.h"

namespace {

// The pointer's position in global screen coordinates, the same frame as the globalPosition used
// in eventFilter.
lorvex::PointerPosition PointerNow() {
  const QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

// The character a key press types, in the 8-bit code page; 0 for none.
uint8_t TypedCharacter(const QKeyEvent* key) {
  // Esc maps to the hot keys' own code even though it types no printable character.
  if (key->key() == Qt::Key_Escape) return lorvex::HotKeys::kEscape;
  // Chords with Ctrl, Alt or Meta type nothing here, so Ctrl+A gives 0 and no hot key fires.
  if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) {
    return 0;
  }
  const std::string text = ToCp1251(key->text());
  // Only text of exactly one byte counts: Shift+A gives "A", 0x41. A key with no text, or text
  // that encodes to more than one byte, gives 0.
  if (text.size() != 1) return 0;
  const auto c = static_cast<uint8_t>(text[0]);
  // Control characters are dropped: Enter's "\r" is 0x0D, which is below 0x20, so it gives 0.
  return c >= 0x20 ? c : 0;
}

}  // namespace

// The core members are built in declaration order, which matches this list. sets_, keys_ and
// editor_ take panel_, and editor_ also takes help_, so each must stay declared after what it
// uses.
MacroTools::MacroTools(lorvex::SettingsSession& session, const MacroToolsPlaces& places)
    : QObject(places.mainWindow),
      session_(session),
      mainWindow_(places.mainWindow),
      commands_(places.commands),
      sendingModes_(places.sendingModes),
      logLabel_(places.logLabel),
      panel_(session),
      sets_(session, panel_),
      keys_(panel_),
      help_(session),
      editor_(panel_, help_) {
  area_ = new QWidget(commands_);
  area_->setObjectName("MacroArea");
  auto* areaLayout = new QVBoxLayout(area_);
  areaLayout->setContentsMargins(0, 0, 0, 0);
  areaLayout->setSpacing(2);
  selector_ = new SetSelector(sets_, panel_, session_.terminal(), area_);
  tabs_ = new MacroTabs(panel_, keys_, help_, area_);
  // The help panel is parented to the statistics panel's parent, so it can share that column.
  helpPanel_ =
      new HelpPanel(help_, commands_, places.statsPanel, places.statsPanel->parentWidget());
  selector_->AddToRow(tabs_->ViewSwitch(), 3);
  selector_->AddToRow(helpPanel_->SwitchButton());
  areaLayout->addWidget(selector_);
  areaLayout->addWidget(tabs_->EditorNote());
  areaLayout->addWidget(tabs_, 1);
  // If the command panel's layout is not a box layout, the area is not placed.
  if (auto* commandLayout = qobject_cast<QBoxLayout*>(commands_->layout())) {
    commandLayout->addWidget(area_, 1);
  }
  // The help panel takes turns with the statistics panel, in its place.
  if (auto* column = qobject_cast<QBoxLayout*>(places.statsPanel->parentWidget()->layout())) {
    column->insertWidget(column->indexOf(places.statsPanel) + 1, helpPanel_, 1);
  }
  helpPanel_->hide();
  editorWindow_ = new TFormEditHelpCmd(editor_, session_, mainWindow_);

  connect(tabs_, &MacroTabs::HelpChanged, helpPanel_, &HelpPanel::Repaint);
  connect(editorWindow_, &TFormEditHelpCmd::HelpLinesChanged, helpPanel_, &HelpPanel::Repaint);
  connect(tabs_, &MacroTabs::TabApplied, this, &MacroTools::TabApplied);
  // The connection is queued, so OpenEditor and its modal exec run only after the double click's
  // event handling has returned.
  connect(tabs_, &MacroTabs::EditorRequested, this, &MacroTools::OpenEditor,
          Qt::QueuedConnection);
  connect(sendingModes_, &SendingModePanel::MacroSideShown, this, &MacroTools::ShowMacroSide);
  BindCore();
  WatchWindowControls(places.connectButton);
}

// The session may outlive the window.
MacroTools::~MacroTools() { session_.config().SetStoreWindowFields({}); }

void MacroTools::BindCore() {
  lorvex::MacroPanelHooks hooks;
  // A macro chosen outside "When choosing" is in the core's command line:
  // the command panel shows it.
  hooks.putIntoCommandLine = [this](const std::string&) { commands_->RefreshFromCore(); };
  // Both focus hooks do nothing while their control is null.
  hooks.focusSendButton = [this] {
    if (send_ != nullptr) send_->setFocus();
  };
  hooks.focusCommandLine = [this] {
    if (commandLine_ != nullptr) commandLine_->setFocus();
  };
  hooks.storeWindowFields = [this] { commands_->StoreToSet(); };
  // Showing a set repaints the tabs, the selector and the help panel together.
  hooks.setShown = [this] { Repaint(); };
  panel_.SetHooks(std::move(hooks));

  lorvex::SettingsSetsHooks setHooks;
  setHooks.commandFileLoaded = [this] {
    return session_.terminal().sendingModes().CommandFileLoaded();
  };
  setHooks.setLoaded = [this](int) { emit SetLoaded(); };
  sets_.SetHooks(std::move(setHooks));

  // Writing the sets stores the command panel's fields and the set name.
  session_.config().SetStoreWindowFields(
      [this] { panel_.WriteListCmd(session_.CurrentSet()); });
}

void MacroTools::WatchWindowControls(QWidget* connectButton) {
  // The main window sees the key presses that no child control accepted, and eventFilter treats
  // these as hot keys.
  mainWindow_->installEventFilter(this);
  commandLine_ = commands_->CommandLine();
  suffix_ = commands_->SuffixField();
  connect_ = connectButton;
  send_ = commands_->SendButton();
  tabs_->SetSendButton(send_);
  for (QWidget* w : {commandLine_, suffix_, connect_}) {
    if (w == nullptr) continue;
    // Mouse tracking makes MouseMove arrive without a button held, so the help follows the pointer
    // over these three controls.
    w->setMouseTracking(true);
    w->installEventFilter(this);
  }
  // The send button needs only its Enter event, for its hint and focus, so it gets no mouse
  // tracking.
  send_->installEventFilter(this);
}

// While a command file is loaded its list takes the place of the macro panel
// and its view switch.
void MacroTools::ShowMacroSide(bool shown) {
  tabs_->setVisible(shown);
  tabs_->NameViewButton()->setVisible(shown);
  tabs_->CommandViewButton()->setVisible(shown);
}

void MacroTools::Start() {
  // The current set is read first, then the tab views are applied, then everything is painted from
  // the core.
  sets_.ReadListCmd(session_.CurrentSet());
  help_.ShowGeneralText();
  tabs_->ApplyTabView();
  selector_->ApplyTabView();
  LoadFromCore();
}

void MacroTools::LoadFromCore() {
  Repaint();
  helpPanel_->ApplyVisibility();
}

void MacroTools::Repaint() {
  tabs_->Repaint();
  selector_->Repaint();
  helpPanel_->Repaint();
}

// Clicks that the panel queued are sent from the 1 ms receive timer.
void MacroTools::RxTick() { panel_.SendQueuedClicks(); }

void MacroTools::HousekeepingTick() {
  // The help panel is repainted only when the help reports a change for the resting pointer.
  if (help_.HousekeepingTick(PointerNow())) helpPanel_->Repaint();
  ShowCommandFileState();
}

// Anything other than monitor mode counts as dialog mode, in which the send button takes the focus
// when the pointer enters it.
bool MacroTools::DialogMode() const { return !session_.MonitorMode(); }

// While a command file is loaded its list stands in for the macro panel
// (the sending mode panel hides it) and the selector panel is closed.
void MacroTools::ShowCommandFileState() {
  const bool loaded = session_.terminal().sendingModes().CommandFileLoaded();
  // This acts only when the loaded state changes, so the 100 ms tick does no work while the state
  // holds. On loading, the selector panel is closed once.
  if (loaded == commandFileShown_) return;
  commandFileShown_ = loaded;
  if (loaded) sets_.HideSelector();
  selector_->Repaint();
}

void MacroTools::TabApplied() {
  const lorvex::MacroTabView& v = panel_.TabView();
  selector_->ApplyTabView();
  // The window's pop-ups and the command file list are hidden on every tab change. The log label
  // and the file button follow the new tab's view.
  commands_->HidePopups();
  sendingModes_->CommandList()->hide();
  if (logLabel_ != nullptr) logLabel_->setVisible(v.logLabel);
  sendingModes_->ReadFileButton()->setVisible(v.cmdFileButton);
  Repaint();
}

void MacroTools::OpenEditor(int m) {
  // Open may decline, leaving IsOpen false, and then nothing is shown.
  editor_.Open(m);
  if (!editor_.IsOpen()) return;
  commands_->SendToPortPanel()->hide();
  Repaint();
  helpPanel_->ApplyVisibility();
  editorWindow_->ShowFromCore();
  // exec blocks until the editor window closes, so the editor is closed and the panels repainted
  // only after that.
  editorWindow_->exec();
  editor_.Close();
  Repaint();
  helpPanel_->ApplyVisibility();
}

bool MacroTools::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // Key presses at the main window go to the hot keys, and returning false lets them continue.
  if (watched == mainWindow_ && type == QEvent::KeyPress) {
    // Keys no control took: the hot keys of the macros, Esc shows the set again.
    if (const uint8_t c = TypedCharacter(static_cast<QKeyEvent*>(event)); c != 0) {
      keys_.HandleKey(c);
    }
    return false;
  }
  // Moves over any other watched object map to kOther and are ignored.
  if (type == QEvent::MouseMove) {
    lorvex::HelpControl control = lorvex::HelpControl::kOther;
    if (watched == commandLine_) control = lorvex::HelpControl::kCommandLine;
    if (watched == suffix_) control = lorvex::HelpControl::kSuffixField;
    if (watched == connect_) control = lorvex::HelpControl::kConnectButton;
    if (control != lorvex::HelpControl::kOther) {
      const QPoint p = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
      help_.MouseMoveOver(control, {p.x(), p.y()});
      helpPanel_->Repaint();
    }
    return false;
  }
  if (watched == send_ && type == QEvent::Enter) {
    const auto* line = qobject_cast<QLineEdit*>(commandLine_);
    const auto* suffix = qobject_cast<QLineEdit*>(suffix_);
    if (line != nullptr && suffix != nullptr) {
      // The hint is built from the current texts of the command line and the suffix field,
      // converted to the 8-bit code page and back.
      send_->setToolTip(
          FromCp1251(lorvex::SendButtonHint(ToCp1251(line->text()), ToCp1251(suffix->text()))));
    }
    if (DialogMode()) send_->setFocus();
  }
  // Every event returns false, so all watched controls still get their own handling.
  return false;
}
