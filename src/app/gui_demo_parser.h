#pragma once
// The parser set-up behind the pictures of the chart windows (lorvex --demo
// --screenshot FILE --window TFormGraph): the current list reads the demo
// device's telemetry frames, the parser window is open and running, so the
// charts have values to show when their button is pressed.

class QWidget;
class TForm1;

namespace lorvex {
class HexParserSettingsStore;
}

// Parameters 1 and 2 of the current list become "Sine" and "Sawtooth", the
// two signed 16-bit values of the telemetry frame (10 bytes starting AA 55);
// the terminal shows HEX, cuts packets at a 20 ms pause and the parser
// window is opened. False (with a line
// on standard error) when a control is missing.
bool PrepareDemoParser(TForm1& window, lorvex::HexParserSettingsStore& store);

// After the chart's button opened it: the graph switches to the oscilloscope
// with autoscale, grid and value lines on; the bar chart takes bins of 20.
void ShowDemoChart(QWidget& chart);
