#pragma once

// A one-pixel line of the canvas as a shape: from the centre of its start pixel to the centre of
// the last pixel before its end, stroked one unit wide with square ends, so that it covers the
// whole first and last pixel, as the image canvas colours them.
//
//   (50, 280) -> (50, 50):  centres (50.5, 280.5) to (50.5, 51.5)
//   (3, 3) -> (4, 3):       a single pixel      (3, 3) -> (3, 3): nothing

#include <QPoint>
#include <QPointF>
#include <algorithm>
#include <cstdlib>
#include <optional>

namespace rsq::image {

struct LineShape {
  QPointF firstCentre;
  QPointF lastCentre;
  bool singlePixel;
};

inline std::optional<LineShape> ShapeOfLine(QPoint from, QPoint to) {
  const double dx = static_cast<double>(to.x()) - from.x();
  const double dy = static_cast<double>(to.y()) - from.y();
  const double steps = std::max(std::abs(dx), std::abs(dy));
  if (steps == 0) return std::nullopt;
  const double toLast = (steps - 1) / steps;
  const QPointF first(from.x() + 0.5, from.y() + 0.5);
  return LineShape{first, first + QPointF(dx * toLast, dy * toLast), steps == 1};
}

}  // namespace rsq::image
