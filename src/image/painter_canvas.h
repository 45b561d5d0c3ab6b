#pragma once

// The graph drawn as shapes and text on a painter, for a PDF: the same fills, lines and texts as
// the image canvas, in the same colours and fonts, one unit per picture pixel. Lines follow
// vector_line.h; texts are real text, in the font at its size in pixels, on their opaque box,
// which is as wide as the image canvas makes it.

#include <QPainter>
#include <QPoint>
#include <string>
#include <string_view>

#include "graph/canvas.h"
#include "image/text_shapes.h"

namespace rsq::image {

class PainterCanvas final : public graph::Canvas {
 public:
  // The painter must outlive the canvas.
  explicit PainterCanvas(QPainter& painter);

  void SetBrushColor(graph::Rgb color) override { brushColor_ = color; }
  void SetFontName(std::string_view name) override;
  void SetFontSize(int points) override;
  void SetFontColor(graph::Rgb color) override { fontColor_ = color; }
  void SetPenColor(graph::Rgb color) override { penColor_ = color; }

  void FillRect(int left, int top, int right, int bottom) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void WriteText(int x, int y, std::string_view text) override;
  int TextWidth(std::string_view text) override { return shapes_.ShapeOf(text).width; }
  int TextHeight(std::string_view) override { return shapes_.Height(); }

 private:
  QPainter& painter_;
  TextShapes shapes_;
  graph::Rgb brushColor_{255, 255, 255};
  graph::Rgb penColor_{0, 0, 0};
  graph::Rgb fontColor_{0, 0, 0};
  std::string fontName_ = "Arial";
  int fontPoints_ = 8;
  QPoint position_;
};

}  // namespace rsq::image
