#pragma once

// The laid-out glyphs and extents of texts in canvas fonts, kept for reuse: the graphs draw the
// same few texts in the same two fonts on every redraw, and laying a text out costs more than
// drawing it. Bounded by what the graphs draw; past that it starts afresh.
//
// A text is laid out in the picture's own pixels: each glyph stands on a whole pixel and advances
// by its hinted advance rounded to a whole pixel, so letters are spaced evenly and a text is as
// wide as its characters' advances together, whatever surrounds them. At a device ratio the
// glyphs of the font at ratio times the size stand at those positions scaled.

#include <QGlyphRun>
#include <QRawFont>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graph/canvas.h"
#include "image/text_metrics.h"

namespace rsq::image {

class TextShapes final : public TextMetrics {
 public:
  struct Shape {
    QGlyphRun glyphs;  // in device pixels, the baseline at y = 0 and the box's left at x = 0
    int width = 0;     // in picture pixels
  };

  explicit TextShapes(double deviceRatio = 1.0);

  void SelectFont(std::string_view name, int points) override;
  int Width(std::string_view text) override { return ShapeOf(text).width; }
  // The same for every text of a font.
  int Height() override;
  int Ascent() override;
  const Shape& ShapeOf(std::string_view text);

 private:
  struct FontShapes {
    std::string name;
    int points;
    QRawFont font;        // at the picture's size
    QRawFont deviceFont;  // at the device ratio
    int ascent;
    int height;
    std::map<std::string, Shape, std::less<>> shapes;
  };

  FontShapes& Selected();

  double deviceRatio_;
  std::string selectedName_ = graph::CanvasSettings{}.fontName;
  int selectedPoints_ = graph::CanvasSettings{}.fontPoints;
  FontShapes* selected_ = nullptr;
  std::vector<std::unique_ptr<FontShapes>> fonts_;
};

}  // namespace rsq::image
