#pragma once
// The hub's log pane (CWinOut): the lines of the selected hub port, packets
// and sent lines alike. It is emptied before a line when it holds more than
// 15000 characters.

#include <QPlainTextEdit>
#include <string_view>

#include "ports/side_port.h"

class HubLogPane : public QPlainTextEdit, public lorvex::PortLogSink {
  Q_OBJECT

 public:
  static constexpr int kCharacterCap = 15000;

  explicit HubLogPane(QWidget* parent = nullptr);
  void AddLine(std::string_view line, lorvex::LogColour colour,
               lorvex::Direction direction) override;
};
