#pragma once
// The pen the graph sweep draws with: lines on a QPainter, the time lines in
// their colour from y = 2 to H - 2, then back to the trace's pen.
//
// Every segment of a trace spans at most one column (the next column, or the
// same one when several points share it). A thin opaque pen on a plain RGB32
// image writes those segments' pixels straight into the image: QPainter's
// general line code costs several microseconds for a tall segment, which a
// noisy signal at a flood of packets makes of every one. Bold lines, and an
// image shared with a copy, go through QPainter.

#include <QColor>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <algorithm>
#include <cstdlib>

// The image p paints on when line can be written into it directly; else null.
inline QImage* DirectLineTarget(QPainter& p, const QPen& line) {
  if (line.widthF() > 1.0 || line.style() != Qt::SolidLine || line.color().alpha() != 255 ||
      p.hasClipping() || !p.transform().isIdentity() ||
      p.renderHints().testFlag(QPainter::Antialiasing) ||
      p.compositionMode() != QPainter::CompositionMode_SourceOver) {
    return nullptr;
  }
  QPaintDevice* device = p.device();
  if (device == nullptr || device->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(device);
  // Writing into an image whose data a copy shares would change the copy too.
  if (image->format() != QImage::Format_RGB32 || !image->isDetached()) return nullptr;
  return image;
}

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
    if (direct != nullptr && std::abs(x - at.x()) <= 1) {
      Segment(at, to);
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

 private:
  // A segment to the next column: the first half of its rows in the column it
  // starts in, the rest in the next, both end points set.
  void Segment(QPoint from, QPoint to) {
    const int dy = to.y() - from.y();
    if (from.x() == to.x()) {
      Column(from.x(), from.y(), to.y());
      return;
    }
    if (std::abs(dy) <= 1) {
      Column(from.x(), from.y(), from.y());
      Column(to.x(), to.y(), to.y());
      return;
    }
    const int mid = from.y() + dy / 2;
    const int step = dy > 0 ? 1 : -1;
    Column(from.x(), from.y(), mid);
    Column(to.x(), mid + step, to.y());
  }
  // Rows y0..y1 (either order) of column x, clipped to the image.
  void Column(int x, int y0, int y1) {
    if (x < 0 || x >= direct->width()) return;
    const int top = std::max(std::min(y0, y1), 0);
    const int bottom = std::min(std::max(y0, y1), direct->height() - 1);
    if (top > bottom) return;
    const QRgb colour = line.color().rgb();
    const qsizetype stride = direct->bytesPerLine();
    // constScanLine: the image is not shared (checked), so no detach is needed
    // and the painter keeps drawing on the same pixels.
    auto* row = const_cast<uchar*>(direct->constScanLine(top)) + x * 4;
    for (int y = top; y <= bottom; ++y, row += stride) *reinterpret_cast<QRgb*>(row) = colour;
  }
};
