// The multigraph's drawing speed, offscreen, at 1600 x 600.
//
// BM_LiveAppend16: live values handed to the real multigraph window, one to
// each of the 16 channels per packet (AddMultiGraphPoint: the segment drawn
// on the bitmap, the sweep restarting when full), the window repainting
// between batches. Reported: points per second.
//
// BM_PausedPage16: one decimated page of 524,288 points per channel for all
// 16 channels, drawn the way a paused page is: the points go into the
// per-column envelopes, then one polyline per channel on the bitmap.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>
#include <vector>

#include "charts/multigraph_page.h"
#include "charts/multigraph_sweep.h"
#include "parsers/hex_list_settings.h"
#include "parsers/plot_buffer.h"
#include "ui/charts/multigraph_pen.h"
#include "ui/charts/multigraph_window.h"

namespace {

constexpr double kDay0 = 46000.0;
constexpr double kMs = 1.0 / 86'400'000.0;
constexpr int kChannels = lorvex::MultiGraph::kChannels;

int64_t Wave(int c, double x) {
  return static_cast<int64_t>(400.0 * std::sin(x / (300.0 + 40.0 * c)) + 80.0 * std::sin(x * 1.7));
}

lorvex::HexListSettings ShownList() {
  lorvex::HexListSettings list;
  for (int c = 0; c < kChannels; ++c) {
    lorvex::HexParamSettings& p = list.params[static_cast<std::size_t>(c)];
    p.enabled = true;
    p.rowColour = 0x202020u * static_cast<uint32_t>(c % 7 + 1);
    lorvex::SetMultigraphChannel(p, {true, c % 2 == 0, -600, 600, 0, 0});
  }
  return list;
}

void BM_LiveAppend16(benchmark::State& state) {
  const lorvex::HexListSettings list = ShownList();
  TFormMultiGraph window(nullptr);
  window.resize(1935, 770);
  TFormMultiGraph::Inputs in;
  in.title = "MultiGraph [ bench ]";
  in.settings = &list;
  window.OpenMultiGraph(in, QColor(Qt::lightGray));
  QApplication::processEvents();
  constexpr int kPackets = 500;  // 8,000 points between repaints
  int64_t n = 0;
  for (auto _ : state) {
    for (int i = 0; i < kPackets; ++i, ++n) {
      const double x = static_cast<double>(n);
      bool full = false;
      for (int c = 0; c < kChannels; ++c)
        full = window.AddMultiGraphPoint(c, kDay0 + x * kMs, Wave(c, x)) || full;
      if (full) window.RedrawMultiGraph();
    }
    QApplication::processEvents();  // the repaints a live window would do
  }
  state.SetItemsProcessed(n * kChannels);
  state.counters["plot_width"] = window.Plot().width();
}
BENCHMARK(BM_LiveAppend16);

void BM_PausedPage16(benchmark::State& state) {
  std::vector<std::unique_ptr<lorvex::PlotBuffer>> buffers;
  lorvex::MultiGraphPager::Buffers pointers{};
  for (int c = 0; c < kChannels; ++c) {
    auto b = std::make_unique<lorvex::PlotBuffer>();
    for (std::size_t i = 0; i < lorvex::PlotBuffer::kPoints; ++i)
      b->Append(kDay0 + static_cast<double>(i) * kMs, Wave(c, static_cast<double>(i)));
    pointers[static_cast<std::size_t>(c)] = b.get();
    buffers.push_back(std::move(b));
  }
  const lorvex::HexListSettings list = ShownList();
  QImage image(1600, 600, QImage::Format_RGB32);
  lorvex::MultiGraph graph;
  graph.SetSize(image.width(), image.height());
  for (int c = 0; c < kChannels; ++c)
    lorvex::OpenChannel(graph.Channel(c), list.params[static_cast<std::size_t>(c)]);
  // The whole ring on 1600 columns: 328 points per column.
  graph.SetScale(lorvex::MultiGraphScale{1, 328});
  graph.SetPaused(true);
  lorvex::MultiGraphPager pager;
  constexpr int kPoints = static_cast<int>(lorvex::PlotBuffer::kPoints);
  for (auto _ : state) {
    pager.Open(pointers);  // the read positions at the write index 0
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::white);
    graph.Clear(true);
    MultiGraphPainterPen pen(painter);
    pager.Load(graph, lorvex::MultiGraphPageKind::kStart, kPoints, pen);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetItemsProcessed(state.iterations() * int64_t{kPoints} * kChannels);
}
BENCHMARK(BM_PausedPage16)->Unit(benchmark::kMillisecond);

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
