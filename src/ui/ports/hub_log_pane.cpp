/*
 * Appends code-page lines, coloured by their log colour, to a read-only unwrapped pane, emptying
 * it first once it passes kCharacterCap characters.
 */
#include "ui/ports/hub_log_pane.h"

#include <QTextCharFormat>
#include <QTextCursor>

#include "ui/widgets/ui_text.h"
#include "ui/widgets/widget_colours.h"

HubLogPane::HubLogPane(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName("CWinOut");
  setReadOnly(true);
  setLineWrapMode(QPlainTextEdit::NoWrap);
}

void HubLogPane::AddLine(std::string_view line, lorvex::LogColour colour, lorvex::Direction) {
  if (document()->characterCount() > kCharacterCap) clear();
  QTextCharFormat format;
  // Colour 0 leaves the foreground unset, so the pane's own text colour shows.
  if (colour != 0) format.setForeground(FromBgr(colour));
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::End);
  // A new block is opened only after existing text, so the first line does not follow an empty
  // one.
  if (!document()->isEmpty()) cursor.insertBlock();
  cursor.insertText(FromCp1251(line), format);
}
