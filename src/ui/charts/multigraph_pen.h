#pragma once
// The pen the multigraph's traces draw with: a QPainter on the plot bitmap
// that changes its QPen only when the channel's colour or width changes.

#include <QPainter>
#include <QPen>
#include <QPoint>
#include <cstdint>
#include <vector>

#include "charts/multigraph_channel.h"
#include "ui/widgets/ui_text.h"

struct MultiGraphPainterPen {
  explicit MultiGraphPainterPen(QPainter& painter) : p(painter) { polyline.reserve(3202); }

  QPainter& p;
  QPoint at;
  uint32_t colour = 0xFFFFFFFFu;  // none yet
  int width = 0;
  std::vector<QPoint> polyline;

  void Use(uint32_t c, int w) {
    if (c == colour && w == width) return;
    colour = c;
    width = w;
    p.setPen(QPen(FromBgr(c), w));
  }
  void MoveTo(int x, int y) { at = QPoint(x, y); }
  void LineTo(int x, int y) {
    const QPoint to(x, y);
    p.drawLine(at, to);
    at = to;
  }
  void TimeLine(int x, int top, int bottom, uint32_t c) {
    p.setPen(QPen(FromBgr(c), 1));
    p.drawLine(x, top, x, bottom);
    colour = 0xFFFFFFFFu;  // the trace's pen is set again
  }
  void Polyline(const lorvex::MultiGraphPoint* points, int count) {
    polyline.clear();
    for (int i = 0; i < count; ++i) polyline.emplace_back(points[i].x, points[i].y);
    if (!polyline.empty()) p.drawPolyline(polyline.data(), static_cast<int>(polyline.size()));
  }
};
