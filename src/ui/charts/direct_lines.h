#pragma once
// Thin trace segments written straight into an RGB32 image. The charts' traces
// are made of segments that span at most one column (to the next column, or
// within one); QPainter's general line code costs microseconds for a tall
// one, which a noisy signal makes of every segment. Bold pens, and an image
// whose data a copy shares, go through QPainter.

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

// Rows y0..y1 (either order) of column x, clipped to the image.
inline void DirectColumn(QImage& image, QRgb colour, int x, int y0, int y1) {
  if (x < 0 || x >= image.width()) return;
  const int top = std::max(std::min(y0, y1), 0);
  const int bottom = std::min(std::max(y0, y1), image.height() - 1);
  if (top > bottom) return;
  const qsizetype stride = image.bytesPerLine();
  // constScanLine: the image is not shared (DirectLineTarget checked), so no
  // detach is needed and a painter keeps drawing on the same pixels.
  auto* row = const_cast<uchar*>(image.constScanLine(top)) + x * 4;
  for (int y = top; y <= bottom; ++y, row += stride) *reinterpret_cast<QRgb*>(row) = colour;
}

// A segment of at most one column's width: the first half of its rows in the
// column it starts in, the rest in the next, both end points set.
inline void DirectSegment(QImage& image, QRgb colour, QPoint from, QPoint to) {
  const int dy = to.y() - from.y();
  if (from.x() == to.x()) {
    DirectColumn(image, colour, from.x(), from.y(), to.y());
    return;
  }
  if (std::abs(dy) <= 1) {
    DirectColumn(image, colour, from.x(), from.y(), from.y());
    DirectColumn(image, colour, to.x(), to.y(), to.y());
    return;
  }
  const int mid = from.y() + dy / 2;
  const int step = dy > 0 ? 1 : -1;
  DirectColumn(image, colour, from.x(), from.y(), mid);
  DirectColumn(image, colour, to.x(), mid + step, to.y());
}

// Whether a segment can be written directly.
inline bool IsNearSegment(QPoint from, QPoint to) { return std::abs(to.x() - from.x()) <= 1; }
