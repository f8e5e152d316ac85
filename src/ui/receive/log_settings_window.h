#pragma once
// The window "Log window settings" (TFormFont): font size and boldness of the
// logs, line and background colours and the quiet-line indication. Controls
// write the live record at once so the logs follow while the user tries
// values; "Save && Exit" keeps them, any other close restores what was there
// when the window opened (rules of LogWindowSettingsEditor).

#include <QColor>
#include <QWidget>
#include <functional>

#include "receive/log_window_settings.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

class TFormFont : public QWidget {
  Q_OBJECT

 public:
  // Asks the user for a colour; an invalid result means cancelled.
  using ColourChooser = std::function<QColor(const QColor& current, const QString& title)>;

  explicit TFormFont(lorvex::LogWindowSettings& settings, QWidget* parent = nullptr);

  // Tests replace the colour dialog.
  void SetColourChooser(ColourChooser chooser) { chooseColour_ = std::move(chooser); }
  const lorvex::LogWindowSettingsEditor& Editor() const { return editor_; }

 signals:
  // The live settings changed; the main window applies them to its views.
  void SettingsChanged();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void ShowValues();
  void PickColour(QPushButton* button, lorvex::LogColour current, const QString& title,
                  void (lorvex::LogWindowSettingsEditor::*set)(lorvex::LogColour));

  // Handlers.
  void TrackBar1Change(int size);
  void chk1Click(bool on);
  void Button1Click();
  void Button2Click();
  void Button4Click();
  void chk2Click(bool on);
  void edt1Change(const QString& text);
  void Button5Click();
  void Button3Click();

  lorvex::LogWindowSettingsEditor editor_;
  ColourChooser chooseColour_;
  bool saving_ = false;

  QSlider* fontSize_ = nullptr;
  QLabel* fontSizeValue_ = nullptr;
  QCheckBox* bold_ = nullptr;
  QPushButton* sentColour_ = nullptr;
  QPushButton* receivedColour_ = nullptr;
  QPushButton* backgroundColour_ = nullptr;
  QCheckBox* quietIndication_ = nullptr;
  QLineEdit* quietTime_ = nullptr;
  QPushButton* quietColour_ = nullptr;
  QPushButton* saveAndExit_ = nullptr;
  QLabel* sentSwatch_ = nullptr;
  QLabel* receivedSwatch_ = nullptr;
  QLabel* backgroundSwatch_ = nullptr;
  QLabel* quietSwatch_ = nullptr;
};
