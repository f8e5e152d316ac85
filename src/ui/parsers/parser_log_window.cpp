/*
 * Sets the log window's object name and its title from kParserLogCaption. Open hands the colour to
 * the text-log base's OpenLog, then shows, raises and activates the window.
 */
#include "ui/parsers/parser_log_window.h"

#include <QString>

ParserLogWindow::ParserLogWindow(lorvex::Prompt& prompt, QWidget* parent)
    : TextLogWindow(prompt, "reLog", parent) {
  setObjectName("frmParserLog");
  setWindowTitle(QString::fromUtf8(lorvex::kParserLogCaption.data(),
                                   static_cast<qsizetype>(lorvex::kParserLogCaption.size())));
}

void ParserLogWindow::Open(uint32_t backgroundColour) {
  OpenLog(backgroundColour);
  show();
  raise();
  activateWindow();
}
