#include "ui/terminal/command_tools.h"

#include <QBoxLayout>
#include <QMainWindow>
#include <QPushButton>

#include "terminal/settings_session.h"
#include "ui/send/command_panel.h"
#include "ui/send/file_send_panel.h"
#include "ui/receive/log_settings_window.h"
#include "ui/ports/open_port_dialog.h"
#include "ui/receive/separation_panel.h"
#include "ui/terminal/tool_menu.h"
#include "ui/widgets/widget_helpers.h"
#include "ui/config/window_position.h"

CommandTools::CommandTools(lorvex::MainTerminal& terminal, const CommandToolsPlaces& places)
    : QObject(places.mainWindow), terminal_(terminal), mainWindow_(places.mainWindow) {
  commands_ = new CommandPanel(terminal_, mainWindow_);
  commands_->SetStatisticsPanel(places.statsPanel);
  places.column->addWidget(commands_);
  // "Send File..." sits under the statistics panel, in its column.
  fileSend_ = new FileSendPanel(terminal_, places.statsPanel->parentWidget());
  if (auto* statsColumn = qobject_cast<QBoxLayout*>(places.statsPanel->parentWidget()->layout())) {
    statsColumn->insertWidget(statsColumn->indexOf(places.statsPanel) + 1, fileSend_);
  }
  fileSend_->SetDataFolder([this] {
    return session_ != nullptr ? session_->config().Global().dataDir : std::string();
  });
  commands_->SetSendFileButton(fileSend_->SendFileButton());

  // The menu sits at the top of the right column, above the page buttons.
  // Where that column scrolls, the menu's own button stays above it in sight.
  QWidget* column = places.pages->parentWidget();
  menu_ = new ToolMenu(terminal_, mainWindow_, column);
  if (auto* columnLayout = qobject_cast<QBoxLayout*>(column->layout())) {
    columnLayout->insertWidget(0, menu_);
  }
  if (auto* scroll = EnclosingScrollArea(column)) {
    if (auto* outerLayout = qobject_cast<QBoxLayout*>(scroll->parentWidget()->layout())) {
      outerLayout->insertWidget(0, menu_->MenuButton());
    }
  }

  position_ = new WindowPositionTimers(
      terminal_, mainWindow_, places.pages->Page(SeparationPanel::kAddSettings));
  openPort_ = new TOpenPortError(mainWindow_);

  connect(menu_, &ToolMenu::DialogModeChanged, commands_, &CommandPanel::SetDialogMode);
  if (places.fontWindow != nullptr) {
    connect(places.fontWindow, &TFormFont::SettingsChanged, this, &CommandTools::PaintCommandLook);
  }
  menu_->AttachWindowControls({places.fontButton, places.pages, commands_});
  PaintCommandLook();
}

void CommandTools::SetSettingsSession(lorvex::SettingsSession* session) {
  session_ = session;
  commands_->SetSettingsSession(session);
  menu_->SetSettingsSession(session);
  if (session_ == nullptr) return;
  session_->config().SetStoreWindowFields([this] { commands_->StoreToSet(); });
  position_->Load(session_->config().Global());
  PaintCommandLook();
}

void CommandTools::LoadFromCore() {
  commands_->LoadFromCore();
  menu_->LoadFromCore();
  PaintCommandLook();
}

void CommandTools::HousekeepingTick() {
  commands_->RefreshFromCore();
  fileSend_->RefreshFromCore();
}

void CommandTools::CloseWindows() { menu_->CloseWindows(); }

void CommandTools::StoreAtExit() {
  if (session_ == nullptr) return;
  commands_->StoreToSet();
  menu_->StoreToGlobal();
  position_->Store(session_->config().Global());
}

// The command fields follow the log window settings as they change (not the
// stored copy of the last run): the sent colour for their text, the logs'
// background and bold.
void CommandTools::PaintCommandLook() {
  const lorvex::LogWindowSettings& s = terminal_.windowSettings();
  commands_->SetFieldLook(s.backgroundColour, s.sentColour, s.bold);
}
