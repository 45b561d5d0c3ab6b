#pragma once

// The laid-out glyphs and extents of texts in canvas fonts, kept for reuse: the graphs draw the
// same few texts in the same two fonts on every redraw, and laying a text out costs more than
// drawing it. Bounded: past a few hundred texts in a font it starts afresh.

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rsq::graph {

class TextShapes {
 public:
  struct Shape {
    QList<QGlyphRun> glyphs;  // placed with the top-left corner of the text's box at (0, 0)
    int width = 0;
  };

  // The font that later calls refer to.
  void SelectFont(std::string_view name, int points);

  // Ascent and descent together, the same for every text.
  int Height();
  const Shape& ShapeOf(std::string_view text);

 private:
  struct FontShapes {
    std::string name;
    int points;
    QFont font;
    int height;
    std::map<std::string, Shape, std::less<>> shapes;
  };

  FontShapes& Selected();

  std::string selectedName_ = "Arial";
  int selectedPoints_ = 8;
  FontShapes* selected_ = nullptr;
  std::vector<std::unique_ptr<FontShapes>> fonts_;
};

}  // namespace rsq::graph
