#pragma once
// The pen the multigraph's traces draw with: a QPainter on the plot bitmap
// that changes its QPen only when the channel's colour or width changes.

#include <QPainter>
#include <QPen>
#include <QLine>
#include <QPoint>
#include <cstdint>
#include <vector>

#include "charts/multigraph_channel.h"
#include "ui/charts/direct_lines.h"
#include "ui/widgets/ui_text.h"

struct MultiGraphPainterPen {
  explicit MultiGraphPainterPen(QPainter& painter) : p(painter) { segments.reserve(3202); }

  QPainter& p;
  QPoint at;
  uint32_t colour = 0xFFFFFFFFu;  // none yet
  int width = 0;
  std::vector<QLine> segments;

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
  // As separate segments: a wide pen strokes a zigzag polyline as one
  // self-overlapping outline, which is many times slower to fill.
  // A thin pen writes the segments (each at most a column wide) straight
  // into the image.
  void Polyline(const lorvex::MultiGraphPoint* points, int count) {
    if (QImage* image = DirectLineTarget(p, p.pen()); image != nullptr) {
      const QRgb rgb = p.pen().color().rgb();
      for (int i = 1; i < count; ++i) {
        const QPoint from(points[i - 1].x, points[i - 1].y);
        const QPoint to(points[i].x, points[i].y);
        if (IsNearSegment(from, to)) {
          DirectSegment(*image, rgb, from, to);
        } else {
          p.drawLine(from, to);
        }
      }
      return;
    }
    segments.clear();
    for (int i = 1; i < count; ++i)
      segments.emplace_back(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
    if (!segments.empty()) p.drawLines(segments.data(), static_cast<int>(segments.size()));
  }
};
