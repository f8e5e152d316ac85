// The graph's drawing speed, offscreen.
//
// BM_OscilloscopeRedraw: one redraw of a full ring (524,288 points) as the
// oscilloscope does it: the ring copied into the view (empty values to 0),
// the bitmap cleared and the view drawn at 256 points per column into a
// 1600 x 600 image. Target: at most 16 ms per redraw.
//
// BM_PlotterAppend: points handed to the real graph window in plotter mode
// (AddGraphPoint: the segment drawn on the bitmap, the read-out, the sweep's
// progress), with the window repainting between batches of 4,000 (50 Hz at the
// target rate). Target: at least 200,000 points per second. BM_PlotterAppendNoise:
// the same with values jumping over the whole range.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>
#include <vector>

#include "charts/graph_inputs.h"
#include "core/prompt.h"
#include "charts/graph_scale.h"
#include "charts/graph_sweep.h"
#include "parsers/plot_buffer.h"
#include "ui/charts/graph_pen.h"
#include "ui/charts/graph_window.h"

namespace {

constexpr double kDay0 = 46000.0;
constexpr double kMs = 1.0 / 86'400'000.0;

std::unique_ptr<lorvex::PlotBuffer> FilledBuffer() {
  auto buffer = std::make_unique<lorvex::PlotBuffer>();
  for (std::size_t i = 0; i < lorvex::PlotBuffer::kPoints; ++i) {
    const double x = static_cast<double>(i);
    const auto v = static_cast<int64_t>(400.0 * std::sin(x / 900.0) + 80.0 * std::sin(x * 1.7));
    buffer->Append(kDay0 + x * kMs, v);
  }
  return buffer;
}

void BM_OscilloscopeRedraw(benchmark::State& state) {
  const std::unique_ptr<lorvex::PlotBuffer> buffer = FilledBuffer();
  QImage image(1600, 600, QImage::Format_RGB32);
  std::vector<lorvex::PlotPoint> view(lorvex::PlotBuffer::kPoints);
  lorvex::GraphSweep sweep;
  const double u = lorvex::UnitsPerPixel(600, -600, image.height());
  auto rowOf = [&](int64_t v) { return lorvex::ValueRow(v, -600, u, image.height()); };
  for (auto _ : state) {
    const uint32_t start = buffer->WriteIndex();
    for (std::size_t i = 0; i < view.size(); ++i) {
      lorvex::PlotPoint p = (*buffer)[(start + i) & lorvex::PlotBuffer::kIndexMask];
      if (p.value == -2147483647) p.value = 0;
      view[i] = p;
    }
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::white);
    const QPen line(Qt::black, 1);
    painter.setPen(line);
    sweep.Reset(image.width(), lorvex::kGraphScaleMin);
    GraphPainterPen pen{painter, line, Qt::gray, image.height(), QPoint(0, 0)};
    sweep.DrawView(view.data(), view.size(), rowOf, pen);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(view.size()));
}
BENCHMARK(BM_OscilloscopeRedraw)->Unit(benchmark::kMillisecond);

// signal: a smooth sine (segments of a row or two), or noise over the whole
// range (every segment a tall one), as a flood of packets from a noisy source.
void PlotterAppend(benchmark::State& state, bool noise) {
  const std::unique_ptr<lorvex::PlotBuffer> buffer = std::make_unique<lorvex::PlotBuffer>();
  lorvex::RecordingPrompt prompt;
  TFormGraph graph(prompt, nullptr);
  lorvex::GraphInputs inputs;
  inputs.title = "Graph [ bench ]";
  inputs.range = lorvex::GraphRange{600, -600};
  inputs.buffer = buffer.get();
  graph.OpenGraph(inputs, QColor(Qt::lightGray));
  QApplication::processEvents();
  constexpr int kBatch = 4000;  // 200,000 points/s with a repaint 50 times a second
  int64_t n = 0;
  uint32_t random = 12345;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i, ++n) {
      const double x = static_cast<double>(n);
      random = random * 1664525u + 1013904223u;
      const int64_t v = noise ? static_cast<int64_t>(random >> 21) - 1024
                              : static_cast<int64_t>(500.0 * std::sin(x / 50.0));
      graph.AddGraphPoint(kDay0 + x * kMs, v);
    }
    QApplication::processEvents();  // the repaints a live window would do
  }
  state.SetItemsProcessed(n);
}

void BM_PlotterAppend(benchmark::State& state) { PlotterAppend(state, false); }
BENCHMARK(BM_PlotterAppend);
void BM_PlotterAppendNoise(benchmark::State& state) { PlotterAppend(state, true); }
BENCHMARK(BM_PlotterAppendNoise);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
