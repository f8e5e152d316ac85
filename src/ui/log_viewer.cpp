/*
 * Hands a local file to the desktop's default program; when none opens it, tells the user through
 * the prompt and returns false.
 */
#include "ui/log_viewer.h"

#include <QDesktopServices>
#include <QUrl>

#include "ui/ui_text.h"

bool OpenInViewer(const std::string& path, lorvex::Prompt& prompt) {
  if (QDesktopServices::openUrl(QUrl::fromLocalFile(FromCp1251(path)))) return true;
  prompt.ShowMessage("Cannot show the file " + path +
                     ": this desktop has no program set to open it");
  return false;
}
