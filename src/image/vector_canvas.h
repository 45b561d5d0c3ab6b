#pragma once

// What the vector surfaces (SvgCanvas, PdfCanvas) share: the settings, the texts' extents as
// the image canvas measures them, the picture's bounds, and a line's shape.
//
// A one-pixel line of the canvas as a shape: from the centre of its start pixel to the centre of
// the last pixel before its end, stroked one unit wide with square ends, so that it covers the
// whole first and last pixel, as the image canvas colours them.
//
//   (50, 280) -> (50, 50):  centres (50.5, 280.5) to (50.5, 51.5)
//   (3, 3) -> (4, 3):       a single pixel      (3, 3) -> (3, 3): nothing

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "graph/canvas.h"
#include "image/text_metrics.h"

namespace rsq::image {

struct PixelPoint {
  int x;
  int y;
};

struct VectorPoint {
  double x;
  double y;
};

// Right and bottom edges excluded.
struct PixelArea {
  int left;
  int top;
  int width;
  int height;
};

struct LineShape {
  VectorPoint firstCentre;
  VectorPoint lastCentre;
  bool singlePixel;
};

inline std::optional<LineShape> ShapeOfLine(PixelPoint from, PixelPoint to) {
  const double dx = static_cast<double>(to.x) - from.x;
  const double dy = static_cast<double>(to.y) - from.y;
  const double steps = std::max(std::abs(dx), std::abs(dy));
  if (steps == 0) return std::nullopt;
  const double toLast = (steps - 1) / steps;
  const VectorPoint first{from.x + 0.5, from.y + 0.5};
  return LineShape{first, {first.x + dx * toLast, first.y + dy * toLast}, steps == 1};
}

class VectorCanvas : public graph::Canvas {
 public:
  explicit VectorCanvas(std::unique_ptr<TextMetrics> metrics) : shapes_(std::move(metrics)) {
    shapes_->SelectFont(settings_.fontName, settings_.fontPoints);
  }

  void SetBrushColor(graph::Rgb color) override { settings_.brush = color; }
  void SetFontName(std::string_view name) override {
    settings_.fontName = name;
    shapes_->SelectFont(settings_.fontName, settings_.fontPoints);
  }
  void SetFontSize(int points) override {
    settings_.fontPoints = points;
    shapes_->SelectFont(settings_.fontName, settings_.fontPoints);
  }
  void SetFontColor(graph::Rgb color) override { settings_.fontColor = color; }
  void SetPenColor(graph::Rgb color) override { settings_.pen = color; }
  void MoveTo(int x, int y) override { position_ = {x, y}; }
  int TextWidth(std::string_view text) override { return shapes_->Width(text); }
  int TextHeight(std::string_view) override { return shapes_->Height(); }

 protected:
  // The part of the rectangle (right and bottom edges excluded) inside the picture.
  static std::optional<PixelArea> InPicture(int left, int top, int right, int bottom) {
    const int x0 = std::max(left, 0);
    const int y0 = std::max(top, 0);
    const int x1 = std::min(right, graph::kImageWidth);
    const int y1 = std::min(bottom, graph::kImageHeight);
    if (x0 >= x1 || y0 >= y1) return std::nullopt;
    return PixelArea{x0, y0, x1 - x0, y1 - y0};
  }
  // The pen moves from `from` to `to`; gives the line's shape.
  std::optional<LineShape> LineFromPen(PixelPoint to) {
    const PixelPoint from = position_;
    position_ = to;
    return ShapeOfLine(from, to);
  }
  // A text moves the pen to its box's right end.
  void MovePastText(int x, int y, int width) {
    position_ = {graph::ClampToInt(int64_t{x} + width), y};
  }

  std::unique_ptr<TextMetrics> shapes_;
  graph::CanvasSettings settings_;
  PixelPoint position_{0, 0};
};

}  // namespace rsq::image
