#pragma once
// The progress of a command file being read: shown once loading takes longer
// than a moment, with a bar of the part of the file read and "Cancel". The
// window keeps working while it is shown; closing it cancels as well.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class CommandFileProgress final : public QDialog {
  Q_OBJECT

 public:
  explicit CommandFileProgress(QWidget* parent);

  // Shows the window (if hidden) with the file's name and the percentage read.
  void ShowPercent(const QString& fileName, int percent);
  int Percent() const;

 signals:
  // "Cancel", Escape or the window's frame: the file is not taken.
  void Cancelled();

 protected:
  void reject() override;

 private:
  QLabel* fileName_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QPushButton* cancel_ = nullptr;
};
