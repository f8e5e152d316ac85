#pragma once
// An edit whose text is stored only when the user is done: typing shows it
// bold, Enter or leaving the field asks to store, Esc asks to show the
// stored text again. The window answers through ShowStored (taken) or
// ShowRefused (red, nothing stored). It also reports the clicks and the
// Down-arrow key the emulator's rows react to.

#include <QLineEdit>

class StoredLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit StoredLineEdit(const QString& name, QWidget* parent = nullptr);

  // Shows a stored text: normal weight, normal colour, nothing pending.
  void ShowStored(const QString& text);
  // The typed text was not taken: red; it stays pending until shown again.
  void ShowRefused();
  // Typed since the text was last shown.
  bool Pending() const { return pending_; }

 signals:
  void StoreRequested(const QString& text);
  void Abandoned();
  void Clicked();
  void DoubleClicked();
  void DownPressed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void Typed();
  void SetBold(bool bold);

  bool pending_ = false;
};
