#include "image/canvas_font.h"

#include <algorithm>
#include <cstdint>

#include "image/font_engine.h"
#include "qt_text.h"

namespace rsq::image {

namespace {

constexpr int kPixelsPerInch = 96;
constexpr int kPointsPerInch = 72;

}  // namespace

int PointsToPixels(int points) {
  const int64_t scaled = int64_t{points} * kPixelsPerInch;
  const int64_t pixels = (scaled + kPointsPerInch / 2) / kPointsPerInch;
  // A font needs a height of at least one pixel; Qt ignores anything less.
  return static_cast<int>(std::clamp<int64_t>(pixels, 1, 4096));
}

QFont CanvasFont(std::string_view name, int points) {
  PrepareFontEngine();
  QFont font(ToQString(name));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(PointsToPixels(points));
  font.setHintingPreference(QFont::PreferFullHinting);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferNoShaping));
  font.setKerning(false);
  return font;
}

}  // namespace rsq::image
