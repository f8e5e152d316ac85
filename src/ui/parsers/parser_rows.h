#pragma once
// The 16 rows of the parser window's table: number button, name, time and
// value cells, the graph radio button, hex cell, "Copy", "Paste", "Del",
// "Graph", the "Clear plotter buffer" button showing the fill, "Chart" and the
// match count. The rows show what the engine's row views and the store's
// settings say (Refresh); every click goes out as a signal with the row's
// parameter number 0..15.

#include <QColor>
#include <QWidget>
#include <array>

#include "parsers/hex_parser.h"

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

class ParserRows : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kRows = lorvex::HexParser::kParamCount;

  explicit ParserRows(QWidget* parent);

  // Shows the current list's rows; windowColour paints the cells that take
  // the window's colour.
  void Refresh(const lorvex::HexParser& engine, const lorvex::HexParserSettingsStore& store,
               const QColor& windowColour);
  // The row whose settings window is open: its number button is disabled and
  // its hex cell white on black; -1 for none.
  void SetEditedRow(int param);
  // The graph parameter's radio button checked (none for kNone): only its
  // "Clear plotter buffer" is enabled.
  void ShowGraphParam(int param);

  QPushButton* NumberButton(int param) const { return At(param).number; }

 signals:
  void NumberClicked(int param);
  void ValueClicked(int param);
  void GraphParamChosen(int param);
  void CopyClicked(int param);
  void PasteClicked(int param);
  void DeleteClicked(int param);
  void GraphClicked(int param);
  void ClearBufferClicked(int param);
  void ChartClicked(int param);
  void CountDoubleClicked(int param);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Row {
    QPushButton* number = nullptr;  // BtNum<N>
    QLabel* name = nullptr;         // LbName<N>
    QLabel* time = nullptr;         // LbTime<N>
    QLabel* value = nullptr;        // LbValue<N>
    QRadioButton* graph = nullptr;  // RbGraph<N>
    QLabel* hex = nullptr;          // LbHex<N>
    QPushButton* copy = nullptr;    // BtCopy<N>
    QPushButton* paste = nullptr;   // BtPaste<N>
    QPushButton* del = nullptr;     // BtDel<N>
    QPushButton* graphButton = nullptr;  // BtGraph<N>
    QPushButton* clearBuffer = nullptr;  // BtClrBuf<N>
    QPushButton* chart = nullptr;   // BtChart<N>
    QLabel* count = nullptr;        // LbCount<N>
  };

  const Row& At(int param) const { return rows_[static_cast<std::size_t>(param)]; }
  void ToggleNameAlignment();

  std::array<Row, kRows> rows_{};
  QButtonGroup* graphGroup_ = nullptr;
  int editedRow_ = -1;
  bool namesCentred_ = false;
};
