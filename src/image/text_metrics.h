#pragma once

// The boxes of texts in the graph's fonts, as the image canvas makes them: what the vector
// surfaces need to place their texts where the picture has them. The desktop measures with Qt's
// font engine (TextShapes), the page with FreeType (FreeTypeText); both give the same whole
// pixels for the same face.

#include <string_view>

namespace rsq::image {

// A font's character height in pixels: round(points * 96 / 72), whatever the screen's
// resolution, so a picture is the same on every screen; at least 1.
int PointsToPixels(int points);

class TextMetrics {
 public:
  virtual ~TextMetrics() = default;

  // The font that later calls refer to.
  virtual void SelectFont(std::string_view name, int points) = 0;
  // In picture pixels: a text's advance, the font's ascent and descent together, and the
  // distance from the top of a text's box to its baseline.
  virtual int Width(std::string_view text) = 0;
  virtual int Height() = 0;
  virtual int Ascent() = 0;
};

}  // namespace rsq::image
