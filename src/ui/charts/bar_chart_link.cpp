/*
 * Connects a TFormParser to a TfrmBarChart. Open reads the stored centre and step for the chosen
 * parameter and list, and Closed writes them back to the same place.
 */
#include "ui/charts/bar_chart_link.h"

#include "parsers/hex_parser.h"
#include "ui/charts/bar_chart_window.h"
#include "ui/parsers/parser_window.h"

BarChartLink::BarChartLink(TFormParser* parser, TfrmBarChart* chart, QObject* parent)
    : QObject(parent), parser_(parser), chart_(chart) {
  // Every value is forwarded; the chart drops any that arrive while it is closed.
  parser_->SetBarValueSink([this](int64_t value) { chart_->AddBarValue(value); });
  connect(parser_, &TFormParser::barChartRequested, this, &BarChartLink::Open);
  connect(chart_, &TfrmBarChart::chartClosed, this, &BarChartLink::Closed);
  // Closing the parser closes the chart through done(), which emits chartClosed and so reaches
  // Closed.
  connect(parser_, &TFormParser::Closed, chart_, &QDialog::reject);
}

void BarChartLink::Open(int param, const QString& title) {
  lorvex::HexParser* engine = parser_->Engine();
  lorvex::HexParserSettingsStore* store = parser_->Store();
  // A request made while the chart is shown is ignored, so param_ and list_ still describe the
  // open chart.
  if (engine == nullptr || store == nullptr || chart_->IsChartOpen()) return;
  param_ = param;
  list_ = store->CurrentList();
  TfrmBarChart::Inputs in;
  in.title = title;
  in.colour = parser_->palette().color(QPalette::Window);
  in.buffer = &engine->Buffer(param);
  in.buffered = list_ == engine->BufferedList();
  if (param == lorvex::HexParser::kMathBuffer) {
    in.centre = math_.Centre(list_);
    in.stepIndex = math_.StepIndex(list_);
  } else {
    const lorvex::HexParamSettings& p = store->List(list_).params[static_cast<std::size_t>(param)];
    in.centre = p.barCentre;
    in.stepIndex = lorvex::StoredBarStepIndex(p);
  }
  parser_->SetBarChartOpen(true);
  chart_->OpenChart(in);
}

void BarChartLink::Closed(int64_t centre, int stepIndex) {
  parser_->SetBarChartOpen(false);
  lorvex::HexParserSettingsStore* store = parser_->Store();
  if (param_ == lorvex::HexParser::kMathBuffer) {
    math_.Store(list_, centre, stepIndex);
  } else if (store != nullptr && param_ >= 0) {
    store->StoreBarChart(list_, param_, centre, stepIndex);
  }
  // Marks that no chart is open, so Closed stores nothing for a row until Open runs again.
  param_ = -1;
}
