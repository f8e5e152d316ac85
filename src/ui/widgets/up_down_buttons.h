#pragma once
// A pair of small arrow buttons beside an edit field. The stepping rule
// belongs to whoever listens: the window asks the core for the next value.

#include <QWidget>

class QToolButton;

class UpDownButtons : public QWidget {
  Q_OBJECT

 public:
  explicit UpDownButtons(QWidget* parent = nullptr);
  QToolButton* UpButton() const { return up_; }
  QToolButton* DownButton() const { return down_; }

 signals:
  void Up();
  void Down();

 private:
  QToolButton* up_;
  QToolButton* down_;
};
