#pragma once

// The graph written as an SVG document: the same fills, lines and texts as the image canvas, in
// the same colours, one user unit per picture pixel. Lines follow vector_canvas.h; texts are
// <text> elements in the canvas font's family and pixel size, on their opaque box, which is as
// wide as the image canvas makes it. The picture's description in words is its <title> and
// <desc>, which a screen reader reads out. Every number is written with a full stop, whatever the
// locale.

#include <memory>
#include <string>
#include <string_view>

#include "graph/graph_description.h"
#include "image/vector_canvas.h"

namespace rsq::image {

class SvgCanvas final : public VectorCanvas {
 public:
  // A white picture, its texts measured by `metrics`.
  explicit SvgCanvas(std::unique_ptr<TextMetrics> metrics);

  // The whole document, the picture as drawn so far, with the description as its title and
  // description.
  std::string Document(const graph::GraphDescription& description) const;

  void FillRect(int left, int top, int right, int bottom) override;
  void LineTo(int x, int y) override;
  void WriteText(int x, int y, std::string_view text) override;

 private:
  void Rectangle(double left, double top, double width, double height, graph::Rgb color);

  std::string body_;
};

}  // namespace rsq::image
