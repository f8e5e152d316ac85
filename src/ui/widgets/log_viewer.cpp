/*
 * Opens the file in the desktop's default program for its type. If none starts, it tells the user
 * through the prompt and returns false.
 */
#include "ui/widgets/log_viewer.h"

#include <QDesktopServices>
#include <QUrl>

#include "core/code_page.h"
#include "ui/widgets/ui_path.h"

bool OpenInViewer(const std::string& path, lorvex::Prompt& prompt) {
  if (QDesktopServices::openUrl(QUrl::fromLocalFile(FromPath(path)))) return true;
  prompt.ShowMessage("Cannot show the file " + lorvex::PathText(path) +
                     ": this desktop has no program set to open it");
  return false;
}
