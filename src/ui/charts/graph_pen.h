#pragma once
// The pen the graph sweep draws with: lines on a QPainter, the time lines in
// their colour from y = 2 to H - 2, then back to the trace's pen. Thin
// segments go straight into the image (direct_lines.h).

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>

#include "ui/charts/direct_lines.h"

struct GraphPainterPen {
  QPainter& p;
  QPen line;
  QColor timeColour;
  int height;
  QPoint at;
  QImage* direct = DirectLineTarget(p, line);

  void MoveTo(int x, int y) { at = QPoint(x, y); }
  void LineTo(int x, int y) {
    const QPoint to(x, y);
    if (direct != nullptr && IsNearSegment(at, to)) {
      DirectSegment(*direct, line.color().rgb(), at, to);
    } else {
      p.drawLine(at, to);
    }
    at = to;
  }
  void TimeLine(int x) {
    p.setPen(QPen(timeColour, 1));
    p.drawLine(x, 2, x, height - 2);
    p.setPen(line);
  }
};
