#include "graph/image_canvas.h"

#include <QColor>
#include <QGlyphRun>
#include <QPainter>
#include <QPointF>
#include <algorithm>
#include <limits>

#include "graph/line_pixels.h"

namespace rsq::graph {

namespace {

QRgb ToQRgb(Rgb color) { return qRgb(color.red, color.green, color.blue); }

int ClampToInt(int64_t value) {
  return static_cast<int>(
      std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

ImageCanvas::ImageCanvas()
    : image_(kImageWidth, kImageHeight, QImage::Format_RGB32),
      brushColor_(qRgb(255, 255, 255)),
      penColor_(qRgb(0, 0, 0)),
      fontColor_(qRgb(0, 0, 0)) {
  image_.fill(brushColor_);
  textShapes_.SelectFont(fontName_, fontPoints_);
}

const QImage& ImageCanvas::Image() const { return image_; }

void ImageCanvas::SetBrushColor(Rgb color) { brushColor_ = ToQRgb(color); }

void ImageCanvas::SetFontName(std::string_view name) {
  fontName_ = name;
  textShapes_.SelectFont(fontName_, fontPoints_);
}

void ImageCanvas::SetFontSize(int points) {
  fontPoints_ = points;
  textShapes_.SelectFont(fontName_, fontPoints_);
}

void ImageCanvas::SetFontColor(Rgb color) { fontColor_ = ToQRgb(color); }

void ImageCanvas::SetPenStyle(PenStyle /*style*/) {}

void ImageCanvas::SetPenColor(Rgb color) { penColor_ = ToQRgb(color); }

// A pen is never thinner than one pixel, nor wider than the picture.
void ImageCanvas::SetPenWidth(int width) {
  penWidth_ = std::clamp(width, 1, std::max(kImageWidth, kImageHeight));
}

void ImageCanvas::FillRect(int left, int top, int right, int bottom) {
  FillClipped(left, top, right, bottom, brushColor_);
}

void ImageCanvas::MoveTo(int x, int y) { position_ = QPoint(x, y); }

void ImageCanvas::LineTo(int x, int y) {
  if (penWidth_ == 1) {
    PlotThinLine(x, y);
  } else {
    // A wide pen's dot reaches into the picture from pixels just outside it.
    const int reach = penWidth_ - 1;
    const PixelBounds bounds{-reach, -reach, image_.width() - 1 + reach,
                             image_.height() - 1 + reach};
    ForEachLinePixel(position_.x(), position_.y(), x, y, bounds,
                     [this](int px, int py) { PlotWideDot(px, py); });
  }
  position_ = QPoint(x, y);
}

void ImageCanvas::TextOut(int x, int y, std::string_view text) {
  const TextShapes::Shape& shape = textShapes_.ShapeOf(text);
  const int64_t right = int64_t{x} + shape.width;
  const QRect box = Clipped(x, y, right, int64_t{y} + textShapes_.Height());
  if (!box.isEmpty()) {
    QPainter painter(&image_);
    painter.fillRect(box, QColor(brushColor_));
    // The glyphs stay inside their box, as the box hides what lies beneath them.
    painter.setClipRect(box);
    painter.setPen(QColor(fontColor_));
    for (const QGlyphRun& run : shape.glyphs) painter.drawGlyphRun(QPointF(x, y), run);
  }
  position_ = QPoint(ClampToInt(right), y);
}

int ImageCanvas::TextWidth(std::string_view text) { return textShapes_.ShapeOf(text).width; }

// Every text of a font is as high as the font's ascent and descent together.
int ImageCanvas::TextHeight(std::string_view) { return textShapes_.Height(); }

QRect ImageCanvas::Clipped(int64_t left, int64_t top, int64_t right, int64_t bottom) const {
  const int x0 = static_cast<int>(std::max<int64_t>(left, 0));
  const int y0 = static_cast<int>(std::max<int64_t>(top, 0));
  const int x1 = static_cast<int>(std::min<int64_t>(right, image_.width()));
  const int y1 = static_cast<int>(std::min<int64_t>(bottom, image_.height()));
  if (x0 >= x1 || y0 >= y1) return QRect();
  return QRect(x0, y0, x1 - x0, y1 - y0);
}

void ImageCanvas::FillClipped(int64_t left, int64_t top, int64_t right, int64_t bottom,
                              QRgb color) {
  const QRect area = Clipped(left, top, right, bottom);
  if (area.isEmpty()) return;
  // Qt's fill is vectorised; a plain loop over the pixels is several times slower.
  QPainter painter(&image_);
  painter.fillRect(area, QColor(color));
}

void ImageCanvas::PlotThinLine(int x, int y) {
  uchar* const bits = image_.bits();
  const qsizetype stride = image_.bytesPerLine();
  const QRgb color = penColor_;
  const PixelBounds bounds{0, 0, image_.width() - 1, image_.height() - 1};
  ForEachLinePixel(position_.x(), position_.y(), x, y, bounds, [&](int px, int py) {
    reinterpret_cast<QRgb*>(bits + py * stride)[px] = color;
  });
}

// A square centred on the pixel, one pixel further right and down when the width is even.
void ImageCanvas::PlotWideDot(int x, int y) {
  const int64_t before = (penWidth_ - 1) / 2;
  FillClipped(x - before, y - before, x - before + penWidth_, y - before + penWidth_, penColor_);
}

}  // namespace rsq::graph
