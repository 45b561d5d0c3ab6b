#pragma once

// The graph drawn as shapes and text on a painter, for a PDF: the same fills, lines and texts as
// the image canvas, in the same colours and fonts, one unit per picture pixel. Lines follow
// vector_canvas.h; texts are real text, in the font at its size in pixels, on their opaque box,
// which is as wide as the image canvas makes it.

#include <QPainter>
#include <string_view>

#include "image/vector_canvas.h"

namespace rsq::image {

class PainterCanvas final : public VectorCanvas {
 public:
  // The painter must outlive the canvas.
  explicit PainterCanvas(QPainter& painter);

  void FillRect(int left, int top, int right, int bottom) override;
  void LineTo(int x, int y) override;
  void WriteText(int x, int y, std::string_view text) override;

 private:
  QPainter& painter_;
};

}  // namespace rsq::image
