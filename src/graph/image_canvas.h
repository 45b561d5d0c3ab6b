#pragma once

// The canvas of the graph image: a 385 x 353 picture in memory that the window shows. Lines are
// written straight into the pixels by our own rasterizer, for the end-pixel rule; fills and text
// go through Qt's painter and font engine. Everything is clipped to the picture. A new canvas is
// white, with a white brush, a black solid pen one pixel wide and black 8-point "Arial". There
// is one pen style, solid.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <string>
#include <string_view>

#include "graph/canvas.h"
#include "graph/text_shapes.h"

namespace rsq::graph {

class ImageCanvas final : public Canvas {
 public:
  ImageCanvas();

  const QImage& Image() const;
  // Where the next LineTo starts.
  QPoint PenPosition() const { return position_; }

  void SetBrushColor(Rgb color) override;
  void SetFontName(std::string_view name) override;
  void SetFontSize(int points) override;
  void SetFontColor(Rgb color) override;
  void SetPenStyle(PenStyle style) override;
  void SetPenColor(Rgb color) override;
  void SetPenWidth(int width) override;

  void FillRect(int left, int top, int right, int bottom) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void TextOut(int x, int y, std::string_view text) override;
  int TextWidth(std::string_view text) override;
  int TextHeight(std::string_view text) override;

 private:
  // The part of the rectangle (right and bottom edges excluded) that lies in the picture.
  QRect Clipped(int64_t left, int64_t top, int64_t right, int64_t bottom) const;
  void FillClipped(int64_t left, int64_t top, int64_t right, int64_t bottom, QRgb color);
  // A line of the one-pixel pen from the pen position to (x, y), end pixel excluded.
  void PlotThinLine(int x, int y);
  // The dot of a wider pen at a pixel of its line.
  void PlotWideDot(int x, int y);

  QImage image_;
  QRgb brushColor_;
  QRgb penColor_;
  int penWidth_ = 1;
  std::string fontName_ = "Arial";
  int fontPoints_ = 8;
  QRgb fontColor_;
  TextShapes textShapes_;
  QPoint position_;
};

}  // namespace rsq::graph
