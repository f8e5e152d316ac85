#pragma once
// The dialog "All options must be enabled" (TFormWarnMG): shown by the
// parser window's "MultiGraph" when an option the multigraph relies on is
// off. Its four controls mirror the parser's options; a click sets the
// parser's option at once (optionClicked). "ОК" lets the multigraph open,
// "Exit" does not. It opens window-modal with open(): reception goes on.

#include <QDialog>
#include <array>

class QAbstractButton;
class QPushButton;

class TFormWarnMG : public QDialog {
  Q_OBJECT

 public:
  enum Option {
    kEnableList = 0,  // "Enable this list"
    kUseBuffers,      // the current list is the buffered list
    kTimeSync,        // "Sync. of graphs by time"
    kBuffering,       // "Write plotter data to buffers"
  };
  using Options = std::array<bool, 4>;

  explicit TFormWarnMG(QWidget* parent);

  // All four on: the multigraph needs no warning.
  static bool AllSet(const Options& options);
  // Shows the parser's options and opens.
  void Ask(const Options& options);

 signals:
  void optionClicked(int option, bool on);

 private:
  std::array<QAbstractButton*, 4> options_{};
  QPushButton* ok_ = nullptr;
  QPushButton* exit_ = nullptr;
};
