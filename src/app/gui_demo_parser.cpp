#include "app/gui_demo_parser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <cstdio>
#include <string>

#include "demo/demo_frames.h"
#include "parsers/hex_param_editor.h"
#include "parsers/hex_parser_settings_store.h"
#include "ui/terminal/main_window.h"

namespace {

// What a user types into "Parser HEX setting" for one value of the frame:
// header AA 55 in mask bytes 0 and 1, fixed length 10, int16 little-endian
// at first (low byte) and first + 1.
void SetUpTelemetryValue(lorvex::HexParserSettingsStore& store, int param, const char* name,
                         int first) {
  const uint32_t colour = 0xF0F0F0;
  lorvex::HexParamEditor e = store.OpenParameter(param, colour);
  e.SetEnabled(true);
  e.SetName(name);
  (void)e.SetType(static_cast<uint8_t>(lorvex::HexValueType::kInt16));
  (void)e.EditPosition(0, std::to_string(first));
  (void)e.EditPosition(1, std::to_string(first + 1));
  for (int i = 0; i < 2; ++i) {
    e.SetMaskUsed(i, true);
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", lorvex::kTelemetryHeader[i]);
    (void)e.EditMaskHex(i, hex);
  }
  e.SetFixedLength(true);
  (void)e.EditFixedLength(std::to_string(lorvex::kTelemetryFrameSize));
  e.SaveAndExit();
  store.CloseParameter(e);
}

template <typename T>
T* Control(TForm1& window, const char* name) {
  T* control = window.findChild<T*>(name);
  if (control == nullptr) std::fprintf(stderr, "lorvex: the window has no control %s\n", name);
  return control;
}

}  // namespace

bool PrepareDemoParser(TForm1& window, lorvex::HexParserSettingsStore& store) {
  // Frame bytes: AA 55, counter, sine, sawtooth, CRC (all 16-bit little-endian).
  SetUpTelemetryValue(store, 0, "Sine", 4);
  SetUpTelemetryValue(store, 1, "Sawtooth", 6);
  auto* readMode = Control<QComboBox>(window, "cbbReadMode");
  auto* pause = Control<QLineEdit>(window, "EdtPauseRx");
  auto* more = Control<QPushButton>(window, "BtAddFunctions");
  auto* parser = Control<QPushButton>(window, "BtParser");
  if (readMode == nullptr || pause == nullptr || more == nullptr || parser == nullptr) return false;
  readMode->setCurrentIndex(1);  // HEX: the parser reads the packets' hex text
  // The frames come every 100 ms: a pause of 20 ms cuts each one off alone.
  pause->setText("20");
  if (!parser->isVisible()) more->click();
  parser->click();
  // Ten frames a second: at "8:1" a sweep of the graph holds about ten seconds.
  if (auto* scale = window.findChild<QSlider*>("trckbr1")) scale->setValue(9);
  return true;
}

void ShowDemoChart(QWidget& chart) {
  if (chart.objectName() == "frmBarChart") {
    // Bins of 20: the sine's -1000..1000 fills a hundred of them.
    if (auto* step = chart.findChild<QSlider*>("TbStep")) step->setValue(4);
    return;
  }
  if (chart.objectName() != "FormGraph") return;
  // The oscilloscope shows the newest frames across the whole width at once,
  // scaled to them, over the dot grid and the value lines.
  for (const char* name : {"CBGrid", "CheckBox2", "CBAutoscale"}) {
    if (auto* box = chart.findChild<QCheckBox*>(name); box != nullptr && !box->isChecked()) {
      box->click();
    }
  }
  if (auto* mode = chart.findChild<QPushButton*>("BtOscilloscope")) mode->click();
}
