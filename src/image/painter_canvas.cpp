#include "image/painter_canvas.h"

#include <QColor>
#include <QLineF>
#include <QPen>
#include <QRectF>

#include "image/canvas_font.h"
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
}

void PainterCanvas::FillRect(int left, int top, int right, int bottom) {
  if (const auto area = InPicture(left, top, right, bottom)) {
    painter_.fillRect(*area, ToQColor(brushColor_));
  }
}

void PainterCanvas::LineTo(int x, int y) {
  const auto shape = LineFromPen(QPoint(x, y));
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
  MovePastText(x, y, width);
}

}  // namespace rsq::image
