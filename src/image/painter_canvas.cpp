#include "image/painter_canvas.h"

#include <QColor>
#include <QLineF>
#include <QPen>
#include <QRectF>
#include <algorithm>
#include <cstdint>

#include "image/canvas_font.h"
#include "image/vector_line.h"
#include "qt_text.h"

namespace rsq::image {

using graph::kImageHeight;
using graph::kImageWidth;

namespace {

QColor ToQColor(graph::Rgb color) { return QColor(color.red, color.green, color.blue); }

// The canvas font as its design draws it: hinting would round each advance to a whole pixel of
// the small size, and a reader scaling the page up would see the letters spaced unevenly. The
// smoothing is left to whoever shows the file.
QFont VectorFont(std::string_view name, int points) {
  QFont font = CanvasFont(name, points);
  font.setStyleStrategy(QFont::PreferNoShaping);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

}  // namespace

PainterCanvas::PainterCanvas(QPainter& painter) : painter_(painter) {
  painter_.setClipRect(QRect(0, 0, kImageWidth, kImageHeight));
  painter_.fillRect(QRect(0, 0, kImageWidth, kImageHeight), Qt::white);
  shapes_.SelectFont(fontName_, fontPoints_);
}

void PainterCanvas::SetFontName(std::string_view name) {
  fontName_ = name;
  shapes_.SelectFont(fontName_, fontPoints_);
}

void PainterCanvas::SetFontSize(int points) {
  fontPoints_ = points;
  shapes_.SelectFont(fontName_, fontPoints_);
}

void PainterCanvas::FillRect(int left, int top, int right, int bottom) {
  const int64_t x0 = std::max<int64_t>(left, 0);
  const int64_t y0 = std::max<int64_t>(top, 0);
  const int64_t x1 = std::min<int64_t>(right, kImageWidth);
  const int64_t y1 = std::min<int64_t>(bottom, kImageHeight);
  if (x0 >= x1 || y0 >= y1) return;
  painter_.fillRect(QRect(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                          static_cast<int>(y1 - y0)),
                    ToQColor(brushColor_));
}

void PainterCanvas::MoveTo(int x, int y) { position_ = QPoint(x, y); }

void PainterCanvas::LineTo(int x, int y) {
  const auto shape = ShapeOfLine(position_, QPoint(x, y));
  position_ = QPoint(x, y);
  if (!shape) return;
  if (shape->singlePixel) {
    painter_.fillRect(QRectF(shape->firstCentre - QPointF(0.5, 0.5), QSizeF(1, 1)),
                      ToQColor(penColor_));
    return;
  }
  painter_.setPen(QPen(ToQColor(penColor_), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter_.drawLine(QLineF(shape->firstCentre, shape->lastCentre));
}

void PainterCanvas::WriteText(int x, int y, std::string_view text) {
  const int width = shapes_.ShapeOf(text).width;
  painter_.fillRect(QRectF(x, y, width, shapes_.Height()), ToQColor(brushColor_));
  painter_.setFont(VectorFont(fontName_, fontPoints_));
  painter_.setPen(ToQColor(fontColor_));
  painter_.drawText(QPointF(x, static_cast<double>(y) + shapes_.Ascent()), ToQString(text));
  position_ =
      QPoint(static_cast<int>(std::clamp<int64_t>(int64_t{x} + width, INT32_MIN, INT32_MAX)), y);
}

}  // namespace rsq::image
