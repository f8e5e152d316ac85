#pragma once
// The window "Settings" (TSettings, button "Directories"): the three folders
// of the global settings with their "..." buttons and "Save and Exit".

#include <QWidget>
#include <array>
#include <functional>

#include "config/global_settings.h"
#include "core/prompt.h"

class QLineEdit;
class QPushButton;

class TSettings : public QWidget {
  Q_OBJECT

 public:
  // Returns the chosen folder, or an empty text when the user cancelled.
  using FolderChooser = std::function<QString(const QString& title, const QString& start)>;

  TSettings(lorvex::Prompt& prompt, QWidget* parent);

  // The record the fields show and store; null leaves the window inert.
  void SetGlobalSettings(lorvex::GlobalSettings* global) { global_ = global; }
  // Replaces the system's folder browser (tests).
  void SetFolderChooser(FolderChooser chooser) { chooser_ = std::move(chooser); }

  // Shows the window with the stored folders.
  void Open();

 signals:
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BrowseClick(std::size_t field);
  void sendAnsBT1Click();
  void LoadFields();

  lorvex::Prompt& prompt_;
  lorvex::GlobalSettings* global_ = nullptr;
  FolderChooser chooser_;
  std::array<QLineEdit*, 3> fields_{};     // EdtDirLog, EditDirCmd, EditDirSendFile
  std::array<QPushButton*, 3> browse_{};  // the "..." buttons
  QPushButton* saveButton_ = nullptr;      // sendAnsBT1
};
