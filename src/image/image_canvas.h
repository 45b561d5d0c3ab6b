#pragma once

// The canvas of the graph image: a 385 x 353 picture that the window shows, held in the
// screen's own pixels at a device ratio (1.5 at 150 % scaling) so that it is drawn sharp rather
// than stretched. Every operation works in the picture's pixels and is drawn scaled: a pixel of
// a line or fill covers the device pixels from round(x * ratio) to round((x + 1) * ratio), and
// text is laid out in the font at ratio times its size. At a ratio of 1 the device pixels are the
// picture's. Lines are written straight into the pixels by our own rasterizer, for the end-pixel
// rule; fills and text go through Qt's painter and font engine. Everything is clipped to the
// picture. A new canvas is white, with graph::CanvasSettings' defaults (a white brush, a black
// pen, black 8-point "Arial"). It stays at the ratio it was made at: a picture for another ratio
// is drawn again on a new canvas (graph::RecordingCanvas).

#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <string_view>

#include "graph/canvas.h"
#include "image/text_shapes.h"

namespace rsq::image {

class ImageCanvas final : public graph::Canvas {
 public:
  explicit ImageCanvas(double deviceRatio = 1.0);

  // In device pixels, with the device ratio set on it.
  const QImage& Image() const { return image_; }
  double DeviceRatio() const { return deviceRatio_; }
  // Where the next LineTo starts.
  QPoint PenPosition() const { return position_; }

  void SetBrushColor(graph::Rgb color) override;
  void SetFontName(std::string_view name) override;
  void SetFontSize(int points) override;
  void SetFontColor(graph::Rgb color) override;
  void SetPenColor(graph::Rgb color) override;

  void FillRect(int left, int top, int right, int bottom) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void WriteText(int x, int y, std::string_view text) override;
  int TextWidth(std::string_view text) override;
  int TextHeight(std::string_view text) override;

 private:
  void Fill(const QRect& area, QRgb color);
  void Line(QPoint from, QPoint to, QRgb color);
  void Text(QPoint at, std::string_view text, QRgb color, QRgb boxColor);
  // The picture's pixels, for a painter that works in device pixels. The same view is kept as
  // long as the picture keeps its buffer, so Qt's paint engine is made once, not per text.
  QImage& DevicePixels();
  // The part of the rectangle (right and bottom edges excluded) that lies in the picture.
  static QRect Clipped(int64_t left, int64_t top, int64_t right, int64_t bottom);
  // Device pixels of a rectangle of picture pixels.
  QRect ToDevice(const QRect& area) const;
  int ToDevice(int coordinate) const;

  double deviceRatio_;
  QImage image_;
  QImage devicePixels_;
  graph::CanvasSettings settings_;
  TextShapes textShapes_;
  QPoint position_;
};

}  // namespace rsq::image
