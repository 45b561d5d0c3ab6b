/*
 * Draws the graph into an image held in device pixels. Setters only store colours and font in the
 * settings, and drawing calls read them at that moment. Fills and text are first cut to the
 * picture, then scaled, and painted through a view of the image's buffer that carries no device
 * ratio; lines are plotted pixel by pixel into the image itself. The pen position links MoveTo,
 * LineTo and WriteText, each of which leaves it where the next line begins.
 */
#include "image/image_canvas.h"

#include <QColor>
#include <QGlyphRun>
#include <QPainter>
#include <QPointF>
#include <algorithm>
#include <cmath>

#include "image/line_pixels.h"

namespace rsq::image {

using graph::kImageHeight;
using graph::kImageWidth;
using graph::Rgb;

namespace {

QRgb ToQRgb(Rgb color) { return qRgb(color.red, color.green, color.blue); }

}  // namespace

// The image's size is computed with deviceRatio_, so that member must stay declared before image_.
// At 1.5 the image is 578 x 530, from 577.5 and 529.5.
ImageCanvas::ImageCanvas(double deviceRatio)
    : deviceRatio_(deviceRatio),
      image_(ToDevice(kImageWidth), ToDevice(kImageHeight), QImage::Format_RGB32),
      textShapes_(deviceRatio) {
  image_.setDevicePixelRatio(deviceRatio_);
  image_.fill(qRgb(255, 255, 255));
  textShapes_.SelectFont(settings_.fontName, settings_.fontPoints);
}

void ImageCanvas::SetBrushColor(Rgb color) { settings_.brush = color; }

void ImageCanvas::SetFontName(std::string_view name) {
  settings_.fontName = name;
  textShapes_.SelectFont(settings_.fontName, settings_.fontPoints);
}

void ImageCanvas::SetFontSize(int points) {
  settings_.fontPoints = points;
  textShapes_.SelectFont(settings_.fontName, settings_.fontPoints);
}

void ImageCanvas::SetFontColor(Rgb color) { settings_.fontColor = color; }

void ImageCanvas::SetPenColor(Rgb color) { settings_.pen = color; }

void ImageCanvas::FillRect(int left, int top, int right, int bottom) {
  const QRect area = Clipped(left, top, right, bottom);
  if (!area.isEmpty()) Fill(area, ToQRgb(settings_.brush));
}

void ImageCanvas::MoveTo(int x, int y) { position_ = QPoint(x, y); }

void ImageCanvas::LineTo(int x, int y) {
  Line(position_, QPoint(x, y), ToQRgb(settings_.pen));
  position_ = QPoint(x, y);
}

void ImageCanvas::WriteText(int x, int y, std::string_view text) {
  Text(QPoint(x, y), text, ToQRgb(settings_.fontColor), ToQRgb(settings_.brush));
  // The sum is made in 64 bits, as x near the top of the int range plus the width would overflow.
  // The pen moves even when the text lies wholly outside the picture.
  position_ = QPoint(graph::ClampToInt(int64_t{x} + textShapes_.ShapeOf(text).width), y);
}

int ImageCanvas::TextWidth(std::string_view text) { return textShapes_.ShapeOf(text).width; }

// Every text of a font is as high as the font's ascent and descent together.
int ImageCanvas::TextHeight(std::string_view) { return textShapes_.Height(); }

void ImageCanvas::Fill(const QRect& area, QRgb color) {
  // Qt's fill is vectorised; a plain loop over the pixels is several times slower.
  QPainter painter(&DevicePixels());
  painter.fillRect(ToDevice(area), QColor(color));
}

void ImageCanvas::Text(QPoint at, std::string_view text, QRgb color, QRgb boxColor) {
  const TextShapes::Shape& shape = textShapes_.ShapeOf(text);
  const int64_t x = at.x();
  const int64_t y = at.y();
  const QRect box = Clipped(x, y, x + shape.width, y + textShapes_.Height());
  if (box.isEmpty()) return;
  const QRect deviceBox = ToDevice(box);
  QPainter painter(&DevicePixels());
  painter.fillRect(deviceBox, QColor(boxColor));
  // The glyphs stay inside their box, as the box hides what lies beneath them.
  painter.setClipRect(deviceBox);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  painter.setPen(QColor(color));
  // Taken from the unclipped x, so a text that begins left of the picture loses its start instead
  // of shifting: x = -3 at 1.5 starts at -5 while its box starts at 0.
  const double left = std::round(static_cast<double>(x) * deviceRatio_);
  const double baseline = std::round(static_cast<double>(y + textShapes_.Ascent()) * deviceRatio_);
  painter.drawGlyphRun(QPointF(left, baseline), shape.glyphs);
}

QImage& ImageCanvas::DevicePixels() {
  // bits() first: a copy of the picture handed out makes it take a buffer of its own.
  uchar* const bits = image_.bits();
  // The view doesn't own the buffer, so it must be made anew once bits() has moved the picture to
  // another one. The first call always makes it.
  if (devicePixels_.constBits() != bits || devicePixels_.size() != image_.size()) {
    devicePixels_ =
        QImage(bits, image_.width(), image_.height(), image_.bytesPerLine(), image_.format());
  }
  return devicePixels_;
}

// Reversed or outside edges give an empty rectangle. (-10, 5, 20, 400) becomes 20 x 348 pixels at
// (0, 5).
QRect ImageCanvas::Clipped(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  const int x0 = static_cast<int>(std::max<int64_t>(left, 0));
  const int y0 = static_cast<int>(std::max<int64_t>(top, 0));
  const int x1 = static_cast<int>(std::min<int64_t>(right, kImageWidth));
  const int y1 = static_cast<int>(std::min<int64_t>(bottom, kImageHeight));
  if (x0 >= x1 || y0 >= y1) return QRect();
  return QRect(x0, y0, x1 - x0, y1 - y0);
}

int ImageCanvas::ToDevice(int coordinate) const {
  return static_cast<int>(std::lround(coordinate * deviceRatio_));
}

// Both edges are rounded rather than the size, so neighbours meet without gap or overlap: at 1.5,
// pixel 0 covers 0 and 1, pixel 1 covers only 2.
QRect ImageCanvas::ToDevice(const QRect& area) const {
  const int left = ToDevice(area.left());
  const int top = ToDevice(area.top());
  return QRect(left, top, ToDevice(area.left() + area.width()) - left,
               ToDevice(area.top() + area.height()) - top);
}

void ImageCanvas::Line(QPoint from, QPoint to, QRgb color) {
  // These bounds are inclusive, hence the - 1; they keep the unchecked writes to row[dx] inside
  // the image.
  const PixelBounds bounds{0, 0, kImageWidth - 1, kImageHeight - 1};
  ForEachLinePixel(from.x(), from.y(), to.x(), to.y(), bounds, [&](int px, int py) {
    const QRect square = ToDevice(QRect(px, py, 1, 1));
    for (int dy = square.top(); dy <= square.bottom(); ++dy) {
      QRgb* const row = reinterpret_cast<QRgb*>(image_.scanLine(dy));
      for (int dx = square.left(); dx <= square.right(); ++dx) row[dx] = color;
    }
  });
}

}  // namespace rsq::image
